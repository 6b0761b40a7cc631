"""Pictures of Echelon whose colours are changed while they show: the
artificial core's pulsing layers, the council chamber's lighting, the
elevator shaft, the upper city and its darkness, and the mall. A picture
whose bank a visual blends draws with that bank's palette-only graphic's
colours in their order (content/gfx/palettes/visuals), so the first blended
frame starts exactly from the picture's own colours."""
import random
from pathlib import Path

from .canvas import Picture, mix
from .kit import bands

PALETTES = Path(__file__).resolve().parents[4] / "content" / "gfx" / "palettes" / "visuals"


def _pal(name):
    """Colours 1..15 of a palette file, as (r, g, b)."""
    cols = {}
    for line in (PALETTES / f"{name}.pal").read_text().splitlines():
        words = line.split()
        if len(words) == 3 and words[0].isdigit() and words[2].startswith("#"):
            v = int(words[2][1:], 16)
            cols[int(words[0])] = (v >> 16, (v >> 8) & 0xFF, v & 0xFF)
    return [cols[i] for i in range(1, 16)]


def _banked(pic, k, name):
    """Bank k takes a palette file's colours; returns their inks by index 1..15 (index 0 unused)."""
    return [0] + pic.set_bank(k, _pal(name))


# ------------------------------------------------------------ artificial core

def artificialcore(fams):
    """The core's near layer, 256 x 512 and seamless every way: tall steel
    columns wound with energy conduits that pulse with the core's colours,
    ring clamps and nodes; open between the columns for the far layer."""
    pic = Picture(32, 64, 16, _pal("core_4")[0])
    c = _banked(pic, 0, "core_1")
    wall, panel, lit, rim, edge = c[1], c[2], c[3], c[4], c[5]
    cond = c[6:10]
    violet, violet_lit, node, node_lit, pipe_lit = c[10], c[11], c[12], c[13], c[14]
    v = pic.view(0, 512, wrap_y=True)
    for x0, w in ((8, 56), (150, 40)):
        v.rect(x0, 0, w, 512, panel)
        v.rect(x0, 0, 3, 512, lit)
        v.rect(x0 + w - 3, 0, 3, 512, wall)
        v.rect(x0 + w // 2 - 4, 0, 8, 512, cond[0])
        v.rect(x0 + w // 2 - 2, 0, 4, 512, cond[2])
        v.rect(x0 + w // 2 - 1, 0, 2, 512, cond[3])
        for y in range(0, 512, 64):
            v.rect(x0 - 2, y + 20, w + 4, 12, rim)
            v.rect(x0 - 2, y + 20, w + 4, 2, wall)
            v.rect(x0 - 2, y + 30, w + 4, 2, wall)
            v.rect(x0 - 2, y + 22, 2, 8, edge)
            v.disc(x0 + w // 2, y + 26, 5, node)
            v.disc(x0 + w // 2, y + 26, 3, node_lit)
            v.disc(x0 + w // 2, y + 26, 1, cond[3])
        for y in range(40, 512, 32):
            for x in range(x0 + 6, x0 + w - 6, 8):
                v.rect(x, y, 4, 2, wall)
    # a thin cable column between, with violet signal lamps
    for x in (104, 228):
        v.rect(x, 0, 4, 512, wall)
        v.rect(x + 1, 0, 1, 512, pipe_lit)
        for y in range(10, 512, 48):
            v.rect(x - 2, y, 8, 6, violet)
            v.rect(x, y + 2, 4, 2, violet_lit)
    # energy arcs leaping across the gap, on the pulse's colours
    rng = random.Random(15)
    for y in range(0, 512, 128):
        yy = y + 70 + rng.randrange(20)
        for x in range(64, 150):
            dy = round(6 * ((x - 64) / 86) * (1 - (x - 64) / 86) * 4)
            v.put(x, yy - dy, cond[1])
            v.put(x, yy - dy + 1, cond[2] if x % 3 else cond[3])
    return pic


def artificialcore_far(fams):
    """The core's far layer, 256 pixels square and seamless: the deep shaft
    of the core with a lattice of energy rings and rising motes."""
    pic = Picture(32, 32, 16, _pal("core_4")[0])
    c = _banked(pic, 0, "core_4")
    deep, d2, d3, d4, d5 = c[1], c[2], c[3], c[4], c[5]
    cond = c[6:10]
    violet, violet_lit, node, node_lit, lit = c[10], c[11], c[12], c[13], c[14]
    v = pic.view(0, 256, wrap_y=True)
    bands(v, 0, 256, [deep])
    v.rect(0, 0, 256, 256, deep)
    for y in range(0, 256, 32):
        v.rect(0, y, 256, 1, d2)
    for x in range(0, 256, 32):
        v.rect(x, 0, 1, 256, d2)
    for cx, cy, r in ((64, 64, 40), (192, 176, 52)):
        v.ellipse(cx, cy, r, r // 3, cond[0])
        v.ellipse(cx, cy, r - 3, r // 3 - 2, d3)
        v.ellipse(cx, cy, r - 6, r // 3 - 4, deep)
        v.rect(cx - 1, cy - r, 2, 2 * r, cond[1])
        v.disc(cx, cy, 4, cond[2])
        v.disc(cx, cy, 2, cond[3])
    rng = random.Random(7)
    for _ in range(40):
        x, y = rng.randrange(256), rng.randrange(256)
        v.rect(x, y, 1, 2 + rng.randrange(3), rng.choice((cond[1], cond[2], violet, node_lit)))
    for x in (20, 140):
        v.rect(x, 0, 6, 256, d4)
        v.rect(x, 0, 1, 256, d5)
        for y in range(0, 256, 40):
            v.rect(x - 1, y + 12, 8, 3, node)
            v.rect(x + 2, y + 13, 2, 1, violet_lit)
    v.rect(0, 120, 256, 2, d3)
    v.rect(0, 122, 256, 1, lit)
    return pic


# ------------------------------------------------------------ council chamber

def council_chamber(fams):
    """The council chamber. Upper half, the far layer: the chamber's back
    wall with tall arched windows, banners and lamps. Lower half, the near
    layer: pillars and the council's tiers of seats, open above. Each half
    draws with its own bank (8 far, 9 near), which the visual relights."""
    pic = Picture(64, 64, 32, _pal("chamber_3")[0])
    f = _banked(pic, 0, "chamber_3")
    n = _banked(pic, 1, "chamber_4")
    up = pic.view(0, 256)
    wall, wall2, wall3, wall4, wall5, alcove, banner, banner_lit = f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]
    glass, glass_lit, deep, lamp, trim, trim_lit = f[9], f[10], f[11], f[12], f[13], f[14]
    up.rect(0, 0, 512, 256, wall2)
    for y in range(0, 256, 16):
        up.rect(0, y, 512, 1, wall)
    for x in range(0, 512, 128):
        # an arched window with its mullions
        up.ellipse(x + 64, 60, 26, 26, wall4, rows=(-26, 1))
        up.rect(x + 38, 60, 53, 110, wall4)
        up.ellipse(x + 64, 60, 22, 22, glass, rows=(-22, 1))
        up.rect(x + 42, 60, 45, 106, glass)
        up.rect(x + 44, 64, 6, 100, glass_lit)
        up.rect(x + 63, 38, 2, 128, wall3)
        up.rect(x + 42, 110, 45, 2, wall3)
        # a banner between the windows
        up.rect(x + 4, 40, 22, 100, banner)
        up.rect(x + 4, 40, 22, 3, trim_lit)
        up.poly([(x + 4, 140), (x + 26, 140), (x + 15, 152)], banner)
        up.rect(x + 8, 70, 14, 14, banner_lit)
        up.rect(x + 12, 74, 6, 6, banner)
        # a lamp on its bracket
        up.rect(x + 100, 80, 16, 3, trim)
        up.disc(x + 108, 90, 6, lamp)
        up.disc(x + 108, 90, 3, trim_lit)
    up.rect(0, 180, 512, 6, trim)
    up.rect(0, 180, 512, 1, deep)
    up.rect(0, 186, 512, 70, wall3)
    for x in range(0, 512, 32):
        up.rect(x, 196, 20, 50, alcove)
        up.rect(x, 196, 20, 2, deep)
    low = pic.view(256, 256)
    p, p_lit, p_dark, seat, seat_lit, seat_dark, step, step_lit, cloth, gold = (n[4], n[5], n[1], n[7], n[8], n[6],
                                                                                n[3], n[13], n[9], n[14])
    # pillars every 256 pixels, their capitals muted so they never read as ledges
    for x in (40, 296):
        low.rect(x, 0, 36, 256, p)
        low.rect(x, 0, 4, 256, p_lit)
        low.rect(x + 32, 0, 4, 256, p_dark)
        for y in range(20, 256, 48):
            low.rect(x + 8, y, 20, 2, p_dark)
    # tiers of seats rising to both sides, open above
    for k in range(4):
        y = 150 + 26 * k
        low.rect(0, y + 12, 512, 256 - y, step)
        low.rect(0, y + 12, 512, 1, p_dark)
        for x in range(8 + 12 * (k % 2), 512, 24):
            if 36 <= x % 256 <= 80:
                continue
            low.rect(x, y, 14, 12, seat)
            low.rect(x, y, 14, 2, seat_lit)
            low.rect(x + 12, y + 2, 2, 10, seat_dark)
    low.rect(150, 130, 90, 20, cloth)
    low.rect(150, 130, 90, 2, gold)
    return pic


# ------------------------------------------------------------ elevator shaft

def elevatorshaft(fams):
    """The elevator shaft. Upper half, the far layer: the shaft's wall,
    repeating every 128 rows so the visual's half-height jumps read as the
    wall racing past, with lamps that sit on only one of the two halves (a
    flicker of passing lights). Lower half, the finale's foreground: girders
    and cables rushing by in front, open between."""
    pic = Picture(64, 64, 32, _pal("elevator_1")[0])
    e = _banked(pic, 0, "elevator_1")
    w1, w2, w3, w4, w5, w6, rib, rib2, rib3, lamp, lamp2, lamp3, dark, plate, plate_lit = e[1:16]
    up = pic.view(0, 256, wrap_y=True)
    for half in (0, 128):
        h = up
        h.rect(0, half, 512, 128, w2)
        for x in range(0, 512, 64):
            h.rect(x, half, 20, 128, w3)
            h.rect(x, half, 2, 128, w4)
            h.rect(x + 20, half, 2, 128, w1)
            h.rect(x + 36, half, 3, 128, rib)
            h.rect(x + 37, half, 1, 128, rib3)
        for y in (half + 12, half + 76):
            h.rect(0, y, 512, 6, w1)
            h.rect(0, y + 5, 512, 1, dark)
            for x in range(6, 512, 32):
                h.rect(x, y + 2, 2, 2, w3)
        # streaks of speed
        rng = random.Random(4)
        for _ in range(30):
            x, y = rng.randrange(512), half + rng.randrange(128)
            h.rect(x, y, 1, 10 + rng.randrange(20), rib2)
    for x in range(24, 512, 96):
        up.rect(x, 44, 10, 6, lamp)
        up.rect(x + 2, 45, 6, 4, lamp3)
    for x in range(72, 512, 96):
        up.rect(x, 170, 10, 6, lamp2)
        up.rect(x + 2, 171, 6, 4, lamp3)
    g = fams["echelon-works"]
    ground, accent = g.ramp("ground"), g.ramp("accent")
    girder, girder_lit, girder_dark, cable, bolt = ground[2], ground[3], ground[0], ground[1], accent[1]
    pic.set_bank(1, [girder, girder_lit, girder_dark, cable, bolt])
    ink = pic.ink
    low = pic.view(256, 256, wrap_y=True)
    for y, x0, x1 in ((30, 0, 512), (150, 0, 512)):
        low.rect(x0, y, x1 - x0, 14, ink(girder))
        low.rect(x0, y, x1 - x0, 2, ink(girder_lit))
        low.rect(x0, y + 12, x1 - x0, 2, ink(girder_dark))
        for x in range(x0, x1, 24):
            low.line(x, y + 2, x + 12, y + 11, ink(girder_dark))
            low.line(x + 12, y + 11, x + 24, y + 2, ink(girder_dark))
            low.rect(x + 2, y + 5, 2, 2, ink(bolt))
    for x in (100, 360):
        low.rect(x, 0, 3, 256, ink(cable))
        low.rect(x + 1, 0, 1, 256, ink(girder_dark))
    return pic


# ------------------------------------------------------------ upper city

def pre_council(fams):
    """The upper city under the open sky. Upper half, the far layer: a deep
    blue evening over the citadel's spires, with stars. Lower half, the near
    layer: white halls with violet roofs and lit arches, open above."""
    f = fams["echelon-core"]
    sky, ground, accent, energy = f.ramp("sky"), f.ramp("ground"), f.ramp("accent"), f.ramp("energy")
    top, s1, s2, s3 = mix(sky[0], accent[0], 0.3), mix(sky[1], accent[0], 0.35), mix(sky[2], accent[1], 0.35), \
        mix(sky[3], accent[1], 0.4)
    spire, spire_lit, star = mix(ground[1], accent[0], 0.4), mix(ground[2], accent[1], 0.4), energy[3]
    hall, hall_lit, hall_dark, roof, roof_lit, arch, arch_lit = (ground[3], ground[4], ground[2], accent[0],
                                                                 accent[1], energy[1], energy[2])
    pic = Picture(64, 64, 16, top)
    pic.set_bank(0, [s1, s2, s3, spire, spire_lit, star, hall, hall_lit, hall_dark, roof, roof_lit, arch, arch_lit])
    ink = pic.ink
    up = pic.view(0, 256, wrap_y=True)
    bands(up, 0, 256, [0, ink(s1), ink(s1), ink(s2), ink(s2), ink(s3)])
    rng = random.Random(13)
    for _ in range(60):
        up.put(rng.randrange(512), rng.randrange(140), ink(star))
    for x in range(0, 512, 64):
        h = 60 + rng.randrange(60)
        up.rect(x + 20, 256 - h, 14, h, ink(spire))
        up.rect(x + 20, 256 - h, 2, h, ink(spire_lit))
        up.poly([(x + 20, 256 - h), (x + 34, 256 - h), (x + 27, 256 - h - 30)], ink(spire))
        up.rect(x, 220, 64, 36, ink(spire))
    low = pic.view(256, 256)
    for x in range(0, 512, 128):
        h = 110 + (x // 128 % 2) * 30
        top_y = 256 - h
        low.rect(x + 8, top_y, 104, h, ink(hall))
        low.rect(x + 8, top_y, 3, h, ink(hall_lit))
        low.rect(x + 109, top_y, 3, h, ink(hall_dark))
        low.poly([(x + 2, top_y), (x + 118, top_y), (x + 60, top_y - 34)], ink(roof))
        low.line(x + 2, top_y, x + 60, top_y - 34, ink(roof_lit))
        for ax in range(x + 22, x + 100, 28):
            low.ellipse(ax + 8, top_y + 30, 8, 8, ink(arch), rows=(-8, 1))
            low.rect(ax, top_y + 30, 17, 30, ink(arch))
            low.rect(ax + 2, top_y + 30, 3, 30, ink(arch_lit))
    return pic


def darkness(fams):
    """The dark laid over the upper city and the mall: one deep blue-black
    tile (the upper city's picture follows it two tiles later)."""
    f = fams["echelon-core"]
    dark = mix(f.ramp("sky")[0], (0, 0, 0), 0.5)
    pic = Picture(32, 32, 16, dark)
    ink = pic.set_bank(0, [dark])[0]
    pic.view(0, 256).rect(0, 0, 256, 256, ink)
    return pic


# ------------------------------------------------------------ mall

def mall(fams):
    """The mall's back wall, 256 pixels square and seamless: two floors of
    shop fronts with neon signs and lit windows, a gallery rail and an
    escalator's side rising between."""
    f = fams["echelon-city"]
    sky, ground, accent, neon = f.ramp("sky"), f.ramp("ground"), f.ramp("accent"), f.ramp("neon")
    wall = mix(ground[0], sky[0], 0.5)
    pic = Picture(32, 32, 16, wall)
    wall_lit, shop, shop_lit, glass, glass_lit, rail, pink, pink_lit, cyan, cyan_lit, floor, shade = (
        mix(ground[1], sky[1], 0.5), ground[1], ground[2], mix(neon[0], sky[1], 0.5), mix(neon[1], sky[2], 0.5),
        mix(ground[2], sky[2], 0.5), accent[0], accent[1], neon[0], neon[1], mix(ground[0], sky[1], 0.3),
        mix(ground[0], (0, 0, 0), 0.4))
    pic.set_bank(0, [wall_lit, shop, shop_lit, glass, glass_lit, rail, pink, pink_lit, cyan, cyan_lit, floor, shade])
    ink = pic.ink
    v = pic.view(0, 256, wrap_y=True)
    for y0 in (0, 128):
        v.rect(0, y0 + 100, 256, 28, ink(floor))
        v.rect(0, y0 + 100, 256, 1, ink(shade))
        v.rect(0, y0 + 96, 256, 4, ink(rail))
        for x in range(0, 256, 8):
            v.rect(x, y0 + 84, 1, 12, ink(rail))
        v.rect(0, y0 + 84, 256, 1, ink(rail))
        for k, x in enumerate(range(8, 256, 64)):
            v.rect(x, y0 + 20, 52, 64, ink(shop))
            v.rect(x, y0 + 20, 52, 2, ink(shop_lit))
            v.rect(x + 4, y0 + 40, 44, 40, ink(glass))
            v.rect(x + 6, y0 + 42, 6, 36, ink(glass_lit))
            sign, sign_lit = (pink, pink_lit) if (k + y0 // 128) % 2 else (cyan, cyan_lit)
            v.rect(x + 6, y0 + 26, 40, 10, ink(sign))
            v.rect(x + 9, y0 + 29, 20, 4, ink(sign_lit))
            v.rect(x + 32, y0 + 29, 10, 4, ink(sign_lit))
    for y in range(256):
        x = 60 + y
        v.span(y, x, x + 5, ink(shade))
        v.put(x, y, ink(rail))
        if y % 4 == 0:
            v.span(y, x + 1, x + 5, ink(wall_lit))
    return pic


RECIPES = {"artificialcore": artificialcore, "artificialcore_far": artificialcore_far,
           "council_chamber": council_chamber, "elevatorshaft": elevatorshaft, "pre_council": pre_council,
           "darkness": darkness, "mall": mall}
