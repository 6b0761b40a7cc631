"""Writes Extended Module (.xm, version 1.04) files.

A module here is plain data: channels, speed, tempo, an order list, patterns
(lists of rows of cells) and instruments with one sample each.  The writer
packs patterns, delta-encodes sample data and checks every limit the format
has, so a mistake in a song description fails the build instead of producing
a file the player rejects.
"""

import struct
from dataclasses import dataclass, field
from typing import List, Optional

NOTE_OFF = 97
MAX_CHANNELS = 32
MAX_PATTERNS = 256
MAX_ORDERS = 256
MAX_INSTRUMENTS = 128
MAX_ROWS = 256


class XmError(ValueError):
    pass


@dataclass
class Cell:
    note: int = 0          # 1..96 (1 = C-0), 97 = key off, 0 = none
    instrument: int = 0    # 1..128, 0 = none
    volume: int = 0        # raw volume-column byte (0x10 + v sets volume v)
    effect: int = 0
    param: int = 0

    def empty(self) -> bool:
        return not (self.note or self.instrument or self.volume or self.effect or self.param)


@dataclass
class Envelope:
    points: List[tuple] = field(default_factory=list)  # (tick, value 0..64)
    sustain: Optional[int] = None                      # index of the sustain point


@dataclass
class Instrument:
    name: str
    samples: List[int]            # signed 16-bit sample values
    loop_start: int = 0           # in sample frames
    loop_length: int = 0          # 0 = no loop
    volume: int = 64
    finetune: int = 0             # -128..127
    relative_note: int = 0        # -96..95
    panning: int = 128
    envelope: Optional[Envelope] = None
    fadeout: int = 0              # 0..0xFFF
    vibrato: tuple = (0, 0, 0, 0)  # type, sweep, depth, rate


@dataclass
class Module:
    name: str
    channels: int
    speed: int
    bpm: int
    orders: List[int]
    patterns: List[List[List[Cell]]]  # pattern -> row -> channel
    instruments: List[Instrument]
    restart: int = 0


def _text(s: str, n: int) -> bytes:
    raw = s.encode('ascii', 'replace')[:n]
    return raw.ljust(n, b'\0')


def _pack_pattern(rows: List[List[Cell]], channels: int) -> bytes:
    out = bytearray()
    for row in rows:
        if len(row) != channels:
            raise XmError(f'row has {len(row)} cells, module has {channels} channels')
        for c in row:
            fields = [(0x01, c.note), (0x02, c.instrument), (0x04, c.volume),
                      (0x08, c.effect), (0x10, c.param)]
            present = [(bit, v) for bit, v in fields if v]
            if len(present) == 5:
                out += bytes(v for _, v in fields)
                continue
            mask = 0x80
            for bit, _ in present:
                mask |= bit
            out.append(mask)
            out += bytes(v for _, v in present)
    return bytes(out)


def _check_cell(c: Cell):
    if not 0 <= c.note <= NOTE_OFF:
        raise XmError(f'note {c.note} out of range')
    if not 0 <= c.instrument <= MAX_INSTRUMENTS:
        raise XmError(f'instrument {c.instrument} out of range')
    for v, what in ((c.volume, 'volume'), (c.effect, 'effect'), (c.param, 'parameter')):
        if not 0 <= v <= 255:
            raise XmError(f'{what} byte {v} out of range')
    if c.effect > 35:
        raise XmError(f'effect {c.effect} out of range')


def _envelope_block(env: Optional[Envelope]):
    pts = env.points if env else []
    if len(pts) > 12:
        raise XmError('an envelope holds at most 12 points')
    raw = bytearray()
    last = -1
    for x, y in pts:
        if x <= last or not 0 <= y <= 64:
            raise XmError('envelope points must move forward with values 0..64')
        last = x
        raw += struct.pack('<HH', x, y)
    raw += b'\0' * (48 - len(raw))
    flags = 0
    if pts:
        flags |= 1
        if env.sustain is not None:
            flags |= 2
    return bytes(raw), len(pts), (env.sustain or 0) if env else 0, flags


def _instrument(ins: Instrument) -> bytes:
    n = len(ins.samples)
    if ins.loop_length and ins.loop_start + ins.loop_length > n:
        raise XmError(f'instrument {ins.name}: loop runs past the sample end')
    env_raw, env_n, env_sus, env_flags = _envelope_block(ins.envelope)
    head = bytearray()
    head += _text(ins.name, 22)
    head += bytes([0])                   # type
    head += struct.pack('<H', 1 if n else 0)
    if n:
        head += struct.pack('<I', 40)    # sample header size
        head += bytes(96)                # every note plays sample 0
        head += env_raw
        head += bytes(48)                # no panning envelope
        head += bytes([env_n, 0, env_sus, 0, 0, 0, 0, 0, env_flags, 0])
        vt, vs, vd, vr = ins.vibrato
        head += bytes([vt, vs, vd, vr])
        head += struct.pack('<HH', ins.fadeout, 0)
    out = struct.pack('<I', len(head) + 4) + bytes(head)
    if not n:
        return out
    loop_type = 1 if ins.loop_length else 0
    sample = bytearray()
    sample += struct.pack('<III', 2 * n, 2 * ins.loop_start, 2 * ins.loop_length)
    sample += struct.pack('<Bb', ins.volume, ins.finetune)
    sample += bytes([loop_type | 0x10, ins.panning])
    sample += struct.pack('<bB', ins.relative_note, 0)
    sample += _text(ins.name, 22)
    data = bytearray(2 * n)
    prev = 0
    for i, v in enumerate(ins.samples):
        if not -32768 <= v <= 32767:
            raise XmError(f'instrument {ins.name}: sample value {v} out of 16-bit range')
        struct.pack_into('<h', data, 2 * i, ((v - prev + 32768) & 0xFFFF) - 32768)
        prev = v
    return out + bytes(sample) + bytes(data)


def encode(m: Module) -> bytes:
    if not 1 <= m.channels <= MAX_CHANNELS:
        raise XmError(f'{m.channels} channels: a module has 1 to {MAX_CHANNELS}')
    if not 1 <= len(m.orders) <= MAX_ORDERS:
        raise XmError(f'{len(m.orders)} orders: a module has 1 to {MAX_ORDERS}')
    if not 1 <= len(m.patterns) <= MAX_PATTERNS:
        raise XmError(f'{len(m.patterns)} patterns: a module has 1 to {MAX_PATTERNS}')
    if len(m.instruments) > MAX_INSTRUMENTS:
        raise XmError('too many instruments')
    if any(not 0 <= o < len(m.patterns) for o in m.orders):
        raise XmError('an order names a pattern that does not exist')
    if not 0 <= m.restart < len(m.orders):
        raise XmError('restart position outside the order list')
    if not 1 <= m.speed <= 31 or not 32 <= m.bpm <= 255:
        raise XmError('speed must be 1..31 and tempo 32..255')

    out = bytearray()
    out += b'Extended Module: '
    out += _text(m.name, 20)
    out += b'\x1a'
    out += _text('wendle compose', 20)
    out += struct.pack('<H', 0x0104)
    out += struct.pack('<IHHHHHHHH', 276, len(m.orders), m.restart, m.channels,
                       len(m.patterns), len(m.instruments), 1, m.speed, m.bpm)
    out += bytes(m.orders) + bytes(256 - len(m.orders))
    for rows in m.patterns:
        if not 1 <= len(rows) <= MAX_ROWS:
            raise XmError(f'a pattern has {len(rows)} rows: 1 to {MAX_ROWS} allowed')
        for row in rows:
            for c in row:
                _check_cell(c)
        packed = _pack_pattern(rows, m.channels)
        out += struct.pack('<IBHH', 9, 0, len(rows), len(packed))
        out += packed
    for ins in m.instruments:
        out += _instrument(ins)
    return bytes(out)
