#!/usr/bin/env python3
"""Draws the small props the story leans on into text pixel grids under
content/gfx/sprites, and their palettes under content/gfx/palettes:

- the crash site (palette 62, the ship's): the wrecked ship cut into its four
  parts (graphics 253-256), the broken wing tumbling (257, 16 frames) and
  its torn-off half (258);
- the hero after the crash (graphic 29, from the player's rig): dazed with
  stars circling, stirring, sitting up and getting up;
- the air bubble's eight frames (graphic 1560, the player's palette);
- the emote bubble (graphic 176, the effects palette): an exclamation mark;
- the core fragment (graphic 804) and the tall core crystal (graphic 810);
- the prison bomb's stages and finished bomb with its lights (graphic 858)
  and the cloth thrown off it (859);
- the pieces of broken gates: the heaven's gate's (graphic 898) and the
  prison door's (graphic 241).

Outlined in the darkest tone of their own ramp, light from the top left.
Run once by hand (/usr/bin/python3 tools/gfx/author_story_props.py); it
rewrites only its own files, which are the sources from then on. The build
does not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, player_rig_frames, run, write_graphic, write_palette  # noqa: E402
import author_ship  # noqa: E402


def rotated(src, angle, w, h, cx=None, cy=None, scx=None, scy=None):
    """src rotated by angle (radians) about its point (scx, scy), placed with
    that point at (cx, cy) of a w x h grid; nearest neighbour."""
    out = Grid(w, h)
    cx = w / 2 if cx is None else cx
    cy = h / 2 if cy is None else cy
    scx = src.w / 2 if scx is None else scx
    scy = src.h / 2 if scy is None else scy
    c, s = math.cos(angle), math.sin(angle)
    for y in range(h):
        for x in range(w):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            sx, sy = dx * c + dy * s + scx, -dx * s + dy * c + scy
            v = src.get(math.floor(sx), math.floor(sy))
            if v != ".":
                out.put(x, y, v)
    return out


def sub(g, x, y, w, h):
    return ["".join(g.get(x + i, y + j) for i in range(w)) for j in range(h)]


# ---------------------------------------------------------------- the crash site

def wreck():
    """The wrecked ship on a 96 x 80 canvas whose (0, 16) is the body's top
    left: nose down in the dirt, the fin gone, the canopy smashed, soot."""
    ship = author_ship.draw_ship(0)
    src = ship.g
    # Knock the fin off and smash the canopy.
    for y in range(src.h):
        for x in range(src.w):
            bx, by = x - author_ship.BX, y - author_ship.BY
            if 18 <= bx <= 46 and by < 4 and src.px[y][x] in "lLWrK" and bx < 46:
                if by < 2:
                    src.px[y][x] = "."
            if 52 <= bx <= 80 and by < 1 and src.px[y][x] in "CbBc" and (bx * 3 + by * 5) % 4 == 0:
                src.px[y][x] = "K"
    g = rotated(src, math.radians(14), 96, 80, cx=46, cy=50, scx=author_ship.BX + 48, scy=author_ship.BY + 14)
    # Soot and dents.
    for y in range(80):
        for x in range(96):
            v = g.get(x, y)
            if v in "lLW" and ((x * 7 + y * 13) % 11 == 0 or (x > 60 and (x + y) % 5 == 0)):
                g.put(x, y, "m" if v != "m" else "d")
    # A broken stub where the fin was, and the dirt piled at the nose.
    g.poly([(24, 32), (30, 22), (34, 23), (33, 34)], "m")
    g.poly([(60, 70), (96, 62), (96, 80), (56, 80)], ".")
    g.outline("K")
    # Smoke rising from the cockpit.
    for cx, cy, r in ((62, 14, 5), (58, 7, 4), (66, 4, 3.5), (54, 2, 2.5)):
        g.disc(cx, cy, r, "m")
        g.disc(cx - 1, cy - 1, r - 1.4, "l")
    for x in range(52, 96):
        top = 66 + (x - 52) // 6
        for y in range(top, 80):
            g.put(x, y, "d" if y > top + 1 else "m")
    return g


def crash_site():
    g = wreck()
    # The canvas' (0, 16) is the body's top left; parts: 64 x 64 at (0, 0),
    # 32 x 64 at (64, 0), 32 x 16 at (0, -16) and (32, -16).
    oy = 16
    write_graphic("broken_ship_rear", 253, "64x64", "ship", [("wreck", sub(g, 0, oy, 64, 64))],
                  "The wrecked ship, its rear 64 x 64 from the body's top left.")
    write_graphic("broken_ship_front", 254, "32x64", "ship", [("wreck", sub(g, 64, oy, 32, 64))],
                  "The wrecked ship, its nose 32 x 64.")
    write_graphic("broken_ship_top", 255, "32x16", "ship", [("wreck", sub(g, 0, 0, 32, 16))],
                  "The wrecked ship, over its rear: the fin's stub.")
    write_graphic("broken_ship_top_front", 256, "32x16", "ship", [("wreck", sub(g, 32, 0, 32, 16))],
                  "The wrecked ship, over its middle: the smashed canopy.")
    # The broken wing: a swept wing with the red stripe, torn at its root.
    wing = Grid(48, 20)
    wing.poly([(2, 16), (14, 4), (44, 2), (46, 8), (34, 12), (10, 18)], "l")
    wing.poly([(2, 16), (14, 4), (20, 4), (8, 16)], "L")
    wing.poly([(14, 10), (44, 5), (45, 7), (14, 12)], "r")
    for x in range(30, 46, 3):
        wing.put(x, 9, "m")
    for y in range(4, 18):
        if y % 3 == 0:
            wing.put(45, y // 2 + 1, "o")
    wing.outline("K")
    frames = [(f"turn {k}", rotated(wing, k * 2 * math.pi / 16, 64, 64).rows()) for k in range(16)]
    write_graphic("broken_wing", 257, "64x64", "ship", frames,
                  "The broken wing tumbling, a sixteenth of a turn a frame.")
    half = Grid(20, 44)
    half.poly([(4, 2), (14, 6), (16, 40), (6, 42), (2, 20)], "l")
    half.poly([(4, 2), (8, 3), (6, 40), (4, 40)], "L")
    half.poly([(9, 6), (12, 7), (13, 40), (10, 40)], "r")
    for y in range(8, 40, 5):
        half.put(15, y, "d")
    half.outline("K")
    hg = Grid(32, 64)
    hg.stamp(half.rows(), 6, 10)
    write_graphic("broken_wing_half", 258, "32x64", "ship", [("half", hg.rows())],
                  "The broken wing's torn-off half, standing.")


# ---------------------------------------------------------------- the hero after the crash

# Composed from the player's rig (content/gfx/player/player.rig): its parts
# and poses, with the poses of lying and sitting added here, so the hero by
# the wreck is the same figure that gets up and plays. Without the jet pack
# and the gun (the crash took the one; the other is put away).
CRASH_POSES = """
part leg_sit 12x5 anchor 2,0
.oooooooo.o.
obbbbbbbdohH
obdddddddohh
.oooooooohho
.........oo.

pose lie : stand
  head   head_hurt > torso.neck
  arm    arm_hang > torso.shoulder nogun
  armb   arm_b > torso.shoulder_b far
  scarf  scarf_flow > torso.scarf
pose lie_breath : lie
  move   torso 1,0
  move   head 1,0
  move   arm 1,0
  move   armb 1,0
pose lie_stir : lie
  head   head_blink > torso.neck
  arm    arm_fwd > torso.shoulder nogun
  legf   leg_bend > torso.hip_f
pose lie_stir2 : lie_stir
  arm    arm_out > torso.shoulder nogun
  legf   leg_lift > torso.hip_f
pose sit : stand
  torso  torso @ 13,26
  head   head_hurt > torso.neck
  legb   leg_sit > torso.hip_b +1,0 far
  legf   leg_sit > torso.hip_f
  armb   arm_b_back > torso.shoulder_b far
  arm    arm_back > torso.shoulder nogun
  scarf  scarf_hang > torso.scarf
pose sit_look : sit
  head   head_up > torso.neck
pose sit_blink : sit
  head   head_blink > torso.neck
"""

# (label, pose, flags): lying is a pose turned onto its back and lowered to
# the ground; frames 0-7 add the stars.
LYING = "nojet nogun turn=270 shift=0,8"
CRASH_FRAMES = [("dazed", "lie", LYING)] * 8 + [
    ("stirring", "lie_stir", LYING),        # 8, 9: a hand and a knee come up
    ("stirring", "lie_stir2", LYING),
    ("lying", "lie", LYING),                # 10, 11: still, breathing out and in
    ("lying", "lie_breath", LYING),
    ("sitting up", "sit", "nojet nogun"),   # 12-14: sat up, dazed, looking round
    ("sitting up", "sit_look", "nojet nogun"),
    ("sitting up", "sit_blink", "nojet nogun"),
    ("getting up", "land0", "nojet nogun"),  # 15-18: a crouch, rising to stand
    ("getting up", "land1", "nojet nogun"),
    ("getting up", "land2", "nojet nogun"),
    ("standing", "stand", "nojet nogun"),
]


def rig_frames(frames):
    """The frames [(label, pose, flags)] composed by the player's rig with
    CRASH_POSES added, as legend rows of the player's palette."""
    return player_rig_frames(CRASH_POSES, frames)


def with_stars(rows, k):
    """Three stars circling over the lying head (its middle near (9, 23)),
    a step of the circle a frame."""
    g = Grid(32, 32)
    for y, row in enumerate(rows):
        for x, c in enumerate(row):
            if c != ".":
                g.put(x, y, c)
    for i in range(3):
        a = (k / 8 + i / 3) * 2 * math.pi
        sx, sy = round(9 + 7 * math.cos(a)), round(13 + 2 * math.sin(a))
        behind = math.sin(a) < 0                  # the far side of the circle is dimmer
        g.put(sx, sy, "y" if behind else "Y")
        if not behind:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                g.put(sx + dx, sy + dy, "y")
    return g.rows()


def crashed_hero():
    """The hero after the crash (graphic 29): lying dazed with stars circling
    (0-7), stirring (8-9), lying still (10-11), sitting up (12-14), getting
    up (15-18)."""
    rows = rig_frames(CRASH_FRAMES)
    frames = [(f"{label} {k}", with_stars(r, k) if k < 8 else r)
              for k, ((label, _, _), r) in enumerate(zip(CRASH_FRAMES, rows))]
    write_graphic("crashed_hero", 29, "32x32", "player", frames,
                  "The hero after the crash, from the player's rig: lying dazed with stars circling (0-7),\n"
                  "stirring (8-9), lying still (10-11), sitting up (12-14), getting up (15-18).")


# ---------------------------------------------------------------- bubbles

def bubbles():
    frames = []
    sizes = [0.8, 1.3, 1.9, 2.5, 3.1]
    for k, r in enumerate(sizes):
        g = Grid(8, 8)
        g.disc(4, 4, r + 0.4, "B")
        if r > 1.5:
            g.disc(4, 4, r - 0.7, ".")
            g.put(3, 3 - int(r / 2), "M")
        frames.append((f"growing {k}", g.rows()))
    g = Grid(8, 8)
    g.ring(4, 4, 2.6, 3.8, "B")
    g.put(2, 2, "M")
    g.put(3, 2, "M")
    g.put(5, 5, "m")
    frames.append(("full-grown", g.rows()))
    g = Grid(8, 8)
    for x, y in ((1, 2), (6, 2), (1, 5), (6, 5), (3, 0), (4, 7)):
        g.put(x, y, "B")
    g.put(2, 1, "M")
    frames.append(("popping", g.rows()))
    g = Grid(8, 8)
    for x, y in ((0, 1), (7, 1), (0, 6), (7, 6)):
        g.put(x, y, "m")
    frames.append(("popped", g.rows()))
    write_graphic("bubble", 1560, "8x8", "player", frames,
                  "An air bubble: 0-4 growing, 5 full-grown, 6-7 popping (the player's palette).")


# ---------------------------------------------------------------- the emote bubble

def emote():
    g = Grid(16, 16)
    g.round_rect(1, 1, 14, 12, 4, "s")
    g.poly([(5, 12), (9, 12), (6, 15)], "s")
    g.rect(3, 2, 9, 1, "W")
    g.rect(7, 3, 2, 6, "r")
    g.rect(7, 10, 2, 2, "r")
    g.put(7, 3, "o")
    g.outline("K")
    write_graphic("emote", 176, "16x16", "effects", [("exclamation", g.rows())],
                  "The emote bubble over a character: an exclamation mark (the effects palette).")


# ---------------------------------------------------------------- the core crystals

CORE_PAL = [(".", "#ff00ff"), ("K", "#2a1030"), ("d", "#6a2870"), ("m", "#b048a8"), ("l", "#e880d0"),
            ("W", "#fff0fa"), ("g", "#40d8c8"), ("G", "#b8fff0"), ("y", "#f8e080")]


def crystal(g, pts, shade_split):
    g.poly(pts, "m")
    xs = [p[0] for p in pts]
    mid = (min(xs) + max(xs)) / 2 + shade_split
    for y in range(g.h):
        for x in range(g.w):
            if g.get(x, y) == "m" and x + 0.5 > mid:
                g.put(x, y, "d")
            elif g.get(x, y) == "m" and x + 0.5 < mid - 3:
                g.put(x, y, "l")


def core_pieces():
    f = Grid(16, 16)
    crystal(f, [(8, 1), (13, 7), (8, 15), (3, 7)], 0)
    f.put(6, 4, "W")
    f.put(7, 5, "W")
    f.put(8, 8, "g")
    f.put(8, 9, "G")
    f.outline("K")
    write_graphic("core_fragment", 804, "16x16", "core_fragment", [("fragment", f.rows())],
                  "The core fragment a script throws: a small glowing crystal.")
    write_palette("core_fragment", 312, "palCoreFragment",
                  "The core crystals: deep magenta to pink light, a teal glow and a warm glint.", CORE_PAL)
    s = Grid(32, 64)
    crystal(s, [(16, 1), (25, 16), (23, 52), (16, 63), (9, 52), (7, 16)], 0)
    crystal(s, [(6, 30), (10, 24), (11, 52), (6, 60), (3, 50)], 1)
    crystal(s, [(26, 34), (29, 40), (28, 58), (23, 62), (23, 44)], 1)
    for y in range(10, 54, 6):
        s.put(15, y, "G")
        s.put(16, y + 1, "g")
    s.vline(12, 8, 40, "W")
    s.outline("K")
    write_graphic("croxco_core_shard", 810, "32x64", "core_fragment", [("crystal", s.rows())],
                  "The tall core crystal that shatters in the laser drill's ending.")
    # The tall crystal is drawn in the core fragment's palette (312), so both share one bank.


# ---------------------------------------------------------------- the prison bomb

BOMB_PAL = [(".", "#ff00ff"), ("K", "#181820"), ("d", "#383c48"), ("m", "#5c6270"), ("l", "#8c94a4"),
            ("W", "#c8d0dc"), ("w", "#6a4828"), ("h", "#a07040"), ("r", "#c83030"), ("R", "#ff7060"),
            ("g", "#40b040"), ("G", "#a0f080"), ("y", "#e8c040"), ("c", "#d8d0b8"), ("C", "#f4f0e0")]


def bomb(stage, blink=0):
    """Stage 1..7 of the inmates' bomb on its workbench; blink 0..3 lights the
    finished bomb's lamps in turn."""
    g = Grid(64, 64)
    # The workbench.
    g.rect(4, 50, 56, 5, "h")
    g.rect(4, 50, 56, 1, "c")
    g.rect(4, 54, 56, 1, "w")
    for lx in (8, 52):
        g.rect(lx, 55, 4, 9, "w")
    if stage >= 1:      # the casing
        g.round_rect(14, 22, 36, 28, 12, "m")
        g.round_rect(16, 23, 24, 10, 5, "l")
        g.rect(20, 24, 12, 2, "W")
    if stage >= 2:      # the bands
        for bx in (22, 40):
            g.rect(bx, 22, 3, 28, "d")
    if stage >= 3:      # the tail fins
        g.poly([(48, 26), (58, 18), (60, 22), (50, 32)], "l")
        g.poly([(48, 44), (58, 52), (60, 48), (50, 40)], "l")
    if stage >= 4:      # the fuse
        g.rect(28, 14, 8, 8, "d")
        for k in range(8):
            g.put(32 + k // 2, 13 - k, "y" if k < 7 else "R")
    if stage >= 5:      # the wires
        for k in range(12):
            g.put(16 + k, 34 + (k % 4 == 0), "r")
            g.put(16 + k, 38 + (k % 3 == 0), "g")
    if stage >= 6:      # the timer
        g.rect(26, 36, 14, 8, "K")
        g.rect(27, 37, 12, 6, "d")
        for k, x in enumerate((28, 31, 35)):
            g.rect(x, 38, 2, 4, "G" if stage >= 7 else "g")
    if stage >= 7:      # the lamps
        for k, x in enumerate((18, 44)):
            on = (blink + k) % 2 == 0
            g.disc(x + 0.5, 18.5, 2.2, "R" if on else "r")
    g.outline("K")
    return g.rows()


def bomb_art():
    frames = [(f"stage {s}", bomb(s)) for s in range(1, 8)]
    frames += [(f"lamps {b}", bomb(7, b)) for b in (1, 2, 3)]
    write_graphic("da_bomb", 858, "64x64", "da_bomb", frames,
                  "The prison bomb on its workbench: stages 1-7 (frames 0-6: casing, bands, fins, fuse,\n"
                  "wires, timer, lamps) and the finished bomb with its lamps blinking (7-9).")
    sheet = []
    for k in range(3):
        g = Grid(32, 64)
        sway = [0, 2, -2][k]
        pts = [(4, 8 + sway), (28, 6 - sway), (30, 40 + sway), (22, 56), (14, 60 - sway), (2, 44)]
        g.poly(pts, "c")
        for y in range(g.h):
            for x in range(g.w):
                if g.get(x, y) == "c" and (x + y // 2 + k) % 7 < 2:
                    g.put(x, y, "C")
                elif g.get(x, y) == "c" and x > 22:
                    g.put(x, y, "W")
        g.outline("K")
        sheet.append((f"flutter {k}", g.rows()))
    write_graphic("da_bomb_sheet", 859, "32x64", "da_bomb", sheet, "The cloth thrown off the bomb, fluttering.")
    write_palette("da_bomb", 311, "palDaBomb",
                  "The prison bomb: gunmetal, the bench's wood, red and green wires, lamps and the cloth.",
                  BOMB_PAL)


# ---------------------------------------------------------------- gate pieces

GATE_PAL = [(".", "#ff00ff"), ("K", "#3a2a20"), ("d", "#a07838"), ("m", "#d8b058"), ("l", "#f8e090"),
            ("W", "#fffbe8"), ("s", "#c8c0d8"), ("S", "#ece8f4")]
DOOR_PAL = [(".", "#ff00ff"), ("K", "#141820"), ("d", "#343a48"), ("m", "#566070"), ("l", "#8490a4"),
            ("W", "#b8c4d4"), ("r", "#a04030"), ("R", "#d87050"), ("y", "#d8b840"), ("Y", "#f8e080"),
            ("s", "#2a2e38"), ("c", "#48505e"), ("b", "#6878a0"), ("B", "#98a8d0"), ("w", "#e0e8f0")]


def gate_pieces():
    g = Grid(64, 64)
    # A torn panel of the gate: gilded bars with a white marble edge.
    g.poly([(6, 4), (54, 8), (58, 30), (50, 58), (12, 60), (4, 36)], "s")
    g.poly([(8, 6), (52, 10), (55, 28), (16, 30)], "S")
    for x in range(12, 56, 8):
        g.rect(x, 10, 4, 46, "m")
        g.rect(x, 10, 1, 46, "l")
        g.rect(x + 3, 10, 1, 46, "d")
    g.rect(8, 30, 48, 4, "m")
    g.rect(8, 30, 48, 1, "l")
    for x in range(14, 56, 8):
        g.disc(x, 32, 2.2, "l")
        g.put(x - 1, 31, "W")
    # The torn edge.
    for y in range(4, 60, 3):
        g.put(4 + (y * 7) % 4, y, ".")
    g.outline("K")
    write_graphic("gate_debris", 898, "64x64", "gate_debris", [("piece", g.rows())],
                  "A piece of heaven's gate blown off: gilded bars on white marble.")
    write_palette("gate_debris", 99, "palGateDebris", "Heaven's gate's pieces: gold and white marble.", GATE_PAL)
    d = Grid(32, 32)
    d.poly([(3, 3), (28, 4), (29, 26), (20, 29), (4, 28)], "m")
    d.rect(4, 4, 24, 3, "l")
    d.rect(4, 24, 24, 3, "d")
    for x, y in ((7, 9), (24, 9), (7, 20), (24, 20)):
        d.put(x, y, "W")
        d.put(x + 1, y + 1, "d")
    d.rect(10, 13, 12, 4, "y")
    d.rect(10, 13, 12, 1, "Y")
    d.outline("K")
    write_graphic("prison_door_debris", 241, "32x32", "prison_door_debris", [("piece", d.rows())],
                  "A piece of a prison door blown off: a riveted steel slab with its warning band.")
    write_palette("prison_door_debris", 60, "palPrisonDoorDebris", "The prison door's pieces: cell steel.",
                  DOOR_PAL)


def main():
    crash_site()
    crashed_hero()
    bubbles()
    emote()
    core_pieces()
    bomb_art()
    gate_pieces()


if __name__ == "__main__":
    run(main)
