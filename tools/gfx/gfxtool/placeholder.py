"""Clearly marked stand-in art: a labelled box of the right size and frame count
for sprites, a labelled grid for background pictures."""
import colorsys

from . import font
from .formats import bgr555

# Index meanings of the stand-in palette.
CLEAR, EDGE, FILL, INK = 0, 1, 2, 3


def palette(count, seed=0):
    """`count` colours: clear, a loud pink edge, a dark fill, white ink, then a ramp
    whose hue follows `seed` so neighbouring stand-ins are told apart."""
    base = [(255, 0, 255), (255, 64, 160), (32, 40, 56), (240, 240, 240)]
    out = [bgr555(*c) for c in base]
    hue = (seed * 0.137) % 1.0
    while len(out) < count:
        k = len(out) - 4
        r, g, b = colorsys.hsv_to_rgb((hue + k * 0.07) % 1.0, 0.5, 0.35 + 0.6 * ((k % 12) / 11))
        out.append(bgr555(int(r * 255), int(g * 255), int(b * 255)))
    return out[:count]


def background_palette(count, seed=0):
    """The stand-in colours of a background picture: colour 0 becomes the
    backdrop when the picture loads, so it is a quiet dark blue, not the clear pink."""
    out = palette(count, seed)
    out[0] = bgr555(16, 24, 40)
    return out


def sprite_frame(width, height, gid, frame):
    """One frame: pink edge, dark fill, the graphic id on the first line and the
    frame number on the second where they fit."""
    px = [FILL] * (width * height)
    for x in range(width):
        px[x] = px[(height - 1) * width + x] = EDGE
    for y in range(height):
        px[y * width] = px[y * width + width - 1] = EDGE

    def put(x, y):
        if 1 <= x < width - 1 and 1 <= y < height - 1:
            px[y * width + x] = INK

    lines = [str(gid), f"F{frame}"] if height >= 14 else [str(frame)]
    for i, text in enumerate(lines):
        room = (width - 2) // (font.WIDTH + 1)
        if room <= 0:
            break
        text = text[-room:] if i else text[:room]
        font.draw_text(put, 2 if width > 8 else 2, 2 + i * (font.HEIGHT + 1), text)
    return px


def background_pixels(width_tiles, height_tiles, label):
    """Tile-level stand-in picture: returns (tiles, cells) where tiles maps a tile
    position (tx, ty) to its 64 pixel indices for the tiles that differ from the
    plain fill, and the plain fill tile is tiles[None]."""
    fill = [FILL] * 64
    fill[0] = EDGE
    tiles = {None: fill}

    def put(x, y):
        tx, ty = x // 8, y // 8
        if tx >= width_tiles or ty >= height_tiles:
            return
        t = tiles.setdefault((tx, ty), list(fill))
        t[(y % 8) * 8 + x % 8] = INK

    for by in range(0, height_tiles, 32):
        for bx in range(0, width_tiles, 32):
            font.draw_text(put, bx * 8 + 8, by * 8 + 8, label)
    return tiles
