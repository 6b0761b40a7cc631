#!/usr/bin/env python3
"""Draws the gun effects, the bark bubbles and the confetti into text pixel
grids under content/gfx/sprites in the effects' palettes (author_effects.py
writes them), and prints their animation lines (for anims.txt):

- gun effects: muzzle flash (also the jet flame, turned by a preset matrix),
  bullet impact and empty-gun puff (one 32 x 32 sheet), the smoke puff, the
  reload shine and the slash arc;
- the two bark bubbles and the four confetti flakes.

Effects are a few bright tones, the player's own shots cyan and white.

Run once by hand (/usr/bin/python3 tools/gfx/author_gunfx.py); the grids it
writes are the sources from then on and may be edited by hand. The build
does not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import AnimLines, Grid, disc_mask, edge_of, ellipse_mask, fill, poly_mask, rotate, run, write_graphic  # noqa: E402,F401
from author_effects import FX, PAPER, PLAYER, SHINE, puff_frame  # noqa: E402

ANIMS = AnimLines()
anim = ANIMS.add


# ---------------------------------------------------------------- gun effects

def flare(img, cx, cy, length, width, colours):
    """A flame-shaped flare from (cx, cy) to the right: colours from the
    edge inward."""
    for k, c in enumerate(colours):
        s = 1 - k / (len(colours) + 0.5)
        pts = [(cx - 1.5 * s, cy), (cx + length * 0.35 * s, cy - width * s), (cx + length * s, cy),
               (cx + length * 0.35 * s, cy + width * s)]
        fill(img, poly_mask(img.w, img.h, pts), c)


def gun_sheet():
    frames = []
    # 0-3 muzzle flash pointing right from the centre.
    shapes = [(15, 6.5), (13, 5.5), (9, 3.8), (5, 2.4)]
    for f, (length, width) in enumerate(shapes):
        img = Grid(32, 32, clear=0)
        cols = [FX["blue"], FX["cyan"], FX["ice"], FX["white"]][: 4 - (f // 2)]
        flare(img, 16, 16, length, width, cols)
        if f < 2:
            for a in (-0.9, 0.9):  # side sparks
                for k in range(2, 6 - f * 2):
                    img.put(16 + k * math.cos(a) * 1.3, 16 + k * math.sin(a) * 1.3, FX["ice"] if k < 4 else FX["cyan"])
        if f == 0:
            fill(img, disc_mask(32, 32, 16, 16, 3.2), FX["white"])
        frames.append((f"flash {f}", img))
    # 4-8 impact: a burst ring with rays.
    for f in range(5):
        img = Grid(32, 32, clear=0)
        r = [3.5, 6.0, 8.0, 9.5, 10.5][f]
        ring = disc_mask(32, 32, 16, 16, r) - disc_mask(32, 32, 16, 16, r - [3.5, 2.5, 1.8, 1.2, 1.0][f])
        fill(img, ring, [FX["white"], FX["ice"], FX["cyan"], FX["blue"], FX["navy"]][f])
        if f == 0:
            fill(img, disc_mask(32, 32, 16, 16, 2.2), FX["white"])
        for k in range(8):
            a = k * math.pi / 4 + (math.pi / 8 if f % 2 else 0)
            for d in range(int(r) + 1, int(r) + 4 - f // 2):
                img.put(16 + d * math.cos(a), 16 + d * math.sin(a), FX["white"] if f < 2 else FX["ice"])
        frames.append((f"impact {f}", img))
    # 9-11 empty gun: a dry click puff.
    for f in range(3):
        img = Grid(32, 32, clear=0)
        smoke = [FX["ink"], FX["smoke3"], FX["smoke2"], FX["smoke1"], FX["white"]]
        p = puff_frame(32, 32, 18 + f, 16 - f, 3.0 + f * 0.8, f / 2 * 0.8, smoke, f)
        img.stamp(p, 0, 0)
        if f == 0:
            img.put(17, 15, FX["cream"])
            img.put(19, 14, FX["yellow"])
        frames.append((f"empty {f}", img))
    write_graphic("gun_blasts.gfx", 159, "32x32", FX, frames,
                  "Gun blasts, centred on the muzzle: the flash pointing right (0-3; turned by a\n"
                  "matrix it is also the jet flame), a bullet's impact (4-8), the empty gun's\n"
                  "dry puff (9-11).")
    anim(669, "once", [(0, 1), (1, 1), (2, 1), (3, 1)], "muzzle flash and jet flame")
    anim(670, "once", [(4, 1), (5, 1), (6, 1), (7, 1), (8, 1)], "bullet impact")
    anim(673, "once", [(9, 2), (10, 2), (11, 2)], "empty-gun puff")


def gun_puff():
    smoke = [FX["ink"], FX["smoke3"], FX["smoke2"], FX["smoke1"], FX["white"]]
    frames = []
    for f in range(6):
        t = f / 5
        frames.append((f"puff {f}", puff_frame(8, 8, 4, 4.5, 1.8 + 1.4 * math.sqrt(t), t, smoke, f)))
    write_graphic("gun_puff.gfx", 168, "8x8", FX, frames, "A wisp of gun smoke, rising and thinning (6 frames).")
    anim(671, "once", [(0, 3), (1, 3), (2, 3), (3, 4), (4, 4), (5, 4)], "gun smoke puff")


def reload_shine():
    frames = []
    sizes = [0, 1, 2, 3, 3, 2, 1, 0]
    for f, s in enumerate(sizes):
        img = Grid(8, 8, clear=0)
        c = 3
        img.put(c, c, SHINE["white"])
        for k in range(1, s + 1):
            tone = SHINE["white"] if k == 1 else SHINE["cream"] if k == 2 else SHINE["gold"]
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                img.put(c + dx * k, c + dy * k, tone)
        if s >= 2:
            for dx, dy in ((1, 1), (-1, -1), (1, -1), (-1, 1)):
                img.put(c + dx, c + dy, SHINE["gold"] if s == 3 else SHINE["amber"])
        if s == 0 and f == 0:
            img.put(c + 1, c, SHINE["gold"])
        frames.append((f"glint {f}", img))
    write_graphic("reload_shine.gfx", 71, "8x8", SHINE, frames,
                  "The reload shine: a gold-white glint that opens and closes on the gun.")
    anim(672, "once", [(f, 0) for f in range(8)], "reload shine (every frame shown one update)")


def slash_sheet():
    """The blade's arc around the player. Each frame is placed by the slash
    offset table; the player's sprite (32 x 32) then sits at (-dx, -dy) of
    the picture, so the arc is drawn around the player's centre, in front of
    it (the picture is mirrored when the player faces left). Both slashes cut
    downward: the first from above the head, the second, lower and wider,
    from in front."""
    offsets = [(1, -23), (1, -23), (0, -23), (0, -23), (-6, -14), (-6, -5), (-8, 6),
               (-4, 6), (7, -12), (7, -12), (12, -11), (12, -11), (11, 22), (12, 22)]
    # Head angle (degrees, 0 = forward, -90 = up, 90 = down), tail length
    # (degrees behind the head) and whether the arc is fading out.
    frames_spec = [(-80, 25, False), (-50, 60, False), (-20, 85, False), (10, 100, False),
                   (40, 100, False), (65, 90, False), (80, 70, True), (88, 45, True),
                   (-45, 30, False), (-15, 70, False), (15, 95, False), (45, 100, False),
                   (72, 80, True), (88, 50, True)]
    frames = []
    for f in range(14):
        dx, dy = offsets[f]
        pcx, pcy = -dx + 16, -dy + 16
        head, tail, fade = frames_spec[f]
        r_out = 27 if f < 8 else 29
        img = Grid(64, 64, clear=0)
        for y in range(64):
            for x in range(64):
                ex, ey = x + 0.5 - pcx, y + 0.5 - pcy
                d = math.hypot(ex, ey)
                if d > r_out or d < 8:
                    continue
                a = math.degrees(math.atan2(ey, ex))
                behind = head - a                       # degrees behind the head
                if behind < -3 or behind > tail:
                    continue
                u = max(0.0, behind) / max(tail, 1)     # 0 at the head, 1 at the tail's end
                thick = (11 if not fade else 4) * (1 - u) ** 0.7 + 1
                inner = r_out - thick
                if d < inner:
                    continue
                depth = (d - inner) / thick             # 0 inner edge .. 1 outer edge
                if fade:
                    tone = PLAYER["sky"] if depth > 0.5 and u < 0.6 else PLAYER["blue"]
                elif u < 0.1 or (depth > 0.65 and u < 0.55):
                    tone = PLAYER["white"]
                elif u < 0.45 or depth > 0.8:
                    tone = PLAYER["sky"]
                elif u < 0.8:
                    tone = PLAYER["blue"]
                else:
                    tone = PLAYER["navy"]
                img.put(x, y, tone)
        frames.append((("first" if f < 8 else "second") + f" {f}", img))
    write_graphic("slash_arc.gfx", 9, "64x64", PLAYER, frames,
                  "The blade's arc: the first slash (0-7) and the second (8-13), each frame drawn\n"
                  "around the player where the slash offset table puts it.")


# ---------------------------------------------------------------- bark bubbles and confetti

def bubble_frame(scale, mark, style, lift=0):
    img = Grid(32, 32, clear=0)
    cx, cy = 16, 13
    rx, ry = 13 * scale, 9.5 * scale
    body = ellipse_mask(32, 32, cx, cy, rx, ry)
    tail = poly_mask(32, 32, [(cx - 5 * scale, cy + ry - 2), (cx + 1 * scale, cy + ry - 2),
                              (cx - 6 * scale, cy + ry + 6 * scale)])
    shape = body | tail
    edge = edge_of(shape)
    fill(img, shape, PLAYER["white"])
    for p in edge:
        img.put(p[0], p[1], PLAYER["outline"])
    # Shade on the lower right rim.
    for (x, y) in shape:
        if (x, y) not in edge and ((x - cx) / max(rx, 1)) + ((y - cy) / max(ry, 1)) > 1.0:
            img.put(x, y, PLAYER["metal"])
    if not mark or scale < 0.75:
        return img
    ink = PLAYER["blue"] if style == 0 else PLAYER["hair"]

    def line(pts):
        for (x1, y1), (x2, y2) in zip(pts, pts[1:]):
            for k in range(9):
                t = k / 8
                img.put(round(x1 + (x2 - x1) * t), round(y1 + (y2 - y1) * t) - lift, ink)

    if style == 0:
        # A jagged bark line and a bang.
        line([(8, 14), (10, 10), (12, 15), (14, 10), (16, 15), (18, 10)])
        for y in range(8, 14):
            img.put(22, y - lift, ink)
            img.put(23, y - lift, ink)
        img.put(22, 16 - lift, ink)
        img.put(23, 16 - lift, ink)
    else:
        # Two jagged lines, one over the other.
        for row in (10, 16):
            line([(8, row + 1), (11, row - 2), (14, row + 1), (17, row - 2), (20, row + 1), (23, row - 2)])
    return img


def bark_graphics():
    scales = [0.35, 0.75, 1.12, 1.0, 1.0, 1.0, 0.92, 0.65, 0.3]
    for gid, file, style, who in ((41, "bark_bubble_1.gfx", 0, "first"), (1017, "bark_bubble_2.gfx", 1, "second")):
        frames = [(f"pop {i}", bubble_frame(s, i >= 2, style, 1 if i == 4 else 0)) for i, s in enumerate(scales)]
        frames[4] = ("hold", frames[4][1])
        write_graphic(file, gid, "32x32", PLAYER, frames,
                      f"The {who} player's bark bubble (in that player's palette): pops up,\n"
                      "holds the bark (its mark jumps a pixel) and pops away (9 frames).")
    anim(1137, "once", [(0, 2), (1, 2), (2, 2), (3, 2), (4, 6), (5, 2), (6, 2), (7, 2), (8, 2)], "bark bubble")


def confetti_graphic():
    kinds = [("p1", "p2", (2.6, 4.2)), ("y1", "y2", (3.4, 3.4)), ("c1", "c2", (1.6, 5.2)), ("l1", "l2", (3.0, 3.8))]
    frames = []
    for k, (lit, dark, (hw, hh)) in enumerate(kinds):
        for f in range(8):
            img = Grid(16, 16, clear=0)
            a = 2 * math.pi * f / 8
            flip = math.cos(a)                 # the flake turning about its long axis
            tilt = 0.35 * math.sin(a) + k * 0.4
            w = max(0.5, abs(flip) * hw)
            pts = rotate([(-w, -hh), (w, -hh), (w, hh), (-w, hh)], tilt, 8, 8)
            mask = poly_mask(16, 16, pts)
            if not mask:
                mask = {(8, 8), (8, 7)}
            fill(img, mask, PAPER[lit] if flip >= 0 else PAPER[dark])
            frames.append((f"kind {k} turn {f}", img))
    write_graphic("confetti.gfx", 700, "16x16", PAPER, frames,
                  "Confetti: four flakes (pink strip, yellow square, cyan ribbon, lilac card)\n"
                  "turning over in 8 frames each (lit side, then shaded side).")
    anim(893, "loop", [(f, 3) for f in range(0, 8)], "confetti kind 0")
    anim(894, "loop", [(f, 2) for f in range(8, 16)], "confetti kind 1")
    anim(895, "loop", [(f, 4) for f in range(16, 24)], "confetti kind 2")
    anim(896, "loop", [(f, 3) for f in range(24, 32)], "confetti kind 3")


def main():
    gun_sheet()
    gun_puff()
    reload_shine()
    slash_sheet()
    bark_graphics()
    confetti_graphic()
    ANIMS.print()


if __name__ == "__main__":
    run(main)
