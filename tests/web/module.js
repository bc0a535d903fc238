#!/usr/bin/env node
// The JavaScript module (web/js/plexary.js) over the WebAssembly module,
// as the page's worker uses it: what runIn() hands over and reports back.
//
//   node tests/web/module.js BUILD-WEB/web
'use strict';

const assert = require('assert/strict');
const fs = require('fs');
const path = require('path');
const PlexaryWeb = require('../../web/js/plexary.js');

const kWords = '#title "Zoo"\n#words\nemu\ta bird\nyak\t\n';

const kRows = [
  {
    name: 'a source larger than the module\'s memory converts as the same source as a file',
    run(plexary) {
      // Comment lines are read and skipped: 40 MB of them make the memory
      // grow for the source alone.
      const padding = ('; ' + 'x'.repeat(77) + '\n').repeat(512 * 1024);
      const bytes = new TextEncoder().encode(padding + kWords);
      const before = plexary.module.HEAPU8.length;
      assert.ok(bytes.length > before, 'the source is larger than the memory');
      const inMemory = plexary.runIn('plexary', ['big.txt'], { 'big.txt': bytes });
      assert.equal(inMemory.status, 0, new TextDecoder().decode(inMemory.stderr));
      // The file way: the source written into the file system and mapped.
      plexary.FS.mkdirTree('/check');
      plexary.FS.writeFile('/check/big.txt', bytes);
      plexary.FS.chdir('/check');
      const fromFile = plexary.run('plexary', ['big.txt'], { filesInMemory: true });
      plexary.FS.chdir('/');
      assert.equal(fromFile.status, 0);
      assert.deepEqual(Object.keys(inMemory.files), ['Zoo.pdb']);
      assert.deepEqual(inMemory.files['Zoo.pdb'], fromFile.databases[0].bytes);
    },
  },
  {
    name: 'runIn reports the files a run wrote or changed, folders too, and none it left alone',
    run(plexary) {
      const made = plexary.runIn('plexary', ['sub/zoo.txt', '-wu'], {
        sub: null,
        'sub/zoo.txt': '#words\nemu\n',
        'other.txt': 'left alone',
      });
      assert.equal(made.status, 0);
      assert.deepEqual(Object.keys(made.files), ['sub/zoo.pdb']);
      const source = plexary.runIn('plexary-inspect', ['Zoo.pdb', '--source', 'zoo.txt', '--force'], {
        'Zoo.pdb': plexary.runIn('plexary', ['words.txt'], { 'words.txt': kWords }).files['Zoo.pdb'],
        'zoo.txt': 'an older source, replaced',
        'unread.txt': 'left alone',
      });
      assert.equal(source.status, 0, new TextDecoder().decode(source.stderr));
      assert.deepEqual(Object.keys(source.files), ['zoo.txt']);
      assert.match(new TextDecoder().decode(source.files['zoo.txt']), /#title "Zoo"/);
    },
  },
  {
    name: 'an 8-bit title names the database in UTF-8 from Palm Latin, as the programs do, and the run leaves no directory behind',
    run(plexary) {
      const bytes = Buffer.from('#title "Caf\xe9 \x8d"\n#words\ncaf\xe9\n', 'latin1');
      const run = plexary.runIn('plexary', ['cafe.txt'], { 'cafe.txt': new Uint8Array(bytes) });
      assert.equal(run.status, 0);
      assert.deepEqual(Object.keys(run.files), ['Café \u2666.pdb']);
      assert.deepEqual([...run.databases[0].nameBytes], [...Buffer.from('Café \u2666.pdb', 'utf8')]);
      assert.deepEqual(plexary.FS.readdir('/runs'), ['.', '..']);
    },
  },
  {
    name: 'diagnostics keep their file, line, severity and text, an 8-bit word shown in Palm Latin',
    run(plexary) {
      const bytes = Buffer.from('#puzzle "P"\nAB\n#puzzle_words\nA\nA\nCAF\xc9\n#puzzle_end\n', 'latin1');
      const run = plexary.runIn('plexary', ['p.txt'], { 'p.txt': new Uint8Array(bytes) });
      assert.equal(run.status, 1);
      assert.deepEqual(run.diagnostics, [
        { severity: 'warning', file: 'p.txt', line: 5, text: 'Repeating word ignored: A' },
        {
          severity: 'error',
          file: 'p.txt',
          line: 6,
          text: 'Word not found :CAFÉ. It is not in the grid in any of the eight directions.',
        },
      ]);
      assert.deepEqual(
        Buffer.from(run.stderr).toString('latin1'),
        'p.txt:5: warning: Repeating word ignored: A\n' +
          'p.txt:6: error: Word not found :CAF\xc9. It is not in the grid in any of the eight directions.\n',
      );
    },
  },
];

async function main() {
  const web = path.resolve(process.argv[2] || path.join(__dirname, '..', '..', 'build-web', 'web'));
  let failed = 0;
  for (const row of kRows) {
    // A module of its own for each row, so that none starts with the
    // memory another grew.
    const plexary = await PlexaryWeb.load(require(path.join(web, 'plexary-web.js')), {
      wasmBinary: fs.readFileSync(path.join(web, 'plexary-web.wasm')),
    });
    try {
      row.run(plexary);
      console.log(`ok - ${row.name}`);
    } catch (failure) {
      ++failed;
      console.log(`not ok - ${row.name}\n  ${String(failure.stack || failure).split('\n').slice(0, 8).join('\n  ')}`);
    }
  }
  console.log(`== module: ${kRows.length - failed} passed, ${failed} failed`);
  process.exitCode = failed ? 1 : 0;
}

main().catch((failure) => {
  console.error(failure);
  process.exitCode = 1;
});
