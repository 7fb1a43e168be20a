// End-to-end: the real server, the built client and Debian's chromium (software WebGL), driven
// by playwright-core. Walks the start-up chain by clicking, starts career level 1, drives with
// the keyboard, checks the DOM against the trace, tries a phone viewport with touch and a
// malformed socket message, and replays the session's recording through `tarmac run`.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, existsSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const tarmac = process.env.TARMAC_BIN ?? join(root, 'build', 'default', 'tarmac');
const shots = process.env.TARMAC_SHOTS ?? join(root, 'build', 'browser-shots');

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(':'))
    for (const name of ['chromium', 'chromium-browser'])
      if (existsSync(join(dir, name))) return join(dir, name);
  throw new Error('chromium not found on PATH (set CHROMIUM)');
}

let browser;
const servers = [];

// Starts `tarmac serve` on a free port; resolves with its address and folders.
function serve(extra = []) {
  const dir = mkdtempSync(join(tmpdir(), 'tarmac-web-'));
  const args = ['serve', '--port', '0', '--prefs', join(dir, 'prefs.sqlite3'), '--record', join(dir, 'rec'), '--trace', join(dir, 'trace.jsonl'), ...extra];
  const child = spawn(tarmac, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  servers.push(child);
  let log = '';
  child.stderr.on('data', (d) => { log += d; });
  return new Promise((resolve, reject) => {
    child.stdout.on('data', (d) => {
      const m = /open (http:\/\/\S+)/.exec(String(d));
      if (m) resolve({ url: m[1], dir, child, log: () => log });
    });
    child.on('exit', (code) => reject(new Error(`tarmac serve exited ${code}: ${log}`)));
  });
}

before(async () => {
  mkdirSync(shots, { recursive: true });
  browser = await chromium.launch({
    executablePath: findChromium(),
    args: ['--disable-gpu', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
});

after(async () => {
  await browser?.close();
  for (const child of servers) child.kill('SIGINT');
});

const game = (page) => page.evaluate(() => ({ scene: window.tarmac.game.scene, state: window.tarmac.game.state, frame: window.tarmac.game.frame, errors: window.tarmac.game.errors }));

async function waitScene(page, name, timeout = 15000) {
  await page.waitForFunction((n) => window.tarmac?.game.scene === n, name, { timeout });
}

// Clicks the shown element of a game object by its path, as a player would.
async function click(page, path, timeout = 15000) {
  const button = page.locator(`#ui [data-path="${path}"]`);
  await button.waitFor({ state: 'visible', timeout });
  await page.waitForFunction((p) => !document.querySelector(`#ui [data-path="${p}"]`)?.disabled, path, { timeout });
  // An advert may cover the screen at any moment, as it would a player's: close it and try again.
  const touch = page.context()._options?.hasTouch;
  for (let attempt = 0; ; attempt++) {
    await closeAdverts(page);
    try {
      if (touch) await button.tap({ timeout: 2000 });
      else await button.click({ timeout: 2000 });
      return;
    } catch (error) {
      if (attempt >= 5) throw error;
    }
  }
}

async function closeAdverts(page) {
  for (const close of await page.locator('#adverts .cover button:not([disabled])').all()) await close.click().catch(() => {});
  await page.evaluate(() => document.querySelectorAll('#adverts .cover').forEach((c) => c.remove()));
}

// Whether the object is shown by the server's account and drawn as a panel in the DOM.
const panelShown = (page, path) => page.evaluate((p) => {
  const object = [...window.tarmac.game.objects.values()].find((o) => o.path === p);
  return { shown: !!object?.shown, inDom: !!document.querySelector(`#ui .panel[data-path="${p}"]`) };
}, path);

// The path of the object a component's field binds, as scenarios name it (CLASS.field[i]).
const byField = (page, cls, field, index = 0) => page.evaluate(([c, f, i]) => {
  const objects = [...window.tarmac.game.objects.values()];
  const owner = objects.find((o) => o.components.some((k) => k.type === c));
  const value = owner.components.find((k) => k.type === c).fields[f];
  const id = Array.isArray(value) ? value[i] : value;
  return window.tarmac.game.objects.get(id).path;
}, [cls, field, index]);

async function startUpChain(page) {
  await waitScene(page, 'Splash');
  await page.screenshot({ path: join(shots, '1-splash.png') });
  await waitScene(page, 'Splash_1', 10000);
  await click(page, `${await byField(page, 'Splash_1', 'Privacy_Panel')}/Accept`);
  await waitScene(page, 'profie');
  await page.screenshot({ path: join(shots, '2-profile.png') });
}

async function toCareerLevel1(page) {
  // The profile: country, gender, avatar and name, then on to the menu.
  await click(page, await byField(page, 'profilee', 'miniCountry'));
  await click(page, `${await byField(page, 'profilee', 'countryP')}/Next`);
  await click(page, `${await byField(page, 'profilee', 'genderPanel')}/Male`);
  await click(page, await byField(page, 'profilee', 'miniAvtar'));
  await click(page, `${await byField(page, 'profilee', 'male_avtarP')}/Next`);
  const name = page.locator(`#ui input[data-path="${await byField(page, 'profilee', 'nameInputField')}"]`);
  await name.waitFor({ state: 'visible', timeout: 10000 });
  await name.fill('Player');
  await name.press('Enter');
  await click(page, `${await byField(page, 'profilee', 'nameP')}/Next`);
  await waitScene(page, 'MainMenio');
  const menu = await byField(page, 'MainMenio', 'MainMenioPanel');
  await click(page, `${menu}/Play`, 10000);
  await page.screenshot({ path: join(shots, '3-menu.png') });
  await click(page, await byField(page, 'Vehicalselection', 'selectButton'), 10000);
  await click(page, `${await byField(page, 'MainMenio', 'ModeSelectionPanel')}/Career`, 10000);
  await click(page, `${await byField(page, 'MainMenio', 'LevelSelectionPanel')}/Level1`, 10000);
  await waitScene(page, 'GamePlay', 15000);

}

test('a WebGL context exists in the page', async () => {
  const { url } = await serve();
  const page = await browser.newPage();
  await page.goto(url);
  const webgl = await page.evaluate(() => !!document.createElement('canvas').getContext('webgl2') || !!document.createElement('canvas').getContext('webgl'));
  assert.ok(webgl);
  await page.close();
});

test('a malformed message is answered with an error and the game goes on', async () => {
  const { url, log } = await serve(['--max-players', '8']);
  const page = await browser.newPage();
  await page.goto(url);
  await waitScene(page, 'Splash');
  await page.evaluate(() => { window.tarmac.socket.send('{not json'); window.tarmac.socket.send(JSON.stringify({ type: 'press', id: 'x' })); window.tarmac.socket.send(JSON.stringify({ type: 'fly' })); });
  await page.waitForFunction(() => window.tarmac.game.errors.length >= 3);
  const { errors } = await game(page);
  assert.match(errors[0], /not a JSON message/);
  assert.match(errors[1], /press: field "id"/);
  assert.match(errors[2], /unknown message type "fly"/);
  await waitScene(page, 'Splash_1', 10000);
  assert.match(log(), /refused a message: not a JSON message/);

  // Eight games at once: the page's own and seven more; the ninth is told the server is full.
  const opened = await page.evaluate(async () => {
    const open = () => new Promise((resolve) => {
      const ws = new WebSocket(`ws://${location.host}/ws`);
      const id = [...crypto.getRandomValues(new Uint8Array(16))].map((b) => b.toString(16).padStart(2, '0')).join('');
      ws.onopen = () => ws.send(JSON.stringify({ type: 'hello', player: id }));
      ws.onmessage = (e) => resolve({ ws, first: JSON.parse(e.data).type });
      ws.onclose = () => resolve({ ws, first: 'closed' });
    });
    const sockets = [];
    for (let i = 0; i < 8; i++) sockets.push(await open());
    for (const s of sockets) s.ws.close();
    return sockets.map((s) => s.first);
  });
  assert.deepEqual(opened, ['scene', 'scene', 'scene', 'scene', 'scene', 'scene', 'scene', 'full']);
  assert.match(log(), /refused: server full: 8 games are playing/);

  // A message over the size cap closes its connection, and only that one.
  await page.evaluate(() => window.tarmac.socket.send('x'.repeat(20000)));
  await page.waitForFunction(() => !window.tarmac.game.connected);
  assert.match(log(), /a message over 16384 bytes: connection closed/);
  await page.close();
});

// Each browser is a player of its own (its id kept in the page's local storage), two tabs of one
// browser are one player, and a page past the server's cap is told the server is full.
test('two players keep their own saves, two tabs share one, and a full server says so', async () => {
  const { url, dir, log } = await serve(['--start', 'MainMenio', '--max-players', '3']);
  const playerOf = async (page) => {
    await waitScene(page, 'MainMenio');
    return page.evaluate(() => localStorage.getItem('tarmac.player'));
  };
  const ada = await browser.newContext();
  const bo = await browser.newContext();
  const adaTab = await ada.newPage();
  await adaTab.goto(url);
  const adaId = await playerOf(adaTab);
  const adaSecond = await ada.newPage();
  await adaSecond.goto(url);
  assert.equal(await playerOf(adaSecond), adaId, 'two tabs of one browser are two players');
  const boTab = await bo.newPage();
  await boTab.goto(url);
  const boId = await playerOf(boTab);
  assert.match(adaId, /^[0-9a-f]{32}$/);
  assert.notEqual(boId, adaId);

  // The fourth game finds the server full and tells its player.
  const late = await browser.newPage({ viewport: { width: 844, height: 390 } });
  await late.goto(url);
  await late.waitForFunction(() => window.tarmac.game.full);
  await late.waitForFunction(() => !window.tarmac.game.connected);
  const status = await late.locator('#status');
  assert.match(await status.textContent(), /server full: 3 games are playing; try again later/);
  assert.ok(await status.isVisible());
  await late.screenshot({ path: join(shots, 'server-full-phone.png') });
  await late.setViewportSize({ width: 1280, height: 720 });
  await late.screenshot({ path: join(shots, 'server-full-desktop.png') });
  assert.match(log(), /refused: server full/);
  for (const context of [ada, bo]) await context.close();
  await late.close();

  // Each main-menu start credited its own player: Ada twice (two tabs), Bo once.
  const prefs = (...args) => execFileSync(tarmac, ['prefs', '--prefs', join(dir, 'prefs.sqlite3'), ...args], { encoding: 'utf8' });
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.equal(prefs('--player', adaId, 'get', 'TotalCash').trim(), '1000');
  assert.equal(prefs('--player', boId, 'get', 'TotalCash').trim(), '500');
  const players = prefs('players');
  assert.match(players, new RegExp(`${adaId}  last play .* UTC  \\(the local player`));
  assert.match(players, new RegExp(`${boId}  last play .* UTC\n`));
});

test('the desktop session: start-up chain by clicks, career level 1 by keyboard, replayed', async () => {
  const { url, dir, child, log } = await serve();
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  await page.goto(url);
  await startUpChain(page);
  await toCareerLevel1(page);

  // The intro: the driving controls are hidden, and the keyboard must not move the car.
  const carZ = () => page.evaluate(() => window.tarmac.game.objects.get(window.tarmac.game.state.car)?.position[2] ?? 0);
  await page.waitForFunction(() => window.tarmac.game.state.car != null);
  const before = await carZ();
  await page.keyboard.down('ArrowUp');
  await page.waitForTimeout(1000);
  assert.equal((await game(page)).state.driving, false);
  assert.equal(await carZ(), before, 'the car moved while the driving controls were hidden');
  await page.keyboard.up('ArrowUp');

  // The controls come with the end of the intro; drive until the first instruction shows.
  await page.waitForFunction(() => window.tarmac.game.state.driving, null, { timeout: 15000 });
  await closeAdverts(page);
  await page.screenshot({ path: join(shots, '4-career-level-1.png') });
  await page.keyboard.down('ArrowUp');
  await page.waitForFunction(() => [...window.tarmac.game.objects.values()].some((o) => o.name === 'OkayPanel' && o.shown), null, { timeout: 20000 });
  await page.keyboard.up('ArrowUp');
  await closeAdverts(page);
  await page.screenshot({ path: join(shots, '5-first-checkpoint.png') });
  assert.ok((await carZ()) > before + 5, 'the keyboard did not move the car');
  const okay = await panelShown(page, 'Levels/Level1/OkayPanel');
  assert.deepEqual(okay, { shown: true, inDom: true });
  await click(page, 'Levels/Level1/OkayPanel/OkBtn');
  await page.waitForTimeout(500);
  const hidden = await panelShown(page, 'Levels/Level1/OkayPanel');
  assert.deepEqual(hidden, { shown: false, inDom: false });

  // The recording replays headlessly to the trace the live game wrote.
  await page.close();
  await new Promise((resolve) => setTimeout(resolve, 500));
  child.kill('SIGINT');
  const code = await new Promise((resolve) => child.on('exit', resolve));
  assert.equal(code, 0, 'Ctrl-C did not stop the server cleanly');
  assert.match(log(), /serve: stopping/);
  // The store was closed: a closed store leaves no write-ahead log behind.
  assert.ok(existsSync(join(dir, 'prefs.sqlite3')), 'no store was written');
  assert.ok(!existsSync(join(dir, 'prefs.sqlite3-wal')), 'the store was left open');
  // Without --host it served this machine only.
  assert.match(url, /^http:\/\/127\.0\.0\.1:\d+\/$/);
  const recording = join(dir, 'rec', readdirSync(join(dir, 'rec'))[0]);
  const replayTrace = join(dir, 'replay.jsonl');
  execFileSync(tarmac, ['run', '--quiet', '--trace', replayTrace, recording]);
  const events = (file) => readFileSync(file, 'utf8').trim().split('\n').map(JSON.parse)
    .filter((e) => !(e.kind === 'pref' && e.frame === 0)) // the replay's own set-up lines
    .map(({ frame, kind, subject, detail, scene }) => JSON.stringify({ frame, kind, subject, detail, scene }));
  const live = events(join(dir, 'trace.jsonl'));
  const replayed = events(replayTrace);
  assert.ok(live.length > 100);
  assert.deepEqual(replayed.slice(0, live.length), live);
});

test('a phone viewport plays with touch: the on-screen pedals drive the car', async () => {
  const { url } = await serve();
  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  await page.goto(url);
  await startUpChain(page);
  await page.screenshot({ path: join(shots, '6-phone-profile.png') });
  for (const box of await page.locator('#ui button').evaluateAll((all) => all.map((b) => b.getBoundingClientRect().toJSON())))
    assert.ok(box.right <= 844 && box.bottom <= 390, 'a button lies outside the phone screen');
  await toCareerLevel1(page);
  await page.waitForFunction(() => window.tarmac.game.state.driving, null, { timeout: 15000 });
  const gas = page.locator('#controls [data-control="throttle"]');
  await gas.waitFor({ state: 'visible' });
  await closeAdverts(page);
  await page.screenshot({ path: join(shots, '7-phone-career.png') });
  const z = () => page.evaluate(() => window.tarmac.game.objects.get(window.tarmac.game.state.car).position[2]);
  const start = await z();
  await gas.dispatchEvent('pointerdown', { pointerType: 'touch', isPrimary: true });
  await page.waitForTimeout(1500);
  await gas.dispatchEvent('pointerup', { pointerType: 'touch', isPrimary: true });
  assert.ok((await z()) > start + 2, 'the touch pedal did not move the car');
  await context.close();
});

test('every scene of the build list plays in the client without a change to it', async () => {
  const build = JSON.parse(readFileSync(join(root, 'scenes', 'build.json'), 'utf8'));
  for (const { name } of build.scenes) {
    const { url, child } = await serve(['--start', name]);
    const page = await browser.newPage({ viewport: { width: 844, height: 390 } });
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.goto(url);
    await page.waitForFunction(() => window.tarmac?.game.objects.size > 0, null, { timeout: 10000 });
    await page.waitForTimeout(300);
    await closeAdverts(page);
    await page.screenshot({ path: join(shots, `scene-${name}.png`) });
    const drawn = await page.evaluate(() => window.tarmac.world.groups.size === window.tarmac.game.objects.size);
    assert.ok(drawn, `${name}: not every object has its place in the world`);
    assert.deepEqual(errors, [], `${name}: the page failed`);
    await page.close();
    child.kill('SIGINT');
  }
});

// The drag camera's yaw and the frame it was sent with, as the client holds them.
const dragCamera = (page) => page.evaluate(() => {
  const objects = [...window.tarmac.game.objects.values()];
  const camera = objects.find((o) => o.shown && o.components.some((c) => c.type === 'MobileDragCamera'));
  const fields = camera?.components.find((c) => c.type === 'MobileDragCamera').fields;
  return fields && { yaw: fields.currentYaw, dragging: fields.isDragging, frame: window.tarmac.game.frame };
});

// Waits until the client has seen at least `frames` more frames of the server's.
async function waitFrames(page, frames) {
  const start = (await game(page)).frame;
  await page.waitForFunction(([f, n]) => window.tarmac.game.frame >= f + n, [start, frames]);
}

// A point of the bare canvas (no panel or button over it), near (fx, fy) of the screen's size.
const canvasPoint = (page, fx = 0.5, fy = 0.5) => page.evaluate(([fx, fy]) => {
  for (let d = 0; d < innerWidth; d += 10)
    for (const [x, y] of [[fx * innerWidth - d, fy * innerHeight], [fx * innerWidth + d, fy * innerHeight], [fx * innerWidth, fy * innerHeight + d], [fx * innerWidth, fy * innerHeight - d]])
      if (document.elementFromPoint(x, y)?.id === 'world') return { x: Math.round(x), y: Math.round(y) };
  return null;
}, [fx, fy]);

// Time for the inputs to reach the server and its answers to come back; the turns are checked
// by their size, not by when they happened.
const settle = (page) => page.waitForTimeout(400);

const pressesSince = (page, frame) => page.evaluate((f) => window.tarmac.game.events.filter((e) => e.kind === 'press' && e.frame >= f).length, frame);

async function toGarage(page) {
  await waitScene(page, 'MainMenio');
  await click(page, `${await byField(page, 'MainMenio', 'MainMenioPanel')}/Play`, 10000);
  await page.waitForFunction(() => [...window.tarmac.game.objects.values()].some((o) => o.shown && o.components.some((c) => c.type === 'MobileDragCamera')), null, { timeout: 10000 });
}

test('the settings show the control style in use selected, and the choice moves the highlight', async () => {
  const { url } = await serve(['--start', 'MainMenio']);
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  await page.goto(url);
  await waitScene(page, 'MainMenio');
  await click(page, `${await byField(page, 'MainMenio', 'MainMenioPanel')}/Settings`);
  // The buttons that choose a style, by the style they declare, and which of them is drawn selected.
  const selected = () => page.evaluate(() => [...document.querySelectorAll('#ui button')]
    .map((b) => [window.tarmac.game.objects.get(Number(b.dataset.id)), b.classList.contains('selected')])
    .map(([o, on]) => [o.components.find((c) => c.type === 'Button').fields.controlStyle, on])
    .filter(([style]) => style));
  const style = () => page.evaluate(() => window.tarmac.game.state.style);
  await page.waitForFunction(() => [...document.querySelectorAll('#ui button')].some((b) => window.tarmac.game.objects.get(Number(b.dataset.id))?.components.some((c) => c.fields?.controlStyle)));
  const shown = await selected();
  assert.equal(shown.length, 2, 'the settings offer two control styles');
  assert.deepEqual(shown.filter(([, on]) => on).map(([s]) => s), [await style()]);
  const other = shown.find(([s, on]) => !on)[0];
  const path = await page.evaluate((s) => [...window.tarmac.game.objects.values()]
    .find((o) => o.components.some((c) => c.type === 'Button' && c.fields.controlStyle === s)).path, other);
  await click(page, path);
  await page.waitForFunction((s) => window.tarmac.game.state.style === s, other);
  await page.waitForFunction((s) => document.querySelector('#ui button.selected') && [...document.querySelectorAll('#ui button.selected')]
    .every((b) => window.tarmac.game.objects.get(Number(b.dataset.id)).components.find((c) => c.type === 'Button').fields.controlStyle === s), other);
  await page.close();
});

test('a mouse drag across the garage turns its camera and presses no button it crosses', async () => {
  const { url } = await serve(['--start', 'MainMenio']);
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  await page.goto(url);
  await toGarage(page);
  await closeAdverts(page);
  const right = page.locator('#ui [data-path="Canvas/Gargae/Right"]');
  await right.waitFor({ state: 'visible' });
  const target = await right.boundingBox();
  // From the right of the screen, so that the drag is long.
  const start = await canvasPoint(page, 0.85, 0.6);
  assert.ok(start, 'no bare canvas to drag on');
  await waitFrames(page, 2);
  const before = await dragCamera(page);
  // Down on the world, across to the garage's Right button and let go over it.
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  await page.mouse.move(target.x + target.width / 2, target.y + target.height / 2, { steps: 12 });
  await page.mouse.up();
  await waitFrames(page, 3);
  const after = await dragCamera(page);
  await page.screenshot({ path: join(shots, 'garage-drag.png') });
  // The mouse turns 0.2 degrees per pixel, on top of the automatic turn of 10 degrees a second.
  const turned = after.yaw - before.yaw - (10 * (after.frame - before.frame)) / 60;
  const pixels = Math.round(target.x + target.width / 2) - Math.round(start.x);
  assert.ok(Math.abs(pixels) > 100, 'the drag is too short to tell');
  assert.ok(Math.abs(turned - 0.2 * pixels) < 1, `turned ${turned} degrees for ${pixels} px`);
  assert.equal(await pressesSince(page, before.frame), 0, 'the drag pressed a button');
  // The button itself still works when clicked.
  await right.click();
  await page.waitForFunction((f) => window.tarmac.game.events.some((e) => e.kind === 'press' && e.frame > f), after.frame);
  await page.close();
});

test('on a touch screen one finger turns the garage camera and two fingers do not', async () => {
  const { url } = await serve(['--start', 'MainMenio']);
  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  await page.goto(url);
  await toGarage(page);
  await closeAdverts(page);
  const cdp = await context.newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
  const start = await canvasPoint(page);
  assert.ok(start, 'no bare canvas to drag on');
  const { x, y } = start;

  // One finger down: the drag begins and holds the automatic turn.
  await touch('touchStart', [[x, y]]);
  await page.waitForFunction(() => [...window.tarmac.game.objects.values()].some((o) => o.components.some((c) => c.type === 'MobileDragCamera' && c.fields.isDragging)));
  await settle(page);
  const held = await dragCamera(page);
  // A second finger 200 px away, and both moving apart: a pinch, which turns nothing.
  await touch('touchStart', [[x, y], [x + 200, y]]);
  for (let step = 1; step <= 5; step++) await touch('touchMove', [[x - 10 * step, y], [x + 200 + 30 * step, y]]);
  await settle(page);
  const pinched = await dragCamera(page);
  assert.equal(pinched.yaw, held.yaw, 'two fingers turned the camera');
  assert.equal(pinched.dragging, true);
  await touch('touchEnd', []);
  await settle(page);

  // One finger again: 100 px to the right turn it 20 degrees.
  await touch('touchStart', [[x, y]]);
  await settle(page);
  const before = await dragCamera(page);
  for (let step = 1; step <= 5; step++) await touch('touchMove', [[x + 20 * step, y]]);
  await settle(page);
  const after = await dragCamera(page);
  assert.ok(Math.abs(after.yaw - before.yaw - 20) < 1e-6, `turned ${after.yaw - before.yaw} degrees for 100 px`);
  await touch('touchEnd', []);
  await settle(page);
  assert.equal((await dragCamera(page)).dragging, false);
  assert.equal(await pressesSince(page, held.frame), 0, 'a finger pressed a button');
  await context.close();
});

test('the demo scene\'s scrolling floor slides its pattern with the texture offset', async () => {
  const { url } = await serve(['--start', 'Presentation_demo']);
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  await page.goto(url);
  await waitScene(page, 'Presentation_demo');
  const drawn = () => page.evaluate(() => {
    const floor = [...window.tarmac.game.objects.values()].find((o) => o.name === 'ScrollingFloor');
    const textures = window.tarmac.world.groups.get(floor.id).userData.textures;
    const offset = floor.components.find((c) => c.type === 'MeshRenderer').fields.textureOffset;
    return { offset, drawn: textures.map((t) => [t.offset.x, t.offset.y]), frame: window.tarmac.game.frame };
  });
  await waitFrames(page, 30);
  const first = await drawn();
  await page.screenshot({ path: join(shots, 'demo-floor-1.png') });
  await waitFrames(page, 30);
  const second = await drawn();
  await page.screenshot({ path: join(shots, 'demo-floor-2.png') });
  for (const { offset, drawn: textures } of [first, second]) {
    assert.ok(textures.length > 0, 'the floor has no pattern');
    for (const t of textures) assert.deepEqual(t, offset);
  }
  // Half a texture width per second on both axes.
  assert.ok(second.offset[0] > first.offset[0] && second.offset[1] > first.offset[1], 'the offset stood still');
  const seconds = (second.frame - first.frame) / 60;
  assert.ok(Math.abs(second.offset[0] - first.offset[0] - 0.5 * seconds) < 0.01);
  await page.close();
});

// On foot the client's own controls walk the character: the arrow keys on the desktop and the
// on-screen stick on a phone, both through the game's touch stick.
test('on foot the arrow keys and the phone stick walk the character', async () => {
  const { url } = await serve(['--start', 'Gamemanager_Openworld']);
  const walker = (page) => page.evaluate(() => {
    const o = [...window.tarmac.game.objects.values()].find((x) => x.components.some((c) => c.type === 'TouchWalk'));
    return o.position;
  });
  const moved = (a, b) => Math.hypot(b[0] - a[0], b[2] - a[2]);

  const desktop = await browser.newPage();
  await desktop.goto(url);
  await desktop.waitForFunction(() => window.tarmac.game.state.onFoot, null, { timeout: 15000 });
  await closeAdverts(desktop);
  const from = await walker(desktop);
  await desktop.keyboard.down('ArrowUp');
  await desktop.waitForTimeout(1500);
  await desktop.keyboard.up('ArrowUp');
  await settle(desktop);
  assert.ok(moved(from, await walker(desktop)) > 1, 'the arrow key did not walk the character');
  await desktop.close();

  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true });
  const phone = await context.newPage();
  await phone.goto(url);
  await phone.waitForFunction(() => window.tarmac.game.state.onFoot, null, { timeout: 15000 });
  await closeAdverts(phone);
  const stick = phone.locator('#controls [data-control="stick"]');
  await stick.waitFor({ state: 'visible' });
  const box = await stick.boundingBox();
  const start = await walker(phone);
  // A finger on the stick's top edge: full speed forward.
  const cdp = await context.newCDPSession(phone);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  await touch('touchStart', [{ x: box.x + box.width / 2, y: box.y + 2, id: 0 }]);
  await phone.waitForTimeout(1500);
  await touch('touchEnd', []);
  await settle(phone);
  const end = await walker(phone);
  assert.ok(moved(start, end) > 1, 'the stick did not walk the character');
  await settle(phone);
  assert.equal(moved(end, await walker(phone)), 0, 'the character walked on after the stick was let go');
  await context.close();
});

// What the player sees, at both viewports: each mode's first level while driving (the open world
// on foot too, the demo's car on show). The client draws the engine's main camera where the
// engine put it and nothing else; the player's car (or walker) is drawn where the engine says,
// so the pixel under its projected position changes when it is hidden; the page logs no error.
const VIEWPORTS = [
  { name: 'desktop', viewport: { width: 1280, height: 720 } },
  { name: 'phone', viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true },
];

// The object the player looks at: the player's car, else the walker, else a car on show.
const subjectOf = (page) => page.evaluate(() => {
  const { game } = window.tarmac;
  const objects = [...game.objects.values()];
  if (game.state.onFoot) return objects.find((o) => o.shown && o.components.some((c) => c.type === 'CharacterController'))?.id;
  return game.state.car ?? objects.find((o) => o.shown && o.components.some((c) => c.type === 'VehicleController'))?.id;
});

// The camera drawn, the main camera's pose, and the pixel under the subject with it drawn and
// with it hidden.
const lookAt = (page, id) => page.evaluate((subject) => {
  const { world, game } = window.tarmac;
  const camera = game.objects.get(game.state.mainCamera);
  const at = world.project(subject);
  const gl = world.renderer.getContext();
  const pixel = () => {
    world.render();
    const out = new Uint8Array(4);
    const ratio = world.renderer.getPixelRatio();
    gl.readPixels(Math.round(at.x * ratio), Math.round((innerHeight - at.y) * ratio), 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, out);
    return [...out];
  };
  const group = world.groups.get(subject);
  const shown = at && pixel();
  group.visible = false;
  const hidden = at && pixel();
  group.visible = true;
  world.render();
  const drawn = world.camera.position;
  return {
    at,
    inside: !!at && at.x >= 0 && at.y >= 0 && at.x < innerWidth && at.y < innerHeight,
    shown,
    hidden,
    camera: camera && { engine: camera.position, drawn: [drawn.x, drawn.y, -drawn.z] },
  };
}, id);

async function expectSeen(page, what) {
  const id = await subjectOf(page);
  assert.ok(id != null, `${what}: nothing to look at`);
  const seen = await lookAt(page, id);
  assert.ok(seen.camera, `${what}: no main camera`);
  for (let i = 0; i < 3; i++) assert.ok(Math.abs(seen.camera.engine[i] - seen.camera.drawn[i]) < 1e-6, `${what}: the view is not the engine's camera (${seen.camera.drawn} for ${seen.camera.engine})`);
  assert.ok(seen.inside, `${what}: the player projects off the screen (${JSON.stringify(seen.at)})`);
  const difference = seen.shown.slice(0, 3).reduce((sum, v, i) => sum + Math.abs(v - seen.hidden[i]), 0);
  assert.ok(difference > 30, `${what}: the pixel under the player is the ground's (${seen.shown} with it, ${seen.hidden} without)`);
}

async function drive(page, seconds) {
  await page.keyboard.down('ArrowUp');
  await page.waitForTimeout(seconds * 1000);
  await page.keyboard.up('ArrowUp');
}

const MODES = [
  { scene: 'GamePlay', shot: 'career', play: async (page) => {
    await page.waitForFunction(() => window.tarmac.game.state.driving, null, { timeout: 15000 });
    await drive(page, 1);
  } },
  { scene: 'Gameplay_racing', shot: 'racing', play: async (page) => {
    // Level 0's intro of 30.5 s, then its instruction, answered before the start press (it is
    // modal: the start button waits under it).
    await click(page, 'Canvas/Instruction0/Ok', 40000);
    await click(page, 'Canvas/StartEngine');
    await page.waitForFunction(() => window.tarmac.game.state.driving, null, { timeout: 5000 });
    await drive(page, 2);
  } },
  { scene: 'Parking', shot: 'parking', play: async (page) => {
    await page.waitForFunction(() => window.tarmac.game.state.driving, null, { timeout: 10000 });
    await drive(page, 1);
  } },
  { scene: 'Gamemanager_Openworld', shot: 'openworld', play: async (page, shoot) => {
    await page.waitForFunction(() => window.tarmac.game.state.onFoot, null, { timeout: 10000 });
    await drive(page, 1);
    await shoot('on-foot');
    // Back into the car's door, in, and the engine started.
    await page.keyboard.down('ArrowDown');
    await page.locator('#ui [data-path="Canvas/DoorButton/EnterBtn"]').waitFor({ state: 'visible', timeout: 10000 });
    await page.keyboard.up('ArrowDown');
    await click(page, 'Canvas/DoorButton/EnterBtn');
    await click(page, 'Canvas/StartEngine/StartBtn', 10000);
    await page.waitForFunction(() => window.tarmac.game.state.driving, null, { timeout: 5000 });
    await drive(page, 1.5);
  } },
  { scene: 'Presentation_demo', shot: 'demo', play: (page) => page.waitForTimeout(1500) },
];

for (const mode of MODES)
  test(`${mode.shot}: the player is drawn where the engine's main camera sees it, at both viewports`, { timeout: 120000 }, async () => {
    const { url, child } = await serve(['--start', mode.scene]);
    await Promise.all(VIEWPORTS.map(async ({ name, ...options }) => {
      const context = await browser.newContext(options);
      const page = await context.newPage();
      const errors = [];
      page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
      page.on('pageerror', (e) => errors.push(String(e)));
      await page.goto(url);
      await waitScene(page, mode.scene);
      const shoot = async (suffix) => {
        await closeAdverts(page);
        await page.waitForTimeout(200);
        await page.screenshot({ path: join(shots, `mode-${mode.shot}${suffix ? `-${suffix}` : ''}-${name}.png`) });
        await expectSeen(page, `${mode.shot}${suffix ? ` ${suffix}` : ''} (${name})`);
      };
      await mode.play(page, shoot);
      await shoot('');
      assert.deepEqual(errors, [], `${mode.shot} (${name}): the page logged errors`);
      await context.close();
    }));
    child.kill('SIGINT');
  });
