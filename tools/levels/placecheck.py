#!/usr/bin/env python3
"""A check of a level's creatures as placed, beside spots.py (which lists
where there is room): every creature that stands in a wall, a walker whose
box does not stand on a floor, a moss bat that does not hang from a ceiling;
the ceiling over each floor run (where a bat hangs: ceiling y + 8 for the
small bat, + 16 for the medium and large ones); two of a kind on one point;
and the camera places where most entity records are live at once.

    placecheck.py --content content/levels --level 46 [--ceilings] [--density]

An entity stands on a floor when the bottom of its kind's box lies on the
floor's top (Ensis y = top - 13, Yaomo - 11, Chiggy - 17, Flower - 18,
PrisonBot - 31). A record is counted live when its near rectangle holds the
camera centre or its point lies within the camera's far bounds (the spawner
keeps an actor until then)."""
import argparse
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parent / "gfx"))

from levelkit import build, geometry as geo  # noqa: E402
from spots import floor_runs, room_of  # noqa: E402

NEAR_W, NEAR_H = 220, 180   # the default near rectangle's half size
FAR_W, FAR_H = 272, 232     # the camera's far bounds

WALKERS = {"Ensis", "EnsisAlpha", "Yaomo", "YaomoAlpha", "Chiggy", "Flower", "Snapper", "Frog", "RoboEnsis",
           "PrisonBot", "ScanBot", "Xeno", "Toot"}
HANGERS = {"Mossbat"}
FLOATING = {"Bawa", "BawaAlpha", "Shard", "PickupItem"}
CHECKED = WALKERS | HANGERS | FLOATING


def ceiling_over(lv, c, r):
    """The pixel y under the first solid cell above row r in column c."""
    rr = r - 1
    while rr > 0 and not geo.blocks(lv.cell(c, rr)):
        rr -= 1
    return (rr + 1) * 16


def check(lv):
    out = []
    for e in lv.entities:
        name = e.kind.name
        if name not in CHECKED:
            continue
        left, top, right, bottom = e.box()
        cols = range(left // 16, (right - 1) // 16 + 1)
        inside = [(c, r) for c in cols for r in range(top // 16, (bottom - 1) // 16 + 1) if geo.blocks(lv.cell(c, r))]
        if inside:
            out.append(f"line {e.line}: {name} {e.x},{e.y} overlaps solid cells {inside[:3]}")
        if name in WALKERS and (bottom % 16 > 4 or not any(geo.is_floor(lv.cell(c, bottom // 16)) for c in cols)):
            out.append(f"line {e.line}: {name} {e.x},{e.y} does not stand on a floor (box bottom {bottom})")
        if name in HANGERS and (top % 16 > 4 or not any(geo.blocks(lv.cell(c, (top - 1) // 16)) for c in cols)):
            out.append(f"line {e.line}: {name} {e.x},{e.y} does not hang from a ceiling (box top {top})")
    return out


def stacked(lv):
    """Creatures and collectibles of one kind placed on one point: the second
    hides behind the first (a shard there counts twice for one pick-up)."""
    first, out = {}, []
    for e in lv.entities:
        name = e.kind.name
        if name not in CHECKED:
            continue
        key = (name, e.x, e.y)
        if key in first:
            out.append(f"line {e.line}: {name} {e.x},{e.y} stands on the one of line {first[key]}")
        else:
            first[key] = e.line
    return out


def live_counts(lv, step=32):
    """(records live, camera x, camera y) on a grid of camera centres, busiest first."""
    records = [e for e in lv.entities if e.kind.name != "PlayerStart"]
    out = []
    for cy in range(0, lv.pixel_h, step):
        for cx in range(0, lv.pixel_w, step):
            n = 0
            for e in records:
                near = e.near or (e.x - NEAR_W, e.y - NEAR_H, e.x + NEAR_W, e.y + NEAR_H)
                if near[0] <= cx <= near[2] and near[1] <= cy <= near[3] or (
                        abs(e.x - cx) <= FAR_W and abs(e.y - cy) <= FAR_H):
                    n += 1
            out.append((n, cx, cy))
    return sorted(out, reverse=True)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--content", default="content/levels")
    ap.add_argument("--level", type=int, required=True)
    ap.add_argument("--ceilings", action="store_true", help="the ceiling over each floor run")
    ap.add_argument("--density", action="store_true", help="the busiest camera places")
    args = ap.parse_args(argv)
    root = Path(args.content)
    lv = build.load(root, root.parent / "gfx" / "families", draw=False).levels[args.level]
    print(f"# {lv.scene}: {len(lv.entities)} entities")
    for line in check(lv) + stacked(lv):
        print(line)
    if args.ceilings:
        for r, c0, c1 in floor_runs(lv, 2):
            mid = (c0 + c1) // 2
            print(f"floor y {(r + 1) * 16}  x {c0 * 16}-{c1 * 16 + 15}  ceiling y {ceiling_over(lv, mid, r)} "
                  f"(over x {mid * 16 + 8})  {room_of(lv, mid, r)}")
    if args.density:
        for n, cx, cy in live_counts(lv)[:8]:
            print(f"{n:3d} records live with the camera at {cx},{cy}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
