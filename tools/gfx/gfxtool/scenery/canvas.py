"""Drawing of background pictures by code: a canvas of palette indices with
banked colours, seamless horizontal wrapping, and the few shapes scenery
needs (spans, profiles, discs, polygons, lines)."""
import math
import random

TILE = 8


def mix(a, b, t):
    """Colour between a and b (t = 0 gives a, 1 gives b)."""
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def quantise(rgb):
    """The colour as the handheld stores it (5 bits a channel), back in 8-bit terms."""
    return tuple((min(255, max(0, round(c))) & 0xF8) | (min(255, max(0, round(c))) & 0xF8) >> 5 for c in rgb)


class Picture:
    """A picture of tiles_w x tiles_h tiles with `colours` colours in banks of 16.
    Code draws with colour ids (ink); each 8 x 8 tile is then given the first
    bank that holds all its colours (a recipe may prefer a bank for some tiles),
    since a 4-bit tile draws from one bank. Id 0 is clear: the backdrop, colour
    0 of the first bank, shows through."""

    def __init__(self, tiles_w, tiles_h, colours, backdrop):
        if colours % 16:
            raise ValueError("colour count must be a multiple of 16")
        self.w, self.h = tiles_w * TILE, tiles_h * TILE
        self.px = bytearray(self.w * self.h)
        self.bank_count = colours // 16
        self.banks = [[] for _ in range(self.bank_count)]   # colours 1.. of each bank, in index order
        self.backdrop = quantise(backdrop)
        self.ids = {}                                        # colour -> id
        self.prefer = {}                                     # (tile x, tile y) -> bank

    def set_bank(self, k, colours):
        """The colours of bank k (index 1 up, at most 15); returns their ids."""
        colours = [quantise(c) for c in colours]
        if len(colours) > 15:
            raise ValueError(f"bank {k} holds {len(colours)} colours, not at most 15")
        self.banks[k] = colours
        return [self.ink(c) for c in colours]

    def ink(self, rgb):
        rgb = quantise(rgb)
        if rgb not in self.ids:
            if not any(rgb in b for b in self.banks):
                raise ValueError(f"colour {rgb} is in no bank")
            self.ids[rgb] = len(self.ids) + 1
        return self.ids[rgb]

    def prefer_bank(self, k, tx0, ty0, tx1, ty1):
        for ty in range(ty0, ty1):
            for tx in range(tx0, tx1):
                self.prefer[(tx, ty)] = k

    def palette(self):
        out = [self.backdrop] + [(0, 0, 0)] * (16 * self.bank_count - 1)
        for k, b in enumerate(self.banks):
            for i, c in enumerate(b):
                out[16 * k + 1 + i] = c
        return out

    def resolve(self):
        """Pixels as bank * 16 + index, tile by tile; raises ValueError naming a
        tile whose colours no single bank holds."""
        rgb_of = {v: k for k, v in self.ids.items()}
        index_in = [{c: 1 + i for i, c in enumerate(b)} for b in self.banks]
        out = bytearray(self.w * self.h)
        for ty in range(self.h // TILE):
            for tx in range(self.w // TILE):
                rows = [self.px[(ty * TILE + r) * self.w + tx * TILE:(ty * TILE + r) * self.w + tx * TILE + TILE]
                        for r in range(TILE)]
                used = {rgb_of[v] for row in rows for v in row if v}
                order = list(range(self.bank_count))
                if (tx, ty) in self.prefer:
                    order.insert(0, self.prefer[(tx, ty)])
                bank = next((k for k in order if used <= index_in[k].keys()), None)
                if bank is None:
                    raise ValueError(f"tile ({tx}, {ty}) mixes colours of several banks: {sorted(used)}")
                for r, row in enumerate(rows):
                    o = (ty * TILE + r) * self.w + tx * TILE
                    for i, v in enumerate(row):
                        out[o + i] = 16 * bank + index_in[bank][rgb_of[v]] if v else 0
        return out

    def view(self, y0=0, h=None, wrap_y=False):
        return View(self, y0, self.h - y0 if h is None else h, wrap_y)


class View:
    """A band of rows of a picture drawn as its own layer: x wraps around the
    picture's width; y is clipped to the band, or wraps within it."""

    def __init__(self, pic, y0, h, wrap_y):
        self.pic, self.y0, self.h, self.wrap_y = pic, y0, h, wrap_y
        self.w = pic.w

    def _row(self, y):
        if self.wrap_y:
            y %= self.h
        elif not 0 <= y < self.h:
            return None
        return (self.y0 + y) * self.pic.w

    def get(self, x, y):
        r = self._row(y)
        return 0 if r is None else self.pic.px[r + x % self.w]

    def put(self, x, y, c):
        r = self._row(y)
        if r is not None:
            self.pic.px[r + x % self.w] = c

    def span(self, y, x0, x1, c):
        """Row y from x0 to x1 - 1 (wrapping)."""
        r = self._row(y)
        if r is None or x1 <= x0:
            return
        px, w = self.pic.px, self.w
        if x1 - x0 >= w:
            px[r:r + w] = bytes([c]) * w
            return
        a, b = x0 % w, x1 % w
        if a < b:
            px[r + a:r + b] = bytes([c]) * (b - a)
        else:
            px[r + a:r + w] = bytes([c]) * (w - a)
            px[r:r + b] = bytes([c]) * b

    def rect(self, x, y, w, h, c):
        for yy in range(y, y + h):
            self.span(yy, x, x + w, c)

    def column(self, x, y0, y1, c):
        for y in range(y0, y1):
            self.put(x, y, c)

    def fill_below(self, tops, c, bottom=None, only_over=None):
        """Fills each column x from tops[x] down to bottom (the band's end)."""
        bottom = self.h if bottom is None else bottom
        for x, t in enumerate(tops):
            for y in range(max(int(t), -self.h if self.wrap_y else 0), bottom):
                if only_over is None or self.get(x, y) in only_over:
                    self.put(x, y, c)

    def fill_between(self, tops, bottoms, c):
        for x, (t, b) in enumerate(zip(tops, bottoms)):
            for y in range(int(t), int(b)):
                self.put(x, y, c)

    def ellipse(self, cx, cy, rx, ry, c, rows=None):
        """A filled ellipse; rows (dy0, dy1) limits it to rows cy + dy0 .. cy + dy1 - 1."""
        if rx <= 0 or ry <= 0:
            return
        lo, hi = (-ry, ry + 1) if rows is None else rows
        for dy in range(max(lo, -ry), min(hi, ry + 1)):
            t = 1 - (dy / (ry + 0.5)) ** 2
            dx = (rx + 0.5) * math.sqrt(t)
            self.span(cy + dy, math.floor(cx - dx + 0.5), math.floor(cx + dx + 0.5), c)

    def disc(self, cx, cy, r, c):
        self.ellipse(cx, cy, r, r, c)

    def poly(self, pts, c):
        """A filled polygon (even-odd), x unbounded (wraps when drawn)."""
        ys = [p[1] for p in pts]
        for y in range(math.floor(min(ys)), math.ceil(max(ys)) + 1):
            yc = y + 0.5
            xs = []
            for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
                if (y0 <= yc < y1) or (y1 <= yc < y0):
                    xs.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                self.span(y, round(a), round(b), c)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.put(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def recolour(self, mapping, x0=0, y0=0, w=None, h=None):
        """Replaces colours inside a rectangle."""
        w = self.w if w is None else w
        h = self.h if h is None else h
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                v = self.get(x, y)
                if v in mapping:
                    self.put(x, y, mapping[v])


# ---------------------------------------------------------------- profiles

def wave_profile(width, seed, base, terms):
    """A seamless height line: base + a sum of sines with whole numbers of
    cycles across the width. terms: (cycles, amplitude) pairs."""
    rng = random.Random(seed)
    phases = [rng.random() * 2 * math.pi for _ in terms]
    out = []
    for x in range(width):
        v = base
        for (k, a), p in zip(terms, phases):
            v += a * math.sin(2 * math.pi * k * x / width + p)
        out.append(v)
    return out


def peak_profile(width, seed, base, count, height, spread, jitter=0.35):
    """A seamless mountain line: `count` peaks of about `height` above base,
    each a slope of `spread` pixels per pixel of height, evenly spaced with jitter."""
    rng = random.Random(seed)
    peaks = []
    for i in range(count):
        x = (i + 0.5 + rng.uniform(-jitter, jitter)) * width / count
        h = height * rng.uniform(0.55, 1.0)
        s = spread * rng.uniform(0.8, 1.25)
        peaks.append((x, h, s))
    out = []
    for x in range(width):
        best = 0.0
        for px, h, s in peaks:
            d = abs(x - px)
            d = min(d, width - d)
            best = max(best, h - d / s)
        out.append(base - best)
    return out


def add_profiles(a, b):
    return [x + y for x, y in zip(a, b)]


def smooth(profile, radius):
    n = len(profile)
    return [sum(profile[(i + k) % n] for k in range(-radius, radius + 1)) / (2 * radius + 1) for i in range(n)]


def scatter(width, seed, count, min_gap=0):
    """`count` x positions spread across the width (seamlessly) with jitter."""
    rng = random.Random(seed)
    step = width / count
    return [int((i + 0.5) * step + rng.uniform(-0.4, 0.4) * max(0, step - min_gap)) % width for i in range(count)]


class Picture8:
    """A picture of 8-bit tiles with one palette of up to 256 colours: code
    draws with colour ids from ink(); id 0 is clear (the backdrop, or the
    layer behind). Draw on it through view() as on the 4-bit pictures."""

    bpp = 8

    def __init__(self, tiles_w, tiles_h, backdrop):
        self.w, self.h = tiles_w * TILE, tiles_h * TILE
        self.px = bytearray(self.w * self.h)
        self.backdrop = quantise(backdrop)
        self.colours = []                                    # ids 1.., in order
        self.ids = {}

    def ink(self, rgb):
        rgb = quantise(rgb)
        if rgb not in self.ids:
            if len(self.colours) == 255:
                raise ValueError("an 8-bit picture holds at most 255 colours besides the backdrop")
            self.colours.append(rgb)
            self.ids[rgb] = len(self.colours)
        return self.ids[rgb]

    def palette(self):
        return [self.backdrop] + self.colours + [(0, 0, 0)] * (255 - len(self.colours))

    def resolve(self):
        return bytes(self.px)

    def view(self, y0=0, h=None, wrap_y=False):
        return View(self, y0, self.h - y0 if h is None else h, wrap_y)
