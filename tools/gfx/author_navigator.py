#!/usr/bin/env python3
"""Draws the world map's sprites into text pixel grids under
content/gfx/sprites, and their palettes under content/gfx/palettes:

- the eleven location icons (16 x 16): each planet a lit sphere in its own
  palette family's colours with the one feature that names it;
- the cursor (16 x 16, 2 frames): the corner bracket, and the right and up
  arrows in the second frame's upper quarters;
- the ship (16 x 16, 17 frames): nose up, turning left by 1/32 of a turn a
  frame down to nose down (the game flips them for the right half);
- the Echelon city (64 x 64, 4 frames): the floating city as its four parts
  light up;
- the police cruisers (32 x 32, 2 frames: from the front and from the
  side, nose left) and the flash palette they pop in with (palette id 1);
- the location panel's marks: the emblem of an altar path not taken yet
  (16 x 8), the badge of a path with something to do and the hub badge
  (8 x 8).

Light comes from the top left; every shape has an outline in the darkest
tone of its own ramp. Run once by hand (/usr/bin/python3
tools/gfx/author_navigator.py); it rewrites only its own files, which are
the sources from then on and may be edited by hand. The build does not run
it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import artkit  # noqa: E402
from artkit import Grid, run, with_clear, write_graphic  # noqa: E402

LIGHT = (-0.55, -0.62, 0.56)        # from the top left, towards the viewer
LEGEND = ".KabcdefghijklmnopqrstuvwxyzABCDEFGHIJ"


def write_palette(file, pid, ident, comment, colours):
    """colours: 15 or fewer '#rrggbb' after the clear one; legends K, a, b ..."""
    artkit.write_palette(file, pid, ident, comment, with_clear(zip(LEGEND[1:], colours)))


# ---------------------------------------------------------------- planets

def sphere(g, cx, cy, r, ramp, spin=0.0):
    """A lit sphere: ramp is a list of legend characters dark to light; the
    first is also its outline. Returns the shading level (0..1) per pixel."""
    level = {}
    n = len(ramp) - 1
    for y in range(g.h):
        for x in range(g.w):
            dx, dy = (x + 0.5 - cx) / r, (y + 0.5 - cy) / r
            d2 = dx * dx + dy * dy
            if d2 > 1:
                continue
            dz = math.sqrt(1 - d2)
            lit = max(0.0, -(dx * LIGHT[0] + dy * LIGHT[1]) * 0.9 + dz * LIGHT[2] + 0.2)
            t = min(1.0, lit)
            level[(x, y)] = t
            g.put(x, y, ramp[1 + min(n - 1, int(t * n))])
    g.outline(ramp[0])
    return level


def planet_icon(base, features):
    """A 16 x 16 planet: radius 6.5 around (7.5, 7.5), then its features."""
    g = Grid(16, 16)
    level = sphere(g, 8.0, 8.0, 6.6, base)
    features(g, level)
    return g.rows()


def inside(level, x, y):
    return (x, y) in level


def band(g, level, y0, y1, chars, shade_at=0.35):
    """A horizontal band across the sphere: lit and shaded tone."""
    for (x, y), t in level.items():
        if y0 <= y <= y1:
            g.put(x, y, chars[1] if t > shade_at else chars[0])


def dots(g, level, spots, c):
    for x, y in spots:
        if inside(level, x, y):
            g.put(x, y, c)


def ring(g, level, cx, cy, rx, ry, back, front):
    """A flat ring around a sphere: its far half hidden behind the sphere."""
    for x in range(g.w):
        u = (x + 0.5 - cx) / rx
        if abs(u) > 1:
            continue
        h = ry * math.sqrt(1 - u * u)
        yf, yb = int(cy + h), int(cy - h)
        g.put(x, yf, front)
        if not inside(level, x, yb):
            g.put(x, yb, back)


# Icon graphics: graphic id, file, palette id, what it shows, colours (the
# outline first), the sphere's ramp (outline, then dark to light) and its
# features. Legends: K, a, b, c ... in colour order.
def outpost(g, level):
    band(g, level, 9, 11, ("f", "g"))
    band(g, level, 4, 5, ("f", "g"))
    dots(g, level, [(9, 7), (10, 7), (11, 8), (4, 9)], "g")
    for x, y, c in ((11, 2, "h"), (12, 2, "h"), (13, 2, "h"), (11, 1, "i"), (12, 1, "h")):
        g.put(x, y, c)


def junk(g, level):
    band(g, level, 4, 4, ("f", "g"))
    for x in range(16):
        y = round(8 + (x - 8) * 0.28)
        for yy in (y, y + 1):
            if not inside(level, x, yy) or (x + yy) % 3:
                g.put(x, yy, "i" if x % 3 else "h")


def zoo(g, level):
    band(g, level, 6, 6, ("e", "f"))
    band(g, level, 10, 10, ("e", "f"))
    for x, y in ((6, 8), (7, 8), (8, 8), (6, 9), (7, 9), (8, 9)):
        g.put(x, y, "g" if y == 8 else "h")


def prison(g, level):
    band(g, level, 8, 9, ("K", "a"))
    dots(g, level, [(3, 8), (5, 8), (7, 8), (9, 8), (11, 8), (13, 8)], "f")
    dots(g, level, [(5, 4), (6, 4), (10, 12), (11, 12)], "b")
    dots(g, level, [(6, 5), (11, 11)], "e")


def music(g, level):
    dots(g, level, [(5, 4), (9, 3), (10, 6)], "e")
    ring(g, level, 8.0, 8.5, 8.0, 2.2, "f", "g")


def dunes(g, level):
    for (x, y), t in level.items():
        if (x + 2 * y) % 7 == 0 and t > 0.3:
            g.put(x, y, "e")
    dots(g, level, [(6, 9), (7, 9), (7, 10), (8, 10)], "g")
    dots(g, level, [(6, 10)], "f")


def witches(g, level):
    for (x, y), t in level.items():
        if y > 9 - round(1.5 * math.sin(x * 1.2)):
            g.put(x, y, "a" if t < 0.45 else "b")
    dots(g, level, [(4, 11), (7, 12), (10, 11), (12, 10)], "f")
    dots(g, level, [(5, 4), (10, 3)], "e")


def temples(g, level):
    band(g, level, 5, 5, ("e", "f"))
    band(g, level, 9, 9, ("e", "f"))
    dots(g, level, [(4, 11), (5, 11), (6, 12), (7, 12), (8, 12)], "g")
    dots(g, level, [(5, 11), (6, 12)], "h")
    dots(g, level, [(9, 6), (10, 6)], "d")


def basin(g, level):
    for (x, y), t in level.items():
        if abs((y - 8) - 0.8 * math.sin(x * 0.9)) < 0.6 and t > 0.2:
            g.put(x, y, "e")
    dots(g, level, [(5, 5), (6, 5), (10, 11), (11, 11)], "f")


def jungle(g, level):
    for (x, y), t in level.items():
        if (3 * x + y) % 5 == 0 and t > 0.35:
            g.put(x, y, "e")
    dots(g, level, [(9, 10), (10, 10), (9, 11)], "g")
    dots(g, level, [(10, 11)], "f")


def xenolith_icon():
    g = Grid(16, 16)
    g.poly([(8, 0.5), (12.5, 5), (11, 15), (5, 15), (3.5, 5)], "b")
    g.poly([(8, 1.5), (11, 5.5), (9.5, 14), (8, 14)], "c")
    g.poly([(8, 1.5), (8, 14), (6, 14), (4.5, 5.5)], "a")
    for x, y in ((7, 5), (9, 7), (7, 9), (9, 11), (8, 6), (8, 10)):
        g.put(x, y, "d")
    g.put(8, 8, "e")
    g.outline("K")
    return g.rows()


ICONS = [
    (649, "icon_outpost", 84, "The outpost's planet: blue seas, green meadows, the observatory's copper dome.",
     ["#182038", "#284878", "#3868a0", "#5890c0", "#90c0e0", "#c8e8f8", "#305830", "#68a050", "#c87840", "#f0b060"],
     "Kabcde", outpost),
    (650, "icon_junkyard", 85, "The junk planet: rusty ground under a mustard haze, a ring of scrap.",
     ["#201414", "#583028", "#804830", "#a86838", "#c89050", "#e0d098", "#706040", "#988850", "#686870", "#b8b8b8"],
     "Kabcde", junk),
    (652, "icon_zootel", 86, "The zoo hotel's world: cream tiles, coral stripes, an aquarium's blue window.",
     ["#302820", "#786e60", "#a09880", "#c8c0a8", "#e8e0d0", "#a04848", "#f0a088", "#68a0c8", "#285888"],
     "Kabcd", zoo),
    (653, "icon_prison", 3, "The prison moon: grey dust and craters, a belt of cells with cyan lights.",
     ["#141420", "#282830", "#404048", "#606068", "#888890", "#b0b0b8", "#78d8e0"], "Kabcde", prison),
    (654, "icon_music", 4, "The music planet: lavender crystal under a brass ring.",
     ["#201830", "#483c60", "#685480", "#9078a8", "#b8a0c8", "#e0d0f0", "#806020", "#e0c060"], "Kabcde", music),
    (655, "icon_zandunia", 5, "The dune planet: warm sand in waves, a turquoise oasis.",
     ["#302018", "#806040", "#b08850", "#d8b068", "#f0d890", "#f8ecc0", "#207878", "#70d0c0"], "Kabcd", dunes),
    (656, "icon_wytchberg", 6, "The witches' planet: plum hills under an indigo night, amber lanterns.",
     ["#100c18", "#382838", "#504058", "#303868", "#484c88", "#9090c0", "#f0b048"], "Kcde", witches),
    (657, "icon_totummy", 7, "The temple planet: mossy sandstone, jade terraces, clear blue water.",
     ["#201810", "#605030", "#887848", "#b0a068", "#d0c890", "#206848", "#68c088", "#3078a0", "#88c8e0"],
     "Kabcd", temples),
    (658, "icon_fishing", 8, "The fishing basin: a world of deep blue salt water with pale currents.",
     ["#080c28", "#101838", "#182858", "#284080", "#4078b0", "#a0f0f8", "#70c0e0"], "Kabcd", basin),
    (659, "icon_jungle", 9, "The jungle planet: layers of deep green leaves, a magenta bloom.",
     ["#081810", "#184020", "#286030", "#408040", "#68a050", "#98c068", "#802858", "#e878a8"], "Kabcd", jungle),
    (661, "icon_xenolith", 10, "The Xenolith: a black crystal monolith, its runes glowing violet.",
     ["#08060c", "#1c1828", "#302c44", "#4c4868", "#a070e8", "#e8c8ff"], None, None),
]


def write_icons():
    for gid, file, pid, comment, colours, ramp, features in ICONS:
        rows = xenolith_icon() if features is None else planet_icon(ramp, features)
        write_palette(file, pid, None, comment, colours)
        write_graphic(file, gid, "16x16", file, [("planet", rows)], f"World map: the icon of a location. {comment}")


# ---------------------------------------------------------------- cursor

def cursor():
    # Frame 0: the corner bracket, its inner corner towards the bottom right
    # (the cursor's point); the game flips it for the other three corners.
    g = Grid(16, 16)
    g.rect(5, 5, 7, 2, "a")
    g.rect(5, 5, 2, 7, "a")
    g.hline(5, 11, 5, "b")
    g.vline(5, 5, 11, "b")
    g.outline("K")
    corner = g.rows()
    # Frame 1: the arrows: right in the top-left 8 x 8, up in the top right.
    a = Grid(16, 16)
    for i in range(4):
        a.vline(2 + i, 1 + i, 7 - i, "a")
    a.vline(2, 2, 6, "b")
    for i in range(4):
        a.hline(9 + i, 15 - i, 5 - i, "a")
    a.hline(10, 14, 5, "b")
    a.outline("K")
    arrows = a.rows()
    # The outline must not spill from one 8 x 8 quarter into the other.
    arrows = [row[:8] + row[8:] for row in arrows]
    return [("corner", corner), ("arrows", arrows)]


# ---------------------------------------------------------------- the ship

SHIP_SHAPE = [  # nose up, in pixels around (0, 0)
    (0.0, -6.5), (2.2, -2.5), (2.6, 1.5), (5.8, 4.2), (5.8, 5.8), (2.2, 4.6), (1.6, 6.2), (-1.6, 6.2),
    (-2.2, 4.6), (-5.8, 5.8), (-5.8, 4.2), (-2.6, 1.5), (-2.2, -2.5)]
COCKPIT = [(0.0, -4.0), (1.2, -1.5), (0.0, 0.2), (-1.2, -1.5)]
ENGINES = [(-1.0, 5.6), (1.0, 5.6)]


def rotate(pts, angle, cx=7.5, cy=7.5):
    c, s = math.cos(angle), math.sin(angle)
    return [(cx + x * c - y * s, cy + x * s + y * c) for x, y in pts]


def ship_frames():
    frames = []
    for k in range(17):
        # Frame k: nose up turned towards the left by k / 32 of a turn.
        a = -k * math.pi / 16
        g = Grid(16, 16)
        hull = rotate(SHIP_SHAPE, a)
        g.poly(hull, "a")
        # The lit half: the side facing the top left.
        for y in range(16):
            for x in range(16):
                if g.get(x, y) == "a":
                    nx, ny = x + 0.5 - 7.5, y + 0.5 - 7.5
                    if nx * -0.7 + ny * -0.7 > 0.8:
                        g.put(x, y, "b")
        g.poly(rotate([(0.0, -6.0), (0.8, -3.0), (-0.8, -3.0)], a), "c")
        g.poly(rotate(COCKPIT, a), "d")
        cx, cy = rotate([(0.0, -2.6)], a)[0]
        g.put(int(cx), int(cy), "e")
        for ex, ey in rotate([(0.0, 6.4)], a):
            g.put(int(ex), int(ey), "f")
        g.outline("K")
        for ex, ey in rotate([(0.0, 7.4)], a):
            if 0 <= int(ex) < 16 and 0 <= int(ey) < 16:
                g.put(int(ex), int(ey), "g")
        frames.append((f"{k * 360 // 32} degrees", g.rows()))
    return frames


# ---------------------------------------------------------------- the city

def city_frames():
    """The floating city seen from afar: a rock disc carrying the lower city's
    blocks and the upper city's spire. Stages light up its parts: 0 dark
    (the lower city's lamps only), 1 the residences' neon, 2 the works'
    sodium lamps, 3 the upper city and the gate's beam."""
    frames = []
    for stage in range(4):
        g = Grid(64, 64)
        # The rock underneath, hanging in points, lit along its top.
        g.poly([(8, 42), (56, 42), (48, 50), (38, 54), (32, 62), (26, 54), (16, 50)], "a")
        g.poly([(8, 42), (56, 42), (52, 45), (12, 45)], "b")
        # The platform's rim.
        g.rect(6, 40, 52, 3, "c")
        g.hline(6, 57, 40, "d")
        # Lower city blocks, left (residences) and right (works).
        for x, h in ((10, 10), (15, 14), (20, 8), (25, 12), (38, 9), (43, 13), (48, 7), (52, 11)):
            g.rect(x, 40 - h, 4, h, "c")
            g.vline(x, 40 - h, 39, "d")
        g.rect(45, 22, 2, 5, "c")      # a chimney
        # The upper city: a tall spire in the middle with a ring.
        g.poly([(29, 40), (35, 40), (34, 14), (32, 4), (30, 14)], "c")
        g.poly([(30, 14), (32, 4), (32, 40), (29, 40)], "d")
        g.rect(24, 20, 16, 3, "c")
        g.hline(24, 39, 20, "d")
        # Lights by stage.
        for x, y in ((12, 36), (17, 30), (21, 35), (27, 33), (40, 35), (45, 31), (50, 36), (54, 33)):
            g.put(x, y, "e")
        if stage >= 1:
            for x, y in ((11, 33), (16, 28), (16, 32), (21, 34), (26, 30), (27, 36), (12, 38), (22, 37)):
                g.put(x, y, "f" if (x + y) % 2 else "g")
            g.hline(10, 28, 41, "f")
        if stage >= 2:
            for x, y in ((39, 34), (44, 29), (44, 33), (49, 36), (53, 31), (53, 37), (46, 21)):
                g.put(x, y, "h")
            g.hline(36, 55, 41, "h")
            g.put(45, 20, "j")
        if stage >= 3:
            for y in range(6, 40, 4):
                g.put(32, y, "i")
            g.hline(25, 38, 21, "i")
            g.vline(32, 0, 4, "k")
            g.put(31, 2, "k")
            g.put(33, 2, "k")
        g.outline("K")
        frames.append((("dark", "residences lit", "works lit", "upper city lit")[stage], g.rows()))
    return frames


# ---------------------------------------------------------------- police

def police_frames():
    # Frame 0: the cruiser from the front, coming down at the viewer.
    g = Grid(32, 32)
    g.poly([(16, 6), (24, 14), (27, 22), (22, 26), (10, 26), (5, 22), (8, 14)], "a")
    g.poly([(16, 6), (8, 14), (5, 22), (16, 18)], "b")
    g.poly([(11, 14), (21, 14), (19, 19), (13, 19)], "c")    # windshield
    g.hline(13, 16, 15, "d")
    g.rect(6, 22, 5, 3, "b")
    g.rect(21, 22, 5, 3, "a")
    g.rect(12, 8, 3, 2, "e")     # light bar: red and blue
    g.rect(17, 8, 3, 2, "f")
    g.hline(9, 22, 24, "g")       # the white stripe
    g.outline("K")
    front = g.rows()
    # Frame 1: from the side, nose to the left.
    s = Grid(32, 32)
    s.poly([(3, 17), (9, 12), (20, 11), (28, 14), (29, 20), (24, 23), (6, 22)], "a")
    s.poly([(3, 17), (9, 12), (20, 11), (28, 14), (26, 16), (6, 17)], "b")
    s.poly([(9, 13), (15, 12), (15, 16), (7, 16)], "c")
    s.hline(10, 13, 13, "d")
    s.hline(6, 27, 19, "g")
    s.rect(16, 9, 3, 2, "e")
    s.rect(20, 9, 3, 2, "f")
    s.rect(27, 17, 3, 4, "h")     # the thruster's glow
    s.outline("K")
    side = s.rows()
    return [("front", front), ("side, nose left", side)]


# ---------------------------------------------------------------- panel marks

def panel_marks():
    # 193: the emblem of a path not taken yet: a dark plaque, a grey question.
    g = Grid(16, 8)
    g.round_rect(1, 1, 14, 6, 1, "a")
    for x, y in ((6, 1), (7, 1), (8, 1), (9, 2), (8, 3), (7, 4), (7, 6)):
        g.put(x, y, "b")
    g.outline("K")
    plaque = g.rows()
    # 662: the badge of a path with something to do: a gold roundel with "!".
    b = Grid(8, 8)
    b.disc(4, 4, 3.4, "d")
    b.put(2, 2, "e")
    b.put(3, 2, "e")
    b.put(2, 3, "e")
    b.vline(4, 2, 4, "K")
    b.put(4, 6, "K")
    b.outline("c")
    badge = b.rows()
    # 192: the hub badge: a gold star.
    s = Grid(8, 8)
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = 4.0 if i % 2 == 0 else 1.8
        pts.append((4 + r * math.cos(a), 4.3 + r * math.sin(a)))
    s.poly(pts, "d")
    s.put(3, 3, "e")
    s.put(4, 3, "e")
    s.outline("c")
    star = s.rows()
    return plaque, badge, star


def main():
    write_icons()
    write_palette("nav_cursor", 196, "palNavCursor", "The world map's cursor: a gold bracket, pale gold light, dark outline.",
                  ["#20140c", "#d8a850", "#f8e8b0"])
    write_graphic("nav_cursor", 651, "16x16", "nav_cursor", cursor(),
                  "World map: the cursor. Frame 0 is its top-left corner (the game flips it\n"
                  "for the others, around the cursor's point at the bottom right); frame 1\n"
                  "holds the right arrow in its top-left quarter (tile + 4) and the up arrow\n"
                  "in its top-right quarter (tile + 5).")
    write_palette("nav_ship", 195, "palNavShip",
                  "The player's ship on the world map: white hull, grey shade, blue canopy, warm engines.",
                  ["#181c28", "#8890a8", "#e0e4f0", "#f8f8f8", "#3870c0", "#a8d8f8", "#f8c048", "#f88830"])
    write_graphic("nav_ship", 663, "16x16", "nav_ship", ship_frames(),
                  "World map: the player's ship from above, nose up in frame 0 and turned\n"
                  "towards the left by 1/32 of a turn a frame down to nose down in frame 16.")
    write_palette("nav_city", 82, "palNavCity",
                  "The floating city: dark rock, slate blocks, its lights (lamps, pink and cyan\n"
                  "neon, sodium, the upper city's white and the gate's beam).",
                  ["#100c1c", "#282030", "#403448", "#384058", "#707890", "#c0b0a0", "#f880c8", "#70e0f0",
                   "#f0d060", "#f8f8e0", "#e0f0ff", "#a0a8f8"])
    write_graphic("nav_city", 660, "64x64", "nav_city", city_frames(),
                  "World map: the floating city over the lower city's locations, in four\n"
                  "stages as its parts light up.")
    write_palette("nav_police", 197, "palNavPolice",
                  "The city's police cruisers: navy and steel, a glass windshield, red and blue\n"
                  "lights, a white stripe, a cyan thruster.",
                  ["#0c1020", "#283c70", "#4c6ca8", "#78a8d0", "#d8f0ff", "#e83848", "#3888f8", "#f0f0f0",
                   "#70e0f0"])
    # The pop-in flash uses the shared all-white palette id 1 (palettes/white.pal).
    write_graphic("nav_police", 666, "32x32", "nav_police", police_frames(),
                  "World map: a police cruiser of the city, from the front (frame 0) and from\n"
                  "the side with its nose to the left (frame 1).")
    plaque, badge, star = panel_marks()
    write_palette("nav_marks", 11, "palNavMarks",
                  "The location panel's marks: a grey plaque for an altar path not taken yet,\n"
                  "and gold badges for paths and hubs with something to do.",
                  ["#0c0a14", "#2a2638", "#6c6878", "#805018", "#f8d050", "#fff8c8"])
    write_graphic("nav_no_emblem", 193, "16x8", "nav_marks", [("path not taken", plaque)],
                  "World map panel: the emblem of an altar path not taken yet.")
    write_graphic("nav_badge", 662, "8x8", "nav_marks", [("something to do", badge)],
                  "World map panel: the badge of an altar path with something to do.")
    write_graphic("nav_hub_badge", 192, "8x8", "nav_marks", [("hub", star)],
                  "World map panel: the badge of a planet's hub with something to do.")


if __name__ == "__main__":
    run(main)
