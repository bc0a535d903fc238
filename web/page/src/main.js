// The page: a source checked as it is typed, converted in the worker; its
// database downloaded, printed, played and inspected; a draft filled; a
// .pdb opened and its source brought back.
const kCheckDelay = 120;

const source = new SourceState();
// The page's first text: the README's example.
const kExample = /*@EXAMPLE@*/ '';
const state = {
  palmLatin: null,
  ready: null,
  // The last database without errors: {database, source, generation}.
  good: null,
  stale: false,
  // A draft the grids were filled from: {bytes, generation}.
  draft: null,
};

const editor = new Editor(byId('editor'), () => {
  source.edit();
  showEncoding();
  scheduleCheck();
});
const diagnostics = new DiagnosticList(editor);
const play = new PlayPanel();
let readyResolve;
state.ready = new Promise((resolve) => (readyResolve = resolve));

const runner = new WorkerClient({
  onReady(message, at) {
    state.palmLatin = message.palmLatin;
    // On the page's clock, from the start of its loading: when the module
    // was ready in its worker, and when the page could use it.
    const instantiated = Math.round(at);
    const usable = Math.round(performance.now());
    byId('module-status').textContent = `Converter ready (in ${usable} ms).`;
    document.documentElement.dataset.ready = String(instantiated);
    document.documentElement.dataset.usable = String(usable);
    byId('fill-button').disabled = false;
    readyResolve();
  },
  onFailure(message) {
    byId('module-status').textContent = message;
    byId('module-status').classList.add('errors');
  },
});

const results = new Results({
  runner,
  current: () => (state.good ? { ...state.good, stale: state.stale } : null),
  play,
});

function sourceName() {
  const typed = byId('source-name').value.trim();
  // The converter names the output after the source without #title, and
  // the page works in one directory.
  return typed && !typed.includes('/') && typed !== '.' && typed !== '..' ? typed : 'puzzles.txt';
}

function converterOptions() {
  const options = [];
  const caseOption = document.querySelector('input[name="case"]:checked').value;
  if (caseOption) options.push(caseOption);
  const strip = byId('strip').value;
  if (strip) options.push('-r' + strip);
  return options;
}

function showEncoding() {
  byId('source-encoding').textContent = source.describe();
}

// Checking: one conversion at a time, always of the newest text; a reply
// about an older text is dropped.
let checkTimer = null;
let checking = false;
let checkAgain = false;
// Every database the page made, numbered, so that a tab knows when its
// content is out of date.
let databases = 0;

// What a check converts: the text, its name and the options.
function checkKey() {
  return [source.generation, sourceName(), ...converterOptions()].join('\n');
}

// The page is waiting for a check of what is in view (tests wait on this).
function setPending(pending) {
  document.documentElement.dataset.pending = String(pending);
}

function scheduleCheck() {
  setPending(true);
  clearTimeout(checkTimer);
  checkTimer = setTimeout(() => {
    checkTimer = null;
    check();
  }, kCheckDelay);
}

async function check() {
  if (checking) {
    checkAgain = true;
    return;
  }
  checking = true;
  await state.ready;
  try {
    do {
      checkAgain = false;
      await checkOnce();
    } while (checkAgain);
  } finally {
    checking = false;
  }
}

async function checkOnce() {
  const name = sourceName();
  const bytes = source.bytes(editor.text);
  const key = checkKey();
  const status = byId('check-status');
  status.textContent = 'checking…';
  status.className = 'check-status';
  const run = await runner.run('plexary', [name, ...converterOptions()], { [name]: bytes });
  if (key !== checkKey() || checkAgain) return;
  const errors = diagnostics.show(run.diagnostics, name);
  const warnings = run.diagnostics.length - errors;
  const databaseName = Object.keys(run.files).find((file) => file !== name);
  if (run.status === 0 && databaseName) {
    state.good = {
      database: { name: databaseName, bytes: run.files[databaseName] },
      source: { name, bytes },
      generation: ++databases,
    };
    state.stale = false;
    status.textContent = 'no errors' + (warnings ? ', ' + plural(warnings, 'warning', 'warnings') : '');
    status.className = 'check-status good';
  } else {
    state.stale = true;
    status.textContent = errors
      ? plural(errors, 'error', 'errors') + (warnings ? ', ' + plural(warnings, 'warning', 'warnings') : '')
      : 'not converted';
    status.className = 'check-status errors';
  }
  updateDownloads();
  results.changed();
  await diagnostics.listed;
  if (!checkTimer && key === checkKey()) setPending(false);
}

function updateDownloads() {
  const button = byId('download-database');
  const usable = state.good && !state.stale;
  button.disabled = !usable;
  button.textContent = usable ? `Download ${state.good.database.name}` : 'Download the .pdb';
  button.title = usable ? '' : 'The source must convert without errors first.';
}

// Shows `bytes` as the source named `name`.
function loadSource(name, bytes) {
  byId('source-name').value = name;
  editor.text = source.load(bytes, state.palmLatin);
  showEncoding();
  scheduleCheck();
}

async function openFile(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  await state.ready;
  if (/\.pdb$/i.test(file.name)) openDatabase(file.name.replace(/[/\\]/g, '_'), bytes);
  else loadSource(file.name, bytes);
}

// A database opened: its report in view, and the source that converts
// back to it in the editor, when there is one.
async function openDatabase(name, bytes) {
  const status = byId('module-status');
  // Behind "--", a database called "-x.pdb" is no option.
  const report = await runner.run('plexary-inspect', ['--', name], { [name]: bytes });
  if (report.status !== 0) {
    status.textContent = report.diagnostics.map((diagnostic) => diagnostic.text).join(' ');
    return;
  }
  const sourceFile = name.replace(/\.pdb$/i, '') + '.txt';
  const back = await runner.run('plexary-inspect', ['--source', sourceFile, '--', name], { [name]: bytes });
  state.good = { database: { name, bytes }, source: null, generation: ++databases };
  state.stale = false;
  updateDownloads();
  if (back.status === 0 && back.files[sourceFile]) {
    status.textContent = `Opened ${name}: its source is in the editor.`;
    loadSource(sourceFile, back.files[sourceFile]);
  } else {
    status.textContent = `Opened ${name}. ` + back.diagnostics.map((diagnostic) => diagnostic.text).join(' ');
  }
  results.select('report');
}

// Filling the grids of a draft: a seed of the page's choosing unless one
// is typed, shown, so that the same grids can be made again.
function freshSeed() {
  return String(crypto.getRandomValues(new Uint32Array(1))[0] % 1000000000);
}

async function fill(again) {
  await state.ready;
  const name = sourceName();
  // "Another seed" fills the same draft again, unless it was edited since.
  const unchanged = state.draft && state.draft.generation === source.generation;
  const draft = again && unchanged ? state.draft.bytes : source.bytes(editor.text);
  const seedInput = byId('fill-seed');
  const seed = again || !seedInput.value.trim() ? freshSeed() : seedInput.value.trim();
  // plexary-generate takes a name with "-" in front for an option.
  const draftPath = name.startsWith('-') ? './' + name : name;
  const args = [draftPath, '--seed', seed];
  const directions = byId('fill-directions').value;
  if (directions) args.push('--directions', directions);
  const size = byId('fill-size').value.trim();
  if (size) args.push('--size', size);
  const status = byId('fill-status');
  status.textContent = 'filling…';
  status.className = 'fill-status';
  const run = await runner.run('plexary-generate', args, { [name]: draft });
  if (run.status !== 0) {
    status.className = 'fill-status error';
    status.replaceChildren(...run.diagnostics.map((diagnostic) =>
      diagnostic.file === draftPath && diagnostic.line > 0
        ? element('button', { type: 'button', onclick: () => editor.goToLine(diagnostic.line) },
            `line ${diagnostic.line}: ${diagnostic.text}`)
        : element('span', {}, diagnostic.text)));
    return;
  }
  seedInput.value = seed;
  loadSource(name, run.stdout);
  state.draft = { bytes: draft, generation: source.generation };
  byId('fill-again').disabled = false;
  status.textContent = `Filled with seed ${seed}. The same seed gives the same grids; another seed, others.`;
  status.dataset.seed = seed;
}

// ---------------------------------------------------------------------------

byId('source-name').addEventListener('input', scheduleCheck);
byId('options').addEventListener('input', scheduleCheck);
byId('options').addEventListener('submit', (event) => event.preventDefault());
byId('fill').addEventListener('submit', (event) => {
  event.preventDefault();
  fill(false);
});
byId('fill-again').addEventListener('click', () => fill(true));
byId('open-file').addEventListener('change', (event) => {
  const [file] = event.target.files;
  if (file) openFile(file);
  event.target.value = '';
});
byId('download-source').addEventListener('click', () => {
  downloadBytes(sourceName(), source.bytes(editor.text), 'text/plain');
});
byId('download-database').addEventListener('click', () => {
  if (state.good && !state.stale) downloadBytes(state.good.database.name, state.good.database.bytes);
});

// A file dropped anywhere on the page opens as if chosen.
const editorRoot = byId('editor');
document.addEventListener('dragover', (event) => {
  if (!event.dataTransfer || !Array.from(event.dataTransfer.types).includes('Files')) return;
  event.preventDefault();
  event.dataTransfer.dropEffect = 'copy';
  editorRoot.classList.add('dropping');
});
document.addEventListener('dragleave', (event) => {
  if (event.relatedTarget === null) editorRoot.classList.remove('dropping');
});
document.addEventListener('drop', (event) => {
  editorRoot.classList.remove('dropping');
  const file = event.dataTransfer && event.dataTransfer.files[0];
  if (!file) return;
  event.preventDefault();
  openFile(file);
});

results.start();
editor.text = kExample;
source.edit();
showEncoding();
scheduleCheck();
