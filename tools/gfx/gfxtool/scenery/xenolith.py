"""Pictures of the dark planet: its storm sky and the darkness over it."""
import math
import random

from .canvas import Picture, mix, peak_profile, wave_profile
from .kit import hills


def _storm_colours(fams):
    """The sky's fifteen colours, dark (as the night shows them) and lit (as a
    lightning flash shows them), index for index: the sky layer is drawn in
    the dark ones, the game blends its bank toward the lit ones."""
    f = fams["xenolith"]
    sky, storm, ground, accent = f.ramp("sky"), f.ramp("storm"), f.ramp("ground"), f.ramp("accent")
    white = (248, 244, 255)
    dark = [
        sky[0], sky[1], sky[2], sky[3],               # the sky from its top down to the horizon glow
        storm[0], storm[1], storm[2],                 # the cloud banks: shade, body, rim
        mix(ground[0], sky[0], 0.4), ground[0],       # the far mesas, and their lit faces
        mix(accent[0], sky[1], 0.5),                  # crystal glints on the mesas
        mix(sky[1], storm[1], 0.5),                   # the bolt, hidden in the cloud body's tone
        mix(sky[0], storm[0], 0.5),                   # the bolt's branches, hidden in the top sky
    ]
    lit = [
        mix(sky[2], storm[3], 0.5), mix(sky[3], storm[3], 0.6), storm[3], mix(storm[3], storm[4], 0.5),
        storm[2], storm[3], storm[4],
        mix(ground[2], storm[2], 0.5), mix(ground[3], storm[3], 0.4),
        accent[2],
        white, mix(white, storm[4], 0.5),
    ]
    return dark, lit


def xenolith_sky(fams):
    """The storm sky behind the dark planet, seamless sideways: a violet night
    that lightens toward the horizon, rolling cloud banks, and far rose-red
    mesas with teal crystal glints along the bottom. Bank 0 holds the colours
    the night shows; bank 1 the same colours lit by lightning, where a forked
    bolt hidden in the clouds' own tones shows white."""
    dark, lit = _storm_colours(fams)
    pic = Picture(32, 32, 32, dark[0])
    ids = pic.set_bank(0, dark)
    pic.set_bank(1, lit)
    (top, upper, lower, glow, shade, body, rim, mesa, mesa_lit, glint, bolt, branch) = ids
    v = pic.view(0, 256)
    # The night: flat bands from the top down to the horizon glow.
    for y in range(256):
        c = top if y < 70 else upper if y < 130 else lower if y < 185 else glow
        v.span(y, 0, v.w, c)
    rng = random.Random(49)
    # Cloud banks: long rolls of shade under a body and a lit rim.
    for row, (y0, count, size) in enumerate(((34, 4, 34), (92, 5, 26), (150, 4, 22))):
        for i in range(count):
            cx = (i * v.w // count + rng.randrange(-18, 18) + row * 23) % v.w
            cy = y0 + rng.randrange(-8, 8)
            w = size * 2 + rng.randrange(0, size)
            v.ellipse(cx, cy + 4, w, size // 3 + 3, shade)
            for k in range(3):
                bx = cx - w // 2 + k * w // 2 + rng.randrange(-6, 6)
                v.ellipse(bx, cy - 2, w // 3 + 6, size // 3 + 1, body)
                v.ellipse(bx - 3, cy - 2 - size // 5, w // 5 + 3, 2, rim)
    # A forked bolt from the top clouds down toward the mesas: drawn in the
    # cloud body's and the top sky's twins, so the night hides it.
    x, y = 176, 40
    path = []
    while y < 178:
        nx = x + rng.choice((-7, -5, -3, 3, 5))
        ny = y + rng.randrange(9, 15)
        path.append((x, y, nx, ny))
        if len(path) in (3, 6):
            bx, by = nx, ny
            for _ in range(3):
                ex, ey = bx + rng.choice((-9, -6, 6, 9)), by + rng.randrange(6, 10)
                v.line(bx, by, ex, ey, branch)
                bx, by = ex, ey
        x, y = nx, ny
    for x0, y0, x1, y1 in path:
        v.line(x0, y0, x1, y1, bolt)
        v.line(x0 + 1, y0, x1 + 1, y1, bolt)
    # The far mesas: flat-topped, their left faces lit.
    ridge = peak_profile(v.w, 16, 214, 6, 30, 1.4)
    tops = [min(h, 214 - 8) if h < 196 else h for h in ridge]
    flat = [round(min(t, 200 + 10 * math.sin(x / 19))) for x, t in enumerate(tops)]
    hills(v, flat, mesa, mesa_lit, rim_width=2)
    for x in range(0, v.w, 37):
        h = flat[x]
        v.column(x + 1, h + 3, h + 6, glint)
        v.put(x + 2, h + 4, glint)
    v.rect(0, 236, v.w, 20, mesa)
    return pic


def xenolith_dark(fams):
    """The darkness the planet lies under, seamless every way: near-black
    violet with slow drifts of faintly lighter mist, blended over the whole
    scene (lights cut it away)."""
    f = fams["xenolith"]
    sky = f.ramp("sky")
    deep = mix(sky[0], (0, 0, 0), 0.3)
    pic = Picture(32, 32, 16, deep)
    mist1, mist2, mist3 = mix(sky[0], sky[1], 0.5), sky[1], mix(sky[1], sky[2], 0.4)
    ink_deep, m1, m2, m3 = pic.set_bank(0, [deep, mist1, mist2, mist3])
    v = pic.view(0, 256, wrap_y=True)
    v.rect(0, 0, 256, 256, ink_deep)
    rng = random.Random(52)
    for band in range(7):
        y0 = band * 37 + rng.randrange(8)
        top = wave_profile(256, 300 + band, y0, [(2, 6), (5, 3)])
        bottom = [t + 5 + 3 * math.sin((x + band * 40) / 21) for x, t in enumerate(top)]
        v.fill_between(top, bottom, m1)
        core = [t + 2 for t in top]
        v.fill_between(core, [c + 1.5 + 1.5 * math.sin((x + band * 17) / 13) for x, c in enumerate(core)], m2)
    for _ in range(24):
        x, y = rng.randrange(256), rng.randrange(256)
        v.ellipse(x, y, rng.randrange(5, 12), 2, m2)
        v.ellipse(x + 2, y, rng.randrange(2, 4), 1, m3)
    return pic


RECIPES = {"xenolith_sky": xenolith_sky, "xenolith_dark": xenolith_dark}
