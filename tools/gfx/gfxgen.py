#!/usr/bin/env python3
"""Graphics generator: validates the art under content/gfx and writes the
game's sprite, palette, animation and background tables as C++ sources.

    gfxgen.py --content content/gfx --out build/generated/gfx
    gfxgen.py --content content/gfx --preview build/gfx-preview [--all]

Bad input stops the build with "file:line: reason" on the error stream."""
import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from gfxtool import build, emit  # noqa: E402
from gfxtool.errors import SourceError  # noqa: E402


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--content", required=True, help="folder of manifest.txt and the art sources")
    ap.add_argument("--out", help="folder for the generated C++ sources")
    ap.add_argument("--preview", help="folder for PNG pictures of the generated data")
    ap.add_argument("--all", action="store_true", help="preview stand-ins too, not only art")
    args = ap.parse_args(argv)
    try:
        tables = build.load(args.content)
    except SourceError as e:
        print(f"{e.path}:{e.line}: error: {e.reason}", file=sys.stderr)
        return 1
    if args.out:
        emit.write_all(tables, args.out)
    if args.preview:
        from gfxtool import preview
        preview.write_all(tables, args.preview, args.all)
    return 0


if __name__ == "__main__":
    sys.exit(main())
