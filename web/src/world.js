// The 3D world: one three.js group per scene object, placed where the server says, with a look
// chosen from its components' fields: cars with wheels, boxes of any component that gives a
// size (static geometry, solid volumes), traffic-light lamps, walkers, and readable markers for
// checkpoints. Trigger volumes stay invisible unless the debug toggle (F3) shows them. A surface
// with a MeshRenderer wears a repeating pattern that slides with its material's texture offset.
import * as THREE from 'three';
import { groundY } from '../../scenes/tools/shared_values.json';

const DEG = Math.PI / 180;
const component = (object, type) => object.components?.find((c) => c.type === type);
const lampColours = { red: 0xff3030, yellow: 0xffd030, green: 0x30ff60 };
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
  return { size, centre: Array.isArray(f.center) ? f.center : [0, 0, 0], colour: Array.isArray(colour) ? colour : null };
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

function isMarker(o) {
  return /checkpoint|finish|target|mission|marker|complete/i.test(`${o.name} ${o.tag}`);
}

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
    this.chase = new THREE.Vector3();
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
    // A car on show (the garage's): drawn in the player's colour, never repainted.
    if (model?.fields?.kind === 'car') {
      this.car(o, group, model);
      group.userData.paint.color.setHex(PLAYER_PAINT);
      group.userData.display = true;
      return;
    }
    if (component(o, 'PathFollower') || component(o, 'CharacterController')) {
      const figure = new THREE.Mesh(new THREE.CapsuleGeometry(0.3, 1.1, 4, 8), new THREE.MeshLambertMaterial({ color: 0xd9825b }));
      figure.position.y = 0.85 - (body?.fields?.halfSize?.[1] ?? -GROUND);
      add(figure);
    }
    const lamp = /^(red|yellow|green)\d*$/i.exec(o.name);
    if (lamp) {
      const colour = lampColours[lamp[1].toLowerCase()];
      const bulb = new THREE.Mesh(new THREE.SphereGeometry(0.35, 12, 8), new THREE.MeshBasicMaterial({ color: colour }));
      bulb.position.y = GROUND + 4;
      add(bulb);
    }
    if (/^trafficlight\d*$/i.test(o.name)) {
      const pole = new THREE.Mesh(new THREE.BoxGeometry(0.3, 4, 0.3), new THREE.MeshLambertMaterial({ color: 0x333333 }));
      pole.position.y = GROUND + 2;
      add(pole);
    }
    group.userData.lookKey = lookKey(o);
    group.userData.textures = [];
    const textured = !!component(o, 'MeshRenderer');
    for (const c of o.components ?? []) {
      if (c.type === 'VehicleController') continue;
      const box = boxOf(c);
      if (!box) continue;
      const trigger = c.type === 'BoxVolume' && c.fields.trigger !== false;
      if (trigger && !this.debug && !isMarker(o)) continue;
      const material = trigger
        ? new THREE.MeshBasicMaterial({ color: isMarker(o) ? 0x40e0ff : 0xff40ff, transparent: true, opacity: this.debug ? 0.25 : 0.18, wireframe: this.debug && !isMarker(o), depthWrite: false })
        : new THREE.MeshLambertMaterial({
          color: colourOf(box.colour, kindColours[c.fields.kind] ?? (c.type === 'BoxVolume' ? 0x9a9a9a : 0xb0a890)),
          map: textured ? this.surfaceTexture(box.size, group) : null,
        });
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

  // The view: the game's main camera. A camera under a chase rig follows the player's car (first
  // person in mode 1); any other camera shows from where it stands.
  aim() {
    const objects = this.game.objects;
    const state = this.game.state;
    const camera = objects.get(state.mainCamera);
    const car = objects.get(state.car);
    // The player's car in red, the others blue: which car is the player's may be told after the
    // cars were first drawn, and changes when the player takes another.
    if (state.car !== this.paintedFor) {
      this.paintedFor = state.car;
      for (const [id, group] of this.groups)
        if (!group.userData.display) group.userData.paint?.color.setHex(id === state.car ? PLAYER_PAINT : OTHER_PAINT);
    }
    let rig = null;
    for (let o = camera; o; o = objects.get(o.parent)) if (component(o, 'VehicleCamera')) rig = component(o, 'VehicleCamera');
    const far = component(camera ?? {}, 'Camera')?.fields?.farClipPlane;
    if (far && this.camera.far !== far) {
      this.camera.far = far;
      this.camera.updateProjectionMatrix();
    }
    const carGroup = car && this.groups.get(car.id);
    if ((rig || !camera) && carGroup) {
      const heading = new THREE.Vector3(0, 0, -1).applyEuler(carGroup.rotation);
      if (rig?.fields?.mode === 1) {
        this.camera.position.copy(carGroup.position).add(new THREE.Vector3(0, carGroup.userData.eye ?? 0.55, 0));
        this.camera.lookAt(this.camera.position.clone().add(heading));
        return;
      }
      const distance = rig?.fields?.distance ?? 6;
      const want = carGroup.position.clone().add(heading.multiplyScalar(-distance)).add(new THREE.Vector3(0, distance * 0.45, 0));
      this.chase.lerp(want, this.chase.lengthSq() === 0 ? 1 : 0.15);
      this.camera.position.copy(this.chase);
      this.camera.lookAt(carGroup.position.clone().add(new THREE.Vector3(0, 1, 0)));
      return;
    }
    const group = camera && this.groups.get(camera.id);
    if (group) {
      this.camera.position.copy(group.position);
      this.camera.rotation.copy(group.rotation);
      if (camera.position.every((v) => v === 0)) {
        this.camera.position.set(0, 30, 40);
        this.camera.lookAt(0, 0, 0);
      }
      return;
    }
    this.camera.position.set(0, 30, 40);
    this.camera.lookAt(0, 0, 0);
  }

  // Cameras that render into a view of their own (mirrors, minimaps) are drawn as insets along
  // the top edge, each from where its camera stands.
  insets() {
    const views = [];
    for (const o of this.game.objects.values()) {
      const c = component(o, 'Camera');
      if (o.shown && c && c.enabled !== false && c.fields.targetTexture) views.push(o);
    }
    if (!views.length) return;
    this.inset ??= new THREE.PerspectiveCamera(50, 2, 0.1, 500);
    const width = Math.min(220, innerWidth / (views.length + 1));
    const height = width / 2;
    this.renderer.setScissorTest(true);
    views.forEach((o, i) => {
      const group = this.groups.get(o.id);
      if (!group) return;
      this.inset.position.copy(group.position);
      this.inset.rotation.copy(group.rotation);
      const x = (innerWidth - views.length * (width + 8)) / 2 + i * (width + 8);
      const y = innerHeight - height - 8;
      this.renderer.setViewport(x, y, width, height);
      this.renderer.setScissor(x, y, width, height);
      this.renderer.render(this.scene, this.inset);
    });
    this.renderer.setScissorTest(false);
    this.renderer.setViewport(0, 0, innerWidth, innerHeight);
  }

  render() {
    this.aim();
    this.renderer.render(this.scene, this.camera);
    this.insets();
  }
}
