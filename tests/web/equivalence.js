#!/usr/bin/env node
// The browser build against the programs: one table of cases, each run by
// the native program and by its Node script over the WebAssembly module
// (web/plexary-node and siblings), each in a directory of its own holding
// the same files. Status, stdout, stderr and every file left in the
// directory (name, bytes and permission bits) must be the same.
//
// Each case also runs the way the page's worker runs it: in this process,
// in the module's file system in memory (PlexaryWeb's runIn, the source and
// the database kept in memory). There status, stdout, stderr and the files
// the run wrote or changed must be those of the native run, each file by
// the name the page gives it.
//
//   node tests/web/equivalence.js --native BUILD --web BUILD-WEB/web [--jobs N]
//                                 [--sources DIR]
//
// The table: the conversion fuzzer's seeds and its large seeds (made by
// fuzz/make_large_seeds.sh) under several option sets and command lines,
// the decoder's seeds under every output of plexary-inspect, and drafts
// under seeds and options through plexary-generate; with --sources, also
// every source of DIR (the bench's, say), plain and with -s -wu.
'use strict';

const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const root = path.resolve(__dirname, '..', '..');
const PlexaryWeb = require(path.join(root, 'web', 'js', 'plexary.js'));

const kUsage = 'usage: equivalence.js --native BUILD --web BUILD-WEB/web [--jobs N] [--sources DIR]';

function parseArguments(argv) {
  const settings = { jobs: Math.min(4, os.cpus().length) };
  for (let i = 0; i < argv.length; i += 2) {
    const [name, value] = [argv[i], argv[i + 1]];
    if (name === '--native') settings.native = path.resolve(value);
    else if (name === '--web') settings.web = path.resolve(value);
    else if (name === '--jobs') settings.jobs = Number(value);
    else if (name === '--sources') settings.sources = path.resolve(value);
    else throw new Error(kUsage);
  }
  if (!settings.native || !settings.web)
    throw new Error(kUsage);
  return settings;
}

// ---------------------------------------------------------------------------
// The table. A case is a program, its arguments and the files its
// directory starts with ({name: Buffer | string | null for a directory}).

const kConvertOptionSets = [[], ['-wu'], ['-wl', '-rSM.'], ['--check'], ['-s', '-wu', '-r.']];

function convertSeedCases(dir, group) {
  const cases = [];
  for (const name of fs.readdirSync(dir).sort()) {
    const seed = fs.readFileSync(path.join(dir, name));
    const lineEnd = seed.indexOf(0x0a);
    const optionLine = seed.subarray(0, lineEnd < 0 ? seed.length : lineEnd).toString('latin1');
    const source = lineEnd < 0 ? Buffer.alloc(0) : seed.subarray(lineEnd + 1);
    const own = optionLine.split(' ').filter((option) => option !== '');
    const sets = [own, ...kConvertOptionSets.filter((set) => set.join(' ') !== own.join(' '))];
    for (const options of sets)
      cases.push({
        name: `${group}/${name} ${options.join(' ')}`,
        program: 'plexary',
        args: ['source.txt', ...options],
        files: { 'source.txt': source },
      });
  }
  return cases;
}

function extraSourceCases(dir) {
  if (!dir) return [];
  const cases = [];
  for (const name of fs.readdirSync(dir).filter((file) => file.endsWith('.txt')).sort()) {
    const source = fs.readFileSync(path.join(dir, name));
    for (const options of [[], ['-s', '-wu']])
      cases.push({
        name: `sources/${name} ${options.join(' ')}`,
        program: 'plexary',
        args: [name, ...options],
        files: { [name]: source },
      });
  }
  return cases;
}

function convertCommandLineCases() {
  const animals = fs.readFileSync(path.join(root, 'examples', 'animals.txt'));
  const wildlife = fs.readFileSync(path.join(root, 'examples', 'wildlife.txt'));
  const named = (name, args, files) => ({ name: 'plexary ' + name, program: 'plexary', args, files });
  return [
    named('--help', ['--help'], {}),
    named('--version', ['--version'], {}),
    named('no arguments, no plexary.txt', [], {}),
    named('no arguments', [], { 'plexary.txt': animals }),
    named('missing source', ['missing.txt'], {}),
    named('a directory', ['folder'], { folder: null }),
    named('a second source', ['animals.txt', 'wildlife.txt'], {
      'animals.txt': animals,
      'wildlife.txt': wildlife,
    }),
    named('unknown option', ['animals.txt', '-WU', '/x'], { 'animals.txt': animals }),
    named('source in a folder', ['sub/wild life.txt', '-wl'], {
      sub: null,
      'sub/wild life.txt': wildlife,
    }),
    named('replaces an empty older file', ['animals.txt'], {
      'animals.txt': animals,
      'Animals.pdb': '',
    }),
    // The page keeps the database for a download, so it replaces nothing
    // and has nothing to refuse.
    Object.assign(
      named('refuses to replace a file that is no database', ['animals.txt'], {
        'animals.txt': animals,
        'Animals.pdb': 'an older file',
      }),
      { notInThePage: true },
    ),
    named('would overwrite its source', ['Animals.pdb'], {
      'Animals.pdb': animals,
    }),
    named('title from the path', ['Garden.TXT.txt'], {
      'Garden.TXT.txt': '#words\nrose\ta flower\n',
    }),
    named('utf-8 option', ['words.txt', '-ré', '-wu'], {
      'words.txt': '#words\ncafé\nété\tsummer\n',
    }),
  ];
}

// A source with a puzzle for the pages' names, beside each database.
const kNames = '#puzzle "First"\nAB\n#puzzle_words\nA\n#puzzle_end\n#puzzle "Second"\nC\n';

function inspectCases(dir) {
  const cases = [];
  const outputs = [
    [],
    ['--html', 'key.html'],
    ['--worksheet', 'sheet.html'],
    ['--html', 'key.html', '--worksheet', 'sheet.html', '--names', 'names.txt'],
    ['--source', 'back.txt'],
  ];
  for (const name of fs.readdirSync(dir).sort()) {
    const database = fs.readFileSync(path.join(dir, name));
    for (const output of outputs)
      cases.push({
        name: `decoder/${name} ${output.join(' ')}`,
        program: 'plexary-inspect',
        args: [name, ...output],
        files: { [name]: database, 'names.txt': kNames },
      });
  }
  const database = fs.readFileSync(path.join(dir, 'animals.pdb'));
  const plain = (label, args, files = { 'animals.pdb': database }) => ({
    name: 'plexary-inspect ' + label,
    program: 'plexary-inspect',
    args,
    files,
  });
  cases.push(
    plain('--help', ['--help']),
    plain('--version', ['--version']),
    plain('no arguments', []),
    plain('unknown option', ['animals.pdb', '--bogus']),
    plain('two databases', ['animals.pdb', 'animals.pdb']),
    plain('missing database', ['missing.pdb'], {}),
    plain('page over its database', ['animals.pdb', '--html', 'animals.pdb']),
    plain('source with a page', ['animals.pdb', '--source', 's.txt', '--html', 'k.html']),
    plain('--html without a name', ['animals.pdb', '--html']),
  );
  return cases;
}

// Drafts of every kind the generator reads: UTF-8, CR LF, 8-bit, sizes
// and directions on the #puzzle line, a puzzle that has its rows, and
// faults of the draft.
const kDrafts = {
  'zoo.txt': fs.readFileSync(path.join(root, 'examples', 'drafts', 'zoo.txt')),
  'café.txt':
    '\ufeff#title "Café"\n#puzzle "Fruits" 9x9 medium\n#puzzle_words\nPOMME\nPÊCHE\nCITRON\nFRAISE\n' +
    '#puzzle_end\n#words\ncafé\tun café\n',
  'crlf.txt': '#title "Lines"\r\n#puzzle "A"\r\n#puzzle_words\r\nONE\r\nTWO\r\nTHREE\r\n#puzzle_end\r\n',
  'eight-bit.txt': Buffer.from(
    '#title "Th\xe9"\n#puzzle "Th\xe9s" 8x8 hard\n#puzzle_words\nTH\xc9\nCAF\xc9\nMENTHE\n#puzzle_end\n',
    'latin1',
  ),
  'mixed.txt':
    '#puzzle "Drawn"\nCAT\nODE\nWEB\n#puzzle_words\nCAT\n#puzzle_end\n' +
    '#puzzle "Open" 6x4 N,NE,E\n#puzzle_words\nSUN\nMOON\nSTAR\n#puzzle_end\n',
  'inside.txt': '#puzzle "A"\n#puzzle_words\nCATALOG\nCAT\n#puzzle_end\n',
  'too-small.txt': '#puzzle "A" 3x3\n#puzzle_words\nELEPHANT\n#puzzle_end\n',
};

function generateCases() {
  const cases = [];
  const optionSets = [
    [],
    ['--directions', 'easy'],
    ['--fill', 'XYZ'],
    ['--size', '14x11'],
    ['--forbid', 'forbid.txt'],
  ];
  const seeds = ['1', '7', '123456789', '18446744073709551615'];
  for (const [draft, bytes] of Object.entries(kDrafts)) {
    seeds.forEach((seed, i) => {
      for (const options of optionSets) {
        const output = i % 2 === 0 ? [] : ['-o', 'made.txt'];
        cases.push({
          name: `generate ${draft} --seed ${seed} ${options.join(' ')} ${output.join(' ')}`,
          program: 'plexary-generate',
          args: [draft, '--seed', seed, ...options, ...output],
          files: { [draft]: bytes, 'forbid.txt': 'ZOO\nsun\n' },
        });
      }
    });
  }
  const zoo = { 'zoo.txt': kDrafts['zoo.txt'] };
  const plain = (label, args) => ({ name: 'plexary-generate ' + label, program: 'plexary-generate', args, files: zoo });
  cases.push(
    plain('--help', ['--help']),
    plain('--version', ['--version']),
    plain('no arguments', []),
    plain('bad seed', ['zoo.txt', '--seed', '12a']),
    plain('bad size', ['zoo.txt', '--size', '0x5']),
    plain('missing draft', ['none.txt', '--seed', '3']),
    plain('missing forbidden words', ['zoo.txt', '--forbid', 'none.txt']),
    plain('over its draft', ['zoo.txt', '--seed', '3', '-o', 'zoo.txt']),
  );
  return cases;
}

// ---------------------------------------------------------------------------
// Running a case.

function makeDirectory(dir, files) {
  fs.mkdirSync(dir, { recursive: true });
  for (const [name, content] of Object.entries(files)) {
    const target = path.join(dir, name);
    if (content === null) fs.mkdirSync(target, { recursive: true });
    else fs.writeFileSync(target, content);
  }
}

// A file name's bytes as the page names the file: UTF-8 where they are,
// else Windows-1252.
function pageName(bytes) {
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    return new TextDecoder('windows-1252').decode(bytes);
  }
}

// Every file and directory below `dir`: {relative name: {mode, bytes}},
// each name as the page gives it.
function snapshot(dir, prefix = '') {
  const entries = {};
  for (const raw of fs.readdirSync(dir, { encoding: 'buffer' })) {
    const name = pageName(raw);
    const full = Buffer.concat([Buffer.from(dir + '/'), raw]);
    const stat = fs.lstatSync(full);
    const key = prefix + name;
    if (stat.isDirectory()) {
      entries[key + '/'] = { mode: stat.mode & 0o777 };
      Object.assign(entries, snapshot(full.toString(), key + '/'));
    } else {
      entries[key] = { mode: stat.mode & 0o777, bytes: fs.readFileSync(full) };
    }
  }
  return entries;
}

function runProcess(command, args, cwd, env) {
  return new Promise((resolve) => {
    const child = spawn(command, args, { cwd, env, stdio: ['ignore', 'pipe', 'pipe'] });
    const out = [];
    const err = [];
    child.stdout.on('data', (chunk) => out.push(chunk));
    child.stderr.on('data', (chunk) => err.push(chunk));
    const timer = setTimeout(() => child.kill('SIGKILL'), 120000);
    child.on('close', (status, signal) => {
      clearTimeout(timer);
      resolve({ status: signal ? 'signal ' + signal : status, stdout: Buffer.concat(out), stderr: Buffer.concat(err) });
    });
  });
}

function show(bytes) {
  const text = bytes.toString('latin1');
  return JSON.stringify(text.length > 400 ? text.slice(0, 400) + '...' : text);
}

// The help ends where it sends a reader for the documents: the native
// programs to where they were installed, the browser build, which
// installs none, to the source and the packages. The rest is alike.
const kDocumentsPlace = /([ \n])\((installed in |which comes with )[^\n]*\)\.\n$/;

function comparable(bytes, testCase) {
  if (!testCase.args.includes('--help')) return Buffer.from(bytes);
  return Buffer.from(Buffer.from(bytes).toString('latin1').replace(kDocumentsPlace, '$1\n'), 'latin1');
}

function differences(native, web, testCase) {
  const found = [];
  if (native.status !== web.status) found.push(`status: native ${native.status}, web ${web.status}`);
  for (const stream of ['stdout', 'stderr'])
    if (!comparable(native[stream], testCase).equals(comparable(web[stream], testCase)))
      found.push(`${stream}:\n    native ${show(native[stream])}\n    web    ${show(web[stream])}`);
  const names = new Set([...Object.keys(native.files), ...Object.keys(web.files)]);
  for (const name of [...names].sort()) {
    const a = native.files[name];
    const b = web.files[name];
    if (!a || !b) found.push(`${name}: only ${a ? 'native' : 'web'} has it`);
    else if (a.mode !== b.mode) found.push(`${name}: mode native ${a.mode.toString(8)}, web ${b.mode.toString(8)}`);
    else if (a.bytes && !a.bytes.equals(b.bytes)) found.push(`${name}: bytes differ (${a.bytes.length} and ${b.bytes.length})`);
  }
  return found;
}

// The files of the native run that differ from what the case began with.
function writtenBy(run, testCase) {
  const written = {};
  for (const [name, entry] of Object.entries(run.files)) {
    if (!entry.bytes) continue;
    const before = testCase.files[name];
    if (before !== undefined && before !== null && entry.bytes.equals(Buffer.from(before))) continue;
    written[name] = entry.bytes;
  }
  return written;
}

function pageDifferences(native, page, testCase) {
  const found = [];
  if (native.status !== page.status) found.push(`status: native ${native.status}, page ${page.status}`);
  for (const stream of ['stdout', 'stderr'])
    if (!comparable(native[stream], testCase).equals(comparable(page[stream], testCase)))
      found.push(`${stream}:\n    native ${show(native[stream])}\n    page   ${show(Buffer.from(page[stream]))}`);
  const expected = writtenBy(native, testCase);
  const names = new Set([...Object.keys(expected), ...Object.keys(page.files)]);
  for (const name of [...names].sort()) {
    if (!expected[name] || !page.files[name]) found.push(`${name}: only ${expected[name] ? 'native' : 'the page'} wrote it`);
    else if (!expected[name].equals(Buffer.from(page.files[name]))) found.push(`${name}: bytes differ`);
  }
  return found.map((line) => 'as the page runs it: ' + line);
}

function pageFiles(files) {
  const converted = {};
  for (const [name, content] of Object.entries(files))
    converted[name] = content === null ? null : new Uint8Array(Buffer.from(content));
  return converted;
}

async function runCase(settings, scratch, index, testCase) {
  const nativeDir = path.join(scratch, `${index}-native`);
  const webDir = path.join(scratch, `${index}-web`);
  makeDirectory(nativeDir, testCase.files);
  makeDirectory(webDir, testCase.files);
  const env = Object.assign({}, process.env, { PLEXARY_WEB_DIR: settings.web });
  delete env.NO_COLOR;
  const [native, web] = await Promise.all([
    runProcess(path.join(settings.native, testCase.program), testCase.args, nativeDir, env),
    runProcess(process.execPath, [path.join(root, 'web', testCase.program + '-node'), ...testCase.args], webDir, env),
  ]);
  native.files = snapshot(nativeDir);
  web.files = snapshot(webDir);
  const found = differences(native, web, testCase);
  if (!testCase.notInThePage) {
    const page = settings.plexary.runIn(testCase.program, testCase.args, pageFiles(testCase.files));
    found.push(...pageDifferences(native, page, testCase));
  }
  fs.rmSync(nativeDir, { recursive: true, force: true });
  fs.rmSync(webDir, { recursive: true, force: true });
  return found;
}

async function main() {
  const settings = parseArguments(process.argv.slice(2));
  settings.plexary = await PlexaryWeb.load(require(path.join(settings.web, 'plexary-web.js')), {
    wasmBinary: fs.readFileSync(path.join(settings.web, 'plexary-web.wasm')),
  });
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'plexary-equivalence-'));
  try {
    const largeSeeds = path.join(scratch, 'large-seeds');
    execFileSync('bash', [path.join(root, 'fuzz', 'make_large_seeds.sh'), largeSeeds]);
    const table = [
      ...convertSeedCases(path.join(root, 'fuzz', 'corpus', 'convert'), 'convert'),
      ...convertSeedCases(largeSeeds, 'large'),
      ...extraSourceCases(settings.sources),
      ...convertCommandLineCases(),
      ...inspectCases(path.join(root, 'fuzz', 'corpus', 'decoder')),
      ...generateCases(),
    ];
    const counts = {};
    for (const c of table) counts[c.program] = (counts[c.program] || 0) + 1;
    let failed = 0;
    let next = 0;
    const started = Date.now();
    const worker = async () => {
      while (next < table.length) {
        const index = next++;
        const found = await runCase(settings, scratch, index, table[index]);
        if (found.length) {
          ++failed;
          console.log(`FAIL ${table[index].name}\n  ` + found.join('\n  '));
        }
      }
    };
    await Promise.all(Array.from({ length: settings.jobs }, worker));
    const seconds = ((Date.now() - started) / 1000).toFixed(1);
    const summary = Object.entries(counts).map(([program, count]) => `${count} ${program}`).join(', ');
    console.log(
      `== equivalence: ${table.length - failed} of ${table.length} cases alike (${summary}), ` +
        `each as a program under Node and as the page runs it, in ${seconds} s`,
    );
    process.exitCode = failed ? 1 : 0;
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

main().catch((failure) => {
  console.error(failure);
  process.exitCode = 1;
});
