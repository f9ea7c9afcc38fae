// A list of log entries (event banners, log lines and notes) shown in a
// container: the most recent ones kept, with a note of how many older ones
// were dropped, following new ones while it is scrolled to the end. The
// log pane and each module's log view show their entries through one.
//
// What a new line costs does not grow with the lines kept, and is paid
// beside the page's frames, not in them: the lines' elements are grouped
// in chunks that the browser lays out only while they are in view
// (content-visibility; but always the chunk being filled and the one
// before, which are at the end the list follows), and new lines are made into elements while the
// page is idle, a few at a time.
export const KEPT_LINES = 20000;
const CHUNK_LINES = 200;
const LINES_PER_STEP = 50;
const IDLE_WAIT_MS = 100;  // a busy page still shows new lines this soon
const LINE_PIXELS = 15;  // what a chunk not laid out yet is taken to be high, per line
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
    this.shown = [];  // the entries of the lines' elements, in order
    this.lineCount = 0;  // the lines' elements, in the container's chunks
    this.dropped = 0;
    this.following = true;
    this.scrolling = false;
    this.flushing = false;
    this.filterChanges = 0;
    this.droppedNote = document.createElement('div');
    this.droppedNote.className = 'log-dropped';
    this.droppedNote.hidden = true;
    container.before(this.droppedNote);
    // Only the user's own scrolling changes whether the list follows: not
    // the list's, nor a scroll that came of its height changing (filtered
    // lines, a chunk laid out for the first time).
    this.height = 0;
    container.addEventListener('scroll', () => {
      const height = container.scrollHeight;
      if (!this.scrolling && height === this.height) this.following = this.atEnd();
      this.height = height;
    });
  }

  // Every entry kept, shown already or not.
  entries() { return this.shown.concat(this.pending); }

  // The lines' elements, oldest first.
  elements() { return this.container.querySelectorAll('.log-line'); }

  clear() {
    this.pending = [];
    this.shown = [];
    this.lineCount = 0;
    this.container.replaceChildren();
    this.dropped = 0;
    this.droppedNote.hidden = true;
    this.following = true;
  }

  // Of a burst longer than the list keeps (the run so far, when the page
  // opens), only the tail is ever turned into elements.
  add(entry) {
    this.pending.push(entry);
    if (this.pending.length > 2 * KEPT_LINES) this.drop(this.pending.splice(0, KEPT_LINES).length);
    if (!this.flushing) {
      this.flushing = true;
      requestIdleCallback((deadline) => this.flush(deadline), { timeout: IDLE_WAIT_MS });
    }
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

  // The chunk new lines go into.
  openChunk() {
    const last = this.container.lastElementChild;
    if (last && last.childElementCount < CHUNK_LINES) return last;
    const chunk = document.createElement('div');
    chunk.className = 'log-chunk';
    chunk.style.containIntrinsicBlockSize = `auto ${CHUNK_LINES * LINE_PIXELS}px`;
    this.container.appendChild(chunk);
    return chunk;
  }

  // The lines' filter changed: for a frame after the last change every
  // chunk is laid out, so that those out of view take their new heights
  // too.
  relayout() {
    const change = ++this.filterChanges;
    this.container.classList.add('log-exact');
    requestAnimationFrame(() => requestAnimationFrame(() => {
      if (change === this.filterChanges) this.container.classList.remove('log-exact');
    }));
  }

  atEnd() { return this.container.scrollTop + this.container.clientHeight >= this.container.scrollHeight - 4; }

  // After lines were added, removed or filtered.
  follow() {
    this.height = this.container.scrollHeight;
    if (!this.following) return;
    this.scrolling = true;
    this.container.scrollTop = this.height;
    requestAnimationFrame(() => { this.scrolling = false; });
  }

  drop(count) {
    this.dropped += count;
    this.droppedNote.hidden = false;
    this.droppedNote.textContent = `(${this.dropped} older lines were dropped; the last ${KEPT_LINES} are kept)`;
  }

  // The oldest `count` lines' elements go.
  removeOldest(count) {
    this.shown.splice(0, count);
    this.lineCount -= count;
    this.drop(count);
    while (count > 0) {
      const chunk = this.container.firstElementChild;
      if (chunk.childElementCount <= count) {
        count -= chunk.childElementCount;
        chunk.remove();
      } else {
        for (; count > 0; count--) chunk.firstElementChild.remove();
      }
    }
  }

  // While the page is idle (or once it has waited long enough), a few
  // lines at a time, so that a frame is not held up by more than a step.
  flush(deadline) {
    if (this.pending.length > KEPT_LINES) this.drop(this.pending.splice(0, this.pending.length - KEPT_LINES).length);
    while (this.pending.length) {
      const chunk = this.openChunk();
      const shown = this.pending.splice(0, Math.min(LINES_PER_STEP, CHUNK_LINES - chunk.childElementCount));
      chunk.append(...shown.map((entry) => this.element(entry)));
      this.shown.push(...shown);
      this.lineCount += shown.length;
      if (deadline.timeRemaining() < 2) break;
    }
    const excess = this.lineCount - KEPT_LINES;
    if (excess > 0) this.removeOldest(excess);
    this.follow();
    this.flushing = this.pending.length > 0;
    if (this.flushing) requestIdleCallback((d) => this.flush(d), { timeout: IDLE_WAIT_MS });
  }
}
