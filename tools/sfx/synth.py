#!/usr/bin/env python3
"""Synthesises the game's sound effects from their recipes.

    synth.py RECIPES --blob OUT.bin --table OUT.cpp --embed OUT.cpp
    synth.py RECIPES --wav NUMBER OUT.wav      (one effect, 16-bit WAV)
    synth.py RECIPES --check                   (parse and report only)

A recipe is one line: the effect number, its name, then key=value settings:

  len=SECONDS | frames=N  length (frames= gives it exactly)
  rate=HZ                 sample rate (44100)
  ch=1|2                  mono or stereo (stereo detunes the right side)
  wave=sine|square|pulse|saw|tri|noise|none   the tone's waveform (sine)
  duty=D                  pulse width of wave=pulse (0.25)
  f=A or f=A>B            pitch in Hz, swept exponentially from A to B
  sweep=lin               sweep linearly instead
  arp=S1,S2,..:STEP       semitone steps, each held STEP seconds
  vib=HZ,DEPTH            vibrato (depth as a fraction of the pitch)
  trem=HZ,DEPTH           tremolo
  noise=AMOUNT            white noise mixed in (0..1)
  lp=HZ                   one-pole low-pass on the mix
  env=ATTACK,CURVE        attack seconds, then a decay (curve: power) to 0
  env=flat                full level throughout (loops)
  rep=N                   the envelope restarts N times over the length
  crush=BITS              quantise to BITS bits (robotic)
  spread=FRACTION         stereo detune of the right side (0.006)
  gain=G                  peak level (0.8)
  loop=FRAME              loops from FRAME to the last frame
  seed=N                  noise seed (the effect number)

Refuses bad input with the file, line and reason.
"""
import math
import random
import struct
import sys
import zlib

COUNT = 172
WAVES = ("sine", "square", "pulse", "saw", "tri", "noise", "none")


class Refused(Exception):
    pass


class Recipe:
    def __init__(self, number, name, where):
        self.number = number
        self.name = name
        self.where = where
        self.len = None
        self.frames = None
        self.rate = 44100
        self.ch = 1
        self.wave = "sine"
        self.duty = 0.25
        self.f0 = self.f1 = 440.0
        self.lin = False
        self.arp = None
        self.vib = None
        self.trem = None
        self.noise = 0.0
        self.lp = None
        self.attack = 0.002
        self.curve = 1.5
        self.flat = False
        self.rep = 1
        self.crush = None
        self.spread = 0.006
        self.gain = 0.8
        self.loop = None
        self.seed = number

    def frame_count(self):
        return self.frames if self.frames is not None else max(1, round(self.len * self.rate))


def fail(where, reason):
    raise Refused(f"{where}: {reason}")


def number(where, key, text, kind=float, low=None, high=None):
    try:
        v = kind(text)
    except ValueError:
        fail(where, f"{key}: '{text}' is not a number")
    if (low is not None and v < low) or (high is not None and v > high):
        fail(where, f"{key}: {text} is outside {low}..{high}")
    return v


def parse(path):
    recipes = {}
    with open(path, encoding="utf-8") as f:
        for line_no, raw in enumerate(f, 1):
            text = raw.split("#", 1)[0].split()
            if not text:
                continue
            where = f"{path}:{line_no}"
            if len(text) < 2:
                fail(where, "expected a number, a name and settings")
            n = number(where, "number", text[0], int, 0, COUNT - 1)
            if n in recipes:
                fail(where, f"effect {n} already has a recipe ({recipes[n].where})")
            r = Recipe(n, text[1], where)
            for item in text[2:]:
                if "=" not in item:
                    fail(where, f"'{item}' is not key=value")
                key, value = item.split("=", 1)
                set_key(r, where, key, value)
            if r.len is None and r.frames is None:
                fail(where, "no len= or frames=")
            if r.loop is not None and not 0 <= r.loop < r.frame_count() - 1:
                fail(where, f"loop={r.loop} is not inside the effect's {r.frame_count()} frames")
            recipes[n] = r
    missing = [n for n in range(COUNT) if n not in recipes]
    if missing:
        fail(path, f"no recipe for effect(s) {', '.join(map(str, missing))}")
    return [recipes[n] for n in range(COUNT)]


def set_key(r, where, key, value):
    if key == "len":
        r.len = number(where, key, value, float, 0.01, 10.0)
    elif key == "frames":
        r.frames = number(where, key, value, int, 1, 1 << 20)
    elif key == "rate":
        r.rate = number(where, key, value, int, 8000, 96000)
    elif key == "ch":
        r.ch = number(where, key, value, int, 1, 2)
    elif key == "wave":
        if value not in WAVES:
            fail(where, f"wave: '{value}' is not one of {', '.join(WAVES)}")
        r.wave = value
    elif key == "duty":
        r.duty = number(where, key, value, float, 0.01, 0.99)
    elif key == "f":
        parts = value.split(">")
        if len(parts) > 2:
            fail(where, f"f: '{value}' is not A or A>B")
        r.f0 = number(where, key, parts[0], float, 1.0, 20000.0)
        r.f1 = number(where, key, parts[-1], float, 1.0, 20000.0)
    elif key == "sweep":
        if value != "lin":
            fail(where, f"sweep: '{value}' is not 'lin'")
        r.lin = True
    elif key == "arp":
        if ":" not in value:
            fail(where, f"arp: '{value}' is not STEPS:SECONDS")
        steps, step = value.split(":")
        r.arp = ([number(where, key, s, float, -48, 48) for s in steps.split(",")],
                 number(where, key, step, float, 0.005, 5.0))
    elif key in ("vib", "trem"):
        parts = value.split(",")
        if len(parts) != 2:
            fail(where, f"{key}: '{value}' is not HZ,DEPTH")
        setattr(r, key, (number(where, key, parts[0], float, 0.1, 200.0),
                         number(where, key, parts[1], float, 0.0, 1.0)))
    elif key == "noise":
        r.noise = number(where, key, value, float, 0.0, 1.0)
    elif key == "lp":
        r.lp = number(where, key, value, float, 20.0, 20000.0)
    elif key == "env":
        if value == "flat":
            r.flat = True
        else:
            parts = value.split(",")
            if len(parts) != 2:
                fail(where, f"env: '{value}' is not ATTACK,CURVE or flat")
            r.attack = number(where, key, parts[0], float, 0.0, 5.0)
            r.curve = number(where, key, parts[1], float, 0.1, 10.0)
    elif key == "rep":
        r.rep = number(where, key, value, int, 1, 64)
    elif key == "crush":
        r.crush = number(where, key, value, int, 2, 16)
    elif key == "spread":
        r.spread = number(where, key, value, float, 0.0, 0.1)
    elif key == "gain":
        r.gain = number(where, key, value, float, 0.0, 1.0)
    elif key == "loop":
        r.loop = number(where, key, value, int, 0)
    elif key == "seed":
        r.seed = number(where, key, value, int, 0)
    else:
        fail(where, f"unknown setting '{key}'")


def render_side(r, detune, seed):
    """One channel of the effect as a list of floats."""
    n = r.frame_count()
    rate = r.rate
    rng = random.Random(seed)
    out = [0.0] * n
    phase = 0.0
    held = 0.0
    noise_lp = 0.0
    lp_coef = 1.0 - math.exp(-2.0 * math.pi * r.lp / rate) if r.lp else 1.0
    seg = n / r.rep
    loop = r.loop
    loop_len = n - loop if loop is not None else 0
    # A loop's tone is held at a pitch that fits a whole number of cycles.
    loop_f = None
    if loop is not None:
        cycles = max(1, round(r.f1 * detune * loop_len / rate))
        loop_f = cycles * rate / loop_len
    ramp = loop if loop else n
    two_pi = 2.0 * math.pi
    for i in range(n):
        t = i / rate
        # pitch
        if loop is not None and i >= loop:
            f = loop_f
        else:
            x = min(1.0, i / ramp) if ramp > 0 else 1.0
            if r.lin or r.f0 == r.f1:
                f = (r.f0 + (r.f1 - r.f0) * x) * detune
            else:
                f = r.f0 * (r.f1 / r.f0) ** x * detune
        if r.arp:
            steps, step = r.arp
            k = min(int(t / step), len(steps) - 1)
            f *= 2.0 ** (steps[k] / 12.0)
        if r.vib:
            f *= 1.0 + r.vib[1] * math.sin(two_pi * r.vib[0] * t)
        phase += f / rate
        wrapped = phase - math.floor(phase)
        w = r.wave
        if w == "sine":
            v = math.sin(two_pi * wrapped)
        elif w == "square":
            v = 1.0 if wrapped < 0.5 else -1.0
        elif w == "pulse":
            v = 1.0 if wrapped < r.duty else -1.0
        elif w == "saw":
            v = 2.0 * wrapped - 1.0
        elif w == "tri":
            v = 4.0 * wrapped - 1.0 if wrapped < 0.5 else 3.0 - 4.0 * wrapped
        elif w == "noise":
            # pitched noise: a new random level eight times a cycle
            step_index = int(phase * 8.0)
            if step_index != int((phase - f / rate) * 8.0):
                held = rng.uniform(-1.0, 1.0)
            v = held
        else:
            v = 0.0
        if r.noise:
            v = v * (1.0 - r.noise) + rng.uniform(-1.0, 1.0) * r.noise
        if r.lp:
            noise_lp += (v - noise_lp) * lp_coef
            v = noise_lp
        # envelope
        if r.flat:
            fade = min(1.0, i / (0.01 * rate) + 1e-9)
            env = fade if loop is None or i < loop else 1.0
        else:
            local = (i % seg) / rate if r.rep > 1 else t
            length = seg / rate
            if local < r.attack:
                env = local / r.attack
            else:
                rest = max(1e-9, length - r.attack)
                env = max(0.0, 1.0 - (local - r.attack) / rest) ** r.curve
        if r.trem:
            env *= 1.0 - r.trem[1] * (0.5 + 0.5 * math.sin(two_pi * r.trem[0] * t))
        out[i] = v * env
    peak = max(1e-9, max(abs(v) for v in out))
    g = r.gain / peak
    out = [v * g for v in out]
    if r.crush:
        q = float(1 << (r.crush - 1))
        out = [round(v * q) / q for v in out]
    # A sound that plays once ends on silence.
    if loop is None:
        tail = min(n, max(1, int(0.003 * rate)))
        for k in range(tail):
            out[n - 1 - k] *= k / tail
    return out


def render(r):
    left = render_side(r, 1.0, r.seed * 2 + 1)
    if r.ch == 1:
        return left
    right = render_side(r, 1.0 + r.spread, r.seed * 2 + 2)
    out = [0.0] * (2 * len(left))
    out[0::2] = left
    out[1::2] = right
    return out


def write_blob(recipes, blob_path):
    records = []
    start = 0
    data = bytearray()
    for r in recipes:
        values = render(r)
        data += struct.pack(f"<{len(values)}f", *values)
        end = start + len(values)
        frames = len(values) // r.ch
        loop = (1, r.loop, frames - 1) if r.loop is not None else (0, 0, 0)
        records.append((r, start, end, frames, loop))
        start = end
    with open(blob_path, "wb") as f:
        f.write(data)
    return records, start, zlib.crc32(data)


def write_table(records, total, table_path):
    lines = [
        "// Generated from the sound-effect recipes. Do not edit.",
        '#include "drune/audio/samples.h"',
        "",
        "namespace drune::audio {",
        "",
        "const hw::SampleInfo sampleInfos[kSfxCount] = {",
    ]
    for r, start, end, frames, (mode, ls, le) in records:
        lines.append(f"    {{{start}u, {end}u, {r.ch}, {{}}, {r.rate}u, {mode}, {{}}, {ls}u, {le}u}},  "
                     f"// {r.number} {r.name}")
    lines += ["};", "", f"const uint32_t kSampleValueCount = {total}u;", "",
              "}  // namespace drune::audio", ""]
    with open(table_path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def write_embed(blob_path, total, crc, embed_path):
    # The blob goes into read-only data as it is; the size and checksum in the
    # comment make this file change (and rebuild) whenever the blob does.
    text = f"""// Generated: the sound-effect blob, {total} floats, crc32 {crc:08x}. Do not edit.
asm(".section .rodata\\n"
    ".balign 16\\n"
    ".globl korriSampleData\\n"
    ".hidden korriSampleData\\n"
    ".type korriSampleData, @object\\n"
    "korriSampleData:\\n"
    ".incbin \\"{blob_path}\\"\\n"
    ".size korriSampleData, {total * 4}\\n"
    ".previous\\n");
"""
    with open(embed_path, "w", encoding="utf-8") as f:
        f.write(text)


def write_wav(r, path):
    values = render(r)
    pcm = struct.pack(f"<{len(values)}h", *(max(-32767, min(32767, int(round(v * 32767)))) for v in values))
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(pcm)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<IHHIIHH", 16, 1, r.ch, r.rate, r.rate * r.ch * 2, r.ch * 2, 16))
        f.write(b"data" + struct.pack("<I", len(pcm)) + pcm)


def main(argv):
    args = argv[1:]
    if not args:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        recipes = parse(args[0])
    except Refused as e:
        print(e, file=sys.stderr)
        return 1
    opts = args[1:]
    if opts[:1] == ["--check"]:
        return 0
    if opts[:1] == ["--wav"] and len(opts) == 3:
        write_wav(recipes[int(opts[1])], opts[2])
        return 0
    named = dict(zip(opts[0::2], opts[1::2]))
    if set(named) != {"--blob", "--table", "--embed"}:
        print(__doc__, file=sys.stderr)
        return 2
    records, total, crc = write_blob(recipes, named["--blob"])
    write_table(records, total, named["--table"])
    write_embed(named["--blob"], total, crc, named["--embed"])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
