"""The world map's pictures: the pathways (background 93: every pathway's run
of cells, routed by tools/worldmap from content/worldmap/worldmap.txt, which
the navigator copies cell by cell as pathways become known) and the sea of
stars behind them (background 94, 256 x 256 and seamless both ways, scrolled
at a quarter of the map's speed)."""
import math
import random
import sys
from pathlib import Path

from .canvas import Picture, mix

ROOT = Path(__file__).resolve().parents[4]
TABLE = ROOT / "content" / "worldmap" / "worldmap.txt"


def _worldmap():
    tools = str(ROOT / "tools" / "worldmap")
    if tools not in sys.path:
        sys.path.insert(0, tools)
    from wmtool import look, route, source, tiles
    return look, route, source, tiles


def navigator_paths(fams):
    """The routed runs of every pathway and guide on the 64 x 32 map: tile 0
    blank, every cell of a run (and every location's cell) a tile."""
    look, route, source, tiles = _worldmap()
    try:
        wm = source.read(TABLE)
        guides, _ = route.route_all(wm)
    except source.MapError as err:
        raise ValueError(str(err))
    backdrop, role_colour = look.colours(fams["navigator"])
    pic = Picture(64, 32, 16, backdrop)
    ids = pic.set_bank(0, [role_colour[r] for r in (tiles.HALO, tiles.LANE, tiles.DOT)])
    ink = {tiles.HALO: ids[0], tiles.LANE: ids[1], tiles.DOT: ids[2]}
    v = pic.view()
    tiles.paint([p.cells for p in wm.pathways + guides], lambda x, y, role: v.put(x, y, ink[role]))
    return pic


def navigator_stars(fams):
    """Deep space: two soft violet nebulae drifting across, faint dust, and
    stars of four sizes, seamless both ways. Stars sit one to a cell at a few
    places inside it, so the picture keeps to a few hundred tiles."""
    f = fams["navigator"]
    sky, neb, st = f.ramp("sky"), f.ramp("nebula"), f.ramp("stars")
    pic = Picture(32, 32, 16, sky[1])
    pic.set_bank(0, neb + st + [sky[2]])
    ink = pic.ink
    v = pic.view(0, 256, wrap_y=True)
    # Nebulae: bands of three tones along gentle waves, seamless across 256.
    for k, (y0, amp, width, phase) in enumerate(((70, 18, 46, 0.0), (190, 14, 34, 2.1))):
        for x in range(256):
            mid = y0 + amp * math.sin(2 * math.pi * x / 256 + phase) + 6 * math.sin(2 * math.pi * 3 * x / 256 + k)
            half = width / 2 * (0.75 + 0.25 * math.sin(2 * math.pi * 2 * x / 256 + phase * 2))
            for tone, share in ((neb[0], 1.0), (neb[1], 0.62), (neb[2], 0.3)):
                h = half * share
                for y in range(math.floor(mid - h), math.ceil(mid + h)):
                    v.put(x, y, ink(tone))
    rng = random.Random(94)
    taken = set()

    def free_cell():
        while True:
            c = (rng.randrange(32), rng.randrange(32))
            if c not in taken:
                taken.add(c)
                return c

    spots = ((2, 2), (5, 3), (3, 5), (6, 6))
    # Dust and small stars.
    for _ in range(150):
        cx, cy = free_cell()
        sx, sy = rng.choice(spots)
        v.put(cx * 8 + sx, cy * 8 + sy, ink(st[rng.choice((0, 0, 1))]))
    # Bright stars: a core with four dim points.
    for _ in range(34):
        cx, cy = free_cell()
        x, y = cx * 8 + 3 + rng.randrange(2), cy * 8 + 3 + rng.randrange(2)
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            v.put(x + dx, y + dy, ink(st[1]))
        v.put(x, y, ink(st[3]))
    # A few large stars with long glints.
    for _ in range(6):
        cx, cy = free_cell()
        x, y = cx * 8 + 4, cy * 8 + 4
        for d in (1, 2, 3):
            for dx, dy in ((d, 0), (-d, 0), (0, d), (0, -d)):
                v.put(x + dx, y + dy, ink(st[2] if d == 1 else st[1] if d == 2 else st[0]))
        v.put(x, y, ink(st[3]))
    return pic


RECIPES = {"navigator_paths": navigator_paths, "navigator_stars": navigator_stars}


# ---------------------------------------------------------------- the location panel

def panel_colours(fams):
    """The panel's 15 colours in palette order: the text layers write with
    colours 1 and 2 (the dialogue font's ink and shadow) and 4 and 5 (the
    small font's), so those four are text colours."""
    f = fams["navigator"]
    g, a = f.ramp("ground"), f.ramp("accent")
    return [
        (248, 244, 232),      # 1 TRAVEL and the counter
        g[0],                 # 2 their shadow; outlines
        g[2],                 # 3 the panel's body
        (224, 232, 248),      # 4 the location's name
        (8, 16, 32),          # 5 its shadow; the deepest recess
        g[1],                 # 6 recesses
        g[3],                 # 7 bevels, lit side
        g[4],                 # 8 the top edge's highlight
        a[0], a[1], a[2], a[3],   # 9-12 brass trim
        (136, 40, 72),        # 13 the friends' heart, shade
        (232, 120, 144),      # 14 the heart
        g[5],                 # 15 glints
    ]


def _bevel_box(v, x0, y0, x1, y1, fill, dark, light):
    """A recessed box over [x0, x1] x [y0, y1]: dark top and left edge, light
    bottom and right edge, as light from the top left falls into a hollow."""
    v.rect(x0, y0, x1 - x0 + 1, y1 - y0 + 1, fill)
    v.span(y0, x0, x1 + 1, dark)
    v.column(x0, y0, y1 + 1, dark)
    v.span(y1, x0 + 1, x1 + 1, light)
    v.column(x1, y0 + 1, y1 + 1, light)


def _heart(v, x, y, body, shade):
    rows = [".##.##.", "#######", "#######", ".#####.", "..###..", "...#..."]
    for dy, row in enumerate(rows):
        for dx, c in enumerate(row):
            if c == "#":
                v.put(x + dx, y + dy, shade if dy >= 3 and dx >= 3 else body)
    v.put(x + 1, y + 1, body)


def navigator_panel(fams):
    """Eight 256 x 40 strips stacked (32 x 40 tiles): strip 2n + f for a planet
    with n altar paths (0..3) and friends living there (f = 1) or none. Each
    strip: a slate console with a brass top trim, a recessed plate for the
    location's name, n sockets for the emblems (16 x 8 sprites at x 11 + 20k,
    y 18), the friends' heart and a recess under the counter, and on the right
    a brass-rimmed plate holding the confirm prompt and TRAVEL."""
    cols = panel_colours(fams)
    pic = Picture(32, 40, 16, (0, 0, 0))
    ids = pic.set_bank(0, cols)
    (ink, shadow, body, name_ink, deep, recess, lit, edge, b0, b1, b2, b3, heart_shade, heart, glint) = ids
    v = pic.view()
    for variant in range(8):
        top = variant * 40
        n, friends = variant // 2, variant % 2
        s = _Lifted(v, top)
        # The console: rounded ends, an outline, the brass trim along the top.
        s.rect(3, 3, 250, 37, body)
        s.rect(2, 5, 252, 35, body)
        s.span(3, 3, 253, shadow)
        s.span(4, 2, 254, b2)
        s.span(5, 2, 254, b1)
        s.put(2, 4, shadow)
        s.put(253, 4, shadow)
        s.column(1, 5, 40, shadow)
        s.column(254, 5, 40, shadow)
        s.span(6, 2, 254, edge)
        s.span(4, 4, 30, b3)
        # The name's plate (the small font writes rows 8-15).
        _bevel_box(s, 14, 7, 160, 16, recess, deep, lit)
        # Emblem sockets around the 16 x 8 emblems at rows 18-25.
        for k in range(n):
            x = 10 + 20 * k
            _bevel_box(s, x, 17, x + 17, 26, deep, shadow, lit)
        # The friends: a heart and the counter's recess (the counter writes
        # rows 17-27 from x = 46 + 20 (n - 1)).
        if friends:
            tx = 46 + (n - 1) * 20
            _heart(s, tx - 11, 19, heart, heart_shade)
            _bevel_box(s, tx - 2, 17, tx + 32, 29, recess, deep, lit)
        # TRAVEL's plate with the prompt (x 177, rows 18-33) at its left.
        s.rect(172, 14, 75, 23, b1)
        s.span(14, 173, 246, b3)
        s.column(172, 15, 37, b2)
        s.span(36, 173, 247, b0)
        s.column(246, 15, 37, b0)
        _bevel_box(s, 174, 16, 244, 34, recess, deep, lit)
        # A row of rivets along the bottom.
        for x in range(20, 170, 24):
            s.put(x, 36, lit)
            s.put(x, 37, shadow)
        s.put(30, 4, glint)
    return pic


class _Lifted:
    """Drawing at an offset down a picture: a strip's own coordinates."""

    def __init__(self, view, dy):
        self.view, self.dy = view, dy

    def put(self, x, y, c):
        self.view.put(x, y + self.dy, c)

    def span(self, y, x0, x1, c):
        self.view.span(y + self.dy, x0, x1, c)

    def rect(self, x, y, w, h, c):
        self.view.rect(x, y + self.dy, w, h, c)

    def column(self, x, y0, y1, c):
        self.view.column(x, y0 + self.dy, y1 + self.dy, c)


RECIPES["navigator_panel"] = navigator_panel
