"""The game's songs fit the music files: every song names a file the build
makes, starts at an order where one of the module's songs begins, and loops
or ends as the song table says."""

import glob
import os
import unittest

import songbook
from arrange import Song, fit_tempo

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'content', 'music')

ONCE = {37, 83, 115, 117} | set(range(89, 93)) | set(range(119, 164))
NO_RECORDING = {0, 114, 120, 121, 155}
UNNAMED_FILES = {'MamacudaFight_full.xm', 'Lumsey_Daytrip_Remix_HQ.ogg', 'mall_remix_B_HQ.ogg',
                 'subway2.ogg', 'wytchberg_hub2_HQ.ogg'}


def load_songs():
    rows = []
    with open(os.path.join(ROOT, 'songs.txt'), encoding='utf-8') as f:
        for raw in f:
            line = raw.split('#', 1)[0].strip()
            if not line:
                continue
            head, s0, s1 = (p.split() for p in line.split('|'))
            rows.append({'n': int(head[0]), 'name': head[1],
                         's0': (s0[0], int(s0[1]), s0[2], int(s0[3])),
                         's1': (s1[0], s1[1], int(s1[2]))})
    return rows


class SongTable(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.modules = {m.name: m for m in songbook.load(sorted(glob.glob(os.path.join(ROOT, '*.song'))))}
        cls.records = {r.name: (m, r) for m in cls.modules.values() for r in m.records}
        cls.songs = load_songs()
        cls.by_n = {s['n']: s for s in cls.songs}

    def module_of(self, file):
        self.assertTrue(file.endswith('.xm'), file)
        name = file[:-3]
        self.assertIn(name, self.modules, f'{file} is not described')
        return self.modules[name]

    def record_of(self, file):
        self.assertTrue(file.endswith('.ogg'), file)
        self.assertIn(file[:-4], self.records, f'{file} is not described')
        return self.records[file[:-4]]

    def test_every_song_in_number_order(self):
        self.assertEqual([s['n'] for s in self.songs], list(range(165)))
        self.assertEqual(self.by_n[0]['name'], 'bgmNone')
        self.assertEqual(self.by_n[164]['name'], 'bgmOutpostBasementFull')

    def test_loop_flags_and_missing_recordings(self):
        for s in self.songs:
            with self.subTest(song=s['name']):
                want = 'once' if s['n'] in ONCE else 'loop'
                self.assertEqual(s['s0'][2], want)
                if s['n'] in NO_RECORDING:
                    self.assertEqual(s['s1'][0], '-')
                else:
                    self.assertEqual(s['s1'][1], want)

    def test_modules_start_where_a_song_begins_and_loop_or_end_as_the_song_does(self):
        for s in self.songs:
            file, pos, flag, _ = s['s0']
            if not file.endswith('.xm'):
                continue
            with self.subTest(song=s['name']):
                m = self.module_of(file)
                starts = {sec.pos: sec for sec in m.sections}
                self.assertIn(pos, starts, f'no song of {file} starts at order {pos}')
                ends = m.sections[-1].end == 'once'
                if flag == 'loop':
                    self.assertFalse(ends, f'{file} ends but the song loops')

    def test_recordings_loop_or_end_as_the_song_does(self):
        for s in self.songs:
            for file, flag in ((s['s0'][0], s['s0'][2]), (s['s1'][0], s['s1'][1])):
                if not file.endswith('.ogg'):
                    continue
                with self.subTest(song=s['name'], file=file):
                    m, r = self.record_of(file)
                    if flag == 'once':
                        self.assertIn(r.mode, ('once', 'play'), 'a loop recording cut at its loop end')
                    elif r.mode == 'play':
                        # the played file must hold a lead-in and two passes of its loop before the fade
                        song = Song(m)
                        speed, bpm = fit_tempo(song)
                        bar = song.meter * 60.0 / (bpm * 6.0 / speed)  # the tempo the module plays at
                        i = m.sections.index(m.section(r.section))
                        lead_in = 0.0
                        while m.sections[i].end == 'flow':
                            lead_in += m.sections[i].bars * bar
                            i += 1
                        loop = m.sections[i].bars * bar
                        self.assertLessEqual(lead_in + 2 * loop, r.seconds - 3.5)
                    else:
                        self.assertEqual(r.mode, 'loop')

    def test_the_fixed_rows(self):
        fixed = {
            0: ('nothing.xm', 0), 1: ('outpost.xm', 0), 2: ('outpost.xm', 0), 21: ('outpost.xm', 0),
            8: ('RumblyJungle.xm', 39), 9: ('RumblyJungle.xm', 23), 10: ('RumblyJungle.xm', 2),
            11: ('RumblyJungle.xm', 0), 13: ('nothing.xm', 0), 93: ('fishing.xm', 0),
            94: ('fishing.xm', 4), 95: ('fishing.xm', 8), 113: ('fishing.xm', 12),
            6: ('slimer2_full.xm', 58), 82: ('slimer2_full.xm', 17), 36: ('Wytchberg.xm', 41),
            79: ('xenolith.xm', 14), 101: ('zero.xm', 0), 120: ('bridge_close.xm', 0),
            157: ('minigame_FRank.xm', 0), 164: ('outpost.xm', 0), 89: ('rhythm_max_HQ.ogg', 0),
        }
        for n, want in fixed.items():
            with self.subTest(song=n):
                self.assertEqual(self.by_n[n]['s0'][:2], want)
        for n in (13, 14, 60, 75):
            self.assertEqual(self.by_n[n]['s1'][0], 'nothing.xm')
        self.assertEqual(self.by_n[164]['s1'][0], 'outpost.xm')
        for n in range(89, 93):
            self.assertEqual(self.by_n[n]['s0'][0], self.by_n[n]['s1'][0])
        self.assertEqual(self.by_n[8]['s1'][0], 'rumblyjungle_hub_HQ.ogg')
        self.assertEqual(self.by_n[95]['s1'][0], 'fishing_intense_HQ.ogg')

    def test_rhythm_songs_outlast_their_last_note(self):
        last_note = {89: 64.0, 90: 36.0, 91: 162.62, 92: 149.86}  # seconds into the song
        for n, t in last_note.items():
            with self.subTest(song=n):
                _, r = self.record_of(self.by_n[n]['s1'][0])
                self.assertEqual(r.mode, 'play')
                self.assertGreaterEqual(r.seconds - 3.0, t + 1.0, 'the last note falls in the fade')

    def test_fishing_songs_cross_at_equal_length(self):
        # the game crosses between the three recordings at the same time position
        m = self.modules['fishing']
        lengths = {m.section(name).bars for name in ('normal', 'underwater', 'intense')}
        self.assertEqual(len(lengths), 1)

    def test_every_file_but_five_is_played_by_some_song(self):
        named = {s['s0'][0] for s in self.songs} | {s['s1'][0] for s in self.songs}
        files = {m + '.xm' for m in self.modules} | {r + '.ogg' for r in self.records}
        self.assertEqual(files - named, UNNAMED_FILES)
        self.assertEqual(named - files, {'-'})


if __name__ == '__main__':
    unittest.main()
