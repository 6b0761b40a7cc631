#!/usr/bin/env python3
"""Draws the second form's parachute once into content/gfx/sprites/: the open
canopy in flight (graphic 21, 32 x 64, three swaying pictures) and the canopy
unfolding over the hanging figure (graphic 386, 64 x 64, eight pictures; the
figure is frame 30 of the form's rig). Edit the grids directly from then on.

The canopy is a dome of cream and teal gores, lit from the top left, with
thin lines running down to the straps. In flight it trails behind the form:
drawn for a form facing left, the lines meet at the picture's lower left,
where the form's hands are; the game mirrors it for the other way."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import GFX, Grid, run, write_graphic  # noqa: E402
from gfxtool import rig, sources  # noqa: E402

LEGEND = ".oPpqSsGgWCcTtBb"
O, C, CS, T, TS, LINE = 1, 10, 11, 12, 13, 8


def blank(w, h):
    return Grid(w, h, clear=0)


def line(g, x0, y0, x1, y1, v):
    n = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(n + 1):
        x = round(x0 + (x1 - x0) * i / n)
        y = round(y0 + (y1 - y0) * i / n)
        if 0 <= y < len(g) and 0 <= x < len(g[0]) and g[y][x] == 0:
            g[y][x] = v


def dome(g, cx, top, half_w, height, gores=5):
    """A canopy: the upper half of an ellipse with a scalloped lower edge, in
    gores of alternating cream and teal, shaded on the lower right. Returns
    the x of the gore seams on the lower edge (where the lines start) and the
    edge's row."""
    h = len(g)
    bottom = top + height
    for y in range(top, bottom + 1):
        t = (bottom - y) / max(height, 1)        # 1 at the top, 0 at the edge
        span = half_w * math.sqrt(max(0.0, 1 - t * t))
        for x in range(round(cx - span), round(cx + span) + 1):
            if not (0 <= x < len(g[0]) and 0 <= y < h):
                continue
            u = (x - (cx - half_w)) / (2 * half_w)   # 0..1 across
            gore = min(int(u * gores), gores - 1)
            light = (x - cx) / max(half_w, 1) - (bottom - y) / max(height, 1) * 0.6 < 0.25
            if gore % 2 == 0:
                g[y][x] = C if light else CS
            else:
                g[y][x] = T if light else TS
    # scallops: the lower edge rises between the seams
    seams = [round(cx - half_w + 2 * half_w * k / gores) for k in range(gores + 1)]
    for a, b in zip(seams, seams[1:]):
        mid = (a + b) / 2
        for x in range(a + 1, b):
            if abs(x - mid) < (b - a) / 4 and 0 <= bottom < h and 0 <= x < len(g[0]):
                g[bottom][x] = 0
    outline(g)
    return seams, bottom


def outline(g):
    g.outline(O, over=(C, CS, T, TS))


def canopy_frame(sway):
    """The canopy in flight, trailing: dome up top, lines to the lower left."""
    g = blank(32, 64)
    seams, bottom = dome(g, 17 + sway, 3, 12, 17)
    hand = (2, 59)
    for x in (seams[0], seams[2], seams[3], seams[5]):
        line(g, x, bottom, hand[0] + (1 if x > 17 else 0), hand[1], LINE)
    return g


def figure_frame():
    pals = {p.stem: sources.read_palette(p) for p in (GFX / "palettes").glob("*.pal")}
    sheet = rig.read_rig(GFX / "player/second_form.rig", pals).graphic
    px = sheet.frames[30]
    return [px[y * 32:(y + 1) * 32] for y in range(32)]


def opening_frame(k, fig):
    g = blank(64, 64)
    # the figure as the game draws it: its 32 x 32 picture at (16, 33)
    for y in range(31):
        for x in range(32):
            if fig[y][x]:
                g[33 + y][16 + x] = fig[y][x]
    hands = (32, 39)
    # the canopy grows out of the pack: a bundle, a streak, then the dome
    # filling out wider and lower, overshooting and settling
    shapes = [None, None, (4, 10, 18), (7, 8, 16), (11, 6, 14), (16, 5, 11), (14, 3, 13), (13, 3, 14)]
    if k == 0:
        for y in range(30, 35):
            for x in range(29, 35):
                g[y][x] = C if (x + y) % 3 else CS
        outline(g)
    elif k == 1:
        for y in range(14, 33):
            w = 1 if y > 24 else 2
            for x in range(32 - w, 32 + w + 1):
                g[y][x] = C if x <= 32 else CS
        g[14][31] = T
        outline(g)
    else:
        half_w, top, height = shapes[k]
        sub = blank(64, 64)
        seams, bottom = dome(sub, 32, top, half_w, height, gores=5 if half_w > 6 else 3)
        for y in range(64):
            for x in range(64):
                if sub[y][x]:
                    g[y][x] = sub[y][x]
        for x in (seams[0], seams[len(seams) // 2], seams[-1]):
            line(g, x, bottom, hands[0] + (1 if x > 32 else -1), hands[1], LINE)
    return g


def write(name, gid, w, h, frames, comment):
    write_graphic(name, gid, f"{w}x{h}", "second_form", frames, comment, legend=LEGEND)


def main():
    write("parachute_canopy", 21, 32, 64,
          [("sway_left", canopy_frame(-1)), ("still", canopy_frame(0)), ("sway_right", canopy_frame(1))],
          "The second form's open parachute in flight, trailing behind it (drawn for\n"
          "a form facing left); also the discarded parachute drifting away.")
    fig = figure_frame()
    write("parachute_opening", 386, 64, 64,
          [(f"open{k}", opening_frame(k, fig)) for k in range(8)],
          "The second form's parachute unfolding over it: the pack pops, a streak,\n"
          "then the dome fills out, overshoots and settles.")


if __name__ == "__main__":
    run(main)
