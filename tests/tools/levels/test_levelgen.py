"""The level generator refuses bad level descriptions with the file, the line
and the reason."""
import os
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(os.environ.get("WENDLE_SOURCE_DIR", Path(__file__).resolve().parents[3]))
sys.path.insert(0, str(ROOT / "tools" / "levels"))
sys.path.insert(0, str(ROOT / "tools" / "gfx"))

from gfxtool.errors import SourceError  # noqa: E402
from levelkit import build, census, checks, emit, tables  # noqa: E402
from levelkit.source import parse_level  # noqa: E402
import levelgen  # noqa: E402

CONTENT = ROOT / "content" / "levels"

ROOM = """level 0 TestRoom
size 8 8
cells
########
#......#
#......#
#......#
#......#
#......#
########
########
end
point 0 0,0 keep
point 1 48,80 right
PlayerStart 32,82
Door 96,80 dest="1"
"""

# One altar standing in its gate (cells 2-3, rows 1-4).
ALTAR_ROOM = ROOM.replace("size 8 8\n", "size 8 8\nanim altar\ndeco shrine 2 1\n").replace(
    'Door 96,80 dest="1"', "GunAltar 48,80")


def filler(n):
    return "".join(f"Trigger 64,{16 + i % 64} width=8 height=8 script=runX\n" for i in range(n))


def make_tables():
    t = tables.Tables(CONTENT, {}, *(lambda k: (k, {v.name: v for v in k.values()}))(
        tables.read_kinds(CONTENT / "kinds.txt")), tables.read_cells(CONTENT / "cells.txt"), {})
    t.levels = {0: tables.LevelRow(0, "TestRoom", 3, 1, "outpost", 8, 8),
                1: tables.LevelRow(1, "TestDuo", 3, 2, "outpost", 8, 8),
                2: tables.LevelRow(2, "TestTrio", 3, 1, "outpost", 8, 8)}
    t.points = {0: [0, 1], 1: [2], 2: [3]}
    return t


class Refusals(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.tables = make_tables()

    def level(self, text, name="room.level"):
        path = Path(self.dir.name) / name
        path.write_text(text)
        lv = parse_level(path, self.tables)
        checks.check_level(lv, self.tables)
        return lv

    def game(self, *texts):
        levels = {}
        for i, text in enumerate(texts):
            lv = self.level(text, f"l{i}.level")
            levels[lv.id] = lv
        checks.check_game(levels, self.tables)

    def refused(self, fn, line, reason):
        with self.assertRaises(SourceError) as ctx:
            fn()
        self.assertTrue(ctx.exception.path.endswith(".level") or ctx.exception.path.endswith(".txt"))
        self.assertEqual(ctx.exception.line, line, ctx.exception)
        self.assertIn(reason, ctx.exception.reason)

    def test_valid_room_is_accepted(self):
        lv = self.level(ROOM)
        self.assertEqual((lv.width, lv.height), (8, 8))
        self.assertEqual(lv.entities[1].procs["dest"].points, [1])
        self.assertEqual(self.level(ALTAR_ROOM).decos[0].piece, "shrine")
        self.level(ALTAR_ROOM.replace("GunAltar 48,80", "GunAltar 56,80").replace("deco shrine 2", "deco shrine8 2"))
        # A two-player altar (32 px tall) stands in a low gate, on the grid or half a cell on.
        low = ALTAR_ROOM.replace("deco shrine 2 1", "deco lowgate 2 3").replace("GunAltar 48,80", "MAltar 48,80")
        self.assertEqual(self.level(low).decos[0].piece, "lowgate")
        self.level(low.replace("MAltar 48,80", "MAltar 56,80").replace("deco lowgate 2", "deco lowgate8 2"))
        # A point the player arrives at in free fall needs no floor under it.
        # Where a census finds something on purpose, with the reason.
        marked = self.level(ROOM + "hidden 1 1 2 2 a passage drawn as rock\nflat 0 0 7 7 a dark room\n")
        self.assertEqual((marked.hidden, marked.flat), ([(1, 1, 2, 2, "a passage drawn as rock")], [(0, 0, 7, 7, "a dark room")]))
        falling = self.level(ROOM.replace("point 1 48,80 right", "point 1 48,40 right falling"))
        self.assertTrue(falling.points[1].falling)
        self.assertFalse(falling.points[1].jet)

    def test_the_level_checks_carry_the_cells_each_census_is_told_of(self):
        self.tables.levels = {0: self.tables.levels[0]}
        out = Path(self.dir.name)
        for text, hidden, flat, mines, counts in (
                (ROOM + 'hidden 1 1 2 2 a passage drawn as rock\nhidden 3 3 3 3 a lone block\nflat 0 0 7 7 a dark room\n',
                 '{{1, 1, 2, 2, "a passage drawn as rock"}, {3, 3, 3, 3, "a lone block"}}',
                 '{{0, 0, 7, 7, "a dark room"}}', (), "hidden0, 2, flat0, 1, false, lines0, 2, conds0}"),
                (ROOM, "{{0, 0, -1, -1, nullptr}}", "{{0, 0, -1, -1, nullptr}}", {0}, "hidden0, 0, flat0, 0, true, lines0, 2, conds0}")):
            emit._write_checks(out, self.tables, {0: self.level(text)}, mines)
            written = (out / "level_checks.cpp").read_text()
            self.assertIn(f"const CellRect hidden0[] = {hidden};", written)
            self.assertIn(f"const CellRect flat0[] = {flat};", written)
            self.assertIn(counts, written)
            self.assertIn('const char* const conds0[] = {"", ""};', written)

    def test_the_level_checks_carry_what_each_record_asks_of_the_story(self):
        # A door's flag and its first way's condition, joined; a way chosen by
        # a number asks nothing, nor does a plain way.
        self.tables.levels = {0: self.tables.levels[0]}
        out = Path(self.dir.name)
        for door, conds in (
                ('Door 96,80 dest="1 when quest(3)" flag="flag(echelonFlags, 5)"',
                 '"(flag(echelonFlags, 5)) && (quest(3))"'),
                ('Door 96,80 dest="choose 1 1 by prisonDay % 2"', '""'),
                ('Door 96,80 dest="1"', '""')):
            emit._write_checks(out, self.tables, {0: self.level(ROOM.replace('Door 96,80 dest="1"', door))}, ())
            self.assertIn(f'const char* const conds0[] = {{"", {conds}}};', (out / "level_checks.cpp").read_text())

    def test_the_feet_lines_say_how_each_character_meets_its_floor(self):
        kinds = Path(self.dir.name) / "kinds.txt"
        head = "kind 1 Walker\n  feet stands\n  hidden 2\nkind 2 Flier\n  feet flies: it hovers\nkind 3 Crate\n"
        kinds.write_text(head + "kind 4 Digger\n  feet stands\n  feet when hidden sits: in the ground\n  hidden 2\n")
        read = tables.read_kinds(kinds)
        self.assertEqual([(read[n].feet, read[n].feet_line) for n in (1, 2, 3, 4)],
                         [("stands", 2), ("flies: it hovers", 5), ("", 0), ("stands", 8)])
        self.assertEqual(read[4].feet_when, {"hidden": (9, "sits: in the ground")})
        for what, text, line, reason in (
                ("a way the census does not know", "kind 5 Odd\n  feet walks: on its hands\n", 2, "a way of flies"),
                ("a way without its reason", "kind 5 Odd\n  feet hangs\n", 2, "'<way>: <reason>'"),
                ("said twice", "kind 5 Odd\n  feet stands\n  feet stands\n", 3, "given twice"),
                ("a field's way on a kind that does not stand", "kind 5 Odd\n  feet flies: up\n  feet when f sits: down\n"
                 "  f 2\n", 3, "must stand otherwise")):
            with self.subTest(what):
                kinds.write_text(head + text)
                self.refused(lambda: tables.read_kinds(kinds), line + head.count("\n"), reason)
        # A level line excuses one of a kind that stands, and only that.
        room = ROOM.replace('Door 96,80 dest="1"', 'Rudodir 96,80 feet="sits: on a crate"\nBawa 64,40\nDoor 96,80 dest="1"')
        lv = self.level(room)
        found = [(e.kind.name, excuse) for _, e, excuse in emit.standers(self.tables, lv)]
        bawa = self.tables.kinds_by_name["Bawa"]
        self.assertEqual(found, [("Rudodir", ("sits: on a crate", 0)), ("Bawa", (bawa.feet, bawa.feet_line))])
        self.refused(lambda: self.level(room.replace("Bawa 64,40", 'Bawa 64,40 feet="flies: low"')), 17,
                     "a line excuses one of a kind that stands; Bawa: its kind says 'flies:")

    def test_single_level_refusals(self):
        duo = ROOM.replace("level 0 TestRoom", "level 1 TestDuo").replace("point 0 0,0 keep\npoint 1 48,80 right",
                                                                           "point 2 48,80 right")
        cases = [
            ("size not a power of two", ROOM.replace("size 8 8", "size 6 8"), 2, "powers of two"),
            ("size above 16384 cells", ROOM.replace("size 8 8", "size 256 128"), 2, "above the 16384"),
            ("smaller than the level's places", ROOM.replace("size 8 8", "size 4 8").replace(
                "########\n", "####\n").replace("#......#\n", "#..#\n"), 2, "at least 8 x 8"),
            ("entity outside", ROOM.replace("Door 96,80", "Door 130,80"), 16, "outside the level"),
            ("level point outside", ROOM.replace("point 1 48,80", "point 1 48,200"), 14, "outside the level"),
            ("level point inside a wall", ROOM.replace("point 1 48,80", "point 1 8,80"), 14, "inside a wall"),
            ("level point in the air", ROOM.replace("point 1 48,80", "point 1 48,40"), 14, "no ground"),
            ("level point with an unknown mark", ROOM.replace("point 1 48,80 right", "point 1 48,80 right flying"), 14,
             "[jet|falling]"),
            ("level point over spikes", ROOM.replace("#......#\n########", "#..^...#\n########").replace(
                "point 1 48,80", "point 1 56,64"), 14, "no ground"),
            ("two-player level with one start", duo, 1, "exactly two player starts"),
            ("field out of range", ROOM.replace('Door 96,80 dest="1"', 'Door 96,80 type=9 dest="1"'), 16,
             "type = 9 is out of range 0..6"),
            ("death-ray time that would wrap", ROOM.replace('Door 96,80 dest="1"', 'DeathRay 96,80 onTime=43'), 16,
             "onTime = 43 makes 258 frames, which wraps"),
            ("death-ray time that would wrap, raw", ROOM.replace('Door 96,80 dest="1"', 'DeathRay 96,80 param=0x7e0000'),
             16, "offTime = 63 makes 378 frames"),
            ("field wider than its bits", ROOM.replace('Door 96,80 dest="1"', 'Trigger 96,80 width=4000 script=runX'),
             16, "out of range"),
            ("unknown kind", ROOM.replace("Door 96,80", "Doorway 96,80"), 16, "unknown entity kind 'Doorway'"),
            ("unknown field", ROOM.replace('dest="1"', 'colour=2 dest="1"'), 16, "unknown key 'colour'"),
            ("unknown flag", ROOM.replace('dest="1"', 'colour dest="1"'), 16, "neither a field"),
            ("unknown cell character", ROOM.replace("#......#\n#......#\n#......#\n#......#\n#......#",
                                                    "#......#\n#..?...#\n#......#\n#......#\n#......#"), 6,
             "'?' at column 3 means nothing"),
            ("short row", ROOM.replace("#......#\n#......#\n#......#\n#......#\n#......#",
                                       "#......#\n#.....#\n#......#\n#......#\n#......#"), 6, "7 characters wide"),
            ("a point of another level", ROOM.replace("point 1 48,80", "point 2 48,80"), 14, "belongs to another level"),
            ("a point of the level missing", ROOM.replace("point 1 48,80 right\n", ""), 1, "[1] belong to this level"),
            ("a trigger without its script", ROOM.replace('Door 96,80 dest="1"', "Trigger 96,80 width=16 height=16"),
             16, "needs script="),
            ("a repeated polyline point", ROOM + "polyline 0 16,16 32,32 32,32\n", 17, "length 0"),
            ("a bad destination", ROOM.replace('dest="1"', 'dest="to the left"'), 16, "expected 'LP'"),
            ("a procedure its kind has not", ROOM.replace('dest="1"', 'dest="1" guard="true"'), 16,
             "has no guard="),
            ("a guard on a kind that never asks it", ROOM.replace('Door 96,80 dest="1"', 'RoboEnsis 96,80 guard="true"'),
             16, "has no guard="),
            ("an altar in a level without the altar set", ROOM.replace('Door 96,80 dest="1"', "GunAltar 48,80"), 16,
             "lists the animated set 'altar'"),
            ("an altar beside its gate", ALTAR_ROOM.replace("deco shrine 2 1", "deco shrine 3 1"), 18,
             "stands in no gate"),
            ("a two-player altar in a tall gate", ALTAR_ROOM.replace("GunAltar 48,80", "MAltar 48,80"), 18,
             "'deco lowgate'"),
            ("an altar in a low gate", ALTAR_ROOM.replace("deco shrine 2 1", "deco lowgate 2 3"), 18,
             "'deco shrine'"),
            ("a temple hand on a polyline the level lacks", ROOM + "TotummyHand 48,64 polyline=1\n", 17,
             "polyline 1, which the level lacks"),
            ("a worm nest on a polyline the level lacks", ROOM + "BollyNest 48,64 polyline=1 reach=250\n", 17,
             "polyline 1, which the level lacks"),
            ("a slide block on a polyline the level lacks", ROOM + "Slideblock 48,64 polyline=1\n", 17,
             "polyline 1, which the level lacks"),
            ("a slide block on a polyline of one point", ROOM + "polyline 1 48,64\nSlideblock 48,64 polyline=1\n",
             18, "fewer than two points"),
            ("a saw blade on a track the level lacks", ROOM + "Sawblade 48,64 onTrack track=2\n", 17,
             "track 2, which the level lacks"),
            ("a saw blade on a track of one point", ROOM + "polyline 2 48,64\nSawblade 48,64 onTrack track=2\n",
             18, "fewer than two points"),
            ("a snapper longer than a chain holds", ROOM + "Snapper 48,64 segments=17\n", 17,
             "segments = 17 is out of range 0..16"),
            ("a ninth static-sprite graphic", ROOM + "".join(f"StaticSprite 48,{16 + 8 * g} graphic={900 + g}\n"
                                                             for g in range(9)), 25, "a ninth static-sprite graphic"),
            ("a floor of a figure the census lacks", ROOM.replace("size 8 8", "size 8 8\nfloor bats=3"), 3,
             "a floor names entities, creatures, shards, pickups"),
            ("a floor without a number", ROOM.replace("size 8 8", "size 8 8\nfloor shards=many"), 3,
             "floor of shards must be a whole number"),
            ("a floor below 0", ROOM.replace("size 8 8", "size 8 8\nfloor entities=-1"), 3, "a floor is 0 or more"),
            ("a figure's floor twice", ROOM.replace("size 8 8", "size 8 8\nfloor shards=2 shards=3"), 3,
             "the floor of shards is given twice"),
            ("a sparse level without its reason", ROOM.replace("size 8 8", "size 8 8\nsparse"), 3, "expected 'sparse <reason>'"),
            ("hidden cells without their reason", ROOM + "hidden 1 1 2 2\n", 17, "expected 'hidden <c0> <r0> <c1> <r1> <why>'"),
            ("hidden cells outside the level", ROOM + "hidden 1 1 8 2 a passage drawn as rock\n", 17,
             "not a rectangle inside the level"),
            ("a flat screen without its reason", ROOM + "flat 0 0 7 7\n", 17, "expected 'flat <c0> <r0> <c1> <r1> <why>'"),
            ("object number twice", ROOM.replace("PlayerStart 32,82", "PlayerStart 32,82 #4").replace(
                "Door 96,80", "Door 96,80 #4"), 16, "object number 4 is given twice"),
        ]
        for name, text, line, reason in cases:
            with self.subTest(name):
                self.refused(lambda: self.level(text), line, reason)

    def test_game_refusals(self):
        other = ROOM.replace("level 0 TestRoom", "level 1 TestDuo").replace(
            "point 0 0,0 keep\npoint 1 48,80 right", "point 2 48,80 right").replace(
            "PlayerStart 32,82", "PlayerStart 32,82\nPlayerStart 48,82")
        trio = ROOM.replace("level 0 TestRoom", "level 2 TestTrio").replace(
            "point 0 0,0 keep\npoint 1 48,80 right", "point 3 48,80 right")
        self.game(ROOM, other, trio)  # valid together
        many = ROOM + filler(382)
        cases = [
            ("door to a point no level defines", [ROOM.replace('dest="1"', 'dest="7"'), other, trio], 16,
             "leads to level point 7, which no level defines"),
            ("a goal door that leads nowhere", [ROOM.replace('dest="1"', 'type=6 dest="0"'), other, trio], 16,
             "a goal door that leads nowhere stays shut"),
            ("checkpoint to a point no level defines",
             [ROOM + "Checkpoint 48,80 point=9 index=3\n", other, trio], 17, "level point 9"),
            ("a checkpoint index twice",
             [ROOM + "Checkpoint 48,80 point=1 index=3\n", other + "Checkpoint 48,80 point=2 index=3\n", trio], 17,
             "checkpoint index 3 is used twice"),
            ("more than 1024 records on a planet", [many, other + filler(381), trio + filler(382)], 1,
             "remembers 1024 per planet"),
        ]
        for name, texts, line, reason in cases:
            with self.subTest(name):
                self.refused(lambda: self.game(*texts), line, reason)

    def test_more_than_384_records(self):
        text = ROOM + filler(383)
        self.refused(lambda: self.level(text), 16 + 383, "a level holds at most 384")


class Census(unittest.TestCase):
    """What census.txt says of a level, and which levels the census test names."""

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.tables = make_tables()

    def levels(self, *texts):
        out = {}
        for i, text in enumerate(texts):
            path = Path(self.dir.name) / f"l{i}.level"
            path.write_text(text)
            lv = parse_level(path, self.tables)
            checks.check_level(lv, self.tables)
            out[lv.id] = lv
        return out

    # ROOM with 24 more entities: 2 creatures, 3 shards, a shard box, a checkpoint, a character and filler.
    FULL = ROOM + ("Ensis 40,80\nMossbat 64,40\n" + "Shard 40,40\n" * 3 + "ShardBox 80,64 box=5\n"
                   "Checkpoint 64,80 point=1 index=3\nAstronomer 72,80\n" + filler(16))

    def test_the_row_counts_every_class_and_kind(self):
        lv = self.levels(self.FULL.replace("size 8 8", "size 8 8\nfloor creatures=2 shards=3\nsparse a cutscene"))[0]
        row = census.count(lv)
        self.assertEqual((row.entities, row.creatures, row.shards, row.pickups, row.checkpoints, row.npcs),
                         (26, 2, 3, 1, 1, 1))
        self.assertEqual((row.kinds["Trigger"], row.kinds["Door"]), (16, 1))
        self.assertEqual((lv.floor, lv.sparse), ({"creatures": 2, "shards": 3}, "a cutscene"))
        text = census.text({0: lv})
        self.assertIn("0\tTestRoom\t3\t1\t26\t2\t3\t1\t1\t1\tAstronomer:1 Checkpoint:1 Door:1 Ensis:1 Mossbat:1 "
                      "PlayerStart:1 Shard:3 ShardBox:1 Trigger:16\tsparse(a cutscene) floor(creatures=2 shards=3)",
                      text)
        self.assertIn("total\tentities=26\tcreatures=2\tshards=3\tpickups=1\tcheckpoints=1\tnpcs=1\n", text)

    def test_a_level_below_its_floor_or_thin_without_a_reason_is_named(self):
        duo = ROOM.replace("level 0 TestRoom", "level 1 TestDuo").replace(
            "point 0 0,0 keep\npoint 1 48,80 right", "point 2 48,80 right").replace(
            "PlayerStart 32,82", "PlayerStart 32,82\nPlayerStart 48,82")
        cases = [
            ("full and above its floors", [self.FULL.replace("size 8 8", "size 8 8\nfloor creatures=2 entities=26")], []),
            ("under its creature floor", [self.FULL.replace("size 8 8", "size 8 8\nfloor creatures=3 shards=3")],
             ["TestRoom (level 0) holds 2 creatures, below its floor of 3"]),
            ("one entity short of the floor a floor line sets",
             [self.FULL.replace("size 8 8", "size 8 8\nfloor entities=27 pickups=2")],
             ["TestRoom (level 0) holds 26 entities, below its floor of 27",
              "TestRoom (level 0) holds 1 pickups, below its floor of 2"]),
            ("thin one-player level", [ROOM + filler(22)],
             ["TestRoom (level 0) holds 24 entities, under 25, and has no 'sparse' line"]),
            ("thin but sparse", [ROOM.replace("size 8 8", "size 8 8\nsparse the ending plays here")], []),
            ("a sparse level still keeps its floor",
             [ROOM.replace("size 8 8", "size 8 8\nsparse a boss room\nfloor shards=1")],
             ["TestRoom (level 0) holds 0 shards, below its floor of 1"]),
            ("thin two-player level", [self.FULL, duo], []),
        ]
        for name, texts, expected in cases:
            with self.subTest(name):
                self.assertEqual(census.shortfalls(self.levels(*texts)), expected)

    def test_the_classes_name_kinds_the_game_has(self):
        names = set(self.tables.kinds_by_name)
        for cls, kinds in census.CLASSES:
            with self.subTest(cls):
                self.assertEqual(sorted(kinds - names), [])


class Procedures(unittest.TestCase):
    """The entity procedures levels_data.cpp defines itself."""

    DOORS = ROOM.replace('Door 96,80 dest="1"', 'Door 96,80 dest="1"\n'
                                                 'Door 64,80 dest="1 when lockOpen()"\n'
                                                 'Door 48,80 dest="0"\n'
                                                 'Door 80,80 dest="1" flag="!gone()"\n'
                                                 'Interactable 40,72 width=16 height=16 interact="talk when awake()"\n'
                                                 'BulletTrigger 40,40 width=8 height=8 script=shot')

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.tables = make_tables()

    def level(self, text):
        path = Path(self.dir.name) / "room.level"
        path.write_text(text)
        return parse_level(path, self.tables)

    def emitted(self, lv, calls, starters=(), generated=()):
        procs = emit.Procedures(calls, starters, generated)
        for i, e in enumerate(lv.entities):
            procs.add(lv, i, e)
        return procs

    def test_a_level_outside_the_procedures_module_defines_plain_destinations_only(self):
        lv = self.level(self.DOORS)
        procs = self.emitted(lv, ())
        self.assertEqual(sorted(procs.names), [(0, 1)])  # the door that always leads to point 1
        self.assertEqual(procs.bodies, ["void TestRoom_Door_Fn2(bool*, std::uint32_t* destination) "
                                        "{ *destination = 1; }"])
        self.assertEqual(procs.externs, [])
        self.assertEqual(procs.icons, {})

    def test_a_game_level_names_the_procedures_modules_procedures_and_icons(self):
        lv = self.level(self.DOORS + 'PickupItem 40,24 pickup=40\nPickupItem 56,24 pickup=3 icon="friend:7"\n')
        procs = self.emitted(lv, (), generated=(0,))
        self.assertEqual(procs.bodies, [])
        self.assertEqual(procs.names[(0, 1)], "reinterpret_cast<EntityProc>(&::levelprocs::TestRoom_Door_Fn2)")
        self.assertEqual(procs.names[(0, 5)],
                         "reinterpret_cast<EntityProc>(&::levelprocs::TestRoom_Interactable_Fn6)")
        self.assertNotIn((0, 6), procs.names)  # a script that is no starter: not the module's
        self.assertIn("namespace levelprocs { void TestRoom_Door_Fn3(bool*, std::uint32_t*); }", procs.externs)
        self.assertIn("namespace levelprocs { drune::lib::lcoro::CoroProc TestRoom_Interactable_Fn6(); }",
                      procs.externs)
        icons = dict(procs.icons[0])
        self.assertEqual(icons[1], "::levelprocs::getDoorMapIcon")
        self.assertEqual(icons[7], "::levelprocs::getOrangeMapIcon")  # pickup kinds 38..67 are oranges
        self.assertEqual(icons[8], "::levelprocs::TestRoom_PickupItem_MapIconFn9")
        recs = [r for r in emit.procedures({0: lv}) if r["role"] == "dest"]
        self.assertEqual([r.get("defined", False) for r in recs], [False] * 4)

    def test_a_fixture_level_calls_the_linking_modules_procedures(self):
        lv = self.level(self.DOORS)
        procs = self.emitted(lv, (0,))
        self.assertEqual(len(procs.names), 6)  # every entity but the player start
        body = "\n".join(procs.bodies)
        self.assertIn("*destination = ::lockOpen() ? 1 : 0;", body)
        self.assertIn("*ok = !::gone(); *destination = 1;", body)
        self.assertIn("return ::awake() ? &::talk : nullptr;", body)
        self.assertEqual(procs.names[(0, 6)], "reinterpret_cast<EntityProc>(&::shot)")
        self.assertEqual(sorted(procs.externs), ["bool awake();", "bool gone();", "bool lockOpen();",
                                                 "void shot();", "void talk(drune::lib::lcoro::Coro&);"])

    def test_the_levels_that_open_the_mine_are_read_from_the_scenes_table(self):
        with tempfile.TemporaryDirectory() as d:
            table = Path(d) / "levels.txt"
            table.write_text("level 3 Shaft\n  late mining-quota\n\nlevel 4 Hall\n  late mall-counting\n\n"
                             "level 5 Yard\n  song audio::bgmYard\n")
            self.assertEqual(levelgen.mine_levels(table), {3})
            table.write_text("level 3 Shaft\n  late\n")
            with self.assertRaises(SourceError):
                levelgen.mine_levels(table)
        self.assertEqual(levelgen.mine_levels(None), set())

    def test_a_script_names_its_starter_and_a_name_the_table_lacks_stops_the_build(self):
        with tempfile.TemporaryDirectory() as d:
            table = Path(d) / "starters.txt"
            table.write_text("module scripts.test\nShot\nlunarReset in place\n")
            starters = levelgen.starter_names(table)
        self.assertEqual(starters["runLunarReset"], "runlunarReset")
        for spelling in ("runShot", "Shot"):
            with self.subTest(spelling):
                lv = self.level(self.DOORS.replace("script=shot", f"script={spelling}"))
                procs = self.emitted(lv, (), starters)
                self.assertEqual(procs.names[(0, 6)], "reinterpret_cast<EntityProc>(&::starters::runShot)")
                self.assertIn("namespace starters { void runShot(); }", procs.externs)
                rec = [r for r in emit.procedures({0: lv}, starters) if r["role"] == "script"]
                self.assertEqual([r.get("defined", False) for r in rec], [True])
        lv = self.level(self.DOORS)  # script=shot
        with self.assertRaises(SourceError) as ctx:
            self.emitted(lv, (), starters)
        self.assertIn("script=shot: neither a script nor a procedure", ctx.exception.reason)
        self.assertNotIn((0, 6), self.emitted(lv, ()).names)  # no table: left to the level procedures

    def test_a_fixture_level_refuses_what_is_not_a_call(self):
        cases = [
            ('dest="1 when outpostStage > 11"', "are calls of its module's procedures"),
            ('dest="choose 1 1 by ability"', "'LP', 'LP when f()'"),
        ]
        for text, reason in cases:
            with self.subTest(text):
                lv = self.level(ROOM.replace('dest="1"', text))
                with self.assertRaises(SourceError) as ctx:
                    self.emitted(lv, (0,))
                self.assertEqual(ctx.exception.line, 16)
                self.assertIn(reason, ctx.exception.reason)

    def test_a_fixture_takes_the_place_of_a_game_level_only(self):
        fixtures = Path(self.dir.name) / "fixtures"
        fixtures.mkdir()
        (fixtures / "x.level").write_text(ROOM.replace("level 0 TestRoom", "level 99 TestRoom"))
        with self.assertRaises(SourceError) as ctx:
            build.load(CONTENT, ROOT / "content" / "gfx" / "families", draw=False, replace=fixtures)
        self.assertIn("takes the place of one of the game's levels", ctx.exception.reason)


if __name__ == "__main__":
    unittest.main()


class AnimatedSets(unittest.TestCase):
    """What moves with a level's animated sets, and what it costs in tiles."""

    def picture(self, anims, art_row, decos):
        from gfxtool import families as fam_reader
        from levelkit import compose, palette
        from levelkit.art import Art
        text = ROOM.replace("size 8 8", f"size 16 8\nanim {anims}")
        rows = ["#" * 16] + ["#" + "." * 14 + "#"] * 5 + ["#" * 16] * 2
        art = [art_row if r == 2 else "." * 16 for r in range(8)]
        text = text.replace(text[text.index("cells"):text.index("end") + 4],
                            "cells\n" + "\n".join(rows) + "\nend\nart\n" + "\n".join(art) + "\nend\n")
        text += "".join(f"deco {d}\n" for d in decos)
        with tempfile.TemporaryDirectory() as tmp:
            path = Path(tmp) / "room.level"
            path.write_text(text)
            lv = parse_level(path, make_tables())
        pal = palette.build(fam_reader.read_families(ROOT / "content" / "gfx" / "families")["outpost"])
        pic = compose.picture(lv, compose.Composer(compose.Tileset("outpost", pal), Art(pal)))
        return lv, {s.name: s for s in pic.anims}, pic

    def test_a_picture_drawn_twice_takes_its_tiles_once(self):
        _, once, _ = self.picture("dancefloor", "." * 16, ["dancefloor 1 6"])
        lv, sets, pic = self.picture("dancefloor", "." * 16, ["dancefloor 1 6", "dancefloor 9 6"])
        dance = sets["dancefloor"]
        self.assertEqual(len(dance.frames), 13)
        self.assertEqual(dance.count, once["dancefloor"].count)
        self.assertEqual(pic.anim_tiles, dance.count)
        W = lv.width * 2
        left = [pic.map[ty * W + tx] for ty in (12, 13) for tx in range(2, 10)]
        right = [pic.map[ty * W + tx] for ty in (12, 13) for tx in range(18, 26)]
        self.assertEqual(left, right)
        self.assertTrue(all(0 < (w & 0xFFFF) <= pic.anim_tiles for w in left))

    def test_lamps_and_screens_move_with_their_sets_and_stay_still_without(self):
        _, sets, _ = self.picture("lamps screens", ".l.....l........", ["console 10 2"])
        self.assertGreater(sets["lamps"].count, 0)
        self.assertGreater(sets["screens"].count, 0)
        self.assertEqual(len(sets["screens"].frames), 3)
        _, sets, pic = self.picture("water", ".l.....l........", ["console 10 2"])
        self.assertEqual(pic.anim_tiles, 0)
