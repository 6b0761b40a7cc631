#!/usr/bin/env python3
"""Where a level has room for what a designer places: its floor runs (flat
floor with two clear cells above, the walkers' patrols), its air pockets (open
squares of sky or cave for flyers) and, beside each, what already stands there
(entities, level points) and the room it lies in. An aid for choosing
positions; every placement is still looked at on the level map.

    spots.py --content content/levels --level 34 [--min-run 6] [--air 5]

Floor runs: row, first and last column, the entity y of a creature standing
on it (floor top), its length in cells, the room. Air pockets: the centre of
an open square of at least --air cells."""
import argparse
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parent / "gfx"))

from levelkit import build, geometry  # noqa: E402


def room_of(lv, c, r):
    for room in lv.rooms:
        for c0, r0, c1, r1 in room.rects:
            if c0 <= c <= c1 and r0 <= r <= r1:
                return room.name or f"room {room.index}"
    return "-"


def taken(lv, c0, c1, r):
    """What stands on or over the cells c0..c1 of row r (entities and level points)."""
    x0, x1, y0, y1 = c0 * 16, (c1 + 1) * 16, (r - 2) * 16, (r + 2) * 16
    out = [f"{e.kind.name}@{e.x},{e.y}" for e in lv.entities if x0 <= e.x < x1 and y0 <= e.y < y1]
    out += [f"LP{p.id}@{p.x}" for p in lv.points.values() if x0 <= p.x < x1 and y0 <= p.y + 16 < y1]
    return out


def floor_runs(lv, min_run):
    empty = lambda c, r: 0 <= r < lv.height and not geometry.flags_of(lv.cells[r][c]) & (
        geometry.SOLID | geometry.ONE_WAY | geometry.HURTS | geometry.LIQUID)
    runs = []
    for r in range(2, lv.height - 1):
        c = 0
        while c < lv.width:
            ok = lambda c: empty(c, r) and empty(c, r - 1) and geometry.is_floor(lv.cells[r + 1][c])
            if ok(c):
                start = c
                while c < lv.width and ok(c):
                    c += 1
                if c - start >= min_run:
                    runs.append((r, start, c - 1))
            else:
                c += 1
    return runs


def air_pockets(lv, size):
    """Centres of open squares of size x size cells, greedily, not overlapping."""
    free = [[not geometry.flags_of(k) & (geometry.SOLID | geometry.ONE_WAY | geometry.LIQUID) for k in row]
            for row in lv.cells]
    used = [[False] * lv.width for _ in range(lv.height)]
    out = []
    for r in range(1, lv.height - size):
        for c in range(1, lv.width - size):
            if all(free[rr][cc] and not used[rr][cc] for rr in range(r, r + size) for cc in range(c, c + size)):
                for rr in range(r, r + size):
                    for cc in range(c, c + size):
                        used[rr][cc] = True
                out.append((c + size // 2, r + size // 2))
    return out


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--content", required=True)
    ap.add_argument("--level", type=int, required=True)
    ap.add_argument("--min-run", type=int, default=6, help="shortest floor run listed, in cells")
    ap.add_argument("--air", type=int, default=5, help="side of the open squares listed, in cells (0: none)")
    args = ap.parse_args(argv)
    root = Path(args.content)
    game = build.load(root, root.parent / "gfx" / "families", draw=False)
    lv = game.levels[args.level]
    print(f"# {lv.scene}: {lv.width} x {lv.height} cells, {len(lv.entities)} entities")
    print("# floor runs: row  columns  entity-y  length  room  [what stands there]")
    for r, c0, c1 in floor_runs(lv, args.min_run):
        near = taken(lv, c0, c1, r)
        print(f"floor r{r:<3} c{c0}-{c1}  x {c0 * 16}-{c1 * 16 + 15}  y {(r + 1) * 16}  "
              f"{c1 - c0 + 1:>3}  {room_of(lv, c0, r)}" + (f"  [{' '.join(near)}]" if near else ""))
    if args.air:
        print(f"# air pockets of {args.air} x {args.air} cells: centre pixel, room")
        for c, r in air_pockets(lv, args.air):
            print(f"air  @{c},{r}  {c * 16},{r * 16}  {room_of(lv, c, r)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
