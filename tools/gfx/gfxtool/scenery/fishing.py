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
