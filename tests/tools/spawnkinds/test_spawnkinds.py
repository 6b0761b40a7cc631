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
    def run_tool(self, table, headers=None, source=None):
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
            r = subprocess.run([sys.executable, TOOL, "--table", tpath, "--out", out, "--source-dir", src],
                               capture_output=True, text=True)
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

    def test_the_game_table_is_complete(self):
        table = os.path.join(os.environ["WENDLE_SOURCE_DIR"], "systems", "spawnkinds.txt")
        with open(table) as f:
            code, err, _ = self.run_tool(f.read(), source=os.environ["WENDLE_SOURCE_DIR"])
        self.assertEqual(code, 0, err)


if __name__ == "__main__":
    unittest.main()
