#!/usr/bin/env python3
"""Turns the spawn kind table (systems/spawnkinds.txt) into C++.

Writes one source file with the kind table, systems::spawnkinds::kindImpls[229]
and twoPlayerKindImpls[229]: the actor kind of each entity kind, none where the
kind makes no actor kind of its own.

Refuses, with the file, line and reason: a malformed row, a kind outside
0..228 or given twice, two rows of one name, a row that does not say where its
kind is built (its header and namespace), and a header that does not declare
the kind's table.

With --level-kinds (content/levels/kinds.txt, the entity kinds the level
descriptions place), the two tables must agree, number for number: every
actor kind of this table has its row there under the same number and name,
and every kind there has its row here, naming the same actor kind (or, for
the player start, none; an altar kind, altar or mp-altar, whatever its name).

usage: spawnkinds.py --table TABLE --out OUT.cpp --source-dir DIR [--level-kinds KINDS]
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
    def qualified(self):
        return f"{self.namespace}::{self.name}Impl"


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
                if len(rest) != 2:
                    raise TableError(f"{where}: {name} gives its header and its namespace, both")
                header, namespace = rest
                if not NAMESPACE.match(namespace):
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


def check(rows, source_dir):
    for r in rows:
        if r.name in SPECIAL:
            continue
        path = os.path.join(source_dir, r.header)
        if not os.path.isfile(path):
            raise TableError(f"{r.where}: header {r.header} does not exist")
        with open(path, encoding="utf-8") as f:
            if r.name not in DECLARED.findall(f.read()):
                raise TableError(f"{r.where}: {r.header} does not declare extern const ActorImpl {r.name}Impl")


LEVEL_KIND = re.compile(r"^kind\s+(\d+)\s+(\S+)")
PLAYER_START = 0


def read_level_kinds(path):
    """{number: (name, where)} of the level descriptions' kind lines."""
    kinds = {}
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            m = LEVEL_KIND.match(raw)
            if m:
                kinds[int(m[1])] = (m[2], f"{path}:{number}")
    return kinds


def agree(rows, level_kinds, level_path):
    """Refuses where the spawn kind table and the level kinds differ."""
    by_kind = {r.kind: r for r in rows if not r.two_player}
    for r in rows:
        if r.two_player or r.name in SPECIAL:
            continue
        if r.kind not in level_kinds:
            raise TableError(f"{r.where}: kind {r.kind} {r.name} has no row in {level_path} "
                             f"(add 'kind {r.kind} {r.name} ...' there)")
        name, where = level_kinds[r.kind]
        if name != r.name:
            raise TableError(f"{where}: kind {r.kind} is {name} there but {r.name} at {r.where}")
    for kind, (name, where) in sorted(level_kinds.items()):
        r = by_kind.get(kind)
        if r is None:
            raise TableError(f"{where}: kind {kind} {name} has no row in the spawn kind table")
        if r.name == "none" and kind != PLAYER_START:
            raise TableError(f"{where}: kind {kind} {name} makes nothing at {r.where} (none): "
                             f"give it its actor kind there")


HEADER = "// Generated by tools/spawnkinds/spawnkinds.py from systems/spawnkinds.txt. Do not edit.\n"


def emit(rows):
    out = [HEADER, '#include "systems/spawnkinds.h"\n']
    for header in sorted({r.header for r in rows if r.header}):
        out.append(f'#include "{header}"\n')
    out.append("\nnamespace systems::spawnkinds {\n\n")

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
    ap.add_argument("--level-kinds", help="content/levels/kinds.txt: the kinds the levels place")
    args = ap.parse_args(argv)
    try:
        rows = parse(args.table)
        check(rows, args.source_dir)
        if args.level_kinds:
            agree(rows, read_level_kinds(args.level_kinds), args.level_kinds)
    except TableError as e:
        print(f"spawnkinds: {e}", file=sys.stderr)
        return 1
    text = emit(rows)
    os.makedirs(os.path.dirname(args.out) or ".", exist_ok=True)
    old = open(args.out, encoding="utf-8").read() if os.path.exists(args.out) else None
    if old != text:
        with open(args.out, "w", encoding="utf-8") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
