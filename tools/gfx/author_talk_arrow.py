#!/usr/bin/env python3
"""Draws the talk arrow (graphic 75) and the "hold" label in each language
(graphics 76 to 83) into text pixel grids under content/gfx/sprites.

The arrow: frames 0-3 the idle bob (0 highest, 3 the resting place), frames
5-14 the hold fill rising from the tip, 15-30 the busy spinner, the rest the
plain arrow. The labels: the word set in the game's small font (built from
Debian's bitmap fonts by tools/text) on a dark rounded plate.

Run once by hand (/usr/bin/python3 tools/gfx/author_talk_arrow.py); the grids
it writes are the sources from then on and may be edited by hand. The build
does not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from artkit import ROOT, run, write_graphic  # noqa: E402

sys.path.insert(0, str(ROOT / "tools" / "text"))
import fontbuild  # noqa: E402
import glyphs  # noqa: E402

# Legend of palette 27 (talk_arrow.pal).
CLEAR, OUTLINE, WHITE, CREAM, SHADE, HOLLOW, GOLD, AMBER, PLATE, RIM, INK_SHADOW = ".KWcsogaPRd"

# The arrow: a downward chevron 7 wide and 5 tall; interior cells in fill order.
ARROW = [
    "KKKKKKK",
    "KWcccsK",
    ".KccsK.",
    "..KsK..",
    "...K...",
]
FILL_ORDER = [(3, 3), (3, 2), (2, 2), (4, 2), (3, 1), (2, 1), (4, 1), (1, 1), (5, 1)]

# The word per language id order of holdTextGraphics: graphic, language, word.
LABELS = [
    (76, "ar", "اضغط"),
    (77, "de", "HALTEN"),
    (78, "en", "HOLD"),
    (79, "es", "MANTÉN"),
    (80, "fr", "TENIR"),
    (81, "ja", "長押し"),
    (82, "pt-br", "SEGURE"),
    (83, "zh", "按住"),
]


def blank(w, h):
    return [[CLEAR] * w for _ in range(h)]


def arrow_frame(dy, fill=None):
    f = blank(8, 8)
    for y, row in enumerate(ARROW):
        for x, c in enumerate(row):
            if c != ".":
                f[y + dy][x] = c
    if fill is not None:
        for i, (x, y) in enumerate(FILL_ORDER):
            f[y + dy][x] = GOLD if i < fill else HOLLOW
        if fill >= len(FILL_ORDER):
            f[1 + dy][1] = WHITE  # a glint once full
    return f


def spinner_frame(i):
    """Eight dots on a ring, a bright head going round with a fading tail."""
    f = blank(8, 8)
    dots = []
    for k in range(8):
        a = 2 * math.pi * k / 8 - math.pi / 2
        dots.append((round(3.5 + 3 * math.cos(a) - 0.01), round(3.5 + 3 * math.sin(a) - 0.01)))
    head = i // 2
    for k, (x, y) in enumerate(dots):
        age = (head - k) % 8
        f[y][x] = WHITE if age == 0 else CREAM if age == 1 else SHADE if age == 2 else HOLLOW
    return f


def arrow():
    frames = []
    for i in range(35):
        if i <= 3:
            frames.append((f"bob{i}", arrow_frame(i)))
        elif 5 <= i <= 14:
            frames.append((f"fill{i - 4}", arrow_frame(3, fill=i - 4 if i < 14 else len(FILL_ORDER))))
        elif 15 <= i <= 30:
            frames.append((f"busy{i - 15}", spinner_frame(i - 15)))
        else:
            frames.append(("plain", arrow_frame(3)))
    write_graphic("talk_arrow", 75, "8x8", "talk_arrow", frames,
                  "The talk arrow: idle bob 0-3, hold fill 5-14, busy spinner 15-30.")


# Arabic and Chinese read better in the dialogue font's 12-pixel glyphs.
LARGE = {"ar", "zh"}


class Ink:
    """A word already set as one bitmap: 1 ink, 2 shadow."""

    def __init__(self, rows):
        self.h, self.w = len(rows), len(rows[0])
        self.px = rows
        self.width = self.w


def arabic_word(src, text, max_width):
    """The joined 12-pixel forms side by side, narrowed to max_width by
    merging the columns that change least, then given their shadow."""
    ink = [[0] * 64 for _ in range(12)]
    x = 0
    for ch in text:
        g = src.arabic.glyph(ord(ch))
        for y, row in enumerate(g.rows):
            for gx, bit in enumerate(row):
                if bit and 0 <= 9 - g.ascent + y < 12:
                    ink[9 - g.ascent + y][x + g.left + gx] = 1
        x += g.advance
    ink = [r[:x] for r in ink]
    if x > max_width:
        columns = fontbuild._merge_lines([list(c) for c in zip(*ink)], max_width)
        ink = [list(r) for r in zip(*columns)]
    w = len(ink[0]) + 1
    out = [[0] * w for _ in range(13)]
    for y in range(12):
        for cx, bit in enumerate(ink[y]):
            if bit:
                out[y][cx] = 1
                if not out[y + 1][cx + 1]:
                    out[y + 1][cx + 1] = 2
    return [Ink(out)]


def word_cells(lang, word):
    src = fontbuild.Sources()
    text = glyphs.visual(lang, word)
    if lang == "ar":
        return arabic_word(src, text[::-1], 27)  # the game draws it right to left; this grid left to right
    build = fontbuild._build_dialogue if lang in LARGE else fontbuild._build_small
    return [build(src, ch) for ch in text]


def label(gid, lang, word):
    cells = word_cells(lang, word)
    width = sum(c.width for c in cells)
    if width > 30:
        raise SystemExit(f"{lang}: {word!r} is {width} pixels wide, more than the label's 30")
    f = blank(32, 16)
    # Plate: rows 3..15 (below the arrow it hangs under), rounded corners,
    # a lighter rim on top.
    for y in range(3, 16):
        for x in range(32):
            corner = (y in (3, 15)) and (x in (0, 31))
            if not corner:
                f[y][x] = PLATE
    for x in range(1, 31):
        f[3][x] = RIM
    x0 = (32 - width) // 2
    y0 = 4 if lang in LARGE else 6
    x = x0
    for c in cells:
        for y in range(c.h):
            for cx in range(c.w):
                v = c.px[y][cx]
                if v and 0 <= x + cx < 32 and y0 + y < 16:
                    f[y0 + y][x + cx] = WHITE if v == 1 else INK_SHADOW
        x += c.width
    write_graphic(f"hold_{lang}", gid, "32x16", "talk_arrow", [(lang, f)], f"The \"hold\" label, {lang}.")


def main():
    arrow()
    for gid, lang, word in LABELS:
        label(gid, lang, word)


if __name__ == "__main__":
    run(main)
