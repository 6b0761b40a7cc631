"""The composer refuses bad song descriptions, naming the file, line and reason."""

import os
import tempfile
import unittest

import arrange
import compose
import songbook

GOOD = """module a
  mood calm
  section one orders 2 bars 4
  section two pos 2 orders 1
  record a_HQ two loop
"""


def build_all(text, path='x.song'):
    for m in songbook.parse(text, path):
        arrange.build(m)


class RefusesBadDescriptions(unittest.TestCase):
    CASES = [
        # (description, line of the fault, words of the reason)
        ('module a\n  tempi 100\n  section s\n', 2, 'unknown keyword "tempi"'),
        ('module a\n  section s orders 2\n  section t pos 3\n', 3, 'would start at order 2, not 3'),
        ('module a\n  section s end once\n  section t\n', 2, 'only the last section may end'),
        ('module a\n  section s end flow\n', 2, 'nothing to flow into'),
        ('module a\n  section s orders 4 bars 2\n', 2, '2 bars cannot fill 4 orders'),
        ('module a\n  section s parts lead,kazoo\n', 2, 'unknown part "kazoo"'),
        ('module a\n  section s\n  record r t loop\n', 3, 'names no section "t"'),
        ('module a\n  section s\n  record r s play\n', 3, '"play" needs the number of seconds'),
        ('module a\n  mood grumpy\n  section s\n', 2, 'unknown mood "grumpy"'),
        ('module a\n  ins lead=kazoo\n  section s\n', 2, 'unknown instrument "kazoo"'),
        ('module a\n  style hat=loud\n  section s\n', 2, 'unknown hat style "loud"'),
        ('module a\n  section s drums boing\n', 2, 'unknown drum style "boing"'),
        ('module a\n  key H major\n  section s\n', 2, 'unknown tonic "H"'),
        ('module a\n  tempo 20\n  section s\n', 2, 'tempo 20 is outside 32..255'),
        ('module a\n  tempo fast\n  section s\n', 2, 'tempo "fast" is not a number'),
        ('module a\n  chords I IX\n  section s\n', 2, 'unknown chord "IX"'),
        ('module a\n  section s orders 1 bars 20\n', 2, 'give it more orders'),
        ('  section s\n', 1, 'before the first module'),
    ]

    def test_each_fault_names_file_line_and_reason(self):
        for text, line, reason in self.CASES:
            with self.subTest(reason=reason):
                with self.assertRaises(songbook.DescriptionError) as cm:
                    build_all(text)
                msg = str(cm.exception)
                self.assertTrue(msg.startswith(f'x.song:{line}:'), msg)
                self.assertIn(reason, msg)

    def test_a_good_description_builds(self):
        build_all(GOOD)

    def test_names_described_twice_are_refused(self):
        with tempfile.TemporaryDirectory() as d:
            p1, p2 = os.path.join(d, '1.song'), os.path.join(d, '2.song')
            for p in (p1, p2):
                with open(p, 'w') as f:
                    f.write(GOOD)
            with self.assertRaisesRegex(songbook.DescriptionError, r'2\.song:1: module a is already described'):
                songbook.load([p1, p2])


class SectionsAndTable(unittest.TestCase):
    def test_sections_follow_each_other_and_patterns_fill_their_bars(self):
        m = songbook.parse(GOOD, 'x.song')[0]
        self.assertEqual([(s.pos, s.orders) for s in m.sections], [(0, 2), (2, 1)])
        xm = arrange.build(m)
        self.assertEqual(len(xm.orders), 3)
        # 4 bars over 2 orders, then 1 bar; 16 rows a 4/4 bar
        self.assertEqual([len(xm.patterns[o]) for o in xm.orders], [32, 32, 16])
        # each looping section jumps back to its own first order at its last row
        jumps = [(i, c.param) for i, o in enumerate(xm.orders)
                 for c in xm.patterns[o][-1] if c.effect == 0x0B]
        self.assertEqual(jumps, [(1, 0), (2, 2)])

    def test_table_mismatch_names_missing_and_extra_files(self):
        modules = songbook.parse(GOOD, 'x.song')
        with tempfile.TemporaryDirectory() as d:
            table = os.path.join(d, 'files.txt')
            with open(table, 'w') as f:
                f.write('xm a\nxm b\nhq b_HQ\n')
            with self.assertRaises(songbook.DescriptionError) as cm:
                compose.check_table(table, modules)
            msg = str(cm.exception)
            self.assertIn('xm file b is in the table but not described', msg)
            self.assertIn('hq file a_HQ is described but not in the table', msg)
            self.assertIn('hq file b_HQ is in the table but not described', msg)


if __name__ == '__main__':
    unittest.main()
