"""Pictures of the story's in-engine cutscenes: the attacker's warship and
its speedlines; the hero's ship burning as it falls towards the outpost,
in three pictures of its flames, with the speedlines whose lit pair of
colours walks along them; the cliff over the council city with the hero
sitting on its edge (in the player's palette, which the scene lays over
it); the second character's ship and its landing site at dusk."""
import math
import random

from .canvas import Picture, mix, wave_profile

# The hero's ship, as the title shows it parked.
HULL = ["#283040", "#485468", "#6c7c94", "#98a8c0", "#c8d4e4"]
STRIPE = ["#882c34", "#c04838"]
CANOPY = ["#183050", "#2c5c88", "#58a0c8"]
# Fire and smoke (the colours of danger).
FIRE = ["#a01810", "#e04018", "#f88828", "#f8d050", "#fff8c0"]
SMOKE = ["#302c34", "#48424c", "#625a64"]
# The attacker: Croxco's gunmetal and teal, with red lights.
METAL = ["#1c1c24", "#282830", "#383844", "#484850", "#5c5c68", "#787884"]
TEAL = ["#185050", "#307870", "#58a898"]
REDS = ["#601018", "#a01820", "#e03020", "#f89038"]


def _rgb(h):
    return tuple(int(h[i:i + 2], 16) for i in (1, 3, 5))


def _ramp(hexes):
    return [_rgb(h) for h in hexes]


def _bands(v, y0, y1, ink, x0=0, x1=None):
    x1 = v.w if x1 is None else x1
    for y in range(y0, y1):
        v.span(y, x0, x1, ink)


# ---------------------------------------------------------------- the attack

def _warship(v, ink, lit):
    """The attacker's warship seen from below as it passes overhead: a long
    dark arrowhead pointing to the lower right (its direction of travel),
    filling the 256 x 256 picture; lit: the frame whose engines and lights
    flare."""
    m = [ink(c) for c in _ramp(METAL)]
    t = [ink(c) for c in _ramp(TEAL)]
    r = [ink(c) for c in _ramp(REDS)]
    hull = [(18, 28), (64, 8), (250, 236), (200, 246), (6, 80)]
    v.poly(hull, m[2])
    # The upper flank catches the light, the trailing edge falls into shade.
    v.poly([(18, 28), (64, 8), (250, 236), (236, 238), (56, 24)], m[4])
    v.poly([(64, 8), (70, 12), (250, 236), (246, 236)], m[5])
    v.poly([(6, 80), (200, 246), (214, 244), (30, 84)], m[1])
    # The belly: broad plates, a keel and two rows of hatches.
    v.poly([(40, 50), (78, 36), (214, 204), (176, 220)], m[3])
    v.poly([(56, 54), (74, 46), (200, 204), (184, 212)], m[2])
    for k in range(7):
        x, y = 62 + 20 * k, 66 + 21 * k
        v.rect(x, y, 8, 3, m[1])
        v.rect(x + 18, y - 12, 6, 2, m[1])
    # Teal trim down both edges.
    v.line(24, 30, 236, 234, t[1])
    v.line(22, 78, 198, 238, t[0])
    v.line(25, 30, 237, 234, t[2] if lit else t[1])
    # Engines along the back edge: dull red, flaring in the lit frame.
    for k, (x, y) in enumerate(((22, 36), (14, 54), (10, 70))):
        v.ellipse(x, y, 9, 6, m[0])
        v.ellipse(x, y, 7, 4, r[1] if lit else r[0])
        v.ellipse(x - 1, y, 4, 2, r[3] if lit else r[1])
    # Running lights along the keel, alternating between the frames.
    for k in range(6):
        x, y = 80 + 22 * k, 72 + 24 * k
        on = (k % 2 == 0) == lit
        v.rect(x, y, 3, 3, r[2] if on else r[0])
    # The bow's weapon: a long barrel and its glowing muzzle.
    v.poly([(198, 200), (206, 194), (246, 232), (238, 238)], m[1])
    v.ellipse(240, 234, 4, 4, r[3] if lit else r[2])


def crox_attack(fams):
    """256 x 512: the warship twice, one picture above the other; the
    engines and the running lights take turns between them."""
    pic = Picture(32, 64, 32, _rgb("#080810"))
    pic.set_bank(0, _ramp(METAL) + _ramp(TEAL) + _ramp(REDS))
    ink = pic.ink
    _warship(pic.view(0, 256), ink, False)
    _warship(pic.view(256, 256), ink, True)
    return pic


def crox_speedlines(fams):
    """256 x 256, seamless both ways: thin streaks racing up and to the right
    past the warship, pale blue, some longer and brighter."""
    pic = Picture(32, 32, 16, _rgb("#080810"))
    cols = [_rgb(c) for c in ("#182038", "#283858", "#405478", "#7088b0")]
    pic.set_bank(0, cols)
    ink = pic.ink
    v = pic.view(wrap_y=True)
    rng = random.Random(68)
    # Direction of the streaks: the layer scrolls (-20, +35) a frame.
    dx, dy = 20 / 40.3, -35 / 40.3
    for _ in range(26):
        x, y = rng.randrange(256), rng.randrange(256)
        length = rng.randrange(24, 70)
        shade = rng.choice((0, 0, 1, 1, 2, 3))
        for i in range(length):
            c = ink(cols[max(0, shade - (1 if i > length * 0.7 else 0))])
            v.put(round(x + dx * i) % 256, round(y + dy * i), c)
    return pic


# ---------------------------------------------------------------- the crash

# Picture coordinates of the falling ship: its axis runs from the tail
# (upper left) to the nose (lower right).
SHIP_TAIL, SHIP_NOSE = (150, 74), (366, 178)


def _along(p, u, w):
    """The point u along the ship's axis (0 tail .. 1 nose), w across it
    (positive: towards its belly, the lower left)."""
    (x0, y0), (x1, y1) = SHIP_TAIL, SHIP_NOSE
    ax, ay = x1 - x0, y1 - y0
    n = math.hypot(ax, ay)
    return (x0 + ax * u - ay / n * w, y0 + ay * u + ax / n * w)


def _tile_only(v, x, y, allowed):
    """The 8 x 8 tiles a 2 x 1 mark at (x, y) touches hold only these colours."""
    for tx in {x // 8, (x + 1) // 8}:
        for yy in range(y // 8 * 8, y // 8 * 8 + 8):
            for xx in range(tx * 8, tx * 8 + 8):
                if v.get(xx, yy) not in allowed:
                    return False
    return True


def _burning(fams, flicker):
    """512 x 256: the hero's ship diving nose first through the outpost's
    evening sky, smoke streaming back from a fire along its spine and a
    trail of flame from its engine; flicker 0..2 chooses the flames' shape."""
    sky = [_rgb(c) for c in ("#304878", "#4060a0", "#5878a8", "#7098c0")]
    pic = Picture(64, 32, 80, sky[0])
    hull, stripe, canopy = _ramp(HULL)[1:], _ramp(STRIPE), _ramp(CANOPY)
    fire, smoke = _ramp(FIRE)[:4], _ramp(SMOKE)
    # Tiles at the sky take bank 0 (sky, fire, smoke, hull) or bank 2 (sky,
    # hull, canopy, stripe, smoke); the body's inside takes bank 1.
    pic.set_bank(0, sky + fire + smoke + hull)
    pic.set_bank(1, hull + stripe + canopy + fire + smoke[:2])
    pic.set_bank(2, sky + hull + canopy + stripe + smoke[:2])
    ink = pic.ink
    v = pic.view()
    # The sky: bands of whole tiles, paler towards the horizon below.
    for k, c in enumerate(sky):
        _bands(v, 64 * k, 64 * (k + 1), ink(c))
    hull = [hull[0]] + hull  # the belly's dark edge takes the darkest tone kept
    rng = random.Random(60 + flicker)
    # Smoke: a widening trail of puffs back from the ship to the upper left.
    for k in range(22):
        u = -0.05 - k * 0.06
        w = -10 + 6 * math.sin(k * 1.7 + flicker * 2.1)
        cx, cy = _along(None, u, w)
        rad = 8 + k * 1.3 + rng.uniform(-2, 2)
        v.disc(round(cx), round(cy), round(rad), ink(smoke[1]))
        v.disc(round(cx - rad * 0.3), round(cy - rad * 0.3), round(rad * 0.6), ink(smoke[2]))
    # The engine's flame trailing behind the tail.
    for k in range(9):
        u = -0.02 - k * 0.035
        cx, cy = _along(None, u, 14 + rng.uniform(-2, 2))
        rad = 11 - k + ((k + flicker) % 3) - 1
        if rad > 1:
            v.disc(round(cx), round(cy), rad, ink(fire[1]))
            v.disc(round(cx), round(cy), max(1, rad - 3), ink(fire[2] if k < 6 else fire[1]))
            if k < 4:
                v.disc(round(cx), round(cy), max(1, rad - 6), ink(fire[3]))
    # The hull: a long body along the axis, its nose rounded.
    outline = [_along(None, u, w) for u, w in ((0.0, -14), (0.1, -20), (0.6, -24), (0.8, -20), (0.95, -10),
                                               (1.0, 2), (0.95, 14), (0.8, 22), (0.1, 24), (0.0, 18))]
    v.poly(outline, ink(hull[2]))
    # Light from the top right of the dive: the back lit, the belly in shade.
    v.poly([_along(None, u, w) for u, w in ((0.02, -14), (0.1, -19), (0.6, -23), (0.8, -19), (0.9, -12),
                                            (0.8, -12), (0.6, -15), (0.1, -12))], ink(hull[3]))
    v.poly([_along(None, u, w) for u, w in ((0.1, -19), (0.6, -23), (0.6, -20), (0.1, -17))], ink(hull[4]))
    v.poly([_along(None, u, w) for u, w in ((0.05, 16), (0.8, 16), (0.95, 12), (0.8, 22), (0.1, 24),
                                            (0.0, 18))], ink(hull[1]))
    v.poly([_along(None, u, w) for u, w in ((0.1, 22), (0.8, 20), (0.8, 22), (0.1, 24))], ink(hull[0]))
    # The red stripe and its glint.
    v.poly([_along(None, u, w) for u, w in ((0.12, 4), (0.86, 4), (0.86, 8), (0.12, 8))], ink(stripe[0]))
    v.poly([_along(None, u, w) for u, w in ((0.12, 3), (0.86, 3), (0.86, 4), (0.12, 4))], ink(stripe[1]))
    # The tail fin, swept back, torn.
    v.poly([_along(None, u, w) for u, w in ((0.02, -12), (-0.08, -40), (0.02, -44), (0.14, -18))], ink(hull[2]))
    v.poly([_along(None, u, w) for u, w in ((-0.08, -40), (0.02, -44), (0.0, -40), (-0.05, -38))],
           ink(stripe[0]))
    # The canopy near the nose.
    cx, cy = _along(None, 0.8, -16)
    v.ellipse(round(cx), round(cy), 14, 7, ink(canopy[0]))
    v.ellipse(round(cx), round(cy), 12, 5, ink(canopy[1]))
    v.ellipse(round(cx) - 4, round(cy) - 2, 4, 1, ink(canopy[2]))
    # Portholes.
    for u in (0.35, 0.47, 0.59):
        px, py = _along(None, u, -4)
        v.disc(round(px), round(py), 3, ink(hull[0]))
    # Fire along the spine, licking back from a rent in the hull.
    for k in range(7):
        u = 0.5 - k * 0.06
        h = 10 + ((k * 5 + flicker * 3) % 7) * 2 - k
        bx, by = _along(None, u, -20)
        tx, ty = _along(None, u - 0.06 - 0.01 * ((k + flicker) % 3), -20 - h)
        v.poly([(bx - 4, by), (bx + 5, by + 1), (tx, ty)], ink(fire[1]))
        v.poly([(bx - 2, by), (bx + 3, by + 1), ((bx + tx) / 2, (by + ty) / 2)], ink(fire[2]))
    v.poly([_along(None, u, w) for u, w in ((0.18, -17), (0.52, -21), (0.52, -18), (0.18, -15))], ink(fire[3]))
    # Sparks thrown back.
    for k in range(14):
        u = rng.uniform(-0.35, 0.45)
        px, py = _along(None, u, rng.uniform(-60, -22))
        if _tile_only(v, round(px), round(py), {ink(c) for c in sky + fire + smoke}):
            v.rect(round(px), round(py), 2, 1, ink(fire[3] if k % 3 else fire[2]))
    return pic


def maxship_burning_1(fams):
    return _burning(fams, 0)


def maxship_burning_2(fams):
    return _burning(fams, 1)


def maxship_burning_3(fams):
    return _burning(fams, 2)


def maxship_speedlines(fams):
    """512 x 256: streaks of rushing air, up and to the left from the nose's
    side of the picture; every pixel of a streak takes the colour pair of
    its segment (1 + 2k at the edge, 2 + 2k in the core, k = 0..6), counted
    along the streak's direction, so that the one lit pair the scene sets
    runs along all the streaks at once."""
    dim = [_rgb(c) for c in ("#101828", "#182030", "#202838", "#283040", "#303848", "#384050", "#404858",
                             "#485060", "#505868", "#586070", "#606878", "#687080", "#707888", "#788090")]
    pic = Picture(64, 32, 16, (0, 0, 0))
    pic.set_bank(0, dim)
    ids = [pic.ink(c) for c in dim]
    v = pic.view()
    rng = random.Random(63)
    ux, uy = -0.9, -0.435  # up and to the left, against the dive
    seg = 14
    for _ in range(30):
        x0 = rng.randrange(150, 470)
        y0 = rng.randrange(60, 240)
        length = rng.randrange(40, 110)
        for i in range(length):
            x, y = x0 + ux * i, y0 + uy * i
            along = -(ux * x + uy * y)  # grows towards the nose
            k = int(along // seg) % 7
            xi, yi = round(x), round(y)
            if 0 <= yi < 256 and 0 <= xi < 512:
                v.put(xi, yi, ids[2 * k + 1])
                if i % 2 == 0 and 0 <= yi + 1 < 256:
                    v.put(xi, yi + 1, ids[2 * k])
    return pic


# ---------------------------------------------------------------- the cliff

CLIFF_TOP = 176  # the row of the edge the hero sits on
EDGE_X = 274     # where the rock ends and the drop begins: under the hero's knees


def _cliff_profile():
    """The cliff's top row at each column: a ledge at CLIFF_TOP round the
    hero's seat, rising in steps to the left, and nothing past EDGE_X."""
    out = []
    for x in range(512):
        if x > EDGE_X:
            out.append(None)
        elif x >= 200:
            out.append(CLIFF_TOP + (0 if x < 266 else (x - 266) // 3))
        else:
            out.append(CLIFF_TOP - 12 - (200 - x) // 6 + round(3 * math.sin(x / 13)))
    return out


def cliff_edge(fams):
    """512 x 256: the near rock the hero sits on, cool grey-violet in the
    dusk, its lit top edge warm, its face falling in ledges to the bottom,
    the drop to the right of it clear (the far city shows there)."""
    f = fams["echelon-city"]
    ground, sky = f.ramp("ground"), f.ramp("sky")
    rock = [mix(g, sky[1], 0.25) for g in ground]
    warm = mix(f.ramp("accent")[2], ground[4], 0.55)
    pic = Picture(64, 32, 16, sky[0])
    pic.set_bank(0, rock + [warm, mix(warm, rock[3], 0.5)])
    ink = pic.ink
    v = pic.view()
    tops = _cliff_profile()
    for x, t in enumerate(tops):
        if t is None:
            continue
        v.column(x, t, 256, ink(rock[1]))
    # The face: darker to the bottom and towards the drop, with ledges.
    for x, t in enumerate(tops):
        if t is None:
            continue
        for y in range(t, 256):
            if y > 214 or x > EDGE_X - 10:
                v.put(x, y, ink(rock[0]))
    for y0 in (196, 226):
        for x in range(0, EDGE_X - 6):
            if (x // 23) % 3 != 2:
                v.put(x, y0, ink(rock[2]))
                v.put(x, y0 + 1, ink(rock[0]))
    # Cracks down the face.
    rng = random.Random(70)
    for _ in range(9):
        x = rng.randrange(10, EDGE_X - 20)
        y = (tops[x] or CLIFF_TOP) + 6
        for k in range(rng.randrange(12, 40)):
            v.put(x, y + k, ink(rock[0]))
            if k % 5 == 4:
                x += rng.choice((-1, 1))
    # The top: a lit edge of two rows, a shaded lip below it.
    for x, t in enumerate(tops):
        if t is None:
            continue
        v.put(x, t, ink(warm))
        v.put(x, t + 1, ink(mix(warm, rock[3], 0.5)))
        v.put(x, t + 2, ink(rock[3]))
        v.put(x, t + 3, ink(rock[2]))
    # Pebbles on the top near the seat.
    for x in (214, 226, 232):
        v.rect(x, CLIFF_TOP - 2, 3, 2, ink(rock[3]))
        v.put(x, CLIFF_TOP - 2, ink(rock[4]))
    return pic


def cliff_max(fams):
    """512 x 256: the hero sitting on the cliff's edge, head and body (his
    legs are the scene's sprite), at the seat the legs' sprite stands at;
    drawn in the player's palette, which the scene replaces with the
    player's chosen colours."""
    from pathlib import Path
    root = Path(__file__).resolve().parents[4]
    pal_lines = (root / "content/gfx/palettes/player.pal").read_text(encoding="utf-8").splitlines()
    legend, colours = {}, []
    for line in pal_lines:
        parts = line.split()
        if len(parts) == 3 and parts[0].isdigit():
            legend[parts[1]] = int(parts[0])
            colours.append(_rgb(parts[2]))
    pic = Picture(64, 32, 16, colours[0])
    ids = pic.set_bank(0, colours[1:16])
    rows = []
    lines = (root / "content/gfx/sprites/title_hero_upper.gfx").read_text(encoding="utf-8").splitlines()
    for line in lines:
        if len(line) == 64 and not line.startswith(("#", "frame", "graphic", "size", "bpp", "palette")):
            rows.append(line)
    assert len(rows) == 64
    v = pic.view()
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch != ".":
                v.put(240 + x, 112 + y, ids[legend[ch] - 1])
    return pic


def cliff_far(fams):
    """256 x 256, seamless across: the dusk over the council city seen from
    the cliff: a violet sky warming to rose, the first stars, the city's towers
    with their lit windows and a haze at their feet."""
    f = fams["echelon-city"]
    sky, accent, neon, ground = f.ramp("sky"), f.ramp("accent"), f.ramp("neon"), f.ramp("ground")
    rose = mix(accent[2], sky[4], 0.55)
    tower_far, tower = mix(sky[2], ground[1], 0.5), mix(sky[1], ground[0], 0.6)
    window, window_far = mix(neon[2], (255, 240, 200), 0.4), mix(neon[1], sky[3], 0.5)
    moon = mix(sky[4], (255, 255, 255), 0.6)
    pic = Picture(32, 32, 16, sky[0])
    pic.set_bank(0, sky + [rose, tower_far, tower, window, window_far, moon, mix(sky[2], ground[2], 0.5)])
    ink = pic.ink
    v = pic.view()
    edges = [(0, sky[0]), (48, sky[1]), (88, sky[2]), (120, sky[3]), (144, sky[4]), (160, rose), (256, None)]
    for (y0, c), (y1, _) in zip(edges, edges[1:]):
        _bands(v, y0, y1, ink(c))
    # The first stars over the city (no moon: the picture repeats across the
    # screen, and a second moon would show).
    srng = random.Random(172)
    for _ in range(40):
        v.put(srng.randrange(256), srng.randrange(0, 80), ink(moon))
    # Far towers, pale; near towers, dark, with windows.
    rng = random.Random(72)
    for layer, (col, win, base, lo, hi, count) in enumerate(((tower_far, window_far, 176, 20, 56, 14),
                                                            (tower, window, 200, 30, 90, 10))):
        x = 0
        for k in range(count):
            w = rng.randrange(12, 26)
            h = rng.randrange(lo, hi)
            top = base - h
            v.rect(x, top, w, 256 - top, ink(col))
            if rng.random() < 0.5:
                v.rect(x + w // 2 - 1, top - 10, 2, 10, ink(col))
            for wy in range(top + 4, base + 40, 6):
                for wx in range(x + 3, x + w - 3, 5):
                    if rng.random() < 0.35:
                        v.rect(wx, wy, 2, 2, ink(win))
            x += w + rng.randrange(2, 8)
            if x >= 256:
                break
    haze = mix(sky[2], ground[2], 0.5)
    for y in range(210, 256):
        for x in range(256):
            if (x + y) % 3 == 0 and y < 222:
                continue
            v.put(x, y, ink(haze))
    return pic


# ---------------------------------------------------------------- the landing

def cropship(fams):
    """256 x 256: the second character's ship, a squat rounded lander in
    sage green with orange trim, a bubble canopy on top, a belly nozzle and
    two splayed legs, inside the rectangle the scene shows it through (x
    20..230, y 80..220); the feet stand on row 214."""
    hull = [_rgb(c) for c in ("#20302c", "#34504a", "#4c7060", "#6c9478", "#9cc098")]
    trim = [_rgb(c) for c in ("#a04820", "#e07830", "#f8b060")]
    glass = [_rgb(c) for c in ("#183048", "#3878a0", "#90d0e8")]
    metal = [_rgb(c) for c in ("#303038", "#686870")]
    pic = Picture(32, 32, 16, (0, 0, 0))
    pic.set_bank(0, hull + trim + glass + metal)
    ink = pic.ink
    v = pic.view()
    h0, h1, h2, h3, h4 = (ink(c) for c in hull)
    t0, t1, t2 = (ink(c) for c in trim)
    g0, g1, g2 = (ink(c) for c in glass)
    m0, m1 = (ink(c) for c in metal)
    # Legs, behind the body: struts out to broad feet.
    for side in (-1, 1):
        cx = 125 + side * 40
        fx = 125 + side * 84
        v.poly([(cx - 5, 150), (cx + 5, 150), (fx + 3, 210), (fx - 3, 210)], m0)
        v.poly([(cx - 2, 150), (cx + 2, 150), (fx + 1, 208), (fx - 1, 208)], m1)
        v.rect(fx - 12, 208, 24, 6, m0)
        v.rect(fx - 12, 208, 24, 2, m1)
    # The nozzle under the belly.
    v.poly([(112, 160), (138, 160), (146, 176), (104, 176)], m0)
    v.poly([(114, 160), (136, 160), (142, 172), (108, 172)], m1)
    v.rect(108, 172, 34, 4, h0)
    # The body: a wide rounded hull.
    v.ellipse(125, 138, 96, 30, h0)
    v.ellipse(125, 136, 94, 28, h2)
    v.ellipse(118, 128, 84, 18, h3)
    v.ellipse(108, 122, 60, 8, h4)
    for x in range(30, 222):
        for y in range(150, 170):
            if v.get(x, y) in (h2, h3):
                v.put(x, y, h1)
    # Orange trim round the waist and its lit top.
    for x in range(32, 220):
        ys = [y for y in range(100, 172) if v.get(x, y) in (h1, h2, h3, h4)]
        if ys:
            mid = (ys[0] + ys[-1]) // 2 + 6
            v.put(x, mid, t1)
            v.put(x, mid + 1, t0)
            v.put(x, mid - 1, t2)
    # The canopy bubble.
    v.ellipse(125, 110, 34, 22, h0)
    v.ellipse(125, 110, 32, 20, g0)
    v.ellipse(120, 104, 26, 14, g1)
    v.ellipse(112, 98, 9, 4, g2)
    for y in range(110, 134):
        for x in range(80, 170):
            if v.get(x, y) in (g0, g1, g2) and y > 112:
                v.put(x, y, h1)
    # Portholes and lamps.
    for px in (62, 190):
        v.disc(px, 140, 5, h0)
        v.disc(px, 140, 3, g1)
        v.put(px - 1, 139, g2)
    for px in (40, 210):
        v.rect(px, 134, 3, 3, t2)
    return pic


def landing_site(fams):
    """512 x 512, the view sinking from the night sky to the ground: dark
    sky with stars at the top, warming to a dusk glow over hills, the
    landing field with its pad and lights round column 256 (its top on row 474), dark
    soil below that wraps round to the sky."""
    sky = [_rgb(c) for c in ("#080818", "#101030", "#182040", "#243058", "#384070", "#584c80", "#805890",
                             "#b07090", "#e09088", "#f0b890")]
    land = [_rgb(c) for c in ("#181420", "#2a2030", "#3c2c40", "#504050", "#6c5464")]
    pad = [_rgb(c) for c in ("#3a3a48", "#5c5c6c", "#8c8ca0", "#f8d878", "#f87848")]
    stars = [_rgb(c) for c in ("#8890c0", "#e8ecff")]
    pic = Picture(64, 64, 48, sky[0])
    pic.set_bank(0, sky + stars + land[:3])
    pic.set_bank(1, land + pad + sky[6:10] + [mix(land[3], sky[8], 0.5)])
    pic.set_bank(2, sky[:6] + stars + land)
    ink = pic.ink
    v = pic.view()
    edges = [(0, sky[0]), (120, sky[1]), (200, sky[2]), (256, sky[3]), (304, sky[4]), (344, sky[5]),
             (376, sky[6]), (400, sky[7]), (416, sky[8]), (428, sky[9]), (512, None)]
    for (y0, c), (y1, _) in zip(edges, edges[1:]):
        _bands(v, y0, y1, ink(c))
    rng = random.Random(74)
    for _ in range(150):
        x, y = rng.randrange(512), int(rng.random() ** 1.4 * 300)
        v.put(x, y, ink(stars[1] if rng.random() < 0.25 else stars[0]))
    # Far hills against the glow, then nearer ones, then the flat field.
    far = wave_profile(512, 17, 432, [(3, 6), (7, 4), (13, 2)])
    near = wave_profile(512, 18, 452, [(2, 7), (5, 4), (11, 2)])
    haze = mix(land[3], sky[8], 0.5)
    for x in range(512):
        v.column(x, round(far[x]), 512, ink(haze))
        v.column(x, round(near[x]), 512, ink(land[3]))
        v.put(x, round(near[x]), ink(land[4]))
    _bands(v, 468, 512, ink(land[2]))
    _bands(v, 468, 470, ink(land[4]))
    _bands(v, 470, 472, ink(land[3]))
    _bands(v, 490, 512, ink(land[1]))
    _bands(v, 500, 512, ink(land[0]))
    # The pad: a broad slab round column 256 with lamps along its rim; the
    # ship's feet come to rest on its top (row 474).
    v.rect(150, 474, 212, 10, ink(pad[0]))
    v.rect(150, 474, 212, 2, ink(pad[2]))
    v.rect(150, 476, 212, 1, ink(pad[1]))
    for x in range(156, 362, 20):
        v.rect(x, 479, 3, 2, ink(pad[3] if (x // 20) % 2 else pad[4]))
    # Sheds at the field's edges.
    for x0, w, h in ((40, 50, 22), (420, 60, 28)):
        v.rect(x0, 468 - h, w, h, ink(land[1]))
        v.rect(x0, 468 - h, w, 2, ink(land[3]))
        for wx in range(x0 + 6, x0 + w - 6, 12):
            v.rect(wx, 468 - h + 8, 4, 4, ink(pad[3]))
    return pic


RECIPES = {"crox_attack": crox_attack, "crox_speedlines": crox_speedlines,
           "maxship_burning_1": maxship_burning_1, "maxship_burning_2": maxship_burning_2,
           "maxship_burning_3": maxship_burning_3, "maxship_speedlines": maxship_speedlines,
           "cliff_edge": cliff_edge, "cliff_max": cliff_max, "cliff_far": cliff_far,
           "cropship": cropship, "landing_site": landing_site}
