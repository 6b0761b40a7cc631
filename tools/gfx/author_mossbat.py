#!/usr/bin/env python3
"""Draws the moss bats into text pixel grids under content/gfx/sprites, in
palette 29 (creatures_moss, shared with the chiggies): a round body furred in
moss, plum wing membranes on dark finger bones, big ears, yellow eyes and
two white fangs. Light from the top left; unflipped, a bat faces left.

- the small bat (graphic 109, 16 x 16, 14 frames): flying 0-3 (a wingbeat),
  turning 4 (seen from the front, wings half folded), hanging 5-9 (upside
  down from its claws at the top edge, wrapped in its wings, breathing, a
  blink in 9), hurt 10-11 and 12-13 (eyes shut, knocked one way, then the
  other).
- the medium bat (graphic 111, 32 x 32, 20 frames) and the large one
  (graphic 112, 32 x 32, shaggier, with a lichen crest): flying 0-9 (a slower
  wingbeat of ten frames), turning 10, hurt 11-12 and 13-14, hanging 15-19.

Run once by hand (/usr/bin/python3 tools/gfx/author_mossbat.py); it rewrites
only its own files, which are the sources from then on. The build does not
run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, run, write_graphic, write_palette  # noqa: E402

PALETTE = [
    (".", "#ff00ff"),
    ("K", "#18241a"),  # outline, the darkest moss
    ("D", "#2c4a2c"),  # moss shadow
    ("M", "#4a7a3a"),  # moss
    ("L", "#84b04a"),  # moss lit
    ("Y", "#cce070"),  # moss highlight, warm
    ("b", "#3a2834"),  # membrane shadow, finger bones
    ("m", "#6a4652"),  # membrane
    ("p", "#9c6e66"),  # membrane lit
    ("e", "#f0d040"),  # eye
    ("E", "#fff8c8"),  # eye glint, lichen pale
    ("w", "#f0ece0"),  # fangs
    ("r", "#b83a3a"),  # mouth
    ("s", "#2a3242"),  # cool underside
    ("g", "#7a8a98"),  # claws
    ("o", "#d08a40"),  # lichen orange
]


class Bat:
    def __init__(self, size, r, span, ear, shaggy):
        self.size, self.r, self.span, self.ear, self.shaggy = size, r, span, ear, shaggy


SMALL = Bat(16, 3.2, 15, 2, False)
MEDIUM = Bat(32, 5.6, 27, 3, False)
LARGE = Bat(32, 7.2, 31, 4, True)


def wings(g, bat, cx, cy, lift, fold=1.0):
    """Both wings from the shoulders; lift: the tips' height above the
    shoulders (negative: below), fold: 1 spread, smaller folded in."""
    half = bat.span / 2 * fold
    for side in (-1, 1):
        sx = cx + side * bat.r * 0.7
        sy = cy - bat.r * 0.3
        tip = (cx + side * half, cy - lift)
        elbow = (cx + side * half * 0.55, cy - lift * 0.6 - bat.r * 0.4)
        low = cy + bat.r * 0.6
        # the trailing edge, scalloped between the fingers
        edge = [
            (cx + side * half * 0.92, cy - lift * 0.7 + bat.r * 0.5),
            (cx + side * half * 0.7, cy - lift * 0.3 + bat.r * 0.3),
            (cx + side * half * 0.5, cy - lift * 0.2 + bat.r * 0.8),
            (cx + side * bat.r * 0.6, low),
        ]
        pts = [(sx, sy), elbow, tip] + edge
        g.poly(pts, "m")
        # the lit upper part of the membrane toward the light
        if side < 0 or lift < 0:
            g.poly([(sx, sy), elbow, tip, edge[1]], "p")
        # the arm and fingers
        g.line(round(sx), round(sy), round(elbow[0]), round(elbow[1]), "b")
        g.line(round(elbow[0]), round(elbow[1]), round(tip[0]), round(tip[1]), "b")
        for e in edge[:2]:
            g.line(round(elbow[0]), round(elbow[1]), round(e[0]), round(e[1]), "b")


def body(g, bat, cx, cy, eyes="open", facing=-1):
    r = bat.r
    g.disc(cx, cy, r, "M")
    g.disc(cx - r * 0.3, cy - r * 0.3, r * 0.62, "L")
    g.disc(cx - r * 0.45, cy - r * 0.5, max(r * 0.25, 0.8), "Y")
    g.disc(cx + r * 0.35, cy + r * 0.4, r * 0.5, "D")
    # ears
    for side in (-1, 1):
        ex = cx + side * r * 0.55
        top = cy - r - bat.ear
        g.poly([(ex - 1.2, cy - r * 0.6), (ex + side * 0.6, top), (ex + 1.4, cy - r * 0.6)], "D")
        g.put(round(ex + side * 0.3 - 0.5), round(top + 1.5), "m")
    if bat.shaggy:
        for dx, dy in ((-0.9, -0.4), (-0.2, -0.95), (0.6, -0.75), (0.95, 0.1)):
            g.put(round(cx + dx * (r + 0.6)), round(cy + dy * (r + 0.6)), "L")
        g.put(round(cx - 1), round(cy - r - 0.6), "o")
        g.put(round(cx), round(cy - r - 0.6), "E")
    # the face, toward its facing
    fx = cx + facing * r * 0.25
    ey = cy - r * 0.05
    gap = max(1.0, r * 0.38)
    for side in (-1, 1):
        x = round(fx + side * gap - 0.5)
        y = round(ey - 0.5)
        if eyes == "shut":
            g.put(x, y, "K")
            g.put(x + side, y, "K")
        else:
            g.put(x, y, "e")
            if bat.size > 16:
                g.put(x, y - 1, "e")
                g.put(x + (1 if side < 0 else 0) - 1 if side > 0 else x, y - 1, "E")
    my = round(ey + max(1.5, r * 0.42) - 0.5)
    mx = round(fx - 0.5)
    if eyes == "shut":
        g.hline(mx - 1, mx + 1, my, "r")
    else:
        g.put(mx, my, "r")
        g.put(mx - 1, my + 1, "w")
        g.put(mx + 1, my + 1, "w")


def flying(bat, phase):
    """phase 0..1 through the wingbeat."""
    g = Grid(bat.size, bat.size)
    c = bat.size / 2
    lift = math.cos(phase * 2 * math.pi) * bat.span * 0.3
    bob = -math.cos(phase * 2 * math.pi) * (1 if bat.size == 16 else 1.5)
    cy = c + 0.5 + bob * -0.5
    wings(g, bat, c, cy, lift)
    body(g, bat, c, cy)
    g.outline("K")
    return g


def turning(bat):
    g = Grid(bat.size, bat.size)
    c = bat.size / 2
    wings(g, bat, c, c + 0.5, bat.span * 0.15, fold=0.6)
    body(g, bat, c, c + 0.5, facing=0)
    g.outline("K")
    return g


def hurt(bat, which, step):
    g = Grid(bat.size, bat.size)
    c = bat.size / 2
    dx = (-1 if which == 0 else 1) * (1 + step)
    wings(g, bat, c + dx, c + 0.5, -bat.span * 0.1 if step else bat.span * 0.2, fold=0.8)
    body(g, bat, c + dx, c + 0.5, eyes="shut")
    g.outline("K")
    return g


def hanging(bat, k):
    """Upside down from its claws at the top edge, wrapped in its wings."""
    g = Grid(bat.size, bat.size)
    c = bat.size / 2
    breath = (0, 0.3, 0.6, 0.3, 0)[k] * (1 if bat.size == 16 else 1.6)
    r = bat.r
    top = 1.0
    cy = top + 2 + r * 1.5
    # the wrapped wings: a long membrane cocoon from the feet down
    g.ellipse(c, cy, r * 1.05 + breath, r * 1.55, "m")
    g.ellipse(c - r * 0.35, cy - r * 0.3, r * 0.45 + breath * 0.5, r * 1.1, "p")
    g.line(round(c + r * 0.55), round(cy - r * 1.2), round(c + r * 0.4), round(cy + r * 1.2), "b")
    # the head below, upside down: ears pointing down
    hy = cy + r * 1.4
    hr = r * 0.75
    g.disc(c, hy, hr, "M")
    g.disc(c - hr * 0.3, hy - hr * 0.1, hr * 0.55, "L")
    for side in (-1, 1):
        ex = c + side * hr * 0.6
        g.poly([(ex - 1, hy + hr * 0.4), (ex + side * 0.5, hy + hr + bat.ear), (ex + 1.2, hy + hr * 0.4)], "D")
    # eyes (blinking in the last frame)
    gap = max(1.0, hr * 0.45)
    for side in (-1, 1):
        x = round(c + side * gap - 0.5)
        y = round(hy - 0.5)
        g.put(x, y, "K" if k == 4 else "e")
    g.put(round(c - 0.5), round(hy - hr * 0.6), "r")
    # moss on the back, the feet gripping the ceiling
    g.disc(c + r * 0.3, cy - r * 0.5, r * 0.45, "D")
    for side in (-1, 1):
        fx = round(c + side * max(1, r * 0.35) - 0.5)
        g.vline(fx, 0, round(cy - r * 1.5), "g")
    g.outline("K")
    # the claws touch the top edge itself
    for side in (-1, 1):
        g.put(round(c + side * max(1, r * 0.35) - 0.5), 0, "g")
    return g


def sheet(bat, flaps):
    frames = [(f"fly {i}", flying(bat, i / flaps)) for i in range(flaps)]
    frames.append(("turn", turning(bat)))
    hurts = [(f"hurt {w} {s}", hurt(bat, w, s)) for w in (0, 1) for s in (0, 1)]
    hangs = [(f"hang {k}", hanging(bat, k)) for k in range(5)]
    if bat is SMALL:
        return frames + hangs + hurts
    return frames + hurts + hangs


def main():
    write_palette("creatures_moss", 29, "palMoss",
                  "Palette id 29: the moss creatures (the moss bats, the chiggies): moss greens K D M L Y,\n"
                  "plum membranes b m p, yellow eyes e E, white fangs w, a red mouth r, a cool underside s,\n"
                  "grey claws g and lichen orange o. Written by tools/gfx/author_mossbat.py.",
                  PALETTE)
    write_graphic("mossbat_small", 109, "16x16", "creatures_moss", sheet(SMALL, 4),
                  "The small moss bat: flying 0-3, turning 4, hanging 5-9, hurt 10-11 and 12-13.\n"
                  "Drawn by tools/gfx/author_mossbat.py.")
    write_graphic("mossbat_medium", 111, "32x32", "creatures_moss", sheet(MEDIUM, 10),
                  "The medium moss bat: flying 0-9, turning 10, hurt 11-12 and 13-14, hanging 15-19.\n"
                  "Drawn by tools/gfx/author_mossbat.py.")
    write_graphic("mossbat_large", 112, "32x32", "creatures_moss", sheet(LARGE, 10),
                  "The large moss bat, shaggier, with a lichen crest: flying 0-9, turning 10, hurt 11-12\n"
                  "and 13-14, hanging 15-19. Drawn by tools/gfx/author_mossbat.py.")


if __name__ == "__main__":
    run(main)
