#!/usr/bin/env node
// The page in real browsers: one table of behaviours, each row run in a
// fresh tab of headless Chromium and, for the rows marked so, of Firefox
// ESR, both Debian's own and driven through puppeteer-core (which
// downloads no browser). The page is served from a local web server, or
// opened from disk as the self-contained file.
//
//   node tests/web/page-behaviours.js --page BUILD-WEB/web/page --native BUILD
//        [--only TEXT]
//
// A browser is found on PATH (chromium, firefox-esr, ...) or named by
// PLEXARY_CHROMIUM and PLEXARY_FIREFOX. Missing, its rows are skipped,
// but when CI is set they fail: CI installs both.
'use strict';

const assert = require('assert/strict');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('./static-server.js');

const root = path.resolve(__dirname, '..', '..');

// ---------------------------------------------------------------------------
// Fixtures.

const kAnimals = fs.readFileSync(path.join(root, 'examples', 'animals.txt'), 'utf8');

// Three mistakes: a word listed twice, a word the grid reads in two
// places, and an unknown directive.
const kThreeMistakes = [
  '#title "Three"',
  '#puzzle "P"',
  'ABA',
  'XYZ',
  '#puzzle_words',
  'XY',
  'XY',
  'A',
  '#puzzle_end',
  '#wrods',
  '',
].join('\n');

// Palm Latin: é is 0xE9, and the file is not UTF-8.
const kEightBit = Buffer.from(
  '#title "Caf\xe9"\n#puzzle "Th\xe9"\nTH\xc9\nAAA\n#puzzle_words\nTH\xc9\n#puzzle_end\n#words\ncaf\xe9\tun caf\xe9\n',
  'latin1',
);

// A source of about a megabyte: 2,000 puzzles of 15 x 15 letters with 20
// words each read off the grid, then 5,000 words, from a fixed seed.
function largeSource() {
  let seed = 20240611;
  const next = () => {
    seed = (seed + 0x6d2b79f5) >>> 0;
    let t = seed;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const below = (n) => Math.floor(next() * n);
  const lines = ['#title "Large"'];
  for (let p = 0; p < 2000; ++p) {
    const rows = [];
    for (let r = 0; r < 15; ++r) rows.push(Array.from({ length: 15 }, () => 'ABCDEFGHIJKLMNOPQRSTUVWXYZ'[below(26)]).join(''));
    lines.push(`#puzzle "P${p}"`, ...rows, '#puzzle_words');
    const words = new Set();
    while (words.size < 20) {
      const row = below(15);
      const column = below(10);
      words.add(rows[row].slice(column, column + 3 + below(3)));
    }
    lines.push(...words, '#puzzle_end');
  }
  lines.push('#words');
  for (let w = 0; w < 5000; ++w) lines.push(`word${w}\ta hint for word ${w}`);
  return lines.join('\n') + '\n';
}

// ---------------------------------------------------------------------------
// The native programs, for the bytes the page must give.

function native(settings, program, args, files, env = {}) {
  const dir = fs.mkdtempSync(path.join(settings.scratch, 'native-'));
  for (const [name, content] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), content);
  let stdout = Buffer.alloc(0);
  let status = 0;
  try {
    stdout = execFileSync(path.join(settings.native, program), args, {
      cwd: dir,
      stdio: ['ignore', 'pipe', 'pipe'],
      env: Object.assign({}, process.env, env),
    });
  } catch (failure) {
    status = failure.status;
    stdout = failure.stdout;
  }
  // By their bytes, one character a byte, as the page's rows compare them.
  const written = {};
  for (const name of fs.readdirSync(dir, { encoding: 'buffer' })) {
    const key = name.toString('latin1');
    if (!(name.toString() in files)) written[key] = fs.readFileSync(Buffer.concat([Buffer.from(dir + '/'), name]));
  }
  return { status, stdout, files: written };
}

function onlyFile(run) {
  const files = Object.values(run.files);
  assert.equal(files.length, 1, 'the native run wrote one file');
  return files[0];
}

// ---------------------------------------------------------------------------
// Driving the page.

async function openPage(context, kind) {
  const page = await context.browser.newPage();
  page.on('pageerror', (failure) => context.errors.push(String(failure)));
  await page.setViewport({ width: 1280, height: 900 });
  const url = kind === 'file' ? 'file://' + path.join(context.settings.page, 'plexary.html') : context.server.url;
  await page.goto(url);
  await waitChecked(page);
  return page;
}

function waitChecked(page, timeout = 20000) {
  return page.waitForFunction(
    () => document.documentElement.dataset.usable && document.documentElement.dataset.pending === 'false',
    { timeout, polling: 20 },
  );
}

// Replaces the whole text as a user would: select all, then type (short
// texts key by key, long ones as one insertion, as a paste does).
async function setSource(context, page, text) {
  await page.click('.cm-content');
  await page.keyboard.down(selectAllModifier());
  await page.keyboard.press('KeyA');
  await page.keyboard.up(selectAllModifier());
  await page.keyboard.press('Backspace');
  // Firefox's driver takes a character at a time.
  if (context.browserName === 'firefox') await page.keyboard.type(text);
  else await page.keyboard.sendCharacter(text);
  await waitChecked(page);
}

function selectAllModifier() {
  return 'Control';
}

// The lines marked in the editor (every line of a short source is drawn).
function marks(page) {
  return page.$$eval('.cm-content .cm-line', (lines) =>
    lines.flatMap((line, index) =>
      line.classList.contains('cm-mark-error')
        ? [[index + 1, 'error']]
        : line.classList.contains('cm-mark-warning')
          ? [[index + 1, 'warning']]
          : [],
    ),
  );
}

function listed(page, list) {
  return page.$$eval(`#${list} li`, (items) => items.map((item) => item.textContent));
}

function text(page, selector) {
  return page.$eval(selector, (node) => node.textContent);
}

async function editorText(page) {
  return page.$$eval('.cm-content .cm-line', (lines) => lines.map((line) => line.textContent).join('\n'));
}

// Drops a file named `name` holding `bytes` on the editor.
async function dropFile(page, name, bytes) {
  await page.evaluate(
    (fileName, data) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([new Uint8Array(data)], fileName));
      const target = document.getElementById('editor');
      for (const type of ['dragenter', 'dragover', 'drop'])
        target.dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
    },
    name,
    [...bytes],
  );
  await page.waitForFunction(() => document.documentElement.dataset.pending === 'true', { timeout: 10000, polling: 10 });
  await waitChecked(page);
}

async function openFile(page, file) {
  const input = await page.$('#open-file');
  await input.uploadFile(file);
}

// Clicks `selector` and returns the bytes of the file the browser saved.
async function download(context, page, selector, name) {
  const target = path.join(context.downloads, name);
  fs.rmSync(target, { force: true });
  await page.click(selector);
  const until = Date.now() + 15000;
  while (Date.now() < until) {
    if (fs.existsSync(target) && !fs.existsSync(target + '.part') && !fs.existsSync(target + '.crdownload')) {
      const bytes = fs.readFileSync(target);
      // A download is written at once, but look twice to be sure it ended.
      await new Promise((resolve) => setTimeout(resolve, 100));
      if (fs.readFileSync(target).equals(bytes)) return bytes;
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`no download ${name} in ${context.downloads}: ${fs.readdirSync(context.downloads).join(', ')}`);
}

async function selectTab(page, id) {
  await page.click('#tab-' + id);
  await page.waitForSelector(`#panel-${id}:not([hidden])`);
}

// ---------------------------------------------------------------------------
// The behaviours. `browsers`: where a row runs; `page`: served or file.

const kBoth = ['chromium', 'firefox'];

const kRows = [
  {
    name: 'the page is ready with its module and converts its example, fetching only its own files',
    browsers: kBoth,
    async run(context) {
      const page = await openPage(context, 'served');
      assert.equal(await text(page, '#check-status'), 'no errors');
      const policy = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (meta) => meta.content);
      assert.match(policy, /default-src 'none'/);
      const own = ['/', '/page.css', '/boot.js', '/page.js', '/plexary-worker.js', '/plexary-web.wasm'];
      assert.deepEqual([...new Set(context.server.requests)].sort(), own.sort());
      assert.match(await text(page, '#download-database'), /Download Animals\.pdb/);
    },
  },
  {
    name: 'a typo marks its line, a click on it goes there, and fixing it clears the mark',
    browsers: kBoth,
    async run(context) {
      const page = await openPage(context, 'served');
      await setSource(context, page, kAnimals.replace('#puzzle "Farm"', '#puzle "Farm"'));
      assert.deepEqual(await marks(page), [[4, 'error']]);
      assert.deepEqual(await listed(page, 'error-list'), [
        'line 4Unknown directive. "#puzle" is none of #title, #Info, #puzzle, #words. Did you mean #puzzle?',
      ]);
      assert.equal(await text(page, '#check-status'), '1 error');
      assert.equal(await page.$eval('#download-database', (button) => button.disabled), true);
      // The click selects the line, so that typing replaces it.
      await page.click('#error-list button');
      await page.keyboard.type('#puzzle "Farm"');
      await waitChecked(page);
      assert.deepEqual(await marks(page), []);
      assert.equal(await page.$eval('#errors-group', (group) => group.hidden), true);
      assert.equal(await text(page, '#check-status'), 'no errors');
    },
  },
  {
    name: 'three mistakes give three marks, the warnings apart from the error',
    browsers: ['chromium'],
    async run(context) {
      const page = await openPage(context, 'served');
      await setSource(context, page, kThreeMistakes);
      assert.deepEqual(await marks(page), [[7, 'warning'], [8, 'warning'], [10, 'error']]);
      assert.deepEqual(await listed(page, 'warning-list'), [
        'line 7Repeating word ignored: XY',
        'line 8A can be read in 2 places; the game is given the first: column 1, row 1, north. The other: column 3, row 1, north.',
      ]);
      assert.equal((await listed(page, 'error-list')).length, 1);
      assert.equal(await page.$$eval('.cm-diagnostic-gutter .sign', (signs) => signs.length), 3);
    },
  },
  {
    name: 'the .pdb downloaded is the native program\'s file, with the options too',
    browsers: kBoth,
    async run(context) {
      const page = await openPage(context, 'served');
      const plain = native(context.settings, 'plexary', ['puzzles.txt'], { 'puzzles.txt': kAnimals });
      assert.deepEqual(await download(context, page, '#download-database', 'Animals.pdb'), plain.files['Animals.pdb']);
      await page.click('input[name="case"][value="-wu"]');
      await page.type('#strip', 'o');
      await page.waitForFunction(() => document.documentElement.dataset.pending === 'true', { polling: 10 }).catch(() => {});
      await waitChecked(page);
      const upper = native(context.settings, 'plexary', ['puzzles.txt', '-wu', '-ro'], { 'puzzles.txt': kAnimals });
      const bytes = await download(context, page, '#download-database', 'Animals.pdb');
      assert.deepEqual(bytes, upper.files['Animals.pdb']);
      assert.notDeepEqual(bytes, plain.files['Animals.pdb']);
    },
  },
  {
    name: 'a dropped 8-bit file shows in Palm Latin, keeps its bytes and converts to the native bytes',
    browsers: ['chromium'],
    async run(context) {
      const page = await openPage(context, 'served');
      await dropFile(page, 'cafe.txt', kEightBit);
      assert.equal(await page.$eval('#source-name', (input) => input.value), 'cafe.txt');
      assert.match(await text(page, '#source-encoding'), /8-bit/);
      assert.match(await editorText(page), /#title "Café"/);
      assert.equal(await text(page, '#check-status'), 'no errors');
      const made = native(context.settings, 'plexary', ['cafe.txt'], { 'cafe.txt': kEightBit });
      // The title's bytes name the native file; the page reads them as the
      // Windows program does.
      assert.deepEqual(await download(context, page, '#download-database', 'Café.pdb'), onlyFile(made));
      assert.deepEqual(await download(context, page, '#download-source', 'cafe.txt'), kEightBit);
    },
  },
  {
    name: 'the self-contained file opened from disk converts a dropped 8-bit file to the native bytes',
    browsers: kBoth,
    async run(context) {
      const page = await openPage(context, 'file');
      await dropFile(page, 'cafe.txt', kEightBit);
      assert.equal(await text(page, '#check-status'), 'no errors');
      const made = native(context.settings, 'plexary', ['cafe.txt'], { 'cafe.txt': kEightBit });
      assert.deepEqual(await download(context, page, '#download-database', 'Café.pdb'), onlyFile(made));
    },
  },
  {
    name: 'fill the grids: a draft gets the native grids, its seed shows, and another seed gives others',
    browsers: ['chromium'],
    async run(context) {
      const page = await openPage(context, 'served');
      const draft = fs.readFileSync(path.join(root, 'examples', 'drafts', 'zoo.txt'));
      await openFile(page, path.join(root, 'examples', 'drafts', 'zoo.txt'));
      await page.waitForFunction(() => document.getElementById('source-name').value === 'zoo.txt');
      await waitChecked(page);
      await page.type('#fill-seed', '4242');
      await page.click('#fill-button');
      await page.waitForFunction(() => document.getElementById('fill-status').dataset.seed === '4242');
      await waitChecked(page);
      const made = native(context.settings, 'plexary-generate', ['zoo.txt', '--seed', '4242'], { 'zoo.txt': draft });
      assert.deepEqual(await download(context, page, '#download-source', 'zoo.txt'), made.stdout);
      assert.equal(await text(page, '#check-status'), 'no errors');
      assert.match(await text(page, '#fill-status'), /seed 4242/);
      await page.click('#fill-again');
      await page.waitForFunction(() => document.getElementById('fill-status').dataset.seed !== '4242');
      await waitChecked(page);
      const seed = await page.$eval('#fill-status', (status) => status.dataset.seed);
      const again = native(context.settings, 'plexary-generate', ['zoo.txt', '--seed', seed], { 'zoo.txt': draft });
      const bytes = await download(context, page, '#download-source', 'zoo.txt');
      assert.deepEqual(bytes, again.stdout);
      assert.notDeepEqual(bytes, made.stdout);
    },
  },
  {
    name: 'the previews show the pages plexary-inspect writes, marked stale while the source has errors',
    browsers: ['chromium'],
    async run(context) {
      const page = await openPage(context, 'served');
      const made = native(context.settings, 'plexary', ['puzzles.txt'], { 'puzzles.txt': kAnimals });
      // The module's C library takes its locale from the browser's
      // language, and the paper from that, as the native program takes it
      // from the environment.
      const language = await page.evaluate(() => navigator.language);
      const pages = native(context.settings, 'plexary-inspect', ['Animals.pdb', '--html', 'answer-key.html', '--worksheet', 'worksheet.html', '--names', 'puzzles.txt'], {
        'Animals.pdb': made.files['Animals.pdb'],
        'puzzles.txt': kAnimals,
      }, { LC_ALL: '', LC_PAPER: '', LANG: language.replace('-', '_') + '.UTF-8' });
      for (const [id, file] of [['key', 'answer-key.html'], ['worksheet', 'worksheet.html']]) {
        await selectTab(page, id);
        const shown = await page.waitForSelector(`#panel-${id} iframe[data-page="${id}"]`);
        const srcdoc = await shown.evaluate((frame) => frame.srcdoc);
        const wanted = pages.files[file].toString('utf8');
        let at = 0;
        while (at < wanted.length && srcdoc[at] === wanted[at]) ++at;
        assert.equal(srcdoc, wanted, `${id}: first differs at ${at}: ${JSON.stringify(srcdoc.slice(at - 80, at + 80))} against ${JSON.stringify(wanted.slice(at - 80, at + 80))}`);
        const frame = await shown.contentFrame();
        assert.equal(await frame.$eval('table.grid', (grid) => grid.dataset.width), '3');
      }
      await setSource(context, page, kAnimals.replace('CAT\nCOW', 'CAT\nFOX'));
      await page.waitForSelector('#panel-worksheet .stale');
      await setSource(context, page, kAnimals);
      await page.waitForFunction(() => !document.querySelector('#panel-worksheet .stale') && document.querySelector('#panel-worksheet iframe'));
    },
  },
  {
    name: 'each printed page opens in a tab of its own',
    browsers: ['chromium'],
    async run(context) {
      const page = await openPage(context, 'served');
      for (const id of ['key', 'worksheet']) {
        await selectTab(page, id);
        await page.waitForSelector(`#panel-${id} iframe`);
        const opened = context.browser.waitForTarget((target) => target.url().startsWith('blob:') && target.type() === 'page');
        await page.click(`#panel-${id} button.print`);
        const tab = await (await opened).page();
        await tab.waitForSelector('table.grid');
        assert.match(await tab.$eval('section.puzzle h2', (heading) => heading.textContent), /^Farm/);
        await tab.close();
      }
    },
  },
  {
    name: 'play: a word dragged across is crossed off, and one found with the keyboard too',
    browsers: kBoth,
    async run(context) {
      const page = await openPage(context, 'served');
      await selectTab(page, 'play');
      await page.waitForSelector('.play-grid td');
      const cell = async (column, row) => {
        const box = await (await page.$(`.play-grid td[data-column="${column}"][data-row="${row}"]`)).boundingBox();
        return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
      };
      const from = await cell(0, 0);
      const to = await cell(2, 0);
      await page.mouse.move(from.x, from.y);
      await page.mouse.down();
      await page.mouse.move(to.x, to.y, { steps: 6 });
      await page.mouse.up();
      await page.waitForSelector('.play-words li.found[data-word="CAT"]');
      assert.match(await text(page, '.play-status'), /Found CAT: 1 of 2/);
      // COW runs down from the same C: Enter there, twice down, Enter.
      await page.focus('.play-grid');
      for (const key of ['Enter', 'ArrowDown', 'ArrowDown', 'Enter']) await page.keyboard.press(key);
      await page.waitForSelector('.play-words li.found[data-word="COW"]');
      assert.match(await text(page, '.play-status'), /Every word found/);
      assert.equal(await page.$$eval('.play-grid td.found', (cells) => cells.length), 5);
    },
  },
  {
    name: 'round trip: an opened .pdb shows its report and gives back a source that converts to the same bytes',
    browsers: ['chromium'],
    async run(context) {
      const page = await openPage(context, 'served');
      const wildlife = fs.readFileSync(path.join(root, 'examples', 'wildlife.txt'));
      const made = native(context.settings, 'plexary', ['wildlife.txt'], { 'wildlife.txt': wildlife });
      const [name] = Object.keys(made.files);
      const file = path.join(context.settings.scratch, name);
      fs.writeFileSync(file, made.files[name]);
      await openFile(page, file);
      await page.waitForFunction((expected) => document.getElementById('source-name').value === expected, {}, name.replace(/\.pdb$/, '.txt'));
      await waitChecked(page);
      await page.waitForSelector('#panel-report pre.report');
      assert.match(await text(page, '#panel-report pre.report'), /Database "Wildlife"/);
      assert.match(await text(page, '#check-status'), /^no errors/);
      assert.deepEqual(await download(context, page, '#download-database', name), made.files[name]);
    },
  },
  {
    // The checks run in the worker: on the page's own thread the large
    // source would hold its timer up for half a second and more. The bound
    // is kept well above the tens of ms a busy machine may add; the wait
    // itself is a figure, noted with the row.
    name: 'a large source keeps the page responsive: a timer on the page is never held up by the checks',
    browsers: ['chromium'],
    async run(context) {
      const page = await openPage(context, 'served');
      const file = path.join(context.settings.scratch, 'large.txt');
      fs.writeFileSync(file, largeSource());
      await page.evaluate(() => {
        window.longestWait = 0;
        let last = performance.now();
        window.waitTimer = setInterval(() => {
          const now = performance.now();
          window.longestWait = Math.max(window.longestWait, now - last);
          last = now;
        }, 10);
      });
      await openFile(page, file);
      await page.waitForFunction(() => document.getElementById('source-name').value === 'large.txt');
      await waitChecked(page, 60000);
      assert.match(await text(page, '#check-status'), /^no errors/);
      // Typing at the end of the word list, and the checks that follow.
      await page.click('.cm-content');
      await page.keyboard.down('Control');
      await page.keyboard.press('End');
      await page.keyboard.up('Control');
      // At a brisk typist's pace: a driver's keys, all at once, would be a
      // stream of input that the browser serves before any timer.
      await page.keyboard.type('zebra\ta striped horse\n', { delay: 40 });
      await waitChecked(page, 60000);
      for (const id of ['key', 'play', 'report']) {
        await selectTab(page, id);
        await page.waitForFunction((tab) => document.getElementById('panel-' + tab).childElementCount > 0, { timeout: 60000 }, id);
      }
      await new Promise((resolve) => setTimeout(resolve, 200));
      const longest = await page.evaluate(() => window.longestWait);
      context.note = `the longest wait: ${longest.toFixed(1)} ms`;
      assert.ok(longest <= 250, `the page's timer waited ${longest.toFixed(1)} ms`);
    },
  },
  {
    name: 'every control can be reached with the keyboard and has a name',
    browsers: ['chromium'],
    async run(context) {
      const page = await openPage(context, 'served');
      const unnamed = await page.evaluate(() =>
        [...document.querySelectorAll('button, input, select, textarea, [role="tab"], [contenteditable="true"]')]
          .filter((control) => {
            if (control.closest('[hidden]')) return false;
            const labels = control.labels ? [...control.labels].map((label) => label.textContent.trim()).join('') : '';
            const name = control.getAttribute('aria-label') || labels || control.textContent.trim() || control.title;
            return !name;
          })
          .map((control) => control.outerHTML.slice(0, 80)),
      );
      assert.deepEqual(unnamed, []);
      // Tab reaches the editor, and a TAB typed there stays in it.
      const reached = [];
      await page.focus('#open-file');
      for (let i = 0; i < 12; ++i) {
        await page.keyboard.press('Tab');
        reached.push(await page.evaluate(() => document.activeElement.id || document.activeElement.className));
      }
      assert.ok(reached.includes('source-name') && reached.some((name) => /cm-content/.test(name)), reached.join(', '));
      // In the editor, Tab types a TAB; Escape, then Tab, goes on.
      await page.click('.cm-content');
      const tabs = async () => (await editorText(page)).split('\t').length - 1;
      const before = await tabs();
      await page.keyboard.press('Tab');
      assert.match(await page.evaluate(() => document.activeElement.className), /cm-content/);
      assert.equal(await tabs(), before + 1);
      await page.keyboard.press('Escape');
      await page.keyboard.press('Tab');
      assert.doesNotMatch(await page.evaluate(() => document.activeElement.className), /cm-content/);
    },
  },
];

// ---------------------------------------------------------------------------

// The browser named by `variable` (when it is there), else the first of
// `names` on PATH, else null.
function findProgram(names, variable) {
  if (process.env[variable]) return fs.existsSync(process.env[variable]) ? process.env[variable] : null;
  for (const dir of (process.env.PATH || '').split(path.delimiter))
    for (const name of names) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  return null;
}

async function launch(name, downloads) {
  if (name === 'chromium') {
    const executablePath = findProgram(['chromium', 'chromium-browser', 'google-chrome-stable', 'google-chrome'], 'PLEXARY_CHROMIUM');
    if (!executablePath) return null;
    // Chromium refuses to start as root inside its own sandbox.
    const root = typeof process.getuid === 'function' && process.getuid() === 0;
    const browser = await puppeteer.launch({
      browser: 'chrome',
      executablePath,
      headless: true,
      args: [
        '--disable-gpu',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
        '--no-first-run',
        ...(root ? ['--no-sandbox'] : []),
      ],
      downloadBehavior: { policy: 'allow', downloadPath: downloads },
    });
    return browser;
  }
  const executablePath = findProgram(['firefox-esr', 'firefox'], 'PLEXARY_FIREFOX');
  if (!executablePath) return null;
  return puppeteer.launch({
    browser: 'firefox',
    executablePath,
    headless: true,
    extraPrefsFirefox: {
      'browser.download.dir': downloads,
      'browser.download.folderList': 2,
      'browser.download.useDownloadDir': true,
      'browser.download.always_ask_before_handling_new_types': false,
      'browser.helperApps.neverAsk.saveToDisk': 'application/octet-stream,text/plain',
      'network.proxy.type': 0,
      'app.update.enabled': false,
    },
  });
}

function parseArguments(argv) {
  const settings = {};
  for (let i = 0; i < argv.length; i += 2) {
    if (argv[i] === '--page') settings.page = path.resolve(argv[i + 1]);
    else if (argv[i] === '--native') settings.native = path.resolve(argv[i + 1]);
    else if (argv[i] === '--only') settings.only = argv[i + 1];
    else throw new Error('usage: page-behaviours.js --page BUILD-WEB/web/page --native BUILD [--only TEXT]');
  }
  if (!settings.page || !settings.native)
    throw new Error('usage: page-behaviours.js --page BUILD-WEB/web/page --native BUILD [--only TEXT]');
  return settings;
}

async function main() {
  const settings = parseArguments(process.argv.slice(2));
  settings.scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'plexary-page-'));
  const required = Boolean(process.env.CI);
  let failed = 0;
  let passed = 0;
  try {
    for (const browserName of ['chromium', 'firefox']) {
      const rows = kRows.filter((row) => row.browsers.includes(browserName) && (!settings.only || row.name.includes(settings.only)));
      if (rows.length === 0) continue;
      const downloads = fs.mkdtempSync(path.join(settings.scratch, browserName + '-downloads-'));
      let browser = null;
      try {
        browser = await launch(browserName, downloads);
      } catch (failure) {
        // There, but it does not start: a failure wherever it runs.
        console.log(`not ok - ${browserName} did not start: ${failure.message}`);
        failed += rows.length;
        continue;
      }
      if (!browser) {
        const message = `no ${browserName} found: install it, or name it with PLEXARY_${browserName.toUpperCase()}`;
        if (required) {
          console.log(`not ok - ${browserName}: ${message} (CI needs every browser)`);
          failed += rows.length;
        } else {
          console.log(`skipped - ${browserName}: ${message}`);
        }
        continue;
      }
      try {
        for (const row of rows) {
          const server = await serve(settings.page);
          const context = { settings, browser, browserName, server, downloads, errors: [] };
          const started = Date.now();
          try {
            await row.run(context);
            assert.deepEqual(context.errors, [], 'errors on the page');
            ++passed;
            const note = context.note ? `; ${context.note}` : '';
            console.log(`ok - [${browserName}] ${row.name} (${Date.now() - started} ms${note})`);
          } catch (failure) {
            ++failed;
            console.log(`not ok - [${browserName}] ${row.name}\n  ${String(failure.stack || failure).split('\n').slice(0, 8).join('\n  ')}`);
          } finally {
            for (const page of await browser.pages()) if (page.url() !== 'about:blank') await page.close().catch(() => {});
            await server.close();
          }
        }
      } finally {
        await browser.close();
      }
    }
  } finally {
    fs.rmSync(settings.scratch, { recursive: true, force: true });
  }
  console.log(`== page behaviours: ${passed} passed, ${failed} failed`);
  process.exitCode = failed ? 1 : 0;
}

main().catch((failure) => {
  console.error(failure);
  process.exitCode = 1;
});
