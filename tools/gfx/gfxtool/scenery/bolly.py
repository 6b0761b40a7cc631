"""Pictures of the bolly zone."""
import math
import random

from .canvas import Picture, mix


def bollybrain(fams):
    """The bolly nest's wall of brain-like folds, 256 pixels square and
    seamless (upper half), and the glowing spores that rise over it (lower
    half, added). The folds are drawn in colours 1-12 of a ring that the
    visual turns, so the stripes flow; those tiles prefer the turning bank."""
    f = fams["bolly"]
    ground, sky, accent = f.ramp("ground"), f.ramp("sky"), f.ramp("accent")
    pic = Picture(32, 64, 64, sky[1])
    ring = []
    for i in range(12):
        t = 1 - abs(i - 6) / 6
        lo, hi = mix(ground[1], sky[2], 0.3), ground[3]
        ring.append(mix(lo, hi, t))
    crevice, shine, deep = ground[0], ground[4], mix(ground[0], sky[1], 0.5)
    for k in range(3):
        pic.set_bank(k, ring + [crevice, shine, deep])
    spore, spore_lit, spore_dim = mix(accent[0], (0, 0, 0), 0.5), accent[1], mix(accent[0], (0, 0, 0), 0.75)
    pic.set_bank(3, [spore, spore_lit, spore_dim])
    ink = pic.ink
    wall = pic.view(0, 256, wrap_y=True)
    tau = 2 * math.pi
    # Meandering folds: one turn of the ring across the width, warped along y.
    for y in range(256):
        for x in range(256):
            s = (x / 256 + 0.16 * math.sin(tau * (2 * y / 256 + 0.12 * math.sin(tau * 3 * x / 256)))
                 + 0.06 * math.sin(tau * 5 * y / 256))
            level = math.floor(s * 12) % 12
            wall.put(x, y, ink(crevice) if (s * 12) % 12 < 0.55 else ink(ring[level]))
    pic.prefer_bank(2, 0, 0, 32, 32)
    spores = pic.view(256, 256, wrap_y=True)
    rng = random.Random(5)
    for _ in range(22):
        x, y = rng.randrange(256), rng.randrange(256)
        spores.disc(x, y, 2, ink(spore_dim))
        spores.disc(x, y, 1, ink(spore))
        spores.put(x, y, ink(spore_lit))
    for _ in range(30):
        spores.put(rng.randrange(256), rng.randrange(256), ink(spore))
    return pic


def cyan_island(fams):
    """Orange Island's still picture, 256 pixels wide and seamless across:
    a cyan sky with clouds, the sea with white foam lines, and orange islets
    with palms on the horizon."""
    f = fams["orangeisland"]
    sky, ground, water, accent = f.ramp("sky"), f.ramp("ground"), f.ramp("water"), f.ramp("accent")
    pic = Picture(32, 32, 16, sky[1])
    s2, s3, s4, cloud_c, cloud_shade = sky[2], sky[3], sky[4], (248, 248, 248), sky[4]
    sea, sea_deep, foam = water[2], water[1], water[4]
    isle, isle_lit, isle_dark, palm, palm_lit = ground[2], ground[4], ground[1], accent[0], accent[2]
    pic.set_bank(0, [s2, s3, s4, cloud_c, sea, sea_deep, foam, isle, isle_lit, isle_dark, palm, palm_lit, water[3]])
    ink = pic.ink
    from .kit import bands, cloud
    v = pic.view(0, 256)
    bands(v, 0, 112, [0, ink(s2), ink(s3), ink(s4)])
    rng = random.Random(19)
    for x, y, size in ((40, 40, 16), (150, 60, 12), (220, 30, 10)):
        cloud(v, x, y, size, ink(cloud_c), ink(cloud_shade), rng)
    bands(v, 112, 256, [ink(water[3]), ink(sea), ink(sea), ink(sea_deep), ink(sea_deep)])
    for y in range(118, 250, 9):
        for x in range((y * 7) % 40, 256, 48 + (y % 3) * 8):
            v.rect(x, y, 6 + (y % 5), 1, ink(foam))
    for cx, w, h in ((70, 34, 12), (190, 20, 8)):
        v.ellipse(cx, 112, w, h, ink(isle), rows=(-h, 1))
        v.ellipse(cx - w // 3, 112 - h // 2, w // 3, h // 3, ink(isle_lit))
        v.rect(cx - w, 112, 2 * w + 1, 2, ink(isle_dark))
        v.rect(cx - w - 3, 114, 2 * w + 7, 1, ink(foam))
        for px, lean in ((cx - 6, -1), (cx + 5, 1)):
            if w < 25 and lean > 0:
                continue
            for k in range(18):
                v.rect(px + lean * k // 6, 112 - h + 2 - k, 2, 1, ink(isle_dark))
            tx, ty = px + lean * 3, 112 - h - 16
            for dx, dy in ((-8, 4), (8, 4), (-5, -3), (6, -2), (0, -5)):
                v.line(tx, ty, tx + dx, ty + dy, ink(palm_lit))
                v.line(tx, ty + 1, tx + dx, ty + dy + 1, ink(palm))
    return pic


RECIPES = {"bollybrain": bollybrain, "cyan_island": cyan_island}
