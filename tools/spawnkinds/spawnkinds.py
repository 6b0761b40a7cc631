#!/usr/bin/env python3
"""Turns the spawn kind table (systems/spawnkinds.txt) into C++.

Writes one source file with
- a stand-in actor kind for every row whose kind is not built yet: a table
  named <Name>Impl in namespace actors::standins whose procedures are the
  shared stand-in ones (actors/standins/standin.h), told the kind number;
- with --kinds (content/levels/kinds.txt), a stand-in's canSpawn by the
  role of its kind's entity procedure: a guard is asked, a ship shows while
  its procedure says so, a door-like kind spawns by the flag its procedure
  leaves (the temple door's starts false), as the built kinds do;
- the kind table itself, systems::spawnkinds::kindImpls[229] and
  twoPlayerKindImpls[229] (the actor kind of each entity kind, none where the
  kind makes no actor kind of its own).

Refuses, with the file, line and reason: a malformed row, a kind outside
0..228 or given twice, two rows of one name, a built row whose header does not
declare its table, and a stand-in row whose kind is declared in a header under
the scanned actor folders (it is built: its row must say where).

usage: spawnkinds.py --table TABLE --out OUT.cpp --source-dir DIR [--scan DIR ...]
"""

import argparse
import os
import re
import sys

KIND_COUNT = 229
SPECIAL = ("none", "altar", "mp-altar")
NAME = re.compile(r"^[A-Z][A-Za-z0-9]*$")
NAMESPACE = re.compile(r"^[A-Za-z_]\w*(::[A-Za-z_]\w*)*$")
DECLARED = re.compile(r"extern\s+const\s+(?:[\w:]+::)?ActorImpl\s+(\w+)Impl\s*;")


class TableError(Exception):
    pass


class Row:
    def __init__(self, kind, name, header, namespace, two_player, where):
        self.kind, self.name, self.header, self.namespace = kind, name, header, namespace
        self.two_player, self.where = two_player, where

    @property
    def standin(self):
        return self.header is None

    @property
    def qualified(self):
        ns = "actors::standins" if self.standin else self.namespace
        return f"{ns}::{self.name}Impl"


def parse(path):
    rows, seen_kind, seen_name = [], {}, {}
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            where = f"{path}:{number}"
            words = line.split()
            if not words[0].isdigit():
                raise TableError(f"{where}: a row starts with its kind number, not '{words[0]}'")
            kind = int(words[0])
            if kind >= KIND_COUNT:
                raise TableError(f"{where}: kind {kind} is outside 0..{KIND_COUNT - 1}")
            name = words[1] if len(words) > 1 else None
            rest = words[2:]
            two_player = bool(rest) and rest[0] == "two-player"
            if two_player:
                rest = rest[1:]
            if name is None:
                raise TableError(f"{where}: kind {kind} names no actor kind (or none, altar, mp-altar)")
            if name in SPECIAL:
                if rest or two_player:
                    raise TableError(f"{where}: '{name}' takes nothing after it")
                header = namespace = None
            else:
                if not NAME.match(name):
                    raise TableError(f"{where}: '{name}' is not a kind name (a capitalised identifier)")
                if len(rest) not in (0, 2):
                    raise TableError(f"{where}: a built kind gives its header and its namespace, both")
                header, namespace = (rest[0], rest[1]) if rest else (None, None)
                if namespace is not None and not NAMESPACE.match(namespace):
                    raise TableError(f"{where}: '{namespace}' is not a namespace")
                if name in seen_name:
                    raise TableError(f"{where}: {name} is already the kind of row {seen_name[name]}")
                seen_name[name] = where
            key = (kind, two_player)
            if key in seen_kind:
                raise TableError(f"{where}: kind {kind} is already given at {seen_kind[key]}")
            seen_kind[key] = where
            rows.append(Row(kind, name, header, namespace, two_player, where))
    missing = [k for k in range(KIND_COUNT) if (k, False) not in seen_kind]
    if missing:
        raise TableError(f"{path}: kinds without a row: {', '.join(map(str, missing))}")
    for r in rows:
        if r.two_player and r.name in SPECIAL:
            raise TableError(f"{r.where}: a two-player row names an actor kind")
    return rows


def declarations(dirs):
    """Kind tables declared in the headers under the given folders: name -> file."""
    found = {}
    for top in dirs:
        for folder, _, files in os.walk(top):
            for file in sorted(files):
                if not file.endswith(".h"):
                    continue
                path = os.path.join(folder, file)
                with open(path, encoding="utf-8") as f:
                    for name in DECLARED.findall(f.read()):
                        found.setdefault(name, path)
    return found


def check(rows, source_dir, declared):
    for r in rows:
        if r.name in SPECIAL:
            continue
        if r.standin:
            if r.name in declared:
                raise TableError(f"{r.where}: {r.name}Impl is built ({declared[r.name]}): "
                                 "give its row the header and namespace")
            continue
        path = os.path.join(source_dir, r.header)
        if not os.path.isfile(path):
            raise TableError(f"{r.where}: header {r.header} does not exist")
        with open(path, encoding="utf-8") as f:
            if r.name not in DECLARED.findall(f.read()):
                raise TableError(f"{r.where}: {r.header} does not declare extern const ActorImpl {r.name}Impl")


HEADER = "// Generated by tools/spawnkinds/spawnkinds.py from systems/spawnkinds.txt. Do not edit.\n"


# The stand-ins' canSpawn by the role of the kind's entity procedure (the
# temple door presets its flag false, unlike the other doors).
CAN_SPAWN = {"guard": "canSpawnGuarded", "ship": "canSpawnShip", "dest": "canSpawnDoor"}
TEMPLE_DOOR = 98


def read_roles(path):
    """Entity kind number -> the role of its procedure (kinds.txt)."""
    roles = {}
    with open(path, encoding="utf-8") as f:
        for raw in f:
            words = raw.split("#", 1)[0].split()
            if len(words) >= 3 and words[0] == "kind" and "proc" in words:
                roles[int(words[1])] = words[words.index("proc") + 1]
    return roles


def can_spawn(kind, roles):
    role = roles.get(kind)
    if role == "dest" and kind == TEMPLE_DOOR:
        return "canSpawnTempleDoor"
    return CAN_SPAWN.get(role)


def emit(rows, roles=None):
    roles = roles or {}
    out = [HEADER, '#include "actors/standins/standin.h"\n', '#include "systems/spawnkinds.h"\n']
    for header in sorted({r.header for r in rows if r.header}):
        out.append(f'#include "{header}"\n')
    standins = [r for r in rows if r.name not in SPECIAL and r.standin]
    out.append("\nnamespace actors::standins {\n\n")
    for r in standins:
        out.append(f"extern const ActorImpl {r.name}Impl;\n")
    out.append("\nnamespace {\n")
    for r in standins:
        out.append(f'const char* name{r.name}() {{ return "{r.name}"; }}\n')
        out.append(f"void create{r.name}(Actor* a, uint32_t p) {{ create(a, p, {r.kind}); }}\n")
    out.append("}  // namespace\n\n")
    for r in standins:
        spawn = can_spawn(r.kind, roles)
        out.append(f"constexpr ActorImpl {r.name}Impl = {{.getName = name{r.name}, .create = create{r.name}, "
                   ".destroy = destroy, .update = update, .draw = draw, .suspend = suspend, .resume = resume"
                   + (f", .canSpawn = {spawn}" if spawn else "") + "};\n")
    out.append("\n}  // namespace actors::standins\n\nnamespace systems::spawnkinds {\n\n")

    def table(name, two_player):
        by_kind = {r.kind: r for r in rows if r.two_player == two_player}
        out.append(f"const ActorImpl* const {name}[kKindCount] = {{\n")
        for k in range(KIND_COUNT):
            r = by_kind.get(k)
            value = "nullptr" if r is None or r.name in SPECIAL else f"&::{r.qualified}"
            out.append(f"    {value},  // {k}\n")
        out.append("};\n\n")

    table("kindImpls", False)
    table("twoPlayerKindImpls", True)
    out.append("}  // namespace systems::spawnkinds\n")
    return "".join(out)


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("--table", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--source-dir", required=True)
    ap.add_argument("--scan", action="append", default=[])
    ap.add_argument("--kinds", help="content/levels/kinds.txt: the roles of the kinds' entity procedures")
    args = ap.parse_args(argv)
    try:
        rows = parse(args.table)
        check(rows, args.source_dir, declarations(args.scan))
    except TableError as e:
        print(f"spawnkinds: {e}", file=sys.stderr)
        return 1
    text = emit(rows, read_roles(args.kinds) if args.kinds else None)
    os.makedirs(os.path.dirname(args.out) or ".", exist_ok=True)
    old = open(args.out, encoding="utf-8").read() if os.path.exists(args.out) else None
    if old != text:
        with open(args.out, "w", encoding="utf-8") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
