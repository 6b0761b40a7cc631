#!/usr/bin/env python3
"""Draws the levels' decorations and small effect props into text pixel
grids under content/gfx/sprites, and their palettes under content/gfx/palettes:

- the shack sign (graphic 758, 64 x 64, palette shack_sign, 11 colours): the
  left half of a plank sign hung from a beam, the game drawing the right
  half as its mirror image, with half of a painted steaming bowl;
- the tutorial circle (44, 32 x 64, palette hint_ring, palette id 2): a
  dashed ring of light the hint scripts show around a place;
- the arcade cabinet (495, 64 x 64, 8 frames, palette arcade_cabinet): an
  upright cabinet whose screen plays the shooter's attract loop;
- the magic herb (598, 16 x 16, 15 frames, palette magic_herb, 15 colours):
  0-1 swaying full-grown, 2-14 springing from the ground;
- the static sprites the levels place: the council chamber's trapdoor leaf
  (908, 64 x 32: 0 shut, 1-4 swinging down open) and the council's crest
  (909, 32 x 32), palette council_props; the core's torn casing (910,
  64 x 32, palette core_wreck); two slime puddles (1001 and 1002, 32 x 16,
  4 frames of their slow pulse, palette core_slime).

Run once by hand (/usr/bin/python3 tools/gfx/author_decor.py); it rewrites
only its own files, which are the sources from then on. The build does not
run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, run, write_graphic, write_palette  # noqa: E402

# ---------------------------------------------------------------- palettes

SIGN_PAL = [
    (".", "#ff00ff"),
    ("K", "#2c1810"),  # outline
    ("d", "#5c3820"),  # wood, shade
    ("m", "#8a5a30"),  # wood
    ("l", "#b88448"),  # wood, lit
    ("r", "#a83828"),  # paint, red
    ("R", "#d86040"),  # paint, red lit
    ("c", "#e8d8b0"),  # paint, cream
    ("p", "#a89060"),  # rope
    ("s", "#4c4c58"),  # iron
    ("S", "#8c8c98"),  # iron, lit
]

RING_PAL = [
    (".", "#ff00ff"),
    ("K", "#806010"),  # the ring's dark edge
    ("y", "#f0c020"),  # gold
    ("Y", "#f8e870"),  # bright
    ("w", "#fffff0"),  # white hot
]

CABINET_PAL = [
    (".", "#ff00ff"),
    ("K", "#140c20"),  # outline
    ("d", "#382060"),  # cabinet, shade
    ("m", "#5c3890"),  # cabinet
    ("l", "#8058c0"),  # cabinet, lit
    ("v", "#080810"),  # screen dark
    ("b", "#183058"),  # screen's deep blue
    ("c", "#30a8d0"),  # neon cyan
    ("C", "#98f0f8"),  # cyan lit
    ("p", "#d04098"),  # neon pink
    ("P", "#f890d0"),  # pink lit
    ("y", "#f8d848"),  # yellow: buttons, shots
    ("w", "#f8f8f8"),  # white
    ("s", "#484858"),  # steel
    ("S", "#9090a0"),  # steel, lit
]

HERB_PAL = [
    (".", "#ff00ff"),
    ("K", "#10281c"),  # outline
    ("g", "#1c5030"),  # leaf, shade
    ("G", "#2c8040"),  # leaf
    ("L", "#58b058"),  # leaf, lit
    ("h", "#a8e878"),  # leaf, highlight
    ("s", "#3c6428"),  # stem
    ("v", "#6838a8"),  # flower, shade
    ("V", "#9858d8"),  # flower
    ("f", "#d098f8"),  # flower, lit
    ("w", "#f8f0ff"),  # sparkle
    ("e", "#483020"),  # earth
    ("E", "#785030"),  # earth, lit
    ("y", "#f8e060"),  # pollen
    ("Y", "#fff8c0"),  # pollen glow
]

COUNCIL_PAL = [
    (".", "#ff00ff"),
    ("K", "#0c1420"),  # outline
    ("d", "#283448"),  # blue steel, shade
    ("m", "#384c68"),  # blue steel
    ("l", "#587090"),  # blue steel, lit
    ("h", "#8098b8"),  # highlight
    ("g", "#806020"),  # gold, shade
    ("G", "#c89838"),  # gold
    ("Y", "#f0d070"),  # gold, lit
    ("v", "#04080c"),  # the dark of the shaft
    ("e", "#40b8b8"),  # energy
    ("E", "#90f0f0"),  # energy, lit
]

WRECK_PAL = [
    (".", "#ff00ff"),
    ("K", "#0c1420"),  # outline
    ("d", "#283448"),  # steel, shade
    ("m", "#384c68"),  # steel
    ("l", "#587090"),  # steel, lit
    ("v", "#04080c"),  # torn-open dark
    ("r", "#902820"),  # glowing edge, deep
    ("o", "#e06828"),  # glowing edge
    ("y", "#f8d060"),  # glowing edge, hot
    ("e", "#40b8b8"),  # energy
    ("E", "#e0f8f8"),  # spark
]

SLIME_PAL = [
    (".", "#ff00ff"),
    ("K", "#180c28"),  # outline
    ("d", "#402070"),  # slime, deep
    ("m", "#6038a0"),  # slime
    ("l", "#8860c8"),  # slime, lit
    ("h", "#c8a8f0"),  # shine
]


# ---------------------------------------------------------------- the shack sign

def sign_half():
    """The left half of the sign: the beam's end with its iron bracket, the
    rope, the board's left half and half a fish in red on cream."""
    g = Grid(64, 64)
    # the beam along the top, its end capped in iron
    g.box(2, 4, 63, 10, "m")
    g.hline(2, 63, 4, "l")
    g.hline(2, 63, 10, "d")
    for x in range(8, 64, 11):
        g.vline(x, 5, 9, "d")
    g.box(2, 3, 7, 11, "s")
    g.vline(2, 3, 11, "S")
    g.put(4, 6, "S")
    g.put(4, 8, "S")
    # the rope down to the board
    for y in range(11, 22):
        g.put(14 + (y % 2), y, "p")
    g.box(12, 21, 17, 23, "s")
    # the board: planks, lit top edge, nail heads
    g.box(6, 22, 63, 56, "m")
    for y in range(22, 57, 7):
        g.hline(6, 63, y, "l")
        if y + 6 <= 56:
            g.hline(6, 63, y + 6, "d")
    g.vline(6, 22, 56, "l")
    for y in range(24, 56, 7):
        g.put(9, y, "s")
    # the painted panel and half of a steaming bowl, its middle on the right edge
    g.box(16, 27, 63, 51, "c")
    g.hline(16, 63, 27, "d")
    g.vline(16, 27, 51, "d")
    for y in range(38, 50):
        for x in range(30, 64):
            u, v = (x + 0.5 - 64) / 26, (y + 0.5 - 38) / 11
            if u * u + v * v <= 1:
                g.put(x, y, "R" if y < 40 else "r")
    g.hline(34, 63, 38, "R")
    g.box(54, 48, 63, 49, "r")
    for k, x0 in enumerate((44, 54)):
        for y in range(29, 36):
            g.put(x0 + int(round(1.5 * math.sin((y + k) * 0.9))), y, "d")
    g.line(36, 30, 50, 37, "m")
    g.line(37, 29, 51, 36, "l")
    g.outline("K")
    return g


# ---------------------------------------------------------------- the tutorial circle

def ring():
    g = Grid(32, 64)
    for y in range(64):
        for x in range(32):
            u, v = (x + 0.5 - 16) / 14.5, (y + 0.5 - 32) / 30.5
            r = math.hypot(u, v)
            a = math.atan2(v, u)
            dash = int((a + math.pi) / (2 * math.pi) * 16) % 2 == 0
            if 0.86 <= r <= 1.0:
                g.put(x, y, ("Y" if r < 0.95 else "y") if dash else ("y" if r < 0.95 else "K"))
            elif 0.8 <= r < 0.86 and dash:
                g.put(x, y, "w" if v < -0.3 else "Y")
    return g


# ---------------------------------------------------------------- the arcade cabinet

def cabinet(k):
    """The cabinet, its screen on frame k of the attract loop: stars
    streaming down, the player's ship weaving and firing, an enemy falling."""
    g = Grid(64, 64)
    # the body, narrower at the top under the marquee
    g.poly([(14, 4), (50, 4), (52, 30), (56, 40), (56, 63), (8, 63), (8, 40), (12, 30)], "m")
    g.vline(14, 4, 30, "l")
    g.line(12, 30, 8, 40, "l")
    g.vline(8, 40, 63, "l")
    g.vline(55, 40, 63, "d")
    g.line(51, 30, 55, 40, "d")
    # the marquee, lit
    g.box(13, 2, 51, 10, "p")
    g.hline(13, 51, 2, "P")
    for x in range(16, 49, 4):
        g.put(x, 6, "P" if (x // 4 + k) % 2 == 0 else "y")
    # the screen
    g.box(17, 13, 47, 31, "s")
    g.box(18, 14, 46, 30, "v")
    for i in range(9):
        sx = 19 + (i * 11) % 27
        sy = 14 + (i * 7 + k * 2 + (i % 3) * k) % 17
        g.put(sx, sy, "b" if i % 2 else "c")
    ship_x = 30 + int(round(5 * math.sin(k * math.pi / 4)))
    g.put(ship_x + 1, 26, "C")
    g.hline(ship_x, ship_x + 2, 27, "c")
    g.hline(ship_x - 1, ship_x + 3, 28, "C")
    shot_y = 24 - (k % 4) * 3
    g.put(ship_x + 1, shot_y, "y")
    enemy_y = 15 + (k * 2) % 8
    enemy_x = 24 + (k * 5) % 16
    g.hline(enemy_x - 1, enemy_x + 1, enemy_y, "p")
    g.put(enemy_x, enemy_y + 1, "P")
    if k in (6, 7):
        g.disc(enemy_x + 0.5, enemy_y + 0.5, 2.2 if k == 6 else 1.2, "y")
    # the control panel: stick and buttons
    g.poly([(10, 36), (54, 36), (56, 42), (8, 42)], "l")
    g.hline(10, 54, 42, "d")
    g.vline(20, 32, 37, "s")
    g.disc(20.5, 31.5, 1.8, "p")
    for bx in (34, 40, 46):
        g.disc(bx + 0.5, 38.5, 1.7, "y" if bx != 40 else "c")
    # the coin door
    g.box(26, 48, 37, 58, "d")
    g.hline(26, 37, 48, "s")
    g.box(29, 51, 30, 54, "y")
    g.box(33, 51, 34, 54, "y")
    g.outline("K")
    return g


# ---------------------------------------------------------------- the magic herb

def herb(height, open_, lean=0.0, sprout=False):
    """The herb at a height 0..1 of its growth, its flower open 0..1,
    leaning by `lean` pixels at the top."""
    g = Grid(16, 16)
    # a mound of earth it grows from
    g.box(4, 14, 11, 15, "e")
    g.hline(5, 10, 14, "E")
    top = 14 - int(round(11 * height))
    for y in range(top, 15):
        t = (14 - y) / 11
        x = 7.5 + lean * t * t
        g.put(int(round(x)), y, "s")
    if sprout:
        g.put(8, top, "L")
        g.put(7, top, "G")
        return g
    # leaves along the stem, unfolding as it grows
    for i, ly in enumerate(range(12, top, -3)):
        t = (14 - ly) / 11
        cx = 7.5 + lean * t * t
        span = min(1.0, height * 1.3) * (3.2 - i * 0.4)
        side = -1 if i % 2 == 0 else 1
        for s in range(1, int(span) + 2):
            yy = ly - (s // 2)
            g.put(int(round(cx + side * s)), yy, "L" if s < span else "G")
            if s > 1:
                g.put(int(round(cx + side * s)), yy + 1, "g")
    if open_ > 0:
        cx = 7.5 + lean
        r = 1.0 + 2.2 * open_
        for y in range(16):
            for x in range(16):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - (top + 0.5))
                if d <= r:
                    g.put(x, y, "V" if d > r * 0.5 else "f")
        if open_ > 0.7:
            g.put(int(cx), top, "y")
            g.put(int(cx) + 1, top - 1, "Y")
    g.outline("K")
    return g


def herb_frames():
    frames = [("sway left", herb(1.0, 1.0, -1.6)), ("sway right", herb(1.0, 1.0, 1.6))]
    growth = [(0.05, 0, True), (0.12, 0, True), (0.2, 0, False), (0.3, 0, False), (0.42, 0, False),
              (0.55, 0, False), (0.68, 0, False), (0.8, 0.1, False), (0.9, 0.3, False), (1.0, 0.5, False),
              (1.05, 0.8, False), (1.0, 1.1, False), (1.0, 1.0, False)]
    for i, (h, o, sprout) in enumerate(growth):
        frames.append((f"growing {i}", herb(min(h, 1.0), min(o, 1.0), 0.0, sprout)))
    # the last growing pictures sparkle as it opens
    for k in (11, 12):
        g = frames[k][1]
        g.put(3, 4 + k - 11, "w")
        g.put(12, 6 - (k - 11), "w")
    return frames


# ---------------------------------------------------------------- the static sprites

def trapdoor(k):
    """The council chamber's trapdoor: the left 32 px its floor housing with
    the hinge, the right 32 px the leaf over the shaft, swinging down about
    the hinge by k quarter steps."""
    g = Grid(64, 32)
    # the housing on the solid floor
    g.box(0, 0, 31, 7, "m")
    g.hline(0, 31, 0, "h")
    g.hline(0, 31, 7, "d")
    for x in range(4, 32, 8):
        g.put(x, 3, "G")
    g.box(28, 0, 33, 5, "G")
    g.hline(28, 33, 0, "Y")
    angle = k * math.pi / 8
    if k == 0:
        g.box(32, 0, 63, 7, "l")
        g.hline(32, 63, 0, "h")
        g.hline(32, 63, 7, "d")
        g.box(44, 2, 51, 5, "G")
        g.hline(44, 51, 2, "Y")
        g.hline(34, 62, 4, "m")
    else:
        # the shaft's dark under where the leaf lay, the leaf hanging from the hinge
        g.box(34, 0, 63, 3, "v")
        length = 31
        ex, ey = 32 + length * math.cos(angle), length * math.sin(angle)
        for t in range(0, 64):
            f = t / 63
            x, y = 32 + (ex - 32) * f, ey * f
            for w in range(-2, 3):
                px, py = x - w * math.sin(angle), y + w * math.cos(angle)
                g.put(int(round(px)), int(round(py)), "l" if w < 0 else "m" if w < 2 else "d")
        g.put(int(round(32 + (ex - 32) * 0.6)), int(round(ey * 0.6)), "G")
    g.outline("K")
    return g


def crest():
    """The council's crest: a blue-steel shield with a gold eye over a
    banner of energy."""
    g = Grid(32, 32)
    g.poly([(4, 2), (27, 2), (27, 16), (15.5, 30), (4, 16)], "m")
    g.hline(4, 27, 2, "h")
    g.vline(4, 2, 16, "l")
    g.line(15, 29, 27, 16, "d")
    g.poly([(7, 5), (24, 5), (24, 15), (15.5, 25), (7, 15)], "d")
    g.ellipse(15.5, 13, 6, 3.4, "G")
    g.ellipse(15.5, 13, 3.6, 2.2, "Y")
    g.disc(15.5, 13, 1.5, "K")
    g.put(16, 12, "E")
    for x in range(8, 24):
        g.put(x, 20 - abs(x - 15) // 4, "e")
    g.outline("K")
    return g


def core_breach():
    """The core's casing torn open: plates bent back round a hole whose
    edges glow, wires hanging."""
    g = Grid(64, 32)
    g.box(0, 8, 63, 31, "m")
    g.hline(0, 63, 8, "l")
    for x in range(0, 64, 16):
        g.vline(x, 8, 31, "d")
    for y in range(0, 32):
        for x in range(64):
            u, v = (x + 0.5 - 32) / 22, (y + 0.5 - 20) / 11
            jag = 0.07 * math.sin(x * 0.55) + 0.05 * math.cos(y * 0.8)
            r = math.hypot(u, v) + jag
            if r < 0.78:
                g.put(x, y, "v")
            elif r < 0.83:
                g.put(x, y, "y")
            elif r < 0.89:
                g.put(x, y, "o")
            elif r < 0.95 and y >= 8:
                g.put(x, y, "r")
    # plates bent up over the top edge
    g.poly([(14, 10), (22, 2), (27, 4), (24, 10)], "l")
    g.poly([(38, 10), (44, 1), (50, 5), (46, 11)], "l")
    g.line(22, 2, 27, 4, "d")
    for wx, wl in ((26, 9), (33, 12), (41, 7)):
        g.vline(wx, 18, 18 + wl, "e")
        g.put(wx, 18 + wl, "E")
    g.outline("K")
    return g


def slime(k, wide):
    """A slime puddle pulsing: k 0..3 of its swell."""
    g = Grid(32, 16)
    w = (14 if wide else 11) + [0, 1, 2, 1][k]
    h = 3.5 + [0, 0.6, 1.1, 0.6][k]
    for y in range(16):
        for x in range(32):
            u, v = (x + 0.5 - 16) / w, (y + 0.5 - 15.5) / h
            if u * u + v * v <= 1:
                g.put(x, y, "l" if v < -0.55 else "m" if v < 0.1 else "d")
    # a bubble rising on one side, and the shine
    bx = 10 if wide else 19
    if k in (1, 2):
        g.disc(bx + 0.5, 15.5 - h - k, 1.4, "m")
        g.put(bx, int(15.5 - h - k) - 1, "h")
    g.hline(12, 15, int(15.5 - h * 0.7), "h")
    g.outline("K")
    return g


def main():
    write_palette("shack_sign", 235, "palShackSign",
                  "The shack sign: weathered planks, red and cream paint, rope and iron.", SIGN_PAL)
    write_graphic("shack_sign", 758, "64x64", "shack_sign", [("left half", sign_half())],
                  "The shack sign's left half; the game draws its mirror image as the right half.")
    write_palette("hint_ring", 2, "palHintRing", "The hint ring: gold light.", RING_PAL)
    write_graphic("hint_ring", 44, "32x64", "hint_ring", [("ring", ring())],
                  "The tutorial circle: a dashed ring of light around the place a hint speaks of.")
    write_palette("arcade_cabinet", 147, "palArcadeCabinet",
                  "The arcade cabinet: violet body, neon pink marquee, the screen's night and its colours.",
                  CABINET_PAL)
    write_graphic("arcade_cabinet", 495, "64x64", "arcade_cabinet",
                  [(f"attract {k}", cabinet(k)) for k in range(8)],
                  "The arcade cabinet of the space shooter: frames 0-7 the screen's attract loop.")
    write_palette("magic_herb", 166, "palMagicHerb",
                  "The magic herb: leaves, a violet flower, earth, pollen and sparkle.", HERB_PAL)
    write_graphic("magic_herb", 598, "16x16", "magic_herb", herb_frames(),
                  "The growing herb: 0-1 swaying, 2-14 springing from the ground and opening its flower.")
    write_palette("council_props", 118, "palCouncilProps",
                  "The council chamber's props: blue steel, gold, the shaft's dark, energy.", COUNCIL_PAL)
    write_graphic("council_trapdoor", 908, "64x32", "council_props",
                  [("shut", trapdoor(0))] + [(f"opening {k}", trapdoor(k)) for k in range(1, 5)],
                  "The council chamber's trapdoor leaf: 0 shut, 1-4 swinging down about its hinge.")
    write_graphic("council_crest", 909, "32x32", "council_props", [("crest", crest())],
                  "The council's crest on the chamber wall.")
    write_palette("core_wreck", 116, "palCoreWreck",
                  "The torn core casing: steel, its glowing torn edges, sparks.", WRECK_PAL)
    write_graphic("core_breach", 910, "64x32", "core_wreck", [("torn", core_breach())],
                  "The core's casing torn open.")
    write_palette("core_slime", 119, "palCoreSlime", "Slime: violet, deep to shining.", SLIME_PAL)
    write_graphic("slime_wide", 1001, "32x16", "core_slime", [(f"pulse {k}", slime(k, True)) for k in range(4)],
                  "A wide slime puddle, four frames of its pulse.")
    write_graphic("slime_narrow", 1002, "32x16", "core_slime", [(f"pulse {k}", slime(k, False)) for k in range(4)],
                  "A narrow slime puddle, four frames of its pulse.")


if __name__ == "__main__":
    run(main)
