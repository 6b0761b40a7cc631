#!/usr/bin/env python3
"""Draws the fishing basin's small sprites into text pixel grids under
content/gfx/sprites:

- the hook and the bait (8 x 8, the player's palette): frame 0 a steel hook
  with its eye at the top, where the line ties on, frame 1 a curled worm;
- the floating junk (32 x 32, palette 69, the junk and the bubbles): eight
  frames each of an old boot with a weed strand swaying from its laces, a
  tyre slowly turning, and a rusty tin can rolling, each drawn about the
  middle of its frame (the game's boxes: the boot 16 x 24, the tyre 22 x 22,
  the can 24 x 16).

Run once by hand (/usr/bin/python3 tools/gfx/author_fishing.py); it rewrites
only its own files, which are the sources from then on. The build does not
run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, player_rig_frames, run, write_graphic, write_palette  # noqa: E402

# ---- the hook and the bait (palette player: o shade, m M steel, H dark red,
# z worm, s its lit side); too small for an outline


HOOK = [
    "...mm...",
    "..m..m..",
    "...mMo..",
    "....Mo..",
    ".M..Mo..",
    ".Mo.Mo..",
    "..MMo...",
    "........",
]

BAIT = [
    "...zs...",
    "....zs..",
    "...sz...",
    "..zs....",
    "...zs...",
    "....Hz..",
    "........",
    "........",
]


def hook():
    return Grid.of_rows(HOOK)


def bait():
    return Grid.of_rows(BAIT)


# ---- the junk (palette 69)

JUNK_COLOURS = [
    ("K", "#1c1a2e"),  # outline
    ("r", "#34303e"),  # rubber, dark
    ("R", "#4e4a5c"),  # rubber
    ("q", "#747084"),  # rubber lit, tin in shade
    ("t", "#a09caa"),  # tin
    ("T", "#d8d4cc"),  # tin lit
    ("b", "#44281e"),  # leather, dark
    ("B", "#70442e"),  # leather
    ("L", "#a06e46"),  # leather lit
    ("u", "#7e3a20"),  # rust
    ("U", "#c0642e"),  # rust lit
    ("g", "#1c4634"),  # weed, dark
    ("G", "#347446"),  # weed
    ("w", "#72b058"),  # weed lit
    ("W", "#f2f0ea"),  # foam and bubbles
]


def weed(g, x, y, length, phase, k):
    """A strand hanging down from (x, y), swaying with the frame."""
    for i in range(length):
        dx = round(math.sin(2 * math.pi * (k / 8.0) + i * 0.55 + phase) * min(i, 4) * 0.45)
        g.put(x + dx, y + i, "G" if i % 3 else "w")
        if i > 1:
            g.put(x + dx + 1, y + i, "g")


def bubble(g, x, y):
    g.put(x, y, "W")
    g.put(x + 1, y + 1, "t")


def boot(k):
    g = Grid(32, 32)
    # the shaft, upright, its mouth open at the top
    g.rect(10, 6, 10, 14, "B")
    g.rect(10, 6, 3, 14, "L")
    g.rect(18, 6, 2, 14, "b")
    g.rect(11, 5, 8, 2, "b")
    g.hline(11, 18, 4, "B")
    # the foot, pointing right
    g.poly([(10, 19), (20, 17), (24, 20), (24, 25), (10, 25)], "B")
    g.hline(11, 22, 19, "L")
    g.hline(10, 24, 26, "r")
    g.hline(10, 24, 27, "R")
    # laces over the instep
    for y in (9, 12, 15):
        g.hline(13, 17, y, "T")
        g.put(15, y + 1, "b")
    g.outline("K")
    weed(g, 17, 17, 10, 0.0, k)
    # a bubble leaves the mouth now and then
    if k in (2, 3, 4, 5):
        bubble(g, 14 - (k % 2), 3 - (k - 2))
    return g


def tyre(k):
    g = Grid(32, 32)
    cx, cy = 16, 16
    g.disc(cx, cy, 11, "R")
    g.disc(cx, cy, 5, ".")
    # lit top left rim, dark lower right
    for y in range(32):
        for x in range(32):
            if g.get(x, y) == "R":
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                lx, ly = (x + 0.5 - cx) / d, (y + 0.5 - cy) / d
                if d > 9.5 and lx + ly < -0.6:
                    g.put(x, y, "q")
                elif lx + ly > 0.7:
                    g.put(x, y, "r")
    # treads, turning a little every frame
    for i in range(10):
        a = 2 * math.pi * (i / 10.0 + k / 80.0)
        for r in (8, 9, 10):
            g.put(cx + math.cos(a) * r - 0.5, cy + math.sin(a) * r - 0.5, "r")
    # the hub's inner lip
    for y in range(32):
        for x in range(32):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if 5 <= d < 6.2 and g.get(x, y) != ".":
                g.put(x, y, "q" if x + y > 2 * cx else "r")
    g.outline("K")
    weed(g, 20, 25, 6, 1.3, k)
    return g


def can(k):
    g = Grid(32, 32)
    # lying on its side: the body from x 5 to 25, the open end on the left
    g.rect(7, 10, 18, 12, "t")
    g.hline(7, 24, 10, "T")
    g.hline(7, 24, 11, "T")
    g.rect(7, 19, 18, 3, "q")
    # the label band, its seam rolling round
    g.rect(11, 12, 10, 7, "u")
    g.hline(11, 20, 12, "U")
    seam = 11 + (k * 3) % 10
    g.vline(seam, 13, 18, "U")
    # rust spots
    for x, y in ((22, 13), (23, 17), (9, 20)):
        g.put(x, y, "u")
    # ribs
    for x in (8, 23):
        g.vline(x, 11, 20, "q")
    # the open end, dark inside, lid hanging
    g.ellipse(6, 16, 2.5, 6.5, "t")
    g.ellipse(6, 16, 1.6, 5.0, "K")
    g.poly([(3, 9), (5, 8), (5, 11), (3, 12)], "T")
    # the closed end's rim
    g.vline(25, 11, 20, "q")
    g.outline("K")
    if k in (1, 2, 3, 6):
        bubble(g, 5 - (k % 2), 7 - (k % 3))
    return g


# ---- the angler (graphic 70, 64 x 64) and the rod end (graphic 72, 16 x 16),
# in the player's palette. The figure comes from the player's rig (facing
# right, 32 x 32, feet on row 30), is set into a 96 x 96 canvas whose middle
# is the frame, given the rod from the hand to the tip the game ties the line
# to, and mirrored: the angler faces left, toward the water.

ANGLER_POSES = """
pose fish_hold : stand
  arm    arm_fwd > torso.shoulder nogun
pose fish_hold_breath : fish_hold
  move   head 0,1
  move   arm 0,1
  move   armb 0,1
pose fish_hold_blink : fish_hold
  head   head_blink > torso.neck
pose fish_up : stand
  arm    arm_up_r > torso.shoulder nogun
  legf   leg_fwd > torso.hip_f
pose fish_out : stand
  arm    arm_out > torso.shoulder nogun
  legf   leg_fwd > torso.hip_f
  scarf  scarf_flow > torso.scarf
pose fish_back : stand
  arm    arm_back > torso.shoulder nogun
  legb   leg_back > torso.hip_b far
pose fish_brace : stand
  arm    arm_up_r > torso.shoulder nogun
  legf   leg_fwd > torso.hip_f
  legb   leg_back > torso.hip_b far
  scarf  scarf_flow > torso.scarf
pose fish_brace2 : fish_brace
  torso  torso @ 15,24
"""

# The hand that holds the rod, in the rig's 32 x 32 frame facing right.
HANDS = {"fish_hold": (21, 21), "fish_hold_breath": (21, 22), "fish_hold_blink": (21, 21), "fish_up": (18, 13),
         "fish_out": (23, 20), "fish_back": (15, 21), "fish_brace": (18, 13), "fish_brace2": (18, 14)}

# Frame: (pose, where the rig's frame goes in ours (facing right), the rod
# tip in the game's frame (facing left; None: no rod), clip row).
STAND, CAST, CENTRE = (4, 10), (4, 7), (16, 10)
ANGLER = [
    # cast 0-7 (the rod tips the line table gives)
    ("fish_hold", CAST, (16, 5)), ("fish_hold", CAST, (10, 6)), ("fish_up", CAST, (25, -11)),
    ("fish_back", CAST, (45, -7)), ("fish_back", CAST, (45, -3)), ("fish_out", CAST, (0, 14)),
    ("fish_out", CAST, (-16, 40)), ("fish_out", CAST, (-6, 27)),
    # idle 8-14: breathing and a blink, the rod held up
    ("fish_hold", STAND, (10, 6)), ("fish_hold", STAND, (10, 6)), ("fish_hold_breath", STAND, (10, 6)),
    ("fish_hold_breath", STAND, (10, 6)), ("fish_hold", STAND, (10, 6)), ("fish_hold_blink", STAND, (10, 6)),
    ("fish_hold", STAND, (10, 6)),
    # waiting 15-18: the rod low over the water
    ("fish_hold", STAND, (-6, 31)), ("fish_hold_breath", STAND, (-6, 31)), ("fish_hold_breath", STAND, (-6, 31)),
    ("fish_hold", STAND, (-6, 31)),
    # the tug of war 19-20, the fish close in 21-22
    ("fish_brace", CENTRE, (7, 7)), ("fish_brace2", CENTRE, (7, 7)),
    ("fish_brace", CENTRE, (32, 7)), ("fish_brace2", CENTRE, (32, 7)),
    # falling 23-24 (turned by the game about the middle)
    ("flung", (16, 15), None), ("tuck", (16, 15), None),
    # in the water 25-28, cut at the surface
    ("shock", (16, 26), None), ("shock_b1", (16, 27), None), ("shock", (16, 26), None), ("shock_b2", (16, 27), None),
]
WATER_ROW = 46
# Where the rod end's 16 x 16 sprite lies (frame coordinates): cast frames
# 2-7, then waiting.
EXTRAS = [(25, -16), (32, -16), (32, -16), (-16, 13), (-16, 29), (-16, 16), (-16, 20)]
EXTRA_FRAMES = [2, 3, 4, 5, 6, 7, 15]


def rod(g, hand, tip):
    """The rod from a hand's width behind the hand out to the tip: a cork
    grip, the reel under the hand, a brown shaft and a pale tip."""
    hx, hy = hand
    tx, ty = tip
    d = max(1.0, math.hypot(tx - hx, ty - hy))
    ux, uy = (tx - hx) / d, (ty - hy) / d
    g.line(round(hx - 5 * ux), round(hy - 5 * uy), hx, hy, "H")
    n = round(d)
    for i in range(n + 1):
        x, y = round(hx + ux * i), round(hy + uy * i)
        g.put(x, y, "h" if i < n * 0.8 else "m")
    g.put(round(hx - 2 * ux + 1), round(hy - 2 * uy + 1), "M")
    g.put(round(hx - 2 * ux), round(hy - 2 * uy + 1), "n")


def angler_canvases():
    rows = player_rig_frames(ANGLER_POSES, [("", pose, "nogun") for pose, _, _ in ANGLER])
    out = []
    for k, ((pose, (dx, dy), tip), frame) in enumerate(zip(ANGLER, rows)):
        g = Grid(96, 96)
        if tip is not None:
            hx, hy = HANDS[pose]
            rod(g, (16 + hx + dx, 16 + hy + dy), (16 + 63 - tip[0], 16 + tip[1]))
        for y, row in enumerate(frame):
            for x, c in enumerate(row):
                if c != ".":
                    g.put(16 + dx + x, 16 + dy + y, c)
        g = g.flipped()
        if k >= 25:
            # under the surface nothing shows; a ring of ripples round him
            g.rect(0, 16 + WATER_ROW + 1, 96, 96, ".")
            r = 11 + (k - 25) % 2 * 2
            for x in range(48 - r, 48 + r + 1):
                edge = abs(x - 48) > r - 3
                g.put(x, 16 + WATER_ROW, "W" if edge or x % 3 == 0 else "B")
            for x in (48 - r - 2, 48 + r + 2):
                g.put(x, 16 + WATER_ROW, "B")
        out.append(g)
    return out


def angler():
    canvases = angler_canvases()
    frames = [c.crop(16, 16, 64, 64) for c in canvases]
    extras = [canvases[k].crop(16 + ex, 16 + ey, 16, 16) for k, (ex, ey) in zip(EXTRA_FRAMES, EXTRAS)]
    return frames, extras


# ---- the pier's shadow (graphic 97, 32 x 16, palette 70: n N deep blues, b
# the water's blue): a band under the planks, the angler's own darker blob
# across frames 0 and 1.


def shadow(k):
    g = Grid(32, 16)
    g.rect(0, 1, 32, 3, "N")
    g.rect(0, 0, 32, 1, "n")
    g.rect(0, 4, 32, 1, "n")
    for x in range(32):
        if (x + 3 * k) % 11 in (0, 1, 2):
            g.put(x, 5, "n")      # the band's ragged lower edge on the ripples
    if k in (0, 1):
        cx = 32 if k == 0 else 0  # the blob straddles the two pieces
        g.ellipse(cx, 2.5, 14, 3, "N")
        g.ellipse(cx, 6, 11, 1.5, "n")
    return g


# ---- the rod flying off (graphic 110, 64 x 64, player's palette): the rod
# across the middle turned by an eighth of a quarter turn a frame; the game
# turns the whole by quarter turns.


def flying_rod(k):
    g = Grid(64, 64)
    a = math.radians(-30 - 22.5 * k)
    ux, uy = math.cos(a), math.sin(a)
    for i in range(-22, 23):
        x, y = round(32 + ux * i - 0.5), round(32 + uy * i - 0.5)
        g.put(x, y, "H" if i < -14 else "h" if i < 14 else "m")
    rx, ry = round(32 - ux * 10 - 0.5), round(32 - uy * 10 - 0.5)
    g.rect(rx - 1, ry - 1, 3, 3, "M")
    g.put(rx, ry, "n")
    g.outline("o")
    return g


# ---- the hints (player's palette): small arrows (8 x 8: side, side lit,
# up, up lit, down, down lit; the side arrow points left and is mirrored
# for the right), the big arrow (16 x 16, and lit), and the press round the
# confirm button (32 x 32, two frames: a finger up, then pressing down).

SMALL_ARROW = [
    "........",
    "...o....",
    "..oxo...",
    ".oxxoooo",
    "oxxxxxxo",
    ".oxxoooo",
    "..oxo...",
    "...o....",
]

BIG_ARROW = [
    "................",
    "......oo........",
    ".....oxo........",
    "....oxxo........",
    "...oxxxoooooooo.",
    "..oxxxxxxxxxxxo.",
    ".oxxxxxxxxxxxxo.",
    "oxxxxxxxxxxxxxo.",
    ".oxxxxxxxxxxxxo.",
    "..oxxxxxxxxxxxo.",
    "...oxxxoooooooo.",
    "....oxxo........",
    ".....oxo........",
    "......oo........",
    "................",
    "................",
]


def arrow(rows, lit, turn=0):
    g = Grid.of_rows(rows)
    body = "B" if lit else "n"
    g = g.recoloured({"x": body})
    # a lit arrow shines along its upper edge
    if lit:
        for y in range(g.h):
            for x in range(g.w):
                if g.get(x, y) == "B" and g.get(x, y - 1) == "o":
                    g.put(x, y, "W")
    for _ in range(turn):
        g = g.transposed().flipped()
    return g


def press(k):
    g = Grid(32, 32)
    down = 3 * k
    # the finger from above, its sleeve at the top
    g.rect(12, 0, 8, 4 + down, "b")
    g.rect(12, 0, 2, 4 + down, "d")
    g.rect(13, 4 + down, 6, 5, "S")
    g.rect(14, 9 + down, 3, 4, "S")
    g.rect(17, 5 + down, 2, 3, "s")
    g.put(14, 12 + down, "s")
    g.outline("o")
    if k == 1:
        # the press: short strokes either side of the fingertip
        for x, y in ((9, 12), (8, 13), (22, 12), (23, 13), (10, 16), (21, 16)):
            g.put(x, y + 2, "W")
    return g


# Palette 71, the catch widgets' and the hints' (the cast prompt writes in
# ink 14 with shadow 11): a deep outline, driftwood, sea blues, gold, the
# prompt's navy shadow and white ink.
CATCH_COLOURS = [
    ("K", "#1a1430"),  # outline
    ("t", "#4a3428"),  # driftwood, dark
    ("T", "#7a5838"),  # driftwood
    ("l", "#a88058"),  # driftwood, lit
    ("e", "#e0c08c"),  # sand
    ("b", "#1c4a78"),  # sea, deep
    ("B", "#2e78b0"),  # sea
    ("c", "#6cc0e0"),  # sea, lit
    ("a", "#c89020"),  # gold
    ("A", "#f8d860"),  # gold, lit
    ("n", "#202858"),  # the prompt's shadow
    ("p", "#e8e0f0"),  # pale
    ("v", "#9070c0"),  # lilac
    ("W", "#f8f8f0"),  # the prompt's ink
    ("r", "#d04040"),  # red
]

YAMO_COLOURS = [
    ("K", "#2a1630"),  # outline
    ("s", "#c07a58"),  # skin, shade
    ("S", "#f0b888"),  # skin
    ("d", "#1c5458"),  # hair, dark
    ("h", "#2e8a7e"),  # hair
    ("H", "#62c4aa"),  # hair, lit
    ("y", "#a0621c"),  # hoodie, shade
    ("Y", "#e0a030"),  # hoodie
    ("w", "#f8d468"),  # hoodie, lit
    ("p", "#2a3260"),  # trousers, shade
    ("P", "#465290"),  # trousers
    ("c", "#646a80"),  # the game, shade
    ("C", "#aab0c2"),  # the game
    ("g", "#7cf0a0"),  # its screen
    ("r", "#c83a3a"),  # headphones
]


# ---- Yamo at her game (graphic 119, 64 x 64, palette 106): a kid sitting
# cross-legged on the rock (its top is the frame's row 62), hunched over
# the game in her hands, facing left toward the pier; 14 frames of tapping,
# leaning in, bobbing to the game's tune, a blink and a cheer.

# Frame: (lean left, head bob up, which thumb is down (0 none, 1 left, 2
# right), eyes shut, cheer)
YAMO_FRAMES = [
    (0, 0, 0, False, False), (0, 0, 1, False, False), (0, 0, 2, False, False), (0, 0, 1, False, False),
    (1, 0, 0, False, False), (1, 0, 2, False, False), (0, 1, 0, False, False), (0, 0, 1, False, False),
    (0, 1, 2, False, False), (0, 0, 1, False, False), (0, 1, 0, True, False), (0, 0, 2, False, False),
    (0, 0, 0, False, True), (0, 0, 0, False, False),
]


def yamo(k):
    lean, bob, thumb, shut, cheer = YAMO_FRAMES[k]
    g = Grid(64, 64)
    up = -2 if cheer else 0
    # crossed legs on the rock
    g.ellipse(32, 57, 15, 5, "P")
    g.ellipse(30, 55, 10, 2.5, "p")
    g.rect(18, 59, 8, 3, "K")
    g.rect(19, 59, 6, 2, "c")      # her shoes' soles
    g.rect(38, 59, 8, 3, "K")
    g.rect(39, 59, 6, 2, "c")
    # the hoodie, hunched forward to the left
    ox, oy = -lean, lean + up
    g.poly([(24 + ox, 36 + oy), (38 + ox, 35 + oy), (42, 53), (22, 54)], "Y")
    g.poly([(36 + ox, 36 + oy), (38 + ox, 35 + oy), (42, 53), (38, 53)], "y")
    g.rect(25 + ox, 36 + oy, 5, 2, "w")
    g.hline(23, 41, 53, "y")
    # the hood down her back
    g.ellipse(38 + ox, 37 + oy, 4, 3, "y")
    # head, facing left, bobbing to the tune
    hx, hy = 30 + ox, 28 + oy - bob
    g.disc(hx, hy, 7.5, "S")
    g.ellipse(hx + 3, hy - 2, 6, 5.5, "h")         # hair over the top and back
    g.ellipse(hx + 5, hy + 1, 3, 5, "h")
    g.rect(hx - 6, hy - 7, 9, 3, "h")               # fringe
    g.put(hx - 6, hy - 4, "h")
    g.put(hx - 4, hy - 4, "h")
    g.hline(hx - 5, hx + 2, hy - 7, "H")
    g.put(hx + 6, hy - 5, "H")
    g.ellipse(hx + 6, hy + 4, 1.5, 2.5, "d")
    # headphones: the band over the hair, the cup over her ear
    for x in range(int(hx) - 3, int(hx) + 7):
        g.put(x, hy - 8 + (1 if x > hx + 3 else 0), "r")
    g.rect(hx + 2, hy - 1, 4, 5, "r")
    g.put(hx + 3, hy, "w")
    # the face: looking down at the game, eyes open or shut
    if shut or cheer:
        g.hline(hx - 5, hx - 3, hy + 1, "s")
    else:
        g.put(hx - 4, hy + 1, "K")
        g.put(hx - 4, hy + 2, "K")
    g.put(hx - 7, hy + 3, "s")
    g.hline(hx - 5, hx - 4, hy + 5, "s" if not cheer else "K")
    # the game in both hands, held in front, its screen lit
    gx, gy = 14 + ox, 43 + oy + (-4 if cheer else 0)
    g.rect(gx, gy, 12, 7, "C")
    g.rect(gx, gy + 5, 12, 2, "c")
    g.rect(gx + 3, gy + 1, 6, 4, "g")
    for i in range(3):
        g.put(gx + 3 + (k + 2 * i) % 6, gy + 1 + (k + i) % 4, "C")   # what the game shows
    # sleeves from the shoulders to the hands at the game's ends
    g.poly([(24 + ox, 38 + oy), (30 + ox, 41 + oy), (gx + 13, gy + 6), (gx + 11, gy + 2)], "y")
    g.line(24 + ox, 38 + oy, gx + 11, gy + 2, "w")
    for side, tx in ((1, gx), (2, gx + 10)):
        g.rect(tx, gy + 3, 2, 3, "S")
        g.put(tx + (1 if side == 1 else 0), gy + (2 if thumb == side else 1), "s")
    if cheer:
        for x, y in ((8, 36), (7, 34), (24, 35), (25, 33)):
            g.put(x + ox, y, "w")
    g.outline("K")
    return g


def main():
    write_palette("fishing_catch", 71, None,
                  "The catch widgets and the fishing hints: outline, driftwood, sea blues, gold,\n"
                  "and the cast prompt's shadow (11) and ink (14).\n"
                  "Written by tools/gfx/author_fishing.py.",
                  [(".", "#ff00ff")] + CATCH_COLOURS, use="Catch widgets and labels; On-screen control hints")
    frames, extras = angler()
    write_graphic("fishing_angler", 70, "64x64", "player", [(f"{k}", f) for k, f in enumerate(frames)],
                  "The angler on the pier, facing the water: cast 0-7, idle 8-14, waiting 15-18,\n"
                  "the tug of war 19-20 and close in 21-22, falling 23-24, in the water 25-28.\n"
                  "Drawn by tools/gfx/author_fishing.py from the player's rig.")
    write_graphic("fishing_shadow", 97, "32x16", "splash", [(f"{k}", shadow(k)) for k in range(6)],
                  "The pier's shadow on the water: under the angler (0, 1, his own shadow across\n"
                  "the two), then four pieces along the pier.\n"
                  "Drawn by tools/gfx/author_fishing.py.")
    write_graphic("fishing_flying_rod", 110, "64x64", "player", [(f"{k}", flying_rod(k)) for k in range(4)],
                  "The rod flying off after a failure: a quarter turn in four frames.\n"
                  "Drawn by tools/gfx/author_fishing.py.")
    write_graphic("fishing_arrows", 139, "8x8", "player",
                  [("side", arrow(SMALL_ARROW, False)), ("side lit", arrow(SMALL_ARROW, True)),
                   ("up", arrow(SMALL_ARROW, False, 1)), ("up lit", arrow(SMALL_ARROW, True, 1)),
                   ("down", arrow(SMALL_ARROW, False, 3)), ("down lit", arrow(SMALL_ARROW, True, 3))],
                  "The small arrows round the hook: side (pointing left), up, down, each dim and lit.\n"
                  "Drawn by tools/gfx/author_fishing.py.")
    write_graphic("fishing_big_arrows", 155, "16x16", "player",
                  [("arrow", arrow(BIG_ARROW, False)), ("lit", arrow(BIG_ARROW, True))],
                  "The big arrow beside the angler in the tug of war (pointing left), and lit.\n"
                  "Drawn by tools/gfx/author_fishing.py.")
    write_graphic("fishing_button_press", 156, "32x32", "player", [("up", press(0)), ("down", press(1))],
                  "A finger pressing the confirm button below it: up, then down.\n"
                  "Drawn by tools/gfx/author_fishing.py.")
    write_graphic("fishing_yamo", 119, "64x64", "fishing_yamo", [(f"{k}", yamo(k)) for k in range(14)],
                  "Yamo at her game on the rock beside the pier, 14 frames: tapping, leaning in,\n"
                  "bobbing to the tune, a blink and a cheer.\n"
                  "Drawn by tools/gfx/author_fishing.py.")
    write_graphic("fishing_rod_end", 72, "16x16", "player", [(f"{k}", f) for k, f in enumerate(extras)],
                  "The rod's end beyond the angler's frame: cast frames 2-7 (0-5), waiting (6).\n"
                  "Drawn by tools/gfx/author_fishing.py.")
    write_palette("fishing_yamo", 106, None,
                  "Yamo at her game: plum outline, skin, teal hair, a mustard hoodie, navy\n"
                  "trousers, the grey game with its green screen, red headphones.\n"
                  "Written by tools/gfx/author_fishing.py.",
                  [(".", "#ff00ff")] + YAMO_COLOURS, use="Deduver and the pier figures")
    write_graphic("fishing_hook", 212, "8x8", "player", [("hook", hook()), ("bait", bait())],
                  "The fishing hook (frame 0) and the worm that baits it (frame 1), in the player's palette.\n"
                  "Drawn by tools/gfx/author_fishing.py.")
    write_palette("fishing_junk", 69, None,
                  "The basin's junk and the fish's thought bubble: rubber greys, tin, leather,\n"
                  "rust, weed greens and a white for foam and bubbles, outlined in deep navy.\n"
                  "Written by tools/gfx/author_fishing.py.",
                  [(".", "#ff00ff")] + JUNK_COLOURS, use="Fish behaviour; Floating junk")
    frames = [(f"boot {k}", boot(k)) for k in range(8)]
    frames += [(f"tyre {k}", tyre(k)) for k in range(8)]
    frames += [(f"can {k}", can(k)) for k in range(8)]
    write_graphic("fishing_junk", 42, "32x32", "fishing_junk", frames,
                  "The basin's floating junk, eight frames a kind: 0-7 an old boot with a weed\n"
                  "strand, 8-15 a turning tyre, 16-23 a rolling tin can.\n"
                  "Drawn by tools/gfx/author_fishing.py.")


if __name__ == "__main__":
    run(main)
