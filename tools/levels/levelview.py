#!/usr/bin/env python3
"""Map viewer: draws every level to one PNG from the generated data: its
tiles as the game shows them, the cells the tiles do not show, entities with
their boxes, level points with the player's body, doors with where they lead,
rooms; with --reach, where the player can stand (green; blue: only with the
jetpack in a level built for the plain jump) and what it cannot reach.

    levelview.py --content content/levels --families content/gfx/families --out build/level-maps
                 [--reach build/level-maps/reach] [--level 34 ...] [--scale 2]
                 [--crop left,top,right,bottom]
    cmake --build build --target level_maps     (builds the traversal tool and runs both)"""
import argparse
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parent / "gfx"))

from gfxtool.errors import SourceError  # noqa: E402
from levelkit import build, geometry as geo  # noqa: E402
from levelkit.checks import destinations, point_body  # noqa: E402
from levelkit.emit import traversal_targets  # noqa: E402
from levelkit.picture import Canvas  # noqa: E402

BAR = 10   # the title bar's height
ROLE_COLOURS = {"dest": (255, 220, 60), "ship": (120, 255, 255), "altarexit": (255, 140, 255),
                "checkpoint": (90, 255, 90), "script": (255, 90, 220), "interact": (255, 180, 90),
                "guard": (230, 230, 230), "none": (230, 230, 230)}
ENEMIES = {3, 4, 5, 6, 7, 8, 9, 10, 36, 50, 53, 66, 69, 70, 73, 91, 92, 93, 94, 96, 107, 111, 113, 114, 115, 141}
SHOWN_CELLS = {  # cells the tiles do not show: colour and letter
    5: ((120, 120, 255), "*"), 122: ((160, 160, 255), ";"), 123: ((160, 255, 160), "B"),
    124: ((160, 255, 160), "B"), 125: ((255, 255, 120), "Z"), 129: ((200, 160, 120), "3"),
    126: ((200, 160, 120), "0"), 127: ((200, 160, 120), "1"), 128: ((200, 160, 120), "2"),
    130: ((255, 160, 60), "C"), 131: ((255, 120, 120), ">"), 132: ((255, 120, 120), "<"),
    133: ((160, 220, 255), "U"), 136: ((200, 200, 200), "_"),
}


def decode_tile(data, x, y):
    b = data[y * 4 + x // 2]
    return (b >> 4) if x & 1 else (b & 15)


def draw_tiles(cv, lv, pic, ts, pal, oy):
    cols = [tuple(c) for c in pal.colours] + [(0, 0, 0)] * (256 - len(pal.colours))
    start = pic.anim_tiles + 1
    anim_tiles = []
    for s in pic.anims:
        anim_tiles += s.frames[0] if s.frames else []
    W = lv.width * 2
    for ty in range(lv.height * 2):
        for tx in range(W):
            w = pic.map[ty * W + tx]
            t = w & 0xFFFF
            if t == 0:
                continue
            data = ts.entries[t - start] if t >= start else anim_tiles[t - 1]
            h, v, bank = (w >> 26) & 1, (w >> 27) & 1, w >> 28
            for y in range(8):
                for x in range(8):
                    p = decode_tile(data, 7 - x if h else x, 7 - y if v else y)
                    if p:
                        cv.set(tx * 8 + x, oy + ty * 8 + y, cols[bank * 16 + p])


def backdrop(cv, lv, oy):
    for y in range(lv.pixel_h):
        for x in range(lv.pixel_w):
            dark = ((x >> 3) + (y >> 3)) & 1
            cv.set(x, oy + y, (46, 52, 64) if dark else (56, 62, 76))


def draw_cells(cv, lv, oy):
    for r in range(lv.height):
        for c in range(lv.width):
            k = lv.cells[r][c]
            f = geo.flags_of(k)
            x, y = c * 16, oy + r * 16
            if k in SHOWN_CELLS:
                col, letter = SHOWN_CELLS[k]
                cv.fill(x + 1, y + 1, x + 15, y + 15, col, 0.35)
                cv.text(x + 6, y + 5, letter, col)
            elif f & geo.ONE_WAY:
                for i in range(16):
                    cv.set(x + i, y, (255, 255, 255))
            elif f & geo.HURTS:
                cv.rect(x, y, x + 16, y + 16, (255, 60, 60))


def draw_rooms(cv, lv, oy):
    for room in lv.rooms:
        for c0, r0, c1, r1 in room.rects:
            cv.rect(c0 * 16, oy + r0 * 16, c1 * 16 + 16, oy + r1 * 16 + 16, (255, 255, 255))
            cv.text(c0 * 16 + 2, oy + r0 * 16 + 2, f"ROOM {room.index}", (255, 255, 255))


def scene_of(levels, pid):
    for lv in levels.values():
        if pid in lv.points:
            return lv.scene
    return "?"


def draw_entities(cv, lv, levels, oy):
    for e in lv.entities:
        l, t, r, b = e.box()
        col = (255, 90, 90) if e.kind.number in ENEMIES else ROLE_COLOURS[e.kind.proc]
        if e.kind.number == 0:
            col = (255, 160, 40)
        cv.rect(l, oy + t, r, oy + b, col)
        cv.set(e.x, oy + e.y, col)
        label = f"{e.name}#{e.obj}" if e.name != e.kind.name else f"{e.kind.name}#{e.obj}"
        if e.kind.number == 0:
            label = "START"
        lines = [label]
        for role, pts in destinations(e):
            if role in ("dest", "ship", "altarexit"):
                lines.append(("TO " if role == "dest" else "SAVE ") +
                             " ".join(f"{p} {scene_of(levels, p)}" if p else "0" for p in pts))
        if "script" in e.procs:
            lines.append(e.procs["script"].script)
        for i, text in enumerate(lines):
            cv.text(l, oy + t - 7 * (len(lines) - i), text, col)


def draw_points(cv, lv, oy):
    for p in sorted(lv.points.values(), key=lambda p: p.id):
        if p.id == 0:
            continue
        l, t, r, b = point_body(p)
        cv.rect(l, oy + t, r, oy + b, (255, 200, 120))
        mid = oy + t + 8
        arrow = {1: ">", -1: "<", 0: "="}[p.facing]
        cv.text(l + 2, mid, arrow, (255, 200, 120))
        cv.text(l, oy + b + 1, f"LP{p.id}", (255, 200, 120))


def draw_reach(cv, lv, reach, oy):
    stands, jet, reached = [], [], {}
    for line in reach.read_text().splitlines():
        w = line.split()
        if w[0] == "S":
            stands.append((int(w[1]), int(w[2])))
        elif w[0] == "J":
            jet.append((int(w[1]), int(w[2])))
        elif w[0] == "T":
            reached[int(w[1])] = w[2] == "1"
    for x, feet in jet:
        for dx in range(14):
            cv.blend(x + dx, oy + feet - 2, (80, 200, 255), 0.7)
    for x, feet in stands:
        for dx in range(14):
            cv.blend(x + dx, oy + feet - 1, (80, 255, 80), 0.7)
    for i, (box, what, separate, jet) in enumerate(traversal_targets(lv)):
        if not reached.get(i, True) and not separate:
            l, t, r, b = box
            for k in range(-6, 7):
                cv.set((l + r) // 2 + k, oy + (t + b) // 2 + k, (255, 0, 0))
                cv.set((l + r) // 2 + k, oy + (t + b) // 2 - k, (255, 0, 0))
            cv.text(l, oy + b + 8, "UNREACHED", (255, 60, 60))


def render(game, lv, reach_dir):
    pic = game.pictures[lv.id]
    ts = game.tilesets[lv.family]
    pal = game.palettes[lv.family]
    cv = Canvas(lv.pixel_w, lv.pixel_h + BAR, (20, 20, 28))
    backdrop(cv, lv, BAR)
    draw_tiles(cv, lv, pic, ts, pal, BAR)
    draw_cells(cv, lv, BAR)
    draw_rooms(cv, lv, BAR)
    if reach_dir and (Path(reach_dir) / f"{lv.scene}.txt").exists():
        draw_reach(cv, lv, Path(reach_dir) / f"{lv.scene}.txt", BAR)
    draw_entities(cv, lv, game.levels, BAR)
    draw_points(cv, lv, BAR)
    cv.text(2, 2, f"{lv.id} {lv.scene}  {lv.width}X{lv.height} CELLS  {len(lv.entities)} ENTITIES  "
                  f"{len(ts.entries)} TILES ({lv.family})  {lv.status}", (255, 255, 255))
    return cv


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--content", required=True)
    ap.add_argument("--families", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--reach", help="folder of the traversal's results (level_reach)")
    ap.add_argument("--level", type=int, action="append", help="only these level ids")
    ap.add_argument("--scale", type=int, default=1)
    ap.add_argument("--crop", help="only this part: left,top,right,bottom in level pixels")
    args = ap.parse_args(argv)
    try:
        game = build.load(args.content, args.families)
    except SourceError as e:
        print(f"{e.path}:{e.line}: error: {e.reason}", file=sys.stderr)
        return 1
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    for lid, lv in sorted(game.levels.items()):
        if args.level and lid not in args.level:
            continue
        cv = render(game, lv, args.reach)
        if args.crop:
            l, t, r, b = (int(v) for v in args.crop.split(","))
            cv = cv.crop(max(0, l), max(0, t + BAR), min(cv.w, r), min(cv.h, b + BAR))
        cv.scaled(args.scale).png(out / f"{lid:02d}-{lv.scene}.png")
    return 0


if __name__ == "__main__":
    sys.exit(main())
