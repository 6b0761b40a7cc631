#!/usr/bin/env python3
"""Composes tracker modules from song descriptions.

    compose.py --list-modules FILES...          "module loop|once", once = it ends
    compose.py --list-records FILES...          "record module position mode seconds"
    compose.py --module NAME --out X.xm FILES...
    compose.py --all DIR FILES...               every module into DIR
    compose.py --check-table TABLE FILES...     the descriptions make exactly
                                                the files TABLE names

Bad descriptions are refused with the file, line and reason.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import arrange  # noqa: E402
import songbook  # noqa: E402
import xmfile  # noqa: E402


def write_module(desc, path):
    data = xmfile.encode(arrange.build(desc))
    tmp = path + '.tmp'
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
            write_module(found[0], a.out)
        elif a.all:
            os.makedirs(a.all, exist_ok=True)
            for m in modules:
                write_module(m, os.path.join(a.all, m.name + '.xm'))
        else:
            ap.error('nothing to do')
    except (songbook.DescriptionError, xmfile.XmError) as e:
        print(f'compose: {e}', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
