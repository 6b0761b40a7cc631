"""Pictures of the music planet."""
import random

from .canvas import Picture, mix, wave_profile
from .kit import bands, hills


def _spire(v, x, base, h, w, body, lit):
    v.poly([(x - w, base), (x - w // 3, base - h), (x + w // 3, base - h + 4), (x + w, base)], body)
    v.poly([(x - w, base), (x - w // 3, base - h), (x - w // 4, base)], lit)


def resonarion(fams):
    """Resonarion. Upper half, the banded layer: pale sky with slow rings of
    sound (rows 0-62), floating rings and notes drifting faster (63-107),
    the near plateau of crystal rock with spires (108 down). Lower half, the
    front layer: great lavender crystals and brass horns, open above."""
    f = fams["resonarion"]
    sky, ground, accent = f.ramp("sky"), f.ramp("ground"), f.ramp("accent")
    pic = Picture(64, 64, 32, sky[3])
    s_top, s_mid, ring, ring2 = sky[2], mix(sky[2], sky[3], 0.5), sky[4], mix(sky[3], sky[4], 0.5)
    far_spire, far_lit = mix(ground[2], sky[2], 0.6), mix(ground[3], sky[3], 0.55)
    rock, rock_lit, rock_dark, note = ground[2], ground[3], ground[1], mix(accent[1], sky[3], 0.3)
    pic.set_bank(0, [s_top, s_mid, ring, ring2, far_spire, far_lit, rock, rock_lit, rock_dark, note, ground[4]])
    cry, cry_lit, cry_dark, brass, brass_lit, brass_dark = ground[3], ground[4], ground[2], accent[1], accent[2], accent[0]
    pic.set_bank(1, [cry, cry_lit, cry_dark, brass, brass_lit, brass_dark])
    ink = pic.ink
    v = pic.view(0, 256)
    bands(v, 0, 40, [ink(s_top), ink(s_mid)])
    rng = random.Random(7)
    for i in range(4):
        x, y = i * 128 + rng.randrange(40), 20 + rng.randrange(20)
        for r in (6, 12, 18):
            v.ellipse(x, y, r * 2, r // 2 + 1, ink(ring2), rows=(-r, -r // 2 + 1 + 0))
            for dx in range(-2 * r, 2 * r + 1):
                t = 1 - (dx / (2 * r + 0.5)) ** 2
                if t > 0:
                    v.put(x + dx, y - round((r / 2 + 0.5) * t ** 0.5), ink(ring))
    for i in range(7):
        x, y = i * 73 + rng.randrange(20), 72 + rng.randrange(26)
        if i % 2:
            v.disc(x, y, 3, ink(note))
            v.column(x + 3, y - 12, y, ink(note))
            v.rect(x + 3, y - 12, 5, 2, ink(note))
        else:
            for dx in range(-9, 10):
                t = 1 - (dx / 9.5) ** 2
                v.put(x + dx, y - round(4 * t ** 0.5), ink(ring))
                v.put(x + dx, y + round(4 * t ** 0.5), ink(ring))
    for i in range(6):
        x = i * 85 + rng.randrange(20)
        _spire(v, x, 150, rng.randrange(24, 38), rng.randrange(8, 13), ink(far_spire), ink(far_lit))
    hills(v, wave_profile(512, 6, 148, [(5, 3), (9, 2)]), ink(far_spire), ink(far_lit), rim_width=1)
    plateau = wave_profile(512, 4, 170, [(3, 5), (7, 3)])
    hills(v, plateau, ink(rock), ink(rock_lit), rim_width=2)
    for i in range(5):
        x = i * 103 + rng.randrange(30)
        _spire(v, x, round(plateau[x]) + 4, rng.randrange(30, 46), rng.randrange(9, 14), ink(rock), ink(rock_lit))
    for i, y in enumerate((196, 214, 232)):
        hills(v, wave_profile(512, 20 + i, y, [(2 + i, 3), (7, 1)]), ink(rock_dark if i % 2 == 0 else rock))
    front = pic.view(256, 256)
    for x in (60, 330):
        for dx, h, w in ((0, 140, 16), (26, 96, 11), (-22, 80, 10)):
            base = 256
            front.poly([(x + dx - w, base), (x + dx - w + 3, base - h + 10), (x + dx, base - h),
                        (x + dx + w - 3, base - h + 10), (x + dx + w, base)], ink(cry))
            front.poly([(x + dx - w, base), (x + dx - w + 3, base - h + 10), (x + dx, base - h), (x + dx - 2, base)],
                       ink(cry_lit))
            front.line(x + dx + w - 4, base - h + 14, x + dx + w - 2, base - 1, ink(cry_dark))
    hx = 200
    front.rect(hx, 150, 6, 106, ink(brass_dark))
    front.rect(hx, 150, 2, 106, ink(brass))
    front.poly([(hx - 2, 156), (hx + 26, 126), (hx + 34, 140), (hx + 6, 162)], ink(brass))
    front.ellipse(hx + 30, 133, 8, 12, ink(brass_lit))
    front.ellipse(hx + 31, 133, 5, 9, ink(brass_dark))
    return pic


RECIPES = {"resonarion": resonarion}
