#!/usr/bin/env python3
"""Draws the effect sprites into text pixel grids under content/gfx/sprites,
with their palettes under content/gfx/palettes and their animation lines
(printed, for anims.txt):

- debris: spinning chips and chunks of obsidian, shard rock, core crystal,
  jungle rock, drilled rock, glass, robot parts and creature flesh; mud in
  two palettes; sparks; puffs; small and medium explosions; splashes (water,
  and acid through the acid palette); splats; the teleport shimmer; the
  geyser mist drop;
- the palettes of every effect (the gun effects, barks and confetti are
  drawn by author_gunfx.py).

Light comes from the top left; every piece has an outline in the darkest
tone of its own ramp. Chunks are faceted polygons turned by 45 degrees a
frame; effects are a few bright tones.

Run once by hand (/usr/bin/python3 tools/gfx/author_effects.py); the grids
it writes are the sources from then on and may be edited by hand. The build
does not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import (LIGHT, AnimLines, Grid, Pal, blob, chunk, disc_mask, edge_of, ellipse_mask, fill,  # noqa: E402,F401
                    poly_mask, rotate, run, write_graphic)


# ---------------------------------------------------------------- palettes

CLEAR = (".", ".", "#ff00ff")

FX = Pal(35, "effects.pal",
         "The shared effects palette: the player's shots and flashes in cyan and white,\n"
         "fire in yellow to red, smoke in cool greys, dust in warm greys.",
         [("clear", ".", "#ff00ff"), ("ink", "K", "#181838"), ("white", "W", "#ffffff"),
          ("ice", "c", "#c0f8f8"), ("cyan", "C", "#50d8f0"), ("blue", "b", "#2888d0"),
          ("navy", "B", "#1c4890"), ("cream", "y", "#fff8a8"), ("yellow", "Y", "#f8d038"),
          ("orange", "o", "#f08828"), ("red", "r", "#c03818"), ("smoke1", "s", "#e8e4e8"),
          ("smoke2", "m", "#b0acb8"), ("smoke3", "d", "#706c84"), ("dust1", "t", "#d8c8a0"),
          ("dust2", "u", "#a08868")], name="palEffects")

SHINE = Pal(27, "talk_arrow.pal", "", [("clear", ".", ""), ("outline", "K", ""), ("white", "W", ""),
                                       ("cream", "c", ""), ("shade", "s", ""), ("hollow", "o", ""),
                                       ("gold", "g", ""), ("amber", "a", "")], write=False)

PLAYER = Pal(0, "player.pal", "", [("clear", ".", ""), ("outline", "o", ""), ("skin", "S", ""), ("skin2", "s", ""),
                                   ("skin3", "z", ""), ("sky", "B", ""), ("blue", "b", ""), ("navy", "d", ""),
                                   ("yellow", "Y", ""), ("amber", "y", ""), ("metal", "M", ""),
                                   ("metal2", "m", ""), ("metal3", "n", ""), ("hair", "h", ""),
                                   ("hair2", "H", ""), ("white", "W", "")], write=False)

STONE = Pal(374, "debris_stone.pal",
            "Rock debris: obsidian (violet-black glass), shard rock (grey-lilac with\n"
            "cyan crystal) and drilled earth.",
            [CLEAR, ("ob0", "K", "#100818"), ("ob1", "o", "#2c1c40"), ("ob2", "O", "#503868"),
             ("ob3", "l", "#9888c8"), ("sr0", "R", "#202030"), ("sr1", "r", "#505068"), ("sr2", "g", "#7c7ca0"),
             ("sr3", "G", "#b0b0c8"), ("cr1", "c", "#40b8c8"), ("cr2", "C", "#b8f8f8"), ("dt0", "D", "#281810"),
             ("dt1", "d", "#5c3c24"), ("dt2", "e", "#8c6844"), ("dt3", "E", "#c09c68")], name="palDebrisStone")

MUD = Pal(375, "mud.pal", "Mud drops: wet brown earth with a glossy highlight.",
          [CLEAR, ("m0", "K", "#28180c"), ("m1", "d", "#583418"), ("m2", "m", "#80542c"), ("m3", "l", "#b08050"),
           ("hi", "W", "#e8d0a8")], name="palMud")

MUD_BOLLY = Pal(376, "mud_bolly.pal",
                "Mud of the bolly zone: the nest's mauve tissue, in the same places as\n"
                "the common mud's colours.",
                [CLEAR, ("m0", "K", "#301828"), ("m1", "d", "#502840"), ("m2", "m", "#784060"),
                 ("m3", "l", "#a06088"), ("hi", "W", "#e8c0d8")], name="palMudBolly")

GLINT = Pal(377, "glints.pal", "Sparks, glass and the teleport shimmer: hot white-yellow, pale glass,\n"
            "cyan and violet light.",
            [CLEAR, ("white", "W", "#ffffff"), ("spark1", "y", "#fff4b0"), ("spark2", "Y", "#ffd040"),
             ("spark3", "o", "#e08820"), ("gl0", "K", "#204058"), ("gl1", "b", "#4890b8"), ("gl2", "c", "#98d8f0"),
             ("gl3", "C", "#e0f8ff"), ("tp1", "v", "#6040c0"), ("tp2", "V", "#a888f0"), ("tp3", "t", "#70f0f0")],
            name="palGlints")

FLESH = Pal(378, "creature_bits.pal",
            "Creature bits: tentacle flesh and goo in magenta, vein in crimson.",
            [CLEAR, ("f0", "K", "#281020"), ("f1", "d", "#5c2048"), ("f2", "m", "#983478"), ("f3", "l", "#d060a8"),
             ("f4", "W", "#f8b0e0"), ("v0", "R", "#400c18"), ("v1", "r", "#8c2038"), ("v2", "p", "#d85060"),
             ("v3", "P", "#f8a0a0")], name="palCreatureBits")

ROBOT = Pal(379, "robot_parts.pal", "Robot parts: blue-grey plates, a cyan lens, brass bolts.",
            [CLEAR, ("k", "K", "#181c28"), ("s1", "d", "#404860"), ("s2", "m", "#6c7890"), ("s3", "l", "#a8b8cc"),
             ("s4", "W", "#eef6ff"), ("lens1", "b", "#1878a0"), ("lens2", "c", "#50e0f0"), ("brass1", "y", "#a07828"),
             ("brass2", "Y", "#e8c050")], name="palRobotParts")

BLAST = Pal(380, "puffs_blasts.pal", "Puffs of smoke and small explosions: cool greys, a white-hot core,\n"
            "yellow to dark red fire.",
            [CLEAR, ("s0", "K", "#4c4460"), ("s1", "d", "#7c7490"), ("s2", "m", "#aca8bc"), ("s3", "l", "#dcdae4"),
             ("s4", "W", "#fcfcfc"), ("core", "c", "#fffce0"), ("f1", "y", "#ffe860"), ("f2", "Y", "#f8b030"),
             ("f3", "o", "#e86820"), ("f4", "r", "#a02c18")], name="palPuffsBlasts")

JUNGLE = Pal(381, "jungle_debris.pal", "Rumbly jungle rock: dark soil and stone with green moss.",
             [CLEAR, ("r0", "K", "#201810"), ("r1", "d", "#403020"), ("r2", "m", "#685038"), ("r3", "l", "#987850"),
              ("r4", "L", "#c0a070"), ("g1", "g", "#306830"), ("g2", "G", "#68a048")], name="palJungleDebris")

CORE = Pal(38, "core_shards.pal", "Core shards: teal energy crystal with violet facets.",
           [CLEAR, ("k", "K", "#102028"), ("e1", "e", "#207878"), ("e2", "E", "#40b8b8"), ("e3", "c", "#90f0f0"),
            ("e4", "W", "#e0f8f8"), ("v1", "v", "#403890"), ("v2", "V", "#6060d0"), ("v3", "L", "#a0a8f8")],
           name="palCoreShards")

WATER = Pal(70, "splash.pal", "Splashes: water from deep blue to white foam. Acid splashes take the\n"
            "acid palette's first five colours in these places.",
            [CLEAR, ("w1", "b", "#2058a8"), ("w2", "B", "#3c98e0"), ("w3", "c", "#90d8f8"), ("w4", "W", "#f4fcff")],
            name="palSplash")

ACID = Pal(233, "acid.pal", "Acid: the danger green of drips and acid splashes.",
           [CLEAR, ("a1", "g", "#286818"), ("a2", "G", "#58b020"), ("a3", "a", "#a0e830"), ("a4", "A", "#e8ff88")],
           name="palAcid")

PAPER = Pal(217, "confetti.pal", "Confetti paper: pink, yellow, cyan and lilac, a lit and a shaded side each.",
            [CLEAR, ("p1", "P", "#ff88c0"), ("p2", "p", "#c84888"), ("y1", "Y", "#ffe860"), ("y2", "y", "#c8a020"),
             ("c1", "C", "#70e8f8"), ("c2", "c", "#2898c0"), ("l1", "L", "#c8a8ff"), ("l2", "l", "#7858c8")],
            name="palConfetti")

ALL_PALS = [FX, STONE, MUD, MUD_BOLLY, GLINT, FLESH, ROBOT, BLAST, JUNGLE, CORE, WATER, ACID, PAPER]


# ---------------------------------------------------------------- shapes

def local_mask(img, shape, a, cx, cy):
    """Pixels of a shape given in the piece's own coordinates, turned with it."""
    return poly_mask(img.w, img.h, rotate(shape, a, cx, cy))


ANIMS = AnimLines()
anim = ANIMS.add


# ---------------------------------------------------------------- chunks

def spin_frames(w, h, shape, ramp, bevel, frames=8, scale=1.0, cx=None, cy=None, accent=None):
    """A polygon turned by 360 / frames degrees a frame, centred."""
    cx = w / 2 if cx is None else cx
    cy = h / 2 if cy is None else cy
    out = []
    for f in range(frames):
        img = Grid(w, h, clear=0)
        pts = rotate([(x * scale, y * scale) for x, y in shape], 2 * math.pi * f / frames, cx, cy)
        mask = chunk(img, pts, ramp, bevel)
        if accent:
            accent(img, mask, 2 * math.pi * f / frames, cx, cy)
        out.append((f"turn {f * 360 // frames}", img))
    return out


SHARD = [(-3.6, -1.2), (0.6, -3.4), (3.6, 0.2), (-0.4, 3.2)]
BIG_ROCK = [(-6.6, -2.2), (0.8, -6.2), (6.4, -1.0), (2.8, 5.4), (-4.8, 4.0)]
SPLINTER = [(-3.6, -2.6), (3.8, 0.8), (-1.2, 2.8)]
SLAB = [(-6.6, -2.6), (5.0, -5.0), (6.4, 1.6), (-1.6, 5.0)]


def crystal_accent(img, mask, a, cx, cy):
    """A cyan crystal grown out of shard rock's upper face."""
    m = local_mask(img, [(-1.0, -5.6), (2.6, -4.2), (0.6, -1.4), (-1.8, -2.6)], a, cx, cy) & mask
    for p in m:
        img.put(p[0], p[1], STONE["cr1"])
    if m:
        p = min(m, key=lambda q: q[0] + q[1])
        img.put(p[0], p[1], STONE["cr2"])


def moss_accent(img, mask, a, cx, cy):
    """Moss along one face of a jungle rock, turning with it."""
    m = local_mask(img, [(-6.0, -2.0), (0.8, -5.6), (1.6, -3.4), (-4.4, -0.4)], a, cx, cy) & mask
    edge = edge_of(mask)
    for p in m:
        if p not in edge:
            img.put(p[0], p[1], JUNGLE["g2"] if (p[0] + p[1]) % 3 else JUNGLE["g1"])


def stone_graphics():
    ob = [STONE["ob0"], STONE["ob1"], STONE["ob2"], STONE["ob3"], STONE["ob3"]]
    sr = [STONE["sr0"], STONE["sr1"], STONE["sr2"], STONE["sr3"], STONE["cr2"]]
    dt = [STONE["dt0"], STONE["dt1"], STONE["dt2"], STONE["dt3"], STONE["dt3"]]
    write_graphic("debris_obsidian_small.gfx", 141, "8x8", STONE, spin_frames(8, 8, SHARD, ob, 1.0, scale=0.95),
                  "Obsidian chip, turning (8 frames of 45 degrees).")
    write_graphic("debris_obsidian.gfx", 142, "16x16", STONE, spin_frames(16, 16, SLAB, ob, 1.6),
                  "Obsidian chunk, turning: a glassy slab with a lilac gleam.")
    write_graphic("debris_shardrock.gfx", 320, "16x16", STONE,
                  spin_frames(16, 16, BIG_ROCK, sr, 1.6, accent=crystal_accent),
                  "Shard rock chunk, turning: grey-lilac rock with cyan crystal.")
    write_graphic("debris_shardrock_small.gfx", 321, "8x8", STONE, spin_frames(8, 8, SHARD, sr, 1.0),
                  "Shard rock chip, turning.")
    drill = [(x * 1.25, y * 1.25) for x, y in BIG_ROCK]
    write_graphic("debris_drill.gfx", 127, "32x32", STONE, spin_frames(32, 32, drill, dt, 2.0),
                  "Earth drilled loose, turning: a clod a little larger than a rock chunk.")


def jungle_graphics():
    j = [JUNGLE["r0"], JUNGLE["r1"], JUNGLE["r2"], JUNGLE["r3"], JUNGLE["r4"]]
    write_graphic("debris_jungle.gfx", 332, "16x16", JUNGLE, spin_frames(16, 16, BIG_ROCK, j, 1.6, accent=moss_accent),
                  "Rumbly jungle rock, turning, with moss on its top.")
    write_graphic("debris_jungle_small.gfx", 331, "8x8", JUNGLE, spin_frames(8, 8, SHARD, j, 1.0),
                  "Rumbly jungle pebble, turning.")


def core_graphics():
    ramp = [CORE["k"], CORE["e1"], CORE["e2"], CORE["e3"], CORE["e4"]]
    diamond = [(0, -3.8), (1.9, -1.4), (1.9, 1.4), (0, 3.8), (-1.9, 1.4), (-1.9, -1.4)]
    frames = []
    for f in range(16):
        img = Grid(8, 8, clear=0)
        pts = rotate(diamond, 2 * math.pi * (f % 8) / 8, 4, 4)
        mask = chunk(img, pts, ramp, 1.0)
        # Violet facet on the shaded side.
        for p in mask:
            if img.get(*p) == CORE["e1"]:
                img.put(p[0], p[1], CORE["v1"])
        if f >= 8 and f % 2 == 0 and mask:
            top = min(mask, key=lambda p: p[0] + p[1])
            img.put(top[0], top[1], CORE["e4"])
            img.put(top[0] + 1, top[1], CORE["e3"])
        frames.append((f"turn {(f % 8) * 45}" + (" sparkle" if f >= 8 else ""), img))
    write_graphic("core_shard.gfx", 182, "8x8", CORE, frames,
                  "Core shard: a teal crystal turning (0-7), the same turn with a twinkle (8-15).")
    big = [(0, -6.6), (3.4, -1.8), (2.6, 4.2), (-1.0, 6.4), (-3.6, 1.0)]
    out = []
    for f in range(8):
        img = Grid(16, 16, clear=0)
        pts = rotate(big, 2 * math.pi * f / 8, 8, 8)
        mask = chunk(img, pts, ramp, 1.6)
        for p in mask:
            if img.get(*p) == CORE["e1"]:
                img.put(p[0], p[1], CORE["v2"])
        out.append((f"turn {f * 45}", img))
    write_graphic("core_shard_big.gfx", 183, "16x16", CORE, out, "Big core shard, turning.")


def glass_graphics():
    ramp = [GLINT["gl0"], GLINT["gl1"], GLINT["gl2"], GLINT["gl3"], GLINT["white"]]
    frames = spin_frames(8, 8, SPLINTER, ramp, 1.0)
    for i, (label, img) in enumerate(frames):
        if i in (1, 5):  # the flat side catches the light twice a turn
            for y in range(8):
                for x in range(8):
                    if img.get(x, y) in (GLINT["gl2"], GLINT["gl1"]):
                        img.put(x, y, GLINT["gl3"])
    write_graphic("debris_glass.gfx", 699, "8x8", GLINT, frames, "Glass splinter, turning; it flashes twice a turn.")


def robot_graphics():
    ramp = [ROBOT["k"], ROBOT["s1"], ROBOT["s2"], ROBOT["s3"], ROBOT["s4"]]
    # Small maintenance-bot part: a bolt with a brass head.
    frames = []
    bolt = [(-3.2, -1.2), (3.2, -1.2), (3.2, 1.2), (-3.2, 1.2)]
    for f in range(8):
        img = Grid(8, 8, clear=0)
        pts = rotate(bolt, math.pi * f / 8, 4, 4)
        chunk(img, pts, ramp, 0.8, highlight=False)
        hx, hy = rotate([(2.6, 0)], math.pi * f / 8, 4, 4)[0]
        head = disc_mask(8, 8, hx, hy, 1.7)
        fill(img, head, ROBOT["brass2"])
        for p in edge_of(head):
            img.put(p[0], p[1], ROBOT["brass1"])
        frames.append((f"turn {f * 22}", img))
    write_graphic("robot_bolt.gfx", 313, "8x8", ROBOT, frames, "A maintenance bot's bolt, turning.")
    # The eye: a round lens in a grey rim, rolling.
    frames = []
    for f in range(8):
        img = Grid(16, 16, clear=0)
        rim = disc_mask(16, 16, 8, 8, 5.5)
        blob(img, rim, ramp)
        a = 2 * math.pi * f / 8
        lx, ly = 8 + 1.6 * math.cos(a), 8 + 1.6 * math.sin(a)
        lens = disc_mask(16, 16, lx, ly, 2.6)
        fill(img, lens, ROBOT["lens1"])
        core = disc_mask(16, 16, lx - 0.6, ly - 0.6, 1.3)
        fill(img, core, ROBOT["lens2"])
        img.put(int(lx - 1), int(ly - 1), ROBOT["s4"])
        frames.append((f"roll {f * 45}", img))
    write_graphic("robot_eye.gfx", 312, "16x16", ROBOT, frames, "A maintenance bot's eye, rolling.")
    # Scan-bot pieces: three kinds of eight turns each.
    antenna = [(-1.0, -6.0), (1.0, -6.0), (1.0, 4.0), (-1.0, 4.0)]
    panel = [(-5.0, -3.0), (5.0, -3.0), (5.0, 3.0), (-5.0, 3.0)]
    gear = [(4.5 * math.cos(k * math.pi / 6) * (1 if k % 2 == 0 else 0.72),
             4.5 * math.sin(k * math.pi / 6) * (1 if k % 2 == 0 else 0.72)) for k in range(12)]
    frames = []
    for name, shape in (("antenna", antenna), ("panel", panel), ("gear", gear)):
        for f in range(8):
            img = Grid(16, 16, clear=0)
            pts = rotate(shape, 2 * math.pi * f / 8, 8, 8)
            mask = chunk(img, pts, ramp, 1.2)
            if name == "antenna":
                tip = rotate([(0, -6.0)], 2 * math.pi * f / 8, 8, 8)[0]
                fill(img, disc_mask(16, 16, tip[0], tip[1], 1.5), ROBOT["lens2"])
            elif name == "panel":
                mid = rotate([(0, 0)], 0, 8, 8)[0]
                img.put(int(mid[0]), int(mid[1]), ROBOT["lens2"])
                img.put(int(mid[0]) - 1, int(mid[1]), ROBOT["lens1"])
            else:
                fill(img, disc_mask(16, 16, 8, 8, 1.4), ROBOT["k"])
            frames.append((f"{name} {f * 45}", img))
    write_graphic("scanbot_bits.gfx", 294, "16x16", ROBOT, frames,
                  "A scan bot's small pieces, turning: antenna 0-7, panel 8-15, gear 16-23.")


def creature_graphics():
    ramp = [FLESH["f0"], FLESH["f1"], FLESH["f2"], FLESH["f3"], FLESH["f4"]]
    lump = [(-5.4, -2.0), (-1.4, -5.4), (4.0, -3.6), (5.6, 1.6), (1.6, 5.2), (-4.4, 3.8)]
    write_graphic("tentacore_bit.gfx", 345, "16x16", FLESH, spin_frames(16, 16, lump, ramp, 1.8),
                  "A piece of tentacle flesh, tumbling (drawn half see-through).")
    vein = [FLESH["v0"], FLESH["v1"], FLESH["v2"], FLESH["v3"], FLESH["f4"]]
    tube = [(-6.0, -1.6), (-2.0, -2.6), (3.0, -1.4), (6.0, -2.4), (6.2, 1.6), (2.0, 2.4), (-3.0, 1.4), (-6.2, 2.2)]
    write_graphic("vein_bit.gfx", 820, "16x16", FLESH, spin_frames(16, 16, tube, vein, 1.2),
                  "A torn vein, tumbling (drawn half see-through).")


def mud_graphics():
    ramp = [MUD["m0"], MUD["m1"], MUD["m2"], MUD["m3"], MUD["hi"]]

    def mud_frames(r, bump):
        """A round drop with a lump that goes round as it flies."""
        out = []
        for f in range(8):
            img = Grid(8, 8, clear=0)
            a = 2 * math.pi * f / 8
            mask = disc_mask(8, 8, 4, 4, r) | disc_mask(8, 8, 4 + (r - 0.4) * math.cos(a),
                                                        4 + (r - 0.4) * math.sin(a), r * bump)
            blob(img, mask, ramp)
            out.append((f"wobble {f}", img))
        return out
    write_graphic("mud.gfx", 335, "8x8", MUD, mud_frames(2.6, 0.6), "A drop of mud, wobbling as it flies.")
    write_graphic("mud_tiny.gfx", 334, "8x8", MUD, mud_frames(1.5, 0.7), "A tiny drop of mud, wobbling.")
    write_graphic("mud_bolly.gfx", 339, "8x8", MUD_BOLLY, [("drop", mud_frames(2.6, 0.6)[0][1])],
                  "Mud of the bolly zone: its palette is what mud drops take there.")


def spark_graphics():
    frames = []
    # 0-3 a flying spark: a bright head with a short tail that flickers.
    for f in range(4):
        img = Grid(8, 8, clear=0)
        tail = [GLINT["spark3"], GLINT["spark2"], GLINT["spark1"]]
        length = 3 if f % 2 == 0 else 2
        for i in range(length):
            img.put(1 + i + (3 - length), 4, tail[i + 3 - length])
        img.put(4, 4, GLINT["white"])
        if f in (0, 2):
            img.put(4, 3, GLINT["spark1"])
            img.put(4, 5, GLINT["spark1"])
            img.put(5, 4, GLINT["spark1"])
        else:
            img.put(5, 3, GLINT["spark2"])
            img.put(5, 5, GLINT["spark2"])
        frames.append((f"flying {f}", img))
    # 4-7 a falling ember: a hot dot that pulses.
    for f in range(4):
        img = Grid(8, 8, clear=0)
        core = GLINT["white"] if f % 2 == 0 else GLINT["spark1"]
        img.put(3, 3, core)
        img.put(4, 3, GLINT["spark2"])
        img.put(3, 4, GLINT["spark2"])
        img.put(4, 4, GLINT["spark3"] if f < 2 else GLINT["spark2"])
        if f == 0:
            img.put(3, 2, GLINT["spark3"])
        frames.append((f"ember {f}", img))
    write_graphic("spark.gfx", 322, "8x8", GLINT, frames, "A spark: flying with its tail (0-3), a falling ember (4-7).")


def teleport_graphic():
    frames = []
    columns = {3: (2, 3, 4), 2: (3, 4), 1: (3,), 0: ()}
    for f in range(10):
        img = Grid(8, 16, clear=0)
        width = [3, 3, 3, 2, 2, 1, 1, 0, 0, 0][f]
        # A column of light that thins and breaks into rising motes.
        for y in range(16):
            for x in columns[width]:
                img.put(x, y, GLINT["white"] if x == 3 else GLINT["tp3"])
        if width >= 2:
            for y in range(0, 16, 4):
                img.put(columns[width][0], (y + 2 * f) % 16, GLINT["tp2"])
        if f >= 2:
            for k in range(4):
                my = (14 - 2 * f - 4 * k) % 16
                mx = (1, 5, 2, 6)[k]
                img.put(mx, my, GLINT["tp3"] if k % 2 else GLINT["tp2"])
                if f < 8:
                    img.put(mx, my + 1, GLINT["tp1"])
        frames.append((f"shimmer {f}", img))
    write_graphic("teleport_shimmer.gfx", 43, "8x16", GLINT, frames,
                  "The teleport shimmer: a column of light breaking into rising motes.")


def mist_graphic():
    img = Grid(8, 8, clear=0)
    drop = disc_mask(8, 8, 4, 4.8, 2.1) | poly_mask(8, 8, [(2.4, 4.2), (4, 1.0), (5.6, 4.2)])
    fill(img, drop, PLAYER["sky"])
    for p in edge_of(drop):
        if p[0] + p[1] >= 8:
            img.put(p[0], p[1], PLAYER["blue"])
    img.put(3, 4, PLAYER["white"])
    img.put(3, 3, PLAYER["white"])
    write_graphic("geyser_mist.gfx", 7, "8x8", PLAYER, [("drop", img)], "A drop of geyser mist.")


# ---------------------------------------------------------------- puffs and explosions

def puff_frame(w, h, cx, cy, r, t, ramp, seed):
    """A smoke puff of three lobes; t 0..1 from dense to thinning: the lobes
    drift apart and shrink, the tones go from a lit cloud to a faint grey.
    ramp: [dark, shade, body, lit, white]."""
    img = Grid(w, h, clear=0)
    lobes = [(-0.45, 0.15, 0.62), (0.4, 0.2, 0.58), (0.0, -0.3, 0.7)]
    spread = 1 + 0.45 * t
    mask = set()
    for k, (dx, dy, rr) in enumerate(lobes):
        rad = r * rr * (1 - 0.5 * t * (1 if k != seed % 3 else 0.5))
        mask |= disc_mask(w, h, cx + dx * r * spread, cy + dy * r * spread - t * r * 0.4, rad)
    if not mask:
        return img
    edge = edge_of(mask)
    xs = [p[0] for p in mask]
    ys = [p[1] for p in mask]
    mcx, mcy = (min(xs) + max(xs) + 1) / 2, (min(ys) + max(ys) + 1) / 2
    late = t > 0.65
    for (x, y) in mask:
        v = ((x + 0.5 - mcx) * LIGHT[0] + (y + 0.5 - mcy) * LIGHT[1]) / max(r, 1)
        if (x, y) in edge:
            tone = (ramp[1] if v < 0 else ramp[2]) if not late else ramp[1]
        elif late:
            tone = ramp[2]
        else:
            tone = ramp[4] if v > 0.45 else ramp[3] if v > -0.15 else ramp[2]
        img.put(x, y, tone)
    return img


def puff_sheet(w, h, n, r0, r1, ramp):
    frames = []
    for f in range(n):
        t = f / (n - 1)
        r = r0 + (r1 - r0) * math.sqrt(t)
        frames.append((f"puff {f}", puff_frame(w, h, w / 2, h / 2 + 1, r, t, ramp, f)))
    return frames


def explosion_sheet(w, h, n, rmax):
    frames = []
    cx, cy = w / 2, h / 2
    for f in range(n):
        img = Grid(w, h, clear=0)
        t = f / (n - 1)
        if f == 0:
            star = poly_mask(w, h, [(cx + rmax * 0.55 * math.cos(a) * (1 if k % 2 == 0 else 0.35),
                                     cy + rmax * 0.55 * math.sin(a) * (1 if k % 2 == 0 else 0.35))
                                    for k, a in enumerate(i * math.pi / 4 for i in range(8))])
            fill(img, star, BLAST["f1"])
            fill(img, disc_mask(w, h, cx, cy, rmax * 0.28), BLAST["core"])
        elif t < 0.6:
            r = rmax * (0.5 + 0.5 * t / 0.6)
            ball = disc_mask(w, h, cx, cy, r)
            lumps = set()
            for k in range(6):
                a = k * math.pi / 3 + f * 0.5
                lumps |= disc_mask(w, h, cx + r * 0.75 * math.cos(a), cy + r * 0.75 * math.sin(a), r * 0.42)
            ball |= lumps
            edge = edge_of(ball)
            for (x, y) in ball:
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / r
                v = ((x + 0.5 - cx) * LIGHT[0] + (y + 0.5 - cy) * LIGHT[1]) / r
                if (x, y) in edge:
                    tone = BLAST["f4"]
                elif d < 0.35 - 0.3 * t:
                    tone = BLAST["core"]
                elif d < 0.6 - 0.2 * t:
                    tone = BLAST["f1"]
                elif d < 0.85 or v > 0.3:
                    tone = BLAST["f2"]
                else:
                    tone = BLAST["f3"]
                img.put(x, y, tone)
        else:
            # Smoke breaking into puffs that rise.
            u = (t - 0.6) / 0.4
            for k in range(5):
                a = k * 2 * math.pi / 5 + 0.3
                rr = rmax * (0.38 - 0.22 * u)
                px = cx + rmax * (0.55 + 0.3 * u) * math.cos(a)
                py = cy + rmax * (0.55 + 0.3 * u) * math.sin(a) - u * rmax * 0.3
                m = disc_mask(w, h, px, py, rr)
                e = edge_of(m)
                for (x, y) in m:
                    lit = (x + 0.5 - px) + (y + 0.5 - py) < 0
                    if (x, y) in e:
                        tone = BLAST["s0"] if not lit else BLAST["s1"]
                    else:
                        tone = (BLAST["s3"] if lit else BLAST["s2"]) if u < 0.6 else BLAST["s1"]
                    img.put(x, y, tone)
                if u < 0.3 and m:
                    p = max(m - e, key=lambda q: q[0] + q[1], default=None)
                    if p:
                        img.put(p[0], p[1], BLAST["f3"])
        frames.append((f"blast {f}", img))
    return frames


def blast_graphics():
    smoke = [BLAST["s0"], BLAST["s1"], BLAST["s2"], BLAST["s3"], BLAST["s4"]]
    write_graphic("puff_small.gfx", 174, "16x16", BLAST, puff_sheet(16, 16, 10, 3.2, 6.2, smoke),
                  "Small puff of smoke: swells, thins and is gone (10 frames).")
    write_graphic("puff_big.gfx", 173, "32x32", BLAST, puff_sheet(32, 32, 10, 6.5, 12.5, smoke),
                  "Big puff of smoke (10 frames).")
    write_graphic("explosion_medium.gfx", 166, "32x32", BLAST, explosion_sheet(32, 32, 9, 13.0),
                  "Medium explosion: a white flash, a fireball, smoke breaking up (9 frames).")
    write_graphic("explosion_small.gfx", 167, "16x16", BLAST, explosion_sheet(16, 16, 9, 6.6),
                  "Small explosion (9 frames).")


# ---------------------------------------------------------------- splashes and splats

def splash_sheet(w, h, n, scale, ramp):
    """Water thrown up from a surface at the bottom row: a crown that rises,
    drops that fly out and fall back."""
    frames = []
    base = h - 2
    cx = w / 2
    for f in range(n):
        img = Grid(w, h, clear=0)
        t = f / (n - 1)
        rise = math.sin(min(t, 0.55) / 0.55 * math.pi / 2)
        crown_h = (h - 4) * rise * (1 - max(0, t - 0.55) / 0.45)
        # The crown: columns that thin toward the middle.
        for x in range(w):
            d = abs(x + 0.5 - cx) / (w / 2)
            col = crown_h * (0.35 + 0.65 * math.sin(min(d, 1) * math.pi)) if d < 1 else 0
            col *= 0.85 + 0.15 * math.cos(x * 1.7)
            top = int(col)
            low = int(col * 0.45) if t < 0.55 else 0   # thrown sheets, hollow below while rising
            for k in range(top):
                if d < 0.25 and k > 1:
                    continue
                if 1 < k < low:
                    continue
                tone = ramp[3] if k >= top - 1 else ramp[2] if k > col * 0.7 else ramp[1]
                img.put(x, base - k, tone)
        # Drops flying out and down.
        for k in range(6):
            side = -1 if k % 2 == 0 else 1
            vx = side * (0.25 + 0.12 * (k // 2)) * w
            vy = (0.9 + 0.1 * (k % 3)) * h
            x = cx + vx * t
            y = base - vy * t + 1.6 * h * t * t
            if t > 0.1 and 0 <= y < base:
                img.put(int(x), int(y), ramp[3])
                if scale > 1 and k < 4:
                    img.put(int(x) + 1, int(y), ramp[2])
                    img.put(int(x), int(y) + 1, ramp[1])
        # Foam on the surface.
        ring = int((0.3 + 0.7 * t) * w / 2)
        for x in range(int(cx - ring), int(cx + ring)):
            if (x + f) % 3 != 0:
                img.put(x, base + 1, ramp[2] if t < 0.7 else ramp[1])
        frames.append((f"splash {f}", img))
    return frames


def splash_graphics():
    ramp = [WATER["w1"], WATER["w2"], WATER["w3"], WATER["w4"]]
    write_graphic("splash.gfx", 279, "32x16", WATER, splash_sheet(32, 16, 8, 1, ramp),
                  "A splash out of a water surface at the bottom row (8 frames); in acid\n"
                  "the acid palette takes the place of these colours.")
    write_graphic("splash_big.gfx", 280, "64x32", WATER, splash_sheet(64, 32, 10, 2, ramp),
                  "A big splash (10 frames).")


def splat_sheet(w, h, n, r0, ramp, seed=1):
    """Goo bursting from the centre: a blob that flattens while drops fly out."""
    frames = []
    cx, cy = w / 2, h / 2
    for f in range(n):
        img = Grid(w, h, clear=0)
        t = f / (n - 1)
        r = r0 * (1 - 0.65 * t)
        core = ellipse_mask(w, h, cx, cy + t * r0 * 0.3, r * (1 + 0.3 * t), r * (1 - 0.2 * t))
        blob(img, core, ramp)
        for k in range(6):
            a = k * math.pi / 3 + seed * 0.4
            dist = r0 * (0.6 + 1.4 * t)
            x, y = cx + dist * math.cos(a), cy + dist * math.sin(a) + t * t * r0
            dr = max(0.7, r0 * 0.32 * (1 - t))
            m = disc_mask(w, h, x, y, dr)
            fill(img, m, ramp[2] if t < 0.5 else ramp[1])
            if m and t < 0.6:
                p = min(m, key=lambda q: q[0] + q[1])
                img.put(p[0], p[1], ramp[3])
        frames.append((f"splat {f}", img))
    return frames


def splat_graphics():
    ramp = [FLESH["f0"], FLESH["f1"], FLESH["f2"], FLESH["f3"], FLESH["f4"]]
    write_graphic("splat_mini.gfx", 196, "16x16", FLESH, splat_sheet(16, 16, 10, 4.2, ramp),
                  "A small splat of goo (10 frames; drawn half see-through).")
    write_graphic("tentacore_splat_1.gfx", 346, "8x16", FLESH, splat_sheet(8, 16, 10, 2.6, ramp, 2),
                  "Tentacle goo splat, small (10 frames; drawn half see-through).")
    write_graphic("tentacore_splat_2.gfx", 347, "16x16", FLESH, splat_sheet(16, 16, 10, 4.8, ramp, 3),
                  "Tentacle goo splat, middle (10 frames).")
    write_graphic("tentacore_splat_3.gfx", 348, "32x32", FLESH, splat_sheet(32, 32, 10, 8.5, ramp, 4),
                  "Tentacle goo splat, large (10 frames).")
    # The slice splat: goo thrown along a blade's cut, 8 frames.
    frames = []
    for f in range(8):
        img = Grid(64, 32, clear=0)
        t = f / 7
        length = 56 * min(1.0, 0.35 + t * 1.3)
        thick = 4.5 * (1 - t) + 0.8
        for x in range(64):
            u = (x + 0.5 - (32 - length / 2)) / max(length, 1)
            if 0 <= u <= 1:
                yc = 16 - 6 * math.sin(u * math.pi) * (1 - 0.3 * t) + t * 4
                half = thick * math.sin(u * math.pi) ** 0.6
                for y in range(int(yc - half), int(yc + half) + 1):
                    tone = ramp[3] if y < yc - half * 0.3 else ramp[2] if y < yc + half * 0.5 else ramp[1]
                    img.put(x, y, tone)
                if half >= 1:
                    img.put(x, int(yc - half) - 1, ramp[0])
                    img.put(x, int(yc + half) + 1, ramp[0])
        for k in range(7):
            x = 8 + k * 8 + (k % 2) * 3
            y = 16 - 4 * math.sin((x / 64) * math.pi) + (t * 14) * (0.6 + 0.2 * (k % 3)) - (1 - t) * 3
            if t > 0.1:
                img.put(x, int(y), ramp[2])
                img.put(x, int(y) - 1, ramp[3])
        frames.append((f"slice {f}", img))
    write_graphic("slice_splat.gfx", 197, "64x32", FLESH, frames,
                  "Goo thrown along a blade's cut (8 frames).")


# ---------------------------------------------------------------- animations of the debris

def debris_anims():
    turn = [(f, 3) for f in range(8)]
    anim(653, "loop", turn, "debris: chunk turning one way")
    anim(654, "loop", [(0, 3)] + [(f, 3) for f in range(7, 0, -1)], "debris: chunk turning the other way")
    anim(655, "loop", [(f, 2) for f in range(8)], "debris: maintenance bot bolt")
    anim(449, "loop", [(f, 3) for f in range(8)], "debris: maintenance bot eye rolling")
    anim(659, "loop", [(f, 3) for f in range(8)], "debris: tentacle flesh")
    anim(660, "loop", [(f, 3) for f in range(8)], "debris: vein")
    anim(661, "once", [(f, 2) for f in range(10)], "debris: teleport shimmer, mini splat, small goo splats")
    anim(662, "once", [(f, 2) for f in range(10)], "debris: large goo splat")
    anim(663, "loop", [(f, 2) for f in range(8)], "debris: tiny mud")
    anim(664, "loop", [(f, 3) for f in range(8)], "debris: mud")
    anim(665, "loop", [(0, 3)] + [(f, 3) for f in range(7, 0, -1)], "debris: mud, the other way")
    anim(756, "loop", [(0, 1), (1, 1), (2, 1), (3, 1)], "debris: flying spark")
    anim(755, "loop", [(4, 2), (5, 2), (6, 2), (7, 2)], "debris: falling ember")
    anim(484, "once", [(f, 2) for f in range(10)], "debris: big splash")
    anim(485, "once", [(f, 2) for f in range(8)], "debris: splash")
    anim(519, "once", [(f, 2) for f in range(9)], "debris: medium and small explosions")
    anim(1025, "once", [(f, 2) for f in range(10)], "debris: small puff")
    anim(1026, "once", [(f, 2) for f in range(10)], "debris: big puff")


def main():
    for p in ALL_PALS:
        p.save()
    stone_graphics()
    jungle_graphics()
    core_graphics()
    glass_graphics()
    robot_graphics()
    creature_graphics()
    mud_graphics()
    spark_graphics()
    teleport_graphic()
    mist_graphic()
    blast_graphics()
    splash_graphics()
    splat_graphics()
    debris_anims()
    ANIMS.print()


if __name__ == "__main__":
    run(main)
