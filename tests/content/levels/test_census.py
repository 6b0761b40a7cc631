"""The census of the levels as the designers left them: every level holds at
least its floor, every one-player level a player walks through holds at least
25 entities (cutscenes and boss rooms say why not with a 'sparse' line), and
the world holds at least its total; no one-player level's creatures are more
than half one kind unless its place allows only that kind."""
import copy
import os
import sys
import unittest
from pathlib import Path

ROOT = Path(os.environ.get("WENDLE_SOURCE_DIR", Path(__file__).resolve().parents[3]))
sys.path.insert(0, str(ROOT / "tools" / "levels"))
sys.path.insert(0, str(ROOT / "tools" / "gfx"))

from levelkit import build, census  # noqa: E402

CONTENT = ROOT / "content" / "levels"

# The least the whole world holds. Raised as the planets fill; the world is
# meant to reach 6,000.
WORLD_FLOOR = 6012

# One-player levels the population pass has not reached yet, by id: held to
# their floors but not yet to the 25 entities. A pass takes its levels out of
# this set as it fills them (or gives them a 'sparse' line); the set only
# shrinks.
STILL_THIN = set()

# One-player levels whose place allows only one kind of creature, by scene.
ONE_KIND_PLACES = {
    "Echelon_ArtificialCore": "the boss's arena: the fight's eggs hatch its own",
    "LunarPen": "the prison's guards",
    "LunarPen_Escape": "the prison's guards",
    "Outpost_Basement": "the first chapter's scripted way keeps its own",
    "Resonarion": "the resonating hill's toots",
    "Resonarion_Tower": "the belfry is a bat's roost",
    "Wytchberg_Tower": "the rafters are a bat's roost",
    "Wytchberg_Davo": "the belly's spiky balls",
    "Zootel_aquarium": "the aquarium's fish",
}

# One-player levels still more than half one kind, waiting for their mix.
# Every level has its mix now; the set only shrinks, so it stays empty.
STILL_ONE_KIND = set()


class Census(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.levels = build.load(CONTENT, ROOT / "content" / "gfx" / "families", draw=False).levels

    def test_every_level_holds_its_floor_and_a_walk_through_level_is_not_thin(self):
        thin = [lid for lid in STILL_THIN if self.levels[lid].players == 1]
        levels = dict(self.levels)
        # The levels still waiting for their pass keep their floors.
        for lid in thin:
            levels[lid] = _marked_sparse(levels[lid])
        fails = census.shortfalls(levels)
        self.assertEqual(fails, [], "\n" + "\n".join(fails))

    def test_the_levels_still_waiting_are_still_thin(self):
        # A level filled to 25 or given its 'sparse' line leaves the set.
        done = sorted(f"{self.levels[lid].scene} (level {lid})" for lid in STILL_THIN
                      if self.levels[lid].sparse or len(self.levels[lid].entities) >= census.MIN_ENTITIES
                      or self.levels[lid].players != 1)
        self.assertEqual(done, [], "take these out of STILL_THIN")

    def test_the_world_holds_its_total(self):
        total = census.world_total(self.levels)
        self.assertGreaterEqual(total, WORLD_FLOOR, f"the world holds {total} entities, below {WORLD_FLOOR}")

    def test_no_level_is_more_than_half_one_kind_without_its_place_allowing_it(self):
        fails = census.one_kind(self.levels, set(ONE_KIND_PLACES) | STILL_ONE_KIND)
        self.assertEqual(fails, [], "\n" + "\n".join(fails))
        # the ones waiting are still waiting; a level mixed leaves the set
        mixed = sorted(STILL_ONE_KIND - {f.split(" ")[0] for f in census.one_kind(self.levels, set())})
        self.assertEqual(mixed, [], "take these out of STILL_ONE_KIND")
        # the check itself: ten more bats in Croxco's cave make it a bats' cave
        cave = self.levels[4]
        bat = next(e for e in cave.entities if e.kind.name == "Mossbat")
        crowded = {4: type(cave)(**{**cave.__dict__, "entities": cave.entities + [copy.copy(bat)] * 10})}
        self.assertEqual(census.one_kind(crowded, set()),
                         ["Croxco_Cave (level 4): 19 of its 28 creatures are Mossbat"])
        self.assertEqual(census.one_kind({4: cave}, set()), [])


def _marked_sparse(lv):
    return type(lv)(**{**lv.__dict__, "sparse": "not populated yet"})


if __name__ == "__main__":
    unittest.main()
