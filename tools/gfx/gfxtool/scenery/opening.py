"""The pictures of the new game's opening scenes, drawn from the world map's
space colours so that the opening and the map read as one sky:

- opening_speedlines (background 64): streaks of light racing past along
  the ships' flight, up and to the right, 256 x 256 and seamless both ways
  (the scene scrolls it fast in both directions);
- opening_alert (the alert picture, 64 x 64 tiles): its upper half the
  hero's cabin round the windscreen (the console, the struts, the alarm
  lamp), the windscreen clear so that the stars behind show; its lower
  half the red alert light, laid by the scene 146 px left of and 14 px
  below the upper half's windscreen, which it fills and nothing else;
- opening_alert_stars (background 4): the stars streaming past outside,
  streaks along (2, -1), which the scene moves 80 px right and 40 px up a
  frame, 256 x 256 and seamless;
- opening_space (background 54): deep space behind the chase and the
  arrival, 512 x 256, a violet nebula across it and stars of three sizes;
- opening_bearship (background 56): the pursuers' bear-headed cruiser
  climbing after the two ships, two frames of its engines as the two
  32 x 32-tile halves. The scene shows a 160 x 256 band of a half from its
  row 112 on, wrapping, with the half's (128, 128) at the pursuer's
  place: the cruiser is drawn in that band's terms (its anchor at band
  (128, 16)) and each band row r stored at the half's row (r + 112) % 256.
"""
import math
import random

from .canvas import Picture, mix


def opening_speedlines(fams):
    """Deep blue with streaks along the direction (2, -1): long faint ones,
    shorter bright ones with a white head, all wrapping round the picture."""
    f = fams["navigator"]
    sky, st = f.ramp("sky"), f.ramp("stars")
    pic = Picture(32, 32, 16, sky[1])
    tones = [sky[2], sky[3], sky[4], st[0], st[1], st[2], st[3]]
    pic.set_bank(0, tones)
    ink = pic.ink
    v = pic.view(0, 256, wrap_y=True)
    rng = random.Random(64)
    # A streak runs along x, y = y0 - x / 2; its tail is dim, its head bright.
    for k in range(70):
        x0, y0 = rng.randrange(256), rng.randrange(256)
        length = rng.choice((24, 32, 40, 56, 72, 96))
        bright = rng.random() < 0.35
        ramp = tones[3:] if bright else tones[:4]
        for i in range(length):
            t = i / length
            tone = ramp[min(len(ramp) - 1, int(t * len(ramp)))]
            x = x0 + i
            y = y0 - (i // 2)
            v.put(x, y, ink(tone))
        if bright:
            hx, hy = x0 + length, y0 - length // 2
            v.put(hx, hy, ink(st[3]))
    return pic


def _windscreen(x, y):
    """The windscreen in the upper half's pixels: a wide trapezoid, its top
    edge bowed."""
    if not 96 <= y < 200:
        return False
    top = 96 + 10 * ((x - 195) / 140) ** 2
    if y < top:
        return False
    t = (y - 96) / 104
    left, right = 64 - 22 * t, 326 + 22 * t
    return left <= x < right


LIGHT_SHIFT = (-146, 14)


def opening_alert(fams):
    f = fams["opening"]
    wall, red, con, lamp = f.ramp("ground"), f.ramp("accent"), f.ramp("console"), f.ramp("lamp")
    pic = Picture(64, 64, 48, f.ramp("sky")[0])
    pic.set_bank(0, wall + con + lamp + red[:2])
    pic.set_bank(2, red)
    ink = pic.ink
    up = pic.view(0, 256)
    # The cabin's walls: broad panels with seams and rivets every 64 px.
    for y in range(256):
        up.span(y, 0, 512, ink(wall[1]))
    for y in range(0, 256, 32):
        up.span(y, 0, 512, ink(wall[0]))
        up.span(y + 1, 0, 512, ink(wall[2]))
    for x in range(0, 512, 64):
        up.column(x, 0, 256, ink(wall[0]))
        up.column(x + 1, 0, 256, ink(wall[2]))
        for y in range(8, 256, 32):
            up.put(x + 6, y, ink(wall[3]))
            up.put(x + 58, y, ink(wall[3]))
    # The windscreen's frame, then the windscreen itself left clear.
    for y in range(84, 212):
        for x in range(40, 352):
            if not _windscreen(x, y) and any(_windscreen(x + dx, y + dy) for dx, dy in
                                             ((-8, 0), (8, 0), (0, -8), (0, 8), (-6, -6), (6, -6), (-6, 6), (6, 6))):
                up.put(x, y, ink(wall[3] if y < 150 else wall[2]))
    for y in range(84, 212):
        for x in range(40, 352):
            if _windscreen(x, y):
                up.put(x, y, 0)
    # The struts: three bars across the glass.
    for sx in (150, 240):
        for y in range(90, 204):
            for dx in range(5):
                if _windscreen(sx + dx, y) or _windscreen(sx + dx, y - 4):
                    up.put(sx + dx, y, ink(wall[4] if dx == 1 else wall[3] if dx < 4 else wall[2]))
    # The console below the windscreen: a sloped desk of lit keys and screens.
    up.poly([(20, 214), (380, 214), (420, 256), (-20, 256)], ink(wall[2]))
    up.span(214, 20, 380, ink(wall[5]))
    up.span(215, 20, 380, ink(wall[4]))
    for k, x in enumerate(range(40, 360, 40)):
        up.rect(x, 222, 26, 14, ink(con[0]))
        up.rect(x + 2, 224, 22, 10, ink(con[1] if k % 3 else con[2]))
        up.span(225, x + 3, x + 12, ink(con[3]))
        for j in range(3):
            up.rect(x + 4 + 8 * j, 242, 4, 3, ink(lamp[1] if (k + j) % 2 else red[1]))
    # The alarm lamp on the ceiling above the windscreen, lit red.
    up.rect(178, 74, 36, 4, ink(wall[0]))
    up.ellipse(196, 86, 14, 8, ink(red[1]), rows=(-8, 1))
    up.ellipse(196, 86, 9, 5, ink(red[0]), rows=(-5, 1))
    up.rect(182, 86, 29, 2, ink(wall[3]))
    # The lower half: the alert's light where the windscreen shows on screen,
    # brightest at the top, with two beams from the lamp.
    low = pic.view(256, 256)
    for y in range(96, 200):
        for x in range(40, 352):
            if not _windscreen(x, y):
                continue
            lx, ly = x + LIGHT_SHIFT[0], y + LIGHT_SHIFT[1]
            beam = abs((x - 196) - (y - 96) * 0.9) < 16 or abs((x - 196) + (y - 96) * 0.9) < 16
            t = (y - 96) / 104
            tone = red[3] if beam and t < 0.5 else red[2] if beam or t < 0.35 else red[1] if t < 0.75 else red[0]
            low.put(lx, ly, ink(tone))
    return pic


def opening_alert_stars(fams):
    """The stars outside as streaks along (2, -1), long enough that a jump
    of (80, -40) a frame reads as one stream."""
    f = fams["opening"]
    sky, st = f.ramp("sky"), f.ramp("stars")
    pic = Picture(32, 32, 16, sky[0])
    pic.set_bank(0, sky[1:] + st)
    ink = pic.ink
    v = pic.view(0, 256, wrap_y=True)
    rng = random.Random(4)
    for k in range(46):
        x0, y0 = rng.randrange(256), rng.randrange(256)
        length = rng.choice((60, 90, 120, 160))
        tones = st if rng.random() < 0.4 else [sky[2], sky[3], sky[4], st[0]]
        for i in range(0, length):
            tone = tones[min(len(tones) - 1, i * len(tones) // length)]
            v.put(x0 + i, y0 - i // 2, ink(tone))
    return pic


def opening_space(fams):
    f = fams["opening"]
    sky, st, neb = f.ramp("sky"), f.ramp("stars"), f.ramp("nebula")
    pic = Picture(64, 32, 16, sky[0])
    pic.set_bank(0, sky[1:3] + neb + st)
    ink = pic.ink
    v = pic.view(0, 256, wrap_y=True)
    # A nebula band across, in three tones, seamless across 512.
    for x in range(512):
        mid = 120 + 40 * math.sin(2 * math.pi * x / 512) + 12 * math.sin(2 * math.pi * 3 * x / 512 + 1)
        half = 34 + 10 * math.sin(2 * math.pi * 2 * x / 512 + 0.5)
        for tone, share in ((neb[0], 1.0), (neb[1], 0.66), (neb[2], 0.36), (neb[3], 0.14)):
            h = half * share
            for y in range(math.floor(mid - h), math.ceil(mid + h)):
                v.put(x, y, ink(tone))
    rng = random.Random(54)
    spots = ((2, 2), (5, 3), (3, 5), (6, 6))
    cells = rng.sample([(cx, cy) for cx in range(64) for cy in range(32)], 190)
    for k, (cx, cy) in enumerate(cells):
        sx, sy = rng.choice(spots)
        x, y = cx * 8 + sx, cy * 8 + sy
        if k < 140:
            v.put(x, y, ink(st[rng.choice((0, 0, 1))]))
        elif k < 184:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                v.put(x + dx, y + dy, ink(st[0]))
            v.put(x, y, ink(st[2]))
        else:
            for d in (1, 2):
                for dx, dy in ((d, 0), (-d, 0), (0, d), (0, -d)):
                    v.put(x + dx, y + dy, ink(st[1] if d == 1 else st[0]))
            v.put(x, y, ink(st[3]))
    return pic


def _bear_band(frame, f):
    """The cruiser in its 160 x 256 band as {(x, y): colour}."""
    hull, muz, trim, red, glow = f.ramp("bear"), f.ramp("muzzle"), f.ramp("trim"), f.ramp("accent"), f.ramp("glow")
    px = {}

    def disc(cx, cy, rx, ry, c):
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1:
                    px[(x, y)] = c

    # The engines at the back, below and left, glowing in two flickers.
    for ex, ey in ((22, 150), (50, 168)):
        disc(ex, ey, 14, 10, hull[1])
        disc(ex - 2, ey + 1, 9 + frame, 6 + frame, glow[1])
        disc(ex - 3, ey + 1, 5 + frame, 3 + frame, glow[3 - frame])
    # The ears, then the round hull, lit from the top left.
    for ex, ey in ((36, 34), (104, 26)):
        disc(ex, ey, 18, 18, hull[2])
        disc(ex - 2, ey - 2, 12, 12, hull[3])
        disc(ex, ey, 7, 7, hull[1])
    disc(72, 92, 66, 62, hull[2])
    disc(66, 84, 58, 52, hull[3])
    disc(60, 74, 42, 36, hull[4])
    disc(52, 62, 20, 14, hull[5])
    # Gold armour band and a row of windows.
    for x in range(10, 136):
        y = 118 + int(6 * math.sin((x - 10) / 126 * math.pi))
        if (x - 72) ** 2 / 66 ** 2 + (y - 92) ** 2 / 62 ** 2 <= 0.97:
            px[(x, y)] = trim[1]
            px[(x, y + 1)] = trim[0]
            if x % 12 == 0:
                px[(x, y + 7)] = trim[2]
                px[(x + 1, y + 7)] = trim[2]
    # The snout, turned towards the upper right, with its nose cannon.
    disc(118, 94, 28, 20, muz[0])
    disc(114, 90, 22, 15, muz[1])
    disc(108, 86, 10, 6, muz[2])
    disc(136, 84, 8, 6, hull[0])
    disc(136, 84, 3, 3, red[2 + frame])
    # The eyes, lit red.
    for ex, ey in ((86, 62), (118, 60)):
        disc(ex, ey, 9, 7, hull[0])
        disc(ex, ey, 7, 5, red[2])
        disc(ex - 2, ey - 2, 2, 2, red[4])
    # Outline: the darkest brown round every drawn pixel.
    edge = {}
    for (x, y) in px:
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            q = (x + dx, y + dy)
            if q not in px:
                edge[q] = hull[0]
    px.update(edge)
    return px


def opening_bearship(fams):
    f = fams["opening"]
    hull, muz, trim, red, glow = f.ramp("bear"), f.ramp("muzzle"), f.ramp("trim"), f.ramp("accent"), f.ramp("glow")
    pic = Picture(32, 64, 32, f.ramp("sky")[0])
    pic.set_bank(0, hull + muz + trim + red[2:])
    pic.set_bank(1, hull[:3] + glow + red[:2])
    for frame in (0, 1):
        band = _bear_band(frame, f)
        v = pic.view(256 * frame, 256)
        for (x, y), c in band.items():
            if 0 <= x < 160 and 0 <= y < 256:
                v.put(x, (y + 112) % 256, pic.ink(c))
    return pic


RECIPES = {"opening_space": opening_space, "opening_bearship": opening_bearship, "opening_speedlines": opening_speedlines, "opening_alert": opening_alert,
           "opening_alert_stars": opening_alert_stars}
