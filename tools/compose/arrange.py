"""Turns a song description into tracker patterns.

Each module gets one tune (eight bars over its chord progression, and an
eight-bar answer that sixteen-bar sections play second) that every section
plays in its own arrangement: which parts sound and how they play.  Sections of one module thus sound like versions of one song,
while different modules, with their own key, scale, tempo, chords, seed and
instruments, sound different.
"""

import random
from dataclasses import dataclass
from typing import Dict, List, Tuple

import moods
import synth
from songbook import DescriptionError, ModuleDesc, Section
from theory import Chord, Key, parse_chord
from xmfile import NOTE_OFF, Cell, Module

ROWS_PER_BEAT = 4
SPEED = 6

# Channels of every module.
CH = {'lead': 0, 'arp': 1, 'bass': 2, 'pad': 3, 'drums': 6, 'hat': 7, 'perc': 8,
      'drone': 9, 'noise': 10, 'ctl': 11}
CHANNELS = 12
PAN = {0: 128, 1: 176, 2: 128, 3: 88, 4: 128, 5: 168, 6: 128, 7: 96, 8: 160, 9: 112, 10: 144}

DRUM_HATS = {'soft': 'eighths', 'groove': 'eighths', 'rock': 'eighths', 'drive': 'offbeat',
             'fast': 'sixteenths', 'half': 'quarters', 'march': 'none', 'latin': 'eighths',
             'tribal': 'quarters', 'waltz': 'eighths', 'none': 'none'}


@dataclass
class Note:
    row: int
    channel: int
    note: int
    ins: str       # role of the instrument ('lead', 'kick', ...)
    vol: int


class Song:
    """Resolved settings of one module."""

    def __init__(self, desc: ModuleDesc):
        self.desc = desc
        s = desc.settings
        where = lambda k: s.get(k + '@', [desc.where])[0]
        mood_name = s.get('mood', ['calm'])[0]
        if mood_name not in moods.MOODS:
            raise DescriptionError(f'{where("mood")}: unknown mood "{mood_name}" '
                                   f'(moods: {", ".join(moods.MOODS)})')
        self.mood_name = mood_name
        mood = moods.MOODS[mood_name]
        self.silent = mood_name == 'silence'
        try:
            k = s.get('key', ['C', mood['scale']])
            self.key = Key(k[0], k[1] if len(k) > 1 else mood['scale'])
        except ValueError as e:
            raise DescriptionError(f'{where("key")}: {e}') from None
        try:
            self.chords: List[Chord] = [parse_chord(c) for c in s.get('chords', mood['chords'])]
        except ValueError as e:
            raise DescriptionError(f'{where("chords")}: {e}') from None
        def num(k, default, cast=int):
            try:
                return cast(s.get(k, [default])[0])
            except ValueError:
                raise DescriptionError(f'{where(k)}: {k} "{s[k][0]}" is not a number') from None
        self.tempo = num('tempo', mood['tempo'])
        self.exact_tempo = s.get('tempo', [0, ''])[1:] == ['exact']
        if not 32 <= self.tempo <= 255:
            raise DescriptionError(f'{where("tempo")}: tempo {self.tempo} is outside 32..255')
        self.seed = num('seed', 1)
        self.meter = num('meter', mood['meter'])
        if self.meter not in (2, 3, 4):
            raise DescriptionError(f'{where("meter")}: meter must be 2, 3 or 4')
        self.density = num('density', mood['density'], float)
        self.ins = dict(moods.BASE_INS, **mood['ins'])
        self.style = dict(moods.BASE_STYLE, **mood['style'])
        self.vol = dict(moods.BASE_VOL, **mood['vol'])
        for pair in s.get('vol', []):
            part, _, value = pair.partition('=')
            if part not in self.vol or not value.isdigit() or int(value) > 64:
                raise DescriptionError(f'{where("vol")}: expected part=0..64 for one of '
                                       f'{", ".join(self.vol)}, got "{pair}"')
            self.vol[part] = int(value)
        for key, table in (('ins', self.ins), ('style', self.style)):
            for pair in s.get(key, []):
                if '=' not in pair:
                    raise DescriptionError(f'{where(key)}: expected part=value, got "{pair}"')
                part, value = pair.split('=', 1)
                if key == 'ins' and value not in synth.MAKERS:
                    raise DescriptionError(f'{where(key)}: unknown instrument "{value}" '
                                           f'(instruments: {", ".join(synth.MAKERS)})')
                table[part] = value
        if self.style['drums'] not in moods.DRUMS:
            raise DescriptionError(f'{where("style")}: unknown drum style "{self.style["drums"]}"')
        if not any(p.startswith('hat=') for p in s.get('style', [])):
            self.style['hat'] = DRUM_HATS[self.style['drums']]
        if self.style['hat'] not in moods.HATS:
            raise DescriptionError(f'{where("style")}: unknown hat style "{self.style["hat"]}"')
        if self.style['perc'] not in moods.PERCS:
            raise DescriptionError(f'{where("style")}: unknown percussion style "{self.style["perc"]}"')
        self.bar_rows = ROWS_PER_BEAT * self.meter
        self.rng = random.Random(self.seed * 1000003 + sum(map(ord, desc.name)))
        self.theme, motif = make_theme(self)
        self.theme_b, _ = make_theme(self, 8, motif)

    def chord(self, bar: int) -> Chord:
        return self.chords[bar % len(self.chords)]


# --- the theme ----------------------------------------------------------------

def _rhythm(rng, bar_rows, bars, density):
    """Onset rows of a motif of `bars` bars, on an eighth-note grid (sixteenths when busy)."""
    grid = 1 if density > 0.72 else 2
    onsets = []
    for b in range(bars):
        for r in range(0, bar_rows, grid):
            strong = r % ROWS_PER_BEAT == 0
            p = density * (1.3 if strong else 0.75)
            if (b == 0 and r == 0) or rng.random() < p:
                onsets.append(b * bar_rows + r)
    return onsets


def _nearest_chord_tone(chord: Chord, near: int, rng, size: int):
    tones = []
    for d in chord.degrees():
        base = d % size
        for octv in range(-2, 3):
            tones.append(base + octv * size)
    tones.sort(key=lambda t: (abs(t - near), rng.random()))
    return tones[0] if rng.random() < 0.7 else tones[1]


def _pitches(song, onsets, first_bar, start, steps=None):
    """Pitches (scale degrees) for onsets; follows `steps` when given (a sequence)."""
    rng, size = song.rng, song.key.size
    out, cur, made_steps = [], start, []
    for i, o in enumerate(onsets):
        bar = first_bar + o // song.bar_rows
        chord = song.chord(bar)
        strong = o % song.bar_rows == 0 or (o % (2 * ROWS_PER_BEAT) == 0 and rng.random() < 0.5)
        if steps is not None and i < len(steps):
            nxt = cur + steps[i] if i else start
            if strong:
                nxt = _nearest_chord_tone(chord, nxt, rng, size) if rng.random() < 0.5 else nxt
        elif i == 0:
            nxt = _nearest_chord_tone(chord, start, rng, size)
        elif strong:
            nxt = _nearest_chord_tone(chord, cur + rng.choice((-2, -1, 1, 2)), rng, size)
        else:
            step = rng.choice((-1, -1, 1, 1, 1, 2, -2, 0))
            nxt = cur + step
        nxt = max(-4, min(size + 2, nxt))  # a tune spans about an octave and a half
        made_steps.append(nxt - cur)
        cur = nxt
        out.append(cur)
    return out, made_steps


def make_theme(song, base=0, motif=None):
    """Eight bars of melody from bar `base` of the progression: a, a' (the same
    rhythm and shape, moved), b, a'' ending on a long note.  The second half
    of a sixteen-bar tune (base 8) takes the first half's motif rhythm and
    closes on the tonic, so the tune comes home before it loops."""
    if song.silent:
        return [], None
    rng, br, size = song.rng, song.bar_rows, song.key.size
    ra = motif or _rhythm(rng, br, 2, song.density)
    rb = _rhythm(rng, br, 2, song.density)
    events = []

    def put(onsets, pitches, first_bar, span_rows):
        for i, (o, p) in enumerate(zip(onsets, pitches)):
            end = onsets[i + 1] if i + 1 < len(onsets) else span_rows
            events.append((first_bar * br + o, end - o, p))

    pa, steps = _pitches(song, ra, base, rng.choice((0, 2, 4)))
    put(ra, pa, 0, 2 * br)
    pa2, _ = _pitches(song, ra, base + 2, _nearest_chord_tone(song.chord(base + 2), pa[0] + 1, rng, size), steps)
    put(ra, pa2, 2, 2 * br)
    pb, _ = _pitches(song, rb, base + 4, pa[-1] + rng.choice((1, 2, 3)))
    put(rb, pb, 4, 2 * br)
    # a'': the first bar of a, then a long note
    first = [o for o in ra if o < br]
    pa3, _ = _pitches(song, first, base + 6, pa[0], steps)
    put(first, pa3, 6, br)
    near = pa3[-1] if pa3 else 0
    if base:
        last = min((0, size, -size), key=lambda t: abs(t - near))
    else:
        last = _nearest_chord_tone(song.chord(base + 7), near, rng, size)
    events.append((7 * br, br - 2, last))
    return events, ra


# --- parts --------------------------------------------------------------------

def _lead(song, sec, bars, out):
    octave = 5 + sec.lead_octave
    vol = song.vol['lead']
    for bar in range(bars):
        tb = bar % 8
        theme = song.theme if bars < 16 or (bar // 8) % 2 == 0 else song.theme_b
        for row, length, deg in theme:
            if row // song.bar_rows != tb:
                continue
            at = bar * song.bar_rows + row % song.bar_rows
            accent = 4 if row % song.bar_rows == 0 else (-4 if row % 2 else 0)
            out.append(Note(at, CH['lead'], song.key.note(deg, octave), 'lead', vol + accent))
            if length >= 3 and length < 2 * song.bar_rows:
                cut = at + max(1, length - 1)
                out.append(Note(cut, CH['lead'], NOTE_OFF, '', 0))


def _bass(song, sec, bars, out):
    style, vol, br = song.style['bass'], song.vol['bass'], song.bar_rows
    for bar in range(bars):
        ch = song.chord(bar)
        root = ch.root
        fifth = root + 4
        nxt = song.chord(bar + 1).root
        at = bar * br
        k = song.key

        def n(deg, octave=2):
            return k.note(deg, octave)
        hits = []
        if style == 'root':
            hits = [(0, n(root))]
        elif style == 'root5':
            hits = [(0, n(root)), (br // 2, n(fifth))]
        elif style == 'pulse':
            hits = [(r, n(root)) for r in range(0, br, 2)]
        elif style == 'octave':
            hits = [(r, n(root, 2 if (r // 2) % 2 == 0 else 3)) for r in range(0, br, 2)]
        elif style == 'walk':
            walk = [root, root + 2, fifth, nxt + (1 if nxt < root else -1)]
            hits = [(i * ROWS_PER_BEAT, n(walk[i % 4])) for i in range(song.meter)]
        elif style == 'syncop':
            pos = [0, 3, 6, 10, 12] if br == 16 else [0, 3, 6, 9]
            hits = [(p, n(root if i % 2 == 0 else fifth)) for i, p in enumerate(pos)]
        else:
            raise DescriptionError(f'{song.desc.where}: unknown bass style "{style}"')
        for r, note in hits:
            out.append(Note(at + r, CH['bass'], note, 'bass', vol))


def _voicing(song, chord, prev):
    k = song.key
    notes = sorted(k.note(d, 4) for d in chord.degrees()[:3])
    if prev:
        best = None
        for shift in (-12, 0, 12):
            for inv in range(3):
                v = sorted(notes[inv:] + [x + 12 for x in notes[:inv]])
                v = [x + shift for x in v]
                if v[0] < 40 or v[-1] > 76:
                    continue
                cost = sum(abs(a - b) for a, b in zip(v, prev))
                if best is None or cost < best[0]:
                    best = (cost, v)
        if best:
            notes = best[1]
    return notes


def _pad(song, sec, bars, out):
    prev = None
    vol = song.vol['pad']
    for bar in range(bars):
        v = _voicing(song, song.chord(bar), prev)
        if v != prev or bar == 0:
            for i, note in enumerate(v):
                out.append(Note(bar * song.bar_rows, CH['pad'] + i, note, 'pad', vol))
        prev = v


def _arp(song, sec, bars, out):
    style, vol, br = song.style['arp'], song.vol['arp'], song.bar_rows
    k = song.key
    for bar in range(bars):
        ds = song.chord(bar).degrees()[:3]
        tones = [k.note(d, 5) for d in ds] + [k.note(ds[0] + k.size, 5)]
        if style == 'up':
            seq = [(r, tones[r % 4]) for r in range(br)]
        elif style == 'updown':
            ring = tones + tones[-2:0:-1]
            seq = [(r, ring[(r // 2) % len(ring)]) for r in range(0, br, 2)]
        elif style == 'broken':
            order = [0, 2, 1, 2]
            seq = [(r, tones[order[(r // 2) % 4]]) for r in range(0, br, 2)]
        else:
            raise DescriptionError(f'{song.desc.where}: unknown arp style "{style}"')
        for r, note in seq:
            out.append(Note(bar * br + r, CH['arp'], note, 'arp', vol))


def _pattern_rows(pattern, rows):
    return (pattern * ((rows // len(pattern)) + 1))[:rows] if pattern else ''


def _drums(song, sec, bars, out):
    pats = moods.DRUMS[song.style['drums']]
    br = song.bar_rows
    for bar in range(bars):
        at = bar * br
        fill = bar % 4 == 3 and bar != bars - 1 or (bars >= 2 and bar == bars - 1)
        kick = _pattern_rows(pats.get('kick', ''), br)
        snare = _pattern_rows(pats.get('snare', ''), br)
        for r in range(br):
            if fill and r >= br - 4 and pats:
                if r % 2 == 0 or song.density > 0.6:
                    out.append(Note(at + r, CH['drums'], 49, 'snare', song.vol['snare'] - 8 + 2 * (r - br + 4)))
                continue
            if kick[r] == 'x':
                out.append(Note(at + r, CH['drums'], 49, 'kick', song.vol['kick']))
            elif snare[r] == 'x':
                accent = r % ROWS_PER_BEAT == 0
                out.append(Note(at + r, CH['drums'], 49, 'snare', song.vol['snare'] - (0 if accent else 12)))
        if bar % 8 == 0 and pats:
            out.append(Note(at, CH['perc'], 49, 'crash', song.vol['crash']))


def _hat(song, sec, bars, out):
    pat = _pattern_rows(moods.HATS.get(song.style['hat'], ''), song.bar_rows)
    for bar in range(bars):
        for r, c in enumerate(pat):
            if c == 'x':
                out.append(Note(bar * song.bar_rows + r, CH['hat'], 49, 'hat',
                                song.vol['hat'] - (0 if r % 4 == 0 else 6)))
            elif c == 'o':
                out.append(Note(bar * song.bar_rows + r, CH['hat'], 49, 'openhat', song.vol['hat']))


def _perc(song, sec, bars, out):
    pat = _pattern_rows(moods.PERCS.get(song.style['perc'], ''), song.bar_rows)
    for bar in range(bars):
        for r, c in enumerate(pat):
            if c == 'x' and not (bar % 8 == 0 and r == 0):
                note = 49 if song.ins['perc'] != 'tom' else 49 - 5 * (r % 3)
                out.append(Note(bar * song.bar_rows + r, CH['perc'], note, 'perc', song.vol['perc']))


def _drone(song, sec, bars, out):
    for bar in range(0, bars, 4):
        out.append(Note(bar * song.bar_rows, CH['drone'], song.key.note(0, 3), 'drone', song.vol['drone']))


def _noise(song, sec, bars, out):
    rng = random.Random(song.seed)
    for bar in range(0, bars, 2):
        out.append(Note(bar * song.bar_rows, CH['noise'], 49 - rng.choice((0, 2, 5)), 'noise',
                        song.vol['noise'] - rng.randrange(0, 12)))


PART_MAKERS = {'lead': _lead, 'arp': _arp, 'bass': _bass, 'pad': _pad, 'drums': _drums,
               'hat': _hat, 'perc': _perc, 'drone': _drone, 'noise': _noise}

# Parts that a mood without drums leaves silent.
DRUM_PARTS = ('drums', 'hat', 'perc')


def _cadence(song, sec, bars, out):
    """Turns the last bar into a held tonic chord; the tail bar that follows lets it ring out."""
    last = (bars - 1) * song.bar_rows
    out[:] = [n for n in out if n.row < last]
    k = song.key
    parts = sec.parts
    if 'pad' in parts or 'lead' in parts:
        for i, d in enumerate((0, 2, 4)):
            out.append(Note(last, CH['pad'] + i, k.note(d, 4), 'pad', song.vol['pad'] + 4))
    if 'lead' in parts:
        out.append(Note(last, CH['lead'], k.note(0, 5 + sec.lead_octave), 'lead', song.vol['lead']))
    if 'bass' in parts:
        out.append(Note(last, CH['bass'], k.note(0, 2), 'bass', song.vol['bass']))
    if 'drums' in parts and moods.DRUMS[song.style['drums']]:
        out.append(Note(last, CH['drums'], 49, 'kick', song.vol['kick']))
        out.append(Note(last, CH['perc'], 49, 'crash', song.vol['crash']))
    end = last + song.bar_rows
    for ch in range(CHANNELS - 1):
        out.append(Note(end, ch, NOTE_OFF, '', 0))


def section_notes(song: Song, sec: Section) -> List[Note]:
    out: List[Note] = []
    if song.silent:
        return out
    saved = dict(song.style)
    song.style.update(sec.styles)
    if 'drums' in sec.styles and 'hat' not in sec.styles:
        song.style['hat'] = DRUM_HATS.get(song.style['drums'], 'none')
    if song.style['drums'] not in moods.DRUMS:
        raise DescriptionError(f'{sec.line}: unknown drum style "{song.style["drums"]}"')
    try:
        _section_parts(song, sec, out)
    finally:
        song.style = saved
    return out


def _section_parts(song, sec, out):
    for part in sec.parts:
        if part in DRUM_PARTS and song.style['drums'] == 'none' and part != 'perc':
            continue
        PART_MAKERS[part](song, sec, sec.bars, out)
    if sec.end == 'once':
        _cadence(song, sec, sec.bars, out)


# --- jingles ------------------------------------------------------------------

def jingle_notes(song: Song, words: List[str]) -> Tuple[List[Note], int]:
    """A short cue; returns its notes and its length in bars (the tail bar included)."""
    shape = words[0]
    bars = 2
    if len(words) == 3 and words[1] == 'bars':
        bars = int(words[2])
    elif len(words) != 1:
        raise DescriptionError(f'{song.desc.where}: jingle SHAPE [bars N]')
    k, br = song.key, song.bar_rows
    v = dict(song.vol, lead=min(64, song.vol['lead'] + 18), pad=min(64, song.vol['pad'] + 10))
    out: List[Note] = []
    L, P, B = CH['lead'], CH['pad'], CH['bass']

    def lead(row, deg, octave=5, vol=None, ch=L, ins='lead'):
        out.append(Note(row, ch, k.note(deg, octave), ins, vol or v['lead']))

    def chord(row, degs=(0, 2, 4), octave=4, vol=None):
        for i, d in enumerate(degs):
            out.append(Note(row, P + i, k.note(d, octave), 'pad', vol or v['pad'] + 6))

    def hit(row, what='kick'):
        ch = CH['perc'] if what == 'crash' else CH['drums']
        out.append(Note(row, ch, 49, what, v.get(what, 40)))

    end = bars * br
    if shape in ('fanfare', 'triumph'):
        seq = [0, 2, 4] if shape == 'fanfare' else [0, 2, 4, 5, 4]
        for i, d in enumerate(seq):
            lead(2 * i, d)
            hit(2 * i, 'snare')
        top = 2 * len(seq)
        lead(top, 7)
        chord(top)
        out.append(Note(top, B, k.note(0, 2), 'bass', v['bass']))
        hit(top, 'crash')
        hit(top, 'kick')
        end = max(end, top + br)
    elif shape in ('fall', 'shrug'):
        seq = [4, 3, 2, 1, 0] if shape == 'fall' else [2, 4, 3, 1]
        step = 4 if shape == 'fall' else 3
        for i, d in enumerate(seq):
            lead(step * i, d)
        top = step * len(seq)
        chord(top - step, (0, 2, 4) if shape == 'fall' else (1, 3, 5))
        out.append(Note(top - step, B, k.note(0 if shape == 'fall' else 4, 2), 'bass', v['bass']))
        end = max(end, top + br)
    elif shape == 'rise':
        for i in range(9):
            lead(i, [0, 2, 4][i % 3] + k.size * (i // 3), 4, v['lead'] - 9 + i)
        chord(9)
        lead(9, k.size, 5, ch=CH['arp'], ins='arp')
        end = max(end, 9 + br)
    elif shape == 'sting':
        chord(0, (0, 1, 4), 4, v['pad'] + 14)
        lead(0, 0, 4)
        out.append(Note(0, B, k.note(0, 2), 'bass', v['bass']))
        hit(0, 'crash')
        hit(0, 'kick')
    elif shape in ('chime', 'coin'):
        seq = [7, 4, 0] if shape == 'chime' else [4, 7]
        gap = 4 if shape == 'chime' else 2
        for i, d in enumerate(seq):
            lead(gap * i, d, 5)
    elif shape == 'laugh':
        for i in range(8):
            lead(2 * i, 4 - (i % 4) - (i // 4), 4)
            out.append(Note(2 * i + 1, L, NOTE_OFF, '', 0))
    elif shape == 'woof':
        out.append(Note(0, B, k.note(0, 3), 'bass', 64))
        out.append(Note(3, B, NOTE_OFF, '', 0))
        out.append(Note(6, B, k.note(-3, 3), 'bass', 64))
        hit(0, 'kick')
        hit(6, 'kick')
    elif shape == 'alarm':
        for i in range(0, (bars - 1) * br, 2):
            lead(i, 0 if (i // 4) % 2 == 0 else 3, 5)
    elif shape == 'shepard':
        steps = (bars - 1) * br // 2
        for i in range(steps):
            d = i % (2 * k.size)
            lead(2 * i, d, 4, 20 + (24 * i) // steps)
            lead(2 * i, d, 5, 40 - (24 * i) // steps, ch=CH['arp'], ins='arp')
    elif shape == 'swell':
        for i, step in enumerate(range(0, (bars - 1) * br, 4)):
            chord(step, (0, 2, 4), 4, min(64, 8 + 6 * i))
        lead(0, 4, 5)
    else:
        raise DescriptionError(f'{song.desc.where}: unknown jingle shape "{shape}"')
    tail = -(-end // br) * br
    for ch in range(CHANNELS - 1):
        out.append(Note(tail, ch, NOTE_OFF, '', 0))
    return out, tail // br + 1


# --- assembling the module ------------------------------------------------------

RECORDING_RATE = 44100
CODEC_BLOCK = 2048   # the recordings' encoder works in blocks of this many frames


def fit_tempo(song):
    """Ticks a row and tracker tempo for the song's tempo in beats a minute.

    The player renders a tick as floor(2.5 x rate / tempo) frames.  A pass of
    every section that loops (or leads into one) is made a whole number of
    codec blocks long at the recordings' rate, so the encoder codes the
    music after the loop point exactly as the music at the loop start, and
    the loop of a recording is as seamless as the module's.  Among the
    settings that do this, the one nearest the wished tempo wins; the tempo
    moves by a few percent at most.  An exact tempo ("tempo 120 exact", for
    music that must keep time with something) is never moved.
    """
    rows = [s.bars * song.bar_rows for s in song.desc.sections if s.end != 'once']
    best = None
    for speed in (6, 8, 12, 4):
        centre = song.tempo * speed / ROWS_PER_BEAT / 1.5
        for bpm in range(max(32, int(centre * 0.96)), min(255, int(centre * 1.04) + 1) + 1):
            tick = (RECORDING_RATE * 5 // 2) // bpm
            if any(r * speed * tick % CODEC_BLOCK for r in rows):
                continue
            err = abs(bpm * 6 / speed - song.tempo) / song.tempo
            if song.exact_tempo and err > 1e-9:
                continue
            if best is None or err < best[0] - 1e-9:
                best = (err, speed, bpm)
    if best is None or song.silent:
        return SPEED, song.tempo
    return best[1], best[2]


def _split(total: int, parts: int) -> List[int]:
    return [total // parts + (1 if i < total % parts else 0) for i in range(parts)]


def build(desc: ModuleDesc) -> Module:
    song = Song(desc)
    roles: List[str] = []
    role_of: Dict[str, int] = {}

    def ins_number(role: str) -> int:
        if role not in role_of:
            roles.append(role)
            role_of[role] = len(roles)
        return role_of[role]

    speed, bpm = fit_tempo(song)
    if song.style.get('swing', 'no') not in ('yes', 'no'):
        raise DescriptionError(f'{desc.where}: swing is yes or no')
    swing = song.style.get('swing') == 'yes'
    patterns, orders = [], []
    for sec in desc.sections:
        if desc.jingle is not None:
            notes, bars = jingle_notes(song, desc.jingle)
            sec.bars = bars
        else:
            notes = section_notes(song, sec)
        extra = song.bar_rows if sec.end == 'once' and desc.jingle is None else 0
        total_rows = sec.bars * song.bar_rows + extra
        grid = [[Cell() for _ in range(CHANNELS)] for _ in range(total_rows)]
        for n in sorted(notes, key=lambda n: (n.row, n.note != NOTE_OFF)):
            if not 0 <= n.row < total_rows:
                continue
            c = grid[n.row][n.channel]
            c.note = n.note
            c.instrument = ins_number(n.ins) if n.ins else 0
            c.volume = 0x10 + max(0, min(64, n.vol)) if n.ins else 0
        if swing:
            # the off-beat eighths wait a third of a row's ticks
            for r in range(2, total_rows, ROWS_PER_BEAT):
                for c in grid[r][:CH['ctl']]:
                    if c.note and not c.effect:
                        c.effect, c.param = 0x0E, 0xD0 | min(15, speed // 3)
        # panning at the section's start, the loop jump at its end
        for ch, pan in PAN.items():
            grid[0][ch].effect, grid[0][ch].param = 0x08, pan
        if sec.end == 'loop':
            grid[-1][CH['ctl']].effect, grid[-1][CH['ctl']].param = 0x0B, sec.pos
        bar_counts = _split(sec.bars, sec.orders)
        row = 0
        for i, nb in enumerate(bar_counts):
            rows = nb * song.bar_rows + (extra if i == len(bar_counts) - 1 else 0)
            if rows > 256:
                raise DescriptionError(f'{sec.line}: section "{sec.name}" puts {rows} rows in one '
                                       f'pattern; give it more orders')
            orders.append(len(patterns))
            patterns.append(grid[row:row + rows])
            row += rows
    instruments = []
    for role in roles:
        name = song.ins[role]
        ins = synth.make(name, song.seed + len(role))
        instruments.append(ins)
    if not instruments:
        instruments.append(synth.make('sine', 1))
    return Module(name=desc.name, channels=CHANNELS, speed=speed, bpm=bpm,
                  orders=orders, patterns=patterns, instruments=instruments)
