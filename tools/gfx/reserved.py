#!/usr/bin/env python3
"""The reserved ids of content/gfx/reserved.txt: the table, free ids, owners.

    reserved.py table [--check]     writes content/gfx/reserved.md from the list
                                    (--check: only says whether it is up to date);
                                    refuses an owner whose code is not where it says
    reserved.py free KIND [COUNT]   the lowest free ids of a kind (gfx, pal, anim, bg):
                                    neither reserved nor given anything yet
    reserved.py owner KIND ID       what an id belongs to and what takes it now"""
import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from gfxtool import reserved, sources  # noqa: E402
from gfxtool.errors import SourceError  # noqa: E402

CONTENT = Path(__file__).resolve().parents[2] / "content" / "gfx"
LIMITS = {"pal": sources.PALETTE_IDS - 1, "anim": sources.ANIM_COUNT}   # the last palette id is the stand-ins'


def _sources(content):
    manifest = sources.read_manifest(content / "manifest.txt")
    palettes = [sources.read_palette(p) for p in sorted((content / "palettes").rglob("*.pal"))]
    return manifest, palettes


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--content", type=Path, default=CONTENT, help="folder of reserved.txt and the art sources")
    sub = ap.add_subparsers(dest="command", required=True)
    t = sub.add_parser("table")
    t.add_argument("--check", action="store_true")
    f = sub.add_parser("free")
    f.add_argument("kind", choices=reserved.KINDS)
    f.add_argument("count", type=int, nargs="?", default=10)
    o = sub.add_parser("owner")
    o.add_argument("kind", choices=reserved.KINDS)
    o.add_argument("id", type=int)
    args = ap.parse_args(argv)
    try:
        res = reserved.read(args.content / "reserved.txt")
        if args.command == "table":
            reserved.check_places(args.content / "reserved.txt", args.content.parents[1])
            text = reserved.table(res)
            out = args.content / "reserved.md"
            if args.check:
                if not out.exists() or out.read_text(encoding="utf-8") != text:
                    print(f"{out} is not the table of reserved.txt: run tools/gfx/reserved.py table", file=sys.stderr)
                    return 1
                return 0
            out.write_text(text, encoding="utf-8")
            return 0
        manifest, palettes = _sources(args.content)
        taken = reserved.taken(manifest, palettes)
        if args.command == "free":
            print(" ".join(map(str, reserved.free(args.kind, res, taken, args.count, LIMITS.get(args.kind)))))
            return 0
        owners = res.get((args.kind, args.id))
        print(f"{args.kind} {args.id}: " + (f"reserved for {'; '.join(owners)}" if owners else "not reserved"))
        print(f"  taken by {taken[args.kind][args.id]}" if args.id in taken[args.kind] else "  nothing takes it yet")
        return 0
    except SourceError as e:
        print(f"{e.path}:{e.line}: error: {e.reason}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
