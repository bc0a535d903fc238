// The results of the current database, one tab each: the printed pages of
// plexary-inspect, playing a puzzle, and the inspection report. A tab's
// content is made when it is shown and the database has changed since,
// so that typing in a large source never waits for pages nobody looks at.

// The pages plexary-inspect prints, in the order of their tabs. A page
// shows where the module's plexary-inspect knows its option (its --help
// names it), so that a new page is one more line here.
const kPrintedPages = [
  { id: 'key', label: 'Answer key', option: '--html', file: 'answer-key.html' },
  { id: 'worksheet', label: 'Worksheet', option: '--worksheet', file: 'worksheet.html' },
  { id: 'clues', label: 'Clue sheet', option: '--clues', file: 'clue-sheet.html' },
];

// A page drawn in its frame holds up the page for about 0.15 s a megabyte,
// and a report in view for longer: larger ones are drawn only when asked
// for (a report's beginning is shown).
const kDrawnAtOnce = 256 * 1024;
const kReportDrawnAtOnce = 64 * 1024;

function megabytes(bytes) {
  return (bytes.length / 1048576).toFixed(1) + ' MB';
}

class Results {
  // `current()` gives {database: {name, bytes}, source: {name, bytes},
  // stale, generation} or null; `runner` is the WorkerClient.
  constructor({ runner, current, play }) {
    this.runner = runner;
    this.current = current;
    this.play = play;
    this.tabs = [];
    this.made = new Map();
    this.pages = [];
  }

  // Builds the tabs once the module is there to ask which pages it has.
  async start() {
    const help = await this.runner.run('plexary-inspect', ['--help']);
    const usage = utf8Decoder.decode(help.stdout);
    this.pages = kPrintedPages.filter((page) => usage.includes(page.option + ' '));
    const entries = [
      ...this.pages.map((page) => ({ id: page.id, label: page.label, make: () => this.makePage(page) })),
      { id: 'play', label: 'Play', make: () => this.makePlay() },
      { id: 'report', label: 'Report', make: () => this.makeReport() },
    ];
    const tablist = byId('result-tabs');
    const panels = byId('result-panels');
    for (const entry of entries) {
      const tab = element('button', {
        type: 'button',
        role: 'tab',
        id: 'tab-' + entry.id,
        'aria-controls': 'panel-' + entry.id,
        'aria-selected': 'false',
        tabindex: '-1',
        onclick: () => this.select(entry.id),
        onkeydown: (event) => this.moveBetweenTabs(event),
      }, entry.label);
      const panel = element('div', {
        role: 'tabpanel',
        id: 'panel-' + entry.id,
        'aria-labelledby': 'tab-' + entry.id,
        hidden: true,
        tabindex: '0',
      });
      tablist.append(tab);
      panels.append(panel);
      this.tabs.push({ ...entry, tab, panel });
    }
    this.select(entries[0].id);
  }

  moveBetweenTabs(event) {
    const index = this.tabs.findIndex((entry) => entry.tab === event.currentTarget);
    const step = { ArrowRight: 1, ArrowLeft: -1, Home: -index, End: this.tabs.length - 1 - index }[event.key];
    if (step === undefined) return;
    event.preventDefault();
    const next = this.tabs[(index + step + this.tabs.length) % this.tabs.length];
    this.select(next.id);
    next.tab.focus();
  }

  select(id) {
    for (const entry of this.tabs) {
      const selected = entry.id === id;
      entry.tab.setAttribute('aria-selected', String(selected));
      entry.tab.tabIndex = selected ? 0 : -1;
      entry.panel.hidden = !selected;
    }
    this.refresh();
  }

  // The database or its staleness changed: the tab in view is made anew.
  changed() {
    this.refresh();
  }

  async refresh() {
    const entry = this.tabs.find((candidate) => candidate.tab.getAttribute('aria-selected') === 'true');
    if (!entry) return;
    const current = this.current();
    const key = current ? current.generation + (current.stale ? ' stale' : '') : 'none';
    if (this.made.get(entry.id) === key) return;
    this.made.set(entry.id, key);
    if (!current) {
      entry.panel.replaceChildren(element('p', { className: 'empty' }, 'Nothing to show yet: type or open a source without errors, or open a .pdb.'));
      return;
    }
    try {
      const content = await entry.make(current);
      // A newer database may have come while this one was made.
      if (this.made.get(entry.id) !== key) return;
      entry.panel.replaceChildren(...this.staleNotice(current), ...content);
    } catch (failure) {
      this.made.delete(entry.id);
      entry.panel.replaceChildren(element('p', { className: 'empty' }, 'Could not make this: ' + failure.message));
    }
  }

  staleNotice(current) {
    if (!current.stale) return [];
    return [element('p', { className: 'stale', role: 'note' }, 'Stale: the source has errors. This shows the last version without errors.')];
  }

  // Runs plexary-inspect on the current database and its source.
  inspect(args) {
    const { database, source } = this.current();
    const files = { [database.name]: database.bytes };
    if (source) files[source.name] = source.bytes;
    // Behind "--", a database called "-x.pdb" is no option.
    return this.runner.run('plexary-inspect', [...args, '--', database.name], files);
  }

  async makePage(page) {
    const { source } = this.current();
    const names = source ? ['--names', source.name] : [];
    const run = await this.inspect([page.option, page.file, ...names]);
    const html = run.files[page.file];
    if (run.status !== 0 || !html) return [this.failure(run)];
    // Printed from its bytes; decoded only to be drawn here.
    const print = element('button', { type: 'button', className: 'print', onclick: () => openInTab(html) }, 'Open for printing');
    const bar = element('div', { className: 'panel-bar' }, print);
    const frame = () => {
      const made = element('iframe', { className: 'preview-frame', title: page.label, sandbox: '', 'data-page': page.id });
      made.srcdoc = utf8Decoder.decode(html);
      return made;
    };
    if (html.length <= kDrawnAtOnce) return [bar, frame()];
    const show = element('button', { type: 'button', onclick: () => holder.replaceChildren(frame()) }, 'Show it here');
    const holder = element('div', {},
      element('p', { className: 'empty' }, `This page is ${megabytes(html)}: drawing it here would hold up the page for a while. `, show));
    return [bar, holder];
  }

  async makeReport() {
    const run = await this.inspect([]);
    if (run.status !== 0) return [this.failure(run)];
    const { database } = this.current();
    const report = run.stdout;
    const shown = element('pre', { className: 'report' });
    const parts = [element('p', {}, 'What plexary-inspect reads in ', element('code', {}, database.name), ':'), shown];
    if (report.length <= kReportDrawnAtOnce) {
      shown.textContent = utf8Decoder.decode(report);
      return parts;
    }
    // Its beginning, cut at a line.
    const beginning = report.subarray(0, kReportDrawnAtOnce);
    shown.textContent = utf8Decoder.decode(beginning.subarray(0, beginning.lastIndexOf(0x0a) + 1)) + '…';
    const all = element('button', { type: 'button', onclick: () => { shown.textContent = utf8Decoder.decode(report); all.remove(); } }, 'Show all of it');
    const save = element('button', { type: 'button', onclick: () => downloadBytes(database.name.replace(/\.pdb$/i, '') + '-report.txt', report, 'text/plain') }, 'Download it');
    parts.splice(1, 0, element('p', { className: 'panel-bar' }, `The report is ${megabytes(report)}; its beginning is shown. `, all, save));
    return parts;
  }

  async makePlay() {
    const { database, source } = this.current();
    const files = { [database.name]: database.bytes };
    const args = [database.name];
    if (source) {
      files[source.name] = source.bytes;
      args.push('--names', source.name);
    }
    const run = await this.runner.run('describe', args, files);
    if (run.status !== 0) return [this.failure(run)];
    return this.play.show(JSON.parse(utf8Decoder.decode(run.stdout)));
  }

  failure(run) {
    const text = run.diagnostics.map((diagnostic) => diagnostic.text).join('\n') || utf8Decoder.decode(run.stderr);
    return element('p', { className: 'empty', role: 'alert' }, text);
  }
}
