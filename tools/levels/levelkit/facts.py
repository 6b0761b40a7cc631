"""content/levels/facts.txt: what the game's scripts and tables say about the
levels, and the checks of the level descriptions against it (the atlas-facts
test and the connection graph)."""
import re
import shlex
from dataclasses import dataclass, field
from pathlib import Path

from gfxtool.errors import SourceError

from .source import FACINGS, _entity
from .tables import parse_int

SOURCES = ("new-game", "world-map", "title")


@dataclass
class PointFact:
    id: int
    level: int
    pos: tuple
    facing: int
    note: str
    line: int


@dataclass
class EntityFact:
    level: int
    entity: object          # parsed like a level line; x, y None when not stated
    given: set              # the keys written on the line
    note: str
    line: int
    text: str


@dataclass
class Facts:
    path: str
    points: list = field(default_factory=list)
    entities: list = field(default_factory=list)
    enters: list = field(default_factory=list)    # (from, level, note, line)
    gos: list = field(default_factory=list)       # (from, point, note, line)
    views: list = field(default_factory=list)     # (from, level, note, line)
    ends: list = field(default_factory=list)      # (level, note, line)
    navs: list = field(default_factory=list)      # (level, note, line)


def _source(path, line, text):
    if text in SOURCES:
        return text
    return parse_int(path, line, text, "level id or new-game/world-map/title")


def read_facts(path, tables):
    path = Path(path)
    facts = Facts(str(path))
    for n, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        text = raw.strip()
        if not text or text.startswith("#"):
            continue
        body, _, note = text.partition(" -- ")
        words = shlex.split(body)
        key = words[0]
        if key == "point":
            pid, level = parse_int(path, n, words[1]), parse_int(path, n, words[2])
            pos, facing = None, None
            for w in words[3:]:
                if w in FACINGS:
                    facing = FACINGS[w]
                else:
                    x, _, y = w.partition(",")
                    pos = (parse_int(path, n, x), parse_int(path, n, y))
            facts.points.append(PointFact(pid, level, pos, facing, note, n))
        elif key == "at":
            level = parse_int(path, n, words[1])
            rest = words[2:]
            stated = rest[1] != "*"
            if not stated:
                rest = [rest[0], "0,0"] + rest[2:]
            e = _entity(path, n, rest, tables, None)
            if not stated:
                e.x = e.y = None
            given = set()
            for w in rest[2:]:
                k = w.partition("=")[0]
                given.add("obj" if k.startswith("#") else k)
            facts.entities.append(EntityFact(level, e, given, note, n, body))
        elif key == "enter":
            facts.enters.append((_source(path, n, words[1]), parse_int(path, n, words[2]), note, n))
        elif key == "go":
            facts.gos.append((_source(path, n, words[1]), parse_int(path, n, words[2]), note, n))
        elif key == "view":
            facts.views.append((parse_int(path, n, words[1]), parse_int(path, n, words[2]), note, n))
        elif key == "nav":
            facts.navs.append((parse_int(path, n, words[1]), note, n))
        elif key == "end":
            facts.ends.append((parse_int(path, n, words[1]), note, n))
        else:
            raise SourceError(path, n, f"unknown fact '{key}' (point, at, enter, go, view, nav, end)")
    return facts


def matches(fact, e):
    """Whether level entity e is what the fact describes."""
    want = fact.entity
    if e.kind.number != want.kind.number:
        return False
    if want.x is not None and (e.x, e.y) != (want.x, want.y):
        return False
    for key in fact.given:
        if key == "obj" and e.obj != want.obj:
            return False
        if key == "name" and e.name != want.name:
            return False
        if key in want.kind.fields and e.field(key) != want.field(key):
            return False
        if key == "param" and e.param != want.param:
            return False
        role = {"guard": "guard", "dest": "dest", "ship": "ship", "exit": "altarexit",
                "interact": "interact", "checkpoint": "checkpoint", "script": "script", "flag": "flag"}.get(key)
        if role:
            mine, theirs = e.procs.get(role), want.procs.get(role)
            if mine is None or " ".join(mine.text.split()) != " ".join(theirs.text.split()):
                return False
    return True


def check_facts(facts, levels):
    """Every fact holds; returns a list of "file:line: reason" failures."""
    fails = []
    where = {}
    for lv in levels.values():
        for p in lv.points.values():
            where[p.id] = (lv, p)
    for f in facts.points:
        if f.id not in where:
            fails.append(f"{facts.path}:{f.line}: level point {f.id} is defined by no level")
            continue
        lv, p = where[f.id]
        if lv.id != f.level:
            fails.append(f"{facts.path}:{f.line}: level point {f.id} lies in level {lv.id}, not {f.level}")
            continue
        if f.pos and (p.x, p.y) != f.pos:
            fails.append(f"{lv.path}:{p.line}: level point {f.id} is at ({p.x}, {p.y}), "
                         f"not at ({f.pos[0]}, {f.pos[1]}) ({facts.path}:{f.line})")
        if f.facing is not None and p.facing != f.facing:
            fails.append(f"{lv.path}:{p.line}: level point {f.id} faces {p.facing}, not {f.facing} "
                         f"({facts.path}:{f.line})")
        if not (0 <= p.x < lv.pixel_w and 0 <= p.y < lv.pixel_h):
            fails.append(f"{lv.path}:{p.line}: level point {f.id} lies outside its level")
    for f in facts.entities:
        lv = levels.get(f.level)
        if lv is None:
            fails.append(f"{facts.path}:{f.line}: no level {f.level}")
            continue
        e = f.entity
        if e.x is not None and not (0 <= e.x < lv.pixel_w and 0 <= e.y < lv.pixel_h):
            fails.append(f"{facts.path}:{f.line}: ({e.x}, {e.y}) lies outside {lv.scene} "
                         f"({lv.pixel_w} x {lv.pixel_h} px)")
            continue
        if not any(matches(f, mine) for mine in lv.entities):
            fails.append(f"{lv.path}: {lv.scene} lacks '{f.text}' ({facts.path}:{f.line}: {f.note})")
    return fails
