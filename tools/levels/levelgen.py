#!/usr/bin/env python3
"""Level generator: checks the level descriptions under content/levels and
writes the game's level data (levelList, entity records, level points, tiles,
maps) as C++ sources and one binary blob into the build folder, with the
levels' census (census.txt: what every level holds, levelkit/census.py).

    levelgen.py --content content/levels --families content/gfx/families --out build/generated/levels

A door or passage that always leads to one level point (dest="LP") gets its
destination procedure here, and an entity whose script names a script or
procedure of the starter table (--starters) gets its starter (a name the table
does not hold stops the build); every other entity procedure and the room-map
icons are the level procedures' module's (tools/levelprocs, from
procedures.json), which the records name. A test build may replace levels with
fixture levels and let plain calls stand for conditions and scripts (--replace,
--calls). The level scenes' table (--scenes) says which levels open the lunar
mine, whose system draws the rock markers of their cells.

Bad input stops the build with "file:line: error: reason" on the error stream."""
import argparse
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parent / "gfx"))
sys.path.insert(0, str(HERE.parent / "levelscenes"))

from gfxtool.errors import SourceError  # noqa: E402
from levelkit import build, census, emit  # noqa: E402
import levelscenes  # noqa: E402

# The late system of the level scenes that open the lunar mine (openLunarMineSys).
MINE_SYSTEM = "mining-quota"


def starter_names(table):
    """The starters of the table's scripts and procedures (run<Script>) by
    every name an entity's script= may give: the script's own, its starter's,
    and the starter's with the procedure's first letter raised
    (runLunarPenResetAirlock for lunarPenResetAirlock)."""
    if not table:
        return {}
    names = {}
    with open(table, encoding="utf-8") as f:
        for raw in f:
            words = raw.split("#", 1)[0].split()
            if words and words[0] != "module":
                name = words[0]
                starter = "run" + name
                for spelling in (name, starter, "run" + name[0].upper() + name[1:]):
                    names[spelling] = starter
    return names


def mine_levels(table):
    """The ids of the levels whose scene opens the lunar mine, by the level
    scenes' table."""
    if not table:
        return set()
    try:
        scenes = levelscenes.parse(table)
    except levelscenes.TableError as e:
        raise SourceError(table, 1, str(e)) from None
    return {lid for lid, lv in scenes.items() if lv.single.get("late", ("",))[0] == MINE_SYSTEM}


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--content", required=True, help="content/levels")
    ap.add_argument("--families", required=True, help="content/gfx/families")
    ap.add_argument("--out", required=True, help="folder for the generated sources")
    ap.add_argument("--replace", help="a folder of fixture levels that take the place of the game's "
                                      "levels of the same ids (test builds)")
    ap.add_argument("--calls", action="store_true",
                    help="in the fixture levels, conditions, scripts and statements that are plain calls (f()) "
                         "become procedures calling them; the module that links the data defines them")
    ap.add_argument("--scenes", help="the level scenes' table (content/scenes/levels.txt): the levels whose "
                                     "scene opens the lunar mine")
    ap.add_argument("--starters", help="the script starter table (wendle/scriptstarters.txt): an entity whose "
                                       "script is <Script> or run<Script> of the table calls that starter")
    args = ap.parse_args(argv)
    try:
        game = build.load(args.content, args.families, replace=args.replace)
        emit.write_all(args.out, game.tables, game.levels, game.pictures, game.tilesets, game.palettes,
                       calls=game.fixtures if args.calls else (), starters=starter_names(args.starters),
                       fixtures=game.fixtures, mines=mine_levels(args.scenes))
        emit.write_if_changed(Path(args.out) / "census.txt", census.text(game.levels))
    except SourceError as e:
        print(f"{e.path}:{e.line}: error: {e.reason}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
