// The log pane: event banners and log lines, the most recent ones kept
// (with a note of how many older ones were dropped), filtered by module
// path and least level. It follows new lines while it is scrolled to the
// end, also across changes of the filters.
const KEPT_LINES = 20000;
const LINES_PER_FRAME = 250;
const LEVELS = ['trace', 'debug', 'detail', 'info', 'warn', 'error', 'fatal'];

export class LogPane {
  constructor(container, moduleFilter, levelFilter, bannerFilter, search) {
    this.container = container;
    this.filters = { module: moduleFilter, level: levelFilter, banners: bannerFilter, search };
    this.pending = [];
    this.dropped = 0;
    this.following = true;
    this.scrolling = false;
    this.droppedNote = document.createElement('div');
    this.droppedNote.id = 'log-dropped';
    this.droppedNote.hidden = true;
    container.before(this.droppedNote);
    for (const f of Object.values(this.filters)) f.addEventListener('input', () => this.refilter());
    // Only the user's own scrolling changes whether the pane follows.
    container.addEventListener('scroll', () => { if (!this.scrolling) this.following = this.atEnd(); });
    levelFilter.value = '0';
  }

  banner(record) {
    const where = record.modulePath ? `${record.modulePath} (${record.moduleClass}, id=${record.moduleId})` : `(${record.messageName})`;
    this.add(`** Event #${record.n}  t=${record.t}   ${where}`, record.modulePath || '', 'banner', -1);
  }

  line(record) {
    this.add(record.text.replace(/\n$/, ''), record.modulePath || '', 'level-' + record.level.toLowerCase(), LEVELS.indexOf(record.level.toLowerCase()));
  }

  note(text) { this.add(text, '', 'banner', -1); }

  // Another run was set up: the pane starts empty.
  clear() {
    this.pending = [];
    this.container.replaceChildren();
    this.dropped = 0;
    this.droppedNote.hidden = true;
    this.following = true;
  }

  // Lines are gathered and shown once a frame, a bounded number per frame
  // so that a burst (the run so far, when the page opens) leaves the page
  // responsive (a hidden page draws no frames, so only a pane's worth
  // waits); of a burst longer than the pane keeps, only the tail is ever
  // turned into elements.
  add(text, modulePath, className, level) {
    this.pending.push({ text, modulePath, className, level });
    if (this.pending.length > 2 * KEPT_LINES) this.drop(this.pending.splice(0, KEPT_LINES).length);
    if (this.pending.length === 1) requestAnimationFrame(() => this.flush());
  }

  element({ text, modulePath, className, level }) {
    const div = document.createElement('div');
    div.className = 'log-line ' + className;
    div.dataset.modulePath = modulePath;
    div.dataset.level = level;
    div.textContent = text;
    this.applyFilter(div);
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
    this.droppedNote.textContent = `(${this.dropped} older lines were dropped; the pane keeps the last ${KEPT_LINES})`;
  }

  flush() {
    if (this.pending.length > KEPT_LINES) this.drop(this.pending.splice(0, this.pending.length - KEPT_LINES).length);
    const shown = this.pending.splice(0, LINES_PER_FRAME);
    this.container.append(...shown.map((line) => this.element(line)));
    if (this.pending.length) requestAnimationFrame(() => this.flush());
    const excess = this.container.childElementCount - KEPT_LINES;
    if (excess > 0) {
      for (let i = 0; i < excess; i++) this.container.firstElementChild.remove();
      this.drop(excess);
    }
    this.follow();
  }

  applyFilter(div) {
    const { module, level, banners, search } = this.filters;
    const isBanner = div.dataset.level === '-1';
    const shown = div.dataset.modulePath.includes(module.value) &&
      (!search.value || div.textContent.toLowerCase().includes(search.value.toLowerCase())) &&
      (isBanner ? banners.checked : Number(div.dataset.level) >= Number(level.value));
    div.classList.toggle('hidden', !shown);
  }

  // Every line the pane keeps, filtered or not, as a text file.
  save() {
    const lines = [...this.container.children].map((div) => div.textContent).concat(this.pending.map((line) => line.text));
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([lines.join('\n') + '\n'], { type: 'text/plain' }));
    link.download = 'simulation-log.txt';
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  refilter() {
    for (const div of this.container.children) this.applyFilter(div);
    this.follow();
  }
}
