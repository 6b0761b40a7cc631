"""Readers of the art sources. Every reader raises SourceError with the file,
the line and the reason at the first thing it cannot accept."""
import re
from dataclasses import dataclass, field
from pathlib import Path

from .errors import SourceError
from .formats import bgr555, size_code

PALETTE_IDS = 391  # palette-usage words of the game
ANIM_COUNT = 1140  # records of the animation table


def _lines(path):
    """(line number, text) of the lines that are not blank or comments."""
    for n, raw in enumerate(Path(path).read_text(encoding="utf-8").splitlines(), 1):
        text = raw.rstrip()
        if text and not text.lstrip().startswith("#"):
            yield n, text


def _int(path, line, text, what, lo=0, hi=None):
    if not re.fullmatch(r"\d+", text or ""):
        raise SourceError(path, line, f"{what} must be a whole number, not '{text}'")
    v = int(text)
    if v < lo or (hi is not None and v > hi):
        raise SourceError(path, line, f"{what} {v} is outside {lo}..{hi}")
    return v


def _dims(path, line, text, what):
    m = re.fullmatch(r"(\d+)x(\d+)", text or "")
    if not m:
        raise SourceError(path, line, f"{what} must be WIDTHxHEIGHT, not '{text}'")
    return int(m[1]), int(m[2])


# ---------------------------------------------------------------- manifest

@dataclass
class Entry:
    kind: str          # gfx, anim or bg
    id: int
    status: str        # art or placeholder
    attrs: dict
    use: str
    path: str
    line: int


KEYS = {
    "gfx": {"name", "size", "frames", "palette", "colours", "offset", "source", "bgbank", "flat"},
    "anim": {"name", "source"},
    "bg": {"name", "tiles", "first", "bank", "colours", "maprle", "tilerle", "regions", "source", "drawn", "sprite",
           "scale", "backing", "blankfirst", "affine"},
    "paldata": {"colours", "palette", "copy", "bgbank", "lighten"},
}


def read_manifest(path):
    entries = {"gfx": {}, "anim": {}, "bg": {}, "paldata": {}}
    for n, text in _lines(path):
        body, _, use = text.partition(" -- ")
        words = body.split()
        if len(words) < 3 or words[0] not in KEYS:
            raise SourceError(path, n, "expected 'gfx|anim|bg|paldata <id> art|placeholder key=value ... -- use'")
        kind = words[0]
        ident = _int(path, n, words[1], "byte offset" if kind == "paldata" else f"{kind} id", 0, 65535)
        status = words[2]
        if status not in ("art", "placeholder"):
            raise SourceError(path, n, f"status must be art or placeholder, not '{status}'")
        attrs = {}
        for w in words[3:]:
            k, eq, v = w.partition("=")
            if not eq or k not in KEYS[kind]:
                raise SourceError(path, n, f"unknown {kind} attribute '{w}'")
            attrs[k] = v
        palette_only = kind == "gfx" and attrs.get("frames") == "0" and ("palette" in attrs or "bgbank" in attrs)
        if status == "art" and not {"source", "drawn", "sprite"} & attrs.keys() and kind not in ("anim", "paldata") \
                and not palette_only:
            raise SourceError(path, n, f"{kind} {ident} is marked art but names no source")
        if ident in entries[kind]:
            raise SourceError(path, n, f"{kind} {ident} is listed twice (first on line {entries[kind][ident].line})")
        if kind == "anim" and ident >= ANIM_COUNT:
            raise SourceError(path, n, f"anim {ident} lies beyond the {ANIM_COUNT} records of the animation table")
        if not use.strip():
            raise SourceError(path, n, f"{kind} {ident} does not say what uses it")
        # Frames meant to be a flat block (the frames' census reads them): which, and why.
        if "flat" in attrs:
            if not re.fullmatch(r"\d+(-\d+)?(,\d+(-\d+)?)*", attrs["flat"]):
                raise SourceError(path, n, f"{kind} {ident}: flat={attrs['flat']} is not a list of frames like 3 or 0,6-7")
            if "flat: " not in use:
                raise SourceError(path, n, f"{kind} {ident}: flat={attrs['flat']} without 'flat: <why>' in its use")
        entries[kind][ident] = Entry(kind, ident, status, attrs, use.strip(), str(path), n)
    return entries


# ---------------------------------------------------------------- palettes

@dataclass
class Palette:
    name: str
    id: int
    colours: list          # BGR555 words, index order
    legend: dict           # character -> index
    path: str
    id_name: str = ""      # the code's name of the palette id ('name palFoo'), if any
    id_name_line: int = 0
    use: str = ""          # the parts of the game it is for ('use Area; Area'), if given
    use_line: int = 0


def read_palette(path):
    path = Path(path)
    pid = None
    id_name, id_name_line = "", 0
    use, use_line = "", 0
    colours, legend = {}, {}
    for n, text in _lines(path):
        words = text.split()
        if words[0] == "palette":
            pid = _int(path, n, words[1] if len(words) > 1 else "", "palette id", 0, PALETTE_IDS - 1)
            continue
        if words[0] == "name":
            if len(words) != 2:
                raise SourceError(path, n, "expected 'name <palName>'")
            if id_name:
                raise SourceError(path, n, "'name' is given twice")
            id_name, id_name_line = words[1], n
            continue
        if words[0] == "use":
            if len(words) < 2 or use:
                raise SourceError(path, n, "expected one 'use <area>[; <area> ...]' line")
            use, use_line = text.split(None, 1)[1].strip(), n
            continue
        if len(words) < 3:
            raise SourceError(path, n, "expected '<index> <character> #rrggbb'")
        index = _int(path, n, words[0], "colour index", 0, 255)
        ch = words[1]
        if len(ch) != 1:
            raise SourceError(path, n, f"legend character must be one character, not '{ch}'")
        if not re.fullmatch(r"#[0-9a-fA-F]{6}", words[2]):
            raise SourceError(path, n, f"colour must be #rrggbb, not '{words[2]}'")
        if index in colours:
            raise SourceError(path, n, f"colour index {index} is given twice")
        if ch in legend:
            raise SourceError(path, n, f"legend character '{ch}' is used twice")
        v = int(words[2][1:], 16)
        colours[index] = bgr555(v >> 16, (v >> 8) & 0xFF, v & 0xFF)
        legend[ch] = index
    if pid is None:
        raise SourceError(path, 1, "missing 'palette <id>' line")
    if not colours:
        raise SourceError(path, 1, "palette has no colours")
    count = max(colours) + 1
    if sorted(colours) != list(range(count)):
        missing = min(set(range(count)) - set(colours))
        raise SourceError(path, 1, f"colour index {missing} is missing")
    return Palette(path.stem, pid, [colours[i] for i in range(count)], legend, str(path), id_name, id_name_line,
                   use, use_line)


# ---------------------------------------------------------------- sprites

@dataclass
class Graphic:
    id: int
    width: int
    height: int
    bpp: int
    palette: Palette
    frames: list = field(default_factory=list)   # each a flat list of indices
    path: str = ""


def _header(path, lines, wanted):
    """Reads 'key value' lines until the first line that is not a header key."""
    values = {}
    while lines and lines[0][1].split()[0] in wanted:
        n, text = lines.pop(0)
        words = text.split(maxsplit=1)
        if words[0] in values:
            raise SourceError(path, n, f"'{words[0]}' is given twice")
        values[words[0]] = (n, words[1] if len(words) > 1 else "")
    for k in wanted:
        if k not in values:
            raise SourceError(path, lines[0][0] if lines else 1, f"missing '{k}' line")
    return values


def _grid(path, lines, width, height, legend, depth, what):
    """`height` rows of exactly `width` legend characters."""
    pixels = []
    for row in range(height):
        if not lines:
            raise SourceError(path, "end", f"{what} ends after {row} of {height} rows")
        n, text = lines.pop(0)
        if len(text) != width or text.split()[0] in ("frame", "pixels"):
            raise SourceError(path, n, f"{what} row {row} is {len(text)} pixels wide, not {width}"
                              if text.split()[0] not in ("frame", "pixels")
                              else f"{what} ends after {row} of {height} rows")
        for col, ch in enumerate(text):
            if ch not in legend:
                raise SourceError(path, n, f"'{ch}' at column {col + 1} is not in the palette legend")
            index = legend[ch]
            if index >= 1 << depth:
                raise SourceError(path, n, f"colour index {index} does not fit {depth} bits per pixel")
            pixels.append(index)
    return pixels


def _depth(path, line, text):
    bpp = _int(path, line, text, "bits per pixel")
    if bpp not in (4, 8):
        raise SourceError(path, line, f"bits per pixel must be 4 or 8, not {bpp}")
    return bpp


def _opening(path, lines, kind):
    """The id on the opening line '<kind> <id>', which is taken off the lines."""
    if not lines or lines[0][1].split()[0] != kind:
        raise SourceError(path, lines[0][0] if lines else 1, f"file must start with '{kind} <id>'")
    n, text = lines.pop(0)
    words = text.split()
    return _int(path, n, words[1] if len(words) > 1 else "", f"{kind} id", 0, 65535)


def read_graphic(path, palettes):
    path = Path(path)
    lines = list(_lines(path))
    gid = _opening(path, lines, "graphic")
    head = _header(path, lines, ("size", "bpp", "palette", "frames"))
    w, h = _dims(path, head["size"][0], head["size"][1], "size")
    if size_code(w, h) is None:
        raise SourceError(path, head["size"][0], f"{w}x{h} is not a sprite size (no size code has it)")
    bpp = _depth(path, *head["bpp"])
    pname = head["palette"][1].strip()
    if pname not in palettes:
        raise SourceError(path, head["palette"][0], f"unknown palette '{pname}'")
    pal = palettes[pname]
    if len(pal.colours) > 1 << bpp:
        raise SourceError(path, head["palette"][0],
                          f"palette '{pname}' has {len(pal.colours)} colours, more than {bpp} bits per pixel hold")
    count = _int(path, head["frames"][0], head["frames"][1], "frame count", 0, 1024)
    g = Graphic(gid, w, h, bpp, pal, [], str(path))
    for k in range(count):
        if not lines:
            raise SourceError(path, "end", f"frame {k} is missing ({count} frames declared)")
        n, text = lines.pop(0)
        words = text.split()
        if words[0] != "frame":
            raise SourceError(path, n, f"expected 'frame {k}', found '{text[:20]}'")
        got = _int(path, n, words[1] if len(words) > 1 else "", "frame number")
        if got != k:
            raise SourceError(path, n, f"frame {k} is missing (found frame {got})")
        g.frames.append(_grid(path, lines, w, h, pal.legend, bpp, f"frame {k}"))
    if lines:
        n, text = lines[0]
        raise SourceError(path, n, f"more frames than the {count} declared" if text.startswith("frame")
                          else f"unexpected line '{text[:20]}'")
    return g


# ---------------------------------------------------------------- backgrounds

@dataclass
class Background:
    id: int
    width: int            # tiles
    height: int           # tiles
    bpp: int
    palette: Palette
    bank: int
    first: int
    tilerle: int
    maprle: int
    regions: list         # (x1, y1, x2, y2) pixels, inclusive
    pixels: list
    path: str = ""
    blank_first: int = 0  # 1: the tiles begin with a blank one even with text regions


def read_background(path, palettes):
    path = Path(path)
    lines = list(_lines(path))
    bid = _opening(path, lines, "background")
    regions = []
    head = {}
    while lines and lines[0][1].split()[0] != "pixels":
        n, text = lines.pop(0)
        words = text.split()
        if words[0] == "region":
            if len(words) != 5:
                raise SourceError(path, n, "expected 'region x1 y1 x2 y2'")
            x1, y1, x2, y2 = (_int(path, n, v, "region edge", 0, 1023) for v in words[1:])
            if x2 < x1 or y2 < y1:
                raise SourceError(path, n, "region ends before it starts")
            regions.append((x1, y1, x2, y2))
        elif words[0] in ("tiles", "bpp", "palette", "bank", "first", "tilerle", "maprle", "blankfirst"):
            if words[0] in head:
                raise SourceError(path, n, f"'{words[0]}' is given twice")
            head[words[0]] = (n, words[1] if len(words) > 1 else "")
        else:
            raise SourceError(path, n, f"unknown background line '{text[:20]}'")
    for k in ("tiles", "bpp", "palette", "bank", "first"):
        if k not in head:
            raise SourceError(path, lines[0][0] if lines else "end", f"missing '{k}' line")
    if not lines:
        raise SourceError(path, "end", "missing 'pixels' section")
    lines.pop(0)
    w, h = _dims(path, *head["tiles"], "tiles")
    if w not in (32, 64) or h < 1 or (w == 64 and h % 32):
        raise SourceError(path, head["tiles"][0],
                          f"{w}x{h} tiles cannot be laid out in 32x32 screen blocks")
    bpp = _depth(path, *head["bpp"])
    pname = head["palette"][1].strip()
    if pname not in palettes:
        raise SourceError(path, head["palette"][0], f"unknown palette '{pname}'")
    pal = palettes[pname]
    for (x1, y1, x2, y2) in regions:
        if x2 >= w * 8 or y2 >= h * 8:
            raise SourceError(path, head["tiles"][0], f"region ({x1}, {y1})-({x2}, {y2}) lies outside the picture")
    bg = Background(bid, w, h, bpp, pal,
                    _int(path, *head["bank"], "palette bank", 0, 15),
                    _int(path, *head["first"], "first tile", 0, 1023),
                    _int(path, *head.get("tilerle", (0, "1")), "tilerle", 0, 1),
                    _int(path, *head.get("maprle", (0, "0")), "maprle", 0, 1),
                    regions, [], str(path),
                    _int(path, *head.get("blankfirst", (0, "0")), "blankfirst", 0, 1))
    legend = dict(pal.legend)
    depth = 8 if bpp == 8 else 4
    if bpp == 4 and len(pal.colours) > 16:
        raise SourceError(path, head["palette"][0],
                          f"palette '{pname}' has {len(pal.colours)} colours, more than 4 bits per pixel hold")
    bg.pixels = _grid(path, lines, w * 8, h * 8, legend, depth, "picture")
    if lines:
        raise SourceError(path, lines[0][0], "more picture rows than the tiles line declares")
    return bg


# ---------------------------------------------------------------- animations

@dataclass
class Anim:
    id: int
    loop: bool
    entries: list       # (frame, duration)
    path: str
    line: int


def read_anims(path):
    """Lines 'anim <id> loop|once <frame>:<duration> ...'."""
    anims = {}
    for n, text in _lines(path):
        words = text.split()
        if words[0] != "anim" or len(words) < 4:
            raise SourceError(path, n, "expected 'anim <id> loop|once <frame>:<duration> ...'")
        aid = _int(path, n, words[1], "animation id", 0, ANIM_COUNT - 1)
        if words[2] not in ("loop", "once"):
            raise SourceError(path, n, f"expected loop or once, not '{words[2]}'")
        entries = []
        for w in words[3:]:
            m = re.fullmatch(r"(\d+):(\d+)", w)
            if not m:
                raise SourceError(path, n, f"entry '{w}' must be <frame>:<duration>")
            f, d = int(m[1]), int(m[2])
            if f > 0xFFFF or d > 0xFFFF:
                raise SourceError(path, n, f"entry '{w}' does not fit 16 bits")
            entries.append((f, d))
        if aid in anims:
            raise SourceError(path, n, f"anim {aid} is given twice (first on line {anims[aid].line})")
        anims[aid] = Anim(aid, words[2] == "loop", entries, str(path), n)
    return anims
