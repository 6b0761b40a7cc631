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


# ---------------------------------------------------------------- the astronomer

# His astral look: the figure in the pale end of his own palette, eyes and
# outline kept dark enough to read.
ASTRAL = {"o": "A", "S": "c", "s": "T", "k": "T", "O": "A", "A": "c", "a": "T", "c": "h", "W": "T", "e": "O",
          "m": "c", "B": "A", "x": "c", "T": "h", "h": "h"}


def astral(rows, keep=lambda x, y: True, sparkles=(), flash=False):
    """Rows recoloured into the astral look; pixels outside `keep` are
    cleared; `sparkles` are (x, y) points of light; `flash` whitens all."""
    out = []
    for y, r in enumerate(rows):
        line = []
        for x, c in enumerate(r):
            if c == "." or not keep(x, y):
                line.append(".")
            else:
                line.append("h" if flash and c not in "oOBe" else ASTRAL.get(c, c))
        out.append(line)
    for x, y in sparkles:
        if 0 <= x < 32 and 0 <= y < 32:
            out[y][x] = "h"
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                if 0 <= x + dx < 32 and 0 <= y + dy < 32 and out[y + dy][x + dx] == ".":
                    out[y + dy][x + dx] = "T"
    return ["".join(r) for r in out]


def astronomer():
    """The astronomer (graphic 396, 32 x 32, facing left, his centre on
    column 13): a tall-headed scholar in a long violet coat with his
    portrait's glasses and hair. 0-5 running, 6-11 idle (breathing, a blink,
    pushing up his glasses), 12-13 the turn, 14-19 shading his eyes to read
    the sky, 20-25 watching the ship climb away and waving it off, 26-27
    turning while he watches, 28-29 rising, 30-31 falling, 32-33 landing,
    34-39 the astral projection forming (a flash, then the pale figure
    settling), 40-45 the projection hovering, 46-49 it thinning upwards into
    sparks."""
    ch = dict(character("Professor"), extras=[])  # the earring is lost at this size
    b = an.small(30, cx=13)
    st = an.still

    def coat(fig, b, pose, hands):
        # The coat's long tail behind the legs, swinging with the stride.
        sw = pose.get("swing", 0)
        fig.poly("acc", [(b.cx - 4, pose["hip"] - 1), (b.cx + 4, pose["hip"] - 1),
                         (b.cx + 4 + sw, pose["feet"] - 3), (b.cx - 5 + sw, pose["feet"] - 3)])

    def legs_run(fig, b, pose, hands):
        coat(fig, b, pose, hands)
        if "run" in pose:
            front, back = pose["run"]
            hip, feet = pose["hip"], pose["feet"]
            for dx, mat in ((back, "deep"), (front, "deep")):
                fig.limb(mat, b.cx, hip, b.cx + dx, feet - 1.5, 2.8)
                fig.box("ink", math.floor(b.cx + dx - 2), feet - 1, math.floor(b.cx + dx + 1), feet)

    def glasses_glint(fig, b, pose, hands):
        if pose.get("glint"):
            fig.put(b.cx - 3, pose["head_cy"] - 1, "h")

    def draw(pose):
        return an.person(ch, b, pose, before=legs_run, after=glasses_glint).render()

    run = [dict(run=r, legs=False, bob=bob, arms=arms, look=-1, swing=sw) for r, bob, arms, sw in (
        ((-4, 3), 0, (40, -30), 1), ((-2, 2), 1, (20, -10), 0), ((0, 0), 0, (0, 10), 0),
        ((3, -4), 0, (-30, 40), -1), ((2, -2), 1, (-10, 20), 0), ((0, 0), 0, (10, 0), 0))]
    idle = [st(), st(bob=1), st(bob=1), st(), st(face={"blink": True}), st(arms=(150, 8), look=0, glint=True)]
    turn = [st(look=0), st(look=1, tilt=1)]
    gaze = [st(arms=(120, 8), look=0), st(arms=(150, 8), look=0, tilt=1), st(arms=(160, 8), look=0, tilt=1),
            st(arms=(160, 8), look=0, tilt=1, face={"happy": True}), st(arms=(160, 8), look=0, tilt=1, glint=True),
            st(arms=(110, 8), look=0)]
    watch = [st(arms=(170, 8), look=0, tilt=1, face={"open": True}), st(arms=(150, 8), look=0, tilt=1, face={"open": True}),
             st(arms=(130, 8), look=0, tilt=1, face={"happy": True}), st(arms=(150, 8), look=0, tilt=1, face={"happy": True}),
             st(arms=(170, 8), look=0, tilt=1, face={"happy": True}), st(arms=(150, 8), look=0, tilt=1, bob=1)]
    watch_turn = [st(arms=(150, 8), look=0, face={"open": True}), st(arms=(140, 8), look=1, tilt=1)]
    air = [st(lift=2, arms=(120, 110), stride=1, face={"open": True}), st(lift=1, arms=(130, 120), stride=1),
           st(lift=1, arms=(150, 140), stride=2, face={"shocked": True}), st(lift=1, arms=(160, 150), stride=2, face={"shocked": True}),
           st(bob=2, arms=(50, 50), stride=2), st(bob=1, arms=(25, 25), stride=1)]
    plain = [draw(p) for p in run + idle + turn + gaze + watch + watch_turn + air]
    ghost = draw(st(arms=(60, 40), legs=False, look=0, face={"happy": True}))
    hover = [draw(st(arms=(60 + a, 40 + a), legs=False, look=0, lift=l, face=f))
             for a, l, f in ((0, 0, {"happy": True}), (10, 1, {}), (20, 2, {}), (10, 2, {"blink": True}), (0, 1, {}),
                             (-10, 0, {"happy": True}))]
    tail = lambda y0: (lambda x, y: y < y0 or (x + y) % 3 == 0 and y < y0 + 4)  # noqa: E731
    spark = [(6, 4), (22, 7), (3, 17), (24, 20), (9, 27), (19, 1), (13, 14)]
    forming = [astral(ghost, flash=True, sparkles=spark[:3]),
               astral(ghost, flash=True, keep=lambda x, y: (x + y) % 2 == 0, sparkles=spark),
               astral(ghost, keep=lambda x, y: y < 18 or (x + 2 * y) % 3 == 0, sparkles=spark[2:]),
               astral(ghost, sparkles=spark[4:]),
               astral(ghost, sparkles=spark[6:]),
               astral(ghost)]
    hovering = [astral(h, sparkles=[spark[k % 7]]) for k, h in enumerate(hover)]
    thinning = [astral(ghost, keep=tail(20), sparkles=[(11, 24), (16, 27), (8, 21)]),
                astral(ghost, keep=tail(12), sparkles=[(10, 16), (17, 19), (13, 23), (7, 13)]),
                astral(ghost, keep=lambda x, y: y < 6 and (x + y) % 2 == 0, sparkles=[(12, 9), (15, 4), (9, 12)]),
                astral(["." * 32] * 32, sparkles=[(13, 3)])]
    pictures = plain + forming + hovering + thinning
    frames = [(f"picture {i}", rows) for i, rows in enumerate(pictures)]
    anims = [(406, [(k, 4) for k in range(6)], True, "AstronomerRun"),
             (407, [(k, 2) for k in range(6)], True, "AstronomerRunFast"),
             (408, [(6 + k, 4) for k in range(6)], True, "AstronomerIdle"),
             (409, [(12, 6), (13, 6)], False, "AstronomerTurn"),
             (410, [(14 + k, d) for k, d in enumerate((6, 3, 3, 3, 29, 3))], False, "AstronomerGaze"),
             (411, [(20 + k, 4) for k in range(6)], True, "AstronomerWatch"),
             (412, [(26, 3), (27, 3)], False, "AstronomerWatchTurn"),
             (413, [(28, 2), (29, 2)], True, "AstronomerRise"),
             (414, [(30, 3), (31, 3), (30, 3)], False, "AstronomerFall"),
             (415, [(32, 2), (33, 2)], False, "AstronomerLand"),
             (416, [(34 + k, 4) for k in range(6)], False, "AstronomerAstralAppear"),
             (417, [(40 + k, 4) for k in range(6)], True, "AstronomerAstralHover"),
             (418, [(k, 4) for k in (34, 35, 36, 46, 47, 48, 49)], False, "AstronomerAstralDisappear")]
    return frames, entry_durations(anims)


def main():
    frames, anims = astronomer()
    an.publish("astronomer", 396, "32x32", "portrait_professor", frames, anims, "The astronomer")
    frames, anims = deb()
    an.publish("deb", 420, "32x32", "deb", frames, anims, "Deb")
    ch, frames, anims = vorore()
    an.publish("vorore", 373, "32x32", "portrait_vorore", frames, anims, "Vorore")


if __name__ == "__main__":
    run(main)
