#!/usr/bin/env python3
"""Draws the ventilation fan (graphic 306, 32 x 32, 3 frames, the machines'
palette 73) into a text pixel grid under content/gfx/sprites: a steel
housing seen face-on with a round duct, a brass hub and three steel blades,
facing left (the game mirrors it to blow right). A band of warning stripes
runs down the housing's left edge, the side the air leaves by, with two
notches pointing the way. Each frame turns the rotor by 40 degrees, a third
of the gap between blades, so frames 0, 1, 2 played in a loop spin it
smoothly. Light from the top left.

Run once by hand (/usr/bin/python3 tools/gfx/author_fan.py); it rewrites only
its own file, which is the source from then on. The build does not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, run, write_graphic  # noqa: E402

# palette 73 (machine): K outline, n m M W steel dark to light, s S g G green,
# a A brass, r R red, c dark grey, p cyan.
CX, CY = 17.0, 16.0  # the rotor's centre, right of the middle: the stripes take the left


def housing():
    g = Grid(32, 32)
    g.round_rect(1, 1, 30, 30, 3, "m")
    # lit top and left, shaded bottom and right
    g.hline(4, 27, 1, "M")
    g.hline(3, 28, 2, "M")
    g.vline(30, 4, 27, "n")
    g.vline(29, 3, 28, "n")
    g.hline(4, 27, 30, "n")
    g.hline(3, 28, 29, "n")
    # the warning band down the left edge: amber and dark stripes
    for y in range(3, 29):
        g.put(2, y, "A" if (y // 3) % 2 == 0 else "c")
        g.put(3, y, "a" if (y // 3) % 2 == 0 else "c")
    # two notches in the band, pointing left (out of the face)
    for ny in (9, 22):
        g.put(2, ny, "K")
        g.put(3, ny - 1, "K")
        g.put(3, ny + 1, "K")
    # four bolts in the corners of the housing
    for bx, by in ((6, 4), (27, 4), (6, 27), (27, 27)):
        g.put(bx, by, "W")
        g.put(bx + 1, by + 1, "n")
    # the duct: a dark well with a shaded rim
    g.disc(CX, CY, 12.5, "n")
    g.disc(CX, CY, 11.5, "c")
    g.disc(CX - 0.5, CY - 0.5, 11.0, "c")
    return g


def blade(g, angle):
    """One blade from the hub out to the duct's rim, its lit face toward the
    turning direction, swept a little behind."""
    def at(r, a):
        return (CX + r * math.cos(a), CY + r * math.sin(a))

    a = math.radians(angle)
    pts = [at(3.0, a - 0.45), at(10.5, a - 0.55), at(10.8, a + 0.30), at(3.0, a + 0.30)]
    g.poly(pts, "m")
    # the leading edge lit, the trailing edge in shadow
    x0, y0 = at(3.5, a + 0.22)
    x1, y1 = at(10.2, a + 0.24)
    g.line(round(x0), round(y0), round(x1), round(y1), "M")
    x0, y0 = at(4.0, a - 0.40)
    x1, y1 = at(10.0, a - 0.50)
    g.line(round(x0), round(y0), round(x1), round(y1), "n")


def frame(k):
    g = housing()
    for b in range(3):
        blade(g, -90 + 120 * b + 40 * k)
    # the hub: brass with a lit top left and a dark centre pin
    g.disc(CX, CY, 3.2, "a")
    g.put(CX - 2, CY - 2, "A")
    g.put(CX - 1, CY - 2, "A")
    g.put(CX - 2, CY - 1, "A")
    g.put(CX, CY, "K")
    g.outline("K")
    return g


def main():
    write_graphic("ventilation_fan", 306, "32x32", "machine", [(f"spin {k}", frame(k)) for k in range(3)],
                  "The ventilation fan facing left: a steel housing, the duct and a three-bladed rotor\n"
                  "turned 40 degrees a frame. Drawn by tools/gfx/author_fan.py.")


if __name__ == "__main__":
    run(main)
