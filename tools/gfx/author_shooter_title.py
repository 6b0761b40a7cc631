#!/usr/bin/env python3
"""Draws the arcade shooter's attract screen and its score bar into text
pixel grids under content/gfx (palette 318, shooter_title, unless said):

- the logo (870, 64 x 32, three frames: one 192 x 32 word mark cut in
  three), its bottom strip (871, 32 x 8, six frames) and the glint at its
  right end (872, 8 x 16); the Arabic set (873 logo, 874 strip, 875 glint);
- the caption of the hidden mode, "& Deduver" (877, 32 x 32, five frames of one
  160 x 32 line; 878 in Arabic);
- the "MAX" sticker of the hidden mode (876, 64 x 64, in the player's
  palette 0) and the exit sign (884, 32 x 32: the door and its arrow on top,
  the plate below holds the pause key's icon);
- the score bar's end cap and body (885, 16 x 16, two frames, palette 324);
- the pictures: the ship flying (background 82) and its hidden twin (85),
  in the ship's palette (319), rendered from the ship's model in
  author_shooter.py; the pilot (83), in the title's palette.

Run once by hand (/usr/bin/python3 tools/gfx/author_shooter_title.py); it
rewrites only its own files, which are the sources from then on. The build
does not run it."""
import importlib.util
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, blob, disc_mask, ellipse_mask, poly_mask, run, seg_dist  # noqa: E402
from artkit import write_background, write_graphic, write_palette  # noqa: E402
from artkit import paths  # noqa: E402

HERE = Path(__file__).resolve().parent

# 15 colours: the palette data holds 15 at its place.
PALETTE = [
    (".", "#ff00ff"),
    ("K", "#1e1230"),   # 1 outline, the darkest violet
    ("v", "#3e2468"),   # 2 deep violet
    ("p", "#6a48a8"),   # 3 violet
    ("l", "#a484e0"),   # 4 lilac
    ("L", "#e0d0ff"),   # 5 pale lilac
    ("t", "#0c5a80"),   # 6 deep teal
    ("c", "#2aa8e0"),   # 7 cyan
    ("C", "#b4f0ff"),   # 8 pale cyan
    ("o", "#c85a20"),   # 9 orange
    ("g", "#f0a830"),   # 10 gold
    ("G", "#fff0a0"),   # 11 pale gold
    ("s", "#b8685c"),   # 12 skin shadow
    ("S", "#f0b490"),   # 13 skin
    ("W", "#fff8f0"),   # 14 white, skin light
]

BAR_PALETTE = [
    (".", "#ff00ff"),
    ("d", "#2a1c44"),   # 1 the plate
    ("r", "#9c7ce0"),   # 2 its lit rim
    ("W", "#fff8e8"),   # 3 the labels' ink
    ("K", "#100818"),   # 4 the labels' shadow, the plate's dark edge
]

NOTE = "Drawn by tools/gfx/author_shooter_title.py."


# ---------------------------------------------------------------- letters

# Stroked capitals: polylines in a 0..1 box (x right, y down).
STROKES = {
    "D": [[(0, 0), (0.62, 0), (1, 0.28), (1, 0.72), (0.62, 1), (0, 1), (0, 0)]],
    "O": [[(0.3, 0), (0.7, 0), (1, 0.28), (1, 0.72), (0.7, 1), (0.3, 1), (0, 0.72), (0, 0.28), (0.3, 0)]],
    "Z": [[(0, 0), (1, 0), (0, 1), (1, 1)]],
    "I": [[(0.5, 0), (0.5, 1)]],
    "V": [[(0, 0), (0.5, 1), (1, 0)]],
    "E": [[(1, 0), (0, 0), (0, 1), (1, 1)], [(0, 0.5), (0.8, 0.5)]],
    "U": [[(0, 0), (0, 0.72), (0.3, 1), (0.7, 1), (1, 0.72), (1, 0)]],
    "R": [[(0, 1), (0, 0), (0.7, 0), (1, 0.22), (1, 0.34), (0.7, 0.55), (0, 0.55)], [(0.5, 0.55), (1, 1)]],
    "M": [[(0, 1), (0, 0), (0.5, 0.55), (1, 0), (1, 1)]],
    "A": [[(0, 1), (0.5, 0), (1, 1)], [(0.22, 0.62), (0.78, 0.62)]],
    "X": [[(0, 0), (1, 1)], [(1, 0), (0, 1)]],
    "&": [[(1, 1), (0.25, 0.42), (0.25, 0.12), (0.45, 0), (0.62, 0.12), (0.62, 0.3), (0, 0.68), (0, 0.88),
           (0.2, 1), (0.55, 1), (1, 0.55)]],
}
NARROW = {"I": 0.3, "&": 0.95}


def stroke_mask(text, h, w, thick, gap, slant):
    """The text as a set of pixels: letters of h x w stroked thick pixels
    wide, gap apart, leaning right by one pixel every `slant` rows."""
    pixels = set()
    x0 = thick / 2 + h / slant
    r = thick / 2
    for ch in text:
        if ch == " ":
            x0 += w * 0.6
            continue
        lw = w * NARROW.get(ch, 1.0)
        if ch == "I":
            lw = thick
        segs = []
        for line in STROKES[ch]:
            pts = [(x0 + (px if ch != "I" else 0.5) * lw, r + py * (h - thick)) for px, py in line]
            segs += list(zip(pts, pts[1:]))
        for y in range(int(h) + 1):
            for x in range(int(x0 - r - 1), int(x0 + lw + r + 2)):
                if any(seg_dist(x + 0.5, y + 0.5, a, b) <= r for a, b in segs):
                    pixels.add((x - (y - h) // slant - int(h / slant), y))
        x0 += lw + gap
    return pixels


def styled(mask, w, h, top, fill, depth, ink="K"):
    """Letters with a drop of depth down and right, an outline around both,
    the face in bands of fill (top to bottom) and its edge lit from the top
    left."""
    g = Grid(w, h)
    ys = [y for _, y in mask]
    y0, y1 = min(ys), max(ys)
    inside = {(x, y + top) for x, y in mask}
    deep = {(x + dx, y + dy) for (x, y) in inside for dx, dy in ((1, 1), (2, 2), (1, 2))} - inside
    for x, y in deep:
        g.put(x, y, depth[0] if (x - 1, y - 1) in inside else depth[1])
    for x, y in inside:
        t = (y - top - y0) / max(1, y1 - y0)
        g.put(x, y, fill[min(len(fill) - 1, int(t * len(fill)))])
    for x, y in inside:
        if (x - 1, y) not in inside or (x, y - 1) not in inside:
            if (x, y - 1) not in inside and t_of(y - top, y0, y1) < 0.5:
                g.put(x, y, fill[0] if fill[0] != "W" else "W")
    g.outline(ink)
    return g


def t_of(y, y0, y1):
    return (y - y0) / max(1, y1 - y0)


def bitmap_mask(rows, scale=1):
    return {(x * scale + i, y * scale + j) for y, row in enumerate(rows) for x, v in enumerate(row) if v
            for i in range(scale) for j in range(scale)}


def arabic_mask(text, bold=1):
    """The text shaped into its joined forms, set from the Arabic bitmap
    font the dialogue uses, read right to left."""
    sys.path.insert(0, str(paths.ROOT / "tools" / "text"))
    import arabic_reshaper
    import pcf
    visual = arabic_reshaper.ArabicReshaper(configuration={"delete_harakat": True}).reshape(text)[::-1]
    font = pcf.PcfFont("/usr/share/fonts/X11/misc/arabic24.pcf.gz")
    glyphs = [font.glyph(ord(c)) for c in visual]
    asc = max(gl.ascent for gl in glyphs if gl)
    pixels, x = set(), 0
    for gl in glyphs:
        if gl is None:      # a space
            x += 8
            continue
        for y, row in enumerate(gl.rows):
            for dx, v in enumerate(row):
                if v:
                    for b in range(bold + 1):
                        pixels.add((x + gl.left + dx + b, asc - gl.ascent + y))
        x += gl.advance
    xs = [p[0] for p in pixels]
    ys = [p[1] for p in pixels]
    return {(px - min(xs), py - min(ys)) for px, py in pixels}


def centred(mask, w):
    xs = [p[0] for p in mask]
    dx = (w - (max(xs) - min(xs) + 1)) // 2 - min(xs)
    return {(x + dx, y) for x, y in mask}


def fitted(mask, h):
    """Thickens a thin script to read at a logo's size: a pixel more below."""
    return mask | {(x, y + 1) for x, y in mask if y + 1 < h}


# ---------------------------------------------------------------- the logo

LOGO_FILL = ["W", "G", "G", "g", "g", "o"]
CAPTION_FILL = ["W", "L", "L", "l", "l", "p"]


def logo_latin():
    mask = stroke_mask("DOZID OZIVO", 22, 13, 3.8, 4, 4)
    return styled(centred(mask, 188), 192, 32, 3, LOGO_FILL, ("v", "p"))


def logo_arabic():
    mask = arabic_mask("دوزيد أوزيفو", bold=1)
    return styled(centred(mask, 188), 192, 32, 2, LOGO_FILL, ("v", "p"))


def strip(rtl):
    """A speed bar under the word mark: a tapered cyan blade with a lit top
    and chevrons at its leading end."""
    g = Grid(192, 8)
    for x in range(6, 186):
        t = (x - 6) / 180
        h = 1 + round(3 * t)
        for y in range(4 - h // 2 - 1, 4 + (h + 1) // 2):
            g.put(x, y, "c")
        g.put(x, 4 - h // 2 - 1, "C")
    for k in range(3):
        cx = 164 + 8 * k
        for d in range(4):
            g.put(cx + d, 1 + d, "G")
            g.put(cx + d, 6 - d, "G")
            g.put(cx + d + 1, 1 + d, "g")
            g.put(cx + d + 1, 6 - d, "g")
    g.outline("K")
    return g.flipped() if rtl else g


def glint():
    g = Grid(8, 16)
    for d in range(-3, 4):
        g.put(3 + d, 5, "G" if abs(d) > 1 else "W")
        g.put(3, 5 + d, "G" if abs(d) > 1 else "W")
    g.put(3, 10, "G"), g.put(3, 11, "g")
    g.put(5, 13, "G")
    return g


def caption_latin():
    mask = stroke_mask("& DEDUVER", 16, 10, 3.0, 4, 4)
    return styled(centred(mask, 156), 160, 32, 8, CAPTION_FILL, ("v", "K"))


def caption_arabic():
    mask = arabic_mask("و ديدوفر", bold=1)
    return styled(centred(mask, 156), 160, 32, 3, CAPTION_FILL, ("v", "K"))


def cut(g, w, h, count, step_x=True):
    return [(f"{i}", g.crop(i * w, 0, w, h)) for i in range(count)]


# ---------------------------------------------------------------- sticker and sign

def sticker():
    """A sunburst sticker, tilted, with MAX across it (player palette)."""
    g = Grid(64, 64)
    pts = []
    for i in range(28):
        a = -0.3 + i * math.pi / 14
        r = 30 if i % 2 == 0 else 23
        pts.append((32 + r * math.cos(a), 32 + r * math.sin(a)))
    star = poly_mask(64, 64, pts)
    for x, y in star:
        g.put(x, y, "Y")
    for x, y in star:
        if (x + 2, y + 2) not in star:
            g.put(x, y, "y")
    for x, y in star:
        if (x - 2, y - 2) not in star and (x + y) < 60:
            g.put(x, y, "W")
    g.outline("o")
    text = stroke_mask("MAX", 15, 12, 3.4, 2, 5)
    text = centred(text, 64)
    face = {(x, y + 24) for x, y in text}
    for x, y in {(x + 1, y + 1) for x, y in face} - face:
        g.put(x, y, "d")
    for x, y in face:
        g.put(x, y, "b" if y > 32 else "B" if y > 27 else "M")
    for x, y in face:
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1), (1, 1)):
            if (x + dx, y + dy) not in face and g.get(x + dx, y + dy) not in ("b", "B", "M"):
                g.put(x + dx, y + dy, "d")
    return g


def exit_sign():
    """The plate for the pause key's icon, a door with an arrow leaving it."""
    g = Grid(32, 32)
    plate = {(x, y) for x in range(1, 31) for y in range(1, 31)
             if not ((x < 3 or x > 28) and (y < 3 or y > 28))}
    for x, y in plate:
        g.put(x, y, "v")
    for x, y in plate:
        if (x, y - 1) not in plate or (x - 1, y) not in plate:
            g.put(x, y, "p")
        elif (x, y + 1) not in plate or (x + 1, y) not in plate:
            g.put(x, y, "K")
    # the door, open, on the right
    for y in range(4, 16):
        g.put(19, y, "g"), g.put(27, y, "g")
    for x in range(19, 28):
        g.put(x, 4, "g")
    for y in range(5, 16):
        for x in range(20, 27):
            g.put(x, y, "K")
    for y in range(6, 16):
        g.put(20 + (y - 6) // 4, y, "o")
    # the arrow leaving to the left
    for x in range(7, 18):
        g.put(x, 10, "G"), g.put(x, 11, "g")
    for d in range(4):
        g.put(7 + d, 10 - d, "G"), g.put(7 + d, 11 + d, "g")
        g.put(8 + d, 10 - d, "G"), g.put(8 + d, 11 + d, "g")
    return g


def bar_frames():
    """The score bar: the body (a plate with a lit lower rim) and its end cap
    cut on the slant."""
    body = Grid(16, 16)
    for x in range(16):
        for y in range(0, 12):
            body.put(x, y, "d")
        body.put(x, 12, "r")
        body.put(x, 13, "K")
    cap = Grid(16, 16)
    for y in range(0, 14):
        end = 13 - y // 1 + 0
        end = 14 - (y * 12) // 13
        for x in range(0, end + 1):
            cap.put(x, y, "r" if y == 12 else "K" if y == 13 else "d")
        if y < 12:
            cap.put(end, y, "r")
            if end + 1 < 16:
                cap.put(end + 1, y, "K")
    return [("cap", cap), ("body", body)]


# ---------------------------------------------------------------- the pictures

def _shooter():
    found = importlib.util.spec_from_file_location("author_shooter", HERE / "author_shooter.py")
    mod = importlib.util.module_from_spec(found)
    found.loader.exec_module(mod)
    return mod


def ship_picture(hidden):
    """The ship large, seen from behind and above, banking into a turn."""
    sh = _shooter()
    roll, pitch, yaw = math.radians(-18), math.radians(6), math.radians(28)

    def pose(p):
        return sh.rot(sh.rot(sh.rot(p, 0.0, 0.0, yaw), roll, pitch), 0.0, math.radians(22))

    tris = [(tuple(pose(p) for p in tri), m) for tri, m in sh.ship_model(hidden)]
    size, focal, dist = 140, 112, 60
    pts = [(p[0] * focal / (p[2] + dist), -p[1] * focal / (p[2] + dist)) for tri, _ in tris for p in tri]
    cx = round(size / 2 - (min(x for x, _ in pts) + max(x for x, _ in pts)) / 2)
    cy = round(56 - (min(y for _, y in pts) + max(y for _, y in pts)) / 2)
    g = sh.render(tris, size, cx, cy, dist, focal)
    g.outline("K")
    for p in sh.nozzles(hidden):
        x, y, z = pose(p)
        k = focal / (z + dist)
        sx, sy = round(cx + x * k), round(cy - y * k)
        flame = ("o", "y") if hidden else ("G", "w")
        g.disc(sx, sy, 5, flame[0])
        g.disc(sx, sy, 2, flame[1])
    pic = Grid(256, 256)
    pic.stamp(g.crop(0, 0, 140, 112), 0, 0)
    return pic


def pilot():
    """The pilot: lilac hair, goggles up on her forehead, a violet flight
    suit with a gold collar; a bust, 128 x 149, looking left."""
    w, h = 128, 152
    g = Grid(w, h)
    # hair behind the head: a mass of lilac locks, spiky at the ends
    back = ellipse_mask(w, h, 64, 58, 40, 44)
    for i in range(11):
        a = math.radians(140 + i * 24)
        reach = 56 if i % 2 else 50
        tip = (64 + reach * math.cos(a), 58 + reach * 0.95 * math.sin(a))
        base1 = (64 + 32 * math.cos(a - 0.3), 58 + 32 * math.sin(a - 0.3))
        base2 = (64 + 32 * math.cos(a + 0.3), 58 + 32 * math.sin(a + 0.3))
        back |= poly_mask(w, h, [base1, tip, base2])
    blob(g, back, ["K", "v", "p", "l"])
    for i in range(9):
        a = math.radians(170 + i * 22)
        x0, y0 = 64 + 20 * math.cos(a), 58 + 20 * math.sin(a)
        for t in range(14):
            x, y = round(x0 + t * 1.9 * math.cos(a)), round(y0 + t * 1.9 * math.sin(a))
            if (x, y) in back and g.get(x, y) != "K":
                g.put(x, y, "v")
    # the suit: shoulders and chest
    suit = poly_mask(w, h, [(14, h), (22, 118), (44, 104), (88, 104), (112, 118), (122, h)])
    blob(g, suit, ["K", "v", "p", "l"], shine=False)
    for x, y in suit:
        if 58 <= x <= 62 and y > 112:
            g.put(x, y, "K" if x == 58 else "p")
    badge = disc_mask(w, h, 92, 130, 6)
    blob(g, badge, ["K", "t", "c", "C"])
    # the neck
    neck = poly_mask(w, h, [(50, 86), (76, 86), (78, 110), (48, 110)])
    for x, y in neck:
        g.put(x, y, "s" if x > 70 or y < 94 else "S")
    # the gold collar
    collar = poly_mask(w, h, [(40, 104), (50, 98), (64, 110), (78, 98), (90, 104), (80, 116), (64, 118), (48, 116)])
    collar -= poly_mask(w, h, [(50, 99), (64, 110), (78, 99), (72, 96), (56, 96)])
    blob(g, collar, ["o", "o", "g", "G"], shine=False)
    # the face: lit from the left, its right side and under the fringe in shadow
    face = ellipse_mask(w, h, 62, 66, 26, 30) | poly_mask(w, h, [(40, 70), (84, 70), (72, 94), (62, 98), (52, 94)])
    for x, y in face:
        g.put(x, y, "S")
    for x, y in face:
        if any((x + d, y) not in face for d in range(1, 5)) and x > 62:
            g.put(x, y, "s")
        elif (x, y + 3) not in face and y > 80 and x > 56:
            g.put(x, y, "s")
    # fringe over the forehead
    fringe = poly_mask(w, h, [(34, 52), (44, 36), (60, 30), (80, 32), (92, 46), (90, 62), (84, 50), (78, 58),
                              (70, 46), (62, 58), (56, 46), (48, 60), (42, 50), (38, 64)])
    blob(g, fringe, ["K", "v", "p", "l"])
    for x, y in fringe:
        if (x, y + 1) not in fringe and (x, y + 1) in face:
            g.put(x, y + 1, "s")
            g.put(x, y + 2, "s")
    # goggles pushed up
    band = {(x, y) for x in range(26, 100) for y in range(34, 38) if (x - 62) ** 2 / 40 ** 2 + 0 < 1}
    for x, y in band:
        g.put(x, y, "K" if y == 37 else "v")
    for cx in (48, 76):
        lens = disc_mask(w, h, cx, 34, 9)
        for x, y in lens:
            g.put(x, y, "g")
        for x, y in disc_mask(w, h, cx, 34, 6.5):
            g.put(x, y, "c")
        for x, y in disc_mask(w, h, cx - 2, 32, 3):
            g.put(x, y, "C")
        g.put(cx + 2, 37, "t"), g.put(cx + 3, 36, "t")
    # eyes, looking left
    for cx, wide in ((50, 1), (72, 0)):
        for x in range(cx - 6, cx + 6):
            g.put(x, 68, "K")
        for y in range(69, 77):
            for x in range(cx - 5, cx + 5):
                g.put(x, y, "W")
        for y in range(69, 77):
            for x in range(cx - 5, cx + 1):
                g.put(x, y, "t" if y > 72 else "c")
        for y in range(71, 75):
            for x in range(cx - 4, cx - 1):
                g.put(x, y, "K")
        g.put(cx - 2, 70, "W"), g.put(cx - 3, 70, "W")
        for x in range(cx - 6, cx + 6):
            g.put(x, 77, "s")
        g.put(cx - 6, 69, "K"), g.put(cx + 5, 69, "K")
        # the brow
        for x in range(cx - 6, cx + 4):
            g.put(x, 63 - (1 if abs(x - cx) < 3 else 0), "v")
    # nose and smile
    g.put(60, 82, "s"), g.put(59, 83, "s"), g.put(60, 84, "s")
    for x in range(54, 66):
        g.put(x, 89 + (1 if 57 <= x <= 63 else 0), "s" if x in (54, 65) else "K")
    for x in range(57, 63):
        g.put(x, 91, "o")
    # cheeks
    for x, y in ((45, 81), (46, 81), (75, 81), (76, 81)):
        g.put(x, y, "o")
    # a lock of hair at the side of the face
    lock = poly_mask(w, h, [(34, 58), (42, 60), (42, 96), (36, 104), (32, 88)])
    blob(g, lock, ["K", "v", "p", "l"])
    g.outline("K")
    pic = Grid(256, 256)
    pic.stamp(g.crop(0, 0, 128, 149), 0, 0)
    return pic


# ---------------------------------------------------------------- writing it all

def main():
    write_palette("shooter_title", 318, "palShooterTitle",
                  "The arcade shooter's attract screen: the logo, caption, exit sign and the pilot's\n"
                  "picture: outline and violets (K v p l L), cyans (t c C), golds (o g G), skin (s S W).\n"
                  "15 colours: the palette data holds 15 at its place.\n" + NOTE, PALETTE, use="Shooter title scene")
    write_palette("shooter_score_bar", 324, "palShooterScoreBar",
                  "The arcade shooter's score bar: the plate (d), its rim (r), the labels' ink (W) and shadow (K).\n"
                  + NOTE, BAR_PALETTE, use="Shooter score bar and shard payout")
    lat, ara = logo_latin(), logo_arabic()
    write_graphic("shooter_logo", 870, "64x32", "shooter_title", cut(lat, 64, 32, 3),
                  "The shooter's word mark, one 192 x 32 picture in three.\n" + NOTE)
    write_graphic("shooter_logo_ar", 873, "64x32", "shooter_title", cut(ara, 64, 32, 3),
                  "The shooter's word mark in Arabic, one 192 x 32 picture in three.\n" + NOTE)
    for gid, rtl, name in ((871, False, "shooter_logo_strip"), (874, True, "shooter_logo_strip_ar")):
        s = strip(rtl)
        write_graphic(name, gid, "32x8", "shooter_title", cut(s, 32, 8, 6),
                      "The speed bar under the word mark, one 192 x 8 strip in six.\n" + NOTE)
    write_graphic("shooter_logo_glint", 872, "8x16", "shooter_title", [("", glint())],
                  "The glint at the word mark's right end.\n" + NOTE)
    write_graphic("shooter_logo_glint_ar", 875, "8x16", "shooter_title", [("", glint())],
                  "The glint at the Arabic word mark's end.\n" + NOTE)
    write_graphic("shooter_caption", 877, "32x32", "shooter_title", cut(caption_latin(), 32, 32, 5),
                  "The hidden mode's caption, one 160 x 32 line in five.\n" + NOTE)
    write_graphic("shooter_caption_ar", 878, "32x32", "shooter_title", cut(caption_arabic(), 32, 32, 5),
                  "The hidden mode's caption in Arabic, one 160 x 32 line in five.\n" + NOTE)
    write_graphic("shooter_max_sticker", 876, "64x64", "player", [("", sticker())],
                  "The hidden mode's sticker: MAX on a sunburst, in the player's colours.\n" + NOTE)
    write_graphic("shooter_exit_sign", 884, "32x32", "shooter_title", [("", exit_sign())],
                  "The way out of the attract screen: a door and its arrow over the plate for the pause key.\n"
                  + NOTE)
    write_graphic("shooter_score_bar", 885, "16x16", "shooter_score_bar", bar_frames(),
                  "The score bar: 0 its end cap, 1 its body.\n" + NOTE)
    for bid, hidden, name in ((82, False, "shooter_title_ship"), (85, True, "shooter_title_ship_max")):
        write_background(name, bid, "The ship on the attract screen, banking (BG2, colours 32-47).\n" + NOTE,
                         ship_picture(hidden), "shooter", 2, 192, tilerle=1, blankfirst=True)
    write_background("shooter_title_pilot", 83, "The pilot on the attract screen (BG1, colours 48-62).\n" + NOTE,
                     pilot(), "shooter_title", 3, 512, tilerle=1, blankfirst=True)


if __name__ == "__main__":
    run(main)
