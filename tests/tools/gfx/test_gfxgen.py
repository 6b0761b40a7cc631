"""The graphics generator refuses bad input with the file, the line and the reason."""
import os
import shutil
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(os.environ.get("WENDLE_SOURCE_DIR", Path(__file__).resolve().parents[3]))
sys.path.insert(0, str(ROOT / "tools" / "gfx"))

from gfxtool import build, emit, formats, scenery  # noqa: E402
from gfxtool.errors import SourceError  # noqa: E402
from gfxtool.scenery.canvas import Picture  # noqa: E402

FAMILY = "family test\nplanets 1\nramp ground #101010 #404040\nramp sky #202040 #8080c0\nramp accent #400000 #c00000\n"


def _two_bank_picture(mixed):
    """A 32x32-tile picture of 32 colours: a red square in bank 0 at the top
    left, a blue one in bank 1 at tile (2, 0); with mixed, a blue pixel
    strays into the red tile."""
    def recipe(fams):
        pic = Picture(32, 32, 32, (0, 0, 0))
        red, = pic.set_bank(0, [(255, 0, 0)])
        blue, = pic.set_bank(1, [(0, 0, 255)])
        v = pic.view()
        v.rect(0, 0, 8, 8, red)
        v.rect(16, 0, 8, 8, blue)
        if mixed:
            v.put(7, 7, blue)
        return pic
    return recipe


def _floor_picture(tiles, colours=16):
    """An 8-bit picture of one bank: colour 1 on the top left tile, colour 2
    on the tile to its right, colour 0 elsewhere (no pixel is clear)."""
    def recipe(fams):
        class Pic:
            bpp = 8
            w = h = tiles * 8

            def palette(self):
                return [(8 * i, 0, 0) for i in range(colours)]

            def resolve(self):
                px = bytearray(self.w * self.h)
                for y in range(8):
                    for x in range(16):
                        px[y * self.w + x] = 1 if x < 8 else 2
                return bytes(px)
        return Pic()
    return recipe


scenery.RECIPES["test_floor"] = _floor_picture(16)
scenery.RECIPES["test_two_banks"] = _two_bank_picture(False)
scenery.RECIPES["test_mixed_banks"] = _two_bank_picture(True)

PALETTE = "palette 7\n0 . #ff00ff\n1 K #000000\n2 W #ffffff\n"
SPRITE_8x8 = "\n".join(["graphic 3", "size 8x8", "bpp 4", "palette p", "frames 2",
                        "frame 0", *["KKKKKKKK"] * 8, "frame 1", *["WWWWWWWW"] * 8]) + "\n"
MANIFEST = ("gfx 3 art source=sprites/a.gfx -- test\n"
            "gfx 5 placeholder size=32x16 frames=3 palette=7 -- stand-in\n"
            "anim 2 art -- walk\nanim 4 placeholder -- idle\n"
            "bg 1 placeholder tiles=32x20 regions=8,8,31,23 -- panel\n")
ANIMS = "anim 2 loop 0:3 1:3\n"


class Content:
    """A small content folder; files may be replaced before loading."""

    def __init__(self, test, **files):
        self.dir = tempfile.TemporaryDirectory()
        test.addCleanup(self.dir.cleanup)
        self.path = Path(self.dir.name)
        base = {"manifest.txt": MANIFEST, "palettes/p.pal": PALETTE, "sprites/a.gfx": SPRITE_8x8,
                "anims.txt": ANIMS}
        base.update(files)
        for name, text in base.items():
            (self.path / name).parent.mkdir(parents=True, exist_ok=True)
            (self.path / name).write_text(text)

    def load(self):
        return build.load(self.path)


class Refusals(unittest.TestCase):
    def refuse(self, files, file_name, line, reason):
        c = Content(self, **files)
        with self.assertRaises(SourceError) as caught:
            c.load()
        e = caught.exception
        self.assertEqual(Path(e.path).name, file_name)
        self.assertEqual(e.line, line)
        self.assertEqual(e.reason, reason)

    def test_bad_inputs(self):
        sprite = SPRITE_8x8.splitlines()
        cases = [
            ("size without a size code",
             {"sprites/a.gfx": SPRITE_8x8.replace("size 8x8", "size 8x24")},
             "a.gfx", 2, "8x24 is not a sprite size (no size code has it)"),
            ("more colours than the depth holds",
             {"palettes/p.pal": PALETTE + "".join(f"{i} {chr(97 + i)} #101010\n" for i in range(3, 17))},
             "a.gfx", 4, "palette 'p' has 17 colours, more than 4 bits per pixel hold"),
            ("a missing frame",
             {"sprites/a.gfx": "\n".join(sprite[:14]) + "\n"},
             "a.gfx", "end", "frame 1 is missing (2 frames declared)"),
            ("frames out of order",
             {"sprites/a.gfx": SPRITE_8x8.replace("frame 1", "frame 2")},
             "a.gfx", 15, "frame 1 is missing (found frame 2)"),
            ("a short row",
             {"sprites/a.gfx": SPRITE_8x8.replace("KKKKKKKK\nframe 1", "KKKKKKK\nframe 1")},
             "a.gfx", 14, "frame 0 row 7 is 7 pixels wide, not 8"),
            ("a frame cut short",
             {"sprites/a.gfx": SPRITE_8x8.replace("KKKKKKKK\nframe 1", "frame 1", 1)},
             "a.gfx", 14, "frame 0 ends after 7 of 8 rows"),
            ("a pixel outside the legend",
             {"sprites/a.gfx": SPRITE_8x8.replace("KKKKKKKK", "KKKZKKKK", 1)},
             "a.gfx", 7, "'Z' at column 4 is not in the palette legend"),
            ("more frames than declared",
             {"sprites/a.gfx": SPRITE_8x8 + "frame 2\n" + "KKKKKKKK\n" * 8},
             "a.gfx", 24, "more frames than the 2 declared"),
            ("art without a source",
             {"manifest.txt": MANIFEST.replace(" source=sprites/a.gfx", "")},
             "manifest.txt", 1, "gfx 3 is marked art but names no source"),
            ("art whose source is missing",
             {"manifest.txt": MANIFEST.replace("a.gfx", "b.gfx")},
             "manifest.txt", 1, "gfx 3: source sprites/b.gfx does not exist"),
            ("an id listed twice",
             {"manifest.txt": MANIFEST + "gfx 5 placeholder -- again\n"},
             "manifest.txt", 6, "gfx 5 is listed twice (first on line 2)"),
            ("an animation beyond the table",
             {"manifest.txt": MANIFEST + "anim 1140 placeholder -- too far\n"},
             "manifest.txt", 6, "anim 1140 lies beyond the 1140 records of the animation table"),
            ("an id without its use",
             {"manifest.txt": MANIFEST + "gfx 9 placeholder\n"},
             "manifest.txt", 6, "gfx 9 does not say what uses it"),
            ("frames called flat in no list of frames",
             {"manifest.txt": MANIFEST.replace("source=sprites/a.gfx --", "source=sprites/a.gfx flat=1- -- flat: x;")},
             "manifest.txt", 1, "gfx 3: flat=1- is not a list of frames like 3 or 0,6-7"),
            ("frames called flat without why",
             {"manifest.txt": MANIFEST.replace("source=sprites/a.gfx --", "source=sprites/a.gfx flat=0,1 --")},
             "manifest.txt", 1, "gfx 3: flat=0,1 without 'flat: <why>' in its use"),
            ("a stand-in of no sprite size",
             {"manifest.txt": MANIFEST.replace("size=32x16", "size=24x16")},
             "manifest.txt", 2, "gfx 5: 24x16 is not a sprite size (no size code has it)"),
            ("art animation without frames",
             {"anims.txt": "# none\n"},
             "manifest.txt", 3, "anim 2 is marked art but anims.txt has no frames for it"),
            ("frames for a placeholder animation",
             {"anims.txt": ANIMS + "anim 4 once 0:1\n"},
             "anims.txt", 2, "anim 4 has frames but the manifest marks it placeholder"),
            ("overlapping text regions",
             {"manifest.txt": MANIFEST.replace("regions=8,8,31,23", "regions=8,8,31,23;24,16,40,30")},
             "manifest.txt", 5, "text regions 0 and 1 share the cell (3, 2)"),
            ("a picture that cannot be laid out in screen blocks",
             {"manifest.txt": MANIFEST.replace("tiles=32x20", "tiles=48x20")},
             "manifest.txt", 5, "bg 1: 48x20 tiles cannot be laid out in 32x32 screen blocks"),
            ("palette data overlapping other palette data",
             {"manifest.txt": MANIFEST + "paldata 100 placeholder colours=16 -- a\npaldata 120 placeholder -- b\n"},
             "manifest.txt", 7, "paldata 120 overlaps the 16 colours at 100"),
            ("palette data both placing and copying a palette id",
             {"manifest.txt": MANIFEST + "paldata 100 placeholder colours=2 palette=7 copy=7 -- a\n"},
             "manifest.txt", 6, "paldata 100: give palette or copy, not both"),
            ("palette data copying an id that has no colours",
             {"manifest.txt": MANIFEST + "paldata 100 placeholder colours=2 copy=9 -- a\n"},
             "manifest.txt", 6, "paldata 100: palette id 9 to copy has no colours"),
            ("palette data from a picture that is not drawn",
             {"manifest.txt": MANIFEST + "paldata 100 placeholder colours=2 bgbank=1:0 -- a\n"},
             "manifest.txt", 6, "paldata 100: picture 1 is not drawn"),
            ("palette data from a picture's bank and a palette id",
             {"manifest.txt": MANIFEST + "paldata 100 placeholder colours=2 palette=7 bgbank=1:0 -- a\n"},
             "manifest.txt", 6, "paldata 100: bgbank is <picture>:<bank>, without palette or copy"),
            ("palette data lightened past white",
             {"manifest.txt": MANIFEST + "bg 2 art tiles=16x16 bank=4 colours=16 affine=1 drawn=test_floor -- f\n"
                                         "paldata 100 placeholder colours=2 bgbank=2:0 lighten=33 -- a\n"},
             "manifest.txt", 7, "paldata 100: lighten is 0..32, not '33'"),
            ("an affine picture that is not square",
             {"manifest.txt": MANIFEST + "bg 2 art tiles=32x16 bank=4 affine=1 drawn=test_floor -- floor\n"},
             "manifest.txt", 6, "bg 2: recipe test_floor draws 16x16 tiles, the manifest says 32x16"),
            ("an affine picture of more tiles than a byte map reaches",
             {"manifest.txt": MANIFEST + "bg 2 art tiles=16x16 bank=4 affine=1 first=254 drawn=test_floor -- floor\n"},
             "manifest.txt", 6, "bg 2: 3 tiles from tile 254 pass tile index 255"),
            ("art palette data naming no colours",
             {"manifest.txt": MANIFEST + "paldata 100 art colours=2 -- a\n"},
             "manifest.txt", 6, "paldata 100 is marked art but names no palette, copy or bgbank"),
            ("art palette data naming a palette id without a palette",
             {"manifest.txt": MANIFEST + "paldata 100 art colours=2 palette=9 -- a\n"},
             "manifest.txt", 6, "paldata 100 is marked art but palette id 9 has no palette file or drawn graphic"),
            ("palette data at an odd offset",
             {"manifest.txt": MANIFEST + "paldata 101 placeholder -- a\n"},
             "manifest.txt", 6, "paldata 101: colours start at even byte offsets"),
            ("a pinned palette smaller than its art",
             {"manifest.txt": MANIFEST + "paldata 64 placeholder colours=2 palette=7 -- a\n"},
             "p.pal", 1, "palette id 7 is pinned to 2 colours of the palette data, not 3"),
            ("graphics placed over each other",
             {"manifest.txt": MANIFEST.replace("frames=3 palette=7", "frames=3 palette=7 offset=16")
              .replace("source=sprites/a.gfx", "source=sprites/a.gfx offset=0")},
             "manifest.txt", 2, "gfx 5 at byte 16 overlaps gfx 3 at byte 0"),
            ("a drawn picture without its recipe",
             {"manifest.txt": MANIFEST + "bg 2 art tiles=32x32 colours=32 drawn=nothing -- sky\n"},
             "manifest.txt", 6, "bg 2: no scenery recipe 'nothing'"),
            ("a drawn tile taking colours from two banks",
             {"manifest.txt": MANIFEST + "bg 2 art tiles=32x32 colours=32 drawn=test_mixed_banks -- sky\n"},
             "manifest.txt", 6, "bg 2: recipe test_mixed_banks: tile (0, 0) mixes colours of several banks: "
                                "[(0, 0, 255), (255, 0, 0)]"),
            ("a drawn picture of another size",
             {"manifest.txt": MANIFEST + "bg 2 art tiles=64x32 colours=32 drawn=test_two_banks -- sky\n"},
             "manifest.txt", 6, "bg 2: recipe test_two_banks draws 32x32 tiles, the manifest says 64x32"),
            ("a drawn picture of another colour count",
             {"manifest.txt": MANIFEST + "bg 2 art tiles=32x32 colours=16 drawn=test_two_banks -- sky\n"},
             "manifest.txt", 6, "bg 2: recipe test_two_banks has 32 colours, the manifest says 16"),
            ("a ramp from light to dark",
             {"families/test.family": FAMILY.replace("#101010 #404040", "#404040 #101010")},
             "test.family", 3, "ramp ground must go from dark to light"),
            ("a ramp holding a colour twice",
             {"families/test.family": FAMILY.replace("#101010 #404040", "#101010 #121212")},
             "test.family", 3, "ramp ground holds a colour twice (as 15-bit colours)"),
            ("a family without a sky",
             {"families/test.family": FAMILY.replace("ramp sky", "ramp far")},
             "test.family", 1, "family test has no 'sky' ramp"),
            ("a family in a file of another name",
             {"families/other.family": FAMILY},
             "other.family", 1, "family test must live in test.family"),
            ("a name without its kind's prefix",
             {"manifest.txt": MANIFEST.replace("gfx 5 placeholder", "gfx 5 placeholder name=animBox")},
             "manifest.txt", 2, "gfx 5: name 'animBox' must be 'gfx' and a capitalised identifier, like gfxLantern"),
            ("a name that is no identifier",
             {"manifest.txt": MANIFEST.replace("anim 4 placeholder", "anim 4 placeholder name=animIdle-2")},
             "manifest.txt", 4, "anim 4: name 'animIdle-2' must be 'anim' and a capitalised identifier, "
                                "like animLantern"),
            ("one name for two graphics",
             {"manifest.txt": MANIFEST.replace("gfx 3 art", "gfx 3 art name=gfxBox")
              .replace("gfx 5 placeholder", "gfx 5 placeholder name=gfxBox")},
             "manifest.txt", 2, "gfx 5: name gfxBox is already gfx 3's"),
            ("one name for two pictures",
             {"manifest.txt": MANIFEST.replace("bg 1 placeholder", "bg 1 placeholder name=bgPanel")
              + "bg 2 placeholder name=bgPanel -- again\n"},
             "manifest.txt", 6, "bg 2: name bgPanel is already bg 1's"),
            ("a palette named twice",
             {"palettes/p.pal": PALETTE.replace("palette 7\n", "palette 7\nname palA\nname palB\n")},
             "p.pal", 3, "'name' is given twice"),
            ("a palette name without its prefix",
             {"palettes/p.pal": PALETTE.replace("palette 7\n", "palette 7\nname Box\n")},
             "p.pal", 2, "palette 7: name 'Box' must be 'pal' and a capitalised identifier, like palLantern"),
            ("a palette id given twice",
             {"palettes/q.pal": PALETTE},
             "q.pal", 1, "palette id 7 is also given by " + "{p}"),
        ]
        for what, files, file_name, line, reason in cases:
            with self.subTest(what):
                if "{p}" in reason:
                    c = Content(self, **files)
                    with self.assertRaises(SourceError) as caught:
                        c.load()
                    self.assertTrue(caught.exception.reason.startswith("palette id 7 is also given by"))
                    continue
                self.refuse(files, file_name, line, reason)


class GoodInput(unittest.TestCase):
    def test_drawn_tiles_take_the_bank_holding_their_colours(self):
        c = Content(self, **{"manifest.txt": MANIFEST + "bg 2 art tiles=32x32 first=0 bank=8 colours=32 "
                                                        "drawn=test_two_banks -- sky\n"})
        b = c.load().bgs[2]
        # A blank tile first (its tiles start at 0), then one full tile that
        # the red square shows in bank 8 and the blue one in bank 9.
        self.assertEqual(b.raw_tiles, bytes(32) + bytes([0x11]) * 32)
        self.assertEqual(b.raw_map[0], 1 | 8 << 12)
        self.assertEqual(b.raw_map[1], 0 | 8 << 12)
        self.assertEqual(b.raw_map[2], 1 | 9 << 12)
        self.assertEqual(b.palette[1], formats.bgr555(255, 0, 0))
        self.assertEqual(b.palette[17], formats.bgr555(0, 0, 255))

    def test_a_sprite_picture_is_the_frame_enlarged_at_the_top_right(self):
        # Sprite a's frame 0 is colour 1 all over: three times as large it
        # covers the last three columns of tiles of the top three rows.
        c = Content(self, **{"manifest.txt": MANIFEST + "bg 2 art tiles=32x4 bank=14 sprite=sprites/a.gfx scale=3 "
                                                        "-- item\n"})
        b = c.load().bgs[2]
        self.assertEqual(b.raw_tiles, bytes(32) + bytes([0x11]) * 32)
        for y in range(4):
            for x in range(32):
                full = y < 3 and x >= 29
                self.assertEqual(b.raw_map[y * 32 + x], (1 if full else 0) | 14 << 12, (x, y))
        self.assertEqual(b.palette[1], formats.bgr555(0, 0, 0))

    def test_a_backed_sprite_picture_fills_the_clear_pixels_of_the_tiles_it_touches(self):
        # One dark pixel, twice as large, at the top right: only tile (30, 0)
        # is touched; its clear pixels take colour 2, which the frame leaves
        # unused, and the picture's palette holds the backing there.
        sprite = "\n".join(["graphic 3", "size 8x8", "bpp 4", "palette p", "frames 1", "frame 0",
                             "K.......", *["........"] * 7]) + "\n"
        c = Content(self, **{"sprites/b.gfx": sprite,
                             "manifest.txt": MANIFEST + "bg 2 art tiles=32x2 bank=14 sprite=sprites/b.gfx scale=2 "
                                                        "backing=#102030 -- item\n"})
        b = c.load().bgs[2]
        touched = bytes([0x11, 0x22, 0x22, 0x22]) * 2 + bytes([0x22]) * 24
        self.assertEqual(b.raw_tiles, bytes(32) + touched)
        self.assertEqual([i for i, cell in enumerate(b.raw_map) if cell & 0x3FF], [30])
        self.assertEqual(b.palette[2], formats.bgr555(0x10, 0x20, 0x30))
        self.assertEqual(b.palette[1], formats.bgr555(0, 0, 0))

    def test_a_backing_needs_a_colour_and_a_free_palette_entry(self):
        full = "palette 8\n0 . #ff00ff\n" + "".join(f"{i} {'ABCDEFGHIJKLMNO'[i - 1]} #0000{i:02x}\n" for i in range(1, 16))
        sprite = "\n".join(["graphic 3", "size 16x8", "bpp 4", "palette q", "frames 1", "frame 0",
                             "ABCDEFGHIJKLMNO.", *["................"] * 7]) + "\n"
        for attrs, reason in [("sprite=sprites/a.gfx backing=navy", "bg 2: backing 'navy' must be #rrggbb"),
                              ("sprite=sprites/c.gfx backing=#000000",
                               "bg 2: the sprite uses all 15 colours, none is left for the backing")]:
            with self.subTest(attrs):
                c = Content(self, **{"palettes/q.pal": full, "sprites/c.gfx": sprite,
                                     "manifest.txt": MANIFEST + f"bg 2 art tiles=32x4 scale=1 {attrs} -- item\n"})
                with self.assertRaises(SourceError) as caught:
                    c.load()
                self.assertEqual(caught.exception.reason, reason)

    def test_a_sprite_picture_must_hold_the_enlarged_frame(self):
        for attrs, reason in [("tiles=32x2 sprite=sprites/a.gfx scale=3",
                               "bg 2: the sprite enlarged is 24x24 pixels, larger than 256x16"),
                              ("tiles=32x4 sprite=sprites/none.gfx scale=3", "bg 2: sprite sprites/none.gfx does not exist"),
                              ("tiles=32x4 sprite=sprites/a.gfx scale=9", "bg 2: scale 9 is outside 1..8")]:
            with self.subTest(attrs):
                c = Content(self, **{"manifest.txt": MANIFEST + f"bg 2 art {attrs} -- item\n"})
                with self.assertRaises(SourceError) as caught:
                    c.load()
                self.assertEqual(caught.exception.reason, reason)
                self.assertEqual(caught.exception.line, 6)

    def test_small_content_builds(self):
        t = Content(self).load()
        g3, g5 = t.gfx[3], t.gfx[5]
        self.assertEqual((g3.frame_count, g3.frame_words, g3.size_code, g3.colour_count), (2, 8, 0, 3))
        # 4-bit pixels: left pixel in the low nibble; colour 1 everywhere in frame 0.
        self.assertEqual(t.image[g3.image_offset:g3.image_offset + 4], bytes([0x11] * 4))
        self.assertEqual(t.image[g3.image_offset + 32:g3.image_offset + 36], bytes([0x22] * 4))
        self.assertEqual((g5.width, g5.height, g5.frame_count, g5.size_code, g5.palette_id), (32, 16, 3, 6, 7))
        self.assertEqual(g5.palette_offset, g3.palette_offset)      # one palette id, one set of colours
        self.assertEqual(t.palettes[g3.palette_offset // 2 + 2], 0x7FFF)  # white as BGR555
        self.assertEqual(t.anims[2].entries, [(0, 3), (1, 3)])
        self.assertTrue(t.anims[2].loop)
        self.assertEqual(len(t.anims), 1140)

    def test_a_palette_file_colours_the_stand_ins_of_its_id(self):
        t = Content(self, **{"manifest.txt": MANIFEST + "gfx 6 placeholder size=8x16 frames=2 palette=9 colours=3 -- drip\n",
                             "palettes/acid.pal": "palette 9\n0 . #ff00ff\n1 g #00ff00\n2 G #80ff80\n"}).load()
        g6 = t.gfx[6]
        self.assertEqual((g6.palette_id, g6.colour_count), (9, 3))
        self.assertEqual(t.palettes[g6.palette_offset // 2 + 1], formats.bgr555(0, 255, 0))
        self.assertEqual(t.palettes[g6.palette_offset // 2 + 2], formats.bgr555(128, 255, 128))

    def test_palette_only_graphics_take_the_colours_of_their_palette_id(self):
        # Palette files may sit in folders; a graphic without frames names one.
        t = Content(self, **{"manifest.txt": MANIFEST + "gfx 8 art size=8x8 frames=0 palette=9 -- a palette\n",
                             "palettes/more/green.pal": "palette 9\n0 . #ff00ff\n1 g #00ff00\n"}).load()
        g8 = t.gfx[8]
        self.assertEqual((g8.frame_count, g8.palette_id), (0, 9))
        self.assertEqual(t.palettes[g8.palette_offset // 2 + 1], formats.bgr555(0, 255, 0))
        with self.assertRaises(SourceError) as caught:
            Content(self, **{"manifest.txt": MANIFEST + "gfx 8 art size=8x8 frames=0 palette=11 -- none\n"}).load()
        self.assertEqual((caught.exception.line, caught.exception.reason),
                         (6, "gfx 8: no palette file gives palette id 11"))

    def test_named_ids_are_written_as_constants(self):
        c = Content(self, **{"manifest.txt": MANIFEST.replace("gfx 3 art", "gfx 3 art name=gfxBox")
                             .replace("anim 2 art", "anim 2 art name=animWalk")
                             .replace("bg 1 placeholder", "bg 1 placeholder name=bgPanel"),
                             "palettes/p.pal": PALETTE.replace("palette 7\n", "palette 7\nname palBox\n")})
        t = c.load()
        out = Path(c.dir.name) / "out"
        emit.write_all(t, out)
        header = (out / "korri" / "graphics" / "gfxnames.h").read_text()
        for line in ("inline constexpr std::uint16_t gfxBox = 3;  // test",
                     "inline constexpr std::uint16_t animWalk = 2;  // walk",
                     "inline constexpr std::uint16_t palBox = 7;  // palettes/p.pal"):
            self.assertIn(line, header)
        self.assertNotIn("Panel", header)     # pictures have their own header
        self.assertIn("inline constexpr std::uint16_t bgPanel = 1;",
                      (out / "korri" / "backgrounds" / "bgnames.h").read_text())

    def test_pinned_palette_data_sits_at_its_offset(self):
        t = Content(self, **{"manifest.txt": MANIFEST + "paldata 200 placeholder colours=3 palette=7 -- a\n"
                                                        "paldata 40 placeholder colours=4 -- b\n"}).load()
        self.assertEqual(t.gfx[3].palette_offset, 200)
        self.assertEqual(t.gfx[5].palette_offset, 200)       # the stand-in naming palette 7 too
        self.assertEqual(t.gfx[5].colour_count, 3)           # no more colours than the pinned block
        self.assertEqual(t.palettes[100 + 2], 0x7FFF)        # white, colour 2 of palette 7
        self.assertGreaterEqual(len(t.palettes), 103)

    def test_copied_palette_data_repeats_an_id_placed_elsewhere(self):
        t = Content(self, **{"manifest.txt": MANIFEST + "paldata 200 art colours=3 palette=7 -- a\n"
                                                        "paldata 40 art colours=2 copy=7 -- b\n"}).load()
        self.assertEqual(t.gfx[3].palette_offset, 200)       # the id stays where it is placed
        self.assertEqual(t.palettes[20:22], t.palettes[100:102])
        self.assertEqual(t.palettes[21], 0)                  # black, colour 1 of palette 7
        self.assertEqual(t.palettes[102], 0x7FFF)

    def test_palette_data_repeats_a_drawn_pictures_colours_plain_or_lightened(self):
        t = Content(self, **{"manifest.txt": MANIFEST + "bg 2 art tiles=16x16 bank=4 colours=16 affine=1 "
                                                        "drawn=test_floor -- floor\n"
                                                        "paldata 40 placeholder colours=3 bgbank=2:0 -- a\n"
                                                        "paldata 60 placeholder colours=3 bgbank=2:0 lighten=16 -- b\n"
                                                        "paldata 80 placeholder colours=1 bgbank=2:0 lighten=32 -- c\n"
                                                        }).load()
        # The picture's colours are (8i, 0, 0): red 0, 1, 2 of 31.
        self.assertEqual(t.palettes[20:23], [0, 1, 2])
        # Half way to white: each channel v + (31 - v) * 16 // 32.
        self.assertEqual(t.palettes[30:33], [15 | 15 << 5 | 15 << 10, 16 | 15 << 5 | 15 << 10,
                                             16 | 15 << 5 | 15 << 10])
        self.assertEqual(t.palettes[40], 0x7FFF)

    def test_affine_pictures_take_a_byte_a_cell_and_their_bank_in_the_pixels(self):
        b = Content(self, **{"manifest.txt": MANIFEST + "bg 2 art tiles=16x16 bank=4 colours=16 affine=1 "
                                                        "drawn=test_floor -- floor\n"}).load().bgs[2]
        self.assertEqual(b.kind, 2)
        # No blank tile first: tile 0 is the top left (colour 1), tile 1 its
        # neighbour (colour 2), tile 2 the rest (colour 0), each pixel + 64.
        self.assertEqual(b.raw_tiles, bytes([65] * 64 + [66] * 64 + [64] * 64))
        self.assertEqual(len(b.map), 16 * 16)                # one byte a cell, rows in order
        self.assertEqual(list(b.map[:3]), [0, 1, 2])
        self.assertEqual(b.map[16], 2)
        self.assertEqual(b.palette_bank, 4)

    def test_placed_graphics_sit_at_their_offsets(self):
        t = Content(self, **{"manifest.txt": MANIFEST.replace("frames=3 palette=7", "frames=3 palette=7 offset=64")
                             .replace("source=sprites/a.gfx", "source=sprites/a.gfx offset=0")}).load()
        self.assertEqual((t.gfx[3].image_offset, t.gfx[5].image_offset), (0, 64))
        self.assertEqual(t.image[32:64], bytes([0x22] * 32))   # frame 1 of gfx 3 right after frame 0
        self.assertEqual(t.gfx[4].image_offset, 64 + 3 * 256)  # unlisted ids show the blank after them
        self.assertEqual(t.image[t.gfx[4].image_offset:t.gfx[4].image_offset + 32], bytes(32))

    def test_eight_bit_frames_take_a_byte_a_pixel_in_tile_reading_order(self):
        wide = "\n".join(["graphic 6", "size 16x8", "bpp 8", "palette p", "frames 1", "frame 0",
                          *["KKKKKKKKWWWWWWWW"] * 8]) + "\n"
        t = Content(self, **{"sprites/b.gfx": wide,
                             "manifest.txt": MANIFEST + "gfx 6 art source=sprites/b.gfx -- wide\n"}).load()
        g = t.gfx[6]
        self.assertEqual((g.bpp, g.frame_words, g.size_code), (8, 32, 4))
        frame = t.image[g.image_offset:g.image_offset + 128]
        self.assertEqual(frame, bytes([1] * 64 + [2] * 64))

    def test_run_length_streams_round_trip(self):
        for data in (b"", b"a", b"aaa", b"ab" * 200, bytes(range(256)) * 3, b"\0" * 1000 + b"xyz"):
            packed = formats.rl_compress(data)
            self.assertEqual(len(packed) % 4, 0)
            self.assertEqual(formats.rl_decompress(packed), data)


if __name__ == "__main__":
    unittest.main()


RIG = """rig 1
size 8x8
palette p
far KW
part body 2x2 anchor 0,0 top=1,0
KK
KK
part gun 3x1 anchor 0,0 muzzle=3,0 aim=3
WWW
part pack 1x1 anchor 0,0
W
pose a
  body  body @ 1,1
  pack  pack > body.top +0,-1 jet
  arm   gun > body.top +1,1 gun
pose b : a
  body  body @ 2,2 far
frame 0 a
frame 1 b nojet
frame 2 a nogun
"""
RIG_MANIFEST = MANIFEST + "gfx 1 art source=player/a.rig -- the rigged sheet\n"


class Rig(unittest.TestCase):
    """Sheets composed from parts and poses: frames, far colours, the parts
    each frame leaves out, and the gun point of every frame."""

    def load(self, rig=RIG):
        return Content(self, **{"manifest.txt": RIG_MANIFEST, "player/a.rig": rig}).load()

    def test_frames_and_gun_points_come_from_the_same_poses(self):
        t = self.load()
        sheet = t.sheets[1]
        frames = sheet.graphic.frames

        def at(f, x, y):
            return frames[f][y * 8 + x]
        K, W = 1, 2
        # Frame 0: the body at (1, 1), the pack on its top socket one up, the
        # gun hung on the same socket one across and one down.
        self.assertEqual([at(0, x, y) for x, y in ((1, 1), (2, 1), (1, 2), (2, 2))], [K] * 4)
        self.assertEqual(at(0, 2, 0), W)
        self.assertEqual([at(0, x, 2) for x in (3, 4, 5)], [W] * 3)
        self.assertEqual(sum(1 for v in frames[0] if v), 8)
        # Frame 1: the derived pose moves the body, drawn in its far colours;
        # no jet pack; the gun follows the body.
        self.assertEqual([at(1, x, y) for x, y in ((2, 2), (3, 3))], [W, W])
        self.assertEqual(at(1, 3, 1), 0)
        self.assertEqual([at(1, x, 3) for x in (4, 5, 6)], [W] * 3)
        # Frame 2: no gun.
        self.assertEqual(sum(1 for v in frames[2] if v), 5)
        self.assertEqual(sheet.gun_offsets, [(6, 2), (7, 3), (-1, -1)])
        self.assertEqual(sheet.gun_dirs, [3, 3, 0])
        self.assertEqual(t.gfx[1].frame_count, 3)
        # The player code's tables: one entry per frame, padded with "no gun".
        table = emit.player_tables(t)
        self.assertIn("{6, 2},{7, 3},{-1, -1},{-1, -1}", table)
        self.assertIn("3,3,0,0", table)

    def test_gun_points_put_the_shot_on_the_muzzle(self):
        # The head's shot offset of the gun's aim is taken off the muzzle; a
        # part's own shot offset wins over it.
        rig = RIG.replace("far KW\n", "far KW\nshot 3 2,-1\nshot 0 5,5\n")
        self.assertEqual(self.load(rig).sheets[1].gun_offsets, [(4, 3), (5, 4), (-1, -1)])
        own = rig.replace("muzzle=3,0 aim=3", "muzzle=3,0 aim=3 shot=1,1")
        self.assertEqual(self.load(own).sheets[1].gun_offsets, [(5, 1), (6, 2), (-1, -1)])

    def test_frames_turn_move_and_cut(self):
        # Frame 3 turns pose a a quarter clockwise; frame 4 moves it one down
        # and cuts rows 3 and below; both lose the gun point.
        t = self.load(RIG + "frame 3 a turn=90\nframe 4 a shift=0,1 clip=3\n")
        frames = t.sheets[1].graphic.frames
        turned = [[frames[3][y * 8 + x] for x in range(8)] for y in range(8)]
        plain = [[frames[0][y * 8 + x] for x in range(8)] for y in range(8)]
        self.assertEqual(turned, [[plain[7 - x][y] for x in range(8)] for y in range(8)])
        moved = [frames[4][y * 8:(y + 1) * 8] for y in range(8)]
        self.assertEqual(moved[1], frames[0][0:8])
        self.assertEqual(moved[2], frames[0][8:16])
        self.assertTrue(all(v == 0 for row in moved[3:] for v in row))
        self.assertEqual(t.sheets[1].gun_offsets[3:], [(-1, -1), (-1, -1)])
        for line, reason in (("frame 3 a turn=45", "turn must be 90, 180 or 270, not '45'"),
                             ("frame 3 a shift=0,7", "frame 3 (a): the shift moves a pixel outside the frame at 1,8")):
            with self.subTest(line):
                with self.assertRaises(SourceError) as caught:
                    self.load(RIG + line + "\n")
                self.assertEqual((caught.exception.line, caught.exception.reason), (21, reason))

    def test_a_split_of_the_whole_sheet_is_the_same_frames_stored_once(self):
        rig = RIG.replace("far KW\n", "far KW\nsplit 2 8x8 at 0,0\n")
        t = Content(self, **{"manifest.txt": RIG_MANIFEST + "gfx 2 art size=8x8 frames=3 source=player/a.rig -- again\n",
                             "player/a.rig": rig}).load()
        one, two = t.gfx[1], t.gfx[2]
        self.assertEqual(two.frame_count, 3)
        self.assertEqual(two.image_offset, one.image_offset)
        plain = Content(self, **{"manifest.txt": RIG_MANIFEST, "player/a.rig": RIG}).load()
        self.assertEqual(len(t.image), len(plain.image))

    def test_bad_rigs(self):
        cases = [
            ("a part reaching outside the frame", RIG.replace("body  body @ 1,1", "body  body @ 7,1"),
             13, "frame 0 (a): part body reaches outside the frame at 8,1"),
            ("a socket the part lacks", RIG.replace("body.top +0,-1", "body.neck +0,-1"),
             14, "part body has no socket 'neck'"),
            ("a slot that is not drawn", RIG.replace("pack > body.top", "pack > head.top"),
             14, "pose a (frame 0): no slot 'head' is drawn"),
            ("two muzzles in a frame", RIG.replace("pack  pack > body.top +0,-1 jet", "pack  gun > body.top +0,-1"),
             15, "frame 0 (a) draws two muzzles"),
            ("a muzzle without its direction", RIG.replace(" aim=3", ""),
             8, "part gun has a muzzle but no aim"),
            ("frames out of order", RIG.replace("frame 1 b", "frame 2 b"),
             19, "frame 1 is missing (found frame 2)"),
            ("an unknown pose", RIG.replace("frame 2 a nogun", "frame 2 c nogun"),
             20, "unknown pose 'c'"),
            ("a base given after the pose", RIG.replace("pose b : a", "pose b : z"),
             16, "pose b builds on 'z', which is not given before it"),
            ("a shot given twice", RIG.replace("far KW\n", "far KW\nshot 1 0,0\nshot 1 1,1\n"),
             6, "the shot of aim 1 is given twice"),
            ("a shot of no aim", RIG.replace("far KW\n", "far KW\nshot 5 0,0\n"),
             5, "aim 5 is outside 0..4"),
            ("a shot on a part without a muzzle", RIG.replace("part pack 1x1 anchor 0,0", "part pack 1x1 anchor 0,0 shot=1,1"),
             10, "part pack has a shot but no muzzle"),
            ("a row of the wrong width", RIG.replace("part gun 3x1 anchor 0,0 muzzle=3,0 aim=3\nWWW",
                                                      "part gun 3x1 anchor 0,0 muzzle=3,0 aim=3\nWW"),
             9, "part gun row 0 is 2 pixels wide, not 3"),
        ]
        for what, rig, line, reason in cases:
            with self.subTest(what):
                with self.assertRaises(SourceError) as caught:
                    self.load(rig)
                e = caught.exception
                self.assertEqual(Path(e.path).name, "a.rig")
                self.assertEqual((e.line, e.reason), (line, reason))


RESERVED = "# ids the code fixes\nSwitches\n    gfx 3 5-6\n    pal 7\nRobots\n    anim 2\n    pal 7\n"
# The small content with every drawn id for its owner.
OWNED = MANIFEST.replace("-- test", "-- Switches: the lever").replace("-- walk", "-- Robots: walk")


class ReservedIds(unittest.TestCase):
    """Art on an id reserved for one part of the game must be for that part."""

    def test_art_on_an_id_reserved_for_another_is_refused(self):
        owned = {"manifest.txt": OWNED, "palettes/p.pal": PALETTE.replace("palette 7\n", "palette 7\nuse Robots\n")}
        cases = [
            ("a drawn graphic for something else",
             {**owned, "manifest.txt": OWNED.replace("-- Switches: the lever", "-- Carnival: a balloon")},
             "manifest.txt", 1, "gfx 3 is reserved for Switches (reserved.txt); take a free id "
                                "(tools/gfx/reserved.py free gfx) or name the owner in the use note"),
            ("an animation whose use only mentions the owner in its text",
             {**owned, "manifest.txt": OWNED.replace("-- Robots: walk", "-- Carnival: walks like the Robots")},
             "manifest.txt", 3, "anim 2 is reserved for Robots (reserved.txt); take a free id "
                                "(tools/gfx/reserved.py free anim) or name the owner in the use note"),
            ("a palette that does not say whom it is for",
             {"manifest.txt": OWNED},
             "p.pal", 1, "palette id 7 is reserved for Switches; Robots (reserved.txt); take a free id "
                         "(tools/gfx/reserved.py free pal) or name the owner on a 'use' line"),
            ("a palette for something else",
             {"manifest.txt": OWNED, "palettes/p.pal": PALETTE.replace("palette 7\n", "palette 7\nuse Carnival\n")},
             "p.pal", 2, "palette id 7 is reserved for Switches; Robots (reserved.txt); take a free id "
                         "(tools/gfx/reserved.py free pal) or name the owner on a 'use' line"),
            ("a palette naming only part of an owner",
             {"manifest.txt": OWNED, "palettes/p.pal": PALETTE.replace("palette 7\n", "palette 7\nuse Robot\n")},
             "p.pal", 2, "palette id 7 is reserved for Switches; Robots (reserved.txt); take a free id "
                         "(tools/gfx/reserved.py free pal) or name the owner on a 'use' line"),
            ("a list with ids before its first owner",
             {**owned, "reserved.txt": "    gfx 3\n" + RESERVED},
             "reserved.txt", 1, "ids before the first owner line"),
            ("a list with a falling range",
             {**owned, "reserved.txt": RESERVED.replace("5-6", "6-5")},
             "reserved.txt", 3, "'6-5' is not an id or a rising range a-b"),
            ("a list of an unknown kind",
             {**owned, "reserved.txt": RESERVED.replace("gfx 3", "sprite 3")},
             "reserved.txt", 3, "expected '<gfx|pal|anim|bg> <id or a-b> ...'"),
        ]
        for what, files, file_name, line, reason in cases:
            with self.subTest(what):
                Refusals.refuse(self, {"reserved.txt": RESERVED, **files}, file_name, line, reason)

    def test_art_for_an_owner_and_stand_ins_are_taken(self):
        c = Content(self, **{
            "reserved.txt": RESERVED,
            # gfx 3 names its owner among its areas; the stand-in on reserved gfx 5
            # draws nothing, so its use note does not matter.
            "manifest.txt": MANIFEST.replace("-- test", "-- Crates; Switches: the lever")
                                    .replace("-- walk", "-- Robots: walk"),
            "palettes/p.pal": PALETTE.replace("palette 7\n", "palette 7\nuse Robots; Switches\n")})
        self.assertEqual(len(c.load().gfx[3].frames), 2)

    def test_an_owner_is_named_by_its_title_or_a_place_of_its_code(self):
        listed = "actors/robots/prisonbot, actors/zootel/ (Prison bot)\n    gfx 3 5-6\n    anim 2\n"
        cases = [("Prison bot", True), ("actors/robots/prisonbot", True), ("actors/zootel/", True),
                 ("actors/robots", False), ("Prison", False), ("actors/robots/prisonbot, actors/zootel/ (Prison bot)", True)]
        for area, taken in cases:
            with self.subTest(area):
                manifest = MANIFEST.replace("-- test", f"-- Crates; {area}: the bot").replace("-- walk", f"-- {area}: walk")
                c = Content(self, **{"reserved.txt": listed, "manifest.txt": manifest})
                if taken:
                    self.assertEqual(len(c.load().gfx[3].frames), 2)
                else:
                    with self.assertRaises(SourceError) as caught:
                        c.load()
                    self.assertIn("gfx 3 is reserved for actors/robots/prisonbot, actors/zootel/ (Prison bot)",
                                  caught.exception.reason)

    def test_every_owner_says_where_its_code_is(self):
        from gfxtool import reserved
        tree = Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, tree)
        for made in ("actors/robots/prisonbot.cpp", "actors/zootel/zoo_bawa.h", "scenes/cutscene_ie_planet.cpp"):
            (tree / made).parent.mkdir(parents=True, exist_ok=True)
            (tree / made).write_text("")
        good = ("# ids\nactors/robots/prisonbot, actors/zootel/ (Prison bot)\n    gfx 3\n"
                "scenes/cutscene_ie_* (Cutscenes)\n    bg 4\nactors/zootel/zoo_bawa (Zoo bawas)\n    anim 2\n")
        cases = [
            (good, None),
            (good.replace("actors/robots/prisonbot, actors/zootel/ (Prison bot)", "Prison bot"), (2, "'Prison bot' does not say where its code is")),
            (good.replace("actors/zootel/ (", "actors/zoo/ ("), (2, "actors/zoo/ is not in the tree")),
            (good.replace("zoo_bawa (", "zoo_bawas ("), (6, "actors/zootel/zoo_bawas is not in the tree")),
            (good.replace("cutscene_ie_*", "cutscene_fmv*"), (4, "scenes/cutscene_fmv* is not in the tree")),
        ]
        for text, refusal in cases:
            with self.subTest(refusal):
                (tree / "reserved.txt").write_text(text)
                if refusal is None:
                    reserved.check_places(tree / "reserved.txt", tree)
                    continue
                with self.assertRaises(SourceError) as caught:
                    reserved.check_places(tree / "reserved.txt", tree)
                self.assertEqual(caught.exception.line, refusal[0])
                self.assertIn(refusal[1], caught.exception.reason)
        # The game's list names places that are in its tree.
        reserved.check_places(ROOT / "content" / "gfx" / "reserved.txt", ROOT)

    def test_free_ids_skip_what_is_reserved_or_taken(self):
        from gfxtool import reserved, sources
        c = Content(self, **{"reserved.txt": RESERVED})
        taken = reserved.taken(sources.read_manifest(c.path / "manifest.txt"),
                               [sources.read_palette(c.path / "palettes" / "p.pal")])
        res = reserved.read(c.path / "reserved.txt")
        self.assertEqual(reserved.free("gfx", res, taken, 3), [1, 2, 4])
        self.assertEqual(reserved.free("anim", res, taken, 3), [1, 3, 5])
        self.assertEqual(reserved.free("pal", res, taken, 9, limit=9), [1, 2, 3, 4, 5, 6, 8])

    def test_the_table_is_the_list_by_id(self):
        from gfxtool import reserved
        text = reserved.table(reserved.read(Content(self, **{"reserved.txt": RESERVED}).path / "reserved.txt"))
        self.assertIn("| 3 | Switches |\n| 5-6 | Switches |", text)
        self.assertIn("| 7 | Switches; Robots |", text)
        self.assertIn("| 2 | Robots |", text)
        # The table kept beside the game's list is the one the list makes.
        game = ROOT / "content" / "gfx"
        self.assertEqual((game / "reserved.md").read_text(encoding="utf-8"),
                         reserved.table(reserved.read(game / "reserved.txt")),
                         "reserved.md is out of date: run tools/gfx/reserved.py table")
