"""A frame being drawn: a grid of legend characters (or of palette indices,
with clear=0), with the primitives every author draws with."""
import math


class Grid:
    def __init__(self, w, h, clear="."):
        self.w, self.h, self.clear = w, h, clear
        self.px = [[clear] * w for _ in range(h)]

    @classmethod
    def of_rows(cls, rows, clear="."):
        g = cls(len(rows[0]) if rows else 0, len(rows), clear)
        g.px = [list(r) for r in rows]
        return g

    def copy(self):
        g = Grid(self.w, self.h, self.clear)
        g.px = [list(r) for r in self.px]
        return g

    def __len__(self):
        return self.h

    def __getitem__(self, y):
        """Row y, so that g[y][x] reads and writes a pixel as in a list of rows."""
        return self.px[y]

    def get(self, x, y):
        return self.px[y][x] if 0 <= x < self.w and 0 <= y < self.h else self.clear

    def put(self, x, y, c):
        x, y = int(x), int(y)
        if 0 <= x < self.w and 0 <= y < self.h and c is not None:
            self.px[y][x] = c

    def rect(self, x, y, w, h, c):
        """w x h pixels from (x, y)."""
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.put(xx, yy, c)

    def box(self, x0, y0, x1, y1, c):
        """The pixels from corner (x0, y0) to corner (x1, y1), both included."""
        self.rect(x0, y0, x1 - x0 + 1, y1 - y0 + 1, c)

    def hline(self, x0, x1, y, c):
        for x in range(x0, x1 + 1):
            self.put(x, y, c)

    def vline(self, x, y0, y1, c):
        for y in range(y0, y1 + 1):
            self.put(x, y, c)

    def disc(self, cx, cy, r, c):
        """Pixels whose centres lie within r of (cx, cy)."""
        for y in range(self.h):
            for x in range(self.w):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.put(x, y, c)

    def ellipse(self, cx, cy, rx, ry, c):
        """Pixels whose centres lie in the ellipse of radii rx, ry about (cx, cy)."""
        for y in range(math.floor(cy - ry), math.ceil(cy + ry) + 1):
            for x in range(math.floor(cx - rx), math.ceil(cx + rx) + 1):
                if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1:
                    self.put(x, y, c)

    def line(self, x0, y0, x1, y1, c):
        """A line of single pixels from (x0, y0) to (x1, y1), ends included."""
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.put(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def ring(self, cx, cy, r0, r1, c):
        for y in range(self.h):
            for x in range(self.w):
                d = (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2
                if r0 * r0 <= d <= r1 * r1:
                    self.put(x, y, c)

    def poly(self, pts, c):
        """A filled polygon, scanned through the pixels' centres."""
        ys = [p[1] for p in pts]
        for y in range(math.floor(min(ys)), math.ceil(max(ys)) + 1):
            yc = y + 0.5
            xs = []
            for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
                if (y0 <= yc < y1) or (y1 <= yc < y0):
                    xs.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(round(a), round(b)):
                    self.put(x, y, c)

    def round_rect(self, x, y, w, h, r, c):
        self.rect(x + r, y, w - 2 * r, h, c)
        self.rect(x, y + r, w, h - 2 * r, c)
        for cx, cy in ((x + r, y + r), (x + w - r, y + r), (x + r, y + h - r), (x + w - r, y + h - r)):
            self.disc(cx, cy, r, c)

    def text(self, x, y, s, c):
        """Text in the tools' pixel font, its top left at (x, y)."""
        from gfxtool import font
        font.draw_text(lambda px, py: self.put(px, py, c), x, y, s)

    def mask(self, pixels, c):
        """Every pixel of a set of (x, y) in c."""
        for x, y in pixels:
            self.put(x, y, c)

    def outline(self, ink, over=None):
        """The outline: clear pixels next to drawn ones (4 ways) take the ink;
        with over, only next to pixels of those colours."""
        marks = []
        for y in range(self.h):
            for x in range(self.w):
                if self.px[y][x] != self.clear:
                    continue
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    v = self.get(x + dx, y + dy)
                    if v != self.clear and v != ink and (over is None or v in over):
                        marks.append((x, y))
                        break
        for x, y in marks:
            self.px[y][x] = ink

    def replace(self, mapping, x0=0, y0=0, w=None, h=None):
        w = self.w if w is None else w
        h = self.h if h is None else h
        for y in range(y0, min(self.h, y0 + h)):
            for x in range(x0, min(self.w, x0 + w)):
                if self.px[y][x] in mapping:
                    self.px[y][x] = mapping[self.px[y][x]]

    def stamp(self, src, x, y, transparent=None, legend=None):
        """Another grid (or rows of characters) drawn over this one at (x, y);
        its clear pixels (or the transparent character) are left out, the
        others go through the legend (a dict) when one is given."""
        if isinstance(src, Grid):
            rows, transparent = src.px, src.clear if transparent is None else transparent
        else:
            rows, transparent = src, "." if transparent is None else transparent
        for dy, row in enumerate(rows):
            for dx, c in enumerate(row):
                if c != transparent:
                    self.put(x + dx, y + dy, legend.get(c, c) if legend else c)

    def shifted(self, dx, dy):
        """A copy moved by (dx, dy); what leaves the grid is lost."""
        g = Grid(self.w, self.h, self.clear)
        for y in range(self.h):
            for x in range(self.w):
                if self.px[y][x] != self.clear:
                    g.put(x + dx, y + dy, self.px[y][x])
        return g

    def recoloured(self, mapping):
        """A copy with the colours of the mapping replaced."""
        g = self.copy()
        g.replace(mapping)
        return g

    def crop(self, x0, y0, w, h):
        """The w x h part from (x0, y0) as a grid of its own."""
        g = Grid(w, h, self.clear)
        g.px = [list(self.px[y][x0:x0 + w]) for y in range(y0, y0 + h)]
        return g

    def flipped(self, h=True, v=False):
        g = self.copy()
        if h:
            g.px = [list(reversed(r)) for r in g.px]
        if v:
            g.px.reverse()
        return g

    def transposed(self):
        """The frame turned on its diagonal: column x becomes row x."""
        g = Grid(self.h, self.w, self.clear)
        g.px = [[self.px[y][x] for y in range(self.h)] for x in range(self.w)]
        return g

    def count(self):
        return sum(1 for r in self.px for v in r if v != self.clear)

    def rows(self, legend=None):
        """The frame's rows as text; an index grid through its legend (a
        string or a palette)."""
        if legend is None:
            return ["".join(r) for r in self.px]
        char = legend.char_of if hasattr(legend, "char_of") else legend.__getitem__
        return ["".join(char(v) for v in r) for r in self.px]
