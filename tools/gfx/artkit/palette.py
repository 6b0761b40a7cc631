"""Palettes: the shading ramp after the art direction (shadows cooler,
lights warmer, the outline the darkest tone of the material's own ramp),
named colours, and the palette file."""
import colorsys

from . import paths


def rgb_hex(r, g, b):
    return "#%02x%02x%02x" % (max(0, min(255, int(r))), max(0, min(255, int(g))), max(0, min(255, int(b))))


def ramp(mid):
    """Outline, shadow, mid and light of a material ('#rrggbb'): the shadow
    and outline turn towards blue, the light towards yellow."""
    r, g, b = (int(mid[i:i + 2], 16) / 255 for i in (1, 3, 5))
    h, s, v = colorsys.rgb_to_hsv(r, g, b)

    def shift(hue, towards, amount):
        d = ((towards - hue + 0.5) % 1.0) - 0.5
        return (hue + d * amount) % 1.0

    def col(hh, ss, vv):
        rr, gg, bb = colorsys.hsv_to_rgb(hh, max(0, min(1, ss)), max(0, min(1, vv)))
        return rgb_hex(rr * 255, gg * 255, bb * 255)
    return [col(shift(h, 0.66, 0.25), s * 0.9 + 0.25, v * 0.28),
            col(shift(h, 0.66, 0.12), s * 1.05 + 0.05, v * 0.7),
            mid,
            col(shift(h, 0.14, 0.12), s * 0.75, v * 1.18 + 0.08)]


def with_clear(colours, rgb="#ff00ff"):
    """A sprite palette's entries: the clear index 0 ('.') before the colours."""
    return [(".", rgb)] + list(colours)


def palette_lines(pid, name, comment, colours):
    """A palette file's lines: the comment (None: none), the id, the name (when given), then
    index, legend character and colour of each entry, index 0 first."""
    lines = [] if comment is None else [f"# {line}" for line in comment.split("\n")]
    lines += [f"palette {pid}"] + ([f"name {name}"] if name else [])
    lines += [f"{i} {ch} {rgb}" for i, (ch, rgb) in enumerate(colours)]
    return lines


def write_palette(file, pid, name, comment, colours, use=None):
    """Writes content/gfx/palettes/<file>(.pal); colours: (legend, '#rrggbb')
    from index 0 (clear for sprites). The 'use' line of the file it replaces
    (the part of the game a reserved palette id is for) stays; a new file
    takes `use` (the part, when the id is reserved). Returns the file's
    path."""
    path = paths.PALETTES / (file if str(file).endswith(".pal") else f"{file}.pal")
    lines = palette_lines(pid, name, comment, colours)
    kept = []
    if path.exists():
        kept = [line for line in path.read_text(encoding="utf-8").splitlines() if line.startswith("use ")]
    if not kept and use:
        kept = [f"use {use}"]
    at = lines.index(f"palette {pid}") + (2 if name else 1)
    lines[at:at] = kept
    path.write_text("\n".join(lines) + "\n", encoding="utf-8")
    return path


class Pal:
    """A palette whose colours have names: index grids draw in the names'
    indices and are written through the legend characters.
    colours: (colour name, legend character, '#rrggbb') in index order."""

    def __init__(self, pid, file, comment, colours, name=None, write=True):
        self.pid, self.file, self.comment, self.name, self.write = pid, file, comment, name, write
        self.chars = {}     # colour name -> legend character
        self.index = {}     # colour name -> index
        self.rgb = []
        for i, (cname, ch, rgb) in enumerate(colours):
            self.chars[cname] = ch
            self.index[cname] = i
            self.rgb.append((ch, rgb))

    def __getitem__(self, cname):
        return self.index[cname]

    def char_of(self, index):
        return self.rgb[index][0]

    def index_of(self, key):
        """The index of a colour given by its name or its legend character."""
        if key in self.index:
            return self.index[key]
        for i, (ch, _) in enumerate(self.rgb):
            if ch == key:
                return i
        raise KeyError(f"{key!r} is not in palette {self.file}")

    def grid(self, rows):
        """An index grid from rows of colour names or legend characters
        ('.' is clear)."""
        from .grid import Grid
        g = Grid(len(rows[0]), len(rows), clear=0)
        for y, row in enumerate(rows):
            if len(row) != g.w:
                raise ValueError(f"row {y} is {len(row)} wide, not {g.w}")
            for x, ch in enumerate(row):
                if ch != ".":
                    g.put(x, y, self.index_of(ch))
        return g

    @property
    def stem(self):
        return self.file[:-4] if self.file.endswith(".pal") else self.file

    def save(self):
        if self.write:
            write_palette(self.file, self.pid, self.name, self.comment, self.rgb)


def read_legend(file):
    """The legend characters of a palette file by index, as a string."""
    path = paths.PALETTES / (file if str(file).endswith(".pal") else f"{file}.pal")
    chars = {}
    for line in path.read_text(encoding="utf-8").splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[0].isdigit():
            chars[int(parts[0])] = parts[1]
    return "".join(chars[i] for i in range(len(chars)))


def read_palette(file):
    """legend character -> '#rrggbb' of a palette file as it stands, in index
    order. A palette kept in a folder of palettes is found by its name, as
    the build finds it."""
    name = file if str(file).endswith(".pal") else f"{file}.pal"
    path = paths.PALETTES / name
    if not path.exists():
        path = next(paths.PALETTES.rglob(name), path)
    colours = {}
    for line in path.read_text(encoding="utf-8").splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[0].isdigit():
            colours.setdefault(parts[1], parts[2])
    return colours
