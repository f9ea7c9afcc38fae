// The discovery view: the road of a query, from the records the page
// receives while it watches a run (sends and bubbles are only told during
// animated runs and steps, so a road is complete for a query watched so
// from its start). A query starts when an entity sends its
// request ("Q") to its node; every copy of the query ("QUERY") that nodes
// send on, every answer ("Rsp") on its way back and every outcome a node
// shows as a bubble until the next request belongs to it. Requests sent
// together, before any copy travels, share one road: their copies cannot
// be told apart from what the page receives. The road is
// drawn over the network (copies of the query as solid lines, answers as
// dashed ones, outcomes as rings) and as a sequence chart, one lifeline
// per module, one row per step, in the order they happened.
const SVG = 'http://www.w3.org/2000/svg';
const REQUEST = 'Q', COPY = 'QUERY', ANSWER = 'Rsp';
const OUTCOMES = ['Success', 'Semantic record found', 'No result', 'Dropping seen query'];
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
    this.queries = [];  // {from, t, n, steps: [{kind, from, to, t, n, text}]}
    this.moment = { t: '0', n: 0 };
    select.addEventListener('change', () => this.show());
  }

  // The event the records that follow happen in.
  event(record) { this.moment = { t: record.t, n: record.n }; }

  // A query the page did not see begin (its request was sent during a
  // fast run) begins with the first copy the page sees.
  send(record) {
    const kind = record.name === REQUEST ? 'request' : record.name === COPY ? 'copy' : record.name === ANSWER ? 'answer' : null;
    if (!kind) return;
    let query = this.queries[this.queries.length - 1];
    if (kind === 'request' && query && !query.steps.some((s) => s.kind !== 'request')) {
      query.from.push(record.fromPath);
      query.option.textContent = `t=${query.t} from ${query.from.join(', ')}`;
    } else if (kind === 'request' || (kind === 'copy' && !query)) {
      query = this.begin(record.fromPath);
    }
    if (query) this.add(query, { kind, from: record.fromPath, to: record.toPath });
  }

  begin(from) {
    const option = document.createElement('option');
    const query = { from: [from], ...this.moment, steps: [], option };
    this.queries.push(query);
    option.value = this.queries.length - 1;
    option.textContent = `t=${this.moment.t} from ${from}`;
    this.select.appendChild(option);
    if (this.queries.length === 1 || !this.panel.hidden) this.select.value = option.value;
    return query;
  }

  bubble(record) {
    const query = this.queries[this.queries.length - 1];
    if (query && OUTCOMES.includes(record.text)) this.add(query, { kind: 'outcome', from: record.modulePath, to: record.modulePath, text: record.text });
  }

  add(query, step) {
    query.steps.push({ ...step, ...this.moment });
    if (!this.panel.hidden && Number(this.select.value) === this.queries.indexOf(query)) this.show();
  }

  // Another run was set up: its queries are yet to come.
  clear() {
    this.queries = [];
    this.moment = { t: '0', n: 0 };
    this.select.replaceChildren();
    this.show();
  }

  toggle() {
    this.panel.hidden = !this.panel.hidden;
    this.show();
  }

  // The modules the chosen query reached, as drawn on the network.
  reached() {
    const query = this.queries[Number(this.select.value)];
    return query ? [...new Set(query.steps.filter((s) => s.kind === 'copy').map((s) => s.to))] : [];
  }

  show() {
    this.road.replaceChildren();
    this.chart.replaceChildren();
    const query = this.queries[Number(this.select.value)];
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
    const defs = element('defs', {}, this.chart);
    const marker = element('marker', { id: 'arrow', viewBox: '0 0 8 8', refX: 8, refY: 4, markerWidth: 7, markerHeight: 7, orient: 'auto-start-reverse' }, defs);
    element('path', { d: 'M0,0 L8,4 L0,8 z', fill: 'context-stroke' }, marker);
  }
}
