// The game's user interface as HTML over the canvas. Every shown object with a Text, Button,
// Image or InputField is drawn inside the nearest object above it (or itself) that carries a
// "Layout": an anchor, an offset and a size in pixels of a 1280x720 reference screen, scaled
// here to the viewport. A modal layout is drawn over a dimmed view that takes every touch. What a
// button says, which face of a switch shows and which key presses a button come from the
// scene's data, never from an object's name.

const UI_TYPES = ['Text', 'Button', 'Image', 'InputField'];
export const REFERENCE = { width: 1280, height: 720 };

const component = (object, type) => object.components?.find((c) => c.type === type);
const drawable = (object) => object.components?.some((c) => UI_TYPES.includes(c.type));

// The pictures the scenes name, drawn with the fonts every machine has. A sprite without an
// entry is drawn as a plain tile.
const ICONS = {
  coin: '●', heart: '❤', chance: '❤', pause: '❚❚', camera: '◉', home: '⌂', retry: '↻', next: '▶',
  play: '▶', video: '▶▢', music: '♪', 'music-off': '♪̸', engine: '⚿', door: '⇥', levels: '☰',
  settings: '⚙', exit: '✕', back: '◀', clock: '◷', flag: '⚑', radius: '◎', limit: '50', drift: '↯', wheel: '◎', arrows: '◀▶',
  lock: '🔒︎', cross: '✖', 'indicator-left': '◀', 'indicator-right': '▶', goodjob: '✔ Good job!',
  warning: '⚠ Too fast!', barrier_warning: '⚠', loading: '◌', health: '', black: '',
  'lamp-red': '', 'lamp-yellow': '', 'lamp-green': '', splash_logo: 'TARMAC',
};
// Where a layout of a given size lands, in CSS pixels from the viewport's top left, at this scale:
// from its anchor, the offset reaching towards the middle (as check-scenes measures it).
export function screenRect({ anchor = 'top-left', offset = [0, 0, 0], size = [0, 0, 0] }, scale) {
  const [width, height] = [size[0] * scale, size[1] * scale];
  const [dx, dy] = [offset[0] * scale, offset[1] * scale];
  const left = anchor.endsWith('left') ? dx : anchor.endsWith('right') ? innerWidth - dx - width : (innerWidth - width) / 2 + dx;
  const top = anchor.startsWith('top') ? dy : anchor.startsWith('bottom') ? innerHeight - dy - height : (innerHeight - height) / 2 + dy;
  return { left, top, width, height };
}

const iconOf = (name) => (name in ICONS ? ICONS[name] : /^avatar\d+/.test(name) ? '☺' : '');

export class Panels {
  constructor(root, game, send) {
    this.root = root;
    this.game = game;
    this.send = send;
    window.addEventListener('resize', () => {
      this.signature = null;
      this.render();
    });
  }

  // Reference pixels to CSS pixels: the whole reference screen fits the viewport.
  scale() {
    return Math.min(innerWidth / REFERENCE.width, innerHeight / REFERENCE.height);
  }

  children(id) {
    const list = [];
    for (const o of this.game.objects.values()) if (o.parent === id) list.push(o);
    return list;
  }

  byPath(path) {
    for (const o of this.game.objects.values()) if (o.path === path) return o;
    return null;
  }

  // The nearest object at or above o that is laid out, or null.
  box(o) {
    for (let at = o; at; at = this.game.objects.get(at.parent)) if (component(at, 'Layout')) return at;
    return null;
  }

  // Inside a button, or a pedal's button, or a face of a switch that is not the one to draw.
  hidden(o, faces) {
    const parent = this.game.objects.get(o.parent);
    if (parent && component(parent, 'Button')) return true;
    const button = component(o, 'Button');
    if (!button) return false;
    if (button.fields.pedal) return true;
    return button.fields.toggle ? faces.get(button.fields.toggle) !== o.id : false;
  }

  // The face each switch shows. A switch named after an object: its first face (which turns the
  // object on) while the object is hidden, its second while it is shown. Otherwise the last face
  // shown, which lies over the one before it.
  faces(shown) {
    const groups = new Map();
    for (const o of shown) {
      const toggle = component(o, 'Button')?.fields.toggle;
      if (toggle) groups.set(toggle, [...(groups.get(toggle) ?? []), o]);
    }
    const faces = new Map();
    for (const [toggle, members] of groups) {
      const target = this.byPath(toggle);
      const all = [...this.game.objects.values()].filter((o) => component(o, 'Button')?.fields.toggle === toggle);
      if (target && all.length >= 2) {
        const face = target.shown ? all[1] : all[0];
        faces.set(toggle, members.includes(face) ? face.id : members[members.length - 1].id);
      } else {
        faces.set(toggle, members[members.length - 1].id);
      }
    }
    return faces;
  }

  render() {
    const shown = [...this.game.objects.values()].filter((o) => o.shown && drawable(o));
    const faces = this.faces(shown);
    const boxes = new Map(); // box object id (or 0: no layout) -> members in scene order
    for (const o of shown) {
      if (this.hidden(o, faces)) continue;
      const key = this.box(o)?.id ?? 0;
      if (!boxes.has(key)) boxes.set(key, []);
      boxes.get(key).push(o);
    }
    const scale = this.scale();
    // Rebuilt only when what it shows changed: a button replaced under the pointer loses its click.
    const signature = JSON.stringify([scale, this.game.state.style, [...boxes].map(([id, members]) => [id, members.map((o) => [o.id, o.components])]),
      shown.filter((o) => component(o, 'Button')).map((o) => this.children(o.id).map((c) => [c.id, c.shown]))]);
    if (signature !== this.signature) {
      this.signature = signature;
      this.build(boxes, scale);
    }
    // Live values change without a rebuild: the speedometer follows the car every frame.
    const speed = `${Math.round(this.game.state.speed ?? 0)} km/h`;
    for (const words of this.root.querySelectorAll('[data-live="speed"] .words')) if (words.textContent !== speed) words.textContent = speed;
  }

  build(boxes, scale) {
    const focused = document.activeElement?.dataset?.id;
    this.root.replaceChildren();
    document.documentElement.style.setProperty('--s', scale);
    const modal = [...boxes.keys()].some((id) => id && component(this.game.objects.get(id), 'Layout').fields.modal);
    if (modal) {
      const backdrop = document.createElement('div');
      backdrop.className = 'backdrop';
      this.root.append(backdrop);
    }
    for (const [id, members] of boxes) {
      const owner = this.game.objects.get(id);
      const layout = owner ? component(owner, 'Layout').fields : null;
      const box = document.createElement('div');
      box.className = layout ? 'panel laid-out' : 'panel flow';
      if (layout) this.place(box, layout, scale);
      if (layout?.modal) box.classList.add('modal');
      else if (modal) box.inert = true; // under the dimmed view: nothing there takes a touch
      // A box that is a button or a single label is that thing alone, with no card around it
      // (the element inside names the object); a panel's box names its panel.
      if (members.length === 1 && members[0].id === id) box.classList.add('bare');
      else box.dataset.path = owner?.path ?? '';
      for (const o of members) box.append(this.element(o));
      this.root.append(box);
    }
    if (focused) this.root.querySelector(`[data-id="${focused}"]`)?.focus();
  }

  place(box, { anchor = 'top-left', offset = [0, 0, 0], size = [0, 0, 0] }, scale) {
    const [dx, dy] = offset.map((v) => v * scale);
    const vertical = anchor.startsWith('top') ? 'top' : anchor.startsWith('bottom') ? 'bottom' : 'middle';
    const horizontal = anchor.endsWith('left') ? 'left' : anchor.endsWith('right') ? 'right' : 'middle';
    const shift = [horizontal === 'middle' ? '-50%' : '0', vertical === 'middle' ? '-50%' : '0'];
    if (horizontal === 'middle') box.style.left = `calc(50% + ${dx}px)`;
    else box.style[horizontal] = `${dx}px`;
    if (vertical === 'middle') box.style.top = `calc(50% + ${dy}px)`;
    else box.style[vertical] = `${dy}px`;
    if (shift[0] !== '0' || shift[1] !== '0') box.style.transform = `translate(${shift[0]}, ${shift[1]})`;
    if (size[0] > 0) box.style.width = `${size[0] * scale}px`;
    if (size[1] > 0) box.style.height = `${size[1] * scale}px`;
  }

  icon(name) {
    const icon = document.createElement('span');
    icon.className = `icon icon-${name}`;
    icon.textContent = iconOf(name);
    return icon;
  }

  // A button's face: its icon and label from the scene, the texts and pictures of its shown
  // children (a level's number, an avatar's face), a lock or a highlight of the selection.
  button(o, button) {
    const element = document.createElement('button');
    const { label, icon } = button.fields;
    if (icon && iconOf(icon)) element.append(this.icon(icon));
    let words = label || component(o, 'Text')?.fields.text || '';
    for (const child of this.children(o.id)) {
      if (!child.shown) continue;
      const sprite = component(child, 'Image')?.fields.sprite;
      const text = component(child, 'Text')?.fields.text;
      if (sprite === 'highlight') element.classList.add('selected');
      else if (sprite === 'lock') element.classList.add('locked');
      else if (sprite) element.append(this.icon(sprite));
      if (!words && text) words = text;
    }
    if (words) {
      const span = document.createElement('span');
      span.className = 'label';
      span.textContent = words;
      element.append(span);
    }
    // The control style in use is drawn selected, as the game's highlights are.
    if (button.fields.controlStyle && button.fields.controlStyle === this.game.state.style) element.classList.add('selected');
    if (button.fields.key) element.dataset.key = button.fields.key;
    element.disabled = !button.enabled || button.fields.interactable === false;
    element.addEventListener('click', () => this.send({ type: 'press', id: o.id }));
    return element;
  }

  element(o) {
    let element;
    const button = component(o, 'Button');
    const field = component(o, 'InputField');
    const image = component(o, 'Image');
    const text = component(o, 'Text');
    if (button) {
      element = this.button(o, button);
    } else if (field) {
      element = document.createElement('input');
      element.value = field.fields.text ?? '';
      element.placeholder = 'Type here';
      element.addEventListener('change', () => this.send({ type: 'type', id: o.id, text: element.value }));
    } else if (text) {
      element = document.createElement('span');
      element.className = `text ${text.fields.style ?? ''}`;
      if (text.fields.icon) element.append(this.icon(text.fields.icon));
      const words = document.createElement('span');
      words.className = 'words';
      words.textContent = text.fields.live === 'speed' ? `${Math.round(this.game.state.speed ?? 0)} km/h` : text.fields.text;
      if (text.fields.live) element.dataset.live = text.fields.live;
      element.append(words);
    } else {
      const sprite = image.fields.sprite ?? '';
      element = this.icon(sprite);
      element.classList.add('image');
      if (image.enabled === false) element.classList.add('off');
      const fill = image.fields.fillAmount ?? 1;
      if (sprite === 'health' || fill < 1) {
        element.classList.add('bar');
        const bar = document.createElement('span');
        bar.className = 'fill';
        bar.style.width = `${Math.max(0, Math.min(1, fill)) * 100}%`;
        element.append(bar);
      }
    }
    element.dataset.id = o.id;
    element.dataset.path = o.path;
    element.dataset.name = o.name;
    return element;
  }

  // The shown button the scene gives this keyboard key ("Escape" for its pause button).
  findButtonForKey(key) {
    for (const o of this.game.objects.values())
      if (o.shown && component(o, 'Button')?.fields.key === key) return o;
    return null;
  }

  // The shown buttons a pedal presses ("gas" as it goes down, "gas-up" as it is let go).
  pedalButtons(pedal) {
    return [...this.game.objects.values()].filter((o) => o.shown && component(o, 'Button')?.fields.pedal === pedal);
  }
}
