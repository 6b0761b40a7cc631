"""Reads song descriptions.

A description file holds module blocks.  Lines are split on white space;
'#' starts a comment.  A block:

    module RumblyJungle            # the module's file name, without ".xm"
      mood jungle                  # preset: tempo, scale, instruments, styles
      key D dorian                 # tonic and scale
      tempo 112                    # beats a minute (4 rows a beat); "112 exact"
                                   # keeps it exactly, else it may move a little
      seed 3                       # varies the generated tunes
      meter 4                      # beats per bar
      chords i VII VI VII          # one chord a bar, repeated
      ins lead=marimba pad=choir   # instrument of a part
      style drums=rock bass=walk   # playing style of a part
      density 0.6                  # how busy the tune is, 0..1
      vol lead=48 noise=60         # loudness of a part, 0..64
      section hub pos 39 orders 4 bars 16 parts lead,bass,pad end loop
      section chase orders 8 drums fast bass octave   # a section's own styles
      jingle fanfare bars 2        # instead of sections: a short cue
      record rumblyjungle_hub_HQ hub loop
      record slimer2_full_HQ council play 156

A section's orders follow the previous section's (the first starts at 0);
'pos' states where it must start and is checked.  'end' is 'loop' (jump back
to the section's first order, the default), 'flow' (go on into the next
section) or 'once' (the module ends after the section; last section only).
A record is rendered from the section's first order: 'loop' makes a seamless
loop, 'once' plays to the module's end, 'play S' plays S seconds and fades.
"""

from dataclasses import dataclass, field
from typing import Dict, List, Optional

PARTS = ('lead', 'arp', 'bass', 'pad', 'drums', 'hat', 'perc', 'drone', 'noise')
# "parts all": the band; a drone or a noise bed is asked for by name.
BAND = ('lead', 'arp', 'bass', 'pad', 'drums', 'hat', 'perc')


class DescriptionError(ValueError):
    pass


@dataclass
class Section:
    name: str
    pos: int
    orders: int
    bars: int
    parts: List[str]
    end: str = 'loop'
    lead_octave: int = 0
    styles: Dict[str, str] = field(default_factory=dict)
    line: str = ''


@dataclass
class Record:
    name: str
    section: str
    mode: str
    seconds: float = 0.0
    line: str = ''


@dataclass
class ModuleDesc:
    name: str
    where: str
    settings: Dict[str, List[str]] = field(default_factory=dict)
    sections: List[Section] = field(default_factory=list)
    records: List[Record] = field(default_factory=list)
    jingle: Optional[List[str]] = None

    def section(self, name: str) -> Section:
        for s in self.sections:
            if s.name == name:
                return s
        raise KeyError(name)


def _int(tok, where, what, lo, hi):
    try:
        v = int(tok)
    except ValueError:
        raise DescriptionError(f'{where}: {what} "{tok}" is not a whole number') from None
    if not lo <= v <= hi:
        raise DescriptionError(f'{where}: {what} {v} is outside {lo}..{hi}')
    return v


def _section(words, where):
    if len(words) < 2:
        raise DescriptionError(f'{where}: a section needs a name')
    s = Section(name=words[1], pos=-1, orders=1, bars=0, parts=list(BAND), line=where)
    rest = words[2:]
    if len(rest) % 2:
        raise DescriptionError(f'{where}: section settings come in pairs (key value)')
    for k, v in zip(rest[::2], rest[1::2]):
        if k == 'pos':
            s.pos = _int(v, where, 'position', 0, 255)
        elif k == 'orders':
            s.orders = _int(v, where, 'order count', 1, 256)
        elif k == 'bars':
            s.bars = _int(v, where, 'bar count', 1, 1024)
        elif k == 'parts':
            s.parts = list(BAND) if v == 'all' else v.split(',')
            for p in s.parts:
                if p not in PARTS:
                    raise DescriptionError(f'{where}: unknown part "{p}" (parts: {", ".join(PARTS)})')
        elif k == 'end':
            if v not in ('loop', 'flow', 'once'):
                raise DescriptionError(f'{where}: end must be loop, flow or once, not "{v}"')
            s.end = v
        elif k in ('drums', 'bass', 'arp', 'hat', 'perc'):
            s.styles[k] = v
        elif k == 'octave':
            s.lead_octave = _int(v, where, 'octave shift', -2, 2)
        else:
            raise DescriptionError(f'{where}: unknown section setting "{k}"')
    if not s.bars:
        s.bars = s.orders
    if s.bars < s.orders:
        raise DescriptionError(f'{where}: {s.bars} bars cannot fill {s.orders} orders')
    return s


def _record(words, where):
    if len(words) < 4:
        raise DescriptionError(f'{where}: record NAME SECTION loop|once|play SECONDS')
    r = Record(name=words[1], section=words[2], mode=words[3], line=where)
    if r.mode == 'play':
        if len(words) != 5:
            raise DescriptionError(f'{where}: "play" needs the number of seconds')
        r.seconds = float(_int(words[4], where, 'seconds', 5, 600))
    elif r.mode in ('loop', 'once'):
        if len(words) != 4:
            raise DescriptionError(f'{where}: unexpected text after "{r.mode}"')
    else:
        raise DescriptionError(f'{where}: record mode must be loop, once or play, not "{r.mode}"')
    return r


SETTINGS = ('mood', 'key', 'tempo', 'seed', 'meter', 'chords', 'ins', 'style', 'vol', 'density')


def _finish(m: ModuleDesc):
    if m.jingle is not None:
        if m.sections:
            raise DescriptionError(f'{m.where}: module {m.name} has both a jingle and sections')
        m.sections.append(Section(name='main', pos=0, orders=1, bars=1, parts=list(PARTS),
                                  end='once', line=m.where))
    if not m.sections:
        raise DescriptionError(f'{m.where}: module {m.name} has no section')
    at = 0
    names = set()
    for i, s in enumerate(m.sections):
        if s.name in names:
            raise DescriptionError(f'{s.line}: section "{s.name}" is named twice')
        names.add(s.name)
        if s.pos >= 0 and s.pos != at:
            raise DescriptionError(f'{s.line}: section "{s.name}" would start at order {at}, not {s.pos}')
        s.pos = at
        at += s.orders
        if s.end == 'once' and i != len(m.sections) - 1:
            raise DescriptionError(f'{s.line}: only the last section may end the module')
        if s.end == 'flow' and i == len(m.sections) - 1:
            raise DescriptionError(f'{s.line}: the last section has nothing to flow into')
    if at > 256:
        raise DescriptionError(f'{m.where}: module {m.name} needs {at} orders, at most 256 fit')
    for r in m.records:
        if r.section not in names:
            raise DescriptionError(f'{r.line}: record {r.name} names no section "{r.section}"')


def parse(text: str, path: str) -> List[ModuleDesc]:
    modules: List[ModuleDesc] = []
    cur: Optional[ModuleDesc] = None
    for no, raw in enumerate(text.splitlines(), 1):
        words = raw.split('#', 1)[0].split()
        if not words:
            continue
        where = f'{path}:{no}'
        head = words[0]
        if head == 'module':
            if len(words) != 2:
                raise DescriptionError(f'{where}: module takes one name')
            if cur:
                _finish(cur)
            cur = ModuleDesc(name=words[1], where=where)
            modules.append(cur)
            continue
        if cur is None:
            raise DescriptionError(f'{where}: "{head}" before the first module')
        if head == 'section':
            cur.sections.append(_section(words, where))
        elif head == 'record':
            cur.records.append(_record(words, where))
        elif head == 'jingle':
            if len(words) < 2:
                raise DescriptionError(f'{where}: jingle needs a shape')
            cur.jingle = words[1:]
        elif head in SETTINGS:
            if len(words) < 2:
                raise DescriptionError(f'{where}: "{head}" needs a value')
            cur.settings[head] = words[1:]
            cur.settings[head + '@'] = [where]
        else:
            raise DescriptionError(f'{where}: unknown keyword "{head}"')
    if cur:
        _finish(cur)
    return modules


def load(paths) -> List[ModuleDesc]:
    out: List[ModuleDesc] = []
    seen: Dict[str, str] = {}
    records: Dict[str, str] = {}
    for p in paths:
        with open(p, encoding='utf-8') as f:
            for m in parse(f.read(), p):
                if m.name in seen:
                    raise DescriptionError(f'{m.where}: module {m.name} is already described at {seen[m.name]}')
                seen[m.name] = m.where
                for r in m.records:
                    if r.name in records:
                        raise DescriptionError(f'{r.line}: record {r.name} is already described at {records[r.name]}')
                    records[r.name] = r.line
                out.append(m)
    return out
