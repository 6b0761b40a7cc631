"""The script starters' generator: scripts, procedures in place and the refusals."""
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.environ["WENDLE_SOURCE_DIR"], "tools", "starters", "starters.py")


class StartersTool(unittest.TestCase):
    def run_tool(self, table, headers=None):
        with tempfile.TemporaryDirectory() as d:
            for path, text in (headers or {}).items():
                full = os.path.join(d, path)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, "w") as f:
                    f.write(text)
            tpath, out = os.path.join(d, "starters.txt"), os.path.join(d, "out")
            with open(tpath, "w") as f:
                f.write(table)
            r = subprocess.run([sys.executable, TOOL, "--table", tpath, "--out", out, "--source-dir", d],
                               capture_output=True, text=True)
            h = cpp = None
            if r.returncode == 0:
                with open(os.path.join(out, "scriptstarters.h")) as f:
                    h = f.read()
                with open(os.path.join(out, "scriptstarters.cpp")) as f:
                    cpp = f.read()
            return r.returncode, r.stderr, h, cpp

    def test_scripts_are_started_on_the_coroutine(self):
        code, err, h, cpp = self.run_tool(
            "module actors.door\nEnterPassage = actors/door.h actors::door::EnterPassage\n"
            "module scripts.talk\nTalkToAlby = talk.h talk::TalkToAlby\n",
            {"actors/door.h": "namespace actors::door { void EnterPassage(Coro& script); }\n",
             "talk.h": "namespace talk { void TalkToAlby(Coro&); }\n"})
        self.assertEqual(code, 0, err)
        for name in ("EnterPassage", "TalkToAlby"):
            self.assertIn(f"void run{name}();", h)
        self.assertIn("kStarterCount = 2;", h)
        self.assertIn('#include "actors/door.h"', cpp)
        self.assertIn("void runEnterPassage() { systems::cutscene::startScript(::actors::door::EnterPassage); }", cpp)
        self.assertIn("void TalkToAlby(Coro& coro) { ::talk::TalkToAlby(coro); }", cpp)  # handed over as a script
        # Each starter carries its module and the procedures it starts.
        self.assertIn('{"runEnterPassage", runEnterPassage, "actors.door", ::actors::door::EnterPassage, scripts::EnterPassage},', cpp)
        self.assertIn('{"runTalkToAlby", runTalkToAlby, "scripts.talk", ::talk::TalkToAlby, scripts::TalkToAlby},', cpp)
        # In table order.
        self.assertLess(cpp.index('"runEnterPassage"'), cpp.index('"runTalkToAlby"'))

    def test_procedures_in_place_are_called_by_their_starters(self):
        code, err, h, cpp = self.run_tool(
            "module scripts.camerascripts\nCamN1 in place = scripts/cam.h scripts::cam::CamN1\n",
            {"scripts/cam.h": "namespace scripts::cam { void CamN1(); }\n"})
        self.assertEqual(code, 0, err)
        self.assertIn("void runCamN1() { ::scripts::cam::CamN1(); }", cpp)
        self.assertNotIn("startScript(::scripts::cam::CamN1)", cpp)
        self.assertIn("void CamN1(Coro&) { ::scripts::cam::CamN1(); }", cpp)  # handed over as a script
        code, err, _, _ = self.run_tool("module a\nX in place = h.h\n")
        self.assertIn("expected '<Script> [in place] = <header>", err)

    def test_refusals(self):
        cases = [
            ("Orphan\n", "1", "comes before any 'module' line"),
            ("module a\nX = h.h ns::Y\nX = h.h ns::Y\n", "3", "also given on line 2"),
            ("module a\nTalkToAlby\n", "2", "script TalkToAlby names no procedure"),
            ("module a\nyaomoTriggerL in place\n", "2", "script yaomoTriggerL names no procedure"),
            ("module a\nmodule a\n", "2", "module a is given twice"),
            ("module A.b\n", "1", "expected 'module <dotted.name>'"),
            ("module a\n9lives\n", "2", "is not a script name"),
            ("module a\nX = only/header.h\n", "2", "expected '<Script> [in place] = <header>"),
            ("module a\nX = missing.h ns::X\n", "2", "header missing.h does not exist"),
            ("module a\nX = h.h ns::X\n", "2", "h.h declares no procedure X"),
        ]
        for table, line, reason in cases:
            with self.subTest(reason=reason):
                code, err, _, _ = self.run_tool(table, {"h.h": "void Y(Coro&);\n"})
                self.assertEqual(code, 1)
                self.assertIn(f"starters.txt:{line}: error:", err)
                self.assertIn(reason, err)


if __name__ == "__main__":
    unittest.main()
