#!/usr/bin/env python3
"""Draws Captain Mamacuda's crew and her submarine's parts into text pixel
grids under content/gfx/sprites, their palettes and their animations:

- the goon (graphic 740, 32 x 32, palette goons): a small fish-folk deckhand
  in a navy boiler suit and a crimson bandana, feet on row 30 around column
  16: tumbling 0-9 (also the debris of a flung goon), idle 10-17, walking
  18-27, two more tumbles 28-37 (arms and legs flung out) and 38-47 (curled
  into a ball), running with a lit bomb held high 48-67, the fuse about to
  go 68-69;
- the bombs (graphics 738 and 739, 64 x 64, palette goons), standing on row
  63 about column 32: a round iron bomb whose fuse sparks, and a crimson
  fire canister with a flame at its nozzle;
- the burning floor (graphics 177, 178 and 179, 16 x 32, the effects
  palette): the flame's loop, its kindling and its dying to embers;
- the ram nose (graphic 730, 32 x 64, palette submarine), pointing right:
  its armour plates sliding back (0-3), the recoil of a ram (4-9), the hit
  flashes (10, 11), the plates closing (12-15), the muzzle charging (16-19)
  and firing (20-22); the chain link behind it (graphic 731, 16 x 8) plain
  and in the two flash colours;
- the pilot (graphic 734, 32 x 32, palette mamacuda_pilot: the colours of
  her portrait), Mamacuda in her cockpit as the roster draws her ashore:
  idle facing right 0-9, hurt 10-15, turning to the left 16-20, idle facing
  left 21-33, turning back 34-39, hurt facing left 40-45.

Run by hand (/usr/bin/python3 tools/gfx/author_submarine_crew.py [--preview
DIR]); it rewrites only its own files and its block of anims.txt. The build
does not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import ANIMS, Grid, anim_line, read_palette, replace_block, run, write_graphic, write_palette  # noqa: E402

# ---------------------------------------------------------------- palettes

GOONS = [(".", "#ff00ff"),
         ("K", "#182030"),  # outline
         ("n", "#2c4068"), ("N", "#44689c"), ("b", "#78a0d0"),  # boiler suit
         ("s", "#4c7c78"), ("S", "#78b0a0"), ("L", "#b8e0c8"),  # skin
         ("w", "#f8f8f0"),
         ("r", "#90203c"), ("R", "#d04050"),  # bandana, the canister
         ("m", "#3a3848"), ("M", "#6c6c84"), ("G", "#b0b4c8"),  # iron
         ("y", "#f8d838"), ("o", "#f07820")]  # spark and flame

SUBMARINE = [(".", "#ff00ff"),
             ("K", "#1a1422"),
             ("h", "#3a4458"), ("H", "#64748c"), ("j", "#a8b8c8"),  # steel
             ("r", "#5a1426"), ("R", "#a02838"), ("q", "#d85c5c"),  # crimson plating
             ("a", "#8a5a20"), ("A", "#d0a040"), ("B", "#f8e090"),  # brass
             ("g", "#284850"), ("G", "#58a0a8"), ("c", "#b8f0f0"),  # glass
             ("w", "#f8f8f8"), ("y", "#f8c848")]


def rotated(src, degrees, cx, cy):
    """The frame turned about (cx, cy), clockwise on screen."""
    a = math.radians(degrees)
    ca, sa = math.cos(a), math.sin(a)
    g = Grid(src.w, src.h)
    for y in range(src.h):
        for x in range(src.w):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            sx, sy = dx * ca + dy * sa + cx, -dx * sa + dy * ca + cy
            c = src.get(int(math.floor(sx)), int(math.floor(sy)))
            if c != ".":
                g.put(x, y, c)
    return g


# ---------------------------------------------------------------- the goon

def goon(bob=0, stride=0, arms=(0, 0), blink=False, eyes=1, lift=0, legs=True, dx=0):
    """The goon facing right, feet on row 30 (raised by lift); stride moves
    the near foot forward and the far one back; arms: (near, far) in
    degrees from hanging down, towards the front."""
    g = Grid(32, 32)
    cx = 16 + dx
    feet = 30 - lift
    # legs and boots
    if legs:
        for side, off in ((-1, -stride), (1, stride)):
            x = cx + 2 * side + off
            g.vline(x, feet - 3 + bob, feet - 1, "n")
            g.hline(x - 1, x + 1, feet, "K")
            g.put(x + 1, feet - 1, "n")
    # far arm behind the body
    top = feet - 8 + bob

    def arm(angle, shoulder_x, near):
        a = math.radians(angle)
        for k in range(1, 5):
            g.put(round(shoulder_x + math.sin(a) * k), round(top + 2 + math.cos(a) * k), "N" if near else "n")
        hx, hy = round(shoulder_x + math.sin(a) * 5), round(top + 2 + math.cos(a) * 5)
        g.put(hx, hy, "S" if near else "s")
    arm(arms[1], cx - 3, False)
    # the suit: a round belly
    g.ellipse(cx, top + 4, 5, 4.2, "N")
    g.ellipse(cx - 1.5, top + 2.5, 2.5, 1.6, "b")
    g.ellipse(cx + 2, top + 6, 3, 1.5, "n")
    g.hline(cx - 1, cx + 1, top + 5, "K")  # the belt
    g.put(cx + 1, top + 5, "y")
    # the head: round, a fin on top, a snout to the front
    hy = top - 4
    g.poly([(cx - 2, hy - 4), (cx + 1, hy - 8), (cx + 3, hy - 4)], "s")
    g.put(cx + 1, hy - 6, "S")
    g.disc(cx, hy + 0.5, 5.2, "S")
    g.ellipse(cx + 4.5, hy + 2, 2.2, 1.6, "S")
    g.disc(cx - 1.8, hy - 1.8, 2.2, "L")
    g.ellipse(cx + 1.5, hy + 4, 3.5, 1.2, "s")
    # the bandana, knot at the back
    g.hline(cx - 5, cx + 4, hy - 3, "R")
    g.hline(cx - 5, cx + 3, hy - 2, "r")
    g.put(cx - 6, hy - 2, "R"), g.put(cx - 7, hy - 1, "r"), g.put(cx - 6, hy, "r")
    # eyes
    ex = cx + 1 + eyes
    if blink:
        g.hline(ex - 1, ex + 2, hy + 1, "K")
    else:
        g.rect(ex - 1, hy, 4, 2, "w")
        g.put(ex - 1 + (2 if eyes >= 0 else 0), hy, "K"), g.put(ex - 1 + (2 if eyes >= 0 else 0), hy + 1, "K")
        g.put(ex + 2, hy + 1, "K") if eyes > 0 else None
    g.put(cx + 5, hy + 3, "K")  # the mouth
    arm(arms[0], cx + 3, True)
    g.outline("K")
    return g


def bomb_ball(g, cx, cy, r, spark):
    """An iron bomb of radius r centred on (cx, cy), its fuse up and to the right."""
    g.disc(cx, cy, r, "m")
    g.disc(cx - r * 0.25, cy - r * 0.25, r * 0.75, "M")
    g.disc(cx - r * 0.4, cy - r * 0.45, r * 0.3, "G")
    g.rect(round(cx - 1), round(cy - r - 1), 3, 2, "M")
    fx, fy = round(cx + 1), round(cy - r - 2)
    g.put(fx, fy, "K"), g.put(fx + 1, fy - 1, "K")
    tip = (fx + 2, fy - 2)
    if spark == 0:
        g.put(*tip, "y"), g.put(tip[0] + 1, tip[1], "o"), g.put(tip[0], tip[1] - 1, "o")
    else:
        g.put(*tip, "w"), g.put(tip[0] - 1, tip[1] - 1, "y"), g.put(tip[0] + 1, tip[1] - 1, "y"), g.put(tip[0] + 1, tip[1] + 1, "o")


def goon_frames():
    frames = []
    base = goon()
    # 0-9: tumbling end over end (the flung goon's debris shows these too)
    for k in range(10):
        frames.append((f"tumble {k}", rotated(goon(arms=(150, 160)), 36 * k, 16, 23)))
    # 10-17: idle, breathing, a blink, a glance back
    idle = [dict(), dict(bob=1), dict(bob=1), dict(), dict(eyes=-1), dict(eyes=-1, bob=1), dict(blink=True), dict()]
    frames += [(f"idle {k}", goon(**p)) for k, p in enumerate(idle)]
    # 18-27: a waddling walk
    for k in range(10):
        s = round(2 * math.sin(2 * math.pi * k / 10))
        frames.append((f"walk {k}", goon(stride=s, bob=1 if k % 5 in (1, 2) else 0, arms=(-25 * s / 2, 25 * s / 2))))
    # 28-37: thrown, arms and legs flung out, spinning slower
    for k in range(10):
        flail = goon(arms=(120 + 20 * (k % 2), 200 - 20 * (k % 2)), stride=2 - 4 * (k % 2), eyes=0)
        frames.append((f"flung {k}", rotated(flail, -36 * k, 16, 23)))
    # 38-47: curled into a ball, rolling
    for k in range(10):
        ball = Grid(32, 32)
        ball.disc(16, 23, 6.5, "N")
        ball.disc(14.5, 21.5, 3, "b")
        ball.disc(19, 20, 3.2, "S")
        ball.disc(18.2, 19.2, 1.2, "L")
        ball.hline(15, 21, 17, "R")
        ball.put(20, 20, "K")
        ball.hline(12, 15, 27, "n")
        ball.outline("K")
        frames.append((f"curled {k}", rotated(ball, 36 * k, 16, 23)))
    # 48-67: running with a lit bomb held high
    for k in range(20):
        w = k % 10
        s = round(2 * math.sin(2 * math.pi * w / 10))
        g = goon(stride=s, bob=1 if w % 5 in (1, 2) else 0, arms=(170, 190), eyes=1)
        bomb_ball(g, 16, 9 + (1 if w % 5 in (1, 2) else 0), 4.5, k % 2)
        g.outline("K")
        frames.append((f"bomb run {k}", g))
    # 68-69: the fuse: hugging the bomb, then lit white
    hug = goon(arms=(60, 40), eyes=0, bob=1)
    bomb_ball(hug, 20, 24, 4.5, 1)
    hug.outline("K")
    frames.append(("fuse", hug))
    frames.append(("fuse flash", hug.recoloured({"N": "R", "n": "r", "b": "w", "S": "w", "L": "w", "s": "R",
                                                 "m": "R", "M": "w", "G": "w"})))
    assert len(frames) == 70
    return frames


# ---------------------------------------------------------------- the bombs

def plain_bomb(k):
    g = Grid(64, 64)
    cx, cy, r = 32, 52, 10.5
    wob = [0, 1, 1, 0, -1, -1, 0, 1, 0, -1][k]
    g.disc(cx, cy, r, "m")
    g.disc(cx - 2, cy - 2, r - 3, "M")
    # the shine turns with the bomb
    a = 2 * math.pi * k / 10
    g.disc(cx - 4 + 2 * math.cos(a), cy - 4 + math.sin(a), 2.4, "G")
    g.put(round(cx - 5 + 2 * math.cos(a)), round(cy - 5 + math.sin(a)), "w")
    g.hline(cx - 9, cx + 9, cy + 2, "m")  # a riveted band
    for x in range(cx - 8, cx + 9, 4):
        g.put(x, cy + 2, "G")
    g.rect(cx - 3, 39, 7, 3, "M")
    g.hline(cx - 3, cx + 3, 39, "G")
    # the fuse, sparking
    for i, (fx, fy) in enumerate([(33, 38), (34, 37), (35, 36), (36, 36), (37, 35)]):
        g.put(fx + (wob if i > 2 else 0), fy, "K")
    tx, ty = 38 + wob, 34
    spark = [[(0, 0, "w"), (1, 0, "y"), (-1, 0, "y"), (0, -1, "y"), (0, 1, "o")],
             [(0, 0, "y"), (1, -1, "o"), (-1, -1, "o"), (1, 1, "y"), (-1, 1, "o"), (0, -2, "y")],
             [(0, 0, "w"), (2, 0, "o"), (-2, 0, "o"), (0, -2, "y"), (1, -1, "y")]][k % 3]
    for dx, dy, c in spark:
        g.put(tx + dx, ty + dy, c)
    g.outline("K")
    return g


def flame_bomb(k):
    g = Grid(64, 64)
    # a canister standing on its foot
    g.round_rect(23, 41, 19, 22, 4, "r")
    g.round_rect(24, 41, 13, 21, 3, "R")
    g.rect(25, 43, 2, 16, "w")
    g.rect(22, 46, 21, 2, "m")
    g.rect(22, 56, 21, 2, "m")
    g.hline(23, 41, 46, "M")
    g.hline(23, 41, 56, "M")
    # the flame sign on its side
    g.poly([(31, 54), (29, 51), (31, 48), (32, 50), (34, 48), (35, 51), (33, 54)], "y")
    g.poly([(31, 54), (30.5, 52), (32, 51), (33.5, 52), (33, 54)], "o")
    # the nozzle and its flame
    g.rect(29, 37, 6, 4, "M")
    g.hline(29, 34, 37, "G")
    g.rect(30, 35, 4, 2, "m")
    h = [4, 6, 5, 7, 5, 4, 6, 7, 5, 6][k]
    sway = [0, 1, 1, 0, -1, -1, 0, 1, 0, -1][k]
    g.poly([(29, 35), (35, 35), (32 + sway, 35 - h)], "o")
    g.poly([(30.5, 35), (33.5, 35), (32 + sway, 36 - h + 2)], "y")
    g.put(32, 34, "w")
    g.outline("K")
    return g


# ---------------------------------------------------------------- the burning floor

def flame(k, grow=1.0, smoke=0.0, seed=0):
    """A floor flame, base on row 31: tongues by column whose heights
    flicker with k (six steps a loop); grow scales them; smoke turns the
    tips to grey and lowers the core."""
    g = Grid(16, 32)
    for x in range(16):
        edge = 1.0 - abs(x - 7.5) / 8.5
        t = 2 * math.pi * k / 6
        wave = 0.72 + 0.18 * math.sin(t + x * 0.9 + seed) + 0.1 * math.sin(2 * t - x * 1.7)
        hgt = max(0, round(26 * edge * wave * grow))
        for i in range(hgt):
            y = 31 - i
            f = i / max(hgt, 1)
            core = edge > 0.55 and f < 0.45 * (1 - smoke)
            c = "W" if core and f < 0.2 else "y" if core else "Y" if f < 0.6 else "o" if f < 0.85 else "r"
            if smoke and f > 1 - smoke:
                c = "m" if f > 1 - smoke * 0.5 else "d"
            g.put(x, y, c)
    # loose sparks above the tongues
    for sx, sy in ((3 + k, 5 + (k * 5) % 7), (12 - k, 3 + (k * 3) % 6)):
        if grow > 0.6 and not smoke:
            g.put(sx % 16, sy, "y")
    return g


def flames():
    loop = [(f"burn {k}", flame(k)) for k in range(6)]
    kindle = [(f"kindle {k}", flame(k, grow=(k + 1) / 6.5)) for k in range(6)]
    dying = [(f"dying {k}", flame(k, grow=max(0.15, 0.95 - k * 0.16), smoke=min(1.0, 0.15 + k * 0.17))) for k in range(6)]
    return loop, kindle, dying


# ---------------------------------------------------------------- the ram nose and its chain

def nose(plates=1.0, push=0, flash=None, charge=0, fire=0, dent=0, steam=0):
    """The ram pointing right, its collar at the left, centred on row 32:
    plates 1 covers the spike with the crimson armour, 0 shows it all; push
    moves the spike back into the collar (a recoil); charge lights the
    muzzle at its tip (0..4) and fire draws a muzzle flash (1..3)."""
    g = Grid(32, 64)
    cy = 32
    tip = 30 - push
    # the spike: a steel cone from the collar to the tip
    g.poly([(6, cy - 11), (tip, cy - 1), (tip, cy), (6, cy + 11)], "H")
    g.poly([(6, cy - 11), (tip, cy - 1), (tip - 4, cy - 1), (6, cy - 5)], "j")
    g.poly([(6, cy + 4), (tip - 2, cy + 1), (tip, cy), (6, cy + 11)], "h")
    for x in (11, 16, 21):
        if x < tip - 2:
            span = round(11 - (x - 6) * 10 / (tip - 6))
            g.vline(x - push // 2, cy - span + 1, cy + span - 1, "h")
    if dent:
        g.put(tip - 6, cy - 2, "h"), g.put(tip - 5, cy - 2, "h")
    # the armour plates over the spike, sliding back
    if plates > 0:
        reach = 6 + round(20 * plates)
        g.poly([(5, cy - 14), (reach, cy - 8), (reach + 3, cy), (reach, cy + 8), (5, cy + 14)], "R")
        g.poly([(5, cy - 14), (reach, cy - 8), (reach + 1, cy - 5), (5, cy - 8)], "q")
        g.poly([(5, cy + 8), (reach + 1, cy + 5), (reach, cy + 8), (5, cy + 14)], "r")
        g.line(6, cy, reach + 2, cy, "r")
    # the collar, brass-rimmed, with the chain's eye at its back
    g.round_rect(0, cy - 17, 8, 35, 2, "R")
    g.rect(1, cy - 15, 2, 31, "q")
    g.rect(6, cy - 16, 2, 33, "r")
    for y in range(cy - 13, cy + 15, 6):
        g.put(4, y, "A"), g.put(4, y + 1, "a")
    g.hline(0, 7, cy - 17, "A"), g.hline(0, 7, cy + 17, "a")
    g.ring(2, cy + 1, 1.2, 3.0, "j")
    # the muzzle
    if charge:
        g.disc(tip - 1, cy, 1 + charge * 0.6, "y")
        g.disc(tip - 1, cy, charge * 0.35, "w")
    if fire:
        r = [0, 4.5, 3.5, 2][fire]
        g.disc(tip - 2, cy, r, "y")
        g.disc(tip - 2, cy, r * 0.55, "w")
    if steam:
        for sx, sy in ((9, cy - 18 - steam), (12, cy - 20 - steam), (10, cy + 18 + steam)):
            g.put(sx, sy, "j"), g.put(sx + 1, sy, "w")
    g.outline("K")
    if flash:
        keep = {"K", "."}
        g = g.recoloured({c: flash[0] for row in g.px for c in row if c not in keep and c not in flash})
    return g


def nose_frames():
    f = []
    f += [(f"extend {k}", nose(plates=1 - k / 3)) for k in range(4)]            # 0-3
    recoil = [dict(push=4), dict(push=3, dent=1), dict(push=5, dent=1, steam=1), dict(push=2, dent=1, steam=2),
              dict(push=1, dent=1, steam=3), dict(push=0, dent=1)]
    f += [(f"recoil {k}", nose(plates=0, **p)) for k, p in enumerate(recoil)]    # 4-9
    f += [("flash white", nose(plates=0, dent=1, flash=("w",))),
          ("flash crimson", nose(plates=0, dent=1, flash=("q",)))]            # 10-11
    f += [(f"close {k}", nose(plates=(k + 1) / 4)) for k in range(4)]           # 12-15
    f += [(f"charge {k}", nose(plates=0, charge=k + 1)) for k in range(4)]      # 16-19
    f += [(f"fire {k}", nose(plates=0, fire=k + 1, push=1 if k == 0 else 0)) for k in range(3)]  # 20-22
    assert len(f) == 23
    return f


def chain(flash=None):
    g = Grid(16, 8)
    g.ellipse(5, 4, 5, 3, "H")
    g.ellipse(5, 4, 3, 1.2, ".")
    g.hline(2, 7, 1, "j")
    g.rect(9, 3, 7, 2, "H")
    g.hline(9, 15, 3, "j")
    g.outline("K")
    if flash:
        g.replace({"H": flash[0], "j": flash[1]})
    return g


# ---------------------------------------------------------------- the hull and its nose

HULL_CX, HULL_CY, HULL_RX, HULL_RY = 32, 39, 26, 15


def hull(turn=0.0, bob=0, blades=0, flash=None, jolt=0, bow=None):
    """The submarine's hull, bow to the right when turn is 0 and to the left
    when it is 1 (a turn about the upright axis between: the hull shortens
    and shows its round bow plate towards us half way). The pilot stands in
    the hatch at the top; the propeller at the stern spins with blades."""
    g = Grid(64, 64)
    a = math.pi * turn
    c = math.cos(a)
    cy = HULL_CY + bob + jolt
    rx = 15 + (HULL_RX - 15) * abs(c)
    d = 1 if c >= 0 else -1

    def at(dx):
        return HULL_CX + dx * c

    # the tail fin and the propeller, behind the hull
    stern = at(-HULL_RX)
    if abs(c) > 0.25:
        g.poly([(at(-14), cy - 10), (at(-25), cy - 19), (at(-27), cy - 17), (at(-23), cy - 6)], "H")
        g.poly([(at(-14), cy + 10), (at(-25), cy + 18), (at(-27), cy + 16), (at(-23), cy + 6)], "h")
        px = stern - d * 2
        g.rect(round(min(px, stern)), cy - 1, 3, 3, "A")
        reach = [7, 4, 1, 4][blades % 4]
        lean = [0, 2, 0, -2][blades % 4]
        g.line(round(px - d * lean), cy - reach, round(px), cy, "j")
        g.line(round(px), cy, round(px + d * lean), cy + reach, "H")
    # the hull: crimson plating over a steel belly
    g.ellipse(HULL_CX, cy, rx, HULL_RY, "R")
    g.ellipse(HULL_CX - 2, cy - 5, rx - 6, HULL_RY - 9, "q")
    g.ellipse(HULL_CX - 1, cy - 2, rx - 5, HULL_RY - 8, "R")
    for y in range(cy + 4, cy + HULL_RY + 1):
        for x in range(64):
            if g.get(x, y) in ("R", "q"):
                g.put(x, y, "h" if y > cy + 9 else "H")
    for x in range(64):
        if g.get(x, cy + 3) in ("R", "q", "H"):
            g.put(x, cy + 3, "A")
            g.put(x, cy + 4, "a")
    # rivets along the brass band
    for k in range(-20, 21, 6):
        x = round(at(k))
        if g.get(x, cy + 3) == "A" and abs(c) > 0.3:
            g.put(x, cy + 3, "B")
    # portholes on the side
    if abs(c) > 0.35:
        for k in (-9, 5):
            x = at(k)
            g.disc(x, cy - 3, 3.4 * max(abs(c), 0.6), "A")
            g.disc(x, cy - 3, 2.2 * max(abs(c), 0.6), "g")
            g.put(round(x - 1), cy - 4, "c")
    # the bow plate, facing us half way through a turn (bow: where it is)
    if bow is not None:
        r = 9 * (1 - abs(c)) + 2
        g.disc(bow[0], bow[1], r, "H")
        g.ring(bow[0], bow[1], r - 1, r + 0.2, "A")
        g.put(round(bow[0]) - 2, round(bow[1]) - 3, "j")
    # the hatch the pilot stands in
    g.ellipse(35 if c >= 0 else 29, cy - 14, 10, 3, "a")
    g.ellipse(35 if c >= 0 else 29, cy - 14, 8, 1.6, "K")
    g.hline(27 if c >= 0 else 21, 43 if c >= 0 else 37, cy - 16, "A")
    g.outline("K")
    if flash:
        keep = {"K", "."}
        g = g.recoloured({v: flash for row in g.px for v in row if v not in keep})
    return g


def hull_nose(turn=0.0, anchor=(4, 10), flash=None):
    """The nose as part of the hull (its plates shut), its collar at anchor,
    pointing the way the hull's bow does in turn (0 right, 1 left); half way
    it points at us and shows as its collar's ring with the ram's tip."""
    g = Grid(32, 32)
    c = math.cos(math.pi * turn)
    ax, ay = anchor
    d = 1 if c >= 0 else -1
    length = 24 * abs(c)
    if length >= 4:
        tip = ax + d * length
        g.poly([(ax, ay - 8), (tip, ay - 1), (tip, ay), (ax, ay + 8)], "R")
        g.poly([(ax, ay - 8), (tip, ay - 1), (ax + d * length * 0.6, ay - 3), (ax, ay - 4)], "q")
        g.poly([(ax, ay + 4), (ax + d * length * 0.7, ay + 2), (tip, ay), (ax, ay + 8)], "r")
        g.line(ax, ay, round(tip - d), ay, "r")
        w = max(2, round(5 * abs(c)))
        x0 = ax - w if d > 0 else ax
        g.round_rect(round(x0), ay - 10, w + 1, 21, 1, "A")
        g.vline(round(x0) + (1 if d > 0 else w - 1), ay - 8, ay + 8, "B")
    else:
        g.disc(ax, ay, 9, "A")
        g.disc(ax, ay, 7, "R")
        g.disc(ax - 1, ay - 1, 4, "q")
        g.disc(ax, ay, 2, "H")
        g.put(ax - 1, ay - 1, "j")
    g.outline("K")
    if flash:
        keep = {"K", "."}
        g = g.recoloured({v: flash for row in g.px for v in row if v not in keep})
    return g


# Where the nose sits on the hull, frame by frame (the game's table of the
# same name, body frames 0-19): the nose picture's corner on the hull's.
NOSE_ON_HULL = [(54, 29), (54, 29), (54, 30), (53, 30), (53, 29), (53, 30), (53, 30), (53, 29), (53, 29), (53, 29),
                (52, 30), (51, 30), (48, 33), (43, 37), (23, 47), (7, 39), (1, 33), (0, 30), (51, 30), (51, 30)]


def hull_frames():
    """The hull (graphic 732) and its nose (graphic 729), frame for frame:
    idle 0-9 (bobbing, the propeller spinning), turning 10-17 (the bow swings
    from right to left, dipping towards us on the way), hurt 18-19 (a jolt,
    then a flash)."""
    bobs = [0, 0, 1, 1, 1, 0, 0, -1, -1, 0]
    poses = [dict(bob=b, blades=k) for k, b in enumerate(bobs)]
    # the turn: how far round, and the nose's collar in the nose picture
    turns = [(0.08, (4, 9)), (0.2, (4, 9)), (0.32, (4, 8)), (0.42, (9, 8)),
             (0.52, (12, 6)), (0.68, (25, 6)), (0.86, (27, 7)), (0.96, (28, 9))]
    poses += [dict(turn=t, blades=k, anchor=at) for k, (t, at) in enumerate(turns)]
    poses += [dict(jolt=-1, blades=1), dict(flash="w", blades=2)]
    body, nose = [], []
    for k, p in enumerate(poses):
        turn = p.get("turn", 0.0)
        c = math.cos(math.pi * turn)
        cy = HULL_CY + p.get("bob", 0) + p.get("jolt", 0)
        ox, oy = NOSE_ON_HULL[k]
        ax, ay = p.get("anchor", (4, min(max(cy - oy, 9), 22)))
        bow = (ox + ax, oy + ay) if abs(c) < 0.75 else None
        body.append((f"hull {k}", hull(turn, p.get("bob", 0), p["blades"], p.get("flash"), p.get("jolt", 0), bow)))
        nose.append((f"nose {k}", hull_nose(turn, (ax, ay), p.get("flash"))))
    return body, nose


# ---------------------------------------------------------------- the pilot

def pilot_frames():
    import author_npcs as npcs
    ch = npcs.nf.character("Mamacuda")
    b = npcs.small(35)  # her legs are inside the hull

    def pose(**p):
        fig = npcs.person(ch, b, p)
        return Grid.of_rows(fig.render())

    def right(**p):
        return pose(look=1, **p).flipped()

    def left(**p):
        return pose(look=-1, **p)

    idle = [dict(), dict(bob=1), dict(bob=1), dict(), dict(face={"happy": True}),
            dict(face={"happy": True, "open": True}, bob=1), dict(face={"blink": True}), dict(),
            dict(arms=(160, 25), face={"open": True, "angry": True}), dict(arms=(170, 25), face={"open": True, "angry": True})]
    hurt = [dict(face={"shocked": True}, tilt=-1), dict(face={"shocked": True}, tilt=-2, bob=1),
            dict(face={"angry": True, "open": True}, tilt=-1), dict(face={"sad": True}, bob=1),
            dict(face={"shocked": True}, tilt=1), dict(face={"angry": True}, bob=1)]
    frames = [(f"idle right {k}", right(**p)) for k, p in enumerate(idle)]                      # 0-9
    frames += [(f"hurt right {k}", right(**p)) for k, p in enumerate(hurt)]                     # 10-15
    frames += [("turn from right 0", right(tilt=1)), ("turn from right 1", pose(look=1)),
               ("turn from right 2", pose(look=0, bob=1)), ("turn from right 3", pose(look=-1, tilt=-1)),
               ("turn from right 4", left(bob=1))]                                            # 16-20
    idle_left = idle + [dict(face={"happy": True}, bob=1), dict(arms=(95, 25), face={"open": True}),
                        dict(arms=(90, 25), face={"open": True}, bob=1)]
    frames += [(f"idle left {k}", left(**p)) for k, p in enumerate(idle_left)]                  # 21-33
    frames += [("turn from left 0", left(tilt=-1)), ("turn from left 1", pose(look=-1, bob=1)),
               ("turn from left 2", pose(look=0)), ("turn from left 3", pose(look=0, bob=1)),
               ("turn from left 4", pose(look=1, tilt=1)), ("turn from left 5", right(bob=1))]  # 34-39
    frames += [(f"hurt left {k}", left(**p)) for k, p in enumerate(hurt)]                       # 40-45
    assert len(frames) == 46
    return frames


# ---------------------------------------------------------------- output

ANIMS_BLOCK = "# Mamacuda's crew and her submarine's parts (tools/gfx/author_submarine_crew.py)"


def main():
    write_palette("goons", 228, "palGoons", "The goons and their bombs: navy boiler suits, sea-green skin,\n"
                  "crimson bandanas, iron, and the spark and flame of a fuse.", GOONS,
                  use="Bombs and ground flames; Goons and the goon stream")
    write_palette("submarine", 225, "palSubmarine", "Mamacuda's submarine: steel, crimson plating, brass trim,\n"
                  "porthole glass and the glow of its cannon.", SUBMARINE,
                  use="Submarine boss body; Submarine boss nose, tether, pilot and bomb spawner")
    portrait = read_palette("portrait_mamacuda")
    write_palette("mamacuda_pilot", 226, "palMamacudaPilot", "Mamacuda at the controls: her portrait's colours.",
                  list(portrait.items()), use="Submarine boss body; Submarine boss nose, tether, pilot and bomb spawner")

    write_graphic("goon", 740, "32x32", "goons", goon_frames(),
                  "A goon: tumbling 0-9, idle 10-17, walking 18-27, flung 28-37, curled 38-47, running with\n"
                  "a lit bomb 48-67, the fuse 68-69. Drawn by tools/gfx/author_submarine_crew.py.")
    write_graphic("goon_bomb", 738, "64x64", "goons", [(f"spin {k}", plain_bomb(k)) for k in range(10)],
                  "The plain bomb falling, its fuse sparking. Drawn by tools/gfx/author_submarine_crew.py.")
    write_graphic("goon_flame_bomb", 739, "64x64", "goons", [(f"burn {k}", flame_bomb(k)) for k in range(10)],
                  "The fire canister falling, a flame at its nozzle. Drawn by tools/gfx/author_submarine_crew.py.")
    loop, kindle, dying = flames()
    write_graphic("floor_flame", 177, "16x32", "effects", loop,
                  "A floor flame burning. Drawn by tools/gfx/author_submarine_crew.py.")
    write_graphic("floor_flame_kindle", 178, "16x32", "effects", kindle,
                  "A floor flame catching. Drawn by tools/gfx/author_submarine_crew.py.")
    write_graphic("floor_flame_dying", 179, "16x32", "effects", dying,
                  "A floor flame dying to embers. Drawn by tools/gfx/author_submarine_crew.py.")
    write_graphic("submarine_nose", 730, "32x64", "submarine", nose_frames(),
                  "The ram nose pointing right: plates sliding back 0-3, recoil 4-9, flashes 10-11, plates\n"
                  "closing 12-15, charging 16-19, firing 20-22. Drawn by tools/gfx/author_submarine_crew.py.")
    write_graphic("submarine_chain", 731, "16x8", "submarine",
                  [("plain", chain()), ("flash white", chain(("w", "w"))), ("flash crimson", chain(("R", "q")))],
                  "A link of the nose's chain, plain and in the nose's flash colours.\n"
                  "Drawn by tools/gfx/author_submarine_crew.py.")
    write_graphic("mamacuda_pilot", 734, "32x32", "mamacuda_pilot", pilot_frames(),
                  "Mamacuda at the controls: idle right 0-9, hurt 10-15, turning left 16-20, idle left 21-33,\n"
                  "turning right 34-39, hurt left 40-45. Drawn by tools/gfx/author_submarine_crew.py.")

    body, on_body = hull_frames()
    write_graphic("submarine_hull", 732, "64x64", "submarine", body,
                  "Mamacuda's submarine, bow to the right: idle 0-9, turning to the left 10-17, hurt 18-19.\n"
                  "Drawn by tools/gfx/author_submarine_crew.py.")
    write_graphic("submarine_hull_nose", 729, "32x32", "submarine", on_body,
                  "The ram nose shut on the hull, frame for frame with the hull (graphic 732).\n"
                  "Drawn by tools/gfx/author_submarine_crew.py.")

    def run_of(first, n, d):
        return [(first + i, d) for i in range(n)]
    lines = [
        anim_line(918, "loop", [(0, 30), (1, 8), (2, 8), (3, 20), (4, 12), (5, 8), (4, 12), (0, 20), (6, 4), (0, 30),
                                (8, 6), (9, 6), (8, 6), (9, 6), (0, 10)]),
        anim_line(919, "once", run_of(16, 5, 3)),
        anim_line(920, "loop", [(21, 30), (22, 8), (23, 8), (24, 20), (31, 10), (25, 12), (26, 8), (25, 12), (27, 4),
                                (28, 20), (29, 6), (30, 6), (29, 6), (30, 6), (32, 8), (33, 8), (21, 10)]),
        anim_line(921, "once", run_of(34, 6, 2)),
        anim_line(922, "loop", run_of(10, 6, 2)),
        anim_line(923, "loop", run_of(40, 6, 2)),
        anim_line(924, "once", run_of(0, 4, 4)),
        anim_line(925, "once", [(3, 0)]),
        anim_line(926, "once", [(4, 2), (5, 2), (6, 3), (7, 4), (8, 4), (9, 4)]),
        anim_line(927, "once", [(9, 0)]),
        anim_line(928, "loop", [(10, 1), (11, 1)]),
        anim_line(929, "once", run_of(12, 4, 4)),
        anim_line(930, "loop", run_of(16, 4, 2)),
        anim_line(931, "loop", run_of(20, 3, 0)),
        anim_line(932, "loop", [(0, 8), (1, 6), (2, 6), (3, 8), (4, 6), (5, 6), (6, 8), (7, 6), (8, 6), (9, 6)]),
        anim_line(933, "once", run_of(10, 8, 3)),
        anim_line(934, "loop", [(18, 2), (19, 2)]),
        anim_line(935, "loop", run_of(0, 10, 3)),
        anim_line(937, "loop", run_of(10, 8, 3)),
        anim_line(938, "loop", run_of(18, 10, 2)),
        anim_line(939, "loop", run_of(0, 10, 2)),
        anim_line(940, "loop", run_of(28, 10, 2)),
        anim_line(941, "loop", run_of(38, 10, 2)),
        anim_line(942, "loop", run_of(48, 20, 1)),
        anim_line(943, "loop", run_of(68, 2, 2)),
    ]
    replace_block(ANIMS, ANIMS_BLOCK, lines)


if __name__ == "__main__":
    run(main)
