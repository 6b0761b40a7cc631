"""Pictures of the desert planet."""
import random

from .canvas import Picture, mix, wave_profile
from .kit import bands, cloud, hills


def zandunia(fams):
    """The desert. Upper half, the banded layer added over the sky: two cloud
    layers (rows 40-69 and 70-134), far mesas (135-158), a dune ridge
    (159-166) and the near dunes (167 down), on clear (black) ground so the
    sky behind adds nothing where the land is. Lower half, the still sky:
    lilac above, peach at the horizon, a large pale sun, black below row 150."""
    f = fams["zandunia"]
    sky, ground, stone, accent = f.ramp("sky"), f.ramp("ground"), f.ramp("stone"), f.ramp("accent")
    pic = Picture(64, 64, 32, (0, 0, 0))
    # Clouds and mesas are added to the sky behind them: dim colours that
    # brighten it, so the far land reads pale.
    cloud_c, cloud_shade = mix(sky[1], (0, 0, 0), 0.2), mix(sky[0], (0, 0, 0), 0.4)
    mesa, mesa_lit = mix(stone[1], (0, 0, 0), 0.55), mix(stone[2], (0, 0, 0), 0.5)
    ridge, ridge_lit = mix(ground[2], stone[2], 0.4), mix(ground[3], stone[3], 0.3)
    dune, dune_lit, dune_shade, dune_deep = ground[2], ground[3], ground[1], mix(ground[1], ground[0], 0.5)
    palm, palm_lit, oasis = mix(accent[0], ground[0], 0.5), accent[0], accent[1]
    pic.set_bank(0, [cloud_c, cloud_shade, mesa, mesa_lit, ridge, ridge_lit, dune, dune_lit, dune_shade, dune_deep,
                     palm, palm_lit, oasis])
    s0, s1, s2, s3, s4 = (mix(sky[0], (0, 0, 0), 0.35), sky[0], sky[1], sky[2], sky[3])
    sun, sun_glow = sky[4], mix(sky[3], sky[4], 0.5)
    pic.set_bank(1, [s0, s1, s2, s3, s4, sun, sun_glow])
    ink = pic.ink
    land = pic.view(0, 256)
    rng = random.Random(8)
    for i in range(5):
        cloud(land, i * 103 + rng.randrange(20), 62, rng.randrange(12, 18), ink(cloud_c), ink(cloud_shade), rng)
    for i in range(7):
        cloud(land, i * 73 + rng.randrange(30), 96 + rng.randrange(0, 28), rng.randrange(10, 22), ink(cloud_c),
              ink(cloud_shade), rng)
    # Mesas: flat-topped rocks, lit on the left.
    for i in range(5):
        x = i * 102 + rng.randrange(30)
        w, h = rng.randrange(30, 60), rng.randrange(10, 18)
        top = 158 - h
        land.poly([(x - 4, 159), (x + 3, top), (x + w - 3, top), (x + w + 4, 159)], ink(mesa))
        land.poly([(x - 4, 159), (x + 3, top), (x + 8, top), (x + 2, 159)], ink(mesa_lit))
    land.rect(0, 156, land.w, 3, ink(mesa))
    hills(land, wave_profile(land.w, 3, 163, [(5, 2), (11, 1)]), ink(ridge), ink(ridge_lit), rim_width=1)
    near = wave_profile(land.w, 4, 186, [(3, 9), (7, 4)])
    hills(land, near, ink(dune), ink(dune_lit), rim_width=3)
    second = wave_profile(land.w, 5, 214, [(4, 7), (9, 3)])
    hills(land, second, ink(dune_shade), ink(dune), rim_width=2)
    land.rect(0, 236, land.w, 20, ink(dune_deep))
    # An oasis with two palms.
    ox = 380
    oy = round(near[ox]) + 8
    land.ellipse(ox, oy, 18, 3, ink(oasis))
    for px, lean in ((ox - 12, -1), (ox + 10, 1)):
        base = round(near[px]) + 4
        for k in range(24):
            land.rect(px + lean * k // 6, base - k, 2, 1, ink(palm))
        top_x, top_y = px + lean * 4, base - 24
        for dx, dy in ((-9, 4), (9, 4), (-6, -3), (7, -2), (0, -5)):
            land.line(top_x, top_y, top_x + dx, top_y + dy, ink(palm_lit))
            land.line(top_x, top_y + 1, top_x + dx, top_y + dy + 1, ink(palm))
    sky_v = pic.view(256, 256)
    bands(sky_v, 0, 150, [ink(s0), ink(s1), ink(s2), ink(s3), ink(s4)])
    sky_v.disc(200, 112, 22, ink(sun_glow))
    sky_v.disc(200, 112, 17, ink(sun))
    bands(sky_v, 150, 168, [ink(s3), ink(s2)])
    return pic


def warehouse(fams):
    """Inside the warehouse: a back wall of red-brown stone blocks, high
    windows of light, tall shelves stacked with crates and sacks."""
    f = fams["zandunia"]
    stone, ground, sky, accent = f.ramp("stone"), f.ramp("ground"), f.ramp("sky"), f.ramp("accent")
    pic = Picture(64, 32, 32, stone[0])
    wall, wall_lit, wall_dark = stone[1], mix(stone[1], stone[2], 0.5), mix(stone[0], stone[1], 0.5)
    window, window_lit = mix(sky[3], sky[4], 0.3), sky[4]
    pic.set_bank(0, [wall, wall_lit, wall_dark, window, window_lit, stone[2]])
    shelf, shelf_lit, shelf_dark = mix(ground[1], stone[1], 0.5), mix(ground[2], stone[2], 0.5), mix(ground[0], stone[0], 0.5)
    crate, crate_lit, crate_dark = mix(ground[2], stone[1], 0.4), mix(ground[3], stone[2], 0.4), mix(ground[1], stone[1], 0.5)
    sack, sack_lit, tag = mix(ground[3], stone[2], 0.5), ground[4], accent[0]
    pic.set_bank(1, [shelf, shelf_lit, shelf_dark, crate, crate_lit, crate_dark, sack, sack_lit, tag, wall_dark, wall,
                     wall_lit])
    ink = pic.ink
    v = pic.view()
    v.rect(0, 0, v.w, v.h, ink(wall))
    for y in range(0, v.h, 24):
        v.rect(0, y, v.w, 1, ink(wall_dark))
        v.rect(0, y + 1, v.w, 1, ink(wall_lit))
        for x in range((y // 24 % 2) * 24, v.w, 48):
            v.rect(x, y, 1, 24, ink(wall_dark))
    for x in range(32, v.w, 128):
        v.rect(x, 24, 48, 40, ink(stone[2]))
        v.rect(x + 3, 27, 42, 34, ink(window))
        v.rect(x + 3, 27, 42, 6, ink(window_lit))
        v.rect(x + 23, 27, 2, 34, ink(stone[2]))
    rng = random.Random(2)
    for sx in range(0, v.w, 128):
        x0 = sx + 72
        for level, y in enumerate((120, 168, 216)):
            v.rect(x0, y, 104, 4, ink(shelf_dark))
            v.rect(x0, y + 3, 104, 1, ink(shelf))
            x = x0 + 4
            while x < x0 + 96:
                if rng.random() < 0.6:
                    w = 24 if rng.random() < 0.5 else 16
                    v.rect(x, y - w, w, w, ink(crate))
                    v.rect(x, y - w, w, 2, ink(crate_lit))
                    v.rect(x + w - 2, y - w, 2, w, ink(crate_dark))
                    v.line(x + 1, y - w + 2, x + w - 3, y - 1, ink(crate_dark))
                    x += w + 2
                else:
                    v.ellipse(x + 8, y - 7, 8, 7, ink(sack), rows=(-7, 1))
                    v.ellipse(x + 6, y - 9, 4, 3, ink(sack_lit))
                    v.rect(x + 7, y - 15, 2, 2, ink(tag))
                    x += 18
        for px in (x0, x0 + 100):
            v.rect(px, 100, 4, 156, ink(shelf_dark))
            v.rect(px, 100, 1, 156, ink(shelf))
    v.rect(0, 240, v.w, 16, ink(wall_dark))
    return pic


RECIPES = {"zandunia": zandunia, "warehouse": warehouse}
