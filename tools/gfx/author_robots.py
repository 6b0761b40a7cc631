#!/usr/bin/env python3
"""Draws the scan bot into text pixel grids under content/gfx/sprites, and
its palette under content/gfx/palettes:

- the body (graphic 291, 32 x 32, 58 frames): the eye sweeping the visor
  (0-11), turning (12-14), looking behind (15-17), the alert with the eye
  flaring and the antenna blinking (18-29), braking (30), rolling (31-32),
  two flinches (33-36), opening the dome and pushing the barrel out
  (37-39), holding, aiming and firing with the muzzle flash (40-47), the
  blackened wreck (48-49) and the armed poses flashing white (50-57);
- the sight worn on top while armed (graphic 292, 32 x 16, 20 frames):
  rising (0-1), held (2), the lens lit and pulsing (3-6), the recoil of the
  shots (7-9), and the same flashing white (10-19);
- the maintenance bot (graphic 311, 32 x 64, 94 frames, palette 74) in its
  compact and hunting forms with its drill, and the warning pointer shown
  at the screen's edge (graphic 175, 32 x 32, 23 frames, the effects
  palette).

Steel plates with a hazard stripe; the eye, the lens and the muzzle flash
are the danger reds. Outlined in the darkest tone, light from the top left.
The bot faces left unflipped. Run once by hand
(/usr/bin/python3 tools/gfx/author_robots.py); it rewrites only its own
files, which are the sources from then on. The build does not run it."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, write_graphic, write_palette  # noqa: E402

PAL = [
    (".", "#ff00ff"),
    ("K", "#1c1a2c"),   # 1 outline
    ("d", "#3c4458"),   # 2 steel shadow
    ("m", "#66748c"),   # 3 steel
    ("l", "#9eaec4"),   # 4 steel light
    ("W", "#e8f0f8"),   # 5 shine
    ("h", "#b85020"),   # 6 hazard shadow
    ("H", "#f08c28"),   # 7 hazard
    ("r", "#801820"),   # 8 eye, dark
    ("R", "#e83030"),   # 9 eye
    ("E", "#ffb090"),   # 10 eye glow
    ("t", "#2a2a34"),   # 11 tyre
    ("T", "#55586a"),   # 12 hub
    ("y", "#f8d040"),   # 13 hazard yellow, flash core
    ("s", "#4a3c38"),   # 14 soot
    ("w", "#fff8f0"),   # 15 hit flash
]

FLASH = {"K": "l", "d": "W", "m": "w", "l": "w", "W": "w", "h": "W", "H": "w", "r": "W", "R": "w",
         "E": "w", "t": "l", "T": "W", "y": "w", "s": "W"}


def wheel(g, cx, cy, spoke):
    g.disc(cx, cy, 4.6, "t")
    g.disc(cx, cy, 2.2, "T")
    if spoke == 0:
        g.put(int(cx) - 1, int(cy) - 1, "l")
    else:
        g.put(int(cx), int(cy), "l")
    g.put(int(cx) - 2, int(cy) - 3, "T")


def body(eye=None, lean=0, squash=0, spoke=0, front=False, alert=0, barrel=0, hatch=0, muzzle=0,
         flinch=False, blink=False):
    """eye: x of the eye in the visor (None: closed). lean: head shift
    (negative forwards); squash: rows the chassis sinks."""
    g = Grid(32, 32)
    if front:
        wheel(g, 15.5, 27, spoke)
    else:
        wheel(g, 8.5, 27, spoke)
        wheel(g, 23.5, 27, 1 - spoke)
    cl, cr = (8, 24) if front else (4, 28)
    top = 14 + squash
    # chassis
    g.round_rect(cl, top, cr - cl, 11 - squash, 2, "m")
    g.rect(cl + 1, top, cr - cl - 2, 2, "l")
    g.rect(cl, top + 8 - squash, cr - cl, 2, "d")
    # hazard stripe
    for x in range(cl, cr):
        g.put(x, top + 6 - squash, "H" if (x // 2) % 2 == 0 else "y")
        g.put(x, top + 7 - squash, "h" if (x // 2) % 2 == 0 else "H")
    # vent slots
    for x in range(cl + 4, cr - 3, 3):
        g.vline(x, top + 3, top + 4, "d")
    # neck and dome
    hx = lean
    g.rect(13 + hx, top - 2, 6, 3, "d")
    dl, dr = (9 + hx, 23 + hx) if front else (7 + hx, 25 + hx)
    dtop = 3 + squash
    g.round_rect(dl, dtop, dr - dl, 11, 4, "m")
    g.rect(dl + 2, dtop + 1, dr - dl - 5, 2, "l")
    g.put(dl + 2, dtop + 1, "W")
    if hatch:
        g.rect(dl + 3, dtop, dr - dl - 6, 1 + hatch, "K")
    # visor
    g.rect(dl + 1, dtop + 5, dr - dl - 2, 4, "K")
    g.rect(dl + 2, dtop + 6, dr - dl - 4, 2, "r" if alert else "d")
    if eye is not None:
        ex = eye + hx
        if alert:
            g.rect(ex - 2, dtop + 5, 5, 4, "R")
            g.rect(ex - 1, dtop + 6, 3, 2, "E")
            g.put(ex, dtop + 6, "y" if alert == 2 else "E")
        else:
            g.rect(ex - 1, dtop + 6, 3, 2, "R")
            g.put(ex, dtop + 6, "E")
            g.put(ex + 2, dtop + 6, "r")
    elif flinch:
        g.hline(dl + 5, dl + 7, dtop + 6, "E")
        g.hline(dl + 5, dl + 7, dtop + 7, "R")
    # antenna
    ax = dr - 4
    g.vline(ax, dtop - 3, dtop, "d")
    g.put(ax, dtop - 3, "R" if blink else "r")
    # barrel out of the front of the chassis, row 14 is the shot's row
    if barrel:
        bx = 7 - barrel
        g.rect(bx, 13, 10, 4, "K")
        g.rect(bx + 1, 14, 9, 2, "d")
        g.hline(bx + 1, bx + 8, 14, "l")
        g.vline(bx + 1, 14, 15, "T")
    if muzzle:
        mx = 7 - barrel
        if muzzle == 2:
            g.poly([(mx, 10), (mx - 5, 15), (mx, 20)], "R")
            g.disc(mx - 0.5, 15, 2.6, "H")
            g.disc(mx - 0.5, 15, 1.4, "y")
        else:
            g.disc(mx - 0.5, 15, 1.8, "H")
            g.put(mx - 1, 14, "y")
    g.outline("K")
    return g


def wreck(turn):
    g = Grid(32, 32)
    g.round_rect(5, 12, 22, 12, 3, "s")
    g.rect(7, 13, 16, 2, "d")
    for x in range(5, 27):
        g.put(x, 19, "h" if (x // 2) % 2 == 0 else "s")
    g.poly([(8, 12), (12, 5), (18, 8), (23, 4), (24, 12)], "d")
    g.rect(11, 9, 6, 2, "K")
    g.put(13, 9, "r")
    g.outline("K")
    if turn:
        g.px = [list(reversed(row)) for row in reversed(g.px)]
        g.px = g.px[1:] + [["."] * 32]
    return g


def flashed(g):
    h = Grid(g.w, g.h)
    h.px = [[FLASH.get(c, c) for c in row] for row in g.px]
    return h


def sight(rise, lens=0, recoil=0):
    g = Grid(32, 16)
    base = 15
    top = 4 + (6 - rise)
    g.rect(15, top + 4, 2, base - top - 3, "d")
    hx = 10 + recoil
    g.round_rect(hx, top, 12, 6, 2, "m")
    g.rect(hx + 2, top, 7, 1, "l")
    lc = {0: "r", 1: "R", 2: "E", 3: "y"}[lens]
    g.rect(hx - 1, top + 1, 3, 4, "K")
    g.rect(hx - 1, top + 2, 2, 2, lc)
    g.vline(hx + 10, top - 2, top, "d")
    g.outline("K")
    return g


def main():
    sweep = [9, 10, 12, 14, 16, 18, 20, 20, 18, 16, 14, 12]
    frames = []
    for i, ex in enumerate(sweep):
        frames.append((f"idle {i}", body(eye=ex, blink=(i // 6) % 2 == 1)))
    frames.append(("turn 0", body(eye=15, lean=0)))
    frames.append(("turn 1", body(eye=15, front=True)))
    frames.append(("turn 2", body(eye=16, front=True, squash=1)))
    frames.append(("look 0", body(eye=16)))
    frames.append(("look 1", body(eye=19, lean=1)))
    frames.append(("look 2", body(eye=21, lean=2)))
    for i in range(12):
        frames.append((f"alert {i}", body(eye=10 + (i % 3) // 2, alert=2 if i % 4 < 2 else 1, blink=i % 2 == 0)))
    frames.append(("stop", body(eye=10, lean=1)))
    frames.append(("roll 0", body(eye=9, lean=-1, spoke=0)))
    frames.append(("roll 1", body(eye=9, lean=-1, spoke=1)))
    frames.append(("flinch a 0", body(lean=2, flinch=True)))
    frames.append(("flinch a 1", body(lean=1, flinch=True)))
    frames.append(("flinch b 0", body(squash=2, flinch=True)))
    frames.append(("flinch b 1", body(squash=1, flinch=True)))
    frames.append(("draw 0", body(eye=10, alert=1, hatch=1)))
    frames.append(("draw 1", body(eye=10, alert=1, hatch=2, barrel=2)))
    frames.append(("draw 2", body(eye=10, alert=1, hatch=2, barrel=4)))
    frames.append(("hold", body(eye=10, alert=1, hatch=2, barrel=4)))
    frames.append(("aim start", body(eye=9, alert=2, hatch=2, barrel=4)))
    for i in range(3):
        frames.append((f"aim {i}", body(eye=9, alert=2 if i != 1 else 1, hatch=2, barrel=4, blink=i == 0)))
    frames.append(("fire 0", body(eye=9, alert=2, hatch=2, barrel=4, muzzle=2)))
    frames.append(("fire 1", body(eye=9, alert=2, hatch=2, barrel=3, muzzle=1, lean=1)))
    frames.append(("fire 2", body(eye=9, alert=2, hatch=2, barrel=4)))
    frames.append(("wreck 0", wreck(False)))
    frames.append(("wreck 1", wreck(True)))
    for k in range(40, 48):
        frames.append((f"flash {k}", flashed(frames[k][1])))
    assert len(frames) == 58
    write_palette("scanbot", 72, "palScanBot", "The scan bot: steel plates, a hazard stripe, the danger-red eye.", PAL)
    write_graphic("scanbot", 291, "32x32", "scanbot", [(n, g.rows()) for n, g in frames],
                  "The scan bot's body (author_robots.py), facing left.")
    gun = [("rise 0", sight(3)), ("rise 1", sight(6)), ("held", sight(6)), ("lens on", sight(6, 1)),
           ("pulse 0", sight(6, 2)), ("pulse 1", sight(6, 1)), ("pulse 2", sight(6, 3)),
           ("recoil 0", sight(6, 3, 2)), ("recoil 1", sight(6, 2, 1)), ("recoil 2", sight(6, 1))]
    gun += [(f"flash {n}", flashed(g)) for n, g in gun]
    write_graphic("scanbot_gun", 292, "32x16", "scanbot", [(n, g.rows()) for n, g in gun],
                  "The scan bot's sight, worn on top while it is armed (author_robots.py).")


# ---------------------------------------------------------------- the maintenance bot
# Graphic 311, 32 x 64, palette 74. The picture hangs from the body's top:
# the compact body (30 x 22) fills rows 7-28, the hunting form (30 x 36)
# rows 7-42, and the drill reaches below the compact body to row 41.

MB_PAL = [
    (".", "#ff00ff"),
    ("K", "#241c14"),   # 1 outline
    ("d", "#7a5a18"),   # 2 casing shadow
    ("m", "#c89a28"),   # 3 casing
    ("l", "#f0d060"),   # 4 casing light
    ("W", "#fff4c0"),   # 5 shine
    ("g", "#3c4250"),   # 6 steel shadow
    ("G", "#6c7484"),   # 7 steel
    ("s", "#a8b0bc"),   # 8 steel light
    ("e", "#183848"),   # 9 lens, dark
    ("E", "#30a0c8"),   # 10 lens
    ("c", "#a8f0ff"),   # 11 lens glint
    ("r", "#a02020"),   # 12 warning, dark
    ("R", "#f04030"),   # 13 warning
    ("o", "#ff9830"),   # 14 spark, muzzle
    ("w", "#fffaf0"),   # 15 flash
]


def rotor(g, cx, y, phase):
    g.rect(cx - 1, y + 1, 3, 3, "g")
    if phase % 2 == 0:
        g.hline(cx - 9, cx + 9, y, "G")
        g.hline(cx - 7, cx - 2, y, "s")
    else:
        g.hline(cx - 5, cx + 5, y, "s")
        g.put(cx - 9, y, "g")
        g.put(cx + 9, y, "g")


def mbot(dy=0, lean=0, eye=0, red=False, lamp=False, rot=0, unfold=0, gun=0, drill=0, spin=0, squash=0,
         flinch=False, muzzle=0, front=False, impact=0):
    """unfold 0..6: the hunting form's legs and gun arm coming out (6 = full).
    drill 0..14: the drill's reach below the compact body."""
    g = Grid(32, 64)
    top = 7 + dy
    cx = 16 + lean
    # drill below the body
    if drill:
        dtop = top + 18
        for i in range(drill):
            half = max(1, 6 - i * 6 // max(drill, 1))
            c = "s" if (i + spin) % 3 == 0 else ("G" if (i + spin) % 3 == 1 else "g")
            g.hline(cx - half, cx + half - 1, dtop + i, c)
        g.put(cx, dtop + drill, "s")
    # legs and arm of the hunting form
    if unfold:
        leg = unfold * 2
        for lx in (cx - 5, cx + 7):
            g.rect(lx, top + 18, 3, leg, "G")
            g.vline(lx, top + 18, top + 17 + leg, "s")
            g.rect(lx - 1, top + 17 + leg, 5, 2, "g")
    if gun:
        # the gun arm at the front (left), its muzzle on row 37 of the picture
        gy = 7 + 30 - 1
        g.rect(6 + lean, top + 17, 3, gy - top - 16, "g")
        g.vline(6 + lean, top + 17, gy, "G")
        g.rect(1 + lean, gy - 1, 10, 4, "g")
        g.hline(2 + lean, 9 + lean, gy, "s")
        g.rect(1 + lean, gy - 1, 1, 4, "K")
        if muzzle:
            g.disc(1 + lean, gy + 1, 2.8 if muzzle == 2 else 1.8, "o")
            g.disc(1 + lean, gy + 1, 1.2, "w")
    # rotor
    rotor(g, cx, top, rot)
    # body
    h = 17 - squash
    by = top + 2 + squash
    wl, wr = (cx - 10, cx + 10) if front else (cx - 14, cx + 14)
    g.round_rect(wl, by, wr - wl, h, 6, "m")
    g.rect(wl + 3, by + 1, wr - wl - 8, 2, "l")
    g.put(wl + 4, by + 1, "W")
    g.rect(wl + 1, by + h - 4, wr - wl - 2, 3, "d")
    # hazard band on the underside
    for x in range(wl + 2, wr - 2):
        if (x // 2) % 2 == 0:
            g.put(x, by + h - 3, "K")
    # the lens
    ex = (cx if front else cx - 7) + eye
    g.disc(ex, by + 7, 4.6, "K")
    g.disc(ex, by + 7, 3.6, "r" if red else "e")
    g.disc(ex - 0.5, by + 6.5, 2.2, "R" if red else "E")
    if flinch:
        g.hline(ex - 3, ex + 2, by + 7, "K")
    else:
        g.put(ex - 2, by + 5, "w" if red else "c")
    # warning lamp
    if lamp:
        g.rect(cx + 4, by - 2, 4, 3, "R")
        g.put(cx + 5, by - 2, "w")
    if impact:
        for sx, sy in ((cx - 8, top + 32), (cx + 7, top + 31), (cx - 4, top + 35), (cx + 3, top + 36)):
            g.put(sx + impact - 2, sy - impact, "o")
            g.put(sx, sy, "w")
    g.outline("K")
    return g


def sign(k):
    """The warning pointer: a red triangle with a mark, pulsing (k 0..7), and a dim one (22)."""
    g = Grid(32, 32)
    grow = [0, 1, 2, 3, 4, 3, 2, 1][k % 8] if k < 22 else 0
    r = 10 + grow // 2
    g.poly([(16, 15 - r), (16 + r + 1, 16 + r * 0.8), (16 - r - 1, 16 + r * 0.8)], "r" if k == 22 else "o")
    g.poly([(16, 18 - r), (16 + r - 2, 14 + r * 0.8), (16 - r + 2, 14 + r * 0.8)], "r" if k == 22 else "Y")
    g.rect(15, 10, 2, 7, "K")
    g.rect(15, 19, 2, 2, "K")
    g.outline("K")
    return g


def sign_arrow(k):
    """The warning pointer with an arrow (k 0..5): the triangle pulsing on the
    left and a red arrow sliding out to the right, the way a beam will sweep
    (mirrored by the game for the left)."""
    g = Grid(32, 32)
    grow = [0, 1, 2, 1, 0, 0][k]
    r = 7 + grow // 2
    g.poly([(11, 15 - r), (11 + r + 1, 16 + r * 0.8), (11 - r - 1, 16 + r * 0.8)], "o")
    g.poly([(11, 18 - r), (11 + r - 2, 14 + r * 0.8), (11 - r + 2, 14 + r * 0.8)], "Y")
    g.rect(10, 11, 2, 5, "K")
    g.rect(10, 18, 2, 2, "K")
    x = 20 + [0, 1, 2, 3, 2, 1][k]
    g.rect(x, 14, 5, 4, "r")
    g.poly([(x + 5, 10), (x + 11, 16), (x + 5, 22)], "r")
    g.hline(x, x + 5, 14, "o")
    g.line(x + 5, 11, x + 9, 15, "o")
    g.outline("K")
    return g


def maintenance_bot():
    fr = []
    for i in range(12):
        fr.append((f"patrol {i}", mbot(dy=[0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0][i], rot=i)))
    for i in range(4):
        fr.append((f"fly {i}", mbot(lean=-1, rot=i, dy=i % 2)))
    for i, e in enumerate([0, -1, -2, -1, 1, 0]):
        fr.append((f"idle {i}", mbot(eye=e, rot=i)))
    fr.append(("turn 0", mbot(eye=3, rot=0)))
    fr.append(("turn 1", mbot(front=True, rot=1)))
    fr.append(("turn 2", mbot(front=True, rot=0, squash=1)))
    for i, (sq, ln) in enumerate([(2, 2), (3, 3), (2, 2), (1, 1), (0, 0)]):
        fr.append((f"bump {i}", mbot(squash=sq, lean=ln, flinch=i < 3, rot=i)))
    for i in range(4):
        fr.append((f"warning {i}", mbot(red=True, lamp=i % 2 == 0, rot=i, dy=i % 2)))
    for i in range(7):
        fr.append((f"transform {i}", mbot(red=True, unfold=i, gun=1 if i >= 4 else 0, rot=i)))
    for i in range(12):
        fr.append((f"hover {i}", mbot(red=True, unfold=6, gun=1, rot=i, dy=[0, 0, 1, 1, 1, 0][i % 6])))
    for i, m in enumerate([2, 1, 0, 0, 0]):
        fr.append((f"shoot {i}", mbot(red=True, unfold=6, gun=1, muzzle=m, lean=1 if i < 2 else 0, rot=i)))
    for i in range(4):
        fr.append((f"hover moving {i}", mbot(red=True, unfold=6, gun=1, lean=-1, rot=i)))
    fr.append(("hunt turn 0", mbot(red=True, unfold=6, gun=1, eye=3)))
    fr.append(("hunt turn 1", mbot(red=True, unfold=6, front=True, rot=1)))
    fr.append(("hunt turn 2", mbot(red=True, unfold=6, front=True, squash=1)))
    for i in range(7):
        fr.append((f"fold {i}", mbot(red=i < 5, unfold=6 - i, gun=1 if i < 3 else 0, rot=i)))
    for i in range(4):
        fr.append((f"drill ready {i}", mbot(red=True, lamp=i % 2 == 0, drill=12, spin=i, rot=i)))
    for i in range(4):
        fr.append((f"drop {i}", mbot(red=True, drill=14, spin=i, rot=i, dy=-1)))
    for i, (sq, imp) in enumerate([(3, 1), (2, 2), (1, 3), (0, 0), (0, 0), (0, 0)]):
        fr.append((f"impact {i}", mbot(red=True, drill=10, spin=i, squash=sq, impact=imp, rot=i)))
    fr.append(("flinch a 0", mbot(flinch=True, lean=2, squash=1)))
    fr.append(("flinch a 1", mbot(flinch=True, lean=1)))
    fr.append(("flinch a 2", mbot(flinch=True, squash=2, red=True)))
    fr.append(("flinch a 3", mbot(flinch=True, squash=1, red=True)))
    fr.append(("flinch b 0", mbot(flinch=True, red=True, unfold=6, gun=1, lean=2)))
    fr.append(("flinch b 1", mbot(flinch=True, red=True, unfold=6, gun=1, lean=1)))
    fr.append(("flinch b 2", mbot(flinch=True, red=True, unfold=6, gun=1, squash=2)))
    fr.append(("flinch b 3", mbot(flinch=True, red=True, unfold=6, gun=1, squash=1)))
    assert len(fr) == 94, len(fr)
    write_palette("maintenancebot", 74, "palMaintenanceBot",
                  "The maintenance bot: amber casing, steel limbs and drill, a cyan lens that turns red.", MB_PAL)
    write_graphic("maintenancebot", 311, "32x64", "maintenancebot", [(n, g.rows()) for n, g in fr],
                  "The maintenance bot (author_robots.py), facing left; the picture hangs from the body's top.")
    signs = [(f"pulse {k}", sign(k)) for k in range(22)] + [("dim", sign(22))]
    signs += [(f"arrow {k}", sign_arrow(k)) for k in range(6)]
    write_graphic("warning_sign", 175, "32x32", "effects", [(n, g.rows()) for n, g in signs],
                  "The warning pointer (author_robots.py): a triangle pulsing in the effects palette;\n"
                  "23-28 the same with an arrow pointing right.")


if __name__ == "__main__":
    main()
    maintenance_bot()
