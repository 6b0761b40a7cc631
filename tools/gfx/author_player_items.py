#!/usr/bin/env python3
"""Draws the player's item sheet (graphic 3, the player's palette) into a
text pixel grid under content/gfx/sprites: each of the player's three pieces
of equipment spinning about its upright axis, as it does when it flies off a
plain death, is stolen or floats over an altar exit.

   0-19  the blaster   (animations 652 and 658)
  20-39  the jet pack  (animations 651 and 657)
  40-55  the shield generator (animation 650)

Run once by hand (python3 tools/gfx/author_player_items.py); the grid it
writes is the source from then on. The build does not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import SPRITES, run, write_graphic  # noqa: E402

# In the player's colours (palettes/player.pal): o outline, M m n metal,
# B b d jacket blues, Y y yellow, W white, h H browns.
BLASTER = [
    "....ooooo.........",
    "...oMMMMMoooooooo.",
    "..oMMMMMMMMMMMMmno",
    "..omMBBmmmmmmmmnno",
    ".onmmBBnnnooooooo.",
    "onnnnnnoyo........",
    "onhhno.oyo........",
    ".ohHo...o.........",
    "..oo..............",
]
JETPACK = [
    "...oooooo...",
    "..oMMMMMmo..",
    ".oMMMMMMmno.",
    ".oMmyYYmmno.",
    ".omYYYYynno.",
    ".omyYYyynno.",
    ".onmmmmnnno.",
    ".onmmmmnnno.",
    ".onmmmmnnno.",
    ".onnnnnnnno.",
    ".oonnnnnnoo.",
    "..onnoonno..",
    "..omnoomno..",
    "..onno.ono..",
    "...oo...oo..",
]
SHIELDGEN = [
    "....oooooo....",
    "...oBBBBBbo...",
    "..oBWBBBbbbo..",
    ".oBWBBBBbbbdo.",
    ".oBBBBBbbbbdo.",
    ".obBBBbbbbddo.",
    "oooooooooooooo",
    "oMMMMMMMMMmmno",
    "omMYyMMMMmmnno",
    "onmmmmmmmmnnno",
    ".onnnnnnnnnno.",
    "..oooooooooo..",
]
CLEAR = "."


def spin(picture, n):
    """n frames of the picture turning a full turn about its upright axis:
    narrowing to its edge, then its mirror image widening back."""
    h, w = len(picture), len(picture[0])
    frames = []
    for i in range(n):
        c = math.cos(2 * math.pi * i / n)
        width = max(2, round(abs(c) * w))
        img = [[CLEAR] * 32 for _ in range(32)]
        top = (32 - h) // 2
        left = (32 - width) // 2
        for y in range(h):
            for x in range(width):
                sx = min(w - 1, int((x + 0.5) * w / width))
                if c < 0:
                    sx = w - 1 - sx
                v = picture[y][sx]
                if width <= 3 and v != CLEAR:
                    v = "o" if x in (0, width - 1) else "n"   # seen edge-on
                img[top + y][left + x] = v
        frames.append(["".join(r) for r in img])
    return frames


def main():
    frames = [("blaster", f) for f in spin(BLASTER, 20)]
    frames += [("jetpack", f) for f in spin(JETPACK, 20)]
    frames += [("shieldgen", f) for f in spin(SHIELDGEN, 16)]
    write_graphic("player_items", 3, "32x32", "player", frames,
                  "The player's equipment spinning: blaster 0-19, jet pack 20-39, shield generator 40-55;\n"
                  "written by tools/gfx/author_player_items.py.")
    print(f"{SPRITES / 'player_items.gfx'}: {len(frames)} frames")


if __name__ == "__main__":
    run(main)
