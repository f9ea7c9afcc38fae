// The page in a real browser on the demonstration network: step to the
// first registration and see its bubble over the node, inspect and edit a
// notification in flight, run to the end and find the entities' final
// counts in the log, as the command-line environment prints them; and the
// server refuses requests without the token or from another site.
// Usage: node browser_test.mjs <program> <networks folder> <screenshot.png>
// Exits 77 (skipped) when no Chromium is found (CHROMIUM, or chromium on PATH).
import { spawn, execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import assert from 'node:assert/strict';
import path from 'node:path';
import { chromium } from 'playwright-core';

const [program, networks, screenshot] = process.argv.slice(2);
const demo = path.join(networks, 'demo');
const FINAL_COUNT = 'The number of requested Resources are found is: ';

function findChromium() {
  if (process.env.CHROMIUM) return existsSync(process.env.CHROMIUM) ? process.env.CHROMIUM : null;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      if (existsSync(path.join(dir, name))) return path.join(dir, name);
    }
  }
  return null;
}

function startWebenv() {
  const child = spawn(program, ['-u', 'Webenv', '-n', '..'], { cwd: demo, stdio: ['ignore', 'pipe', 'inherit'] });
  const exited = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
  const url = new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const match = out.match(/open (http:\/\/127\.0\.0\.1:\d+\/[0-9a-f]+\/)/);
      if (match) resolve(match[1]);
    });
    child.on('exit', () => reject(new Error('the program ended before printing its address:\n' + out)));
  });
  return { child, url, exited };
}

function expectedFinalLines() {
  const out = execFileSync(program, ['-u', 'Cmdenv', '-n', '..', '--cmdenv-express-mode=false'], { cwd: demo, encoding: 'utf8' });
  return out.split('\n').filter((l) => l.includes(FINAL_COUNT)).map((l) => l.slice(l.indexOf(FINAL_COUNT)).trim());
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

async function checkBubbleOverNode(page) {
  await stepUntil(page, async () => (await page.locator('.bubble').count()) > 0, 300);
  const bubble = page.locator('.bubble').first();
  const modulePath = await bubble.getAttribute('data-module-path');
  const text = (await bubble.textContent()).trim();
  assert.equal(await page.getAttribute('.module.current', 'data-path'), modulePath, 'the bubble is over the module of the event');
  const logText = await page.textContent('#log');
  assert.ok(logText.includes(' is ' + text), `the feature type "${text}" is one an entity drew`);
  const node = await page.locator(`.module[data-path="${modulePath}"] circle`).boundingBox();
  const box = await bubble.boundingBox();
  assert.ok(Math.abs(box.x + box.width / 2 - (node.x + node.width / 2)) < 2, 'the bubble is centred over its node');
  assert.ok(box.y + box.height <= node.y, 'the bubble is above its node');
}

async function checkMessageInspector(page) {
  await stepUntil(page, async () => (await page.locator('circle.message[data-class="discoveryMessage"]').count()) > 0, 300);
  await page.locator('circle.message[data-class="discoveryMessage"]').first().click();
  const input = page.locator('tr[data-field="hopCount"] input');
  await input.waitFor();
  const hopCount = Number(await input.inputValue());
  assert.ok(Number.isInteger(hopCount), 'hopCount reads as a whole number');
  assert.ok(await page.locator('#inspector td.base').count() > 0, 'base fields are listed too');
  await input.fill('many');
  await input.press('Enter');
  await page.waitForFunction(() => document.getElementById('field-error')?.textContent.length > 0);
  assert.equal(Number(await page.locator('tr[data-field="hopCount"] input').inputValue()), hopCount, 'bad text changes nothing');
  await page.locator('tr[data-field="hopCount"] input').fill(String(hopCount + 4));
  await page.locator('tr[data-field="hopCount"] input').press('Enter');
  await page.waitForFunction((v) => document.querySelector('tr[data-field="hopCount"] input')?.value === v &&
    document.getElementById('field-error').textContent === '', String(hopCount + 4));
}

async function checkModuleInspector(page) {
  await page.locator('.module[data-path="Demo.cse[0]"]').click();
  await page.locator('#watches tr[data-watch="notif"]').waitFor();
  assert.equal(await page.textContent('#inspector-title'), 'Demo.cse[0]');
}

async function main() {
  const executablePath = findChromium();
  if (!executablePath) {
    console.log('no Chromium found: skipped');
    process.exit(77);
  }
  const expected = expectedFinalLines();
  assert.ok(expected.length > 0, 'the command-line run prints final counts');
  const webenv = startWebenv();
  const browser = await chromium.launch({ executablePath, args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [] });
  try {
    const url = await webenv.url;
    await checkRefusals(url);
    const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
    page.setDefaultTimeout(20000);
    page.on('pageerror', (e) => { throw e; });
    await page.goto(url);
    const network = await (await fetch(url + 'api/network')).json();
    await page.waitForFunction((n) => document.querySelectorAll('.module').length === n, network.modules.length);
    await checkBubbleOverNode(page);
    await checkMessageInspector(page);
    await checkModuleInspector(page);
    await page.locator('circle.message').first().click();
    await page.screenshot({ path: screenshot });
    await page.click('#fast');
    await page.waitForFunction(() => document.getElementById('run-state').textContent.startsWith('finished'), null, { timeout: 60000 });
    await page.waitForFunction((n) => [...document.querySelectorAll('.log-line')].filter((l) => l.textContent.includes(n)).length > 0, FINAL_COUNT);
    const lines = await page.$$eval('.log-line', (ls, n) => ls.map((l) => l.textContent).filter((t) => t.includes(n)).map((t) => t.trim()), FINAL_COUNT);
    assert.deepEqual(lines, expected, 'the final counts are those of the command-line run');
    await page.click('#quit');
    assert.equal(await webenv.exited, 0, 'the program ends cleanly after quit');
  } finally {
    await browser.close();
    webenv.child.kill();
  }
  console.log('browser test passed');
}

main().catch((e) => { console.error(e); process.exit(1); });
