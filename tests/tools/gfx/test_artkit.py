"""The art kit the authors draw with: what it writes is what the graphics
generator reads back, the outline and the shading ramp follow the art
direction, and a shared list's generated block is kept whole."""
import colorsys
import os
import sys
import tempfile
import unittest
from pathlib import Path
from unittest import mock

ROOT = Path(os.environ.get("WENDLE_SOURCE_DIR", Path(__file__).resolve().parents[3]))
sys.path.insert(0, str(ROOT / "tools" / "gfx"))

import artkit  # noqa: E402
from artkit import paths  # noqa: E402
from gfxtool import sources  # noqa: E402


class KitInTemp(unittest.TestCase):
    """Every test writes into a folder of its own, never into content/."""

    def setUp(self):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.dir = Path(tmp.name)
        for sub in ("sprites", "palettes", "backgrounds"):
            (self.dir / sub).mkdir()
        for name, value in (("SPRITES", "sprites"), ("PALETTES", "palettes"), ("BACKGROUNDS", "backgrounds")):
            patcher = mock.patch.object(paths, name, self.dir / value)
            patcher.start()
            self.addCleanup(patcher.stop)
        artkit.sheet.WRITTEN.clear()


class SheetsReadBack(KitInTemp):
    def test_a_written_sheet_is_read_back_pixel_for_pixel(self):
        artkit.write_palette("p", 7, "palP", "A test palette.", [(".", "#ff00ff"), ("K", "#101010"), ("m", "#8080c0")])

        def frame(k):
            g = artkit.Grid(8, 8)
            g.disc(4, 4, 1 + k, "m")
            g.outline("K")
            return g
        frames = artkit.strip(frame, 3, label=lambda k: f"size {k}")
        artkit.write_graphic("sheet", 3, "8x8", "p", frames, "Three discs.\nSecond comment line.")

        pal = sources.read_palette(self.dir / "palettes" / "p.pal")
        got = sources.read_graphic(self.dir / "sprites" / "sheet.gfx", {"p": pal})
        self.assertEqual((got.id, got.width, got.height, got.bpp, len(got.frames)), (3, 8, 8, 4, 3))
        for k, (_, g) in enumerate(frames):
            self.assertEqual(got.frames[k], [pal.legend[c] for row in g.rows() for c in row])
        text = (self.dir / "sprites" / "sheet.gfx").read_text()
        self.assertTrue(text.startswith("# Three discs.\n# Second comment line.\ngraphic 3\n"))
        self.assertIn("\nframe 2 size 2\n", text)

    def test_an_index_grid_is_written_through_its_palettes_legend(self):
        pal = artkit.Pal(9, "named.pal", "Named.", [("clear", ".", "#ff00ff"), ("ink", "K", "#000000"),
                                                   ("glow", "g", "#f0f080")], name="palNamed")
        pal.save()
        g = artkit.Grid(8, 8, clear=0)
        g.rect(2, 2, 4, 4, pal["glow"])
        g.outline(pal["ink"])
        artkit.write_graphic("named.gfx", 4, "8x8", pal, [("", g)], "Named colours.")
        read = sources.read_palette(self.dir / "palettes" / "named.pal")
        got = sources.read_graphic(self.dir / "sprites" / "named.gfx", {"named": read})
        self.assertEqual(got.frames[0], [v for row in g.px for v in row])
        self.assertEqual(read.id_name, "palNamed")

    def test_rewriting_a_palette_keeps_the_owner_its_file_names(self):
        colours = [(".", "#ff00ff"), ("K", "#101010")]
        for name in ("palOwned", None):
            with self.subTest(name=name):
                path = self.dir / "palettes" / "owned.pal"
                path.unlink(missing_ok=True)
                artkit.write_palette("owned", 41, name, "First.", colours)
                lines = path.read_text().splitlines()
                lines.insert(lines.index("palette 41") + (2 if name else 1), "use Daze stars effect")
                path.write_text("\n".join(lines) + "\n")
                artkit.write_palette("owned", 41, name, "Second.", colours + [("W", "#ffffff")])
                read = sources.read_palette(path)
                self.assertEqual((read.use, read.id_name, len(read.colours)), ("Daze stars effect", name or "", 3))
                self.assertTrue(path.read_text().startswith("# Second.\n"))

    def test_a_frame_of_another_size_is_refused(self):
        with self.assertRaisesRegex(ValueError, "frame 1 is not 8x8"):
            artkit.write_graphic("bad", 5, "8x8", "p", [("", artkit.Grid(8, 8)), ("", artkit.Grid(16, 8))], "Bad.")
        self.assertFalse((self.dir / "sprites" / "bad.gfx").exists())

    def test_contact_sheet_shows_frames_on_both_grounds(self):
        colours = {".": "#ff00ff", "K": "#102030"}
        frames = [("", ["K.", ".."]), ("", ["..", ".K"])]
        img = artkit.contact_sheet(frames, colours)
        cell = 2 * 2 + 3
        self.assertEqual(img.size, (2 * cell, 2 + 2))
        dark, pale = artkit.preview.BACKDROPS
        self.assertEqual(img.getpixel((1, 1)), (0x10, 0x20, 0x30))   # frame 0, on the dark ground
        self.assertEqual(img.getpixel((2, 1)), dark)
        self.assertEqual(img.getpixel((4, 1)), (0x10, 0x20, 0x30))   # the same pixel on the pale ground
        self.assertEqual(img.getpixel((5, 1)), pale)
        self.assertEqual(img.getpixel((cell + 2, 2)), (0x10, 0x20, 0x30))


class Drawing(unittest.TestCase):
    def test_outline_takes_the_four_neighbours_only(self):
        g = artkit.Grid(5, 5)
        g.put(2, 2, "m")
        g.outline("K")
        self.assertEqual(g.rows(), [".....", "..K..", ".KmK.", "..K..", "....."])

    def test_outline_over_some_colours_leaves_the_others_bare(self):
        g = artkit.Grid(5, 3)
        g.put(1, 1, "m")
        g.put(3, 1, "w")
        g.outline("K", over="m")
        self.assertEqual(g.rows(), [".K...", "KmKw.", ".K..."])

    def test_ramp_turns_shadows_cooler_and_lights_warmer(self):
        def hue_value(c):
            h, _, v = colorsys.rgb_to_hsv(*(int(c[i:i + 2], 16) / 255 for i in (1, 3, 5)))
            return h, v

        def towards(h, target):
            return abs(((target - h + 0.5) % 1.0) - 0.5)
        for mid in ("#c06040", "#50a050", "#8080a0"):
            outline, shadow, m, light = artkit.ramp(mid)
            self.assertEqual(m, mid)
            (ho, vo), (hs, vs), (hm, vm), (hl, vl) = map(hue_value, (outline, shadow, mid, light))
            self.assertLess(vo, vs, mid)
            self.assertLess(vs, vm, mid)
            self.assertGreater(vl, vm, mid)
            self.assertLess(towards(hs, 0.66), towards(hm, 0.66) + 1e-9, mid)   # towards blue
            self.assertLess(towards(hl, 0.14), towards(hm, 0.14) + 1e-9, mid)   # towards yellow


class SharedLists(unittest.TestCase):
    def test_replace_block_keeps_one_block_at_the_end(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = Path(tmp) / "anims.txt"
            path.write_text("anim 1 loop 0:5\n\n# ---- mine\nanim 2 loop 0:1\n# ---- mine end\nanim 3 once 0:2\n")
            lines = [artkit.anim_line(2, "loop", [(0, 4), (1, 4)])]
            artkit.replace_block(path, "# ---- mine", lines)
            once = path.read_text()
            artkit.replace_block(path, "# ---- mine", lines)
            self.assertEqual(path.read_text(), once)
            self.assertEqual(once, "anim 1 loop 0:5\n\nanim 3 once 0:2\n\n# ---- mine\nanim 2 loop 0:4 1:4\n"
                                   "# ---- mine end\n")


if __name__ == "__main__":
    unittest.main()
