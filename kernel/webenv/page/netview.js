// The network view: modules, links, travelling messages and bubbles in one
// SVG, with zoom (wheel) and pan (drag).
const SVG = 'http://www.w3.org/2000/svg';
const RADIUS = 14;

function element(name, attributes, parent) {
  const e = document.createElementNS(SVG, name);
  for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, v);
  if (parent) parent.appendChild(e);
  return e;
}

export class NetworkView {
  constructor(svg, handlers) {
    this.svg = svg;
    this.world = svg.querySelector('#world');
    this.layers = ['links', 'modules', 'messages', 'bubbles'].map((id) => svg.querySelector('#' + id));
    this.handlers = handlers;
    this.modules = new Map();   // id -> {x, y, element, path}
    this.messages = new Map();  // message id -> element
    this.view = { x: 0, y: 0, scale: 1 };
    this.current = null;
    this.enablePanAndZoom();
  }

  show(network) {
    const [links, modules] = this.layers;
    const colours = new Map();
    const palette = ['#9cf', '#fc9', '#cf9', '#f9c', '#c9f', '#9fc'];
    for (const m of network.modules) {
      if (!colours.has(m.className)) colours.set(m.className, palette[colours.size % palette.length]);
      const g = element('g', { class: 'module', 'data-id': m.id, 'data-path': m.path, transform: `translate(${m.x},${m.y})` }, modules);
      element('circle', { r: RADIUS, fill: colours.get(m.className) }, g);
      element('text', { y: RADIUS + 12 }, g).textContent = m.name;
      element('title', {}, g).textContent = `${m.path} (${m.className})`;
      g.addEventListener('click', () => this.handlers.onModule(m.id));
      this.modules.set(m.id, { x: m.x, y: m.y, element: g, path: m.path });
    }
    for (const l of network.links) {
      const a = this.modules.get(l.from), b = this.modules.get(l.to);
      const line = element('line', { class: `link kind-${l.kind}`, x1: a.x, y1: a.y, x2: b.x, y2: b.y }, links);
      element('title', {}, line).textContent = `${a.path}.${l.fromGate} -- ${b.path}.${l.toGate}`;
    }
    this.fit();
  }

  fit() {
    const all = [...this.modules.values()];
    if (!all.length) return;
    const xs = all.map((m) => m.x), ys = all.map((m) => m.y);
    const left = Math.min(...xs) - 40, top = Math.min(...ys) - 40;
    const width = Math.max(...xs) - left + 40, height = Math.max(...ys) - top + 40;
    const box = this.svg.getBoundingClientRect();
    const scale = Math.min(box.width / width, box.height / height);
    this.view = { scale, x: -left * scale + (box.width - width * scale) / 2, y: -top * scale + (box.height - height * scale) / 2 };
    this.applyView();
  }

  applyView() {
    const { x, y, scale } = this.view;
    this.world.setAttribute('transform', `translate(${x},${y}) scale(${scale})`);
    this.svg.classList.toggle('zoomed-out', scale < 0.45);
  }

  enablePanAndZoom() {
    this.svg.addEventListener('wheel', (event) => {
      event.preventDefault();
      const box = this.svg.getBoundingClientRect();
      const factor = Math.exp(-event.deltaY * 0.0015);
      const px = event.clientX - box.left, py = event.clientY - box.top;
      this.view.x = px - (px - this.view.x) * factor;
      this.view.y = py - (py - this.view.y) * factor;
      this.view.scale *= factor;
      this.applyView();
    }, { passive: false });
    let drag = null;
    this.svg.addEventListener('pointerdown', (event) => {
      if (event.target !== this.svg) return;
      drag = { x: event.clientX - this.view.x, y: event.clientY - this.view.y };
      this.svg.setPointerCapture(event.pointerId);
    });
    this.svg.addEventListener('pointermove', (event) => {
      if (!drag) return;
      this.view.x = event.clientX - drag.x;
      this.view.y = event.clientY - drag.y;
      this.applyView();
    });
    this.svg.addEventListener('pointerup', () => { drag = null; });
  }

  highlight(moduleId) {
    if (this.current) this.current.classList.remove('current');
    const m = this.modules.get(moduleId);
    this.current = m ? m.element : null;
    if (this.current) this.current.classList.add('current');
  }

  select(moduleId) {
    for (const m of this.modules.values()) m.element.classList.toggle('selected', m.element.dataset.id === String(moduleId));
  }

  markFailed(moduleId) {
    const m = this.modules.get(moduleId);
    if (m) m.element.classList.add('failed');
  }

  // The message travels the link and waits near its end until delivered.
  send(record, duration, animate) {
    const a = this.modules.get(record.from), b = this.modules.get(record.to);
    if (!a || !b || a === b) return;
    const dot = element('circle', { class: `message class-${record.className}`, r: 6, cx: a.x, cy: a.y,
      'data-message-id': record.messageId, 'data-class': record.className }, this.layers[2]);
    element('title', {}, dot).textContent = `(${record.className}) ${record.name}`;
    dot.addEventListener('click', () => this.handlers.onMessage(record.messageId));
    this.messages.set(record.messageId, dot);
    const stopAt = 0.8;
    const place = (f) => { dot.setAttribute('cx', a.x + (b.x - a.x) * f); dot.setAttribute('cy', a.y + (b.y - a.y) * f); };
    if (!animate || duration <= 0) { place(stopAt); return; }
    const start = performance.now();
    const frame = (now) => {
      const f = Math.min(1, (now - start) / duration) * stopAt;
      place(f);
      if (f < stopAt && dot.isConnected) requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  }

  delivered(messageId) {
    const dot = this.messages.get(messageId);
    if (dot) dot.remove();
    this.messages.delete(messageId);
  }

  clearMessages() {
    for (const dot of this.messages.values()) dot.remove();
    this.messages.clear();
  }

  // A bubble stays while the run is stopped and goes a moment after it moves on.
  bubble(moduleId, modulePath, text) {
    const m = this.modules.get(moduleId);
    if (!m) return null;
    const g = element('g', { class: 'bubble', 'data-module-path': modulePath, 'data-module': moduleId,
      transform: `translate(${m.x},${m.y - RADIUS - 22})` }, this.layers[3]);
    const width = 12 + 7 * text.length;
    element('rect', { x: -width / 2, y: -12, width, height: 20, rx: 6 }, g);
    element('text', { y: 3 }, g).textContent = text;
    return g;
  }
}
