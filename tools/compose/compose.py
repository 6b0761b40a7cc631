#!/usr/bin/env python3
"""Composes tracker modules from song descriptions.

    compose.py --list-modules FILES...          "module loop|once", once = it ends
    compose.py --list-records FILES...          "record module position mode seconds"
    compose.py --module NAME --out X.xm [--render XMRENDER] FILES...
    compose.py --all DIR FILES...               every module into DIR
    compose.py --check-table TABLE FILES...     the descriptions make exactly
                                                the files TABLE names

Bad descriptions are refused with the file, line and reason.
"""

import argparse
import copy
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import arrange  # noqa: E402
import songbook  # noqa: E402
import xmfile  # noqa: E402


# The loudest sample a module may reach as the runner plays it: -1.5 dBFS,
# a little under full scale for the notes still ringing over an order's end,
# which the measure does not hear.
PEAK_CEILING = 32768 * 10 ** (-1.5 / 20)


def module_level(render, path):
    """The largest 16-bit sample and the RMS (dBFS) of the module as the
    runner plays it."""
    res = subprocess.run([render, path, '0', 'peak', '0', '-'], check=True, capture_output=True, text=True)
    m = re.fullmatch(r'PEAK=(\d+) RMS=(-?\d+\.\d+)\s*', res.stdout)
    if not m:
        raise xmfile.XmError(f'{render}: unexpected output {res.stdout!r}')
    return int(m.group(1)), float(m.group(2))


def module_peak(render, path):
    """The largest 16-bit sample of the module as the runner plays it."""
    return module_level(render, path)[0]


# The notes of a row whose peak passes this far below the module's loudest
# row are played softer, bringing the row down to that level: a slow
# compressor written into the notes, so that the whole can then be raised.
PEAK_ROOM_DB = 2.5
PEAK_ROUNDS = 3


def row_peaks(render, path):
    """(order, row, largest 16-bit sample) of every row as the runner plays it."""
    res = subprocess.run([render, path, '0', 'rows', '0', '-'], check=True, capture_output=True, text=True)
    try:
        return [tuple(int(w) for w in line.split()) for line in res.stdout.splitlines()]
    except ValueError:
        raise xmfile.XmError(f'{render}: unexpected output {res.stdout[:80]!r}')


def tame_peaks(module, render, tmp, room_db):
    """Lowers the notes of the rows that make the module's peaks."""
    for _ in range(PEAK_ROUNDS):
        with open(tmp, 'wb') as f:
            f.write(xmfile.encode(module))
        peaks = row_peaks(render, tmp)
        loudest = max((p for _, _, p in peaks), default=0)
        if loudest == 0:
            return
        limit = loudest * 10 ** (-room_db / 20)
        factors = {}
        for order, row, peak in peaks:
            if peak > limit and order < len(module.orders):
                key = (module.orders[order], row)
                factors[key] = min(factors.get(key, 1.0), limit / peak)
        if not factors:
            return
        for (pattern, row), factor in factors.items():
            for cell in module.patterns[pattern][row]:
                if not 1 <= cell.note <= 96:
                    continue
                if 0x10 <= cell.volume <= 0x50:
                    volume = cell.volume - 0x10
                elif cell.volume == 0 and 1 <= cell.instrument <= len(module.instruments):
                    volume = module.instruments[cell.instrument - 1].volume
                else:
                    continue
                cell.volume = 0x10 + max(1, min(64, round(volume * factor)))


def master(module, render, tmp):
    """Raises the module until, as the runner plays it, it peaks at the
    ceiling: as loud as a module can be without clipping, since the player
    clips what goes beyond its 16 bits.  Each instrument's sample is raised
    as far as its own peak allows and its notes' volumes carry the rest, so
    the balance stays while no sample value or volume passes its range."""
    with open(tmp, 'wb') as f:
        f.write(xmfile.encode(module))
    peak = module_peak(render, tmp)
    if peak == 0:
        return module
    cells = [[] for _ in module.instruments]
    for pattern in module.patterns:
        for row in pattern:
            for cell in row:
                if 1 <= cell.note <= 96 and 1 <= cell.instrument <= len(module.instruments) \
                        and 0x10 <= cell.volume <= 0x50:
                    cells[cell.instrument - 1].append(cell)
    scale = PEAK_CEILING / peak
    room = []
    for ins, used in zip(module.instruments, cells):
        loudest = max((abs(v) for v in ins.samples), default=0)
        sample_room = 32767 / loudest if loudest else float('inf')
        volume = max((c.volume - 0x10 for c in used), default=0)
        room.append((sample_room, 64 / volume if volume else float('inf')))
        scale = min(scale, room[-1][0] * room[-1][1])
    for ins, used, (sample_room, _) in zip(module.instruments, cells, room):
        s = min(scale, sample_room)
        ins.samples = [max(-32767, min(32767, round(v * s))) for v in ins.samples]
        rest = scale / s
        if rest > 1.0:
            for c in used:
                c.volume = 0x10 + max(1, min(64, round((c.volume - 0x10) * rest)))
    return module


def settle(module, render, tmp):
    """Lowers every sample a little while the module, rounded volumes and
    all, still passes the ceiling."""
    for _ in range(4):
        with open(tmp, 'wb') as f:
            f.write(xmfile.encode(module))
        peak = module_peak(render, tmp)
        if peak <= PEAK_CEILING:
            return
        scale = PEAK_CEILING / peak * 0.995
        for ins in module.instruments:
            ins.samples = [round(v * scale) for v in ins.samples]
    raise xmfile.XmError('the module stays above its peak ceiling')


def write_module(desc, path, render=None):
    module = arrange.build(desc)
    tmp = path + '.tmp'
    if render:
        # Taming the peaks pays only where the volumes leave room to raise
        # the whole afterwards: keep whichever master is louder.
        best = None
        for room in (PEAK_ROOM_DB, 0.0):
            candidate = copy.deepcopy(module)
            if room:
                tame_peaks(candidate, render, tmp, room)
            candidate = master(candidate, render, tmp)
            settle(candidate, render, tmp)
            with open(tmp, 'wb') as f:
                f.write(xmfile.encode(candidate))
            rms = module_level(render, tmp)[1]
            if best is None or rms > best[0]:
                best = (rms, candidate)
        module = best[1]
    data = xmfile.encode(module)
    with open(tmp, 'wb') as f:
        f.write(data)
    os.replace(tmp, path)


def check_table(path, modules):
    """Compares the described modules and records with the table of music files."""
    want = {'xm': [], 'hq': []}
    with open(path, encoding='utf-8') as f:
        for no, raw in enumerate(f, 1):
            words = raw.split('#', 1)[0].split()
            if not words:
                continue
            if len(words) != 2 or words[0] not in want:
                raise songbook.DescriptionError(f'{path}:{no}: expected "xm NAME" or "hq NAME"')
            want[words[0]].append(words[1])
    have = {'xm': [m.name for m in modules], 'hq': [r.name for m in modules for r in m.records]}
    problems = []
    for kind in want:
        for n in sorted(set(want[kind]) - set(have[kind])):
            problems.append(f'{kind} file {n} is in the table but not described')
        for n in sorted(set(have[kind]) - set(want[kind])):
            problems.append(f'{kind} file {n} is described but not in the table')
    if problems:
        raise songbook.DescriptionError('\n'.join(problems))


def main(argv):
    ap = argparse.ArgumentParser(description='Composes tracker modules from song descriptions.')
    ap.add_argument('files', nargs='+')
    ap.add_argument('--list-modules', action='store_true')
    ap.add_argument('--list-records', action='store_true')
    ap.add_argument('--module')
    ap.add_argument('--out')
    ap.add_argument('--all')
    ap.add_argument('--check-table')
    ap.add_argument('--render', help='xmrender: master each module to the loudest level that does not clip')
    a = ap.parse_args(argv)
    try:
        modules = songbook.load(a.files)
        if a.check_table:
            check_table(a.check_table, modules)
        elif a.list_modules:
            for m in modules:
                print(m.name, 'once' if m.sections[-1].end == 'once' else 'loop')
        elif a.list_records:
            for m in modules:
                for r in m.records:
                    print(r.name, m.name, m.section(r.section).pos, r.mode, int(r.seconds))
        elif a.module:
            if not a.out:
                ap.error('--module needs --out')
            found = [m for m in modules if m.name == a.module]
            if not found:
                raise songbook.DescriptionError(f'no module named {a.module}')
            write_module(found[0], a.out, a.render)
        elif a.all:
            os.makedirs(a.all, exist_ok=True)
            for m in modules:
                write_module(m, os.path.join(a.all, m.name + '.xm'), a.render)
        else:
            ap.error('nothing to do')
    except subprocess.CalledProcessError as e:
        print(f'compose: {" ".join(e.cmd)} failed: {e.stderr}', file=sys.stderr)
        return 1
    except (songbook.DescriptionError, xmfile.XmError) as e:
        print(f'compose: {e}', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
