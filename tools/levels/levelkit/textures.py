"""The large textures the level tiles are cut from: earth in layers, stone
courses, wall plates, far walls, cave rock and deep water, each drawn once
per palette family as a picture of 128 x 64 pixels that repeats across the
level (8 x 4 cells). A cell takes the part of the picture at its place, so
neighbouring cells join into strata, courses and slabs larger than a cell,
and a level shows 32 different cells of each before a picture repeats.

Every picture draws from one palette bank (the playfield's ground or
structure bank, the far bank), so each of its tiles stays within one."""
import math
import random

from .decos import _h

TW, TH = 128, 64                  # the period, pixels
CELLS = (TW // 16, TH // 16)      # the period, cells

TOPSOIL = 18                      # depth below the surface (px) where the topsoil ends
SUBSOIL = 46                      # ... and the subsoil
WATER_SHALLOW, WATER_MID = 14, 40  # depth below a liquid's surface where its colour deepens


def wave(x, seed, amp):
    """A smooth wobble of the layers' edges, periodic over the texture's width."""
    t = 2 * math.pi * x / TW
    return amp * (0.6 * math.sin(t + seed) + 0.4 * math.sin(3 * t + 2.3 * seed))


class Tex:
    """A picture of the period that wraps at its edges."""

    def __init__(self, fill):
        self.px = [[fill] * TW for _ in range(TH)]

    def put(self, x, y, c):
        self.px[y % TH][x % TW] = c

    def get(self, x, y):
        return self.px[y % TH][x % TW]

    def rect(self, x, y, w, h, c):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.put(xx, yy, c)

    def ellipse(self, cx, cy, rx, ry):
        """The pixels of a filled ellipse, with their place on its rim: -1 upper
        left (lit), 1 lower right (shaded), 0 inside."""
        out = []
        for dy in range(-ry, ry + 1):
            for dx in range(-rx, rx + 1):
                d = (dx / (rx + 0.5)) ** 2 + (dy / (ry + 0.5)) ** 2
                if d > 1:
                    continue
                rim = 0
                if d > 0.45:
                    side = dx / (rx + 0.5) + dy / (ry + 0.5)
                    rim = -1 if side < -0.35 else (1 if side > 0.35 else 0)
                out.append((cx + dx, cy + dy, rim))
        return out

    def stone(self, cx, cy, rx, ry, body, light, dark):
        for x, y, rim in self.ellipse(cx, cy, rx, ry):
            self.put(x, y, light if rim < 0 else (dark if rim > 0 else body))


def _lum(c):
    r, g, b = c
    return 299 * r + 587 * g + 114 * b


class Textures:
    """The textures of one palette family (its Palette: roles of indexes)."""

    def __init__(self, palette):
        self.p = palette
        self._cache = {}

    def get(self, name):
        if name not in self._cache:
            self._cache[name] = getattr(self, "_" + name)()
        return self._cache[name]

    def darkest_far(self):
        """The darkest colour of the far bank."""
        p = self.p
        cands = p["back"] + p["backstruct"] + p["sky"]
        return min(cands, key=lambda i: _lum(p.colours[i]))

    # ---- earth ---------------------------------------------------------

    def _cells(self, count, seed, squash, gap, angular=False):
        """Irregular cells over the period (each pixel belongs to the nearest of
        scattered points, the vertical distance counted squash times): a map
        of cell numbers, -1 on the cracks between them (gap: how near the
        second nearest point must come), and the points."""
        rng = random.Random(seed)
        pts = [(rng.randrange(TW), rng.randrange(TH)) for _ in range(count)]
        owner = [[0] * TW for _ in range(TH)]
        for y in range(TH):
            for x in range(TW):
                ds = []
                for sx, sy in pts:
                    dx = min(abs(x - sx), TW - abs(x - sx))
                    dy = min(abs(y - sy), TH - abs(y - sy)) * squash
                    ds.append((dx + dy) ** 2 if angular else dx * dx + dy * dy)
                order = sorted(range(count), key=ds.__getitem__)
                near, second = ds[order[0]] ** 0.5, ds[order[1]] ** 0.5
                owner[y][x] = order[0] if second - near > gap else -1
        return owner, pts

    def _layers(self, tones, line, mottle, seed, pebbles, ramp=None):
        """Layers of sediment: bands of the tones given between thin wavy lines
        that swell and pinch, mottled with lumps of a neighbouring tone, with
        pebbles of the ramp (the ground's by default) lit from the top left."""
        g = ramp or self.p["ground"]
        rng = random.Random(seed)
        tops = [0, 11, 24, 34, 49]
        amps = [rng.uniform(1.5, 4.5) for _ in tops]
        phases = [rng.uniform(0, 6.28) for _ in tops]
        t = Tex(tones[0])
        band_of = [[0] * TW for _ in range(TH)]
        for x in range(TW):
            ys = [round(top + wave(x, ph, a)) for top, a, ph in zip(tops, amps, phases)]
            for y in range(TH):
                band = len(ys) - 1
                for k in range(len(ys) - 1, -1, -1):
                    if (y - ys[k]) % TH < (ys[(k + 1) % len(ys)] - ys[k]) % TH or k == 0:
                        band = k
                        break
                band_of[y][x] = band
                t.put(x, y, tones[band % len(tones)])
            for yk in ys:
                t.put(x, yk, line)
        for _ in range(90):
            x, y = rng.randrange(TW), rng.randrange(TH)
            here = t.get(x, y)
            if here == line:
                continue
            c = mottle.get(here, line)
            w, h = rng.randrange(2, 6), rng.randrange(1, 3)
            for yy in range(h):
                for xx in range(w - yy):
                    if t.get(x + xx, y + yy) == here:
                        t.put(x + xx, y + yy, c)
        for _ in range(pebbles):
            x, y = rng.randrange(TW), rng.randrange(TH)
            here = t.get(x, y)
            if here == line:
                continue
            k = g.index(here) if here in g else 1
            top = len(g) - 1
            t.stone(x, y, rng.randrange(1, 3), 1, g[min(k + 1, top)], g[min(k + 2, top)], g[max(k - 1, 0)])
        return t

    def _ground_top(self):
        """Topsoil: light earth, roots reaching down from the grass."""
        g, s = self.p["ground"], self.p["surface"]
        t = self._layers([g[2], g[2], g[3], g[2], g[2]], g[1], {g[2]: g[1], g[3]: g[2]}, 11, 10)
        rng = random.Random(12)
        for _ in range(10):
            x, y = rng.randrange(TW), rng.randrange(TH)
            for k in range(rng.randrange(5, 12)):
                t.put(x + (k // 4) * rng.choice((-1, 0, 1)), y + k, s[1] if k < 4 else g[0])
        return t

    def _ground_sub(self):
        g = self.p["ground"]
        return self._layers([g[2], g[1], g[2], g[1], g[1]], g[0], {g[2]: g[1], g[1]: g[2]}, 13, 14)

    def _ground_deep(self):
        g, o = self.p["ground"], self.p["outline"][0]
        return self._layers([g[1], g[0], g[1], g[1], g[0]], o, {g[1]: g[0], g[0]: g[1]}, 17, 10)

    def ground_px(self, wx, wy, depth_px):
        """The earth at world pixel (wx, wy) (within the period), depth_px below
        the surface: topsoil, then the clods of the subsoil, darkening deep
        down, their borders wobbling along the surface."""
        d = depth_px + round(wave(wx, 4, 4))
        if d < TOPSOIL:
            return self.get("ground_top").get(wx, wy)
        if d < SUBSOIL:
            return self.get("ground_sub").get(wx, wy)
        return self.get("ground_deep").get(wx, wy)

    # ---- built stone and rock -------------------------------------------

    def _courses(self, ramp, joint, row_h, widths, seed, lit_edge=True, crack=None):
        """Courses of blocks (rows row_h high, blocks of the widths given),
        each block of its own tone, lit along its top and left, joints between."""
        t = Tex(joint)
        rng = random.Random(seed)
        for y0 in range(0, TH, row_h):
            x0 = rng.randrange(TW)
            left = TW
            while left > 0:
                w = rng.choice(widths)
                if left - w < min(widths):
                    w = left
                left -= w
                k = rng.randrange(len(ramp) - 2) + 1
                tone, light, dark = ramp[k], ramp[k + 1], ramp[k - 1]
                for yy in range(row_h - 1):
                    for xx in range(w - 1):
                        c = tone
                        if lit_edge and (yy == 0 or xx == 0):
                            c = light
                        elif yy == row_h - 2 or xx == w - 2:
                            c = dark
                        t.put(x0 + xx, y0 + yy, c)
                if crack is not None and rng.randrange(5) == 0 and w > 6:
                    cx = x0 + rng.randrange(2, w - 4)
                    for yy in range(1, row_h - 2):
                        t.put(cx + yy // 2, y0 + yy, crack)
                x0 += w
        return t

    def _rock(self):
        """Rock in a built place: courses of cut stone."""
        g = self.p["ground"]
        return self._courses([g[0], g[1], g[2], g[3]], self.p["outline"][0], 8, (10, 12, 14, 16, 20, 24), 5,
                             crack=g[0])

    def _boulders(self):
        """Natural rock: boulders wedged together, lit along their tops and
        left sides, shaded along their bottoms and right sides, dark crevices
        between."""
        g, o = self.p["ground"], self.p["outline"][0]
        owner, pts = self._cells(10, 47, 1.3, 1.2)
        rng = random.Random(48)
        tone = [rng.choice((1, 2, 2, 1, 3)) for _ in pts]
        t = Tex(o)
        for y in range(TH):
            for x in range(TW):
                i = owner[y][x]
                if i < 0:
                    continue
                k = tone[i]
                up = owner[(y - 1) % TH][x] != i or owner[(y - 2) % TH][x] != i
                left = owner[y][(x - 1) % TW] != i
                down = owner[(y + 1) % TH][x] != i or owner[(y + 2) % TH][x] != i
                right = owner[y][(x + 1) % TW] != i
                if up and owner[(y - 1) % TH][x] != i:
                    c = g[min(k + 2, 4)]
                elif up or left:
                    c = g[min(k + 1, 4)]
                elif down or right:
                    c = g[max(k - 1, 0)]
                else:
                    c = g[k]
                t.put(x, y, c)
        # grain: short shaded strokes across the faces
        for _ in range(70):
            x, y = rng.randrange(TW), rng.randrange(TH)
            i = owner[y][x]
            if i >= 0 and owner[y][(x + 3) % TW] == i:
                for k in range(rng.randrange(2, 4)):
                    t.put(x + k, y + k // 2, g[max(tone[i] - 1, 0)])
        return t

    # ---- walls -----------------------------------------------------------

    def _wall(self):
        build = self.p.build
        st, sd = self.p["structure"], self.p["structdark"][0]
        if build == "stone":
            t = self._courses([st[0], st[1], st[2], st[3], st[4]], st[0], 16, (24, 32, 40), 8, crack=st[1])
            rng = random.Random(9)
            for _ in range(40):  # chisel marks
                x, y = rng.randrange(TW), rng.randrange(TH)
                if t.get(x, y) in (st[1], st[2], st[3]) and t.get(x + 1, y) == t.get(x, y):
                    t.put(x, y, st[1] if t.get(x, y) != st[1] else st[0])
            return t
        if build == "tile":
            return self._tiles(st, st[0], self.p["accent2"])
        return self._plates(st, sd, self.p["glow"], 32, 32)

    def _plates(self, st, sd, lights, pw, ph, far=False):
        """Plates pw x ph with lit top and left edges, shaded seams, rivets, and
        one detail each: vent slots, an inset plate, a ribbed band, a hatch or
        a lamp."""
        t = Tex(st[0])
        rng = random.Random(13 if not far else 17)
        details = ["rivets", "vent", "inset", "ribs", "hatch", "lamp", "rivets", "vent"]
        rng.shuffle(details)
        k = 0
        for y0 in range(0, TH, ph):
            for x0 in range(0, TW, pw):
                for yy in range(ph):
                    for xx in range(pw):
                        if xx == pw - 1 or yy == ph - 1:
                            c = st[0]
                        elif yy == 0 or xx == 0:
                            c = st[3]
                        elif xx == pw - 2 or yy == ph - 2:
                            c = st[1]
                        else:
                            c = st[2] if yy < ph // 2 else st[1]
                        t.put(x0 + xx, y0 + yy, c)
                detail = details[k % len(details)]
                k += 1
                for rx, ry in ((3, 3), (pw - 5, 3), (3, ph - 5), (pw - 5, ph - 5)):
                    t.put(x0 + rx, y0 + ry, st[4] if len(st) > 4 else st[3])
                    t.put(x0 + rx + 1, y0 + ry + 1, st[0])
                if detail == "vent":
                    for s in range(4):
                        t.rect(x0 + 8, y0 + 9 + s * 4, pw - 16, 2, sd)
                        t.rect(x0 + 8, y0 + 11 + s * 4, pw - 16, 1, st[3])
                elif detail == "inset":
                    t.rect(x0 + 7, y0 + 8, pw - 14, ph - 16, st[1])
                    t.rect(x0 + 7, y0 + 8, pw - 14, 1, st[0])
                    t.rect(x0 + 7, y0 + 8, 1, ph - 16, st[0])
                    t.rect(x0 + 7, y0 + ph - 9, pw - 14, 1, st[3])
                    t.rect(x0 + pw - 8, y0 + 8, 1, ph - 16, st[3])
                elif detail == "ribs":
                    for s in range(0, pw - 8, 4):
                        t.rect(x0 + 4 + s, y0 + ph // 2 - 4, 2, 8, st[3])
                        t.rect(x0 + 6 + s, y0 + ph // 2 - 4, 1, 8, st[0])
                elif detail == "hatch":
                    t.rect(x0 + 9, y0 + 9, pw - 18, ph - 18, sd)
                    t.rect(x0 + 10, y0 + 10, pw - 20, ph - 20, st[1])
                    t.rect(x0 + pw // 2, y0 + 10, 1, ph - 20, st[0])
                elif detail == "lamp":
                    cx, cy = x0 + pw // 2, y0 + ph // 2
                    t.rect(cx - 3, cy - 2, 6, 4, sd)
                    t.rect(cx - 2, cy - 1, 4, 2, lights[1])
                    t.put(cx - 2, cy - 1, lights[-1])
        return t

    def _tiles(self, st, grout, stripe):
        """Glazed tiles 16 x 8 laid in staggered rows, a glint at each top left,
        a band of the planet's paint along the middle, a dark skirting row."""
        t = Tex(grout)
        rng = random.Random(21)
        for row, y0 in enumerate(range(0, TH, 8)):
            for x0 in range(0, TW, 16):
                x0 += 8 * (row % 2)
                if y0 == 32:
                    face, light, dark = stripe[1], stripe[2], stripe[0]
                elif y0 == 56:
                    face, light, dark = st[1], st[2], st[0]
                else:
                    k = 2 + (rng.randrange(6) == 0) - (rng.randrange(7) == 0)
                    face, light, dark = st[k], st[min(k + 1, len(st) - 1)], st[k - 1]
                for yy in range(7):
                    for xx in range(15):
                        t.put(x0 + xx, y0 + yy, dark if yy == 6 or xx == 14 else face)
                t.rect(x0 + 1, y0 + 1, 3, 1, light)
                t.put(x0 + 1, y0 + 2, light)
        return t

    # ---- behind the playfield ------------------------------------------

    def _backwall(self):
        """The wall behind a built place, in the far colours."""
        p = self.p
        bs = p["backstruct"]
        if p.build == "metal":
            t = self._plates(bs, self.darkest_far(), p["backglow"], 32, 32, far=True)
            # a pipe down every period, a conduit across
            for y in range(TH):
                t.rect(76, y, 6, 1, bs[2])
                t.put(77, y, bs[3])
                t.put(81, y, bs[0])
            for x in range(TW):
                t.put(x, 44, bs[3])
                t.put(x, 45, bs[2])
                t.put(x, 46, bs[0])
            for x in range(4, TW, 32):
                t.rect(x, 43, 3, 5, bs[1])
            return t
        if p.build == "tile":
            return self._tiles(bs, bs[0], [bs[0], bs[1], bs[2]])
        return self._courses(bs, bs[0], 16, (24, 32, 40), 23, crack=bs[0])

    def _earthwall(self):
        """A wall of earth-toned blocks behind a natural place (a cellar, a hut)."""
        b = self.p["back"]
        return self._courses(b, b[0], 16, (20, 28, 36), 27, crack=b[0])

    def _slabs(self, faces, crevice, rim, seed, count):
        """Rock slabs split by crevices (the nearest of scattered points decides
        a pixel's slab), each slab of its own tone, lit along its upper edge."""
        rng = random.Random(seed)
        seeds = [(rng.randrange(TW), rng.randrange(TH), rng.randrange(len(faces))) for _ in range(count)]
        t = Tex(crevice)

        def nearest(x, y):
            best = []
            for i, (sx, sy, _) in enumerate(seeds):
                dx = min(abs(x - sx), TW - abs(x - sx))
                dy = min(abs(y - sy), TH - abs(y - sy)) * 1.6  # flatter slabs
                best.append((dx * dx + dy * dy, i))
            best.sort()
            return best[0], best[1]

        owner = [[0] * TW for _ in range(TH)]
        for y in range(TH):
            for x in range(TW):
                (d1, i1), (d2, _) = nearest(x, y)
                owner[y][x] = i1 if math.sqrt(d2) - math.sqrt(d1) > 1.3 else -1
        for y in range(TH):
            for x in range(TW):
                i = owner[y][x]
                if i < 0:
                    continue
                above = owner[(y - 1) % TH][x]
                left = owner[y][(x - 1) % TW]
                face = faces[seeds[i][2]]
                t.put(x, y, rim if (above < 0 or left < 0) and rim is not None else face)
        return t

    def _cave(self):
        """A cave's far wall: layers of rock in the far tones, softly lined."""
        b = self.p["back"]
        t = self._layers([b[1], b[2], b[1], b[2], b[1]], b[0], {b[1]: b[2], b[2]: b[1]}, 31, 8, ramp=b)
        self._cracks(t, b[0], [b[1], b[2]], 33)
        return t

    def _dark(self):
        """The dark of a deep cave: the same layers, in the darkest far tones."""
        p = self.p
        b, bs = p["back"], p["backstruct"]
        deep = self.darkest_far()
        faces = [c for c in (b[0], bs[0]) if c != deep]
        if len(faces) < 2:
            faces = [b[0], b[1]]
        t = self._layers([faces[0], faces[1], faces[0], faces[0], faces[1]], deep,
                         {faces[0]: faces[1], faces[1]: faces[0]}, 37, 0, ramp=b)
        self._cracks(t, deep, faces, 39)
        return t

    def _cracks(self, t, dark, faces, seed):
        """Short crooked cracks down the layers."""
        rng = random.Random(seed)
        for _ in range(9):
            x, y = rng.randrange(TW), rng.randrange(TH)
            for k in range(rng.randrange(4, 9)):
                if t.get(x, y + k) in faces:
                    t.put(x, y + k, dark)
                x += rng.choice((-1, 0, 0, 1))

    def _speckle(self, t, faces, dark, seed):
        """Short dashes of shadow on the faces: grain in the rock."""
        rng = random.Random(seed)
        for _ in range(60):
            x, y = rng.randrange(TW), rng.randrange(TH)
            if t.get(x, y) in faces and t.get(x + 2, y) == t.get(x, y):
                for k in range(rng.randrange(2, 4)):
                    t.put(x + k, y, dark)

    def _machine_hall(self):
        """The dark of a machine hall: columns, cable runs, a catwalk's truss
        and small status lights, in the darkest far colours."""
        p = self.p
        bs, glow = p["backstruct"], p["backglow"]
        deep = self.darkest_far()
        t = Tex(deep)
        # recessed panels between the columns
        for x0 in (0, 64):
            for y0 in (0, 32):
                t.rect(x0 + 22, y0 + 2, 40, 28, bs[0])
                t.rect(x0 + 22, y0 + 2, 40, 1, bs[1])
                t.rect(x0 + 22, y0 + 2, 1, 28, bs[1])
        # columns
        for x0 in (0, 64):
            t.rect(x0 + 2, 0, 16, TH, bs[1])
            t.rect(x0 + 2, 0, 2, TH, bs[2])
            t.rect(x0 + 16, 0, 2, TH, bs[0])
            for y in range(6, TH, 16):
                t.rect(x0 + 2, y, 16, 2, bs[0])
                t.put(x0 + 6, y - 1, bs[3])
        # cable runs down the recesses
        for x in (30, 34, 100):
            for y in range(TH):
                t.put(x + (1 if (y // 8) % 2 else 0), y, bs[2] if y % 6 else bs[3])
        # a truss across
        for x in range(TW):
            t.put(x, 40, bs[2])
            t.put(x, 47, bs[0])
            if (x // 4) % 2 == 0:
                t.put(x, 41 + (x % 4) * 2, bs[1])
        # status lights
        rng = random.Random(43)
        for _ in range(6):
            x, y = rng.randrange(24, 60) + 64 * rng.randrange(2), rng.randrange(6, 28) + 32 * rng.randrange(2)
            t.put(x, y, glow[1])
            t.put(x + 1, y, glow[0])
        return t

    # ---- water -------------------------------------------------------------

    def water_px(self, w, wx, wy, depth_px):
        """Deep water below its surface band: lighter near the top, darker
        down, edges wobbling; light streaks near the top, rays slanting down
        through the depth. w: the liquid's ramp, dark to light."""
        d = depth_px + round(wave(wx, 6, 3))
        if d < WATER_SHALLOW:
            streak = wy % 4 == 1 and wx % 8 < 5 and ((wx // 8) * 5 + wy) % 7 == 0
            return w[3] if streak else w[2]
        shaft = (wx + wy) % 64
        if d < WATER_MID:
            return w[2] if shaft < 4 else w[1]
        # slanting shafts of light from the surface, one bright and one faint
        # in every period, and slow swells of lighter water between them
        if shaft < 3 or 30 <= shaft < 32:
            return w[1]
        if (wy + round(wave(wx, 2, 5))) % 32 == 0 and shaft % 3:
            return w[1]
        if _h(wx, wy, 7) % 509 == 0:
            return w[2]  # a drifting mote
        return w[0]
