"""Pictures of the temple planet."""
import random

from .canvas import Picture, mix, wave_profile
from .kit import bands, cloud, hills


def totummy_outside(fams):
    """Outside the temple, one banded layer: drifting clouds in the sky
    (rows 0-54), the far jungle hills and the stepped temple (55-112), a mist
    bank (113-139), a sand shore line and the lake, whose ripples flow
    (140 down). The deep blue of the lake's bottom rows matches the top of
    the sky, where the layer wraps."""
    f = fams["totummy"]
    sky, ground, fol, water = f.ramp("sky"), f.ramp("ground"), f.ramp("foliage"), f.ramp("water")
    deep = mix(sky[0], water[1], 0.5)
    pic = Picture(64, 32, 16, deep)
    s1, s2, s3 = sky[1], sky[2], sky[3]
    cloud_c, cloud_shade = sky[4], mix(sky[3], sky[2], 0.4)
    hill_far, hill_near, temple, temple_lit = mix(fol[2], sky[2], 0.55), mix(fol[2], sky[1], 0.35), mix(ground[2], sky[2], 0.4), mix(ground[4], sky[3], 0.3)
    mist, sand, ripple = mix(sky[3], sky[4], 0.5), ground[4], water[3]
    pic.set_bank(0, [s1, s2, s3, cloud_c, cloud_shade, hill_far, hill_near, temple, temple_lit, mist, sand,
                     water[1], water[2], ripple])
    ink = pic.ink
    v = pic.view()
    bands(v, 0, 66, [0, ink(s1), ink(s2)])
    v.rect(0, 66, 512, 50, ink(s3))
    rng = random.Random(14)
    for i in range(6):
        cloud(v, i * 86 + rng.randrange(20), 30 + rng.randrange(0, 16), rng.randrange(12, 20), ink(cloud_c),
              ink(cloud_shade), rng)
    hills(v, wave_profile(512, 2, 92, [(3, 8), (6, 4)]), ink(hill_far), bottom=116)
    # The temple: a stepped pyramid with a shrine on top.
    tx, base = 300, 104
    for k in range(5):
        w = 60 - 10 * k
        v.rect(tx - w, base - 7 * (k + 1), 2 * w, 7, ink(temple))
        v.rect(tx - w, base - 7 * (k + 1), 2 * w, 1, ink(temple_lit))
    v.rect(tx - 8, base - 44, 16, 9, ink(temple))
    v.rect(tx - 3, base - 40, 6, 5, 0)
    v.rect(tx - 2, base - 35, 4, 35, ink(temple_lit))
    hills(v, wave_profile(512, 3, 104, [(4, 5), (9, 2)]), ink(hill_near), bottom=116)
    # Mist over the hills' feet, then the shore and the lake.
    v.rect(0, 108, 512, 28, ink(mist))
    for i in range(8):
        x = i * 64 + rng.randrange(20)
        v.ellipse(x, 110, rng.randrange(20, 34), 4, ink(mist))
    v.rect(0, 134, 512, 10, ink(sand))
    bands(v, 144, 256, [ink(water[2]), ink(water[1]), 0])
    for y in range(150, 250, 7):
        for x in range(rng.randrange(24), 512, 40 + rng.randrange(24)):
            v.rect(x, y, 6 + rng.randrange(10), 1, ink(ripple if y < 200 else water[2]))
    return pic


def totummy_inside(fams):
    """Inside the temple, two layers seamless every way. Upper half, the far
    wall: sandstone courses, carved glyph panels and torches. Lower half, the
    near layer: columns with capitals and hanging roots, open between."""
    f = fams["totummy"]
    ground, accent, fol = f.ramp("ground"), f.ramp("accent"), f.ramp("foliage")
    pic = Picture(64, 64, 32, mix(ground[0], (0, 0, 0), 0.3))
    wall, wall_lit, wall_dark = mix(ground[1], ground[0], 0.3), mix(ground[2], ground[1], 0.5), ground[0]
    glyph, glyph_lit, flame, flame_lit = accent[0], accent[1], mix(accent[2], (240, 200, 80), 0.6), (248, 232, 160)
    pic.set_bank(0, [wall, wall_lit, wall_dark, glyph, glyph_lit, flame, flame_lit])
    col, col_lit, col_dark, root = ground[2], ground[3], ground[1], fol[1]
    pic.set_bank(1, [col, col_lit, col_dark, root, fol[2]])
    ink = pic.ink
    far = pic.view(0, 256, wrap_y=True)
    far.rect(0, 0, 512, 256, ink(wall))
    for y in range(0, 256, 16):
        far.rect(0, y, 512, 1, ink(wall_dark))
        far.rect(0, y + 1, 512, 1, ink(wall_lit))
        for x in range((y // 16 % 2) * 24, 512, 48):
            far.rect(x, y, 1, 16, ink(wall_dark))
    for px in range(40, 512, 128):
        far.rect(px, 64, 48, 64, ink(wall_dark))
        far.rect(px + 2, 66, 44, 60, ink(glyph))
        for gy in range(72, 124, 16):
            for gx in range(px + 8, px + 40, 14):
                far.rect(gx, gy, 8, 2, ink(glyph_lit))
                far.rect(gx + 3, gy + 2, 2, 6, ink(glyph_lit))
                far.rect(gx, gy + 8, 8, 2, ink(glyph_lit))
        tx = px + 88
        far.rect(tx - 2, 180, 5, 14, ink(wall_dark))
        far.rect(tx - 5, 178, 11, 3, ink(wall_dark))
        far.ellipse(tx, 172, 4, 6, ink(flame))
        far.ellipse(tx, 174, 2, 3, ink(flame_lit))
    near = pic.view(256, 256, wrap_y=True)
    for cx in (100, 356):
        near.rect(cx, 0, 40, 256, ink(col))
        near.rect(cx, 0, 6, 256, ink(col_lit))
        near.rect(cx + 32, 0, 8, 256, ink(col_dark))
        for x in range(cx + 12, cx + 30, 8):
            near.rect(x, 0, 2, 256, ink(col_dark))
        for y in (40, 200):
            near.rect(cx - 8, y, 56, 12, ink(col_dark))
            near.rect(cx - 8, y + 4, 56, 4, ink(col))
    rng = random.Random(3)
    for i in range(6):
        x = 20 + i * 85 + rng.randrange(10)
        length = rng.randrange(40, 110)
        for y in range(length):
            near.put(x + (y // 10) % 2, y, ink(root))
            if y % 15 == 7:
                near.rect(x - 2, y, 2, 2, ink(fol[2]))
    return pic


RECIPES = {"totummy_outside": totummy_outside, "totummy_inside": totummy_inside}
