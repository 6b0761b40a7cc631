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


def module_peak(render, path):
    """The largest 16-bit sample of the module as the runner plays it."""
    res = subprocess.run([render, path, '0', 'peak', '0', '-'], check=True, capture_output=True, text=True)
    m = re.fullmatch(r'PEAK=(\d+) RMS=(-?\d+\.\d+)\s*', res.stdout)
    if not m:
        raise xmfile.XmError(f'{render}: unexpected output {res.stdout!r}')
    return int(m.group(1))


def master(module, render, tmp):
    """Scales every sample so that the module, as the runner plays it, peaks
    at the ceiling: as loud as a module can be without clipping, since the
    player clips what goes beyond its 16 bits."""
    with open(tmp, 'wb') as f:
        f.write(xmfile.encode(module))
    peak = module_peak(render, tmp)
    if peak == 0:
        return module
    loudest = max((abs(v) for ins in module.instruments for v in ins.samples), default=0)
    scale = min(PEAK_CEILING / peak, 32767 / loudest if loudest else 1.0)
    for ins in module.instruments:
        ins.samples = [max(-32767, min(32767, round(v * scale))) for v in ins.samples]
    return module


def write_module(desc, path, render=None):
    module = arrange.build(desc)
    tmp = path + '.tmp'
    if render:
        module = master(module, render, tmp)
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
