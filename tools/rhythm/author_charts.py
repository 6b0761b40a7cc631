#!/usr/bin/env python3
"""Writes the rhythm game's four note charts into content/rhythm/ from the
beats of their recordings (content/music/*.song through tools/compose).

Each chart keeps its opening bars, its mode changes, its mushroom notes,
its note count and its last note as the game's design fixes them; the rest
is laid on the recording's beat grid: strong beats first, then the off
beats, a phrase at a time, with lanes that follow a short motif per bar and
choir pitches that follow the bar's chord.

Run once by hand (/usr/bin/python3 tools/rhythm/author_charts.py); it
rewrites only content/rhythm/song*.chart, which are the sources from then
on. The build does not run it."""
import random
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "compose"))

import arrange  # noqa: E402
import songbook  # noqa: E402


def beat_seconds(module):
    descs = songbook.load([str(ROOT / "content/music/minigames.song"), str(ROOT / "content/music/fights.song")])
    desc = next(d for d in descs if d.name == module)
    speed, bpm = arrange.fit_tempo(arrange.Song(desc))
    tick = (arrange.RECORDING_RATE * 5 // 2) // bpm
    return speed * tick / arrange.RECORDING_RATE * arrange.ROWS_PER_BEAT


class Chart:
    def __init__(self, song, header):
        self.song = song
        self.header = header
        self.notes = {}   # time -> (lane, pitch, mushroom)
        self.modes = []   # (time, mode)

    def note(self, t, lane, pitch=None, mushroom=False):
        self.notes[round(t, 3)] = (lane, pitch, mushroom)

    def write(self, expect_notes, last):
        assert len(self.notes) == expect_notes, (self.song, len(self.notes))
        assert max(self.notes) == round(last, 3), (self.song, max(self.notes))
        lines = [f"# Note chart of song {self.song}: written by tools/rhythm/author_charts.py from the",
                 "# recording's beat grid. Lines: note TIME LANE [pitch P] [mushroom], mode TIME MODE.",
                 f"song {self.song}"]
        lines += [f"{k} {v}" for k, v in self.header]
        events = [(t, 1, f"note {t:.3f} {lane}" + (f" pitch {p}" if p is not None else "") +
                   (" mushroom" if m else "")) for t, (lane, p, m) in self.notes.items()]
        events += [(t, 0, f"mode {t:.3f} {mode}") for t, mode in self.modes]
        lines += [text for _, _, text in sorted(events)]
        (ROOT / "content" / "rhythm" / f"song{self.song}.chart").write_text("\n".join(lines) + "\n")


def grid(start, end, step, beat, origin=0.0):
    """Times on the grid from start (inclusive) to end (exclusive), with a
    strength: 3 a bar's first beat, 2 a beat, 1 a half beat, 0 finer."""
    out = []
    k = round((start - origin) / step)
    while True:
        t = origin + k * step
        if t >= end - 1e-6:
            break
        if t >= start - 1e-6:
            beats = (t - origin) / beat
            nearest = round(beats)
            if abs(beats - nearest) < 1e-6:
                strength = 3 if nearest % 4 == 0 else 2
            elif abs(beats * 2 - round(beats * 2)) < 1e-6:
                strength = 1
            else:
                strength = 0
            out.append((t, strength))
        k += 1
    return out


def pick(cands, count, rng, min_gap):
    """The count strongest of the candidates (ties broken at random), no two
    closer than min_gap."""
    order = sorted(cands, key=lambda c: (-c[1], rng.random()))
    chosen = []
    for t, _ in order:
        if len(chosen) == count:
            break
        if all(abs(t - u) >= min_gap - 1e-6 for u in chosen):
            chosen.append(t)
    assert len(chosen) == count, (count, len(chosen))
    return sorted(chosen)


# Lane motifs, one per bar in turn.
WOOF_MOTIFS = [[1, 1, 0, 1], [0, 1, 0, 1], [1, 0, 0, 1], [1, 1, 1, 0], [0, 0, 1, 1], [1, 0, 1, 0]]
TWEET_MOTIFS = [[3, 4, 2, 4], [2, 4, 3, 4], [3, 3, 4, 2], [2, 2, 4, 3], [4, 2, 4, 3], [3, 4, 3, 2]]
# Each lane's place in the chord: the bottom bird the root, the right one the
# third, the top one the fifth (semitones over the root).
LANE_STEP = {3: 0, 4: 4, 2: 7}


def lay(chart, times, beat, motifs, origin, pitch_of=None):
    for t in times:
        bar = int((t - origin) // (4 * beat) + 1e-6)
        within = int(((t - origin) % (4 * beat)) / beat + 1e-6) % 4
        lane = motifs[bar % len(motifs)][within]
        chart.note(t, lane, pitch_of(t, lane) if pitch_of else None)


def chord_pitch(beat, roots, base, minor_third=False):
    """Pitch index of a choir note: the bar's chord root (semitones in
    roots, one a bar) plus the lane's step, over the base index."""
    def pitch_of(t, lane):
        bar = int(t // (4 * beat) + 1e-6)
        step = LANE_STEP[lane]
        if minor_third and step == 4:
            step = 3
        return max(0, min(35, base + roots[bar % len(roots)] + step))
    return pitch_of


def song0():
    beat = beat_seconds("rhythm_max")
    c = Chart(0, [("music", "bgmRhythmMax"), ("speed", "2.0"), ("leadin", "0"), ("startmode", "0"),
                  ("pitched", "no"), ("hitsounds", "yes"), ("offset", "0")])
    for t, lane in [(8.0, 1), (10.0, 1), (12.0, 1), (13.0, 0), (14.0, 1), (14.5, 1), (15.0, 1), (15.5, 1)]:
        c.note(t, lane)
    rng = random.Random(89)
    origin = 0.0
    # Four phrases of eight bars, each busier than the one before.
    phrases = [(32, 48, 15), (48, 64, 20), (64, 96, 22), (96, 128, 21)]
    for first, last, count in phrases:
        cands = grid(first * beat, last * beat, beat / 2, beat, origin)
        times = pick(cands, count, rng, beat / 2)
        lay(c, times, beat, WOOF_MOTIFS, origin)
    c.note(64.0, 1)
    c.write(87, 64.0)


def song1():
    beat = beat_seconds("rhythm_tweeter")
    c = Chart(1, [("music", "bgmRhythmTweeter"), ("speed", "1.5"), ("leadin", "0"), ("startmode", "1"),
                  ("pitched", "yes"), ("hitsounds", "yes"), ("offset", "0")])
    for t, lane, p in [(4.0, 3, 14), (5.0, 4, 15), (6.0, 2, 17), (7.0, 4, 15), (8.0, 3, 14), (9.0, 4, 15),
                       (10.0, 2, 17), (11.0, 2, 17)]:
        c.note(t, lane, p)
    rng = random.Random(90)
    # B major, I IV V IV a bar: roots 0, 5, 7, 5 semitones over index 10.
    pitch_of = chord_pitch(beat, [0, 5, 7, 5], 10)
    cands = [x for x in grid(12.0, 35.0, beat, beat) if abs(x[0] - 19.0) > 0.6]
    times = pick(cands, 42, rng, beat)
    lay(c, times, beat, TWEET_MOTIFS, 0.0, pitch_of)
    for t, lane in [(19.0, 3), (19.5, 4), (35.0, 3), (35.5, 4)]:
        c.note(t, lane, pitch_of(t, lane), mushroom=True)
    c.note(36.0, 2, pitch_of(36.0, 2))
    c.write(55, 36.0)


def woof_pitch(t, lane):
    """The woofer's barks in a pitched song: lane 0 a little low, lane 1 a
    little high."""
    return 14 if lane == 0 else 15


def special(song, module, header, counts, modes, start_mode, first, last, mushrooms):
    """A long song across mode changes: each stretch between two changes
    gets its share of the notes on an eighth-note grid, keeping a beat clear
    on either side of a change."""
    beat = beat_seconds(module)
    c = Chart(song, header)
    c.modes = modes
    first = [(t, lane, woof_pitch(t, lane) if p is None else p) for t, lane, p in first]
    for t, lane, p in first:
        c.note(t, lane, p)
    rng = random.Random(song * 7 + 1)
    edges = [first[-1][0] + beat / 2] + [t for t, _ in modes] + [last]
    mode = start_mode
    stretches = []
    for i in range(len(edges) - 1):
        a, b = edges[i], edges[i + 1]
        lo = a if i == 0 else a + beat
        stretches.append((lo, b - beat * 0.75, mode))
        if i < len(modes):
            mode = modes[i][1]
    total = counts - len(first) - len(mushrooms) - 1
    roots_minor = [0, 10, 8, 7, 0, 5, 8, 7]
    pitch_of = chord_pitch(beat, roots_minor, 12, minor_third=True)
    reserved = [t for t, _, _ in first] + [t for t, _ in mushrooms] + [last]

    def candidates(lo, hi, step):
        return [x for x in grid(lo, hi, step, beat) if all(abs(x[0] - u) > step - 1e-3 for u in reserved)]

    # Eighths where the song leaves room for them, sixteenths where the
    # count asks for more: the busiest stretches get the finer grid first.
    steps = [beat / 2] * len(stretches)
    caps = [len(candidates(lo, hi, beat / 2)) for lo, hi, _ in stretches]
    order = sorted(range(len(stretches)), key=lambda i: -(stretches[i][1] - stretches[i][0]))
    for i in order:
        if sum(caps) >= total:
            break
        lo, hi, _ = stretches[i]
        steps[i] = beat / 4
        caps[i] = len(candidates(lo, hi, beat / 4)) * 3 // 4
    assert sum(caps) >= total, (song, sum(caps), total)
    counts_of = [cap * total // sum(caps) for cap in caps]
    k = 0
    while sum(counts_of) < total:
        i = order[k % len(order)]
        if counts_of[i] < caps[i]:
            counts_of[i] += 1
        k += 1
    for (lo, hi, m), n, step in zip(stretches, counts_of, steps):
        times = pick(candidates(lo, hi, step), n, rng, step)
        if m == 0:
            lay(c, times, beat, WOOF_MOTIFS, 0.0, woof_pitch)
        else:
            lay(c, times, beat, TWEET_MOTIFS, 0.0, pitch_of)
    for t, lane in mushrooms:
        c.note(t, lane, pitch_of(t, lane), mushroom=True)
    final_lane = 2 if mode == 1 else 1
    c.note(last, final_lane, pitch_of(last, final_lane) if mode == 1 else woof_pitch(last, final_lane))
    c.write(counts, last)


def song2():
    modes = [(17.944, 0), (29.944, 1), (41.851, 0), (54.227, 1), (89.948, 0), (101.931, 1), (113.855, 0),
             (136.450, 1), (137.941, 0), (148.451, 1)]
    first = [(5.287, 2, 15), (5.474, 4, 14), (5.849, 3, 13), (6.037, 4, 12), (6.600, 4, 12), (7.162, 4, 12)]
    special(2, "slimer2_full",
            [("music", "bgmRhythmSlimer"), ("speed", "3.0"), ("leadin", "0"), ("startmode", "1"),
             ("pitched", "yes"), ("hitsounds", "yes"), ("offset", "0")],
            518, modes, 1, first, 149.86, [])


def song3():
    modes = [(19.837, 1), (43.866, 0), (89.470, 1), (113.499, 0)]
    first = [(2.613, 1, None), (2.984, 0, None), (3.539, 1, None), (3.725, 0, None), (4.095, 1, None),
             (4.465, 0, None)]
    mushrooms = [(43.356, 3), (43.727, 4), (112.990, 3), (113.360, 4)]
    special(3, "MamacudaFight_full",
            [("music", "bgmRhythmMamacuda"), ("speed", "3.0"), ("leadin", "10"), ("startmode", "0"),
             ("pitched", "yes"), ("hitsounds", "yes"), ("offset", "0")],
            507, modes, 0, first, 162.62, mushrooms)


if __name__ == "__main__":
    song0()
    song1()
    song2()
    song3()
