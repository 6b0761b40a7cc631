#!/usr/bin/env python3
"""Draws what the player rides and hides in into text pixel grids under
content/gfx/sprites, and their palettes under content/gfx/palettes:

- the crate (graphic 10, 32 x 32, 50 frames, in the player's palette so the
  occupant's boots and trousers wear the player's colours): 0-6 resting by
  tilt (3 level), 7-25 the player dropping in and the lid flaps closing,
  26-27 occupied (eyes at the hand hole, a blink), 28-29 ducked down flat,
  30-36 walking on the player's feet, 37-45 the occupied, walking and ducked
  crate seen through an x-ray, 46-49 an idle crate seen through by contents;
- the rideable leaf (706, 64 x 32, 19 frames, palette leaf): 0-8 floating
  by drawn pose -3..5, 9-17 the same ridden, its tips curled and spraying,
  18 the wreck;
- the spin trap (314, 32 x 32, 8 spinning frames) and its chain link (315,
  16 x 16, 8 frames), palette spintrap: a steel cap to stand on over a drum
  of red teeth;
- the x-ray machine (301, 64 x 64, palette machine, shared by the other
  machines and robots): a console with a screen on one half, a scanning arch
  on the half it faces.

Shapes are drawn with the primitives of author_pda.py, outlined in the
darkest tone of their own ramp, light from the top left. Run once by hand
(/usr/bin/python3 tools/gfx/author_rides.py); it rewrites only its own files,
which are the sources from then on. The build does not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, write_graphic, write_palette  # noqa: E402

# ---------------------------------------------------------------- the crate
# The player's palette (palette 0): o outline, Y y h H wood light to dark,
# M m n metal, B x-ray glow, W white, S s skin, b d trousers (the player's
# colour), h H boots.

CW, CH = 28, 21  # the crate's body


def crate_face(slot=True, eyes=None, xray=False):
    """The crate's front, CW x CH: a frame of rails and stiles, three boards
    between with a diagonal brace, metal corners, a hand hole; eyes 'open'
    or 'shut' at the hole. Seen through an x-ray the wood turns to glass."""
    g = Grid(CW, CH)
    wood, light, shade, dark = ("y", "Y", "h", "H") if not xray else ("n", "B", "n", "o")
    g.rect(0, 0, CW, CH, wood)
    if not xray:
        for y in (6, 10, 14):  # board seams
            g.hline(3, CW - 4, y, shade)
        for x, y0 in ((3, 3), (CW - 4, 3)):  # stiles
            g.vline(x, y0, CH - 4, shade)
        # the brace, bottom left to top right
        for i in range(CW - 8):
            x = 4 + i
            y = CH - 5 - (i * (CH - 9)) // (CW - 9)
            g.put(x, y, light)
            g.put(x, y + 1, wood)
            g.put(x, y + 2, shade)
    # rails and stiles, lit from the top left
    g.hline(0, CW - 1, 0, light)
    g.hline(0, CW - 1, 1, light if not xray else wood)
    g.hline(0, CW - 1, 2, shade)
    g.hline(0, CW - 1, CH - 3, light if not xray else wood)
    g.hline(0, CW - 1, CH - 2, wood)
    g.hline(0, CW - 1, CH - 1, shade)
    g.vline(0, 0, CH - 1, light)
    g.vline(1, 0, CH - 1, wood)
    g.vline(2, 3, CH - 4, shade)
    g.vline(CW - 2, 0, CH - 1, shade)
    g.vline(CW - 1, 0, CH - 1, dark)
    if xray:
        # the glass: a cool glow with a scan line or two
        g.rect(3, 3, CW - 6, CH - 6, "B")
        g.hline(3, CW - 4, 8, "W")
        g.hline(3, CW - 4, 13, "B")
    # metal corners
    for cx, cy in ((0, 0), (CW - 3, 0), (0, CH - 3), (CW - 3, CH - 3)):
        g.rect(cx, cy, 3, 3, "m")
        g.put(cx, cy, "M")
        g.put(cx + 1, cy + 1, "M" if cy == 0 else "n")
        g.put(cx + 2, cy + 2, "n")
    if slot:
        g.rect(10, 4, 8, 2, dark if not xray else "n")
        g.hline(10, 17, 3, shade if not xray else "n")
        if eyes == "open":
            for x in (11, 15):
                g.rect(x, 4, 2, 2, "W")
                g.put(x + 1, 5, "o")
        elif eyes == "shut":
            g.hline(11, 12, 5, "S")
            g.hline(15, 16, 5, "S")
    return g


def outline_all(g):
    g.outline("o")
    return g


def crate_on(g, face, x, y):
    g.stamp(face.rows(), x, y)


def rotated(face, angle_deg, pivot_src, pivot_dst, size=32):
    """The face turned by the angle (counter-clockwise for positive) around
    a point of its own, put at pivot_dst in a size x size frame."""
    g = Grid(size, size)
    a = math.radians(angle_deg)
    ca, sa = math.cos(a), math.sin(a)
    px, py = pivot_src
    qx, qy = pivot_dst
    for y in range(size):
        for x in range(size):
            dx, dy = x + 0.5 - qx, y + 0.5 - qy
            # inverse turn: screen y grows downwards
            sx = ca * dx - sa * dy + px
            sy = sa * dx + ca * dy + py
            ix, iy = math.floor(sx), math.floor(sy)
            if 0 <= ix < face.w and 0 <= iy < face.h:
                g.put(x, y, face.px[iy][ix])
    return g


CRATE_OFS = [6, 0, 3, 0, 2, 0, 0]  # how far the game draws each tilt's frame lower
TILT_ANGLE = {0: -30, 1: -21, 2: -9, 3: 0, 4: 9, 5: 21, 6: 30}
TILT_DROP = {0: 0, 1: 2, 2: 4, 3: 7}  # the slope under the centre is lower than the uphill corner


def crate_tilt(t):
    face = crate_face()
    if t == 3:
        g = Grid(32, 32)
        crate_on(g, face, 1, 10)
        return outline_all(g)
    # turned about its bottom middle, which sits on the slope under it
    k = abs(t - 3)
    row = 31 - CRATE_OFS[t] + TILT_DROP[k]
    g = rotated(face, TILT_ANGLE[t], (CW / 2, CH), (15, min(row, 31)))
    return outline_all(g)


def occupant_feet(g, x, y, stance):
    """The player's boots and trouser cuffs under a raised crate: stance
    'stand', 'left' or 'right' (that foot forward) or 'lift' (one up)."""
    left, right = {"stand": (9, 18), "left": (7, 19), "right": (10, 16), "lift": (9, 18),
                   "lift2": (9, 18)}[stance]
    for i, fx in enumerate((left, right)):
        up = 1 if (stance == "lift" and i == 1) or (stance == "lift2" and i == 0) else 0
        g.rect(x + fx, y - up, 3, 2, "b")
        g.put(x + fx, y - up + 1, "d")
        g.rect(x + fx - 1, y + 2 - up, 5, 2, "h")
        g.hline(x + fx - 1, x + fx + 3, y + 3 - up, "H")
        g.put(x + fx - 1, y + 2 - up, "H")


def crate_raised(eyes, stance, xray=False, rise=4, inside=False):
    g = Grid(32, 32)
    occupant_feet(g, 1, 31 - rise, stance)
    face = crate_face(eyes=None if xray else eyes, xray=xray)
    if xray and inside:
        crouched_figure(face)
    crate_on(g, face, 1, 10 - rise)
    return outline_all(g)


def crouched_figure(face, flat=False):
    """The occupant seen through the glass: a curled-up skeleton of light
    lines with a round head."""
    top = 5 if not flat else 9
    face.disc(18, top + 3, 3.2, "W")
    face.disc(18, top + 3, 1.6, "B")
    face.put(19, top + 3, "o")
    face.vline(15, top + 3, top + 9, "W")   # spine
    face.hline(15, 20, top + 6, "W")        # arm
    face.put(21, top + 5, "W")
    face.hline(9, 15, top + 9, "W")         # thigh
    face.vline(9, top + 9, min(top + 13, CH - 4), "W")
    for y in range(top + 4, top + 9, 2):    # ribs
        face.hline(13, 16, y, "W")


XRAY_CONTENTS = ["empty", "bones", "bottle", "spring"]


def crate_xray_contents(what):
    face = crate_face(slot=True, xray=True)
    if what == "bones":  # a fish's bones
        face.hline(6, 20, 11, "W")
        for x in range(8, 19, 3):
            face.put(x, 9, "W")
            face.put(x + 1, 10, "W")
            face.put(x, 13, "W")
            face.put(x + 1, 12, "W")
        face.poly([(20, 11), (24, 7), (24, 15)], "W")
        face.disc(6.5, 11.5, 2, "W")
        face.put(6, 11, "o")
    elif what == "bottle":
        face.rect(9, 9, 10, 6, "W")
        face.rect(19, 10, 3, 4, "W")
        face.rect(22, 11, 2, 2, "M")
        face.hline(10, 17, 10, "B")
    elif what == "spring":
        for i, x in enumerate(range(6, 22, 3)):
            face.vline(x, 8, 15, "W")
            face.put(x + 1, 8 if i % 2 else 15, "W")
        face.hline(5, 22, 16, "M")
    else:  # a few cobwebs in an empty box
        face.hline(4, 8, 4, "W")
        face.vline(4, 4, 8, "W")
        face.put(5, 5, "W")
        face.put(6, 6, "W")
    g = Grid(32, 32)
    crate_on(g, face, 1, 10)
    return outline_all(g)


FLAPS_OPEN = [1.0, 1.0, 1.0, 1.0, 1.0, 0.85, 0.6, 0.35, 0.15, 0.0]  # steps 0-9, then shut
SINKING = [0, 3, 6, 9, 12, 16, 20]  # how far the occupant's head has gone down, steps 0-6


def crate_climbing_in(step):
    """Frames 7-25: the player's head and raised hands going down through
    the open flaps (steps 0-6), the flaps swinging shut (5-9), a squash and a
    wobble (10-15) and the crate getting up onto the player's feet (16-18)."""
    g = Grid(32, 32)
    if step < len(FLAPS_OPEN):
        crate_on(g, crate_face(slot=False), 1, 10)
        g.rect(4, 10, 22, 3, "H")  # the open top, dark inside
        if step < len(SINKING):
            y = 1 + SINKING[step]
            g.disc(15.5, y + 4.5, 4.5, "h")
            g.hline(13, 18, y + 1, "H")
            for hx, hy in ((8, y - 2), (22, y)):  # raised hands
                g.rect(hx, hy, 2, 3, "S")
                g.put(hx, hy + 2, "s")
            # what has gone below the rim is inside
            g.stamp(crate_face(slot=False).rows()[3:], 1, 13)
        for side in (-1, 1):
            hinge = 1 if side < 0 else 28
            a = math.radians(100 * FLAPS_OPEN[step])
            for i in range(11):
                fx = hinge - side * round(i * math.cos(a))
                fy = 10 - round(i * math.sin(a))
                g.put(fx, fy, "Y")
                g.put(fx - side, fy, "y")
        return outline_all(g)
    k = step - len(FLAPS_OPEN)
    shapes = [  # the crate's top row, its height, a lean in degrees
        (12, 19, 0), (11, 20, 0), (10, 21, 5), (10, 21, -4), (10, 21, 2), (10, 21, 0), (8, 21, 0), (7, 21, 0),
        (6, 21, 0)]
    top, height, lean = shapes[k]
    face = crate_face(eyes="shut" if k < 6 else "open")
    if height != CH:  # squashed: boards taken out of the middle
        rows = face.rows()
        rows = rows[:7] + rows[7 + CH - height:]
        face = Grid(CW, height)
        face.stamp(rows, 0, 0)
    if top < 10:
        occupant_feet(g, 1, 31 - (10 - top), "stand")
    if lean:
        g.stamp(rotated(face, lean, (CW / 2, height), (15, top + height)).rows(), 0, 0)
    else:
        crate_on(g, face, 1, top)
    return outline_all(g)


def crate_frames():
    frames = []
    for t in range(7):
        frames.append((f"tilt {t}", crate_tilt(t).rows()))
    for step in range(19):
        frames.append((f"climbing in {step}", crate_climbing_in(step).rows()))
    frames.append(("occupied", crate_raised("open", "stand").rows()))
    frames.append(("occupied, blink", crate_raised("shut", "stand").rows()))
    ducked = Grid(32, 32)
    crate_on(ducked, crate_face(eyes="open"), 1, 10)
    frames.append(("ducked", outline_all(ducked).rows()))
    ducked = Grid(32, 32)
    crate_on(ducked, crate_face(eyes="shut"), 1, 10)
    frames.append(("ducked, blink", outline_all(ducked).rows()))
    walk = [("together", "stand", 4), ("left out", "left", 5), ("left down", "lift", 4), ("left planted", "left", 4),
            ("right out", "right", 5), ("right down", "lift2", 4), ("right planted", "right", 4)]
    for label, stance, rise in walk:
        frames.append((f"walking, {label}", crate_raised("open", stance, rise=rise).rows()))
    # seen through: occupied (37), walking (38-44), ducked (45)
    frames.append(("x-ray, occupied", crate_raised(None, "stand", xray=True, inside=True).rows()))
    for label, stance, rise in walk:
        frames.append((f"x-ray, walking {label}", crate_raised(None, stance, xray=True, rise=rise, inside=True).rows()))
    flat = crate_face(xray=True)
    crouched_figure(flat, flat=True)
    g = Grid(32, 32)
    crate_on(g, flat, 1, 10)
    frames.append(("x-ray, ducked", outline_all(g).rows()))
    for what in XRAY_CONTENTS:
        frames.append((f"x-ray, {what}", crate_xray_contents(what).rows()))
    assert len(frames) == 50, len(frames)
    return frames


# ---------------------------------------------------------------- the leaf

LEAF_PAL = [
    (".", "#ff00ff"),
    ("K", "#143218"),   # 1 outline
    ("g", "#246a2c"),   # 2 leaf shade
    ("G", "#3c9a3a"),   # 3 leaf
    ("L", "#6cc44a"),   # 4 leaf light
    ("l", "#b4e870"),   # 5 leaf shine
    ("v", "#d8f08c"),   # 6 vein
    ("s", "#5a3a1e"),   # 7 stem shade
    ("S", "#8c6234"),   # 8 stem
    ("w", "#f4fcff"),   # 9 spray
    ("b", "#9cd8f0"),   # 10 spray shade
    ("B", "#5aa0d0"),   # 11 spray deep
    ("r", "#6a5028"),   # 12 wreck shade
    ("R", "#a08040"),   # 13 wreck
    ("y", "#d8c070"),   # 14 wreck light
    ("k", "#2c2214"),   # 15 wreck outline
]

LEAF_ANGLE = {-3: -32, -2: -22, -1: -11, 0: 0, 1: 11, 2: 22, 3: 32, 4: 40, 5: 47}


def leaf_shape(curl=0, wrecked=False):
    """The leaf lying flat, 44 x 12, its top surface on row 5 (the riding
    surface): a long oval cupped at the tips, a midrib and veins, a stem at
    the back. curl raises the tips."""
    g = Grid(44, 12)
    for x in range(44):
        t = (x - 21.5) / 21.5
        half = 3.4 * math.sqrt(max(0.0, 1 - t ** 4))
        lift = round((1.5 + curl) * t ** 6)
        y0 = 6 - half * 0.55 - lift
        y1 = 6 + half * 0.75 - lift
        for y in range(math.floor(y0), math.ceil(y1)):
            g.put(x, y, "G")
        top = math.floor(y0)
        g.put(x, top, "L")
        if half > 1.5:
            g.put(x, top + 1, "l" if 8 < x < 36 and x % 7 != 3 else "L")
        g.put(x, math.ceil(y1) - 1, "g")
    # midrib and veins
    for x in range(4, 40):
        t = (x - 21.5) / 21.5
        lift = round((1.5 + 0 if not curl else 1.5 + curl) * t ** 6)
        if g.get(x, 6 - lift) != ".":
            g.put(x, 6 - lift, "v")
    for x in range(8, 38, 5):
        g.put(x + 1, 5, "v")
        if g.get(x + 2, 4) != ".":
            g.put(x + 2, 4, "v")
        g.put(x + 1, 7, "g")
    if wrecked:
        g.replace({"G": "R", "L": "y", "l": "y", "v": "y", "g": "r"})
        for x in (12, 13, 27, 28, 29):  # torn
            for y in range(12):
                if g.get(x, y) != "." and (x + y) % 3 == 0:
                    g.put(x, y, ".")
    return g


def leaf_frame(tilt, ridden=False, wrecked=False, spray_phase=0):
    shape = leaf_shape(curl=1 if ridden else 0, wrecked=wrecked)
    ink = "k" if wrecked else "K"
    out = Grid(64, 32)
    # turned about the middle of its top surface, which the game puts at
    # row 14 of the 64 x 32 picture
    angle = -LEAF_ANGLE[tilt] if not wrecked else 14
    t = rotated(shape, angle, (22, 5), (32, 14), size=64)
    for y in range(32):
        for x in range(64):
            if t.px[y][x] != ".":
                out.put(x, y, t.px[y][x])
    # the stem at the back end
    a = math.radians(-angle)
    ex, ey = 32 - 23 * math.cos(a), 14 + 23 * math.sin(a) + 1
    for i in range(4):
        out.put(round(ex - i), round(ey + i * 0.3), "S" if i < 3 else "s")
    if ridden and not wrecked:
        # spray thrown up under both ends
        for side in (-1, 1):
            cx = 32 + side * 18 * math.cos(a)
            cy = 14 - side * 18 * math.sin(a) + 4
            for i, (dx, dy, c) in enumerate(((0, 0, "w"), (side * 2, -1, "b"), (side * 4, -1, "w"),
                                             (side * 5, 1, "B"), (side * 3, 2, "b"), (side * 7, 0, "b"))):
                if (i + spray_phase) % 3 != 2:
                    out.put(round(cx + dx), round(cy + dy), c)
    out.outline(ink, over=set("GLlvgRry"))
    return out


def leaf_frames():
    frames = []
    for tilt in range(-3, 6):
        frames.append((f"floating, pose {tilt}", leaf_frame(tilt).rows()))
    for tilt in range(-3, 6):
        frames.append((f"ridden, pose {tilt}", leaf_frame(tilt, ridden=True, spray_phase=tilt).rows()))
    frames.append(("wreck", leaf_frame(0, wrecked=True).rows()))
    return frames


# ---------------------------------------------------------------- the spin trap

SPINTRAP_PAL = [
    (".", "#ff00ff"),
    ("K", "#1c1220"),   # 1 outline
    ("n", "#3c4058"),   # 2 steel shade
    ("m", "#6c7490"),   # 3 steel
    ("M", "#a8b4cc"),   # 4 steel light
    ("W", "#eef2fa"),   # 5 glint
    ("d", "#6c1418"),   # 6 teeth shade
    ("r", "#c02828"),   # 7 teeth
    ("R", "#f05a2c"),   # 8 teeth light
    ("o", "#ffb040"),   # 9 teeth edge, hot
    ("h", "#302634"),   # 10 drum, dark
    ("H", "#4c3c50"),   # 11 drum
    ("c", "#4a3a2a"),   # 12 chain shade
    ("C", "#7a6448"),   # 13 chain
    ("y", "#b89868"),   # 14 chain light
    ("e", "#2a1c14"),   # 15 chain outline
]


def trap_frame(f):
    """The trap standing on its pole: a flat steel cap (rows 0-9, ridden),
    a drum of teeth turning under it (eight frames make a turn of one tooth
    step), the pole's collar at the bottom."""
    g = Grid(32, 32)
    # drum: an oval seen from the side, teeth moving across it
    g.round_rect(6, 10, 20, 13, 3, "H")
    g.hline(7, 24, 11, "m")
    g.hline(7, 24, 21, "h")
    # teeth sticking out of both sides, travelling round the drum
    for j in range(4):
        y = 11 + ((j * 3 + f) % 12)
        for side in (-1, 1):
            bx = 6 if side < 0 else 25
            length = 4 if (j + f // 2) % 2 == 0 else 3
            for i in range(length):
                xx = bx + side * (i + 1)
                g.put(xx, y, "r" if i < length - 1 else "o")
                g.put(xx, y + 1, "d" if i < length - 2 else ".")
            g.put(bx + side, y, "R")
    # the teeth's bands across the drum
    for j in range(3):
        y = 12 + ((j * 4 + f // 2) % 10)
        g.hline(8, 23, y, "d")
        if j == 1:
            g.hline(9, 22, y, "r")
    # bottom teeth
    for k in range(4):
        x = 8 + ((k * 5 + f) % 16)
        g.poly([(x, 22), (x + 3, 22), (x + 1.5, 26)], "r")
        g.put(x + 1, 25, "o")
    # the cap: a lit walkable top
    g.round_rect(3, 2, 26, 8, 2, "m")
    g.hline(4, 27, 2, "W")
    g.hline(3, 28, 3, "M")
    g.hline(4, 27, 8, "n")
    g.hline(5, 26, 9, "n")
    for x in (6, 12, 19, 25):  # bolts
        g.put(x, 5, "n")
        g.put(x, 4, "M")
    # the collar the chain hangs from (or the pole stands in)
    g.rect(13, 26, 6, 4, "m")
    g.vline(13, 26, 29, "M")
    g.vline(18, 26, 29, "n")
    g.outline("K")
    return g


def chain_frame(f):
    """A link of the chain (drawn in the left part of its 16 x 16 so that it
    hangs under the trap's middle): links turning as the trap spins."""
    g = Grid(16, 16)
    wide = [3, 3, 2, 1, 1, 1, 2, 3][f]
    for top in (0, 8):
        w = wide if top == 0 else 4 - wide
        x0 = 4 - w // 2
        if w >= 2:
            g.round_rect(x0 - 1, top, w + 2, 9, 1, "C")
            g.rect(x0, top + 2, max(w, 1), 5, ".")
            g.vline(x0 - 1, top + 1, top + 7, "y")
        else:
            g.rect(3, top, 3, 9, "C")
            g.vline(3, top, top + 8, "y")
            g.vline(5, top, top + 8, "c")
    g.outline("e")
    return g


# ---------------------------------------------------------------- the x-ray machine

MACHINE_PAL = [
    (".", "#ff00ff"),
    ("K", "#141820"),   # 1 outline
    ("n", "#343c4c"),   # 2 body shade
    ("m", "#56627a"),   # 3 body
    ("M", "#8494ac"),   # 4 body light
    ("W", "#dce4ee"),   # 5 glint
    ("s", "#0c2a20"),   # 6 screen, dark
    ("S", "#1c6a44"),   # 7 screen
    ("g", "#48c878"),   # 8 screen glow
    ("G", "#b8f8c0"),   # 9 screen light
    ("a", "#c88a20"),   # 10 warning stripe
    ("A", "#f0c040"),   # 11 warning stripe light
    ("r", "#d03030"),   # 12 lamp
    ("R", "#ff9c8c"),   # 13 lamp glint
    ("c", "#2c3444"),   # 14 cable
    ("p", "#6ad0f0"),   # 15 scan beam
]


def machine_frame():
    """Facing right: the console (left half) with its screen, dials and a
    lamp, and the scanning arch (right half) a crate walks into: a lintel
    with the emitter, two thin posts, the beam marks on the floor."""
    g = Grid(64, 64)
    # console
    g.round_rect(2, 12, 28, 52, 2, "m")
    g.vline(3, 13, 62, "M")
    g.hline(3, 28, 12, "M")
    g.vline(28, 14, 62, "n")
    g.rect(2, 58, 28, 6, "n")
    g.hline(2, 29, 58, "a")
    for x in range(2, 30, 4):  # hazard stripes on the plinth
        g.rect(x, 59, 2, 5, "A")
    # the screen: a crate's outline in green
    g.rect(6, 17, 20, 16, "K")
    g.rect(7, 18, 18, 14, "s")
    g.rect(10, 22, 12, 9, "S")
    g.rect(11, 23, 10, 7, "s")
    g.disc(17.5, 25.5, 2, "g")
    g.vline(15, 26, 29, "g")
    for y in range(19, 31, 6):  # scan lines
        g.hline(7, 24, y, "S")
    g.put(8, 19, "G")
    g.put(9, 19, "G")
    # dials and buttons
    for i, x in enumerate((8, 15, 22)):
        g.disc(x + 0.5, 39.5, 2.4, "n")
        g.disc(x + 0.5, 39.5, 1.5, "M")
        g.put(x, 38 + (i % 2), "K")
    g.rect(7, 45, 18, 3, "n")
    for x in range(8, 24, 4):
        g.rect(x, 45, 2, 2, "g" if x % 8 else "r")
    g.rect(6, 50, 20, 5, "n")
    g.hline(7, 24, 51, "M")
    # the lamp on top
    g.rect(12, 7, 8, 5, "K")
    g.rect(13, 8, 6, 4, "r")
    g.put(14, 8, "R")
    # the arch
    g.rect(30, 4, 32, 8, "m")
    g.hline(30, 61, 4, "M")
    g.hline(30, 61, 11, "n")
    g.rect(40, 9, 12, 4, "n")    # the emitter
    g.hline(41, 50, 12, "p")
    g.rect(58, 4, 4, 60, "m")    # the far post
    g.vline(58, 5, 63, "M")
    g.vline(61, 5, 63, "n")
    g.rect(30, 12, 2, 50, "n")   # the near post, thin
    # beam marks: dashes down the opening and on the floor
    for y in range(16, 56, 6):
        g.put(33, y, "p")
        g.put(56, y + 3, "p")
    g.hline(32, 57, 62, "p")
    g.hline(32, 57, 63, "c")
    # a cable from the console into the arch
    g.hline(29, 31, 8, "c")
    g.outline("K")
    return g


def main():
    write_graphic("crate", 10, "32x32", "player", crate_frames(),
                  "The crate: tilts 0-6, climbing in 7-25, occupied 26-27, ducked 28-29, walking 30-36,\n"
                  "seen through an x-ray 37-45 (occupied, walking, ducked) and 46-49 (contents 0-3).\n"
                  "Drawn by tools/gfx/author_rides.py in the player's palette.")
    write_palette("leaf", 219, "palLeaf", "The rideable leaf: greens, a pale vein, the stem, spray, the dry wreck.", LEAF_PAL)
    write_graphic("leaf", 706, "64x32", "leaf", leaf_frames(),
                  "The rideable leaf: floating by pose -3..5 (0-8), ridden (9-17), the wreck (18).\n"
                  "Its riding surface is on row 14. Drawn by tools/gfx/author_rides.py.")
    write_palette("spintrap", 75, "palSpinTrap", "The spin trap: steel cap, red teeth, iron chain.", SPINTRAP_PAL)
    write_graphic("spintrap", 314, "32x32", "spintrap", [(f"spin {f}", trap_frame(f).rows()) for f in range(8)],
                  "The spin trap standing on its pole (the game turns it over to hang), eight spinning\n"
                  "frames. Drawn by tools/gfx/author_rides.py.")
    write_graphic("spintrap_chain", 315, "16x16", "spintrap", [(f"link {f}", chain_frame(f).rows()) for f in range(8)],
                  "A link of the spin trap's chain, turning with the trap; drawn left of the middle so\n"
                  "it hangs under the trap. Drawn by tools/gfx/author_rides.py.")
    write_palette("machine", 73, "palMachine",
                  "Machines and robots: steel body, a green screen, warning stripes, a red lamp, cables, a scan beam.",
                  MACHINE_PAL)
    write_graphic("xray_machine", 301, "64x64", "machine", [("", machine_frame().rows())],
                  "The x-ray machine facing right: the console on the left half, the scanning arch on the\n"
                  "right. Drawn by tools/gfx/author_rides.py.")


if __name__ == "__main__":
    main()
