"""The build's module and scene lists: order, and the refusals."""
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.environ["WENDLE_SOURCE_DIR"], "tools", "registry", "registry.py")


class Registry(unittest.TestCase):
    def run_tool(self, sources):
        with tempfile.TemporaryDirectory() as d:
            paths = []
            for i, text in enumerate(sources):
                p = os.path.join(d, f"m{i}.cpp")
                with open(p, "w") as f:
                    f.write(text)
                paths.append(p)
            lst = os.path.join(d, "list.txt")
            with open(lst, "w") as f:
                f.write("\n".join(paths) + "\n")
            mods, scenes = os.path.join(d, "modules.cpp"), os.path.join(d, "scenes.cpp")
            r = subprocess.run([sys.executable, TOOL, "--modules", mods, "--scenes", scenes, "--sources", lst],
                               capture_output=True, text=True)
            out = (open(mods).read(), open(scenes).read()) if r.returncode == 0 else None
            return r.returncode, r.stderr, out

    def test_modules_run_by_order_key_then_id(self):
        code, _, (mods, _) = self.run_tool([
            "WENDLE_MODULE(900, level_b, moduleInit)\nWENDLE_MODULE(110, korri_irq, moduleInit)\n",
            "  WENDLE_MODULE(900, level_a, moduleInit)\n#define WENDLE_MODULE(order, id, init) x\n",
        ])
        self.assertEqual(code, 0)
        at = [mods.index(f'{{"{i}"') for i in ("korri_irq", "level_a", "level_b")]
        self.assertEqual(at, sorted(at))

    def test_refusals_name_the_file_and_line(self):
        cases = [
            (["WENDLE_MODULE(1, a, f)\n", "\nWENDLE_MODULE(2, a, g)\n"], "module 'a' is already declared"),
            (["WENDLE_SCENE(Bolly_Zone)\n", "WENDLE_SCENE(BollyZone)\n"], "normalises to 'bollyzone'"),
            (["WENDLE_MODULE_STATE(b, state)\n"], "no WENDLE_MODULE with that id"),
            (["WENDLE_MODULE(1, a,\n  f)\n"], "cannot read this declaration"),
        ]
        for sources, reason in cases:
            with self.subTest(reason=reason):
                code, err, _ = self.run_tool(sources)
                self.assertNotEqual(code, 0)
                self.assertIn(reason, err)
                self.assertRegex(err, r"m\d\.cpp:\d+:")


if __name__ == "__main__":
    unittest.main()
