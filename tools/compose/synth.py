"""Synthesises the instruments of a module as 16-bit samples.

Every tone is made at RATE with its fundamental at RATE / CYCLE Hz, which the
player hears as C-4 when the sample's relative note is +12 (C-4 at 2 x 8363
Hz).  Looping tones loop over a whole number of cycles of every partial, so
the loop is seamless; a detuned voice has one cycle more or less over a loop
of 128 cycles, about 13 cents apart, a gentle chorus.  Drums and noises play at their own rate on C-4.
"""

import math
import random

from xmfile import Envelope, Instrument

RATE = 16726
CYCLE = 64
BASE_HZ = RATE / CYCLE
RELATIVE_NOTE = 12
FINETUNE = 2          # lifts RATE / CYCLE (261.34 Hz) to concert C-4


def _to16(values, peak):
    top = max((abs(v) for v in values), default=0.0) or 1.0
    scale = peak * 32767.0 / top
    return [max(-32767, min(32767, int(round(v * scale)))) for v in values]


def _additive(partials, cycles, voices=((0, 1.0),), length=None):
    """Sum of harmonics over a loop of `cycles` fundamental cycles.

    partials: list of (harmonic number, amplitude).
    voices: (detune in whole cycles over the loop, gain) pairs, so a detuned
    voice still fits the loop exactly.
    """
    n = length or cycles * CYCLE
    out = [0.0] * n
    for detune, gain in voices:
        f = (cycles + detune) / n  # fundamental cycles per sample
        for h, a in partials:
            if h * f >= 0.45:      # keep below the sample's Nyquist limit
                continue
            w = 2.0 * math.pi * h * f
            ph = (h * 1.7 + detune * 0.9) % (2 * math.pi)
            for i in range(n):
                out[i] += gain * a * math.sin(w * i + ph)
    return out


def _env(points, sustain=None):
    return Envelope(points=points, sustain=sustain)


# Envelope shapes in ticks (one tick is 2.5 / tempo seconds).
ENV_LEAD = _env([(0, 0), (2, 64), (14, 46), (40, 0)], sustain=2)
ENV_SOFT = _env([(0, 0), (10, 60), (30, 50), (80, 0)], sustain=2)
ENV_PAD = _env([(0, 0), (24, 56), (60, 50), (120, 0)], sustain=2)
ENV_BASS = _env([(0, 64), (20, 50), (34, 0)], sustain=1)
ENV_HIT = _env([(0, 64), (1, 64), (8, 0)], sustain=1)


def _tone(name, partials, cycles=16, voices=((0, 1.0),), env=ENV_LEAD, peak=0.55,
          fadeout=256, vibrato=(0, 0, 0, 0)):
    data = _to16(_additive(partials, cycles, voices), peak)
    return Instrument(name=name, samples=data, loop_start=0, loop_length=len(data),
                      relative_note=RELATIVE_NOTE, finetune=FINETUNE, envelope=env,
                      fadeout=fadeout, vibrato=vibrato)


def _oneshot(name, values, peak=0.7, env=ENV_HIT, tuned=True):
    data = _to16(values, peak)
    return Instrument(name=name, samples=data, relative_note=RELATIVE_NOTE,
                      finetune=FINETUNE if tuned else 0, envelope=env, fadeout=512)


def _decay(n, seconds):
    k = 1.0 / (seconds * RATE)
    return [math.exp(-i * k) for i in range(n)]


def _lowpass(values, a):
    out, y = [], 0.0
    for v in values:
        y += a * (v - y)
        out.append(y)
    return out


# --- tones ------------------------------------------------------------------

# Leads keep to 15 or 16 harmonics: played two octaves up they still stay
# below the output's Nyquist limit.

def square(_):
    return _tone('square', [(h, 1.0 / h) for h in range(1, 16, 2)], cycles=1)


def pulse(_):
    # 25 % pulse: harmonic h has amplitude sin(pi h / 4) / h
    return _tone('pulse', [(h, abs(math.sin(math.pi * h / 4)) / h) for h in range(1, 16)], cycles=1)


def saw(_):
    return _tone('saw', [(h, 1.0 / h) for h in range(1, 17)], cycles=128,
                 voices=((0, 1.0), (1, 0.5)))


def triangle(_):
    return _tone('triangle', [(h, 1.0 / (h * h)) for h in range(1, 16, 2)], cycles=1,
                 env=ENV_SOFT)


def sine(_):
    return _tone('sine', [(1, 1.0), (2, 0.08)], cycles=1, env=ENV_SOFT)


def flute(_):
    return _tone('flute', [(1, 1.0), (2, 0.25), (3, 0.12), (4, 0.04)], cycles=1,
                 env=ENV_SOFT, vibrato=(0, 20, 6, 10))


def organ(_):
    return _tone('organ', [(1, 1.0), (2, 0.7), (3, 0.5), (4, 0.35), (6, 0.2), (8, 0.25)],
                 cycles=1, env=_env([(0, 0), (1, 60), (6, 56), (12, 0)], sustain=2))


def strings(_):
    return _tone('strings', [(h, 0.9 ** h / h) for h in range(1, 14)], cycles=128,
                 voices=((0, 1.0), (1, 0.8), (-1, 0.8)), env=ENV_PAD, peak=0.5,
                 fadeout=128)


def choir(_):
    # vowel-like: partials near 700 Hz and 1100 Hz are lifted
    def gain(h):
        f = h * BASE_HZ
        return 0.25 / h + math.exp(-((f - 700) / 220) ** 2) + 0.6 * math.exp(-((f - 1150) / 260) ** 2)
    return _tone('choir', [(h, gain(h)) for h in range(1, 20)], cycles=128,
                 voices=((0, 1.0), (1, 0.7), (-1, 0.7)), env=ENV_PAD, peak=0.5,
                 fadeout=128)


def glass(_):
    return _tone('glass', [(1, 1.0), (2, 0.3), (4, 0.2), (8, 0.1)], cycles=128,
                 voices=((0, 1.0), (1, 0.5)), env=ENV_PAD, peak=0.5, fadeout=128)


def subbass(_):
    return _tone('subbass', [(1, 1.0), (2, 0.35), (3, 0.1)], cycles=1, env=ENV_BASS, peak=0.7)


def sawbass(_):
    return _tone('sawbass', [(h, 1.0 / h) for h in range(1, 12)], cycles=1, env=ENV_BASS,
                 peak=0.6)


def tribass(_):
    return _tone('tribass', [(h, 1.0 / (h * h)) for h in range(1, 12, 2)], cycles=1,
                 env=ENV_BASS, peak=0.7)


# --- plucked and struck -------------------------------------------------------

def pluck(rng):
    n = int(RATE * 0.9)
    buf = [rng.uniform(-1, 1) for _ in range(CYCLE)]
    out = []
    for i in range(n):
        j = i % CYCLE
        v = buf[j]
        buf[j] = 0.497 * (v + buf[(j + 1) % CYCLE])
        out.append(v)
    return _oneshot('pluck', out, peak=0.6, env=_env([(0, 64), (40, 40), (50, 0)], sustain=1))


def bell(_):
    n = int(RATE * 1.4)
    parts = [(1.0, 1.0, 1.3), (2.0, 0.5, 0.8), (2.76, 0.4, 0.5), (5.4, 0.25, 0.25), (8.93, 0.12, 0.12)]
    out = [0.0] * n
    for ratio, amp, life in parts:
        w = 2 * math.pi * BASE_HZ * ratio / RATE
        for i in range(n):
            out[i] += amp * math.exp(-i / (life * RATE)) * math.sin(w * i)
    return _oneshot('bell', out, peak=0.55, env=_env([(0, 64), (60, 40), (80, 0)], sustain=1))


def marimba(_):
    n = int(RATE * 0.6)
    out = []
    for i in range(n):
        t = i / RATE
        out.append(math.exp(-t * 7) * math.sin(2 * math.pi * BASE_HZ * t)
                   + 0.35 * math.exp(-t * 30) * math.sin(2 * math.pi * BASE_HZ * 4 * t))
    return _oneshot('marimba', out, peak=0.6, env=_env([(0, 64), (30, 0)], sustain=0))


def epiano(_):
    n = int(RATE * 1.2)
    out = []
    for i in range(n):
        t = i / RATE
        mod = 1.2 * math.exp(-t * 6) * math.sin(2 * math.pi * BASE_HZ * t)
        out.append(math.exp(-t * 2.2) * math.sin(2 * math.pi * BASE_HZ * t + mod))
    return _oneshot('epiano', out, peak=0.55, env=_env([(0, 64), (40, 48), (56, 0)], sustain=1))


# --- drums and noise ----------------------------------------------------------

def kick(_):
    n = int(RATE * 0.28)
    out, ph = [], 0.0
    for i in range(n):
        t = i / RATE
        f = 45 + 120 * math.exp(-t * 30)
        ph += 2 * math.pi * f / RATE
        # Saturated: the first cycles flatten into a short, dense thump
        # instead of one tall spike, so the kick no longer sets a mix's peak
        # far above its body and the module can be mastered louder.
        out.append(math.tanh(3.0 * math.exp(-t * 11) * math.sin(ph)) / math.tanh(3.0))
    return _oneshot('kick', out, peak=0.8, tuned=False)


def snare(rng):
    n = int(RATE * 0.22)
    noise = _lowpass([rng.uniform(-1, 1) for _ in range(n)], 0.6)
    out = []
    for i in range(n):
        t = i / RATE
        out.append(math.exp(-t * 18) * noise[i] + 0.5 * math.exp(-t * 25) * math.sin(2 * math.pi * 185 * t))
    return _oneshot('snare', out, peak=0.6, tuned=False)


def _bright_noise(rng, seconds, envelope, keep=1.0):
    """White noise minus `keep` of its previous value (brighter for more),
    shaped by envelope(i, n)."""
    n = int(RATE * seconds)
    raw = [rng.uniform(-1, 1) for _ in range(n + 1)]
    return [(raw[i + 1] - raw[i] * keep) * envelope(i, n) for i in range(n)]


def hat(rng):
    out = _bright_noise(rng, 0.06, lambda i, n: math.exp(-i / (0.012 * RATE)))
    return _oneshot('hat', out, peak=0.35, tuned=False)


def openhat(rng):
    out = _bright_noise(rng, 0.3, lambda i, n: math.exp(-i / (0.08 * RATE)))
    return _oneshot('openhat', out, peak=0.3, tuned=False)


def shaker(rng):
    out = _bright_noise(rng, 0.09, lambda i, n: math.sin(math.pi * i / n))
    return _oneshot('shaker', out, peak=0.3, tuned=False)


def tom(_):
    n = int(RATE * 0.35)
    out, ph = [], 0.0
    for i in range(n):
        t = i / RATE
        ph += 2 * math.pi * (110 + 60 * math.exp(-t * 12)) / RATE
        out.append(math.exp(-t * 9) * math.sin(ph))
    return _oneshot('tom', out, peak=0.55, tuned=False)


def clap(rng):
    n = int(RATE * 0.18)
    noise = _lowpass([rng.uniform(-1, 1) for _ in range(n)], 0.5)
    out = []
    for i in range(n):
        t = i / RATE
        burst = sum(math.exp(-max(0.0, t - d) * 60) if t >= d else 0.0 for d in (0, 0.012, 0.024))
        out.append(noise[i] * (burst * 0.5 + math.exp(-t * 14) * 0.4))
    return _oneshot('clap', out, peak=0.55, tuned=False)


def crash(rng):
    out = _bright_noise(rng, 0.9, lambda i, n: math.exp(-i / (0.3 * RATE)), keep=0.5)
    return _oneshot('crash', out, peak=0.35, tuned=False,
                    env=_env([(0, 64), (60, 0)], sustain=0))


def _crossfaded_loop(raw, n, fade):
    """The first n values of raw, their start faded in over what follows them
    (raw holds n + fade values), so that a loop over them has no seam."""
    out = raw[:n]
    for i in range(fade):
        a = i / fade
        out[i] = raw[i] * a + raw[n + i] * (1 - a)
    return out


def wind(rng):
    """Looped soft noise: a loop of filtered noise whose ends are cross-faded."""
    n, fade = 8192, 1024
    raw = _lowpass(_lowpass([rng.uniform(-1, 1) for _ in range(n + fade)], 0.08), 0.2)
    data = _to16(_crossfaded_loop(raw, n, fade), 0.5)
    return Instrument(name='wind', samples=data, loop_start=0, loop_length=n,
                      relative_note=RELATIVE_NOTE, envelope=ENV_PAD, fadeout=64)


def hiss(rng):
    n, fade = 8192, 512
    raw = [rng.uniform(-1, 1) for _ in range(n + fade)]
    data = _to16(_crossfaded_loop(raw, n, fade), 0.35)
    return Instrument(name='hiss', samples=data, loop_start=0, loop_length=n,
                      relative_note=RELATIVE_NOTE, envelope=ENV_SOFT, fadeout=64)


MAKERS = {f.__name__: f for f in (
    square, pulse, saw, triangle, sine, flute, organ, strings, choir, glass, subbass,
    sawbass, tribass, pluck, bell, marimba, epiano, kick, snare, hat, openhat, shaker,
    tom, clap, crash, wind, hiss)}


def make(name: str, seed: int) -> Instrument:
    if name not in MAKERS:
        raise KeyError(name)
    return MAKERS[name](random.Random(seed * 7919 + len(name)))
