// The source editor, on CodeMirror: it draws only the lines in view, so a
// source of megabytes types as fast as a short one. Diagnostics mark their
// lines (a background and a sign in a gutter of their own); the marks move
// with the text as it is edited, until the next check replaces them.
//
// TAB belongs in a source (it parts a word from its hint), so Tab types
// one; Escape, then Tab, leaves the editor.
const CM = PlexaryCodeMirror;

class DiagnosticMarker extends CM.GutterMarker {
  constructor(kind) {
    super();
    this.kind = kind;
  }
  eq(other) {
    return other.kind === this.kind;
  }
  toDOM() {
    return element('span', { className: 'sign ' + this.kind, title: this.kind }, this.kind === 'error' ? '●' : '▲');
  }
}

const kMarkers = { error: new DiagnosticMarker('error'), warning: new DiagnosticMarker('warning') };

// Keeps the gutter as wide as a sign before there is any.
class SpacerMarker extends CM.GutterMarker {
  toDOM() {
    return element('span', { className: 'sign-spacer' }, '●');
  }
}
const kLineMarks = {
  error: CM.Decoration.line({ class: 'cm-mark-error' }),
  warning: CM.Decoration.line({ class: 'cm-mark-warning' }),
};

const setMarks = CM.StateEffect.define();

// {decorations, markers} for the line marks, mapped through every change.
const marksField = CM.StateField.define({
  create: () => ({ decorations: CM.Decoration.none, markers: CM.RangeSet.empty }),
  update(marks, transaction) {
    for (const effect of transaction.effects) if (effect.is(setMarks)) return effect.value;
    if (!transaction.docChanged) return marks;
    return {
      decorations: marks.decorations.map(transaction.changes),
      markers: marks.markers.map(transaction.changes),
    };
  },
  provide: (field) => CM.EditorView.decorations.from(field, (marks) => marks.decorations),
});

class Editor {
  constructor(root, onEdit) {
    this.extensions = [
      CM.lineNumbers(),
      CM.gutter({
        class: 'cm-diagnostic-gutter',
        markers: (view) => view.state.field(marksField).markers,
        initialSpacer: () => new SpacerMarker(),
      }),
      CM.highlightActiveLineGutter(),
      CM.highlightSpecialChars(),
      CM.history(),
      CM.drawSelection(),
      CM.highlightActiveLine(),
      CM.keymap.of([{ key: 'Tab', run: CM.insertTab }, ...CM.defaultKeymap, ...CM.historyKeymap]),
      marksField,
      CM.EditorView.contentAttributes.of({
        'aria-label': 'Source text',
        'aria-describedby': 'check-status editor-help',
      }),
      CM.EditorView.updateListener.of((update) => {
        if (update.docChanged && !this.replacing) onEdit();
      }),
      // A file dropped on the editor is opened, not pasted in.
      CM.EditorView.domEventHandlers({
        drop: (event) => event.dataTransfer && event.dataTransfer.files.length > 0,
      }),
    ];
    this.view = new CM.EditorView({ parent: root, state: this.freshState('') });
  }

  freshState(text) {
    return CM.EditorState.create({ doc: text, extensions: this.extensions });
  }

  get text() {
    return this.view.state.doc.toString();
  }

  // A new text, with a history of its own.
  set text(value) {
    this.replacing = true;
    try {
      this.view.setState(this.freshState(value));
    } finally {
      this.replacing = false;
    }
  }

  // Marks line n with 'error' or 'warning' for every [n, kind] of `marks`.
  setMarks(marks) {
    const doc = this.view.state.doc;
    const lines = [...marks].filter(([line]) => line >= 1 && line <= doc.lines).sort((a, b) => a[0] - b[0]);
    const decorations = new CM.RangeSetBuilder();
    const markers = new CM.RangeSetBuilder();
    for (const [line, kind] of lines) {
      const from = doc.line(line).from;
      decorations.add(from, from, kLineMarks[kind]);
      markers.add(from, from, kMarkers[kind]);
    }
    this.view.dispatch({ effects: setMarks.of({ decorations: decorations.finish(), markers: markers.finish() }) });
  }

  // Selects `line` (from 1), scrolls it into view and focuses the editor.
  goToLine(line) {
    const doc = this.view.state.doc;
    const target = doc.line(Math.min(Math.max(1, line), doc.lines));
    this.view.dispatch({
      selection: { anchor: target.from, head: target.to },
      effects: CM.EditorView.scrollIntoView(target.from, { y: 'start', yMargin: 48 }),
    });
    this.view.focus();
  }
}
