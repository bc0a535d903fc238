// The errors and warnings of the last check, listed apart, each a button
// that goes to its line. The list takes them as the programs report them,
// however many: today a run stops at its first error, with the warnings
// before it.
const kListedAtOnce = 50;

class DiagnosticList {
  constructor(editor) {
    this.editor = editor;
    this.groups = {
      error: { group: byId('errors-group'), list: byId('error-list'), count: byId('error-count') },
      warning: { group: byId('warnings-group'), list: byId('warning-list'), count: byId('warning-count') },
    };
    this.shown = 0;
    this.listed = Promise.resolve();
  }

  // Lists `diagnostics` and marks the lines they name in `sourceName`.
  // Returns the number of errors; `listed` then says when the first of
  // them are in the lists.
  show(diagnostics, sourceName) {
    // Typing in a source with a thousand warnings mostly leaves them as
    // they were: then nothing is drawn again.
    const key = sourceName + '\n' + JSON.stringify(diagnostics);
    if (key === this.lastKey) return this.lastErrors;
    this.lastKey = key;
    const firstListed = [];
    const shown = ++this.shown;
    const marks = new Map();
    const bySeverity = { error: [], warning: [] };
    for (const diagnostic of diagnostics) {
      bySeverity[diagnostic.severity].push(diagnostic);
      const inSource = diagnostic.file === sourceName && diagnostic.line > 0;
      if (inSource && marks.get(diagnostic.line) !== 'error') marks.set(diagnostic.line, diagnostic.severity);
    }
    this.editor.setMarks(marks);
    for (const [severity, items] of Object.entries(bySeverity)) {
      const { group, list, count } = this.groups[severity];
      group.hidden = items.length === 0;
      count.textContent = String(items.length);
      list.replaceChildren();
      // In a task of its own, as every further part is: the page answers
      // in between.
      firstListed.push(
        new Promise((resolve) =>
          setTimeout(() => {
            this.append(list, items, 0, sourceName, shown);
            resolve();
          }, 0),
        ),
      );
    }
    this.lastErrors = bySeverity.error.length;
    this.listed = Promise.all(firstListed);
    return this.lastErrors;
  }

  // Thousands of warnings are listed a few hundred at a time, so that the
  // page answers in between.
  append(list, items, from, sourceName, shown) {
    if (shown !== this.shown) return;
    const end = Math.min(items.length, from + kListedAtOnce);
    const entries = [];
    for (let i = from; i < end; ++i) entries.push(this.entry(items[i], sourceName));
    list.append(...entries);
    if (end < items.length) setTimeout(() => this.append(list, items, end, sourceName, shown), 0);
  }

  entry(diagnostic, sourceName) {
    const inSource = diagnostic.file === sourceName && diagnostic.line > 0;
    if (!inSource) {
      const where = diagnostic.file ? diagnostic.file + ':' + diagnostic.line : 'plexary';
      return element('li', {}, element('div', { className: 'about' }, element('span', { className: 'where' }, where), diagnostic.text));
    }
    const button = element(
      'button',
      {
        type: 'button',
        'data-line': diagnostic.line,
        'aria-label': 'Line ' + diagnostic.line + ': ' + diagnostic.text,
        onclick: () => this.editor.goToLine(diagnostic.line),
      },
      element('span', { className: 'where' }, 'line ' + diagnostic.line),
      diagnostic.text,
    );
    return element('li', {}, button);
  }
}
