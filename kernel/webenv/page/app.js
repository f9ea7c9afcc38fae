// The page: loads the network, follows the run's stream and sends the
// user's commands.
import { followStream, get, post } from './api.js';
import { DiscoveryView } from './discovery.js';
import { Inspector } from './inspector.js';
import { InspectorWindows } from './inspectorwindows.js';
import { bannerEntry, lineEntry, noteEntry } from './loglines.js';
import { LogPane } from './logpane.js';
import { expandNetwork } from './networkdescription.js';
import { NetworkView } from './netview.js';
import { ObjectTree } from './objecttree.js';
import { RunSetUp } from './runsetup.js';

const $ = (id) => document.getElementById(id);
// While the run goes on, the inspector and the scheduled events are read
// again at most this often.
const REFRESH_MS = 1000;
const RUNNING = ['running', 'fast', 'express', 'step'];

const openLog = (shown) => inspectorWindows.openLog(shown, log);
const inspectorWindows = new InspectorWindows(document.body, openLog);
const inspector = new Inspector($('inspector'), (shown) => {
  view.select(shown.kind === 'module' ? shown.path : null);
  view.selectMessage(shown.kind === 'message' ? shown.id : null);
}, { onKeep: (shown) => inspectorWindows.open(shown), onLog: openLog });
const view = new NetworkView($('network-view'), {
  onModule: (id) => inspector.module(id),
  onMessage: (id) => inspector.message(id),
  onLink: (moduleId, gate) => inspector.connection(moduleId, gate),
  onOpen: (id) => openModule(id),
});
const objectTree = new ObjectTree($('objects'), $('object-tree'), inspector);
const discovery = new DiscoveryView($('discovery'), $('discovery-query'), $('sequence'), view);
const log = new LogPane($('log-filters'), $('log'), { ids: 'log' });
const runSetUp = new RunSetUp($('setup-dialog'), (params) => setUp('api/setup', params));
let live = false;
let state = 'stopped';
let settingUp = false;  // a set-up request is on its way
let shownModule = null;  // the description of the module whose inside is drawn
let quitting = false;
let lastStatus = -1;  // the sequence number of the status shown
let lastRefresh = 0;
let lastStoppedAt = -1;  // the event number the page last refreshed at while stopped
let refreshing = false;
let refreshAgain = false;

// Each log entry goes to the log pane and to the modules' log views.
function logEntry(entry) {
  log.add(entry);
  inspectorWindows.logEntry(entry);
}
const note = (text) => logEntry(noteEntry(text));

// The tab names the configuration and run it shows.
function showRunName({ config, run }) { document.title = `${config} #${run} \u2014 Simulation`; }

function animationTime() { return state === 'running' ? Math.min(Number($('delay').value), 600) : 500; }

// Buttons that would do nothing in the current state are disabled.
function enableControls() {
  const ended = state === 'finished' || state === 'error' || state === 'none' || quitting || settingUp;
  const running = RUNNING.includes(state);
  for (const id of ['run', 'fast', 'express']) $(id).disabled = ended;
  for (const id of ['step', 'run-until']) $(id).disabled = ended || running;
  $('stop').disabled = !running || settingUp;
  for (const id of ['setup', 'restart']) $(id).disabled = quitting || settingUp;
  $('quit').disabled = quitting;
}

// A refresh asked for while one is on its way follows it: the run may
// have moved on (to its end, say) after the first one read.
async function refresh() {
  if (refreshing) {
    refreshAgain = true;
    return;
  }
  refreshing = true;
  lastRefresh = performance.now();
  try {
    await Promise.all([refreshScheduled(), inspector.refresh(), inspectorWindows.refresh(), discovery.refresh()]);
  } finally {
    refreshing = false;
  }
  if (refreshAgain) {
    refreshAgain = false;
    refresh();
  }
}

// A status line too long for the toolbar is cut short; its title keeps the whole.
function titleStatusLines() {
  for (const line of document.querySelectorAll('#toolbar .status-line')) line.title = line.textContent;
}

function showStatus(s) {
  if (s.seq < lastStatus) return;
  lastStatus = s.seq;
  const was = state;
  state = s.state;
  $('event-number').textContent = s.n;
  $('sim-time').textContent = s.t;
  $('events-per-second').textContent = Math.round(s.eventsPerSecond || 0);
  $('simsec-per-second').textContent = Number((s.simSecondsPerSecond || 0).toPrecision(3));
  $('next-event').textContent = s.next ? `t=${s.next.t} ${s.next.modulePath}` : 'none';
  $('run-state').textContent = s.state;
  $('run-state').title = s.reason || '';
  titleStatusLines();
  showRunName(s);
  view.followTime(s, Number($('delay').value));
  enableControls();
  if (state === 'finished' && was !== 'finished') note('<!> ' + s.reason);
  // No run is left: the choice is offered again.
  if (state === 'none' && was !== 'none' && !runSetUp.isOpen()) runSetUp.open(s.reason);
  if (!live || quitting) return;
  const running = RUNNING.includes(state);
  if ((!running && (was !== state || s.n !== lastStoppedAt)) || (running && performance.now() - lastRefresh >= REFRESH_MS)) refresh();
  if (!running) lastStoppedAt = s.n;
}

function showError(record) {
  const banner = $('error');
  banner.hidden = false;
  banner.textContent = 'Error: ' + record.message + (record.modulePath ? '  (in ' + record.modulePath + ')' : '');
  banner.dataset.modulePath = record.modulePath || '';
  if (record.modulePath) {
    view.markFailed(record.modulePath);
    banner.onclick = () => inspector.module(record.module);
  }
  note('<!> Error: ' + record.message);
}

function onEvent(record) {
  view.highlight(record.modulePath);
  view.delivered(record.messageId);
  logEntry(bannerEntry(record));
}

const handlers = {
  event: onEvent,
  log: (r) => logEntry(lineEntry(r)),
  send: (r) => { if (live) view.send(r, animationTime(), state !== 'fast'); },
  bubble: (r) => { if (live) view.bubble(r.modulePath, r.text); },
  status: showStatus,
  error: showError,
  live: () => { live = true; refresh(); },
  missed: (r) => note(r.lines ? `(${r.lines} log lines were skipped to keep up with the run)` : '(older records were dropped)'),
  lost: () => note('<!> the connection to the simulation is lost'),
  closed: () => note('<!> the program has ended'),
};

// Another run was set up (or the same one again): the page shows it afresh.
async function startOver(record) {
  log.clear();
  $('error').hidden = true;
  inspector.clear();
  inspectorWindows.closeAll();
  discovery.clear();
  view.clearFailed();
  lastStoppedAt = -1;
  if (record.network) return openModule(null);
  shownModule = null;
  view.show({ modules: [], withLooks: [], links: [], gateOf: () => '' });
  $('object-tree').replaceChildren();
  $('scheduled-list').replaceChildren();
  $('scheduled-count').textContent = '';
  $('up').disabled = true;
  $('network-summary').textContent = 'no run is set up';
}

// Records are handled in their order; while the network of a run just set
// up loads, the records after it wait. The stream's first setup record
// (after a note of the lines it leaves out, for a long log) is of the run
// shown, whose network the page has loaded already.
const waiting = [];
let handling = false;
let firstSetup = true;
function isLoaded(record) {
  const name = record.network.slice(record.network.lastIndexOf('.') + 1);
  return shownModule !== null && shownModule.parent === null && shownModule.network === name;
}
async function handleRecords(records) {
  waiting.push(records);
  if (handling) return;
  handling = true;
  while (waiting.length) {
    for (const record of waiting.shift()) {
      if (record.type !== 'setup') {
        const handler = handlers[record.type];
        if (handler) handler(record);
        continue;
      }
      const first = firstSetup;
      firstSetup = false;
      if (first && isLoaded(record)) showRunName(record);
      else await startOver(record);
    }
  }
  handling = false;
}

async function setUp(path, params) {
  settingUp = true;
  enableControls();
  const { ok, data } = await post(path, params);
  settingUp = false;
  if (!ok) note('<!> ' + data.error);
  else if (data.type === 'status') showStatus(data);
  enableControls();
  return { ok, data };
}

// Restart concludes the run shown first, as its end would (finish() and its
// results), unless `leaveUnconcluded` (Shift).
function restart(leaveUnconcluded) { return setUp('api/restart', { conclude: leaveUnconcluded ? 'no' : 'yes' }); }

async function refreshScheduled() {
  const { ok, data } = await get('api/events');
  if (!ok) return;
  $('scheduled-count').textContent = `(${data.count})`;
  const list = $('scheduled-list');
  list.replaceChildren();
  for (const e of data.events) {
    const li = document.createElement('li');
    li.dataset.messageId = e.id;
    li.dataset.class = e.className;
    li.textContent = `t=${e.arrivalTime} (${e.className}) ${e.name} \u2192 ${e.modulePath}${e.inFlight ? '' : ' [self]'}`;
    li.title = li.textContent;
    li.addEventListener('click', () => inspector.message(e.id));
    list.appendChild(li);
  }
  view.syncMessages(data.events, data.count === data.events.length);
}

// A command's reply is the status it left the run in, shown at once: the
// stream may still be bringing what happened before it.
async function command(path, params) {
  const { ok, data } = await post(path, params);
  if (!ok) note('<!> ' + data.error);
  else if (data.type === 'status') showStatus(data);
  return ok;
}

async function openModule(id) {
  const { ok, data } = await get(id === null ? 'api/network' : 'api/network?module=' + id);
  if (!ok) return note('<!> ' + data.error);
  const network = expandNetwork(data);
  shownModule = network;
  view.show(network);
  objectTree.show(network);
  discovery.show();
  $('up').disabled = network.parent === null;
  $('network-summary').textContent = `${network.network}: ${network.modules.length} modules, ${network.links.length} links`;
  if (live) refreshScheduled();
}

async function find(text) {
  const { ok, data } = await get('api/find?path=' + encodeURIComponent(text));
  if (!ok) return note('<!> ' + data.error);
  if (data.view !== shownModule.id) await openModule(data.view);
  view.centreOn(data.path);
  inspector.module(data.id);
}

async function quit() {
  quitting = true;
  enableControls();
  await command('api/quit');
  // The log stays, so that the closing output of the run can be read.
  document.body.classList.add('quit');
  $('quit-note').hidden = false;
}

const SHORTCUTS = { F4: 'step', F5: 'run', F6: 'fast', F7: 'express', F8: 'stop', F9: 'restart', '+': 'zoom-in', '-': 'zoom-out' };
const ZOOM_STEP = 1.5;

function bindControls() {
  $('setup').onclick = () => runSetUp.open();
  $('restart').onclick = (event) => restart(event.shiftKey);
  $('step').onclick = () => command('api/step');
  $('run').onclick = () => command('api/run', { mode: 'run' });
  $('fast').onclick = () => command('api/run', { mode: 'fast' });
  $('express').onclick = () => { view.clearMessages(); command('api/run', { mode: 'express' }); };
  $('stop').onclick = () => command('api/stop');
  $('run-until').onclick = () => command('api/run', { mode: 'fast', untilTime: $('until-time').value, untilEvent: $('until-event').value });
  $('delay').oninput = () => { $('delay-value').textContent = $('delay').value + ' ms'; };
  $('delay').onchange = () => command('api/delay', { ms: $('delay').value });
  $('fit').onclick = () => view.fit();
  $('zoom-in').onclick = () => view.zoomBy(ZOOM_STEP);
  $('zoom-out').onclick = () => view.zoomBy(1 / ZOOM_STEP);
  $('discovery-toggle').onclick = () => discovery.toggle();
  $('objects-toggle').onclick = () => objectTree.toggle();
  $('up').onclick = () => openModule(shownModule.parent);
  $('find').onkeydown = (event) => { if (event.key === 'Enter' && $('find').value.trim()) find($('find').value.trim()); };
  $('quit').onclick = quit;
  addEventListener('keydown', (event) => {
    const id = SHORTCUTS[event.key];
    // Keys typed into a field are the field's.
    if (!id || runSetUp.isOpen() || (event.target.matches('input, select') && !event.key.startsWith('F'))) return;
    event.preventDefault();
    // With Shift, a key does what a Shift-click on its button does.
    if (!$(id).disabled) $(id).dispatchEvent(new MouseEvent('click', { shiftKey: event.shiftKey }));
  });
}

bindControls();
enableControls();
await openModule(null);
inspectorWindows.reopen(log);
followStream(handleRecords);
