// A log pane: log entries (see loglines.js) under a bar of filters (module
// path, least level, banners, searched text) and Save. It follows new
// lines while it is scrolled to the end, also across changes of the
// filters. The page's log and each module's log view are one.
import { LEVELS, LogLines } from './loglines.js';

function control(parent, html, className, id) {
  const label = document.createElement('label');
  label.innerHTML = html;
  const input = label.querySelector('input, select');
  input.classList.add(className);
  if (id) input.id = id;
  parent.appendChild(label);
  return input;
}

// The bar's controls, each with the class `log-<what>` and, when `ids`
// is given, the id `<ids>-<what>` too.
function filterBar(bar, ids) {
  const id = (what) => ids && `${ids}-${what}`;
  const module = control(bar, 'module <input placeholder="path contains">', 'log-module', id('module'));
  const options = LEVELS.map((level, i) => `<option value="${i}">${level}</option>`).join('');
  const level = control(bar, `level <select>${options}</select>`, 'log-level', id('level'));
  const banners = control(bar, '<input type="checkbox" checked> event banners', 'log-banners', id('banners'));
  const search = control(bar, 'search <input placeholder="text in the line">', 'log-search', id('search'));
  const save = document.createElement('button');
  save.className = 'log-save';
  if (ids) save.id = id('save');
  save.textContent = 'Save';
  save.title = 'Save the lines kept here as a text file';
  bar.appendChild(save);
  return { module, level, banners, search, save };
}

export class LogPane {
  // The filters are made in `bar`, the lines shown in `container`; Save
  // names its file `fileName`.
  constructor(bar, container, { ids = null, fileName = 'simulation-log.txt' } = {}) {
    this.container = container;
    this.fileName = fileName;
    const { save, ...filters } = filterBar(bar, ids);
    this.filters = filters;
    this.lines = new LogLines(container, (div) => this.applyFilter(div));
    if (ids) this.lines.droppedNote.id = `${ids}-dropped`;
    this.onFiltered = () => {};  // called when the user changed a filter
    for (const f of Object.values(this.filters)) {
      f.addEventListener('input', () => {
        this.refilter();
        this.onFiltered();
      });
    }
    save.addEventListener('click', () => this.save());
  }

  add(entry) { this.lines.add(entry); }

  // The filters' values, {module, level, banners, search}.
  filterValues() {
    const values = {};
    for (const [name, f] of Object.entries(this.filters)) values[name] = f.type === 'checkbox' ? f.checked : f.value;
    return values;
  }

  setFilters(values) {
    for (const [name, f] of Object.entries(this.filters)) {
      if (!(name in values)) continue;
      if (f.type === 'checkbox') f.checked = values[name];
      else f.value = values[name];
    }
    this.refilter();
  }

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
    link.download = this.fileName;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  refilter() {
    for (const div of this.lines.elements()) this.applyFilter(div);
    this.lines.relayout();
    this.lines.follow();
  }
}
