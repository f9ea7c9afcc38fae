// The log pane: event banners and log lines, the most recent ones kept,
// filtered by module path and least level.
const KEPT_LINES = 5000;
const LEVELS = ['trace', 'debug', 'detail', 'info', 'warn', 'error', 'fatal'];

export class LogPane {
  constructor(container, moduleFilter, levelFilter, bannerFilter) {
    this.container = container;
    this.filters = { module: moduleFilter, level: levelFilter, banners: bannerFilter };
    this.pending = [];
    for (const f of Object.values(this.filters)) f.addEventListener('input', () => this.refilter());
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

  // Lines are gathered and shown once a frame (a hidden page draws no
  // frames, so only a pane's worth waits); of a burst longer than the pane
  // keeps, only the tail is ever turned into elements.
  add(text, modulePath, className, level) {
    this.pending.push({ text, modulePath, className, level });
    if (this.pending.length > 2 * KEPT_LINES) this.pending.splice(0, KEPT_LINES);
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

  flush() {
    const atEnd = this.container.scrollTop + this.container.clientHeight >= this.container.scrollHeight - 4;
    this.container.append(...this.pending.slice(-KEPT_LINES).map((line) => this.element(line)));
    this.pending = [];
    for (let excess = this.container.childElementCount - KEPT_LINES; excess > 0; excess--) this.container.firstElementChild.remove();
    if (atEnd) this.container.scrollTop = this.container.scrollHeight;
  }

  applyFilter(div) {
    const { module, level, banners } = this.filters;
    const isBanner = div.dataset.level === '-1';
    const shown = div.dataset.modulePath.includes(module.value) &&
      (isBanner ? banners.checked : Number(div.dataset.level) >= Number(level.value));
    div.classList.toggle('hidden', !shown);
  }

  refilter() {
    for (const div of this.container.children) this.applyFilter(div);
  }
}
