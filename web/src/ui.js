// The game's user interface as HTML over the canvas: every shown object with a Text, Button,
// Image or InputField becomes an element, grouped in a box per parent object (the panel). A
// scene object may carry a "Layout" component (anchor, offset, size) to place its panel; other
// panels flow in reading order.

const UI_TYPES = ['Text', 'Button', 'Image', 'InputField'];

const component = (object, type) => object.components?.find((c) => c.type === type);
const isUi = (object) => object.components?.some((c) => UI_TYPES.includes(c.type));
const readable = (name) => name.replace(/_/g, ' ').replace(/([a-z])([A-Z])/g, '$1 $2');

export class Panels {
  constructor(root, game, send) {
    this.root = root;
    this.game = game;
    this.send = send;
  }

  children(id) {
    const list = [];
    for (const o of this.game.objects.values()) if (o.parent === id) list.push(o);
    return list;
  }

  // The label a button shows: its own text, else its first child's text, else its name.
  label(object) {
    const own = component(object, 'Text');
    if (own) return own.fields.text;
    for (const child of this.children(object.id)) {
      const text = component(child, 'Text');
      if (child.shown && text) return text.fields.text;
    }
    return readable(object.name);
  }

  render() {
    const panels = new Map(); // parent id -> elements
    const labels = new Set(); // texts shown inside their button already
    const shown = [...this.game.objects.values()].filter((o) => o.shown && isUi(o));
    for (const o of shown) if (component(o, 'Button')) for (const c of this.children(o.id)) labels.add(c.id);
    for (const o of shown) {
      if (labels.has(o.id)) continue;
      const key = o.parent ?? o.id;
      if (!panels.has(key)) panels.set(key, []);
      panels.get(key).push(o);
    }
    // Rebuilt only when what it shows changed: a button replaced under the pointer loses its click.
    const signature = JSON.stringify([...panels].map(([id, members]) => [id, members.map((o) => [o.id, o.components])]));
    if (signature === this.signature) return;
    this.signature = signature;
    const focused = document.activeElement?.dataset?.id;
    this.root.replaceChildren();
    for (const [parentId, members] of panels) {
      const parent = this.game.objects.get(parentId);
      const box = document.createElement('div');
      box.className = 'panel';
      box.dataset.path = parent?.path ?? '';
      const layout = parent && component(parent, 'Layout');
      if (layout) this.place(box, layout.fields);
      const title = document.createElement('div');
      title.className = 'title';
      title.textContent = parent ? readable(parent.name) : '';
      box.append(title);
      for (const o of members) box.append(this.element(o));
      this.root.append(box);
    }
    if (focused) this.root.querySelector(`[data-id="${focused}"]`)?.focus();
  }

  place(box, { anchor = 'top-left', offset = [0, 0, 0], size }) {
    box.classList.add('laid-out');
    if (anchor === 'center') {
      box.style.left = `calc(50% + ${offset[0]}px)`;
      box.style.top = `calc(50% + ${offset[1]}px)`;
      box.style.transform = 'translate(-50%, -50%)';
    } else {
      const [vertical, horizontal] = anchor.split('-');
      box.style[vertical === 'bottom' ? 'bottom' : 'top'] = `${offset[1]}px`;
      box.style[horizontal === 'right' ? 'right' : 'left'] = `${offset[0]}px`;
    }
    if (size && size[0] > 0 && size[1] > 0) {
      box.style.width = `${size[0]}px`;
      box.style.height = `${size[1]}px`;
    }
  }

  element(o) {
    let element;
    const button = component(o, 'Button');
    const field = component(o, 'InputField');
    const image = component(o, 'Image');
    if (button) {
      element = document.createElement('button');
      element.textContent = this.label(o);
      element.disabled = !button.enabled || button.fields.interactable === false;
      element.addEventListener('click', () => this.send({ type: 'press', id: o.id }));
    } else if (field) {
      element = document.createElement('input');
      element.value = field.fields.text ?? '';
      element.placeholder = readable(o.name);
      element.addEventListener('change', () => this.send({ type: 'type', id: o.id, text: element.value }));
    } else if (component(o, 'Text')) {
      element = document.createElement('span');
      element.className = 'text';
      element.textContent = component(o, 'Text').fields.text;
    } else {
      element = document.createElement('span');
      element.className = 'image';
      element.textContent = image.fields.sprite || readable(o.name);
      if (image.enabled === false) element.style.opacity = 0.3;
      const fill = image.fields.fillAmount ?? 1;
      if (fill < 1) {
        const bar = document.createElement('span');
        bar.className = 'fill';
        bar.style.width = `${Math.max(0, fill) * 100}%`;
        element.append(bar);
      }
    }
    element.dataset.id = o.id;
    element.dataset.path = o.path;
    element.dataset.name = o.name;
    return element;
  }

  // The shown button whose name matches, for keys such as Escape for the pause button.
  findButton(pattern) {
    for (const o of this.game.objects.values())
      if (o.shown && component(o, 'Button') && pattern.test(o.name)) return o;
    return null;
  }
}
