#!/usr/bin/env python3
"""Draws the tentacle-core fights' effect (graphic 85, 64 x 64, 12 pictures,
in the talk arrow's palette, whose shield blues it shares): a shimmer of
energy, a broken ring of blue arcs turning round a pale core while sparks
drift out from it, looping over the twelve pictures. The fights draw it over
the tentacle core while it trembles, behind the boss blocks while they are
hot, and over the second playable form while it is cloaked.

Run once by hand (/usr/bin/python3 tools/gfx/author_tentacore_fx.py); it
rewrites only its own file, which is the source from then on. The build does
not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, run, write_graphic  # noqa: E402

PICTURES = 12


def picture(k):
    g = Grid(64, 64)
    turn = k / PICTURES
    pulse = 0.5 + 0.5 * math.cos(2 * math.pi * turn)
    # The ring: six arcs turning, in the shield's energy blues.
    for i in range(6):
        a0 = 2 * math.pi * (i / 6 + turn / 2)
        for s in range(10):
            a = a0 + s * 0.07
            for r, c in ((22, "e"), (21, "E"), (20, "f")):
                g.put(round(32 + math.cos(a) * r), round(32 + math.sin(a) * r), c)
    # The core: a haze and a pale heart that swell and ebb.
    g.disc(32, 32, 7 + round(3 * pulse), "q")
    g.disc(32, 32, 4 + round(2 * pulse), "f")
    g.disc(32, 32, 2 + round(pulse), "F")
    # Sparks drifting out along their spokes.
    for i in range(8):
        a = 2 * math.pi * (i / 8 + 0.06)
        d = 9 + ((k * 2 + i * 3) % 18)
        c = "F" if d < 18 else "f" if d < 23 else "E"
        x, y = round(32 + math.cos(a) * d), round(32 + math.sin(a) * d)
        g.put(x, y, c)
        if d < 20:
            g.put(x + 1, y, c)
    return g


def main():
    write_graphic("tentacore_fx", 85, "64x64", "talk_arrow", [(f"shimmer {k}", picture(k).rows()) for k in range(PICTURES)],
                  "The tentacle-core fights' effect (tools/gfx/author_tentacore_fx.py): a ring of energy\n"
                  "turning round a pale core, twelve pictures of a loop.")


if __name__ == "__main__":
    run(main)
