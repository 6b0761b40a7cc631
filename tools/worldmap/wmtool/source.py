"""Reads the world map's table (content/worldmap/worldmap.txt) and checks it:
every location 0..15 once, neighbours that name real locations, and pathways
whose entry ranges follow each other from 0 and join neighbours that name each
other."""
import re
from dataclasses import dataclass, field

LOCATION_COUNT = 16
NO_LEVEL = 65535
DIRECTIONS = ("up", "right", "down", "left")
# Steps of the four directions on the map, in neighbour-slot order.
STEPS = ((0, -1), (1, 0), (0, 1), (-1, 0))


class MapError(Exception):
    """Bad input or a route that does not fit, reported as "file:line: reason"."""

    def __init__(self, path, line, reason):
        super().__init__(f"{path}:{line}: error: {reason}")
        self.path, self.line, self.reason = str(path), line, reason


@dataclass
class Location:
    id: int
    x: int
    y: int
    name: str
    icon: int
    neighbours: list          # by up, right, down, left; 0 = none
    level: int
    line: int

    def cursor_point(self):
        """Where the cursor (and so the ship) stands on this location."""
        return self.x, self.y + cursor_drop(self.icon)

    def cell(self):
        x, y = self.cursor_point()
        return x // 8, y // 8

    def slot_of(self, other):
        """The direction whose neighbour is `other`, or None."""
        for d, n in enumerate(self.neighbours):
            if n == other:
                return d
        return None


@dataclass
class Pathway:
    index: int
    a: int                    # from
    b: int                    # to
    first: int
    last: int
    line: int
    cells: list = field(default_factory=list)   # the routed cells, a .. b
    listed: tuple = (True, True)                # whether the end cells are in the entry list
    guide: bool = False                         # a run no pathway draws (no entries)

    @property
    def count(self):
        return self.last - self.first + 1

    def name(self):
        return f"{'guide' if self.guide else 'pathway'} {self.a}-{self.b}"


def cursor_drop(icon):
    """Pixels the cursor stands below a location's point, by its icon."""
    return 3 if icon == 650 else 2 if icon in (656, 657) else 0


@dataclass
class WorldMap:
    path: str
    locations: list
    pathways: list


def _number(path, line, word, what, low, high):
    if not re.fullmatch(r"-?\d+", word):
        raise MapError(path, line, f"{what} must be a number, not '{word}'")
    v = int(word)
    if not low <= v <= high:
        raise MapError(path, line, f"{what} {v} is outside {low}..{high}")
    return v


def read(path):
    locations, pathways = {}, []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            words = raw.split("#", 1)[0].split()
            if not words:
                continue
            if words[0] == "location":
                if len(words) != 11:
                    raise MapError(path, number, "a location needs: id x y name icon up right down left level")
                lid = _number(path, number, words[1], "location id", 0, LOCATION_COUNT - 1)
                if lid in locations:
                    raise MapError(path, number, f"location {lid} is given twice (first on line {locations[lid].line})")
                x = _number(path, number, words[2], "x", 0, 511)
                y = _number(path, number, words[3], "y", 0, 255)
                if not re.fullmatch(r"txt\w+", words[4]):
                    raise MapError(path, number, f"name '{words[4]}' is not a text id's name")
                icon = _number(path, number, words[5], "icon", 0, 65535)
                neighbours = [0 if w == "-" else _number(path, number, w, f"{DIRECTIONS[i]} neighbour", 1,
                                                          LOCATION_COUNT - 1)
                              for i, w in enumerate(words[6:10])]
                level = NO_LEVEL if words[10] == "none" else _number(path, number, words[10], "level", 0, 66)
                locations[lid] = Location(lid, x, y, words[4], icon, neighbours, level, number)
            elif words[0] == "pathway":
                if len(words) != 5:
                    raise MapError(path, number, "a pathway needs: from to first last")
                a = _number(path, number, words[1], "from", 1, LOCATION_COUNT - 1)
                b = _number(path, number, words[2], "to", 1, LOCATION_COUNT - 1)
                first = _number(path, number, words[3], "first", 0, 2047)
                last = _number(path, number, words[4], "last", 0, 2047)
                if a == b:
                    raise MapError(path, number, f"pathway {a}-{b} joins a location to itself")
                if last < first:
                    raise MapError(path, number, f"pathway {a}-{b}: last entry {last} is before the first {first}")
                pathways.append(Pathway(len(pathways), a, b, first, last, number))
            else:
                raise MapError(path, number, f"unknown entry '{words[0]}'")
    missing = [i for i in range(LOCATION_COUNT) if i not in locations]
    if missing:
        raise MapError(path, 1, f"location {missing[0]} is missing")
    wm = WorldMap(str(path), [locations[i] for i in range(LOCATION_COUNT)], pathways)
    check(wm)
    return wm


def check(wm):
    """The table's own consistency (before any routing)."""
    path = wm.path
    for loc in wm.locations:
        for d, n in enumerate(loc.neighbours):
            if n and loc.neighbours.count(n) > 1:
                raise MapError(path, loc.line, f"location {loc.id} names neighbour {n} in two slots")
            if n and wm.locations[n].slot_of(loc.id) is None:
                raise MapError(path, loc.line, f"location {loc.id}'s {DIRECTIONS[d]} neighbour {n} does not "
                                               f"name {loc.id} back")

    expected = 0
    seen = {}
    for p in wm.pathways:
        if p.first != expected:
            raise MapError(path, p.line, f"{p.name()} starts at entry {p.first}; the entries follow each other "
                                         f"from 0, so it should start at {expected}")
        expected = p.last + 1
        key = frozenset((p.a, p.b))
        if key in seen:
            raise MapError(path, p.line, f"{p.name()} is given twice (first on line {seen[key]})")
        seen[key] = p.line
        la, lb = wm.locations[p.a], wm.locations[p.b]
        if la.slot_of(p.b) is None:
            raise MapError(path, p.line, f"{p.name()}: location {p.a} has no neighbour slot for {p.b}")
        if lb.slot_of(p.a) is None:
            raise MapError(path, p.line, f"{p.name()}: location {p.b} has no neighbour slot for {p.a}")


def guide_pairs(wm):
    """Neighbours that no pathway joins: the ship still flies between them, on
    a run of the map that no pathway draws."""
    joined = {frozenset((p.a, p.b)) for p in wm.pathways}
    out = []
    for loc in wm.locations:
        for n in loc.neighbours:
            if n and loc.id < n and frozenset((loc.id, n)) not in joined:
                out.append((loc.id, n))
    return out
