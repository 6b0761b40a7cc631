"""Pictures of the opening's arrival at the outpost planet: the planet rising
under the fleet, and the outpost seen from afar in three layers
(the sky with the far peaks, the cloud sea with the hills under it, the near
grass and firs)."""
import math
import random

from .canvas import Picture, mix, wave_profile
from .kit import bands, conifer, hills, mountains, round_tree


def outpost_planet(fams):
    """The outpost planet's upper limb (512 x 512, the rest clear for the
    space behind): blue seas, green lands with the plateau's brown heart,
    white cloud bands, a pale rim of air and the evening side's shade at
    the right. Only the part the arrival's view crosses (x 120-480, y 0-250) is
    drawn in detail; below that the disc is one flat tone."""
    f, nav = fams["outpost"], fams["navigator"]
    sky, ground, foliage = f.ramp("sky"), f.ramp("ground"), f.ramp("foliage")
    night = nav.ramp("sky")[2]
    pic = Picture(64, 64, 16, (0, 0, 0))
    sea, sea_deep, sea_lit = sky[1], mix(sky[0], night, 0.3), sky[2]
    land, land_lit, land_dry = foliage[2], foliage[3], ground[3]
    cloud, cloud_shade = sky[4], sky[3]
    air, air_far = mix(sky[3], sky[4], 0.5), mix(sky[2], night, 0.35)
    shade_sea, shade_land = mix(sea_deep, night, 0.5), mix(foliage[1], night, 0.45)
    pic.set_bank(0, [sea, sea_deep, sea_lit, land, land_lit, land_dry, cloud, cloud_shade, air, air_far,
                     shade_sea, shade_land])
    ink = pic.ink
    v = pic.view()
    cx, cy, r = 300, 460, 300
    top_detail = 250
    rng = random.Random(55)
    # Continents: a few blobby shapes as sums of discs.
    lands = []
    for _ in range(7):
        lx, ly = rng.uniform(150, 470), rng.uniform(170, 250)
        lands.append([(lx + rng.uniform(-28, 28), ly + rng.uniform(-10, 10), rng.uniform(10, 22)) for _ in range(6)])
    clouds = [(rng.uniform(120, 480), rng.uniform(165, 250), rng.uniform(20, 60), rng.uniform(3, 6)) for _ in range(14)]

    def on_land(x, y):
        """0 sea, 1 land, 2 the dry heart of a land."""
        best = 0
        for blob in lands:
            for bx, by, br in blob:
                # Flattened towards the limb, as the sphere turns away.
                d = ((x - bx) / br) ** 2 + ((y - by) / (br * 0.55)) ** 2
                if d <= 0.2:
                    return 2
                if d <= 1:
                    best = 1
        return best

    for y in range(160, 512):
        dy = y - cy
        if abs(dy) > r:
            continue
        half = math.sqrt(r * r - dy * dy)
        x0, x1 = math.ceil(cx - half), math.floor(cx + half)
        if y >= top_detail:
            v.span(y, x0, x1 + 1, ink(sea))
            continue
        for x in range(x0, x1 + 1):
            d = math.hypot(x - cx, y - cy)
            edge = r - d
            lit_side = (x - cx) / r
            if edge < 2:
                c = air
            elif edge < 4:
                c = air_far
            elif (kind := on_land(x, y)):
                c = land_dry if kind == 2 and edge > 12 else (land_lit if edge < 10 else land)
            else:
                c = sea_lit if edge < 9 else sea
            for kx, ky, kw, kh in clouds:
                if abs(y - ky) < kh * (1 - ((x - kx) / kw) ** 2) if abs(x - kx) < kw else False:
                    c = cloud if y < ky else cloud_shade
            # The evening side: a terminator curving with the limb.
            if lit_side - 0.35 * (cy - y) / r > 0.3 and edge >= 4:
                c = shade_land if c in (land, land_lit, land_dry) else (shade_sea if c in (sea, sea_lit) else c)
            v.put(x, y, ink(c))
    # A thin halo of air above the limb.
    for y in range(150, top_detail):
        for x in range(100, 500):
            d = math.hypot(x - cx, y - cy)
            if r <= d < r + 2 and v.get(x, y) == 0:
                v.put(x, y, ink(air_far))
    return pic


def _outpost_tones(fams):
    f = fams["outpost"]
    return f.ramp("sky"), f.ramp("ground"), f.ramp("foliage"), f.ramp("rock")


def outpost_from_afar(fams):
    """The far layer of the observatory's establishing shot (512 x 512): the
    clear sky of the outpost from deep blue high up (where the falling ship
    is seen) to pale blue at the horizon with thin high clouds, the snowy
    peaks far off over row 240 and the shaded valleys far below them."""
    sky, ground, foliage, rock = _outpost_tones(fams)
    haze = sky[4]
    deep = mix(sky[0], (16, 24, 56), 0.4)
    pic = Picture(64, 64, 16, deep)
    s = [deep, sky[0], mix(sky[0], sky[1], 0.5), sky[1], mix(sky[1], sky[2], 0.5), sky[2], mix(sky[2], sky[3], 0.5)]
    far_lit, far_shade, snow = mix(rock[4], haze, 0.55), mix(rock[3], sky[2], 0.5), haze
    mist, mist_low = mix(sky[2], sky[3], 0.6), mix(sky[1], sky[2], 0.7)
    wisp, wisp_lit = mix(sky[2], haze, 0.35), mix(sky[3], haze, 0.5)
    pic.set_bank(0, s[1:] + [far_lit, far_shade, snow, mist, mist_low, sky[3], wisp, wisp_lit])
    ink = pic.ink
    v = pic.view()
    bands(v, 0, 60, [0])
    bands(v, 60, 216, [ink(c) for c in s[1:]])
    # High thin clouds: long streaks in pairs of lines, lit along the top.
    rng = random.Random(61)
    for _ in range(14):
        x, y = rng.randrange(v.w), rng.randrange(70, 200)
        length = rng.randrange(40, 110)
        v.span(y, x, x + length, ink(wisp_lit))
        v.span(y + 1, x + 6, x + length + 10, ink(wisp))
        if rng.random() < 0.5:
            v.span(y + 2, x + 18, x + length - 12, ink(wisp))
    bands(v, 216, 236, [ink(sky[3])])
    v.rect(0, 236, v.w, 40, ink(mist))
    mountains(v, 7, 240, 7, 64, 1.0, ink(far_lit), ink(far_shade), bottom=246, snow=ink(snow), snow_depth=14)
    tops = wave_profile(v.w, 9, 244, [(4, 3), (9, 2)])
    hills(v, tops, ink(mist), bottom=300)
    v.rect(0, 290, v.w, 222, ink(mist_low))
    for x in range(0, v.w):
        t = round(tops[x])
        v.column(x, t, t + 1, ink(mist_low))
    return pic


def outpost_from_afar_mid(fams):
    """The middle layer (256 x 256, seamless across): the cloud sea drifting
    round the observatory's summit (rows 66-139, the scene drifts them) and,
    from row 140 down, the green hills in front of it, which stay put."""
    sky, ground, foliage, rock = _outpost_tones(fams)
    haze = sky[4]
    pic = Picture(32, 32, 16, haze)
    cloud, cloud_shade, cloud_lit = sky[3], mix(sky[2], sky[3], 0.5), haze
    hill_far, hill_far_rim = mix(foliage[2], sky[3], 0.45), mix(foliage[3], sky[3], 0.4)
    hill, hill_rim, tree = foliage[2], foliage[3], foliage[1]
    pic.set_bank(0, [cloud, cloud_shade, cloud_lit, hill_far, hill_far_rim, hill, hill_rim, tree])
    ink = pic.ink
    v = pic.view()
    # The cloud sea: rolling tops over a flat body that reaches the hills.
    tops = wave_profile(v.w, 58, 74, [(3, 5), (7, 3), (13, 2)])
    for x in range(v.w):
        t = round(tops[x])
        v.column(x, t, 172, ink(cloud))
        v.column(x, t, t + 2, ink(cloud_lit))
    rng = random.Random(58)
    for i in range(7):
        x = i * v.w // 7 + rng.randrange(0, 20)
        y = rng.randrange(88, 130)
        w = rng.randrange(14, 30)
        v.ellipse(x, y, w, 3, ink(cloud_shade))
        v.ellipse(x - 2, y - 2, w - 4, 2, ink(cloud))
    # The hills: a far ridge in haze, a near one with firs.
    ridge = wave_profile(v.w, 59, 150, [(2, 5), (5, 3)])
    hills(v, ridge, ink(hill_far), ink(hill_far_rim), rim_width=1, bottom=256)
    v.rect(0, 141, v.w, 1, ink(cloud_shade))
    near = wave_profile(v.w, 60, 176, [(2, 7), (4, 3), (9, 1)])
    hills(v, near, ink(hill), ink(hill_rim), bottom=256)
    for x in range(6, v.w, 29):
        xx = x + rng.randrange(-5, 5)
        conifer(v, xx, round(near[xx % v.w]) + 3, rng.randrange(12, 20), ink(tree), ink(hill_rim))
    return pic


def outpost_from_afar_fg(fams):
    """The near layer (512 x 256): grass and firs close to the view at the
    bottom corners of the shot (rows 150-255, the width the shot shows), the
    rest clear."""
    sky, ground, foliage, rock = _outpost_tones(fams)
    pic = Picture(64, 32, 16, foliage[0])
    grass, grass_lit, grass_dark, tree, tree_lit, soil = (foliage[2], foliage[3], foliage[1], foliage[0],
                                                          foliage[1], ground[1])
    pic.set_bank(0, [grass, grass_lit, grass_dark, tree, tree_lit, soil, foliage[4]])
    ink = pic.ink
    v = pic.view()
    x0, x1 = 96, 416
    rng = random.Random(59)
    # A grassy rise at the bottom, higher at the left, dipping in the middle.
    for x in range(x0 - 8, x1 + 8):
        t = (x - x0) / (x1 - x0)
        top = 208 + 22 * (t - 0.45) ** 2 * 4 - 14 * math.exp(-((t - 0.05) / 0.12) ** 2) + 3 * math.sin(x / 11)
        top = round(top)
        v.column(x, top, 256, ink(grass))
        v.column(x, top, top + 2, ink(grass_lit))
        v.column(x, 248, 256, ink(grass_dark))
    for x in range(x0, x1, 9):
        top = next((y for y in range(150, 256) if v.get(x, y)), 256)
        h = rng.randrange(2, 5)
        v.line(x, top, x + rng.choice((-1, 1)), top - h, ink(foliage[4]))
    # Firs framing the corners.
    for x, base, height in ((102, 214, 62), (122, 218, 44), (400, 222, 58), (384, 226, 40)):
        conifer(v, x, base, height, ink(tree), ink(tree_lit))
    round_tree(v, 146, 220, 22, ink(tree), ink(tree_lit), ink(soil))
    return pic


RECIPES = {"outpost_planet": outpost_planet, "outpost_from_afar": outpost_from_afar,
           "outpost_from_afar_mid": outpost_from_afar_mid, "outpost_from_afar_fg": outpost_from_afar_fg}
