// Inspector windows: modules, messages and connections kept open beside the main
// inspector, and modules' log views, each in a small window over the page
// that its title bar moves and its × closes. Inspectors are read again
// while the run goes on as the main inspector is; a message window says so
// once its message is gone. Log views are given each new log entry. The
// tab keeps which windows are open, where, and a log view's filters, so
// that a reload opens them again as they were.
import { Inspector } from './inspector.js';
import { ModuleLog } from './modulelog.js';

const OFFSET = 24;  // each new window a little below and right of the last
const OPEN_WINDOWS = 'open-windows';  // in the tab's session storage

export class InspectorWindows {
  // onLog(shown), when given, is offered by the module inspectors as "Log".
  constructor(container, onLog = null) {
    this.container = container;
    this.onLog = onLog;
    this.windows = new Set();  // {element, inspector}
    this.logs = new Set();  // {element, log}
  }

  // A window over the page titled `title`; its body has the class
  // `bodyClass`. onMoved() is called when the user has moved it.
  frame(title, bodyClass, onClose, onMoved = () => {}) {
    const element = document.createElement('section');
    element.className = 'inspector-window';
    const n = this.windows.size + this.logs.size;
    element.style.left = `${40 + n * OFFSET}px`;
    element.style.top = `${80 + n * OFFSET}px`;
    const bar = document.createElement('div');
    bar.className = 'inspector-window-bar';
    bar.textContent = title;
    const close = document.createElement('button');
    close.className = 'inspector-window-close';
    close.textContent = '\u00d7';
    close.title = 'Close this window';
    bar.appendChild(close);
    const body = document.createElement('div');
    body.className = bodyClass;
    element.append(bar, body);
    this.container.appendChild(element);
    close.addEventListener('click', () => { element.remove(); onClose(); });
    movable(element, bar, onMoved);
    return { element, body };
  }

  // An inspector window of `shown` (what an inspector shows); at `place`
  // ({left, top}) when given.
  async open(shown, place = null) {
    const title = shown.kind === 'message' ? `message ${shown.id}` : shown.path;
    const entry = { shown };
    const { element, body } = this.frame(title, 'inspector', () => {
      this.windows.delete(entry);
      this.keepOpen();
    }, () => this.keepOpen());
    if (place) Object.assign(element.style, place);
    Object.assign(entry, { element, inspector: new Inspector(body, () => {}, { main: false, onLog: this.onLog }) });
    this.windows.add(entry);
    this.keepOpen();
    entry.inspector.shown = shown;
    await entry.inspector.refresh();
  }

  // The log view of the module `shown` (see modulelog.js), begun with what
  // the log pane `log` keeps; at `place` ({left, top}) and with the
  // filters' values `filters` when given.
  openLog(shown, log, place = null, filters = null) {
    const entry = {};
    const { element, body } = this.frame('log of ' + shown.path, 'module-log', () => {
      this.logs.delete(entry);
      this.keepOpen();
    }, () => this.keepOpen());
    if (place) Object.assign(element.style, place);
    const bar = document.createElement('div');
    bar.className = 'log-filters';
    const lines = document.createElement('div');
    lines.className = 'module-log-lines';
    body.append(bar, lines);
    Object.assign(entry, { element, path: shown.path, log: new ModuleLog(bar, lines, shown.path, log) });
    if (filters) entry.log.pane.setFilters(filters);
    entry.log.pane.onFiltered = () => this.keepOpen();
    this.logs.add(entry);
    this.keepOpen();
  }

  keepOpen() {
    const place = (w) => ({ left: w.element.style.left, top: w.element.style.top });
    const open = {
      inspectors: [...this.windows].map((w) => ({ shown: w.shown, place: place(w) })),
      logs: [...this.logs].map((w) => ({ path: w.path, place: place(w), filters: w.log.pane.filterValues() })),
    };
    sessionStorage.setItem(OPEN_WINDOWS, JSON.stringify(open));
  }

  // The windows open before the page was loaded again; log views begun
  // with what the log pane `log` keeps.
  async reopen(log) {
    const { inspectors = [], logs = [] } = JSON.parse(sessionStorage.getItem(OPEN_WINDOWS) || '{}');
    for (const { path, place, filters } of logs) this.openLog({ path }, log, place, filters);
    await Promise.all(inspectors.map(({ shown, place }) => this.open(shown, place)));
  }

  // A log entry (see loglines.js) of the run, for the log views.
  logEntry(entry) {
    for (const w of this.logs) w.log.add(entry);
  }

  async refresh() {
    await Promise.all([...this.windows].map((w) => w.inspector.refresh()));
  }

  closeAll() {
    for (const w of [...this.windows, ...this.logs]) w.element.remove();
    this.windows.clear();
    this.logs.clear();
    this.keepOpen();
  }
}

function movable(element, handle, onMoved) {
  handle.addEventListener('pointerdown', (event) => {
    if (event.target !== handle) return;
    const start = { x: event.clientX - element.offsetLeft, y: event.clientY - element.offsetTop };
    handle.setPointerCapture(event.pointerId);
    const move = (e) => {
      element.style.left = `${Math.max(0, e.clientX - start.x)}px`;
      element.style.top = `${Math.max(0, e.clientY - start.y)}px`;
    };
    handle.addEventListener('pointermove', move);
    handle.addEventListener('pointerup', () => {
      handle.removeEventListener('pointermove', move);
      onMoved();
    }, { once: true });
  });
}
