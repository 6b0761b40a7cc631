"""The level scenes' generator: what a module holds, and the refusals."""
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.environ["WENDLE_SOURCE_DIR"], "tools", "levelscenes", "levelscenes.py")


def all_levels(extra=""):
    return "".join(f"level {i} Level_{i}\n  planet {i % 20}\n" for i in range(67)) + extra


class LevelScenesTool(unittest.TestCase):
    def run_tool(self, table, ids=None):
        with tempfile.TemporaryDirectory() as d:
            path, out = os.path.join(d, "levels.txt"), os.path.join(d, "out")
            with open(path, "w") as f:
                f.write(table)
            args = [sys.executable, TOOL, "--table", path, "--out", out]
            if ids is not None:
                args += ["--no-index", "--ids", ",".join(map(str, ids))]
            r = subprocess.run(args, capture_output=True, text=True)
            files = {}
            if r.returncode == 0:
                for name in os.listdir(out):
                    with open(os.path.join(out, name)) as f:
                        files[name] = f.read()
            return r.returncode, r.stderr, files

    def test_a_module_opens_its_systems_in_the_fixed_order(self):
        code, err, files = self.run_tool(
            "level 3 Some_Level\n  systems WR(1)A\n  late mining-quota\n  visual outpost\n"
            "  song 7\n  show rts 2\n  hide rts 0\n", ids=[3])
        self.assertEqual(code, 0, err)
        text = files["level_03.cpp"]
        order = ["openAltarSys()", "openShardrockSys(1)", "openDavoInnardSys()", "openSpawnerSys(3)",
                 "openLunarMineSys(3)", "resetCamera()", "populate()", "setSongChooser(chooseSong)",
                 "openVis_outpost_sys()", "fullUpdate()", "setReturnToShipMode(2)", "openDefaultTransition()"]
        at = [text.index(s) for s in order]
        self.assertEqual(at, sorted(at))
        self.assertNotIn("openElevatorSys", text)
        self.assertIn("WENDLE_SCENE(Some_Level)", text)
        self.assertNotIn("scenes_by_level_id.cpp", files)

    def test_the_game_table_gets_its_index_by_level_id(self):
        code, err, files = self.run_tool(all_levels())
        self.assertEqual(code, 0, err)
        self.assertEqual(len(files), 69)
        self.assertIn("    &Level_66,  // 66\n", files["scenes_by_level_id.cpp"])
        # Planet 19 holds levels 19, 39 and 59; every planet has levels here.
        planets = files["level_planets.cpp"]
        self.assertIn("    6,  // 66 Level_66\n", planets)
        self.assertIn("constexpr uint32_t kPlanet19[] = {19, 39, 59};", planets)

    def test_a_planet_without_levels_has_an_empty_list(self):
        table = "".join(f"level {i} Level_{i}\n  planet {3 if i % 2 else 5}\n" for i in range(67))
        code, err, files = self.run_tool(table)
        self.assertEqual(code, 0, err)
        planets = files["level_planets.cpp"]
        self.assertIn("    {},  // 4\n", planets)
        self.assertIn("    kPlanet3,  // 3\n", planets)
        self.assertNotIn("kPlanet4[]", planets)

    def test_refusals_name_the_line_and_reason(self):
        cases = [
            (all_levels("level 3 Again\n"), "level 3 is already given"),
            ("level 67 Far\n", "outside 0..66"),
            (all_levels().replace("level 5 Level_5\n  planet 5\n", ""), "levels without a block: 5"),
            (all_levels().replace("level 6 Level_6\n", "level 6 LEVEL_5\n"), "normalises like"),
            (all_levels("  colour blue\n"), "unknown parameter 'colour'"),
            (all_levels("  systems AZ\n"), "'Z' is not an optional system letter"),
            (all_levels("  systems AA\n"), "system 'A' is given twice"),
            (all_levels("  late party\n"), "unknown late system 'party'"),
            (all_levels("  conveyor 3\n"), "conveyor mode 3 is not 0, 1 or 2"),
            (all_levels("  two-player yes\n"), "'two-player' takes nothing after it"),
            ("  conveyor 1\n", "before the first 'level' line"),
            ("level x Name\n", "a block starts with"),
            ("level 1 " + "N" * 48 + "\n", "longer than 47"),
            (all_levels().replace("  planet 6\n", "  planet 20\n", 1), "planet 20 is not one of 0..19"),
            (all_levels().replace("level 7 Level_7\n  planet 7\n", "level 7 Level_7\n"), "level 7 has no planet"),
        ]
        for table, reason in cases:
            with self.subTest(reason=reason):
                code, err, _ = self.run_tool(table)
                self.assertEqual(code, 1)
                self.assertIn(reason, err)


class GameTable(unittest.TestCase):
    """The level scenes' table and the level descriptions' table name the
    same scene and planet for every level id."""

    def test_scene_names_and_planets_agree_with_the_level_descriptions(self):
        source = os.environ["WENDLE_SOURCE_DIR"]
        sys.path.insert(0, os.path.dirname(TOOL))
        import levelscenes
        scenes = levelscenes.parse(os.path.join(source, "content", "scenes", "levels.txt"))
        described = {}
        with open(os.path.join(source, "content", "levels", "levels.txt")) as f:
            for line in f:
                words = line.split()
                if words and not words[0].startswith("#"):
                    described[int(words[0])] = (words[1], int(words[2]), words[3] == "2")
        self.assertEqual(sorted(scenes), list(range(67)))
        self.assertEqual(sorted(described), list(range(67)))
        for lid, lv in scenes.items():
            with self.subTest(level=lid):
                self.assertEqual((lv.name, int(lv.single["planet"][0]), "two-player" in lv.flags), described[lid])


if __name__ == "__main__":
    unittest.main()
