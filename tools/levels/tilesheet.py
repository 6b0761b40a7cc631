#!/usr/bin/env python3
"""Contact sheets of the level tilesets: for every palette family, one small
made-up level that shows every kind of cell (ground, walls, rock, slopes of
every kind, one-way platforms, spikes, liquids, conveyors, ice, mud), the
back walls and decorations, drawn by the same code as the levels, at 1x and
3x side by side.

    tilesheet.py --families content/gfx/families --out build/level-maps/tilesets [--family outpost]"""
import argparse
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parent / "gfx"))

from gfxtool import families as fam_reader  # noqa: E402
from levelkit import compose, palette  # noqa: E402
from levelkit.art import Art  # noqa: E402
from levelkit.picture import Canvas  # noqa: E402
from levelkit.source import parse_level  # noqa: E402
from levelkit.tables import load_tables  # noqa: E402

SHOWCASE = """level 99 Showcase
size 64 32
anim water belt dome
cells
################################################################
#..............................................................#
#..............................................................#
#..............................................................#
#..............................................................#
#.....................................######...................#
#.............----....................######...................#
#.....................................######...................#
#..........#####..........######......######........---........#
#..........#####......................######...................#
#..........#####...........................................--..#
#.............................=====............................#
#......####....................................................#
#......####.....iiii.......................##..........####....#
#..................................##......##....7##r..####....#
#........................[]####{}..##......##....#..#..........#
#...xx............[]##{}.#########..##..........................#
#...........[]#####################..##...........#..#..........#
#.........../#############^^^^######.##~~~~~~##...#####.........#
#..........//#############....######..#~~~~~~#..................#
#....#....///##...........##########..#~~~~~~#..................#
#....#|...#######..>>>>>..#########...########..................#
#....#|...#######..<<<<<..####.................###########...\\\\.#
##########################################################.\\\\##.#
################################################################
################################################################
################################################################
################################################################
################################################################
################################################################
################################################################
################################################################
end
art
................................................................
................................................................
................................................................
................................................................
................................................................
......................................WWWWWW....................
......................................WWWWWW....................
......................................WWWWWW....................
...........RRRRR......................WWWWWW....................
...........RRRRR......................WWWWWW.....................
................................................................
................................................................
.......WWWW.....................................................
.......WWWW....................................................
................................................................
................................................................
................................................................
................................................................
................................................................
................................................................
................................................................
................................................................
................................................................
................................................................
................................................................
................................................................
................................................................
................................................................
................................................................
................................................................
................................................................
................................................................
end
"""


def showcase_text():
    """The showcase level with its rows padded to 64 columns."""
    out, block = [], None
    for line in SHOWCASE.splitlines():
        if line in ("cells", "art"):
            block = line
        elif line == "end":
            block = None
        elif block:
            fill = "#" if block == "cells" else "."
            line = (line + fill * 64)[:64]
        out.append(line)
    return "\n".join(out) + "\n"


BACKS = "bcdwpPlhkagfsrtv"


def render(family, families, tables, tmp):
    path = Path(tmp) / f"{family}.level"
    text = showcase_text()
    lines = text.splitlines()
    # back walls, windows, pipes ... along row 2-4 and floor decorations on row 22
    art_start = lines.index("art") + 1
    rows = [list(r) for r in lines[art_start:art_start + 32]]
    for i, ch in enumerate(BACKS):
        rows[2][2 + i * 2] = rows[3][2 + i * 2] = ch
    lines[art_start:art_start + 32] = ["".join(r) for r in rows]
    decos = ["deco doorframe 12 19", "deco tree 56 16", "deco bush 52 21", "deco sign 46 20",
             "deco dome 40 0", "deco pillar 2 5", "deco rocks 30 21", "deco stack 48 1",
             "deco machine 20 1", "deco console 25 2", "deco antenna 28 0", "deco banner 31 1",
             "deco telescope 33 1", "deco arch 50 8"]
    path.write_text("\n".join(lines) + "\n" + "\n".join(decos) + "\n")
    lv = parse_level(path, tables)
    lv.family = family
    pal = palette.build(families[family])
    ts = compose.Tileset(family, pal)
    pic = compose.picture(lv, compose.Composer(ts, Art(pal)))
    from levelview import decode_tile
    cv = Canvas(lv.pixel_w, lv.pixel_h, (0, 0, 0))
    cols = pal.colours
    for y in range(lv.pixel_h):
        for x in range(lv.pixel_w):
            cv.set(x, y, (46, 52, 64) if ((x >> 3) + (y >> 3)) & 1 else (56, 62, 76))
    anim_tiles = [t for s in pic.anims for t in (s.frames[0] if s.frames else [])]
    start = pic.anim_tiles + 1
    W = lv.width * 2
    for ty in range(lv.height * 2):
        for tx in range(W):
            w = pic.map[ty * W + tx]
            t = w & 0xFFFF
            if not t:
                continue
            data = ts.entries[t - start] if t >= start else anim_tiles[t - 1]
            h, v, bank = (w >> 26) & 1, (w >> 27) & 1, w >> 28
            for yy in range(8):
                for xx in range(8):
                    p = decode_tile(data, 7 - xx if h else xx, 7 - yy if v else yy)
                    if p:
                        cv.set(tx * 8 + xx, ty * 8 + yy, cols[bank * 16 + p])
    # 1x on the left, 3x on the right
    big = Canvas(cv.w + cv.w * 3 + 8, cv.h * 3 + 12, (20, 20, 28))
    for y in range(cv.h):
        for x in range(cv.w):
            c = cv.get(x, y)
            big.set(x, y + 12, c)
            for dy in range(3):
                for dx in range(3):
                    big.set(cv.w + 8 + x * 3 + dx, 12 + y * 3 + dy, c)
    big.text(2, 2, f"{family}: {len(ts.entries)} tiles, {ts.remapped} pixels moved to another bank",
             (255, 255, 255))
    return big


def main(argv=None):
    import tempfile
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--families", required=True)
    ap.add_argument("--content", default=str(HERE.parents[1] / "content" / "levels"))
    ap.add_argument("--out", required=True)
    ap.add_argument("--family", action="append")
    ap.add_argument("--zoom", help="also write a 3x picture of this part of the sheet: left,top,right,bottom")
    args = ap.parse_args(argv)
    families = fam_reader.read_families(args.families)
    tables = load_tables(args.content)
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name in sorted(families):
            if args.family and name not in args.family:
                continue
            sheet = render(name, families, tables, tmp)
            sheet.png(out / f"{name}.png")
            if args.zoom:
                l, t, r, b = (int(v) for v in args.zoom.split(","))
                sheet.crop(l, t + 12, r, b + 12).scaled(3).png(out / f"{name}-zoom.png")
    return 0


if __name__ == "__main__":
    sys.exit(main())
