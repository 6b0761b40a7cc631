"""The levels as the designers left them: every level is reachable through
doors, ships, scripts and the world map and leads back; every place and
entity the game's scripts and tables name is where they expect it."""
import os
import sys
import unittest
from pathlib import Path

ROOT = Path(os.environ.get("WENDLE_SOURCE_DIR", Path(__file__).resolve().parents[3]))
sys.path.insert(0, str(ROOT / "tools" / "levels"))
sys.path.insert(0, str(ROOT / "tools" / "gfx"))

from levelkit import build, facts, graph  # noqa: E402

CONTENT = ROOT / "content" / "levels"


class Content(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.game = build.load(CONTENT, ROOT / "content" / "gfx" / "families", draw=False)
        cls.facts = facts.read_facts(CONTENT / "facts.txt", cls.game.tables)

    def test_connection_graph(self):
        fails = graph.check_graph(self.game.levels, self.facts)
        self.assertEqual(fails, [], "\n" + "\n".join(fails))

    def test_facts_hold(self):
        fails = facts.check_facts(self.facts, self.game.levels)
        self.assertEqual(fails, [], "\n" + "\n".join(fails))

    def test_graph_finds_a_cut_off_level(self):
        # The graph test itself: without its door, Orange Island is cut off.
        levels = dict(self.game.levels)
        outside = levels[34]
        kept = [e for e in outside.entities if not (e.kind.exit and any(
            self.point_level(p) == 31 for p in (e.procs["dest"].points if "dest" in e.procs else [])))]
        trimmed = type(outside)(**{**outside.__dict__, "entities": kept})
        levels[34] = trimmed
        fails = graph.check_graph(levels, self.facts)
        self.assertTrue(any("OrangeIsland2 cannot be reached" in f for f in fails), fails)

    def point_level(self, pid):
        for lv in self.game.levels.values():
            if pid in lv.points:
                return lv.id
        return None


if __name__ == "__main__":
    unittest.main()
