"""The census of the levels as the designers left them: every level holds at
least its floor, every one-player level a player walks through holds at least
25 entities (cutscenes and boss rooms say why not with a 'sparse' line), and
the world holds at least its total."""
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


def _marked_sparse(lv):
    return type(lv)(**{**lv.__dict__, "sparse": "not populated yet"})


if __name__ == "__main__":
    unittest.main()
