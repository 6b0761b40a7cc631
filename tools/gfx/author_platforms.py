#!/usr/bin/env python3
"""Draws the carrying platforms into text pixel grids under content/gfx/sprites,
in the steel-and-brass palette (31, palettes/drill.pal) they share with the
drill:

- the moving platforms, a steel slab with a brass front rail whose chevrons
  run while it travels: kinds 0-2 (graphics 129-131: 32, 48 and 64 pixels
  wide) in three running frames; the contact kinds 3-5 (132-134) with a lamp
  in the middle, frame 0 still (lamp dark), 1-3 running (lamp green); their
  two-player forms (135-137) add frame 4, waiting for the second player (lamp
  red, chevrons still), and 5, the same with the lamp lit brighter.

The slab fills the top 16 rows of the sprite (the body); the 64 x 32 sprites
leave their lower half clear. Run once by hand
(/usr/bin/python3 tools/gfx/author_platforms.py); it rewrites only its own
files, which are the sources from then on. The build does not run it."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, write_graphic  # noqa: E402

# palette 31: K outline, W white, l light steel, m steel, d dark steel,
# Y brass light, y brass, o brass dark, r red, s pale glow, g green, G dark green.


def slab(width, phase, lamp=None, moving=True):
    """A platform slab `width` wide, 16 high: a lit top plate, a brass front
    rail with dark chevrons (shifted by `phase` while moving), a steel belly
    with rivets and a clamp under the middle; lamp None, 'off', 'go', 'wait'
    or 'bright' in the middle of the rail."""
    g = Grid(width, 16)
    # the top plate
    g.rect(0, 0, width, 4, "l")
    g.hline(1, width - 2, 1, "W")
    g.hline(0, width - 1, 3, "m")
    # the brass rail with chevrons
    g.rect(0, 4, width, 5, "y")
    g.hline(0, width - 1, 4, "Y")
    g.hline(0, width - 1, 8, "o")
    shift = phase * 2 if moving else 0
    for x in range(width):
        for row in range(5, 8):
            k = (x + shift - abs(row - 6)) % 6
            if k in (0, 1):
                g.put(x, row, "o")
    # the steel belly, narrowing
    g.rect(1, 9, width - 2, 4, "m")
    g.hline(1, width - 2, 9, "l")
    g.hline(2, width - 3, 12, "d")
    for x in range(4, width - 4, 8):
        g.put(x, 10, "W")
        g.put(x, 11, "d")
    # the clamp under the middle, where the path holds it
    mid = width // 2
    g.rect(mid - 4, 13, 8, 2, "d")
    g.hline(mid - 3, mid + 2, 13, "m")
    g.hline(mid - 2, mid + 1, 15, "d")
    if lamp:
        body, glow = {"off": ("d", "m"), "go": ("G", "g"), "wait": ("o", "r"), "bright": ("r", "s")}[lamp]
        g.rect(mid - 3, 4, 6, 5, "K")
        g.rect(mid - 2, 5, 4, 3, body)
        g.hline(mid - 1, mid, 5, glow)
        if lamp in ("go", "bright"):
            g.put(mid - 2, 6, glow)
    g.outline("K")
    # the slab's own edge: outlined all round
    g.hline(0, width - 1, 0, "K")
    for y in range(0, 13):
        g.put(0, y, "K")
        g.put(width - 1, y, "K")
    return g


def sprite(width, sw, sh, phase, lamp=None, moving=True):
    rows = [["."] * sw for _ in range(sh)]
    for y, line in enumerate(slab(width, phase, lamp, moving).rows()):
        for x, c in enumerate(line):
            rows[y][x] = c
    return ["".join(r) for r in rows]


KINDS = [  # (kind, graphic, body width, sprite size)
    (0, 129, 32, (32, 16)),
    (1, 130, 48, (64, 32)),
    (2, 131, 64, (64, 32)),
    (3, 132, 32, (32, 16)),
    (4, 133, 48, (64, 32)),
    (5, 134, 64, (64, 32)),
]


def main():
    for kind, gid, width, (sw, sh) in KINDS:
        size = f"{sw}x{sh}"
        if kind < 3:
            frames = [(f"running {i}", sprite(width, sw, sh, i)) for i in range(3)]
            write_graphic(f"platform_{kind}", gid, size, "drill", frames,
                          f"Moving platform of kind {kind} ({width} px wide), three running frames.\n"
                          "Drawn by tools/gfx/author_platforms.py.")
            continue
        frames = [("still", sprite(width, sw, sh, 0, "off", False))]
        frames += [(f"running {i}", sprite(width, sw, sh, i, "go")) for i in range(3)]
        write_graphic(f"platform_{kind}", gid, size, "drill", frames,
                      f"Contact platform of kind {kind} ({width} px wide): still, three running frames.\n"
                      "Drawn by tools/gfx/author_platforms.py.")
        frames2 = frames + [("waiting", sprite(width, sw, sh, 0, "wait", False)),
                            ("waiting lit", sprite(width, sw, sh, 0, "bright", False))]
        write_graphic(f"platform_{kind}_2p", gid + 3, size, "drill", frames2,
                      f"Contact platform of kind {kind} ({width} px wide) in two-player levels: still,\n"
                      "three running frames, waiting for the second player (lamp red, then lit).\n"
                      "Drawn by tools/gfx/author_platforms.py.")


if __name__ == "__main__":
    main()
