// The page's results view in a real browser. A results folder holds the
// shipped study's sweep from its first place (run with -j beforehand) and hand-written files
// with a histogram and a vector; the demonstration network runs in the
// browser with that folder as its result-dir. The view lists the folder's
// result files, selects with a filter, and charts a result against an
// iteration variable (one line per value of another, with confidence
// intervals where there are repetitions) and as clustered bars, both
// from the same data as quibrix-results plot line's and plot bar's, over the modules,
// as a histogram's bins and as a vector's values over time, checked for
// their titles, axes and series; its downloads in each export form are
// what quibrix-results exports for the same files and filter; once the run has ended its own
// file is there too; a configuration with another result-dir set up from
// the page moves the view to that folder. The results routes refuse requests without the
// token, from another site and for files outside the folder, and the page
// logs no error to its console.
// Usage: node results_browser_test.mjs <program> <quibrix-results> <networks folder> <screenshot.png>
// Exits 77 (skipped) when no Chromium is found (CHROMIUM, or chromium on PATH).
import { execFileSync } from 'node:child_process';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { endPrograms, findChromium, launchOptions, startWebenv } from './webenvdriver.mjs';

const [program, resultsTool, networks, screenshot] = process.argv.slice(2);
const STUDY_FILTER = 'module =~ "**.ae[17]" AND name =~ "resourcesFound:last"';
const DEMO_FILTER = 'module =~ "Demo.cse[*]" AND name =~ "queriesReceived:count"';
const HISTOGRAM = `version 2
run Hand-0-x
attr configname Hand
attr runnumber 0

statistic Net.ae[0] answerDelay:histogram
field count 6
field mean 0.5
field stddev 0.2
field min 0.1
field max 0.9
bin -inf 0
bin 0 2
bin 0.5 3
bin 1 1
`;

const VECTOR = `version 2
run Hand-0-x
attr configname Hand
attr runnumber 0

vector 0 Net.ae[0] "answer delay:vector" TV
0	2.5	0.25
0	3	0.5
0	4	0.125
`;

// Two repetitions at maxHops 1, one at 2.
const REPEATED = `version 2
run Rep-0-x
attr configname Rep
attr runnumber 0
itervar maxHops 1
itervar repetition 0

scalar Net.cse[0] queriesForwarded:count 1
run Rep-1-x
attr configname Rep
attr runnumber 1
itervar maxHops 1
itervar repetition 1

scalar Net.cse[0] queriesForwarded:count 3
run Rep-2-x
attr configname Rep
attr runnumber 2
itervar maxHops 2
itervar repetition 0

scalar Net.cse[0] queriesForwarded:count 4
`;

const consoleErrors = [];
// One reading of the study's files takes about 10 s in the sanitizer build, more on a busy machine,
// and every chart and export reads them again.
const TIMEOUT_MS = 300000;

// The two charts of a result against an iteration variable: the page's
// plot kind, its server route, and the data that quibrix-results plot
// <tool> hands gnuplot, read back from the script as the route sends them.
const gnuplotValue = (v) => (v === 'NaN' ? null : Number(v));
const PLOTS = [
  {
    tool: 'line', kind: 'variable', route: 'lines',
    data: (script, labels) => ({
      series: labels.map((label, i) => {
        const block = script.slice(script.indexOf(`$series${i} << EOD\n`)).split('\n');
        return { label, points: block.slice(1, block.indexOf('EOD')).map((row) => row.split(' ').map(gnuplotValue)) };
      }),
    }),
    confidences: (data) => data.series[0].points.map((p) => p[2]),
  },
  {
    tool: 'bar', kind: 'bars', route: 'bars',
    data: (script, labels) => {
      const rows = script.slice(script.indexOf('$bars << EOD\n') + 13, script.indexOf('\nEOD\n')).split('\n');
      const cells = rows.map((row) => row.slice(row.lastIndexOf('"') + 1).trim().split(' ').map(gnuplotValue));
      return {
        categories: rows.map((row) => row.slice(1, row.lastIndexOf('"'))),
        series: labels.map((label, i) => ({ label, means: cells.map((c) => c[2 * i]), confidences: cells.map((c) => c[2 * i + 1]) })),
      };
    },
    confidences: (data) => data.series[0].confidences,
  },
];

// The data of the tool's chart for the same files and filter, as it hands
// them to gnuplot: a gnuplot of the test's own keeps the script.
function toolChart(plot, resultsTool, folder, files, filter, x, series) {
  const fake = mkdtempSync(path.join(os.tmpdir(), 'webenv-gnuplot-'));
  try {
    const script = path.join(fake, 'script.gp');
    writeFileSync(path.join(fake, 'gnuplot'), `#!/bin/sh\ncat > '${script}'\n`, { mode: 0o755 });
    execFileSync(resultsTool, ['plot', plot.tool, '--modules', 'sum', '--x', x, ...(series ? ['--series', series] : []), '-f', filter,
      '-o', path.join(fake, 'chart.svg'), ...files.map((f) => path.join(folder, f))], { env: { ...process.env, PATH: fake + ':' + process.env.PATH } });
    const text = readFileSync(script, 'utf8');
    const labels = [...text.matchAll(/title '((?:[^']|'')*)'/g)].map((m) => m[1].replaceAll("''", "'")).slice(1);  // the first is the chart's
    return plot.data(text, labels);
  } finally {
    rmSync(fake, { recursive: true, force: true });
  }
}

// The page's chart of the chosen result as `plot`, from the server's
// reply for the chosen axes, which must be the results tool's data.
async function plotted(page, plot, compareWith) {
  const [x, series] = await Promise.all(['x', 'series'].map((name) => page.inputValue(`#results-view .results-${name}`)));
  const [response] = await Promise.all([
    page.waitForResponse((r) => {
      const url = new URL(r.url());
      return url.pathname.endsWith('/api/results/' + plot.route) && url.searchParams.get('x') === x && url.searchParams.get('series') === series;
    }),
    page.selectOption('#results-view .results-kind', plot.kind),
  ]);
  const { folder: _, x: along, ...data } = await response.json();
  assert.equal(along, x);
  assert.deepEqual(data, compareWith, `the page's ${plot.route} are the tool's`);
  return chart(page);
}

// The chart's title, axes (as its label says them: uPlot draws them on its
// canvas) and series names, once it is drawn.
async function chart(page) {
  await page.waitForSelector('#results-view .results-chart .u-title');
  return page.evaluate(() => {
    const place = document.querySelector('#results-view .results-chart');
    const texts = (selector) => [...place.querySelectorAll(selector)].map((e) => e.textContent.trim());
    return { title: texts('.u-title')[0], axes: place.getAttribute('aria-label'), series: texts('.u-legend .u-series .u-label') };
  });
}

// Shows what the filter selects; a refusal fails the test.
async function show(page, filter) {
  await page.fill('#results-view .results-filter', filter);
  const before = await page.textContent('#results-view .results-summary');
  await page.click('#results-view .results-query button[type=submit]');
  await page.waitForFunction((b) => { const s = document.querySelector('#results-view .results-summary').textContent; return s !== b && s !== 'reading…'; }, before);
  const summary = page.locator('#results-view .results-summary');
  assert.ok(!(await summary.getAttribute('class')).includes('problem'), await summary.textContent());
}

async function checkRefusals(url, folder) {
  const { origin, pathname } = new URL(url);
  const cases = [
    { name: 'no token', target: origin + '/api/results/files', headers: {}, status: 403 },
    { name: 'another site', target: url + 'api/results/files', headers: { Origin: 'http://attacker.example' }, status: 403 },
    { name: 'a file outside the folder', target: url + 'api/results/export?file=' + encodeURIComponent('../' + path.basename(folder) + '/x.sca'), headers: {}, status: 404 },
    { name: 'a path for a name', target: url + 'api/results/query?file=' + encodeURIComponent(path.join(folder, 'hand.sca')), headers: {}, status: 404 },
  ];
  for (const c of cases) {
    const response = await fetch(c.target, { headers: c.headers });
    assert.equal(response.status, c.status, c.name);
  }
  assert.equal((await fetch(origin + pathname + 'api/results/files')).status, 200, 'with the token');
}

// Setting up a configuration with another result-dir points the results
// view at that folder: an open view lists the new folder's files by itself.
async function checkFolderChange(browser) {
  const place = mkdtempSync(path.join(os.tmpdir(), 'webenv-folders-'));
  try {
    const [first, second] = ['first', 'second'].map((name) => path.join(place, name));
    for (const [folder, file] of [[first, 'one.sca'], [second, 'two.sca']]) {
      execFileSync('mkdir', ['-p', folder]);
      writeFileSync(path.join(folder, file), REPEATED);
    }
    writeFileSync(path.join(place, 'omnetpp.ini'), `include ${path.join(networks, 'demo', 'omnetpp.ini')}\n\n` +
      `[General]\nresult-dir = ${first}\n\n[Config Elsewhere]\nresult-dir = ${second}\n`);
    const webenv = startWebenv({ program, cwd: place, args: ['-n', networks] });
    const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
    page.setDefaultTimeout(TIMEOUT_MS);
    page.on('pageerror', (e) => { throw e; });
    await page.goto(await webenv.url);
    await page.click('#results-toggle');
    const files = () => page.$$eval('#results-view .results-files input', (boxes) => boxes.map((b) => b.value));
    await page.waitForFunction(() => document.querySelectorAll('#results-view .results-files li').length > 0);
    assert.deepEqual([await page.textContent('#results-view .results-folder'), await files()], [first, ['one.sca']]);
    const setUp = await page.evaluate(() => fetch('api/setup', { method: 'POST', body: new URLSearchParams({ config: 'Elsewhere', run: '0' }) }).then((r) => r.status));
    assert.equal(setUp, 200, 'the other configuration is set up');
    await page.waitForFunction((folder) => document.querySelector('#results-view .results-folder').textContent === folder, second);
    await page.waitForFunction(() => document.querySelector('#results-view .results-summary').textContent.startsWith('3 results'));
    assert.deepEqual(await files(), ['two.sca'], 'the new folder\'s files, chosen afresh');
    await page.click('#results-view .results-close');
    await page.click('#quit');
    assert.equal(await webenv.exited, 0);
  } finally {
    rmSync(place, { recursive: true, force: true });
  }
}

async function main() {
  const executablePath = findChromium();
  if (!executablePath) {
    console.log('no Chromium found: skipped');
    process.exit(77);
  }
  const folder = mkdtempSync(path.join(os.tmpdir(), 'webenv-results-'));
  const browser = await chromium.launch(launchOptions(executablePath));
  try {
    // The sweep from the study's first place: 30 runs, one repetition each.
    execFileSync(program, ['-n', '..', '-c', 'Reach', '--repeat=1', '-j', '-s', '--result-dir=' + folder], { cwd: path.join(networks, 'studies'), stdio: 'ignore' });
    writeFileSync(path.join(folder, 'hand.sca'), HISTOGRAM);
    writeFileSync(path.join(folder, 'hand.vec'), VECTOR);
    writeFileSync(path.join(folder, 'repeated.sca'), REPEATED);
    const resultFiles = readdirSync(folder).filter((f) => f.endsWith('.sca') || f.endsWith('.vec')).sort();

    const webenv = startWebenv({ program, cwd: path.join(networks, 'demo'), args: ['-n', '..', '--result-dir=' + folder] });
    const url = await webenv.url;
    await checkRefusals(url, folder);
    const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
    page.setDefaultTimeout(TIMEOUT_MS);
    page.on('pageerror', (e) => { throw e; });
    page.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(m.text()); });
    await page.goto(url);

    // The folder's result files, the scalar files chosen; the filter selects the querying entity's count in every run.
    await page.click('#results-toggle');
    await page.waitForFunction(() => document.querySelectorAll('#results-view .results-files li').length > 0);
    const listed = await page.$$eval('#results-view .results-files input', (boxes) => boxes.map((b) => [b.value, b.checked]));
    assert.deepEqual(listed, resultFiles.map((f) => [f, f.endsWith('.sca')]), 'the folder\'s result files, the scalar files chosen');
    for (const file of ['hand.sca', 'repeated.sca']) await page.click(`#results-view .results-files input[value="${file}"]`);
    await show(page, STUDY_FILTER);
    assert.equal(await page.textContent('#results-view .results-summary'), '30 results of 30 runs');
    assert.equal(await page.locator('#results-view .results-table tbody tr').count(), 30);

    // Against maxHops, one line per notification depth, and as clusters of bars.
    await page.selectOption('#results-view .results-kind', 'variable');
    await page.selectOption('#results-view .results-x', 'maxHops');
    await page.selectOption('#results-view .results-series', 'notification_depth');
    const studyFiles = resultFiles.filter((f) => f.startsWith('Reach') && f.endsWith('.sca'));
    for (const plot of PLOTS) {
      const tool = toolChart(plot, resultsTool, folder, studyFiles, STUDY_FILTER, 'maxHops', 'notification_depth');
      assert.equal(tool.series.length, 5, `the tool's ${plot.tool} chart: one series per notification depth`);
      const drawn = await plotted(page, plot, tool);
      assert.equal(drawn.title, 'resourcesFound:last');
      assert.equal(drawn.axes, 'resourcesFound:last against maxHops', 'one repetition each: no confidence intervals');
      assert.deepEqual(drawn.series, ['maxHops', ...[0, 1, 2, 3, 4].map((d) => 'notification_depth=' + d)], plot.kind);
      if (plot.tool === 'line') await page.locator('#results-view').screenshot({ path: screenshot });
    }

    // Each export form downloads what the results tool exports for the same files and filter.
    const chosen = studyFiles.map((f) => path.join(folder, f));
    const forms = [
      { format: 'csv', file: 'results.csv', lines: 31, first: 'run,configname,runnumber,repetition,iterationvars,type,' },
      { format: 'csv-wide', file: 'results-wide.csv', lines: 31, first: 'run,configname,runnumber,repetition,maxHops,notification_depth,type,' },
      { format: 'json', file: 'results.json', lines: 64, first: '{"results": [' },
    ];
    for (const form of forms) {
      await page.selectOption('#results-view .results-format', form.format);
      const [download] = await Promise.all([page.waitForEvent('download'), page.click('#results-view .results-export')]);
      assert.equal(download.suggestedFilename(), form.file, form.format);
      const downloaded = readFileSync(await download.path(), 'utf8');
      const exported = execFileSync(resultsTool, ['export', '-F', form.format, '-f', STUDY_FILTER, ...chosen], { encoding: 'utf8' });
      assert.equal(downloaded, exported, `the ${form.format} download is the tool's export`);
      assert.ok(downloaded.startsWith(form.first), `${form.format}: ${downloaded.slice(0, 100)}`);
      assert.equal(downloaded.trim().split('\n').length, form.lines, `${form.format}: 30 results (and in JSON their 30 runs)`);
    }

    // A histogram's bins, from a click on its row.
    await page.click('#results-view .results-files input[value="hand.sca"]');
    await show(page, 'type =~ histogram');
    await page.click('#results-view .results-table tbody tr');
    assert.equal(await page.inputValue('#results-view .results-kind'), 'bins');
    assert.deepEqual(await chart(page), { title: 'answerDelay:histogram', axes: 'count against value', series: ['value', 'count'] });

    // Repetitions give the points their confidence intervals.
    await page.click('#results-view .results-files input[value="repeated.sca"]');
    await show(page, 'runattr:configname =~ Rep');
    await page.selectOption('#results-view .results-kind', 'variable');
    await page.selectOption('#results-view .results-series', '');
    for (const plot of PLOTS) {
      const tool = toolChart(plot, resultsTool, folder, ['repeated.sca'], 'runattr:configname =~ Rep', 'maxHops', '');
      assert.deepEqual(plot.confidences(tool), [12.706, 0], `the tool's ${plot.tool} chart: intervals over two repetitions and one`);
      assert.deepEqual(await plotted(page, plot, tool), {
        title: 'queriesForwarded:count', axes: 'queriesForwarded:count against maxHops, with 95 % confidence intervals over repetitions',
        series: ['maxHops', 'sum over modules'],
      }, plot.kind);
    }

    // A vector's values over time, from a click on its row.
    await page.click('#results-view .results-files input[value="hand.vec"]');
    await show(page, 'type =~ vector');
    await page.click('#results-view .results-table tbody tr');
    assert.equal(await page.inputValue('#results-view .results-kind'), 'values');
    assert.deepEqual(await chart(page), { title: 'answer delay:vector', axes: 'answer delay:vector against time (s)', series: ['time (s)', 'Net.ae[0], Hand #0'] });

    // Once the run has ended, its own scalar file is in the folder, and its nodes' counts chart over the modules.
    await page.click('#results-view .results-close');
    await page.click('#express');
    await page.waitForFunction(() => document.getElementById('run-state').textContent.startsWith('finished'), null, { timeout: 120000 });
    await page.click('#results-toggle');
    await page.waitForSelector('#results-view .results-files input[value="General-#0.sca"]');
    const checked = page.locator('#results-view .results-files input:checked');
    while (await checked.count() > 0) await checked.first().click();
    await page.click('#results-view .results-files input[value="General-#0.sca"]');
    await show(page, DEMO_FILTER);
    const nodes = Number((await page.textContent('#results-view .results-summary')).split(' ')[0]);
    assert.equal(nodes, 13, 'every service node of the demonstration');
    await page.selectOption('#results-view .results-kind', 'modules');
    assert.deepEqual(await chart(page), { title: 'queriesReceived:count', axes: 'queriesReceived:count against module', series: ['module', 'General #0'] });

    await page.click('#results-view .results-close');
    await page.click('#quit');
    assert.equal(await webenv.exited, 0, 'the program ends cleanly after quit');
    assert.deepEqual(consoleErrors, [], 'the page logged no error');
    await checkFolderChange(browser);
  } finally {
    await browser.close();
    endPrograms();
    rmSync(folder, { recursive: true, force: true });
  }
  console.log('results browser test passed');
}

main().catch((e) => { console.error(e); process.exit(1); });
