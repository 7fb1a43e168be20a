// The browser client: keeps the game's objects as the server describes them, draws them
// (world.js, ui.js), plays the noticeable events (effects.js) and sends the player's input
// (controls.js). It knows no scene by name: every scene plays from its data alone.
import { World } from './world.js';
import { Panels } from './ui.js';
import { Effects } from './effects.js';
import { Controls } from './controls.js';

const game = {
  scene: '',
  objects: new Map(), // id -> object as the server described it
  state: {},
  frame: 0,
  events: [], // the latest trace events seen, for the debug overlay and the tests
  errors: [], // error messages from the server
  connected: false,
  ended: false,
  full: false, // the server had no room for another game
};

// The player's id: 128 random bits made by this page the first time and kept in its local
// storage, told to the server as the socket opens; the server keeps this player's save under it.
// It never comes from the page's address, so that no link can play on another's save.
const PLAYER_KEY = 'tarmac.player';
function playerId() {
  let id = null;
  try { id = localStorage.getItem(PLAYER_KEY); } catch { /* storage refused: a save for this visit */ }
  if (!/^[0-9a-f]{32}$/.test(id ?? '')) {
    id = [...crypto.getRandomValues(new Uint8Array(16))].map((b) => b.toString(16).padStart(2, '0')).join('');
    try { localStorage.setItem(PLAYER_KEY, id); } catch { /* as above */ }
  }
  return id;
}

const socket = new WebSocket(`${location.protocol === 'https:' ? 'wss' : 'ws'}://${location.host}/ws`);
const send = (message) => {
  if (socket.readyState === WebSocket.OPEN) socket.send(JSON.stringify(message));
};

const world = new World(document.getElementById('world'), game);
const panels = new Panels(document.getElementById('ui'), game, send);
const effects = new Effects(game);
const controls = new Controls(document.getElementById('controls'), world.canvas, game, send, panels);

function applyScene(message) {
  game.scene = message.name;
  game.objects = new Map(message.objects.map((o) => [o.id, o]));
  game.state = message.state;
  world.rebuild();
  effects.sceneLoaded();
}

function applyFrame(message) {
  game.frame = message.frame;
  for (const change of message.changes ?? []) {
    const known = game.objects.get(change.id);
    if (known) Object.assign(known, change);
    else game.objects.set(change.id, change);
    world.changed(change.id, change);
  }
  for (const id of message.removed ?? []) {
    game.objects.delete(id);
    world.removed(id);
  }
  if (message.state) game.state = message.state;
  for (const event of message.events ?? []) {
    game.events.push(event);
    effects.event(event);
  }
  // The recent events only: a long session must not grow the page without end.
  if (game.events.length > 5000) game.events.splice(0, game.events.length - 5000);
}

socket.addEventListener('open', () => {
  game.connected = true;
  socket.send(JSON.stringify({ type: 'hello', player: playerId() }));
  document.getElementById('status').textContent = 'connected';
});
socket.addEventListener('close', () => {
  game.connected = false;
  const status = document.getElementById('status');
  if (!game.full) status.textContent = game.ended ? 'the game has ended' : 'disconnected';
  status.classList.toggle('full', game.full);
});
socket.addEventListener('message', (e) => {
  const message = JSON.parse(e.data);
  if (message.type === 'scene') applyScene(message);
  else if (message.type === 'frame') applyFrame(message);
  else if (message.type === 'error') {
    game.errors.push(message.message);
    effects.debugLine(`error: ${message.message}`);
  } else if (message.type === 'ended') game.ended = true;
  else if (message.type === 'full') {
    game.full = true;
    document.getElementById('status').textContent = message.message;
  }
  if (message.type === 'scene' || message.state || message.changes) {
    panels.render();
    controls.update();
  }
});

function animate() {
  world.render();
  requestAnimationFrame(animate);
}
requestAnimationFrame(animate);

// For the browser tests and the debug console.
window.tarmac = { game, send, socket, world, panels };
