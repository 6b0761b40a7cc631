"""Pictures of the second character's mission results: the cute pattern that
drifts behind the panel (two layers of one picture) and the large picture of
Rudodir that slides in on the right."""
import math

from .canvas import Picture


def results_cute(fams):
    """64 x 128 tiles: the upper half is the front layer (background 2), the
    lower half the back layer (background 3); both wrap at 512 pixels and
    drift together. The back layer lays soft pink diagonal ribbons over the
    white backdrop; the front layer scatters hearts, stars, frog apples and
    sparkles in staggered rows. Pale and outline-free, so the panel and its
    text stay in front."""
    pic = Picture(64, 128, 64, (248, 248, 248))
    ribbon, = pic.set_bank(0, [(248, 216, 232)])
    (rose, rose_dark, rose_light, lemon, lemon_dark, lemon_light, apple, apple_dark, apple_light, leaf,
     lilac, lilac_dark) = pic.set_bank(1, [
        (240, 160, 192), (216, 128, 160), (248, 208, 224),
        (248, 224, 120), (224, 184, 80), (255, 248, 200),
        (160, 208, 128), (112, 168, 96), (208, 240, 176), (88, 152, 96),
        (200, 184, 240), (168, 144, 224)])
    front = pic.view(0, 512, wrap_y=True)
    back = pic.view(512, 512, wrap_y=True)

    # Back: ribbons running from bottom left to top right, 32 pixels apart.
    for y in range(512):
        for x in range(512):
            k = (x + y) % 32
            if k < 12:
                back.put(x, y, ribbon)

    def heart(cx, cy):
        for y in range(-6, 7):
            for x in range(-7, 8):
                # Two lobes over a point.
                lobe = min((x + 3.2) ** 2 + (y + 2) ** 2, (x - 3.2) ** 2 + (y + 2) ** 2) <= 12.5
                point = y >= -2 and abs(x) <= 6.5 - (y + 2) * 1.05
                if lobe or point:
                    shade = rose_dark if x + y > 5 else rose
                    front.put(cx + x, cy + y, shade)
        front.rect(cx - 5, cy - 5, 2, 2, rose_light)

    def star(cx, cy):
        pts = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            r = 7.5 if i % 2 == 0 else 3.4
            pts.append((cx + 0.5 + r * math.cos(a), cy + 0.5 + r * math.sin(a)))
        front.poly(pts, lemon)
        for y in range(cy, cy + 8):
            for x in range(cx, cx + 8):
                if front.get(x, y) == lemon and (x - cx) + (y - cy) > 3:
                    front.put(x, y, lemon_dark)
        front.put(cx - 1, cy - 2, lemon_light)
        front.put(cx - 1, cy - 1, lemon_light)
        front.put(cx - 2, cy - 1, lemon_light)

    def frog_apple(cx, cy):
        for y in range(-5, 7):
            for x in range(-7, 8):
                if (x / 7.2) ** 2 + ((y - 1) / 6.2) ** 2 <= 1:
                    front.put(cx + x, cy + y, apple_dark if x + y > 5 else apple)
        for side in (-1, 1):                      # the two eye bumps
            front.disc(cx + side * 4, cy - 4, 2, apple)
            front.put(cx + side * 4, cy - 4, apple_dark)
        front.rect(cx - 5, cy - 1, 2, 2, apple_light)
        front.line(cx, cy - 6, cx + 1, cy - 8, leaf)
        front.rect(cx + 2, cy - 9, 3, 2, leaf)

    def sparkle(cx, cy, big):
        r = 3 if big else 2
        front.span(cy, cx - r, cx + r + 1, lilac)
        front.column(cx, cy - r, cy + r + 1, lilac)
        if big:
            front.rect(cx - 1, cy - 1, 3, 3, lilac)
        front.put(cx, cy, lilac_dark if not big else (lilac))

    motifs = (heart, star, frog_apple, star, heart, frog_apple)
    for row in range(8):
        for col in range(8):
            x = col * 64 + (32 if row % 2 else 0) + 24
            y = row * 64 + 24
            motifs[(row * 3 + col) % len(motifs)](x, y)
            # A sparkle in the gap beside each motif, in two sizes.
            sparkle(x + 36, y + 28, (row + col) % 2 == 0)
    return pic


# Rudodir's colours, as the playable sheet wears them: a violet hood and
# coat, pale skin, big amber goggles with grey rims, a teal scarf and the
# brown straps of the pack. One dark violet outline.
OUTLINE = (43, 26, 64)
VIOLET = [(74, 46, 136), (116, 80, 192), (168, 120, 232)]
SKIN = [(216, 154, 138), (255, 226, 200)]
AMBER = [(200, 128, 40), (255, 208, 80)]
GREY = [(96, 104, 136), (152, 160, 192)]
TEAL = [(40, 120, 136), (72, 200, 192)]
BROWN = [(92, 58, 44), (168, 108, 68)]
WHITE = (255, 255, 255)


def results_rudodir(fams):
    """64 x 32 tiles, shown with its left edge 50 pixels into the screen and
    20 rows down once it has slid in: the figure stands in columns 90..270
    and rows 24..200, the rest is clear. Rudodir waves, goggles on, scarf
    flying."""
    pic = Picture(64, 32, 16, (0, 0, 0))
    ink = dict(zip([OUTLINE] + VIOLET + SKIN + AMBER + GREY + TEAL + BROWN + [WHITE],
                   pic.set_bank(0, [OUTLINE] + VIOLET + SKIN + AMBER + GREY + TEAL + BROWN + [WHITE])))
    v = pic.view()
    o = ink[OUTLINE]

    def lit(nx, ny, nz, ramp, bias=0.0):
        level = -0.55 * nx - 0.6 * ny + 0.58 * nz + bias
        k = int((level + 0.35) / 1.3 * len(ramp))
        return ink[ramp[max(0, min(len(ramp) - 1, k))]]

    def ellipse(cx, cy, rx, ry, ramp, outline=True, bias=0.0, flat=None):
        if outline:
            v.ellipse(cx, cy, rx + 2, ry + 2, o)
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                nx, ny = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
                d2 = nx * nx + ny * ny
                if d2 > 1:
                    continue
                v.put(x, y, flat if flat is not None else lit(nx, ny, math.sqrt(1 - d2), ramp, bias))

    def limb(points, width, ramp):
        """A thick stroke along the points, outlined, shaded across its width."""
        for pass_ in (0, 1):
            for (x0, y0), (x1, y1) in zip(points, points[1:]):
                n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
                for i in range(n + 1):
                    t = i / n
                    cx, cy = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
                    r = width / 2 + (2 if pass_ == 0 else 0)
                    for y in range(int(cy - r) - 1, int(cy + r) + 2):
                        for x in range(int(cx - r) - 1, int(cx + r) + 2):
                            dx, dy = x + 0.5 - cx, y + 0.5 - cy
                            if dx * dx + dy * dy <= r * r:
                                if pass_ == 0:
                                    if v.get(x, y) == 0 or v.get(x, y) == o:
                                        v.put(x, y, o)
                                else:
                                    v.put(x, y, lit(dx / r, dy / r, 0.5, ramp, 0.15))

    def outlined_poly(pts, fill, width=2):
        """A filled polygon ringed by `width` pixels of outline (no gap between them)."""
        mark = 255
        saved = {}
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        box = range(int(min(ys)) - 1, int(max(ys)) + 2), range(int(min(xs)) - 1, int(max(xs)) + 2)
        for y in box[0]:
            for x in box[1]:
                saved[(x, y)] = v.get(x, y)
        v.poly(pts, mark)
        inside = {(x, y) for y in box[0] for x in box[1] if v.get(x, y) == mark}
        for (x, y), c in saved.items():
            v.put(x, y, c)
        for x, y in inside:
            for dy in range(-width, width + 1):
                for dx in range(-width, width + 1):
                    if (x + dx, y + dy) not in inside and dx * dx + dy * dy <= width * width + 1:
                        v.put(x + dx, y + dy, o)
        for x, y in inside:
            v.put(x, y, fill)

    # Coat: a bell below the head, cut off by the screen's bottom edge.
    coat = [(142, 150), (238, 150), (262, 214), (118, 214)]
    outlined_poly(coat, ink[VIOLET[1]], 3)
    for y in range(150, 214):                     # light on the left, shade on the right
        t = (y - 150) / 64
        left, right = 142 - 24 * t, 238 + 24 * t
        v.span(y, int(left), int(left + 14), ink[VIOLET[2]])
        v.span(y, int(right - 22), int(right), ink[VIOLET[0]])
    v.line(190, 166, 190, 214, o)                 # the coat's front edge
    for by in (176, 196):                         # toggles
        v.rect(193, by, 5, 3, ink[BROWN[1]])
        v.rect(193, by + 3, 5, 1, ink[BROWN[0]])
    # The pack's straps over the shoulders.
    for sx in (160, 220):
        v.poly([(sx - 6, 150), (sx + 6, 150), (sx + 8 + (sx - 190) // 10, 214), (sx - 4 + (sx - 190) // 10, 214)], o)
        v.poly([(sx - 4, 150), (sx + 4, 150), (sx + 6 + (sx - 190) // 10, 214), (sx - 2 + (sx - 190) // 10, 214)],
               ink[BROWN[1]])
        v.line(sx + 3, 152, sx + 5 + (sx - 190) // 10, 213, ink[BROWN[0]])
        v.rect(sx - 3 + (sx - 190) // 20, 186, 9, 6, o)
        v.rect(sx - 2 + (sx - 190) // 20, 187, 7, 4, ink[GREY[1]])

    # The lowered arm on the left, its mitten peeking out at the bottom.
    limb([(148, 160), (132, 188), (128, 204)], 20, VIOLET)
    ellipse(127, 206, 9, 8, SKIN)

    # The waving arm on the right: up from the shoulder, a mitten open.
    limb([(236, 162), (262, 146), (272, 118)], 20, VIOLET)
    v.ellipse(272, 116, 7, 5, ink[VIOLET[0]])     # cuff
    ellipse(274, 102, 11, 12, SKIN)
    ellipse(262, 100, 4, 6, SKIN)                 # thumb
    v.line(271, 93, 271, 101, o)                  # fingers
    v.line(277, 93, 277, 101, o)

    # Scarf: a band round the neck and a tail flying out to the left.
    v.ellipse(192, 146, 54, 13, o)
    v.ellipse(192, 146, 51, 10, ink[TEAL[1]])
    v.ellipse(198, 150, 42, 6, ink[TEAL[0]], rows=(0, 7))
    tail = [(150, 146), (118, 158), (100, 178), (108, 182), (128, 170), (158, 158)]
    outlined_poly(tail, ink[TEAL[1]])
    v.line(104, 178, 126, 167, ink[TEAL[0]])
    v.line(122, 162, 150, 150, ink[TEAL[0]])

    # Hood: a big round head with a floppy tip to the back.
    ellipse(188, 88, 60, 56, VIOLET)
    tip = [(150, 44), (126, 30), (110, 36), (122, 46), (140, 58)]
    outlined_poly(tip, ink[VIOLET[2]])
    v.line(112, 37, 136, 52, ink[VIOLET[1]])
    v.disc(110, 36, 7, o)
    v.disc(110, 36, 5, ink[TEAL[1]])              # the pompom
    v.put(108, 34, ink[WHITE])
    # The hood's rim round the face.
    v.ellipse(196, 100, 48, 40, ink[VIOLET[0]])
    v.ellipse(196, 100, 46, 38, o)
    ellipse(196, 101, 44, 36, SKIN, outline=False, bias=0.2)
    # Cheeks.
    for cx in (164, 228):
        v.ellipse(cx, 120, 7, 4, ink[SKIN[0]])
    # Mouth: a happy open smile.
    for y in range(122, 131):
        half = int(9 * math.sqrt(max(0, 1 - ((y - 122) / 9) ** 2)))
        v.span(y, 196 - half, 196 + half + 1, o)
    v.span(128, 192, 201, ink[SKIN[0]])
    v.span(129, 193, 200, ink[SKIN[0]])

    # Goggles: a grey strap across the hood and two big amber lenses.
    for y in range(90, 99):                       # only over the hood
        for x in range(120, 260):
            if v.get(x, y) in (ink[VIOLET[0]], ink[VIOLET[1]], ink[VIOLET[2]]) or (v.get(x, y) == o and 130 < x < 250):
                v.put(x, y, o if y in (90, 98) else ink[GREY[1]] if y < 93 else ink[GREY[0]])
    for cx in (174, 218):
        v.disc(cx, 96, 20, o)
        ellipse(cx, 96, 18, 18, GREY, outline=False, bias=0.1)
        v.disc(cx, 96, 13, o)
        v.disc(cx, 96, 12, ink[AMBER[1]])
        v.ellipse(cx + 2, 99, 10, 9, ink[AMBER[0]], rows=(3, 10))
        for y in range(84, 109):                   # the lens's darker lower right
            for x in range(cx - 12, cx + 13):
                dx, dy = x - cx, y - 96
                if 8 * 8 < dx * dx + dy * dy <= 12 * 12 and dx + dy > 4 and v.get(x, y) == ink[AMBER[1]]:
                    v.put(x, y, ink[AMBER[0]])
        v.ellipse(cx - 5, 90, 4, 3, ink[WHITE])     # highlights
        v.rect(cx - 6, 89, 2, 2, ink[WHITE])
        v.rect(cx + 6, 102, 2, 1, ink[WHITE])
    # Drawn round x 190; it stands 12 pixels further left in the picture.
    for y in range(pic.h):
        row = pic.px[y * pic.w:(y + 1) * pic.w]
        pic.px[y * pic.w:(y + 1) * pic.w] = row[12:] + row[:12]
    return pic


RECIPES = {"results_cute": results_cute, "results_rudodir": results_rudodir}
