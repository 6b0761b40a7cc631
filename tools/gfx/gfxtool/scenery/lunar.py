"""Pictures of the prison moon and its mines, and the card that opens each
prison day."""
import random

from .canvas import Picture, mix, wave_profile
from .kit import hills, mountains, stars


def lunar_outside(fams):
    """The moon outside the prison, in fixed bands of one layer: still stars
    (rows 0-26), a drifting band of dust with a distant planet (27-46), three
    ridges each standing on the one behind it (47-62, 63-94, 95-109) and the
    cratered plain (110 down)."""
    f = fams["lunar"]
    sky, ground, accent, lamp = f.ramp("sky"), f.ramp("ground"), f.ramp("accent"), f.ramp("lamp")
    pic = Picture(64, 32, 48, sky[0])
    star, star_dim, dust, dust2, planet, planet_lit = sky[4], sky[3], mix(sky[2], sky[3], 0.5), sky[2], mix(accent[0], sky[2], 0.4), mix(accent[1], sky[3], 0.4)
    s1, s2 = sky[1], mix(sky[1], sky[2], 0.5)
    pic.set_bank(0, [star, star_dim, dust, dust2, planet, planet_lit, s1, s2])
    r1, r1l, r2, r2l, r3, r3l = (mix(ground[2], sky[2], 0.6), mix(ground[3], sky[3], 0.55), mix(ground[2], sky[2], 0.35),
                                 mix(ground[3], sky[3], 0.3), mix(ground[1], sky[1], 0.2), mix(ground[3], sky[2], 0.2))
    pic.set_bank(1, [s2, r1, r1l, r2, r2l, r3, r3l])
    plain, plain_lit, crater, crater_lit, glow = ground[2], ground[3], ground[1], ground[4], lamp[2]
    pic.set_bank(2, [r3, plain, plain_lit, crater, crater_lit, glow, lamp[1], accent[1]])
    ink = pic.ink
    v = pic.view()
    stars(v, 1, 70, 0, 26, [ink(star_dim), ink(star)])
    v.rect(0, 26, 512, 22, ink(s1))
    rng = random.Random(3)
    for i in range(6):
        x = i * 85 + rng.randrange(30)
        v.ellipse(x, 36, rng.randrange(26, 44), 3, ink(dust2))
        v.ellipse(x + 6, 35, rng.randrange(12, 20), 2, ink(dust))
    v.disc(260, 36, 8, ink(planet))
    v.ellipse(257, 33, 4, 3, ink(planet_lit))
    v.rect(0, 46, 512, 18, ink(s2))
    mountains(v, 2, 63, 9, 14, 1.6, ink(r1l), ink(r1), bottom=64)
    v.rect(0, 62, 512, 34, ink(r1))
    mountains(v, 3, 95, 6, 26, 1.4, ink(r2l), ink(r2), bottom=96)
    v.rect(0, 94, 512, 16, ink(r2))
    hills(v, wave_profile(512, 4, 104, [(3, 3), (8, 2)]), ink(r3), ink(r3l), rim_width=1, bottom=112)
    v.rect(0, 108, 512, 148, ink(r3))
    plain_line = wave_profile(512, 5, 122, [(2, 4), (5, 2)])
    hills(v, plain_line, ink(plain), ink(plain_lit), rim_width=2)
    for _ in range(16):
        x, y = rng.randrange(512), rng.randrange(135, 176)
        r = rng.randrange(5, 14)
        v.ellipse(x, y, r, max(2, r // 3), ink(crater))
        v.ellipse(x, y + 1, r - 2, max(1, r // 3 - 1), ink(plain_lit), rows=(0, r))
    # The prison's distant lights on the plain.
    for x in (90, 94, 98, 350, 354):
        v.rect(x, 128, 2, 2, ink(glow))
    v.rect(0, 180, 512, 76, ink(crater))
    return pic


def lunar_mine(fams):
    """The mines, two layers seamless every way. Upper half, the far wall:
    grey strata with veins of cyan crystal. Lower half, the near layer:
    timber posts and cross beams with lamps, open between."""
    f = fams["lunar"]
    ground, accent, lamp, sky = f.ramp("ground"), f.ramp("accent"), f.ramp("lamp"), f.ramp("sky")
    pic = Picture(64, 64, 16, mix(ground[0], sky[0], 0.5))
    wall, wall2, crystal, crystal_lit = ground[1], mix(ground[1], ground[2], 0.4), accent[1], accent[2]
    # Timber seen in the lamp light, muted so that it never reads as a ledge.
    post, post_lit, post_dark, bulb = (mix(lamp[0], ground[1], 0.45), mix(lamp[1], ground[2], 0.5),
                                       mix(lamp[0], ground[0], 0.6), lamp[2])
    pic.set_bank(0, [wall, wall2, crystal, crystal_lit, post, post_lit, post_dark, bulb, ground[2]])
    ink = pic.ink
    far = pic.view(0, 256, wrap_y=True)
    far.rect(0, 0, 512, 256, ink(wall))
    for i, y0 in enumerate(range(0, 256, 64)):
        far.fill_between(wave_profile(512, 30 + i, y0 + 20, [(2, 5), (5, 2)]),
                         wave_profile(512, 40 + i, y0 + 40, [(3, 4)]), ink(wall2))
    rng = random.Random(6)
    for _ in range(12):
        x, y = rng.randrange(512), rng.randrange(256)
        for k in range(5):
            h = rng.randrange(4, 10)
            cx = x + k * 4 - 8
            far.poly([(cx - 2, y), (cx, y - h), (cx + 2, y)], ink(crystal if k % 2 else crystal_lit))
    near = pic.view(256, 256, wrap_y=True)
    for x in range(0, 512, 128):
        near.rect(x + 20, 0, 10, 256, ink(post))
        near.rect(x + 20, 0, 3, 256, ink(post_lit))
        near.rect(x + 28, 0, 2, 256, ink(post_dark))
        for y in (30, 158):
            near.rect(x + 10, y, 108, 8, ink(post_dark))
            near.rect(x + 10, y + 6, 108, 2, ink(post))
            near.line(x + 30, y + 8, x + 48, y + 26, ink(post_dark))
        near.column(x + 80, 38, 52, ink(ground[2]))
        near.disc(x + 80, 55, 3, ink(bulb))
    return pic


def prison_day(fams):
    """The card of a prison day, 256 x 256 and seamless both ways (the screen
    shows it from (-40, -10), so its left and top edges show on both sides):
    the cell wall of riveted steel plates, a dark plaque with a lamp-lit rim
    behind the day's label (screen (159, 79): picture (119, 69)), a caged
    lamp over it and the days scratched into the wall as tallies. Colours 1
    and 2 are the label's ink and shadow (the scene hands the first sixteen
    colours to the label)."""
    f = fams["lunar"]
    ground, accent, lamp, sky = f.ramp("ground"), f.ramp("accent"), f.ramp("lamp"), f.ramp("sky")
    plate, plate_lit, seam = mix(ground[1], sky[2], 0.25), mix(ground[2], sky[2], 0.2), mix(ground[0], sky[0], 0.4)
    rivet, scratch = mix(ground[2], sky[3], 0.2), mix(ground[3], sky[3], 0.3)
    plaque, plaque_lit = sky[1], sky[2]
    ink_text, shadow = mix(lamp[2], (255, 255, 255), 0.55), sky[0]
    pic = Picture(32, 32, 16, seam)
    pic.set_bank(0, [ink_text, shadow, plate, plate_lit, seam, rivet, scratch, plaque, plaque_lit,
                     lamp[0], lamp[1], lamp[2], accent[1], accent[2]])
    ink = pic.ink
    v = pic.view(0, 256, wrap_y=True)
    # The wall: plates of 64 x 32 in courses, each one lit along its top and
    # left edge, riveted in its corners; every other course set half a plate
    # over so that no seam runs the whole height.
    for row, y in enumerate(range(0, 256, 32)):
        shift = 32 if row % 2 else 0
        for x in range(shift, 256 + shift, 64):
            v.rect(x + 1, y + 1, 63, 31, ink(plate))
            v.rect(x + 1, y + 1, 63, 1, ink(plate_lit))
            v.rect(x + 1, y + 1, 1, 31, ink(plate_lit))
            for rx, ry in ((4, 4), (59, 4), (4, 27), (59, 27)):
                v.rect(x + rx, y + ry, 2, 2, ink(rivet))
    # The plaque behind the label: a dark panel with a lamp-lit frame, two
    # bolts each side.
    x0, y0, x1, y1 = 36, 56, 204, 98
    v.rect(x0 - 2, y0 - 2, x1 - x0 + 4, y1 - y0 + 4, ink(seam))
    v.rect(x0, y0, x1 - x0, y1 - y0, ink(lamp[0]))
    v.rect(x0, y0, x1 - x0, 1, ink(lamp[1]))
    v.rect(x0, y0, 1, y1 - y0, ink(lamp[1]))
    v.rect(x0 + 3, y0 + 3, x1 - x0 - 6, y1 - y0 - 6, ink(plaque))
    v.rect(x0 + 3, y0 + 3, x1 - x0 - 6, 2, ink(plaque_lit))
    for bx in (x0 + 6, x1 - 8):
        for by in (y0 + 8, y1 - 10):
            v.rect(bx, by, 2, 2, ink(lamp[1]))
    # The caged lamp over the plaque, its light falling on the frame.
    cx = (x0 + x1) // 2
    v.rect(cx - 1, 34, 2, 8, ink(seam))
    v.rect(cx - 6, 42, 12, 3, ink(seam))
    v.ellipse(cx, 48, 5, 4, ink(lamp[2]))
    for bx in (cx - 5, cx - 1, cx + 3):
        v.rect(bx, 44, 1, 8, ink(seam))
    v.rect(cx - 6, 51, 12, 2, ink(seam))
    # A status light on the frame, the wardens' cyan.
    v.rect(x1 - 14, y1 - 1, 6, 2, ink(accent[1]))
    v.rect(x1 - 13, y1 - 1, 2, 1, ink(accent[2]))
    # The days scratched into the wall below: tallies of five, the last
    # group still open.
    for g, gx in enumerate(range(70, 190, 20)):
        for k in range(4):
            v.rect(gx + k * 4, 120, 1, 14, ink(scratch))
        if g < 5:
            for i in range(19):
                v.put(gx - 3 + i, 130 - i * 7 // 18, ink(scratch))
    return pic


RECIPES = {"lunar_outside": lunar_outside, "lunar_mine": lunar_mine, "prison_day": prison_day}
