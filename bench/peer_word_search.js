// The peer of plexary-generate's benchmark: @blex41/word-search 1.2.0 makes
// COUNT puzzles of 15 x 15 with 20 of the 25 animals each, and writes them
// as a plexary source (rows, then the words it placed), so that the same
// counter checks both. Prints the milliseconds the puzzles took to make,
// start-up and writing left out.
//
//   node bench/peer_word_search.js MODULE_DIR COUNT PATH
'use strict';
const fs = require('fs');
const path = require('path');

const [moduleDir, countText, outPath] = process.argv.slice(2);
const WordSearch = require(path.join(moduleDir, 'node_modules', '@blex41', 'word-search'));
const animals = [
  'BADGER', 'BEAVER', 'CAMEL', 'CHEETAH', 'DONKEY', 'EAGLE', 'FALCON', 'FERRET',
  'GIRAFFE', 'GORILLA', 'HAMSTER', 'JAGUAR', 'KOALA', 'LEOPARD', 'LIZARD',
  'MONKEY', 'OTTER', 'PANDA', 'PARROT', 'PENGUIN', 'RABBIT', 'SALMON', 'TURTLE',
  'WALRUS', 'ZEBRA',
];

const count = Number(countText);
const started = process.hrtime.bigint();
const puzzles = [];
for (let p = 0; p < count; ++p) {
  puzzles.push(new WordSearch({ cols: 15, rows: 15, dictionary: animals, maxWords: 20 }));
}
const elapsed = Number(process.hrtime.bigint() - started) / 1e6;

const lines = ['#title "Peer"'];
puzzles.forEach((ws, p) => {
  lines.push(`#puzzle "Animals ${p + 1}"`);
  for (const row of ws.grid) lines.push(row.join(''));
  lines.push('#puzzle_words');
  for (const placed of ws.words) lines.push(placed.clean);
  lines.push('#puzzle_end');
});
fs.writeFileSync(outPath, lines.join('\n') + '\n');
console.log(elapsed.toFixed(1));
