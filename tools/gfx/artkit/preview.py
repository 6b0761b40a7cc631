"""Contact sheets of the sheets an author wrote, from its own rows and the
palette files as they stand: every frame on a dusky and a pale ground, at 1x
and 3x, so a new family is judged as a player sees it before the build."""
import sys
from pathlib import Path

from .palette import read_palette
from .sheet import WRITTEN

BACKDROPS = ((92, 112, 140), (200, 210, 190))   # the grounds of gfxtool's contact sheets
UNKNOWN = (255, 255, 0)                        # a legend character the palette lacks


def _rgb(hexcolour):
    return tuple(int(hexcolour[i:i + 2], 16) for i in (1, 3, 5))


def contact_sheet(frames, colours, scale=1, per_row=16):
    """frames: [(label, rows)] of one size; colours: legend -> '#rrggbb'
    in index order (the first, index 0's, is clear)."""
    from PIL import Image
    clear = next(iter(colours), ".")
    h, w = len(frames[0][1]), len(frames[0][1][0])
    cw, ch = w * 2 + 3, h + 2
    rows = (len(frames) + per_row - 1) // per_row
    img = Image.new("RGB", (min(per_row, len(frames)) * cw, rows * ch), (24, 24, 32))
    for f, (_, lines) in enumerate(frames):
        cx, cy = (f % per_row) * cw, (f // per_row) * ch
        for k, ground in enumerate(BACKDROPS):
            ox = cx + 1 + k * (w + 1)
            for y, line in enumerate(lines):
                for x, c in enumerate(line):
                    img.putpixel((ox + x, cy + 1 + y), ground if c == clear else _rgb(colours[c]) if c in colours
                                 else UNKNOWN)
    return img.resize((img.width * scale, img.height * scale), Image.NEAREST)


def write_previews(out):
    """One PNG at 1x and one at 3x for every sheet written in this run."""
    out = Path(out)
    out.mkdir(parents=True, exist_ok=True)
    for file, _, palette, frames in WRITTEN:
        colours = read_palette(palette)
        stem = Path(file).stem
        for scale in (1, 3):
            contact_sheet(frames, colours, scale).save(out / f"{stem}_{scale}x.png")
    return len(WRITTEN)


def run(main):
    """An author's entry point: draws everything (main), then, with
    '--preview DIR', writes the contact sheets of what it wrote into DIR."""
    args = sys.argv[1:]
    main()
    if args[:1] == ["--preview"] and len(args) == 2:
        n = write_previews(args[1])
        print(f"{n} contact sheets in {args[1]}")
    elif args:
        sys.exit("usage: author_<name>.py [--preview DIR]")
