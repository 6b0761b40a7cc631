"""Pictures of the zoo hotel."""
import random

from .canvas import Picture, mix


def aquarium(fams):
    """The aquarium's water, seamless every way: deep blue with rocks and
    weed at the bottom of each tile of the pattern, shafts of light, bubbles
    and a few fish."""
    f = fams["zootel"]
    sky, weed, accent = f.ramp("sky"), f.ramp("weed"), f.ramp("accent")
    water = sky[2]
    pic = Picture(32, 32, 16, water)
    light, light2, bubble = mix(sky[2], sky[3], 0.45), mix(sky[2], sky[3], 0.25), sky[5]
    rock, rock_lit, w1, w2 = mix(sky[1], (40, 40, 60), 0.4), mix(sky[2], sky[1], 0.3), weed[1], weed[2]
    fish, fish_lit, deep = mix(accent[1], sky[2], 0.35), mix(accent[2], sky[3], 0.35), sky[1]
    pic.set_bank(0, [light, light2, bubble, rock, rock_lit, w1, w2, fish, fish_lit, deep])
    ink = pic.ink
    v = pic.view(0, 256, wrap_y=True)
    for x0 in (20, 150):
        for y in range(256):
            v.span(y, x0 + y // 4, x0 + y // 4 + 14, ink(light2))
            v.span(y, x0 + y // 4 + 4, x0 + y // 4 + 9, ink(light))
    for y in range(0, 256, 64):
        v.rect(0, y + 40, 256, 1, ink(deep))
    rng = random.Random(2)
    for x in (60, 190):
        v.ellipse(x, 236, 30, 14, ink(rock), rows=(-14, 0))
        v.ellipse(x - 8, 228, 14, 5, ink(rock_lit))
        for k in range(5):
            bx = x - 24 + 12 * k
            for y in range(236, 236 - 30 - 6 * (k % 3), -1):
                v.put(bx + (1 if (y // 5) % 2 else 0), y, ink(w1 if k % 2 else w2))
    for _ in range(18):
        x, y = rng.randrange(256), rng.randrange(256)
        v.disc(x, y, rng.choice((1, 1, 2)), ink(bubble))
    for x, y, d in ((100, 90, 1), (210, 150, -1), (40, 170, 1)):
        v.ellipse(x, y, 7, 3, ink(fish))
        v.poly([(x - 7 * d, y), (x - 12 * d, y - 4), (x - 12 * d, y + 4)], ink(fish))
        v.rect(x + 3 * d, y - 1, 1, 1, ink(deep))
        v.ellipse(x, y - 1, 5, 1, ink(fish_lit))
    return pic


def glass(fams):
    """The aquarium's pane: bright diagonal reflections on clear glass, added
    faintly over the water; seamless every way."""
    f = fams["zootel"]
    sky = f.ramp("sky")
    pic = Picture(32, 32, 16, mix(sky[3], sky[5], 0.5))
    streak, streak2 = (248, 248, 248), sky[5]
    pic.set_bank(0, [streak, streak2])
    ink = pic.ink
    v = pic.view(0, 256, wrap_y=True)
    for x0, w in ((0, 10), (18, 3), (120, 16), (144, 4)):
        for y in range(256):
            v.span(y, x0 - y, x0 - y + w, ink(streak2 if w < 6 else streak))
    return pic


RECIPES = {"aquarium": aquarium, "glass": glass}
