"""Keys, scales, chords and their mapping onto tracker note numbers."""

SCALES = {
    'major': [0, 2, 4, 5, 7, 9, 11],
    'minor': [0, 2, 3, 5, 7, 8, 10],
    'dorian': [0, 2, 3, 5, 7, 9, 10],
    'phrygian': [0, 1, 3, 5, 7, 8, 10],
    'lydian': [0, 2, 4, 6, 7, 9, 11],
    'mixolydian': [0, 2, 4, 5, 7, 9, 10],
    'harmonic': [0, 2, 3, 5, 7, 8, 11],
    'locrian': [0, 1, 3, 5, 6, 8, 10],
    'wholetone': [0, 2, 4, 6, 8, 10],
}

TONICS = {'C': 0, 'C#': 1, 'Db': 1, 'D': 2, 'D#': 3, 'Eb': 3, 'E': 4, 'F': 5, 'F#': 6,
          'Gb': 6, 'G': 7, 'G#': 8, 'Ab': 8, 'A': 9, 'A#': 10, 'Bb': 10, 'B': 11}

NUMERALS = {'i': 0, 'ii': 1, 'iii': 2, 'iv': 3, 'v': 4, 'vi': 5, 'vii': 6}


class Key:
    def __init__(self, tonic: str, scale: str):
        if tonic not in TONICS:
            raise ValueError(f'unknown tonic "{tonic}"')
        if scale not in SCALES:
            raise ValueError(f'unknown scale "{scale}" (known: {", ".join(SCALES)})')
        self.tonic = TONICS[tonic]
        self.steps = SCALES[scale]

    def semitone(self, degree: int) -> int:
        """Semitones above the tonic of a scale degree (0 = tonic, may be negative)."""
        n = len(self.steps)
        return self.steps[degree % n] + 12 * (degree // n)

    def note(self, degree: int, octave: int) -> int:
        """Tracker note number (1 = C-0) of a degree, the tonic placed in `octave`."""
        base = 12 * octave + (self.tonic if self.tonic < 7 else self.tonic - 12)
        n = base + self.semitone(degree) + 1
        while n < 1:
            n += 12
        while n > 96:
            n -= 12
        return n

    @property
    def size(self) -> int:
        return len(self.steps)


class Chord:
    """A chord built on a scale degree: triad, or seventh chord with 'sev'."""

    def __init__(self, root: int, seventh: bool = False):
        self.root = root
        self.seventh = seventh

    def degrees(self):
        d = [self.root, self.root + 2, self.root + 4]
        if self.seventh:
            d.append(self.root + 6)
        return d


def parse_chord(token: str) -> Chord:
    t = token.lower()
    seventh = t.endswith('7')
    if seventh:
        t = t[:-1]
    if t not in NUMERALS:
        raise ValueError(f'unknown chord "{token}" (use roman numerals I..VII, optional 7)')
    return Chord(NUMERALS[t], seventh)
