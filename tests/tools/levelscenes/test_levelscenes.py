"""The level scenes' generator: what a module holds, and the refusals."""
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.environ["WENDLE_SOURCE_DIR"], "tools", "levelscenes", "levelscenes.py")


def all_levels(extra=""):
    return "".join(f"level {i} Level_{i}\n" for i in range(67)) + extra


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
        self.assertEqual(len(files), 68)
        self.assertIn("    &Level_66,  // 66\n", files["scenes_by_level_id.cpp"])

    def test_refusals_name_the_line_and_reason(self):
        cases = [
            (all_levels("level 3 Again\n"), "level 3 is already given"),
            ("level 67 Far\n", "outside 0..66"),
            (all_levels().replace("level 5 Level_5\n", ""), "levels without a block: 5"),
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
        ]
        for table, reason in cases:
            with self.subTest(reason=reason):
                code, err, _ = self.run_tool(table)
                self.assertEqual(code, 1)
                self.assertIn(reason, err)


if __name__ == "__main__":
    unittest.main()
