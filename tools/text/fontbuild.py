"""Builds the game's two 4-bit fonts from Debian's bitmap fonts.

A glyph cell holds 0 (clear), 1 (ink) and 2 (shadow) pixels; the shadow is
the ink moved one pixel right and down. Widths are the advance of each glyph:
Latin letters are made proportional (ink width plus the shadow column),
Japanese and Chinese keep their square advance, Arabic keeps its source
advance so that joined letters meet.
"""
import os

from PIL import ImageFont

import pcf
from glyphs import FIRST_CODE, script_of

MISC = "/usr/share/fonts/X11/misc"
MISAKI = "/usr/share/fonts/truetype/misaki/misaki_gothic.ttf"

# Key-prompt glyphs (look, charge, confirm, cancel, key): our own art.
KEY_ART_LARGE = [
    ["..######..", ".#......#.", "#..####..#", "#.#.##.#.#", "#.#.##.#.#", "#..####..#", ".#......#.", "..######.."],
    ["....##....", "...##.....", "..##......", ".#######..", "....##....", "...##.....", "..##......", ".##......."],
    [".........#", "........##", ".......##.", "#.....##..", "##...##...", ".##.##....", "..###.....", "...#......"],
    ["##......##", ".##....##.", "..##..##..", "...####...", "...####...", "..##..##..", ".##....##.", "##......##"],
    ["##########", "#........#", "#.######.#", "#.######.#", "#.######.#", "#.######.#", "#........#", "##########"],
]
KEY_ART_SMALL = [
    [".####.", "#.##.#", "#.##.#", ".####."],
    ["..##..", ".##...", "#####.", "..##..", ".##..."],
    [".....#", "....##", "#..##.", "####..", ".##..."],
    ["#...#", ".#.#.", "..#..", ".#.#.", "#...#"],
    ["#####", "#...#", "#...#", "#...#", "#####"],
]


class Cell:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0] * w for _ in range(h)]
        self.width = 0

    def ink(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = 1

    def add_shadow(self):
        for y in range(self.h - 1, -1, -1):
            for x in range(self.w - 1, -1, -1):
                if self.px[y][x] == 1 and y + 1 < self.h and x + 1 < self.w and self.px[y + 1][x + 1] == 0:
                    self.px[y + 1][x + 1] = 2

    def ink_columns(self):
        cols = [x for x in range(self.w) if any(self.px[y][x] == 1 for y in range(self.h))]
        return (min(cols), max(cols)) if cols else None

    def shift_left(self, n):
        for row in self.px:
            row[:] = row[n:] + [0] * n

    def pack(self):
        out = bytearray()
        for row in self.px:
            for x in range(0, self.w, 2):
                out.append(row[x] | (row[x + 1] << 4))
        return bytes(out)


def _place(cell, rows, x0, y0):
    for y, row in enumerate(rows):
        for x, bit in enumerate(row):
            if bit:
                cell.ink(x0 + x, y0 + y)


def _scaled(rows, sw, sh, dw, dh, threshold):
    """Area-averaged resampling of a 0/1 bitmap of sw x sh into dw x dh."""
    out = []
    for dy in range(dh):
        y0, y1 = dy * sh / dh, (dy + 1) * sh / dh
        row = []
        for dx in range(dw):
            x0, x1 = dx * sw / dw, (dx + 1) * sw / dw
            total = area = 0.0
            for sy in range(int(y0), min(sh, int(y1 + 0.999))):
                oy = min(y1, sy + 1) - max(y0, sy)
                for sx in range(int(x0), min(sw, int(x1 + 0.999))):
                    ox = min(x1, sx + 1) - max(x0, sx)
                    a = ox * oy
                    area += a
                    if sy < len(rows) and sx < len(rows[sy]) and rows[sy][sx]:
                        total += a
            row.append(1 if area and total / area >= threshold else 0)
        out.append(row)
    return out


def _merge_lines(rows, keep):
    """Reduces the rows of a 0/1 bitmap to keep by merging, one at a time, the
    row that changes its neighbour least (empty and repeated rows go first)."""
    rows = [list(r) for r in rows]
    while len(rows) > keep:
        best = None
        for i, row in enumerate(rows):
            for j in (i - 1, i + 1):
                if 0 <= j < len(rows):
                    added = sum(1 for a, b in zip(row, rows[j]) if a and not b)
                    # prefer merging away from the edges, where strokes end
                    cost = (added, -min(i, len(rows) - 1 - i))
                    if best is None or cost < best[0]:
                        best = (cost, i, j)
        _, i, j = best
        rows[j] = [a | b for a, b in zip(rows[i], rows[j])]
        del rows[i]
    return rows


def _reduced(rows, size):
    """A CJK glyph shrunk to size x size by merging rows, then columns."""
    rows = _merge_lines(rows, size)
    columns = _merge_lines([list(c) for c in zip(*rows)], size)
    return [list(r) for r in zip(*columns)]


class Sources:
    def __init__(self):
        self.fixed12 = pcf.PcfFont(os.path.join(MISC, "6x12.pcf.gz"))
        self.fixed7 = pcf.PcfFont(os.path.join(MISC, "5x7.pcf.gz"))
        self.wqy = pcf.PcfFont(os.path.join(MISC, "wenquanyi_9pt.pcf"))
        self.arabic = pcf.PcfFont(os.path.join(MISC, "cuarabic12.pcf.gz"))
        self.misaki = ImageFont.truetype(MISAKI, 8)
        self._misaki_missing = self._misaki_bits("\uffff")

    def _misaki_bits(self, ch):
        mask = self.misaki.getmask(ch, mode="1")
        bbox = self.misaki.getbbox(ch)
        return (bbox, bytes(mask))

    def can_draw(self, ch):
        """Whether both fonts have a source glyph for the character."""
        kind = script_of(ch)
        if ch == " " or kind == "key":
            return True
        o = ord(ch)
        if kind == "arabic":
            return self.arabic.glyph(o) is not None
        latin = kind in ("ascii", "latin", "symbol")
        dialogue = (latin and self.fixed12.glyph(o) is not None) or self.wqy.glyph(o) is not None
        small = ((latin and self.fixed7.glyph(o) is not None) or self.wqy.glyph(o) is not None
                 or self.misaki_rows(ch) is not None)
        return dialogue and small

    def misaki_rows(self, ch):
        bits = self._misaki_bits(ch)
        if bits == self._misaki_missing:
            return None
        mask = self.misaki.getmask(ch, mode="1")
        left, top, _, _ = self.misaki.getbbox(ch)
        rows = [[0] * 8 for _ in range(8)]
        for y in range(mask.size[1]):
            for x in range(mask.size[0]):
                if mask.getpixel((x, y)) and 0 <= top + y < 8 and 0 <= left + x < 8:
                    rows[top + y][left + x] = 1
        return rows


class FontSpec:
    def __init__(self, name, cell_w, cell_h, space):
        self.name, self.cell_w, self.cell_h, self.space = name, cell_w, cell_h, space


DIALOGUE = FontSpec("Dialogue", 16, 12, 4)
SMALL = FontSpec("Small", 8, 7, 3)


def _latin(cell, font, ch, baseline, gap):
    g = font.glyph(ord(ch))
    if g is None:
        raise KeyError(ch)
    _place(cell, g.rows, max(0, g.left), baseline - g.ascent)
    cols = cell.ink_columns()
    if cols is None:
        cell.width = g.advance
        return
    cell.shift_left(cols[0])
    cell.width = cols[1] - cols[0] + 1 + gap


def _build_dialogue(src, ch):
    cell = Cell(16, 12)
    kind = script_of(ch)
    if ch == " ":
        cell.width = DIALOGUE.space
    elif kind == "key":
        art = KEY_ART_LARGE[ord(ch) - 0x120]
        _place(cell, [[c == "#" for c in r] for r in art], 0, 1)
        cell.width = 12
    elif kind in ("ascii", "latin", "symbol") and src.fixed12.glyph(ord(ch)):
        _latin(cell, src.fixed12, ch, 10, 1)
    elif kind == "arabic":
        g = src.arabic.glyph(ord(ch))
        if g is None:
            raise KeyError(ch)
        _place(cell, g.rows, g.left, 9 - g.ascent)
        cell.width = g.advance
    else:
        g = src.wqy.glyph(ord(ch))
        if g is None:
            raise KeyError(ch)
        _place(cell, g.rows, g.left, 10 - g.ascent)
        cell.width = min(g.advance, 13)
    cell.add_shadow()
    return cell


def _build_small(src, ch):
    cell = Cell(8, 7)
    kind = script_of(ch)
    if ch == " ":
        cell.width = SMALL.space
    elif kind == "key":
        art = KEY_ART_SMALL[ord(ch) - 0x120]
        _place(cell, [[c == "#" for c in r] for r in art], 0, 6 - len(art))
        cell.width = len(art[0]) + 1
    elif kind in ("ascii", "latin", "symbol") and src.fixed7.glyph(ord(ch)):
        _latin(cell, src.fixed7, ch, 6, 1)
    elif kind == "arabic":
        g = src.arabic.glyph(ord(ch))
        if g is None:
            raise KeyError(ch)
        # the 12-pixel forms shrunk to 7 rows; the baseline lands on row 5
        top = 9 - g.ascent
        box = [[0] * max(g.advance, g.width + max(0, g.left)) for _ in range(12)]
        for y, row in enumerate(g.rows):
            for x, bit in enumerate(row):
                if bit and 0 <= top + y < 12 and 0 <= g.left + x < len(box[0]):
                    box[top + y][g.left + x] = 1
        w = max(1, round(len(box[0]) * 7 / 12))
        rows = _merge_lines(box, 7)
        columns = _merge_lines([list(c) for c in zip(*rows)], w)
        _place(cell, [list(r) for r in zip(*columns)], 0, 0)
        cell.width = max(1, round(g.advance * 7 / 12))
    else:
        rows = src.misaki_rows(ch)
        if rows is None:
            g = src.wqy.glyph(ord(ch))
            if g is None:
                raise KeyError(ch)
            box = [[0] * 12 for _ in range(12)]
            top = 10 - g.ascent
            for y, row in enumerate(g.rows):
                for x, bit in enumerate(row):
                    if bit and 0 <= top + y < 12 and 0 <= g.left + x < 12:
                        box[top + y][g.left + x] = 1
            rows = _reduced([r[:11] for r in box[:11]], 7)
        _place(cell, rows[:7], 0, 0)
        cell.width = 8
    cell.add_shadow()
    return cell


class MissingGlyph(Exception):
    def __init__(self, font, ch):
        super().__init__(f"no {font} glyph for U+{ord(ch):04X} {ch!r}")
        self.font, self.ch = font, ch


def build(codes, src=None):
    """Both fonts: (spec, cells) per font, one cell per code from FIRST_CODE to the last code."""
    src = src or Sources()
    fonts = {}
    for spec, builder in ((DIALOGUE, _build_dialogue), (SMALL, _build_small)):
        cells = []
        for code in range(FIRST_CODE, FIRST_CODE + codes.glyph_count):
            ch = chr(code) if code < 0x7F else codes.char.get(code)
            if ch is None:
                cell = Cell(spec.cell_w, spec.cell_h)
            else:
                try:
                    cell = builder(src, ch)
                except KeyError:
                    raise MissingGlyph(spec.name, ch)
            cells.append(cell)
        fonts[spec.name] = (spec, cells)
    return fonts
