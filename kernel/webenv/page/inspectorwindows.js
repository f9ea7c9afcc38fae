// Inspector windows: modules, messages and connections kept open beside the main
// inspector, and modules' log views, each in a small window over the page
// that its title bar moves and its × closes. Inspectors are read again
// while the run goes on as the main inspector is; a message window says so
// once its message is gone. Log views are given each new log entry; the
// tab keeps which are open, and where, so that a reload opens them again.
import { Inspector } from './inspector.js';
import { ModuleLog } from './modulelog.js';

const OFFSET = 24;  // each new window a little below and right of the last
const OPEN_LOGS = 'open-module-logs';  // in the tab's session storage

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

  async open(shown) {
    const title = shown.kind === 'message' ? `message ${shown.id}` : shown.path;
    const entry = {};
    const { element, body } = this.frame(title, 'inspector', () => this.windows.delete(entry));
    Object.assign(entry, { element, inspector: new Inspector(body, () => {}, { main: false, onLog: this.onLog }) });
    this.windows.add(entry);
    entry.inspector.shown = shown;
    await entry.inspector.refresh();
  }

  // The log view of the module `shown` (see modulelog.js), begun with what
  // the log pane `log` keeps; at `place` ({left, top}) when given.
  openLog(shown, log, place = null) {
    const entry = {};
    const { element, body } = this.frame('log of ' + shown.path, 'module-log', () => {
      this.logs.delete(entry);
      this.keepOpenLogs();
    }, () => this.keepOpenLogs());
    if (place) Object.assign(element.style, place);
    const bar = document.createElement('div');
    bar.className = 'log-filters';
    const lines = document.createElement('div');
    lines.className = 'module-log-lines';
    body.append(bar, lines);
    Object.assign(entry, { element, path: shown.path, log: new ModuleLog(bar, lines, shown.path, log) });
    this.logs.add(entry);
    this.keepOpenLogs();
  }

  keepOpenLogs() {
    const open = [...this.logs].map((w) => ({ path: w.path, left: w.element.style.left, top: w.element.style.top }));
    sessionStorage.setItem(OPEN_LOGS, JSON.stringify(open));
  }

  // The log views open before the page was loaded again, begun with what
  // the log pane `log` keeps.
  reopenLogs(log) {
    for (const { path, left, top } of JSON.parse(sessionStorage.getItem(OPEN_LOGS) || '[]')) this.openLog({ path }, log, { left, top });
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
    this.keepOpenLogs();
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
