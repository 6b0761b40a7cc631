#!/usr/bin/env python3
"""Draws the shards, the shard counter's icons and plate, and the altars'
emblems and beam into text pixel grids under content/gfx/sprites, with their
palettes under content/gfx/palettes, and prints their animation lines (for
anims.txt):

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

Run once by hand (/usr/bin/python3 tools/gfx/author_shards.py [--preview
DIR]); the grids it writes are the sources from then on and may be
edited by hand. The build does not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from artkit import AnimLines, Grid, Pal, chunk, disc_mask, edge_of, poly_mask, rotate, run, write_graphic  # noqa: E402,F401
from author_pickups import CLEAR, write  # noqa: E402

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
PALS = [SHARD, SHARD_WHITE, BEAM, EMBLEM, HUD]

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
    counter_graphics()
    altar_graphics()
    ANIMS.print()


if __name__ == "__main__":
    run(main)
