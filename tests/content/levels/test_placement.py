"""Creatures as placed: none stands in a wall, a walker stands on a floor, a
moss bat hangs from a ceiling and no two of a kind share a point (the checks
of tools/levels/placecheck.py, which names the line to mend)."""
import os
import sys
import unittest
from pathlib import Path

ROOT = Path(os.environ.get("WENDLE_SOURCE_DIR", Path(__file__).resolve().parents[3]))
sys.path.insert(0, str(ROOT / "tools" / "levels"))
sys.path.insert(0, str(ROOT / "tools" / "gfx"))

from levelkit import build  # noqa: E402
import placecheck  # noqa: E402

CONTENT = ROOT / "content" / "levels"

# Levels whose population pass is under way, by id: not held to the rule yet
# (Zandunia's ramp frog and the warehouse's yaomos stand in rock).
# The set only shrinks.
BEING_FILLED = {52}

# Collectibles are the traversal's business (it must reach each of them).
COLLECTED = ("Shard ", "PickupItem ")


def creature_faults(lv):
    return [f for f in placecheck.check(lv) if not f.split(": ", 1)[1].startswith(COLLECTED)]


def load():
    return build.load(CONTENT, ROOT / "content" / "gfx" / "families", draw=False).levels


class Placement(unittest.TestCase):
    def test_every_creature_stands_where_it_can_live(self):
        faults = []
        for lid, lv in sorted(dict(load()).items()):
            if lid in BEING_FILLED:
                continue
            faults += [f"{lv.path}: {f}" for f in creature_faults(lv)]
        self.assertEqual(faults, [], "\n".join(faults))

    def test_no_two_of_a_kind_share_a_point(self):
        faults = []
        for lid, lv in sorted(dict(load()).items()):
            faults += [f"{lv.path}: {f}" for f in placecheck.stacked(lv)]
        self.assertEqual(faults, [], "\n".join(faults))
        # the check itself: a shard laid twice on the meadow
        lv = load()[34]
        shard = next(e for e in lv.entities if e.kind.name == "Shard")
        lv.entities.append(shard)
        self.assertEqual(len(placecheck.stacked(lv)), 1)

    def test_the_check_sees_a_bat_in_the_rock_and_a_walker_in_the_air(self):
        # the outpost's meadow: a medium bat under the rock, an Ensis on the grass
        lv = load()[34]
        bat = next(e for e in lv.entities if e.kind.name == "Mossbat" and e.field("variant"))
        walker = next(e for e in lv.entities if e.kind.name == "Ensis")
        self.assertEqual(creature_faults(lv), [])
        bat.y -= 8
        walker.y -= 6
        faults = creature_faults(lv)
        self.assertTrue(any("Mossbat" in f and "overlaps solid" in f for f in faults), faults)
        self.assertTrue(any("Ensis" in f and "does not stand" in f for f in faults), faults)


if __name__ == "__main__":
    unittest.main()
