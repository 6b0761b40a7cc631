"""Pictures of the outpost planet."""
import random

from .canvas import Picture, mix, wave_profile
from .kit import bands, cloud, conifer, hills, mountains, round_tree, stars


def outpost(fams):
    """The plateau above the clouds, in three bands of one layer: far snowy
    peaks (rows 0-55), a sea of drifting clouds at the peaks' feet (56-142),
    near green hills with firs (143 down)."""
    f = fams["outpost"]
    sky, ground, foliage, rock = f.ramp("sky"), f.ramp("ground"), f.ramp("foliage"), f.ramp("rock")
    haze = sky[4]
    pic = Picture(64, 32, 32, sky[2])
    s_mid, s_low = mix(sky[2], sky[3], 0.5), sky[3]
    far_lit, far_shade = mix(rock[4], haze, 0.55), mix(rock[3], sky[2], 0.5)
    snow = haze
    mist, cloud_body, cloud_shade = mix(sky[3], haze, 0.35), haze, mix(sky[3], haze, 0.6)
    pic.set_bank(0, [s_mid, s_low, far_lit, far_shade, snow, mist, cloud_body, cloud_shade])
    hill_far, hill_far_rim = mix(foliage[2], sky[3], 0.45), mix(foliage[3], sky[3], 0.4)
    hill, hill_rim, tree, tree_lit = foliage[2], foliage[3], foliage[1], foliage[2]
    soil, soil_dark = ground[2], ground[1]
    pic.set_bank(1, [mist, cloud_body, hill_far, hill_far_rim, hill, hill_rim, tree, tree_lit, soil, soil_dark,
                     foliage[4]])
    ink = pic.ink
    v = pic.view()
    # Sky: flat bands getting paler toward the horizon.
    bands(v, 0, 12, [0])
    bands(v, 12, 56, [ink(s_mid), ink(s_low)])
    mountains(v, 3, 56, 7, 40, 1.3, ink(far_lit), ink(far_shade), bottom=52, snow=ink(snow), snow_depth=9)
    # The cloud sea: rolling cloud tops at the peaks' feet (the band edge at
    # row 56 runs through plain colour), a mist floor with clouds drifting over it.
    tops = wave_profile(v.w, 5, 46, [(4, 3), (9, 2)])
    hills(v, tops, ink(cloud_shade), bottom=60)
    v.rect(0, 60, v.w, v.h - 60, ink(mist))
    rng = random.Random(11)
    for i in range(9):
        x = (i * v.w) // 9 + rng.randrange(-12, 12)
        cloud(v, x, 84 + rng.randrange(-8, 20), rng.randrange(14, 30), ink(cloud_body), ink(cloud_shade), rng)
    for i in range(6):
        x = (i * v.w) // 6 + rng.randrange(20, 60)
        cloud(v, x, 128 + rng.randrange(-6, 8), rng.randrange(10, 20), ink(cloud_body), ink(cloud_shade), rng)
    # Near band: far hills in haze, then the grassy plateau with firs.
    far_hills = wave_profile(v.w, 8, 172, [(3, 8), (7, 4), (13, 2)])
    hills(v, far_hills, ink(hill_far), ink(hill_far_rim), rim_width=1)
    for x in range(0, v.w, 23):
        conifer(v, x + rng.randrange(-6, 6), round(far_hills[x % v.w]) + 4, rng.randrange(12, 18), ink(hill_far))
    near = wave_profile(v.w, 9, 206, [(2, 10), (5, 6), (11, 2)])
    hills(v, near, ink(hill), ink(hill_rim))
    for x in range(0, v.w, 37):
        xx = x + rng.randrange(-8, 8)
        if rng.random() < 0.5:
            conifer(v, xx, round(near[xx % v.w]) + 3, rng.randrange(20, 30), ink(tree), ink(tree_lit))
        else:
            round_tree(v, xx, round(near[xx % v.w]) + 3, rng.randrange(18, 26), ink(tree), ink(tree_lit), ink(soil_dark))
    ground_line = wave_profile(v.w, 10, 238, [(3, 3), (8, 2)])
    hills(v, ground_line, ink(soil), ink(hill_rim))
    v.rect(0, 250, v.w, 6, ink(soil_dark))
    return pic


RECIPES = {"outpost": outpost}


def observatory_far(fams):
    """The night sky over the outpost, seen through the observatory's windows:
    deep blue overhead, paler toward the horizon, stars, a ringed planet and
    the dark line of the far hills at the bottom."""
    f = fams["outpost"]
    sky, rock = f.ramp("sky"), f.ramp("rock")
    night = mix(sky[0], (8, 8, 24), 0.6)
    pic = Picture(64, 32, 16, night)
    bands_c = [mix(sky[0], night, 0.3), sky[0], mix(sky[0], sky[1], 0.5), sky[1]]
    star, star_dim = sky[4], sky[2]
    planet, planet_shade, ring = mix(f.ramp("accent")[2], sky[3], 0.3), mix(f.ramp("accent")[1], sky[1], 0.4), sky[3]
    hill, hill_near = mix(rock[1], sky[0], 0.4), rock[1]
    pic.set_bank(0, bands_c + [star, star_dim, planet, planet_shade, ring, hill, hill_near])
    ink = pic.ink
    v = pic.view()
    bands(v, 0, 60, [0])
    bands(v, 60, 220, [ink(c) for c in bands_c])
    stars(v, 21, 260, 0, 200, [ink(star_dim), ink(star_dim), ink(star)], big=ink(star))
    # A ringed planet low in the sky.
    v.disc(340, 92, 17, ink(planet))
    v.ellipse(346, 96, 12, 11, ink(planet_shade), rows=(0, 12))
    for dx in range(-30, 31):
        dy = round(dx * 0.18)
        if abs(dx) > 15 or dy + 92 > 92 + 3:
            v.put(340 + dx, 92 + dy, ink(ring))
            v.put(340 + dx, 93 + dy, ink(ring))
    hills(v, wave_profile(v.w, 31, 214, [(3, 8), (7, 3)]), ink(hill))
    hills(v, wave_profile(v.w, 32, 236, [(2, 6), (5, 4), (11, 2)]), ink(hill_near))
    return pic


def _observatory_near(fams, opened):
    """The observatory's inner wall: roof beams, tall arched windows onto the
    sky every 128 pixels and wood panelling below; before the observatory is
    opened the windows are shuttered."""
    f = fams["outpost"]
    ground, rock, accent = f.ramp("ground"), f.ramp("rock"), f.ramp("accent")
    wall_dark = mix(rock[1], ground[1], 0.5)
    pic = Picture(32, 64, 16, wall_dark)
    wall, wall_lit = mix(rock[2], ground[2], 0.4), mix(rock[3], ground[3], 0.4)
    beam, beam_lit, beam_dark = ground[1], ground[2], ground[0]
    panel, panel_lit = mix(ground[1], ground[2], 0.5), ground[3]
    frame, frame_lit = accent[0], accent[1]
    shutter, shutter_lit = mix(ground[1], rock[1], 0.3), mix(ground[2], rock[2], 0.3)
    pic.set_bank(0, [wall, wall_lit, beam, beam_lit, beam_dark, panel, panel_lit, frame, frame_lit, shutter,
                     shutter_lit, wall_dark])
    ink = pic.ink
    v = pic.view()
    v.rect(0, 0, v.w, v.h, ink(wall))
    # Stone courses of the wall.
    for y in range(0, v.h, 16):
        v.rect(0, y, v.w, 1, ink(wall_dark))
        for x in range((y // 16 % 2) * 16, v.w, 32):
            v.rect(x, y, 1, 16, ink(wall_dark))
            v.rect(x + 1, y + 1, 30, 1, ink(wall_lit))
    # Roof beams with braces.
    for y in (0, 56):
        v.rect(0, y, v.w, 12, ink(beam))
        v.rect(0, y, v.w, 2, ink(beam_lit))
        v.rect(0, y + 10, v.w, 2, ink(beam_dark))
    for x in range(0, v.w, 64):
        v.rect(x + 28, 12, 8, 44, ink(beam))
        v.rect(x + 28, 12, 2, 44, ink(beam_lit))
        v.rect(x + 34, 12, 2, 44, ink(beam_dark))
    # Windows: an arch and tall sides, open to the sky behind or shuttered.
    for cx in (64, 192):
        top, bottom, half = 120, 360, 28
        v.ellipse(cx, top + half, half + 4, half + 4, ink(frame), rows=(-half - 4, 1))
        v.rect(cx - half - 4, top + half, 2 * half + 9, bottom - top - half + 4, ink(frame))
        v.ellipse(cx, top + half, half + 3, half + 3, ink(frame_lit), rows=(-half - 3, -half + 1))
        hole = 0 if opened else ink(shutter)
        v.ellipse(cx, top + half, half, half, hole, rows=(-half, 1))
        v.rect(cx - half, top + half, 2 * half + 1, bottom - top - half, hole)
        if opened:
            v.rect(cx - 1, top, 3, bottom - top, ink(frame))
            v.rect(cx - half, top + 120, 2 * half + 1, 3, ink(frame))
        else:
            for y in range(top + 6, bottom, 10):
                v.rect(cx - half, y, 2 * half + 1, 2, ink(shutter_lit))
            v.rect(cx - 1, top, 3, bottom - top, ink(beam_dark))
    # Panelling and the floor's shadow.
    v.rect(0, 392, v.w, v.h - 392, ink(panel))
    v.rect(0, 392, v.w, 3, ink(panel_lit))
    for x in range(0, v.w, 32):
        v.rect(x, 404, 1, 92, ink(beam_dark))
        v.rect(x + 4, 410, 24, 1, ink(panel_lit))
    v.rect(0, 496, v.w, 16, ink(beam_dark))
    return pic


def observatory_near(fams):
    return _observatory_near(fams, True)


def observatory_near_before(fams):
    return _observatory_near(fams, False)


def subterrain(fams):
    """Caves under the outpost: a far wall of layered rock with glinting
    crystals (lower half, the far layer) and near rock columns with hanging
    and standing points (upper half, the near layer). Both tile every way."""
    f = fams["outpost"]
    rock, accent, sky = f.ramp("rock"), f.ramp("accent"), f.ramp("sky")
    deep = mix(rock[0], (0, 0, 0), 0.3)
    pic = Picture(64, 64, 32, deep)
    n_body, n_lit, n_dark, n_edge = rock[2], rock[3], rock[1], rock[4]
    glow = accent[1]
    far_a, far_b, far_c, crystal, crystal_lit = (mix(rock[1], sky[0], 0.3), mix(rock[1], rock[0], 0.5),
                                                 mix(rock[2], sky[1], 0.35), mix(sky[1], rock[2], 0.3), sky[3])
    pic.set_bank(0, [n_body, n_lit, n_dark, n_edge, glow])
    pic.set_bank(1, [far_a, far_b, far_c, crystal, crystal_lit])
    ink = pic.ink
    near, far = pic.view(0, 256, wrap_y=True), pic.view(256, 256, wrap_y=True)
    # Far wall: wavy strata bands, crystals here and there.
    far.rect(0, 0, far.w, 256, ink(far_a))
    for i, y0 in enumerate(range(0, 256, 64)):
        top = wave_profile(far.w, 40 + i, y0 + 20, [(2, 5), (5, 2)])
        bot = wave_profile(far.w, 60 + i, y0 + 44, [(3, 4), (4, 2)])
        far.fill_between(top, bot, ink(far_b if i % 2 else far_c))
    rng = random.Random(5)
    for _ in range(14):
        x, y = rng.randrange(far.w), rng.randrange(256)
        h = rng.randrange(6, 12)
        far.poly([(x, y - h), (x + 3, y), (x, y + 2), (x - 3, y)], ink(crystal))
        far.line(x, y - h + 2, x - 1, y - 1, ink(crystal_lit))
    # Near columns: rock pillars of varying width running top to bottom.
    left_of = []
    for i, cx in enumerate(range(40, near.w, 128)):
        left = wave_profile(256, 70 + i, 0, [(1, 10), (3, 5)])
        left_of.append(left)
        width = wave_profile(256, 80 + i, 36, [(2, 8), (5, 3)])
        for y in range(256):
            k = y // 4 * 4
            a = cx + round(left[k]) - round(width[k]) // 2
            b = a + round(width[k])
            near.span(y, a, b, ink(n_body))
            near.span(y, a, a + 3, ink(n_lit))
            near.span(y, b - 4, b, ink(n_dark))
    # Cracks down the columns.
    for i, cx in enumerate(range(40, near.w, 128)):
        for y0 in (30 + 50 * i % 100, 150 + 30 * i % 80):
            x = cx + round(left_of[i][y0 // 4 * 4])
            for k in range(26):
                near.put(x + (k // 5) % 3 - 1, y0 + k, ink(n_dark))
    for i in range(6):
        x, y = rng.randrange(near.w), rng.randrange(256)
        near.disc(x, y, 1, ink(glow))
    return pic


RECIPES.update({"observatory_far": observatory_far, "observatory_near": observatory_near,
                "observatory_near_before": observatory_near_before, "subterrain": subterrain})
