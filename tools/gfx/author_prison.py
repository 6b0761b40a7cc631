#!/usr/bin/env python3
"""Draws the prison's machines into text pixel grids under
content/gfx/sprites, in the machines' palette 73:

- the sentry gun (graphic 304, 32 x 32, 32 frames): a round turret on a
  bracket bolted to a wall on its right, its barrel at the eight aims from
  level (0) down to the lowest (7), the red sensor lamp over the barrel's
  root and a warning band round the barrel. Picture = look x 8 + aim, the
  looks: still (0-7), firing with the barrel kicked back and a big flash
  (8-15), the flash dying (16-23), and the flinch of a hit, flashing pale
  (24-31). The barrel turns about the pivot (25, 12) and ends at the muzzle
  points the game fires from, so a shot leaves the drawn muzzle.
- the small robot piece (graphic 298, 8 x 8, 8 frames): a bolt-studded
  scrap of plate tumbling a turn in eight pictures, thrown by blown-up
  robots and crates.

Outlined in the darkest tone, light from the top left; the gun faces left
(the game mirrors it to face right). Run once by hand
(/usr/bin/python3 tools/gfx/author_prison.py); it rewrites only its own
files, which are the sources from then on. The build does not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import (ANIMS, AnimLines, Grid, blob, chunk, disc_mask, ellipse_mask, replace_block, rotate,  # noqa: E402
                    run, write_graphic)

# palette 73 (machine): K outline, n m M W steel dark to light, s S g G green,
# a A amber, r R red, c dark grey, p cyan.
PIVOT = (25.5, 12.5)
# Where the muzzle lies for each aim (the game's table, from the gun's left side).
MUZZLE = [(1, 11), (2, 13), (2, 16), (3, 19), (3, 22), (5, 24), (6, 26), (8, 29)]
PALE = {"K": "m", "n": "M", "m": "W", "M": "W", "W": "W", "c": "M", "a": "W", "A": "W", "r": "R", "R": "W"}


def bracket(g):
    """The wall plate on the right with its two bolts and the arm to the turret."""
    g.box(28, 2, 31, 23, "m")
    g.vline(28, 3, 22, "M")
    g.vline(31, 2, 23, "n")
    g.hline(28, 31, 23, "n")
    for by in (4, 20):
        g.put(29, by, "W")
        g.put(30, by + 1, "n")
    g.box(26, 9, 28, 16, "n")
    g.hline(26, 27, 9, "m")


def housing(g):
    cx, cy = PIVOT
    g.disc(cx - 0.5, cy, 6.6, "n")
    g.disc(cx - 1.0, cy - 0.5, 6.0, "m")
    g.disc(cx - 2.4, cy - 2.2, 2.6, "M")
    g.put(int(cx) - 4, int(cy) - 4, "W")
    # the sensor lamp, over the barrel's root
    g.disc(cx - 2.5, cy - 4.2, 1.6, "r")
    g.put(int(cx) - 3, int(cy) - 5, "R")


def barrel(g, aim, kick):
    """The barrel from the pivot to the muzzle of the aim, pulled back `kick` px."""
    px, py = PIVOT
    mx, my = MUZZLE[aim]
    mx, my = mx + 0.5, my + 0.5
    length = math.hypot(mx - px, my - py)
    ux, uy = (mx - px) / length, (my - py) / length
    nx, ny = uy, -ux  # the barrel's upper side (toward the light)
    end = length - kick
    for y in range(32):
        for x in range(32):
            dx, dy = x + 0.5 - px, y + 0.5 - py
            t = dx * ux + dy * uy
            s = dx * nx + dy * ny
            if t < 2 - kick or t > end or abs(s) > 2.1:
                continue
            if end - t < 1.0:
                c = "K" if abs(s) < 1.0 else "n"       # the bore at the tip
            elif 7 <= t + kick <= 9:
                c = "A" if s > -0.8 else "a"            # the warning band
            elif s > 1.0:
                c = "M"
            elif s < -1.0:
                c = "n"
            else:
                c = "m"
            g.put(x, y, c)
    return (px + ux * end, py + uy * end), (ux, uy)


def flash(g, at, u, big):
    """The muzzle flash ahead of the barrel: a burst of amber with a white core."""
    ax, ay = at
    cx, cy = ax + u[0] * (2.5 if big else 1.5), ay + u[1] * (2.5 if big else 1.5)
    r = 3.4 if big else 2.0
    g.disc(cx, cy, r, "a")
    g.disc(cx, cy, r - 0.9, "A")
    g.disc(cx + u[0] * 0.5, cy + u[1] * 0.5, max(r - 2.0, 0.8), "W")
    if big:
        for k in (-1, 1):  # two sparks thrown sideways
            g.put(round(cx - u[1] * k * 4.2), round(cy + u[0] * k * 4.2), "R")


def gun(aim, look):
    g = Grid(32, 32)
    bracket(g)
    kick = {1: 2, 2: 1}.get(look, 0)
    tip, u = barrel(g, aim, kick)
    housing(g)
    g.outline("K")
    if look in (1, 2):
        flash(g, tip, u, look == 1)
    if look == 3:
        g = g.recoloured(PALE)
    return g


def gun_frames():
    names = ["still", "firing", "firing, dying flash", "hit"]
    return [(f"{names[look]}, aim {aim}", gun(aim, look)) for look in range(4) for aim in range(8)]


def piece(k):
    """A small plate with a bolt, turned by k eighths of a turn."""
    g = Grid(8, 8)
    a = k * math.pi / 4
    pts = [(-2.6, -1.6), (2.6, -1.9), (2.2, 1.8), (-2.4, 1.5)]
    rot = [(4 + x * math.cos(a) - y * math.sin(a), 4 + x * math.sin(a) + y * math.cos(a)) for x, y in pts]
    g.poly(rot, "m")
    # lit edge on whichever side faces up-left, the bolt in the middle
    for y in range(8):
        for x in range(8):
            if g.get(x, y) == "m" and (g.get(x - 1, y) == "." or g.get(x, y - 1) == "."):
                g.put(x, y, "M")
    g.put(4, 4, "W" if k % 2 == 0 else "a")
    g.outline("K")
    return g


# ---- the prison bot (graphic 295, 64 x 64, facing right unmirrored)
#
# The body box the game uses spans x 18..45 and y 16..61 of the picture (the
# feet on row 61); the body centre is (32, 39). The gun arm's muzzle lies
# where the game's shots leave: the centre plus (22, -3), (21, 2), (18, 6).

STEEL = ["K", "n", "m", "M", "W"]
DARK = ["K", "c", "n", "m"]
SHOULDER = (35.5, 31.5)
HIP_Y = 45.0


def quad(a, b, wa, wb=None):
    """A limb from a to b, wa wide at a and wb at b, as a polygon."""
    wb = wa if wb is None else wb
    (x1, y1), (x2, y2) = a, b
    ln = math.hypot(x2 - x1, y2 - y1) or 1
    nx, ny = -(y2 - y1) / ln, (x2 - x1) / ln
    return [(x1 + nx * wa / 2, y1 + ny * wa / 2), (x2 + nx * wb / 2, y2 + ny * wb / 2),
            (x2 - nx * wb / 2, y2 - ny * wb / 2), (x1 - nx * wa / 2, y1 - ny * wa / 2)]


def joint(g, x, y, r, ramp):
    blob(g, disc_mask(g.w, g.h, x, y, r), ramp, shine=False)


def leg(g, hip, knee, foot, ramp, lift=0):
    """Thigh, shin and a flat boot whose toe points ahead (right)."""
    chunk(g, quad(hip, knee, 8, 7), ramp, highlight=False)
    chunk(g, quad(knee, foot, 7, 7), ramp, highlight=False)
    fx, fy = foot
    boot = [(fx - 4, fy - 3 - lift), (fx + 5, fy - 2 - lift * 0.5), (fx + 6, fy + 1), (fx - 4, fy + 1)]
    chunk(g, boot, ramp, highlight=False)
    joint(g, knee[0], knee[1], 3.2, ramp)


def arm_down(g, shoulder, ramp, swing=0.0):
    """An arm hanging at the side, its club-hand a little ahead or behind."""
    sx, sy = shoulder
    elbow = (sx + swing * 3, sy + 7)
    hand = (sx + swing * 6 + 1, sy + 13)
    chunk(g, quad(shoulder, elbow, 7, 6), ramp, highlight=False)
    chunk(g, quad(elbow, hand, 6, 6), ramp, highlight=False)
    joint(g, hand[0], hand[1], 3.2, ramp)


def gun_arm(g, muzzle, kick=0.0):
    """The arm held out straight with the blaster on its forearm, ending at
    the muzzle (pulled back by `kick` px in the recoil). Returns the tip and
    the arm's direction."""
    sx, sy = SHOULDER
    mx, my = muzzle
    ln = math.hypot(mx - sx, my - sy)
    ux, uy = (mx - sx) / ln, (my - sy) / ln
    tip = (mx - ux * kick, my - uy * kick)
    elbow = (sx + ux * 7, sy + uy * 7)
    barrel0 = (sx + ux * 11, sy + uy * 11)
    chunk(g, quad(SHOULDER, elbow, 7, 6), STEEL, highlight=False)
    chunk(g, quad(elbow, barrel0, 8, 8), STEEL, highlight=False)
    chunk(g, quad(barrel0, tip, 5, 4), ["K", "c", "n", "m"], highlight=False)
    # the warning band round the blaster
    bx, by = sx + ux * 12.5, sy + uy * 12.5
    g.put(round(bx - 0.5), round(by - 0.5), "A")
    g.put(round(bx - 0.5 + uy), round(by - 0.5 - ux), "a")
    return tip, (ux, uy)


def torso(g, dy=0, lean=0.0):
    """The barrel chest with its green cell-block plate and a hazard band at the waist."""
    top, bot = 28 + dy, 44 + dy
    pts = [(22 + lean, top + 1), (41 + lean, top), (44 + lean * 0.5, top + 5), (42, bot - 2), (39, bot),
           (24, bot), (21, bot - 3), (21 + lean * 0.5, top + 5)]
    chunk(g, pts, STEEL)
    # the plate on the chest: a green badge with the block's light
    g.rect(round(33 + lean), top + 4, 6, 5, "S")
    g.rect(round(33 + lean), top + 4, 6, 1, "g")
    g.put(round(34 + lean), top + 5, "G")
    g.hline(round(33 + lean), round(38 + lean), top + 9, "s")
    # the waist's hazard band
    for x in range(22, 42):
        g.put(x, bot - 3, "A" if (x // 2) % 2 == 0 else "c")
    # the hip block
    chunk(g, [(24, bot - 1), (40, bot - 1), (39, bot + 3), (25, bot + 3)], DARK, highlight=False)


def head(g, dy=0, lean=0.0, eye=0, face=1.0, blink=False, lamp=True, alarm=False):
    """The domed helmet with a visor slit facing right (face 1) or straight
    out (face 0); the red eye moves along the visor by `eye` px."""
    hx, hy = 31.5 + lean, 21.5 + dy
    blob(g, ellipse_mask(g.w, g.h, hx, hy, 8.6, 6.8), STEEL)
    # the brim
    g.hline(round(hx - 8), round(hx + 8), round(hy + 4), "n")
    g.hline(round(hx - 7), round(hx + 7), round(hy + 5), "K")
    # the visor: a dark slit round to the face's side
    vx = hx + 3.5 * face
    x0, x1 = round(vx - 4), round(vx + 4)
    g.hline(x0, x1, round(hy), "K")
    g.hline(x0, x1, round(hy + 1), "c")
    if not blink:
        ex = max(x0 + 1, min(x1 - 1, round(vx + eye)))
        g.put(ex, round(hy), "W" if alarm else "R")
        g.put(ex, round(hy + 1), "r")
        g.put(ex + 1, round(hy), "r")
    # the antenna and its lamp
    ax = round(hx - 2 - face)
    g.vline(ax, round(hy - 10), round(hy - 7), "n")
    if lamp:
        g.put(ax, round(hy - 11), "A" if not alarm else "R")


def flash_at(g, tip, u, big):
    cx, cy = tip[0] + u[0] * (2.5 if big else 1.5), tip[1] + u[1] * (2.5 if big else 1.5)
    r = 3.2 if big else 2.0
    g.disc(cx, cy, r, "a")
    g.disc(cx, cy, r - 0.9, "A")
    g.disc(cx + u[0] * 0.5, cy + u[1] * 0.5, max(r - 2.0, 0.8), "W")


def bot(leg_near=((35, 45), (37, 53), (37, 60)), leg_far=((29, 45), (28, 53), (28, 60)), dy=0, lean=0.0,
        eye=0, face=1.0, blink=False, lamp=True, alarm=False, arm=None, far_swing=0.0, near_swing=0.0,
        kick_lift=0, flash=None, recoil=0.0, sparks=(), frontal=False):
    g = Grid(64, 64)
    # the far side: leg and arm in the dark ramp, behind the body
    leg(g, *leg_far, DARK)
    if frontal:
        arm_down(g, (21.5, 31.5 + dy), STEEL, 0)
    else:
        arm_down(g, (29.5 + lean, 31.5 + dy), DARK, far_swing)
    leg(g, *leg_near, STEEL, lift=kick_lift)
    torso(g, dy, lean)
    head(g, dy, lean, eye, face, blink, lamp, alarm)
    tip = None
    if arm is not None:
        tip, u = gun_arm(g, arm, recoil)
    elif frontal:
        arm_down(g, (42.5, 31.5 + dy), STEEL, 0)
    else:
        arm_down(g, (SHOULDER[0] + lean, SHOULDER[1] + dy), STEEL, near_swing)
    g.outline("K")
    if flash is not None and tip is not None:
        flash_at(g, tip, u, flash)
    for x, y, c in sparks:
        g.put(x, y, c)
    return g


def standing_legs(spread=0, crouch=0):
    return (((35, 45 + crouch), (37 + spread, 53 + crouch), (37 + spread, 60)),
            ((29, 45 + crouch), (28 - spread, 53 + crouch), (28 - spread, 60)))


def idle_frame(k):
    """Sixteen pictures: the chest heaving a pixel, the eye sweeping the visor and back."""
    dy = 1 if k % 8 in (3, 4, 5, 6) else 0
    eye = [-3, -2, -1, 0, 1, 2, 3, 3, 2, 1, 0, -1, -2, -3, -3, -3][k]
    near, far = standing_legs(crouch=dy)
    return bot(near, far, dy=dy, eye=eye, blink=(k == 14), lamp=(k % 4 < 2))


def walk_legs(k):
    """Two strides in sixteen pictures: a leg swings forward, lifted, while
    the other pushes back on the ground."""
    t = k / 16 * 2 * math.pi
    def one(phase, hip_x):
        s = math.sin(t + phase)
        c = math.cos(t + phase)
        foot_x = hip_x + 1 + 6 * s
        lift = max(0.0, c) * 3.0
        knee = (hip_x + 1 + 4 * s + 1.5 * lift, 53 - lift * 0.6)
        return (hip_x, 45.0), knee, (foot_x, 60 - lift)
    return one(0.0, 34), one(math.pi, 30)


def walk_frame(k):
    near, far = walk_legs(k)
    dy = 1 if k % 8 in (0, 1, 7) else 0
    swing = math.sin(k / 16 * 2 * math.pi)
    return bot(near, far, dy=dy, eye=3, lamp=(k % 4 < 2), near_swing=-swing, far_swing=swing)


def turn_frame(k):
    """Facing left (the old way: the game mirrors the bot as the turn
    starts), through straight out, to facing right."""
    face = [-1.0, -0.5, 0.0, 0.5, 1.0][k]
    near, far = standing_legs()
    if face < 0:
        return turn_frame(4 - k).flipped()
    if face == 0:
        g = bot(near, far, face=0.0, frontal=True)
        return g
    return bot(near, far, face=face, eye=0, frontal=face < 1.0)


MUZZLES = {0: (54, 36), 1: (53, 41), 2: (50, 45)}
SHOT_AIM = {3: 0, 6: 1, 9: 2, 12: 1, 15: 0}


def shoot_frame(k):
    """22 pictures: the arm comes up (0-2), aims level (3), and the burst
    sweeps down and back up, a shot at the end of 3, 6, 9, 12 and 15 with the
    flash and the recoil after each; then the arm comes down (17-21)."""
    near, far = standing_legs(spread=1)
    raise_path = [(40, 48), (47, 45), (52, 40)]
    lower_path = [(53, 38), (51, 42), (47, 45), (42, 47), (39, 48)]
    if k <= 2:
        return bot(near, far, eye=3, arm=raise_path[k], alarm=True)
    if k >= 17:
        if k == 21:
            return bot(near, far, eye=3)
        return bot(near, far, eye=3, arm=lower_path[k - 17], alarm=k < 19)
    if k in SHOT_AIM:
        return bot(near, far, eye=3, arm=MUZZLES[SHOT_AIM[k]], alarm=True)
    shot = max(i for i in SHOT_AIM if i < k)
    aim = SHOT_AIM[shot]
    if k == shot + 1:
        return bot(near, far, eye=3, arm=MUZZLES[aim], recoil=2, flash=True, alarm=True, lean=-1)
    # between shots: the flash dying while the arm moves on to the next aim
    nxt = SHOT_AIM.get(shot + 3, aim)
    a, b = MUZZLES[aim], MUZZLES[nxt]
    mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
    return bot(near, far, eye=3, arm=mid, recoil=1, flash=False, alarm=True)


def kick_frame(k):
    """Seven pictures: weight back (0), the knee drawn up, held (1), the
    swing (2), the boot out at shin height as the kick lands (3), held (4),
    and back down (5, 6)."""
    far = ((29, 45), (28, 53), (27, 60))
    poses = [
        (((35, 45), (38, 52), (38, 60)), -1, 0),
        (((35, 44), (39, 49), (34, 55)), -2, 3),
        (((35, 44), (43, 49), (46, 55)), -1, 2),
        (((35, 44), (44, 46), (53, 50)), -2, 2),
        (((35, 44), (44, 46), (54, 50)), -2, 2),
        (((35, 45), (41, 50), (43, 57)), -1, 1),
        (((35, 45), (37, 53), (37, 60)), 0, 0),
    ]
    near, lean, lift = poses[k]
    return bot(near, far, lean=lean, eye=3, kick_lift=lift, far_swing=0.6 if k in (3, 4) else 0, alarm=k in (3, 4))


def hurt_frame(kind, k):
    """Two flinches of two pictures each: A thrown back with a spark off the
    chest, B the head knocked down with sparks off the helmet."""
    near, far = standing_legs(crouch=1 if kind else 0)
    if kind == 0:
        sparks = [(44, 31, "A"), (46, 29, "W"), (47, 33, "a")] if k == 0 else [(45, 30, "a"), (48, 28, "A")]
        return bot(near, far, lean=-2 + k, dy=0, eye=-2, alarm=True, sparks=sparks, near_swing=-1.0)
    sparks = [(36, 12, "W"), (39, 11, "A"), (33, 11, "a")] if k == 0 else [(38, 10, "A"), (35, 9, "a")]
    return bot(near, far, dy=2 - k, lean=1, eye=1, blink=(k == 0), alarm=True, sparks=sparks, far_swing=1.0)


def prison_bot_frames():
    frames = [(f"idle {k}", idle_frame(k)) for k in range(16)]
    frames += [(f"walk {k}", walk_frame(k)) for k in range(16)]
    frames += [(f"turn {k}", turn_frame(k)) for k in range(5)]
    frames += [(f"shoot {k}", shoot_frame(k)) for k in range(22)]
    frames += [(f"kick {k}", kick_frame(k)) for k in range(7)]
    frames += [(f"hurt A {k}", hurt_frame(0, k)) for k in range(2)]
    frames += [(f"hurt B {k}", hurt_frame(1, k)) for k in range(2)]
    assert len(frames) == 70
    return frames


# ---- its pieces (graphic 297, 32 x 32): the helmet tumbling (0-7), an arm
# spinning (8-19) and a chest plate spinning (20-31)

def turned(pts, a, c=(16, 16)):
    """Points of the 32 x 32 picture turned by a about its middle."""
    return rotate([(x - c[0], y - c[1]) for x, y in pts], a, c[0], c[1])


def piece_helmet(k):
    g = Grid(32, 32)
    a = k * math.pi / 4
    dome = [(16 + 8 * math.cos(t), 16 - 6 * math.sin(t)) for t in [i * math.pi / 8 for i in range(9)]]
    dome += [(8, 19), (24, 19)]
    chunk(g, turned(dome, a), STEEL)
    visor = [(17, 15), (24, 15), (24, 17), (17, 17)]
    g.poly(turned(visor, a), "K")
    ex, ey = turned([(22.5, 15.5)], a)[0]
    g.put(int(ex), int(ey), "R")
    g.outline("K")
    return g


def piece_arm(k):
    g = Grid(32, 32)
    a = k * math.pi / 6
    chunk(g, turned(quad((8, 16), (18, 16), 7, 6), a), STEEL, highlight=False)
    chunk(g, turned(quad((18, 16), (25, 16), 8, 8), a), STEEL, highlight=False)
    jx, jy = turned([(8, 16)], a)[0]
    joint(g, jx, jy, 3.4, DARK)
    g.outline("K")
    return g


def piece_plate(k):
    g = Grid(32, 32)
    a = k * math.pi / 6
    plate = [(7, 10), (24, 9), (26, 14), (23, 23), (9, 22), (6, 16)]
    chunk(g, turned(plate, a), STEEL)
    badge = [(15, 12), (20, 12), (20, 16), (15, 16)]
    g.poly(turned(badge, a), "S")
    gx, gy = turned([(16.5, 13.5)], a)[0]
    g.put(int(gx), int(gy), "g")
    # a torn edge of the hazard band
    for i in range(8, 23, 2):
        bx, by = turned([(i + 0.5, 20.5)], a)[0]
        g.put(int(bx), int(by), "A")
    g.outline("K")
    return g


def piece_frames():
    frames = [(f"helmet {k}/8", piece_helmet(k)) for k in range(8)]
    frames += [(f"arm {k}/12", piece_arm(k)) for k in range(12)]
    frames += [(f"plate {k}/12", piece_plate(k)) for k in range(12)]
    return frames


def anims():
    lines = AnimLines()
    lines.add(515, "loop", [(k, 2) for k in range(8)])
    lines.add(516, "loop", [(8 + k, 2) for k in range(12)])
    lines.add(517, "loop", [(20 + k, 2) for k in range(12)])
    lines.add(520, "loop", [(k, 1 if k % 2 == 0 else 5) for k in range(16)])
    lines.add(521, "loop", [(16 + k, 1 if k % 2 == 0 else 5) for k in range(16)])
    lines.add(522, "once", [(32 + k, 1) for k in range(5)])
    lines.add(523, "once", [(37 + k, 11 if k == 3 else 1) for k in range(22)])
    lines.add(524, "once", [(59 + k, 11 if k in (1, 4) else 1) for k in range(7)])
    lines.add(525, "loop", [(66, 3), (67, 3)])
    lines.add(526, "loop", [(68, 3), (69, 3)])
    lines.add(656, "loop", [(k, 2) for k in range(8)])
    lines.add(875, "loop", [(0, 60)])
    lines.add(876, "once", [(1, 2), (2, 2)])
    lines.add(877, "once", [(0, 1), (3, 1)])
    return [line for _, line in sorted(lines.lines)]


def main():
    write_graphic("sentry_gun", 304, "32x32", "machine", gun_frames(),
                  "The sentry gun facing left, on its wall bracket: picture = look x 8 + aim (0 level .. 7 lowest);\n"
                  "looks: still, firing, the flash dying, hit. Drawn by tools/gfx/author_prison.py.")
    write_graphic("robot_scrap_small", 298, "8x8", "machine", [(f"turn {k}/8", piece(k)) for k in range(8)],
                  "A small scrap of robot plate tumbling, eight pictures to a turn.\n"
                  "Drawn by tools/gfx/author_prison.py.")
    write_graphic("prison_bot", 295, "64x64", "machine", prison_bot_frames(),
                  "The prison bot facing right: idle 0-15, walking 16-31, turning from left to right 32-36,\n"
                  "shooting a burst 37-58, kicking 59-65, two flinches 66-67 and 68-69.\n"
                  "Drawn by tools/gfx/author_prison.py.")
    write_graphic("prison_bot_scrap", 297, "32x32", "machine", piece_frames(),
                  "The prison bot's large pieces tumbling: the helmet 0-7, an arm 8-19, a chest plate 20-31.\n"
                  "Drawn by tools/gfx/author_prison.py.")
    replace_block(ANIMS, "# The prison's machines (tools/gfx/author_prison.py)", anims())


if __name__ == "__main__":
    run(main)
