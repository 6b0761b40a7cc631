"""Checks that need more than one line: a level against its row of the level
table, its level points against the cells, destinations against every level,
record counts per level and per planet, game-wide numbers."""
from gfxtool.errors import SourceError

from . import geometry as geo
from .tables import POINT_COUNT

MAX_RECORDS = 384
MAX_PLANET_RECORDS = 1024
MAX_ANIM_SETS = 9
MAX_ANIM_TILES = 623
MAX_ROOMS = 32
PLAYER_W, PLAYER_H = 14, 27
PLATFORM_SEGMENT = 181       # a moving platform's segment along either axis


def check_level(lv, tables):
    path = lv.path
    row = tables.levels.get(lv.id)
    if row is None:
        raise SourceError(path, lv.notes.get("level", 1), f"level id {lv.id} is outside 0..66")
    if lv.scene != row.scene:
        raise SourceError(path, lv.notes.get("level", 1), f"level {lv.id} is {row.scene}, not {lv.scene}")
    if lv.planet is not None and lv.planet != row.planet:
        raise SourceError(path, lv.notes["planet"], f"{row.scene} lies on planet {row.planet}, not {lv.planet}")
    lv.planet = row.planet
    lv.players = row.players
    lv.family = lv.family or row.family
    if lv.width < row.min_w or lv.height < row.min_h:
        raise SourceError(path, lv.notes["size"], f"{row.scene} must be at least {row.min_w} x {row.min_h} "
                                                  "cells to hold the places the game names there")
    w, h = lv.pixel_w, lv.pixel_h
    if len(lv.entities) > MAX_RECORDS:
        raise SourceError(path, lv.entities[MAX_RECORDS].line,
                          f"{len(lv.entities)} entity records; a level holds at most {MAX_RECORDS}")
    for e in lv.entities:
        if not (0 <= e.x < w and 0 <= e.y < h):
            raise SourceError(path, e.line, f"{e.kind.name} at ({e.x}, {e.y}) lies outside the level "
                                            f"(0..{w - 1}, 0..{h - 1})")
    starts = [e for e in lv.entities if e.kind.number == 0]
    if lv.players == 2 and len(starts) != 2:
        raise SourceError(path, starts[2].line if len(starts) > 2 else lv.notes.get("level", 1),
                          f"a two-player level has exactly two player starts, not {len(starts)}")
    owned = set(tables.points.get(lv.id, []))
    for p in lv.points.values():
        if p.id not in owned:
            raise SourceError(path, p.line, f"level point {p.id} belongs to another level (points.txt)")
        check_point(lv, p)
    missing = sorted(owned - set(lv.points))
    if missing:
        raise SourceError(path, lv.notes.get("level", 1),
                          f"level points {missing} belong to this level and are not defined")
    if len(lv.anims) > MAX_ANIM_SETS:
        raise SourceError(path, lv.anims[MAX_ANIM_SETS][1], f"more than {MAX_ANIM_SETS} animated tile sets")
    for room in lv.rooms:
        for c0, r0, c1, r1 in room.rects:
            if not (0 <= c0 <= c1 < lv.width and 0 <= r0 <= r1 < lv.height):
                raise SourceError(path, room.line, f"room {room.index} reaches outside the level's cells")
    for idx, (pts, line) in lv.polylines.items():
        for x, y in pts:
            if not (0 <= x < w and 0 <= y < h):
                raise SourceError(path, line, f"polyline {idx} point ({x}, {y}) lies outside the level")
    for e in lv.entities:
        if e.kind.name == "MovingPlatform":
            idx = e.field("polyline")
            if idx not in lv.polylines:
                raise SourceError(path, e.line, f"moving platform rides polyline {idx}, which the level lacks")
            pts = lv.polylines[idx][0]
            for (ax, ay), (bx, by) in zip(pts, pts[1:]):
                if abs(ax - bx) > PLATFORM_SEGMENT or abs(ay - by) > PLATFORM_SEGMENT:
                    raise SourceError(path, lv.polylines[idx][1], f"polyline {idx}: a platform segment is "
                                                                   f"at most {PLATFORM_SEGMENT} px along either axis")
        if e.kind.name == "Slideblock":
            idx = e.field("polyline")
            if idx not in lv.polylines or len(lv.polylines[idx][0]) < 2:
                raise SourceError(path, e.line, f"slide block slides along polyline {idx}, which the level lacks "
                                                f"or which has fewer than two points")
        if e.kind.name == "Sawblade" and e.field("onTrack"):
            idx = e.field("track")
            if idx not in lv.polylines or len(lv.polylines[idx][0]) < 2:
                raise SourceError(path, e.line, f"saw blade runs along track {idx}, which the level lacks "
                                                f"or which has fewer than two points")
        if e.kind.name == "BollyNest" and e.field("polyline") not in lv.polylines:
            raise SourceError(path, e.line, f"worm nest follows polyline {e.field('polyline')}, which the level lacks")
        if e.kind.name == "TotummyHand" and e.field("polyline") not in lv.polylines:
            raise SourceError(path, e.line, f"temple hand rides polyline {e.field('polyline')}, which the level lacks")
        if e.kind.proc == "script" and "script" not in e.procs and e.kind.name == "Trigger":
            raise SourceError(path, e.line, "a trigger needs script=<Name>")
    check_altar_gates(lv)
    check_static_sprites(lv)


MAX_STATIC_GRAPHICS = 8  # the static sprites' shared table


def check_static_sprites(lv):
    """The static sprites share the tiles of each graphic through a table of
    eight: a level places at most eight distinct graphics."""
    seen = []
    for e in lv.entities:
        if e.kind.name == "StaticSprite" and e.field("graphic") not in seen:
            seen.append(e.field("graphic"))
            if len(seen) > MAX_STATIC_GRAPHICS:
                raise SourceError(lv.path, e.line, f"a ninth static-sprite graphic ({e.field('graphic')}); "
                                                   f"a level shows at most {MAX_STATIC_GRAPHICS}")


ALTAR_KINDS = ("GunAltar", "JetpackAltar", "ShieldAltar", "WildcardAltar", "MAltar")
# gate deco -> its left edge in pixels from the deco's column; the two-player
# altars (32 px tall) stand in the low gates, the others in the tall ones
GATES = {"shrine": 0, "shrine8": 8}
LOW_GATES = {"lowgate": 0, "lowgate8": 8}


def check_altar_gates(lv):
    """An altar shows when its gift is taken through the altar set's second
    picture: every altar stands in a gate of that set, and the level lists it."""
    altars = [e for e in lv.entities if e.kind.name in ALTAR_KINDS]
    if not altars:
        return
    if "altar" not in [name for name, _ in lv.anims]:
        raise SourceError(lv.path, altars[0].line, "a level with altars lists the animated set 'altar'")
    for e in altars:
        low = e.kind.name == "MAltar"
        table, height, name = (LOW_GATES, 32, "lowgate") if low else (GATES, 64, "shrine")
        gates = [(d.c * 16 + table[d.piece], d.r * 16) for d in lv.decos if d.piece in table]
        # the gate's 32 px over the altar's way through (x - 15 .. x + 16, up from y), within 4 px
        if not any(abs(gx - (e.x - 16)) <= 4 and gy == e.y - height for gx, gy in gates):
            raise SourceError(lv.path, e.line, f"{e.kind.name} at ({e.x}, {e.y}) stands in no gate: "
                                               f"'deco {name}' (or '{name}8' half a cell on) over its box")


def point_body(p):
    """The player's body where a level point puts it: centred on x, feet 16 px below y."""
    return (p.x - PLAYER_W // 2, p.y + 16 - PLAYER_H, p.x - PLAYER_W // 2 + PLAYER_W, p.y + 16)


def _solid_at(lv, px, py):
    """Whether pixel (px, py) lies in a cell's solid rectangle."""
    c, r = px >> 4, py >> 4
    kind = lv.cell(c, r)
    if not geo.blocks(kind):
        return False
    box = geo.hitbox(kind, px - c * 16)
    return box[0] <= px - c * 16 < box[2] and box[1] <= py - r * 16 < box[3]


def overlaps_solid(lv, rect):
    l, t, r, b = rect
    for py in range(t, b):
        for px in range(l, r):
            if _solid_at(lv, px, py):
                return (px, py)
    return None


def floor_below(lv, x0, x1, feet, reach=16):
    """First y in feet..feet+reach where the body's feet (columns x0..x1) meet
    a solid or one-way cell; None when nothing is there or what is first met
    hurts or is liquid."""
    for y in range(feet, feet + reach + 1):
        met = []
        for x in (x0, (x0 + x1) // 2, x1):
            c, r = x >> 4, y >> 4
            kind = lv.cell(c, r)
            if not geo.flags_of(kind) & (geo.SOLID | geo.ONE_WAY):
                continue
            box = geo.hitbox(kind, x - c * 16)
            if box[0] <= x - c * 16 < box[2] and box[1] <= y - r * 16 < box[3]:
                met.append(kind)
        if met:
            return y if all(geo.is_floor(k) for k in met) else None
    return None


def check_point(lv, p):
    if p.id == 0:
        return  # the "none" point, never arrived at
    l, t, r, b = point_body(p)
    if not (0 <= l and r <= lv.pixel_w and 0 <= t and b <= lv.pixel_h):
        raise SourceError(lv.path, p.line, f"level point {p.id} at ({p.x}, {p.y}) puts the player outside the level")
    hit = overlaps_solid(lv, (l, t, r, b))
    if hit:
        raise SourceError(lv.path, p.line, f"level point {p.id} at ({p.x}, {p.y}) puts the player inside a wall "
                                           f"(solid at {hit})")
    if not p.falling and floor_below(lv, l, r - 1, b) is None:
        raise SourceError(lv.path, p.line, f"level point {p.id} at ({p.x}, {p.y}): no ground within 16 px "
                                           f"below the feet (y {b})")


GOAL_DOOR = 6  # the Door type that ends a level (or a two-player mission)


def destinations(e):
    """(role, level points) an entity may send the player to or record."""
    out = []
    for role in ("dest", "ship", "altarexit"):
        if role in e.procs:
            out.append((role, e.procs[role].points))
    if e.kind.name == "Checkpoint":
        out.append(("checkpoint", [e.field("point")]))
    if e.kind.name == "MCheckpoint":
        out.append(("checkpoint", [e.field("point0"), e.field("point1")]))
    return out


def check_game(levels, tables):
    """Checks across levels; levels is id -> Level."""
    for lid, row in tables.levels.items():
        if lid not in levels:
            raise SourceError(tables.root / "levels.txt", 1, f"level {lid} {row.scene} has no description")
    defined = {}
    for lv in levels.values():
        for p in lv.points.values():
            defined[p.id] = lv
    for lv in levels.values():
        for e in lv.entities:
            for role, pts in destinations(e):
                for pid in pts:
                    if pid == 0 and role == "dest" and e.kind.name == "Door" and e.field("type") == GOAL_DOOR:
                        raise SourceError(lv.path, e.line, "a goal door that leads nowhere stays shut: the level "
                                                           "could never be finished through it")
                    if pid == 0 and role in ("dest", "altarexit", "ship"):
                        continue  # leads nowhere for now
                    if not 0 < pid < POINT_COUNT or pid not in defined:
                        raise SourceError(lv.path, e.line, f"{e.kind.name} leads to level point {pid}, "
                                                           "which no level defines")
    per_planet = {}
    for lv in levels.values():
        per_planet.setdefault(lv.planet, []).append(lv)
    for planet, lvs in per_planet.items():
        total = sum(len(lv.entities) for lv in lvs)
        if total > MAX_PLANET_RECORDS:
            big = max(lvs, key=lambda l: len(l.entities))
            raise SourceError(big.path, 1, f"planet {planet} holds {total} entity records; the shard memory "
                                           f"remembers {MAX_PLANET_RECORDS} per planet")
    _unique(levels, "Checkpoint", "index", 37, "checkpoint index")
    _unique(levels, "ShardBox", "box", 29, "shard box number")


def _unique(levels, kind, fname, top, what):
    seen = {}
    for lv in sorted(levels.values(), key=lambda l: l.id):
        for e in lv.entities:
            if e.kind.name != kind:
                continue
            v = e.field(fname)
            if v in seen:
                other = seen[v]
                raise SourceError(lv.path, e.line, f"{what} {v} is used twice (also {other[0]} line {other[1]})")
            seen[v] = (other_name(lv), e.line)


def other_name(lv):
    return lv.path.split("/")[-1]
