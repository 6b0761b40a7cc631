"""The friend cards (one 256 x 80 card a friend, 16 colours in the card's own
bank 0, which the popup shows in bank 13) and the friends strip under a new
friend's card (256 x 40, bank 0 shown in bank 14).

A card is cream paper framed in the friend's own colours: the accent ramp of
the friend's portrait (colours 5 to 8 of its palette) tints the heading band,
the number badge, the portrait's frame and the little scene the card picture
stands in, whose hills, sky and sparkles differ from friend to friend.

Card layout (pixels, the popup draws the sprites over it): the number badge
top left, the heading band, a heart, the portrait's frame (portrait at 49,
15), name and description right of the portrait, the life goal under them on
the left, the picture (centred on 179, 61) in its scene at the bottom right.

Colour indices the popup's texts use: 3 ink over 4 (name, description, life
goal, and 4 is also the number's ink over 5); 6 over 7 (heading); 7 over 8
("life goal:")."""
import math
import random
from pathlib import Path

from .canvas import Picture, mix
from .popups import _panel as _box

ROOT = Path(__file__).resolve().parents[4] / "content" / "gfx"

# Each friend's portrait (friends 0..66, by the speaker its card shows).
PORTRAITS = [
    "professor", "clunkee", "jeeko", "teeko", "squirm", "precise", "corvel", "wolfin", "mordecai", "bones",
    "aelia", "girl", "crox", "apo", "juicy", "brannoc", "plestro", "tommy", "chopo", "whippy",
    "tutu", "lumsey", "yamo", "stalkstem", "wilbo", "chip", "velsa", "witch", "rachael", "surban",
    "karl", "dong", "dubelle", "ding", "totummyguard", "rezid", "gramma", "caspen", "zookeeper", "xex",
    "spatchi", "klik", "vorore", "harpon", "rudodir", "sbooch", "gee", "tuvek", "landlord", "pellow",
    "banban", "fennor", "tamsk", "bughero", "kitpan", "nuyu", "perchi", "plug", "annaconda", "petrias",
    "cherubgal", "cherubguy", "alby", "rivev", "mamacuda", "planck", "bollybrain",
]


PAPER = (240, 232, 208)
PAPER_SHADE = (216, 204, 176)
PAPER_DARK = (176, 160, 130)
INK = (58, 42, 34)
WHITE = (248, 248, 240)
NEUTRAL_DARK = (40, 32, 42)
SPARKLE = (255, 248, 224)


def read_palette(name):
    colours = {}
    for line in (ROOT / "palettes" / f"{name}.pal").read_text().splitlines():
        w = line.split()
        if len(w) == 3 and w[0].isdigit() and w[2].startswith("#"):
            colours[int(w[0])] = tuple(int(w[2][i:i + 2], 16) for i in (1, 3, 5))
    return colours


def accents(friend):
    """The portrait's accent ramp, darkest first; a pale ramp (white fur, a
    chef's coat) is deepened so the heading's white letters stand out."""
    p = read_palette(f"portrait_{PORTRAITS[friend]}")
    ramp = [p[5], p[6], p[7], p[8]]
    if sum(ramp[2]) / 3 > 150:
        ramp = [mix(c, (56, 48, 72), t) for c, t in zip(ramp, (0.3, 0.45, 0.45, 0.3))]
    return ramp


def card(friend):
    dark, mid_dark, mid, light = accents(friend)
    rng = random.Random(9173 + friend * 31)
    sky_top = mix(light, WHITE, 0.55)
    sky_low = mix(light, PAPER, 0.3)
    ground = mix(mid_dark, (90, 90, 90), 0.25)
    hill = mix(mid, PAPER_DARK, 0.35)
    frame_fill = mix(light, PAPER, 0.5)
    colours = [NEUTRAL_DARK, PAPER, INK, PAPER_SHADE, dark, WHITE, mid_dark, light, mid, PAPER_DARK,
               sky_top, sky_low, ground, SPARKLE, frame_fill]
    pic = Picture(32, 10, 16, PAPER)
    ids = pic.set_bank(0, colours)
    (c_out, c_paper, c_ink, c_shade, c_dark, c_white, c_mdark, c_light, c_mid, c_pdark,
     c_sky, c_skylow, c_ground, c_spark, c_frame) = ids
    v = pic.view()

    # The card: paper with a thin inner line.
    _box(v, 0, 0, 255, 79, c_out, c_paper, None, c_pdark, r=4)
    # Heading band with its lit top and shaded foot.
    _box(v, 1, 1, 254, 14, c_mdark, c_mid, c_light, c_dark, r=3)
    # Number badge.
    _box(v, 6, 1, 38, 14, c_out, c_mdark, c_mid, c_dark, r=3)
    # A row of dots along the band's right end, in the friend's colours.
    for k in range(6):
        x = 236 - k * 9
        v.disc(x, 7, 2, c_light if k % 2 else c_white)
        v.put(x - 1, 6, c_white)

    # A heart for the friendship, left of the portrait, lit from the top left.
    heart = set()
    for y in range(16, 49):
        for x in range(6, 44):
            dx, dy = (x - 24.5) / 14.0, (y - 18.0) / 13.0 - 1.25
            if (dx * dx + dy * dy - 1) ** 3 + dx * dx * dy * dy * dy <= 0:
                heart.add((x, y))
    for x, y in heart:
        if any((x + a, y + b) not in heart for a, b in ((1, 0), (-1, 0), (0, 1), (0, -1))):
            v.put(x, y, c_mdark)
        elif (x - 2, y - 2) not in heart:
            v.put(x, y, c_light)
        else:
            v.put(x, y, c_mid)
    for x, y in ((14, 22), (15, 22), (13, 23), (13, 24), (14, 23)):
        v.put(x, y, c_white)

    # The portrait's frame (the portrait lies at 49, 15).
    _box(v, 46, 13, 83, 48, c_out, c_frame, c_light, c_mid, r=2)
    for x in range(48, 85):
        v.put(x, 49, c_shade)
    v.column(84, 15, 49, c_shade)

    # Dashed rules under the name (right under the dialogue font's cell
    # from row 16) and above the life goal.
    for x in range(90, 250, 4):
        v.put(x, 28, c_shade)
        v.put(x + 1, 28, c_shade)
    for x in range(6, 156, 4):
        v.put(x, 50, c_shade)
        v.put(x + 1, 50, c_shade)

    # The picture's scene: sky, hills, ground, sparkles; its top under the
    # description's second line (rows 38 to 44).
    x0, y0, x1, y1 = 160, 45, 251, 76
    _box(v, x0, y0, x1, y1, c_out, c_sky, None, None, r=3)
    for y in range(y0 + 1, y1):
        t = (y - y0) / (y1 - y0)
        col = c_sky if t < 0.45 else c_skylow
        for x in range(x0 + 1, x1):
            if v.get(x, y) == c_sky:
                v.put(x, y, col)
    # Hills: two layers of soft bumps.
    phase = rng.random() * 6.28
    for x in range(x0 + 1, x1):
        h = 60 + 4 * math.sin(x / (9 + friend % 5) + phase) + 2 * math.sin(x / 5.0 + phase * 2)
        for y in range(int(h), y1):
            if v.get(x, y) in (c_sky, c_skylow):
                v.put(x, y, c_mid if y > h + 1 else c_light)
    for x in range(x0 + 1, x1):
        for y in range(69, y1):
            if v.get(x, y) in (c_sky, c_skylow, c_mid, c_light):
                v.put(x, y, c_ground if y > 69 else c_mdark)
    # Sparkles (stars or blossoms), in the sky right of the picture.
    for _ in range(5 + friend % 4):
        sx = rng.randrange(200, 246)
        sy = rng.randrange(47, 57)
        v.put(sx, sy, c_spark)
        if rng.random() < 0.5:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                if v.get(sx + dx, sy + dy) in (c_sky, c_skylow):
                    v.put(sx + dx, sy + dy, c_light)
    # A ground shadow under the picture.
    for x in range(167, 192):
        v.put(x, 75, c_dark)
    for x in range(171, 188):
        v.put(x, 74, c_dark)
    return pic


def friend_counter(fams):
    del fams
    colours = [(10, 14, 30), (50, 62, 106), (248, 240, 216), (16, 22, 46), (124, 140, 200), (26, 34, 68)]
    pic = Picture(32, 5, 16, (10, 14, 30))
    c_out, c_fill, c_ink, c_shadow, c_lit, c_dark = pic.set_bank(0, colours)
    v = pic.view()
    _box(v, 96, 8, 215, 37, c_out, c_fill, c_lit, c_dark, r=3)
    return pic


def _card_recipe(friend):
    def recipe(fams):
        del fams
        return card(friend)
    return recipe


RECIPES = {f"friend_card_{i}": _card_recipe(i) for i in range(len(PORTRAITS))}
RECIPES["friend_counter"] = friend_counter
