#!/usr/bin/env python3
"""Draws the mini form's 102 frames (graphic 8) and the pea (graphic 158) once
into content/gfx/sprites/; edit the grids directly from then on.

The mini figure is the player in small: hair, a round face with one eye,
the jacket and scarf, short legs; set 0 carries the jet pack on its back,
set 1 goes without. It faces right; the game mirrors it."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, run, write_graphic  # noqa: E402

HEAD = [
    "...oooo...",
    "..ohhhho..",
    ".ohhhhhho.",
    ".ohSSSoSo.",
    ".ohSSSSSo.",
    "..oSSsSo..",
]
TORSO = [
    "..oYYYyo..",
    ".obbbbbdo.",
    ".obbbbbdSo",
    "..odddo...",
]
JET = ["om", "Mm", "om", "o."]
# Leg rows by pose: two rows of ten; the feet are boots in the outline colour.
LEGS = {
    "stand": ["..on.no...", "..oo.oo..."],
    "a": ["..on..no..", ".oo....oo."],
    "b": ["...onno...", "...oooo..."],
    "c": [".on...no..", ".oo...oo.."],
    "tuck": ["..onnno...", "...ooo...."],
    "dangle": ["...on.no..", "...oo.oo.."],
    "squat": ["..oonoo...", "...o.o...."],
}
RUN = ["a", "b", "c", "b"]


def blank():
    return Grid(16, 16)


def figure(legs="stand", bob=0, jet=True, squash=0, arm_up=False, blink=False, lift=0):
    g = blank()
    top = 4 + bob + squash - lift
    head = list(HEAD)
    if blink:
        head[3] = ".ohSSSSSo."
    torso = list(TORSO)
    if arm_up:
        torso[2] = ".obbbbbdo."
        torso[0] = "..oYYYyoSo"
    if jet:
        g.stamp(JET, 2, top + 6)
    g.stamp(head, 3, top)
    g.stamp(torso[: 4 - squash] if squash else torso, 3, top + 6)
    g.stamp(LEGS[legs], 3, 14 - lift if legs != "squat" else 14)
    return g


def door(step, jet):
    # The climb into a door: crouch, hop up, turn the back and fade into the frame.
    poses = [("stand", 0), ("stand", 0), ("squat", 1), ("squat", 1), ("tuck", 0), ("tuck", 0),
             ("dangle", 0), ("dangle", 0), ("stand", 0), ("stand", 0), ("stand", 0), ("stand", 0)]
    legs, squash = poses[step]
    g = figure(legs, squash=squash, jet=jet, arm_up=step >= 4, blink=step >= 8)
    if step >= 10:  # half gone through the doorway: darker rows from the top
        for y in range(16):
            for x in range(16):
                if g[y][x] != "." and y < 4 + (step - 9) * 5:
                    g[y][x] = "o"
    return g


def set_frames(jet):
    frames = []
    for i in range(16):  # run
        frames.append((f"run {i}", figure(RUN[i % 4], bob=1 if RUN[i % 4] == "b" else 0, jet=jet)))
    for i in range(8):  # idle: breathing and a blink
        frames.append((f"idle {i}", figure(bob=1 if i in (3, 4, 5) else 0, jet=jet, blink=i == 6)))
    frames.append(("rise start 0", figure("tuck", jet=jet, arm_up=True)))
    frames.append(("rise start 1", figure("tuck", jet=jet, arm_up=True, lift=1)))
    frames.append(("rise 0", figure("dangle", jet=jet, arm_up=True)))
    frames.append(("rise 1", figure("dangle", jet=jet, arm_up=True, lift=1)))
    frames.append(("fall start 0", figure("dangle", jet=jet)))
    frames.append(("fall start 1", figure("a", jet=jet)))
    frames.append(("fall 0", figure("a", jet=jet, arm_up=True)))
    frames.append(("fall 1", figure("c", jet=jet, arm_up=True)))
    frames.append(("land 0", figure("squat", squash=1, jet=jet)))
    frames.append(("land 1", figure("squat", jet=jet)))
    frames.append(("land 2", figure("stand", jet=jet)))
    for i in range(12):
        frames.append((f"door {i}", door(i, jet)))
    return frames


def turn(step):
    # Seen from the front between the two facings.
    g = blank()
    top = 4
    g.stamp(["...oooo...", "..ohhhho..", ".ohhhhhho.", ".oSoSSoSo.", ".oSSSSSSo.", "..oSSSSo.."], 3, top)
    g.stamp(["..oYYYYo..", ".obbbbbbo.", ".Sbbbbbb S".replace(" ", "o"), "..odddo..."], 3, top + 6)
    g.stamp(LEGS["stand"] if step == 0 else LEGS["b"], 3, 14)
    return g


def tumble(step):
    g = figure("tuck", jet=False, blink=True)
    return [list(r) for r in zip(*g[::-1])] if step % 2 else g


def main():
    frames = set_frames(True) + set_frames(False)
    frames = [(f"jet {n}" if i < 47 else f"bare {n}", g) for i, (n, g) in enumerate(frames)]
    frames += [(f"turn {i}", turn(i)) for i in range(2)]
    frames += [(f"tumble {i}", tumble(i)) for i in range(6)]
    assert len(frames) == 102, len(frames)
    write_graphic("mini_form", 8, "16x16", "player", frames,
                  "The mini form: the player in small. Written by tools/gfx/author_mini_form.py\n"
                  "once; edit the grids here. Frames 0-46 with the jet pack, 47-93 without\n"
                  "(run 16, idle 8, rise start 2, rise 2, fall start 2, fall 2, land 3,\n"
                  "door 12), 94-95 the turn, 96-101 a tumble.")
    pea = ["........", "..KKKK..", ".KcWWCK.", ".KWWcCK.", ".KCcCbK.", ".KCCbbK.", "..KKKK..", "........"]
    write_graphic("mini_pea", 158, "8x8", "effects", [("pea", pea)],
                  "The mini form's pea: a small round shot in the shots' cyan.")


if __name__ == "__main__":
    run(main)
