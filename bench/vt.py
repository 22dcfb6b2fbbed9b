"""A small model of the terminal the program draws on, and the least bytes a screen change needs.

The model knows the sequences that the program sends (cursor moves, clears, erases, the scroll
region, colours, autowrap, cursor visibility and shape) and shows UTF-8 text on an 80 x 25 grid.
"""

ROWS, COLUMNS = 25, 80

# An attribute as the terminal keeps it: foreground 0-15, background 0-7, blink.
DEFAULT_ATTR = (7, 0, False)


def looks_same(a, b):
    """Blanks show only their background."""
    if a == b:
        return True
    return a[0] == " " and b[0] == " " and a[1][1] == b[1][1]


class Terminal:
    def __init__(self):
        self.grid = [[(" ", DEFAULT_ATTR)] * COLUMNS for _ in range(ROWS)]
        self.row, self.column = 1, 1
        self.attr = DEFAULT_ATTR
        self.top, self.bottom = 1, ROWS
        self.autowrap = True
        self.cursor_shown = True
        self.saved = (1, 1)
        self.clears = 0
        self.clear_attr = DEFAULT_ATTR
        self._pending = b""

    def text(self):
        return "\n".join("".join(cell[0] for cell in row).rstrip() for row in self.grid)

    def snapshot(self):
        return [list(row) for row in self.grid], (self.row, self.column), self.cursor_shown

    def feed(self, data):
        data = self._pending + data
        self._pending = b""
        i = 0
        while i < len(data):
            byte = data[i]
            if byte == 0x1B:
                end = self._escape(data, i)
                if end is None:
                    self._pending = data[i:]
                    return
                i = end
            elif byte == 13:
                self.column = 1
                i += 1
            elif byte == 10:
                self._line_feed()
                i += 1
            elif byte in (7, 0):
                i += 1
            elif byte == 8:
                self.column = max(1, self.column - 1)
                i += 1
            else:
                length = 1 if byte < 0x80 else 2 if byte < 0xE0 else 3 if byte < 0xF0 else 4
                if i + length > len(data):
                    self._pending = data[i:]
                    return
                self._put(data[i:i + length].decode("utf-8"))
                i += length

    def _put(self, char):
        if self.column > COLUMNS:
            if self.autowrap:
                self.column = 1
                self._line_feed()
            else:
                self.column = COLUMNS
        self.grid[self.row - 1][self.column - 1] = (char, self.attr)
        if self.column < COLUMNS or self.autowrap:
            self.column += 1

    def _line_feed(self):
        if self.row == self.bottom:
            del self.grid[self.top - 1]
            self.grid.insert(self.bottom - 1, [(" ", self.attr)] * COLUMNS)
        elif self.row < ROWS:
            self.row += 1

    def _escape(self, data, i):
        if i + 1 >= len(data):
            return None
        kind = data[i + 1]
        if kind == ord("7"):
            self.saved = (self.row, self.column)
            return i + 2
        if kind == ord("8"):
            self.row, self.column = self.saved
            return i + 2
        if kind != ord("["):
            return i + 2
        j = i + 2
        while j < len(data) and not 0x40 <= data[j] <= 0x7E:
            j += 1
        if j >= len(data):
            return None
        self._csi(data[i + 2:j].decode("ascii"), chr(data[j]))
        return j + 1

    def _csi(self, params, final):
        private = params.startswith("?")
        intermediate = params.endswith(" ")
        fields = params.strip("? ").split(";") if params.strip("? ") else []
        numbers = [int(f) if f else 0 for f in fields]

        def number(index, default):
            return numbers[index] if len(numbers) > index and numbers[index] else default

        if private:
            if final in "hl" and 7 in numbers:
                self.autowrap = final == "h"
            if final in "hl" and 25 in numbers:
                self.cursor_shown = final == "h"
        elif intermediate:
            pass  # cursor shape
        elif final == "H":
            self.row = min(number(0, 1), ROWS)
            self.column = min(number(1, 1), COLUMNS)
        elif final in "ABCD":
            count = number(0, 1)
            if final == "A":
                self.row = max(1, self.row - count)
            elif final == "B":
                self.row = min(ROWS, self.row + count)
            elif final == "C":
                self.column = min(COLUMNS, self.column + count)
            else:
                self.column = max(1, min(self.column, COLUMNS) - count)
        elif final == "J":
            blank = (" ", self.attr)
            mode = number(0, 0)
            if mode == 2:
                self.grid = [[blank] * COLUMNS for _ in range(ROWS)]
                self.clears += 1
                self.clear_attr = self.attr
            elif mode == 1:
                for r in range(self.row - 1):
                    self.grid[r] = [blank] * COLUMNS
                for c in range(min(self.column, COLUMNS)):
                    self.grid[self.row - 1][c] = blank
        elif final == "K" and number(0, 0) == 2:
            self.grid[self.row - 1] = [(" ", self.attr)] * COLUMNS
        elif final == "r":
            self.top, self.bottom = number(0, 1), number(1, ROWS)
            self.row, self.column = 1, 1
        elif final == "m":
            self._sgr(numbers or [0])

    def _sgr(self, numbers):
        fg, bg, blink = self.attr
        for n in numbers:
            if n == 0:
                fg, bg, blink = DEFAULT_ATTR
            elif n == 5:
                blink = True
            elif n == 25:
                blink = False
            elif 30 <= n <= 37:
                fg = n - 30
            elif 90 <= n <= 97:
                fg = n - 90 + 8
            elif 40 <= n <= 47:
                bg = n - 40
        self.attr = (fg, bg, blink)


def cursor_move_cost(row, column, last):
    """The shortest single move to (row, column) from `last` (row, column, or None)."""
    if last == (row, column):
        return 0
    absolute = "\x1b[%sH" % ("" if (row, column) == (1, 1) else
                             "%d" % row if column == 1 else "%d;%d" % (row, column))
    best = len(absolute)
    right = lambda n: 0 if n == 0 else len("\x1b[C") if n == 1 else len("\x1b[%dC" % n)
    if last is not None:
        last_row, last_column = last
        if row == last_row and column > last_column:
            best = min(best, right(column - last_column))
        elif row == last_row:
            best = min(best, 1 + right(column - 1))
        elif 0 < row - last_row <= 3:
            best = min(best, 1 + (row - last_row) + right(column - 1))
    return best


def sgr_cost(old, new, blank):
    """The least colour change from `old` to `new`; for a blank only the background counts."""
    params = []
    if not blank and old[0] != new[0]:
        params.append(str(30 + new[0] if new[0] < 8 else 90 + new[0] - 8))
    if old[1] != new[1]:
        params.append(str(40 + new[1]))
    if not blank and old[2] != new[2]:
        params.append("5" if new[2] else "25")
    if not params:
        return 0
    return len("\x1b[m") + len(";".join(params))


def least_bytes(before, after, cleared, clear_attr, attr_in_force):
    """The least that shows `after` where `before` was shown: the text of every run of changed
    cells with one cursor move before it (or the cells between sent again, when that is
    shorter), one colour change per change of attribute, one clear when the screen was
    cleared, one move to put the cursor where it is shown, and one sequence when the cursor is
    shown or hidden where it was not."""
    grid_before, last, was_shown = before
    grid_after, cursor, shown = after
    cost = len("\x1b[?25h") if shown != was_shown else 0
    attr = attr_in_force
    if cleared:
        cost += sgr_cost(attr, clear_attr, True) + len("\x1b[2J")
        attr = (attr[0], clear_attr[1], attr[2])
        grid_before = [[(" ", clear_attr)] * COLUMNS for _ in range(ROWS)]
        last = None
    for r in range(ROWS):
        for c in range(COLUMNS):
            if looks_same(grid_before[r][c], grid_after[r][c]):
                continue
            move = cursor_move_cost(r + 1, c + 1, last)
            if move and last is not None and last[0] == r + 1 and last[1] <= c:
                # Sending the cells in between again can be shorter than a move over them.
                gap = grid_after[r][last[1] - 1:c]
                if all(looks_same((char, attr), (char, cell_attr)) for char, cell_attr in gap):
                    move = min(move, sum(len(char.encode("utf-8")) for char, _ in gap))
            cost += move
            char, cell_attr = grid_after[r][c]
            blank = char == " "
            cost += sgr_cost(attr, cell_attr, blank)
            attr = (attr[0], cell_attr[1], attr[2]) if blank else cell_attr
            cost += len(char.encode("utf-8"))
            last = (r + 1, c + 2) if c + 1 < COLUMNS else None
    if shown and last != cursor:
        cost += cursor_move_cost(cursor[0], cursor[1], last)
    return cost
