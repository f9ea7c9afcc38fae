// The network view: the submodules of one module (the network, or a
// compound module opened by a double-click) with their links, drawn on a
// canvas (see netdrawing.js), and over it an SVG with the few things that
// change or can be clicked on their own: the marks of the current and the
// selected module, travelling messages and bubbles. Wheel to zoom, drag to
// pan; a click on a module or a link inspects it; redraws are gathered into one per frame. The run's records name
// modules by path, and a module deeper down is shown by the submodule
// that contains it.
import { onIconReady } from './icons.js';
import { RADIUS, drawNetwork, drawnRadius, prepareModules } from './netdrawing.js';
import { SimulationClock } from './simclock.js';
import { Viewport } from './viewport.js';

const SVG = 'http://www.w3.org/2000/svg';
const DRAG_PIXELS = 4;
const FIND_SCALE = 1;
const MARK_PIXELS = 7;
const LINK_PIXELS = 4;  // how near a click must come to a link to inspect it
// Bubbles fade out as they reach this age, whatever the run does meanwhile.
const BUBBLE_MS = 3000;
// A network that takes longer than this to draw is, while the user pans or
// zooms, shown as its last drawing moved and scaled, and drawn afresh once
// the user has paused for INTERACTION_MS.
const SLOW_DRAW_MS = 8;
const INTERACTION_MS = 150;

// A message's colour follows its name, so that queries, answers and
// notifications are told apart at a glance, in every run alike.
function colourOfName(name) {
  let hash = 0;
  for (const c of name) hash = (hash * 31 + c.codePointAt(0)) >>> 0;
  return `hsl(${(hash * 11) % 360} 80% 45%)`;
}

function element(name, attributes, parent) {
  const e = document.createElementNS(SVG, name);
  for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, v);
  if (parent) parent.appendChild(e);
  return e;
}

// A message dot at the share f of its way from module a to module b, which
// runs from rim to rim, so that a dot just sent leaves its module to click.
function placeDot(dot, a, b, f) {
  const length = Math.hypot(b.x - a.x, b.y - a.y);
  const rim = length > 2 * RADIUS ? RADIUS / length : 0;
  const along = rim + (1 - 2 * rim) * f;
  dot.setAttribute('cx', a.x + (b.x - a.x) * along);
  dot.setAttribute('cy', a.y + (b.y - a.y) * along);
}

export class NetworkView {
  constructor(container, handlers) {
    this.container = container;
    this.canvas = container.querySelector('canvas');
    this.overlay = container.querySelector('svg');
    this.world = this.overlay.querySelector('#world');
    this.messageLayer = this.overlay.querySelector('#messages');
    this.bubbleLayer = this.overlay.querySelector('#bubbles');
    this.marks = { current: this.overlay.querySelector('#current-mark'), selected: this.overlay.querySelector('#selected-mark') };
    this.handlers = handlers;
    this.network = { network: '', modules: [], withLooks: [], links: [], moduleNamed: () => null };
    this.messages = new Map();  // message id -> element
    this.travelling = new Map();  // message id -> {dot, a, b, sent, arrives} of messages on links with a delay
    this.travellingMoves = false;
    this.clock = new SimulationClock();
    this.bubbles = new Set();   // {element, module}
    this.failedPaths = new Set();  // of modules whose run failed
    this.failed = new Set();       // the drawn modules that are or hold them
    this.selectedMessage = null;
    this.view = new Viewport();
    this.drawPending = false;
    this.drawing = document.createElement('canvas');  // the last full drawing
    this.drawnView = null;                            // and the view it was drawn for
    this.drawMs = 0;
    this.interaction = null;                          // timer of the user's panning or zooming
    this.minimap = new Minimap(container.querySelector('#minimap'), this);
    this.enablePanAndZoom();
    new ResizeObserver(() => this.resize()).observe(container);
    onIconReady(() => this.requestDraw());
  }

  show(network) {
    prepareModules(network.modules, network.links);
    this.network = network;
    this.failed = new Set([...this.failedPaths].map((p) => this.drawnOf(p)).filter(Boolean));
    this.minimap.show(network.modules);
    this.clearMessages();
    for (const b of [...this.bubbles]) b.remove();
    for (const mark of Object.values(this.marks)) this.setMark(mark, null);
    this.resize();
    this.fit();
  }

  // The drawn module that is or contains the module of that path: the one
  // named by the path's first part below the shown module.
  drawnOf(path) {
    const prefix = this.network.network + '.';
    if (!path || !path.startsWith(prefix)) return null;
    const dot = path.indexOf('.', prefix.length);
    return this.network.moduleNamed(path.slice(prefix.length, dot < 0 ? undefined : dot));
  }

  // The canvas follows the size of its pane; the view keeps its zoom and
  // the point at its centre.
  resize() {
    const ratio = window.devicePixelRatio || 1;
    const { clientWidth: w, clientHeight: h } = this.container;
    const oldW = this.canvas.width / ratio, oldH = this.canvas.height / ratio;
    this.canvas.width = this.drawing.width = Math.round(w * ratio);
    this.canvas.height = this.drawing.height = Math.round(h * ratio);
    this.drawnView = null;
    if (oldW > 0 && oldH > 0) this.view.panBy((w - oldW) / 2, (h - oldH) / 2);
    this.requestDraw();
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
    this.endInteraction();
  }

  // The zoom buttons: about the centre of the view.
  zoomBy(factor) {
    this.view.zoomAt({ x: this.container.clientWidth / 2, y: this.container.clientHeight / 2 }, factor);
    this.interact();
  }

  interact() {
    clearTimeout(this.interaction);
    this.interaction = setTimeout(() => this.endInteraction(), INTERACTION_MS);
    this.requestDraw();
  }

  endInteraction() {
    clearTimeout(this.interaction);
    this.interaction = null;
    this.requestDraw();
  }

  // The module of that path (or the one containing it) centred at its natural size and selected.
  centreOn(path) {
    const m = this.drawnOf(path);
    if (!m) return;
    this.view.centreOn(m, FIND_SCALE, this.container.clientWidth, this.container.clientHeight);
    this.select(m.path);
    this.endInteraction();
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
    if (!this.interaction || this.drawMs <= SLOW_DRAW_MS || !this.drawnView) {
      const start = performance.now();
      drawNetwork(this.drawing, this.network, this.view, this.failed);
      this.drawMs = performance.now() - start;
      this.drawnView = { ...this.view };
    }
    this.showDrawing();
    this.minimap.draw();
    const { x, y, scale } = this.view;
    this.world.setAttribute('transform', `translate(${x},${y}) scale(${scale})`);
    const r = Math.max(RADIUS + 3, MARK_PIXELS / scale);
    for (const mark of Object.values(this.marks)) mark.setAttribute('r', r);
    for (const b of this.bubbles) this.placeBubble(b);
  }

  // The last drawing, moved and scaled from its view to the current one.
  showDrawing() {
    const ratio = window.devicePixelRatio || 1, from = this.drawnView, to = this.view;
    const k = to.scale / from.scale;
    const ctx = this.canvas.getContext('2d');
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, this.canvas.width, this.canvas.height);
    if (!this.drawing.width || !this.drawing.height) return;  // the pane is hidden
    ctx.setTransform(k, 0, 0, k, ratio * (to.x - k * from.x), ratio * (to.y - k * from.y));
    ctx.drawImage(this.drawing, 0, 0);
  }

  // The module nearest to a point on screen among those drawn over it (or
  // within a few pixels of it, when they are drawn small).
  moduleAt(screen) {
    const p = this.view.toWorld(screen);
    const least = MARK_PIXELS / this.view.scale;
    let best = null, bestDistance = Infinity;
    for (const m of this.network.modules) {
      const d = (m.x - p.x) ** 2 + (m.y - p.y) ** 2;
      if (d >= bestDistance) continue;
      const reach = Math.max(m.look ? drawnRadius(m) : RADIUS, least);
      if (d <= reach * reach) { best = m; bestDistance = d; }
    }
    return best;
  }

  // The link nearest to a point on screen, within a few pixels of it.
  linkAt(screen) {
    const p = this.view.toWorld(screen);
    const reach = LINK_PIXELS / this.view.scale;
    let best = null, bestDistance = reach * reach;
    for (const l of this.network.links) {
      const dx = l.b.x - l.a.x, dy = l.b.y - l.a.y;
      const f = Math.min(Math.max(((p.x - l.a.x) * dx + (p.y - l.a.y) * dy) / (dx * dx + dy * dy || 1), 0), 1);
      const d = (l.a.x + f * dx - p.x) ** 2 + (l.a.y + f * dy - p.y) ** 2;
      if (d <= bestDistance) { best = l; bestDistance = d; }
    }
    return best;
  }

  enablePanAndZoom() {
    const c = this.container;
    const local = (event) => { const box = c.getBoundingClientRect(); return { x: event.clientX - box.left, y: event.clientY - box.top }; };
    c.addEventListener('wheel', (event) => {
      event.preventDefault();
      this.view.zoomAt(local(event), Math.exp(-event.deltaY * 0.0015));
      this.interact();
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
      this.interact();
    });
    this.canvas.addEventListener('pointerup', (event) => {
      const clicked = drag && !drag.moved;
      drag = null;
      this.canvas.classList.remove('dragging');
      if (!clicked) return;
      const m = this.moduleAt(local(event));
      if (m) return this.handlers.onModule(m.id);
      const l = this.linkAt(local(event));
      if (l) this.handlers.onLink(l.a.id, this.network.gateOf(l));
    });
    this.canvas.addEventListener('dblclick', (event) => {
      const m = this.moduleAt(local(event));
      if (m && m.submodules > 0) this.handlers.onOpen(m.id);
    });
  }

  setMark(mark, path) {
    const m = this.drawnOf(path);
    mark.classList.toggle('shown', Boolean(m));
    mark.dataset.path = m ? m.path : '';
    if (m) mark.setAttribute('transform', `translate(${m.x},${m.y})`);
  }

  highlight(path) { this.setMark(this.marks.current, path); }
  select(path) { this.setMark(this.marks.selected, path); }

  selectMessage(id) {
    this.selectedMessage = id;
    for (const [messageId, dot] of this.messages) dot.classList.toggle('selected', messageId === id);
  }

  // Another run was set up: no module has failed in it yet.
  clearFailed() {
    this.failedPaths.clear();
    this.failed.clear();
    this.requestDraw();
  }

  markFailed(path) {
    this.failedPaths.add(path);
    const m = this.drawnOf(path);
    if (m) this.failed.add(m);
    this.requestDraw();
  }

  // A message over a link with a delay is drawn where the simulation time
  // has brought it (see simclock.js); one over a link without a delay
  // travels it in `duration` ms of the page's own time. Either waits near
  // the link's end until delivered.
  send(record, duration, animate) {
    const a = this.drawnOf(record.fromPath), b = this.drawnOf(record.toPath);
    if (!a || !b || a === b || this.messages.has(record.messageId)) return;
    const dot = element('circle', { class: `message class-${record.className}`, r: 6, cx: a.x, cy: a.y,
      'data-message-id': record.messageId, 'data-class': record.className, 'data-name': record.name }, this.messageLayer);
    dot.style.fill = colourOfName(record.name);
    dot.classList.toggle('selected', record.messageId === this.selectedMessage);
    element('title', {}, dot).textContent = `(${record.className}) ${record.name}`;
    dot.addEventListener('click', () => this.handlers.onMessage(record.messageId));
    this.messages.set(record.messageId, dot);
    const sent = Number(record.sendTime), arrives = Number(record.arrivalTime);
    if (arrives > sent) {
      this.travelling.set(record.messageId, { dot, a, b, sent, arrives });
      this.moveTravelling();
      return;
    }
    const stopAt = 0.8;
    const place = (f) => placeDot(dot, a, b, f);
    if (!animate || duration <= 0) { place(stopAt); return; }
    const start = performance.now();
    const frame = (now) => {
      const f = Math.min(1, (now - start) / duration) * stopAt;
      place(f);
      if (f < stopAt && dot.isConnected) requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  }

  // Messages in flight from the list of scheduled events: those sent before
  // the page connected (or while nothing was drawn) get their dot; when the
  // list is complete, dots of messages no longer in it go.
  syncMessages(events, complete) {
    const inFlight = new Set();
    for (const e of events) {
      if (!e.inFlight) continue;
      inFlight.add(e.id);
      this.send({
        messageId: e.id, className: e.className, name: e.name, fromPath: e.fromPath, toPath: e.modulePath,
        sendTime: e.sendTime, arrivalTime: e.arrivalTime,
      }, 0, false);
    }
    if (!complete) return;
    for (const id of [...this.messages.keys()]) if (!inFlight.has(id)) this.delivered(id);
  }

  // The run's time as a status gives it; the pause after a shown event.
  followTime(status, pauseMs) {
    this.clock.follow(status.state, Number(status.t), status.next ? Number(status.next.t) : null, pauseMs);
    this.moveTravelling();
  }

  // Places the messages on links with a delay, frame by frame while the
  // simulation time moves.
  moveTravelling() {
    if (this.travellingMoves) return;
    this.travellingMoves = true;
    const frame = () => {
      const now = this.clock.now();
      for (const t of this.travelling.values()) placeDot(t.dot, t.a, t.b, Math.min(Math.max((now - t.sent) / (t.arrives - t.sent), 0), 1));
      if (this.clock.isMoving()) requestAnimationFrame(frame);
      else this.travellingMoves = false;
    };
    requestAnimationFrame(frame);
  }

  delivered(messageId) {
    const dot = this.messages.get(messageId);
    if (dot) dot.remove();
    this.messages.delete(messageId);
    this.travelling.delete(messageId);
  }

  clearMessages() {
    for (const dot of this.messages.values()) dot.remove();
    this.messages.clear();
    this.travelling.clear();
  }

  // Bubbles keep their size on screen at any zoom, just above their module.
  placeBubble(bubble) {
    const p = this.view.toScreen(bubble.module);
    const r = Math.max((RADIUS + 3) * this.view.scale, MARK_PIXELS);
    bubble.element.setAttribute('transform', `translate(${p.x},${p.y - r - 14})`);
  }

  bubble(path, text) {
    const m = this.drawnOf(path);
    if (!m) return;
    const g = element('g', { class: 'bubble', 'data-module-path': path, 'data-module': m.id }, this.bubbleLayer);
    g.style.animationDuration = BUBBLE_MS + 'ms';
    const width = 12 + 7 * text.length;
    element('rect', { x: -width / 2, y: -12, width, height: 20, rx: 6 }, g);
    element('text', { y: 3 }, g).textContent = text;
    const bubble = { element: g, module: m, remove: () => { g.remove(); this.bubbles.delete(bubble); } };
    g.addEventListener('animationend', bubble.remove);
    this.bubbles.add(bubble);
    this.placeBubble(bubble);
  }
}

// The whole network small in a corner, with the part in view framed; a
// click or a drag there brings that part into view. Shown for networks
// too large to take in at the scale where they can be read.
const MINIMAP_MODULES = 300;
const MINIMAP_PIXELS = 160;

class Minimap {
  constructor(canvas, networkView) {
    this.canvas = canvas;
    this.networkView = networkView;
    this.box = null;
    const centre = (event) => {
      const r = this.canvas.getBoundingClientRect();
      const p = { x: this.box.left + (event.clientX - r.left) / this.scale, y: this.box.top + (event.clientY - r.top) / this.scale };
      const v = this.networkView;
      v.view.centreOn(p, v.view.scale, v.container.clientWidth, v.container.clientHeight);
      v.interact();
    };
    let dragging = false;
    canvas.addEventListener('pointerdown', (event) => { dragging = true; canvas.setPointerCapture(event.pointerId); centre(event); });
    canvas.addEventListener('pointermove', (event) => { if (dragging) centre(event); });
    canvas.addEventListener('pointerup', () => { dragging = false; });
  }

  show(modules) {
    this.canvas.hidden = modules.length < MINIMAP_MODULES;
    if (this.canvas.hidden) return;
    const box = { left: Infinity, top: Infinity, right: -Infinity, bottom: -Infinity };
    for (const m of modules) {
      box.left = Math.min(box.left, m.x); box.right = Math.max(box.right, m.x);
      box.top = Math.min(box.top, m.y); box.bottom = Math.max(box.bottom, m.y);
    }
    this.box = box;
    this.scale = MINIMAP_PIXELS / Math.max(box.right - box.left, box.bottom - box.top, 1);
    this.canvas.width = Math.ceil((box.right - box.left) * this.scale) + 2;
    this.canvas.height = Math.ceil((box.bottom - box.top) * this.scale) + 2;
    // The modules once, as dots (pixels set directly: one canvas call per
    // module takes long for a few hundred thousand); draw() adds the frame
    // over a copy.
    this.dots = document.createElement('canvas');
    const { width, height } = this.canvas;
    this.dots.width = width;
    this.dots.height = height;
    const ctx = this.dots.getContext('2d');
    const image = ctx.createImageData(width, height);
    const pixels = new Uint32Array(image.data.buffer);
    pixels.fill(0xffffffff);
    const dot = new Uint32Array(new Uint8ClampedArray([0x55, 0x55, 0x77, 0xff]).buffer)[0];
    for (const m of modules) {
      if (!m.folds) pixels[Math.floor((m.y - box.top) * this.scale) * width + Math.floor((m.x - box.left) * this.scale)] = dot;
    }
    ctx.putImageData(image, 0, 0);
  }

  draw() {
    if (this.canvas.hidden) return;
    const ctx = this.canvas.getContext('2d');
    ctx.drawImage(this.dots, 0, 0);
    const v = this.networkView;
    const a = v.view.toWorld({ x: 0, y: 0 }), b = v.view.toWorld({ x: v.container.clientWidth, y: v.container.clientHeight });
    ctx.strokeStyle = '#e60';
    ctx.lineWidth = 1.5;
    ctx.strokeRect((a.x - this.box.left) * this.scale, (a.y - this.box.top) * this.scale, (b.x - a.x) * this.scale, (b.y - a.y) * this.scale);
  }
}
