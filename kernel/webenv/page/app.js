// The page: loads the network, follows the run's stream and sends the
// user's commands.
import { get, post } from './api.js';
import { Inspector } from './inspector.js';
import { LogPane } from './logpane.js';
import { NetworkView } from './netview.js';

const $ = (id) => document.getElementById(id);
const BUBBLE_MS = 2500;

const inspector = new Inspector($('inspector'), (shown) => view.select(shown.kind === 'module' ? shown.id : null));
const view = new NetworkView($('network-view'), { onModule: (id) => inspector.module(id), onMessage: (id) => inspector.message(id) });
const log = new LogPane($('log'), $('log-module'), $('log-level'), $('log-banners'));
let live = false;
let state = 'stopped';
let bubbles = [];  // {shown, shownAt}: what view.bubble() returned, and when

function animationTime() { return state === 'running' ? Math.min(Number($('delay').value), 600) : 500; }

function showStatus(s) {
  const was = state;
  state = s.state;
  $('event-number').textContent = s.n;
  $('sim-time').textContent = s.t;
  $('events-per-second').textContent = Math.round(s.eventsPerSecond || 0);
  $('run-state').textContent = s.state + (s.reason ? ': ' + s.reason : '');
  const stopped = !['running', 'fast', 'express', 'step'].includes(state);
  if (stopped && (was !== state || live)) { refreshScheduled(); inspector.refresh(); }
  if (state === 'finished' && was !== 'finished') log.note('<!> ' + s.reason);
}

function showError(record) {
  const banner = $('error');
  banner.hidden = false;
  banner.textContent = 'Error: ' + record.message + (record.modulePath ? '  (in ' + record.modulePath + ')' : '');
  banner.dataset.modulePath = record.modulePath || '';
  if (record.module !== null) {
    view.markFailed(record.module);
    banner.onclick = () => inspector.module(record.module);
  }
  log.note('<!> Error: ' + record.message);
}

function expireBubbles(force) {
  const now = performance.now();
  bubbles = bubbles.filter((b) => {
    const done = force || now - b.shownAt > BUBBLE_MS;
    if (done) b.shown.remove();
    return !done;
  });
}

function onEvent(record) {
  view.highlight(record.module);
  view.delivered(record.messageId);
  if (state === 'running') expireBubbles(false); else expireBubbles(true);
  log.banner(record);
}

const handlers = {
  event: onEvent,
  log: (r) => log.line(r),
  send: (r) => { if (live) view.send(r, animationTime(), state !== 'fast'); },
  bubble: (r) => {
    if (!live) return;
    const shown = view.bubble(r.module, r.modulePath, r.text);
    if (shown) bubbles.push({ shown, shownAt: performance.now() });
  },
  status: showStatus,
  error: showError,
  live: () => { live = true; refreshScheduled(); },
  missed: () => log.note('(older records were dropped)'),
};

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
    li.addEventListener('click', () => inspector.message(e.id));
    list.appendChild(li);
  }
}

async function command(path, params) {
  const { ok, data } = await post(path, params);
  if (!ok) log.note('<!> ' + data.error);
}

function bindControls() {
  $('step').onclick = () => command('api/step');
  $('run').onclick = () => command('api/run', { mode: 'run' });
  $('fast').onclick = () => command('api/run', { mode: 'fast' });
  $('express').onclick = () => { view.clearMessages(); command('api/run', { mode: 'express' }); };
  $('stop').onclick = () => command('api/stop');
  $('run-until').onclick = () => command('api/run', { mode: 'fast', untilTime: $('until-time').value, untilEvent: $('until-event').value });
  $('delay').onchange = () => command('api/delay', { ms: $('delay').value });
  $('fit').onclick = () => view.fit();
  $('find').onkeydown = (event) => {
    if (event.key !== 'Enter') return;
    const id = view.find($('find').value.trim());
    if (id === null) log.note('<!> no module matches ' + $('find').value);
    else inspector.module(id);
  };
  $('quit').onclick = async () => {
    await command('api/quit');
    stream.close();
    document.body.replaceChildren(Object.assign(document.createElement('p'), { id: 'quit-note', textContent: 'The simulation has ended; you can close this page.' }));
  };
}

const { data: network } = await get('api/network');
view.show(network);
bindControls();
$('network-summary').textContent = `${network.network}: ${network.modules.length} modules, ${network.links.length} links`;
const stream = new EventSource('api/stream');
stream.onmessage = (message) => {
  for (const record of JSON.parse(message.data)) {
    const handler = handlers[record.type];
    if (handler) handler(record);
  }
};
stream.onerror = () => { if (stream.readyState === EventSource.CLOSED) log.note('<!> the connection to the simulation is closed'); };
