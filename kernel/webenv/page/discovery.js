// The discovery view: the road of a query, as the program keeps it for
// every query of the run, whether the page watched the query or not (see
// queryroads.h): the requests of the entities that asked, every copy of
// the query that nodes sent on, every answer on its way back and what
// each node did (answered, found a record, had no result, dropped a copy
// it had seen). The road is drawn over the network (copies of the query
// as solid lines, answers as dashed ones, outcomes as rings) and as a
// sequence chart, one lifeline per module, one row per step, in the order
// they happened. While it is shown, the page reads it again as it reads
// the inspectors (see refresh() in app.js). The program keeps the latest
// queries only; the view says how many older ones it no longer has.
import { get } from './api.js';

const SVG = 'http://www.w3.org/2000/svg';
const COLUMN = 86, ROW = 18, TOP = 34;

function element(name, attributes, parent, text) {
  const e = document.createElementNS(SVG, name);
  for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, v);
  if (text !== undefined) e.textContent = text;
  if (parent) parent.appendChild(e);
  return e;
}

const shortName = (path) => path.slice(path.indexOf('.') + 1);

export class DiscoveryView {
  constructor(panel, select, chart, networkView) {
    this.panel = panel;
    this.select = select;
    this.chart = chart;
    this.networkView = networkView;
    this.road = networkView.overlay.querySelector('#road');
    this.droppedNote = document.createElement('p');
    this.droppedNote.className = 'discovery-dropped';
    this.droppedNote.hidden = true;
    select.closest('h3').after(this.droppedNote);
    this.query = null;  // the chosen query's road as last read: {index, t, n, from, steps, droppedSteps}
    this.reading = null;  // the read on its way
    this.readAgain = false;
    select.addEventListener('change', () => this.refresh());
  }

  // Reads the queries and the chosen one's road, once at a time.
  async refresh() {
    if (this.panel.hidden) return;
    if (this.reading) {
      this.readAgain = true;
      return this.reading;
    }
    this.reading = this.read();
    await this.reading;
    this.reading = null;
    if (this.readAgain) {
      this.readAgain = false;
      await this.refresh();
    }
  }

  async read() {
    const list = await get('api/queries');
    if (!list.ok) return;
    this.showList(list.data.queries);
    this.showDropped(list.data.dropped, list.data.queries.length);
    const road = this.select.value === '' ? null : await get('api/query?index=' + this.select.value);
    this.query = road && road.ok ? road.data : null;
    this.show();
  }

  // The first query is chosen at first; a new query is chosen while the
  // latest one is.
  showList(queries) {
    const options = [...this.select.options];
    const followsLatest = options.length > 0 && this.select.value === options[options.length - 1].value;
    const chosen = this.select.value;
    this.select.replaceChildren(...queries.map((q) => new Option(`t=${q.t} from ${q.from.join(', ')}`, q.index)));
    if (!queries.length) return;
    const kept = queries.some((q) => String(q.index) === chosen);
    this.select.value = followsLatest ? queries[queries.length - 1].index : kept ? chosen : queries[0].index;
  }

  showDropped(dropped, kept) {
    this.droppedNote.hidden = !dropped;
    this.droppedNote.textContent = dropped ? `(${dropped} older queries were dropped; the latest ${kept} are kept)` : '';
  }

  // Another run was set up: its queries are yet to come.
  clear() {
    this.select.replaceChildren();
    this.showDropped(0, 0);
    this.query = null;
    this.show();
  }

  toggle() {
    this.panel.hidden = !this.panel.hidden;
    this.show();
    this.refresh();
  }

  show() {
    this.road.replaceChildren();
    this.chart.replaceChildren();
    const query = this.query;
    if (this.panel.hidden || !query) return;
    this.drawRoad(query);
    this.drawChart(query);
  }

  drawRoad(query) {
    const view = this.networkView;
    for (const step of query.steps) {
      const a = view.drawnOf(step.from), b = view.drawnOf(step.to);
      if (!a || !b) continue;
      if (step.kind === 'outcome') {
        element('circle', { class: `road-outcome outcome-${step.text.split(' ')[0].toLowerCase()}`, cx: a.x, cy: a.y, r: 19, 'data-path': step.from }, this.road);
      } else if (a !== b) {
        element('line', { class: `road-${step.kind}`, x1: a.x, y1: a.y, x2: b.x, y2: b.y, 'data-to': step.to }, this.road);
      }
    }
  }

  drawChart(query) {
    const columns = [];
    const columnOf = (path) => {
      if (!columns.includes(path)) columns.push(path);
      return columns.indexOf(path);
    };
    query.from.forEach(columnOf);
    for (const s of query.steps) { columnOf(s.from); columnOf(s.to); }
    const x = (path) => COLUMN / 2 + columnOf(path) * COLUMN;
    const height = TOP + (query.steps.length + 1) * ROW;
    this.chart.setAttribute('width', columns.length * COLUMN);
    this.chart.setAttribute('height', height);
    columns.forEach((path) => {
      element('text', { x: x(path), y: 14, class: 'lifeline-name' }, this.chart, shortName(path)).appendChild(element('title', {}, null, path));
      element('line', { x1: x(path), y1: 20, x2: x(path), y2: height, class: 'lifeline' }, this.chart);
    });
    query.steps.forEach((s, i) => {
      const y = TOP + i * ROW;
      const title = `#${s.n} t=${s.t}: ` + (s.kind === 'outcome' ? `${s.from}: ${s.text}` : `${s.kind} ${s.from} \u2192 ${s.to}`);
      if (s.kind === 'outcome') {
        element('text', { x: x(s.from) + 4, y: y + 4, class: `chart-outcome outcome-${s.text.split(' ')[0].toLowerCase()}` }, this.chart, s.text)
          .appendChild(element('title', {}, null, title));
      } else {
        element('line', { x1: x(s.from), y1: y, x2: x(s.to), y2: y, class: `chart-${s.kind}`, 'marker-end': 'url(#arrow)' }, this.chart)
          .appendChild(element('title', {}, null, title));
      }
    });
    if (query.droppedSteps) {
      element('text', { x: 4, y: height - 4, class: 'chart-dropped' }, this.chart, `(${query.droppedSteps} later steps were not kept)`);
    }
    const defs = element('defs', {}, this.chart);
    const marker = element('marker', { id: 'arrow', viewBox: '0 0 8 8', refX: 8, refY: 4, markerWidth: 7, markerHeight: 7, orient: 'auto-start-reverse' }, defs);
    element('path', { d: 'M0,0 L8,4 L0,8 z', fill: 'context-stroke' }, marker);
  }
}
