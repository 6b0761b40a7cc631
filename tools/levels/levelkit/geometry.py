"""What a collision cell is made of: its flags, read from the game's own table
(systems/cellflags.h), and the solid rectangle the game tests against, so the
tiles drawn for a cell and the checks on level points agree with the world's
collision."""
import functools
import re
from pathlib import Path

SOLID, ONE_WAY, HURT_FEET, HURT_SIDE, HURT_ABOVE, LIQUID = 0x1, 0x2, 0x4, 0x8, 0x10, 0x20
ICE, MIRRORED, CEILING, REFLECTOR, SLOPE = 0x80, 0x100, 0x200, 0x400, 0x800
GENTLE_UPPER, STEEP, CONTINUATION, HILLTOP, HILLTOP_STEEP = 0x1000, 0x2000, 0x4000, 0x8000, 0x10000
SLOPE_WALL, CONVEYOR, CONVEYOR_REVERSED, CONVEYOR_DOUBLE, MUD = 0x20000, 0x40000, 0x80000, 0x100000, 0x200000
ZOO_WALL, UPDRAFT = 0x800000, 0x10000000
HURTS = HURT_FEET | HURT_SIDE | HURT_ABOVE

_FLAGS = None


def cell_flags(source_root=None):
    """The 256 flag words of systems/cellflags.h."""
    global _FLAGS
    if _FLAGS is None:
        root = Path(source_root) if source_root else Path(__file__).resolve().parents[3]
        text = (root / "systems" / "cellflags.h").read_text()
        body = re.search(r"cellFlags\[256\]\s*=\s*\{(.*?)\};", text, re.S).group(1)
        body = re.sub(r"//[^\n]*", "", body)
        values = [int(v, 16) for v in re.findall(r"0x[0-9A-Fa-f]+", body)]
        _FLAGS = values + [0] * (256 - len(values))
    return _FLAGS


def flags_of(kind):
    return cell_flags()[kind]


def _clamp(v, lo, hi):
    return max(lo, min(hi, v))


def slope_top(flags, d):
    """Height of the solid part (0..16) of a sloped cell at column d (0..15 from
    the cell's left), or for a ceiling slope the depth of its lower edge."""
    e = 16 - d
    u = e if flags & MIRRORED else d
    v = d if flags & MIRRORED else e
    if flags & CEILING:
        return 3 + min(u, 13)
    if flags & STEEP and flags & CONTINUATION:
        h = _clamp(u + 16, 0, 16)
    elif flags & STEEP:
        h = min(u, 16)
    elif flags & CONTINUATION:
        h = _clamp((u + 32) >> 1, 0, 16)
    elif flags & GENTLE_UPPER:
        h = _clamp((u + 16) >> 1, 0, 16)
    else:
        h = min(u >> 1, 16)
    if flags & HILLTOP:
        h2 = _clamp(v + 16, 0, 16) if flags & HILLTOP_STEEP else _clamp((v + 32) >> 1, 0, 16)
        h = min(h, h2)
    return h


def hitbox(kind, probe_d=8):
    """The cell's solid rectangle relative to the cell: (left, top, right,
    bottom), for a probe at column probe_d; None when the cell has no flags."""
    f = flags_of(kind)
    if not f:
        return None
    box = [0, 0, 16, 16]
    if kind == 3:
        box[1] += 2
    elif kind == 4:
        box[1] += 11
    elif kind == 10:
        box = [2, 2, 14, 14]
    elif kind == 98:
        box[3] = 9
    elif kind == 99:
        box[1] = 7
    elif kind == 120:
        box[0] = 10
    elif kind == 121:
        box[2] = 6
    elif f & SLOPE:
        if f & CEILING:
            box[3] = slope_top(f, probe_d)
        else:
            box[1] = 16 - slope_top(f, probe_d)
    return tuple(box)


def solid_mask(kind):
    """16 rows of 16 booleans: the pixels of the cell that are solid (one-way
    cells count as solid at their whole square, as the game draws them)."""
    f = flags_of(kind)
    rows = [[False] * 16 for _ in range(16)]
    if not f & (SOLID | ONE_WAY):
        return rows
    for d in range(16):
        l, t, r, b = hitbox(kind, d)
        if l <= d < r:
            for y in range(t, b):
                rows[y][d] = True
    return rows


@functools.lru_cache(maxsize=None)
def is_full(kind):
    """A cell solid over its whole square, however its surface carries on
    for a body beside it (a slope's continuation)."""
    return all(all(row) for row in solid_mask(kind)) and bool(flags_of(kind) & SOLID)


def is_floor(kind):
    """A cell the player can stand on (solid or one-way) that does not hurt."""
    f = flags_of(kind)
    return bool(f & (SOLID | ONE_WAY)) and not f & (LIQUID | HURT_FEET)


def blocks(kind):
    """A cell the player cannot stand inside."""
    f = flags_of(kind)
    return bool(f & SOLID)
