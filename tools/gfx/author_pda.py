#!/usr/bin/env python3
"""Draws the handheld menu's sprites into text pixel grids under
content/gfx/sprites, and their palettes under content/gfx/palettes:

- the stat box (64 x 32) and its three icons (32 x 32), palette statbox;
- the timer's digit sheet (ten 16 x 16 digits), palette timer_digits;
- the nine app icons at 32 x 32 and 16 x 16, palette pda_icons (A);
- the picker's four row ends (32 x 16), palette pda_picker_ends (B);
- the picker's strip, the three label plates and the system logo,
  palette pda_picker (C; colours 14 and 15 are the logo's, which the
  desktop visual rewrites for each picture).

Shapes are drawn with a few primitives and outlined in the darkest tone of
their own ramp; light comes from the top left. Run once by hand
(/usr/bin/python3 tools/gfx/author_pda.py); it rewrites only its own files,
which are the sources from then on and may be edited by hand. The build does
not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, run, write_graphic, write_palette  # noqa: E402


# ---------------------------------------------------------------- the stat box

STATBOX_PAL = [
    (".", "#ff00ff"),
    ("K", "#101828"),   # 1 outline
    ("p", "#1c2a44"),   # 2 panel
    ("P", "#2a3d5e"),   # 3 panel, lit
    ("r", "#52729a"),   # 4 rim
    ("h", "#8eb0d2"),   # 5 highlight
    ("g", "#a8b0c0"),   # 6 device body
    ("G", "#6a7290"),   # 7 device shade
    ("s", "#141c2c"),   # 8 value shadow
    ("e", "#58c8b0"),   # 9 screen
    ("d", "#222a3c"),   # 10 caption shadow
    ("y", "#f0c050"),   # 11 gold
    ("Y", "#b07830"),   # 12 gold shade
    ("c", "#a8d8f0"),   # 13 caption ink
    ("E", "#2c8478"),   # 14 screen shade
    ("w", "#f8f8f0"),   # 15 value ink
]


def statbox():
    g = Grid(64, 32)
    g.round_rect(0, 1, 66, 30, 4, "K")
    g.round_rect(1, 2, 66, 28, 3, "p")
    g.rect(3, 3, 60, 9, "P")        # the caption's band (its line from row 4)
    g.hline(3, 63, 3, "r")          # lit top edge
    g.hline(3, 63, 12, "K")         # divider under the caption
    g.hline(3, 63, 13, "r")
    g.vline(1, 5, 26, "r")
    return g.rows()


def statbox_icons():
    frames = []
    # 0: the handheld itself, leaving the lower right for the key hint.
    g = Grid(32, 32)
    g.round_rect(3, 2, 20, 26, 3, "g")
    g.rect(5, 4, 16, 12, "G")
    g.rect(6, 5, 14, 10, "e")
    g.rect(6, 12, 14, 3, "E")
    g.hline(7, 12, 6, "h")
    g.disc(9, 21, 2.3, "G")           # the pad
    g.rect(7, 20, 5, 2, "G")
    g.rect(8, 19, 2, 5, "G")
    g.disc(17, 20, 1.6, "y")
    g.vline(3 + 1, 5, 24, "h")
    g.outline("K")
    frames.append(("handheld", g.rows()))
    # 1: a star badge.
    g = Grid(32, 32)
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = 13 if i % 2 == 0 else 6
        pts.append((16 + r * math.cos(a), 16 + r * math.sin(a)))
    g.poly(pts, "Y")
    g.poly([(16 + (p[0] - 16) * 0.8, 15 + (p[1] - 16) * 0.8) for p in pts], "y")
    g.disc(13, 12, 2, "w")
    g.outline("K")
    frames.append(("badge", g.rows()))
    # 2: a controller.
    g = Grid(32, 32)
    g.round_rect(2, 9, 28, 14, 6, "g")
    g.disc(8, 22, 5, "g")
    g.disc(24, 22, 5, "g")
    g.rect(5, 15, 6, 2, "G")
    g.rect(7, 13, 2, 6, "G")
    g.disc(22, 14, 1.6, "y")
    g.disc(25, 17, 1.6, "e")
    g.hline(8, 23, 10, "h")
    g.outline("K")
    frames.append(("controller", g.rows()))
    return frames


# ---------------------------------------------------------------- timer digits

DIGITS_PAL = [
    (".", "#ff00ff"),
    ("K", "#2a1018"),   # 1 outline
    ("d", "#6c2030"),   # 2 body shade
    ("r", "#b83840"),   # 3 body
    ("o", "#e87050"),   # 4 body, lit
    ("h", "#f8c888"),   # 5 highlight
    ("s", "#481420"),   # 6 deep shade
    ("m", "#d05848"),   # 7 mid
    ("a", "#f09868"),   # 8 warm light
    ("w", "#fff0d8"),   # 9 glint
    ("b", "#882838"),   # 10 under shade
]

# Seven segments on an 8 x 12 body: a top, b top right, c bottom right,
# d bottom, e bottom left, f top left, g middle.
SEGMENTS = {0: "abcdef", 1: "bc", 2: "abged", 3: "abgcd", 4: "fgbc", 5: "afgcd", 6: "afgedc", 7: "abc",
            8: "abcdefg", 9: "abcdfg"}


def digit(n):
    g = Grid(16, 16)
    x0, y0 = 3, 1
    segs = SEGMENTS[n]
    if "a" in segs:
        g.rect(x0 + 1, y0, 6, 2, "r")
    if "g" in segs:
        g.rect(x0 + 1, y0 + 6, 6, 2, "r")
    if "d" in segs:
        g.rect(x0 + 1, y0 + 12, 6, 2, "r")
    if "f" in segs:
        g.rect(x0, y0 + 1, 2, 6, "r")
    if "b" in segs:
        g.rect(x0 + 6, y0 + 1, 2, 6, "r")
    if "e" in segs:
        g.rect(x0, y0 + 7, 2, 6, "r")
    if "c" in segs:
        g.rect(x0 + 6, y0 + 7, 2, 6, "r")
    # Light from the top left: upper and left strokes lit, lower right shaded.
    for y in range(16):
        for x in range(16):
            if g.get(x, y) != "r":
                continue
            if g.get(x - 1, y) == "." or g.get(x, y - 1) == ".":
                g.put(x, y, "o")
            elif g.get(x + 1, y) == "." or g.get(x, y + 1) == ".":
                g.put(x, y, "d")
    for y in range(16):
        for x in range(16):
            if g.get(x, y) == "o" and g.get(x - 1, y - 1) == "." and g.get(x - 1, y) == "." and g.get(x, y - 1) == ".":
                g.put(x, y, "h")
    g.outline("K")
    return g.rows()


# ---------------------------------------------------------------- app icons

ICONS_PAL = [
    (".", "#ff00ff"),
    ("K", "#1c1c2c"),   # 1 outline
    ("D", "#4a4e62"),   # 2 dark grey
    ("g", "#8a90a6"),   # 3 grey
    ("l", "#c8ccd8"),   # 4 light grey
    ("W", "#f8f8f4"),   # 5 white
    ("r", "#d84850"),   # 6 red
    ("R", "#8c2838"),   # 7 dark red
    ("y", "#f0c848"),   # 8 yellow
    ("o", "#b87838"),   # 9 brown
    ("v", "#5cb454"),   # 10 green
    ("V", "#2c6c3c"),   # 11 dark green
    ("b", "#4a84dc"),   # 12 blue
    ("B", "#28468a"),   # 13 dark blue
    ("c", "#78d4e4"),   # 14 cyan
    ("p", "#c070c8"),   # 15 pink
]

# Icon indices of the app table: 0 sweep, 1 music, 2 items, 3 friend cards,
# 4 map, 5 tasks, 6 new app, 7 scores, 8 settings.


def icon_sweep():
    g = Grid(32, 32)
    for ty in range(3):
        for tx in range(3):
            x, y = 3 + tx * 9, 3 + ty * 9
            g.rect(x, y, 8, 8, "l" if (tx + ty) % 2 == 0 else "g")
            g.hline(x, x + 7, y, "W")
            g.vline(x, y, y + 7, "W")
            g.hline(x, x + 7, y + 7, "D")
            g.vline(x + 7, y, y + 7, "D")
    # An opened cell with a number, and a flag on another.
    g.rect(12, 12, 8, 8, "D")
    g.rect(13, 13, 6, 6, "l")
    g.stamp(["..b.", ".bb.", "..b.", "..b.", ".bbb"], 14, 13)
    g.vline(24, 22, 28, "D")
    g.poly([(25, 22), (29, 24), (25, 26)], "r")
    g.hline(23, 26, 28, "D")
    g.outline("K")
    return g.rows()


def icon_music():
    g = Grid(32, 32)
    g.poly([(12, 6), (27, 3), (27, 8), (12, 11)], "B")
    g.rect(11, 6, 3, 19, "B")
    g.rect(24, 4, 3, 18, "B")
    g.disc(9, 25, 4.6, "b")
    g.disc(22, 22, 4.6, "b")
    g.disc(8, 23.5, 1.5, "c")
    g.disc(21, 20.5, 1.5, "c")
    g.vline(12, 8, 22, "b")
    g.vline(25, 6, 19, "b")
    g.outline("K")
    return g.rows()


def icon_items():
    g = Grid(32, 32)
    g.round_rect(6, 9, 20, 20, 5, "o")
    g.ring(16, 9, 3, 5.5, "R")               # the handle
    g.rect(9, 17, 14, 9, "y")                # the pocket
    g.rect(9, 17, 14, 2, "o")
    g.rect(14, 19, 4, 3, "R")                # its buckle
    g.vline(8, 12, 25, "y")                  # lit edge
    g.hline(10, 21, 10, "y")
    g.replace({"o": "o"})
    g.outline("K")
    return g.rows()


def icon_cards():
    g = Grid(32, 32)
    g.round_rect(12, 4, 16, 22, 2, "b")
    g.rect(14, 6, 12, 18, "B")
    g.round_rect(4, 8, 17, 22, 2, "W")
    g.rect(6, 10, 13, 10, "p")
    g.disc(12.5, 15, 3.6, "y")               # a friend's face
    g.put(11, 14, "K")
    g.put(14, 14, "K")
    g.hline(11, 14, 17, "R")
    g.hline(6, 18, 23, "g")
    g.hline(6, 15, 26, "g")
    g.outline("K")
    return g.rows()


def icon_map():
    g = Grid(32, 32)
    g.poly([(3, 7), (11, 4), (20, 7), (29, 4), (29, 26), (20, 29), (11, 26), (3, 29)], "l")
    g.poly([(11, 4), (20, 7), (20, 29), (11, 26)], "W")
    g.poly([(5, 12), (9, 10), (10, 16), (6, 19)], "v")
    g.poly([(21, 16), (27, 13), (28, 20), (22, 24)], "v")
    g.poly([(13, 18), (18, 20), (17, 25), (13, 23)], "c")
    for x, y in ((7, 22), (10, 20), (13, 15), (16, 12), (19, 13)):
        g.put(x, y, "R")
        g.put(x + 1, y, "R")
    g.stamp(["r...r", ".r.r.", "..r..", ".r.r.", "r...r"], 21, 8)
    g.vline(11, 4, 26, "g")
    g.vline(20, 7, 29, "g")
    g.outline("K")
    return g.rows()


def icon_tasks():
    g = Grid(32, 32)
    g.round_rect(5, 5, 22, 26, 2, "o")
    g.rect(8, 8, 16, 20, "W")
    g.round_rect(11, 2, 10, 6, 2, "g")
    g.rect(13, 4, 6, 2, "D")
    for i, y in enumerate((11, 17, 23)):
        g.stamp(["....v", "...v.", "v.v..", ".v..."] if i < 2 else ["....", "....", "....", "...."], 9, y)
        g.hline(15, 22, y + 2, "g")
    g.rect(9, 22, 4, 4, "l")
    g.outline("K")
    return g.rows()


def icon_newapp():
    g = Grid(32, 32)
    g.rect(5, 14, 22, 15, "r")
    g.rect(4, 10, 24, 6, "r")
    g.rect(14, 10, 4, 19, "y")
    g.rect(4, 12, 24, 2, "R")
    g.rect(14, 12, 4, 2, "o")
    g.rect(5, 16, 22, 1, "R")
    g.poly([(16, 10), (9, 3), (7, 7), (12, 10)], "y")
    g.poly([(16, 10), (23, 3), (25, 7), (20, 10)], "y")
    g.vline(6, 17, 27, "p")
    g.outline("K")
    return g.rows()


def icon_scores():
    g = Grid(32, 32)
    g.poly([(8, 4), (24, 4), (22, 15), (16, 19), (10, 15)], "y")
    g.ring(7.5, 9, 2.5, 4.5, "o")
    g.ring(24.5, 9, 2.5, 4.5, "o")
    g.rect(14, 18, 4, 5, "o")
    g.rect(10, 23, 12, 3, "y")
    g.rect(8, 26, 16, 3, "D")
    g.vline(11, 5, 13, "W")
    g.hline(9, 22, 4, "W")
    g.outline("K")
    return g.rows()


def icon_settings():
    g = Grid(32, 32)
    for i in range(8):
        a = i * math.pi / 4
        cx, cy = 16 + 11 * math.cos(a), 16 + 11 * math.sin(a)
        g.disc(cx, cy, 3.4, "g")
    g.disc(16, 16, 11, "g")
    g.disc(15, 15, 9, "l")
    g.disc(16, 16, 8.4, "g")
    g.disc(16, 16, 4.5, "D")
    g.disc(16.5, 16.5, 3, "B")
    g.outline("K")
    return g.rows()


BIG_ICONS = [icon_sweep, icon_music, icon_items, icon_cards, icon_map, icon_tasks, icon_newapp, icon_scores,
             icon_settings]
ICON_NAMES = ["sweep", "music", "items", "friend cards", "map", "tasks", "new app", "scores", "settings"]

SMALL_ICONS = [
    [  # sweep
        "................",
        ".KKKKKKKKKKKKKK.",
        ".KWlgKWggKWlgK..",
        ".KlgDKlDDKlgDK..",
        ".KgDDKgDDKgDDK..",
        ".KKKKKKKKKKKKK..",
        ".KWggKlllKWggK..",
        ".KgDDKlblKgDDK..",
        ".KgDDKlblKgDDK..",
        ".KKKKKKKKKKKKK..",
        ".KWggKWggKDK....",
        ".KgDDKgDDKDrrK..",
        ".KgDDKgDDKDrrrK.",
        ".KKKKKKKKKDKKK..",
        "..........DK....",
        ".........KKKK...",
    ],
    [  # music
        "................",
        ".......KKKKKKKK.",
        ".....KKBBBBBBBK.",
        ".....KBBBKKKKBK.",
        ".....KBKK....BK.",
        ".....KbK.....bK.",
        ".....KbK.....bK.",
        ".....KbK.....bK.",
        ".....KbK..KKKbK.",
        "..KKKKbK.KbbbbK.",
        ".KbbbbbK.KbcbbK.",
        ".KbcbbbK.KbbbK..",
        ".KbbbbbK..KKK...",
        "..KbbbK.........",
        "...KKK..........",
        "................",
    ],
    [  # items
        "................",
        "......KKKK......",
        ".....KRKKRK.....",
        "....KKKKKKKK....",
        "...KyooooooyK...",
        "...KyoooooooK...",
        "...KoooooooooK..",
        "...KyKKKKKKKoK..",
        "...KyKyyyyyKoK..",
        "...KyKyRRyyKoK..",
        "...KoKyyyyyKoK..",
        "...KoKKKKKKKoK..",
        "...KooooooooK...",
        "....KKKKKKKK....",
        "................",
        "................",
    ],
    [  # friend cards
        "................",
        "......KKKKKKKK..",
        "......KbbbbbbK..",
        "..KKKKKKKKKbBK..",
        "..KWWWWWWWKBBK..",
        "..KWppppppWKBK..",
        "..KWpyyypWKBBK..",
        "..KWpKyKpWKBBK..",
        "..KWpyyypWKBBK..",
        "..KWpyRypWKBK...",
        "..KWppppppWK....",
        "..KWWWWWWWWK....",
        "..KWggggggWK....",
        "..KWWWWWWWWK....",
        "..KKKKKKKKKK....",
        "................",
    ],
    [  # map
        "................",
        ".KK...KKK...KK..",
        ".KlKKKWWWKKKlK..",
        ".KllvgWWWglllK..",
        ".KlvvgWcWgllrK..",
        ".KlvlgWccglrlK..",
        ".KllRgWWWgllrK..",
        ".KlllgRWWgvvlK..",
        ".KllRgWRWgvvlK..",
        ".KlllgWWRgllvK..",
        ".KllllgWWgRllK..",
        ".KlKKKgWWgKKlK..",
        ".KK...KKKK..KK..",
        "................",
        "................",
        "................",
    ],
    [  # tasks
        "................",
        "......KKKK......",
        "...KKKgDDgKKK...",
        "...KoKKKKKKoK...",
        "...KoWWWWWWoK...",
        "...KoWWvWggoK...",
        "...KovWvWWWoK...",
        "...KoWvWWggoK...",
        "...KoWWWWWWoK...",
        "...KoWWvWggoK...",
        "...KovWvWWWoK...",
        "...KoWvWWggoK...",
        "...KoWWWWWWoK...",
        "...KooooooooK...",
        "...KKKKKKKKKK...",
        "................",
    ],
    [  # new app
        "................",
        "....KKK..KKK....",
        "...KyyyK.KyyyK..",
        "....KKyyKyyKK...",
        "..KKKKKKyKKKKKK.",
        "..KrrrrKyKrrrrK.",
        "..KRRRRKoKRRRRK.",
        "...KrrrKyKrrrK..",
        "...KprrKyKrrrK..",
        "...KprrKyKrrrK..",
        "...KprrKyKrrrK..",
        "...KrrrKyKrrrK..",
        "...KrrrKyKrrrK..",
        "...KKKKKKKKKKK..",
        "................",
        "................",
    ],
    [  # scores
        "................",
        "...KKKKKKKKKK...",
        ".KKKWWWWWWWyKKK.",
        "KoKKWyyyyyyyKKoK",
        "KoK.KWyyyyyyK.oK",
        ".KoKKWyyyyyyKKoK",
        "..KKKWyyyyyyKKK.",
        "....KyyyyyyyK...",
        ".....KyyyyyK....",
        "......KKoKK.....",
        ".......KoK......",
        "......KyyyK.....",
        ".....KyyyyyK....",
        "....KDDDDDDDK...",
        "....KKKKKKKKK...",
        "................",
    ],
    [  # settings
        "................",
        "......KKKK......",
        "...KK.KggK.KK...",
        "..KgKKlllgKKgK..",
        "..KgllllggggK...",
        "...KllgKKKggK...",
        ".KKlgKDDDKgggKK.",
        ".KglgKDBBKgggK..",
        ".KglgKDBBKgggK..",
        ".KKlgKDDDKgggKK.",
        "...KggKKKggDK...",
        "...KgggggggDK...",
        "..KgKKgggDKKgK..",
        "...KK.KgDK.KK...",
        "......KKKK......",
        "................",
    ],
]


# ---------------------------------------------------------------- picker parts

ENDS_PAL = [
    (".", "#ff00ff"),
    ("K", "#0e1422"),   # 1 outline
    ("d", "#1e2a42"),   # 2 cap, dark
    ("m", "#33476a"),   # 3 cap
    ("l", "#5a78a4"),   # 4 cap, lit
    ("a", "#f4e8a0"),   # 5 arrow
    ("A", "#c0a848"),   # 6 arrow shade
    ("s", "#26304a"),   # 7 cap at the row's end
    ("S", "#3a4660"),   # 8 its lit edge
]

PICKER_PAL = [
    (".", "#ff00ff"),
    ("K", "#0e1422"),   # 1 outline
    ("s", "#141a2a"),   # 2 label shadow
    ("i", "#f4f4ec"),   # 3 label ink
    ("d", "#1e2a42"),   # 4 strip, dark
    ("m", "#2a3a5a"),   # 5 strip
    ("l", "#4a6690"),   # 6 strip, lit edge
    ("p", "#34486e"),   # 7 plate
    ("P", "#6a88b4"),   # 8 plate, lit edge
    ("q", "#1a2236"),   # 9 plate, lower edge
    ("x", "#6c7890"),   # 10 (spare greys for the logo's mark)
    ("X", "#a8b4c8"),   # 11
    ("z", "#d8e0ec"),   # 12
    ("Z", "#40485c"),   # 13
    ("f", "#d8309c"),   # 14 logo fill (rewritten per desktop picture)
    ("F", "#a02088"),   # 15 logo shade (rewritten per desktop picture)
]


def picker_ends():
    frames = []
    for label, active in (("left", True), ("left at the first icon", False)):
        g = Grid(32, 16)
        body, lit = ("m", "l") if active else ("s", "S")
        g.round_rect(0, 1, 34, 14, 6, "K")
        g.round_rect(1, 2, 33, 12, 5, body)
        g.hline(4, 31, 2, lit)
        g.hline(3, 31, 13, "d")
        if active:
            g.stamp(["...Ka", "..Kaa", ".KaaA", "..KaA", "...KA"], 0, 5)
        frames.append((label, g.rows()))
    for label, active in (("right", True), ("right at the last icon", False)):
        g = Grid(32, 16)
        body, lit = ("m", "l") if active else ("s", "S")
        g.round_rect(-2, 1, 31, 14, 6, "K")
        g.round_rect(-2, 2, 30, 12, 5, body)
        g.hline(0, 24, 2, lit)
        g.hline(0, 24, 13, "d")
        if active:
            g.stamp(["aK...", "aaK..", "aaAK.", "aAK..", "AK..."], 20, 5)
        frames.append((label, g.rows()))
    return frames


def picker_strip():
    g = Grid(32, 16)
    g.rect(0, 2, 32, 12, "d")
    g.rect(0, 3, 32, 10, "m")
    g.hline(0, 31, 3, "l")
    g.hline(0, 31, 12, "d")
    g.hline(0, 31, 1, "K")
    g.hline(0, 31, 14, "K")
    return g.rows()


def picker_plates():
    """The label's plate, 10 rows: a lit top edge, eight rows of body round
    the label's 7-row line (a row clear above and below it) and a lower
    edge; the rest of the 16 x 16 frame clear."""
    g = Grid(16, 16)
    g.hline(0, 15, 0, "P")
    g.rect(0, 1, 16, 8, "p")
    g.hline(0, 15, 9, "q")
    return [("plate", g.rows())]


# The logo's letters (f), cap height 9, x-height 6, two-pixel stems.
LETTERS = {
    "D": ["fffff.", "ff..ff", "ff..ff", "ff..ff", "ff..ff", "ff..ff", "ff..ff", "ff..ff", "fffff."],
    "a": [".ffff.", "....ff", ".fffff", "ff..ff", "ff..ff", ".fffff"],
    "v": ["ff..ff", "ff..ff", "ff..ff", ".ffff.", ".ffff.", "..ff.."],
    "i": ["ff", "..", "ff", "ff", "ff", "ff", "ff", "ff"],
    "V": ["ff..ff", "ff..ff", "ff..ff", "ff..ff", "ff..ff", ".ffff.", ".ffff.", "..ff..", "..ff.."],
    "U": ["ff..ff", "ff..ff", "ff..ff", "ff..ff", "ff..ff", "ff..ff", "ff..ff", "ff..ff", ".ffff."],
}
LOGO_WORD = "DaviVU"


def logo_frames():
    """The logo's word: fill 14 with its lower right edges in 15, an outline
    in the dark of the picker's palette; split into three 16 x 16 pieces."""
    g = Grid(48, 16)
    width = sum(len(LETTERS[c][0]) for c in LOGO_WORD) + len(LOGO_WORD) - 1
    x, base = (48 - width) // 2, 11
    for c in LOGO_WORD:
        rows = LETTERS[c]
        g.stamp(rows, x, base - len(rows) + 1)
        x += len(rows[0]) + 1
    for y in range(16):
        for xx in range(48):
            if g.get(xx, y) == "f" and (g.get(xx + 1, y) == "." or g.get(xx, y + 1) == "."):
                g.put(xx, y, "F")
    g.outline("K")
    pieces = []
    for i in range(3):
        pieces.append((f"piece {i}", ["".join(g.px[y][16 * i:16 * i + 16]) for y in range(16)]))
    return pieces


def main():
    write_palette("statbox", 100, "palStatbox",
                  "The stat box, its icons and its labels (caption ink 13 over 10, value\n"
                  "ink 15 over 8); the controls popup's scroll thumb shares it.", STATBOX_PAL)
    write_graphic("statbox", 1400, "64x32", "statbox", [("box", statbox())],
                  "The stat box: a dark panel with a lit top edge and a band for the caption.")
    write_graphic("statbox_icon", 1401, "32x32", "statbox", statbox_icons(),
                  "The stat box's icons by kind: 0 the handheld (its lower right holds the\n"
                  "key hint), 1 a star badge, 2 a controller.")
    write_palette("timer_digits", 306, "palTimerDigits", "The timer's digits: warm red strokes lit from the top left.",
                  DIGITS_PAL)
    write_graphic("timer_digits", 1402, "16x16", "timer_digits", [(f"digit {n}", digit(n)) for n in range(10)],
                  "The timer's digit sheet: frame n shows the digit n, 10 pixels wide\n"
                  "with its outline, so that digits 10 pixels apart do not overlap.")
    write_palette("pda_icons", 307, "palPdaIcons", "The app icons of the handheld menu, large and small.", ICONS_PAL)
    write_graphic("app_icons", 1403, "32x32", "pda_icons", [(n, f().copy()) for n, f in zip(ICON_NAMES, BIG_ICONS)],
                  "The app icons at 32 x 32, by icon index: sweep, music, items, friend\n"
                  "cards, map, tasks, new app, scores, settings.")
    write_graphic("app_icons_small", 1404, "16x16", "pda_icons", list(zip(ICON_NAMES, SMALL_ICONS)),
                  "The app icons at 16 x 16, in the same order.")
    write_palette("pda_picker_ends", 308, "palPickerEnds", "The app picker's row ends.", ENDS_PAL)
    write_graphic("picker_ends", 1405, "32x16", "pda_picker_ends", picker_ends(),
                  "The app picker's row ends. The key icons sit over columns 7-22 of the\n"
                  "left end and 2-17 of the right one; the strip covers the left end's\n"
                  "last eight columns. At the first and last icon the end goes dark and\n"
                  "loses its arrow.")
    write_palette("pda_picker", 310, "palPdaPicker",
                  "The app picker's strip, label plates and label (ink 3 over 2), and the\n"
                  "system logo (14 fill, 15 shade: the desktop visual rewrites both).", PICKER_PAL)
    write_graphic("picker_strip", 1406, "32x16", "pda_picker", [("strip", picker_strip())],
                  "The rail behind the row of icons, repeated side by side.")
    write_graphic("picker_plates", 1407, "16x16", "pda_picker", picker_plates(),
                  "The plate behind the picker's label, repeated under the text, its line\n"
                  "a row in from the plate's edges in every language.")
    write_graphic("pda_logo", 1408, "16x16", "pda_picker", logo_frames(),
                  "The handheld's system logo, 48 x 16 in three pieces.")


if __name__ == "__main__":
    run(main)
