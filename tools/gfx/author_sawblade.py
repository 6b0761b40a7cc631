#!/usr/bin/env python3
"""Draws the saw blade (graphics 833, 834 and 835, palette 291) into text
pixel grids under content/gfx/sprites. The game puts three pieces together:
the middle (833, 32 x 16) on the blade's body, the top (834, 32 x 8) above it
and the side mount (835, 8 x 16) beside it, so the whole picture is 40 x 24:
a toothed steel disc with four red holes turning on a red hub, an arm out to
a striped motor housing at the side, and a striped plate the disc rises out
of. Six frames of the spin, 15 degrees apart; the disc's teeth and holes
repeat every 90 degrees, so the six frames loop without a jump.

Run once by hand (/usr/bin/python3 tools/gfx/author_sawblade.py); it rewrites
only its own files, which are the sources from then on. The build does not
run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, run, write_graphic, write_palette  # noqa: E402

PALETTE = [
    (".", "#ff00ff"),
    ("K", "#1c1e2a"),  # outline
    ("n", "#4a5060"),  # steel, shadow
    ("m", "#7c8494"),  # steel
    ("M", "#b8c0cc"),  # steel, lit
    ("W", "#f0f4f8"),  # glint
    ("r", "#6a1010"),  # red, dark
    ("R", "#c82828"),  # red
    ("o", "#f07828"),  # orange
    ("y", "#f8d048"),  # yellow
    ("c", "#2c3038"),  # housing, dark
    ("C", "#3e4450"),  # housing
    ("h", "#987060"),  # the rust on the plate
]

W, H = 40, 24
CX, CY = 16.0, 12.8
BODY_R, TOOTH_R = 7.8, 11.6
TEETH = 8


def disc(g, rot):
    for y in range(H):
        for x in range(32):
            dx, dy = x + 0.5 - CX, y + 0.5 - CY
            r = math.hypot(dx, dy)
            a = (math.degrees(math.atan2(dy, dx)) - rot) % 360
            phase = (a % (360 / TEETH)) / (360 / TEETH)
            if r <= BODY_R:
                # a bevel lit from the top left
                lit = (-dx - dy) / max(r, 0.01)
                if r > BODY_R - 1.6:
                    c = "M" if lit > 0.3 else "n" if lit < -0.3 else "m"
                else:
                    c = "m" if lit > -0.2 else "n"
                g.put(x, y, c)
            elif r <= BODY_R + (TOOTH_R - BODY_R) * (1 - phase):
                lit = (-dx - dy) / r
                g.put(x, y, "W" if lit > 0.75 and phase < 0.35 else "M" if lit > -0.1 else "m")
    # four holes, red inside
    for k in range(4):
        t = math.radians(rot + 45 + 90 * k)
        hx, hy = CX + 5.0 * math.cos(t), CY + 5.0 * math.sin(t)
        for y in range(H):
            for x in range(32):
                if math.hypot(x + 0.5 - hx, y + 0.5 - hy) <= 1.45:
                    g.put(x, y, "R" if (x + 0.5 - hx) + (y + 0.5 - hy) < 0 else "r")
    # the hub
    for y in range(H):
        for x in range(32):
            d = math.hypot(x + 0.5 - CX, y + 0.5 - CY)
            if d <= 2.3:
                g.put(x, y, "R" if d > 1.2 else "o")
    g.put(15, 11, "y")


def mount(g, k):
    # the arm from the hub to the housing, behind the disc
    g.rect(17, 11, 16, 2, "m")
    g.hline(17, 32, 11, "M")
    # the motor housing, striped in warning colours
    g.rect(32, 8, 7, 15, "C")
    g.vline(32, 8, 22, "c")
    for y in range(8, 23):
        for x in range(33, 39):
            if (x + y + k) % 6 < 3 and 11 <= y <= 19:  # the stripes run with the motor
                g.put(x, y, "o" if (x + y + k) % 6 else "y")
    g.hline(33, 38, 8, "M")
    g.put(35, 21, "M")
    g.put(36, 21, "n")


def plate(g):
    # the plate the disc rises out of: a lit top edge, warning stripes
    g.rect(0, 19, 32, 5, "C")
    g.hline(0, 31, 19, "M")
    g.hline(0, 31, 20, "m")
    for x in range(0, 32):
        for y in range(21, 24):
            if (x - y) % 8 < 4:
                g.put(x, y, "y" if (x - y) % 8 < 3 else "o")
    g.hline(11, 21, 19, "c")  # the slot
    for x in (2, 29):
        g.put(x, 20, "h")


def picture(k):
    rot = 15 * k
    g = Grid(W, H)
    mount(g, k)
    disc(g, rot)
    plate(g)
    g.outline("K")
    return g


def piece(g, x0, y0, w, h):
    return [row[x0:x0 + w] for row in g.rows()[y0:y0 + h]]


def main():
    write_palette("sawblade", 291, "palSawblade",
                  "The saw blade: dark outline, steel, red holes and hub, warning orange and yellow, the housing.",
                  PALETTE)
    pal = Path(__file__).resolve().parents[2] / "content" / "gfx" / "palettes" / "sawblade.pal"
    lines = pal.read_text().splitlines()
    if not any(line.startswith("use ") for line in lines):
        at = lines.index("name palSawblade") + 1
        lines[at:at] = ["use Saw blade"]
        pal.write_text("\n".join(lines) + "\n")
    frames = [picture(k) for k in range(6)]
    note = "Drawn by tools/gfx/author_sawblade.py."
    write_graphic("sawblade_middle", 833, "32x16", "sawblade",
                  [(f"spin {k}", piece(f, 0, 8, 32, 16)) for k, f in enumerate(frames)],
                  "The saw blade's middle: the disc's lower part, the arm, the plate. Six frames of the spin.\n" + note)
    write_graphic("sawblade_top", 834, "32x8", "sawblade",
                  [(f"spin {k}", piece(f, 0, 0, 32, 8)) for k, f in enumerate(frames)],
                  "The saw blade's top: the disc's upper teeth. Six frames of the spin.\n" + note)
    write_graphic("sawblade_side", 835, "8x16", "sawblade",
                  [(f"spin {k}", piece(f, 32, 8, 8, 16)) for k, f in enumerate(frames)],
                  "The saw blade's side mount: the striped motor housing. Six frames of the spin.\n" + note)


if __name__ == "__main__":
    run(main)
