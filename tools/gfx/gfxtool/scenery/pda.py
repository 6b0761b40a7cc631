"""The handheld menu's pictures: the seven desktops behind its apps (512 x 256
on background 3, shown from (96, 38), so the screen sees columns 96-415 and
rows 38-217; the rolling band shifts lines by a few pixels, so each picture
carries some vertical edges for it to bend) and the stand-in app window.

Desktops are calm: flat bands of one ramp, soft shapes, no outlines, the top
right corner dark or light enough for the logo's colours of that picture."""
import math
import random

from .canvas import Picture, mix, peak_profile, smooth, wave_profile
from .kit import bands, hills, mountains, stars

W, H = 512, 256
TOP, BOTTOM = 38, 218   # rows the screen shows


def desktop(colours, backdrop):
    """A 16-colour desktop; its backdrop is its first colour, which the
    visual also makes the backdrop while it changes pictures."""
    del backdrop
    pic = Picture(64, 32, 16, colours[0])
    pic.set_bank(0, colours)
    return pic, pic.ink, pic.view()


def pda_dusk(fams):
    """Plum dusk: a banded sky, a low pale sun and two ranges of hills."""
    d = fams["pda"].ramp("dusk")
    sun = mix(d[6], (248, 232, 224), 0.5)
    pic, ink, v = desktop(d + [sun], d[0])
    bands(v, 0, 256, [ink(c) for c in d[0:5]] + [ink(d[5])])
    stars(v, 11, 60, 36, 100, [ink(d[4]), ink(d[5])])
    v.disc(290, 182, 30, ink(d[6]))
    v.disc(290, 182, 23, ink(sun))
    hills(v, smooth(wave_profile(W, 3, 178, [(3, 10), (7, 5)]), 2), ink(d[3]), ink(d[4]), rim_width=1)
    hills(v, smooth(wave_profile(W, 4, 200, [(2, 9), (5, 4)]), 2), ink(d[1]), ink(d[2]), rim_width=2)
    v.rect(0, 222, W, 34, ink(d[0]))
    return pic


def pda_clouds(fams):
    """Night clouds: a deep blue sky going lighter down, with banks of
    moonlit cloud along the bottom and a few floating above."""
    n = fams["pda"].ramp("night")
    pic, ink, v = desktop(n, n[0])
    bands(v, 0, 256, [ink(c) for c in n[0:5]])
    rng = random.Random(8)
    stars(v, 12, 50, 40, 100, [ink(n[5]), ink(n[6])])
    v.disc(118, 66, 11, ink(n[7]))
    v.disc(113, 62, 9, ink(n[6]))

    def cloud_bank(base, body, lit, seed, puffs, size):
        r = random.Random(seed)
        for i in range(puffs):
            x = i * W // puffs + r.randrange(-10, 10)
            rad = r.randrange(size // 2, size)
            v.ellipse(x, base, rad * 2, rad, ink(body))
            v.ellipse(x - rad // 3, base - rad // 3, rad, max(2, rad // 2), ink(lit), rows=(-rad, 0))
        v.rect(0, base, W, H - base, ink(body))

    cloud_bank(176, n[3], n[4], 1, 9, 22)
    cloud_bank(196, n[4], n[5], 2, 11, 18)
    cloud_bank(214, n[5], n[6], 3, 13, 14)
    for _ in range(6):
        x, y = rng.randrange(100, 420), rng.randrange(110, 150)
        v.ellipse(x, y, rng.randrange(20, 34), 4, ink(n[3]))
        v.ellipse(x - 4, y - 2, rng.randrange(10, 16), 2, ink(n[4]))
    return pic


def pda_sea(fams):
    """Under the sea: water darkening upwards, shafts of light from the
    surface, weed and a sandy floor, rising bubbles."""
    f = fams["pda"]
    s, sand, weed = f.ramp("sea"), f.ramp("sand"), f.ramp("weed")
    pic, ink, v = desktop(s[0:6] + [s[7]] + sand[1:4] + weed + [s[6]], s[0])
    bands(v, 0, 256, [ink(c) for c in s[0:5]])
    for x0 in (120, 220, 330, 400):
        v.poly([(x0, 0), (x0 + 26, 0), (x0 - 30, 230), (x0 - 62, 230)], ink(s[4]))
    v.poly([(250, 0), (262, 0), (220, 230), (204, 230)], ink(s[5]))
    floor = smooth(wave_profile(W, 6, 206, [(2, 5), (6, 2)]), 2)
    hills(v, floor, ink(sand[1]), ink(sand[2]), rim_width=2)
    rng = random.Random(4)
    for x in list(range(80, 440, 23)):
        x += rng.randrange(-6, 6)
        h = rng.randrange(30, 70)
        base = int(floor[x % W]) + 2
        for y in range(base - h, base):
            sway = round(3 * math.sin((y + x) / 7))
            v.rect(x + sway, y, 3, 1, ink(weed[1] if (x // 23) % 2 else weed[2]))
            v.put(x + sway, y, ink(weed[0]))
    for x in (110, 170, 300, 380):
        v.ellipse(x, int(floor[x]) + 4, 9, 3, ink(sand[3]))
    for _ in range(24):
        x, y = rng.randrange(96, 416), rng.randrange(50, 190)
        r = rng.choice((1, 1, 2, 3))
        if r == 1:
            v.put(x, y, ink(s[7]))
        else:
            v.disc(x, y, r, ink(s[6]))
            v.disc(x, y, r - 1, ink(s[3]))
            v.put(x - 1, y - r + 1, ink(s[7]))
    return pic


def pda_space(fams):
    """Deep space: stars, a soft band of nebula and a ringed planet."""
    f = fams["pda"]
    sp, neb, pl = f.ramp("space"), f.ramp("nebula"), f.ramp("planet")
    pic, ink, v = desktop(sp[0:4] + neb[1:6] + pl[0:4] + [(232, 236, 244), (150, 160, 190)], sp[0])
    v.rect(0, 0, W, H, ink(sp[0]))
    rng = random.Random(21)
    for i, c in enumerate((neb[1], neb[2], neb[3])):
        tops = [24 + 0.24 * x + 16 * math.sin(x / 37 + i) + 8 * i for x in range(W)]
        bots = [t + 60 - 16 * i + 10 * math.sin(x / 23) for x, t in zip(range(W), tops)]
        v.fill_between(tops, bots, ink(c))
    for _ in range(30):
        x = rng.randrange(W)
        v.ellipse(x, int(54 + 0.24 * x + rng.randrange(-20, 20)), rng.randrange(4, 12), 2, ink(neb[4]))
    stars(v, 5, 170, 0, 256, [ink((150, 160, 190)), ink((232, 236, 244))], big=ink(neb[5]))
    cx, cy, r = 286, 192, 20
    v.ellipse(cx, cy, 36, 8, ink(pl[1]))
    v.ellipse(cx, cy, 30, 5, ink(sp[1]))
    v.disc(cx, cy, r, ink(pl[1]))
    v.ellipse(cx - 5, cy - 6, 13, 9, ink(pl[2]))
    v.ellipse(cx - 8, cy - 10, 6, 3, ink(pl[3]))
    v.ellipse(cx + 4, cy + 11, 16, 5, ink(pl[0]), rows=(0, 6))
    for y in range(cy - 1, cy + 9):         # the ring's near half in front of the planet
        for x in range(cx - 36, cx + 37):
            t = ((x - cx) / 36) ** 2 + ((y - cy) / 8) ** 2
            t2 = ((x - cx) / 30) ** 2 + ((y - cy) / 5) ** 2
            if t <= 1 and t2 > 1 and y >= cy:
                v.put(x, y, ink(pl[2]))
    return pic


def pda_snow(fams):
    """Snowy peaks under a pale sky, pines along the bottom."""
    f = fams["pda"]
    sn, pine = f.ramp("snow"), f.ramp("pine")
    pic, ink, v = desktop(sn + pine + [mix(sn[4], sn[5], 0.5)], sn[5])
    v.rect(0, 0, W, H, ink(sn[4]))
    bands(v, 0, 150, [ink(sn[5]), ink(mix(sn[4], sn[5], 0.5)), ink(sn[4])])
    mountains(v, 3, 150, 7, 70, 1.5, ink(sn[3]), ink(sn[2]), bottom=170)
    mountains(v, 7, 184, 5, 90, 1.25, ink(sn[5]), ink(sn[3]), bottom=200)
    v.rect(0, 184, W, 72, ink(sn[4]))
    rng = random.Random(9)
    for x in range(0, W, 9):
        x += rng.randrange(-3, 4)
        h = rng.randrange(16, 34)
        base = 214 + rng.randrange(0, 10)
        v.poly([(x, base - h), (x + h // 3 + 1, base), (x - h // 3 - 1, base)], ink(pine[1]))
        v.poly([(x, base - h), (x - h // 3 - 1, base), (x - 0.5, base)], ink(pine[2]))
    v.rect(0, 222, W, 34, ink(pine[0]))
    return pic


def pda_pattern(fams):
    """A light desktop pattern: a lattice of soft diamonds with a dot in
    each, repeating every 32 pixels."""
    f = fams["pda"]
    t, dot = f.ramp("tiles"), f.ramp("dot")
    pic, ink, v = desktop(t + dot, t[3])
    v.rect(0, 0, W, H, ink(t[3]))
    for ty in range(0, H, 32):
        for tx in range(0, W, 32):
            cx, cy = tx + 16, ty + 16
            for k in range(-12, 13):
                half = 12 - abs(k)
                v.rect(cx - half, cy + k, 2 * half + 1, 1, ink(t[2]))
                v.put(cx - half, cy + k, ink(t[4] if k <= 0 else t[1]))
                v.put(cx + half, cy + k, ink(t[4] if k < 0 else t[1]))
            v.disc(cx, cy, 3, ink(dot[0]))
            v.put(cx - 1, cy - 2, ink(dot[1]))
            v.put(cx - 2, cy - 1, ink(dot[1]))
            v.put(tx, ty, ink(t[1]))
            v.put(tx + 1, ty, ink(t[1]))
            v.put(tx, ty + 1, ink(t[1]))
    return pic


def pda_sunset(fams):
    """A sunset over the sea: indigo going to orange at the horizon, the
    sun half set, its light in strokes on dark water."""
    f = fams["pda"]
    su, wa = f.ramp("sunset"), f.ramp("water")
    pic, ink, v = desktop(su + wa[0:4] + [wa[5], (252, 232, 170), wa[4]], su[0])
    bands(v, 0, 168, [ink(c) for c in su[0:8]])
    v.disc(256, 168, 30, ink(su[7]))
    v.disc(256, 168, 24, ink((252, 232, 170)))
    rng = random.Random(3)
    for _ in range(7):
        x, y = rng.randrange(100, 420), rng.randrange(70, 130)
        v.ellipse(x, y, rng.randrange(24, 44), 3, ink(su[3]))
        v.ellipse(x + 6, y + 2, rng.randrange(14, 24), 1, ink(su[5]))
    v.rect(0, 168, W, 88, ink(wa[1]))
    bands(v, 168, 230, [ink(wa[3]), ink(wa[2]), ink(wa[1])])
    for i in range(16):
        y = 171 + i * 3 + i * i // 6
        half = max(4, 34 - 2 * i) + rng.randrange(-3, 4)
        v.rect(256 - half + rng.randrange(-4, 5), y, 2 * half, 1, ink(wa[5] if i < 6 else wa[4]))
        for _ in range(3):
            x = rng.randrange(110, 410)
            v.rect(x, y, rng.randrange(4, 12), 1, ink(wa[2]))
    return pic


def pda_app_window(fams):
    """The stand-in app window (240 x 128 in a 256-wide layer): a dark
    title bar over a light body, a frame lit from the top left."""
    g = fams["pda"].ramp("ground")
    pic = Picture(32, 16, 16, g[0])
    pic.set_bank(0, g)
    ink, v = pic.ink, pic.view()
    v.rect(0, 0, 240, 128, ink(g[0]))
    v.rect(1, 1, 238, 126, ink(g[3]))
    v.rect(2, 2, 236, 16, ink(g[1]))
    v.rect(2, 2, 236, 1, ink(g[2]))
    v.rect(2, 18, 236, 1, ink(g[0]))
    v.rect(2, 19, 236, 107, ink(g[5]))
    v.rect(2, 19, 236, 1, ink(g[6]))
    v.rect(2, 19, 1, 107, ink(g[6]))
    v.rect(237, 19, 1, 107, ink(g[4]))
    v.rect(2, 125, 236, 1, ink(g[4]))
    return pic


RECIPES = {"pda_dusk": pda_dusk, "pda_clouds": pda_clouds, "pda_sea": pda_sea, "pda_space": pda_space,
           "pda_snow": pda_snow, "pda_pattern": pda_pattern, "pda_sunset": pda_sunset,
           "pda_app_window": pda_app_window}
