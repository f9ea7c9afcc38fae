// A list of log entries (event banners, log lines and notes) shown in a
// container: the most recent ones kept, with a note of how many older ones
// were dropped, following new ones while it is scrolled to the end. The
// log pane and each module's log view show their entries through one.
export const KEPT_LINES = 20000;
const LINES_PER_FRAME = 250;
export const LEVELS = ['trace', 'debug', 'detail', 'info', 'warn', 'error', 'fatal'];

// The entries of the stream's records; a banner's module is the module the
// event's message arrived at, a line's the module that wrote it.
export function bannerEntry(record) {
  const where = record.modulePath ? `${record.modulePath} (${record.moduleClass}, id=${record.moduleId})` : `(${record.messageName})`;
  return { kind: 'banner', text: `** Event #${record.n}  t=${record.t}   ${where}`, modulePath: record.modulePath || '', className: 'banner', level: -1 };
}

export function lineEntry(record) {
  const level = record.level.toLowerCase();
  return { kind: 'line', text: record.text.replace(/\n$/, ''), modulePath: record.modulePath || '', className: 'level-' + level, level: LEVELS.indexOf(level) };
}

export function noteEntry(text) { return { kind: 'note', text, modulePath: '', className: 'banner', level: -1 }; }

export class LogLines {
  // decorate(div) is called on each line's element as it is made.
  constructor(container, decorate = () => {}) {
    this.container = container;
    this.decorate = decorate;
    this.pending = [];
    this.shown = [];  // the entries of the container's elements, in order
    this.dropped = 0;
    this.following = true;
    this.scrolling = false;
    this.droppedNote = document.createElement('div');
    this.droppedNote.className = 'log-dropped';
    this.droppedNote.hidden = true;
    container.before(this.droppedNote);
    // Only the user's own scrolling changes whether the list follows.
    container.addEventListener('scroll', () => { if (!this.scrolling) this.following = this.atEnd(); });
  }

  // Every entry kept, shown already or not.
  entries() { return this.shown.concat(this.pending); }

  clear() {
    this.pending = [];
    this.shown = [];
    this.container.replaceChildren();
    this.dropped = 0;
    this.droppedNote.hidden = true;
    this.following = true;
  }

  // Entries are gathered and shown once a frame, a bounded number per frame
  // so that a burst (the run so far, when the page opens) leaves the page
  // responsive (a hidden page draws no frames, so only a list's worth
  // waits); of a burst longer than the list keeps, only the tail is ever
  // turned into elements.
  add(entry) {
    this.pending.push(entry);
    if (this.pending.length > 2 * KEPT_LINES) this.drop(this.pending.splice(0, KEPT_LINES).length);
    if (this.pending.length === 1) requestAnimationFrame(() => this.flush());
  }

  element({ text, modulePath, className, level }) {
    const div = document.createElement('div');
    div.className = 'log-line ' + className;
    div.dataset.modulePath = modulePath;
    div.dataset.level = level;
    div.textContent = text;
    this.decorate(div);
    return div;
  }

  atEnd() { return this.container.scrollTop + this.container.clientHeight >= this.container.scrollHeight - 4; }

  follow() {
    if (!this.following) return;
    this.scrolling = true;
    this.container.scrollTop = this.container.scrollHeight;
    requestAnimationFrame(() => { this.scrolling = false; });
  }

  drop(count) {
    this.dropped += count;
    this.droppedNote.hidden = false;
    this.droppedNote.textContent = `(${this.dropped} older lines were dropped; the last ${KEPT_LINES} are kept)`;
  }

  flush() {
    if (this.pending.length > KEPT_LINES) this.drop(this.pending.splice(0, this.pending.length - KEPT_LINES).length);
    const shown = this.pending.splice(0, LINES_PER_FRAME);
    this.container.append(...shown.map((entry) => this.element(entry)));
    this.shown.push(...shown);
    if (this.pending.length) requestAnimationFrame(() => this.flush());
    const excess = this.container.childElementCount - KEPT_LINES;
    if (excess > 0) {
      for (let i = 0; i < excess; i++) this.container.firstElementChild.remove();
      this.shown.splice(0, excess);
      this.drop(excess);
    }
    this.follow();
  }
}
