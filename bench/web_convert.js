#!/usr/bin/env node
// The browser build's converter, timed as the page's worker runs it: the
// source handed over in memory, written into the module's file system,
// converted with the database kept in memory, the directory cleared. N
// conversions for a line "N" read from stdin (one for any other line),
// answered with their median wall time in microseconds; the line "memory"
// is answered with the module's memory in bytes. The counterpart of
// plexary_convert_in_process (bench/web).
//
//   node bench/web_convert.js WEB_DIR SOURCE [OPTION...]
'use strict';

const fs = require('fs');
const path = require('path');
const readline = require('readline');
const PlexaryWeb = require('../web/js/plexary.js');

async function main() {
  const [webDir, source, ...options] = process.argv.slice(2);
  const createModule = require(path.resolve(webDir, 'plexary-web.js'));
  const plexary = await PlexaryWeb.load(createModule, {
    wasmBinary: fs.readFileSync(path.join(webDir, 'plexary-web.wasm')),
  });
  const name = path.basename(source);
  const bytes = new Uint8Array(fs.readFileSync(source));
  const lines = readline.createInterface({ input: process.stdin });
  for await (const line of lines) {
    if (line === 'memory') {
      console.log(plexary.module.HEAPU8.length);
      continue;
    }
    const times = [];
    for (let i = 0; i < Math.max(1, Number.parseInt(line, 10) || 1); ++i) {
      const start = performance.now();
      const run = plexary.runIn('plexary', [name, ...options], { [name]: bytes });
      times.push((performance.now() - start) * 1000);
      if (run.status !== 0) {
        console.error(`web_convert.js: ${source} did not convert`);
        process.exit(1);
      }
    }
    times.sort((a, b) => a - b);
    console.log(times[times.length >> 1].toFixed(1));
  }
}

main().catch((failure) => {
  console.error(failure);
  process.exit(1);
});
