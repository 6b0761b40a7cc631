#!/usr/bin/env python3
"""Draws the title's sprites into text pixel grids under content/gfx: the
logo in its three forms and its two colour sets per bank, the hero sitting
on the parked ship with his legs swinging (composed from the player's rig,
so he is the same hero, and drawn at twice the size), the constellation's
stars, the exhaust, the save card's pieces, the selected tab, the
two-player tab's mark, the card's icons and the tab colours, and the empty
file's figure animation.

Run by hand (python3 tools/gfx/author_title.py) after changing a shape or a
colour below, or after the player's rig changed; the grids it writes are the
sources the build reads. It rewrites its own files only (OWN_FILES); the
manifest lines are kept by hand. The background pictures of the title are
drawn by code at build time (gfxtool/scenery/title.py)."""
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
GFX = ROOT / "content" / "gfx"
sys.path.insert(0, str(ROOT / "tools" / "gfx"))

from artkit import Grid, run, write_graphic, write_palette  # noqa: E402
from gfxtool import rig as rigmod  # noqa: E402
from gfxtool import sources  # noqa: E402

# ---------------------------------------------------------------- ids

LOGO_GFX = {"latin": 628, "arabic": 629, "chinese": 630}
COLOURS_GFX = 1440
HERO_UPPER_GFX, HERO_LOWER_GFX = 1441, 1442
STAR_GFX, EXHAUST_GFX, EXHAUST_TAIL_GFX = 1443, 1444, 1445
CARD_GFX, TAB_GFX, TAB_MARK_GFX, ICONS_GFX = 1446, 1447, 1448, 1450

LOGO_PALETTE_ID, COLOURS_PALETTE_ID, GLOW_PALETTE_ID, CARD_PALETTE_ID = 273, 274, 275, 276


def wrote(path):
    print("wrote", path.relative_to(ROOT))


def palette_file(name, pid, id_name, comment, colours):
    """colours: (legend, #rrggbb) in index order; index 0 is clear."""
    wrote(write_palette(name, pid, id_name, comment, colours))


def graphic_file(name, gid, size, palette, comment, frames, bpp=4):
    wrote(write_graphic(name, gid, "%dx%d" % size, palette, frames, comment, bpp=bpp))


def scale2x(rows):
    """The pixel-art doubling that rounds diagonal steps: each pixel becomes
    four, taking a neighbour's colour where two neighbours agree."""
    h, w = len(rows), len(rows[0])

    def at(x, y):
        return rows[min(max(y, 0), h - 1)][min(max(x, 0), w - 1)]

    out = [[None] * (2 * w) for _ in range(2 * h)]
    for y in range(h):
        for x in range(w):
            p, a, b, c, d = at(x, y), at(x, y - 1), at(x + 1, y), at(x - 1, y), at(x, y + 1)
            e0 = a if (c == a and c != d and a != b) else p
            e1 = b if (a == b and a != c and b != d) else p
            e2 = c if (d == c and d != b and c != a) else p
            e3 = d if (b == d and b != a and d != c) else p
            out[2 * y][2 * x], out[2 * y][2 * x + 1], out[2 * y + 1][2 * x], out[2 * y + 1][2 * x + 1] = e0, e1, e2, e3
    return ["".join(r) for r in out]


# ---------------------------------------------------------------- the hero

# Sitting, the thighs lie along the hull and the shins hang over its edge.
# Row 3 of every leg (the knee) is the same, so the body above stays one
# picture while the shins swing; the shin leans back (b), hangs (0) or
# reaches forward (f1, f2).
SIT_LEGS = {
    "leg_sit_b1": ["..ooooo....",
                   ".obbbbbo...",
                   ".oddbbbdo..",
                   "..ooooobdo.",
                   ".....obdo..",
                   ".....obdo..",
                   "....ohHo...",
                   "....ohhhoo.",
                   "....ohhhho.",
                   ".....oooo.."],
    "leg_sit_0": ["..ooooo....",
                  ".obbbbbo...",
                  ".oddbbbdo..",
                  "..ooooobdo.",
                  "......obdo.",
                  "......obdo.",
                  "......ohHo.",
                  "......ohhho",
                  "......ohhho",
                  ".......ooo."],
    "leg_sit_f1": ["..ooooo......",
                   ".obbbbbo.....",
                   ".oddbbbdo....",
                   "..ooooobdo...",
                   "......obbdo..",
                   ".......obdo..",
                   ".......ohHoo.",
                   ".......ohhhho",
                   "........ooooo",
                   "............."],
    "leg_sit_f2": ["..ooooo......",
                   ".obbbbbo.....",
                   ".oddbbbdo....",
                   "..ooooobdoo..",
                   "......obbbdoo",
                   ".......oohHho",
                   ".........ohhho",
                   "..........ooo.",
                   ".............",
                   "............."],
}
# Every leg part is 10 rows, its knee on row 3; pad the widths.
SIT_WIDTH = max(len(r) for rows in SIT_LEGS.values() for r in rows)

# The swing: the near leg's shin by idle frame, the far leg half a swing behind.
NEAR_SWING = ["leg_sit_0", "leg_sit_f1", "leg_sit_f2", "leg_sit_f2", "leg_sit_f1",
              "leg_sit_0", "leg_sit_b1", "leg_sit_b1", "leg_sit_b1", "leg_sit_0"]
FAR_SWING = NEAR_SWING[5:] + NEAR_SWING[:5]

HERO_RIG_HEAD = """rig 1441
size 32x64
palette player
far Ss sz Bb bd Yy Mm mn hH
"""

SIT_POSE = """pose sit
  jet    jetpack > torso.back jet
  scarf  scarf_flow > torso.scarf
  armb   arm_b_back > torso.shoulder_b +-1,0 far
  legb   {far} > torso.hip_b +-1,0 far
  torso  torso @ 13,30
  legf   {near} > torso.hip_f
  head   head_up > torso.neck
  arm    arm_hang > torso.shoulder nogun
"""


def hero_frames():
    """Ten 1x frames (32 x 48) of the sitting hero, from the player's rig."""
    rig_text = (ROOT / "content/gfx/player/player.rig").read_text(encoding="utf-8")
    parts = rig_text[rig_text.index("\npart "):rig_text.index("\npose ")]
    extra = []
    for name, rows in SIT_LEGS.items():
        rows = [r.ljust(SIT_WIDTH, ".") for r in rows]
        extra.append(f"part {name} {SIT_WIDTH}x{len(rows)} anchor 2,1\n" + "\n".join(rows) + "\n")
    poses, frames = [], []
    for k, (near, far) in enumerate(zip(NEAR_SWING, FAR_SWING)):
        poses.append(SIT_POSE.format(near=near, far=far).replace("pose sit", f"pose sit{k}"))
        frames.append(f"frame {k} sit{k} nogun")
    text = HERO_RIG_HEAD + parts + "\n" + "\n".join(extra) + "\n" + "\n".join(poses) + "\n" + "\n".join(frames) + "\n"
    palettes = {p.stem: sources.read_palette(p) for p in (GFX / "palettes").glob("*.pal")}
    with tempfile.TemporaryDirectory() as tmp:
        path = Path(tmp) / "title_hero.rig"
        path.write_text(text, encoding="utf-8")
        sheet = rigmod.read_rig(path, palettes)
    pal = palettes["player"]
    legend = {i: ch for ch, i in pal.legend.items()}
    out = []
    for pixels in sheet.graphic.frames:
        rows = ["".join(legend[pixels[y * 32 + x]] for x in range(32)) for y in range(48)]
        out.append(rows)
    return out


def hero():
    frames = [scale2x(f) for f in hero_frames()]
    uppers = {tuple(f[:64]) for f in frames}
    assert len(uppers) == 1, "the hero's upper half must not change while his legs swing"
    graphic_file("title_hero_upper", HERO_UPPER_GFX, (64, 64), "player",
                 "The hero sitting on his parked ship, gazing up: head and body.", [("sitting", frames[0][:64])])
    graphic_file("title_hero_lower", HERO_LOWER_GFX, (64, 32), "player",
                 "The hero's legs swinging over the hull, ten idle frames.",
                 [(f"swing{k}", f[64:96]) for k, f in enumerate(frames)])


# ---------------------------------------------------------------- the logo

# Colour indices of the logo (both banks): clear, outline, two depth tones,
# four letter tones from shade to highlight, three ring tones, two of the
# sparkle.
LOGO_LEGEND = ".oxXsmlhRrqWw"
LOGO_LIT = ["#ff00ff", "#180c24", "#3c1838", "#6a2840", "#c8502c", "#f08c30", "#f8c458", "#fff0b8",
            "#2c4890", "#4c88d0", "#a0dcf8", "#ffffff", "#f8e890"]
# Unlit: the sign before the key press, a dim violet against the dusk.
LOGO_UNLIT = ["#ff00ff", "#140c20", "#24182c", "#2e2036", "#4a3a5c", "#5c4a6e", "#6e5c80", "#86749a",
              "#202440", "#2c3858", "#485878", "#9c94b8", "#7c7498"]
# The right half warms a little less: the lit letters lean toward rose.
LOGO_LIT_RIGHT = LOGO_LIT[:4] + ["#c44838", "#ec8040", "#f8bc60", "#fff0c0"] + LOGO_LIT[8:]

# Geometric capitals, 4-pixel strokes, 24 pixels tall: (width, draw).
LETTER_H, STROKE = 24, 4


def _letter(ch):
    g = [[0] * 24 for _ in range(LETTER_H)]

    def rect(x0, y0, x1, y1):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                g[y][x] = 1

    def diag(x0, y0, x1, y1):
        for y in range(y0, y1 + 1):
            t = (y - y0) / max(1, y1 - y0)
            x = round(x0 + (x1 - x0) * t)
            rect(x, y, x + STROKE - 1, y)

    def cut(x, y):
        g[y][x] = 0

    if ch == "W":
        # Two tall stems, a shorter middle one, joined along the foot.
        w = 22
        rect(0, 0, 3, 23)
        rect(18, 0, 21, 23)
        rect(9, 9, 12, 23)
        rect(0, 20, 21, 23)
        for x, y in ((0, 23), (21, 23), (0, 22), (21, 22), (1, 23), (20, 23)):
            cut(x, y)
    elif ch == "E":
        w = 14
        rect(0, 0, 3, 23)
        rect(0, 0, 13, 3)
        rect(0, 10, 11, 13)
        rect(0, 20, 13, 23)
    elif ch == "N":
        w = 16
        rect(0, 0, 3, 23)
        rect(12, 0, 15, 23)
        diag(1, 0, 11, 23)
    elif ch == "D":
        # A stem, a bowl with rounded corners and a square hole.
        w = 16
        rect(0, 0, 3, 23)
        for y in range(24):
            edge = {0: 11, 1: 12, 2: 13, 3: 14, 20: 14, 21: 13, 22: 12, 23: 11}.get(y, 15)
            for x in range(edge + 1):
                if not (4 <= x <= 11 and 4 <= y <= 19):
                    g[y][x] = 1
    elif ch == "L":
        w = 13
        rect(0, 0, 3, 23)
        rect(0, 20, 12, 23)
    else:
        raise KeyError(ch)
    return [row[:w] for row in g]


def latin_mask(text="WENDLE", gap=3, slant=5):
    letters = [_letter(c) for c in text]
    w = sum(len(l[0]) for l in letters) + gap * (len(letters) - 1) + LETTER_H // slant + 1
    mask = [[0] * w for _ in range(LETTER_H)]
    x0 = 0
    for l in letters:
        for y in range(LETTER_H):
            shift = (LETTER_H - 1 - y) // slant
            for x, v in enumerate(l[y]):
                if v:
                    mask[y][x0 + x + shift] = 1
        x0 += len(l[0]) + gap
    return mask


def _pcf(name):
    sys.path.insert(0, str(ROOT / "tools" / "text"))
    import pcf
    return pcf.PcfFont(f"/usr/share/fonts/X11/misc/{name}")


def glyph_mask(font, text, scale):
    """The text set from a bitmap font, left to right, scaled by a whole factor."""
    glyphs = [font.glyph(ord(c)) for c in text]
    top = max(g.ascent for g in glyphs)
    bottom = max(g.height - g.ascent for g in glyphs)
    width = sum(g.advance for g in glyphs)
    mask = [[0] * width for _ in range(top + bottom)]
    x = 0
    for g in glyphs:
        for y, row in enumerate(g.rows):
            for dx, v in enumerate(row):
                if v:
                    mask[top - g.ascent + y][x + g.left + dx] = 1
        x += g.advance
    rows = [r for r in mask if any(r)]
    cols = [i for i in range(width) if any(r[i] for r in rows)]
    rows = [r[cols[0]:cols[-1] + 1] for r in rows]
    return [[v for v in r for _ in range(scale)] for r in rows for _ in range(scale)]


def bolder(mask):
    """One pixel wider to the right: thin font strokes read as a logo."""
    h, w = len(mask), len(mask[0])
    out = [[0] * (w + 1) for _ in range(h)]
    for y in range(h):
        for x in range(w):
            if mask[y][x]:
                out[y][x] = out[y][x + 1] = 1
    return out


def styled_logo(mask, top):
    """The letters on a 128 x 64 canvas, their top at `top`: a ring behind
    and in front, a depth of two pixels down and to the right, a dark
    outline, letters shaded from a highlight at the top to a warm shade at
    the foot, a sparkle at the ring's end."""
    c = Grid(128, 64)
    h, w = len(mask), len(mask[0])
    x0 = (128 - w - 2) // 2
    cx, cy, rx, ry = 64, top + h // 2 + 3, 60, 11

    def ring(front):
        for i in range(720):
            a = 2 * 3.14159265 * i / 720
            import math
            x, y = cx + rx * math.cos(a), cy + ry * math.sin(a) * 1.0 - 6 * math.cos(a) * 0.5
            if (math.sin(a) > 0) != front:
                continue
            xi, yi = round(x), round(y)
            t = (math.cos(a) + 1) / 2
            c.put(xi, yi, "r" if t > 0.35 else "R")
            c.put(xi, yi + 1, "R")
            if t > 0.7:
                c.put(xi, yi - 1, "q")

    ring(False)
    # Depth, then the outline around letters and depth, then the letters.
    inside = set()
    for y in range(h):
        for x in range(w):
            if mask[y][x]:
                inside.add((x0 + x, top + y))
    near = {(x + 1, y + 1) for (x, y) in inside} - inside
    deep = {(x + dx, y + dy) for (x, y) in inside for dx, dy in ((2, 2), (1, 2))} - inside - near
    for (x, y) in deep:
        c.put(x, y, "x")
    for (x, y) in near:
        c.put(x, y, "X")
    depth = near | deep
    body = inside | depth
    for (x, y) in body:
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            if (x + dx, y + dy) not in body:
                c.put(x + dx, y + dy, "o")
    for (x, y) in inside:
        t = (y - top) / max(1, h - 1)
        c.put(x, y, "h" if t < 0.12 else "l" if t < 0.42 else "m" if t < 0.75 else "s")
    ring(True)
    # The sparkle where the ring comes round on the right.
    sx, sy = cx + rx - 2, cy - 5
    for d in range(-4, 5):
        c.put(sx + d, sy, "w" if abs(d) > 1 else "W")
        c.put(sx, sy + d, "w" if abs(d) > 1 else "W")
    c.put(sx - 1, sy - 1, "w"), c.put(sx + 1, sy + 1, "w"), c.put(sx + 1, sy - 1, "w"), c.put(sx - 1, sy + 1, "w")
    return c


def logos():
    palette_file("title_logo", LOGO_PALETTE_ID, "palTitleLogo", "The title's logo, lit (the colours it shows after "
                 "the key press; the scene blends them in from the unlit set).",
                 list(zip(LOGO_LEGEND, LOGO_LIT)) + [("1", "#000000"), ("2", "#000000"), ("3", "#000000")])
    forms = {
        "latin": (latin_mask(), 10),
        "chinese": (bolder(glyph_mask(_pcf("wenquanyi_12pt.pcf"), "温德尔", 2)), 4),
        "arabic": (glyph_mask(_pcf("arabic24.pcf.gz"), _arabic_visual("ويندل"), 2), 2),
    }
    for form, (mask, top) in forms.items():
        c = styled_logo(mask, top)
        rows = c.rows()
        graphic_file(f"title_logo_{form}", LOGO_GFX[form], (64, 64), "title_logo",
                     f"The title's logo ({form} form): the left and the right half.",
                     [("left", [r[:64] for r in rows]), ("right", [r[64:] for r in rows])])


def _arabic_visual(text):
    sys.path.insert(0, str(ROOT / "tools" / "text"))
    import arabic_reshaper
    return arabic_reshaper.ArabicReshaper(configuration={"delete_harakat": True}).reshape(text)[::-1]


# ---------------------------------------------------------------- colours

TAB_SETS = [  # dark, mid, light of each tab: file 1, 2, 3, two players
    ("#7a3a1c", "#d0782c", "#f8b860"),
    ("#1c5a3c", "#38a060", "#8ce08c"),
    ("#5a2c78", "#9c58c0", "#dca0f0"),
    ("#1c4c80", "#3c88d0", "#98d0f8"),
]


def colours():
    sets = [LOGO_UNLIT, LOGO_LIT, LOGO_UNLIT, LOGO_LIT_RIGHT]
    cols = []
    for s_ in sets:
        cols += (s_ + ["#000000"] * 16)[:16]
    for tab in TAB_SETS:
        cols += list(tab)
    legend = ["."] + [chr(0x100 + i) for i in range(len(cols) - 1)]
    palette_file("title_colours", COLOURS_PALETTE_ID, "palTitleColours",
                 "The title's colour sets: the logo's banks 1 and 2, each unlit then lit (0-63), then the three "
                 "colours of each save card tab (64-75).", list(zip(legend, cols)))
    graphic_file("title_colours", COLOURS_GFX, (8, 8), "title_colours",
                 "Colours only: the logo's sets and the tab colours.", [], bpp=8)


# ---------------------------------------------------------------- glow: stars and exhaust

GLOW = [(".", "#ff00ff"), ("W", "#ffffff"), ("y", "#fff4b0"), ("b", "#a8d8ff"), ("B", "#5c8cd8"),
        ("Y", "#f8d040"), ("O", "#f89030"), ("R", "#e04828"), ("D", "#8c2c30"), ("P", "#ffe0f0")]


def stars_and_exhaust():
    palette_file("title_glow", GLOW_PALETTE_ID, "palTitleGlow",
                 "The title's stars and the ship's exhaust: white, pale gold and blue light, the flame's "
                 "yellow, orange, red and its dark tip.", GLOW)
    small = ["........",
             "........",
             "...b....",
             "..bWb...",
             "...b....",
             "........",
             "........",
             "........"]
    large = ["...b....",
             "...b....",
             "..byb...",
             "bbyWybb.",
             "..byb...",
             "...b....",
             "...b....",
             "........"]
    graphic_file("title_star", STAR_GFX, (8, 8), "title_glow", "A star of the title's constellation: small, large.",
                 [("small", small), ("large", large)])
    # The flame points left from the nozzle at the right edge, row 16 its axis.
    import math
    g = Grid(32, 32)
    for x in range(32):
        t = x / 31                     # 0 at the tip, 1 at the nozzle
        half = 1.5 + 9.5 * t ** 0.7
        for y in range(32):
            d = abs(y - 15.5) / half
            if d > 1:
                continue
            heat = t * (1 - d * 0.8)
            wob = 0.12 * math.sin(x * 1.3 + y * 0.7)
            k = heat + wob
            c = "W" if k > 0.78 else "y" if k > 0.62 else "Y" if k > 0.46 else "O" if k > 0.3 else "R" if k > 0.16 else "D"
            g.put(x, y, c)
    graphic_file("title_exhaust", EXHAUST_GFX, (32, 32), "title_glow", "The ship's exhaust flame, pointing left.",
                 [("flame", g.rows())])
    tail = ["yW......",
            "WW......",
            "WWy.....",
            "yWy.....",
            "yy......",
            "Yy......",
            "Y.......",
            "O.......",
            "........",
            "........",
            "........",
            "........",
            "........",
            "........",
            "........",
            "........"]
    graphic_file("title_exhaust_tail", EXHAUST_TAIL_GFX, (8, 16), "title_glow",
                 "The white-hot rim at the exhaust's nozzle.", [("rim", tail)])


# ---------------------------------------------------------------- the save card

CARD = [(".", "#ff00ff"), ("o", "#141630"), ("d", "#242a50"), ("f", "#303866"), ("e", "#4c5890"),
        ("T", "#f4f6ff"), ("K", "#101228"), ("t", "#9ca8d4"), ("k", "#181a34"),
        ("1", "#1c4c80"), ("2", "#3c88d0"), ("3", "#98d0f8"),  # the tab's colours, set per tab
        ("I", "#ffffff"), ("J", "#141630"), ("p", "#f07090"), ("g", "#f8c848")]


def card():
    palette_file("title_card", CARD_PALETTE_ID, "palTitleCard",
                 "The save card: outline, panel tones, the text inks and shadows, the tab's three colours (set "
                 "per tab by the scene), the tab title's ink and shadow, the icons' pink and gold.", CARD)
    w, h = 137, 64
    g = Grid(w, h)
    top, bottom = 10, 61
    for y in range(top, bottom + 1):
        for x in range(w):
            r = 4
            cxs = [(r, top + r), (w - 1 - r, top + r), (r, bottom - r), (w - 1 - r, bottom - r)]
            inside = True
            for (cx, cy) in cxs:
                if (x < r and y < top + r and cx == r and cy == top + r) or \
                   (x > w - 1 - r and y < top + r and cx == w - 1 - r and cy == top + r) or \
                   (x < r and y > bottom - r and cx == r and cy == bottom - r) or \
                   (x > w - 1 - r and y > bottom - r and cx == w - 1 - r and cy == bottom - r):
                    inside = (x - cx) ** 2 + (y - cy) ** 2 <= r * r + 1
            if inside:
                g.put(x, y, "f")
    body = {(x, y) for y in range(h) for x in range(w) if g.get(x, y) == "f"}
    for (x, y) in body:
        if (x - 1, y) not in body or (x + 1, y) not in body or (x, y - 1) not in body or (x, y + 1) not in body:
            g.put(x, y, "o")
    for (x, y) in body:
        if g.get(x, y) != "f":
            continue
        if g.get(x, y - 1) == "o" or g.get(x - 1, y) == "o":
            g.put(x, y, "e")
        elif g.get(x, y + 1) == "o" or g.get(x + 1, y) == "o":
            g.put(x, y, "d")
    # A darker strip for the lines of text, and the stage the figures stand on.
    for y in (24, 25):
        for x in range(4, 100):
            if g.get(x, y) == "f":
                g.put(x, y, "d")
    for x in range(80, 133):
        if g.get(x, 56) == "f":
            g.put(x, 56, "e")
            g.put(x, 57, "d")
    frames = [[row[px:px + 64].ljust(64, ".") for row in g.rows()] for px in (0, 32, 73)]
    graphic_file("title_card", CARD_GFX, (64, 64), "title_card",
                 "The save card in three pieces, drawn at x, x + 32 and x + 73.",
                 [("left", frames[0]), ("middle", frames[1]), ("right", frames[2])])

    # The selected tab: the left end and the body; the scene draws it again
    # mirrored 9 pixels to the right, which gives the right end.
    tab = Grid(64, 32)
    # 18 rows: from 3 above the card's line down over its top edge, so the
    # title on it (rows 7-18) stands on the tab.
    for y in range(0, 18):
        slope = max(0, 5 - y) if y < 5 else 0
        for x in range(slope, 64):
            tab.put(x, y, "2")
    for y in range(0, 18):
        for x in range(64):
            if tab.get(x, y) != "2":
                continue
            if tab.get(x - 1, y) == "." or y == 0:
                tab.put(x, y, "o")
            elif y == 1 or tab.get(x - 1, y) == "o" and y < 8:
                tab.put(x, y, "3")
            elif y >= 15:
                tab.put(x, y, "1")
    graphic_file("title_tab", TAB_GFX, (64, 32), "title_card", "The selected tab of the save card (its left end).",
                 [("tab", tab.rows())])
    # A stub of a tab on the card's top edge with two small figures.
    mark = ["................",
            "................",
            "...oooooooooo...",
            "..oeeeeeeeeeeo..",
            ".oeftteffetteo..",
            ".oeftteffetteo..",
            ".oefftfffftffo..",
            ".oetttefettteo..",
            ".oetttefettteo..",
            "................",
            "................",
            "................",
            "................",
            "................",
            "................",
            "................"]
    graphic_file("title_tab_mark", TAB_MARK_GFX, (16, 16), "title_card",
                 "The two-player tab's mark: two small figures on a tab stub.", [("mark", mark)])
    icons = [("friends", ["........",
                          ".pp.pp..",
                          "pppppppo",
                          "pppppppo",
                          ".pppppo.",
                          "..pppo..",
                          "...po...",
                          "........"]),
             ("pawstars", ["...g....",
                           "..ggg...",
                           "ggggggg.",
                           ".ggggg..",
                           ".gg.gg..",
                           "g.....g.",
                           "........",
                           "........"]),
             ("completion", ["g.....g.",
                             "ggggggg.",
                             "gggggggo",
                             ".gggggo.",
                             "..ggoo..",
                             "...go...",
                             "..gggo..",
                             ".ooooo.."])]
    graphic_file("title_card_icons", ICONS_GFX, (8, 8), "title_card",
                 "The card's icons: friends made (a heart), pawstars found (a star), completion (a cup).", icons)


if __name__ == "__main__":
    hero()
    logos()
    colours()
    stars_and_exhaust()
    card()
