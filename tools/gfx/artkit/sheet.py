"""The files the authors write: a graphic's frame sheet, a background
picture, animation lines and generated blocks of the shared lists."""
from . import paths
from .grid import Grid

WRITTEN = []   # (file, size, palette, [(label, rows)]) of every sheet written in this run, for the preview


def frame_rows(frame, legend=None):
    """A frame's rows as text: a Grid, or rows as strings or lists (an index
    frame through the legend)."""
    if isinstance(frame, Grid):
        return frame.rows(legend)
    if legend is not None:
        return Grid.of_rows(frame, clear=0).rows(legend)
    return ["".join(r) for r in frame]


def comment_lines(comment):
    return [f"# {line}" for line in comment.split("\n")]


def write_graphic(file, gid, size, palette, frames, comment, bpp=4, legend=None):
    """Writes content/gfx/sprites/<file>(.gfx): a graphic of frames of size
    'WxH' in a palette (a file name, or a Pal whose legend writes the
    frames), each frame (label, Grid or rows); index frames in a palette
    named by file go through the legend (a string, index -> character).
    Returns the file's path."""
    if hasattr(palette, "char_of"):
        legend = palette
    pal_name = palette.stem if hasattr(palette, "char_of") else palette
    w, h = (int(v) for v in size.split("x"))
    lines = comment_lines(comment)
    lines += [f"graphic {gid}", f"size {size}", f"bpp {bpp}", f"palette {pal_name}", f"frames {len(frames)}"]
    written = []
    for i, (label, frame) in enumerate(frames):
        rows = frame_rows(frame, legend)
        if (len(rows[0]) if rows else 0, len(rows)) != (w, h):
            raise ValueError(f"{file}: frame {i} is not {size}")
        lines.append(f"frame {i}" + (f" {label}" if label else ""))
        lines += rows
        written.append((label, rows))
    name = file if str(file).endswith(".gfx") else f"{file}.gfx"
    path = paths.SPRITES / name
    path.write_text("\n".join(lines) + "\n", encoding="utf-8")
    WRITTEN.append((name, size, pal_name, written))
    return path


def strip(draw, count, label=None):
    """An animation strip: frames draw(0) .. draw(count - 1), labelled by
    label(k) (none without)."""
    return [(label(k) if label else "", draw(k)) for k in range(count)]


def anim_line(aid, kind, entries):
    """'anim <id> loop|once <frame>:<duration> ...' for anims.txt."""
    return f"anim {aid} {kind} " + " ".join(f"{f}:{d}" for f, d in entries)


class AnimLines:
    """The animation lines an author gathers while it draws, printed in id
    order at the end (for anims.txt)."""

    def __init__(self):
        self.lines = []

    def add(self, aid, kind, entries, comment=""):
        self.lines.append((aid, anim_line(aid, kind, entries)))

    def print(self):
        for _, line in sorted(self.lines):
            print(line)


def write_background(file, bid, comment, rows, palette, bank, first, tilerle=1, maprle=0, blankfirst=False,
                     regions=(), width=None):
    """Writes content/gfx/backgrounds/<file>.bg: a picture of text rows
    (or a Grid) in a palette, its tiles from `first` in `bank`."""
    rows = frame_rows(rows)
    width = len(rows[0]) if width is None else width
    head = comment_lines(comment) + [f"background {bid}", f"tiles {width // 8}x{len(rows) // 8}", "bpp 4",
                                     f"palette {palette}", f"bank {bank}", f"first {first}",
                                     f"tilerle {tilerle}", f"maprle {maprle}"]
    head += ["blankfirst 1"] if blankfirst else []
    head += ["region %d %d %d %d" % tuple(r) for r in regions]
    path = paths.BACKGROUNDS / f"{file}.bg"
    path.write_text("\n".join(head + ["pixels"] + rows) + "\n", encoding="utf-8")
    return path


def replace_block(path, marker, lines):
    """Moves the block '<marker>' .. '<marker> end' of a shared list (the
    manifest, anims.txt) to its end with these lines in it."""
    text = path.read_text().rstrip("\n").split("\n")
    end_marker = marker + " end"
    if marker in text:
        a, b = text.index(marker), text.index(end_marker)
        text = text[:a] + text[b + 1:]
    while text and not text[-1]:
        text.pop()
    text += ["", marker] + lines + [end_marker]
    path.write_text("\n".join(text) + "\n")
