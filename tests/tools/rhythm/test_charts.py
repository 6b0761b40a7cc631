"""The rhythm charts against their recordings and the chart tool: every
song's recording lasts longer than its end (the last entry + 2 s), and the
tool refuses a chart with a bad lane, pitch or mode, entries out of order or
a missing setting."""

import glob
import os
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..')
sys.path.insert(0, os.path.join(ROOT, 'tools', 'rhythm'))

import chartgen  # noqa: E402
import songbook  # noqa: E402

MUSIC = os.path.join(ROOT, 'content', 'music')
CHARTS = sorted(glob.glob(os.path.join(ROOT, 'content', 'rhythm', '*.chart')))
HEADER = "song 0\nmusic bgmRhythmMax\nspeed 2.0\nleadin 0\nstartmode 0\npitched no\nhitsounds yes\noffset 0\n"


def recording_of(song_name):
    with open(os.path.join(MUSIC, 'songs.txt'), encoding='utf-8') as f:
        for raw in f:
            line = raw.split('#', 1)[0].strip()
            if line and line.split('|')[0].split()[1] == song_name:
                return line.split('|')[2].split()[0].replace('.ogg', '')
    raise KeyError(song_name)


class Recordings(unittest.TestCase):
    def test_each_recording_outlasts_its_song(self):
        records = {r.name: r for m in songbook.load(sorted(glob.glob(os.path.join(MUSIC, '*.song'))))
                   for r in m.records}
        self.assertEqual(len(CHARTS), 4)
        for path in CHARTS:
            song, settings, entries = chartgen.parse(path)
            record = records[recording_of(settings['music'])]
            end = entries[-1][0] + 2.0
            with self.subTest(song=song):
                self.assertEqual(record.mode, 'play')
                self.assertGreater(record.seconds, end)


class ChartTool(unittest.TestCase):
    def refused(self, body):
        with tempfile.NamedTemporaryFile('w', suffix='.chart', delete=False) as f:
            f.write(body)
        try:
            with self.assertRaises(chartgen.ChartError):
                chartgen.parse(f.name)
        finally:
            os.unlink(f.name)

    def test_refuses_what_play_cannot_take(self):
        for what, body in [("lane 5", HEADER + "note 1.0 5\n"), ("pitch 36", HEADER + "note 1.0 2 pitch 36\n"),
                           ("mode 2", HEADER + "mode 1.0 2\n"), ("out of order", HEADER + "note 2.0 0\nnote 1.0 0\n"),
                           ("no speed", HEADER.replace("speed 2.0\n", "") + "note 1.0 0\n"),
                           ("unknown word", HEADER + "note 1.0 0 loud\n")]:
            with self.subTest(what):
                self.refused(body)


if __name__ == '__main__':
    unittest.main()
