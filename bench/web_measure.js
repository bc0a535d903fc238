#!/usr/bin/env node
// The browser build's figures (bench/web runs this once it has built what
// it needs):
//
// 1. Conversions: for each source, the native converter in its own
//    process (plexary_convert_in_process) and the module as the page's
//    worker runs it (web_convert.js) take turns, ROUNDS times, each turn
//    five conversions in a row (as a page checks a source typed in), after
//    a turn each to warm up. A turn gives the median of its five; a
//    round's ratio is web / native of its two turns, and the table gives
//    the median ratio against the target of 2.
// 2. Sizes: the module and its loader gzipped (-9), against 200 KB, and
//    the page's other files beside them.
// 3. Ready: the served page loaded LOADS times from a local web server in
//    headless Chromium, each in a fresh tab; when the module was ready in
//    its worker, on the page's clock from the start of the load: the
//    median and the slowest, against 100 ms.
//
//   node bench/web_measure.js --native-bench BUILD/bench --web BUILD-WEB/web
//        --sources DIR [--rounds N] [--loads N]
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const readline = require('readline');
const zlib = require('zlib');

const root = path.resolve(__dirname, '..');
const testModules = path.join(root, 'tests', 'web', 'node_modules');

// name, options: as bench/run converts them.
const kSources = [
  ['words', []],
  ['words-half', []],
  ['big-puzzle', ['-s']],
  ['big-puzzle-half', ['-s']],
  ['many-puzzles', []],
  ['many-puzzles-half', []],
  ['one-b-repeated', ['-s']],
  ['one-b-around', ['-s']],
  ['two-letters', ['-s']],
];

function parseArguments(argv) {
  const settings = { rounds: 21, loads: 21 };
  for (let i = 0; i < argv.length; i += 2) {
    const value = argv[i + 1];
    switch (argv[i]) {
      case '--native-bench': settings.nativeBench = path.resolve(value); break;
      case '--web': settings.web = path.resolve(value); break;
      case '--sources': settings.sources = path.resolve(value); break;
      case '--rounds': settings.rounds = Number(value); break;
      case '--loads': settings.loads = Number(value); break;
      default:
        throw new Error('usage: web_measure.js --native-bench DIR --web DIR --sources DIR [--rounds N] [--loads N]');
    }
  }
  return settings;
}

// Conversions a turn.
const kTurn = '5';

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// A process that answers each line it is given with one line.
class Answerer {
  constructor(command, args, cwd) {
    this.child = spawn(command, args, { cwd, stdio: ['pipe', 'pipe', 'inherit'] });
    this.lines = readline.createInterface({ input: this.child.stdout })[Symbol.asyncIterator]();
  }
  async ask(line = 'run') {
    this.child.stdin.write(line + '\n');
    const { value, done } = await this.lines.next();
    if (done) throw new Error('the process ended');
    return Number(value);
  }
  close() {
    this.child.stdin.end();
    return new Promise((resolve) => this.child.on('close', resolve));
  }
}

async function measureConversions(settings, scratch) {
  const rows = [];
  for (const [name, options] of kSources) {
    const source = path.join(settings.sources, name + '.txt');
    const dir = fs.mkdtempSync(path.join(scratch, name + '-'));
    fs.copyFileSync(source, path.join(dir, name + '.txt'));
    const native = new Answerer(path.join(settings.nativeBench, 'plexary_convert_in_process'), [name + '.txt', ...options], dir);
    const web = new Answerer(process.execPath, [path.join(__dirname, 'web_convert.js'), settings.web, source, ...options], dir);
    await native.ask(kTurn);
    await web.ask(kTurn);
    const nativeTimes = [];
    const webTimes = [];
    const ratios = [];
    for (let round = 0; round < settings.rounds; ++round) {
      // Taking turns which goes first.
      const order = round % 2 ? [web, native] : [native, web];
      const [first, second] = [await order[0].ask(kTurn), await order[1].ask(kTurn)];
      const [nativeTime, webTime] = round % 2 ? [second, first] : [first, second];
      nativeTimes.push(nativeTime);
      webTimes.push(webTime);
      ratios.push(webTime / nativeTime);
    }
    const memory = await web.ask('memory');
    await native.close();
    await web.close();
    fs.rmSync(dir, { recursive: true, force: true });
    const ratio = median(ratios);
    rows.push(
      `| ${name} | ${(fs.statSync(source).size / 1048576).toFixed(2)} MiB | ${(median(nativeTimes) / 1000).toFixed(2)} ms | ` +
        `${(median(webTimes) / 1000).toFixed(2)} ms | ${ratio.toFixed(2)} | ${ratio <= 2 ? '<=' : 'OVER'} 2 | ` +
        `${(memory / 1048576).toFixed(1)} MiB |`,
    );
    console.error(`== ${name}: ${ratio.toFixed(2)}`);
  }
  return [
    '| source | size | native, in-process | module, as the worker runs it | ratio | target | module memory |',
    '|---|---|---|---|---|---|---|',
    ...rows,
  ];
}

function gzipped(file) {
  return zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
}

function measureSizes(settings) {
  const page = path.join(settings.web, 'page');
  const kb = (bytes) => (bytes / 1000).toFixed(1) + ' KB';
  const file = (name, dir = settings.web) => path.join(dir, name);
  const rows = [];
  const module = [file('plexary-web.wasm'), file('plexary-web.js')];
  const moduleRaw = module.reduce((sum, name) => sum + fs.statSync(name).size, 0);
  const moduleGzipped = module.reduce((sum, name) => sum + gzipped(name), 0);
  for (const name of module) rows.push(`| ${path.basename(name)} | ${kb(fs.statSync(name).size)} | ${kb(gzipped(name))} | |`);
  rows.push(`| module and loader | ${kb(moduleRaw)} | ${kb(moduleGzipped)} | ${moduleGzipped <= 200000 ? '<=' : 'OVER'} 200 KB |`);
  for (const name of ['page.js', 'plexary-worker.js', 'boot.js', 'page.css', 'index.html', 'plexary.html'])
    rows.push(`| ${name} | ${kb(fs.statSync(file(name, page)).size)} | ${kb(gzipped(file(name, page)))} | |`);
  const served = ['index.html', 'page.css', 'boot.js', 'page.js', 'plexary-worker.js', 'plexary-web.wasm'];
  const servedGzipped = served.reduce((sum, name) => sum + gzipped(file(name, page)), 0);
  rows.push(`| the served page, every file | | ${kb(servedGzipped)} | |`);
  return ['| file | size | gzipped | target |', '|---|---|---|---|', ...rows];
}

function findChromium() {
  if (process.env.PLEXARY_CHROMIUM) return process.env.PLEXARY_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter))
    for (const name of ['chromium', 'chromium-browser', 'google-chrome-stable', 'google-chrome'])
      if (fs.existsSync(path.join(dir, name))) return path.join(dir, name);
  throw new Error('no Chromium to load the page in: install it, or name it with PLEXARY_CHROMIUM');
}

async function measureReady(settings) {
  const puppeteer = require(path.join(testModules, 'puppeteer-core'));
  const { serve } = require(path.join(root, 'tests', 'web', 'static-server.js'));
  const server = await serve(path.join(settings.web, 'page'));
  const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  const browser = await puppeteer.launch({
    browser: 'chrome',
    executablePath: findChromium(),
    headless: true,
    args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', ...(asRoot ? ['--no-sandbox'] : [])],
  });
  const ready = [];
  const usable = [];
  try {
    for (let load = 0; load < settings.loads; ++load) {
      const page = await browser.newPage();
      await page.goto(server.url);
      await page.waitForFunction(() => document.documentElement.dataset.usable, { polling: 5 });
      const [instantiated, used] = await page.evaluate(() => [
        Number(document.documentElement.dataset.ready),
        Number(document.documentElement.dataset.usable),
      ]);
      ready.push(instantiated);
      usable.push(used);
      await page.close();
    }
  } finally {
    await browser.close();
    await server.close();
  }
  const readyMedian = median(ready);
  return [
    '| loads | module ready in its worker: median | slowest | the page using it: median | slowest | target |',
    '|---|---|---|---|---|---|',
    `| ${settings.loads} | ${readyMedian} ms | ${Math.max(...ready)} ms | ${median(usable)} ms | ${Math.max(...usable)} ms | ${readyMedian <= 100 ? '<=' : 'OVER'} 100 ms |`,
  ];
}

async function main() {
  const settings = parseArguments(process.argv.slice(2));
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'plexary-bench-web-'));
  const started = Date.now();
  try {
    const conversions = await measureConversions(settings, scratch);
    const sizes = measureSizes(settings);
    const ready = await measureReady(settings);
    const cpu = os.cpus()[0] ? os.cpus()[0].model.trim() : 'unknown';
    console.log(
      [
        `Measured ${new Date().toISOString().slice(0, 10)} on ${os.cpus().length} cores (${cpu}), Node ${process.version}, ` +
          `${settings.rounds} rounds a source, ${settings.loads} loads of the page; the measuring took ${Math.round((Date.now() - started) / 1000)} s.`,
        '',
        ...conversions,
        '',
        ...sizes,
        '',
        ...ready,
      ].join('\n'),
    );
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

main().catch((failure) => {
  console.error(failure);
  process.exitCode = 1;
});
