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
  shots (7-9), and the same flashing white (10-19).

Steel plates with a hazard stripe; the eye, the lens and the muzzle flash
are the danger reds. Outlined in the darkest tone, light from the top left.
The bot faces left unflipped. Run once by hand
(/usr/bin/python3 tools/gfx/author_robots.py); it rewrites only its own
files, which are the sources from then on. The build does not run it."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from author_pda import Grid, write_graphic, write_palette  # noqa: E402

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


if __name__ == "__main__":
    main()
