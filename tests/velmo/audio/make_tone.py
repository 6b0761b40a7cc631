#!/usr/bin/env python3
"""Writes raw 16-bit little-endian stereo PCM at 44,100 Hz: a rising sweep on
the left and a falling one on the right, so that every stretch of the
recording sounds different from every other (a wrong loop point shows).

With --sine, writes steady tones instead, at the given rate and channel
count: 1,000 Hz on the left (the only channel of a mono file) and 1,500 Hz
on the right, so that a wrong pitch, speed or channel shows.

usage: make_tone.py <out.raw> <frames>
       make_tone.py --sine <rate> <channels> <out.raw> <frames>
"""
import math
import struct
import sys


def sine(out_path: str, rate: int, channels: int, frames: int) -> int:
    data = bytearray()
    for i in range(frames):
        t = i / rate
        data += struct.pack("<h", int(round(12000 * math.sin(2 * math.pi * 1000 * t))))
        if channels == 2:
            data += struct.pack("<h", int(round(8000 * math.sin(2 * math.pi * 1500 * t))))
    with open(out_path, "wb") as f:
        f.write(data)
    return 0


def main() -> int:
    if len(sys.argv) == 6 and sys.argv[1] == "--sine":
        try:
            rate, channels, frames = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[5])
        except ValueError:
            print("rate, channels and frames must be whole numbers", file=sys.stderr)
            return 2
        if rate <= 0 or channels not in (1, 2) or frames <= 0:
            print("rate and frames must be above 0, channels 1 or 2", file=sys.stderr)
            return 2
        return sine(sys.argv[4], rate, channels, frames)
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
