#!/usr/bin/env python3
"""Draws the pickups, the shards, the shard counter's icons and plate, and
the altars' emblems, beam and exit into text pixel grids under
content/gfx/sprites, with their palettes under content/gfx/palettes, and
prints their animation lines (for anims.txt).

- pickups: one 16 x 16 picture a row of kinds (the equipment capsule and the
  six equipment icons, modules, keycards, herbs, fruit, cassette disks, pooki,
  spare parts ...), each group with a silhouette of its own: chips are
  square with pins, cards flat with a stripe, plants leafy, fruit round,
  disks flat and round, critters furry with eyes;
- shards: the small and the big crystal turning about their upright axis
  (16 frames), the pickup sparkle's upper half (4 frames), the white flash;
- the counter: the saving disk, the paw star, the six charge-mode icons (and
  the sword), the plate behind the label;
- altars: the three path emblems, their calling forms and the dimmed one
  (16 x 8), the beam (32 x 64, 4 frames). (The exit shows the player's
  spinning items, drawn with the player.)

Light comes from the top left; everything the player touches has an outline
in the darkest tone of its own ramp. Hand-drawn pieces are grids in this
file; turning and glowing pieces are drawn by code.

Run once by hand (/usr/bin/python3 tools/gfx/author_pickups.py [--preview
DIR]); the grids it writes are the sources from then on and may be
edited by hand. The build does not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from artkit import AnimLines, Grid, Pal, chunk, disc_mask, edge_of, poly_mask, rotate, run, write_graphic  # noqa: E402


CLEAR = ("clear", ".", "#ff00ff")

TECH = Pal(207, "pickups_tech.pal",
           "Pickups made by hand: steel, white and cyan light, a crimson, amber and\n"
           "yellow, green circuit boards, violet, pink and leather brown.",
           [CLEAR, ("K", "K", "#161a2e"), ("d", "d", "#3c4460"), ("m", "m", "#6e7a96"), ("l", "l", "#aebad0"),
            ("W", "W", "#f6f8ff"), ("b", "b", "#2c5cc0"), ("c", "c", "#40c8f0"), ("C", "C", "#b8f0ff"),
            ("r", "r", "#c83a52"), ("o", "o", "#e09830"), ("y", "y", "#f8e068"), ("g", "g", "#48b058"),
            ("p", "p", "#7848c0"), ("P", "P", "#e878c8"), ("n", "n", "#7a4a2a")], name="palPickupsTech")

NATURE = Pal(97, "pickups_nature.pal",
             "Pickups that grow or live: leaf greens, fruit oranges, cream, bark browns,\n"
             "pink and violet petals, stone greys and a deep red.",
             [CLEAR, ("K", "K", "#24140e"), ("G", "G", "#2a5a26"), ("g", "g", "#4a9a38"), ("h", "h", "#9ad45a"),
              ("O", "O", "#b04c1a"), ("o", "o", "#f08a2e"), ("a", "a", "#ffc462"), ("W", "W", "#fff2d6"),
              ("B", "B", "#6c4222"), ("t", "t", "#b4844e"), ("p", "p", "#ec84b4"), ("v", "v", "#7c46a6"),
              ("s", "s", "#888494"), ("S", "S", "#cac6d2"), ("r", "r", "#c22e46")], name="palPickupsNature")

SHARD = Pal(81, "shard.pal",
            "Shards, the currency: a rose-violet crystal, bright and few-coloured, and\n"
            "the pickup sparkle in its whites.",
            [CLEAR, ("K", "K", "#2c0c40"), ("d", "d", "#6c2490"), ("m", "m", "#b444c8"), ("l", "l", "#f080e8"),
             ("L", "L", "#ffc0f4"), ("W", "W", "#ffffff"), ("y", "y", "#fff0b8")], name="palShard")

SHARD_WHITE = Pal(202, "shard_white.pal",
                  "A shard flashing white (the trail scripts light up): the shard's places in\n"
                  "pale tones.",
                  [CLEAR, ("K", "K", "#9c84c8"), ("d", "d", "#e0d0f8"), ("m", "m", "#f4ecff"), ("l", "l", "#ffffff"),
                   ("L", "L", "#ffffff"), ("W", "W", "#ffffff"), ("y", "y", "#ffffff")], name="palShardWhite")

BEAM = Pal(203, "altar_beam.pal",
           "The altars' beams: violet energy with a white core, kept clear of the\n"
           "danger reds and greens.",
           [CLEAR, ("K", "K", "#241448"), ("d", "d", "#4c2c98"), ("m", "m", "#7c58e0"), ("l", "l", "#b0a0ff"),
            ("L", "L", "#e0dcff"), ("W", "W", "#ffffff"), ("s", "s", "#5c6078"), ("S", "S", "#9ca0b8")],
           name="palAltarBeam")

EMBLEM = Pal(205, "altar_emblem.pal",
             "The altars' emblems: a dark plaque, the path's sign in its colour, gold for\n"
             "a path that calls back, greys for a locked one.",
             [CLEAR, ("K", "K", "#181424"), ("d", "d", "#3a3450"), ("m", "m", "#5c5478"), ("r", "r", "#e86882"),
              ("R", "R", "#ffc8d4"), ("b", "b", "#4c84f0"), ("B", "B", "#b8dcff"), ("g", "g", "#48c070"),
              ("G", "G", "#b8f8b0"), ("y", "y", "#f8d050"), ("Y", "Y", "#fff8c8"), ("s", "s", "#6c6878"),
              ("S", "S", "#a4a0b0")], name="palAltarEmblem")

HUD = Pal(206, "counter_text.pal",
          "The shard counter's label: white ink, a dark shadow, and the plate behind\n"
          "the text (a deep blue with a lighter rim).",
          [CLEAR, ("ink", "W", "#fcfcf4"), ("shadow", "K", "#0c0c18"), ("plate", "p", "#1c2440"),
           ("rim", "r", "#3c4c78")], name="palCounterText")

UI = Pal(388, "ui_icons.pal", "", [CLEAR, ("K", "K", ""), ("W", "W", ""), ("g", "g", ""), ("d", "d", ""),
                                   ("D", "D", ""), ("G", "G", ""), ("R", "R", ""), ("B", "B", ""), ("Y", "Y", ""),
                                   ("P", "P", ""), ("C", "C", ""), ("O", "O", ""), ("p", "p", ""), ("s", "s", ""),
                                   ("w", "w", "")], write=False)

PALS = [TECH, NATURE, SHARD, SHARD_WHITE, BEAM, EMBLEM, HUD]


# ---------------------------------------------------------------- sheets

def write(file, gid, pal, frames, comment, size=None):
    write_graphic(file, gid, size or f"{frames[0][1].w}x{frames[0][1].h}", pal, frames, comment)


ANIMS = AnimLines()
anim = ANIMS.add


# ---------------------------------------------------------------- shards

def gem_frame(size, halfw, top, shoulder, bottom, theta, pal, glint=True):
    """A flat cut gem turning about its upright axis: its width follows the
    turn (edge on, a sliver), the face towards the light is lit, the far face
    darker; a glint crosses the face near full width."""
    w = h = size
    cx = size / 2
    c = math.cos(theta)
    hw = abs(c) * halfw
    img = Grid(w, h, clear=0)
    front = c >= 0
    if hw < (1.6 if size <= 8 else 2.2):
        # Edge on: a sliver one or two pixels wide with an outline at its ends.
        width = 1 if size <= 8 else 2
        x0 = int(cx) - (width // 2) if size > 8 else int(cx) - (1 if c >= 0 else 0)
        for y in range(int(top + 1), int(bottom)):
            for x in range(x0, x0 + width):
                img.put(x, y, pal["l" if (y < shoulder and front) else "m" if y < shoulder else "d"])
        for x in range(x0, x0 + width):
            img.put(x, int(top), pal["K"])
            img.put(x, int(bottom) - 1 if bottom == int(bottom) else int(bottom), pal["K"])
        for y in range(int(top), int(bottom)):
            img.put(x0 - 1, y, pal["K"])
            img.put(x0 + width, y, pal["K"])
        return img
    pts = [(cx, top), (cx + hw, shoulder), (cx, bottom), (cx - hw, shoulder)]
    mask = poly_mask(w, h, pts)
    edge = edge_of(mask)
    # The ridge between the two faces moves across as it turns.
    ridge = cx - math.sin(theta) * hw * 0.7
    for (x, y) in mask:
        if (x, y) in edge:
            img.put(x, y, pal["K"])
            continue
        left = x + 0.5 < ridge
        upper = y + 0.5 < shoulder
        if front:
            tone = "L" if (left and upper) else "l" if left else "m" if upper else "d"
        else:
            tone = "l" if (left and upper) else "m" if left else "d"
        img.put(x, y, pal[tone])
    if glint and front and abs(c) > 0.8:
        inner = sorted((p for p in mask if p not in edge), key=lambda p: p[0] + p[1])
        if inner:
            img.put(inner[0][0], inner[0][1], pal["W"])
    return img


def shard_graphics():
    small = [(f"turn {f * 360 // 16}", gem_frame(8, 3.9, 0, 3.0, 8, 2 * math.pi * f / 16, SHARD))
             for f in range(16)]
    write("shard.gfx", 1068, SHARD, small,
          "The small shard turning (16 frames, a whole turn): the counter loads the\n"
          "frames for the level's shards, the dropped and paid ones and its own icon.")
    big = [(f"turn {f * 360 // 16}", gem_frame(16, 7.4, 0.5, 6.0, 15.5, 2 * math.pi * f / 16, SHARD))
           for f in range(16)]
    for f, (_, img) in enumerate(big):
        # A second glint on the big one's upper face.
        if abs(math.cos(2 * math.pi * f / 16)) > 0.9:
            img.put(6, 4, SHARD["W"])
            img.put(7, 5, SHARD["L"])
    write("shard_big.gfx", 1070, SHARD, big, "The big shard turning (16 frames).")
    flash = gem_frame(8, 3.9, 0, 3.0, 8, 0, SHARD)
    write("shard_flash.gfx", 1071, SHARD_WHITE, [("white", flash)],
          "The small shard in the white palette: the palette a shard flashes with.")
    # The sparkle's upper half: a four-pointed star growing and fading, drawn
    # again flipped below.
    frames = []
    for f, (arm, core) in enumerate([(3, "W"), (6, "W"), (7, "L"), (5, "l")]):
        img = Grid(16, 8, clear=0)
        cx = 7.5
        for y in range(8):
            dy = 7.5 - y  # distance above the centre line (the flipped half mirrors it)
            for x in range(16):
                dx = abs(x + 0.5 - 8)
                on_v = dx < 1 and dy < arm + 1
                on_h = dy < 1 and dx < arm + 2
                diag = abs(dx - dy) < 0.6 and dx < arm * 0.45 and f < 3
                if on_v or on_h:
                    tip = (on_v and dy > arm - 1) or (on_h and dx > arm)
                    img.put(x, y, SHARD["l" if tip else "L" if (dx > 2 or dy > 2) else core])
                elif diag:
                    img.put(x, y, SHARD["l"])
        if f == 3:  # the fading ring of dots
            for x in (2, 13):
                img.put(x, 7, SHARD["m"])
            img.put(7, 1, SHARD["m"])
            img.put(8, 1, SHARD["m"])
        frames.append((["spark", "star", "wide", "fade"][f], img))
    write("shard_sparkle.gfx", 1069, SHARD, frames,
          "The pickup sparkle's upper half (4 frames); the counter draws it again\n"
          "flipped vertically 8 pixels lower.")
    anim(1139, "loop", [(f, 3) for f in range(16)])


# ---------------------------------------------------------------- pickups

# The equipment lie in levels as one upgrade capsule; the inventory shows
# each by its own icon.
CAPSULE = [
    "................",
    "......KKKK......",
    "....KKCCCCKK....",
    "...KCWWCCCccK...",
    "..KCWWCCCccccK..",
    "..KCWCCCccccbK..",
    ".KCCCCCccccbbbK.",
    ".KcCCccccccbbbK.",
    ".KccccccccbbbbK.",
    "..KcccccbbbbbK..",
    "..KKbbbbbbbbKK..",
    ".KmlKKKKKKKKmdK.",
    ".KlWlllllllmmdK.",
    "..KmmmmmmmmmdK..",
    "...KKKKKKKKKK...",
    "................",
]

ICON_BLASTER = [
    "................",
    "................",
    "................",
    "...KKKKKKKKKKK..",
    "..KlWWllllllCCK.",
    "..KlmmmmmmmmccK.",
    "..KmmdddddddddK.",
    "...KKmmdKKKKKK..",
    "....KmmdK.......",
    "....KmdKK.......",
    "...KmmdK........",
    "...KmddK........",
    "...KdddK........",
    "...KKKKK........",
    "................",
    "................",
]

ICON_SHIELD = [
    "................",
    "..KKKKKKKKKKKK..",
    "..KbcCCCCCccbK..",
    "..KbCWWCCcccbK..",
    "..KbCWCCccccbK..",
    "..KbCCCcccccbK..",
    "..KbcccccccbbK..",
    "..KbcccccccbbK..",
    "...KbcccccbbK...",
    "...KbbcccbbbK...",
    "....KbbccbbK....",
    ".....KbbbbK.....",
    "......KbbK......",
    ".......KK.......",
    "................",
    "................",
]

ICON_JETPACK = [
    "................",
    "...KKK....KKK...",
    "..KlWmK..KlWmK..",
    "..KlmmKKKKlmmK..",
    "..KlmmdmmdlmmK..",
    "..KlmmdmmdlmmK..",
    "..KlmmKKKKlmmK..",
    "..KlmmK..KlmmK..",
    "..KmmdK..KmmdK..",
    "..KdddK..KdddK..",
    "...KKK....KKK...",
    "...KyK....KyK...",
    "..KyWyK..KyWyK..",
    "...KoK....KoK...",
    "....o......o....",
    "................",
]

ICON_DRILL = [
    "................",
    "................",
    "...KKK..........",
    "..KlWlKK........",
    "..KWlmlmKK......",
    "..KllmlmmmKK....",
    "..KlmlmmdmmdKK..",
    "..KmlmmdmmdmddKK",
    "..KmmmdmddmddKK.",
    "..KmdmddmddKK...",
    "..KdmddddKK.....",
    "..KddddKK.......",
    "...KKKK.........",
    "................",
    "................",
    "................",
]

ICON_SWORD = [
    "............KK..",
    "...........KCWK.",
    "..........KCWCK.",
    ".........KCWCK..",
    "........KCWCK...",
    ".......KCWCK....",
    "......KCWCK.....",
    ".....KcWCK......",
    "..KK.KcCK.......",
    "..KmKKcK........",
    "...KmmK.........",
    "...KldmK........",
    "..KldK.KK.......",
    ".KldK...........",
    ".KdK............",
    "..K.............",
]

ICON_RAPID = [
    "................",
    "................",
    "..KK...KK...KK..",
    ".KCWK.KCWK.KCWK.",
    ".KcCK.KcCK.KcCK.",
    ".KooK.KooK.KooK.",
    ".KyoK.KyoK.KyoK.",
    ".KyoK.KyoK.KyoK.",
    ".KyoK.KyoK.KyoK.",
    ".KooK.KooK.KooK.",
    ".KnnK.KnnK.KnnK.",
    "..KK...KK...KK..",
    "................",
    "...KKKKKKKKKK...",
    "...KllllllllK...",
    "...KKKKKKKKKK...",
]


def chip(symbol, body="g"):
    """A module chip: a square board with gold pins and a sign in a dark
    window in its middle (symbol: 6 rows of 6 legend characters, '.' dark)."""
    pins = "...o.o.o.o.o...."
    frame = "..K" + body + "K" * 8 + body + "K.."
    rows = ["................", pins, "..KKKKKKKKKKKK..", "..K" + body * 10 + "K..", frame]
    for r in symbol:
        assert len(r) == 6, r
        rows.append("..K" + body + "K" + r.replace(".", "d") + "K" + body + "K..")
    rows += [frame, "..K" + body * 10 + "K..", "..KKKKKKKKKKKK..", pins, "................"]
    return rows


SIGN_BLAST = ["y.yy.y", ".yWWy.", "yWWWWy", "yWWWWy", ".yWWy.", "y.yy.y"]
SIGN_SHRINK = ["cc..cc", "c....c", "..CC..", "..CC..", "c....c", "cc..cc"]
SIGN_TELE = [".cccc.", "c.CC.c", "cC..Cc", "cC..Cc", "c.CC.c", ".cccc."]


TELEGPS = [
    "................",
    "..........KK....",
    ".........KrrK...",
    "........KrWrrK..",
    "........KrrrrK..",
    ".........KrrK...",
    "..KKKKKKKKKrK...",
    "..KllllllllKK...",
    "..KlKKKKKKllK...",
    "..KlKccbcKllK...",
    "..KlKcCccKllK...",
    "..KlKKKKKKllK...",
    "..KmmmmmmmmmK...",
    "...o.o.o.o.o....",
    "................",
    "................",
]

# The keycards share one card; its stripe holds the four doors' colours.
KEYCARD = [
    "................",
    "................",
    "................",
    ".KKKKKKKKKKKKKK.",
    ".KWWWWWWWWWWllK.",
    ".KWKKKKWWWWWllK.",
    ".KWKyyKWWWWWllK.",
    ".KWKKKKWWWWWllK.",
    ".KrrrbbbyyygggK.",
    ".KrrrbbbyyygggK.",
    ".KlllllllllllmK.",
    ".KlmmlmmlmmlmmK.",
    ".KKKKKKKKKKKKKK.",
    "................",
    "................",
    "................",
]

ORANGE_KEYCARD = [
    "................",
    "................",
    "................",
    ".KKKKKKKKKKKKKK.",
    ".KyyyyyyyyyyooK.",
    ".KyKKKKyyyyyooK.",
    ".KyKWWKyyyyyooK.",
    ".KyKKKKyyyyyooK.",
    ".KooooooooooonK.",
    ".KooooooooooonK.",
    ".KooooooooooonK.",
    ".KonnonnonnonnK.",
    ".KKKKKKKKKKKKKK.",
    "................",
    "................",
    "................",
]

BATTERY = [
    "................",
    "......KKKK......",
    "....KKKllKKK....",
    "...KoyyyyyyoK...",
    "...KyWyyyyyoK...",
    "...KyyyKKyyoK...",
    "...KyyKyyKyoK...",
    "...KyyyKKyyoK...",
    "...KddddddddK...",
    "...KdKKKKKKdK...",
    "...KdKccccKdK...",
    "...KdKcCCcKdK...",
    "...KdKKKKKKdK...",
    "...KmmmmmmmdK...",
    "....KKKKKKKK....",
    "................",
]

BOMBPART = [
    "................",
    "..........K.....",
    ".........KyK....",
    "........KK.K....",
    ".......KnK......",
    ".....KKKnKKK....",
    "....KmlWllmmK...",
    "...KmWlllllmdK..",
    "...KlllllllmdK..",
    "...KrrrrrrrrrK..",
    "...KrPrrrrrrrK..",
    "...KmllllllmdK..",
    "...KmmmmmmmddK..",
    "....KmmmmmddK...",
    ".....KKKKKKK....",
    "................",
]

BULB = [
    "................",
    "......KKKK......",
    "....KKyyyyKK....",
    "...KyWWyyyyoK...",
    "...KyWyyyyyoK...",
    "..KyyyyyyyyyoK..",
    "..KyyyyKKyyyoK..",
    "...KyyK..KyoK...",
    "...KoyyKKyooK...",
    "....KoyyyooK....",
    ".....KlllmK.....",
    ".....KmmmdK.....",
    ".....KlllmK.....",
    ".....KmmmdK.....",
    "......KddK......",
    ".......KK.......",
]

CLOAK = [
    "................",
    "......KKKK......",
    ".....KlWlmK.....",
    "....KpKllKpK....",
    "...KpppKKpppK...",
    "...KpPppppppK...",
    "..KpPppppppppK..",
    "..KpPpppppppbK..",
    "..KpppppppppbK..",
    ".KppppppppppbbK.",
    ".KpppppppppbbbK.",
    ".KpppppppbbbbbK.",
    ".KbpbbpbbbpbbbK.",
    ".KKbKKbKKKbKKKK.",
    "..KK.KK...KK....",
    "................",
]

CLOAKPRO = [
    "................",
    "......KKKK......",
    ".....KyWyoK.....",
    "....KpKyyKpK....",
    "...KpppKKpppK...",
    "...KpPppyppppK..",
    "..KpPppyWyppK...",
    "..KpPpppyppppK..",
    "..KpppppppppbK..",
    ".KppppppppppbbK.",
    ".KpppppppppbbbK.",
    ".KyyyyyyyyyyyyK.",
    ".KbpbbpbbbpbbbK.",
    ".KKbKKbKKKbKKKK.",
    "..KK.KK...KK....",
    "................",
]

GLOVES = [
    "................",
    "................",
    "....KK.KK.......",
    "...KlKKlKKK.....",
    "...KlKKlKlK.....",
    "..KKlKKlKlKKK...",
    "..KlKlKlKlKlK...",
    "..KlllllllllK...",
    "..KlWllllllmK.KK",
    "..KlllllllmmKKmK",
    "..KlllllllmmmmK.",
    "..KllllllmmmmK..",
    "...KllllmmmmK...",
    "...KKrrrrrrK....",
    "...KrPrrrrrrK...",
    "...KKKKKKKKKK...",
]


# Herbs sway on their stalk: four frames.
HERB = [[
    "................",
    "......KK........",
    ".....KppK.KK....",
    "....KpWppKvpK...",
    "....KppvpKpvK...",
    ".....KvvKKvK....",
    "..KK..KgK.KK....",
    ".KhgK.KgK..KK...",
    ".KghgKKgK.KhgK..",
    "..KgggKgKKghgK..",
    "...KKgKgKggKK...",
    ".....KgggK......",
    "......KgK.......",
    ".....KBtBK......",
    "....KBBtBBK.....",
    ".....KKKKK......",
], [
    "................",
    ".......KK.......",
    "......KppK.KK...",
    ".....KpWppKvpK..",
    ".....KppvpKpvK..",
    "......KvvKKvK...",
    "..KK...KgKKK....",
    ".KhgK..KgK.KK...",
    ".KghgK.KgK.KhgK.",
    "..KgggKKgKKghgK.",
    "...KKgKgKggKK...",
    ".....KgggK......",
    "......KgK.......",
    ".....KBtBK......",
    "....KBBtBBK.....",
    ".....KKKKK......",
], None, None]
HERB[2] = HERB[0]
HERB[3] = [
    "................",
    ".....KK.........",
    "....KppK.KK.....",
    "...KpWppKvpK....",
    "...KppvpKpvK....",
    "....KvvKKvK.....",
    "..KK.KgK..KK....",
    ".KhgKKgK...KK...",
    ".KghgKgK..KhgK..",
    "..KgggKgKKghgK..",
    "...KKgKgKggKK...",
    ".....KgggK......",
    "......KgK.......",
    ".....KBtBK......",
    "....KBBtBBK.....",
    ".....KKKKK......",
]

TREASURE_KEY = [
    "................",
    "....KKKK........",
    "...KyWyyK.......",
    "..KyWKKyoK......",
    "..KyK..KoK......",
    "..KyoKKooK......",
    "...KooooK.......",
    "....KyoK........",
    "....KyoK........",
    "....KyoKKK......",
    "....KyooyoK.....",
    "....KyoKKK......",
    "....KyooK.......",
    "....KyoKK.......",
    "....KnnK........",
    ".....KK.........",
]

JACKET = [
    "................",
    "....KKKK.KKKK...",
    "...KnnoWKWonnK..",
    "..KnooooKoooonK.",
    ".KnooooyyooooonK",
    ".KnoWoooyooooonK",
    ".KnooKooyoooKonK",
    ".KnnKnooyoooKnnK",
    ".KnnKnooyoonKnnK",
    ".KnnKnooyoonKnnK",
    ".KnnKnooyoonKnnK",
    ".KooKnooyoonKooK",
    ".KKKKnnnynnnKKKK",
    "....KKKKKKKKK...",
    "................",
    "................",
]

JUMPDRIVE = [
    "................",
    "......KKKK......",
    ".....KllllK.....",
    "....KKKKKKKK....",
    "...KmlWlllmmK...",
    "...KlbbbbbbmK...",
    "...KlbCWCcbmK...",
    "...KlbcCccbmK...",
    "...KlbccccbmK...",
    "...KlbbccbbmK...",
    "...KlbbbbbbmK...",
    "...KmmmmmmmdK...",
    "....KKKKKKKK....",
    ".....KoyyoK.....",
    "......KooK......",
    ".......KK.......",
]

NESCART = [
    "................",
    "................",
    "...KKKKKKKKKK...",
    "..KmlllllllmdK..",
    "..KlWllllllmdK..",
    "..KlKKKKKKKKdK..",
    "..KlKcccrrrKdK..",
    "..KlKcCcrWrKdK..",
    "..KlKcccrrrKdK..",
    "..KlKKKKKKKKdK..",
    "..KllllllllmdK..",
    "..KmmmmmmmmmdK..",
    "..KKKdKdKdKdKK..",
    "....KoKoKoKo....",
    ".....K.K.K.K....",
    "................",
]

# Alien fruit bob on their stalk: rest, squash, rest, stretch.
FRUIT = [
    "................",
    ".......KK.KK....",
    "......KBKKhgK...",
    ".......KBKgK....",
    ".....KKKBKK.....",
    "...KKooooooKK...",
    "..KoaWaoooooOK..",
    "..KaWaooooooOK..",
    ".KoaaoooooooOOK.",
    ".KooooooooooOOK.",
    ".KooooooooooOOK.",
    ".KoooooooooOOOK.",
    "..KOooooooOOOK..",
    "..KKOOOOOOOOKK..",
    "....KKKKKKKK....",
    "................",
]

# A cassette disk: a square cartridge with a label and a metal shutter;
# a glint sweeps across it.
CASSETTE = [
    "................",
    "................",
    "..KKKKKKKKKKKK..",
    "..KbbbbbbbbbbbK.",
    "..KbKKKKKKKKbbK.",
    "..KbKWWWWWWKbbK.",
    "..KbKWrrrrWKbbK.",
    "..KbKWWWWWWKbbK.",
    "..KbKKKKKKKKbbK.",
    "..KbbbbbbbbbbbK.",
    "..KbbKKKKKKbbbK.",
    "..KbbKlllKlKbbK.",
    "..KbbKlllKlKbbK.",
    "..KbbKmmmmmKbbK.",
    "..KKKKKKKKKKKKK.",
    "................",
]

SINGLE = [
    "................",
    ".....KKKKKK.....",
    "...KKdddddmKK...",
    "..KddmdddddmdK..",
    "..KdmdddddddmK..",
    ".KdddddPPddddmK.",
    ".KddddPyyPddddK.",
    ".KdmdPyKKyPdmdK.",
    ".KdmdPyKKyPdmdK.",
    ".KddddPyyPddddK.",
    ".KmddddPPdddddK.",
    "..KmddddddddmK..",
    "..KdmdddddmddK..",
    "...KKmddddmKK...",
    ".....KKKKKK.....",
    "................",
]

POOKI = [
    "................",
    "...KK......KK...",
    "..KpKK....KKpK..",
    "..KppWKKKKWppK..",
    "...KWWWWWWWWK...",
    "..KWWWWWWWWWSK..",
    ".KWWWKKWWKKWWSK.",
    ".KWWWKWWWKWWWSK.",
    ".KWpWWWKKWWpWSK.",
    ".KWWWWWrrWWWSSK.",
    ".KSWWWWWWWWWSSK.",
    "..KSWWWWWWWSSK..",
    "..KSSWWWWSSSSK..",
    "...KKSSSSSSKK...",
    ".....KKKKKK.....",
    "................",
]

SIGNPOST = [
    "................",
    "..KKKKKKKKKKKK..",
    ".KtWttttttttttK.",
    ".KtttKKKtttttBK.",
    ".KttKtttKKtKtBK.",
    ".KtKtttttKtKtBK.",
    ".KttttttttKttBK.",
    ".KBBBBBBBBBBBBK.",
    "..KKKKKtBKKKKK..",
    "......KtBK......",
    "......KtBK......",
    "......KtBK......",
    "......KtBK......",
    ".....KgtBhK.....",
    "....KgggGghK....",
    ".....KKKKKK.....",
]

POWERGEM = [
    "................",
    "................",
    ".....KKKKKK.....",
    "....KPWPPppK....",
    "...KPWPPPpppK...",
    "..KKKKKKKKKKKK..",
    "..KPPWPPPpppPK..",
    "...KPPPPppppK...",
    "....KPPPpppK....",
    ".....KPPppK.....",
    "......KPpK......",
    ".......KK.......",
    "................",
    "................",
    "................",
    "................",
]

SHOES = [
    "................",
    "....KKKK........",
    "....KPWPK.......",
    "....KPWPK.......",
    "....KPWPK.......",
    "....KPPPKK......",
    "....KPPPPPKKK...",
    "....KPPPPPPPPK..",
    "...KPPPPPPPPPPK.",
    "...KKKKKKKKKKKK.",
    "...KyyyyyyyyyyK.",
    "...KoooooooooyK.",
    "...KyyyyyyyyyyK.",
    "...KnnnnnnnnnnK.",
    "...KKKKKKKKKKKK.",
    "................",
]

ROCKFOOD = [
    "................",
    "................",
    "................",
    "................",
    "......KKKK......",
    ".....KSWSsK.....",
    "....KSSSsssK....",
    "...KKSsssssKK...",
    "..KSSKssssKSsK..",
    "..KSsKKKKKKSsK..",
    ".KSSsssKKSSssK..",
    ".KSsssssKSsssK..",
    ".KsssssKKsssssK.",
    "..KKKKK..KKKKK..",
    "................",
    "................",
]

# The four spare parts of the ship, each with a glint frame.
SPARE_LIGHT = [  # Spracklight: a lamp in a cage
    "................",
    "......KKKK......",
    ".....KmllmK.....",
    "....KKKKKKKK....",
    "....KlKyyKlK....",
    "....KKyWWyKK....",
    "....KlyWyyKl....",
    "....KKyyyoKK....",
    "....KlKyoKlK....",
    "....KKKKKKKK....",
    ".....KmmmdK.....",
    "......KddK......",
    "......KmdK......",
    ".....KKKKKK.....",
    "................",
    "................",
]
SPARE_TUBE = [  # Trinktube: a glass tube of glowing liquid
    "................",
    "......KKKK......",
    ".....KmllmK.....",
    "......KKKK......",
    "......KCcK......",
    "......KWcK......",
    "......KCcK......",
    "......KggK......",
    "......KggK......",
    "......KgyK......",
    "......KggK......",
    "......KggK......",
    "......KKKK......",
    ".....KmmmdK.....",
    "......KKKK......",
    "................",
]
SPARE_SWEEP = [  # Raysweeper: a small dish
    "................",
    "................",
    "..KK............",
    "..KlKK..........",
    "..KWllKK........",
    "...KlllmKK......",
    "...KlllmmmKK....",
    "....KllmmmmdK...",
    "....KKllmmddK...",
    "...KcKKlmmdK....",
    "..KcCK.KmdK.....",
    "...KK..KmK......",
    "......KmdK......",
    ".....KmmmdK.....",
    ".....KKKKKK.....",
    "................",
]
SPARE_SOCKET = [  # Smugsocket: a plug socket with prongs
    "................",
    "................",
    "....K....K......",
    "...KyK..KyK.....",
    "...KoK..KoK.....",
    "..KKKKKKKKKK....",
    "..KlWllllllmK...",
    "..KlKKllKKlmK...",
    "..KlKKllKKlmK...",
    "..KllllllllmK...",
    "..KlllKKlllmK...",
    "..KmmmmmmmmdK...",
    "...KKmmmmdKK....",
    ".....KrrrK......",
    ".....KKKKK......",
    "................",
]

SWORDBLADE = [
    "................",
    "..........KKK...",
    ".........KCWCK..",
    "........KCWCK...",
    ".......KCWCK....",
    "......KCWCK.....",
    ".....KcWCK......",
    "....KKcCK.......",
    "...KlmKcK.......",
    "..KlWlmK........",
    "..KlllmK........",
    "..KmmdK.........",
    "...KKK..........",
    "................",
    "................",
    "................",
]

SWORDHILT = [
    "................",
    "................",
    "...........KK...",
    "..........KlmK..",
    ".........KlWmK..",
    "......KK.KlmK...",
    ".....KyoKKmK....",
    "......KoKmK.....",
    ".......KrrK.....",
    "......KrPrK.....",
    ".....KrrrK......",
    "....KrrrK.......",
    "...KrrrK........",
    "..KyoyK.........",
    "..KooK..........",
    "...KK...........",
]

TIBIA = [
    "................",
    "................",
    "................",
    "..KK........KK..",
    ".KWWK......KWWK.",
    ".KWWWKKKKKKWWSK.",
    "..KWWWWWWWWWSK..",
    "..KSWSSSSSSSSK..",
    ".KWSSKKKKKKKSSK.",
    ".KSSK......KSSK.",
    "..KK........KK..",
    "................",
    "................",
    "................",
    "................",
    "................",
]

CORE_FRAGMENT = [
    "................",
    "................",
    "........KK......",
    ".......KCWK.....",
    "......KCWCcK....",
    ".....KCCWccbK...",
    "....KcCCccbbbK..",
    "...KCCcCcbbbpK..",
    "...KcCcccbbppK..",
    "....KccccbppK...",
    ".....KcbbbpK....",
    "......KbppK.....",
    ".......KpK......",
    "........K.......",
    "................",
    "................",
]

RUSH_HOUR = [
    "................",
    "................",
    ".KKKKKKKKKKKKKK.",
    ".KPPPPPPyyyyyyK.",
    ".KPKKKKKKKKKKyK.",
    ".KPKWWKKKKWWKyK.",
    ".KcKWKKKKKKWKoK.",
    ".KcKKKKKKKKKKoK.",
    ".KccccccooooooK.",
    ".KmmKKKKKKKKmmK.",
    ".KmK........KmK.",
    ".KKKKKKKKKKKKKK.",
    "................",
    "................",
    "................",
    "................",
]

CROCOMELON = [
    "................",
    "................",
    ".......KK.......",
    "......KgBK......",
    "....KKKBKKKK....",
    "...KhhgGgGggK...",
    "..KhWhgGgGgGGK..",
    "..KhhgGgGgGgGK..",
    ".KggGgGgGgGgGGK.",
    ".KKWKKWKKWKKWKK.",
    ".KrrrrrrrrrrrrK.",
    ".KKWKKWKKWKKWKK.",
    "..KgGgGgGgGgGK..",
    "...KGgGgGgGGK...",
    "....KKKKKKKK....",
    "................",
]


def rows_shifted(img, y0, y1, dx, dy=0):
    """The image with rows y0..y1-1 moved by (dx, dy) (the rest stays)."""
    out = Grid(img.w, img.h, clear=0)
    for y in range(img.h):
        for x in range(img.w):
            if not img.px[y][x]:
                continue
            if y0 <= y < y1:
                out.put(x + dx, y + dy, img.px[y][x])
            elif not (y0 <= y - dy < y1 and out.get(x, y)):
                out.put(x, y, img.px[y][x])
    return out


def glinted(img, points, pal, colour="W"):
    out = img.shifted(0, 0)
    for (x, y) in points:
        if out.get(x, y):
            out.put(x, y, pal[colour])
    return out


def pickup_graphics():
    t = lambda rows: TECH.grid(rows)  # noqa: E731
    n = lambda rows: NATURE.grid(rows)  # noqa: E731
    write("pk_equipment.gfx", 1170, TECH, [("capsule", t(CAPSULE))],
          "Pickup: the equipment (kinds 0..5) lying in a level: an upgrade capsule on a stand.")
    icons = [(1171, "blaster", ICON_BLASTER, "the blaster"), (1172, "shieldgen", ICON_SHIELD, "the shield generator"),
             (1173, "jetpack", ICON_JETPACK, "the jetpack"), (1174, "drill", ICON_DRILL, "the drill module"),
             (1175, "sword", ICON_SWORD, "the laserblade"), (1176, "rapidfire", ICON_RAPID, "the rapid-fire mod")]
    for gid, file, rows, what in icons:
        write(f"pk_icon_{file}.gfx", gid, TECH, [(file, t(rows))], f"Pickup: the inventory icon of {what}.")
    for gid, file, sign, what in [(1177, "blast", SIGN_BLAST, "blast"), (1178, "shrink", SIGN_SHRINK, "shrink"),
                                  (1179, "tele", SIGN_TELE, "teleport")]:
        write(f"pk_module_{file}.gfx", gid, TECH, [(file, t(chip(sign)))],
              f"Pickup: the {what} module, a chip with its sign.")
    singles = [
        (1180, "pk_telegps.gfx", TECH, TELEGPS, "the tele-GPS chip: a board with a map pin"),
        (1181, "pk_keycard.gfx", TECH, KEYCARD, "the four keycards: a card striped in the doors' four colours"),
        (1182, "pk_battery.gfx", TECH, BATTERY, "the solar battery"),
        (1183, "pk_bombpart.gfx", TECH, BOMBPART, "the five bomb parts: a canister with a fuse"),
        (1184, "pk_bulb.gfx", TECH, BULB, "the salvage bulb"),
        (1185, "pk_cloak.gfx", TECH, CLOAK, "the cloaking device: a folded cape"),
        (1186, "pk_cloakpro.gfx", TECH, CLOAKPRO, "the better cloaking device: the cape with a gold hem and star"),
        (1187, "pk_gloves.gfx", TECH, GLOVES, "the tough-gloves: a knight's gauntlet"),
        (1189, "pk_treasurekey.gfx", TECH, TREASURE_KEY, "the treasure key"),
        (1190, "pk_jacket.gfx", TECH, JACKET, "the tough-jacket"),
        (1191, "pk_jumpdrive.gfx", TECH, JUMPDRIVE, "the jump drive"),
        (1192, "pk_nescart.gfx", TECH, NESCART, "the alien-tech cartridges"),
        (1195, "pk_single.gfx", TECH, SINGLE, "the music single: a record"),
        (1196, "pk_orangekeycard.gfx", TECH, ORANGE_KEYCARD, "the orange keycard"),
        (1197, "pk_pooki.gfx", NATURE, POOKI, "the ten pooki: a fluffy critter"),
        (1199, "pk_powergem.gfx", TECH, POWERGEM, "the power gem"),
        (1081, "pk_shoes.gfx", TECH, SHOES, "the platform shoes"),
        (1084, "pk_swordblade.gfx", TECH, SWORDBLADE, "the beam unit: the sword's emitter and blade"),
        (1085, "pk_swordhilt.gfx", TECH, SWORDHILT, "the laserblade grip"),
        (1086, "pk_tibia.gfx", NATURE, TIBIA, "the tibia"),
        (1087, "pk_corefragment.gfx", TECH, CORE_FRAGMENT, "the core fragment: a crystal"),
        (1088, "pk_rushhour.gfx", TECH, RUSH_HOUR, "the rare mixtape"),
        (1089, "pk_crocomelon.gfx", NATURE, CROCOMELON, "the crocomelon: a melon with teeth"),
    ]
    for gid, file, pal, rows, what in singles:
        write(file, gid, pal, [("", pal.grid(rows))], f"Pickup: {what}.")

    herb = [n(r) for r in HERB]
    write("pk_herb.gfx", 1188, NATURE, [(l, i) for l, i in zip(["rest", "sway right", "rest", "sway left"], herb)],
          "Pickup: the eight herbs, a flowering sprig swaying (animation 686).")
    anim(686, "loop", [(0, 20), (1, 12), (2, 20), (3, 12)])

    fruit = n(FRUIT)
    write("pk_fruit.gfx", 1193, NATURE,
          [("rest", fruit), ("down", rows_shifted(fruit, 5, 16, 0, 1)), ("rest", fruit), ("up", fruit.shifted(0, -1))],
          "Pickup: the alien fruit, bobbing on its stalk (animation 689).")
    anim(689, "loop", [(0, 24), (1, 4), (2, 24), (3, 6)])

    cassette = t(CASSETTE)
    sweep = [[], [(5, 5), (6, 5), (5, 6)], [(7, 5), (8, 6), (7, 6)], [(9, 6), (10, 7), (9, 7)]]
    write("pk_cassette.gfx", 1194, TECH, [(f"glint {i}", glinted(cassette, g, TECH)) for i, g in enumerate(sweep)],
          "Pickup: the cassette disks, a glint crossing the label (animation 695).")
    anim(695, "loop", [(0, 40), (1, 3), (2, 3), (3, 3)])

    sign = n(SIGNPOST)
    write("pk_signpost.gfx", 1198, NATURE,
          [("rest", sign), ("lean left", rows_shifted(sign, 1, 8, -1)), ("rest", sign),
           ("lean right", rows_shifted(sign, 1, 8, 1))],
          "Pickup: the signpost, its board rocking in the wind (animation 959).")
    anim(959, "loop", [(0, 24), (1, 10), (2, 24), (3, 10)])

    rock = n(ROCKFOOD)
    write("pk_rockfood.gfx", 1082, NATURE,
          [("rest", rock), ("hop", rock.shifted(0, -1)), ("rest", rock), ("shuffle", rock.shifted(-1, 0))],
          "Pickup: the rock food, pebbles that jiggle (animation 688).")
    anim(688, "loop", [(0, 30), (1, 3), (2, 30), (3, 3)])

    spares = []
    for rows, name, glint in [(SPARE_LIGHT, "spracklight", [(7, 5), (6, 4)]),
                              (SPARE_TUBE, "trinktube", [(7, 9), (7, 6)]),
                              (SPARE_SWEEP, "raysweeper", [(4, 4), (5, 5)]),
                              (SPARE_SOCKET, "smugsocket", [(4, 6), (3, 3)])]:
        img = t(rows)
        spares += [(name, img), (name + " glint", glinted(img, glint, TECH))]
    write("pk_spareparts.gfx", 1083, TECH, spares,
          "Pickup: the four spare parts, two frames each (animations 691..694).")
    for k in range(4):
        anim(691 + k, "loop", [(2 * k, 40), (2 * k + 1, 6)])


# ---------------------------------------------------------------- the counter

SAVING_DISK = [
    "................",
    "..KKKKKKKKKKKK..",
    "..KBBKggggKBBK..",
    "..KBBKgDKgKBBK..",
    "..KBBKgDKgKBBK..",
    "..KBBKKKKKKBBK..",
    "..KBBBBBBBBBBK..",
    "..KBwwwwwwwwBK..",
    "..KBwssssssWBK..",
    "..KBwwwwwwwwBK..",
    "..KBwssssssWBK..",
    "..KBwwwwwwwwBK..",
    "..KBBBBBBBBBBK..",
    "..KKKKKKKKKKKK..",
    "................",
    "................",
]

PAW_STAR = [
    ".......KK.......",
    "......KYYK......",
    "......KYYK......",
    ".....KYWYYK.....",
    "KKKKKKYWYYKKKKKK",
    "KYYYYYYYYYYYYOOK",
    ".KYYYKKYKKYYOOK.",
    "..KYYKKYKKYOOK..",
    "...KYYYYYYYOK...",
    "...KYYKKKYYOK...",
    "..KYYKKKKKYOOK..",
    "..KYYYKKKYYOOK..",
    ".KYYYYYKYYOOOOK.",
    ".KYYYK..KKOOOOK.",
    "KYYKK.....KKOOK.",
    "KKK.........KKK.",
]

MODE_POWER = [
    "................",
    "................",
    ".....KKKKKK.....",
    "....KCCCCCCK....",
    "...KCWWCCCCCK...",
    "..KCWWWCCCCCBK..",
    "..KCWWCCCCCCBK..",
    "..KCCCCCCCCCBK..",
    "..KCCCCCCCCBBK..",
    "..KCCCCCCCBBBK..",
    "...KCCCCBBBBK...",
    "....KBBBBBBK....",
    ".....KKKKKK.....",
    "................",
    "................",
    "................",
]

MODE_DRILL = [
    "................",
    "................",
    "..KKK...........",
    ".KwWwKK.........",
    ".KWwgwgKK.......",
    ".KwwgwggdKK.....",
    ".KwgwggdggdKK...",
    ".KgwggdggdgddKK.",
    ".KggdgddgddKK...",
    ".KgdgddgdKK.....",
    ".KddddddKK......",
    ".KDDDDKK........",
    "..KKKK..........",
    "................",
    "................",
    "................",
]

MODE_WARP = [
    "................",
    "...KKKK.........",
    "..KpppPK........",
    ".KpKKKKpK.......",
    ".KpK..KpK.......",
    ".KpKKKpK...KKK..",
    "..KppKK...KCWK..",
    "...KK....KCWK...",
    ".....KKKKCWK....",
    "....KCCWWWWKK...",
    "...KKKKWWCCCK...",
    "......KWCKKKK...",
    ".....KWCK.......",
    "....KWCK........",
    "....KCK.........",
    ".....K..........",
]

MODE_SHRINK = [
    "................",
    ".KKKK......KKKK.",
    ".KPPK......KPPK.",
    ".KPPPK....KPPPK.",
    ".KKKPPK..KPPKKK.",
    "....KPK..KPK....",
    "......KKKK......",
    "......KPPK......",
    "......KPPK......",
    "......KKKK......",
    "....KPK..KPK....",
    ".KKKPPK..KPPKKK.",
    ".KPPPK....KPPPK.",
    ".KPPK......KPPK.",
    ".KKKK......KKKK.",
    "................",
]

MODE_HYPER = [
    "................",
    "................",
    "................",
    "..KK..K..K..K...",
    ".KBBKKKKKKKKKKK.",
    "KBCCCCCCCCCCCCCK",
    "KCWWWWWWWWWWWWWK",
    "KCWWWWWWWWWWWWWK",
    "KBCCCCCCCCCCCCCK",
    ".KBBKKKKKKKKKKK.",
    "..KK..K..K..K...",
    "................",
    "................",
    "................",
    "................",
    "................",
]

MODE_SWORD = [
    "............KK..",
    "...........KCWK.",
    "..........KCWCK.",
    ".........KCWCK..",
    "........KCWCK...",
    ".......KCWCK....",
    "......KCWCK.....",
    ".....KCWCK......",
    "..KK.KCCK.......",
    "..KYKKCK........",
    "...KYYK.........",
    "...KdgYK........",
    "..KdgK.KK.......",
    ".KdgK...........",
    ".KDK............",
    "..K.............",
]

PLATE = [
    "........",
    ".rrrrrr.",
    "rppppppr",
    "rppppppr",
    "rppppppr",
    "rppppppr",
    "rppppppr",
    "rppppppr",
    "rppppppr",
    "rppppppr",
    "rppppppr",
    "rppppppr",
    "rppppppr",
    "rppppppr",
    ".rrrrrr.",
    "........",
]


def counter_graphics():
    u = lambda rows: UI.grid(rows)  # noqa: E731
    disk = u(SAVING_DISK)
    frames = []
    for f in range(4):
        img = disk.shifted(0, 0)
        # The drive light blinks; a write mark runs along the label.
        img.put(11, 11, UI["Y"] if f % 2 == 0 else UI["O"])
        for x in range(5, 5 + 2 * f):
            img.put(x, 8, UI["B"])
        frames.append((f"writing {f}", img))
    write("counter_saving.gfx", 1066, UI, frames,
          "Shard counter: icon 2, the saving disk, its label being written (animation 1138).")
    anim(1138, "loop", [(0, 5), (1, 5), (2, 5), (3, 5)])
    write("counter_pawstar.gfx", 934, UI, [("paw star", u(PAW_STAR))],
          "Shard counter: icon 3, the paw star of the missions' toasts.")
    modes = [("power shot", MODE_POWER), ("drill", MODE_DRILL), ("warp bolt", MODE_WARP),
             ("shrink ray", MODE_SHRINK), ("hyper beam", MODE_HYPER), ("sword", MODE_SWORD)]
    write("charge_mode_icons.gfx", 1058, UI, [(name, u(rows)) for name, rows in modes],
          "The charge-shot modes' icons (the radial selector's slots, the counter's icons 4..9):\n"
          "power shot, drill, warp bolt, shrink ray, hyper beam, and the sword.")
    write("counter_plate.gfx", 1074, HUD, [("plate", HUD.grid(PLATE))],
          "Shard counter: the plate behind the label's text: columns 0-2 its left end,\n"
          "3-4 the middle (repeated), 5-7 its right end.")


# ---------------------------------------------------------------- altars

EMBLEM_SIGNS = {
    "gun": ["...RRRRRRRr.", "..rRrrrrrrrr", "..rrrrrrrrK.", "..rrKK......", "..rrK.......", "............"],
    "shield": ["...bbbbbbb..", "...bBBBBBb..", "...bBbbbbb..", "....bbbbb...", ".....bbb....", "......b....."],
    "jetpack": ["...gG..gG...", "...gggggg...", "...gg..gg...", "...gg..gg...", "...Y....Y...", "............"],
    "idle": ["............", ".....SS.....", "....SmmS....", "....SmmS....", ".....SS.....", "............"],
}


def emblem(sign, border="d", glow=False):
    """A plaque with rounded ends, its rim in `border`, the path's sign inside."""
    img = Grid(16, 8, clear=0)
    for y in range(8):
        for x in range(16):
            outer = (y in (0, 7) and 2 <= x <= 13) or (y in (1, 6) and x in (1, 14)) or (2 <= y <= 5 and x in (0, 15))
            rim = (y in (1, 6) and 2 <= x <= 13) or (2 <= y <= 5 and x in (1, 14))
            if outer:
                img.put(x, y, EMBLEM["K"])
            elif rim:
                img.put(x, y, EMBLEM[border])
            elif 2 <= y <= 5 and 2 <= x <= 13:
                img.put(x, y, EMBLEM["K"])
    for gy, row in enumerate(EMBLEM_SIGNS[sign]):
        for gx, ch in enumerate(row):
            if ch == ".":
                continue
            c = ch.upper() if glow and ch in "rbg" else ch
            x, y = 2 + gx, 1 + gy
            if 1 <= y <= 6:
                img.put(x, y, EMBLEM[c])
    return img


def altar_graphics():
    frames = []
    for sign in ("gun", "shield", "jetpack"):
        frames += [(sign, emblem(sign)), (sign + " glow", emblem(sign, glow=True))]
    for sign in ("gun", "shield", "jetpack"):
        frames += [(sign + " calling", emblem(sign, border="Y", glow=True)), (sign + " calling dim", emblem(sign, border="y"))]
    frames.append(("idle", emblem("idle", border="s")))
    write("altar_emblem.gfx", 190, EMBLEM, frames,
          "Altar emblems (16 x 8): gun, shield and jetpack, each at rest and glowing (0-5);\n"
          "the same calling back in gold (6-11); the dimmed emblem of an altar at rest (12).")
    anim(642, "loop", [(0, 40), (1, 20)])
    anim(643, "loop", [(2, 40), (3, 20)])
    anim(644, "loop", [(4, 40), (5, 20)])
    anim(645, "loop", [(6, 10), (7, 10)])
    anim(646, "loop", [(8, 10), (9, 10)])
    anim(647, "loop", [(10, 10), (11, 10)])
    anim(640, "loop", [(12, 60)])

    # The beam: an emitter above and below, violet energy between with a
    # white core and bright bands flowing down (4 frames, a band every 16 rows).
    beam = []
    for f in range(4):
        img = Grid(32, 64, clear=0)
        cx = 13.5
        for y in range(64):
            for x in range(32):
                d = abs(x + 0.5 - cx)
                if y < 5 or y >= 59:
                    # The emitters: steel caps 16 wide with a lit lip.
                    if d < 8:
                        edge = d >= 7 or y in (0, 63)
                        lip = (y == 4 or y == 59)
                        img.put(x, y, BEAM["K"] if edge else BEAM["L" if lip and d < 4 else "S" if (y < 2 or y > 61) else "s"])
                    continue
                band = ((y - 5 - 4 * f) % 16) < 3
                wob = 0.6 * math.sin((y + 4 * f) * 0.7)
                if d < 1.5:
                    img.put(x, y, BEAM["W"])
                elif d < 3 + wob:
                    img.put(x, y, BEAM["L" if band else "l"])
                elif d < 5 + wob:
                    img.put(x, y, BEAM["l" if band else "m"])
                elif d < 6 + wob and (y + x + f) % 3:
                    img.put(x, y, BEAM["d"])
        beam.append((f"flow {f}", img))
    write("altar_beam.gfx", 1072, BEAM, beam,
          "The altar beam (32 x 64): emitter caps above and below, violet energy flowing\n"
          "down between them; the altar's centre is column 13.")
    anim(648, "loop", [(0, 3), (1, 3), (2, 3), (3, 3)])



def main():
    for p in PALS:
        p.save()
    shard_graphics()
    pickup_graphics()
    counter_graphics()
    altar_graphics()
    ANIMS.print()


if __name__ == "__main__":
    run(main)
