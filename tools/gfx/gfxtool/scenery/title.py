"""Pictures of the title: the far sky from the dusk horizon up into the
stars, the ceiling of cloud the view rises through, and the hero's ship
parked on its mesa. The title moves the three layers: at first the view
looks at the ship under the clouds (far rows 124-303, cloud rows 61-240),
after the key press it has risen above the clouds into the night (far rows
0-179, the cloud tops at the bottom of the screen), and for the take-off it
comes down again to the ship."""
import math
import random

from .canvas import Picture, mix, wave_profile


def _bands(v, y0, y1, ink, x0=0, x1=None):
    x1 = v.w if x1 is None else x1
    for y in range(y0, y1):
        v.span(y, x0, x1, ink)


def title_far(fams):
    """512 x 512: night sky at the top, getting bluer and then purple, pink
    and peach toward the horizon at row 290, distant ranges in front of the
    glow; stars and a crescent moon in the night part, none where the
    constellation of the title shines (its sprites)."""
    f = fams["title"]
    sky, dusk, star = f.ramp("sky"), f.ramp("dusk"), f.ramp("star")
    pic = Picture(64, 64, 16, sky[0])
    far_range, near_range = mix(dusk[0], sky[2], 0.45), mix(sky[1], dusk[0], 0.35)
    pic.set_bank(0, sky + dusk + [star[0], star[1], far_range, near_range])
    ink = pic.ink
    v = pic.view()
    edges = [(0, sky[0]), (40, sky[1]), (74, sky[2]), (106, sky[3]), (138, sky[4]), (168, dusk[0]),
             (192, dusk[1]), (214, dusk[2]), (232, dusk[3]), (248, dusk[4]), (262, dusk[5]), (512, None)]
    for (y0, c), (y1, _) in zip(edges, edges[1:]):
        _bands(v, y0, y1, ink(c))
    # Stars: more and brighter high up; none in the constellation's box.
    rng = random.Random(292)
    for _ in range(230):
        x, y = rng.randrange(v.w), int(rng.random() ** 1.6 * 170)
        if 206 <= x <= 298 and 42 <= y <= 110:
            continue
        bright = rng.random() < (0.35 if y < 90 else 0.15)
        v.put(x, y, ink(star[1] if bright else star[0]))
        if bright and rng.random() < 0.18 and y > 2:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                v.put(x + dx, y + dy, ink(star[0]))
    # The crescent moon, high on the right of the risen view.
    cx, cy, r = 402, 28, 11
    v.disc(cx, cy, r, ink(star[1]))
    v.disc(cx + 5, cy - 3, r - 1, ink(sky[0]))
    # Distant ranges before the glow: a far pale one and a near dark one.
    far = wave_profile(v.w, 7, 276, [(5, 6), (9, 4), (17, 2)])
    for x in range(v.w):
        for y in range(round(far[x]), 512):
            v.put(x, y, ink(far_range))
    near = wave_profile(v.w, 8, 292, [(3, 5), (7, 3), (13, 2)])
    for x in range(v.w):
        for y in range(round(near[x]), 512):
            v.put(x, y, ink(near_range))
    return pic


def title_clouds(fams):
    """256 x 256, seamless across: a ceiling of cloud in rows 9-92 (puffed
    moonlit tops, a body darkening downward, a ragged underside lit warm by
    the sunset below), clear below it but for a few long wisps that drift
    across the dusk sky of the first view."""
    f = fams["title"]
    cloud, dusk = f.ramp("cloud"), f.ramp("dusk")
    pic = Picture(32, 32, 16, cloud[0])
    warm, warm_soft = dusk[3], mix(dusk[2], cloud[2], 0.4)
    wisp, wisp_lit = mix(cloud[2], dusk[1], 0.5), mix(cloud[3], dusk[3], 0.45)
    pic.set_bank(0, cloud + [warm, warm_soft, wisp, wisp_lit])
    ink = pic.ink
    v = pic.view()
    rng = random.Random(291)
    w = v.w
    # The top: a row of puffs over a base line; each column's top is the
    # highest puff above it.
    top = [30.0] * w
    puffs = []
    x = 0
    while x < w:
        r = rng.randrange(9, 19)
        puffs.append((x + r * 0.6, 30 - r * 0.55, r))
        x += int(r * rng.uniform(1.0, 1.5))
    for px, py, r in puffs:
        for dx in range(-r, r + 1):
            h = math.sqrt(max(0.0, r * r - dx * dx))
            xx = int(px + dx) % w
            top[xx] = min(top[xx], py - h * 0.75)
    bottom = wave_profile(w, 13, 88, [(4, 3), (9, 2), (17, 1)])
    body = [cloud[5], cloud[4], cloud[3], cloud[2], cloud[1], cloud[0]]
    for x in range(w):
        t, b = max(9, round(top[x])), round(bottom[x])
        for y in range(t, b + 1):
            depth = (y - t) / max(1, b - t)
            band = 0 if y - t < 2 else 1 if y - t < 6 else 2 + min(3, int(depth * 4))
            v.put(x, y, ink(body[band]))
        v.put(x, b + 1, ink(warm_soft))
        if (x * 7 + b) % 5:
            v.put(x, b + 2, ink(warm))
    # Lit crowns inside the body: the lower rims of the puffs show as light
    # arcs, so the ceiling reads as heaped cloud and not as a band.
    for px, py, r in puffs:
        for dx in range(-r + 2, r - 1):
            h = math.sqrt(max(0.0, (r - 2) ** 2 - dx * dx))
            y = round(py + h * 0.55) + 8
            xx = int(px + dx) % w
            if round(top[xx]) + 6 < y < round(bottom[xx]) - 6:
                v.put(xx, y, ink(cloud[3] if y < 56 else cloud[2]))
    # Wisps below, long and thin.
    for cx, cy, rx in ((40, 118, 46), (170, 134, 38), (96, 156, 30), (220, 172, 26)):
        for dx in range(-rx, rx + 1):
            t = 1 - (dx / rx) ** 2
            h = max(1, round(2.2 * t))
            for dy in range(h):
                v.put(cx + dx, cy + dy, ink(wisp_lit if dy == 0 and t > 0.3 else wisp))
    return pic


def title_ship(fams):
    """512 x 256: the hero's ship parked on a mesa with a landing pad,
    nose to the right; the engine's nozzle at x 150-158, y 100-127 (the
    take-off flame is a sprite in front of it); a flat rear deck at row 86
    between x 226 and 300 where the hero sits."""
    f = fams["title"]
    hull, accent, canopy, light, ground = (f.ramp("hull"), f.ramp("accent"), f.ramp("canopy"), f.ramp("light"),
                                           f.ramp("ground"))
    pic = Picture(64, 32, 16, hull[0])
    pic.set_bank(0, hull + [accent[1], accent[2], canopy[0], canopy[1], canopy[3], light[1]] + ground)
    ink = pic.ink
    v = pic.view()
    h0, h1, h2, h3, h4 = (ink(c) for c in hull)
    a1, a2 = ink(accent[1]), ink(accent[2])
    c0, c1, c3 = ink(canopy[0]), ink(canopy[1]), ink(canopy[3])
    lamp = ink(light[1])
    g0, g1, g2, g3 = (ink(c) for c in ground)

    # The mesa: a lit top edge, the rock below with strata, and the pad.
    rim = wave_profile(v.w, 21, 170, [(3, 2), (7, 1)])
    for x in range(v.w):
        t = round(rim[x])
        v.column(x, t, v.h, g2)
        v.column(x, t, t + 2, g3)
        for s in (12, 30, 55):
            if (x // 9 + s) % 4:
                v.put(x, t + s, g1)
        v.column(x, t + 70, v.h, g1)
    v.rect(196, 163, 256, 5, h1)
    v.rect(196, 163, 256, 1, h2)
    v.rect(196, 167, 256, 1, h0)
    for x in range(204, 452, 24):
        v.rect(x, 164, 2, 2, lamp)

    # Landing legs.
    for lx in (214, 400):
        v.rect(lx, 140, 6, 24, h1)
        v.rect(lx, 140, 2, 24, h2)
        v.rect(lx - 4, 160, 14, 3, h0)
        v.rect(lx - 4, 160, 14, 1, h2)

    # The engine pod at the back, its nozzle open to the left.
    v.rect(158, 96, 28, 36, h1)
    v.rect(158, 96, 28, 3, h2)
    v.rect(158, 129, 28, 3, h0)
    v.rect(150, 100, 8, 28, h0)
    v.rect(152, 104, 4, 20, c0)

    # The tail fin, swept back, with a red edge.
    v.poly([(176, 100), (190, 48), (212, 46), (236, 96)], h2)
    v.poly([(176, 100), (190, 48), (196, 48), (184, 100)], h3)
    v.poly([(196, 47), (212, 46), (214, 56), (198, 58)], a1)

    # The hull: a long body, flat on top at the rear deck, rising to the
    # cockpit and rounding into the nose.
    outline = [(182, 96), (206, 88), (300, 86), (318, 80), (360, 74), (404, 74), (430, 86), (446, 104),
               (446, 118), (430, 136), (396, 146), (214, 148), (186, 138), (180, 116)]
    v.poly(outline, h2)
    # Light from the top left: a lit upper band, shade toward the belly.
    for x in range(178, 450):
        col = [y for y in range(60, 152) if v.get(x, y) == h2]
        if not col:
            continue
        t, b = col[0], col[-1]
        v.column(x, t, min(b, t + 3), h4)
        v.column(x, t + 3, min(b, t + 10), h3)
        v.column(x, max(t, b - 12), b - 4, h1)
        v.column(x, max(t, b - 4), b + 1, h0)
    # The red stripe and its glint.
    for x in range(190, 440):
        v.put(x, 118, a1)
        v.put(x, 119, a1)
        v.put(x, 120, a1)
        v.put(x, 117, a2)
    # Portholes, lit from inside.
    for px in (252, 278, 304):
        v.disc(px, 104, 4, h0)
        v.disc(px, 104, 3, lamp)
    # The cockpit's canopy and its glint.
    v.ellipse(388, 84, 26, 11, c0, rows=(-11, 1))
    v.ellipse(388, 84, 24, 9, c1, rows=(-9, 1))
    for dx in range(-12, 2):
        v.put(388 + dx, 78 + dx // 6, c3)
    v.rect(362, 84, 52, 2, h0)
    # Panel lines on the deck and a hatch.
    for x in (240, 330):
        v.column(x, 90, 112, h1)
    v.rect(330, 92, 20, 1, h1)
    return pic


RECIPES = {"title_far": title_far, "title_clouds": title_clouds, "title_ship": title_ship}
