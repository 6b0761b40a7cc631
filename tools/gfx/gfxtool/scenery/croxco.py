"""Pictures of the junk planet."""
import random

from .canvas import Picture, mix, wave_profile
from .kit import bands, hills


def _heap(v, seed, base, count, height, body, lit, dark, bottom=None):
    """A seamless line of junk heaps: rounded mounds with lit tops, and bits
    of scrap (panels, a wheel, a pipe) poking out."""
    rng = random.Random(seed)
    profile = wave_profile(v.w, seed, base, [(count, height * 0.5), (count * 2 + 1, height * 0.2), (3, height * 0.25)])
    hills(v, profile, body, lit, rim_width=2, bottom=bottom)
    for i in range(count * 2):
        x = (i * v.w) // (count * 2) + rng.randrange(-10, 10)
        y = round(profile[x % v.w])
        kind = rng.randrange(3)
        if kind == 0:
            v.rect(x - 6, y - 7, 12, 8, dark)
            v.rect(x - 6, y - 7, 12, 1, lit)
        elif kind == 1:
            v.disc(x, y - 3, 5, dark)
            v.disc(x, y - 3, 2, body)
        else:
            v.rect(x - 1, y - 12, 3, 13, dark)
            v.rect(x - 1, y - 12, 1, 13, lit)
    return profile


def junkyard(fams):
    """The junkyard in bands of one layer (upper half): still smoggy sky and a
    dim sun (rows 0-76), smog streaks drifting (77-94), far junk heaps
    (95-126), near heaps (127 down); the lower half is a layer of cranes and
    pylons standing in front."""
    f = fams["croxco"]
    sky, ground, metal, accent = f.ramp("sky"), f.ramp("ground"), f.ramp("metal"), f.ramp("accent")
    pic = Picture(64, 64, 48, sky[1])
    s1, s2, s3, sun, sun_glow = mix(sky[1], sky[2], 0.5), sky[2], mix(sky[2], sky[3], 0.6), sky[4], sky[3]
    smog, smog_dark = mix(sky[2], sky[3], 0.3), mix(sky[1], ground[2], 0.3)
    pic.set_bank(0, [s1, s2, s3, sun, sun_glow, smog, smog_dark])
    far_body, far_lit, far_dark = mix(ground[2], sky[2], 0.55), mix(ground[3], sky[3], 0.5), mix(ground[1], sky[2], 0.5)
    near_body, near_lit, near_dark = ground[2], ground[3], ground[1]
    deep = mix(ground[1], ground[0], 0.5)
    pic.set_bank(1, [s3, smog, far_body, far_lit, far_dark, near_body, near_lit, near_dark, deep, accent[1],
                     accent[2]])
    m_body, m_lit, m_dark = mix(metal[1], sky[1], 0.35), mix(metal[2], sky[2], 0.35), mix(metal[0], sky[1], 0.3)
    pic.set_bank(2, [m_body, m_lit, m_dark, accent[0]])
    ink = pic.ink
    v = pic.view(0, 256)
    bands(v, 0, 80, [0, ink(s1), ink(s2), ink(s3)])
    v.disc(150, 52, 14, ink(sun_glow))
    v.disc(150, 52, 10, ink(sun))
    v.rect(0, 80, v.w, 176, ink(s3))
    rng = random.Random(3)
    # Smog streaks: long flat clouds that drift, kept inside their band.
    for i in range(6):
        x = i * 85 + rng.randrange(20)
        w = rng.randrange(34, 52)
        v.ellipse(x, 87, w, 5, ink(smog_dark), rows=(0, 6))
        v.ellipse(x, 86, w - 2, 5, ink(smog), rows=(-5, 1))
        v.ellipse(x + w // 3, 84, w // 2, 4, ink(smog), rows=(-4, 1))
    # Far heaps: their feet fill the band's last rows evenly.
    _heap(v, 7, 116, 6, 14, ink(far_body), ink(far_lit), ink(far_dark), bottom=128)
    v.rect(0, 124, v.w, 4, ink(far_body))
    v.rect(0, 128, v.w, 128, ink(far_body))
    _heap(v, 9, 176, 4, 34, ink(near_body), ink(near_lit), ink(near_dark))
    _heap(v, 12, 220, 5, 16, ink(near_dark), ink(near_body), ink(deep))
    for i in range(6):
        x = rng.randrange(v.w)
        v.rect(x, 236 + rng.randrange(10), 2, 2, ink(accent[1]))
    # Front layer: a crane and pylons with sagging cables.
    front = pic.view(256, 256)
    for px in (40, 296):
        front.rect(px, 60, 6, 196, ink(m_body))
        front.rect(px, 60, 2, 196, ink(m_lit))
        for y in range(64, 256, 24):
            front.line(px - 10, y, px + 16, y + 12, ink(m_body))
            front.line(px + 16, y, px - 10, y + 12, ink(m_body))
        front.rect(px - 14, 60, 34, 4, ink(m_dark))
    for a, b in ((46, 296), (302, 552)):
        for x in range(a, b):
            t = (x - a) / (b - a)
            front.put(x, 66 + round(30 * 4 * t * (1 - t)), ink(m_dark))
    # The crane: a mast, a jib and a hanging hook.
    cx = 170
    front.rect(cx, 40, 10, 216, ink(m_body))
    front.rect(cx, 40, 3, 216, ink(m_lit))
    for y in range(44, 256, 16):
        front.line(cx, y, cx + 9, y + 8, ink(m_dark))
    front.rect(cx - 40, 36, 130, 6, ink(m_body))
    front.rect(cx - 40, 36, 130, 2, ink(m_lit))
    front.rect(cx - 52, 30, 16, 14, ink(m_dark))
    front.column(cx + 74, 42, 110, ink(m_dark))
    front.rect(cx + 70, 110, 9, 6, ink(m_dark))
    front.put(cx + 72, 112, ink(accent[0]))
    return pic


def junkyard_cave(fams):
    """Under the junkyard: a far wall of rust-brown rock with scrap pressed
    into it (upper half) and near hanging pipes, cables and rock (lower half).
    Both 256 pixels square and seamless every way."""
    f = fams["croxco"]
    ground, metal, accent = f.ramp("ground"), f.ramp("metal"), f.ramp("accent")
    pic = Picture(32, 64, 32, ground[0])
    far_a, far_b, far_c = mix(ground[1], ground[0], 0.4), mix(ground[1], ground[2], 0.15), mix(ground[1], ground[0], 0.7)
    scrap, scrap_lit, teal = mix(metal[1], ground[1], 0.4), mix(metal[2], ground[2], 0.4), mix(accent[0], ground[1], 0.4)
    pic.set_bank(0, [far_a, far_b, far_c, scrap, scrap_lit, teal])
    rock, rock_lit, rock_dark, pipe, pipe_lit, pipe_dark, cable = (ground[1], ground[2], mix(ground[0], ground[1], 0.5),
                                                                   accent[0], accent[1], mix(accent[0], metal[0], 0.5),
                                                                   metal[0])
    pic.set_bank(1, [rock, rock_lit, rock_dark, pipe, pipe_lit, pipe_dark, cable])
    ink = pic.ink
    far, near = pic.view(0, 256, wrap_y=True), pic.view(256, 256, wrap_y=True)
    far.rect(0, 0, 256, 256, ink(far_a))
    for i, y0 in enumerate(range(0, 256, 64)):
        top = wave_profile(256, 20 + i, y0 + 16, [(2, 5), (3, 3)])
        bot = wave_profile(256, 30 + i, y0 + 40, [(1, 4), (4, 2)])
        far.fill_between(top, bot, ink(far_b if i % 2 else far_c))
    rng = random.Random(4)
    for i in range(9):
        x, y = rng.randrange(256), rng.randrange(256)
        k = rng.randrange(3)
        if k == 0:
            far.disc(x, y, 7, ink(scrap))
            far.disc(x, y, 3, ink(far_a))
            far.put(x - 4, y - 4, ink(scrap_lit))
        elif k == 1:
            far.rect(x, y, 18, 10, ink(scrap))
            far.rect(x, y, 18, 1, ink(scrap_lit))
        else:
            far.rect(x, y, 4, 22, ink(teal))
    # Near: two thick pipes running down, cables, and rock lumps.
    for x in (40, 168):
        near.rect(x, 0, 14, 256, ink(pipe))
        near.rect(x + 2, 0, 3, 256, ink(pipe_lit))
        near.rect(x + 11, 0, 3, 256, ink(pipe_dark))
        for y in range(20, 256, 64):
            near.rect(x - 2, y, 18, 6, ink(pipe_dark))
            near.rect(x - 2, y, 18, 1, ink(pipe_lit))
    for a, b, sag, y0 in ((54, 168, 26, 30), (182, 296, 34, 150)):
        for x in range(a, b):
            t = (x - a) / (b - a)
            near.put(x, y0 + round(sag * 4 * t * (1 - t)), ink(cable))
            near.put(x, y0 + 1 + round(sag * 4 * t * (1 - t)), ink(cable))
    # Valve wheels on the pipes and a hanging lamp.
    for x, y in ((47, 120), (175, 200)):
        near.disc(x, y, 8, ink(pipe_dark))
        near.disc(x, y, 6, ink(pipe_lit))
        near.disc(x, y, 4, ink(pipe_dark))
        near.rect(x - 1, y - 1, 3, 3, ink(pipe_lit))
    near.column(110, 0, 70, ink(cable))
    near.ellipse(110, 74, 6, 4, ink(rock_dark), rows=(-4, 1))
    near.rect(107, 74, 7, 2, ink(rock_lit))
    return pic



def lightning(fams):
    """The lightning over the core: one jagged bolt from the top of the picture
    to its bottom with a few forks, a white core in a violet glow, on clear
    tiles; 256 pixels square, its top and bottom meeting so the picture can
    wrap. It is added to the screen, so clear stays clear."""
    pic = Picture(32, 32, 16, (0, 0, 0))
    core, inner, glow, haze = (248, 248, 255), (200, 208, 255), (136, 120, 232), (72, 56, 144)
    pic.set_bank(0, [core, inner, glow, haze])
    v = pic.view(0, 256, wrap_y=True)
    rng = random.Random(21)

    def bolt(x, y0, y1, width, wander, seamless=False):
        pts = [(x, y0)]
        y = y0
        while y < y1:
            y = min(y1, y + rng.randrange(10, 22))
            x += rng.randrange(-wander, wander + 1)
            pts.append((x, y))
        if seamless:
            pts[-1] = (pts[0][0], y1)  # the bottom meets the top
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            for r, c in ((width + 2, haze), (width + 1, glow), (width, inner), (max(width - 1, 0), core)):
                for d in range(-r, r + 1):
                    v.line(ax + d, ay, bx + d, by, pic.ink(c))
        return pts

    trunk = bolt(128, 0, 256, 2, 14, seamless=True)
    for i in (3, 6, 10):
        x, y = trunk[i]
        bolt(x, y, y + rng.randrange(40, 70), 0, 12)
    return pic


RECIPES = {"junkyard": junkyard, "junkyard_cave": junkyard_cave, "lightning": lightning}
