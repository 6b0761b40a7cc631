#!/usr/bin/env python3
"""Draws the train station's doors into a text pixel grid under
content/gfx/sprites, and their three colourings under content/gfx/palettes:

- the train door (graphic 841, 64 x 64, 10 frames, palette livery_station):
  a car's double door with windows, standing shut with its light lit
  (frame 0), its leaves sliding apart into the car's wall (1-6), wide open
  (7), a little past it as they stop (8), and shut with the light out (9);
- the liveries: the door's own colours (palette 296), the purple line's
  (110) and the green line's (112), index for index the same places, so
  that writing one over another recolours every door at once. The council
  members' bodies take the same three colourings.

Places in every livery: 1 outline; 2-6 the body colour from its deepest
shade to its highlight; 7-9 steel trim, shade to lit; 10-11 glass, dark and
lit; 12 the lamp; 13 white; 14 the dark inside a car; 15 the seats' cloth.

Run once by hand (/usr/bin/python3 tools/gfx/author_station.py); it rewrites
only its own files, which are the sources from then on. The build does not
run it."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, run, write_graphic, write_palette  # noqa: E402


def livery(body):
    """A livery: the body ramp (five tones) between the shared places."""
    return [
        (".", "#ff00ff"),
        ("K", "#141820"),  # outline
        ("a", body[0]),
        ("b", body[1]),
        ("c", body[2]),
        ("e", body[3]),
        ("f", body[4]),
        ("s", "#404850"),  # steel, shade
        ("S", "#7c8890"),  # steel
        ("T", "#b8c4c8"),  # steel, lit
        ("g", "#284858"),  # glass
        ("G", "#78b0c0"),  # glass, lit
        ("y", "#f8c840"),  # lamp
        ("w", "#f8f8f0"),  # white
        ("v", "#0c1014"),  # inside
        ("q", "#783838"),  # seats
    ]


STATION = livery(["#1c3830", "#2c5848", "#3c7860", "#68a080", "#a8d0b0"])  # the station's glazed green
# The lines' liveries follow their trains' paint (the station visual's train palettes).
PURPLE = livery(["#2c1c40", "#543474", "#704a98", "#9068b8", "#c8b0e0"])
GREEN = livery(["#182c1c", "#2c5634", "#3c7448", "#509460", "#b8d8b0"])


def leaf(w, h, right):
    """One leaf of the door, w x h: a window over a panel, a handle bar by
    the seam."""
    g = Grid(w, h)
    g.box(0, 0, w - 1, h - 1, "c")
    g.vline(0, 0, h - 1, "e" if not right else "b")
    g.hline(0, w - 1, 0, "e")
    g.hline(0, w - 1, h - 1, "a")
    # the window, rounded at its corners
    x0, x1 = (4, w - 4) if not right else (3, w - 5)
    g.round_rect(x0, 5, x1 - x0 + 1, 22, 2, "s")
    g.box(x0 + 1, 6, x1 - 1, 25, "g")
    for k in range(4):
        g.line(x0 + 2 + k, 24 - k * 2, x0 + 6 + k, 12 - k * 2, "G") if k < 2 else None
    # the stripe of the line's colour and the kick plate
    g.box(0, 32, w - 1, 34, "f")
    g.hline(0, w - 1, 35, "b")
    g.box(1, h - 9, w - 2, h - 3, "S")
    g.hline(1, w - 2, h - 9, "T")
    # the grab bar by the seam
    bx = w - 3 if not right else 2
    g.vline(bx, 28, 44, "T")
    g.vline(bx + (-1 if not right else 1), 28, 44, "s")
    return g


OPENING = [0, 2, 5, 9, 14, 19, 24, 29, 31, 0]  # each frame's slide, pixels per leaf


def door_frame(k):
    g = Grid(64, 64)
    # the inside of the car: dark, a lit ceiling strip, seats
    g.box(2, 2, 61, 61, "v")
    g.hline(8, 55, 4, "w")
    g.hline(8, 55, 5, "G")
    # the far side's windows onto the tunnel, a pole between the seats
    for x in range(6, 58, 18):
        g.box(x, 12, x + 13, 27, "g")
        g.hline(x, x + 13, 12, "s")
    g.vline(31, 6, 60, "S")
    g.vline(32, 6, 60, "s")
    for x in range(6, 58, 14):
        g.box(x, 40, x + 9, 47, "q")
        g.hline(x, x + 9, 40, "e")
    g.hline(2, 61, 61, "s")
    slide = OPENING[k]
    g.stamp(leaf(30, 58, False), 2 - slide, 2)
    g.stamp(leaf(30, 58, True), 32 + slide, 2)
    # the frame the leaves slide into: the body's colour round the opening
    g.box(0, 0, 63, 1, "b")
    g.box(0, 0, 1, 63, "b")
    g.box(62, 0, 63, 63, "a")
    g.hline(0, 63, 62, "a")
    g.hline(0, 63, 63, "K")
    g.hline(0, 63, 0, "e")
    g.vline(0, 0, 62, "e")
    # the lamp over the doorway: lit while the doors work
    lit = k != 9
    g.box(28, 0, 35, 1, "y" if lit else "s")
    if lit:
        g.put(29, 0, "w")
    return g


def frames():
    names = ["shut, lamp lit"] + [f"opening {k}" for k in range(1, 7)] + ["open", "open, past", "shut"]
    return [(names[k], door_frame(k)) for k in range(10)]


def main():
    write_palette("livery_station", 296, "palLiveryStation",
                  "The station's own livery: the train doors' colours as the station opens; a council body's\n"
                  "colouring. Places: 1 outline, 2-6 body, 7-9 steel, 10-11 glass, 12 lamp, 13 white, 14 inside,\n"
                  "15 seats.", STATION)
    write_palette("livery_purple", 298, "palLiveryPurple",
                  "The purple line's livery, place for place as the station's (train doors, a council body).",
                  PURPLE, use="Train-station doors; Council NPC")
    write_palette("livery_green", 300, "palLiveryGreen",
                  "The green line's livery, place for place as the station's (train doors, a council body).",
                  GREEN, use="Train-station doors; Council NPC")
    write_graphic("train_door", 841, "64x64", "livery_station", frames(),
                  "A train's double door: 0 shut with its lamp lit, 1-6 sliding apart, 7 open, 8 just past\n"
                  "open as the leaves stop, 9 shut with the lamp out.")


if __name__ == "__main__":
    run(main)
