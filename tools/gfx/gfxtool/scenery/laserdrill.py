"""The laser drill's shaft under the junkyard: the far wall the shaft is cut
through, and the drill's body (a background layer the game shows through a
window). The colours are fixed here, so the author of the glow
(tools/gfx/author_laserdrill.py) reads the same ones."""
import random

from .canvas import Picture, mix, wave_profile

# The far wall: rust rock and scrap paled toward the mustard smog.
_HAZE = (0x98, 0x88, 0x50)
_ROCK = [(0x58, 0x30, 0x28), (0x80, 0x48, 0x30), (0xa8, 0x68, 0x38)]
_METAL = [(0x48, 0x48, 0x50), (0x68, 0x68, 0x70), (0x90, 0x90, 0x98)]
_TEAL = [(0x18, 0x50, 0x50), (0x30, 0x78, 0x70)]
FAR_BACKDROP = mix((0x30, 0x20, 0x20), _HAZE, 0.2)
FAR_COLOURS = ([mix(c, _HAZE, 0.45) for c in _ROCK] + [mix(c, _HAZE, 0.35) for c in _METAL]
               + [mix(c, _HAZE, 0.4) for c in _TEAL] + [mix(_ROCK[0], _HAZE, 0.25), mix(_METAL[0], _HAZE, 0.2)])
# The laser's light: the far wall washed in the beam's red and orange.
_LASER = (0xf8, 0x48, 0x38)
_HOT = (0xf8, 0xa0, 0x48)
FAR_GLOW = [mix(c, _LASER if i % 3 else _HOT, 0.55) for i, c in enumerate(FAR_COLOURS)]

# The level's free bank (1): copper scrap for tiles that catch the beam.
TINT_COLOURS = [(0x30, 0x20, 0x20), (0x58, 0x30, 0x28), (0x80, 0x48, 0x30), (0xa8, 0x68, 0x38), (0xc8, 0x90, 0x50),
                (0x28, 0x28, 0x30), (0x48, 0x48, 0x50), (0x68, 0x68, 0x70), (0x90, 0x90, 0x98), (0xb8, 0xb8, 0xb8),
                (0x18, 0x50, 0x50), (0x30, 0x78, 0x70), (0x58, 0xa8, 0x98)]
TINT_GLOW = [mix(c, _LASER, 0.5) for c in TINT_COLOURS]

# The drill: the hull's steel, its hazard band and lamps (the colours of
# the drill palette the legs and the mouth draw from).
DRILL = {"K": (0x14, 0x12, 0x1e), "d": (0x3a, 0x3c, 0x52), "m": (0x62, 0x66, 0x7e), "l": (0x9c, 0xa2, 0xb8),
         "L": (0xd4, 0xd8, 0xe4), "y": (0xc0, 0x84, 0x1c), "Y": (0xf4, 0xc0, 0x2c), "r": (0xb0, 0x20, 0x20),
         "R": (0xff, 0x4a, 0x3a), "o": (0xff, 0x9a, 0x2a), "h": (0xff, 0xe0, 0x70), "b": (0x24, 0x1c, 0x2c),
         "c": (0x7a, 0x2c, 0x1c)}

FRAME_LINES = 80
FRAMES = 6


def laserdrill_far(fams):
    """The far wall of the shaft, 512 x 256 and seamless every way: courses
    of rust rock, scrap pressed into them, old pipes and ladders running
    down, a few teal cable bundles."""
    pic = Picture(64, 32, 16, FAR_BACKDROP)
    ids = pic.set_bank(0, FAR_COLOURS)
    rock_d, rock_m, rock_l, met_d, met_m, met_l, teal_d, teal_l, deep, shadow = ids
    v = pic.view(0, 256, wrap_y=True)
    v.rect(0, 0, 512, 256, deep)
    for i, y0 in enumerate(range(0, 256, 64)):
        top = wave_profile(512, 40 + i, y0 + 10, [(3, 4), (7, 2)])
        bot = wave_profile(512, 50 + i, y0 + 44, [(2, 5), (5, 2)])
        v.fill_between(top, bot, rock_m if i % 2 else rock_d)
        for x in range(512):
            v.put(x, int(top[x]), rock_l)
    rng = random.Random(13)
    # Scrap pressed into the rock: plates, wheels and girders.
    for _ in range(22):
        x, y = rng.randrange(512), rng.randrange(256)
        k = rng.randrange(3)
        if k == 0:
            v.rect(x, y, 20, 10, met_d)
            v.rect(x, y, 20, 1, met_l)
            v.rect(x + 3, y + 3, 2, 2, shadow)
        elif k == 1:
            v.disc(x, y, 8, met_d)
            v.disc(x, y, 5, met_m)
            v.disc(x, y, 2, met_d)
        else:
            v.rect(x, y, 34, 5, met_m)
            v.rect(x, y, 34, 1, met_l)
            for gx in range(x + 2, x + 34, 8):
                v.line(gx, y + 1, gx + 4, y + 4, met_d)
    # Pipes and a ladder down the wall, the shaft's old works.
    for x in (36, 212, 404):
        v.rect(x, 0, 10, 256, met_d)
        v.rect(x + 2, 0, 2, 256, met_l)
        for y in range(12, 256, 48):
            v.rect(x - 2, y, 14, 4, met_m)
    for x in (300, 316):
        v.rect(x, 0, 2, 256, met_m)
    for y in range(4, 256, 12):
        v.rect(300, y, 18, 2, met_m)
    for x, sag in ((120, 14), (460, 20)):
        for y in range(256):
            off = round(sag * abs(((y / 256) * 2) % 2 - 1))
            v.put(x + off, y, teal_d)
            v.put(x + off + 1, y, teal_l)
    return pic


def _hull(v, top, k):
    """One frame of the drill's body at row `top` of the view, walk frame k:
    the housing, the shoulders the legs hang from, the skirt round the
    mouth and the drill teeth turning under it."""
    ink = v.ink
    cx = 256
    # The housing: a wide block with a rounded top plate.
    v.rect(cx - 88, top + 4, 176, 6, ink["d"])
    v.rect(cx - 84, top + 4, 168, 1, ink["l"])
    v.rect(cx - 96, top + 10, 192, 32, ink["m"])
    v.rect(cx - 96, top + 10, 192, 2, ink["l"])
    v.rect(cx - 96, top + 10, 3, 32, ink["l"])
    v.rect(cx + 93, top + 10, 3, 32, ink["d"])
    for y in (top + 20, top + 30):
        v.rect(cx - 93, y, 186, 1, ink["d"])
        for x in range(cx - 88, cx + 90, 12):
            v.put(x, y - 2, ink["L"])
    # The hazard band.
    for y in range(top + 34, top + 40):
        for x in range(cx - 96, cx + 96):
            v.put(x, y, ink["Y"] if (x + y) // 4 % 2 else ink["b"])
    v.rect(cx - 96, top + 33, 192, 1, ink["y"])
    v.rect(cx - 96, top + 40, 192, 1, ink["y"])
    # The lamps across the front, a light running along them with the walk.
    for i in range(6):
        x = cx - 60 + i * 24
        lit = i == k
        v.rect(x - 3, top + 13, 7, 5, ink["d"])
        v.rect(x - 2, top + 14, 5, 3, ink["R"] if lit else ink["r"])
        if lit:
            v.put(x - 1, top + 14, ink["h"])
    # The shoulders the legs hang from, their pistons working with the walk.
    stroke = [0, 1, 2, 3, 4, 5][k]
    for side in (-1, 1):
        sx = cx + side * 100
        v.disc(sx, top + 24, 11, ink["d"])
        v.disc(sx, top + 24, 7, ink["m"])
        v.disc(sx, top + 24, 3, ink["c"])
        px0 = cx + side * 70
        v.rect(min(px0, sx) + 2, top + 23, abs(sx - px0) - 4, 3, ink["l"])
        v.rect(px0 - 4 + side * stroke, top + 21, 8, 7, ink["d"])
        v.rect(px0 - 3 + side * stroke, top + 22, 6, 1, ink["L"])
    # The skirt narrowing down round the mouth.
    for y in range(top + 42, top + 62):
        t = (y - top - 42) / 20
        half = round(96 - 52 * t)
        v.span(y, cx - half, cx + half, ink["d"])
        v.put(cx - half, y, ink["l"])
        v.put(cx + half - 1, y, ink["b"])
    v.rect(cx - 34, top + 44, 68, 18, ink["b"])  # the mouth's bay
    # The drill teeth: a ring of blades under the bay, turning frame by frame.
    for i in range(8):
        phase = (i * 12 + k * 4) % 96
        x = cx - 44 + phase - (6 if phase > 88 else 0)
        if x > cx + 40:
            continue
        v.poly([(x, top + 62), (x + 8, top + 62), (x + 4, top + 76)], ink["l"] if i % 2 else ink["m"])
        v.line(x + 1, top + 62, x + 4, top + 74, ink["L"])
    v.rect(cx - 46, top + 60, 92, 3, ink["m"])
    v.rect(cx - 46, top + 60, 92, 1, ink["L"])


def laserdrill_body(fams):
    """The drill's body in its six walk frames, 512 pixels wide and 80 lines
    tall each, three frames one above the other in each half of the picture
    (the game shows one frame's lines through a window)."""
    pic = Picture(64, 64, 16, (0, 0, 0))
    names = list(DRILL)
    ids = pic.set_bank(0, [DRILL[n] for n in names])
    v = pic.view(0, 512)
    v.ink = dict(zip(names, ids))
    for k in range(FRAMES):
        _hull(v, (k // 3) * 256 + (k % 3) * FRAME_LINES, k)
    return pic


RECIPES = {"laserdrill_far": laserdrill_far, "laserdrill_body": laserdrill_body}
