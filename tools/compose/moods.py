"""Mood presets: the defaults a song description starts from.

ins: instrument of each part; style: how each part plays (swing: the second
eighth of each beat comes late); tempo in beats a minute; density: how many
notes the tune has, 0..1; vol: loudness of parts.
"""

BASE_INS = {'lead': 'pulse', 'arp': 'pluck', 'bass': 'tribass', 'pad': 'strings',
            'kick': 'kick', 'snare': 'snare', 'hat': 'hat', 'openhat': 'openhat',
            'perc': 'shaker', 'crash': 'crash', 'drone': 'glass', 'noise': 'wind'}

BASE_STYLE = {'drums': 'soft', 'bass': 'root5', 'arp': 'broken', 'hat': 'eighths',
              'perc': 'offbeat', 'swing': 'no'}

BASE_VOL = {'lead': 42, 'arp': 24, 'bass': 46, 'pad': 17, 'kick': 52, 'snare': 40,
            'hat': 22, 'perc': 24, 'crash': 30, 'drone': 26, 'noise': 30}


def _m(tempo, scale, density, ins=None, style=None, vol=None, chords='i vi iv v', meter=4):
    return {'tempo': tempo, 'scale': scale, 'density': density, 'ins': ins or {},
            'style': style or {}, 'vol': vol or {}, 'chords': chords.split(), 'meter': meter}


MOODS = {
    'calm': _m(96, 'major', 0.45, {'lead': 'flute', 'arp': 'pluck'},
               {'drums': 'soft', 'bass': 'root5', 'arp': 'broken'}, chords='I IV vi V'),
    'hub': _m(104, 'major', 0.55, {'lead': 'pulse', 'arp': 'pluck'},
              {'drums': 'groove', 'bass': 'root5', 'arp': 'up'}, chords='I vi IV V'),
    'jungle': _m(112, 'dorian', 0.6, {'lead': 'marimba', 'bass': 'sawbass'},
                 {'drums': 'groove', 'bass': 'syncop', 'arp': 'broken'}, chords='i VII IV i'),
    'desert': _m(100, 'harmonic', 0.5, {'lead': 'flute', 'perc': 'tom'},
                 {'drums': 'latin', 'bass': 'syncop', 'arp': 'updown'}, chords='i VI VII i'),
    'junk': _m(108, 'mixolydian', 0.55, {'lead': 'square', 'arp': 'pulse', 'bass': 'sawbass',
                                         'pad': 'organ', 'perc': 'clap'},
               {'drums': 'rock', 'bass': 'octave', 'arp': 'up'}, chords='I VII IV I'),
    'spooky': _m(92, 'harmonic', 0.45, {'lead': 'bell', 'pad': 'choir', 'bass': 'subbass'},
                 {'drums': 'waltz', 'bass': 'root', 'arp': 'updown'}, chords='i iv V i', meter=3),
    'temple': _m(96, 'phrygian', 0.5, {'lead': 'marimba', 'pad': 'choir', 'perc': 'tom'},
                 {'drums': 'tribal', 'bass': 'root5', 'arp': 'broken'}, chords='i II i VII'),
    'city': _m(116, 'minor', 0.55, {'lead': 'epiano', 'arp': 'square', 'bass': 'sawbass'},
               {'drums': 'drive', 'bass': 'pulse', 'arp': 'up'}, chords='i VI III VII'),
    'industrial': _m(122, 'phrygian', 0.5, {'lead': 'saw', 'arp': 'pulse', 'bass': 'sawbass',
                                            'pad': 'glass', 'perc': 'clap'},
                     {'drums': 'rock', 'bass': 'pulse', 'arp': 'up'}, chords='i II i VII'),
    'cave': _m(72, 'minor', 0.25, {'lead': 'bell', 'pad': 'choir', 'bass': 'subbass',
                                   'drone': 'subbass'},
               {'drums': 'none', 'bass': 'root', 'arp': 'updown'},
               vol={'lead': 34, 'drone': 30}, chords='i i VI v'),
    'tense': _m(84, 'harmonic', 0.3, {'lead': 'bell', 'pad': 'glass', 'bass': 'subbass',
                                      'perc': 'tom'},
                {'drums': 'half', 'bass': 'pulse', 'arp': 'updown'}, chords='i i II i'),
    'boss': _m(150, 'harmonic', 0.8, {'lead': 'saw', 'arp': 'square', 'bass': 'sawbass',
                                      'perc': 'tom'},
               {'drums': 'fast', 'bass': 'octave', 'arp': 'up'}, chords='i VI VII V'),
    'chase': _m(160, 'minor', 0.75, {'lead': 'square', 'arp': 'pulse', 'bass': 'sawbass'},
                {'drums': 'drive', 'bass': 'octave', 'arp': 'up'}, chords='i VII VI VII'),
    'funk': _m(112, 'dorian', 0.6, {'lead': 'epiano', 'bass': 'sawbass', 'perc': 'clap',
                                    'pad': 'organ'},
               {'drums': 'groove', 'bass': 'walk', 'arp': 'broken', 'swing': 'yes'},
               chords='i7 IV7 i7 v7'),
    'arcade': _m(132, 'major', 0.7, {'lead': 'square', 'arp': 'pulse', 'bass': 'tribass'},
                 {'drums': 'drive', 'bass': 'octave', 'arp': 'up'}, chords='I V vi IV'),
    'carnival': _m(138, 'major', 0.6, {'lead': 'organ', 'arp': 'pluck', 'bass': 'tribass',
                                       'pad': 'organ'},
                   {'drums': 'waltz', 'bass': 'root5', 'arp': 'broken'}, chords='I V V I', meter=3),
    'lounge': _m(92, 'major', 0.45, {'lead': 'epiano', 'bass': 'tribass', 'pad': 'organ'},
                 {'drums': 'soft', 'bass': 'walk', 'arp': 'broken', 'swing': 'yes'},
                 chords='ii7 V7 I7 vi7'),
    'ambient': _m(66, 'lydian', 0.2, {'lead': 'bell', 'pad': 'glass', 'drone': 'glass'},
                  {'drums': 'none', 'bass': 'root', 'arp': 'updown'}, chords='I II I vii'),
    'heroic': _m(120, 'major', 0.6, {'lead': 'saw', 'arp': 'pluck', 'bass': 'sawbass'},
                 {'drums': 'rock', 'bass': 'pulse', 'arp': 'up'}, chords='I V vi IV'),
    'sad': _m(70, 'minor', 0.35, {'lead': 'flute', 'pad': 'strings', 'bass': 'subbass'},
              {'drums': 'none', 'bass': 'root', 'arp': 'updown'}, chords='i iv VI V'),
    'march': _m(108, 'minor', 0.5, {'lead': 'square', 'bass': 'tribass'},
                {'drums': 'march', 'bass': 'root5', 'arp': 'broken'}, chords='i iv V i'),
    'space': _m(100, 'lydian', 0.45, {'lead': 'glass', 'arp': 'bell', 'bass': 'subbass',
                                      'pad': 'glass'},
                {'drums': 'half', 'bass': 'root5', 'arp': 'up'}, chords='I II vii I'),
    'fanfare': _m(132, 'major', 0.6, {'lead': 'saw', 'arp': 'pluck', 'bass': 'sawbass'},
                  {'drums': 'rock'}, chords='I IV V I'),
    'silence': _m(100, 'major', 0.0, chords='I'),
}

# Drum patterns: one character a row (16 rows a 4/4 bar, 12 a 3/4 bar).
DRUMS = {
    'none': {},
    'soft': {'kick': 'x.......x.......', 'snare': '....x.......x...'},
    'groove': {'kick': 'x.....x.x.......', 'snare': '....x.......x...'},
    'rock': {'kick': 'x.......x.x.....', 'snare': '....x.......x...'},
    'drive': {'kick': 'x...x...x...x...', 'snare': '....x.......x...'},
    'fast': {'kick': 'x.x...x.x.x...x.', 'snare': '....x.......x..x'},
    'half': {'kick': 'x.........x.....', 'snare': '........x.......'},
    'march': {'kick': 'x.......x.......', 'snare': 'x.xxx.x.x.xxx.x.'},
    'latin': {'kick': 'x..x..x.x..x..x.', 'snare': '......x.......x.'},
    'tribal': {'kick': 'x..x....x..x....', 'snare': '........x.......'},
    'waltz': {'kick': 'x...........', 'snare': '....x...x...'},
}

HATS = {
    'none': '',
    'eighths': 'x.x.x.x.x.x.x.x.',
    'sixteenths': 'xxxxxxxxxxxxxxxx',
    'offbeat': '..o...o...o...o.',
    'quarters': 'x...x...x...x...',
}

PERCS = {
    'offbeat': '..x...x...x...x.',
    'shaker': 'x.xxx.xxx.xxx.xx',
    'sparse': '......x.......x.',
}
