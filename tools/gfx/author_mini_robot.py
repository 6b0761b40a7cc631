#!/usr/bin/env python3
"""Draws the second player's small form, the small robot (graphic 1014,
16 x 16, the second player's palettes), once into content/gfx/sprites/;
edit the grids directly from then on.

Frame for frame it is the small hero (graphic 8, tools/gfx/author_mini_form.py):
the same poses at the same frame numbers, so the shrunk form's animations
step through either sheet. The figure is the robot partner in small: a
plated dome with a glowing visor and the antenna lamp, its body plates in
the body colour with the accent collar, jointed legs; set 0 carries a small
thruster pack, set 1 goes without. It faces right; the game mirrors it.
Its colours are the robot's places (second_player_*.pal), the places the
second player's own palette bank holds, so they never fall on the hero's."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import author_mini_form as hero  # noqa: E402
from artkit import Grid, run, write_graphic  # noqa: E402

# The robot's parts in the robot's legend:
#   o outline  G g v visor  L M l plating  A a accent  J joints  s b c body  R lamp  W white
HEAD = [
    "..oooooo..",
    ".oLLLLLMo.",
    "oJLovgGGo.",
    "oJLovvgGo.",
    ".olMMMMlo.",
    "..oooooo..",
]
ANTENNA = "....oRo..."
TORSO = [
    "..oAAAao..",
    ".obbcbbso.",
    ".obbbbbsLo",
    "..osssso..",
]
JET = ["oM", "LM", "oJ", "o."]
LEGS = {name: [row.replace("n", "J") for row in rows] for name, rows in hero.LEGS.items()}


def use_robot_parts():
    # The hero's poses draw with whatever parts its module holds.
    hero.HEAD = HEAD
    hero.TORSO = TORSO
    hero.JET = JET
    hero.LEGS = LEGS


def with_antenna(g, top):
    if top >= 1:
        g.stamp([ANTENNA], 3, top - 1)
    return g


def blink_visor(rows):
    # Eyes shut: the visor dims.
    rows[2] = "oJLovvvvo."
    rows[3] = "oJLovvvvo."
    return rows


def figure(legs="stand", bob=0, jet=True, squash=0, arm_up=False, blink=False, lift=0):
    head = list(HEAD)
    if blink:
        head = blink_visor(head)
    hero.HEAD = head
    torso = list(TORSO)
    if arm_up:
        torso[2] = ".obbbbbso."
        torso[0] = "..oAAAaoLo"
    hero.TORSO = torso
    g = Grid(16, 16)
    top = 4 + bob + squash - lift
    if jet:
        g.stamp(JET, 2, top + 6)
    g.stamp(head, 3, top)
    g.stamp(torso[: 4 - squash] if squash else torso, 3, top + 6)
    g.stamp(LEGS[legs], 3, 14 - lift if legs != "squat" else 14)
    hero.HEAD = HEAD
    hero.TORSO = TORSO
    return with_antenna(g, top)


def turn(step):
    # Seen from the front between the two facings: the visor across the dome.
    g = Grid(16, 16)
    top = 4
    g.stamp(["..oooooo..", ".oLLLLLLo.", "oJovgGgvoJ", "oJovvvvvoJ", ".olMMMMlo.", "..oooooo.."], 3, top)
    g.stamp(["..oAAAAo..", ".obbcbbbo.", ".Lbbbbbbo.".replace(".L", "L").ljust(10, "."), "..osssso.."], 3, top + 6)
    g.stamp(LEGS["stand"] if step == 0 else LEGS["b"], 3, 14)
    return with_antenna(g, top)


def main():
    use_robot_parts()
    hero.figure = figure
    frames = hero.set_frames(True) + hero.set_frames(False)
    frames = [(f"jet {n}" if i < 47 else f"bare {n}", g) for i, (n, g) in enumerate(frames)]
    frames += [(f"turn {i}", turn(i)) for i in range(2)]
    frames += [(f"tumble {i}", hero.tumble(i)) for i in range(6)]
    assert len(frames) == 102, len(frames)
    write_graphic("mini_robot", 1014, "16x16", "second_player_00", frames,
                  "The small robot: the second player's small form. Written by\n"
                  "tools/gfx/author_mini_robot.py once; edit the grids here. Frames 0-46 with\n"
                  "the thruster pack, 47-93 without (run 16, idle 8, rise start 2, rise 2,\n"
                  "fall start 2, fall 2, land 3, door 12), 94-95 the turn, 96-101 a tumble:\n"
                  "the small hero's frame numbers (graphic 8).")


if __name__ == "__main__":
    run(main)
