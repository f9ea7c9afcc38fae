// Inspector windows: modules, messages and connections kept open beside the main
// inspector, each in a small window over the page that its title bar
// moves and its × closes, read again while the run goes on as the main
// inspector is. A message window says so once its message is gone.
import { Inspector } from './inspector.js';

const OFFSET = 24;  // each new window a little below and right of the last

export class InspectorWindows {
  constructor(container) {
    this.container = container;
    this.windows = new Set();  // {element, inspector}
  }

  async open(shown) {
    const element = document.createElement('section');
    element.className = 'inspector-window';
    const n = this.windows.size;
    element.style.left = `${40 + n * OFFSET}px`;
    element.style.top = `${80 + n * OFFSET}px`;
    const bar = document.createElement('div');
    bar.className = 'inspector-window-bar';
    bar.textContent = shown.kind === 'message' ? `message ${shown.id}` : shown.path;
    const close = document.createElement('button');
    close.className = 'inspector-window-close';
    close.textContent = '\u00d7';
    close.title = 'Close this inspector';
    bar.appendChild(close);
    const body = document.createElement('div');
    body.className = 'inspector';
    element.append(bar, body);
    this.container.appendChild(element);
    const entry = { element, inspector: new Inspector(body, () => {}, { main: false }) };
    this.windows.add(entry);
    close.addEventListener('click', () => { element.remove(); this.windows.delete(entry); });
    movable(element, bar);
    entry.inspector.shown = shown;
    await entry.inspector.refresh();
  }

  async refresh() {
    await Promise.all([...this.windows].map((w) => w.inspector.refresh()));
  }

  closeAll() {
    for (const w of this.windows) w.element.remove();
    this.windows.clear();
  }
}

function movable(element, handle) {
  handle.addEventListener('pointerdown', (event) => {
    if (event.target !== handle) return;
    const start = { x: event.clientX - element.offsetLeft, y: event.clientY - element.offsetTop };
    handle.setPointerCapture(event.pointerId);
    const move = (e) => {
      element.style.left = `${Math.max(0, e.clientX - start.x)}px`;
      element.style.top = `${Math.max(0, e.clientY - start.y)}px`;
    };
    handle.addEventListener('pointermove', move);
    handle.addEventListener('pointerup', () => handle.removeEventListener('pointermove', move), { once: true });
  });
}
