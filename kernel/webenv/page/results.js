// The results view: the result files of the run's results folder (this
// run's, once it has written them, and earlier runs'), the results a
// filter selects as a table, a chart of one result (over the modules, its
// spread over them, or summed over them against an iteration variable with
// one line per value of another and the confidence intervals of the
// repetitions, as quibrix-results plot line draws them, or as its bar
// chart's clusters; a histogram's bins;
// a vector's values over time) and the selection exported as
// quibrix-results export writes it (CSV long or wide, JSON). It opens
// from the button it adds to the view bar. The charts are drawn with uPlot,
// embedded with the page when the program was built.
import { get, postText } from './api.js';

const SHOWN_ROWS = 1000;
// How often an open view asks which folder the server reads: a restart with
// another configuration may point it at another result-dir.
const FOLDER_CHECK_MS = 3000;  // rows of the table; the chart takes every result sent
const HISTOGRAM_BINS = 20;
// The server takes request bodies (the names of the files chosen one by one) up to a megabyte.
const BODY_LIMIT = 1024 * 1024;
const TOO_MANY = 'Too many files chosen one by one for one request: choose every file of a kind (all .sca files, say) or fewer files.';
const EXPORT_FORMS = [['csv', 'CSV'], ['csv-wide', 'CSV, a column per variable'], ['json', 'JSON']];
const COLOURS = ['#1f77b4', '#d62728', '#2ca02c', '#ff7f0e', '#9467bd', '#8c564b', '#e377c2', '#7f7f7f', '#bcbd22', '#17becf'];
const MARKUP = `
<header><b>Results</b> in <code class="results-folder"></code>
  <button class="results-reload" title="Read the folder again">Reload</button>
  <button class="results-close" title="Back to the network (Esc)">Close</button></header>
<div class="results-body">
  <div class="results-files"><h4>Files</h4><ul></ul></div>
  <div class="results-main">
    <form class="results-query">
      <label>filter <input class="results-filter" size="50" placeholder='module =~ "**.cse[*]" AND name =~ "queries*"'></label>
      <button type="submit">Show</button>
      <select class="results-format" title="The form of the export, as quibrix-results export writes it"></select>
      <button type="button" class="results-export" title="The selected results as a file">Export</button>
    </form>
    <p class="results-summary"></p>
    <div class="results-plot-bar">
      <label>result <select class="results-name"></select></label>
      <label>plot <select class="results-kind"></select></label>
      <label class="results-axes">x <select class="results-x"></select> series <select class="results-series"></select></label>
    </div>
    <div class="results-chart"></div>
    <table class="results-table"><thead><tr><th>run</th><th>module</th><th>name</th><th>value</th><th>count</th><th>mean</th><th>min</th><th>max</th></tr></thead><tbody></tbody></table>
  </div>
</div>`;

// A route's address with the parameters (all but the files chosen one by one).
function address(route, parameters) { return `api/results/${route}?${parameters}`; }

let chartLibrary = null;
function loadChartLibrary() {
  chartLibrary ??= import('./uPlot.esm.js').then((module) => module.default, () => null);
  return chartLibrary;
}

function option(select, value, text = value) {
  const o = document.createElement('option');
  o.value = value;
  o.textContent = text;
  select.appendChild(o);
}

function fillSelect(select, values, keep) {
  const wanted = keep ?? select.value;
  select.replaceChildren();
  for (const v of values) Array.isArray(v) ? option(select, v[0], v[1]) : option(select, v);
  if ([...select.options].some((o) => o.value === wanted)) select.value = wanted;
}

function numberText(v) { return v === null || v === undefined ? '' : String(Number(v.toPrecision(6))); }

function runLabel(run) {
  const variables = Object.entries(run.itervars).filter(([k]) => k !== 'repetition').map(([k, v]) => `${k}=${v}`).join(', ');
  return `${run.attributes.configname ?? ''} #${run.attributes.runnumber ?? '?'}` + (variables ? ` (${variables})` : '');
}

// A chart's data, as uPlot takes it, and how to label it.
function overModules(results, runs) {
  const modules = [...new Set(results.map((r) => r.module))];
  const byRun = new Map();
  for (const r of results) {
    if (!byRun.has(r.run)) byRun.set(r.run, new Array(modules.length).fill(null));
    byRun.get(r.run)[modules.indexOf(r.module)] = r.value;
  }
  return {
    x: modules.map((_, i) => i), xLabel: 'module', xNames: modules.map((name, i) => [i, name]), bars: true,
    series: [...byRun].map(([run, values]) => ({ label: runLabel(runs[run]), values })),
  };
}

function spread(results) {
  const values = results.map((r) => r.value).filter((v) => v !== null);
  const low = Math.min(...values), high = Math.max(...values);
  const width = high > low ? (high - low) / HISTOGRAM_BINS : 1;
  const counts = new Array(high > low ? HISTOGRAM_BINS : 1).fill(0);
  for (const v of values) counts[Math.min(counts.length - 1, Math.floor((v - low) / width))]++;
  return {
    x: counts.map((_, i) => low + width * (i + 0.5)), xLabel: 'value', bars: true,
    yLabel: 'modules', series: [{ label: 'modules', values: counts }],
  };
}

// The server's lines (as quibrix-results plot line draws them) on the
// x values of them all, as uPlot takes them: a line has nothing where it has no point.
function lines(reply) {
  const xs = [...new Set(reply.series.flatMap((s) => s.points.map(([x]) => x)))].sort((a, b) => a - b);
  const at = (points, field) => xs.map((x) => points.find((p) => p[0] === x)?.[field] ?? null);
  return {
    x: xs, xLabel: reply.x, bars: false,
    series: reply.series.map((s) => ({ label: s.label || 'sum over modules', values: at(s.points, 1), errors: at(s.points, 2) })),
  };
}

// The server's clusters of bars (as quibrix-results plot bar draws them):
// each cluster's bars side by side at x positions of their own, a bar's
// width apart, with one bar's width between clusters; the cluster's name
// under its middle.
function clusters(reply) {
  const n = reply.series.length, x = [], xNames = [];
  reply.categories.forEach((category, c) => {
    for (let i = 0; i < n; i++) x.push(c * (n + 1) + i);
    xNames.push([c * (n + 1) + (n - 1) / 2, category]);
  });
  const at = (values, i) => x.map((_, j) => (j % n === i ? values[Math.floor(j / n)] : null));
  return {
    x, xLabel: reply.x, xNames, bars: true, fromZero: true,
    series: reply.series.map((s, i) => ({ label: s.label || 'sum over modules', values: at(s.means, i), errors: at(s.confidences, i) })),
  };
}

// Vertical bars of each point's confidence interval, drawn over the chart.
function confidenceBars(chart) {
  return (u) => {
    const ctx = u.ctx;
    ctx.save();
    ctx.lineWidth = 1.5 * devicePixelRatio;
    chart.series.forEach((s, i) => {
      ctx.strokeStyle = COLOURS[i % COLOURS.length];
      s.errors.forEach((error, j) => {
        if (!error || s.values[j] === null) return;
        const x = u.valToPos(chart.x[j], 'x', true), cap = 4 * devicePixelRatio;
        const low = u.valToPos(s.values[j] - error, 'y', true), high = u.valToPos(s.values[j] + error, 'y', true);
        ctx.beginPath();
        ctx.moveTo(x, low); ctx.lineTo(x, high);
        ctx.moveTo(x - cap, low); ctx.lineTo(x + cap, low);
        ctx.moveTo(x - cap, high); ctx.lineTo(x + cap, high);
        ctx.stroke();
      });
    });
    ctx.restore();
  };
}

function bins(result) {
  const edges = result.bins.map(([edge]) => edge);  // the first is -inf, which comes as null
  const finite = edges.filter((e) => e !== null);
  if (!finite.length) finite.push(0);
  const step = finite.length > 1 ? finite[1] - finite[0] : 1;
  // The bins below the first finite edge and above the last are drawn a step wide at the ends.
  const lower = edges.map((e) => (e === null ? finite[0] - step : e));
  const upper = lower.map((l, i) => lower[i + 1] ?? l + step);
  return {
    x: lower.map((l, i) => (l + upper[i]) / 2), xLabel: 'value', yLabel: 'count', bars: true,
    series: [{ label: 'count', values: result.bins.map(([, count]) => count) }],
  };
}

// The value axis: the confidence intervals within it; bars from zero, as
// the results tool draws them (intervals reaching below zero are cut there).
function errorRange(chart, low, high) {
  const lowest = low;
  for (const s of chart.series) {
    s.values.forEach((v, j) => {
      if (v === null || !s.errors?.[j]) return;
      low = Math.min(low, v - s.errors[j]);
      high = Math.max(high, v + s.errors[j]);
    });
  }
  const pad = (high - low) * 0.05 || 1;
  return [chart.fromZero ? Math.min(0, lowest) : low - pad, high + pad];
}

export class ResultsView {
  constructor(dialog) {
    this.dialog = dialog;
    dialog.innerHTML = MARKUP;
    this.$ = (name) => dialog.querySelector('.results-' + name);
    this.reply = null;
    this.chart = null;
    this.drawings = 0;
    this.queries = 0;
    this.folder = null;
    this.$('close').onclick = () => dialog.close();
    setInterval(() => { if (dialog.open) this.checkFolder(); }, FOLDER_CHECK_MS);
    this.$('reload').onclick = () => this.open();
    this.$('query').onsubmit = (event) => { event.preventDefault(); this.query(); };
    fillSelect(this.$('format'), EXPORT_FORMS);
    this.$('export').onclick = () => this.exportResults();
    for (const name of ['name', 'kind', 'x', 'series']) this.$(name).onchange = () => this.plot();
    addEventListener('resize', () => { if (dialog.open) this.plot(); });
  }

  async open() {
    if (!this.dialog.open) this.dialog.showModal();
    const { ok, data } = await get('api/results/files');
    if (!ok) return this.problem(data.error);
    const list = this.dialog.querySelector('.results-files ul');
    // Another folder's files are chosen afresh.
    const chosen = data.folder === this.folder ? new Set([...list.querySelectorAll('input:checked')].map((c) => c.value)) : new Set();
    this.folder = data.folder;
    this.$('folder').textContent = data.folder;
    list.replaceChildren();
    for (const file of data.files) {
      const item = document.createElement('li');
      const label = document.createElement('label');
      const box = document.createElement('input');
      box.type = 'checkbox';
      box.value = file.name;
      box.checked = chosen.size === 0 ? file.name.endsWith('.sca') : chosen.has(file.name);
      label.append(box, ' ' + file.name);
      label.title = `${file.size} bytes, written ${new Date(file.modified * 1000).toLocaleString()}`;
      item.appendChild(label);
      list.appendChild(item);
    }
    if (data.files.length === 0) this.problem(`No result files in ${data.folder} yet: a run writes its scalars when it ends.`);
    else this.query();
  }

  // Lists the files again when a reply comes from another folder than the one listed.
  followFolder(data) {
    if (data?.folder !== undefined && data.folder !== this.folder) { this.open(); return true; }
    return false;
  }

  async checkFolder() {
    const { ok, data } = await get('api/results/files');
    if (ok) this.followFolder(data);
  }

  // The chosen files: where all files of an extension are chosen, that
  // extension, so that a study's thousand files need not be named; the
  // others by name, one a line, sent as the body of a POST.
  choice() {
    const p = new URLSearchParams();
    const names = [];
    const boxes = [...this.dialog.querySelectorAll('.results-files input')];
    for (const extension of ['sca', 'vec']) {
      const ofKind = boxes.filter((b) => b.value.endsWith('.' + extension));
      if (ofKind.length && ofKind.every((b) => b.checked)) p.append('every', extension);
      else for (const b of ofKind) if (b.checked) names.push(b.value);
    }
    p.set('filter', this.$('filter').value);
    const list = names.map((n) => n + '\n').join('');
    return { parameters: p, list, none: !p.has('every') && !names.length, tooMany: new Blob([list]).size > BODY_LIMIT };
  }

  // A route's answer for the chosen files, with further parameters.
  ask(route, choice, more = {}) {
    const p = new URLSearchParams(choice.parameters);
    for (const [k, v] of Object.entries(more)) p.set(k, v);
    return postText(address(route, p), choice.list);
  }

  async query() {
    const choice = this.choice();
    if (choice.none) return this.problem('Choose one or more files.');
    if (choice.tooMany) return this.problem(TOO_MANY);
    this.$('summary').textContent = 'reading…';
    const asked = ++this.queries;
    const { ok, data } = await this.ask('query', choice);
    if (asked !== this.queries) return;  // a later query's answer is the one to show
    if (this.followFolder(data)) return;
    if (!ok) return this.problem(data.error);
    this.reply = data;
    const sent = data.results.length;
    this.$('summary').textContent = `${data.matched} results of ${data.runs.length} runs` +
      (sent < data.matched ? `; the first ${sent} are shown` : '') + (data.notes.length ? '. ' + data.notes.join(' ') : '');
    this.$('summary').classList.remove('problem');
    this.showTable();
    const names = [...new Set(data.results.filter((r) => r.type !== 'vector').map((r) => r.name))];
    fillSelect(this.$('name'), names);
    // The variables of the runs with selected results: the server refuses a chart along a variable some of them lack.
    const withResults = [...new Set(data.results.map((r) => data.runs[r.run]))];
    const variables = [...new Set(withResults.flatMap((r) => Object.keys(r.itervars)).filter((v) => v !== 'repetition'))];
    fillSelect(this.$('x'), variables);
    fillSelect(this.$('series'), [['', 'none'], ...variables], variables[1] ?? '');
    this.plot();
  }

  showTable() {
    const body = this.dialog.querySelector('.results-table tbody');
    body.replaceChildren();
    for (const r of this.reply.results.slice(0, SHOWN_ROWS)) {
      const row = body.insertRow();
      for (const text of [runLabel(this.reply.runs[r.run]), r.module, r.name, numberText(r.value), numberText(r.count), numberText(r.mean), numberText(r.min), numberText(r.max)])
        row.insertCell().textContent = text;
      row.onclick = () => {
        if (r.type !== 'vector') this.$('name').value = r.name;
        this.plot(r);
      };
    }
  }

  // The chosen result's chart; `row`, a histogram or vector clicked in the table, draws that one's bins or values.
  async plot(row) {
    if (row?.type === 'vector') return this.plotVector(row);
    const name = this.$('name').value;
    const selected = this.reply ? this.reply.results.filter((r) => r.name === name && r.type !== 'vector') : [];
    const histogram = row?.bins ? row : selected.length === 1 && selected[0].bins ? selected[0] : null;
    const kinds = histogram ? [['bins', 'its bins']] : [['modules', 'over modules'], ['spread', 'spread over modules']];
    if (!histogram && this.$('x').options.length) kinds.push(['variable', 'against a variable'], ['bars', 'bars against a variable']);
    fillSelect(this.$('kind'), kinds, row ? kinds[0][0] : undefined);
    const kind = this.$('kind').value;
    this.$('axes').hidden = kind !== 'variable' && kind !== 'bars';
    const place = this.clearChart();
    if (!selected.length && !histogram) return;
    const drawing = ++this.drawings;
    const uPlot = await loadChartLibrary();
    if (drawing !== this.drawings) return;  // a later call draws the chart
    if (!uPlot) return this.withoutLibrary(place);
    let chart;
    if (kind === 'variable' || kind === 'bars') {
      const choice = this.choice();
      if (choice.tooMany) return this.problem(TOO_MANY);
      const route = kind === 'variable' ? 'lines' : 'bars';
      const { ok, data } = await this.ask(route, choice, { name, x: this.$('x').value, series: this.$('series').value });
      if (drawing !== this.drawings || this.followFolder(data)) return;
      if (!ok) return this.problem(data.error);
      chart = kind === 'variable' ? lines(data) : clusters(data);
    } else {
      chart = kind === 'bins' ? bins(histogram) : kind === 'spread' ? spread(selected) : overModules(selected, this.reply.runs);
    }
    this.draw(uPlot, name, chart, place);
  }

  // A vector's values against time, read from its run's vector file.
  async plotVector(row) {
    const run = this.reply.runs[row.run];
    fillSelect(this.$('kind'), [['values', 'its values']]);
    this.$('axes').hidden = true;
    const place = this.clearChart();
    const drawing = ++this.drawings;
    const p = new URLSearchParams({ file: run.files.find((f) => f.endsWith('.vec')) ?? '', run: run.id, module: row.module, name: row.name });
    const [{ ok, data }, uPlot] = await Promise.all([get('api/results/vector?' + p), loadChartLibrary()]);
    if (drawing !== this.drawings) return;
    if (!ok) return this.problem(data.error);
    if (!uPlot) return this.withoutLibrary(place);
    if (data.count > data.values.length) place.title = `the first ${data.values.length} of ${data.count} values`;
    this.draw(uPlot, row.name, {
      x: data.values.map(([time]) => time), xLabel: 'time (s)', yLabel: row.name, bars: false,
      series: [{ label: `${row.module}, ${runLabel(run)}`, values: data.values.map(([, value]) => value) }],
    }, place);
  }

  // The selection in the chosen form, as a download. The server sends it
  // as it reads the files; a reply broken off (a file found malformed on
  // the way) is said, not saved.
  async exportResults() {
    const choice = this.choice();
    if (choice.none) return this.problem('Choose one or more files.');
    if (choice.tooMany) return this.problem(TOO_MANY);
    const p = new URLSearchParams(choice.parameters);
    p.set('format', this.$('format').value);
    let blob, fileName;
    try {
      const response = await fetch(address('export', p), { method: 'POST', body: choice.list });
      if (!response.ok) return this.problem((await response.json()).error);
      fileName = /filename="([^"]+)"/.exec(response.headers.get('Content-Disposition') ?? '')?.[1] ?? 'results';
      blob = await response.blob();
    } catch (e) {
      return this.problem('The export broke off (' + e.message + '): show the selection to see which file cannot be read.');
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = fileName;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  clearChart() {
    const place = this.$('chart');
    this.chart?.destroy();
    this.chart = null;
    place.replaceChildren();
    place.removeAttribute('title');
    return place;
  }

  withoutLibrary(place) {
    place.textContent = 'The charts need the chart library (uPlot), which was not installed when this program was built: ' +
      'run npm ci in kernel/webenv/pagelibs, then build again.';
  }

  draw(uPlot, name, chart, place) {
    const bars = chart.bars ? uPlot.paths.bars({ size: [0.8, 60] }) : undefined;
    const withErrors = chart.series.some((s) => s.errors?.some((e) => e > 0));
    const ticks = chart.xNames?.map(([at]) => at), names = new Map(chart.xNames ?? []);
    const options = {
      title: name, width: Math.max(320, place.clientWidth), height: 280,
      scales: {
        x: { time: false, ...(chart.xNames ? { range: [chart.x[0] - 0.5, chart.x[chart.x.length - 1] + 0.5] } : {}) },
        // The bars of the confidence intervals within the chart.
        ...(withErrors || chart.fromZero ? { y: { range: (u, low, high) => errorRange(chart, low, high) } } : {}),
      },
      hooks: withErrors ? { draw: [confidenceBars(chart)] } : {},
      axes: [
        { label: chart.xLabel, ...(chart.xNames ? { splits: () => ticks, values: (u, splits) => splits.map((t) => names.get(t) ?? '') } : {}) },
        { label: chart.yLabel ?? name },
      ],
      series: [{ label: chart.xLabel }, ...chart.series.map((s, i) => ({
        label: s.label, stroke: COLOURS[i % COLOURS.length], width: 2, paths: bars,
        fill: chart.bars ? COLOURS[i % COLOURS.length] + '99' : undefined, points: { show: !chart.bars && chart.x.length <= 200 },
      }))],
    };
    this.chart = new uPlot(options, [chart.x, ...chart.series.map((s) => s.values)], place);
    // uPlot draws the axes on its canvas; their labels are said in words too.
    place.setAttribute('aria-label', `${options.axes[1].label} against ${chart.xLabel}` +
      (withErrors ? ', with 95 % confidence intervals over repetitions' : ''));
  }

  problem(message) {
    this.$('summary').textContent = message;
    this.$('summary').classList.add('problem');
  }
}

// The view and its button, added to the page that imports this module.
const dialog = document.createElement('dialog');
dialog.id = 'results-view';
document.body.appendChild(dialog);
const view = new ResultsView(dialog);
const button = document.createElement('button');
button.id = 'results-toggle';
button.textContent = 'Results';
button.title = 'The result files of this run and earlier runs: tables, charts, CSV';
button.onclick = () => view.open();
const bar = document.getElementById('view-bar') ?? document.getElementById('toolbar');
bar.insertBefore(button, bar.querySelector('#quit'));
