#!/usr/bin/env python3
"""The world map's generator.

Reads content/worldmap/worldmap.txt (the sixteen locations and the fifteen
pathways with their entry ranges), routes every pathway on the 64 x 32 map of
the pathways picture (background 93, drawn from these routes by the graphics
generator's recipe navigator_paths) and checks, by flying the ship's steering
over the finished map, that every move between neighbours arrives, both ways,
the moves that pass over the prison included. Writes the locations table, the
pathway records and the screen-entry list as C++, and on request a preview
picture of the map with every entry numbered.

Refuses, with the file, line and reason: a malformed table, a pathway between
locations that do not name each other, entry ranges that do not follow each
other from 0, a pathway that no run of its length fits, and a move the ship
does not finish.

usage: worldmap.py --table TABLE --families DIR [--out OUT.cpp] [--preview OUT.png]
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "gfx"))

from wmtool import emit, source, steer  # noqa: E402
from wmtool.route import route_all  # noqa: E402
from wmtool.source import DIRECTIONS, MapError  # noqa: E402


def build(table):
    """The checked, routed map: (world map, guides, tiled cells)."""
    wm = source.read(table)
    guides, tiled = route_all(wm)
    for a, d, b, start, cells, reached in steer.check_moves(wm, tiled):
        if not reached:
            via = f" (flying on from {start})" if start != a else ""
            raise MapError(wm.path, wm.locations[a].line,
                           f"the ship moving {DIRECTIONS[d]} from {a} to {b}{via} does not arrive: it strays from "
                           f"cell {cells[0]} to {cells[-1]} and on")
    return wm, guides, tiled


def write_if_changed(path, text):
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--table", required=True)
    ap.add_argument("--families", required=True)
    ap.add_argument("--out")
    ap.add_argument("--preview")
    args = ap.parse_args(argv)
    try:
        wm, guides, _ = build(args.table)
    except MapError as err:
        print(err, file=sys.stderr)
        return 1
    if args.out:
        write_if_changed(args.out, emit.cpp(wm))
    if args.preview:
        from gfxtool.families import read_families
        from wmtool import preview
        preview.render(wm, guides, read_families(args.families)["navigator"], args.preview)
    return 0


if __name__ == "__main__":
    sys.exit(main())
