#!/usr/bin/env python3
"""Builds the proving grounds, the player's test level: its cell map, its
tile set drawn by code from the proving-grounds palette family, the tile map,
the player start and the room map, as one C++ source.

    testlevel.py --map content/testlevel/map.txt
                 --family content/gfx/families/proving_grounds.txt --out file.cpp

Bad input stops with "file:line: reason"."""
import argparse
import re
import sys
from pathlib import Path

LEGEND = {'.': 0, '#': 1, '_': 3, '-': 2, '~': 6, '>': 38, '<': 53, 'a': 16, 'b': 17, '/': 19, '\\': 24, 'c': 20, 'd': 25, 'P': 0}
SLOPES = {16: (False, 'gentle'), 17: (False, 'upper'), 19: (False, 'steep'), 24: (True, 'steep')}
START_TID = 1          # tile 0 is the engine's clear tile: open sky
ROLES = {'sky': 1, 'ground': 4, 'moss': 3, 'wood': 3, 'ice': 3, 'belt': 2}


class Bad(Exception):
    def __init__(self, path, line, reason):
        super().__init__(f"{path}:{line}: {reason}")


def read_family(path):
    colours = {}
    for n, raw in enumerate(Path(path).read_text().splitlines(), 1):
        text = raw.split('#', 1)[0].strip() if not re.search(r'#[0-9a-fA-F]{6}', raw) else raw.strip()
        if not text or text.startswith('#'):
            continue
        words = text.split()
        if words[0] == 'family':
            continue
        if words[0] not in ROLES:
            raise Bad(path, n, f"unknown role '{words[0]}'")
        values = words[1:]
        if len(values) != ROLES[words[0]] or not all(re.fullmatch(r'#[0-9a-fA-F]{6}', v) for v in values):
            raise Bad(path, n, f"{words[0]} takes {ROLES[words[0]]} colours #rrggbb")
        colours[words[0]] = [int(v[1:], 16) for v in values]
    for role in ROLES:
        if role not in colours:
            raise Bad(path, 1, f"the family has no '{role}' ramp")
    return colours


def read_map(path):
    rows, rooms, start = [], None, None
    for n, raw in enumerate(Path(path).read_text().splitlines(), 1):
        if raw.startswith('#') and not rows and not re.fullmatch(r'#+', raw):
            continue
        if raw.startswith('rooms '):
            rooms = int(raw.split()[1])
            continue
        if not raw.strip():
            continue
        row = []
        for col, ch in enumerate(raw):
            if ch not in LEGEND:
                raise Bad(path, n, f"'{ch}' at column {col + 1} is not a cell of the legend")
            if ch == 'P':
                if start:
                    raise Bad(path, n, "a second player start")
                start = (col, len(rows))
            row.append(LEGEND[ch])
        if rows and len(row) != len(rows[0]):
            raise Bad(path, n, f"row is {len(row)} cells wide, not {len(rows[0])}")
        rows.append(row)
    h, w = len(rows), len(rows[0]) if rows else 0
    for size, what in ((w, 'width'), (h, 'height')):
        if size < 1 or size & (size - 1):
            raise Bad(path, 1, f"the map's {what} {size} is not a power of two")
    if w * h > 16384:
        raise Bad(path, 1, "the map has more than 16384 cells")
    if not start:
        raise Bad(path, 1, "the map has no player start 'P'")
    if not rooms or w % rooms:
        raise Bad(path, 1, "'rooms N' must split the width into equal rooms")
    return rows, start, rooms


def solid_height(kind, d):
    """Solid pixels above the cell bottom in column d (0..15), or None for a
    full square; the slope surfaces as the world computes them."""
    if kind not in SLOPES:
        return None
    mirrored, shape = SLOPES[kind]
    u = 16 - d if mirrored else d
    if shape == 'steep':
        return min(u, 16)
    if shape == 'upper':
        return max(0, min((u + 16) >> 1, 16))
    return min(u >> 1, 16)


def noise(x, y):
    v = (x * 374761393 + y * 668265263) & 0xFFFFFFFF
    v = ((v ^ (v >> 13)) * 1274126177) & 0xFFFFFFFF
    return v ^ (v >> 16)


def draw(rows):
    """Colour index of every pixel of the level."""
    h, w = len(rows), len(rows[0])
    W, H = w * 16, h * 16
    # Palette indices: 0 sky, 1-4 ground, 5-7 moss, 8-10 wood, 11-13 ice, 14-15 belt.
    px = [[0] * W for _ in range(H)]
    solid = [[False] * W for _ in range(H)]
    for cy in range(h):
        for cx in range(w):
            k = rows[cy][cx]
            for d in range(16):
                hgt = solid_height(k, d)
                for r in range(16):
                    x, y = cx * 16 + d, cy * 16 + r
                    if k in (0, 2):
                        on = False
                    elif k == 3:
                        on = r >= 2
                    elif hgt is not None:
                        on = r >= 16 - hgt
                    else:
                        on = True
                    solid[y][x] = on
    for x in range(W):
        depth = 0
        for y in range(-H, H):
            yy = y % H
            if not solid[yy][x]:
                depth = 0
                continue
            if y >= 0:
                k = rows[yy // 16][x // 16]
                px[yy][x] = material(k, depth, x, yy)
            depth += 1
    for cy in range(h):
        for cx in range(w):
            if rows[cy][cx] == 2:
                for d in range(16):
                    x = cx * 16 + d
                    for r, c in enumerate((10, 9, 9, 8)):
                        px[cy * 16 + r][x] = 8 if (d % 8 == 7 and 1 <= r <= 2) else c
    return px


def material(kind, depth, x, y):
    n = noise(x & 15, y & 15)
    if kind == 6:  # ice: a bright rim, then glassy blue with streaks
        if depth == 0:
            return 13
        if depth < 3:
            return 12
        return 12 if (x + y) % 7 == 0 else 11
    if kind in (38, 53):  # belt: chevrons pointing the way it runs
        if depth in (0, 4):
            return 15
        if depth < 4:
            s = (-x if kind == 53 else x) + abs(depth - 2)
            return 14 if (s % 6) in (0, 1) else 15
        return 1 if n % 5 == 0 else 2
    if depth == 0:
        return 7
    if depth == 1:
        return 6 if n % 4 else 7
    if depth == 2:
        return 5 if n % 3 else 6
    if depth == 3:
        return 2 if n % 4 else 5
    if n % 11 == 0:
        return 4
    if n % 7 == 0:
        return 2
    if n % 23 == 0:
        return 1
    return 3


def bgr555(v):
    r, g, b = v >> 16, (v >> 8) & 0xFF, v & 0xFF
    return (r >> 3) | ((g >> 3) << 5) | ((b >> 3) << 10)


def build(rows, px):
    h, w = len(rows), len(rows[0])
    tiles, index, cells = [], {}, []
    for ty in range(h * 2):
        for tx in range(w * 2):
            block = tuple(px[ty * 8 + r][tx * 8 + c] for r in range(8) for c in range(8))
            if not any(block):
                cells.append(0)
                continue
            if block not in index:
                index[block] = len(tiles)
                tiles.append(block)
            cells.append(START_TID + index[block])
    data = bytearray()
    for t in tiles:
        for i in range(0, 64, 2):
            data.append(t[i] | (t[i + 1] << 4))
    return data, cells


def numbers(values, per_line=24):
    values = list(values)
    return ",\n".join(", ".join(str(v) for v in values[i:i + per_line]) for i in range(0, len(values), per_line))


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--map", required=True)
    ap.add_argument("--family", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args(argv)
    try:
        fam = read_family(args.family)
        rows, start, rooms = read_map(args.map)
    except Bad as e:
        print(f"error: {e}", file=sys.stderr)
        return 1
    px = draw(rows)
    tiles, cells = build(rows, px)
    palette = [bgr555(c) for c in fam['sky'] + fam['ground'] + fam['moss'] + fam['wood'] + fam['ice'] + fam['belt']]
    h, w = len(rows), len(rows[0])
    room_width = w // rooms
    room_map = [min(x // room_width, 31) for y in range(h) for x in range(w)]
    sx, sy = start
    cx, cy = sx * 16 + 8, (sy + 1) * 16 - 14   # centre of a 27-pixel body standing on the floor below the cell
    out = f"""// Generated by tools/testlevel/testlevel.py from content/testlevel. Do not edit.
#include "scenes/playertest/testlevel_data.h"

namespace scenes::playertest {{

namespace {{
const uint8_t cells[] = {{
{numbers((k for row in rows for k in row), 64)}
}};
alignas(4) const uint8_t tiles[] = {{
{numbers(tiles, 32)}
}};
const uint32_t map[] = {{
{numbers(cells, 32)}
}};
const uint16_t palette[] = {{{", ".join(str(c) for c in palette)}}};
const uint8_t rooms[] = {{
{numbers(room_map, 64)}
}};
const systems::levels::SpawnInfo spawns[] = {{
    {{{cx}, {cy}, {{0, 0, 0, 0}}, {{0, 0, 0, 0}}, 0, 0, 0, nullptr}},
}};
}}  // namespace

extern const systems::levels::LevelData provingGrounds = {{
    .width = {w},
    .height = {h},
    .cells = cells,
    .tiles = tiles,
    .tileCount = {len(tiles) // 32},
    .map = map,
    .palette = palette,
    .paletteBytes = sizeof(palette),
    .spawns = spawns,
    .spawnCount = 1,
    .rooms = rooms,
    .roomCount = {rooms},
}};
extern const int64_t provingGroundsFirstTile = {START_TID};

}}  // namespace scenes::playertest
"""
    p = Path(args.out)
    if not p.exists() or p.read_text() != out:
        p.parent.mkdir(parents=True, exist_ok=True)
        p.write_text(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
