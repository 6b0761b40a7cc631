#!/usr/bin/env python3
"""Draws the characters that scripts walk through the levels on their own
legs (Deb, Vorore) into text pixel grids under content/gfx/sprites, and
their animations into content/gfx/anims.txt, with the figures and the
publishing of author_npcs.py.

Vorore wears his dialogue portrait's colours and face; Deb, who never
speaks and has no portrait, gets a small palette of her own in the same
legend (the temple's baked clay and turquoise).

Run by hand (/usr/bin/python3 tools/gfx/author_followers.py); it rewrites
only its own files (npc_deb.gfx, npc_vorore.gfx, palettes/deb.pal) and its
lines of manifest.txt and anims.txt."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import author_npcs as an  # noqa: E402
from artkit import run, write_palette  # noqa: E402
from npc_figures import Figure, character  # noqa: E402

DEB_PALETTE = 115


# ---------------------------------------------------------------- Deb

def deb_palette():
    colours = [(".", "#ff00ff"), ("o", "#3a1a12"), ("S", "#8a3f24"), ("s", "#c0643a"), ("k", "#e8955e"),
               ("O", "#0e3a3a"), ("A", "#1f7a72"), ("a", "#3cb3a0"), ("c", "#8ae0cc"), ("W", "#f8f4e8"),
               ("e", "#1a1020"), ("m", "#6a2030"), ("T", "#c8c0b0"), ("h", "#fff0c8"), ("x", "#f0c040"),
               ("B", "#100808")]
    write_palette("deb", DEB_PALETTE, "palDeb", "Deb, the temple's little clay runner: baked clay, turquoise "
                  "glaze, a gold spark.", colours)


def deb_frame(squash=0, lift=0, step=0, arms_up=False, look=-1):
    """Deb facing left in a 32 x 32 frame (her 16 x 16 body from (8, 15)):
    a round clay body with a turquoise glazed band and crest, big eyes, two
    stubby feet. squash flattens her (a crouch), lift raises her (a hop),
    step moves the feet apart one way or the other."""
    fig = Figure(32, 32)
    floor = 30 - lift
    # Feet first, under the body.
    for side, dx in ((-1, -3 + step), (1, 3 - step)):
        fx = 16 + dx
        fig.box("deep", fx - 2, floor - 3 + (1 if side * step > 0 else 0), fx + 1, floor)
    ry = 7 - squash
    rx = 7.5 + squash * 0.6
    cy = floor - 3 - ry
    fig.ellipse("skin", 16, cy, rx, ry)
    # The glazed band round her middle and the crest on top.
    fig.shape("acc", lambda x, y: abs(y + 0.5 - (cy + 3.5)) <= 1.6 and ((x + 0.5 - 16) / rx) ** 2
              + ((y + 0.5 - cy) / ry) ** 2 <= 1.0)
    top = cy - ry
    fig.poly("acc", [(13, top + 2), (16, top - 3), (19, top + 2)])
    # Little arms: down at her sides, or up in a hop.
    if arms_up:
        fig.limb("skind", 16 - rx + 1, cy, 16 - rx - 2, cy - 5, 2.2)
        fig.limb("skind", 16 + rx - 1, cy, 16 + rx + 2, cy - 5, 2.2)
    else:
        fig.limb("skind", 16 - rx + 1, cy + 1, 16 - rx - 1, cy + 4, 2.2)
    rows = [list(r) for r in fig.render()]
    # Eyes (she looks the way she faces) and the gold spark on the crest.
    ey = math.floor(cy - 2)
    ex = 16 + look * 2
    for x in (ex - 2, ex + 2):
        rows[ey][x], rows[ey + 1][x] = "W", "e"
        rows[ey][x + 1 if look < 0 else x - 1] = "W"
    rows[ey + 2][ex] = "m"
    rows[math.floor(top)][16] = "x"
    return ["".join(r) for r in rows]


def deb():
    """Deb (graphic 420): 0 standing, 1-3 the walk's steps (2 also her
    crouch: the standing variation and the landing), 4 in the air."""
    deb_palette()
    frames = [
        ("stand", deb_frame()),
        ("step left", deb_frame(step=2, lift=1)),
        ("crouch", deb_frame(squash=2)),
        ("step right", deb_frame(step=-2, lift=1)),
        ("air", deb_frame(lift=1, arms_up=True, look=0)),
    ]
    anims = [(221, [(0, 6)], True, "DebStand"), (222, [(0, 4), (2, 4), (0, 4), (4, 4), (0, 4)], False, "DebFidget"),
             (223, [(1, 4), (2, 4), (3, 4), (2, 4)], True, "DebWalk"), (224, [(4, 6)], True, "DebRise"),
             (225, [(0, 4), (2, 4), (0, 4)], True, "DebFallStart"), (226, [(4, 6)], True, "DebFall"),
             (227, [(2, 6)], True, "DebLand")]
    return frames, entry_durations(anims)


def entry_durations(anims):
    """Animations given with the durations their entries hold (the code
    times her steps by them), in the (frame, frames shown) form publish
    takes."""
    return [(aid, [(f, d + 1) for f, d in seq], *rest) for aid, seq, *rest in anims]


# ---------------------------------------------------------------- Vorore

def vorore():
    """Vorore (graphic 373, facing left): 0-10 idle (plotting: rubbing his
    hands, a glance over his shoulder), 11-13 the turn (from his facing,
    through the front, to the other side), 14-16 landing, 17-38 the hop
    (crouch, spring, tucked in the air, down and a squash), 39-45 the
    detonator (out, up, thumb over, the press on 42, the wince, the grin)."""
    ch = character("Vorore")
    b = an.small(31)
    st = an.still

    def detonator(fig, b, pose, hands):
        if "plunger" not in pose:
            return
        x, y = (math.floor(v) for v in hands["left"])
        down = pose["plunger"]
        fig.box("ink", x - 3, y - 1, x + 2, y + 3)
        fig.line(x - 1, y - 4 + down, x - 1, y - 1, "T")
        fig.line(x - 3, y - 4 + down, x + 1, y - 4 + down, "W")
        fig.put(x + 1, y + 1, "x")

    idle = [st(), st(bob=1), st(bob=1), st(), st(face={"blink": True}),
            st(arms=(-30, -20), look=0), st(arms=(-40, -25), bob=1, look=0, face={"happy": True}),
            st(arms=(-30, -20), look=0, face={"happy": True}), st(look=1, tilt=1), st(look=1, tilt=1, bob=1), st()]
    turn = [st(look=-1, tilt=-1), st(look=0), st(look=1, tilt=1)]
    landing = [st(bob=2, arms=(40, 40)), st(bob=1, arms=(20, 20)), st()]
    hop = ([st(bob=k % 3, arms=(20, 20)) for k in range(5)]
           + [st(lift=1, arms=(120, 120), stride=2, face={"open": True}, look=0),
              st(lift=2, arms=(150, 150), stride=2, face={"open": True}, look=0)]
           + [st(arms=(160 - 8 * k, 160 - 8 * k), stride=1, face={"happy": True}, look=0) for k in range(10)]
           + [st(arms=(90, 90), stride=2, look=0), st(arms=(70, 70), stride=2), st(arms=(50, 50), stride=1),
              st(bob=2, arms=(40, 40)), st(bob=1, arms=(20, 20))])
    det = [st(arms=(40, 10), plunger=0), st(arms=(70, 10), plunger=0, look=0),
           st(arms=(70, 140), plunger=0, look=0, face={"angry": True}),
           st(arms=(70, 120), plunger=3, look=0, face={"shocked": True}),
           st(arms=(60, 100), plunger=3, bob=1, face={"blink": True}),
           st(arms=(60, 80), plunger=3, face={"happy": True}, look=0),
           st(arms=(50, 60), plunger=3, face={"happy": True}, look=0, bob=1)]
    poses = idle + turn + landing + hop + det
    frames = [(f"picture {i}", an.person(ch, b, pose, after=detonator)) for i, pose in enumerate(poses)]
    hop_pics = list(range(17, 39))
    hop2_pics = [17, 17, 19, 19, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38]
    # Entry durations (a picture shows one frame more): the hops one frame a
    # picture, the turn its three pictures over twelve frames.
    anims = [(563, [(k, 6 if k not in (0, 4) else 12) for k in range(11)], True, "VororeIdle"),
             (564, [(11 + k, 3) for k in range(3)], False, "VororeTurn"),
             (565, [(14 + k, 4) for k in range(3)], False, "VororeLand"),
             (566, [(k, 0) for k in hop_pics], False, "VororeHop"),
             (567, [(k, 0) for k in hop2_pics], False, "VororeHop2"),
             (568, [(39 + k, 6) for k in range(7)], False, "VororeDetonate")]
    return ch, frames, entry_durations(anims)


def main():
    frames, anims = deb()
    an.publish("deb", 420, "32x32", "deb", frames, anims, "Deb")
    ch, frames, anims = vorore()
    an.publish("vorore", 373, "32x32", "portrait_vorore", frames, anims, "Vorore")


if __name__ == "__main__":
    run(main)
