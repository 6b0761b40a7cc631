#!/usr/bin/env python3
"""Draws the obsidian block into a text pixel grid under content/gfx/sprites,
and its two palettes under content/gfx/palettes:

- the block (graphic 140, 32 x 32, 8 frames): a faceted slab of violet-black
  volcanic glass (the colours of its debris) with a lit top edge, as solid
  ground reads, and a lilac gleam on its upper facets. Molten cracks run
  through it from top to bottom with a branch; a pulse of heat travels down
  them over the eight frames of the shared loop (animation 447), so a row of
  blocks smoulders in step.
- palette obsidian (id 32, 10 colours): the glass and the cracks in the
  danger reds and orange, white-yellow at the pulse;
- palette obsidian_hot (id 34, 10 colours, the same places): the colours of
  a block still falling or sliding, the cracks in acid green, the glass
  tinged with it.

Outlined in the darkest tone of the glass, light from the top left. Run once
by hand (/usr/bin/python3 tools/gfx/author_obsidian.py); it rewrites only its
own files, which are the sources from then on. The build does not run it."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, write_graphic, write_palette  # noqa: E402

PAL = [
    (".", "#ff00ff"),
    ("K", "#100818"),   # 1 outline (the debris' darkest glass)
    ("o", "#2c1c40"),   # 2 glass, shade
    ("O", "#503868"),   # 3 glass
    ("l", "#9888c8"),   # 4 gleam
    ("w", "#e8e0f8"),   # 5 shine
    ("r", "#901828"),   # 6 crack, cold
    ("R", "#e03828"),   # 7 crack, glowing
    ("a", "#f88c28"),   # 8 crack, hot
    ("y", "#f8e878"),   # 9 the pulse
]

HOT = [
    (".", "#ff00ff"),
    ("K", "#081810"),
    ("o", "#1c2c30"),
    ("O", "#385850"),
    ("l", "#88c8a0"),
    ("w", "#e0f8e8"),
    ("r", "#207830"),
    ("R", "#40c040"),
    ("a", "#a0f040"),
    ("y", "#f0ffc0"),
]

# The cracks as chains of pixels from the top edge down (the branch leaves
# the trunk at its fifth point), each point (x, y).
TRUNK = [(13, 1), (13, 2), (14, 3), (14, 4), (15, 5), (15, 6), (16, 7), (16, 8), (15, 9), (15, 10), (14, 11),
         (14, 12), (14, 13), (15, 14), (16, 15), (17, 16), (17, 17), (18, 18), (18, 19), (17, 20), (17, 21),
         (16, 22), (16, 23), (16, 24), (17, 25), (17, 26), (18, 27), (18, 28), (19, 29), (19, 30)]
BRANCH_A = [(13, 12), (12, 13), (11, 14), (10, 15), (9, 15), (8, 16), (7, 17), (6, 18), (5, 18), (4, 19),
            (3, 20), (2, 21), (1, 21)]
BRANCH_B = [(19, 19), (20, 19), (21, 18), (22, 18), (23, 17), (24, 17), (25, 16), (26, 16), (27, 15),
            (28, 15), (29, 14), (30, 14)]
# Where each branch leaves the trunk (its index along the trunk).
BRANCH_A_AT = 11
BRANCH_B_AT = 18


def crack_points():
    """Every crack pixel with its distance along the cracks from the top."""
    pts = [(p, i) for i, p in enumerate(TRUNK)]
    pts += [(p, BRANCH_A_AT + 1 + i) for i, p in enumerate(BRANCH_A)]
    pts += [(p, BRANCH_B_AT + 1 + i) for i, p in enumerate(BRANCH_B)]
    return pts


def glass():
    """The block without its cracks."""
    g = Grid(32, 32)
    g.rect(0, 0, 32, 32, "O")
    # facets: the lower right falls into shade along two diagonals
    for y in range(32):
        for x in range(32):
            if x + y > 38 or (x > 20 and y > 10 and x - y > 12):
                g.put(x, y, "o")
            elif x + y < 14:
                g.put(x, y, "O")
    # facet ridges: gleam on the upper ones, shade under them
    for i in range(9):
        g.put(3 + i, 12 - i, "l")
        g.put(4 + i, 13 - i, "o")
    for i in range(6):
        g.put(20 + i, 4 + i, "l")
    for i in range(7):
        g.put(9 + i, 29 - i, "o")
    # lit top edge and left side, shaded right side and bottom
    g.hline(1, 30, 1, "w")
    g.hline(1, 30, 2, "l")
    g.vline(1, 2, 29, "l")
    g.vline(30, 3, 30, "o")
    g.hline(2, 30, 30, "o")
    g.put(3, 3, "w")
    g.put(4, 3, "w")
    g.put(3, 4, "w")
    # outline with chamfered corners
    g.hline(1, 30, 0, "K")
    g.hline(1, 30, 31, "K")
    g.vline(0, 1, 30, "K")
    g.vline(31, 1, 30, "K")
    for x, y in ((0, 0), (31, 0), (0, 31), (31, 31)):
        g.put(x, y, ".")
    for x, y in ((1, 1), (30, 1), (1, 30), (30, 30)):
        g.put(x, y, "K")
    return g


def block(frame):
    """The block with the heat pulse at its place of this frame."""
    g = glass()
    length = len(TRUNK)
    head = frame * length // 8
    for (x, y), d in crack_points():
        behind = (head - d) % length
        if behind == 0:
            c = "y"
        elif behind <= 2:
            c = "a"
        elif behind <= 6:
            c = "R"
        else:
            c = "r"
        g.put(x, y, c)
        # the crack's dark lip under it, where the glass is not already shade
        if g.get(x, y + 1) in ("O", "l"):
            g.put(x, y + 1, "o")
    # the cracks meet the edge in the outline's darkest tone
    for x, y in ((TRUNK[0][0], 0), (BRANCH_A[-1][0] - 1, BRANCH_A[-1][1]), (BRANCH_B[-1][0] + 1, BRANCH_B[-1][1]),
                 (TRUNK[-1][0], 31)):
        g.put(x, y, "K")
    return g


def main():
    write_palette("obsidian", 32, "palObsidian",
                  "The obsidian block (author_obsidian.py): violet-black glass, molten cracks.", PAL)
    write_palette("obsidian_hot", 34, "palObsidianHot",
                  "The obsidian block while it falls or slides (author_obsidian.py): the cracks in acid\n"
                  "green; the same places as palObsidian, which it replaces.", HOT)
    write_graphic("obsidian", 140, "32x32", "obsidian", [(f"pulse {i}", block(i).rows()) for i in range(8)],
                  "The obsidian block (author_obsidian.py): a heat pulse runs down its cracks over the 8 frames.")


if __name__ == "__main__":
    main()
