#!/usr/bin/env python3
"""Where to put things in a level: its floor runs room by room, the open air
above them, what already stands there, and how many entity records are live
at once when the camera stands at the busiest place.

    placecheck.py --content content/levels --level 46 [--room 3] [--min 4]
             [--density] [--check]

A floor run is a row of cells with a floor under them and room for the
player's body (two cells) above; its entry gives the run's cells, its floor
top in pixels (an entity stands on it when the bottom of its kind's box
lies there: Ensis y = top - 13, Yaomo - 11, Chiggy - 17, Flower - 18), and
the ceiling over its middle (a moss bat hangs at ceiling + 8).
--check names the creatures that stand in a wall, off their floor or (bats)
away from a ceiling. --density prints the camera places where most records are live (the spawner
keeps a record's actor while the camera lies within its far bounds)."""
import argparse
import re
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parent / "gfx"))

from levelkit import geometry as geo  # noqa: E402
from levelkit.source import parse_level  # noqa: E402
from levelkit.tables import load_tables  # noqa: E402

NEAR_W, NEAR_H = 220, 180   # the default near rectangle's half size
FAR_W, FAR_H = 272, 232     # the camera's far bounds


def room_of(lv, c, r):
    for room in lv.rooms:
        for (c0, r0, c1, r1) in room.rects:
            if c0 <= c <= c1 and r0 <= r <= r1:
                return room
    return None


def free(lv, c, r):
    return not geo.blocks(lv.cell(c, r)) and not geo.flags_of(lv.cell(c, r)) & (geo.LIQUID | geo.HURT_FEET)


def floor_runs(lv, min_len):
    runs = []
    for r in range(1, lv.height - 1):
        c = 0
        while c < lv.width:
            ok = lambda cc: free(lv, cc, r) and free(lv, cc, r - 1) and geo.is_floor(lv.cell(cc, r + 1))
            if not ok(c):
                c += 1
                continue
            c0 = c
            while c < lv.width and ok(c):
                c += 1
            if c - c0 >= min_len:
                air = 0
                mid = (c0 + c) // 2
                while r - 1 - air > 0 and free(lv, mid, r - 1 - air):
                    air += 1
                runs.append((r, c0, c - 1, air + 1))
    return runs


def live_counts(lv, step=32):
    """(count, cx, cy) for camera centres on a grid: records whose near
    rectangle holds the camera (spawned) or whose point lies within the far
    bounds (not yet removed)."""
    spawned = [e for e in lv.entities if e.kind.name not in ("PlayerStart",)]
    out = []
    for cy in range(0, lv.pixel_h, step):
        for cx in range(0, lv.pixel_w, step):
            n = 0
            for e in spawned:
                near = e.near or (e.x - NEAR_W, e.y - NEAR_H, e.x + NEAR_W, e.y + NEAR_H)
                if near[0] <= cx <= near[2] and near[1] <= cy <= near[3]:
                    n += 1
                elif abs(e.x - cx) <= FAR_W and abs(e.y - cy) <= FAR_H:
                    n += 1
            out.append((n, cx, cy))
    return sorted(out, reverse=True)


WALKERS = {"Ensis", "EnsisAlpha", "Yaomo", "YaomoAlpha", "Chiggy", "Flower", "Snapper", "Frog", "RoboEnsis",
           "PrisonBot", "ScanBot", "Xeno", "Toot", "Shardrock", "Hardrock"}
HANGERS = {"Mossbat"}
FLYERS = {"Bawa", "BawaAlpha", "Shard", "PickupItem"}


def check(lv):
    """Creatures whose box overlaps a solid cell, walkers not standing on a
    floor, bats not hanging from a ceiling."""
    out = []
    for e in lv.entities:
        name = e.kind.name
        if name not in WALKERS | HANGERS | FLYERS:
            continue
        l, t, r, b = e.box()
        inside = [(c, rr) for c in range(l // 16, (r - 1) // 16 + 1) for rr in range(t // 16, (b - 1) // 16 + 1)
                  if geo.blocks(lv.cell(c, rr))]
        if inside and name not in ("Shardrock", "Hardrock"):
            out.append(f"line {e.line}: {name} {e.x},{e.y} overlaps solid cells {inside[:3]}")
        if name in WALKERS:
            below = [geo.is_floor(lv.cell(c, b // 16)) for c in range(l // 16, (r - 1) // 16 + 1)]
            if b % 16 > 4 or not any(below):
                out.append(f"line {e.line}: {name} {e.x},{e.y} does not stand on a floor (box bottom {b})")
        if name in HANGERS:
            above = [geo.blocks(lv.cell(c, (t - 1) // 16)) for c in range(l // 16, (r - 1) // 16 + 1)]
            if t % 16 > 4 or not any(above):
                out.append(f"line {e.line}: {name} {e.x},{e.y} does not hang from a ceiling (box top {t})")
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--content", default="content/levels")
    ap.add_argument("--level", type=int, required=True)
    ap.add_argument("--room", type=int)
    ap.add_argument("--min", type=int, default=4, help="shortest run listed, cells")
    ap.add_argument("--density", action="store_true")
    ap.add_argument("--check", action="store_true", help="creatures in walls, off their floor or ceiling")
    a = ap.parse_args()
    tables = load_tables(Path(a.content))
    path = next(p for p in sorted(Path(a.content).glob("planet*/*.level"))
                if re.search(rf"^level {a.level}\b", p.read_text(), re.M))
    lv = parse_level(path, tables)
    print(f"{lv.scene}: {lv.width} x {lv.height} cells, {len(lv.entities)} entities")
    if a.check:
        for line in check(lv):
            print(line)
        return
    if a.density:
        counts = live_counts(lv)
        print("busiest camera places (live records, centre):")
        for n, cx, cy in counts[:8]:
            print(f"  {n:3d} at {cx},{cy}")
        return
    by_room = {}
    for run in floor_runs(lv, a.min):
        r, c0, c1, air = run
        room = room_of(lv, (c0 + c1) // 2, r)
        idx = room.index if room else -1
        if a.room is not None and idx != a.room:
            continue
        by_room.setdefault(idx, []).append(run)
    for idx in sorted(by_room):
        room = next((rm for rm in lv.rooms if rm.index == idx), None)
        print(f"room {idx} {room.name if room else '(none)'}")
        for r, c0, c1, air in by_room[idx]:
            x0, x1, top = c0 * 16, c1 * 16 + 15, (r + 1) * 16
            here = [e for e in lv.entities if x0 - 8 <= e.x <= x1 + 8 and top - air * 16 <= e.y <= top]
            names = ", ".join(sorted({e.kind.name for e in here}))
            ceil = top - air * 16
            print(f"  floor y {top:5d}  x {x0:5d}..{x1:5d} ({c1 - c0 + 1:3d} cells) ceiling y {ceil:5d}  {names}")


if __name__ == "__main__":
    main()
