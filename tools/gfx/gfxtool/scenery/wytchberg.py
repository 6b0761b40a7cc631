"""Pictures of the witches' planet."""
import math
import random

from .canvas import Picture, mix, peak_profile, wave_profile
from .kit import conifer, hills, stars


def wytchberg(fams):
    """Wytchberg by night. Upper half, the banded layer: sky with the moon
    (rows 0-30, still), a far ridge (31-65), rolling hills with a few lit
    windows (66-172) and the near woods (173 down). Lower half, the layer
    behind: dim drifting clouds, added under the bands."""
    f = fams["wytchberg"]
    sky, ground, fol, accent = f.ramp("sky"), f.ramp("ground"), f.ramp("foliage"), f.ramp("accent")
    night = mix(sky[0], (0, 0, 0), 0.5)
    pic = Picture(64, 64, 32, night)
    moon, moon_shade, star = sky[5], mix(sky[4], sky[5], 0.4), sky[4]
    ridge, ridge_lit = mix(ground[1], sky[2], 0.5), mix(ground[2], sky[3], 0.5)
    hill, hill_lit, hill_dark = ground[1], ground[2], mix(ground[0], ground[1], 0.5)
    wood, wood_lit = fol[1], fol[2]
    window, roof = accent[2], ground[0]
    pic.set_bank(0, [moon, moon_shade, star, ridge, ridge_lit, hill, hill_lit, hill_dark, wood, wood_lit, window, roof,
                     accent[1], fol[0]])
    c1, c2 = mix(sky[1], night, 0.3), mix(sky[2], sky[1], 0.5)
    pic.set_bank(1, [c1, c2])
    ink = pic.ink
    v = pic.view(0, 256)
    stars(v, 4, 90, 0, 64, [ink(star)])
    v.disc(120, 14, 10, ink(moon))
    v.ellipse(124, 16, 5, 4, ink(moon_shade))
    # The far ridge fills its band down to the hills.
    hills(v, peak_profile(v.w, 7, 62, 6, 22, 2.2), ink(ridge), ink(ridge_lit), rim_width=1, bottom=70)
    v.rect(0, 62, v.w, 60, ink(ridge))
    hill_line = wave_profile(v.w, 8, 100, [(3, 12), (5, 6)])
    hills(v, hill_line, ink(hill), ink(hill_lit), rim_width=2)
    second = wave_profile(v.w, 9, 140, [(4, 10), (7, 4)])
    hills(v, second, ink(hill_dark), ink(hill), rim_width=2)
    rng = random.Random(12)
    # Cottages on the hills with lit windows.
    for x in (70, 210, 330, 460):
        base = round(hill_line[x]) + 6
        v.rect(x - 8, base - 12, 16, 12, ink(hill_dark))
        v.poly([(x - 11, base - 11), (x, base - 22), (x + 11, base - 11)], ink(roof))
        v.rect(x - 3, base - 8, 3, 3, ink(window))
        v.rect(x + 5, base - 22, 2, 6, ink(roof))
    # The near woods: a dense fir line, the band below it dark.
    woods = wave_profile(v.w, 10, 214, [(5, 4), (11, 2)])
    hills(v, woods, ink(wood), bottom=256)
    for x in range(0, v.w, 14):
        h = 20 + (x * 7) % 11
        conifer(v, x + rng.randrange(-3, 3), round(woods[x]) + 6, h, ink(wood), ink(wood_lit))
    v.rect(0, 238, v.w, 18, ink(fol[0]))
    clouds = pic.view(256, 256)
    for i in range(8):
        x, y = i * 64 + rng.randrange(20), 20 + rng.randrange(0, 90)
        w = rng.randrange(30, 60)
        clouds.ellipse(x, y, w, 7, ink(c1))
        clouds.ellipse(x + w // 4, y - 4, w // 2, 6, ink(c1))
        clouds.ellipse(x + w // 4, y - 5, w // 3, 3, ink(c2))
    return pic


def witchs_hut(fams):
    """Inside the witch's tower. Upper half, the far wall, seamless every
    way: planks, shelves of jars and bottles, a round window. Lower half,
    the front layer shown over the playfield: roof beams with hanging herbs
    and a chain near its top, clear below."""
    f = fams["wytchberg"]
    ground, accent, fol, sky, flesh = f.ramp("ground"), f.ramp("accent"), f.ramp("foliage"), f.ramp("sky"), f.ramp("flesh")
    pic = Picture(64, 64, 32, ground[0])
    plank, plank_lit, plank_dark = ground[1], mix(ground[1], ground[2], 0.5), mix(ground[0], ground[1], 0.4)
    shelf, shelf_lit = mix(ground[2], accent[0], 0.3), mix(ground[3], accent[1], 0.3)
    jar1, jar2, jar3, glint = mix(fol[3], sky[3], 0.3), mix(accent[1], flesh[2], 0.4), sky[3], sky[5]
    window, window_frame = sky[2], ground[2]
    pic.set_bank(0, [plank, plank_lit, plank_dark, shelf, shelf_lit, jar1, jar2, jar3, glint, window, window_frame])
    beam, beam_lit, herb, herb_lit, chain = (mix(ground[0], (0, 0, 0), 0.3), ground[1], fol[0], fol[1],
                                             mix(ground[1], sky[1], 0.3))
    pic.set_bank(1, [beam, beam_lit, herb, herb_lit, chain])
    ink = pic.ink
    wall = pic.view(0, 256, wrap_y=True)
    wall.rect(0, 0, 512, 256, ink(plank))
    for x in range(0, 512, 16):
        wall.rect(x, 0, 1, 256, ink(plank_dark))
        wall.rect(x + 1, 0, 1, 256, ink(plank_lit))
    for x in range(0, 512, 32):
        for y in range((x // 32 % 3) * 40, 256, 120):
            wall.rect(x + 7, y, 2, 2, ink(plank_dark))
    rng = random.Random(5)
    for sx in range(0, 512, 256):
        for y in (70, 190):
            x0 = sx + 20
            wall.rect(x0, y, 150, 5, ink(plank_dark))
            wall.rect(x0, y + 4, 150, 1, ink(shelf))
            x = x0 + 6
            while x < x0 + 140:
                kind = rng.randrange(3)
                colour = ink(rng.choice((jar1, jar2, jar3)))
                if kind == 0:
                    wall.rect(x, y - 14, 10, 14, colour)
                    wall.rect(x + 2, y - 17, 6, 3, ink(shelf))
                    wall.put(x + 2, y - 12, ink(glint))
                    x += 14
                elif kind == 1:
                    wall.disc(x + 6, y - 7, 6, colour)
                    wall.rect(x + 5, y - 18, 3, 6, colour)
                    wall.put(x + 3, y - 9, ink(glint))
                    x += 16
                else:
                    wall.rect(x, y - 8, 16, 8, ink(shelf))
                    wall.rect(x, y - 8, 16, 1, ink(shelf_lit))
                    x += 20
        wall.disc(sx + 210, 128, 22, ink(window_frame))
        wall.disc(sx + 210, 128, 18, ink(window))
        wall.rect(sx + 209, 110, 3, 37, ink(window_frame))
        wall.rect(sx + 192, 127, 37, 3, ink(window_frame))
    front = pic.view(256, 256)
    front.rect(0, 0, 512, 14, ink(beam))
    front.rect(0, 12, 512, 2, ink(beam_lit))
    for x in range(24, 512, 96):
        length = 20 + (x * 13) % 30
        front.column(x, 14, 14 + length, ink(chain))
        for k in range(6):
            front.line(x, 14 + length, x - 6 + 2 * k, 14 + length + 14 + (k % 2) * 3, ink(herb if k % 2 else herb_lit))
    for x in (140, 380):
        for y in range(14, 70, 4):
            front.rect(x, y, 2, 2, ink(chain))
        front.rect(x - 6, 70, 14, 10, ink(beam))
        front.rect(x - 4, 72, 10, 6, ink(herb_lit))
    return pic


def guts(fams):
    """Inside the giant worm: soft folds of pink flesh with veins, seamless
    every way."""
    f = fams["wytchberg"]
    flesh = f.ramp("flesh")
    pic = Picture(64, 32, 16, flesh[0])
    fold_dark, fold, fold_lit, vein, shine = flesh[1], flesh[2], flesh[3], mix(flesh[1], (80, 40, 110), 0.4), flesh[4]
    pic.set_bank(0, [fold_dark, fold, fold_lit, vein, shine])
    ink = pic.ink
    v = pic.view(0, 256, wrap_y=True)
    v.rect(0, 0, 512, 256, ink(fold_dark))
    for i, y0 in enumerate(range(0, 256, 32)):
        top = wave_profile(512, 50 + i, y0 + 4, [(4, 3), (2, 2)])
        bot = wave_profile(512, 70 + i, y0 + 24, [(3, 3), (5, 1)])
        v.fill_between(top, bot, ink(fold))
        v.fill_between(top, [t + 3 for t in top], ink(fold_lit))
        v.fill_between([b - 2 for b in bot], bot, ink(fold_dark))
    rng = random.Random(9)
    for _ in range(10):
        x, y = rng.randrange(512), rng.randrange(256)
        for k in range(40):
            v.put(x + k, y + round(4 * math.sin(k / 6)), ink(vein))
    for _ in range(20):
        x, y = rng.randrange(512), rng.randrange(256)
        if v.get(x, y) == ink(fold):
            v.rect(x, y, 2, 1, ink(shine))
    return pic


RECIPES = {"wytchberg": wytchberg, "witchs_hut": witchs_hut, "guts": guts}
