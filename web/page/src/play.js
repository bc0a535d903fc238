// Playing a puzzle as the handheld will: the grid and the words the game
// gets, and a word counts as found when a drag (or two presses of Enter)
// runs from its first letter to its last, either way round, over the
// place the database gives it.
// More puzzles than this are chosen by number.
const kListedPuzzles = 200;

const kSteps = [
  [0, -1], [1, -1], [1, 0], [1, 1], [0, 1], [-1, 1], [-1, 0], [-1, -1],
];

class PlayPanel {
  // `json` is what "describe" gives (bridge/database_json.h); returns the
  // panel's elements.
  show(json) {
    this.database = json;
    this.puzzleName = null;
    if (json.puzzles.length === 0)
      return [element('p', { className: 'empty' }, 'This database has no puzzles, only a word list: nothing to play.')];
    this.area = element('div', { className: 'play' });
    const parts = [];
    if (json.puzzles.length > 1) parts.push(this.chooser(json.puzzles));
    this.status = element('p', { className: 'play-status', role: 'status', 'aria-live': 'polite' });
    const reset = element('button', { type: 'button', onclick: () => this.choose(this.index) }, 'Start again');
    parts.push(
      element('p', { className: 'help' },
        'Drag from the first letter of a word to its last. With the keyboard: arrows move, Enter or Space marks the first and the last letter, Escape lets go.'),
      this.area, this.status, reset);
    this.choose(0);
    return parts;
  }

  // A list of the puzzles by name; for a collection too long to list, a
  // number to type and a step either way.
  chooser(puzzles) {
    const label = element('label', { for: 'play-puzzle' }, 'Puzzle ');
    if (puzzles.length <= kListedPuzzles) {
      const select = element('select', { id: 'play-puzzle', onchange: () => this.choose(Number(select.value)) },
        ...puzzles.map((puzzle, index) => element('option', { value: index }, puzzle.name)));
      return element('p', {}, label, select);
    }
    const number = element('input', {
      id: 'play-puzzle', type: 'number', min: 1, max: puzzles.length, value: 1,
      onchange: () => this.choose(Math.min(puzzles.length, Math.max(1, Math.round(Number(number.value)) || 1)) - 1),
    });
    const step = (by) => {
      number.value = String(Math.min(puzzles.length, Math.max(1, Number(number.value) + by)));
      number.dispatchEvent(new Event('change'));
    };
    this.puzzleName = element('span', { className: 'puzzle-name' });
    return element('p', {}, label, number, ` of ${puzzles.length} `,
      element('button', { type: 'button', onclick: () => step(-1) }, 'Previous'), ' ',
      element('button', { type: 'button', onclick: () => step(1) }, 'Next'), ' ', this.puzzleName);
  }

  choose(index) {
    this.index = index;
    const puzzle = this.database.puzzles[index];
    this.puzzle = puzzle;
    if (this.puzzleName) this.puzzleName.textContent = puzzle.name;
    this.found = new Set();
    this.anchor = null;
    this.cursor = { column: 0, row: 0 };
    this.cells = [];
    const rows = [];
    for (let row = 0; row < puzzle.height; ++row) {
      const cells = [];
      for (let column = 0; column < puzzle.width; ++column) {
        const cell = element('td', { 'data-column': column, 'data-row': row }, puzzle.grid[row * puzzle.width + column]);
        this.cells.push(cell);
        cells.push(cell);
      }
      rows.push(element('tr', {}, ...cells));
    }
    this.grid = element('table', {
      className: 'play-grid',
      tabindex: '0',
      role: 'application',
      'aria-label': `${puzzle.name}: ${puzzle.width} by ${puzzle.height} letters`,
      onpointerdown: (event) => this.pointerDown(event),
      onpointermove: (event) => this.pointerMove(event),
      onpointerup: (event) => this.pointerUp(event),
      onpointercancel: () => this.letGo(),
      onkeydown: (event) => this.key(event),
    }, element('tbody', {}, ...rows));
    this.words = element('ol', { className: 'play-words', 'aria-label': 'Words to find' },
      ...puzzle.words.map((word) => element('li', { 'data-word': word.word }, word.word)));
    this.area.replaceChildren(this.grid, this.words);
    this.drawCursor();
    this.say(`${plural(puzzle.words.length, 'word', 'words')} to find.`);
  }

  cellAt(column, row) {
    return this.cells[row * this.puzzle.width + column];
  }

  cellOf(target) {
    const cell = target && target.closest ? target.closest('td') : null;
    if (!cell || !this.grid.contains(cell)) return null;
    return { column: Number(cell.dataset.column), row: Number(cell.dataset.row) };
  }

  // The cells from `from` towards `to`, along the nearest of the eight
  // directions and no further than the grid.
  line(from, to) {
    const dx = to.column - from.column;
    const dy = to.row - from.row;
    if (dx === 0 && dy === 0) return [from];
    const angle = Math.atan2(dy, dx);
    const [stepX, stepY] = [Math.round(Math.cos(angle)), Math.round(Math.sin(angle))];
    const length = Math.max(Math.abs(dx), Math.abs(dy));
    const cells = [];
    for (let i = 0; i <= length; ++i) {
      const column = from.column + i * stepX;
      const row = from.row + i * stepY;
      if (column < 0 || row < 0 || column >= this.puzzle.width || row >= this.puzzle.height) break;
      cells.push({ column, row });
    }
    return cells;
  }

  highlight(cells) {
    for (const cell of this.cells) cell.classList.remove('selected');
    for (const { column, row } of cells) this.cellAt(column, row).classList.add('selected');
  }

  pointerDown(event) {
    const cell = this.cellOf(event.target);
    if (!cell) return;
    event.preventDefault();
    this.grid.setPointerCapture(event.pointerId);
    this.grid.focus();
    this.dragFrom = cell;
    this.cursor = cell;
    this.drawCursor();
    this.highlight([cell]);
  }

  pointerMove(event) {
    if (!this.dragFrom) return;
    const cell = this.cellOf(document.elementFromPoint(event.clientX, event.clientY));
    if (cell) this.highlight(this.line(this.dragFrom, cell));
  }

  pointerUp(event) {
    if (!this.dragFrom) return;
    const cell = this.cellOf(document.elementFromPoint(event.clientX, event.clientY));
    const cells = this.line(this.dragFrom, cell || this.dragFrom);
    this.dragFrom = null;
    this.take(cells);
  }

  letGo() {
    this.dragFrom = null;
    this.anchor = null;
    this.highlight([]);
    this.drawCursor();
  }

  key(event) {
    const moves = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
    if (moves[event.key]) {
      event.preventDefault();
      const [dx, dy] = moves[event.key];
      this.cursor = {
        column: Math.min(this.puzzle.width - 1, Math.max(0, this.cursor.column + dx)),
        row: Math.min(this.puzzle.height - 1, Math.max(0, this.cursor.row + dy)),
      };
      this.drawCursor();
      if (this.anchor) this.highlight(this.line(this.anchor, this.cursor));
    } else if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      if (!this.anchor) {
        this.anchor = this.cursor;
        this.highlight([this.anchor]);
        this.drawCursor();
        this.say(`From ${this.where(this.anchor)}: move to the last letter and press Enter.`);
      } else {
        const cells = this.line(this.anchor, this.cursor);
        this.anchor = null;
        this.take(cells);
      }
    } else if (event.key === 'Escape') {
      this.letGo();
    }
  }

  where({ column, row }) {
    return `column ${column + 1}, row ${row + 1}`;
  }

  drawCursor() {
    for (const cell of this.cells) cell.classList.remove('cursor', 'anchor');
    this.cellAt(this.cursor.column, this.cursor.row).classList.add('cursor');
    if (this.anchor) this.cellAt(this.anchor.column, this.anchor.row).classList.add('anchor');
  }

  // The selection `cells` ends: the word whose place it covers is found.
  take(cells) {
    this.highlight([]);
    this.drawCursor();
    const first = cells[0];
    const last = cells[cells.length - 1];
    const same = (a, b) => a.column === b.column && a.row === b.row;
    const index = this.puzzle.words.findIndex((word, i) => {
      if (this.found.has(i) || word.length !== cells.length) return false;
      const [dx, dy] = kSteps[word.direction];
      const start = { column: word.column, row: word.row };
      const end = { column: word.column + (word.length - 1) * dx, row: word.row + (word.length - 1) * dy };
      return (same(first, start) && same(last, end)) || (same(first, end) && same(last, start));
    });
    if (index === -1) {
      const letters = cells.map(({ column, row }) => this.puzzle.grid[row * this.puzzle.width + column]).join('');
      this.say(cells.length > 1 ? `${letters}: no word of this puzzle lies there.` : '');
      return;
    }
    this.found.add(index);
    for (const { column, row } of cells) this.cellAt(column, row).classList.add('found');
    const item = this.words.children[index];
    item.classList.add('found');
    item.setAttribute('aria-label', this.puzzle.words[index].word + ', found');
    const done = this.found.size === this.puzzle.words.length;
    this.say(`Found ${this.puzzle.words[index].word}: ${this.found.size} of ${this.puzzle.words.length}.` +
      (done ? ' Every word found!' : ''));
  }

  say(text) {
    this.status.textContent = text;
  }
}
