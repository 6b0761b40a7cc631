#!/usr/bin/env python3
"""Records a tracker module as an Ogg Vorbis file.

    encode.py XMRENDER OGGENC OGGDEC QUALITY MODULE POSITION MODE SECONDS OUT.ogg

Renders with XMRENDER (see render.cpp) to a temporary WAV file and encodes it
with OGGENC.  The codec overshoots the mastered peaks a little: the file is
decoded with OGGDEC, and while its loudest sample passes DECODED_CEILING the
module is rendered and mastered again under a ceiling lowered by the excess
(WENDLE_MASTER_HEADROOM), which keeps its loudness, and encoded again; as a
last resort the WAV itself is lowered.  So no decoded sample comes near full
scale.  A looping recording carries its loop points as the Vorbis
comments LOOPSTART and LOOPEND (frame numbers from the start of the stream);
so does a played recording long enough to hold a second pass of its loop.
"""

import array
import math
import os
import re
import subprocess
import sys
import wave

# The loudest sample a decoded recording may hold: -0.5 dBFS.
DECODED_CEILING = 32768 * 10 ** (-0.5 / 20)
# How many times the module is mastered again under a lower ceiling before the
# WAV itself is lowered.
RENDERS = 2


def wav_samples(path):
    with wave.open(path, 'rb') as w:
        params = w.getparams()
        samples = array.array('h', w.readframes(w.getnframes()))
    if sys.byteorder == 'big':
        samples.byteswap()
    return params, samples


def wav_peak(path):
    samples = wav_samples(path)[1]
    return max((abs(v) for v in (min(samples, default=0), max(samples, default=0))), default=0)


def lower_wav(path, scale):
    params, samples = wav_samples(path)
    samples = array.array('h', (int(round(v * scale)) for v in samples))
    if sys.byteorder == 'big':
        samples.byteswap()
    with wave.open(path, 'wb') as w:
        w.setparams(params)
        w.writeframes(samples.tobytes())


def main(argv):
    if len(argv) != 9:
        print(__doc__, file=sys.stderr)
        return 2
    xmrender, oggenc, oggdec, quality, module, position, mode, seconds, out = argv
    wav = out + '.wav'
    tmp = out + '.tmp'
    decoded = out + '.dec.wav'
    try:
        headroom = 0.0
        for attempt in range(8):
            if attempt < RENDERS:
                env = dict(os.environ, WENDLE_MASTER_HEADROOM=f'{headroom:.3f}')
                res = subprocess.run([xmrender, module, position, mode, seconds, wav],
                                     check=True, capture_output=True, text=True, env=env)
                tags = []
                m = re.fullmatch(r'LOOPSTART=(\d+) LOOPEND=(\d+)\s*', res.stdout)
                if m:
                    tags = ['-c', f'LOOPSTART={m.group(1)}', '-c', f'LOOPEND={m.group(2)}']
                elif mode == 'loop' or res.stdout.strip():
                    print(f'encode: unexpected renderer output {res.stdout!r}', file=sys.stderr)
                    return 1
            subprocess.run([oggenc, '-Q', '-q', quality, *tags, '-o', tmp, wav], check=True)
            subprocess.run([oggdec, '-Q', '-o', decoded, tmp], check=True)
            peak = wav_peak(decoded)
            if peak <= DECODED_CEILING:
                break
            if attempt + 1 < RENDERS:
                # Clipping harder makes the codec overshoot more: ask for twice the excess.
                headroom += 2 * 20 * math.log10(peak / DECODED_CEILING) + 0.2
            else:
                lower_wav(wav, DECODED_CEILING / peak * 0.995)
        else:
            print(f'encode: {out}: the decoded peak stays above {DECODED_CEILING:.0f}', file=sys.stderr)
            return 1
        os.replace(tmp, out)
    except subprocess.CalledProcessError as e:
        print(f'encode: {" ".join(e.cmd)} failed: {e.stderr or ""}', file=sys.stderr)
        return 1
    finally:
        for p in (wav, tmp, decoded):
            if os.path.exists(p):
                os.remove(p)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
