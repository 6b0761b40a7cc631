"""The sound-effect synthesiser and the song-table builder: they refuse bad
input with the file, line and reason, and render what a recipe says."""
import io
import os
import tempfile
import unittest
from contextlib import redirect_stderr

import songtable
import synth

SOURCE = os.environ["WENDLE_SOURCE_DIR"]
RECIPES = os.path.join(SOURCE, "content", "sfx", "effects.txt")
SONGS = os.path.join(SOURCE, "content", "music", "songs.txt")
FILES = os.path.join(SOURCE, "content", "music", "files.txt")
HEADER = os.path.join(SOURCE, "drune", "audio", "music.h")


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read().splitlines()


class Temp(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.dir.cleanup()

    def write(self, name, lines):
        path = os.path.join(self.dir.name, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        return path

    def refusal(self, main, argv):
        err = io.StringIO()
        with redirect_stderr(err):
            self.assertEqual(main(argv), 1)
        return err.getvalue()


class SynthRefuses(Temp):
    def test_bad_recipes_name_file_line_and_reason(self):
        good = read(RECIPES)
        first = next(i for i, l in enumerate(good) if l.startswith("0 "))
        cases = [
            ("unknown wave", "0 a wave=buzz len=0.1", "wave: 'buzz' is not one of"),
            ("unknown key", "0 a len=0.1 colour=red", "unknown setting 'colour'"),
            ("no length", "0 a wave=sine", "no len= or frames="),
            ("bad number", "0 a len=short", "len: 'short' is not a number"),
            ("out of range", "0 a len=0.1 ch=3", "ch: 3 is outside 1..2"),
            ("loop outside", "0 a frames=100 loop=100", "loop=100 is not inside"),
            ("not key=value", "0 a len=0.1 loud", "'loud' is not key=value"),
        ]
        for name, line, reason in cases:
            with self.subTest(name):
                lines = list(good)
                lines[first] = line
                path = self.write("fx.txt", lines)
                message = self.refusal(synth.main, ["synth", path, "--check"])
                self.assertIn(f"{path}:{first + 1}: ", message)
                self.assertIn(reason, message)

    def test_duplicate_and_missing_effects(self):
        good = read(RECIPES)
        first = next(i for i, l in enumerate(good) if l.startswith("1 "))
        lines = list(good)
        lines[first] = "0 again len=0.1"
        path = self.write("fx.txt", lines)
        message = self.refusal(synth.main, ["synth", path, "--check"])
        self.assertIn("effect 0 already has a recipe", message)
        del lines[first]
        path = self.write("fx.txt", lines)
        message = self.refusal(synth.main, ["synth", path, "--check"])
        self.assertIn("no recipe for effect(s) 1", message)


class SynthRenders(unittest.TestCase):
    def recipe(self, **settings):
        r = synth.Recipe(0, "test", "here")
        for key, value in settings.items():
            synth.set_key(r, "here", key, value)
        return r

    def test_tone_has_its_pitch_length_and_peak(self):
        r = self.recipe(len="0.1", f="441", wave="square", env="0,1", gain="0.5")
        out = synth.render(r)
        self.assertEqual(len(out), 4410)
        crossings = sum((out[i] > 0) != (out[i - 1] > 0) for i in range(1, len(out) - 200))
        self.assertAlmostEqual(crossings / ((len(out) - 200) / 44100), 882, delta=15)
        self.assertAlmostEqual(max(abs(v) for v in out), 0.5, places=6)
        self.assertEqual(out[-1], 0.0)

    def test_stereo_interleaves_two_sides_that_differ(self):
        out = synth.render(self.recipe(len="0.05", ch="2", wave="saw", f="300"))
        self.assertEqual(len(out), 2 * 2205)
        self.assertNotEqual(out[0::2], out[1::2])

    def test_loop_holds_a_whole_number_of_cycles(self):
        r = self.recipe(frames="4000", loop="1000", wave="sine", f="100>437", env="flat")
        out = synth.render(r)
        self.assertEqual(len(out), 4000)
        # the loop's end runs on smoothly into its start
        self.assertLess(abs(out[-1] + (out[-1] - out[-2]) - out[1000]), 0.05)


class SongTableRefuses(Temp):
    def test_bad_song_lists(self):
        songs = read(SONGS)
        row = next(i for i, l in enumerate(songs) if l.startswith("8 "))
        cases = [
            ("unknown file", "8 bgmRumblyHub | NoSuch.xm 39 loop 256 | rumblyjungle_hub_HQ.ogg loop 192",
             "'NoSuch.xm' is not in the music-file list"),
            ("bad loop word", "8 bgmRumblyHub | RumblyJungle.xm 39 forever 256 | rumblyjungle_hub_HQ.ogg loop 192",
             "expected 'loop' or 'once', got 'forever'"),
            ("out of order", "9 bgmRumblyHub | RumblyJungle.xm 39 loop 256 | rumblyjungle_hub_HQ.ogg loop 192",
             "song number 9 out of order (expected 8)"),
            ("loud", "8 bgmRumblyHub | RumblyJungle.xm 39 loop 300 | rumblyjungle_hub_HQ.ogg loop 192",
             "volume '300' is not 0..256"),
            ("renamed", "8 bgmRumblyHubb | RumblyJungle.xm 39 loop 256 | rumblyjungle_hub_HQ.ogg loop 192",
             "song 8 is 'bgmRumblyHub' here but 'bgmRumblyHubb' in the song list"),
        ]
        for name, line, reason in cases:
            with self.subTest(name):
                lines = list(songs)
                lines[row] = line
                path = self.write("songs.txt", lines)
                out = os.path.join(self.dir.name, "table.cpp")
                message = self.refusal(songtable.main, ["songtable", path, FILES, HEADER, out])
                self.assertIn(reason, message)
                if name != "renamed":
                    self.assertIn(f"{path}:{row + 1}: ", message)
                self.assertFalse(os.path.exists(out))


if __name__ == "__main__":
    unittest.main()
