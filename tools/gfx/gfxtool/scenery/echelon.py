"""Pictures of Echelon: the city levels, the works and the core."""
import random

from .canvas import Picture, mix
from .kit import bands


def _buildings(v, seed, count, base, low, high, body, lit, window, window_off, width=(24, 48), roof=None):
    """A seamless row of block buildings standing on row `base`, with lit
    windows on a grid and a lit left edge."""
    rng = random.Random(seed)
    x = 0
    while x < v.w:
        w = 8 * rng.randrange(width[0] // 8, width[1] // 8 + 1)
        h = 8 * rng.randrange(low // 8, high // 8 + 1)
        top = base - h
        v.rect(x, top, w - 2, h + 300, body)
        v.rect(x, top, 2, h + 300, lit)
        if roof is not None and rng.random() < 0.4:
            v.rect(x + w // 2 - 1, top - 10, 2, 10, roof)
        for wy in range(top + 6, v.h, 10):
            for wx in range(x + 5, x + w - 6, 7):
                v.rect(wx, wy, 3, 4, window if rng.random() < 0.35 else window_off)
        x += w


def ghetto(fams):
    """The residential city by dusk. Upper half, the far layer: the dusk sky
    and a skyline of towers with a few lit windows. Lower half, the near
    layer: nearer blocks with neon signs, open above."""
    f = fams["echelon-city"]
    sky, ground, accent, neon = f.ramp("sky"), f.ramp("ground"), f.ramp("accent"), f.ramp("neon")
    pic = Picture(64, 64, 32, sky[0])
    s1, s2, s3, s4 = sky[1], sky[2], sky[3], sky[4]
    far, far_lit, far_win, far_off = mix(ground[1], sky[1], 0.5), mix(ground[2], sky[2], 0.5), mix(accent[2], sky[4], 0.5), mix(ground[1], sky[1], 0.3)
    pic.set_bank(0, [s1, s2, s3, s4, far, far_lit, far_win, far_off])
    body, lit, win, off = ground[1], ground[2], neon[2], ground[0]
    pic.set_bank(1, [body, lit, win, off, accent[1], accent[2], neon[1], ground[3]])
    ink = pic.ink
    up = pic.view(0, 256)
    bands(up, 0, 150, [0, ink(s1), ink(s2), ink(s3), ink(s4)])
    up.rect(0, 150, 512, 106, ink(s4))
    _buildings(up, 3, 0, 200, 40, 120, ink(far), ink(far_lit), ink(far_win), ink(far_off), width=(16, 40),
               roof=ink(far))
    low = pic.view(256, 256)
    _buildings(low, 4, 0, 300, 88, 200, ink(body), ink(lit), ink(win), ink(off), width=(40, 72), roof=ink(body))
    rng = random.Random(9)
    for i in range(5):
        x, y = i * 103 + rng.randrange(30), 150 + rng.randrange(40)
        c = ink(accent[2] if i % 2 else neon[2])
        low.rect(x, y, 22, 10, ink(off))
        low.rect(x + 2, y + 2, 18, 2, c)
        low.rect(x + 2, y + 6, 12, 2, c)
    return pic


def arcade(fams):
    """The arcade's back wall, 256 pixels square and seamless: a dark violet
    wall with pink and cyan neon stripes, stars and rings."""
    f = fams["echelon-city"]
    sky, accent, neon, ground = f.ramp("sky"), f.ramp("accent"), f.ramp("neon"), f.ramp("ground")
    pic = Picture(32, 32, 16, mix(sky[0], (0, 0, 0), 0.3))
    wall, panel, pink, pink_lit, cyan, cyan_lit, star = (sky[0], sky[1], accent[1], accent[2], neon[1], neon[2],
                                                         ground[4])
    pic.set_bank(0, [wall, panel, pink, pink_lit, cyan, cyan_lit, star])
    ink = pic.ink
    v = pic.view(0, 256, wrap_y=True)
    v.rect(0, 0, 256, 256, ink(wall))
    for x in range(0, 256, 64):
        v.rect(x + 8, 0, 48, 256, ink(panel))
    for y, c, cl in ((40, pink, pink_lit), (168, cyan, cyan_lit)):
        v.rect(0, y, 256, 4, ink(c))
        v.rect(0, y + 1, 256, 2, ink(cl))
        for x in range(0, 256, 16):
            v.rect(x, y + 10, 8, 2, ink(c))
    for x, y in ((32, 100), (160, 110), (96, 220), (224, 230)):
        v.rect(x - 5, y, 11, 1, ink(star))
        v.rect(x, y - 5, 1, 11, ink(star))
        v.rect(x - 2, y - 2, 5, 5, ink(star))
    for x, y, c in ((96, 104, pink), (224, 96, cyan)):
        v.disc(x, y, 10, ink(c))
        v.disc(x, y, 7, ink(panel))
    return pic


def _girders(v, y, body, dark):
    """A horizontal lattice girder across the layer at row y (16 rows tall)."""
    v.rect(0, y, v.w, 3, dark)
    v.rect(0, y + 13, v.w, 3, body)
    v.rect(0, y + 15, v.w, 1, dark)
    for x in range(0, v.w, 16):
        v.line(x, y + 3, x + 8, y + 12, body)
        v.line(x + 8, y + 12, x + 16, y + 3, body)


def _factory(fams, old):
    f = fams["echelon-works"]
    sky, ground, accent = f.ramp("sky"), f.ramp("ground"), f.ramp("accent")
    pic = Picture(64, 64, 32, mix(sky[0], (0, 0, 0), 0.4))
    wall, wall_lit, wall_dark = (mix(sky[0], ground[1], 0.5), mix(sky[1], ground[2], 0.5), mix(sky[0], ground[0], 0.7))
    machine, machine_lit, belt, crate, crate_lit, light = (mix(ground[2], sky[2], 0.5), mix(ground[3], sky[3], 0.5),
                                                           mix(ground[0], sky[0], 0.6), mix(accent[0], sky[2], 0.5),
                                                           mix(accent[1], sky[3], 0.5), mix(accent[1], sky[3], 0.3))
    window = mix(sky[3], sky[4], 0.3)
    pic.set_bank(0, [wall, wall_lit, wall_dark, machine, machine_lit, belt, crate, crate_lit, light, window])
    g, g_lit, g_dark, pipe, pipe_lit, chain, lamp = (ground[2], ground[3], ground[1], mix(ground[2], accent[0], 0.3),
                                                     mix(ground[3], accent[1], 0.3), ground[1], accent[2])
    pic.set_bank(1, [g, g_lit, g_dark, pipe, pipe_lit, chain, lamp])
    ink = pic.ink
    far = pic.view(0, 256, wrap_y=True)
    far.rect(0, 0, 512, 256, ink(wall))
    if old:
        for y in range(0, 256, 8):
            far.rect(0, y, 512, 1, ink(wall_dark))
            for x in range((y // 8 % 2) * 8, 512, 16):
                far.rect(x, y, 1, 8, ink(wall_dark))
        for x in range(32, 512, 128):
            far.ellipse(x + 24, 60, 24, 24, ink(wall_dark), rows=(-24, 1))
            far.rect(x, 60, 49, 60, ink(wall_dark))
            far.ellipse(x + 24, 60, 21, 21, ink(window), rows=(-21, 1))
            far.rect(x + 3, 60, 43, 57, ink(window))
            for gx in range(x + 3, x + 46, 11):
                far.rect(gx, 40, 1, 77, ink(wall_dark))
            far.rect(x + 3, 88, 43, 1, ink(wall_dark))
    else:
        for x in range(0, 512, 32):
            far.rect(x, 0, 2, 256, ink(wall_dark))
            far.rect(x + 2, 0, 1, 256, ink(wall_lit))
        for x in range(16, 512, 64):
            far.rect(x, 24, 4, 4, ink(light))
    # Machines standing on the belt line; the belt carries crates every
    # 64 pixels, so the layer's timed jumps of 32 move them along.
    far.rect(0, 160, 512, 96, ink(machine))
    far.rect(0, 160, 512, 2, ink(machine_lit))
    for x in range(0, 512, 128):
        far.rect(x + 10, 120, 40, 40, ink(machine))
        far.rect(x + 10, 120, 40, 2, ink(machine_lit))
        far.rect(x + 18, 128, 8, 8, ink(light if not old else wall_dark))
        far.rect(x + 60, 100, 14, 60, ink(machine))
        far.rect(x + 60, 100, 3, 60, ink(machine_lit))
    far.rect(0, 196, 512, 6, ink(belt))
    for x in range(0, 512, 16):
        far.rect(x, 202, 8, 2, ink(belt))
    if not old:
        for x in range(8, 512, 64):
            far.rect(x, 180, 18, 16, ink(crate))
            far.rect(x, 180, 18, 2, ink(crate_lit))
    near = pic.view(256, 256, wrap_y=True)
    _girders(near, 40, ink(g), ink(g_dark))
    for x in range(60, 512, 192):
        near.rect(x, 0, 12, 256, ink(g))
        near.rect(x, 0, 3, 256, ink(g_lit))
        near.rect(x + 10, 0, 2, 256, ink(g_dark))
    for x in (140, 380):
        near.rect(x, 0, 8, 256, ink(pipe))
        near.rect(x + 1, 0, 2, 256, ink(pipe_lit))
        for y in range(0, 256, 48):
            near.rect(x - 2, y + 20, 12, 4, ink(g_dark))
    for x in (250, 470):
        length = 110 if old else 80
        for y in range(56, 56 + length, 4):
            near.rect(x, y, 2, 3, ink(chain))
        near.rect(x - 5, 56 + length, 12, 8, ink(g_dark))
        if not old:
            near.rect(x - 1, 56 + length + 8, 4, 3, ink(lamp))
    return pic


def factory(fams):
    """The working factory. Upper half, the far layer: a hall wall with lamps,
    machines and a belt carrying crates. Lower half, the near layer: girders,
    pipes and hanging hooks. Both seamless every way."""
    return _factory(fams, False)


def factory_old(fams):
    """The old factory: the same hall, brick-walled, with tall arched windows,
    idle machines and an empty belt, rustier girders and longer chains."""
    return _factory(fams, True)


def councilfight_far(fams):
    """Deep in the core: a dark teal shaft wall with glowing conduits and
    panels, seamless every way (the council fight falls past it forever)."""
    f = fams["echelon-core"]
    sky, ground, energy, accent = f.ramp("sky"), f.ramp("ground"), f.ramp("energy"), f.ramp("accent")
    pic = Picture(64, 32, 16, sky[0])
    wall, wall_lit, panel, conduit, glow, glow2 = sky[1], sky[2], mix(ground[1], sky[1], 0.5), energy[0], energy[1], mix(accent[1], sky[2], 0.4)
    pic.set_bank(0, [wall, wall_lit, panel, conduit, glow, glow2])
    ink = pic.ink
    v = pic.view(0, 256, wrap_y=True)
    v.rect(0, 0, 512, 256, ink(wall))
    for x in range(0, 512, 64):
        v.rect(x + 6, 0, 52, 256, ink(panel))
        v.rect(x + 6, 0, 1, 256, ink(wall_lit))
        for y in range(0, 256, 64):
            v.rect(x + 6, y, 52, 2, ink(wall))
    for x in range(30, 512, 128):
        v.rect(x, 0, 6, 256, ink(conduit))
        v.rect(x + 2, 0, 2, 256, ink(glow))
    for x, y in ((90, 40), (220, 150), (350, 90), (470, 200)):
        v.rect(x, y, 20, 12, ink(wall))
        v.rect(x + 2, y + 2, 16, 2, ink(glow2))
        v.rect(x + 2, y + 6, 10, 2, ink(glow2))
    return pic


def councilfight_walls(fams):
    """The walls of the endless shaft the council fight falls down: steel
    walls on both sides of a 512-pixel layer that moves with the camera,
    open in the middle; seamless top to bottom."""
    f = fams["echelon-core"]
    ground, energy = f.ramp("ground"), f.ramp("energy")
    pic = Picture(64, 64, 16, ground[0])
    body, lit, dark, rib, light = ground[2], ground[3], ground[1], ground[4], energy[2]
    pic.set_bank(0, [body, lit, dark, rib, light])
    ink = pic.ink
    v = pic.view(0, 512, wrap_y=True)
    for y in range(512):
        step = 8 if (y // 64) % 2 else 0
        v.span(y, 0, 120 + step, ink(body))
        v.span(y, 120 + step - 3, 120 + step, ink(lit))
        v.span(y, 392 - step, 512, ink(body))
        v.span(y, 392 - step, 396 - step, ink(dark))
    for y in range(0, 512, 64):
        v.rect(0, y, 128, 2, ink(dark))
        v.rect(384, y, 128, 2, ink(dark))
        v.rect(0, y + 2, 128, 1, ink(rib))
        v.rect(384, y + 2, 128, 1, ink(rib))
        v.rect(100, y + 24, 6, 6, ink(light))
        v.rect(406, y + 56, 6, 6, ink(light))
    return pic


def speeddust(fams):
    """Streaks of dust rushing past in the fall, added over everything:
    thin vertical lines of dim light, seamless every way."""
    f = fams["echelon-core"]
    energy, sky = f.ramp("energy"), f.ramp("sky")
    pic = Picture(32, 32, 16, (0, 0, 0))
    s1, s2, s3 = mix(sky[2], (0, 0, 0), 0.3), sky[2], mix(energy[1], sky[2], 0.5)
    pic.set_bank(0, [s1, s2, s3])
    ink = pic.ink
    v = pic.view(0, 256, wrap_y=True)
    rng = random.Random(4)
    for _ in range(26):
        x, y, length = rng.randrange(256), rng.randrange(256), rng.randrange(12, 48)
        c = ink(rng.choice((s1, s1, s2, s3)))
        v.column(x, y, y + length, c)
    return pic


def grid(fams):
    """The play grid: navy depths crossed by cyan lines every 32 pixels with
    brighter crossings and a finer dim grid between; seamless every way."""
    f = fams["grid"]
    ground, accent = f.ramp("ground"), f.ramp("accent")
    pic = Picture(64, 32, 16, ground[0])
    fine, line, node = ground[2], accent[0], accent[2]
    pic.set_bank(0, [fine, line, node])
    ink = pic.ink
    v = pic.view(0, 256, wrap_y=True)
    for k in range(8, 512, 8):
        if k % 32:
            v.rect(k, 0, 1, 256, ink(fine))
    for k in range(8, 256, 8):
        if k % 32:
            v.rect(0, k, 512, 1, ink(fine))
    for k in range(0, 512, 32):
        v.rect(k, 0, 1, 256, ink(line))
    for k in range(0, 256, 32):
        v.rect(0, k, 512, 1, ink(line))
    for x in range(0, 512, 32):
        for y in range(0, 256, 32):
            v.rect(x - 1, y, 3, 1, ink(node))
            v.rect(x, y - 1, 1, 3, ink(node))
    return pic


RECIPES = {"ghetto": ghetto, "arcade": arcade, "factory": factory, "factory_old": factory_old,
           "councilfight_far": councilfight_far, "councilfight_walls": councilfight_walls, "speeddust": speeddust,
           "grid": grid}
