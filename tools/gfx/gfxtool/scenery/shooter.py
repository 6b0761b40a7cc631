"""Pictures of the arcade shooter: the floor that rushes under the ship (a
rotating layer, seamless every way) and the sky over it (four frames of a
twinkling field, seamless every way)."""
import random

from .canvas import Picture, mix, quantise

SKY = (248, 64, 176)        # the backdrop the game sets behind everything
BORDER = (80, 40, 120)      # the letterbox colour


class Floor8:
    """A square picture of 8-bit tiles in one bank of 16 colours: every pixel
    is one of the colours (no clear pixels); the affine layout adds the bank."""

    bpp = 8

    def __init__(self, tiles, colours):
        self.w = self.h = tiles * 8
        self.colours = [quantise(c) for c in colours]
        self.px = bytearray(self.w * self.h)

    def put(self, x, y, c):
        self.px[(y % self.h) * self.w + (x % self.w)] = c

    def palette(self):
        return self.colours

    def resolve(self):
        return bytes(self.px)


def floor(fams):
    """Panels of deep violet, 32 pixels square, with seams of lilac light and
    a bright stud where four panels meet; every other panel is a shade
    darker, and a few carry a chevron, so that speed and turning read at any
    distance."""
    cols = [
        (56, 24, 96), (76, 40, 128), (68, 36, 116), (96, 56, 152),       # 0-3 panels, dark to light
        (112, 64, 168), (160, 104, 208), (216, 168, 240), (248, 232, 255),  # 4-7 seams and studs
        (40, 16, 72), (96, 48, 152), (136, 80, 192), (200, 112, 216),     # 8-11 shade, chevrons
        (232, 136, 224), (88, 56, 136), (32, 12, 60), (120, 88, 176),     # 12-15 glow, grit
    ]
    pic = Floor8(32, cols)
    for py in range(8):
        for px in range(8):
            base = 0 if (px + py) % 2 == 0 else 1
            x0, y0 = px * 32, py * 32
            for y in range(32):
                for x in range(32):
                    c = base
                    if x in (1, 2) or y in (1, 2):
                        c = 2 if base == 0 else 3
                    if x >= 29 or y >= 29:
                        c = 8
                    pic.put(x0 + x, y0 + y, c)
            # a chevron on a few panels, pointing ahead (up the picture)
            if (px * 3 + py * 5) % 7 == 0:
                for i in range(8):
                    for t in range(3):
                        pic.put(x0 + 8 + i, y0 + 18 - i + t, 9)
                        pic.put(x0 + 23 - i, y0 + 18 - i + t, 9)
                    pic.put(x0 + 8 + i, y0 + 18 - i, 10)
                    pic.put(x0 + 23 - i, y0 + 18 - i, 10)
            # a few rivets, the same on every panel so that tiles repeat
            for rx, ry in ((6, 6), (25, 6), (6, 25), (25, 25)):
                pic.put(x0 + rx, y0 + ry, 13 if base == 0 else 15)
    # the seams: a line of light on every 32nd column and row
    for i in range(256):
        for j in range(0, 256, 32):
            pic.put(j, i, 5)
            pic.put(i, j, 5)
            pic.put(j + 31, i, 4)
            pic.put(i, j + 31, 4)
    for y in range(0, 256, 32):
        for x in range(0, 256, 32):
            for dx, dy in ((0, 0), (-1, 0), (1, 0), (0, -1), (0, 1)):
                pic.put(x + dx, y + dy, 6)
            pic.put(x, y, 7)
    return pic


def sky(fams):
    """The sky over the floor: a 512 x 256 map of four frames, each a quarter
    of it ((0, 0), (256, 0), (0, 128), (256, 128)); all four draw the same
    field of pale streaks and stars on the clear backdrop and differ only in
    which stars are lit, so that the game may scroll across them freely."""
    pic = Picture(64, 32, 16, SKY)
    streak, streak2, deep, star, star2, moon, moon_lit = (
        mix(SKY, (255, 255, 255), 0.3), mix(SKY, (255, 230, 240), 0.55), mix(SKY, BORDER, 0.35),
        (255, 248, 232), mix(SKY, (255, 255, 255), 0.7), mix(SKY, BORDER, 0.55), mix(SKY, (255, 200, 240), 0.5))
    pic.set_bank(0, [streak, streak2, deep, star, star2, moon, moon_lit])
    ink = pic.ink
    rng = random.Random(81)
    bands = [(rng.randrange(256), rng.randrange(128), rng.randrange(40, 120), rng.choice((1, 1, 2)))
             for _ in range(14)]
    stars = [(rng.randrange(256), rng.randrange(128), rng.randrange(4)) for _ in range(40)]
    for fx, fy in ((0, 0), (256, 0), (0, 128), (256, 128)):
        frame = (fx // 256) + 2 * (fy // 128)
        v = pic.view(0, 256)
        for bx, by, length, thick in bands:
            for t in range(thick):
                for i in range(length):
                    x = (bx + i) % 256
                    c = streak2 if (t == 0 and length // 4 < i < 3 * length // 4) else streak
                    v.put(fx + x, fy + (by + t) % 128, ink(c))
            v.put(fx + (bx - 1) % 256, fy + by, ink(deep))
        # a low dark band of haze, and two far moons
        for mx, my, r in ((60, 40, 7), (190, 86, 4)):
            v.disc(fx + mx, fy + my, r, ink(moon))
            v.disc(fx + mx - r // 3, fy + my - r // 3, max(1, r // 2), ink(moon_lit))
        for sx, sy, phase in stars:
            lit = (phase + frame) % 4
            if lit == 0:
                v.put(fx + sx, fy + sy, ink(star))
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    v.put(fx + (sx + dx) % 256, fy + (sy + dy) % 128, ink(star2))
            elif lit != 2:
                v.put(fx + sx, fy + sy, ink(star2))
    return pic


RECIPES = {"shooter_floor": floor, "shooter_sky": sky}
