"""Pictures of the front-end screens: the quiet pattern behind the rumble
screen, the debug menu and the licences, and the hidden picture."""
import math
import random

from .canvas import Picture, Picture8, mix, scatter


def screen_pattern(fams):
    """256 pixels square and seamless both ways (the rumble screen scrolls it
    sideways): rows of soft four-pointed sparkles and dots in blues over a
    strong blue, opaque, so the screens look alike whatever their backdrop.
    Low contrast, so white text stays easy to read over it."""
    pic = Picture(32, 32, 16, (0, 0, 248))
    base, dark, light, glint = (0, 0, 240), (0, 0, 192), (40, 48, 248), (112, 128, 255)
    b, d, l, g = pic.set_bank(0, [base, dark, light, glint])
    v = pic.view(0, 256, wrap_y=True)
    v.rect(0, 0, 256, 256, b)

    def sparkle(cx, cy, r, body, core):
        for k in range(-r, r + 1):
            w = max(0, (r - abs(k)) // 3)
            v.span(cy + k, cx - w, cx + w + 1, body)
            v.span(cy, cx - r, cx + r + 1, body)
        v.span(cy, cx - 1, cx + 2, core)
        v.put(cx, cy - 1, core)
        v.put(cx, cy + 1, core)

    for row in range(8):
        y = row * 32 + 16
        for col in range(8):
            x = col * 32 + (16 if row % 2 else 0)
            if (row + col) % 3 == 0:
                sparkle(x, y, 6, l, g)
            else:
                v.rect(x - 1, y - 1, 3, 3, d)
                v.put(x, y, l)
    # Faint diagonal ribbons between the rows.
    for y in range(256):
        for band in range(4):
            x = (y + band * 64) % 256
            if v.get(x, y) == b:
                v.put(x, y, d)
    return pic


class Lifted:
    """A view whose drawing lands `by` rows higher."""

    def __init__(self, view, by):
        self.view, self.by = view, by

    def get(self, x, y):
        return self.view.get(x, y - self.by)

    def put(self, x, y, c):
        self.view.put(x, y - self.by, c)

    def span(self, y, x0, x1, c):
        self.view.span(y - self.by, x0, x1, c)


def hidden_picture(fams):
    """The hidden picture, 256 x 512 in 8-bit colour: the upper half (the back
    layer, which the player nudges) a ferret sitting up in a sunny meadow,
    seamless across; the lower half (the front layer, drifting sideways) clouds
    and petals over clear pixels."""
    pic = Picture8(32, 64, (120, 176, 240))
    ink = pic.ink
    back = Lifted(pic.view(0, 256), 62)  # drawn 62 rows up: the screen shows the top 180
    front = pic.view(256, 256)
    rng = random.Random(283)

    # Sky: a smooth gradient, one colour a row.
    top, horizon = (72, 128, 224), (200, 232, 248)
    for y in range(-62, 150):
        back.span(y, 0, 256, ink(mix(top, horizon, (y + 62) / 211)))
    # Far hills in two soft greens, seamless (whole waves across 256).
    for layer, (base, amp, col) in enumerate(((150, 10, (136, 184, 144)), (170, 8, (104, 168, 96)))):
        for x in range(256):
            h = base - amp * math.sin(2 * math.pi * (x / 256) * (2 + layer) + layer)
            for y in range(int(h), 256):
                back.put(x, y, ink(mix(col, (64, 120, 56), (y - h) / 200)))
    # The knoll the ferret sits on, in the middle.
    grass = [(92, 160, 64), (120, 184, 72), (152, 200, 88), (184, 216, 112)]
    for y in range(190, 256):
        half = int(math.sqrt(max(0, 1 - ((y - 256) / 70) ** 2)) * 130)
        for x in range(128 - half, 128 + half):
            t = (x - (128 - half)) / max(1, 2 * half)
            back.put(x, y, ink(grass[min(3, int((1 - abs(t - 0.4)) * 4) - (1 if y > 230 else 0))]))
    # Flowers dotted over the meadow (away from the ferret).
    for x in scatter(256, 11, 26, min_gap=6):
        y = rng.randrange(196, 250)
        if 96 < x < 160:
            continue
        petal = [(248, 232, 120), (248, 168, 184), (255, 255, 255)][rng.randrange(3)]
        back.put(x, y, ink((232, 184, 56)))
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            back.put(x + dx, y + dy, ink(petal))
        back.put(x, y + 2, ink((72, 136, 56)))
        back.put(x, y + 3, ink((72, 136, 56)))

    # The ferret, sitting up, facing us: a long body, a bushy tail curled at
    # its feet, a masked face with round ears.
    fur = [(92, 60, 40), (132, 92, 60), (172, 128, 88), (208, 168, 120), (236, 208, 168)]
    cream = [(224, 200, 168), (244, 228, 200), (255, 244, 224)]
    mask, nose, eye = (112, 76, 56), (232, 136, 144), (16, 10, 10)
    outline = (48, 30, 24)

    def shaded_ellipse(cx, cy, rx, ry, ramp, light=(-0.55, -0.6)):
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                nx, ny = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
                d2 = nx * nx + ny * ny
                if d2 > 1:
                    continue
                nz = math.sqrt(1 - d2)
                lit = light[0] * nx + light[1] * ny + 0.58 * nz
                k = max(0, min(len(ramp) - 1, int((lit + 0.35) / 1.3 * len(ramp))))
                back.put(x, y, ink(ramp[k]))

    body = back
    # Tail curled round the feet.
    for i in range(40):
        a = math.pi * (0.1 + i / 40 * 1.1)
        shaded_ellipse(128 + math.cos(a) * 34, 222 - math.sin(a) * 8 + i * 0.2, 9 - i * 0.1, 8, fur[:4])
    shaded_ellipse(128, 196, 26, 34, fur)            # body
    shaded_ellipse(128, 204, 15, 22, cream)          # belly
    for side in (-1, 1):                             # front paws and feet
        shaded_ellipse(128 + side * 11, 228, 7, 5, fur[:3])
        shaded_ellipse(128 + side * 9, 190, 6, 12, fur[:4])
    # Head with round ears.
    for side in (-1, 1):
        shaded_ellipse(128 + side * 17, 131, 8, 8, fur[:4])
        shaded_ellipse(128 + side * 17, 132, 4, 4, [nose, (240, 176, 176)])
    shaded_ellipse(128, 146, 22, 19, fur[1:])
    shaded_ellipse(128, 152, 13, 11, cream)          # muzzle
    # The mask: a patch round each eye, joined over the nose.
    for y in range(136, 150):
        for x in range(108, 149):
            for ex in (119, 137):
                nx, ny = (x + 0.5 - ex) / 9, (y + 0.5 - 143) / 6
                if nx * nx + ny * ny <= 1:
                    body.put(x, y, ink(mask))
    for side in (-1, 1):                             # eyes with a shine
        ex = 128 + side * 9
        for y in range(140, 146):
            for x in range(ex - 3, ex + 3):
                if (x + 0.5 - ex) ** 2 / 9 + (y + 0.5 - 143) ** 2 / 9 <= 1:
                    body.put(x, y, ink(eye))
        body.put(ex - 2, 141, ink((255, 255, 255)))
        body.put(ex - 1, 141, ink((255, 255, 255)))
        body.put(ex - 2, 142, ink((255, 255, 255)))
    shaded_ellipse(128, 152, 4, 3, [nose, (248, 176, 184)])
    body.put(127, 156, ink(outline))
    body.put(128, 157, ink(outline))
    body.put(129, 156, ink(outline))
    # Whiskers.
    for side in (-1, 1):
        for k in range(3):
            for t in range(10):
                body.put(128 + side * (12 + t), 154 + k - t // 5, ink((236, 228, 216)))
    # A 1-pixel outline around the ferret (where it meets the meadow and sky).
    ferret = set(ink(c) for c in fur + cream + [mask, nose, eye, (240, 176, 176), (248, 176, 184), (255, 255, 255)])
    edge = []
    for y in range(110, 240):
        for x in range(80, 176):
            if body.get(x, y) in ferret:
                continue
            if any(body.get(x + dx, y + dy) in ferret for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                edge.append((x, y))
    for x, y in edge:
        body.put(x, y, ink(outline))

    # Below what the screen shows, the meadow goes on (a push up shows a
    # little of it).
    plain = pic.view(0, 256)
    for y in range(256 - 62, 256):
        for x in range(256):
            plain.put(x, y, plain.get(x, 256 - 63))

    # The front layer: clouds along the top, petals drifting lower down;
    # everything else clear.
    cloud, shade = (252, 252, 252), (216, 228, 240)
    for i, cx in enumerate(range(16, 256, 64)):
        cy = 26 + (i % 2) * 22
        for (dx, dy, r) in ((0, 0, 14), (-14, 6, 10), (14, 6, 11), (6, -8, 9)):
            for y in range(cy + dy - r, cy + dy + r + 1):
                for x in range(cx + dx - r - 4, cx + dx + r + 5):
                    nx, ny = (x - cx - dx) / (r + 4), (y - cy - dy) / r
                    if nx * nx + ny * ny <= 1:
                        front.put(x, y, ink(shade if y > cy + 6 else cloud))
    for x in scatter(256, 19, 7, min_gap=24):
        y = rng.randrange(80, 120)
        petal = (248, 168, 184)
        front.put(x, y, ink(petal))
        front.put(x + 1, y, ink(petal))
        front.put(x + 1, y + 1, ink((232, 136, 160)))
    return pic


RECIPES = {"screen_pattern": screen_pattern, "hidden_picture": hidden_picture}
