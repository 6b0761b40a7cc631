"""The spawn kind table's generator: the kinds' tables and the refusals."""
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.environ["WENDLE_SOURCE_DIR"], "tools", "spawnkinds", "spawnkinds.py")
KINDS = 229


def full_table(rows):
    """Every kind as 'none' except those given (kind -> row text after the number)."""
    lines = []
    for k in range(KINDS):
        lines.append(f"{k} {rows.get(k, 'none')}")
    return "\n".join(lines) + "\n" + rows.get("extra", "")


class SpawnKindsTool(unittest.TestCase):
    def run_tool(self, table, headers=None, source=None, level_kinds=None):
        with tempfile.TemporaryDirectory() as d:
            for path, text in (headers or {}).items():
                full = os.path.join(d, path)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, "w") as f:
                    f.write(text)
            tpath, out = os.path.join(d, "kinds.txt"), os.path.join(d, "out.cpp")
            with open(tpath, "w") as f:
                f.write(table)
            src = source or d
            args = [sys.executable, TOOL, "--table", tpath, "--out", out, "--source-dir", src]
            if level_kinds is not None:
                lpath = os.path.join(d, "level_kinds.txt")
                with open(lpath, "w") as f:
                    f.write(level_kinds)
                args += ["--level-kinds", lpath]
            r = subprocess.run(args, capture_output=True, text=True)
            cpp = None
            if r.returncode == 0:
                with open(out) as f:
                    cpp = f.read()
            return r.returncode, r.stderr, cpp

    def test_the_kinds_fill_the_table(self):
        code, err, cpp = self.run_tool(
            full_table({3: "Lantern actors/example/lantern.h actors::example",
                        14: "AltarExit actors/example/lantern.h actors::example",
                        "extra": "14 MAltarExit two-player actors/example/lantern.h actors::example\n"}),
            {"actors/example/lantern.h": "extern const ActorImpl LanternImpl;\nextern const ActorImpl AltarExitImpl;\n"
                                         "extern const ActorImpl MAltarExitImpl;\n"})
        self.assertEqual(code, 0, err)
        self.assertNotIn("constexpr ActorImpl", cpp)
        self.assertIn('#include "actors/example/lantern.h"', cpp)
        self.assertIn("&::actors::example::LanternImpl,  // 3", cpp)
        self.assertIn("&::actors::example::AltarExitImpl,  // 14", cpp.split("twoPlayerKindImpls")[0])
        self.assertIn("&::actors::example::MAltarExitImpl,  // 14", cpp.split("twoPlayerKindImpls")[1])
        self.assertIn("nullptr,  // 2", cpp)

    def test_refusals_name_the_row_and_reason(self):
        cases = [
            ("0 none\n", "kinds without a row: 1, 2"),
            (full_table({}) + "229 Ship\n", "kind 229 is outside 0..228"),
            (full_table({}) + "5 none\n", "kind 5 is already given"),
            (full_table({1: "Ship actors/ship.h actors::ship", 2: "Ship actors/ship.h actors::ship"}),
             "Ship is already the kind of row"),
            (full_table({1: "ship"}), "'ship' is not a kind name"),
            (full_table({1: "Ship actors/ship.h"}), "Ship gives its header and its namespace, both"),
            (full_table({1: "Ship"}), "Ship gives its header and its namespace, both"),
            (full_table({1: "Ship actors/none.h actors::ship"}), "header actors/none.h does not exist"),
            (full_table({1: "Ship actors/example/lantern.h actors::example"}), "does not declare"),
            (full_table({11: "altar two-player"}), "takes nothing after it"),
            ("x Ship\n", "starts with its kind number"),
        ]
        headers = {"actors/example/lantern.h": "extern const ActorImpl LanternImpl;\n"}
        for table, reason in cases:
            with self.subTest(reason=reason):
                code, err, _ = self.run_tool(table, headers)
                self.assertEqual(code, 1)
                self.assertIn(reason, err)
                if "outside" in reason or "already given" in reason:
                    self.assertRegex(err, r"kinds\.txt:\d+:")

    def test_the_level_kinds_agree_with_the_table(self):
        table = full_table({1: "Ship actors/ship.h actors::ship", 3: "Lantern actors/example/lantern.h actors::example",
                            11: "altar", 221: "mp-altar",
                            "extra": "3 MLantern two-player actors/example/lantern.h actors::example\n"})
        headers = {"actors/ship.h": "extern const ActorImpl ShipImpl;\n",
                   "actors/example/lantern.h": "extern const ActorImpl LanternImpl;\nextern const ActorImpl MLanternImpl;\n"}
        agreeing = ("# kinds\nkind 0 PlayerStart box 14 27 -7 -13\n  faceLeft 0\nkind 1 Ship box 64 32 -24 -8\n"
                    "kind 3 Lantern\nkind 11 GunAltar\nkind 221 MAltar\n")
        code, err, _ = self.run_tool(table, headers, level_kinds=agreeing)
        self.assertEqual(code, 0, err)
        cases = [
            (agreeing.replace("kind 3 Lantern\n", ""), "kind 3 Lantern has no row in", r"/kinds\.txt:4:"),
            (agreeing.replace("kind 3 Lantern", "kind 3 Lamp"), "kind 3 is Lamp there but Lantern", r"level_kinds\.txt:5:"),
            (agreeing + "kind 5 Stray\n", "kind 5 Stray makes nothing", r"level_kinds\.txt:8:"),
            (agreeing + "kind 229 Extra\n", "kind 229 Extra has no row in the spawn kind table", r"level_kinds\.txt:8:"),
        ]
        for level_kinds, reason, where in cases:
            with self.subTest(reason=reason):
                code, err, _ = self.run_tool(table, headers, level_kinds=level_kinds)
                self.assertEqual(code, 1)
                self.assertIn(reason, err)
                self.assertRegex(err, where)

    def test_the_game_table_is_complete_and_agrees_with_the_levels(self):
        source = os.environ["WENDLE_SOURCE_DIR"]
        with open(os.path.join(source, "systems", "spawnkinds.txt")) as f, \
                open(os.path.join(source, "content", "levels", "kinds.txt")) as k:
            code, err, _ = self.run_tool(f.read(), source=source, level_kinds=k.read())
        self.assertEqual(code, 0, err)


if __name__ == "__main__":
    unittest.main()
