#!/usr/bin/env python3
"""Draws the closing carnival into text pixel grids under content/gfx: the
parade's crowd (graphics 941-994), the player's ship with its pilot waving
(graphics 34 and 35, in the player's palette so that it wears the colours
the player chose), the falling confetti behind it (background 66) and the
fairground it walks over (background 67).

Each folk figure is drawn whole on one canvas per frame, in layers (head and
arms, legs, and what it holds up), and the sprite parts are the layers cut
where the scene places them: head and arms 32 x 32 at (0, 0), legs 32 x 16
at (0, 32), the held thing 16 x 32 at (24, -14). Four frames: a step and a
bounce, the free arm waving. The figures of one planet family share a
palette: warm folk 941-955, jungle folk 956-967, sea and sky folk 968-982,
robots 983-986, performers 987-994.

The confetti is four pictures of one field of flakes, each flake a quarter
turn further on in the next: the scene shows one quadrant (256 x 128) at a
time, so the flakes twirl while the layer scrolls.

Run by hand (python3 tools/gfx/author_carnival.py) after changing a shape
or a colour; it rewrites its own files only; the manifest lines are kept by
hand."""
import math
import random
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from artkit import Grid, run, write_background, write_graphic, write_palette  # noqa: E402

BY = "Drawn by tools/gfx/author_carnival.py."

# Legend shared by the folk palettes: the same places, other colours.
#  o outline  a b c body (shade, base, light)  d e f clothes (shade, base, light)
#  w eye white  k pupil and mouth  p q r held thing (shade, base, light)
#  s t accents  h highlight
LEGEND = "oabcdefwkpqrsth"

FAMILIES = {
    # name: (palette id, code name, colours in LEGEND order)
    "warm": (12, "palCarnivalWarm", ["#3a1e1a", "#a8502c", "#d87c3a", "#f0a860", "#1e6a6e", "#2e9a94",
                                      "#6cc8b8", "#f8f0e0", "#281414", "#b83860", "#e8607a", "#f8a0b0",
                                      "#f0d060", "#7a4ab0", "#fff8d8"]),
    "jungle": (13, "palCarnivalJungle", ["#14301e", "#2e7a3a", "#4eac48", "#94d866", "#b07a1c", "#e0b030",
                                          "#f8e070", "#f0f8e8", "#101c14", "#2a5ab0", "#4a8ae8", "#98c8f8",
                                          "#e86a3a", "#c04890", "#f8ffd8"]),
    "sea": (14, "palCarnivalSea", ["#1c1840", "#3a4aa0", "#5a7ad8", "#98b8f0", "#a83a48", "#e0645a",
                                    "#f8a088", "#f0f0f8", "#141028", "#d0a020", "#f0d040", "#f8f0a0",
                                    "#40c0b0", "#9a5ad0", "#ffffff"]),
    "robots": (15, "palCarnivalRobots", ["#1a2028", "#5a6478", "#8a96a8", "#c0cad8", "#304058", "#486890",
                                          "#7aa0c8", "#e8f8ff", "#10141c", "#c83a3a", "#f0c040", "#fff0a0",
                                          "#40e0d0", "#a0fff0", "#ffffff"]),
    "show": (236, "palCarnivalShow", ["#3a1830", "#c05890", "#e888b8", "#f8c0d8", "#6a3a98", "#9a62c8",
                                      "#c8a0f0", "#fff8f8", "#201018", "#d0a030", "#f8d050", "#fff0a0",
                                      "#40b8e0", "#e85050", "#ffffff"]),
}


def palette(name):
    pid, ident, colours = FAMILIES[name]
    write_palette(f"carnival_{name}", pid, ident,
                  f"The carnival crowd: the {name} family (background of the closing scene).\n{BY}",
                  [(".", "#ff00ff")] + list(zip(LEGEND, colours)))


# ---------------------------------------------------------------- the folk

W, H = 48, 64      # the canvas of one figure frame
OX, OY = 8, 16     # where the figure's (0, 0) lies on it
BOUNCE = [0, 1, 0, 1]
STEP = [0, 1, 0, -1]
WAVE = [-3, 0, 3, 0]


def new_layers():
    return {"top": Grid(W, H), "legs": Grid(W, H), "item": Grid(W, H)}


def cut(g, x, y, w, h):
    rows = g.rows()
    return [row[OX + x:OX + x + w] for row in rows[OY + y:OY + y + h]]


def shaded_disc(g, cx, cy, r, shade, base, light):
    g.disc(cx, cy, r, shade)
    g.disc(cx - 0.6, cy - 0.6, r - 0.8, base)
    g.disc(cx - r * 0.35, cy - r * 0.4, max(r * 0.35, 1.0), light)


def face(g, cx, cy, spread, blink=False):
    for sx in (-spread, spread):
        if blink:
            g.hline(int(cx + sx - 1), int(cx + sx), int(cy), "k")
        else:
            g.rect(int(cx + sx - 1), int(cy - 1), 2, 3, "w")
            g.put(int(cx + sx) - (0 if sx < 0 else 1), int(cy), "k")
            g.put(int(cx + sx) - (0 if sx < 0 else 1), int(cy + 1), "k")
    g.hline(int(cx - 1), int(cx + 1), int(cy + 4), "k")
    g.put(int(cx - 2), int(cy + 3), "k")
    g.put(int(cx + 2), int(cy + 3), "k")


def ears(g, kind, cx, top, r):
    if kind == "pointy":
        for s in (-1, 1):
            g.poly([(cx + s * (r - 4), top + 4), (cx + s * (r + 1), top - 4), (cx + s * (r - 1), top + 7)], "b")
    elif kind == "round":
        for s in (-1, 1):
            shaded_disc(g, cx + s * (r - 1), top + 2, 3.2, "a", "b", "c")
    elif kind == "antenna":
        for s in (-1, 1):
            g.vline(int(cx + s * 4), top - 5, top + 1, "a")
            g.disc(cx + s * 4 + 0.5, top - 5.5, 1.6, "s")
    elif kind == "fins":
        for s in (-1, 1):
            g.poly([(cx + s * (r - 1), top + 5), (cx + s * (r + 4), top + 2), (cx + s * (r + 3), top + 10)], "t")
    elif kind == "crest":
        g.poly([(cx - 2, top + 1), (cx, top - 6), (cx + 3, top - 3), (cx + 2, top + 2)], "s")


def held(g, kind, frame, hx, hy):
    """The thing held up in the right hand, the hand at (hx, hy)."""
    top = hy - 26
    if kind == "balloon":
        sway = [0, 1, 0, -1][frame]
        for y in range(top + 10, hy):
            g.put(hx + (sway if y < top + 16 else 0), y, "k")
        shaded_disc(g, hx + sway + 0.5, top + 5.5, 5.5, "p", "q", "r")
        g.put(hx + sway, top + 11, "p")
    elif kind == "flag":
        g.vline(hx, top, hy, "o")
        flap = [0, 1, 2, 1][frame]
        g.poly([(hx + 1, top), (hx + 1 + 9, top + 2 + flap), (hx + 1, top + 7)], "q")
        g.poly([(hx + 1, top + 4), (hx + 1 + 9, top + 2 + flap), (hx + 1, top + 7)], "p")
        g.put(hx + 2, top + 1, "r")
    elif kind == "pinwheel":
        g.vline(hx, top + 6, hy, "o")
        cx, cy = hx + 0.5, top + 5.5
        for k in range(4):
            a = math.radians(frame * 22.5 + k * 90)
            tip = (cx + 6 * math.cos(a), cy + 6 * math.sin(a))
            side = (cx + 4 * math.cos(a + 0.9), cy + 4 * math.sin(a + 0.9))
            g.poly([(cx, cy), tip, side], "qrpq"[k])
        g.put(hx, top + 5, "s")
    elif kind == "lantern":
        g.vline(hx, top + 2, hy, "o")
        g.hline(hx - 4, hx, top + 2, "o")
        glow = "r" if frame % 2 == 0 else "q"
        g.round_rect(hx - 8, top + 3, 8, 10, 2, "p")
        g.rect(hx - 7, top + 5, 6, 6, glow)
        g.hline(hx - 7, hx - 2, top + 3, "o")
        g.hline(hx - 7, hx - 2, top + 12, "o")
    elif kind == "streamer":
        g.vline(hx, top + 10, hy, "o")
        for i in range(14):
            y = top + 10 - i // 2
            x = hx + int(round(3 * math.sin(i * 0.6 + frame * 1.6)))
            g.put(x, y - i // 2, "q" if i % 4 < 2 else "s")
            g.put(x + 1, y - i // 2, "r" if i % 4 < 2 else "t")


FOLK = [
    # family, body (rx, ry), head r, ears, clothes, held, skin swap (legend mapping)
    ("warm", (8, 8), 7, "pointy", "vest", "balloon"),
    ("warm", (9, 7), 7, "round", "scarf", "flag"),
    ("warm", (7, 9), 6, "round", "vest", "pinwheel"),
    ("warm", (8, 8), 7, "pointy", "dress", "lantern"),
    ("warm", (9, 8), 8, "round", "scarf", "streamer"),
    ("jungle", (8, 7), 8, "none", "vest", "flag"),
    ("jungle", (7, 9), 6, "crest", "scarf", "balloon"),
    ("jungle", (9, 8), 7, "none", "dress", "streamer"),
    ("jungle", (8, 8), 7, "crest", "vest", "pinwheel"),
    ("sea", (8, 8), 7, "fins", "scarf", "lantern"),
    ("sea", (7, 9), 6, "antenna", "vest", "balloon"),
    ("sea", (9, 7), 8, "fins", "dress", "flag"),
    ("sea", (8, 8), 7, "antenna", "scarf", "pinwheel"),
    ("sea", (8, 9), 7, "crest", "vest", "streamer"),
]


def folk(spec, frame):
    family, (brx, bry), hr, ear, clothes, thing = spec
    L = new_layers()
    t, legs, item = L["top"], L["legs"], L["item"]
    b = BOUNCE[frame]
    cx = OX + 16
    # legs: two stubby legs stepping
    for s, step in ((-1, STEP[frame]), (1, -STEP[frame])):
        x = cx + s * 4 - 2
        legs.round_rect(x, OY + 31 + min(step, 0), 5, 10 - abs(step) + b, 2, "d")
        legs.rect(x - (1 if s < 0 else 0), OY + 40 + b - max(step, 0), 6, 3, "a")
        legs.hline(x - (1 if s < 0 else 0), x + 4 + (0 if s < 0 else 1), OY + 42 + b - max(step, 0), "o")
    legs.outline("o")
    # body
    by = OY + 22 + b
    shaded_disc(t, cx, by, max(brx, bry), "a", "b", "c")
    if clothes == "vest":
        t.rect(cx - brx + 1, by - 2, 2 * brx - 1, bry + 3, "e")
        t.rect(cx - 1, by - 2, 2, bry + 3, "b")
        t.vline(cx - brx + 1, by - 2, by + bry, "d")
    elif clothes == "scarf":
        t.rect(cx - brx + 2, by - bry + 2, 2 * brx - 3, 3, "e")
        t.rect(cx + 2, by - bry + 4, 3, 6, "f")
        t.rect(cx + 2, by - bry + 8, 3, 2, "d")
    else:
        t.poly([(cx - brx + 1, by + bry), (cx - 4, by - 3), (cx + 4, by - 3), (cx + brx, by + bry)], "e")
        t.hline(cx - brx + 1, cx + brx - 1, by + bry - 1, "d")
        t.hline(cx - 3, cx + 3, by - 3, "f")
    # head
    hy = OY + 8 + b
    ears(t, ear, cx, hy - hr + 1, hr)
    shaded_disc(t, cx, hy, hr, "a", "b", "c")
    face(t, cx + 0.5, hy, 3, blink=(frame == 3 and thing in ("flag", "lantern")))
    t.put(cx - 5, hy + 2, "s")
    t.put(cx + 5, hy + 2, "s")
    # arms: the left one waving, the right one up holding the thing
    ly = by - 2 + WAVE[frame]
    t.poly([(cx - brx, by - 2), (cx - brx - 6, ly - 4), (cx - brx - 4, ly - 6), (cx - brx + 2, by - 4)], "b")
    shaded_disc(t, cx - brx - 5.5, ly - 5.5, 2.2, "a", "b", "c")
    hx, hand_y = cx + brx + 3, OY + 16 + b
    t.poly([(cx + brx - 2, by - 4), (hx, hand_y + 1), (hx + 2, hand_y), (cx + brx, by - 1)], "b")
    t.outline("o")
    held(item, thing, frame, hx, hand_y - 1)
    item.outline("o")
    shaded_disc(t, hx + 0.5, hand_y + 0.5, 2.2, "a", "b", "c")
    t.outline("o")
    return cut(t, 0, 0, 32, 32), cut(legs, 0, 32, 32, 16), cut(item, 24, -14, 16, 32)


def robot(kind, frame):
    L = new_layers()
    t, legs = L["top"], L["legs"]
    cx = OX + 16
    b = BOUNCE[frame]
    if kind == 0:
        # a tall service robot with a screen face and a flashing lamp
        t.round_rect(cx - 9, OY + 4 + b, 18, 14, 3, "b")
        t.rect(cx - 6, OY + 7 + b, 12, 8, "d")
        t.rect(cx - 4, OY + 9 + b, 2, 2, "s")
        t.rect(cx + 2, OY + 9 + b, 2, 2, "s")
        t.hline(cx - 3, cx + 2, OY + 13 + b, "t")
        t.vline(cx, OY - 1 + b, OY + 3 + b, "a")
        t.disc(cx + 0.5, OY - 1.5 + b, 2, "q" if frame % 2 else "r")
        t.round_rect(cx - 10, OY + 19 + b, 20, 13 - b, 3, "c")
        t.rect(cx - 7, OY + 22 + b, 14, 5, "e")
        for i in range(3):
            t.put(cx - 5 + 5 * i, OY + 24 + b, "s" if (i + frame) % 3 == 0 else "f")
        wave = WAVE[frame]
        t.rect(cx - 15, OY + 18 + b + wave, 5, 3, "a")
        t.rect(cx + 10, OY + 18 + b - wave, 5, 3, "a")
        t.outline("o")
        legs.rect(cx - 8, OY + 32, 16, 4, "a")
        legs.round_rect(cx - 11, OY + 36, 22, 7, 3, "d")
        for i in range(5):
            legs.put(cx - 9 + 4 * i + frame % 4 // 2, OY + 39, "b")
        legs.outline("o")
    else:
        # a round drum robot beating time
        shaded_disc(t, cx, OY + 18 + b, 11, "a", "b", "c")
        t.rect(cx - 7, OY + 11 + b, 14, 7, "d")
        t.disc(cx - 3, OY + 14.5 + b, 2, "s")
        t.disc(cx + 4, OY + 14.5 + b, 2, "s")
        t.round_rect(cx - 6, OY + 21 + b, 12, 8, 2, "q")
        t.hline(cx - 6, cx + 5, OY + 23 + b, "r")
        stick = [-4, 0, -4, 0][frame]
        t.vline(cx - 9, OY + 14 + b + stick, OY + 21 + b, "e")
        t.vline(cx + 9, OY + 14 + b - stick - 4, OY + 21 + b, "e")
        t.outline("o")
        legs.rect(cx - 7, OY + 32, 4, 6 + b, "a")
        legs.rect(cx + 3, OY + 32, 4, 6 - b, "a")
        legs.round_rect(cx - 9, OY + 37 + b, 7, 4, 1, "d")
        legs.round_rect(cx + 2, OY + 37 - b, 7, 4, 1, "d")
        legs.outline("o")
    return cut(t, 0, 0, 32, 32), cut(legs, 0, 32, 32, 16)


def performer(kind, frame):
    L = new_layers()
    t, legs = L["top"], L["legs"]
    cx = OX + 16
    b = BOUNCE[frame]
    hy = OY + 12 + b
    # body in a diamond-patched suit
    t.round_rect(cx - 7, OY + 17 + b, 14, 15 - b, 3, "e")
    for y in range(OY + 19 + b, OY + 31, 4):
        t.put(cx - 3, y, "b")
        t.put(cx + 2, y + 2, "b")
    t.hline(cx - 6, cx + 5, OY + 17 + b, "f")
    shaded_disc(t, cx, hy, 6, "a", "b", "c")
    face(t, cx + 0.5, hy - 1, 2.5)
    t.disc(cx + 0.5, hy + 1.5, 1.3, "t")  # a round red nose
    if kind == 0:
        # juggler: three balls over the head
        for i in range(3):
            a = math.radians(frame * 30 + i * 120)
            t.disc(cx + 0.5 + 8 * math.cos(a), OY + 1 + 3 * math.sin(a), 1.8, "qst"[i])
        t.poly([(cx - 7, OY + 19 + b), (cx - 10, OY + 8), (cx - 8, OY + 7), (cx - 5, OY + 18 + b)], "b")
        t.poly([(cx + 7, OY + 19 + b), (cx + 10, OY + 8), (cx + 8, OY + 7), (cx + 5, OY + 18 + b)], "b")
        t.poly([(cx - 6, hy - 5), (cx, hy - 12), (cx + 6, hy - 5)], "s")
        t.put(cx, hy - 13, "r")
    elif kind == 1:
        # acrobat with a hoop spinning on one arm
        t.poly([(cx + 6, OY + 19 + b), (cx + 12, OY + 12 + b), (cx + 13, OY + 14 + b), (cx + 7, OY + 21 + b)], "b")
        rx = [6, 3, 6, 3][frame]
        t.ring(cx + 12.5, OY + 12.5 + b, rx - 1, rx, "q")
        t.rect(cx - 8, OY + 20 + b, 3, 6, "b")
        t.poly([(cx - 7, hy - 4), (cx - 2, hy - 9), (cx + 7, hy - 5)], "f")
    elif kind == 2:
        # stilt-walker with bunting across the chest and a tall hat
        t.rect(cx - 4, hy - 12, 8, 6, "d")
        t.hline(cx - 6, cx + 5, hy - 6, "d")
        t.hline(cx - 3, cx + 2, hy - 8, "q")
        for i in range(5):
            t.poly([(cx - 6 + 3 * i, OY + 20 + b), (cx - 3 + 3 * i, OY + 20 + b), (cx - 5 + 3 * i, OY + 23 + b)],
                   "qst"[i % 3])
        wave = WAVE[frame]
        t.rect(cx - 12, OY + 19 + b + wave, 5, 3, "b")
        t.rect(cx + 7, OY + 19 + b - wave, 5, 3, "b")
    else:
        # trumpeter
        t.poly([(cx + 3, hy + 3), (cx + 13, hy - 1), (cx + 13, hy + 6), (cx + 3, hy + 5)], "q")
        t.disc(cx + 13, hy + 2.5, 3.2 + (frame % 2) * 0.6, "r")
        t.rect(cx - 9, OY + 20 + b, 3, 6, "b")
        t.poly([(cx - 6, hy - 4), (cx, hy - 10), (cx + 6, hy - 4)], "f")
        if frame % 2 == 0:
            t.put(cx + 17, hy - 2, "r")
            t.put(cx + 18, hy + 5, "r")
    t.outline("o")
    for s, step in ((-1, STEP[frame]), (1, -STEP[frame])):
        x = cx + s * 4 - 2
        legs.rect(x, OY + 32, 4, 8 + b - abs(step), "d")
        legs.round_rect(x - 1, OY + 39 + b - max(step, 0), 6, 3, 1, "a")
    legs.outline("o")
    return cut(t, 0, 0, 32, 32), cut(legs, 0, 32, 32, 16)


def write_parts(first_id, family, frames_parts, names, what):
    sizes = ["32x32", "32x16", "16x32"]
    for p, name in enumerate(names):
        write_graphic(f"carnival_{name}", first_id + p, sizes[p], f"carnival_{family}",
                      [("", fp[p]) for fp in frames_parts], f"The carnival: {what}, {['head and arms', 'legs', 'what it holds up'][p]}.\n{BY}")


def crowd():
    gid = 941
    for i, spec in enumerate(FOLK):
        frames = [folk(spec, f) for f in range(4)]
        write_parts(gid, spec[0], frames, [f"folk{i}_top", f"folk{i}_legs", f"folk{i}_held"],
                    f"{spec[0]} folk {i} with a {spec[5]}")
        gid += 3
    for k in range(2):
        frames = [robot(k, f) for f in range(4)]
        write_parts(gid, "robots", frames, [f"robot{k}_top", f"robot{k}_legs"], f"robot {k}")
        gid += 2
    for k in range(4):
        frames = [performer(k, f) for f in range(4)]
        write_parts(gid, "show", frames, [f"performer{k}_top", f"performer{k}_legs"], f"performer {k}")
        gid += 2
    assert gid == 995, gid


# ---------------------------------------------------------------- the ship

# The player's palette's places (palettes/player.pal): o outline, M m metal,
# b d jacket (the colour the player chooses), B glass, S s skin, h hair,
# Y y flame.
def ship(frame):
    g = Grid(64, 32)
    bob = 0
    # hull
    g.poly([(10, 18), (16, 12), (50, 12), (62, 18), (55, 25), (14, 25)], "M")
    g.poly([(12, 22), (57, 22), (55, 25), (14, 25)], "m")
    g.hline(11, 59, 19, "b")
    g.hline(11, 59, 20, "d")
    # canopy with the pilot
    g.disc(33, 12, 8, "B")
    g.rect(24, 12, 18, 2, "B")
    g.disc(33, 10, 3.6, "S")
    g.rect(30, 6, 7, 2, "h")
    g.put(32, 10, "o")
    g.put(35, 10, "o")
    g.hline(32, 35, 12, "s")
    wave = [0, -2, 0, 2][frame]
    g.vline(40, 3 + wave, 9, "S")
    g.rect(39, 2 + wave, 3, 2, "S")
    # engine and flame
    g.rect(7, 15, 5, 8, "m")
    flame = [5, 7, 4, 6][frame]
    g.poly([(7, 16), (7 - flame, 19.5), (7, 23)], "Y")
    g.poly([(7, 18), (7 - flame // 2, 19.5), (7, 21)], "y")
    # bunting under the hull
    for i in range(6):
        x = 14 + 7 * i
        g.poly([(x, 26), (x + 4, 26), (x + 2, 29 + (i + frame) % 2)], "bY"[i % 2])
    g.outline("o")
    rows = g.rows()
    return [r[:32] for r in rows], [r[32:] for r in rows]


def ship_art():
    frames = [ship(f) for f in range(4)]
    for p, gid in enumerate((34, 35)):
        write_graphic(f"carnival_ship_{'rear' if p == 0 else 'front'}", gid, "32x32", "player",
                      [("", fr[p]) for fr in frames],
                      f"The carnival: the player's ship in the parade, its {'rear' if p == 0 else 'front'} half, "
                      f"in the player's palette.\n{BY}")


# ---------------------------------------------------------------- backgrounds

def write_bg(name, bid, comment, pal, bank, first, grid):
    write_background(name, bid, f"{comment}\n{BY}", grid, pal, bank, first, tilerle=0)


CONFETTI = [(".", "#70b0e8"), ("a", "#f87898"), ("A", "#b84870"), ("b", "#f8d860"), ("B", "#c09830"),
            ("c", "#70e0e8"), ("C", "#38a0b0"), ("d", "#c8a0f8"), ("D", "#8868c0"), ("e", "#ffffff"),
            ("f", "#a0f0a0"), ("F", "#58a868")]


def confetti():
    write_palette("carnival_confetti", 239, "palCarnivalConfetti",
                  f"The carnival's confetti (background bank 4); colour 0 is the sky behind it.\n{BY}", CONFETTI)
    rnd = random.Random(66)
    g = Grid(512, 256)
    flakes = []
    for ty in range(16):
        for tx in range(32):
            if rnd.random() < 0.22:
                flakes.append((tx * 8 + rnd.randrange(0, 5), ty * 8 + rnd.randrange(0, 5), rnd.randrange(5),
                               rnd.randrange(4)))
    shapes = [["xxx", "xxx"], ["xx", "xx"], [".x.", "xxx", ".x."], ["x", "x"]]
    for q in range(4):
        qx, qy = (q & 1) * 256, (q >> 1) * 128
        for x, y, colour, phase in flakes:
            turn = (phase + q) % 4
            ink = "abcdf"[colour]
            ink = ink if turn < 2 else ink.upper() if ink != "e" else "e"
            shape = shapes[turn]
            for dy, row in enumerate(shape):
                for dx, ch in enumerate(row):
                    if ch == "x":
                        g.put(qx + x + dx, qy + y + dy, ink)
    write_bg("carnival_confetti", 66, "The carnival: confetti falling; four quadrants, each flake a quarter turn on.",
             "carnival_confetti", 4, 32, g)


GROUND = [(".", "#000000"), ("g", "#4a8a58"), ("G", "#6aaa6a"), ("l", "#9ad08a"), ("p", "#b89a78"),
          ("P", "#d0b490"), ("q", "#987a60"), ("t", "#e8d8e0"), ("T", "#d88aa8"), ("u", "#b8687f"),
          ("k", "#5a4a60"), ("y", "#e8d070"), ("f", "#8ab0d8"), ("F", "#6a8ab8"), ("s", "#3a6a48")]


def ground():
    write_palette("carnival_ground", 271, "palCarnivalGround",
                  f"The carnival's fairground (background bank 5).\n{BY}", GROUND)
    g = Grid(512, 256)
    horizon = 128
    # striped tents far off, every 128 pixels
    for base in range(0, 512, 128):
        for cx, w, h in ((base + 30, 40, 26), (base + 92, 28, 18)):
            top = horizon - h
            for y in range(top, horizon):
                half = int((y - top) / h * w / 2) + 1
                for x in range(cx - half, cx + half):
                    stripe = ((x - cx) // 4) % 2
                    g.put(x % 512, y, "t" if stripe else "T")
            g.vline(cx, top - 6, top, "k")
            g.poly([(cx + 1, top - 6), (cx + 6, top - 4), (cx + 1, top - 2)], "y")
        # bunting strung between the poles
        for x in range(base, base + 128):
            sag = int(4 * math.sin((x - base) / 128 * math.pi))
            y = horizon - 34 + sag
            g.put(x % 512, y, "k")
            if (x - base) % 8 == 2:
                g.poly([(x, y + 1), (x + 4, y + 1), (x + 2, y + 4)], "fTy"[((x - base) // 8) % 3])
    # the grass with a lit top edge, then the trodden fairground: soft bands
    # of earth with pebbles, repeating every 64 pixels
    rnd = random.Random(67)
    pebbles = [(rnd.randrange(64), rnd.randrange(horizon + 16, 254)) for _ in range(40)]
    for x in range(512):
        g.put(x, horizon, "l")
        g.put(x, horizon + 1, "G")
        for y in range(horizon + 2, horizon + 10):
            g.put(x, y, "G" if (x // 2 + y) % 7 else "g")
        for y in range(horizon + 10, horizon + 13):
            g.put(x, y, "s" if (x + y) % 3 == 0 else "g")
        for y in range(horizon + 13, 256):
            band = ((y - horizon) // 12 + (x // 64)) % 3
            g.put(x, y, "P" if band == 0 and (y - horizon) % 12 < 5 else "p")
    for base in range(0, 512, 64):
        for px, py in pebbles:
            g.put(base + px, py, "q")
            g.put(base + px + 1, py, "q")
            g.put(base + px, py - 1, "P")
    write_bg("carnival_ground", 67, "The carnival: the fairground under the parade, tents and bunting far off.",
             "carnival_ground", 5, 0, g)


def main():
    for name in FAMILIES:
        palette(name)
    crowd()
    ship_art()
    confetti()
    ground()


if __name__ == "__main__":
    run(main)
