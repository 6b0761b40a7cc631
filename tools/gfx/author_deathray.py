#!/usr/bin/env python3
"""Draws the laser emitter and its beam into text pixel grids under
content/gfx/sprites:

- the emitter's half, firing to the right (graphic 303, 32 x 16, 4 frames,
  the machines' palette 73): the game draws it twice, the second time
  flipped below, so the nozzle sits at the middle of the 32 x 32 box. Closed
  with the lamp dark (0) and lit (1), the aperture open and red (2) and
  glowing (3). The upright emitter (graphic 302, 16 x 32, firing down) is the
  same picture turned on its diagonal.
- the beam's segment, the upper half of a 32 x 16 piece across (graphic
  170, 32 x 8, 12 frames, the effects palette; the game draws it again
  flipped below) and the left half of an upright piece (graphic 169, 8 x 32,
  the same turned): the warning's dashed aiming line (0-1), three warm-ups
  growing thicker and hotter (2-7), and the lethal beam with a white core
  pulsing along it (8-11). Every segment repeats seamlessly every 8 pixels,
  so segments laid end to end read as one beam.

Danger reds, orange and yellow for the beam and the nozzle; steel with a
hazard stripe for the housing, outlined in the darkest tone, light from the
top left. Run once by hand (/usr/bin/python3 tools/gfx/author_deathray.py);
it rewrites only its own files. The build does not run it."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, write_graphic  # noqa: E402


def emitter(lamp, aperture):
    """The top half of the emitter, firing right. lamp: 0 dark, 1 lit;
    aperture: 0 shut, 1 open, 2 glowing."""
    g = Grid(32, 16)
    # housing
    g.rect(1, 1, 25, 15, "m")
    g.hline(1, 25, 1, "M")
    g.vline(1, 1, 15, "M")
    g.vline(25, 2, 15, "n")
    g.put(2, 2, "W")
    g.put(3, 2, "W")
    g.hline(0, 26, 0, "K")
    g.vline(0, 0, 15, "K")
    g.vline(26, 0, 8, "K")
    # hazard stripe
    g.hline(3, 23, 3, "K")
    g.hline(3, 23, 7, "K")
    for x in range(3, 24):
        for y in range(4, 7):
            g.put(x, y, "A" if (x + y) % 6 < 3 else "K")
    # rivets and the status lamp
    for x in (4, 22):
        g.put(x, 10, "n")
        g.put(x - 1, 9, "W")
    if lamp:
        g.rect(9, 10, 3, 3, "r")
        g.put(9, 10, "R")
    else:
        g.rect(9, 10, 3, 3, "n")
        g.put(9, 10, "m")
    g.hline(8, 12, 13, "c")
    # the nozzle
    g.hline(26, 31, 8, "K")
    g.vline(31, 8, 15, "K")
    g.rect(26, 9, 5, 7, "m")
    g.hline(26, 30, 9, "M")
    g.vline(26, 10, 15, "n")
    g.vline(28, 10, 15, "n")
    if aperture == 0:
        g.rect(29, 12, 2, 4, "c")
        g.hline(29, 30, 13, "n")
    else:
        g.rect(28, 11, 3, 5, "r")
        g.hline(28, 30, 11, "K")
        g.rect(29, 13, 2, 3, "R" if aperture == 1 else "A")
        if aperture == 2:
            g.put(28, 14, "R")
            g.put(28, 15, "R")
    return g


def beam(frame):
    """The upper half of a 32 x 16 piece of the beam across: row 0 is the
    beam's outer edge, row 7 the line through its middle. The game draws it
    again flipped below, so the beam is 16 pixels thick."""
    g = Grid(32, 8)
    if frame < 2:  # the warning: a dashed aiming line crawling along
        for x in range(32):
            if (x + frame * 4) % 8 < 3:
                g.put(x, 7, "r")
        return g
    # The warm-ups: the beam swells from a thin line to the lethal width, and
    # at every stage it is drawn along its length too: its red rim flickers
    # (broken or swelling every 8 pixels) and hot pulses run along its middle,
    # four pixels further each frame.
    phase = (frame % 2) * 4
    if frame < 4:  # warm-up 1: a thin red line, its middle glowing orange, yellow pulses running along
        for x in range(32):
            s = (x + phase) % 8
            g.put(x, 6, "o" if s == 0 else "r")
            g.put(x, 7, "Y" if s in (0, 1) else "o")
        return g
    if frame < 6:  # warm-up 2: an orange core in red, its rim flickering, yellow pulses in the core
        for x in range(32):
            s = (x + phase) % 8
            if s not in (5, 6):
                g.put(x, 4, "r")
            g.put(x, 5, "o" if s in (0, 1) else "r")
            g.put(x, 6, "Y" if s in (0, 1) else "o")
            g.put(x, 7, "y" if s == 0 else "Y" if s in (1, 2, 7) else "o")
        return g
    if frame < 8:  # warm-up 3: a hot yellow core, white pulses in it, the rim swelling
        for x in range(32):
            s = (x + phase) % 8
            if s in (0, 1, 2, 3, 4):
                g.put(x, 2, "r")
            g.put(x, 3, "r")
            g.put(x, 4, "o" if s < 5 else "r")
            g.put(x, 5, "Y" if s in (0, 1) else "o")
            g.put(x, 6, "Y")
            g.put(x, 7, "W" if s in (0, 1) else "y" if s == 2 else "Y")
        return g
    # lethal: a white core, yellow, orange, a red rim swelling along the beam
    phase = (frame - 8) * 2
    for x in range(32):
        swell = (x + phase) % 8
        if swell in (0, 1, 2, 3):
            g.put(x, 0, "r")
        g.put(x, 1, "r")
        g.put(x, 2, "o" if swell < 5 else "r")
        g.put(x, 3, "o")
        g.put(x, 4, "Y")
        g.put(x, 5, "Y" if swell != 6 else "y")
        g.put(x, 6, "W")
        g.put(x, 7, "W")
    return g


def main():
    halves = [("closed", emitter(0, 0)), ("closed lamp", emitter(1, 0)), ("open", emitter(1, 1)),
              ("open glowing", emitter(1, 2))]
    write_graphic("deathray_across", 303, "32x16", "machine", [(n, g.rows()) for n, g in halves],
                  "The laser emitter firing across (author_deathray.py): its top half, drawn again flipped below.")
    write_graphic("deathray_upright", 302, "16x32", "machine", [(n, g.transposed().rows()) for n, g in halves],
                  "The laser emitter firing down (author_deathray.py): its left half, drawn again flipped beside.")
    labels = ["warning"] * 2 + ["warm-up 1"] * 2 + ["warm-up 2"] * 2 + ["warm-up 3"] * 2 + ["lethal"] * 4
    segments = [(labels[i], beam(i)) for i in range(12)]
    write_graphic("laser_beam_across", 170, "32x8", "effects", [(n, g.rows()) for n, g in segments],
                  "The upper half of a piece of the laser beam across (author_deathray.py), repeating every 8 pixels.")
    write_graphic("laser_beam_upright", 169, "8x32", "effects", [(n, g.transposed().rows()) for n, g in segments],
                  "The left half of a piece of the laser beam upright (author_deathray.py), repeating every 8 pixels.")


if __name__ == "__main__":
    main()
