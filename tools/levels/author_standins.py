#!/usr/bin/env python3
"""Writes a plain stand-in description for every level that has no authored
one yet: a closed room with a floor at the level's smallest size, its level
points standing on ground, the entities facts.txt names, a player start and
the doors of the connection plan below. Authored files are never touched.

    author_standins.py [--content content/levels]

The plan lists the doors the game leaves to the level designers (which door
leads where when the game's tables do not say); each is recorded in
content/levels/DECISIONS.md."""
import argparse
import shlex
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parent / "gfx"))

from levelkit import facts as facts_mod  # noqa: E402
from levelkit.source import parse_level  # noqa: E402
from levelkit.tables import load_tables  # noqa: E402

# level -> [(object name, destination)] of doors the game does not name.
PLAN = {
    0: [("DoorToBollyZone", "3")],
    1: [("DoorToDefault", "1"), ("DoorToWytchberg", "471")],
    3: [("DoorToIndustrial", "143")],
    4: [("DoorToJunkyard", "59")],
    6: [("DoorToCroxcoCave", "53")],
    7: [],
    9: [("ExitToArtificialCore", "79")],
    11: [],
    12: [("DoorToArcade", "166"), ("DoorToMall", "174")],
    13: [("DoorToResidential", "155")],
    14: [("DoorToResidential", "156")],
    15: [("DoorToIndustrial", "143"), ("DoorToResidential", "158")],
    18: [("DoorToIndustrial", "144")],
    24: [("DoorToCellC", "278 when !gatheringForTheBomb()"), ("DoorToCellD", "281")],
    25: [("DoorToLunarPen", "265")],
    26: [("DoorToLunarPen", "267 when flag(prisonDayFlags, 1)")],
    27: [("DoorToLunarPen", "268")],
    28: [("DoorToLunarPen", "269")],
    29: [("DoorToLunarPen", "270")],
    30: [("DoorToTemple", "697")],
    31: [("DoorToOutpost", "340")],
    32: [("DoorToObservatory", "332")],
    33: [("DoorToBasement", "314"), ("DoorToOutside", "342")],
    34: [("DoorToObservatory", "333")],
    35: [("DoorToTower", "360 when quest(71)")],
    36: [("DoorToResonarion", "349")],
    37: [("DoorToCore", "399")],
    39: [("DoorToTemple", "427")],
    40: [("DoorToTemple", "428")],
    41: [("DoorToTemple", "429")],
    42: [("DoorToTemple", "430")],
    43: [("DoorToPuzzle1", "409"), ("DoorToPuzzle2", "413"), ("DoorToPuzzle3", "417"),
         ("DoorToPuzzleHard", "421")],
    44: [("DoorToTemple", "431")],
    45: [("DoorToZandunia", "542")],
    46: [("DoorToTower", "496"), ("DoorToDavo", "501"), ("NestToBollyZone", "2")],
    47: [("DoorToWytchberg", "472")],
    48: [("ExitToWytchberg", "473")],
    50: [("DoorToWarehouse", "564 when flag(zanduniaFlags, 0)"), ("DoorToMansion", "551"),
         ("DoorToVegetableSamurai", "466")],
    51: [("DoorToZandunia", "544")],
    54: [("DoorToZootel", "571")],
    60: [("DoorToTemple", "698")],
    61: [("DoorToTemple", "699")],
    62: [("DoorToTemple", "700")],
    63: [("DoorToPuzzle1", "686"), ("DoorToPuzzle2", "690"), ("DoorToPuzzle3", "706"),
          ("DoorToArena", "301")],
    66: [("DoorToZandunia", "720")],
}
MISSIONS = (55, 56, 57, 58, 59, 63, 64, 65)
WALL_FAMILIES = ("echelon-core", "echelon-works", "echelon-city", "lunar", "grid", "zootel")
SPACING = 48


def _surface_y(kind_name, top):
    """The entity's y for an entity standing on a surface whose top is at y top."""
    return {"PlayerStart": top - 14, "Ship": top - 24, "AltarExit": top + 8, "TotummyDoor": top - 32,
            "MAltar": top, "GunAltar": top, "JetpackAltar": top, "ShieldAltar": top,
            "WildcardAltar": top}.get(kind_name, top - 16)


def _token(w):
    key, eq, value = w.partition("=")
    if eq and (" " in value or not value):
        return f'{key}="{value}"'
    return w


class Room:
    def __init__(self, row):
        self.w, self.h = row.min_w, row.min_h
        self.grid = [["."] * self.w for _ in range(self.h)]
        for c in range(self.w):
            self.grid[0][c] = self.grid[self.h - 1][c] = self.grid[self.h - 2][c] = "#"
        for r in range(self.h):
            self.grid[r][0] = self.grid[r][self.w - 1] = "#"
        self.floor = (self.h - 2) * 16
        self.spots = []       # (x, surface top)
        self.shelves = 0

    def spot(self):
        if not self.spots:
            self._add_row()
        return self.spots.pop(0)

    def _add_row(self):
        if self.shelves == 0:
            top = self.floor
        else:
            top = self.floor - self.shelves * 96
            r = top // 16
            if r < 3:
                raise SystemExit("a stand-in ran out of room for its level points")
            for c in range(2, self.w - 2):
                self.grid[r][c] = "-"
        self.shelves += 1
        self.spots += [(x, top) for x in range(48, self.w * 16 - 40, SPACING)]

    def platform(self, x, y):
        """Solid cells under a point placed at (x, y) by the game."""
        feet = y + 16
        r = (feet + 16) // 16
        if r * 16 >= self.floor:
            return
        for c in range(max(1, (x - 12) // 16), min(self.w - 1, (x + 12) // 16 + 1)):
            self.grid[r][c] = "#"

    def text(self):
        return ["".join(row) for row in self.grid]


def standin(lid, tables, facts, checkpoint_index):
    row = tables.levels[lid]
    room = Room(row)
    lines = [f"# {row.scene}: a stand-in until a designer draws this level. It holds the",
             "# level's points, what the game's tables put here and the doors of the plan",
             "# (tools/levels/author_standins.py writes it again while it is a stand-in).",
             f"level {lid} {row.scene}",
             f"planet {row.planet}",
             f"size {row.min_w} {row.min_h}",
             "status standin",
             f"material {'wall' if row.family in WALL_FAMILIES else 'ground'}",
             ""]
    body = []
    stated = {f.id: f for f in facts.points if f.level == lid}
    owned = tables.points[lid]
    for pid in owned:
        f = stated.get(pid)
        if f and f.pos:
            room.platform(*f.pos)
    starts = 2 if row.players == 2 else 1
    for i in range(starts):
        x, top = room.spot()
        body.append(f"PlayerStart {x},{_surface_y('PlayerStart', top)}")
    for f in facts.entities:
        if f.level != lid:
            continue
        words = [_token(w) for w in shlex.split(f.text)[2:]]
        kind = words[0]
        if words[1] == "*":
            x, top = room.spot()
            words[1] = f"{x},{_surface_y(kind, top)}"
        if kind == "Interactable" and not any(w.startswith("width") for w in words):
            words += ["width=32", "height=32"]
        if kind == "Trigger" and not any(w.startswith("width") for w in words):
            words += ["width=32", "height=32"]
        if kind == "Checkpoint":
            if not any(w.startswith("point=") for w in words):
                words.append(f"point={owned[-1]}")
            if not any(w.startswith("index=") for w in words):
                words.append(f"index={checkpoint_index[0]}")
                checkpoint_index[0] += 1
        body.append(" ".join(words) + f"  # {f.note}")
    for name, dest in PLAN.get(lid, []):
        x, top = room.spot()
        body.append(f'Door {x},{_surface_y("Door", top)} name={name} dest="{dest}"')
    if lid in MISSIONS:
        x, top = room.spot()
        body.append(f'Door {x},{_surface_y("Door", top)} name=DoorMissionEnd type=6 dest="0"')
    points = []
    for pid in owned:
        f = stated.get(pid)
        facing = {1: "right", -1: "left", 0: "keep", None: "keep"}[f.facing if f else None]
        if f and f.pos:
            x, y = f.pos
        elif pid == 0:
            x, y = 0, 0
        else:
            x, top = room.spot()
            y = top - 16
        note = f"  # {f.note}" if f and f.note else ""
        points.append(f"point {pid} {x},{y} {facing}{note}")
    return "\n".join(lines + ["cells"] + room.text() + ["end", ""] + points + [""] + body) + "\n"


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--content", default=str(HERE.parents[1] / "content" / "levels"))
    args = ap.parse_args(argv)
    root = Path(args.content)
    tables = load_tables(root)
    facts = facts_mod.read_facts(root / "facts.txt", tables)
    checkpoint_index = [20]
    for lid, row in sorted(tables.levels.items()):
        path = root / f"planet{row.planet:02d}" / f"{row.scene}.level"
        if path.exists() and parse_level(path, tables).status == "authored":
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(standin(lid, tables, facts, checkpoint_index))
    return 0


if __name__ == "__main__":
    sys.exit(main())
