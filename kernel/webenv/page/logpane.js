// The log pane: the whole log (see loglines.js), filtered by module path,
// least level and searched text. It follows new lines while it is
// scrolled to the end, also across changes of the filters.
import { LogLines } from './loglines.js';

export class LogPane {
  constructor(container, moduleFilter, levelFilter, bannerFilter, search) {
    this.container = container;
    this.filters = { module: moduleFilter, level: levelFilter, banners: bannerFilter, search };
    this.lines = new LogLines(container, (div) => this.applyFilter(div));
    this.lines.droppedNote.id = 'log-dropped';
    for (const f of Object.values(this.filters)) f.addEventListener('input', () => this.refilter());
    levelFilter.value = '0';
  }

  add(entry) { this.lines.add(entry); }

  // Another run was set up: the pane starts empty.
  clear() { this.lines.clear(); }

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
    const lines = this.lines.entries().map((entry) => entry.text);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([lines.join('\n') + '\n'], { type: 'text/plain' }));
    link.download = 'simulation-log.txt';
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  refilter() {
    for (const div of this.container.children) this.applyFilter(div);
    this.lines.follow();
  }
}
