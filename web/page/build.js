#!/usr/bin/env node
// Puts the page together from web/page/ and the built module:
//
//   node web/page/build.js MODULE_DIR OUT_DIR
//
// MODULE_DIR holds plexary-web.js and plexary-web.wasm. OUT_DIR (made
// anew) gets the page as files for a web server (index.html, page.css,
// boot.js, page.js, plexary-worker.js, plexary-web.wasm) and the same page
// as one self-contained file, plexary.html, that works opened from disk:
// its styles and scripts inline, the worker's source and the wasm (in
// base64) carried as inert script elements.
//
// Both pages say in their Content-Security-Policy that they fetch nothing
// but themselves: the served page only its own files, the self-contained
// one nothing at all.
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const here = __dirname;
const root = path.resolve(here, '..', '..');

// The page's scripts, in the order they are put into page.js, which runs
// them in one function scope, behind the editor library.
const kPageScripts = [
  'dom.js',
  'worker-client.js',
  'source-state.js',
  'editor.js',
  'diagnostics.js',
  'play.js',
  'results.js',
  'main.js',
];

function read(file) {
  return fs.readFileSync(file, 'utf8');
}

// CodeMirror, from page/node_modules (npm ci in web/page), as one script
// that defines PlexaryCodeMirror.
function editorLibrary() {
  let esbuild;
  try {
    esbuild = require(path.join(here, 'node_modules', 'esbuild'));
  } catch {
    throw new Error('the page is built with what web/page/package.json lists: run npm ci in web/page');
  }
  const built = esbuild.buildSync({
    entryPoints: [path.join(here, 'src', 'codemirror.mjs')],
    bundle: true,
    minify: true,
    format: 'iife',
    globalName: 'PlexaryCodeMirror',
    legalComments: 'eof',
    target: ['chrome100', 'firefox100'],
    write: false,
  });
  return built.outputFiles[0].text;
}

function pageScript() {
  const example = read(path.join(root, 'examples', 'animals.txt'));
  const parts = kPageScripts.map((name) => `// ---- ${name}\n` + read(path.join(here, 'src', name)));
  const body = parts.join('\n').replace("/*@EXAMPLE@*/ ''", JSON.stringify(example));
  // One function scope for the page, where PlexaryCodeMirror is a local.
  return "(function () {\n'use strict';\n" + editorLibrary() + body + '})();\n';
}

function policy(directives) {
  return Object.entries(directives)
    .map(([name, value]) => `${name} ${value}`)
    .join('; ');
}

// Text that goes inside a <script> element must not end it early.
function scriptText(text, what) {
  if (/<\/script/i.test(text)) throw new Error(`${what} holds "</script", which would end its element`);
  return text;
}

function fill(template, values) {
  return template.replace(/@(CSP|STYLE|BOOT|SCRIPTS)@/g, (_, name) => values[name]);
}

function main() {
  const [moduleDir, outDir] = process.argv.slice(2);
  if (!moduleDir || !outDir) throw new Error('usage: build.js MODULE_DIR OUT_DIR');
  // Made anew, so that no file of an older layout stays behind.
  fs.rmSync(outDir, { recursive: true, force: true });
  fs.mkdirSync(outDir, { recursive: true });

  const template = read(path.join(here, 'index.html'));
  const css = read(path.join(here, 'page.css'));
  const page = pageScript();
  const wrapper = read(path.join(root, 'web', 'js', 'plexary.js'));
  const loader = read(path.join(moduleDir, 'plexary-web.js'));
  const worker = read(path.join(here, 'worker.js'));
  const boot = read(path.join(here, 'boot.js'));
  const wasm = fs.readFileSync(path.join(moduleDir, 'plexary-web.wasm'));

  // The worker's script: the wrapper, the module's loader and the worker.
  const workerSource = scriptText(wrapper + '\n' + loader + '\n' + worker, "the worker's source");

  // Served: every part its own file.
  const served = {
    'index.html': fill(template, {
      CSP: policy({
        'default-src': "'none'",
        'script-src': "'self' 'wasm-unsafe-eval'",
        'worker-src': "'self'",
        'connect-src': "'self'",
        // The printed pages style themselves inline, in their frames and
        // tabs, which take this policy.
        'style-src': "'self' 'unsafe-inline'",
        // The page's icon, drawn in its own link.
        'img-src': 'data:',
        'base-uri': "'none'",
        'form-action': "'none'",
      }),
      STYLE: '<link rel="stylesheet" href="page.css">',
      BOOT: '<script src="boot.js"></script>',
      SCRIPTS: '<script src="page.js"></script>',
    }),
    'boot.js': boot,
    'page.css': css,
    'page.js': page,
    'plexary-worker.js': workerSource,
  };
  for (const [name, content] of Object.entries(served)) fs.writeFileSync(path.join(outDir, name), content);
  fs.writeFileSync(path.join(outDir, 'plexary-web.wasm'), wasm);

  // Self-contained: one file.
  const inlinePage = scriptText(page, 'page.js');
  const inlineBoot = scriptText(boot, 'boot.js');
  const hash = (text) => `'sha256-${crypto.createHash('sha256').update(text).digest('base64')}'`;
  const single = fill(template, {
    CSP: policy({
      'default-src': "'none'",
      'script-src': `${hash(inlineBoot)} ${hash(inlinePage)} 'wasm-unsafe-eval'`,
      'worker-src': 'blob:',
      'style-src': "'unsafe-inline'",
      'img-src': 'data:',
      'base-uri': "'none'",
      'form-action': "'none'",
    }),
    STYLE: '<style>\n' + css + '</style>',
    BOOT:
      `<script type="text/plain" id="plexary-worker-source">${workerSource}</script>\n` +
      `<script type="application/octet-stream" id="plexary-wasm">${wasm.toString('base64')}</script>\n` +
      `<script>${inlineBoot}</script>`,
    SCRIPTS: `<script>${inlinePage}</script>`,
  });
  fs.writeFileSync(path.join(outDir, 'plexary.html'), single);
}

main();
