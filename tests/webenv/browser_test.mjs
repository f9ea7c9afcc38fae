// The page in a real browser, on several networks.
// The demonstration network: Fit fills the canvas; step to the first
// registration and see its bubble over the node (and fade) and its lines
// in the log, which keeps following new lines across its filters; find a
// module and click its neighbour on the canvas to inspect it; inspect and
// edit a notification in flight; a query kept in an inspector window is
// said to be gone once delivered; reload and see the messages in flight
// again; several tabs follow the same run; however long the status grows,
// the toolbar keeps its height, and the view its zoom and place to the run's end;
// an animated run to the end shows the entities' final counts in the log,
// as the command-line environment prints them. An animated run from the
// start draws the query's road in the discovery view, and so does the run
// made in Express, in a page that connects after it too. A compound module is opened and
// find reaches inside it; at 700 x 500 every control stays in reach. On
// the small networks, a restart mid-run logs what a fresh page showed, in
// two tabs, and another configuration chosen in the set-up dialog shows
// its network; a configuration whose network fails to build leaves no run
// and the choice offered again. F9 and Shift+F9 (or Shift-click) restart
// concluding the run shown or not; a run past the first thousand is set up
// by its number; a configuration reads the NED files of its own ned-path as
// they are then, one that fails to parse told by file and line. The earlier program runs animated,
// restarts mid-run and quits mid-run, showing the run's closing output. The scalable network at a thousand nodes: it loads,
// fits, zooms, pans, moves by its minimap, steps and runs fast to its final
// count; at ten thousand, the time it takes to load is reported, Stop
// takes effect during Fast, and Express runs to the end. The server
// refuses requests without the token or from another site, and no page
// logs an error to its console.
// Usage: node browser_test.mjs <program> <earlier program> <networks folder> <screenshot.png>
// Exits 77 (skipped) when no Chromium is found (CHROMIUM, or chromium on PATH).
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import assert from 'node:assert/strict';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { endPrograms, findChromium, launchOptions, startWebenv } from './webenvdriver.mjs';
import { expandNetwork } from '../../kernel/webenv/page/networkdescription.js';

const RADIUS = 12;  // of a module drawn at scale 1

const [program, earlierProgram, networks, screenshot] = process.argv.slice(2);
const DEMO = { program, cwd: path.join(networks, 'demo'), args: ['-n', '..'] };
const THOUSAND = { program, cwd: path.join(networks, 'scalable'), args: ['-n', '..', '-c', 'Nodes1k'] };
const SMALL = { program, cwd: path.join(networks, 'small'), args: ['-n', '..'] };
const COMPOUND = { program, cwd: path.join(networks, 'small'), args: ['-n', '..', '-c', 'RoutingEntry'] };
const TEN_THOUSAND = { program, cwd: path.join(networks, 'scalable'), args: ['-n', '..', '-c', 'Nodes10k'] };
const EARLIER = { program: earlierProgram, cwd: path.join(networks, 'earlier', 'demo'), args: ['-n', '../..'] };
const FINAL_COUNT = 'The number of requested Resources are found is: ';
const RUN_TIMEOUT = 120000;

function expectedFinalLines(network) {
  const out = execFileSync(network.program, ['-u', 'Cmdenv', ...network.args, '--cmdenv-express-mode=false'],
    { cwd: network.cwd, encoding: 'utf8', maxBuffer: 1 << 28 });
  const lines = out.split('\n').filter((l) => l.includes(FINAL_COUNT)).map((l) => l.slice(l.indexOf(FINAL_COUNT)).trim());
  assert.ok(lines.length > 0, 'the command-line run prints final counts');
  return lines;
}

async function checkRefusals(url) {
  const { origin, pathname } = new URL(url);
  const cases = [
    { name: 'no token', target: origin + '/api/status', headers: {} },
    { name: 'a wrong token', target: origin + '/' + 'f'.repeat(64) + '/api/status', headers: {} },
    { name: 'another site', target: url + 'api/status', headers: { Origin: 'http://attacker.example' } },
  ];
  for (const c of cases) {
    const response = await fetch(c.target, { headers: c.headers });
    assert.equal(response.status, 403, c.name);
  }
  const own = await fetch(origin + pathname + 'api/status');
  assert.equal(own.status, 200, 'with the token');
}

async function stepUntil(page, condition, limit) {
  for (let i = 0; i < limit; i++) {
    if (await condition()) return;
    const before = await page.textContent('#event-number');
    await page.click('#step');
    await page.waitForFunction((n) => document.getElementById('event-number').textContent !== n &&
      document.getElementById('run-state').textContent.startsWith('stopped'), before);
  }
  throw new Error('condition not reached within ' + limit + ' steps');
}

const nextFrame = (page) => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));

// The box around everything drawn on the canvas, in canvas pixels.
async function drawnBox(page) {
  await nextFrame(page);
  return page.evaluate(() => {
    const canvas = document.getElementById('network');
    const { width, height } = canvas;
    const pixels = canvas.getContext('2d').getImageData(0, 0, width, height).data;
    const box = { left: width, right: -1, top: height, bottom: -1, width, height, filled: 0 };
    for (let y = 0; y < height; y++) {
      for (let x = 0; x < width; x++) {
        if (pixels[4 * (y * width + x) + 3] === 0) continue;
        box.filled++;
        box.left = Math.min(box.left, x); box.right = Math.max(box.right, x);
        box.top = Math.min(box.top, y); box.bottom = Math.max(box.bottom, y);
      }
    }
    return box;
  });
}

async function checkFitFillsTheCanvas(page) {
  await page.click('#fit');
  const box = await drawnBox(page);
  assert.ok(box.right > box.left && box.bottom > box.top, 'the network is drawn');
  const across = (box.right - box.left) / box.width, down = (box.bottom - box.top) / box.height;
  assert.ok(across > 0.8 || down > 0.8, `the network fills the canvas one way (${across.toFixed(2)} across, ${down.toFixed(2)} down)`);
  assert.ok(box.left >= 0 && box.top >= 0 && box.right < box.width && box.bottom < box.height, 'and fits in it');
  return box;
}

// Errors a page logs to its console, beside the answers that refuse what
// the test asks on purpose (a bad field value, a message already delivered,
// a run that has ended): a refused icon, a broken connection, a script error.
const consoleErrors = [];
const REFUSED_ON_PURPOSE = /the server responded with a status of (404|409|422)/;

async function openPage(browser, url, viewport = { width: 1400, height: 900 }) {
  const page = await browser.newPage({ viewport });
  page.setDefaultTimeout(30000);
  page.on('pageerror', (e) => { throw e; });
  page.on('console', (m) => { if (m.type() === 'error' && !REFUSED_ON_PURPOSE.test(m.text())) consoleErrors.push(`${url}: ${m.text()}`); });
  await page.goto(url);
  const network = expandNetwork(await (await fetch(url + 'api/network')).json());
  await page.waitForFunction((n) => document.getElementById('network-summary').textContent.includes(n + ' modules'), network.modules.length);
  return { page, network };
}

async function isInside(inner, outer) {
  const a = await inner.boundingBox(), b = await outer.boundingBox();
  return a.y >= b.y && a.y + a.height <= b.y + b.height && a.x >= b.x;
}

async function checkBubbleOverNode(page) {
  await stepUntil(page, async () => (await page.locator('.bubble').count()) > 0, 300);
  const bubble = page.locator('.bubble').first();
  const modulePath = await bubble.getAttribute('data-module-path');
  const text = (await bubble.textContent()).trim();
  assert.equal(await page.getAttribute('#current-mark', 'data-path'), modulePath, 'the bubble is over the module of the event');
  const registration = page.locator('.log-line', { hasText: ' is ' + text }).last();
  assert.ok(await registration.count() > 0, `the feature type "${text}" is one an entity drew`);
  const n = await page.textContent('#event-number');
  await page.waitForFunction((b) => [...document.querySelectorAll('.log-line.banner')].some((l) => l.textContent.startsWith(b)), `** Event #${n} `);
  const banner = page.locator('.log-line.banner', { hasText: `** Event #${n} ` }).last();
  assert.ok(await isInside(banner, page.locator('#log')), 'the log pane shows the banner of the current event');
  const node = await page.locator('#current-mark').boundingBox();
  const box = await bubble.boundingBox();
  assert.ok(Math.abs(box.x + box.width / 2 - (node.x + node.width / 2)) < 2, 'the bubble is centred over its node');
  assert.ok(box.y + box.height <= node.y, 'the bubble is above its node');
}

function discoveryInFlight(page) { return page.locator('circle.message[data-class="discoveryMessage"]'); }

async function checkMessageInspector(page) {
  await stepUntil(page, async () => (await discoveryInFlight(page).count()) > 0, 300);
  await page.click('#fit');  // the dot may be anywhere on its link
  await discoveryInFlight(page).last().click();  // the one drawn on top
  const input = page.locator('tr[data-field="hopCount"] input');
  await input.waitFor();
  const hopCount = Number(await input.inputValue());
  assert.ok(Number.isInteger(hopCount), 'hopCount reads as a whole number');
  assert.ok(await page.locator('#inspector td.base').count() > 0, 'base fields are listed too');
  const returnPath = page.locator('#inspector tr[data-field="gateVector"] ol.items');
  assert.equal(await returnPath.count(), 1, 'the return path is listed item by item');
  const gates = await returnPath.locator('li').allTextContents();
  assert.ok(gates.every((g) => /^Demo\.\w+\[\d+\]\.\w+\$o\[\d+\]$/.test(g)), `the return path's items are output gates: ${gates}`);
  await input.fill('many');
  await input.press('Enter');
  await page.waitForFunction(() => document.getElementById('field-error')?.textContent.length > 0);
  assert.equal(Number(await page.locator('tr[data-field="hopCount"] input').inputValue()), hopCount, 'bad text changes nothing');
  await page.locator('tr[data-field="hopCount"] input').fill(String(hopCount + 4));
  await page.locator('tr[data-field="hopCount"] input').press('Enter');
  await page.waitForFunction((v) => document.querySelector('tr[data-field="hopCount"] input')?.value === v &&
    document.getElementById('field-error').textContent === '', String(hopCount + 4));
}

// Find centres a module at its natural size, so its neighbour lies at their
// distance in the network's own coordinates; clicking there inspects it.
async function checkModuleInspector(page, network) {
  const [found, neighbour] = ['Demo.cse[0]', 'Demo.cse[1]'].map((p) => network.modules.find((m) => m.path === p));
  await page.fill('#find', found.path);
  await page.press('#find', 'Enter');
  await page.waitForFunction((p) => document.getElementById('inspector-title')?.textContent === p, found.path);
  const canvas = await page.locator('#network').boundingBox();
  await page.mouse.click(canvas.x + canvas.width / 2 + neighbour.x - found.x, canvas.y + canvas.height / 2 + neighbour.y - found.y);
  await page.waitForFunction((p) => document.getElementById('inspector-title')?.textContent === p, neighbour.path);
  await page.locator('#watches tr[data-watch="notif"]').waitFor();
  assert.equal(await page.getAttribute('#selected-mark', 'data-path'), neighbour.path, 'the inspected module is marked');
}

async function runToTheEnd(page, expected, button) {
  await page.click('#' + button);
  await page.waitForFunction(() => document.getElementById('run-state').textContent.startsWith('finished'), null, { timeout: RUN_TIMEOUT });
  await page.waitForFunction((n) => [...document.querySelectorAll('.log-line')].some((l) => l.textContent.includes(n)), FINAL_COUNT);
  const lines = await page.$$eval('.log-line', (ls, n) => ls.map((l) => l.textContent).filter((t) => t.includes(n)).map((t) => t.trim()), FINAL_COUNT);
  assert.deepEqual(lines, expected, 'the final counts are those of the command-line run');
}

// Bubbles fade as in the desktop GUI, also while the run stands still.
async function checkBubblesFade(page) {
  assert.ok(await page.locator('.bubble').count() > 0, 'a bubble is shown');
  await page.waitForFunction(() => document.querySelectorAll('.bubble').length === 0, null, { timeout: 10000 });
}

// The last line shown is in view: the pane follows the log.
async function lastShownLineInView(page) {
  return page.evaluate(() => {
    const pane = document.getElementById('log');
    const shown = [...pane.querySelectorAll('.log-line:not(.hidden)')];
    const last = shown[shown.length - 1].getBoundingClientRect(), box = pane.getBoundingClientRect();
    return last.bottom <= box.bottom + 1 && last.top >= box.top - 1;
  });
}

async function checkLogFollowsAcrossFilters(page) {
  await page.fill('#log-module', 'cse[3]');
  await page.fill('#log-module', '');
  await page.selectOption('#log-level', '3');
  await page.selectOption('#log-level', '0');
  const before = await page.textContent('#event-number');
  await page.click('#step');
  await page.waitForFunction((n) => document.getElementById('event-number').textContent !== n, before);
  const n = await page.textContent('#event-number');
  await page.waitForFunction((b) => [...document.querySelectorAll('.log-line.banner')].some((l) => l.textContent.startsWith(b)), `** Event #${n} `);
  await nextFrame(page);
  assert.ok(await lastShownLineInView(page), 'after the filters changed, the log still follows new lines');
}

// Scrolled up by the user, the log stays where it is as new lines come;
// scrolled back to its end, it follows them again.
async function checkLogStaysWhereScrolled(page) {
  const step = async () => {
    const before = await page.textContent('#event-number');
    const lines = await page.locator('#log .log-line').count();
    await page.click('#step');
    await page.waitForFunction((n) => document.getElementById('event-number').textContent !== n, before);
    await page.waitForFunction((n) => document.querySelectorAll('#log .log-line').length > n, lines);
    await nextFrame(page);
  };
  const scrollTop = () => page.evaluate(() => document.getElementById('log').scrollTop);
  const box = await page.locator('#log').boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.wheel(0, -300);
  await page.waitForFunction(() => { const log = document.getElementById('log'); return log.scrollTop + log.clientHeight < log.scrollHeight - 100; });
  const scrolled = await scrollTop();
  await step();
  assert.equal(await scrollTop(), scrolled, 'scrolled up, the log stays where it is');
  assert.ok(!await lastShownLineInView(page), 'and does not show the new lines');
  const atEnd = () => page.evaluate(() => { const log = document.getElementById('log'); return log.scrollTop + log.clientHeight >= log.scrollHeight - 4; });
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);  // Step's click moved it away
  for (let i = 0; !await atEnd(); i++) {
    assert.ok(i < 20, 'the log scrolls to its end');
    await page.mouse.wheel(0, 2000);
    await page.waitForTimeout(100);
  }
  await step();
  assert.ok(await lastShownLineInView(page), 'scrolled back to its end, the log follows new lines again');
}

async function inFlightCount(url) {
  const { events } = await (await fetch(url + 'api/events')).json();
  return events.filter((e) => e.inFlight).length;
}

// Messages sent before the page (re)connected are drawn from the list of
// scheduled events.
async function checkReloadDrawsMessagesInFlight(page, url) {
  const expected = await inFlightCount(url);
  assert.ok(expected > 0, 'messages are in flight');
  assert.equal(await page.locator('circle.message').count(), expected, 'each message in flight has its dot');
  await page.reload();
  await page.waitForFunction((n) => document.querySelectorAll('circle.message').length === n, expected);
}

// "Keep" leaves what the inspector shows open in a window of its own: with
// two kept, three modules are seen at once; the windows stay as the main
// inspector moves on, are read again after a step, and close.
async function checkInspectorWindows(page) {
  const windows = page.locator('.inspector-window');
  const keep = async (path) => {
    await page.fill('#find', path);
    await page.press('#find', 'Enter');
    await page.waitForFunction((p) => document.getElementById('inspector-title')?.textContent === p, path);
    await page.click('#inspector .inspector-keep');
  };
  await keep('Demo.cse[1]');
  await keep('Demo.cse[2]');
  await page.fill('#find', 'Demo.cse[3]');
  await page.press('#find', 'Enter');
  await page.waitForFunction(() => document.getElementById('inspector-title')?.textContent === 'Demo.cse[3]');
  await page.waitForFunction(() => document.querySelectorAll('.inspector-window .watches tr[data-watch="notif"]').length === 2);
  assert.deepEqual(await windows.locator('.inspector-title').allTextContents(), ['Demo.cse[1]', 'Demo.cse[2]'], 'the kept modules stay shown');
  const stepped = await page.textContent('#event-number');
  await page.click('#step');
  await page.waitForFunction((n) => document.getElementById('event-number').textContent !== n, stepped);
  await page.waitForFunction(() => document.querySelectorAll('.inspector-window .watches tr[data-watch="notif"]').length === 2);
  await windows.first().locator('.inspector-window-close').click();
  assert.deepEqual(await windows.locator('.inspector-title').allTextContents(), ['Demo.cse[2]'], 'a closed window goes');
  await windows.first().locator('.inspector-window-close').click();
  assert.equal(await windows.count(), 0);
}

// A module's log view: its lines are the log pane's lines of that module,
// with the banners of the events that came to it, and it follows the run;
// its own filters and Save act on its lines alone; a reload opens it
// again where it was moved to, with the same lines.
async function moduleLogView(browser) {
  const webenv = startWebenv(DEMO);
  const { page } = await openPage(browser, await webenv.url);
  const path = 'Demo.cse[1]';
  const texts = (selector) => page.$$eval(selector, (ls, p) => ls.filter((l) => l.dataset.level !== '-1' &&
    (l.dataset.modulePath === p || l.dataset.modulePath.startsWith(p + '.'))).map((l) => l.textContent), path);
  const logged = () => texts('#log .log-line');
  const ownEvents = page.locator('#log .log-line.banner', { hasText: `   ${path} (` });
  await stepUntil(page, async () => (await ownEvents.count()) > 0, 100);
  await page.fill('#find', path);
  await page.press('#find', 'Enter');
  await page.waitForFunction((p) => document.getElementById('inspector-title')?.textContent === p, path);
  await page.click('#inspector .inspector-log');
  const window = page.locator('.inspector-window', { hasText: 'log of ' + path });
  const compare = async (what) => {
    const expected = await logged();
    await page.waitForFunction((n) => document.querySelectorAll('.module-log-lines .log-line:not(.banner)').length >= n, expected.length);
    assert.deepEqual(await texts('.module-log-lines .log-line'), expected, what);
    const banners = await window.locator('.log-line.banner').allTextContents();
    const own = await ownEvents.allTextContents();
    assert.ok(own.length > 0 && own.every((b) => banners.includes(b)), 'the banners of its events are shown');
    return expected.length;
  };
  const before = await compare('the view shows the lines the module wrote so far');
  await stepUntil(page, async () => (await logged()).length > before, 100);
  const following = await compare('the view follows the run');
  assert.ok(following > before);
  await checkModuleLogFilters(page, window);
  const bar = await window.locator('.inspector-window-bar').boundingBox();
  await page.mouse.move(bar.x + 60, bar.y + bar.height / 2);
  await page.mouse.down();
  await page.mouse.move(bar.x + 130, bar.y + bar.height / 2 + 50, { steps: 4 });
  await page.mouse.up();
  const moved = await window.boundingBox();
  const kept = await keepMovedInspector(page, 'Demo.cse[2]');
  const last = (await window.locator('.module-log-lines .log-line').allTextContents()).filter((t) => !t.startsWith('** Event')).at(-1);
  await window.locator('.log-search').fill(last);
  const filters = await logViewFilters(window);
  await page.reload();
  await window.waitFor();
  // The log pane shows again what it showed before (the run stands still).
  for (let waited = 0; (await logged()).length < following; waited += 100) {
    assert.ok(waited < 30000, 'the log pane shows the run so far after a reload');
    await page.waitForTimeout(100);
  }
  assert.equal(await compare('after a reload the view shows the same lines'), following);
  assert.deepEqual(await window.boundingBox(), moved, 'the view opens again where it was moved to');
  await checkWindowsComeBack(page, window, kept, filters);
  await window.locator('.inspector-window-close').click();
  await page.reload();
  await page.waitForFunction(() => document.getElementById('network-summary').textContent.includes(' modules'));
  assert.equal(await page.locator('.inspector-window').count(), 0, 'a closed view stays closed after a reload');
  await quit(page, webenv);
}

// A module kept in an inspector window moved from where it opened.
async function keepMovedInspector(page, path) {
  await page.fill('#find', path);
  await page.press('#find', 'Enter');
  await page.waitForFunction((p) => document.getElementById('inspector-title')?.textContent === p, path);
  await page.click('#inspector .inspector-keep');
  const window = page.locator('.inspector-window', { has: page.locator('.inspector-title', { hasText: path }) });
  const bar = await window.locator('.inspector-window-bar').boundingBox();
  await page.mouse.move(bar.x + 40, bar.y + bar.height / 2);
  await page.mouse.down();
  await page.mouse.move(bar.x + 240, bar.y + bar.height / 2 + 30, { steps: 4 });
  await page.mouse.up();
  return { window, box: await window.boundingBox(), path };
}

async function logViewFilters(window) {
  return {
    module: await window.locator('.log-module').inputValue(),
    level: await window.locator('.log-level').inputValue(),
    banners: await window.locator('.log-banners').isChecked(),
    search: await window.locator('.log-search').inputValue(),
  };
}

// After a reload the kept inspector window is back where it was moved to,
// showing its module, and the log view has its filters as they were, its
// lines filtered by them; cleared, the view shows every line again.
async function checkWindowsComeBack(page, logView, kept, filters) {
  await kept.window.locator('.watches').waitFor();
  assert.deepEqual(await kept.window.boundingBox(), kept.box, 'the kept inspector opens again where it was moved to');
  assert.equal(await kept.window.locator('.inspector-title').textContent(), kept.path);
  assert.deepEqual(await logViewFilters(logView), filters, 'the log view keeps its filters across a reload');
  const shown = await logView.locator('.module-log-lines .log-line:not(.hidden)').allTextContents();
  assert.ok(shown.length > 0 && shown.every((t) => t.toLowerCase().includes(filters.search.toLowerCase())), `the view shows only its lines with "${filters.search}": ${shown}`);
  assert.ok(shown.length < await logView.locator('.module-log-lines .log-line').count(), 'and hides the others');
  await logView.locator('.log-search').fill('');
  await kept.window.locator('.inspector-window-close').click();
}

// A log view's own filters hide its lines and none of the log pane's;
// its Save writes all its lines.
async function checkModuleLogFilters(page, window) {
  const lines = window.locator('.module-log-lines .log-line');
  const hiddenInLog = () => page.locator('#log .log-line.hidden').count();
  const hiddenBefore = await hiddenInLog();
  const last = (await lines.allTextContents()).filter((t) => !t.startsWith('** Event')).at(-1);
  await window.locator('.log-search').fill(last);
  await window.locator('.log-banners').uncheck();
  const shown = await window.locator('.module-log-lines .log-line:not(.hidden)').allTextContents();
  assert.ok(shown.length > 0 && shown.every((t) => t.includes(last)), `the view's search shows only its lines with "${last}": ${shown}`);
  assert.ok(shown.length < await lines.count(), 'and hides the others');
  assert.equal(await hiddenInLog(), hiddenBefore, "the view's filters leave the log pane's lines");
  await window.locator('.log-search').fill('');
  await window.locator('.log-banners').check();
  assert.equal(await window.locator('.module-log-lines .log-line.hidden').count(), 0, 'with its filters cleared the view shows every line');
  const saved = await downloadedText(page, () => window.locator('.log-save').click());
  assert.equal(saved, (await lines.allTextContents()).join('\n') + '\n', "the view's Save writes its lines");
}

// A kept window follows the run: the message the inspector shows (the
// query of the screenshot), kept in a window, shows its fields until it is
// delivered and then says it is gone.
async function checkInspectorWindowFollowsTheRun(page, url) {
  const id = Number((await page.textContent('#inspector-title')).match(/id=(\d+)$/)[1]);
  await page.click('#inspector .inspector-keep');
  const window = page.locator('.inspector-window', { hasText: `message ${id}` });
  await window.locator('tr[data-field="hopCount"]').waitFor();
  await stepUntil(page, async () => !(await (await fetch(url + 'api/events')).json()).events.some((e) => e.id === id), 100);
  await window.locator('.field-error', { hasText: 'the message is no longer scheduled' }).waitFor();
  assert.equal(await window.locator('tr[data-field="hopCount"]').count(), 0, 'its fields are gone');
  await window.locator('.inspector-window-close').click();
}

// A message on its way over a link with a delay is drawn at the share of
// its way (from the rim of one module to the other's) that the simulation
// time has covered of the delay: one sent at this moment at its start, one
// that arrives at this moment (its event still to come) at its end.
async function checkMessagesMoveWithSimulationTime(page, url, network) {
  let now = 0, chosen = [];
  const share = (e) => (now - Number(e.sendTime)) / (Number(e.arrivalTime) - Number(e.sendTime));
  await stepUntil(page, async () => {
    now = Number(await page.textContent('#sim-time'));
    const { events } = await (await fetch(url + 'api/events')).json();
    const travelling = events.filter((e) => e.inFlight && Number(e.arrivalTime) > Number(e.sendTime));
    chosen = [travelling.find((e) => share(e) === 0), travelling.find((e) => share(e) === 1)];
    return chosen.every((e) => e !== undefined);
  }, 300);
  for (const message of chosen) {
    const [a, b] = [message.fromPath, message.modulePath].map((p) => network.modules.find((m) => m.path === p));
    const rim = RADIUS / Math.hypot(b.x - a.x, b.y - a.y), along = rim + (1 - 2 * rim) * share(message);
    const expected = { x: a.x + (b.x - a.x) * along, y: a.y + (b.y - a.y) * along };
    const dot = page.locator(`circle.message[data-message-id="${message.id}"]`);
    await page.waitForFunction(({ id, x, y }) => {
      const d = document.querySelector(`circle.message[data-message-id="${id}"]`);
      return d && Math.hypot(Number(d.getAttribute('cx')) - x, Number(d.getAttribute('cy')) - y) < 1;
    }, { id: message.id, ...expected }, { timeout: 5000 }).catch(async () => {
      assert.fail(`message ${message.id} at ${share(message)} of its way at t=${now} is drawn at (${await dot.getAttribute('cx')}, ` +
        `${await dot.getAttribute('cy')}), not at (${expected.x.toFixed(1)}, ${expected.y.toFixed(1)})`);
    });
  }
}

// Pages of the same run share one stream, so that more of them than the
// browser opens connections to one server all follow it.
async function checkSeveralTabs(browser, page, url) {
  const tabs = [];
  for (let i = 0; i < 8; i++) tabs.push((await openPage(browser, url)).page);
  const before = await page.textContent('#event-number');
  await page.click('#step');
  for (const tab of tabs) {
    await tab.waitForFunction((n) => document.getElementById('event-number').textContent !== n &&
      document.getElementById('run-state').textContent === 'stopped', before);
  }
  assert.equal(await tabs[7].textContent('#event-number'), await page.textContent('#event-number'), 'every tab shows the same event');
  for (const tab of tabs) await tab.close();
}

async function viewTransform(page) {
  await nextFrame(page);
  return page.getAttribute('#world', 'transform');
}

async function viewScale(page) { return Number((await viewTransform(page)).match(/scale\(([^)]+)\)/)[1]); }

async function zoomIn(page) {
  const canvas = await page.locator('#network').boundingBox();
  await page.mouse.move(canvas.x + canvas.width / 2, canvas.y + canvas.height / 2);
  for (let i = 0; i < 5; i++) await page.mouse.wheel(0, -300);
  return canvas;
}

// Every control of the toolbar and the view bar is on screen and is the
// element found at its own centre.
async function checkSmallWindow(browser, url) {
  const { page } = await openPage(browser, url, { width: 700, height: 500 });
  for (const id of ['setup', 'restart', 'step', 'run', 'fast', 'express', 'stop', 'run-until', 'zoom-in', 'zoom-out', 'fit', 'objects-toggle', 'discovery-toggle', 'quit', 'find']) {
    const box = await page.locator('#' + id).boundingBox();
    assert.ok(box && box.x >= 0 && box.y >= 0 && box.x + box.width <= 700 && box.y + box.height <= 500, `#${id} is on screen at 700 x 500`);
    const hit = await page.evaluate(([x, y]) => document.elementFromPoint(x, y)?.id, [box.x + box.width / 2, box.y + box.height / 2]);
    assert.equal(hit, id, `#${id} is not covered at 700 x 500`);
  }
  const canvas = await page.locator('#network').boundingBox();
  assert.ok(canvas.width >= 250 && canvas.height >= 150, `the network keeps room at 700 x 500 (${canvas.width} x ${canvas.height})`);
  await page.close();
}

const toolbarHeight = (page) => page.evaluate(() => document.getElementById('toolbar').getBoundingClientRect().height);

// A status as long as a run can make it (millions of events per second,
// a long time, a deep module next) leaves the toolbar's height, and with
// it the canvas below, as it was; the status is cut short, and the next
// status shown holds each line's whole text in its title.
async function checkToolbarKeepsItsHeight(page) {
  const height = await toolbarHeight(page), transform = await viewTransform(page);
  await page.evaluate(() => {
    const set = (id, text) => { document.getElementById(id).textContent = text; };
    set('events-per-second', '12345678');
    set('sim-time', '123456.789012345678');
    set('simsec-per-second', '1.23e+06');
    set('next-event', 't=123456.789012345678 Demo.cse[123].ae[45].somethingLonger');
  });
  assert.equal(await toolbarHeight(page), height, 'the toolbar keeps its height as the status grows');
  assert.equal(await viewTransform(page), transform, 'the view keeps its place as the status grows');
  return height;
}

async function checkStatusTitles(page) {
  const lines = await page.$$eval('#toolbar .status-line', (ls) => ls.map((l) => ({ text: l.textContent, title: l.title })));
  assert.equal(lines.length, 2, 'the status has two lines');
  for (const line of lines) assert.equal(line.title, line.text, "a status line's title holds its whole text");
}

// The zoom buttons zoom about the centre, and only so far.
async function checkZoomButtons(page) {
  const scale = () => viewScale(page);
  const fitted = await scale();
  await page.click('#zoom-in');
  assert.ok(await scale() > fitted, 'zoom in');
  for (let i = 0; i < 40; i++) await page.click('#zoom-out');
  const least = await scale();
  await page.click('#zoom-out');
  assert.ok(least > 0 && await scale() === least, `zooming out stops at a limit (${least})`);
  await page.click('#fit');
}

// A click on the minimap brings that part of the network into view.
async function checkMinimap(page) {
  const minimap = page.locator('#minimap');
  assert.ok(await minimap.isVisible(), 'a large network has a minimap');
  for (let i = 0; i < 5; i++) await page.mouse.wheel(0, -300);
  const before = await viewTransform(page);
  const box = await minimap.boundingBox();
  await page.mouse.click(box.x + box.width * 0.9, box.y + box.height * 0.9);
  assert.notEqual(await viewTransform(page), before, 'the view moved to where the minimap was clicked');
  await page.click('#fit');
}

// The text of the file that click() makes the page hand over.
async function downloadedText(page, click) {
  const [download] = await Promise.all([page.waitForEvent('download'), click()]);
  return new Promise((resolve, reject) => {
    download.createReadStream().then((s) => { let text = ''; s.on('data', (c) => { text += c; }); s.on('end', () => resolve(text)); s.on('error', reject); });
  });
}

// The search shows the lines that hold its text; Save hands over every line kept.
async function checkLogSearchAndSave(page) {
  await page.fill('#log-search', 'waterValve');
  const shown = await page.$$eval('.log-line:not(.hidden)', (ls) => ls.map((l) => l.textContent));
  assert.ok(shown.length > 0 && shown.every((t) => t.toLowerCase().includes('watervalve')), 'the search shows only lines with its text');
  await page.fill('#log-search', '');
  const saved = await downloadedText(page, () => page.click('#log-save'));
  const lines = await page.$$eval('.log-line', (ls) => ls.map((l) => l.textContent));
  assert.equal(saved, lines.join('\n') + '\n', 'Save writes the lines the pane keeps');
}

// Stop takes effect during a fast run: the run stands still where it was, before its end.
async function checkStopDuring(page, button, after) {
  await page.click('#' + button);
  await page.waitForFunction((state) => document.getElementById('run-state').textContent === state, button);
  await page.waitForTimeout(after);
  await page.click('#stop');
  await page.waitForFunction(() => document.getElementById('run-state').textContent !== 'fast' && document.getElementById('run-state').textContent !== 'express');
  assert.equal(await page.textContent('#run-state'), 'stopped', `Stop during ${button}`);
}

// The stream of a run whose log is longer than the page keeps begins with
// a note of the lines it leaves out and then the run's setup record: the
// log keeps the note, and the page does not load the network again.
async function checkLongLogLoadsOnce(page) {
  await page.locator('#log .log-line', { hasText: /^\(\d+ log lines were skipped to keep up with the run\)$/ }).waitFor();
  const loads = await page.evaluate(() => performance.getEntriesByType('resource').filter((r) => r.name.endsWith('api/network')).length);
  assert.equal(loads, 1, 'the page loads the network once');
}

// A long log lays out only the lines in view (so that a new line costs the
// same however many are kept): its first lines are not rendered while it
// follows the end, and are once scrolled to.
async function checkLogLaysOutWhatIsInView(page) {
  const rendered = (which) => page.evaluate((w) => {
    const lines = document.querySelectorAll('#log .log-line');
    return lines[w === 'first' ? 0 : lines.length - 1].checkVisibility({ contentVisibilityAuto: true });
  }, which);
  await page.waitForFunction(() => document.querySelectorAll('#log .log-line').length > 1000);
  await nextFrame(page);
  assert.ok(await lastShownLineInView(page), 'the long log follows its end');
  assert.equal(await rendered('last'), true, 'the lines in view are rendered');
  assert.equal(await rendered('first'), false, 'the first lines, out of view, are not');
  await page.evaluate(() => { document.getElementById('log').scrollTop = 0; });
  await page.waitForFunction(() => document.querySelector('#log .log-line').checkVisibility({ contentVisibilityAuto: true }));
  await page.evaluate(() => { const log = document.getElementById('log'); log.scrollTop = log.scrollHeight; });
  await nextFrame(page);
}

async function tenThousandNodes(browser) {
  const webenv = startWebenv(TEN_THOUSAND);
  const url = await webenv.url;
  const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
  page.setDefaultTimeout(30000);
  const start = performance.now();
  await page.goto(url);
  await page.waitForFunction(() => / modules, /.test(document.getElementById('network-summary').textContent));
  await nextFrame(page);
  console.log(`Nodes10k: loaded and drawn in ${(performance.now() - start).toFixed(0)} ms`);
  await checkLongLogLoadsOnce(page);
  await checkLogLaysOutWhatIsInView(page);
  await checkStopDuring(page, 'fast', 100);
  // Express logs nothing on the way, and the run's end still shows its closing output.
  await page.click('#express');
  await page.waitForFunction(() => document.getElementById('run-state').textContent === 'finished', null, { timeout: RUN_TIMEOUT });
  await page.waitForFunction((n) => [...document.querySelectorAll('.log-line')].some((l) => l.textContent.includes(n)), FINAL_COUNT);
  await quit(page, webenv);
}

// While an animated run goes on, the inspector's watches and the scheduled
// events are read again (about once a second), not only once it stops:
// a node's count of notifications grows as the registrations reach it.
async function checkWatchesFollowARunningRun(page) {
  await page.fill('#find', 'Demo.cse[1]');
  await page.press('#find', 'Enter');
  const notif = '#watches tr[data-watch="notif"] td.value';
  await page.locator(notif).waitFor();
  assert.equal(await page.textContent(notif), '0', 'no notification before the run');
  const scheduled = await page.textContent('#scheduled-list');
  await setDelay(page, 200);
  await page.click('#run');
  await page.waitForFunction(([n, before]) => document.getElementById('run-state').textContent === 'running' &&
    Number(document.querySelector(n).textContent) > 0 && document.getElementById('scheduled-list').textContent !== before, [notif, scheduled]);
}

// The road the discovery view draws: the modules the requests and the
// copies of the query reached, those that dropped a copy, the answers' way
// back and the sequence chart's lifelines and rows; and the queries to choose from.
async function drawnRoad(page) {
  await page.waitForFunction(() => document.querySelectorAll('#road line.road-copy').length > 0);
  return {
    marked: [...new Set(await page.$$eval('#road line.road-copy, #road line.road-request', (ls) => ls.map((l) => l.dataset.to)))].sort(),
    dropped: (await page.$$eval('#road .outcome-dropping', (cs) => cs.map((c) => c.dataset.path))).sort(),
    answers: await page.locator('#road line.road-answer').count(),
    lifelines: await page.$$eval('#sequence .lifeline-name title', (ts) => ts.map((t) => t.textContent)),
    copyRows: await page.locator('#sequence .chart-copy').count(),
    queries: await page.$$eval('#discovery-query option', (os) => os.map((o) => o.textContent)),
  };
}

// The program keeps the latest queries only: when it tells of older ones
// dropped, the view says so, and says nothing while it has them all. (A
// run of more queries than are kept is too long for this test, so the
// page is told of some dropped.)
async function checkDroppedQueriesTold(page) {
  const note = page.locator('#discovery .discovery-dropped');
  assert.ok(await note.isHidden(), 'no note while every query is kept');
  await page.route('**/api/queries', async (route) => {
    const reply = await route.fetch();
    await route.fulfill({ response: reply, json: { ...(await reply.json()), dropped: 7 } });
  });
  const kept = await page.locator('#discovery-query option').count();
  await page.click('#discovery-toggle');
  await page.click('#discovery-toggle');
  await note.waitFor();
  assert.equal(await note.textContent(), `(7 older queries were dropped; the latest ${kept} are kept)`);
  await page.unroute('**/api/queries');
  await page.click('#discovery-toggle');
  await page.click('#discovery-toggle');
  await note.waitFor({ state: 'hidden' });
}

// The query's road, watched from the start of an animated run of the
// demonstration: the nodes the view marks as reached by the requests and
// the copies of the query are those whose log says they took one on or
// answered it from their table, and those that dropped a copy they had
// seen; each is a lifeline of the sequence chart, and the answers' way
// back is drawn beside the copies. The same run made in Express, which
// tells the pages of no send or bubble, shows the same road, in the page
// that ran it and in one that connects after it.
async function discoveryView(browser) {
  const webenv = startWebenv(DEMO);
  const url = await webenv.url;
  const { page } = await openPage(browser, url);
  await checkWatchesFollowARunningRun(page);
  await setDelay(page, 0);
  await page.waitForFunction(() => document.getElementById('run-state').textContent === 'finished', null, { timeout: RUN_TIMEOUT });
  await page.click('#discovery-toggle');
  const watched = await drawnRoad(page);
  const logged = await page.$$eval('.log-line', (ls) => ls.filter((l) => l.textContent.startsWith('The Message is a query') || l.textContent.startsWith('DB Lookup Successful')).map((l) => l.dataset.modulePath));
  assert.deepEqual(watched.marked, [...new Set([...logged, ...watched.dropped])].sort(), `the road reaches the nodes that logged the query or dropped a copy: ${JSON.stringify({ watched, logged: [...new Set(logged)].sort() })}`);
  assert.ok(watched.answers > 0, 'answers travel back');
  for (const p of watched.marked) assert.ok(watched.lifelines.includes(p), `${p} has a lifeline`);
  assert.ok(watched.copyRows >= watched.marked.length - 1, 'a row per copy of the query');
  await checkDroppedQueriesTold(page);

  const linesBefore = (await logLines(page)).length;
  await page.keyboard.press('F9');
  await waitForFreshRun(page, 'Demo: ', linesBefore);
  await page.click('#express');
  await page.waitForFunction(() => document.getElementById('run-state').textContent === 'finished', null, { timeout: RUN_TIMEOUT });
  assert.deepEqual(await drawnRoad(page), watched, 'the road of a query run in Express');
  const { page: later } = await openPage(browser, url);
  await later.click('#discovery-toggle');
  assert.deepEqual(await drawnRoad(later), watched, 'the road of a query made before the page connected');
  await later.close();
  await quit(page, webenv);
}

async function setDelay(page, ms) {
  await page.fill('#delay', String(ms));
  await page.dispatchEvent('#delay', 'change');
}

async function quit(page, webenv) {
  await page.click('#quit');
  assert.equal(await webenv.exited, 0, 'the program ends cleanly after quit');
}

// The picture for the README: the first query on its way, a bubble, the
// query's fields. The query road begins at t=2s.
async function takeScreenshot(page) {
  const before = await page.textContent('#sim-time');
  await page.fill('#until-time', '2');
  await page.click('#run-until');
  await page.waitForFunction((t) => document.getElementById('run-state').textContent.startsWith('stopped') &&
    document.getElementById('sim-time').textContent !== t, before);
  const query = page.locator('circle.message[data-name="QUERY"]');
  await stepUntil(page, async () => (await query.count()) > 0 && (await page.locator('.bubble').count()) > 0, 100);
  await query.first().click();
  await page.locator('tr[data-field="hopCount"]').waitFor();
  await page.fill('#find', '');
  await page.screenshot({ path: screenshot });
}

async function demonstrationNetwork(browser) {
  const expected = expectedFinalLines(DEMO);
  const webenv = startWebenv(DEMO);
  const url = await webenv.url;
  await checkRefusals(url);
  const { page, network } = await openPage(browser, url);
  await checkFitFillsTheCanvas(page);
  await checkBubbleOverNode(page);
  await checkBubblesFade(page);
  await checkLogFollowsAcrossFilters(page);
  await checkLogStaysWhereScrolled(page);
  await checkLogSearchAndSave(page);
  await checkModuleInspector(page, network);
  await checkInspectorWindows(page);
  await checkMessageInspector(page);
  await checkReloadDrawsMessagesInFlight(page, url);
  await checkMessagesMoveWithSimulationTime(page, url, network);
  await checkSeveralTabs(browser, page, url);
  await checkSmallWindow(browser, url);
  await page.click('#fit');
  await takeScreenshot(page);
  await checkInspectorWindowFollowsTheRun(page, url);
  await zoomIn(page);
  const zoomed = await viewTransform(page);
  const toolbar = await checkToolbarKeepsItsHeight(page);
  await setDelay(page, 0);
  await runToTheEnd(page, expected, 'run');
  assert.equal(await toolbarHeight(page), toolbar, 'the final status leaves the toolbar as it was');
  await checkStatusTitles(page);
  assert.equal(await viewTransform(page), zoomed, 'the zoom outlives the end of the run');
  assert.ok(await page.locator('#step').isDisabled() && await page.locator('#run').isDisabled(), 'an ended run cannot be stepped or run');
  await quit(page, webenv);
}

// Where a point of the network lies on the canvas, in CSS pixels from its corner.
async function canvasPointOf(page, point) {
  return page.evaluate((p) => {
    const v = document.getElementById('world').getAttribute('transform').match(/-?[\d.]+(?:e-?\d+)?/g).map(Number);
    return { x: v[0] + p.x * v[2], y: v[1] + p.y * v[2] };
  }, point);
}

// The pixel drawn on the canvas at a point of the network, as [r, g, b, alpha].
async function pixelAt(page, point) {
  await nextFrame(page);
  return page.evaluate((p) => {
    const v = document.getElementById('world').getAttribute('transform').match(/-?[\d.]+(?:e-?\d+)?/g).map(Number);
    const ratio = window.devicePixelRatio || 1;
    const x = Math.round((v[0] + p.x * v[2]) * ratio), y = Math.round((v[1] + p.y * v[2]) * ratio);
    return [...document.getElementById('network').getContext('2d').getImageData(x, y, 1, 1).data];
  }, point);
}

// The colour drawn there, as [r, g, b].
async function colourAt(page, point) { return (await pixelAt(page, point)).slice(0, 3); }

// Modules are drawn as the icons their display strings name: the nodes'
// (i=block/routing) blue box, the compound e's (i=block/group) violet
// boxes; the points looked at lie inside the module's circle too, which
// has the colour of its class instead.
async function checkIcons(page, network) {
  const cases = [
    { path: 'RoutingEntry.cse[0]', at: [-0.6, 0.6], colour: [0x5b, 0x8f, 0xd1] },
    { path: 'RoutingEntry.e', at: [-0.5, 0.5], colour: [0x9c, 0x86, 0xcf] },
  ];
  for (const c of cases) {
    const m = network.modules.find((n) => n.path === c.path);
    const drawn = await colourAt(page, { x: m.x + c.at[0] * RADIUS, y: m.y + c.at[1] * RADIUS });
    assert.ok(drawn.every((v, i) => Math.abs(v - c.colour[i]) <= 16), `${c.path} is drawn as its icon (${drawn} where the icon has ${c.colour})`);
  }
}

// The object tree unfolds the compound e down to a module two levels in,
// lists that module's gates, and the scheduled events; names inspect.
// Branches of the object tree by the name they show.
function objectTreeOf(page) {
  const tree = page.locator('#object-tree');
  const summary = (name) => tree.locator(`summary:has(> .object-name:text-is("${name}"))`);
  return {
    tree, summary,
    unfold: (name) => summary(name).click({ position: { x: 4, y: 6 } }),
    inside: (name) => summary(name).locator('xpath=..'),  // the branch's details
    // A module's own list of gates, unfolded.
    unfoldGates: (name) => summary(name).locator('xpath=..').locator(':scope > ul > li > details > summary', { hasText: /^gates \(\d+\)$/ })
      .click({ position: { x: 4, y: 6 } }),
  };
}

async function checkObjectTree(page) {
  await page.click('#objects-toggle');
  const { tree, unfold, unfoldGates, inside } = objectTreeOf(page);
  await unfold('e');
  await unfold('pad');
  await tree.locator('.object-name:text-is("sink")').click();
  await page.waitForFunction(() => document.getElementById('inspector-title')?.textContent === 'RoutingEntry.e.pad.sink');
  await unfold('sink');
  await unfoldGates('sink');
  await inside('sink').locator('li', { hasText: /^ae\$o\[0\] \u2192 RoutingEntry\.e\.pad\.a\[0\]\.cse\$i$/ }).waitFor();
  await unfold('scheduled events');
  const events = inside('scheduled events').locator('ul > li .object-name');
  await events.first().waitFor();
  await events.first().click();
  await page.waitForFunction(() => document.getElementById('inspector-title')?.textContent.startsWith('('));
  await page.click('#objects-toggle');
}

// The channel inspector shows a connection's way and each connection's
// channel: the siblings' link (a Link both ways, 10 ms) from the object
// tree under the gate it leaves and from a click on the drawn line; the
// plain connection from the padding's gate to its node inside from the tree
// (the padding's branch is open from checkObjectTree).
async function checkChannels(page, network) {
  const linkWays = ['RoutingEntry.cse[0].sibling$o[0] \u2192 RoutingEntry.cse[1].sibling$i[0]',
    'back: RoutingEntry.cse[1].sibling$o[0] \u2192 RoutingEntry.cse[0].sibling$i[0]'];
  const expectLink = async () => {
    await page.waitForFunction(() => document.getElementById('inspector-title')?.textContent === 'connection from RoutingEntry.cse[0].sibling$o[0]');
    const ways = (await page.locator('#inspector h4').allTextContents()).filter((h) => !h.startsWith('Channel'));
    assert.deepEqual(ways, linkWays, 'the way and the way back');
    assert.deepEqual(await page.locator('#inspector .channel-parameters tr[data-parameter="delay"] td.value').allTextContents(), ['0.01s', '0.01s']);
    assert.deepEqual(await page.locator('#inspector .channel tr:has-text("type") td.value').allTextContents(), ['model.Link', 'model.Link']);
  };
  await page.click('#objects-toggle');
  const { unfold, unfoldGates, inside, tree } = objectTreeOf(page);
  await unfold('cse[0]');
  await unfoldGates('cse[0]');
  await unfold('sibling$o[0] \u2192 RoutingEntry.cse[1].sibling$i[0]');
  await tree.locator('.object-name:text-is("channel (model.Link)")').click();
  await expectLink();
  await unfoldGates('pad');
  await unfold('extra$i[0] \u2192 RoutingEntry.e.q[0].cse$o');
  await inside('extra$i[0] \u2192 RoutingEntry.e.q[0].cse$o').locator('.object-name:text-is("plain connection, no channel")').click();
  await page.waitForFunction(() => document.getElementById('inspector-title')?.textContent === 'connection from RoutingEntry.e.pad.extra$i[0]');
  assert.deepEqual(await page.locator('#inspector h4').allTextContents(), ['RoutingEntry.e.pad.extra$i[0] \u2192 RoutingEntry.e.pad.sink.ae$i[46]']);
  assert.equal(await page.locator('#inspector .plain-connection').count(), 1, 'the connection says it has no channel');
  await page.click('#objects-toggle');
  await page.click('#fit');
  const [a, b] = ['RoutingEntry.cse[0]', 'RoutingEntry.cse[1]'].map((p) => network.modules.find((m) => m.path === p));
  const canvas = await page.locator('#network').boundingBox();
  const at = await canvasPointOf(page, { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 });
  await page.mouse.click(canvas.x + at.x, canvas.y + at.y);
  await expectLink();
}

// The module e of this network is a compound one: double-clicking it shows
// its submodules; find reaches one of them from the network's view.
async function compoundModule(browser) {
  const webenv = startWebenv(COMPOUND);
  const url = await webenv.url;
  const { page, network } = await openPage(browser, url);
  const e = network.modules.find((m) => m.path === 'RoutingEntry.e');
  assert.ok(e.submodules > 0, 'e has submodules');
  const canvas = await page.locator('#network').boundingBox();
  const at = await canvasPointOf(page, e);
  await checkIcons(page, network);
  await checkObjectTree(page);
  await checkChannels(page, network);
  await page.mouse.dblclick(canvas.x + at.x, canvas.y + at.y);
  await page.waitForFunction(() => document.getElementById('network-summary').textContent.startsWith('RoutingEntry.e: '));
  assert.ok(!(await page.locator('#up').isDisabled()), 'the way up is open');
  await page.click('#up');
  await page.waitForFunction(() => document.getElementById('network-summary').textContent.startsWith('RoutingEntry: '));
  await page.fill('#find', 'RoutingEntry.e.pad.sink');
  await page.press('#find', 'Enter');
  await page.waitForFunction(() => document.getElementById('inspector-title')?.textContent === 'RoutingEntry.e.pad.sink');
  assert.ok((await page.textContent('#network-summary')).startsWith('RoutingEntry.e.pad: '), 'find opens the module that holds what it found');
  assert.equal(await page.getAttribute('#selected-mark', 'data-path'), 'RoutingEntry.e.pad.sink', 'and marks it');
  await quit(page, webenv);
}

// Icon sizes and shapes from display strings, on a network of modules with
// nothing inside, at Fit (the view's scale is read from the page): a very
// large icon reaches past a normal one's rim, a very small one not as far;
// a box and an oval show their fill (an HSB colour for the oval) and
// outline, the oval leaving the corners of its box empty; overlay icons
// sit in the upper right corner of an icon or a shape, and a range circle
// shows its fill and outline; each label sits just below its drawing; a
// click on the large icon's edge inspects it.
async function iconSizesAndShapes(browser) {
  const folder = mkdtempSync(path.join(tmpdir(), 'webenv-looks-'));
  writeFileSync(path.join(folder, 'Looks.ned'), `module Dot
{
    connections allowunconnected:
}
network Looks
{
    submodules:
        large: Dot { @display("p=100,100;i=block/routing;is=vl"); }
        tiny: Dot { @display("p=250,100;i=block/routing_vs"); }
        box: Dot { @display("p=100,250;b=60,30,rect,#ffcc00,blue,4;i2=no/such,#ff00ff"); }
        ranged: Dot { @display("p=400,100;i=block/routing;i2=status/red;r=60,#ccffcc,green,3"); }
        oval: Dot { @display("p=250,250;b=40,40,oval,@aaff80,black,1"); }
    connections allowunconnected:
}
`);
  writeFileSync(path.join(folder, 'omnetpp.ini'), '[General]\nnetwork = Looks\n');
  const webenv = startWebenv({ program, cwd: folder, args: ['-n', '.'] });
  const { page, network } = await openPage(browser, await webenv.url);
  const at = (name) => network.modules.find((m) => m.path === 'Looks.' + name);
  const near = (drawn, colour) => drawn.slice(0, 3).every((v, i) => Math.abs(v - colour[i]) <= 24);
  const ICON = [0x5b, 0x8f, 0xd1];  // the routing icon's blue (see checkIcons)
  const cases = [
    { name: 'large', at: [-0.6 * 2.5, 0.6 * 2.5], drawn: (p) => near(p, ICON), what: 'its icon 2.5 times as large' },
    { name: 'tiny', at: [-0.6 * 0.4, 0.6 * 0.4], drawn: (p) => near(p, ICON), what: 'its icon near the centre' },
    { name: 'tiny', at: [-0.6, 0.6], drawn: (p) => p[3] === 0, what: 'nothing where a normal icon would reach' },
    { name: 'box', at: [1.2, 0.55], drawn: (p) => near(p, [0xff, 0xcc, 0x00]), what: 'its fill near a corner' },
    { name: 'box', at: [1.5, 0], drawn: (p) => near(p, [0, 0, 0xff]), what: 'its outline at its side' },
    { name: 'box', at: [2, 0], drawn: (p) => p[3] === 0, what: 'nothing beside it' },
    { name: 'oval', at: [0.4, 0.4], drawn: (p) => near(p, [0, 0, 128]), what: 'its fill' },
    { name: 'oval', at: [0.85, 0.85], drawn: (p) => p[3] === 0, what: 'nothing in the corner of its box' },
    { name: 'box', at: [1.1, -0.35], drawn: (p) => near(p, [0xff, 0, 0xff]), what: "its overlay's colour (a name without a picture) in its upper right corner" },
    { name: 'ranged', at: [0.6, -0.6], drawn: (p) => near(p, [0xe0, 0x3b, 0x3b]), what: "the red status light over its icon's upper right corner" },
    { name: 'ranged', at: [40 / RADIUS, 0], drawn: (p) => near(p, [0xcc, 0xff, 0xcc]), what: "its range's fill" },
    { name: 'ranged', at: [60 / RADIUS, 0], drawn: (p) => near(p, [0, 0x80, 0]), what: "its range's outline" },
    { name: 'ranged', at: [0, 66 / RADIUS], drawn: (p) => p[3] === 0, what: 'nothing beyond its range' },
  ];
  for (const c of cases) {
    const m = at(c.name);
    const drawn = await pixelAt(page, { x: m.x + c.at[0] * RADIUS, y: m.y + c.at[1] * RADIUS });
    assert.ok(c.drawn(drawn), `${c.name} shows ${c.what} at (${c.at}) x ${RADIUS}: drawn ${drawn}`);
  }
  await checkLabelsBelowLooks(page, network);
  // A click inside the large icon, beyond a normal one's reach, inspects it.
  const large = at('large');
  const canvas = await page.locator('#network').boundingBox();
  const point = await canvasPointOf(page, { x: large.x + 2 * RADIUS, y: large.y });
  await page.mouse.click(canvas.x + point.x, canvas.y + point.y);
  await page.waitForFunction(() => document.getElementById('inspector-title')?.textContent === 'Looks.large');
  await page.click('#quit');
  await webenv.exited;
  rmSync(folder, { recursive: true });
}

// Each label begins just below its module's drawing, whatever its size:
// the topmost pixel of the label's text colour (#112, which none of the
// icons or shapes has) in a band below the module's centre lies between the
// drawing's lower rim and a few pixels below it. The drawings reach down
// (in network units) 2.5, 0.4 times a normal icon's RADIUS, half the box's
// and the oval's heights (30 and 40 times 24/40).
async function checkLabelsBelowLooks(page, network) {
  const reaches = { large: 2.5 * RADIUS, tiny: 0.4 * RADIUS, box: 9, oval: 12 };
  const scale = await viewScale(page);
  for (const [name, reach] of Object.entries(reaches)) {
    const centre = await canvasPointOf(page, network.modules.find((m) => m.path === 'Looks.' + name));
    const top = await page.evaluate(({ x, y, below }) => {
      const ratio = window.devicePixelRatio || 1;
      const canvas = document.getElementById('network');
      const left = Math.round((x - 15) * ratio), width = Math.round(30 * ratio), height = Math.round(below * ratio);
      const pixels = canvas.getContext('2d').getImageData(left, Math.round(y * ratio), width, height).data;
      for (let row = 0; row < height; row++) {
        for (let column = 0; column < width; column++) {
          const [r, g, b, a] = pixels.slice(4 * (row * width + column), 4 * (row * width + column) + 4);
          if (a > 200 && Math.abs(r - 0x11) < 12 && Math.abs(g - 0x11) < 12 && Math.abs(b - 0x22) < 14) return row / ratio;
        }
      }
      return null;
    }, { ...centre, below: reach * scale + 30 });
    const rim = reach * scale;
    assert.ok(top !== null && top >= rim && top <= rim + 7, `the label of ${name} begins just below its drawing (${rim.toFixed(1)} px below its centre): ${top} px`);
  }
}

// Quitting in the middle of an animated run of the earlier program ends
// the program cleanly, and the page shows what the run's end wrote.
async function earlierProgramQuitMidRun(browser) {
  const webenv = startWebenv(EARLIER);
  const { page } = await openPage(browser, await webenv.url);
  await setDelay(page, 100);
  await page.click('#run');
  await page.waitForFunction(() => Number(document.getElementById('event-number').textContent) > 5);
  const linesBefore = (await logLines(page)).length;
  await page.click('#restart');
  await waitForFreshRun(page, 'EarlierDemo: ', linesBefore);
  await page.click('#run');
  await page.waitForFunction(() => Number(document.getElementById('event-number').textContent) > 5);
  assert.equal(await page.textContent('#run-state'), 'running');
  await quit(page, webenv);
  await page.waitForFunction(() => [...document.querySelectorAll('.log-line')].some((l) => l.textContent.includes('Simulation quit by the user')));
  assert.ok(await page.locator('#quit-note').isVisible(), 'the page says the program has ended');
  assert.ok(await page.locator('#log').isVisible(), 'and keeps the log');
}

// A run that fails shows its error in a banner that names the module and
// opens its inspector; the module is drawn as failed, the run cannot go on.
// The network: an entity whose gate leads nowhere, so that its first send
// fails as the network initialises (unless a configuration wires it to a
// node).
async function errorBanner(browser) {
  const folder = mkdtempSync(path.join(tmpdir(), 'webenv-broken-'));
  writeFileSync(path.join(folder, 'Broken.ned'),
    'import model.AE;\nimport model.CSE;\nnetwork Broken\n{\n    parameters:\n        bool wired = default(false);\n' +
    '    submodules:\n        lonely: AE;\n        hub: CSE if wired;\n    connections allowunconnected:\n        lonely.cse <--> hub.ae++ if wired;\n}\n');
  const hub = ['notification_depth', 'alpha', 'beta', 'gamma', 'delta', 'maxHops'].map((p) => `**.hub.${p} = 1\n`).join('') +
    '**.hub.queryBufferTTL = 1s\n**.hub.delayTime = 0s\n';
  writeFileSync(path.join(folder, 'omnetpp.ini'), '[General]\nnetwork = Broken\n[Config Missing]\nnetwork = Nowhere\n[Config Wired]\n**.wired = true\n' + hub);
  const webenv = startWebenv({ program, cwd: folder, args: ['-n', networks, '-n', '.'] });
  const { page, network } = await openPage(browser, await webenv.url);
  const banner = page.locator('#error');
  await banner.waitFor();
  const text = await banner.textContent();
  assert.ok(text.includes('send(): gate cse$o is not connected') && text.includes('(in Broken.lonely)'), `the banner tells the error: ${text}`);
  await page.waitForFunction(() => document.getElementById('run-state').textContent === 'error');
  assert.ok(await page.locator('#run').isDisabled() && await page.locator('#step').isDisabled(), 'a failed run cannot go on');
  const lonely = network.modules.find((m) => m.path === 'Broken.lonely');
  assert.deepEqual(await colourAt(page, lonely), [0xff, 0x66, 0x66], 'the module is drawn as failed');
  await banner.click();
  await page.waitForFunction(() => document.getElementById('inspector-title')?.textContent === 'Broken.lonely');
  // A run set up afresh has no failed module yet, not even one of the same path.
  await page.click('#setup');
  const dialog = page.locator('#setup-dialog');
  await dialog.locator('.setup-config').selectOption('Wired');
  await dialog.locator('.setup-ok').click();
  await waitForFreshRun(page, 'Broken: ', Infinity);
  const wired = expandNetwork(await (await fetch((await webenv.url) + 'api/network')).json());
  await page.waitForTimeout(200);  // the next frame is drawn
  assert.notDeepEqual(await colourAt(page, wired.modules.find((m) => m.path === 'Broken.lonely')), [0xff, 0x66, 0x66],
    'the module that failed in the run before is not drawn as failed');
  // A configuration whose network fails to build leaves no run; the page
  // says so and offers the choice again.
  await page.click('#setup');
  await dialog.locator('.setup-config').selectOption('Missing');
  await dialog.locator('.setup-ok').click();
  await dialog.locator('.setup-problem').waitFor();
  assert.ok((await dialog.locator('.setup-problem').textContent()).includes('setting up run 0 of Missing failed'), 'the dialog says why');
  await page.waitForFunction(() => document.getElementById('run-state').textContent === 'none');
  assert.equal(await page.textContent('#network-summary'), 'no run is set up');
  for (const id of ['step', 'run', 'fast', 'express', 'stop']) assert.ok(await page.locator('#' + id).isDisabled(), `#${id} is disabled without a run`);
  await dialog.locator('.setup-config').selectOption('General');
  await dialog.locator('.setup-ok').click();
  await page.waitForFunction(() => document.getElementById('run-state').textContent === 'error' &&
    document.getElementById('network-summary').textContent.startsWith('Broken: '));
  await page.click('#quit');
  assert.equal(await webenv.exited, 1, 'the program ends with a failure after a failed run');
  rmSync(folder, { recursive: true });
}

const logLines = (page) => page.evaluate(() => [...document.querySelectorAll('#log .log-line')].map((l) => l.textContent));

// The log up to the banner of event `n`, once that has come (the stream
// may bring the lines after the status that the step answered with).
async function linesBeforeEvent(page, n) {
  await page.waitForFunction((banner) => [...document.querySelectorAll('#log .log-line')].some((l) => l.textContent.startsWith(banner)), `** Event #${n} `);
  const lines = await logLines(page);
  return lines.slice(0, lines.findIndex((l) => l.startsWith(`** Event #${n} `)));
}

// A run just set up, its network shown, its log begun afresh: fewer lines
// than `linesBefore` (its initialisation's alone).
async function waitForFreshRun(page, summaryStart, linesBefore) {
  await page.waitForFunction(([start, before]) => document.getElementById('network-summary').textContent.startsWith(start) &&
    document.getElementById('event-number').textContent === '0' && document.getElementById('run-state').textContent === 'stopped' &&
    document.querySelectorAll('#log .log-line').length > 0 && document.querySelectorAll('#log .log-line').length < before, [summaryStart, linesBefore]);
}

// Restart mid-run: the run is set up afresh, and the page shows what a
// fresh page shows, in every tab; another configuration of the ini is set
// up from the dialog, which shows the configurations' descriptions and the
// runs' iteration variables.
async function settingUpRuns(browser) {
  const webenv = startWebenv(SMALL);
  const url = await webenv.url;
  const { page } = await openPage(browser, url);
  await stepUntil(page, async () => Number(await page.textContent('#event-number')) >= 6, 10);
  const fresh = await linesBeforeEvent(page, 6);
  const { page: other } = await openPage(browser, url);
  await setDelay(page, 100);
  await page.click('#run');
  await page.waitForFunction(() => Number(document.getElementById('event-number').textContent) > 8);
  const linesBefore = (await logLines(page)).length;
  await page.click('#restart');
  for (const tab of [page, other]) await waitForFreshRun(tab, 'RoutingEntry: ', linesBefore);
  await stepUntil(page, async () => Number(await page.textContent('#event-number')) >= 6, 10);
  assert.deepEqual(await linesBeforeEvent(page, 6), fresh, 'a restart logs what a fresh page showed');
  assert.deepEqual(await linesBeforeEvent(other, 6), fresh, 'the other tab follows the restart');

  await page.click('#setup');
  const dialog = page.locator('#setup-dialog');
  await dialog.waitFor();
  assert.equal(await dialog.locator('.setup-config').inputValue(), 'General', 'the dialog starts at the run shown');
  await dialog.locator('.setup-config').selectOption('NotificationDepth');
  assert.equal(await dialog.locator('.setup-description').textContent(), 'A notification passed on up a chain of providers until the depth stops it');
  // The runs' iteration variables are read from the program a page at a time.
  await page.waitForFunction(() => document.querySelector('#setup-dialog .setup-variables').textContent === '$repetition=0');
  await dialog.locator('.setup-ok').click();
  const expected = expandNetwork(await (await fetch(url + 'api/network')).json());
  for (const tab of [page, other]) {
    await waitForFreshRun(tab, `NotificationDepth: ${expected.modules.length} modules`, Infinity);
    assert.equal(await tab.title(), 'NotificationDepth #0 \u2014 Simulation', 'the tab names the run');
  }
  assert.ok(!(await dialog.isVisible()), 'the dialog closes once the run is set up');
  await other.close();
  await quit(page, webenv);
}

// A folder of its own for the run's life cycle: the network Tiny (entities
// at their node) in tiny/, configurations that read their NED files from
// other folders (Far in elsewhere/; broken/, whose file fails to parse at
// its line 4), and one of many runs.
function runLifeCycleFixture() {
  const folder = mkdtempSync(path.join(tmpdir(), 'webenv-runs-'));
  for (const sub of ['tiny', 'elsewhere', 'broken']) mkdirSync(path.join(folder, sub));
  writeFileSync(path.join(folder, 'tiny', 'Tiny.ned'), tinyNetwork('Tiny', 3));
  writeFileSync(path.join(folder, 'elsewhere', 'Far.ned'), tinyNetwork('Far', 2));
  writeFileSync(path.join(folder, 'broken', 'Bad.ned'), 'network Bad\n{\n    submodules oops\n}\n');
  const hub = ['notification_depth', 'alpha', 'beta', 'gamma', 'delta', 'maxHops'].map((p) => `**.hub.${p} = 1\n`).join('') +
    '**.hub.queryBufferTTL = 1s\n**.hub.delayTime = 0s\n';
  const model = path.resolve(networks);
  writeFileSync(path.join(folder, 'omnetpp.ini'), `[General]\nnetwork = Tiny\nned-path = ${model}:tiny\n${hub}` +
    `[Config Many]\nrepeat = 1500\n[Config Elsewhere]\nnetwork = Far\nned-path = ${model}:elsewhere\n` +
    `[Config Broken]\nned-path = ${model}:tiny:broken\n`);
  return folder;
}

// A network of `entities` entities at one node.
function tinyNetwork(name, entities) {
  return `import model.AE;\nimport model.CSE;\nnetwork ${name}\n{\n    submodules:\n` +
    `        e[${entities}]: AE;\n        hub: CSE;\n    connections:\n        for i=0..${entities - 1} {\n            e[i].cse <--> hub.ae++;\n        }\n}\n`;
}

async function setUpFromTheDialog(page, config) {
  await page.click('#setup');
  const dialog = page.locator('#setup-dialog');
  await dialog.locator('.setup-config').selectOption(config);
  await dialog.locator('.setup-ok').click();
  return dialog;
}

const moduleCount = async (url) => expandNetwork(await (await fetch(url + 'api/network')).json()).modules.length;

// A configuration reads the NED files of its own folders, as they are when
// it is set up: a file that fails to parse is told by its file and line in
// the dialog, and the run shown goes on; a file changed on disk is read again
// by a restart.
async function checkNedFilesLoadedForEachRun(page, url, folder) {
  await stepUntil(page, async () => Number(await page.textContent('#event-number')) >= 2, 10);
  const dialog = await setUpFromTheDialog(page, 'Broken');
  await dialog.locator('.setup-problem').waitFor();
  const problem = await dialog.locator('.setup-problem').textContent();
  assert.ok(problem.includes('loading the NED files of run 0 of Broken failed: broken/Bad.ned:4: '), `the dialog says where: ${problem}`);
  assert.equal(await page.textContent('#event-number'), '2', 'the run shown goes on');
  assert.ok((await page.textContent('#network-summary')).startsWith('Tiny: '));
  await dialog.locator('.setup-cancel').click();

  await setUpFromTheDialog(page, 'Elsewhere');
  await waitForFreshRun(page, `Far: ${await moduleCount(url)} modules`, Infinity);
  await setUpFromTheDialog(page, 'General');
  await waitForFreshRun(page, 'Tiny: ', Infinity);
  const before = await moduleCount(url);
  writeFileSync(path.join(folder, 'tiny', 'Tiny.ned'), tinyNetwork('Tiny', 5));
  await page.keyboard.press('F9');
  await page.waitForFunction((n) => document.getElementById('network-summary').textContent.startsWith(`Tiny: ${n} modules`), before + 2);
}

// The run's life cycle from the keyboard and the set-up dialog: Shift+F9
// and Shift-click on Restart restart without concluding the run shown (no
// results written), F9 concluding it; a run beyond the first thousand of a
// configuration is chosen by its number, with its iteration variables;
// each configuration reads its own NED files, as they are when it is set up.
async function runLifeCycle(browser) {
  const folder = runLifeCycleFixture();
  const results = path.join(folder, 'results');
  const webenv = startWebenv({ program, cwd: folder, args: [`--result-dir=${results}`] });
  const { page } = await openPage(browser, await webenv.url);
  const restarts = [
    { how: 'Shift+F9', press: () => page.keyboard.press('Shift+F9'), conclude: 'no' },
    { how: 'F9', press: () => page.keyboard.press('F9'), conclude: 'yes' },
    { how: 'Shift-click', press: () => page.click('#restart', { modifiers: ['Shift'] }), conclude: 'no' },
  ];
  for (const { how, press, conclude } of restarts) {
    await stepUntil(page, async () => Number(await page.textContent('#event-number')) >= 2, 10);
    const linesBefore = (await logLines(page)).length;
    rmSync(results, { recursive: true, force: true });
    const [request] = await Promise.all([page.waitForRequest((r) => r.url().endsWith('/api/restart')), press()]);
    assert.equal(request.postData(), `conclude=${conclude}`, `${how} restarts, concluding the run shown: ${conclude}`);
    await waitForFreshRun(page, 'Tiny: ', linesBefore);
    // The new run removes the files of its name: only those of a run not concluded are missing before.
    if (conclude === 'no') assert.ok(!existsSync(path.join(results, 'General-#0.sca')), `${how} writes no results`);
  }
  assert.ok((await page.getAttribute('#restart', 'title')).includes('(F9; with Shift'), 'the button tells its shortcut');
  await checkNedFilesLoadedForEachRun(page, await webenv.url, folder);

  await page.click('#setup');
  const dialog = page.locator('#setup-dialog');
  await dialog.locator('.setup-config').selectOption('Many');
  assert.equal(await dialog.locator('.setup-more').textContent(), 'of 1500 (0 to 1499)');
  await dialog.locator('.setup-run').fill('1234');
  await page.waitForFunction(() => document.querySelector('#setup-dialog .setup-variables').textContent === '$repetition=1234');
  await dialog.locator('.setup-ok').click();
  await page.waitForFunction(() => document.title === 'Many #1234 \u2014 Simulation');
  await page.click('#setup');
  await page.waitForFunction(() => document.querySelector('#setup-dialog .setup-variables').textContent === '$repetition=1234');
  assert.equal(await dialog.locator('.setup-run').inputValue(), '1234', 'the dialog starts at the run shown');
  await dialog.locator('.setup-cancel').click();
  await quit(page, webenv);
  rmSync(folder, { recursive: true });
}

async function thousandNodes(browser) {
  const expected = expectedFinalLines(THOUSAND);
  const webenv = startWebenv(THOUSAND);
  const { page } = await openPage(browser, await webenv.url);
  const fitted = await checkFitFillsTheCanvas(page);
  const canvas = await zoomIn(page);
  const zoomed = await drawnBox(page);
  assert.ok(Math.abs(zoomed.filled - fitted.filled) > 0.1 * fitted.filled, 'zooming in changes the drawing');
  await page.mouse.down();
  await page.mouse.move(canvas.x + canvas.width / 2 + 200, canvas.y + canvas.height / 2 + 100, { steps: 5 });
  await page.mouse.up();
  assert.deepEqual(await checkFitFillsTheCanvas(page), fitted, 'Fit after zooming and panning draws the same as before');
  await checkMinimap(page);
  await checkZoomButtons(page);
  await stepUntil(page, async () => Number(await page.textContent('#event-number')) >= 5, 10);
  await runToTheEnd(page, expected, 'fast');
  await quit(page, webenv);
}

async function main() {
  const executablePath = findChromium();
  if (!executablePath) {
    console.log('no Chromium found: skipped');
    process.exit(77);
  }
  const browser = await chromium.launch(launchOptions(executablePath));
  try {
    await demonstrationNetwork(browser);
    await settingUpRuns(browser);
    await runLifeCycle(browser);
    await discoveryView(browser);
    await moduleLogView(browser);
    await compoundModule(browser);
    await errorBanner(browser);
    await iconSizesAndShapes(browser);
    await earlierProgramQuitMidRun(browser);
    await thousandNodes(browser);
    await tenThousandNodes(browser);
    assert.deepEqual(consoleErrors, [], 'no page logged an error');
  } finally {
    await browser.close();
    endPrograms();
  }
  console.log('browser test passed');
}

main().catch((e) => { console.error(e); process.exit(1); });
