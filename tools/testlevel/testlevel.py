#!/usr/bin/env python3
"""Builds the proving grounds, the player's test level: its cell map, its
tile set drawn by code from the proving-grounds palette family, the tile map,
the player start and the room map, as one C++ source.

    testlevel.py --map content/testlevel/map.txt
                 --family content/gfx/families/proving_grounds.family --out file.cpp
                 [--name provingGrounds]

The level is the LevelData `<name>`, its first video tile `<name>FirstTile`.

Bad input stops with "file:line: reason"."""
import argparse
import re
import sys
from pathlib import Path

LEGEND = {'.': 0, '#': 1, '_': 3, '-': 2, '~': 6, '>': 38, '<': 53, 'a': 16, 'b': 17, '/': 19, '\\': 24, 'c': 20, 'd': 25,
          'R': 11, 'M': 12, 'N': 13, 'W': 5, 'P': 0}
SLOPES = {16: (False, 'gentle'), 17: (False, 'upper'), 19: (False, 'steep'), 24: (True, 'steep'),
          12: (False, 'steep'), 13: (True, 'steep')}
WARP = 5                # a warp target: open, marked by a ring of dots
START_TID = 1          # tile 0 is the engine's clear tile: open sky

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "gfx"))
from gfxtool import families  # noqa: E402
from gfxtool.errors import SourceError  # noqa: E402


class Bad(Exception):
    def __init__(self, path, line, reason):
        super().__init__(f"{path}:{line}: {reason}")


DANGER = 16   # the second bank: sky, the spikes' four danger tones, the four ground tones

def read_family(path):
    """The family's colours as the test level's two palette banks: sky, four
    ground tones, three moss, three wood, three ice, the belt and its
    chevrons; then the spike cells' bank: sky, four danger tones and the
    ground again."""
    try:
        fam = families.read_family(path)
        rgb = ([fam.ramp('sky')[0]] + fam.ramp('ground')[:4] + fam.ramp('moss')[:3] + fam.ramp('wood')[:3]
               + fam.ramp('ice')[:3] + [fam.ramp('belt')[0], fam.ramp('accent')[-1]])
        danger = fam.ramp('danger')[:4]
    except SourceError as e:
        raise Bad(e.path, e.line, e.reason)
    except KeyError as e:
        raise Bad(path, 1, e.args[0])
    if len(rgb) != 16:
        raise Bad(path, 1, "the ground ramp needs four colours, moss, wood and ice three")
    if len(danger) != 4:
        raise Bad(path, 1, "the danger ramp needs four colours")
    ground = fam.ramp('ground')[:4]
    return rgb + [fam.ramp('sky')[0]] + danger + ground + [danger[0]] * 7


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
    # Palette indices: 0 sky, 1-4 ground, 5-7 moss, 8-10 wood, 11-13 ice, 14 belt, 15 its chevrons.
    px = [[0] * W for _ in range(H)]
    solid = [[False] * W for _ in range(H)]
    for cy in range(h):
        for cx in range(w):
            k = rows[cy][cx]
            for d in range(16):
                hgt = solid_height(k, d)
                for r in range(16):
                    x, y = cx * 16 + d, cy * 16 + r
                    if k in (0, 2, WARP):
                        on = False
                    elif k == 3:
                        on = r >= SPIKE_BASE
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
            if rows[cy][cx] == 3:   # the whole cell in the spikes' bank
                for d in range(16):
                    for r in range(16):
                        x, y = cx * 16 + d, cy * 16 + r
                        if SPIKE_TIP <= r < SPIKE_BASE:
                            px[y][x] = spike(d, r)
                        elif px[y][x]:
                            px[y][x] = DANGER + 4 + px[y][x]
            if rows[cy][cx] == WARP:
                for d in range(16):
                    for r in range(16):
                        px[cy * 16 + r][cx * 16 + d] = warp_marker(d, r)
            if rows[cy][cx] == 2:
                for d in range(16):
                    x = cx * 16 + d
                    for r, c in enumerate((10, 9, 9, 8)):
                        px[cy * 16 + r][x] = 8 if (d % 8 == 7 and 1 <= r <= 2) else c
    return px


SPIKE_TIP, SPIKE_BASE = 2, 10   # spike cells: teeth from the hitbox's top down to the ground
TOOTH = (2, 2, 4, 4, 6, 6, 8, 8)  # a tooth's width row by row from its tip


def spike(d, r):
    """Colour of a spike cell's tooth row r (SPIKE_TIP..SPIKE_BASE-1) at
    column d, or 0: two teeth a cell, lit from the top left, a dark edge on
    the shadow side."""
    h = r - SPIKE_TIP
    c = d % 8
    half = TOOTH[h] // 2
    if not (4 - half <= c < 4 + half):
        return 0
    if h < 2:
        return DANGER + 4                          # the bright tip
    if c == 4 + half - 1:
        return DANGER + 1                          # the edge in shadow
    return DANGER + 3 if c < 4 else DANGER + 2


def warp_marker(d, r):
    """A warp target: a ring of bright dots around a spark, in the sky."""
    dx, dy = d - 7.5, r - 7.5
    dist = (dx * dx + dy * dy) ** 0.5
    if dist < 1.2:
        return 15
    if 5.5 <= dist < 6.8 and (d + r) % 2 == 0:
        return 13 if dy < 0 else 12
    return 0


def material(kind, depth, x, y):
    n = noise(x & 15, y & 15)
    if kind in (12, 13):  # a 45-degree mirror: a bright face along the slope, polished behind it
        if depth == 0:
            return 13
        if depth == 1:
            return 1
        u, v = x & 15, y & 15
        return 13 if (u - v if kind == 13 else u + v) % 9 in (0, 1) else 12
    if kind == 11:  # reflector: a polished panel in a dark frame, a sheen across it
        u, v = x & 15, y & 15
        if u in (0, 15) or v in (0, 15):
            return 1
        if u in (1, 14) or v in (1, 14):
            return 13 if v == 1 else 11
        return 13 if (u + v) % 9 in (0, 1) else 12
    if kind == 6:  # ice: a bright rim, then glassy blue with streaks
        if depth == 0:
            return 13
        if depth < 3:
            return 12
        return 12 if (x + y) % 7 == 0 else 11
    if kind in (38, 53):  # belt: chevrons pointing the way it runs
        if depth in (0, 4):
            return 14
        if depth < 4:
            s = (-x if kind == 53 else x) + abs(depth - 2)
            return 15 if (s % 6) in (0, 1) else 14
        return 1 if n % 5 == 0 else 2
    if kind == 3:   # under the spikes: bare rock, no moss
        return 1 if depth == 0 else 2 if n % 3 == 0 else 3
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


def bgr555(rgb):
    r, g, b = rgb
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
            bank = 1 if any(v >= DANGER for v in block) else 0
            if bank and any(0 < v < DANGER for v in block):
                raise Bad("content/testlevel/map.txt", 1, f"tile ({tx}, {ty}) mixes the spikes' colours with others")
            block = tuple(v - DANGER if v >= DANGER else v for v in block)
            key = (bank, block)
            if key not in index:
                index[key] = len(tiles)
                tiles.append(block)
            cells.append((START_TID + index[key]) | bank << 28)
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
    ap.add_argument("--name", default="provingGrounds")
    args = ap.parse_args(argv)
    if not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", args.name):
        print(f"error: --name {args.name!r} is not a C++ identifier", file=sys.stderr)
        return 1
    try:
        fam = read_family(args.family)
        rows, start, rooms = read_map(args.map)
    except Bad as e:
        print(f"error: {e}", file=sys.stderr)
        return 1
    px = draw(rows)
    tiles, cells = build(rows, px)
    palette = [bgr555(c) for c in fam]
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

extern const systems::levels::LevelData {args.name} = {{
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
extern const int64_t {args.name}FirstTile = {START_TID};

}}  // namespace scenes::playertest
"""
    p = Path(args.out)
    if not p.exists() or p.read_text() != out:
        p.parent.mkdir(parents=True, exist_ok=True)
        p.write_text(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
