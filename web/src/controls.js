// The player's input: the keyboard (arrows or WASD, space for the handbrake, and the keys the
// scene gives its buttons: Escape for the pause button), the on-screen controls of the style the
// player chose in the game (pedals and arrow buttons, or a steering wheel) at the bottom corners,
// the on-foot joystick, and the drag camera by finger. Driving input is sent only while the
// server says the scene's driving controls are shown; on foot the same keys and the joystick
// walk. The brake pressed at a standstill reverses (the server decides, from the car's speed).
// The gas pedal also presses the buttons the scene hangs on it (its accelerator's press and
// release), as a finger on a phone's pedal would.
import { REFERENCE } from './ui.js';

// Mouse movement axes per pixel of pointer movement.
const MOUSE_AXIS_PER_PIXEL = 0.1;
// The fingers the game's input service holds at once (numbered 0 to 9).
const MOST_FINGERS = 10;
// On foot the stick and the keys walk through the game's own touch stick, as a finger of their
// own: it comes down at a fixed point and moves by the stick's offset (up walks forward), up to
// the stick's full travel in pixels.
const WALK_FINGER = MOST_FINGERS - 1;
const WALK_ORIGIN = { x: 5000, y: 5000 };
const WALK_TRAVEL = 100;

// Where the on-screen controls sit, in reference pixels from their corner (x from the side, y from
// the bottom) and their size: the steering on the left above the advert rectangle, the pedals in
// the bottom-right corner.
const PLACES = {
  left: { side: 'left', x: 16, y: 266, size: 120 },
  right: { side: 'left', x: 152, y: 266, size: 120 },
  wheel: { side: 'left', x: 16, y: 262, size: 200 },
  stick: { side: 'left', x: 16, y: 262, size: 200 },
  gas: { side: 'right', x: 16, y: 16, size: 150 },
  brake: { side: 'right', x: 182, y: 16, size: 130 },
};

const KEYS = {
  ArrowUp: 'up', KeyW: 'up', ArrowDown: 'down', KeyS: 'down',
  ArrowLeft: 'left', KeyA: 'left', ArrowRight: 'right', KeyD: 'right', Space: 'handbrake',
};

export class Controls {
  constructor(root, canvas, game, send, panels) {
    this.root = root;
    this.game = game;
    this.send = send;
    this.panels = panels;
    this.keys = new Set();
    this.touch = { throttle: 0, brake: 0, steer: 0, handbrake: 0 };
    this.sent = '';
    this.layout = '';
    this.walking = null; // the walk finger's last position, while it is down
    this.touchScreen = matchMedia('(pointer: coarse)').matches || 'ontouchstart' in window;
    window.addEventListener('keydown', (e) => this.key(e, true));
    window.addEventListener('keyup', (e) => this.key(e, false));
    window.addEventListener('blur', () => { this.keys.clear(); this.push(); });
    this.dragCamera(canvas);
  }

  key(e, down) {
    if (e.target instanceof HTMLInputElement) return;
    const button = down && !e.repeat ? this.panels.findButtonForKey(e.key) : null;
    if (button) {
      e.preventDefault();
      this.send({ type: 'press', id: button.id });
      return;
    }
    const key = KEYS[e.code];
    if (!key) return;
    e.preventDefault();
    if (down) this.keys.add(key);
    else this.keys.delete(key);
    this.push();
  }

  input() {
    const k = this.keys;
    const t = this.touch;
    return {
      throttle: Math.max(k.has('up') ? 1 : 0, t.throttle),
      brake: Math.max(k.has('down') ? 1 : 0, t.brake),
      steer: Math.max(-1, Math.min(1, (k.has('right') ? 1 : 0) - (k.has('left') ? 1 : 0) + t.steer)),
      handbrake: Math.max(k.has('handbrake') ? 1 : 0, t.handbrake),
    };
  }

  // Sends the input when it changed, or when driving became possible with a key still held.
  push() {
    const driving = !!this.game.state.driving;
    const input = this.input();
    const gas = driving && input.throttle > 0;
    if (gas !== !!this.gas) {
      this.gas = gas;
      for (const button of this.panels.pedalButtons(gas ? 'gas' : 'gas-up')) this.send({ type: 'press', id: button.id });
    }
    this.walk(this.game.state.onFoot ? input.steer : 0, this.game.state.onFoot ? input.throttle - input.brake : 0);
    const text = driving ? JSON.stringify(input) : '';
    if (text === this.sent) return;
    this.sent = text;
    if (driving) this.send({ type: 'drive', ...input });
    this.game.steer = input.steer;
  }

  update() {
    this.push();
    const s = this.game.state;
    const scale = Math.min(innerWidth / REFERENCE.width, innerHeight / REFERENCE.height);
    // A desktop shows the pedals too, for the mouse; the keyboard drives beside them.
    const layout = s.onFoot && this.touchScreen ? 'stick' : s.driving ? s.style : '';
    const key = `${layout} ${scale}`;
    if (key === this.layout) return;
    this.layout = key;
    this.root.replaceChildren();
    this.touch = { throttle: 0, brake: 0, steer: 0, handbrake: 0 };
    if (layout === 'buttons') {
      this.pad('◀', this.at('left', scale), 'steer', -1);
      this.pad('▶', this.at('right', scale), 'steer', 1);
    } else if (layout === 'wheel') {
      this.wheel(this.at('wheel', scale));
    } else if (layout === 'stick') {
      this.stick(this.at('stick', scale));
    }
    if (layout === 'buttons' || layout === 'wheel') {
      this.pad('Brake', this.at('brake', scale), 'brake', 1);
      this.pad('Gas', this.at('gas', scale), 'throttle', 1);
    }
  }

  // The CSS position and size of a control at this scale.
  at(name, scale) {
    const { side, x, y, size } = PLACES[name];
    const px = (v) => `${Math.round(v * scale)}px`;
    return { [side]: px(x), bottom: px(y), width: px(size), height: px(size) };
  }

  // The walk finger: down when the stick or a key is pushed, moved as it changes, up when let
  // go (and when the character is no longer on foot).
  walk(across, along) {
    const finger = (phase, at) => this.send({ type: 'touch', phase, finger: WALK_FINGER, ...at });
    if (across === 0 && along === 0) {
      if (this.walking) finger('end', this.walking);
      this.walking = null;
      return;
    }
    const at = { x: WALK_ORIGIN.x + Math.round(across * WALK_TRAVEL), y: WALK_ORIGIN.y + Math.round(along * WALK_TRAVEL) };
    if (!this.walking) finger('begin', WALK_ORIGIN);
    if (!this.walking || this.walking.x !== at.x || this.walking.y !== at.y) finger('move', at);
    this.walking = at;
  }

  pad(text, position, axis, value) {
    const pad = document.createElement('div');
    pad.className = 'pad';
    pad.dataset.control = `${axis}${value < 0 ? '-left' : value > 0 && axis === 'steer' ? '-right' : ''}`;
    pad.textContent = text;
    Object.assign(pad.style, position);
    const hold = (on) => (e) => {
      e.preventDefault();
      pad.classList.toggle('held', on);
      this.touch[axis] = on ? value : 0;
      this.push();
    };
    pad.addEventListener('pointerdown', hold(true));
    pad.addEventListener('pointerup', hold(false));
    pad.addEventListener('pointercancel', hold(false));
    pad.addEventListener('pointerleave', hold(false));
    this.root.append(pad);
  }

  wheel(position) {
    const wheel = document.createElement('div');
    wheel.className = 'wheel';
    Object.assign(wheel.style, position);
    wheel.dataset.control = 'wheel';
    let start = null;
    const angle = (e) => {
      const r = wheel.getBoundingClientRect();
      return Math.atan2(e.clientX - (r.left + r.width / 2), -(e.clientY - (r.top + r.height / 2)));
    };
    wheel.addEventListener('pointerdown', (e) => { start = angle(e) - this.touch.steer * 1.5; wheel.setPointerCapture(e.pointerId); });
    wheel.addEventListener('pointermove', (e) => {
      if (start === null) return;
      this.touch.steer = Math.max(-1, Math.min(1, (angle(e) - start) / 1.5));
      wheel.style.transform = `rotate(${this.touch.steer * 90}deg)`;
      this.push();
    });
    const release = () => { start = null; this.touch.steer = 0; wheel.style.transform = ''; this.push(); };
    wheel.addEventListener('pointerup', release);
    wheel.addEventListener('pointercancel', release);
    this.root.append(wheel);
  }

  // On foot the joystick walks: forward and turning, through the walk finger.
  stick(position) {
    const stick = document.createElement('div');
    stick.className = 'stick';
    Object.assign(stick.style, position);
    stick.dataset.control = 'stick';
    const knob = document.createElement('div');
    knob.className = 'knob';
    stick.append(knob);
    const move = (e) => {
      const r = stick.getBoundingClientRect();
      const x = Math.max(-1, Math.min(1, (e.clientX - r.left - r.width / 2) / (r.width / 2)));
      const y = Math.max(-1, Math.min(1, (e.clientY - r.top - r.height / 2) / (r.height / 2)));
      knob.style.transform = `translate(${x * r.width * 0.33}px, ${y * r.height * 0.33}px)`;
      this.touch = { throttle: Math.max(0, -y), brake: Math.max(0, y), steer: x, handbrake: 0 };
      this.push();
    };
    stick.addEventListener('pointerdown', (e) => { stick.setPointerCapture(e.pointerId); move(e); });
    stick.addEventListener('pointermove', (e) => { if (e.buttons || e.pointerType === 'touch') move(e); });
    stick.addEventListener('pointerup', () => { knob.style.transform = ''; this.touch = { throttle: 0, brake: 0, steer: 0, handbrake: 0 }; this.push(); });
    this.root.append(stick);
  }

  // A finger (or the mouse) on the world drags the camera, through the engine's input service. A
  // finger is sent in pixels, each under its own number (the lowest free one, as a phone numbers
  // its fingers), so two fingers are two touches and the game can tell a drag from a pinch. The
  // mouse goes as movement axes of 0.1 unit per pixel, which the drag camera scales by ten, so
  // both turn it as far per pixel. The canvas captures each pointer: a drag that crosses a
  // button keeps going to the world and lets go there, and never clicks the button.
  dragCamera(canvas) {
    const fingers = new Map(); // pointerId -> finger number
    let mouse = null; // where the mouse was at its last move, while its button is held
    const point = (e) => ({ x: Math.round(e.clientX), y: Math.round(innerHeight - e.clientY) });
    const freeFinger = () => {
      const used = new Set(fingers.values());
      used.add(WALK_FINGER);
      let finger = 0;
      while (used.has(finger)) finger++;
      return finger;
    };
    canvas.addEventListener('pointerdown', (e) => {
      if (e.pointerType === 'mouse') {
        if (e.button !== 0 || mouse) return;
        mouse = point(e);
        this.send({ type: 'mouse', phase: 'down' });
      } else {
        if (fingers.has(e.pointerId) || fingers.size >= MOST_FINGERS - 1) return;
        const finger = freeFinger();
        fingers.set(e.pointerId, finger);
        this.send({ type: 'touch', phase: 'begin', finger, ...point(e) });
      }
      canvas.setPointerCapture(e.pointerId);
    });
    canvas.addEventListener('pointermove', (e) => {
      const p = point(e);
      if (e.pointerType === 'mouse') {
        if (!mouse) return;
        this.send({ type: 'mouse', phase: 'move', x: MOUSE_AXIS_PER_PIXEL * (p.x - mouse.x), y: MOUSE_AXIS_PER_PIXEL * (p.y - mouse.y) });
        mouse = p;
      } else if (fingers.has(e.pointerId)) {
        this.send({ type: 'touch', phase: 'move', finger: fingers.get(e.pointerId), ...p });
      }
    });
    const end = (phase) => (e) => {
      if (e.pointerType === 'mouse') {
        if (!mouse) return;
        mouse = null;
        this.send({ type: 'mouse', phase: 'up' });
      } else if (fingers.has(e.pointerId)) {
        this.send({ type: 'touch', phase, finger: fingers.get(e.pointerId), ...point(e) });
        fingers.delete(e.pointerId);
      }
    };
    canvas.addEventListener('pointerup', end('end'));
    canvas.addEventListener('pointercancel', end('cancel'));
  }
}

