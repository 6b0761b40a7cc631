#!/usr/bin/env python3
"""Measures the music as a player hears it at the default options: runs the
real runner and game module from DIST (under xvfb-run) with SDL's disk audio
driver for SECONDS, in a fresh working folder whose save holds the default
options in the given music style (0 modules, 1 recordings), and prints the
RMS and peak of the output once the title music has started.

    measure_title.py DIST STYLE [SECONDS]

The boot plays the title song, so this is the title's level.
"""

import array
import math
import os
import signal
import struct
import subprocess
import sys
import tempfile
import zlib


def options_record(style):
    r = bytearray(548)
    r[4:12] = b'WdStore1'
    r[14] = 1      # flashing
    r[16] = 3      # pixel scale
    r[20] = style  # music style
    r[24] = 70     # music volume
    r[28] = 70     # sound volume
    r[34] = 1      # difficulty
    r[0:4] = struct.pack('<I', zlib.crc32(bytes(r[4:])))
    return r


def main(argv):
    if len(argv) not in (2, 3) or argv[1] not in ('0', '1'):
        print(__doc__, file=sys.stderr)
        return 2
    dist, style = os.path.abspath(argv[0]), int(argv[1])
    seconds = float(argv[2]) if len(argv) == 3 else 20.0
    with tempfile.TemporaryDirectory() as work:
        for name in ('velmo', 'libwendle.so', 'libsteam_api64.so', 'modules'):
            os.symlink(os.path.join(dist, name), os.path.join(work, name))
        saves = os.path.join(work, 'saves', 'default')
        os.makedirs(saves)
        image = bytearray(17968)
        image[128:676] = options_record(style)
        with open(os.path.join(saves, 'wendle.sav'), 'wb') as f:
            f.write(image)
        with open(os.path.join(saves, 'options.ini'), 'w') as f:
            f.write(f'language=en\ndifficulty=1\nflashing=true\nfullscreen=false\n'
                    f'pixelScale=3\nmusicStyle={style}\nmusicVolume=70\nsoundVolume=70\n')
        out = os.path.join(work, 'out.raw')
        env = dict(os.environ, SDL_AUDIODRIVER='disk', SDL_DISKAUDIOFILE=out, VELMO_LOG_MODE='file')
        # Its own process group: at the end the runner and the X server it
        # runs on stop with xvfb-run.
        run = subprocess.Popen(['xvfb-run', '-a', './velmo'], cwd=work, env=env, start_new_session=True,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            run.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            os.killpg(run.pid, signal.SIGTERM)
            try:
                run.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(run.pid, signal.SIGKILL)
                run.wait()
        samples = array.array('f')
        with open(out, 'rb') as f:
            samples.frombytes(f.read())
    first = next((i for i, v in enumerate(samples) if abs(v) > 1e-4), None)
    if first is None:
        print('silent')
        return 1
    music = samples[first + 2 * 44100:]  # from a second after the music starts
    if not music:
        print('too short')
        return 1
    rms = math.sqrt(sum(v * v for v in music) / len(music))
    peak = max(abs(v) for v in music)
    clipped = sum(1 for v in music if abs(v) >= 1.0)
    print(f'style {style}: {len(music) / 2 / 44100:.1f} s of music, RMS {20 * math.log10(rms):.1f} dBFS, '
          f'peak {20 * math.log10(peak):.1f} dBFS, {clipped} clipped samples')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
