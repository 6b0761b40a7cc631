#!/usr/bin/env python3
"""Draws the zookeeper (graphics 436 and 437, palette 122 zookeeper) into
text pixel grids under content/gfx/sprites: a 32 x 40 figure in his
portrait's colours and with his portrait's face (the green keeper's jacket,
the cap), cut into the 32 x 8 strip of the cap's top (437) and the 32 x 32
body below it (436). Frames 0-5 stand and idle (breathing, a blink, a glance
at his keys), 6-15 walk (two strides, arms swinging), 16 turns (looking at
the player, between facings). Facing left.

Run by hand (/usr/bin/python3 tools/gfx/author_zookeeper.py [--preview DIR]);
it rewrites only its own files (zookeeper.gfx, zookeeper_top.gfx,
zookeeper.pal). Drawn with the art kit and the figures of npc_figures.py."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import read_palette, run, write_graphic, write_palette  # noqa: E402
from author_npcs import Build, person, still  # noqa: E402
from npc_figures import character  # noqa: E402

W, H = 32, 40
STRIP = 8  # rows of the top sprite


def build():
    """A stocky keeper: short legs, a broad jacket, a head a little smaller
    than the tall roster's."""
    b = Build(W, H, 16, 39, leg=8, body=11, head_s=0.82, half=(5.5, 6.5), arm_len=9, leg_gap=2.5, leg_w=3.6)
    b.arm_w = 3.2
    return b


def keys(fig, b, pose, hands):
    """A ring of keys at his belt, lifted to the eyes when he checks them."""
    if pose.get("check"):
        x, y = hands["left"]
    else:
        x, y = b.cx + 5, math.floor(pose["hip"]) + 1
    x, y = math.floor(x), math.floor(y)
    fig.put(x, y, "B")
    fig.put(x - 1, y + 1, "x"), fig.put(x + 1, y + 1, "x")
    fig.put(x, y + 2, "h")


def belt(fig, b, pose, hands):
    hip = math.floor(pose["hip"])
    fig.line(b.cx - 6, hip, b.cx + 6, hip, "B")
    keys(fig, b, pose, hands)


# The walk: stride and arm swing over ten frames, the body bobbing at each
# step's passing.
WALK = [(2, 25, -15, 0), (1, 15, -5, 1), (0, 0, 0, 1), (-1, -15, 10, 0), (-2, -25, 20, 0),
        (-2, -25, 20, 0), (-1, -15, 10, 1), (0, 0, 0, 1), (1, 15, -5, 0), (2, 25, -15, 0)]


def poses():
    out = [
        ("stand", still(arms=(6, 8))),
        ("breathe", still(arms=(6, 8), bob=1)),
        ("blink", still(arms=(6, 8), face={"blink": True})),
        ("keys", still(arms=(70, 8), check=True, look=-1)),
        ("keys", still(arms=(75, 8), check=True, look=-1, face={"happy": True})),
        ("breathe", still(arms=(6, 8), bob=1, look=1)),
    ]
    for k, (stride, near, far, bob) in enumerate(WALK):
        out.append((f"walk {k}", still(arms=(near, far), stride=abs(stride), bob=bob, tilt=-1 if bob else 0)))
    out.append(("turn", still(arms=(4, 4), look=0, face={"open": True})))
    return out


def main():
    colours = read_palette("portrait_zookeeper")
    write_palette("zookeeper", 122, None, "The zookeeper's sprites: his portrait's colours.",
                  list(colours.items()), use="Zookeeper")
    ch = character("Zookeeper")
    b = build()
    frames = [(label, person(ch, b, pose, after=belt).render()) for label, pose in poses()]
    write_graphic("zookeeper_top", 437, f"{W}x{STRIP}", "zookeeper", [(label, rows[:STRIP]) for label, rows in frames],
                  "The zookeeper's cap, the strip above his body sprite.\nDrawn by tools/gfx/author_zookeeper.py.")
    write_graphic("zookeeper", 436, f"{W}x{H - STRIP}", "zookeeper", [(label, rows[STRIP:]) for label, rows in frames],
                  "The zookeeper: idle 0-5, walking 6-15, turning 16.\nDrawn by tools/gfx/author_zookeeper.py.")


if __name__ == "__main__":
    run(main)
