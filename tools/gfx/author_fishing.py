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

from artkit import Grid, run, write_graphic, write_palette  # noqa: E402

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


def main():
    write_graphic("fishing_hook", 40, "8x8", "player", [("hook", hook()), ("bait", bait())],
                  "The fishing hook (frame 0) and the worm that baits it (frame 1), in the player's palette.\n"
                  "Drawn by tools/gfx/author_fishing.py.")
    write_palette("fishing_junk", 69, "palFishingJunk",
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
