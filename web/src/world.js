// The 3D world: one three.js group per scene object, placed where the server says, with a look
// chosen from its components' fields: cars with wheels, boxes of any component that gives a
// size (static geometry, solid volumes drawn as barriers), walkers, and the display models a
// scene puts in the world by kind (a parking bay's lines, a checkpoint's ring, a finish line
// across the road, a mission's beacon, kerbs and gravel, a traffic light and its lamps). Nothing
// is chosen by an object's name. Trigger volumes stay invisible unless the debug toggle (F3)
// shows them. A surface with a MeshRenderer wears a repeating pattern that slides with its
// material's texture offset. The view is the game's main
// camera, drawn from the pose the engine gives it; with no main camera no world is drawn.
import * as THREE from 'three';
import { groundY } from '../../scenes/tools/shared_values.json';
import { REFERENCE, screenRect } from './ui.js';

const DEG = Math.PI / 180;
const component = (object, type) => object.components?.find((c) => c.type === type);
// Static geometry by its kind, so a road reads as a road before a scene gives it a colour.
const PLAYER_PAINT = 0xe03c31;
const OTHER_PAINT = 0x3c6fe0;
const kindColours = { road: 0x3b3d40, pavement: 0x3b3d40, ramp: 0x9a7b4f, stage: 0x8a8f99, kerb: 0xd04040, wall: 0xa8a8a8, building: 0xc9b899 };
// Level content stands at height 0, and a body's box is centred on its position: a car's reaches
// 0.75 m down to its wheels. So a body is drawn standing on the bottom of its box, the scenes lay
// their pavement just below the wheels, at GROUND, and the grass lies under that; props without a
// body (traffic-light poles) stand on GROUND. The scene generators build with the same value.
const GROUND = groundY;

function geometryOf(shape, size) {
  const [x, y, z] = size.map((v) => Math.max(v, 0.02));
  if (shape === 'sphere') return new THREE.SphereGeometry(Math.max(x, y, z) / 2, 16, 12);
  if (shape === 'cylinder') return new THREE.CylinderGeometry(x / 2, x / 2, y, 16);
  if (shape === 'capsule') return new THREE.CapsuleGeometry(x / 2, Math.max(y - x, 0.01), 4, 12);
  return new THREE.BoxGeometry(x, y, z);
}

// The size and colour a component gives, if any: "size" is whole, "halfSize" half.
function boxOf(c) {
  const f = c.fields ?? {};
  const size = Array.isArray(f.size) ? f.size : Array.isArray(f.halfSize) ? f.halfSize.map((v) => v * 2) : null;
  if (!size) return null;
  const colour = f.color ?? f.colour;
  const painted = Array.isArray(colour) && (colour[3] ?? 1) > 0;
  return { size, centre: Array.isArray(f.center) ? f.center : [0, 0, 0], colour: painted ? colour : null };
}

function colourOf(rgba, fallback) {
  return rgba ? new THREE.Color(rgba[0], rgba[1], rgba[2]) : new THREE.Color(fallback);
}

// The look depends on the components, but not on a texture offset that moves every frame.
const lookKey = (o) => JSON.stringify(o.components ?? [], (key, value) => (key === 'textureOffset' ? undefined : value));

// A light checker drawn on a canvas (no image to fetch), tinted by the surface's colour.
function checkerTexture() {
  const canvas = document.createElement('canvas');
  canvas.width = canvas.height = 64;
  const g = canvas.getContext('2d');
  g.fillStyle = '#ffffff';
  g.fillRect(0, 0, 64, 64);
  g.fillStyle = '#8c8c8c';
  g.fillRect(0, 0, 32, 32);
  g.fillRect(32, 32, 32, 32);
  const texture = new THREE.CanvasTexture(canvas);
  texture.wrapS = texture.wrapT = THREE.RepeatWrapping;
  texture.colorSpace = THREE.SRGBColorSpace;
  return texture;
}

// A repeating pattern of two colours drawn on a canvas: bands across its width ("stripes", a
// barrier's side), along it ("bands", a kerb lying along the road) or a checker (a finish line),
// one pair of bands or cells per texture unit.
function patternTexture(kind, a, b) {
  const canvas = document.createElement('canvas');
  canvas.width = canvas.height = 64;
  const g = canvas.getContext('2d');
  g.fillStyle = a;
  g.fillRect(0, 0, 64, 64);
  g.fillStyle = b;
  if (kind === 'stripes') g.fillRect(0, 0, 32, 64);
  else if (kind === 'bands') g.fillRect(0, 0, 64, 32);
  else {
    g.fillRect(0, 0, 32, 32);
    g.fillRect(32, 32, 32, 32);
  }
  const texture = new THREE.CanvasTexture(canvas);
  texture.wrapS = texture.wrapT = THREE.RepeatWrapping;
  texture.colorSpace = THREE.SRGBColorSpace;
  return texture;
}

const patterns = new Map();
function pattern(kind, a, b, repeatX, repeatY) {
  const key = `${kind} ${a} ${b}`;
  if (!patterns.has(key)) patterns.set(key, patternTexture(kind, a, b));
  const texture = patterns.get(key).clone();
  texture.repeat.set(repeatX, repeatY);
  return texture;
}

const basic = (color, extra = {}) => new THREE.MeshBasicMaterial({ color, ...extra });
const lambert = (color, extra = {}) => new THREE.MeshLambertMaterial({ color, ...extra });

export class World {
  constructor(canvas, game) {
    this.canvas = canvas;
    this.game = game;
    this.debug = false;
    this.renderer = new THREE.WebGLRenderer({ canvas, antialias: true, preserveDrawingBuffer: true });
    this.renderer.setPixelRatio(Math.min(devicePixelRatio, 2));
    this.scene = new THREE.Scene();
    this.scene.background = new THREE.Color(0x9fd3f0);
    this.scene.fog = new THREE.Fog(0x9fd3f0, 150, 900);
    this.camera = new THREE.PerspectiveCamera(60, 1, 0.1, 2000);
    this.scene.add(new THREE.HemisphereLight(0xffffff, 0x557755, 1.6));
    this.sun = new THREE.DirectionalLight(0xffffff, 1.4);
    this.sun.position.set(60, 120, 40);
    this.scene.add(this.sun);
    // The grass and its grid are drawn first and leave the depth alone, so the pavement just above
    // them covers them at any distance, without the flicker of two surfaces a centimetre apart.
    const ground = new THREE.Mesh(new THREE.PlaneGeometry(4000, 4000), new THREE.MeshLambertMaterial({ color: 0x5c8f4a, depthWrite: false }));
    ground.rotation.x = -Math.PI / 2;
    ground.position.y = GROUND - 0.02;
    ground.renderOrder = -2;
    this.scene.add(ground);
    this.grid = new THREE.GridHelper(2000, 200, 0x4a7a3a, 0x4a7a3a);
    this.grid.position.y = GROUND - 0.01;
    this.grid.material.depthWrite = false;
    this.grid.renderOrder = -1;
    this.scene.add(this.grid);
    this.groups = new Map();
    window.addEventListener('resize', () => this.resize());
    window.addEventListener('keydown', (e) => {
      if (e.key === 'F3') {
        this.debug = !this.debug;
        this.rebuild();
      }
    });
    this.resize();
  }

  resize() {
    this.renderer.setSize(innerWidth, innerHeight, false);
    this.camera.aspect = innerWidth / innerHeight;
    this.camera.updateProjectionMatrix();
  }

  rebuild() {
    for (const group of this.groups.values()) this.scene.remove(group);
    this.groups.clear();
    for (const o of this.game.objects.values()) this.build(o);
  }

  build(o) {
    const group = new THREE.Group();
    group.userData.id = o.id;
    this.look(o, group);
    this.groups.set(o.id, group);
    this.scene.add(group);
    this.scroll(o, group);
    this.place(o, group);
  }

  look(o, group) {
    const add = (mesh) => group.add(mesh);
    const controller = component(o, 'VehicleController');
    const body = component(o, 'Rigidbody');
    const model = component(o, 'DisplayModel');
    if (controller) {
      this.car(o, group, body);
      return;
    }
    // A car on show (the garage's, in the player's colour) or parked (in its own): never repainted.
    if (model?.fields?.kind === 'car') {
      this.car(o, group, model);
      const paint = model.fields.color;
      if (paint && paint[3] > 0) group.userData.paint.color.setRGB(paint[0], paint[1], paint[2]);
      else group.userData.paint.color.setHex(PLAYER_PAINT);
      group.userData.display = true;
      return;
    }
    // A walker is drawn as a figure; its body's box, and those of the bodies it carries (a
    // character's reach), are the physics' and not drawn.
    const walker = (x) => x && (component(x, 'PathFollower') || component(x, 'CharacterController'));
    const bodyHidden = walker(o) || walker(this.game.objects.get(o.parent));
    if (walker(o)) {
      const figure = new THREE.Mesh(new THREE.CapsuleGeometry(0.3, 1.1, 4, 8), new THREE.MeshLambertMaterial({ color: 0xd9825b }));
      figure.position.y = 0.85 - (body?.fields?.halfSize?.[1] ?? -GROUND);
      add(figure);
    }
    group.userData.lookKey = lookKey(o);
    group.userData.textures = [];
    const textured = !!component(o, 'MeshRenderer');
    const hasModel = !!model;
    for (const c of o.components ?? []) {
      // A Layout's size is in pixels of the screen, not metres of the world.
      if (c.type === 'VehicleController' || c.type === 'Layout' || (c.type === 'Rigidbody' && bodyHidden)) continue;
      // A display model is how its object looks; its collider is then the physics' alone.
      if (hasModel && c.type !== 'DisplayModel' && !(this.debug && c.type === 'BoxVolume')) continue;
      const box = boxOf(c);
      if (!box) continue;
      if (c.type === 'DisplayModel') {
        this.display(o, group, c.fields, box);
        continue;
      }
      const trigger = c.type === 'BoxVolume' && c.fields.trigger !== false;
      if (trigger && !this.debug) continue;
      // A solid volume is something not to touch (a parking lot's barriers): striped red and white.
      const barrier = c.type === 'BoxVolume' && !trigger;
      const material = trigger
        ? basic(0xff40ff, { transparent: true, opacity: 0.25, wireframe: true, depthWrite: false })
        : barrier
          ? lambert(0xffffff, { map: pattern('stripes', '#d83a2e', '#f4f4f4', Math.max(1, Math.round(Math.max(box.size[0], box.size[2]) / 1.5)), 1) })
          : lambert(colourOf(box.colour, kindColours[c.fields.kind] ?? 0xb0a890), { map: textured ? this.surfaceTexture(box.size, group) : null });
      const mesh = new THREE.Mesh(geometryOf(c.fields.shape, box.size), material);
      mesh.position.set(box.centre[0], box.centre[1], -box.centre[2]);
      add(mesh);
    }
  }

  // The checker for one surface, a square tile across its height or depth, so that an offset of
  // one texture width slides it by one tile. Each surface has its own offset; the image is shared.
  surfaceTexture(size, group) {
    this.checker ??= checkerTexture();
    const texture = this.checker.clone();
    const across = Math.max(size[0], 0.01);
    const up = Math.max(size[1], size[2], 0.01);
    const tile = Math.min(across, up);
    texture.repeat.set(across / tile, up / tile);
    group.userData.textures.push(texture);
    return texture;
  }

  // Slides the surface's pattern to its material's texture offset.
  scroll(o, group) {
    const offset = component(o, 'MeshRenderer')?.fields?.textureOffset;
    if (!offset) return;
    for (const texture of group.userData.textures ?? []) texture.offset.set(offset[0], offset[1]);
  }

  car(o, group, body) {
    const half = body?.fields?.halfSize ?? [0.9, 0.7, 2.1];
    const paint = new THREE.MeshLambertMaterial({ color: o.id === this.game.state.car ? PLAYER_PAINT : OTHER_PAINT });
    const shell = new THREE.Mesh(new THREE.BoxGeometry(half[0] * 2, half[1] * 1.2, half[2] * 2), paint);
    shell.position.y = half[1] * -0.1;
    const cabin = new THREE.Mesh(new THREE.BoxGeometry(half[0] * 1.7, half[1] * 0.8, half[2]), new THREE.MeshLambertMaterial({ color: 0x223344 }));
    cabin.position.set(0, half[1] * 0.9, -half[2] * 0.1);
    group.add(shell, cabin);
    const wheels = [];
    const tyre = new THREE.MeshLambertMaterial({ color: 0x111111 });
    for (const [x, z, front] of [[-1, -1, true], [1, -1, true], [-1, 1, false], [1, 1, false]]) {
      const hub = new THREE.Group();
      hub.position.set(x * half[0], 0.4 - half[1], z * half[2] * 0.7);
      const wheel = new THREE.Mesh(new THREE.CylinderGeometry(0.4, 0.4, 0.3, 14), tyre);
      wheel.rotation.z = Math.PI / 2;
      const spin = new THREE.Group();
      spin.add(wheel);
      spin.add(new THREE.Mesh(new THREE.BoxGeometry(0.32, 0.1, 0.6), new THREE.MeshLambertMaterial({ color: 0xcccccc })));
      hub.add(spin);
      group.add(hub);
      wheels.push({ hub, spin, front });
    }
    group.userData.wheels = wheels;
    group.userData.paint = paint;
    // The driver's eye, above the car's position (the middle of its box).
    group.userData.eye = 1.3 - half[1];
  }

  place(o, group) {
    group.visible = !!o.shown;
    const p = o.position ?? [0, 0, 0];
    const r = o.rotation ?? [0, 0, 0];
    const last = group.position.clone();
    // The game's frame is left-handed (+z ahead at yaw 0, +x to the right): z is mirrored.
    group.position.set(p[0], p[1], -p[2]);
    group.rotation.set(-r[0] * DEG, -r[1] * DEG, r[2] * DEG, 'YXZ');
    const wheels = group.userData.wheels;
    if (wheels) {
      const travelled = group.position.distanceTo(last);
      const steer = o.id === this.game.state.car ? this.game.steer ?? 0 : 0;
      for (const w of wheels) {
        w.spin.rotation.x -= travelled / 0.4;
        w.hub.rotation.y = w.front ? -steer * 0.5 : 0;
      }
    }
  }

  changed(id, change) {
    const o = this.game.objects.get(id);
    const group = this.groups.get(id);
    if (!group) return this.build(o);
    if (change.components && lookKey(o) !== group.userData.lookKey) {
      group.clear();
      this.look(o, group);
    }
    this.scroll(o, group);
    this.place(o, group);
  }

  removed(id) {
    const group = this.groups.get(id);
    if (group) this.scene.remove(group);
    this.groups.delete(id);
  }

  // Paints the player's car red and the others blue: which car is the player's may be told
  // after the cars were first drawn, and changes when the player takes another.
  paint() {
    const state = this.game.state;
    if (state.car === this.paintedFor) return;
    this.paintedFor = state.car;
    for (const [id, group] of this.groups)
      if (!group.userData.display) group.userData.paint?.color.setHex(id === state.car ? PLAYER_PAINT : OTHER_PAINT);
  }

  // Puts a three.js camera where a game camera stands, with its angle of view and far clip;
  // false when the game camera is not drawn.
  view(camera, id) {
    const object = this.game.objects.get(id);
    const group = object && this.groups.get(id);
    if (!group) return false;
    const fields = component(object, 'Camera')?.fields ?? {};
    const fov = fields.fieldOfView ?? 60;
    const far = fields.farClipPlane ?? 1000;
    if (camera.fov !== fov || camera.far !== far) {
      camera.fov = fov;
      camera.far = far;
      camera.updateProjectionMatrix();
    }
    camera.position.copy(group.position);
    camera.rotation.copy(group.rotation);
    camera.updateMatrixWorld();
    return true;
  }

  // The view: the game's main camera, where the engine put it. None: nothing of the world is drawn.
  aim() {
    this.paint();
    return this.view(this.camera, this.game.state.mainCamera);
  }

  // Where an object's position lands on the screen, in CSS pixels from the top left, or null
  // when it lies behind the view (for the tests: the pixel under the player's car).
  project(id) {
    const group = this.groups.get(id);
    if (!group || !this.aim()) return null;
    const at = group.position.clone().project(this.camera);
    if (at.z > 1) return null;
    return { x: ((at.x + 1) / 2) * innerWidth, y: ((1 - at.y) / 2) * innerHeight };
  }

  // A display model by its kind, at its centre; the kinds a scene uses to show the player where
  // to go (a ring, a beacon, a bay, a line across the road) and the road's own dressing.
  display(o, group, f, box) {
    const [w, h, d] = box.size;
    const colour = (fallback) => colourOf(box.colour, fallback);
    // The ground under the object, in its own frame.
    const ground = GROUND - (o.position?.[1] ?? 0);
    const at = (mesh, x, y, z) => {
      mesh.position.set(x, y, -z);
      group.add(mesh);
      return mesh;
    };
    const [cx, cy, cz] = box.centre;
    const flat = (material, width, depth, x = cx, z = cz, y = cy) => {
      const mesh = new THREE.Mesh(new THREE.PlaneGeometry(width, depth), material);
      mesh.rotation.x = -Math.PI / 2;
      mesh.renderOrder = 1;
      return at(mesh, x, y + 0.005, z);
    };
    const paintLine = { polygonOffset: true, polygonOffsetFactor: -2 };
    switch (f.kind) {
      case 'parking_bay': {
        // The bay's fill and its three painted lines, open toward where the car comes from.
        flat(basic(colour(0xf2c230), { transparent: true, opacity: 0.35, depthWrite: false, ...paintLine }), w, d);
        const line = basic(0xffffff, paintLine);
        flat(line, 0.15, d, cx - w / 2, cz);
        flat(line, 0.15, d, cx + w / 2, cz);
        flat(line, w + 0.15, 0.15, cx, cz + d / 2);
        break;
      }
      case 'checkpoint': {
        // A ring standing across the way, to drive through.
        const radius = Math.min(w, h * 2) / 2;
        at(new THREE.Mesh(new THREE.TorusGeometry(radius, 0.22, 10, 40), basic(colour(0x38d8ff))), cx, ground + radius + 0.4, cz);
        break;
      }
      case 'mission': {
        // A beacon: a column of light and a marker turning above it.
        const beam = at(new THREE.Mesh(new THREE.CylinderGeometry(w / 2, w / 2, h, 20, 1, true), basic(colour(0xffb020), { transparent: true, opacity: 0.3, depthWrite: false, side: THREE.DoubleSide })), cx, ground + h / 2, cz);
        beam.renderOrder = 2;
        const marker = at(new THREE.Mesh(new THREE.OctahedronGeometry(0.8), basic(colour(0xffb020))), cx, ground + h + 0.8, cz);
        group.userData.spin = marker;
        break;
      }
      case 'finish_line':
      case 'start_line':
      case 'stop_line': {
        const finish = f.kind === 'finish_line';
        const material = finish ? lambert(0xffffff, { map: pattern('checker', '#111111', '#f4f4f4', Math.round(w / 1.2), Math.max(1, Math.round(d / 1.2))), ...paintLine }) : basic(0xf4f4f4, paintLine);
        flat(material, w, d);
        if (finish) {
          // Two posts and a checkered banner over the line.
          const post = lambert(0x666666);
          for (const side of [-1, 1]) at(new THREE.Mesh(new THREE.BoxGeometry(0.25, 5, 0.25), post), cx + side * (w / 2 + 0.3), ground + 2.5, cz);
          at(new THREE.Mesh(new THREE.BoxGeometry(w + 0.6, 0.8, 0.1), lambert(0xffffff, { map: pattern('checker', '#111111', '#f4f4f4', Math.round(w / 0.8), 1) })), cx, ground + 4.8, cz);
        }
        break;
      }
      case 'arrow': {
        // Points down at the bay and bobs.
        const arrow = at(new THREE.Mesh(new THREE.ConeGeometry(w, h * 2, 16), basic(colour(0xffd21f))), cx, cy, cz);
        arrow.rotation.x = Math.PI;
        group.userData.bob = arrow;
        break;
      }
      case 'kerb':
        flat(lambert(0xffffff, { map: pattern('bands', '#d83a2e', '#f4f4f4', 1, Math.max(1, Math.round(d / 2))) }), w, d);
        break;
      case 'grass':
        flat(lambert(colour(0x5c8f4a)), w, d);
        break;
      case 'gravel':
        flat(lambert(colour(0xc9b48a)), w, d);
        break;
      case 'water':
        flat(lambert(colour(0x3f7fc4), { transparent: true, opacity: 0.85 }), w, d);
        break;
      case 'barrier':
      case 'gate': {
        // Striped along its length; a gate's bar hangs at waist height.
        const stripes = pattern('stripes', '#d83a2e', '#f4f4f4', Math.max(1, Math.round(Math.max(w, d) / 1.5)), 1);
        at(new THREE.Mesh(new THREE.BoxGeometry(w, h, d), lambert(0xffffff, { map: stripes })), cx, f.kind === 'gate' ? ground + 1 : cy, cz);
        break;
      }
      case 'traffic_light': {
        // The housing on its pole from the ground, its three lamps' places dark until the game
        // shows a lamp (a display model of kind "lamp" of its own).
        at(new THREE.Mesh(new THREE.BoxGeometry(w, h, d), lambert(colour(0x222222))), cx, cy, cz);
        const pole = cy - h / 2 - ground;
        at(new THREE.Mesh(new THREE.BoxGeometry(0.25, pole, 0.25), lambert(0x333333)), cx, ground + pole / 2, cz);
        break;
      }
      case 'lamp':
        // Lit: it glows in its colour whatever the light around it.
        at(new THREE.Mesh(geometryOf('sphere', box.size), basic(colour(0xffffff))), cx, cy, cz);
        break;
      case 'cone':
        at(new THREE.Mesh(new THREE.ConeGeometry(w / 2, h, 16), lambert(colour(0xff7518))), cx, cy, cz);
        break;
      default:
        at(new THREE.Mesh(geometryOf(f.shape, box.size), lambert(colour(kindColours[f.kind] ?? 0x8a8f99))), cx, cy, cz);
    }
  }

  // The little motions of markers: a mission's beacon turns, a bay's arrow bobs.
  animate(time) {
    for (const group of this.groups.values()) {
      if (group.userData.spin) group.userData.spin.rotation.y = time * 1.5;
      if (group.userData.bob) group.userData.bob.position.y = Math.sin(time * 3) * 0.25;
    }
  }

  // The views of their own a scene lays out, each drawn into its Layout's place from where the
  // engine put its camera: a shown mirror camera (its own Layout), and the shown minimap
  // renderer's (the camera it points at, from the state). A view with no Layout is not drawn.
  insets() {
    const views = [];
    for (const o of this.game.objects.values()) {
      const layout = component(o, 'Layout');
      if (!o.shown || !layout) continue;
      const camera = component(o, 'Camera');
      const minimap = component(o, 'MinimapRenderer');
      if (camera && camera.enabled !== false && camera.fields.targetTexture) views.push([o.id, layout.fields]);
      else if (minimap && minimap.enabled !== false && this.game.state.minimapCamera != null) views.push([this.game.state.minimapCamera, layout.fields]);
    }
    this.drawnInsets = []; // where each view was drawn, in CSS pixels (for the tests)
    if (!views.length) return;
    this.inset ??= new THREE.PerspectiveCamera(50, 2, 0.1, 500);
    const scale = Math.min(innerWidth / REFERENCE.width, innerHeight / REFERENCE.height);
    this.renderer.setScissorTest(true);
    for (const [id, layout] of views) {
      const { left, top, width, height } = screenRect(layout, scale);
      if (width <= 0 || height <= 0 || !this.view(this.inset, id)) continue;
      this.inset.aspect = width / height;
      this.inset.updateProjectionMatrix();
      // The renderer counts from the bottom left. A dark frame sets the view off from the world.
      const bottom = innerHeight - top - height;
      const frame = Math.max(2, 4 * scale);
      this.renderer.setScissor(left - frame, bottom - frame, width + 2 * frame, height + 2 * frame);
      this.renderer.setClearColor(0x1b2630);
      this.renderer.clear();
      this.renderer.setViewport(left, bottom, width, height);
      this.renderer.setScissor(left, bottom, width, height);
      this.renderer.render(this.scene, this.inset);
      this.drawnInsets.push({ id, left, top, width, height });
    }
    this.renderer.setScissorTest(false);
    this.renderer.setClearColor(0x000000);
    this.renderer.setViewport(0, 0, innerWidth, innerHeight);
  }

  // The car the main camera sits in (a first-person view): the driver looks out of it, so the
  // main view leaves its body out; the mirrors still see its sides.
  carAroundView() {
    const id = this.game.state.car;
    const group = this.groups.get(id);
    const half = component(this.game.objects.get(id) ?? {}, 'Rigidbody')?.fields?.halfSize;
    if (!group?.visible || !half) return null;
    const local = group.worldToLocal(this.camera.position.clone());
    return Math.abs(local.x) <= half[0] && Math.abs(local.y) <= half[1] && Math.abs(local.z) <= half[2] ? group : null;
  }

  render(time = performance.now() / 1000) {
    this.animate(time);
    if (this.aim()) {
      const inside = this.carAroundView();
      if (inside) inside.visible = false;
      this.renderer.render(this.scene, this.camera);
      if (inside) inside.visible = true;
    } else this.renderer.clear();
    this.insets();
  }
}
