"""The shared tables of content/levels: the 67 levels, the entity kinds with
their fields, the cell legend and who owns which level point."""
import re
from dataclasses import dataclass, field
from pathlib import Path

from gfxtool.errors import SourceError

LEVEL_COUNT = 67
POINT_COUNT = 732
PLANET_COUNT = 20


def _lines(path):
    """(line number, words) of every line that is not blank or a comment."""
    for n, raw in enumerate(Path(path).read_text(encoding="utf-8").splitlines(), 1):
        text = raw.strip()
        if text and not text.startswith("#"):
            yield n, raw


def parse_int(path, line, text, what="number"):
    try:
        return int(text, 0)
    except ValueError:
        raise SourceError(path, line, f"{what} must be a whole number, not '{text}'") from None


@dataclass
class LevelRow:
    id: int
    scene: str
    planet: int
    players: int
    family: str
    min_w: int
    min_h: int


def read_levels(path):
    rows = {}
    for n, raw in _lines(path):
        w = raw.split()
        if len(w) != 7:
            raise SourceError(path, n, "expected 'id scene planet players family min-width min-height'")
        lid, planet, players, mw, mh = (parse_int(path, n, w[i]) for i in (0, 2, 3, 5, 6))
        if not 0 <= lid < LEVEL_COUNT or lid in rows:
            raise SourceError(path, n, f"level id {lid} is outside 0..66 or given twice")
        if players not in (1, 2):
            raise SourceError(path, n, "players must be 1 or 2")
        rows[lid] = LevelRow(lid, w[1], planet, players, w[4], mw, mh)
    if len(rows) != LEVEL_COUNT:
        raise SourceError(path, 1, f"the table lists {len(rows)} levels, not {LEVEL_COUNT}")
    names = {}
    for r in rows.values():
        norm = normalise(r.scene)
        if norm in names:
            raise SourceError(path, 1, f"scenes {names[norm]} and {r.scene} normalise alike")
        names[norm] = r.scene
    return rows


def normalise(scene):
    """The registered form of a scene name: small letters, no underscores."""
    return scene.lower().replace("_", "")


@dataclass
class Field:
    name: str
    lo: int      # first bit
    hi: int      # last bit
    vmin: int
    vmax: int

    @property
    def mask(self):
        return (1 << (self.hi - self.lo + 1)) - 1


@dataclass
class Kind:
    number: int
    name: str
    box: tuple = None        # (w, h, dx, dy) or "param"
    proc: str = "none"
    hook: str = ""
    exit: bool = False
    icon: str = ""
    fields: dict = field(default_factory=dict)
    feet: str = ""           # a character or creature: "stands", or how it lives off the floor and why ("hangs: ...")
    feet_line: int = 0       # the line of kinds.txt that says it
    feet_when: dict = field(default_factory=dict)  # off the floor while a field is set: field -> (line, "way: reason")

    def body(self, x, y, param):
        """The kind's box at entity point (x, y): (left, top, right, bottom), right/bottom exclusive."""
        if self.box == "param":
            w, h = param & 0x7FF, (param >> 16) & 0xFFF
            w, h = max(w, 1), max(h, 1)
            return (x - w // 2, y - h // 2, x - w // 2 + w, y - h // 2 + h)
        if self.box is None:
            return (x - 8, y - 8, x + 8, y + 8)
        w, h, dx, dy = self.box
        if self.name == "Door" and (param >> 2) & 31 == 3:  # the tall door stands 32 px higher
            h, dy = 64, dy - 32
        if self.name in ("Mossbat", "ZooMossbat") and (param >> 2) & 15:  # the medium and large bats hang 32 px long
            h, dy = 32, -16
        return (x + dx, y + dy, x + dx + w, y + dy + h)


# A character or creature stands on the floor under it, or lives off the
# floor by design in one of these ways, written with its reason:
# "<way>: <reason>".
STANDS = "stands"
FEET_WAYS = ("flies", "swims", "hangs", "sits")


def parse_feet(path, line, text):
    """A "<way>: <reason>" excuse from the feet census (the way one of
    FEET_WAYS, the reason not empty)."""
    way, colon, reason = text.partition(":")
    if not colon or way.strip() not in FEET_WAYS or not reason.strip():
        raise SourceError(path, line, f"feet: expected '<way>: <reason>' with a way of {', '.join(FEET_WAYS)}, "
                                      f"not '{text}'")
    return f"{way.strip()}: {reason.strip()}"


PROC_ROLES = ("none", "guard", "dest", "ship", "altarexit", "interact", "checkpoint", "script")
HOOKS = ("", "block2x2", "breakable", "deathray", "nest")


def read_kinds(path):
    kinds, current = {}, None
    for n, raw in _lines(path):
        w = raw.split()
        if raw[0] not in " \t":
            if w[0] != "kind" or len(w) < 3:
                raise SourceError(path, n, "expected 'kind <number> <Name> ...'")
            num = parse_int(path, n, w[1])
            k = Kind(num, w[2])
            i = 3
            while i < len(w):
                key = w[i]
                if key == "box":
                    if i + 1 < len(w) and w[i + 1] == "param":
                        k.box, i = "param", i + 2
                        continue
                    k.box = tuple(parse_int(path, n, v) for v in w[i + 1:i + 5])
                    i += 5
                elif key == "proc":
                    k.proc = w[i + 1]
                    if k.proc not in PROC_ROLES:
                        raise SourceError(path, n, f"unknown procedure role '{k.proc}'")
                    i += 2
                elif key == "hook":
                    k.hook = w[i + 1]
                    if k.hook not in HOOKS:
                        raise SourceError(path, n, f"unknown hook '{k.hook}'")
                    i += 2
                elif key == "icon":
                    k.icon, i = w[i + 1], i + 2
                elif key == "exit":
                    k.exit, i = True, i + 1
                else:
                    raise SourceError(path, n, f"unknown kind attribute '{key}'")
            if num in kinds or any(o.name == k.name for o in kinds.values()):
                raise SourceError(path, n, f"kind {num} {k.name} is given twice")
            kinds[num] = current = k
            continue
        if current is None:
            raise SourceError(path, n, "a field line comes before any kind")
        if w[0] == "feet":
            text = raw.strip()[len("feet"):].strip()
            if len(w) > 2 and w[1] == "when":
                if w[2] in current.feet_when:
                    raise SourceError(path, n, f"feet when {w[2]} of {current.name} is given twice")
                rest = raw.split(None, 3)[3].strip() if len(w) > 3 else ""
                current.feet_when[w[2]] = (n, parse_feet(path, n, rest))
            elif current.feet:
                raise SourceError(path, n, f"feet of {current.name} is given twice")
            else:
                current.feet = STANDS if text == STANDS else parse_feet(path, n, text)
                current.feet_line = n
            continue
        m = re.fullmatch(r"\s+(\w+)\s+(\d+)(?:-(\d+))?(?:\s+(\d+)\.\.(\d+))?\s*", raw)
        if not m:
            raise SourceError(path, n, "expected '<field> <bit>[-<bit>] [<min>..<max>]'")
        lo = int(m.group(2))
        hi = int(m.group(3)) if m.group(3) else lo
        if not 0 <= lo <= hi <= 31:
            raise SourceError(path, n, "field bits must lie within 0..31, first <= last")
        f = Field(m.group(1), lo, hi, 0, (1 << (hi - lo + 1)) - 1)
        if m.group(4):
            f.vmin, f.vmax = int(m.group(4)), int(m.group(5))
            if f.vmax > f.mask or f.vmin > f.vmax:
                raise SourceError(path, n, f"range {f.vmin}..{f.vmax} does not fit bits {lo}-{hi}")
        if f.name in current.fields:
            raise SourceError(path, n, f"field {f.name} of {current.name} is given twice")
        current.fields[f.name] = f
    for k in kinds.values():
        for name, (line, _) in k.feet_when.items():
            if name not in k.fields:
                raise SourceError(path, line, f"feet when {name}: {k.name} has no field {name}")
            if k.feet != STANDS:
                raise SourceError(path, line, f"feet when {name}: {k.name} must stand otherwise ('feet stands')")
    return kinds


def read_cells(path):
    """char -> cell kind."""
    legend = {}
    for n, raw in _lines(path):
        w = raw.split(None, 2)
        if len(w) < 2 or len(w[1]) != 1:
            raise SourceError(path, n, "expected '<kind> <char> <name>'")
        kind = parse_int(path, n, w[0], "cell kind")
        if not 0 <= kind <= 255:
            raise SourceError(path, n, "cell kinds are 0..255")
        if w[1] in legend:
            raise SourceError(path, n, f"character '{w[1]}' is given twice")
        legend[w[1]] = kind
    return legend


def parse_ranges(path, line, words):
    ids = []
    for part in words:
        m = re.fullmatch(r"(\d+)(?:-(\d+))?", part)
        if not m:
            raise SourceError(path, line, f"'{part}' is not an id or a range first-last")
        a = int(m.group(1))
        b = int(m.group(2)) if m.group(2) else a
        ids.extend(range(a, b + 1))
    return ids


def read_points(path):
    """level id -> sorted list of the level point ids it owns."""
    owner, by_level = {}, {}
    for n, raw in _lines(path):
        w = raw.split()
        lid = parse_int(path, n, w[0], "level id")
        for p in parse_ranges(path, n, w[1:]):
            if not 0 <= p < POINT_COUNT:
                raise SourceError(path, n, f"level point {p} is outside 0..731")
            if p in owner:
                raise SourceError(path, n, f"level point {p} is owned by level {owner[p]} already")
            owner[p] = lid
            by_level.setdefault(lid, []).append(p)
    missing = [p for p in range(POINT_COUNT) if p not in owner]
    if missing:
        raise SourceError(path, 1, f"level points without an owner: {missing[:10]}")
    return {lid: sorted(ps) for lid, ps in by_level.items()}


@dataclass
class Tables:
    root: Path
    levels: dict
    kinds: dict
    kinds_by_name: dict
    cells: dict
    points: dict

    @property
    def standers(self):
        """The kind numbers the feet census checks: the characters and
        creatures, whose kinds say how they meet the floor."""
        return frozenset(n for n, k in self.kinds.items() if k.feet)


def load_tables(root):
    root = Path(root)
    kinds = read_kinds(root / "kinds.txt")
    return Tables(root, read_levels(root / "levels.txt"), kinds, {k.name: k for k in kinds.values()},
                  read_cells(root / "cells.txt"), read_points(root / "points.txt"))
