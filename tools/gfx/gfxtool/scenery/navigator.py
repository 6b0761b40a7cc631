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
