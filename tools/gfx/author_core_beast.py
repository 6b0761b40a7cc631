#!/usr/bin/env python3
"""Draws the core beast of the Croxco core into text pixel grids and palettes
under content/gfx:

  sprites/core_beast_shard.gfx  graphic 1490 (palette 20): the tall core shard
                                standing over the beast, 32 x 64, a faceted crystal
                                in a dull, unlit purple-grey.
  palettes/core_beast_shard_lit.pal  palette 21 (graphic 1491): the same
                                colours lit, the shard's fade and every
                                lightning flash blend toward it.
  sprites/core_beast_eye.gfx    graphic 1492 (palette 22): the beast's eye,
                                64 x 64, drawn semi-transparent over the scene.
  palettes/core_beast_dim.pal,  palettes 23 and 24 (graphics 1493, 1494):
  palettes/core_beast_awake.pal the level's first background bank as the core
                                level draws it, and the same colours with the
                                beast's red glow in them; the beast fade blends
                                between them.

Run once by hand (python3 tools/gfx/author_core_beast.py); the grids it writes
are the sources from then on. The build does not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import run, with_clear, write_graphic, write_palette  # noqa: E402

# The shard's indices: outline, three dark facets, three lit facets, the glow seam, a spark.
SHARD = [("K", "#1a1424", "#3a3c5a"), ("a", "#2c2640", "#5a7cb0"), ("b", "#3a3350", "#78a6d8"),
         ("c", "#4a4262", "#9ccaf0"), ("d", "#574e70", "#bfe4fa"), ("e", "#675d80", "#dcf4ff"),
         ("f", "#7a7092", "#f2fcff"), ("g", "#463a58", "#ffffff"), ("s", "#8a80a0", "#ffffff")]
# The eye: lids, white, iris rings and the slit.
EYE = [("K", "#1c0810"), ("l", "#4a1a22"), ("L", "#6e2a2e"), ("w", "#e8c89c"), ("W", "#fff0c8"),
       ("r", "#a02818"), ("o", "#d8581c"), ("y", "#f8b030"), ("Y", "#fff070"), ("p", "#100404")]


def bgr555_to_rgb(c):
    r, g, b = (c & 31) << 3, (c >> 5 & 31) << 3, (c >> 10 & 31) << 3
    return f"#{r:02x}{g:02x}{b:02x}"


# The core level's first background bank (level 5, palette family croxco).
LEVEL_BANK0 = [0x1909, 0x1086, 0x14CB, 0x1930, 0x1DB5, 0x2A59, 0x1D07, 0x298B, 0x29CF, 0x3A74, 0x42DB, 0x2943,
               0x39E6, 0x4EAB, 0x0843, 0x4F1C]


def awake(c):
    """The colour with the beast's red glow over it."""
    r, g, b = (c & 31), (c >> 5 & 31), (c >> 10 & 31)
    r2 = min(31, round(r * 0.8 + 8))
    g2 = round(g * 0.72 + 1)
    b2 = round(b * 0.7 + 2)
    return bgr555_to_rgb(r2 | g2 << 5 | b2 << 10)


def write_pal(name, pid, pal_name, rows, header):
    write_palette(name, pid, pal_name, header, with_clear(rows))


def shard():
    w, h = 32, 64
    px = [["."] * w for _ in range(h)]
    cx = 15.5
    for y in range(h):
        # A tall hexagonal prism with a pointed top and a broken foot.
        if y < 18:
            half = 2 + (y / 18) * 11
        elif y < 54:
            half = 13 - (y - 18) * 0.06
        else:
            half = 11 - (y - 54) * 0.9
        for x in range(w):
            d = x - cx
            if abs(d) > half:
                continue
            edge = abs(abs(d) - half) < 1
            if edge:
                px[y][x] = "K"
                continue
            # Facets: left dark, middle lit, right mid; a seam of glow down the middle.
            t = d / max(half, 1)
            if t < -0.45:
                c = "a" if y % 9 else "b"
            elif t < -0.1:
                c = "c"
            elif t < 0.25:
                c = "e" if (x + y // 3) % 7 else "f"
            elif t < 0.6:
                c = "d"
            else:
                c = "b"
            if abs(d + 0.5 - (y % 13) * 0.15) < 0.8 and 20 < y < 52:
                c = "g"
            px[y][x] = c
    for sx, sy in ((14, 10), (18, 30), (12, 41)):
        px[sy][sx] = "s"
    return px


def eye():
    w, h = 64, 64
    px = [["."] * w for _ in range(h)]
    cx, cy = 31.5, 31.5
    for y in range(h):
        for x in range(w):
            dx, dy = (x - cx) / 30, (y - cy) / 17
            # The almond of the lids.
            lid = dx * dx + dy * dy * (1 + 0.6 * abs(dx))
            if lid > 1.0:
                continue
            if lid > 0.82:
                px[y][x] = "K" if lid > 0.93 else ("l" if y < cy else "L")
                continue
            r = math.hypot(x - cx, (y - cy) * 1.05)
            if r < 3.2 and abs(x - cx) < 1.6 + (13 - abs(y - cy)) * 0.05:
                px[y][x] = "p"
            elif abs(x - cx) < 2.2 and r < 13:
                px[y][x] = "p"
            elif r < 5:
                px[y][x] = "Y"
            elif r < 8:
                px[y][x] = "y"
            elif r < 11:
                px[y][x] = "o"
            elif r < 13.5:
                px[y][x] = "r"
            else:
                px[y][x] = "W" if (y < cy - 4 and x < cx) else "w"
    # A glint.
    for gx, gy in ((26, 24), (27, 24), (26, 25)):
        px[gy][gx] = "W"
    return px


def write_gfx(name, graphic, pal, px, comment):
    write_graphic(name, graphic, f"{len(px[0])}x{len(px)}", pal, [("", px)], comment)


def main():
    write_pal("core_beast_shard.pal", 20, "palCoreBeastShard", [(ch, dark) for ch, dark, _ in SHARD],
              "The core beast's shard, unlit: a dull purple-grey crystal.")
    write_pal("core_beast_shard_lit.pal", 21, "palCoreBeastShardLit", [(ch, lit) for ch, _, lit in SHARD],
              "The core beast's shard, lit: the same facets in icy blue and white.")
    write_pal("core_beast_eye.pal", 22, "palCoreBeastEye", EYE, "The core beast's eye: dark lids, a burning iris.")
    legend = "ABCDEFGHIJKLMNOP"
    dim = [(legend[i], bgr555_to_rgb(c)) for i, c in enumerate(LEVEL_BANK0[1:], 0)]
    write_palette("core_beast_dim", 23, "palCoreBeastDim",
                  "The core level's first background bank as the level draws it (the beast asleep).",
                  with_clear(dim, bgr555_to_rgb(LEVEL_BANK0[0])))
    hot = [(legend[i], awake(c)) for i, c in enumerate(LEVEL_BANK0[1:], 0)]
    write_palette("core_beast_awake", 24, "palCoreBeastAwake",
                  "The core level's first background bank with the awake beast's red glow in it.",
                  with_clear(hot, awake(LEVEL_BANK0[0])))
    write_gfx("core_beast_shard.gfx", 1490, "core_beast_shard", shard(),
              "The core beast's tall shard: a faceted crystal with a seam of glow.")
    write_gfx("core_beast_eye.gfx", 1492, "core_beast_eye", eye(), "The core beast's eye, drawn semi-transparent.")


if __name__ == "__main__":
    run(main)
