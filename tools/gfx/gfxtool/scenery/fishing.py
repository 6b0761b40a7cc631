"""The fishing basin's sky and sea, behind the pier."""
import math
import random

from .canvas import mix
from .canvas import Picture
from .kit import cloud


def fishing_sky(fams):
    """The basin at dusk, 512 x 256, by the rows the water visual scrolls:
    rows 0-62 the high sky with thin clouds, 63-122 the low sky with fuller
    clouds, 123-128 the far shore (still), 129-137 the far sea with shimmer
    lines at 133 and 135, 138-145 the middle sea (shimmer at 142 and 144),
    146 down the near sea. The sea's swells repeat every 64 px so that its
    tiles repeat; clouds are few. No outlines; the far is paler and bluer."""
    f = fams["grid"]
    sky, accent, ground = f.ramp("sky"), f.ramp("accent"), f.ramp("ground")
    top = sky[1]
    pic = Picture(64, 32, 16, top)
    s1, s2, s3, s4 = mix(sky[1], sky[2], 0.5), sky[2], mix(sky[2], sky[3], 0.5), sky[3]
    s5 = mix(sky[3], accent[2], 0.25)
    cloud_lit, cloud_mid, cloud_shade = mix(sky[3], accent[2], 0.5), mix(sky[3], accent[2], 0.25), mix(sky[2], sky[3], 0.7)
    shore, shore_lit = mix(ground[2], sky[2], 0.6), mix(ground[3], sky[3], 0.6)
    sea_far, sea_mid, sea_near = mix(accent[0], sky[3], 0.45), mix(accent[0], ground[3], 0.35), mix(accent[0], ground[2], 0.45)
    glint = mix(accent[1], sky[3], 0.3)
    glint_hi = cloud_lit
    # The top colour again as an ink: the picture covers the whole layer, so
    # whatever the backdrop colour becomes never shows through.
    pic.set_bank(0, [top, s1, s2, s3, s4, s5, cloud_lit, cloud_mid, cloud_shade, shore, shore_lit, sea_far, sea_mid,
                     sea_near, glint])
    ink = pic.ink
    v = pic.view()
    # The sky: bands from the backdrop at the top down to the pale rim above
    # the shore.
    for y0, y1, c in ((0, 20, top), (20, 44, s1), (44, 72, s2), (72, 98, s3), (98, 114, s4), (114, 129, s5)):
        v.rect(0, y0, v.w, y1 - y0, ink(c))
    rng = random.Random(17)
    # High clouds: long thin streaks.
    for i in range(4):
        x, y, w = i * 128 + rng.randrange(40), 30 + rng.randrange(24), rng.randrange(40, 70)
        v.rect(x, y, w, 1, ink(cloud_mid))
        v.rect(x + 6, y - 1, w - 16, 1, ink(cloud_lit))
        v.rect(x + 10, y + 1, w - 14, 1, ink(cloud_shade))
    # Low clouds: a few puffy ones over the shore.
    for i in range(5):
        cx, cy, size = i * 102 + rng.randrange(50), 84 + rng.randrange(26), rng.randrange(7, 12)
        cloud(v, cx, cy, size, ink(cloud_mid), ink(cloud_shade), rng)
        # lit along its top edge
        for x in range(cx - 2 * size, cx + 2 * size + 1):
            for y in range(cy - 2 * size, cy + 1):
                if v.get(x, y) == ink(cloud_mid):
                    v.put(x, y, ink(cloud_lit))
                    break
    # The far shore: low hills and two headlands, flat at the waterline.
    for x in range(v.w):
        h = 3 + 1.5 * math.sin(2 * math.pi * x / 512 * 3) + 1.2 * math.sin(2 * math.pi * x / 512 * 7 + 1)
        for cx, r, tall in ((96, 40, 9), (352, 56, 12), (220, 18, 4)):
            d = min(abs(x - cx), v.w - abs(x - cx))
            if d < r:
                h += tall * (1 - d / r) ** 0.7
        h = max(1, round(h))
        v.rect(x, 129 - h, 1, h, ink(shore))
        if h > 3 and math.sin(2 * math.pi * x / 512 * 3) < 0.2:
            v.put(x, 129 - h, ink(shore_lit))
    # The sea, three bands, each nearer one darker and with bigger swells
    # that repeat every 64 px.
    v.rect(0, 129, v.w, 9, ink(sea_far))
    v.rect(0, 138, v.w, 8, ink(sea_mid))
    v.rect(0, 146, v.w, v.h - 146, ink(sea_near))
    for x in range(v.w):
        p = x % 64
        if p in (5, 6, 7, 30, 31, 47):
            v.put(x, 131, ink(glint))
        if p in (18, 19, 20, 21, 50, 51):
            v.put(x, 136, ink(glint))
        if p in range(8, 14) or p in range(40, 44):
            v.put(x, 140, ink(sea_far))
        if p in (24, 25, 26, 56, 57):
            v.put(x, 143, ink(glint))
    for band_y, step in ((150, 64), (164, 64), (182, 64), (206, 64), (236, 64)):
        for x in range(v.w):
            p = (x + band_y * 3) % step
            if p < 14:
                v.put(x, band_y + (1 if 4 <= p < 10 else 0), ink(sea_mid))
            if 5 <= p < 9:
                v.put(x, band_y - 1, ink(glint))
    # The shimmer lines the visual moves on their own.
    for y, c in ((133, glint_hi), (135, glint), (142, glint), (144, glint_hi)):
        for x in range(v.w):
            if (x % 32) in (2, 3, 4, 17, 18):
                v.put(x, y, ink(c))
    return pic


RECIPES = {"fishing_sky": fishing_sky}


# The basin's solid rock in 16 px cells (column ranges per row range, both
# ends included), after the fishing level's cells: the west shore, Yamo's
# rock east of the pier, the east wall and the floor.
BASIN_ROCK = [
    ((10, 13), (0, 7)), ((9, 13), (21, 25)), ((14, 63), (0, 5)), ((0, 63), (31, 31)),
    ((55, 63), (26, 31)), ((58, 63), (0, 10)), ((60, 63), (14, 18)), ((63, 63), (0, 31)),
]
PIER = (128, 336, 160)          # x from, x to, deck top
PIER_POSTS = (146, 226, 306)
SIGN = (143, 154, 181, 173)     # the progress sign: left, top, right, bottom
SURFACE = 224


def fishing_basin(fams):
    """The fishing basin's map, 512 x 1024, one bank: the planks of the pier
    on their posts, the rock of the west shore and of Yamo's seat with lit
    tops, and the water from the surface at 224 down to a rocky floor,
    darker with depth, crossed near the top by slanting shafts of light.
    Above the water the picture is clear: the sky behind shows."""
    f = fams["grid"]
    g, s, a = f.ramp("ground"), f.ramp("sky"), f.ramp("accent")
    pic = Picture(64, 128, 16, g[0])
    rock_dark, rock, rock_mid, rock_lit = g[0], g[1], g[2], g[3]
    wood_dark, wood, wood_lit = s[1], s[2], s[3]
    foam, surface = a[2], a[1]
    shallow, mid, deep, deepest = mix(a[0], g[3], 0.35), mix(a[0], g[2], 0.6), mix(a[0], g[1], 0.75), \
        mix(a[0], g[0], 0.85)
    shaft, weed = mix(a[0], a[1], 0.35), mix(a[0], g[2], 0.3)
    pic.set_bank(0, [rock_dark, rock, rock_mid, rock_lit, wood_dark, wood, wood_lit, foam, surface, shallow, mid,
                     deep, deepest, shaft, weed])
    ink = pic.ink
    v = pic.view()

    def solid(x, y):
        cx, cy = x // 16, y // 16
        return any(r0 <= cy <= r1 and c0 <= cx <= c1 for (r0, r1), (c0, c1) in BASIN_ROCK)

    # Water, banded by depth; each band's top edge sways every 32 px.
    bands = ((SURFACE, shallow), (400, mid), (600, deep), (800, deepest))
    for x in range(v.w):
        sway = (0, 1, 2, 2, 1, 0, -1, -1)[(x // 4) % 8]
        for i, (top, c) in enumerate(bands):
            bottom = bands[i + 1][0] + sway if i + 1 < len(bands) else v.h
            v.rect(x, top + (sway if i else 0), 1, bottom - top - (sway if i else 0), ink(c))
        v.put(x, SURFACE, ink(foam))
        v.put(x, SURFACE + 1, ink(surface if (x // 3) % 4 else foam))
        v.put(x, SURFACE + 2, ink(surface))
    # Shafts of light slanting down from the surface into the shallows.
    for x0 in range(40, v.w, 96):
        for y in range(SURFACE + 4, 392):
            x = x0 + (y - SURFACE) // 3
            for dx in range(2):
                v.put(x + dx, y, ink(shaft))
    # Rock: a blocky texture, dark seams, lit tops where air or water is above.
    for y in range(v.h):
        for x in range(v.w):
            if not solid(x, y):
                continue
            row = y // 12
            width = (16, 24, 20, 12)[row % 4]
            along = (x + 7 * row) % width
            seam = y % 12 == 11 or along == width - 1
            c = rock_dark if seam else rock_mid if y % 12 == 0 or along == 0 else rock
            if not solid(x, y - 1):
                c = rock_lit
            elif not solid(x, y - 2):
                c = rock_mid
            v.put(x, y, ink(c))
    # Yamo's seat: the rock's top rounded off at its corners.
    for x in range(336, 416):
        cut = max(0, 6 - min(x - 336, 415 - x))
        for y in range(144, 144 + cut):
            v.put(x, y, 0)
        if cut:
            v.put(x, 144 + cut, ink(rock_lit))
    # Weed on the floor's rocks.
    for x in (184, 200, 318, 330, 424, 440, 456):
        top = next(y for y in range(860, v.h) if solid(x, y))
        for i in range(18):
            v.put(x + (1 if (i // 3) % 2 else 0), top - 1 - i, ink(weed))
    # The pier: posts down into the water, then the planks on top.
    x0, x1, deck = PIER
    for px in PIER_POSTS:
        for y in range(deck + 6, SURFACE + 28):
            under = y > SURFACE + 2
            v.rect(px, y, 8, 1, ink(deep if under else wood))
            v.put(px, y, ink(mid if under else wood_lit))
            v.put(px + 7, y, ink(deepest if under else wood_dark))
        # a band round each post where the water laps at it
        v.rect(px - 1, SURFACE + 1, 10, 1, ink(foam))
    for x in range(x0, x1):
        gap = (x - x0) % 16 == 15
        v.put(x, deck, ink(wood_lit))
        v.rect(x, deck + 1, 1, 4, ink(wood_dark if gap else wood))
        v.put(x, deck + 5, ink(wood_dark))
    # The sign nailed to the pier's front: a pale board with a dark rim and
    # two nails, where the game writes how much of the basin has been caught.
    sx0, sy0, sx1, sy1 = SIGN
    v.rect(sx0, sy0, sx1 - sx0 + 1, sy1 - sy0 + 1, ink(wood_dark))
    v.rect(sx0 + 1, sy0 + 1, sx1 - sx0 - 1, sy1 - sy0 - 1, ink(foam))
    v.rect(sx0 + 1, sy1 - 1, sx1 - sx0 - 1, 1, ink(wood_lit))
    for nx in (sx0 + 2, sx1 - 2):
        v.put(nx, sy0 + 2, ink(wood_dark))
    return pic


RECIPES["fishing_basin"] = fishing_basin
