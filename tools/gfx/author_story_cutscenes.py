#!/usr/bin/env python3
"""Draws the sprites of the story's in-engine cutscenes into text pixel
grids under content/gfx: the attacker's near fighter sweeping past the
screen (one 128 x 128 picture cut into four 64 x 64 frames), the hero's
legs swinging over the cliff (the title's sitting hero, so the same
figure), the dust the second character's ship raises as it lands (two
halves of one cloud) and the engine's last flame.

Run by hand (python3 tools/gfx/author_story_cutscenes.py) after changing a
shape or a colour below; the grids it writes are the sources the build
reads. The cutscenes' background pictures are drawn by code at build time
(gfxtool/scenery/story.py); the manifest lines are kept by hand."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import GFX, ROOT, Grid, run, write_graphic, write_palette  # noqa: E402

NEAR_GFX, LEGS_GFX, DUST_GFX, FLAME_GFX = 995, 36, (1003, 1004), 1005
NEAR_PALETTE_ID, DUST_PALETTE_ID, FLAME_PALETTE_ID, LEGS_PALETTE_ID = 148, 149, 40, 204


def wrote(path):
    print("wrote", path.relative_to(ROOT))


def palette_file(name, pid, comment, colours):
    wrote(write_palette(name, pid, None, comment, colours))


def graphic_file(name, gid, size, palette, comment, frames):
    wrote(write_graphic(name, gid, "%dx%d" % size, palette, frames, comment))


# ---------------------------------------------------------------- the attacker's near fighter

# Dark gunmetal with teal trim, as the attacker's big ship; its engines and
# its eye burn the red of danger.
NEAR_COLOURS = [(".", "#ff00ff"), ("o", "#141420"), ("1", "#282830"), ("2", "#383844"), ("3", "#50505c"),
                ("4", "#6c6c78"), ("5", "#9090a0"), ("6", "#b8b8c8"), ("t", "#185050"), ("T", "#307870"),
                ("u", "#58a898"), ("r", "#a01820"), ("R", "#e03020"), ("Y", "#f89038"), ("W", "#fff0c0")]


def near_fighter():
    """128 x 128: an attack fighter diving to the lower right past the view,
    close enough to fill half the screen: a dart of a delta wing with its
    point (the nose) at the lower right and its wing tips swept back, an
    armoured spine from the engines to the nose, teal trim along the wing
    edges, a red sensor eye and burning engine vents at the back."""
    g = Grid(128, 128)
    # The wings: the upper one faces the light, the lower one is in shade.
    g.poly([(120, 120), (104, 8), (84, 10), (40, 44)], "4")
    g.poly([(120, 120), (104, 8), (98, 8), (72, 70)], "5")
    g.poly([(120, 120), (8, 104), (10, 84), (44, 40)], "2")
    g.poly([(120, 120), (8, 104), (8, 98), (70, 72)], "1")
    # Teal trim along the leading edges, dark notches at the trailing ones.
    g.line(104, 9, 119, 118, "u")
    g.line(103, 9, 118, 118, "T")
    g.line(9, 104, 118, 119, "t")
    g.line(86, 11, 44, 42, "2")
    g.line(11, 86, 42, 44, "o")
    # The spine: a raised armoured ridge from the engines to the nose.
    g.poly([(18, 30), (30, 18), (114, 110), (110, 114)], "3")
    g.poly([(22, 24), (30, 18), (114, 110), (112, 112)], "6")
    g.poly([(18, 30), (22, 34), (110, 116), (110, 114)], "2")
    for k in range(5):
        x = 40 + 14 * k
        g.line(x - 2, x + 2, x + 2, x - 2, "2")
    # The sensor eye near the nose.
    g.ellipse(98, 98, 6, 6, "o")
    g.ellipse(98, 98, 4.5, 4.5, "r")
    g.ellipse(97, 97, 2.5, 2.5, "R")
    g.put(96, 96, "W")
    # Gun barrels under the wings, their muzzles glowing.
    for x0, y0 in ((84, 66), (66, 84)):
        g.line(x0, y0, x0 + 22, y0 + 22, "o")
        g.put(x0 + 22, y0 + 22, "Y")
    # Engine vents at the back, burning.
    for ex, ey in ((22, 16), (16, 22), (12, 12)):
        g.ellipse(ex, ey, 5, 5, "o")
        g.ellipse(ex, ey, 3.5, 3.5, "r")
        g.ellipse(ex - 1, ey - 1, 2, 2, "R")
        g.put(ex - 2, ey - 2, "Y")
    g.outline("o")
    return g


def near():
    palette_file("story_near_fighter", NEAR_PALETTE_ID,
                 "The attacker's near fighter: outline, gunmetal from shade to highlight, teal trim, the red and "
                 "orange of its engines and eye.", NEAR_COLOURS)
    g = near_fighter()
    frames = [("top_left", g.crop(0, 0, 64, 64).rows()), ("top_right", g.crop(64, 0, 64, 64).rows()),
              ("bottom_left", g.crop(0, 64, 64, 64).rows()), ("bottom_right", g.crop(64, 64, 64, 64).rows())]
    graphic_file("story_near_fighter", NEAR_GFX, (64, 64), "story_near_fighter",
                 "The attacker's near fighter diving past: one 128 x 128 picture in four quarters "
                 "(top left, top right, bottom left, bottom right).", frames)


# ---------------------------------------------------------------- the hero's legs on the cliff

def legs():
    """The title's sitting hero's ten swinging frames, as the cliff's legs,
    in a palette of their own laid out as the player's (the scene writes the
    player's chosen colours over it, and the player's own bank stays as it
    is)."""
    colours = []
    for line in (GFX / "palettes" / "player.pal").read_text(encoding="utf-8").splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[0].isdigit():
            colours.append((parts[1], parts[2]))
    palette_file("story_cliff_hero", LEGS_PALETTE_ID,
                 "The hero on the cliff: the player's colours in the player's places, replaced by the chosen "
                 "palette when the scene shows.", colours)
    src = (GFX / "sprites" / "title_hero_lower.gfx").read_text(encoding="utf-8").splitlines()
    frames, cur = [], None
    for line in src:
        if line.startswith("frame "):
            cur = []
            frames.append((line.split()[2] if len(line.split()) > 2 else "", cur))
        elif cur is not None and len(line) == 64:
            cur.append(line)
    assert len(frames) == 10 and all(len(r) == 32 for _, r in frames)
    graphic_file("cliff_legs", LEGS_GFX, (64, 32), "story_cliff_hero",
                 "The hero's legs swinging over the cliff's edge: the title's sitting hero, ten idle frames "
                 "(the cliff's picture holds his head and body).", frames)


# ---------------------------------------------------------------- the landing's dust and flame

DUST_COLOURS = [(".", "#ff00ff"), ("1", "#6a5a58"), ("2", "#8a7468"), ("3", "#a89078"), ("4", "#c8ac90"),
                ("5", "#e0c8a8"), ("6", "#f0e0c8")]


def dust():
    """128 x 64: a low bank of dust rolling out along the ground, lit from the
    upper left, heaped in the middle and thinning to both sides; cut into a
    left and a right 64 x 64 half."""
    g = Grid(128, 64)
    puffs = [(18, 50, 14, 10), (36, 44, 18, 14), (58, 38, 22, 18), (80, 40, 20, 16), (100, 46, 17, 13),
             (116, 52, 12, 9), (48, 52, 20, 10), (90, 54, 22, 9), (8, 56, 9, 6), (124, 57, 5, 5)]
    for cx, cy, rx, ry in puffs:
        g.ellipse(cx, cy, rx, ry, "2")
    for cx, cy, rx, ry in puffs:
        g.ellipse(cx - rx * 0.15, cy - ry * 0.2, rx * 0.8, ry * 0.75, "3")
    for cx, cy, rx, ry in puffs:
        g.ellipse(cx - rx * 0.3, cy - ry * 0.4, rx * 0.55, ry * 0.45, "4")
    for cx, cy, rx, ry in puffs[:6]:
        g.ellipse(cx - rx * 0.4, cy - ry * 0.55, rx * 0.3, ry * 0.22, "5")
    g.ellipse(52, 24, 6, 3, "6")
    g.ellipse(74, 28, 5, 2.5, "6")
    # The shaded underside along the ground.
    for x in range(128):
        col = [y for y in range(64) if g.get(x, y) != "."]
        if col:
            for y in range(max(col[0], col[-1] - 3), col[-1] + 1):
                g.put(x, y, "1")
    return g


FLAME_COLOURS = [(".", "#ff00ff"), ("o", "#3040a0"), ("b", "#4878e0"), ("c", "#80c0f8"), ("w", "#e8f8ff"),
                 ("W", "#ffffff")]


def flame_frames():
    """16 x 16: the engine's idle flame, a blue cone from a white core,
    flickering between a long and a short tongue."""
    out = []
    for k, length in enumerate((14, 11)):
        g = Grid(16, 16)
        g.poly([(3, 0), (13, 0), (8.5 + (k and 1), length + 1), (7.5, length + 1)], "o")
        g.poly([(4, 0), (12, 0), (8.5, length), (7.5, length)], "b")
        g.poly([(5.5, 0), (10.5, 0), (8, length - 4)], "c")
        g.poly([(6.5, 0), (9.5, 0), (8, length - 8)], "w")
        g.put(7, 0, "W")
        g.put(8, 0, "W")
        out.append((f"tongue{k}", g.rows()))
    return out


def landing():
    palette_file("story_landing_dust", DUST_PALETTE_ID,
                 "The landing's dust: a warm grey-brown from the shaded underside to the lit tops.", DUST_COLOURS)
    g = dust()
    graphic_file("landing_dust_left", DUST_GFX[0], (64, 64), "story_landing_dust",
                 "The dust the landing raises, the left half of its bank.", [("left", g.crop(0, 0, 64, 64).rows())])
    graphic_file("landing_dust_right", DUST_GFX[1], (64, 64), "story_landing_dust",
                 "The dust the landing raises, the right half of its bank.", [("right", g.crop(64, 0, 64, 64).rows())])
    palette_file("story_landing_flame", FLAME_PALETTE_ID,
                 "The landing ship's engine flame: deep blue to a white core.", FLAME_COLOURS)
    graphic_file("landing_flame", FLAME_GFX, (16, 16), "story_landing_flame",
                 "The landing ship's idle engine flame, long and short.", flame_frames())


if __name__ == "__main__":
    near()
    legs()
    landing()
