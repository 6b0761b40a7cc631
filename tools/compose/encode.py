#!/usr/bin/env python3
"""Records a tracker module as an Ogg Vorbis file.

    encode.py XMRENDER OGGENC QUALITY MODULE POSITION MODE SECONDS OUT.ogg

Renders with XMRENDER (see render.cpp) to a temporary WAV file and encodes it
with OGGENC.  A looping recording carries its loop points as the Vorbis
comments LOOPSTART and LOOPEND (frame numbers from the start of the stream);
so does a played recording long enough to hold a second pass of its loop.
"""

import os
import re
import subprocess
import sys


def main(argv):
    if len(argv) != 8:
        print(__doc__, file=sys.stderr)
        return 2
    xmrender, oggenc, quality, module, position, mode, seconds, out = argv
    wav = out + '.wav'
    tmp = out + '.tmp'
    try:
        res = subprocess.run([xmrender, module, position, mode, seconds, wav],
                             check=True, capture_output=True, text=True)
        tags = []
        m = re.fullmatch(r'LOOPSTART=(\d+) LOOPEND=(\d+)\s*', res.stdout)
        if m:
            tags = ['-c', f'LOOPSTART={m.group(1)}', '-c', f'LOOPEND={m.group(2)}']
        elif mode == 'loop' or res.stdout.strip():
            print(f'encode: unexpected renderer output {res.stdout!r}', file=sys.stderr)
            return 1
        subprocess.run([oggenc, '-Q', '-q', quality, *tags, '-o', tmp, wav], check=True)
        os.replace(tmp, out)
    except subprocess.CalledProcessError as e:
        print(f'encode: {" ".join(e.cmd)} failed: {e.stderr or ""}', file=sys.stderr)
        return 1
    finally:
        for p in (wav, tmp):
            if os.path.exists(p):
                os.remove(p)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
