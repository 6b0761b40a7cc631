#!/usr/bin/env python3
"""Level generator: checks the level descriptions under content/levels and
writes the game's level data (levelList, entity records, level points, tiles,
maps) as C++ sources and one binary blob into the build folder.

    levelgen.py --content content/levels --families content/gfx/families --out build/generated/levels

Bad input stops the build with "file:line: error: reason" on the error stream."""
import argparse
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parent / "gfx"))

from gfxtool.errors import SourceError  # noqa: E402
from levelkit import build, emit  # noqa: E402


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--content", required=True, help="content/levels")
    ap.add_argument("--families", required=True, help="content/gfx/families")
    ap.add_argument("--out", required=True, help="folder for the generated sources")
    args = ap.parse_args(argv)
    try:
        game = build.load(args.content, args.families)
    except SourceError as e:
        print(f"{e.path}:{e.line}: error: {e.reason}", file=sys.stderr)
        return 1
    emit.write_all(args.out, game.tables, game.levels, game.pictures, game.tilesets, game.palettes)
    return 0


if __name__ == "__main__":
    sys.exit(main())
