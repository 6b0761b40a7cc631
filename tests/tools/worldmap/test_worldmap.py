"""The world map's generator: it refuses a bad table or a route it cannot
fit with the file, line and reason; its routes have the exact number of cells,
leave each location towards the neighbour's slot, keep apart, and carry the
ship from every location to every neighbour both ways."""
import os
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(os.environ.get("WENDLE_SOURCE_DIR", Path(__file__).resolve().parents[3]))
sys.path.insert(0, str(ROOT / "tools" / "worldmap"))
sys.path.insert(0, str(ROOT / "tools" / "gfx"))

import worldmap  # noqa: E402
from wmtool import route, source, steer  # noqa: E402
from wmtool.source import STEPS, MapError  # noqa: E402

# Three locations in an L: 1 -> right -> 2, 2 -> up -> 3. The other twelve
# stand out of the way, far below the rows the map shows.
SMALL = """\
location  0   0   0 txtLocNone 649 - - - - none
location  1  20  60 txtA 649 - 2 - - 34
location  2 120  60 txtB 649 3 - - 1 6
location  3 120  20 txtC 649 - - 2 - 50
""" + "".join(f"location {i} 500 240 txtX 649 - - - - none\n" for i in range(4, 16)) + """\
pathway 1 2  0 12
pathway 2 3 13 17
"""


def cells_apart(a, b):
    return abs(a[0] - b[0]) + abs(a[1] - b[1])


class Fixture(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def table(self, text):
        path = Path(self.dir.name) / "worldmap.txt"
        path.write_text(text)
        return path

    def refused(self, text, reason, line=None):
        path = self.table(text)
        with self.assertRaises(MapError) as ctx:
            worldmap.build(path)
        self.assertIn(reason, str(ctx.exception))
        self.assertTrue(str(ctx.exception).startswith(str(path) + ":"), str(ctx.exception))
        if line is not None:
            self.assertEqual(ctx.exception.line, line, str(ctx.exception))


class Refusals(Fixture):
    def test_bad_tables_are_refused_with_their_line(self):
        lines = SMALL.splitlines()
        cases = [
            ("unknown entry", lines[:1] + ["place 1 2 3"] + lines[1:], "unknown entry 'place'", 2),
            ("short row", lines[:1] + ["location 1 20 60 txtA 649 - 2 -"] + lines[2:], "a location needs", 2),
            ("twice", lines + [lines[1]], "location 1 is given twice", len(lines) + 1),
            ("missing", [l for l in lines if not l.startswith("location  3")], "location 3 is missing", None),
            ("x past the map", [lines[0], lines[1].replace(" 20 ", " 520 ")] + lines[2:], "x 520 is outside", 2),
            ("not named back", [lines[0], lines[1], lines[2].replace(" - 1 6", " - - 6")] + lines[3:],
             "location 1's right neighbour 2 does not name 1 back", 2),
            ("not neighbours", lines + ["pathway 1 3 18 20"], "location 1 has no neighbour slot for 3", len(lines) + 1),
            ("gap", lines[:-1] + ["pathway 2 3 14 18"], "should start at 13", len(lines)),
            ("reversed range", lines[:-1] + ["pathway 2 3 13 12"], "last entry 12 is before the first 13",
             len(lines)),
            ("too few cells", lines[:-1] + ["pathway 2 3 13 15"], "3 cells cannot join", len(lines)),
        ]
        for name, rows, reason, line in cases:
            with self.subTest(name):
                self.refused("\n".join(rows) + "\n", reason, line)

    def test_a_route_that_cannot_fit_is_refused_with_its_pathway(self):
        # Location 4's icon sits right where 1 must leave towards 2.
        text = SMALL.replace("location 4 500 240", "location 4 44 60")
        self.refused(text, "pathway 1-2: no run of 13 cells leaves 1 going right", 17)


class Routes(Fixture):
    def test_runs_have_their_cells_and_leave_towards_the_slot(self):
        wm, guides, tiled = worldmap.build(self.table(SMALL))
        self.assertEqual(guides, [])
        entries = route.entry_list(wm)
        self.assertEqual(len(entries), 18)
        self.assertEqual(len(set(entries)), 18)
        for p in wm.pathways:
            with self.subTest(p.name()):
                run = p.cells
                a, b = wm.locations[p.a], wm.locations[p.b]
                self.assertEqual(run[0], a.cell())
                self.assertEqual(run[-1], b.cell())
                self.assertEqual(len(route.listed_cells(p)), p.count)
                for c, n in zip(run, run[1:]):
                    self.assertEqual(cells_apart(c, n), 1)
                d = a.slot_of(p.b)
                self.assertEqual(run[1], (run[0][0] + STEPS[d][0], run[0][1] + STEPS[d][1]))
                d = b.slot_of(p.a)
                self.assertEqual(run[-2], (run[-1][0] + STEPS[d][0], run[-1][1] + STEPS[d][1]))
        # 1-2 is 13 steps straight; 2-3 is 5 steps straight up, with one end listed.
        self.assertEqual(wm.pathways[1].cells, [(15, y) for y in range(7, 1, -1)])

    def test_the_ship_flies_every_move_cell_by_cell(self):
        wm, _, tiled = worldmap.build(self.table(SMALL))
        results = steer.check_moves(wm, tiled)
        self.assertEqual(len(results), 4)
        for a, d, b, start, cells, reached in results:
            with self.subTest(f"{a} -> {b}"):
                self.assertTrue(reached)
                p = next(p for p in wm.pathways if {p.a, p.b} == {a, b})
                self.assertEqual(cells, p.cells if p.a == a else p.cells[::-1])

    def test_neighbours_without_a_pathway_get_a_guide(self):
        # 1 and 3 name each other but no pathway joins them: the ship flies a
        # run of the map that no pathway lists.
        text = SMALL.replace("location  1  20  60 txtA 649 - 2 - -", "location  1  20  60 txtA 649 3 2 - -")
        text = text.replace("location  3 120  20 txtC 649 - - 2 -", "location  3 120  20 txtC 649 - - 2 1")
        wm, guides, tiled = worldmap.build(self.table(text))
        self.assertEqual([(g.a, g.b) for g in guides], [(1, 3)])
        listed = set(route.entry_list(wm))
        self.assertFalse(listed & {route.entry_index(c) for c in guides[0].cells[1:-1]})
        self.assertTrue(all(r[-1] for r in steer.check_moves(wm, tiled)))


class Steering(unittest.TestCase):
    def test_flights_over_small_maps(self):
        # (tiles, start, heading, goal, expected cells or None when it never arrives)
        cases = [
            ("straight", {(1, 0), (2, 0), (3, 0)}, (0, 0), (1, 0), (3, 0), [(0, 0), (1, 0), (2, 0), (3, 0)]),
            # heading right with nothing ahead: (dy, dx) is down.
            ("turns down", {(1, 0), (1, 1), (1, 2)}, (0, 0), (1, 0), (1, 2),
             [(0, 0), (1, 0), (1, 1), (1, 2)]),
            # nothing ahead nor below: (-dy, -dx) is up, taken whatever is there.
            ("turns up", {(1, 0), (1, -1)}, (0, 0), (1, 0), (1, -1), [(0, 0), (1, 0), (1, -1)]),
            # a tile ahead wins over the run's turn: the ship leaves the run.
            ("led astray", {(1, 0), (2, 0), (1, 1), (1, 2)}, (0, 0), (1, 0), (1, 2), None),
            # the goal itself needs no tile when the blind turn reaches it.
            ("blind step onto the goal", {(1, 0)}, (0, 0), (1, 0), (1, -1), [(0, 0), (1, 0), (1, -1)]),
        ]
        for name, tiles, start, heading, goal, expected in cases:
            with self.subTest(name):
                cells = steer.fly(tiles, start, heading, goal, limit=30)
                if expected is None:
                    self.assertNotEqual(cells[-1], goal)
                else:
                    self.assertEqual(cells, expected)

    def test_moves_onto_the_prison_fly_on_from_it(self):
        wm = source.read(ROOT / "content" / "worldmap" / "worldmap.txt")
        moves = steer.moves(wm)
        self.assertIn((5, 1, 10, 9), moves)     # right from 5 over the prison to 10
        self.assertIn((10, 3, 5, 9), moves)     # down from 10 onto it, on to the left to 5


class TheGamesMap(unittest.TestCase):
    def test_every_move_is_flown_cell_by_cell(self):
        wm, guides, tiled = worldmap.build(ROOT / "content" / "worldmap" / "worldmap.txt")
        self.assertEqual(len(route.entry_list(wm)), 214)
        runs = {frozenset((p.a, p.b)): p for p in wm.pathways + guides}
        for a, d, b, start, cells, reached in steer.check_moves(wm, tiled):
            with self.subTest(f"{a} -> {b} from {start}"):
                self.assertTrue(reached)
                p = runs[frozenset((start, b))]
                self.assertEqual(cells, p.cells if p.a == start else p.cells[::-1])

    def test_runs_keep_a_cell_apart(self):
        wm, guides, _ = worldmap.build(ROOT / "content" / "worldmap" / "worldmap.txt")
        runs = [set(p.cells[1:-1]) for p in wm.pathways + guides]
        for i, r in enumerate(runs):
            for other in runs[i + 1:]:
                self.assertFalse(any(cells_apart(c, o) <= 1 for c in r for o in other))

    def test_the_preview_is_written(self):
        with tempfile.TemporaryDirectory() as d:
            out = Path(d) / "preview.png"
            self.assertEqual(worldmap.main(["--table", str(ROOT / "content" / "worldmap" / "worldmap.txt"),
                                            "--families", str(ROOT / "content" / "gfx" / "families"),
                                            "--preview", str(out)]), 0)
            self.assertGreater(out.stat().st_size, 1000)


if __name__ == "__main__":
    unittest.main()
