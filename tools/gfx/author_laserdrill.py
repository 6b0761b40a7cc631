#!/usr/bin/env python3
"""Draws the laser drill's sprites and colours (the body and the shaft's far
layer are drawn by code at build time, gfxtool/scenery/laserdrill.py):

- the legs (graphic 23, 64 x 64, 6 frames, palette drill_hull): the drill's
  right leg, hip at the upper left where it meets the body, knee high, the
  piston shin coming down to a clamp foot at the lower right; the game
  mirrors it for the left leg. The frames follow the walk's graphic frame:
  0 planted and drawn in, 1-4 the foot lifting and reaching, 5 planted and
  stretched out;
- the glow colours (graphic 22, palette-only, palette 130): three runs of
  16 colours read at fixed places: the far layer's colours fully lit by the
  laser, then the level's free bank at rest and fully lit;
- the animations of the walk (960), the mouth's charged loop and its closing
  on the hull's emitter (962, 964), and the warning sign without and with
  its arrow (1002, 1003).

Run once by hand (/usr/bin/python3 tools/gfx/author_laserdrill.py); it
rewrites only its own files, which are the sources from then on. The build
does not run it."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import ANIMS, Grid, anim_line, replace_block, run, write_graphic, write_palette  # noqa: E402

sys.path.insert(0, str(Path(__file__).resolve().parent / "gfxtool"))
from gfxtool.scenery.laserdrill import FAR_COLOURS, FAR_GLOW, TINT_COLOURS, TINT_GLOW  # noqa: E402


def beam(g, x0, y0, x1, y1, width, body, lit, dark):
    """A thick strut from (x0, y0) to (x1, y1): its body, a lit upper edge
    and a shaded lower one."""
    dx, dy = x1 - x0, y1 - y0
    length = max(1.0, (dx * dx + dy * dy) ** 0.5)
    nx, ny = -dy / length, dx / length
    h = width / 2
    pts = [(x0 + nx * h, y0 + ny * h), (x1 + nx * h, y1 + ny * h), (x1 - nx * h, y1 - ny * h),
           (x0 - nx * h, y0 - ny * h)]
    g.poly([(round(x), round(y)) for x, y in pts], body)
    g.line(round(x0 - nx * (h - 1)), round(y0 - ny * (h - 1)), round(x1 - nx * (h - 1)), round(y1 - ny * (h - 1)), lit)
    g.line(round(x0 + nx * (h - 1)), round(y0 + ny * (h - 1)), round(x1 + nx * (h - 1)), round(y1 + ny * (h - 1)), dark)


def leg(f):
    """The right leg in walk frame f (0..5)."""
    g = Grid(64, 64)
    lift = [0, 3, 6, 6, 3, 0][f]
    reach = [0, 1, 2, 3, 4, 5][f]
    hip = (6, 22)
    knee = (34 + reach * 2, 6 + reach)
    foot = (54, 56 - lift)
    beam(g, *hip, *knee, 9, "m", "l", "d")                     # the thigh
    g.rect(knee[0] - 2, knee[1], 7, foot[1] - knee[1] - 14, "d")  # the shin's housing
    g.vline(knee[0] - 2, knee[1] + 2, foot[1] - 16, "l")
    beam(g, knee[0] + 1, foot[1] - 16, foot[0], foot[1] - 4, 4, "l", "L", "m")  # the piston rod
    for y in range(knee[1] + 6, foot[1] - 16, 6):                # hazard stripes on the housing
        g.hline(knee[0] - 1, knee[0] + 3, y, "Y")
    g.round_rect(foot[0] - 8, foot[1] - 6, 14, 8, 2, "d")        # the clamp foot
    g.hline(foot[0] - 7, foot[0] + 4, foot[1] - 6, "l")
    for x in range(foot[0] - 7, foot[0] + 5, 3):
        g.put(x, foot[1] + 1, "K")
    g.disc(*knee, 5, "d")                                        # the knee joint
    g.disc(*knee, 3, "m")
    g.put(knee[0] - 1, knee[1] - 1, "L")
    g.disc(*hip, 6, "d")                                         # the hip joint, with its lamp
    g.disc(*hip, 3, "r")
    g.put(hip[0], hip[1], "R")
    g.put(hip[0] - 1, hip[1] - 1, "h")
    g.outline("K")
    return g


def hexes(colours):
    return [f"#{r:02x}{g:02x}{b:02x}" for r, g, b in colours]


LEGEND = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLM"


def glow_palette():
    runs = [[(0, 0, 0)] + FAR_GLOW, [(0, 0, 0)] + TINT_COLOURS, [(0, 0, 0)] + TINT_GLOW]
    colours = []
    for run_ in runs:
        run_ = (run_ + [run_[-1]] * 16)[:16]
        colours += hexes(run_)
    write_palette("visuals/laserdrill_glow", 130, "palLaserDrillGlow",
                  "The laser drill's shaft lit by the laser (tools/gfx/author_laserdrill.py): 0-15 the far\n"
                  "layer fully lit, 16-31 the level's free bank at rest, 32-47 that bank fully lit.",
                  [(LEGEND[i], c) for i, c in enumerate(colours)])
    assert len(FAR_COLOURS) <= 15


def anims():
    walk = [(0, 9), (1, 3), (2, 3), (3, 3), (4, 3), (5, 9), (4, 3), (3, 3), (2, 3), (1, 3)]
    return [
        "# The laser drill (tools/gfx/author_laserdrill.py)",
        anim_line(960, "loop", walk),
        anim_line(962, "loop", [(3, 4), (4, 4)]),
        anim_line(964, "once", [(4, 2), (3, 3), (2, 3), (1, 3), (0, 3)]),
        anim_line(1002, "loop", [(k, 2) for k in range(22)]),
        anim_line(1003, "loop", [(23 + k, 3) for k in range(6)]),
    ]


def main():
    write_graphic("laserdrill_legs", 23, "64x64", "drill_hull", [(f"walk {f}", leg(f).rows()) for f in range(6)],
                  "The laser drill's right leg (tools/gfx/author_laserdrill.py), mirrored for the left;\n"
                  "one frame a graphic frame of the walk.")
    glow_palette()
    replace_block(ANIMS, "# The laser drill (tools/gfx/author_laserdrill.py)", anims()[1:])


if __name__ == "__main__":
    run(main)
