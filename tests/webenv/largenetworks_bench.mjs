// Timings of the page on the large scalable networks, reported, not
// asserted: how long the program takes to build the network, the page to
// load and draw it, how long frames take while the user zooms and pans,
// how long the log goes on filling with the run so far after that (the
// zooming and panning happen meanwhile), frames while zooming with a log
// of as many lines as it keeps that grows by 50 lines a frame (as a busy
// animated run's would), and how soon Stop takes effect
// during a Fast run; with PROFILE=1 also
// where the page spends its loading time.
// Usage: node largenetworks_bench.mjs <program> <networks folder> [config ...]
// (configs of networks/scalable; Nodes10k and Nodes100k when none given).
import path from 'node:path';
import { chromium } from 'playwright-core';
import { endPrograms, findChromium, launchOptions, startWebenv } from './webenvdriver.mjs';

const [program, networks, ...chosen] = process.argv.slice(2);
const configs = chosen.length ? chosen : ['Nodes10k', 'Nodes100k'];
const ms = (t) => `${t.toFixed(0)} ms`;

// Frame lengths while `interact` runs, from the page's own frame clock.
async function frameTimes(page, interact) {
  await page.evaluate(() => {
    window.frames_ = [];
    let last = performance.now();
    const tick = (now) => { window.frames_.push(now - last); last = now; if (window.frames_ !== null) requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  await interact();
  const frames = await page.evaluate(() => { const f = window.frames_; window.frames_ = null; return f.slice(1); });
  if (process.env.FRAMES) console.log(frames.map((f) => f.toFixed(0)).join(" "));
  frames.sort((a, b) => a - b);
  return { count: frames.length, median: frames[frames.length >> 1], p95: frames[Math.floor(frames.length * 0.95)], max: frames[frames.length - 1] };
}

// With PROFILE set, where the page's main thread spends the load: the
// functions of most time of their own, from Chromium's sampling profiler.
async function startProfile(page) {
  const session = await page.context().newCDPSession(page);
  await session.send('Profiler.enable');
  await session.send('Profiler.setSamplingInterval', { interval: 200 });
  await session.send('Profiler.start');
  return session;
}

async function reportProfile(session, config) {
  const { profile } = await session.send('Profiler.stop');
  const self = new Map();
  const spans = profile.timeDeltas;
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  profile.samples.forEach((id, i) => {
    const { functionName, url, lineNumber } = byId.get(id).callFrame;
    const name = `${functionName || '(anonymous)'} ${url.split('/').pop()}:${lineNumber + 1}`;
    self.set(name, (self.get(name) || 0) + (spans[i + 1] || 0) / 1000);
  });
  const busy = [...self].filter(([name]) => !name.startsWith('(idle)')).reduce((sum, [, t]) => sum + t, 0);
  console.log(`${config}: the page's own time while loading, ${ms(busy)} busy, by function`);
  for (const [name, t] of [...self].sort((a, b) => b[1] - a[1]).slice(0, 15)) console.log(`  ${ms(t).padStart(8)}  ${name}`);
}

async function measure(browser, config) {
  const started = performance.now();
  const webenv = startWebenv({ program, cwd: path.join(networks, 'scalable'), args: ['-n', '..', '-c', config] });
  const url = await webenv.url;
  const built = performance.now() - started;

  const description = performance.now();
  const response = await fetch(url + 'api/network', { headers: { 'Accept-Encoding': 'gzip, deflate, br' } });
  const bytes = (await response.arrayBuffer()).byteLength;
  const fetched = performance.now() - description;

  const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
  page.setDefaultTimeout(120000);
  const profiler = process.env.PROFILE ? await startProfile(page) : null;
  const opened = performance.now();
  await page.goto(url);
  await page.waitForFunction(() => / modules, /.test(document.getElementById('network-summary').textContent));
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  const loaded = performance.now() - opened;
  // When the log last changed, from the load on.
  await page.evaluate(() => {
    window.logChanged_ = performance.now();
    window.loadedAt_ = window.logChanged_;
    new MutationObserver(() => { window.logChanged_ = performance.now(); }).observe(document.getElementById('log'), { childList: true, subtree: true });
  });
  if (profiler) await reportProfile(profiler, config);
  // Of the page's own request for the description: waiting for the server, then receiving.
  const request = await page.evaluate(() => {
    const e = performance.getEntriesByType('resource').find((r) => r.name.endsWith('api/network'));
    return { waited: e.responseStart - e.requestStart, received: e.responseEnd - e.responseStart };
  });

  const canvas = await page.locator('#network').boundingBox();
  const cx = canvas.x + canvas.width / 2, cy = canvas.y + canvas.height / 2;
  const zoom = await frameTimes(page, async () => {
    await page.mouse.move(cx, cy);
    for (let i = 0; i < 20; i++) await page.mouse.wheel(0, i < 10 ? -200 : 200);
  });
  const pan = await frameTimes(page, async () => {
    await page.mouse.move(cx, cy);
    await page.mouse.down();
    await page.mouse.move(cx + 300, cy + 200, { steps: 30 });
    await page.mouse.up();
  });

  console.log(`${config}: network built by the program in ${ms(built)}; description ${(bytes / 1e6).toFixed(2)} MB fetched in ${ms(fetched)}; ` +
    `page loaded and drawn in ${ms(loaded)} (its description: server ${ms(request.waited)}, received in ${ms(request.received)})`);
  for (const [name, f] of [['zoom', zoom], ['pan', pan]]) {
    console.log(`  ${name}: ${f.count} frames, median ${f.median.toFixed(1)} ms, 95th percentile ${f.p95.toFixed(1)} ms, longest ${f.max.toFixed(1)} ms`);
  }
  // A log list of its own beside the page's, under the same styles.
  await page.evaluate(async () => {
    const { LogLines, KEPT_LINES, lineEntry } = await import(new URL('loglines.js', location.href));
    const list = document.createElement('div');
    list.style.cssText = 'height: 150px; overflow: auto; font: 12px monospace; white-space: pre-wrap';
    document.getElementById('log-pane').appendChild(list);
    const lines = new LogLines(list);
    let n = 0;
    const line = () => lineEntry({ level: 'INFO', modulePath: 'Net.node[1]', text: `line ${n++} of the growing log` });
    for (let i = 0; i < KEPT_LINES; i++) lines.add(line());
    while (lines.entries().length > list.querySelectorAll('.log-line').length) await new Promise((r) => setTimeout(r, 50));
    const grow = () => {
      if (!window.growing_) return;
      for (let i = 0; i < 50; i++) lines.add(line());
      requestAnimationFrame(grow);
    };
    window.growing_ = true;
    requestAnimationFrame(grow);
  });
  const growing = await frameTimes(page, async () => {
    await page.mouse.move(cx, cy);
    for (let i = 0; i < 20; i++) await page.mouse.wheel(0, i < 10 ? -200 : 200);
  });
  await page.evaluate(() => { window.growing_ = false; });
  console.log(`  zoom while a log of 20000 lines grows: ${growing.count} frames, median ${growing.median.toFixed(1)} ms, ` +
    `95th percentile ${growing.p95.toFixed(1)} ms, longest ${growing.max.toFixed(1)} ms`);

  await page.waitForTimeout(1000);
  const log = await page.evaluate(() => ({ filled: window.logChanged_ - window.loadedAt_, lines: document.querySelectorAll('#log .log-line').length }));
  console.log(`  log: its last line of the run so far (${log.lines} lines shown) came ${ms(log.filled)} after the load`);

  await page.click('#fast');
  await page.waitForFunction(() => document.getElementById('run-state').textContent === 'fast');
  await page.waitForTimeout(50);
  // Read the state and click in one go, so that the run cannot end in between.
  const before = await page.evaluate(() => {
    const state = document.getElementById('run-state').textContent, n = document.getElementById('event-number').textContent;
    if (state === 'fast') document.getElementById('stop').click();
    return { state, n, at: performance.now() };
  });
  if (before.state !== 'fast') {
    console.log(`  Stop during Fast: not measured, the run was ${before.state} at event #${before.n} 50 ms after Fast`);
  } else {
    const after = await page.evaluate(() => new Promise((resolve) => {
      const wait = () => {
        const state = document.getElementById('run-state').textContent;
        if (state !== 'fast') resolve({ state, n: document.getElementById('event-number').textContent, at: performance.now() });
        else requestAnimationFrame(wait);
      };
      wait();
    }));
    const answered = await page.evaluate((at) => {
      const e = performance.getEntriesByType('resource').filter((r) => r.name.endsWith('api/stop')).pop();
      return e ? e.responseStart - at : NaN;
    }, before.at);
    console.log(`  Stop during Fast at event #${before.n} (as the page showed it): the server answered in ${ms(answered)}, ` +
      `the page showed "${after.state}" at event #${after.n} after ${ms(after.at - before.at)}`);
  }
  await page.close();
  webenv.child.kill();
}

async function main() {
  const executablePath = findChromium();
  if (!executablePath) {
    console.log('no Chromium found');
    process.exit(77);
  }
  const browser = await chromium.launch(launchOptions(executablePath));
  try {
    for (const config of configs) await measure(browser, config);
  } finally {
    await browser.close();
    endPrograms();
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
