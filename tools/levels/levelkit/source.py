"""Reads one level description (content/levels/planetNN/<Scene>.level) into a
Level. Everything a line can get wrong is refused here with its file, line and
reason; what needs the whole game (level points of other levels, planet
totals) is checked in checks.py."""
import re
from pathlib import Path
import shlex
from dataclasses import dataclass, field

from gfxtool.errors import SourceError

from . import census
from .tables import STANDS, parse_feet, parse_int

FACINGS = {"right": 1, "left": -1, "keep": 0}
MATERIALS = ("ground", "wall", "rock")
STATUSES = ("authored", "standin")


@dataclass
class Point:
    id: int
    x: int
    y: int
    facing: int
    note: str
    line: int
    jet: bool = False        # reached only with the jetpack
    falling: bool = False    # the player arrives falling: no floor below it


@dataclass
class Proc:
    """An entity's procedure as the description gives it: the role, the text
    and, for destinations, the level points it can lead to."""
    role: str
    text: str
    points: list = field(default_factory=list)   # level points it may write
    cond: str = ""                               # the condition, as written
    script: str = ""                             # a script it runs or returns


@dataclass
class Entity:
    line: int
    kind: object
    x: int
    y: int
    obj: int = None          # object number; given with #n or assigned
    name: str = ""           # object name in procedure names
    values: dict = field(default_factory=dict)
    base: int = 0            # param= written raw, before the fields
    near: tuple = None
    far: tuple = None
    procs: dict = field(default_factory=dict)
    icon: str = ""
    required: bool = False
    separate: str = ""
    jet: bool = False        # reached only with the jetpack
    note: str = ""
    feet: str = ""           # how this one lives off the floor and why, for the feet census

    @property
    def param(self):
        p = self.base
        for name, v in self.values.items():
            f = self.kind.fields[name]
            p = (p & ~(f.mask << f.lo)) | (v << f.lo)
        return p & 0xFFFFFFFF

    def field(self, name):
        f = self.kind.fields.get(name)
        return (self.param >> f.lo) & f.mask if f else 0

    def box(self):
        return self.kind.body(self.x, self.y, self.param)


@dataclass
class Room:
    index: int
    colour: int
    rects: list
    name: str
    line: int


@dataclass
class Deco:
    piece: str
    c: int
    r: int
    line: int
    flip: bool = False


@dataclass
class Level:
    path: str
    id: int = None
    scene: str = ""
    planet: int = None
    width: int = 0
    height: int = 0
    status: str = "authored"
    family: str = ""
    material: str = "ground"
    backdrop: str = "."
    jump: str = "jet"
    liquid: str = "water"
    nojet: list = field(default_factory=list)
    anims: list = field(default_factory=list)
    legend: dict = field(default_factory=dict)
    cells: list = field(default_factory=list)     # rows of cell kinds
    art: list = field(default_factory=list)       # rows of art characters
    decos: list = field(default_factory=list)
    rooms: list = field(default_factory=list)
    polylines: dict = field(default_factory=dict)  # index -> [(x, y)]
    points: dict = field(default_factory=dict)
    entities: list = field(default_factory=list)
    notes: dict = field(default_factory=dict)     # line of each header key
    cells_line: int = 0
    players: int = 1
    art_lines: list = field(default_factory=list)
    floor: dict = field(default_factory=dict)     # census figure -> the least the level may hold
    sparse: str = ""                              # why the level may hold few entities
    # What a census finds there on purpose, (c0, r0, c1, r1, why) in cells,
    # written into the level checks:
    hidden: list = field(default_factory=list)    # collision the art hides (CollisionMatchesArt)
    flat: list = field(default_factory=list)      # screens meant to be flat (the screens' census)

    @property
    def pixel_w(self):
        return self.width * 16

    @property
    def pixel_h(self):
        return self.height * 16

    def cell(self, c, r):
        """Cell kind with the level's wrap (every level wraps for collision)."""
        return self.cells[r % self.height][c % self.width]


def _xy(path, line, text):
    """x,y in pixels, or @c,r in cells (fractions allowed)."""
    cells = text.startswith("@")
    parts = text.lstrip("@").split(",")
    if len(parts) != 2:
        raise SourceError(path, line, f"a position is x,y in pixels or @column,row in cells, not '{text}'")
    try:
        vals = [float(p) for p in parts] if cells else [int(p, 0) for p in parts]
    except ValueError:
        raise SourceError(path, line, f"'{text}' is not a position") from None
    if cells:
        return int(round(vals[0] * 16)), int(round(vals[1] * 16))
    return vals[0], vals[1]


def _rect(path, line, text):
    parts = text.split(",")
    if len(parts) != 4:
        raise SourceError(path, line, f"a rectangle is left,top,right,bottom, not '{text}'")
    vals = [parse_int(path, line, p, "rectangle edge") for p in parts]
    if not all(-32768 <= v <= 32767 for v in vals) or vals[0] >= vals[2] or vals[1] >= vals[3]:
        raise SourceError(path, line, f"rectangle {text} is empty or does not fit 16-bit edges")
    return tuple(vals)


_LP = r"(\d+)"


def parse_proc(path, line, role, text):
    """Destination grammar: LP | LP when COND | LP when COND else LP |
    choose LP LP ... by EXPR; an altar exit may end with "run Script"."""
    p = Proc(role, text)
    t = text.strip()
    if role in ("dest", "ship", "exit"):
        m = re.fullmatch(r"(.*?)\s+run\s+(\w+)", t)
        if m and role == "exit":
            t, p.script = m.group(1), m.group(2)
        if m := re.fullmatch(r"choose((?:\s+\d+)+)\s+by\s+(.+)", t):
            p.points = [int(v) for v in m.group(1).split()]
            p.cond = m.group(2)
        elif m := re.fullmatch(_LP + r"(?:\s+when\s+(.+?)(?:\s+else\s+" + _LP + r")?)?", t):
            p.points = [int(m.group(1))] + ([int(m.group(3))] if m.group(3) else [])
            p.cond = m.group(2) or ""
        else:
            raise SourceError(path, line, f"{role}=\"{text}\": expected 'LP', 'LP when COND [else LP]' "
                                          "or 'choose LP LP ... by EXPR'")
    elif role == "interact":
        m = re.fullmatch(r"(\w+)(?:\s+when\s+(.+))?", t)
        if not m:
            raise SourceError(path, line, f"interact=\"{text}\": expected 'Script [when COND]'")
        p.script, p.cond = m.group(1), m.group(2) or ""
    elif role == "script":
        if not re.fullmatch(r"\w+", t):
            raise SourceError(path, line, f"script={text}: a script starter is one name")
        p.script = t
    elif not t:
        raise SourceError(path, line, f"{role}= needs a condition or a statement")
    else:
        p.cond = t
    _check_expression(path, line, role, p.cond)
    return p


def _check_expression(path, line, role, text):
    depth = 0
    for ch in text:
        depth += {"(": 1, ")": -1}.get(ch, 0)
        if depth < 0:
            break
    if depth != 0:
        raise SourceError(path, line, f"{role}: unbalanced parentheses in '{text}'")
    if re.search(r"[;{}]", text):
        raise SourceError(path, line, f"{role}: '{text}' must be an expression, not statements")


# The entity line keys and which procedure role each fills.
PROC_KEYS = {"guard": "guard", "dest": "dest", "flag": "dest", "ship": "ship", "exit": "altarexit",
             "interact": "interact", "checkpoint": "checkpoint", "script": "script"}


def _entity(path, line, words, tables, level):
    kind = tables.kinds_by_name.get(words[0])
    if kind is None:
        raise SourceError(path, line, f"unknown entity kind '{words[0]}'")
    if len(words) < 2:
        raise SourceError(path, line, f"{kind.name} needs a position")
    x, y = _xy(path, line, words[1])
    e = Entity(line, kind, x, y, name=kind.name)
    for w in words[2:]:
        if m := re.fullmatch(r"#(\d+)", w):
            e.obj = int(m.group(1))
            continue
        if w == "required":
            e.required = True
            continue
        if w == "jet":
            e.jet = True
            continue
        key, eq, value = w.partition("=")
        if not eq:
            if key in kind.fields:
                value = "1"
            else:
                raise SourceError(path, line, f"'{w}' is neither a field of {kind.name} nor key=value")
        if key in kind.fields:
            v = parse_int(path, line, value, f"field {key}")
            f = kind.fields[key]
            if not f.vmin <= v <= f.vmax:
                raise SourceError(path, line, f"{kind.name} field {key} = {v} is out of range "
                                              f"{f.vmin}..{f.vmax} (bits {f.lo}-{f.hi})")
            e.values[key] = v
        elif key == "name":
            if not re.fullmatch(r"[A-Za-z]\w*", value):
                raise SourceError(path, line, f"object name '{value}' must be a C++ identifier")
            e.name = value
        elif key == "param":
            e.base = parse_int(path, line, value, "param") & 0xFFFFFFFF
        elif key in ("near", "far"):
            setattr(e, key, _rect(path, line, value))
        elif key in PROC_KEYS:
            role = PROC_KEYS[key]
            if kind.proc != role:
                raise SourceError(path, line, f"{kind.name} has no {key}= (its procedure is '{kind.proc}')")
            if key == "flag":
                e.procs["flag"] = parse_proc(path, line, "flag", value)
            else:
                e.procs[role] = parse_proc(path, line, "exit" if role == "altarexit" else role, value)
        elif key == "icon":
            e.icon = value
        elif key == "separate":
            e.separate = value
        elif key == "note":
            e.note = value
        elif key == "feet":
            if kind.feet != STANDS:
                said = f"its kind says '{kind.feet}'" if kind.feet else "it is no character or creature"
                raise SourceError(path, line, f"feet: a line excuses one of a kind that stands; {kind.name}: {said}")
            e.feet = parse_feet(path, line, value)
        else:
            raise SourceError(path, line, f"unknown key '{key}' for {kind.name}")
    if kind.hook == "deathray":
        _check_death_ray_times(path, line, e)
    return e


def _check_death_ray_times(path, line, e):
    """A timed death ray keeps its on and off times (counts of 6 frames) in
    8-bit fields of its actor: a count above 42 would wrap to a short time."""
    def value(name, lo, bits):
        return e.values.get(name, (e.base >> lo) & ((1 << bits) - 1))
    if value("switchMode", 31, 1):
        return
    for name, lo in (("onTime", 11), ("offTime", 17)):
        count = value(name, lo, 6)
        if count * 6 > 255:
            raise SourceError(path, line, f"{e.kind.name} {name} = {count} makes {count * 6} frames, which wraps "
                                          f"the 8-bit time to {count * 6 & 255}; at most 42 (252 frames)")


def _floor(path, line, words, floor):
    """floor entities=N creatures=N shards=N pickups=N: any of the census
    figures, each once, whole numbers from 0."""
    if not words:
        raise SourceError(path, line, "expected 'floor <figure>=<N> ...' with figures of "
                                      + ", ".join(census.FLOOR_FIGURES))
    floor = dict(floor)
    for w in words:
        name, eq, value = w.partition("=")
        if not eq or name not in census.FLOOR_FIGURES:
            raise SourceError(path, line, f"'{w}': a floor names {', '.join(census.FLOOR_FIGURES)} as <figure>=<N>")
        if name in floor:
            raise SourceError(path, line, f"the floor of {name} is given twice")
        least = parse_int(path, line, value, f"floor of {name}")
        if least < 0:
            raise SourceError(path, line, f"the floor of {name} is {least}; a floor is 0 or more")
        floor[name] = least
    return floor


# What each census's lines say of their cells.
CENSUS_LINES = {"hidden": "cells whose collision the art hides on purpose", "flat": "screens meant to be flat"}


def _cell_rect(path, line, words, lv):
    """hidden|flat <c0> <r0> <c1> <r1> <why>: a rectangle of cells inside the
    level where a census finds something on purpose, and the reason."""
    key = words[0]
    if len(words) < 6:
        raise SourceError(path, line, f"expected '{key} <c0> <r0> <c1> <r1> <why>': {CENSUS_LINES[key]}, and why")
    c0, r0, c1, r1 = (parse_int(path, line, v) for v in words[1:5])
    if not (0 <= c0 <= c1 < lv.width and 0 <= r0 <= r1 < lv.height):
        raise SourceError(path, line, f"{key} cells {c0} {r0} {c1} {r1} are not a rectangle inside the level")
    return c0, r0, c1, r1, " ".join(words[5:])


def _grid(path, lines, i, width, height, what):
    """Reads height rows of width characters after the line holding the block's
    name, up to the 'end' line; returns (rows, next index)."""
    rows = []
    start = lines[i][0]
    i += 1
    while i < len(lines) and lines[i][1].rstrip() != "end":
        n, raw = lines[i]
        row = raw.rstrip("\n")
        if len(row) != width:
            raise SourceError(path, n, f"{what} row {len(rows)} is {len(row)} characters wide, not {width}")
        rows.append((n, row))
        i += 1
    if i >= len(lines):
        raise SourceError(path, start, f"{what} block has no 'end' line")
    if len(rows) != height:
        raise SourceError(path, start, f"{what} block has {len(rows)} rows, not {height}")
    return rows, i + 1


def strip_comment(text):
    """The line without a comment: '#' after a blank, outside quotes."""
    quote = None
    for i, ch in enumerate(text):
        if quote:
            if ch == quote:
                quote = None
        elif ch in "'\"":
            quote = ch
        elif ch == "#" and (i == 0 or text[i - 1] in " \t") and (i + 1 == len(text) or text[i + 1] in " \t"):
            return text[:i].rstrip()
    return text


def parse_level(path, tables):
    text = Path(path).read_text(encoding="utf-8")
    lines = list(enumerate(text.splitlines(), 1))
    lv = Level(str(path))
    i = 0
    cell_rows = art_rows = None
    while i < len(lines):
        n, raw = lines[i]
        stripped = raw.strip()
        if not stripped or stripped.startswith("#"):
            i += 1
            continue
        try:
            words = shlex.split(strip_comment(stripped), comments=False)
        except ValueError as err:
            raise SourceError(path, n, f"cannot split the line: {err}") from None
        key = words[0]
        if key in ("cells", "art"):
            if not lv.width:
                raise SourceError(path, n, f"'size' must come before the {key} block")
            rows, i = _grid(path, lines, i, lv.width, lv.height, key)
            if key == "cells":
                cell_rows, lv.cells_line = rows, n
            else:
                art_rows = rows
            continue
        i += 1
        lv.notes.setdefault(key, n)
        if key == "level":
            if len(words) != 3:
                raise SourceError(path, n, "expected 'level <id> <Scene>'")
            lv.id, lv.scene = parse_int(path, n, words[1], "level id"), words[2]
        elif key == "planet":
            lv.planet = parse_int(path, n, words[1], "planet")
        elif key == "size":
            if len(words) != 3:
                raise SourceError(path, n, "expected 'size <width> <height>' in cells")
            w, h = parse_int(path, n, words[1]), parse_int(path, n, words[2])
            if w <= 0 or h <= 0 or w & (w - 1) or h & (h - 1):
                raise SourceError(path, n, f"size {w} x {h}: width and height in cells must be powers of two")
            if w * h > 16384:
                raise SourceError(path, n, f"size {w} x {h} is {w * h} cells, above the 16384 the world holds")
            lv.width, lv.height = w, h
        elif key == "status":
            if len(words) != 2 or words[1] not in STATUSES:
                raise SourceError(path, n, "status is 'authored' or 'standin'")
            lv.status = words[1]
        elif key == "tileset":
            lv.family = words[1]
        elif key == "material":
            if words[1] not in MATERIALS:
                raise SourceError(path, n, f"material is one of {', '.join(MATERIALS)}")
            lv.material = words[1]
        elif key == "backdrop":
            if len(words) != 2 or len(words[1]) != 1:
                raise SourceError(path, n, "expected 'backdrop <art character>'")
            lv.backdrop = words[1]
        elif key == "jump":
            if len(words) != 2 or words[1] not in ("plain", "jet"):
                raise SourceError(path, n, "jump is 'plain' or 'jet'")
            lv.jump = words[1]
        elif key == "liquid":
            if len(words) != 2 or words[1] not in ("water", "acid"):
                raise SourceError(path, n, "liquid is 'water' or 'acid'")
            lv.liquid = words[1]
        elif key == "nojet":
            if len(words) != 5:
                raise SourceError(path, n, "expected 'nojet <c0> <r0> <c1> <r1>' in cells")
            lv.nojet.append(tuple(parse_int(path, n, v) for v in words[1:]))
        elif key == "anim":
            lv.anims.extend((w, n) for w in words[1:])
        elif key == "legend":
            if len(words) != 3 or len(words[1]) != 1:
                raise SourceError(path, n, "expected 'legend <char> <cell kind>'")
            lv.legend[words[1]] = parse_int(path, n, words[2], "cell kind")
        elif key == "floor":
            lv.floor = _floor(path, n, words[1:], lv.floor)
        elif key == "sparse":
            if len(words) < 2:
                raise SourceError(path, n, "expected 'sparse <reason>': why the level may hold few entities")
            lv.sparse = " ".join(words[1:])
        elif key in ("hidden", "flat"):
            getattr(lv, key).append(_cell_rect(path, n, words, lv))
        elif key == "deco":
            if len(words) not in (4, 5) or (len(words) == 5 and words[4] != "flip"):
                raise SourceError(path, n, "expected 'deco <piece> <column> <row> [flip]'")
            lv.decos.append(Deco(words[1], parse_int(path, n, words[2]), parse_int(path, n, words[3]), n,
                                 len(words) == 5))
        elif key == "room":
            if len(words) < 7:
                raise SourceError(path, n, "expected 'room <index> <colour> <c0> <r0> <c1> <r1> [name]'")
            idx, colour = parse_int(path, n, words[1]), parse_int(path, n, words[2])
            if not 0 <= idx <= 31 or not 0 <= colour <= 7:
                raise SourceError(path, n, "rooms are 0..31 and map colours 0..7")
            rect = tuple(parse_int(path, n, v) for v in words[3:7])
            name = " ".join(words[7:])
            same = [r for r in lv.rooms if r.index == idx]
            if same:
                same[0].rects.append(rect)
            else:
                lv.rooms.append(Room(idx, colour, [rect], name, n))
        elif key == "polyline":
            if len(words) < 3:
                raise SourceError(path, n, "expected 'polyline <index> x,y x,y ...'")
            idx = parse_int(path, n, words[1])
            if idx in lv.polylines:
                raise SourceError(path, n, f"polyline {idx} is given twice")
            pts = [_xy(path, n, w) for w in words[2:]]
            for a, b in zip(pts, pts[1:]):
                if a == b:
                    raise SourceError(path, n, f"polyline {idx} repeats point {a}: a segment of length 0")
            lv.polylines[idx] = (pts, n)
        elif key == "point":
            if len(words) not in (4, 5) or words[3] not in FACINGS or words[4:] not in ([], ["jet"], ["falling"]):
                raise SourceError(path, n, "expected 'point <id> x,y right|left|keep [jet|falling]'")
            pid = parse_int(path, n, words[1], "level point")
            if pid in lv.points:
                raise SourceError(path, n, f"level point {pid} is given twice")
            x, y = _xy(path, n, words[2])
            lv.points[pid] = Point(pid, x, y, FACINGS[words[3]], "", n, words[4:] == ["jet"], words[4:] == ["falling"])
        else:
            lv.entities.append(_entity(path, n, words, tables, lv))
    if lv.id is None:
        raise SourceError(path, 1, "the file has no 'level' line")
    if not lv.width:
        raise SourceError(path, 1, "the file has no 'size' line")
    if cell_rows is None:
        raise SourceError(path, 1, "the file has no cells block")
    legend = dict(tables.cells)
    legend.update(lv.legend)
    for n, row in cell_rows:
        out = []
        for c, ch in enumerate(row):
            if ch not in legend:
                raise SourceError(path, n, f"cell character '{ch}' at column {c} means nothing "
                                           "(cells.txt or a 'legend' line)")
            out.append(legend[ch])
        lv.cells.append(out)
    lv.art = [row for _, row in art_rows] if art_rows else ["." * lv.width for _ in range(lv.height)]
    lv.art_lines = [n for n, _ in art_rows] if art_rows else []
    _assign_objects(lv)
    return lv


def _assign_objects(lv):
    """Entities without #n get the smallest numbers not given explicitly."""
    taken = {}
    for e in lv.entities:
        if e.obj is not None:
            if e.obj in taken:
                raise SourceError(lv.path, e.line, f"object number {e.obj} is given twice (line {taken[e.obj]})")
            taken[e.obj] = e.line
    nxt = 1
    for e in lv.entities:
        if e.obj is None:
            while nxt in taken:
                nxt += 1
            e.obj, taken[nxt] = nxt, e.line
