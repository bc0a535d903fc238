// The parts of CodeMirror the page's editor uses (editor.js), bundled by
// page/build.js into one script that defines PlexaryCodeMirror.
export { EditorState, RangeSet, RangeSetBuilder, StateEffect, StateField } from '@codemirror/state';
export {
  Decoration,
  EditorView,
  GutterMarker,
  drawSelection,
  gutter,
  highlightActiveLine,
  highlightActiveLineGutter,
  highlightSpecialChars,
  keymap,
  lineNumbers,
} from '@codemirror/view';
export { defaultKeymap, history, historyKeymap, insertTab } from '@codemirror/commands';
