#!/usr/bin/env python3
"""Writes raw 16-bit little-endian stereo PCM at 44,100 Hz: a rising sweep on
the left and a falling one on the right, so that every stretch of the
recording sounds different from every other (a wrong loop point shows).

usage: make_tone.py <out.raw> <frames>
"""
import math
import struct
import sys


def main() -> int:
    if len(sys.argv) != 3:
        print("usage: make_tone.py <out.raw> <frames>", file=sys.stderr)
        return 2
    out_path = sys.argv[1]
    try:
        frames = int(sys.argv[2])
    except ValueError:
        print(f"{sys.argv[2]}: frame count must be a whole number", file=sys.stderr)
        return 2
    if frames <= 0:
        print(f"{frames}: frame count must be above 0", file=sys.stderr)
        return 2
    rate = 44100.0
    duration = frames / rate
    low, high = 150.0, 2500.0
    data = bytearray()
    for i in range(frames):
        t = i / rate
        # phase of a linear sweep: 2*pi*(f0*t + (f1-f0)*t^2/(2*T))
        up = 2 * math.pi * (low * t + (high - low) * t * t / (2 * duration))
        down = 2 * math.pi * (high * t - (high - low) * t * t / (2 * duration))
        left = int(round(12000 * math.sin(up)))
        right = int(round(8000 * math.sin(down)))
        data += struct.pack("<hh", left, right)
    with open(out_path, "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
