// The network view: links and modules drawn on a canvas (see
// netdrawing.js), and over it an SVG with the few things that change or
// can be clicked on their own: the marks of the current and the selected
// module, travelling messages and bubbles. Wheel to zoom, drag to pan;
// redraws are gathered into one per frame.
import { RADIUS, colourModules, drawNetwork } from './netdrawing.js';
import { Viewport } from './viewport.js';

const SVG = 'http://www.w3.org/2000/svg';
const DRAG_PIXELS = 4;
const FIND_SCALE = 1;
const MARK_PIXELS = 7;

function element(name, attributes, parent) {
  const e = document.createElementNS(SVG, name);
  for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, v);
  if (parent) parent.appendChild(e);
  return e;
}

export class NetworkView {
  constructor(container, handlers) {
    this.container = container;
    this.canvas = container.querySelector('canvas');
    this.overlay = container.querySelector('svg');
    this.world = this.overlay.querySelector('#world');
    this.bubbleLayer = this.overlay.querySelector('#bubbles');
    this.marks = { current: this.overlay.querySelector('#current-mark'), selected: this.overlay.querySelector('#selected-mark') };
    this.handlers = handlers;
    this.network = { modules: [], links: [] };
    this.modules = new Map();   // id -> module of the network description
    this.messages = new Map();  // message id -> element
    this.bubbles = new Set();   // {element, module}
    this.failed = new Set();
    this.view = new Viewport();
    this.drawPending = false;
    this.enablePanAndZoom();
    new ResizeObserver(() => this.resize()).observe(container);
  }

  show(network) {
    colourModules(network.modules);
    for (const m of network.modules) this.modules.set(m.id, m);
    const links = network.links.map((l) => ({ kind: l.kind, a: this.modules.get(l.from), b: this.modules.get(l.to) }));
    this.network = { modules: network.modules, links };
    this.resize();
  }

  resize() {
    const ratio = window.devicePixelRatio || 1;
    const { clientWidth: w, clientHeight: h } = this.container;
    this.canvas.width = Math.round(w * ratio);
    this.canvas.height = Math.round(h * ratio);
    this.fit();
  }

  fit() {
    const ms = this.network.modules;
    if (!ms.length) return;
    const box = { left: Infinity, top: Infinity, right: -Infinity, bottom: -Infinity };
    for (const m of ms) {
      box.left = Math.min(box.left, m.x); box.right = Math.max(box.right, m.x);
      box.top = Math.min(box.top, m.y); box.bottom = Math.max(box.bottom, m.y);
    }
    const margin = RADIUS + 6;
    Object.assign(box, { left: box.left - margin - 20, right: box.right + margin + 20, top: box.top - margin - 30, bottom: box.bottom + margin + 14 });
    this.view.fit(box, this.container.clientWidth, this.container.clientHeight);
    this.requestDraw();
  }

  // The module whose path is the text, or else the first that contains it,
  // centred at its natural size and selected.
  find(text) {
    const m = this.network.modules.find((x) => x.path === text) || this.network.modules.find((x) => x.path.includes(text));
    if (!m) return null;
    this.view.centreOn(m, FIND_SCALE, this.container.clientWidth, this.container.clientHeight);
    this.requestDraw();
    return m.id;
  }

  requestDraw() {
    if (this.drawPending) return;
    this.drawPending = true;
    requestAnimationFrame(() => {
      this.drawPending = false;
      this.draw();
    });
  }

  draw() {
    drawNetwork(this.canvas, this.network, this.view, this.failed);
    const { x, y, scale } = this.view;
    this.world.setAttribute('transform', `translate(${x},${y}) scale(${scale})`);
    const r = Math.max(RADIUS + 3, MARK_PIXELS / scale);
    for (const mark of Object.values(this.marks)) mark.setAttribute('r', r);
    for (const b of this.bubbles) this.placeBubble(b);
  }

  moduleAt(screen) {
    const p = this.view.toWorld(screen);
    const reach = Math.max(RADIUS, MARK_PIXELS / this.view.scale);
    let best = null, bestDistance = reach * reach;
    for (const m of this.network.modules) {
      const d = (m.x - p.x) ** 2 + (m.y - p.y) ** 2;
      if (d <= bestDistance) { best = m; bestDistance = d; }
    }
    return best;
  }

  enablePanAndZoom() {
    const c = this.container;
    const local = (event) => { const box = c.getBoundingClientRect(); return { x: event.clientX - box.left, y: event.clientY - box.top }; };
    c.addEventListener('wheel', (event) => {
      event.preventDefault();
      this.view.zoomAt(local(event), Math.exp(-event.deltaY * 0.0015));
      this.requestDraw();
    }, { passive: false });
    let drag = null;
    this.canvas.addEventListener('pointerdown', (event) => {
      drag = { x: event.clientX, y: event.clientY, moved: false };
      this.canvas.setPointerCapture(event.pointerId);
    });
    this.canvas.addEventListener('pointermove', (event) => {
      if (!drag) return;
      const dx = event.clientX - drag.x, dy = event.clientY - drag.y;
      if (!drag.moved && Math.hypot(dx, dy) < DRAG_PIXELS) return;
      drag = { x: event.clientX, y: event.clientY, moved: true };
      this.canvas.classList.add('dragging');
      this.view.panBy(dx, dy);
      this.requestDraw();
    });
    this.canvas.addEventListener('pointerup', (event) => {
      const clicked = drag && !drag.moved;
      drag = null;
      this.canvas.classList.remove('dragging');
      const m = clicked ? this.moduleAt(local(event)) : null;
      if (m) this.handlers.onModule(m.id);
    });
  }

  setMark(mark, moduleId) {
    const m = this.modules.get(moduleId);
    mark.classList.toggle('shown', Boolean(m));
    mark.dataset.path = m ? m.path : '';
    if (m) mark.setAttribute('transform', `translate(${m.x},${m.y})`);
  }

  highlight(moduleId) { this.setMark(this.marks.current, moduleId); }
  select(moduleId) { this.setMark(this.marks.selected, moduleId); }

  markFailed(moduleId) {
    this.failed.add(moduleId);
    this.requestDraw();
  }

  // The message travels the link and waits near its end until delivered.
  send(record, duration, animate) {
    const a = this.modules.get(record.from), b = this.modules.get(record.to);
    if (!a || !b || a === b) return;
    const dot = element('circle', { class: `message class-${record.className}`, r: 6, cx: a.x, cy: a.y,
      'data-message-id': record.messageId, 'data-class': record.className, 'data-name': record.name }, this.world.querySelector('#messages'));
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

  // Bubbles keep their size on screen at any zoom, just above their module.
  placeBubble(bubble) {
    const p = this.view.toScreen(bubble.module);
    const r = Math.max((RADIUS + 3) * this.view.scale, MARK_PIXELS);
    bubble.element.setAttribute('transform', `translate(${p.x},${p.y - r - 14})`);
  }

  // A bubble stays while the run is stopped and goes a moment after it moves on.
  bubble(moduleId, modulePath, text) {
    const m = this.modules.get(moduleId);
    if (!m) return null;
    const g = element('g', { class: 'bubble', 'data-module-path': modulePath, 'data-module': moduleId }, this.bubbleLayer);
    const width = 12 + 7 * text.length;
    element('rect', { x: -width / 2, y: -12, width, height: 20, rx: 6 }, g);
    element('text', { y: 3 }, g).textContent = text;
    const bubble = { element: g, module: m };
    this.bubbles.add(bubble);
    this.placeBubble(bubble);
    return { remove: () => { g.remove(); this.bubbles.delete(bubble); } };
  }
}
