#!/usr/bin/env python3
"""Turns a terminal screen captured with colours (tmux capture-pane -p -e)
into an SVG picture of its cells, in the colours of a PC text screen.

    python3 scripts/screen_svg.py [COLS ROWS] < capture > picture.svg

Only the standard library: the escape sequences that set colours (SGR) are
read, every other byte is a cell.
"""

import html
import re
import sys

# The 16 colours of a PC text screen, by their ANSI numbers (ANSI 1 is red
# where the PC's colour 1 is blue).
PALETTE = [
    "#000000", "#aa0000", "#00aa00", "#aa5500",
    "#0000aa", "#aa00aa", "#00aaaa", "#aaaaaa",
    "#555555", "#ff5555", "#55ff55", "#ffff55",
    "#5555ff", "#ff55ff", "#55ffff", "#ffffff",
]
CELL_W = 9
CELL_H = 18
FONT_SIZE = 15
SGR = re.compile(r"\x1b\[([0-9;]*)m")


class Pen:
    def __init__(self):
        self.reset()

    def reset(self):
        self.fore = 7
        self.back = 0
        self.bold = False
        self.reverse = False

    def apply(self, params):
        codes = [int(p) if p else 0 for p in params.split(";")] or [0]
        i = 0
        while i < len(codes):
            c = codes[i]
            if c == 0:
                self.reset()
            elif c == 1:
                self.bold = True
            elif c == 22:
                self.bold = False
            elif c == 7:
                self.reverse = True
            elif c == 27:
                self.reverse = False
            elif 30 <= c <= 37:
                self.fore = c - 30
            elif 90 <= c <= 97:
                self.fore = c - 90 + 8
            elif c == 39:
                self.fore = 7
            elif 40 <= c <= 47:
                self.back = c - 40
            elif 100 <= c <= 107:
                self.back = c - 100 + 8
            elif c == 49:
                self.back = 0
            elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
                n = codes[i + 2]
                n = n if n < 16 else 7 if c == 38 else 0
                if c == 38:
                    self.fore = n
                else:
                    self.back = n
                i += 2
            i += 1

    def colours(self):
        fore = self.fore + 8 if self.bold and self.fore < 8 else self.fore
        back = self.back
        if self.reverse:
            fore, back = back, fore
        return PALETTE[fore], PALETTE[back]


def cells_of(text, cols, rows):
    """The screen as rows of (character, foreground, background)."""
    pen = Pen()
    screen = []
    for line in text.split("\n")[:rows]:
        row = []
        at = 0
        for m in SGR.finditer(line):
            for ch in line[at:m.start()]:
                row.append((ch, *pen.colours()))
            pen.apply(m.group(1))
            at = m.end()
        for ch in line[at:]:
            row.append((ch, *pen.colours()))
        blank = (" ", *pen.colours())
        screen.append((row + [blank] * cols)[:cols])
    while len(screen) < rows:
        screen.append([(" ", PALETTE[7], PALETTE[0])] * cols)
    return screen


def runs(row, key):
    """Runs of cells alike in `key`: (first column, cells)."""
    start = 0
    for col in range(1, len(row) + 1):
        if col == len(row) or key(row[col]) != key(row[start]):
            yield start, row[start:col]
            start = col


def svg(screen, cols, rows):
    width, height = cols * CELL_W, rows * CELL_H
    out = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" '
        f'height="{height}" viewBox="0 0 {width} {height}">',
        f'<rect width="{width}" height="{height}" fill="{PALETTE[0]}"/>',
        f'<g font-family="DejaVu Sans Mono, Menlo, Consolas, monospace" '
        f'font-size="{FONT_SIZE}" xml:space="preserve">',
    ]
    for r, row in enumerate(screen):
        y = r * CELL_H
        for c, cells in runs(row, lambda cell: cell[2]):
            out.append(
                f'<rect x="{c * CELL_W}" y="{y}" width="{len(cells) * CELL_W}"'
                f' height="{CELL_H}" fill="{cells[0][2]}"/>')
        baseline = y + CELL_H - 4
        for c, cells in runs(row, lambda cell: cell[1]):
            text = "".join(cell[0] for cell in cells)
            if not text.strip():
                continue
            out.append(
                f'<text x="{c * CELL_W}" y="{baseline}" fill="{cells[0][1]}" '
                f'textLength="{len(cells) * CELL_W}" '
                f'lengthAdjust="spacingAndGlyphs">{html.escape(text)}</text>')
    out.append("</g>")
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main():
    cols = int(sys.argv[1]) if len(sys.argv) > 1 else 80
    rows = int(sys.argv[2]) if len(sys.argv) > 2 else 25
    text = sys.stdin.read()
    sys.stdout.write(svg(cells_of(text, cols, rows), cols, rows))


if __name__ == "__main__":
    main()
