// One of the three programs under Node, from the browser build's module:
// the same arguments, the same printed bytes and exit status, the same
// files, on the real file system. web/plexary-node and its siblings are
// this with the program's name.
'use strict';

const fs = require('fs');
const path = require('path');
const tty = require('tty');
const PlexaryWeb = require('./plexary.js');

// Where the module is: PLEXARY_WEB_DIR, else beside the scripts (an
// installed page), else the build directory of the source tree.
function moduleDirectory() {
  const candidates = process.env.PLEXARY_WEB_DIR
    ? [process.env.PLEXARY_WEB_DIR]
    : [path.join(__dirname, '..'), path.join(__dirname, '..', '..', 'build-web', 'web')];
  const found = candidates.find((dir) => fs.existsSync(path.join(dir, 'plexary-web.wasm')));
  if (!found)
    throw new Error(
      'no plexary-web.wasm in ' +
        candidates.join(', ') +
        ': build it (emcmake cmake -B build-web && cmake --build build-web) or set PLEXARY_WEB_DIR',
    );
  return found;
}

async function loadModule() {
  const dir = moduleDirectory();
  const createModule = require(path.join(dir, 'plexary-web.js'));
  // The loader's own way to the wasm file is fetch(), which takes no file
  // path under Node: it gets the bytes.
  return PlexaryWeb.load(createModule, {
    wasmBinary: fs.readFileSync(path.join(dir, 'plexary-web.wasm')),
  });
}

// Writes all of `bytes` to the descriptor; false when it cannot (a reader
// that went away). Straight to the descriptor, as the programs write, so
// that nothing is left in a buffer when the process ends.
function writeAll(fd, bytes) {
  let done = 0;
  while (done < bytes.length) {
    try {
      done += fs.writeSync(fd, bytes, done, bytes.length - done);
    } catch (failure) {
      if (failure.code === 'EAGAIN') {
        Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 1);
        continue;
      }
      return false;
    }
  }
  return true;
}

async function main(program) {
  let plexary;
  try {
    plexary = await loadModule();
  } catch (failure) {
    writeAll(2, Buffer.from(program + ': error: ' + failure.message + '\n'));
    process.exitCode = 1;
    return;
  }
  plexary.useHostFileSystem();
  const colour = program === 'plexary-inspect' && tty.isatty(1) && process.env.NO_COLOR === undefined;
  const run = plexary.run(program, process.argv.slice(2), { colour });
  let status = run.status;
  writeAll(2, run.stderr);
  if (!writeAll(1, run.stdout)) {
    // As the programs take a failed write of their result.
    if (program === 'plexary-generate')
      writeAll(2, Buffer.from('plexary-generate: error: Couldn\'t write the source to standard output\n'));
    if (program !== 'plexary') status = 1;
  }
  process.exitCode = status;
}

module.exports = { main, loadModule };
