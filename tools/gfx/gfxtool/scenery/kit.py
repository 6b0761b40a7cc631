"""Scenery shapes drawn on a View: sky bands, mountains with a lit and a
shaded face, hills with a lit rim, clouds, trees, stars. Light comes from
the top left; nothing has an outline."""
import math
import random

from .canvas import mix


def bands(view, y0, y1, inks):
    """Flat horizontal bands of the inks from y0 to y1, top to bottom."""
    n = len(inks)
    for i, c in enumerate(inks):
        view.rect(0, y0 + (y1 - y0) * i // n, view.w, (y1 - y0) * (i + 1) // n - (y1 - y0) * i // n, c)


def mountains(view, seed, base, count, height, spread, lit, shade, bottom=None, snow=None, snow_depth=0):
    """A seamless range: each peak's left face lit, its right face shaded;
    snow (when given) caps peaks down to snow_depth pixels."""
    rng = random.Random(seed)
    peaks = []
    for i in range(count):
        x = (i + 0.5 + rng.uniform(-0.35, 0.35)) * view.w / count
        peaks.append((x, height * rng.uniform(0.55, 1.0), spread * rng.uniform(0.8, 1.25)))
    bottom = view.h if bottom is None else bottom
    for x in range(view.w):
        best, side, top_peak = -1e9, 0, None
        for px, h, s in peaks:
            d = x - px
            if d > view.w / 2:
                d -= view.w
            if d < -view.w / 2:
                d += view.w
            v = h - abs(d) / s
            if v > best:
                best, side, top_peak = v, (d >= 0), (px, h)
        if best <= 0:
            continue
        top = round(base - best)
        view.column(x, top, bottom, shade if side else lit)
        if snow is not None and top_peak[1] - best < snow_depth:
            cap = round(snow_depth - (top_peak[1] - best))
            view.column(x, top, min(bottom, top + max(1, cap // (2 if side else 1))), snow)


def hills(view, profile, body, rim=None, rim_width=2, bottom=None):
    """Fills below a height line; a lighter rim along the top where the
    slope faces the light (rising to the right) or is flat."""
    bottom = view.h if bottom is None else bottom
    n = len(profile)
    for x in range(n):
        top = round(profile[x])
        view.column(x, top, bottom, body)
        if rim is not None:
            rising = profile[(x + 1) % n] - profile[x - 1]
            width = rim_width if rising <= 0.6 else max(0, rim_width - 1)
            view.column(x, top, top + width, rim)


def cloud(view, cx, cy, size, body, shade, rng):
    """A cloud of a few puffs on a flat base, its lower part shaded."""
    puffs = []
    n = 3 + size // 6
    for i in range(n):
        t = (i + 0.5) / n
        px = cx + round((t - 0.5) * size * 2)
        r = max(3, round(size * (0.45 + 0.5 * math.sin(math.pi * t)) * rng.uniform(0.7, 1.0)))
        puffs.append((px, cy - r // 2, r))
    for px, py, r in puffs:
        view.ellipse(px, py, r, r, body, rows=(-r, cy - py + 1))
    view.rect(cx - size, cy - 1, 2 * size + 1, 2, body)
    for px, py, r in puffs:
        view.ellipse(px, py + max(1, r // 3), r - 1, max(1, r // 2), shade, rows=(0, cy - py - max(1, r // 3) + 1))


def conifer(view, x, base, height, body, lit=None):
    """A fir: stacked triangles, the left half lit."""
    tiers = max(2, height // 9)
    for i in range(tiers):
        top = base - height + i * height // (tiers + 1)
        bot = top + height // (tiers - 0) * 2 // 3 + 2
        half = max(2, (bot - base + height) // 3 + 1 + i)
        view.poly([(x, top), (x + half + 0.5, bot), (x - half - 0.5, bot)], body)
        if lit is not None:
            view.poly([(x, top), (x - half - 0.5, bot), (x - 0.5, bot)], lit)
    view.rect(x - 1, base - height // 6, 2, height // 6, body)


def round_tree(view, x, base, height, body, lit=None, trunk=None):
    r = max(3, height // 3)
    cy = base - height + r
    view.rect(x - 1, cy, 2 + (height > 24), base - cy, trunk if trunk is not None else body)
    view.disc(x, cy, r, body)
    view.disc(x - r // 2, cy - r // 3, max(2, r * 2 // 3), body)
    view.disc(x + r // 2, cy - r // 4, max(2, r * 2 // 3), body)
    if lit is not None:
        view.disc(x - r // 2, cy - r // 2, max(1, r // 2), lit)


def stars(view, seed, count, y0, y1, inks, big=None):
    rng = random.Random(seed)
    for _ in range(count):
        x, y = rng.randrange(view.w), rng.randrange(y0, y1)
        c = rng.choice(inks)
        view.put(x, y, c)
        if big is not None and rng.random() < 0.12:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                view.put(x + dx, y + dy, big)


def far_tone(colour, haze, t):
    """A colour moved toward the haze of the sky: far things are paler and bluer."""
    return mix(colour, haze, t)
