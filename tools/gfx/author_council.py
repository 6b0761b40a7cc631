#!/usr/bin/env python3
"""Draws the council members into text pixel grids under content/gfx/sprites,
and their colourings under content/gfx/palettes:

- the head (graphic 836, 64 x 64, 30 frames, palette council_head, id 292):
  the tall ochre mask of the council's portrait with its pale visor slit
  and purple crown, seen three-quarters facing right; idle bobbing 0-9,
  leaning into a dash 10-14, thrown back with the visor blazing 15-18
  (stunned, gathering, aiming and firing share them), facing the player as
  it turns 19-20, struck 21-24 (21-22 knocked back, 23-24 knocked down; the
  second of each pair blanched), winding up 25-29;
- the body (graphic 838, 64 x 64, 35 frames, palette council_robe_0, id
  293): a robe that hangs from the collar and tapers into a wisp, drawn
  where the game puts it behind the head for each picture: hanging and
  swaying 0-9, streaming behind the dash 10-14, swept down and back 15-18,
  hanging straight as the member turns 19-20, flung back by a blow 21-24,
  swept further back as the member winds up 25-34;
- the robes' colourings, place for place as the train doors' liveries
  (1 outline, 2-6 the cloth from its deepest shade to its highlight, 7-9
  the gold of the collar, 10-11 the collar's gem): ids 293, 294, 295 (the
  three members fought in the shaft: violet, wine, deep teal), 297 and 299
  (ochre and slate, council members who only sit in the room); 296, 298
  and 300 are the doors' liveries (tools/gfx/author_station.py), which the
  bodies of members 3, 5 and 7 wear.

Run once by hand (/usr/bin/python3 tools/gfx/author_council.py); it rewrites
only its own files, which are the sources from then on. The build does not
run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import ANIMS, Grid, blob, edge_of, poly_mask, replace_block, rimmed, run, write_graphic, write_palette  # noqa: E402
from artkit.sheet import AnimLines  # noqa: E402

# The head's colours: the portrait's own (content/gfx/palettes/portrait_council.pal).
HEAD = [
    (".", "#ff00ff"),
    ("o", "#381513"),  # the mask's outline
    ("S", "#8b6044"),
    ("s", "#c8b070"),
    ("k", "#ffe9aa"),
    ("O", "#12051d"),  # the crown's outline
    ("A", "#371648"),
    ("a", "#582868"),
    ("c", "#8f4d8f"),
    ("W", "#f8f8f0"),  # a blow's flash
    ("e", "#1c1420"),  # the visor's slot
    ("m", "#6a1828"),
    ("T", "#a8d8ff"),  # the visor's light
    ("h", "#fff8e0"),
    ("x", "#f08080"),
    ("B", "#101018"),
]

MASK_RAMP = ["o", "S", "s", "k", "h"]
FLASH_RAMP = ["o", "k", "W", "W", "W"]
CROWN_RAMP = ["O", "A", "a", "c"]


def robe_palette(cloth, gold=("#6c4818", "#b88c30", "#f0d070"), gem=("#184860", "#60c0e0")):
    return [
        (".", "#ff00ff"),
        ("K", "#140c1c"),
        ("a", cloth[0]),
        ("b", cloth[1]),
        ("c", cloth[2]),
        ("e", cloth[3]),
        ("f", cloth[4]),
        ("s", gold[0]),
        ("S", gold[1]),
        ("T", gold[2]),
        ("g", gem[0]),
        ("G", gem[1]),
    ]


ROBES = [
    ("council_robe_0", 293, "violet", ("#281038", "#40205c", "#5c3080", "#7c4ca0", "#a478c4")),
    ("council_robe_1", 294, "wine", ("#300c18", "#4c1828", "#6c2438", "#8c3c50", "#b06878")),
    ("council_robe_2", 295, "deep teal", ("#0c2428", "#143c40", "#205858", "#347870", "#5ca090")),
    ("council_robe_4", 297, "ochre", ("#382410", "#5c3c18", "#805824", "#a47834", "#c8a060")),
    ("council_robe_6", 299, "slate", ("#181c2c", "#283044", "#3c4860", "#58687c", "#8898a8")),
]


# ---- the head

def shear(g, lean, pivot=44):
    """Leans the picture: rows above the pivot move forward (right) by lean
    pixels per 30 rows."""
    out = Grid(64, 64)
    for y in range(64):
        dx = round(lean * (pivot - y) / 30)
        for x in range(64):
            c = g.get(x, y)
            if c != "." and 0 <= x + dx < 64:
                out.put(x + dx, y, c)
    return out


def head(dy=0, dx=0, lean=0.0, front=False, visor="open", flash=False, glint=0, glow=0):
    """The head, its centre at (32, 34): visor 'open', 'glow' (blazing),
    'dim' or 'shut'; flash: the mask blanched by a blow."""
    g = Grid(64, 64)
    o = 0 if front else 1    # three-quarters: the mask turned a pixel forward
    mask = [(22 + o, 17), (41 + o, 17), (43 + o, 24), (43 + o, 31), (40 + o, 38), (35 + o, 43), (29 + o, 43),
            (24 + o, 38), (21 + o, 31), (21 + o, 24)]
    blob(g, poly_mask(64, 64, mask), FLASH_RAMP if flash else MASK_RAMP)
    # the cheek shadow on the far side, a ridge down the nose
    if not flash:
        for y in range(20, 38):
            g.put(38 + o + (1 if y > 30 else 0), y, "S")
        if not front:
            for y in range(29, 35):
                g.put(36 + o, y, "k")
    # the visor slot and its light
    x0, x1 = (25, 39) if front else (27 + o, 41 + o)
    for x in range(x0, x1 + 1):
        g.put(x, 25, "e")
        g.put(x, 28, "e")
        lit = {"open": "T", "glow": "h", "dim": "e", "shut": "e"}[visor]
        for y in (26, 27):
            g.put(x, y, lit)
    if visor in ("open", "glow"):
        gx = x0 + 2 + (glint % max(1, x1 - x0 - 3))
        g.put(gx, 26, "h")
        if visor == "glow":
            for y in (26, 27):
                g.put(x1 + 1, y, "T")
            if glow:
                g.put(x1 + 2, 26, "T")
                g.put(x1 + 2, 27, "T")
    # a hard mouth line
    if not flash:
        for x in range(30 + o, 35 + o):
            g.put(x, 38, "m" if visor != "glow" else "e")
    # the crown: a band and three points, the middle one tallest
    crown = set()
    for pts in ([(20, 18), (20, 13), (45, 13), (45, 18)],
                [(20, 14), (21, 6), (26, 14)],
                [(27, 14), (32 + o, 3), (38, 14)],
                [(39, 14), (44, 7), (45, 14)]):
        crown |= poly_mask(64, 64, [(x + (0 if front else o), y) for x, y in pts])
    rimmed(g, crown, CROWN_RAMP)
    g.put(32 + o, 11, "x" if not glow else "h")  # the crown's stone
    g.put(32 + o, 12, "m")
    if glint:
        tips = [(21 + o, 8), (32 + o, 5), (44 + o, 9)]
        tx, ty = tips[glint % 3]
        g.put(tx, ty, "h")
    g = shear(g, lean)
    return g.shifted(dx, dy)


def head_frames():
    frames = []
    for k in range(10):
        dy = round(1.5 * math.sin(2 * math.pi * k / 10))
        frames.append((f"idle {k}", head(dy=dy, glint=k)))
    for k in range(5):
        frames.append((f"dash {k}", head(dx=-3, dy=1, lean=5 + (k % 2), visor="glow", glow=k % 2)))
    for k in range(4):
        frames.append((f"reared {k}", head(dx=-1, lean=-3 - (k % 2), visor="glow", glow=(k + 1) % 2, glint=k)))
    frames.append(("turn, facing out", head(front=True)))
    frames.append(("turn, blinking", head(front=True, visor="dim")))
    frames.append(("knocked back", head(dx=-2, lean=-5, visor="shut")))
    frames.append(("knocked back, blanched", head(dx=-3, lean=-6, visor="shut", flash=True)))
    frames.append(("knocked down, blanched", head(dy=2, lean=2, visor="shut", flash=True)))
    frames.append(("knocked down", head(dy=2, lean=3, visor="dim")))
    for k in range(5):
        frames.append((f"wind-up {k}", head(dx=-k // 2, lean=-1.5 - k, visor="glow", glow=k % 2, glint=k)))
    return frames


# ---- the body

def robe(anchor, angle, length, shoulder, phase, amp, folds=True):
    """A robe hanging from the collar at `anchor`, running `angle` degrees
    (90 straight down, 180 behind a right-facing member) for `length`
    pixels, `shoulder` at its widest, its tail waving by `amp` at `phase`."""
    g = Grid(64, 64)
    ax, ay = anchor
    a = math.radians(angle)
    dx, dy = math.cos(a), math.sin(a)
    nx, ny = -dy, dx
    spine = []
    steps = 90
    for i in range(steps + 1):
        t = i / steps
        wave = amp * math.sin(phase + t * 2.6 * math.pi) * t ** 1.3
        px, py = ax + dx * length * t + nx * wave, ay + dy * length * t + ny * wave
        if t < 0.2:
            w = 4 + (shoulder - 4) * (t / 0.2) ** 0.6
        else:
            w = shoulder * (1 - (t - 0.2) / 0.8) ** 0.85 + 0.6
        spine.append((px, py, w, t))
    cells = {}
    for y in range(64):
        for x in range(64):
            best = None
            for px, py, w, t in spine:
                d = math.hypot(x + 0.5 - px, y + 0.5 - py)
                if d <= w and (best is None or d / w < best[0]):
                    best = (d / w, px, py, w, t)
            if best:
                cells[(x, y)] = best
    edge = edge_of(set(cells))
    for (x, y), (_, px, py, w, t) in cells.items():
        if (x, y) in edge:
            g.put(x, y, "K")
            continue
        lx, ly = (x + 0.5 - px) / w, (y + 0.5 - py) / w
        v = -0.7071 * lx - 0.7071 * ly
        if 0.05 < t < 0.13:      # the collar
            g.put(x, y, "T" if v > 0.3 else "s" if v < -0.3 else "S")
            continue
        c = "e" if v > 0.35 else "c" if v > -0.2 else "b" if v > -0.6 else "a"
        if v > 0.6 and t < 0.5:
            c = "f"
        g.put(x, y, c)
    if folds:
        for side in (-0.4, 0.3):
            for px, py, w, t in spine:
                if 0.3 < t < 0.85:
                    x, y = int(px + nx * w * side), int(py + ny * w * side)
                    if (x, y) in cells and (x, y) not in edge:
                        g.put(x, y, "b" if side < 0 else "a")
    # the gem at the collar
    gx, gy = ax + dx * length * 0.09, ay + dy * length * 0.09
    for ex, ey, c in ((0, 0, "G"), (1, 0, "g"), (0, 1, "g"), (1, 1, "g")):
        x, y = int(gx) + ex, int(gy) + ey
        if (x, y) in cells and (x, y) not in edge:
            g.put(x, y, c)
    return g


def body_frames():
    frames = [("hanging", robe((32, 9), 93, 46, 12, 0.0, 2.5))]
    for k in range(1, 10):
        ph = 2 * math.pi * k / 10
        frames.append((f"swaying {k}", robe((33, 10), 93 + 3 * math.sin(ph), 46, 12, ph, 2.5)))
    for k in range(5):
        frames.append((f"streaming {k}", robe((63, 41), 178, 58, 9, k * 1.3, 4.5, folds=False)))
    for k in range(4):
        frames.append((f"swept {k}", robe((55, 34), 145, 42, 11, k * math.pi / 2, 3)))
    frames.append(("straight", robe((34, 20), 91, 40, 11, 0.0, 1.5)))
    frames.append(("straight, swinging", robe((34, 20), 89, 40, 10, 1.6, 2.0)))
    frames.append(("flung back", robe((47, 31), 150, 40, 11, 0.5, 3.5)))
    frames.append(("flung back, whipping", robe((47, 31), 156, 38, 11, 2.5, 4.0)))
    frames.append(("flung down", robe((52, 35), 138, 38, 11, 1.0, 3.0)))
    frames.append(("flung down, whipping", robe((52, 35), 142, 38, 11, 3.0, 3.5)))
    for k in range(10):
        p = k / 9
        frames.append((f"wind-up {k}", robe((55, 32), 125 + 40 * p, 34 + 14 * p, 11, k * 1.1, 2 + 3 * p)))
    return frames


# ---- animations (duration n: shown n + 1 frames)

def anims():
    lines = AnimLines()
    lines.add(1056, "loop", [(k, 2) for k in range(10)])
    lines.add(1057, "loop", [(k, 0) for k in range(10, 15)])
    lines.add(1058, "loop", [(k, 3) for k in range(15, 19)])
    lines.add(1059, "once", [(19, 1), (20, 1), (19, 1)])
    lines.add(1060, "loop", [(21, 2), (22, 2)])
    lines.add(1061, "loop", [(23, 2), (24, 2)])
    lines.add(1062, "once", [(k, 2) for k in range(25, 35)])
    lines.add(1063, "loop", [(33, 2), (34, 2)])
    lines.add(1064, "loop", [(21, 3), (22, 3)])
    lines.add(1065, "loop", [(k, 0) for k in range(15, 19)])
    lines.add(1066, "loop", [(17, 2), (18, 2)])
    lines.add(1067, "loop", [(15, 1), (16, 1)])
    return [line for _, line in sorted(lines.lines)]


def main():
    write_palette("council_head", 292, "palCouncilHead",
                  "The council members' heads: the mask, the crown and the visor in the portrait's colours.\n"
                  "Drawn by tools/gfx/author_council.py.", HEAD, use="Council members; Council NPC")
    for file, pid, what, cloth in ROBES:
        write_palette(file, pid, None,
                      f"A council member's robe, {what}: 1 outline, 2-6 the cloth, 7-9 the collar's gold, 10-11\n"
                      "its gem (the places of the train doors' liveries). Drawn by tools/gfx/author_council.py.",
                      robe_palette(cloth), use="Council members; Council NPC" if pid in (293, 294, 295) else "Council NPC")
    write_graphic("council_head", 836, "64x64", "council_head", head_frames(),
                  "A council member's head, its centre at (32, 34), facing right: idle 0-9, dash 10-14, reared\n"
                  "back 15-18, turning 19-20, struck 21-24, winding up 25-29. Drawn by tools/gfx/author_council.py.")
    write_graphic("council_body", 838, "64x64", "council_robe_0", body_frames(),
                  "A council member's robe behind its head, by picture: hanging 0-9, streaming 10-14, swept\n"
                  "back 15-18, straight 19-20, flung back 21-24, wind-up 25-34. Drawn by\n"
                  "tools/gfx/author_council.py.")
    replace_block(ANIMS, "# The council members (tools/gfx/author_council.py)", anims())


if __name__ == "__main__":
    run(main)
