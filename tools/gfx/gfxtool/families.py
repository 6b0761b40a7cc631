"""Planet palette families (content/gfx/families/*.family): named ramps of
colours, dark to light, that a planet's art is drawn from."""
import re
from dataclasses import dataclass, field
from pathlib import Path

from .errors import SourceError

REQUIRED_RAMPS = ("ground", "sky", "accent")
# How a planet's built walls are made, for its level tiles: riveted metal
# plates, dressed stone blocks, or glazed tiles.
BUILDS = ("metal", "stone", "tile")


@dataclass
class Family:
    name: str
    planets: list
    levels: list
    ramps: dict = field(default_factory=dict)   # name -> [(r, g, b) 8-bit, dark to light]
    path: str = ""
    build: str = "stone"                         # one of BUILDS

    def ramp(self, name):
        if name not in self.ramps:
            raise KeyError(f"family {self.name} has no ramp '{name}'")
        return self.ramps[name]


def luminance(rgb):
    r, g, b = rgb
    return 299 * r + 587 * g + 114 * b


def _colour(path, line, text):
    if not re.fullmatch(r"#[0-9a-fA-F]{6}", text):
        raise SourceError(path, line, f"colour must be #rrggbb, not '{text}'")
    v = int(text[1:], 16)
    # As stored: 5 bits a channel, each level repeated into the low bits.
    return tuple(((v >> s) & 0xF8) | ((v >> s) & 0xF8) >> 5 for s in (16, 8, 0))


def read_family(path):
    path = Path(path)
    fam = Family("", [], [], {}, str(path))
    for n, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        text = raw.strip()
        if not text or text.startswith("#"):
            continue
        words = text.split()
        key = words[0]
        if key == "family":
            if len(words) != 2:
                raise SourceError(path, n, "expected 'family <name>'")
            fam.name = words[1]
        elif key == "planets":
            try:
                fam.planets = [int(w) for w in words[1:]]
            except ValueError:
                raise SourceError(path, n, "planet ids must be whole numbers")
        elif key == "levels":
            fam.levels = words[1:]
        elif key == "build":
            if len(words) != 2 or words[1] not in BUILDS:
                raise SourceError(path, n, f"expected 'build <{'|'.join(BUILDS)}>'")
            fam.build = words[1]
        elif key == "ramp":
            if len(words) < 4:
                raise SourceError(path, n, "expected 'ramp <name> #rrggbb #rrggbb ...' (two colours or more)")
            name = words[1]
            if name in fam.ramps:
                raise SourceError(path, n, f"ramp {name} is given twice")
            colours = [_colour(path, n, w) for w in words[2:]]
            if len(set(colours)) != len(colours):
                raise SourceError(path, n, f"ramp {name} holds a colour twice (as 15-bit colours)")
            for a, b in zip(colours, colours[1:]):
                if luminance(b) <= luminance(a):
                    raise SourceError(path, n, f"ramp {name} must go from dark to light")
            fam.ramps[name] = colours
        else:
            raise SourceError(path, n, f"unknown key '{key}' (family, planets, levels, build, ramp)")
    if not fam.name:
        raise SourceError(path, 1, "the file names no family")
    if fam.name != path.stem:
        raise SourceError(path, 1, f"family {fam.name} must live in {fam.name}.family")
    for r in REQUIRED_RAMPS:
        if r not in fam.ramps:
            raise SourceError(path, 1, f"family {fam.name} has no '{r}' ramp")
    return fam


def read_families(folder):
    folder = Path(folder)
    out = {}
    if folder.is_dir():
        for p in sorted(folder.glob("*.family")):
            fam = read_family(p)
            out[fam.name] = fam
    return out
