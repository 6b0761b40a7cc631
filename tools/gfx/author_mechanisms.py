#!/usr/bin/env python3
"""Draws more of the props that rewrite the level's cells into text pixel
grids under content/gfx/sprites, and their palettes:

- the falling platform, three sizes in two looks (graphics 336-338 and
  340-342, one frame each): a slab 48, 32 or 16 pixels wide and 8 high at the
  top of its picture, centred across it, with roots hanging under it. Look 0
  is mossy jungle stone (palette falling_platform), look 1 grey carved stone
  with lichen (palette falling_platform_b). Colours 1-7 of both palettes are
  laid out as the jungle rock particle's (outline, dark, mid, light, lighter,
  moss, moss light), so the rocks a landing platform throws are drawn from
  the same stone.

- the trapdoor's flap (graphics 87 narrow and 88 wide, 32 x 16, 11 frames,
  the breakable block's palette talk_arrow): the left half of the door, a
  plum-grey steel plate hinged at its outer end; the game draws the right
  half mirrored beside it. The narrow door's half is 24 px (columns 24-31
  stay clear, as the halves overlap there), the wide door's 32 px. Frames:
  0 the latch letting go, 1-3 swinging down, 4-5 past the hang and back, 6
  hanging open, 7-9 swinging shut, 10 shut.

- the bridge's pieces (graphic 125, 16 x 16, 57 frames, the machines'
  palette 31): three runs of 19 frames in which a piece slides out to the
  right, 0-18 the bank piece (a strut into the bank), 19-37 an inner piece,
  38-56 the middle piece (half a cell: the right side's mirrored half meets
  it). A thin steel deck with a lit top (it is a one-way platform) over a
  light brass truss.

- dry ground in three variants (pictures 324, 328, 326: 32 x 64; chunks
  325, 329, 327: 16 x 16, 16 frames), palettes dry_ground, dry_ground_red
  and dry_ground_pale: cracked dry earth with a lit, grassy crust (rows 0-15),
  a body that repeats every 32 rows (rows 16-47, the column draws it three
  times) and a rounded underside (rows 48-63, the 64-px blocks' bottom); the
  chunks are clods turning in eight steps, large (0-7) and small (8-15).

Shapes are drawn with the primitives of author_pda.py, outlined in the
darkest tone, light from the top left. Run once by hand
(/usr/bin/python3 tools/gfx/author_mechanisms.py); it rewrites only its own
files, which are the sources from then on. The build does not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, write_graphic, write_palette  # noqa: E402

# ---------------------------------------------------------------- falling platform

# K outline, d dark, m mid, l light, L lit top, g moss, G moss light,
# r root dark, R root, v vine, V leaf, c cream glint
SLAB_A = [
    (".", "#ff00ff"),
    ("K", "#201810"),
    ("d", "#403020"),
    ("m", "#685038"),
    ("l", "#987850"),
    ("L", "#c8a870"),
    ("g", "#306830"),
    ("G", "#68a048"),
    ("r", "#2c2014"),
    ("R", "#584028"),
    ("v", "#285828"),
    ("V", "#90c058"),
    ("c", "#f0e0b0"),
]
SLAB_B = [
    (".", "#ff00ff"),
    ("K", "#181c28"),
    ("d", "#343a50"),
    ("m", "#545c74"),
    ("l", "#7c86a0"),
    ("L", "#b0bccc"),
    ("g", "#5a4878"),
    ("G", "#9078b0"),
    ("r", "#202430"),
    ("R", "#444a60"),
    ("v", "#484060"),
    ("V", "#a898c8"),
    ("c", "#e8f0f8"),
]


def slab(gw, gh, w, look):
    """A slab w wide and 8 high at the top of a gw x gh picture, centred."""
    g = Grid(gw, gh)
    x0 = (gw - w) // 2
    x1 = x0 + w - 1
    # the body: lit top, face, dark underside, outline
    g.rect(x0, 0, w, 8, "m")
    g.hline(x0 + 1, x1 - 1, 1, "L")
    g.hline(x0 + 1, x1 - 1, 2, "l")
    g.hline(x0 + 1, x1 - 1, 6, "d")
    g.hline(x0, x1, 0, "K")
    g.hline(x0, x1, 7, "K")
    g.vline(x0, 0, 7, "K")
    g.vline(x1, 0, 7, "K")
    g.put(x0, 0, ".")
    g.put(x1, 0, ".")
    g.put(x0, 7, ".")
    g.put(x1, 7, ".")
    g.put(x0 + 1, 1, "l")
    # seams between the stones, every 16 px, with a lit edge to their left
    for sx in range(x0 + 15, x1 - 3, 16):
        g.vline(sx, 2, 6, "K")
        g.vline(sx + 1, 3, 5, "l")
    # pits and glints on the face
    for i, px in enumerate(range(x0 + 4, x1 - 2, 7)):
        g.put(px, 4 + (i % 2), "d")
        if i % 3 == 1:
            g.put(px + 2, 3, "c")
    if look == 0:
        # moss tufts along the top edge
        for i, px in enumerate(range(x0 + 2, x1 - 1, 5)):
            g.put(px, 1, "G")
            g.put(px + 1, 1, "g")
            if i % 2 == 0:
                g.put(px + 1, 0, "G")
    else:
        # a carved groove along the face, lichen spots
        g.hline(x0 + 2, x1 - 2, 4, "d")
        g.hline(x0 + 2, x1 - 2, 5, "l")
        for px in range(x0 + 3, x1 - 1, 9):
            g.put(px, 1, "G")
            g.put(px + 1, 2, "g")
    # roots hanging under the slab
    drop = gh - 8
    lengths = [3, 7, 4, 10, 5, 8, 3, 11, 6, 4, 9, 5]
    for i, rx in enumerate(range(x0 + 3, x1 - 1, 4)):
        n = min(lengths[i % len(lengths)], drop - 1)
        if w <= 16:
            n = min(n, 6)
        for k in range(n):
            wob = 1 if (k + i) % 5 == 4 else 0
            g.put(rx + wob, 8 + k, "R" if k < n - 1 else "r")
        if look == 0 and i % 3 == 0 and n > 3:
            g.put(rx - 1, 8 + n // 2, "v")
            g.put(rx + 1, 8 + n // 2 + 1, "V")
    # shadow line under the slab
    for x in range(x0 + 1, x1):
        if g.get(x, 8) == ".":
            g.put(x, 8, "r")
    return g


# ---------------------------------------------------------------- trapdoor

# palette talk_arrow (27): K outline, W white, c cream, s tan, o plum grey,
# g gold, a amber, P deep plum, R light plum grey, d near black.
TRAPDOOR_ANGLES = [4, 20, 45, 70, 96, 86, 90, 70, 45, 20, 0]


def flap(length, angle, drop=0):
    """A plate `length` long hinged at the top left, swung down by `angle`
    degrees; `drop` lowers the whole plate (the latch letting go)."""
    g = Grid(32, 16)
    th = math.radians(angle)
    d = (math.cos(th), math.sin(th))
    n = (-math.sin(th), math.cos(th))
    hx, hy = 1.0, 5.0 + drop
    thick = 4.0
    for y in range(16):
        for x in range(32):
            rx, ry = x + 0.5 - hx, y + 0.5 - hy
            u = rx * d[0] + ry * d[1]
            v = rx * n[0] + ry * n[1] + thick
            if -0.5 <= u <= length - 2.5 and 0 <= v <= thick:
                if v < 1.1:
                    c = "c"
                elif v < 2.2:
                    c = "R"
                else:
                    c = "o"
                # rivets near both ends and a seam in the middle
                for ru in (3.0, length - 6.0):
                    if abs(u - ru) < 0.8 and abs(v - 2.5) < 0.8:
                        c = "g"
                if abs(u - (length - 2.5) / 2) < 0.5 and v >= 1.1:
                    c = "P"
                g.put(x, y, c)
    g.outline("K")
    # the hinge block at the outer end
    g.rect(0, 0, 3, 5, "P")
    g.vline(0, 0, 5, "K")
    g.hline(0, 2, 5, "K")
    g.put(1, 1 + drop, "g")
    return g


def trapdoor_frames(length):
    frames = []
    labels = ["latch", "swing 1", "swing 2", "swing 3", "past", "back", "open",
              "shut 1", "shut 2", "shut 3", "shut"]
    for i, a in enumerate(TRAPDOOR_ANGLES):
        frames.append((labels[i], flap(length, a, 1 if i == 0 else 0).rows()))
    return frames


def main():
    write_palette("falling_platform", 320, "palFallingPlatform",
                  "The falling platform's mossy jungle stone; 1-7 laid out as the jungle\n"
                  "rock particle's, so its rocks are the same stone.", SLAB_A)
    write_palette("falling_platform_b", 321, "palFallingPlatformB",
                  "The falling platform's second look: grey carved stone with lichen; 1-7\n"
                  "laid out as the jungle rock particle's.", SLAB_B)
    for look, pal, base in ((0, "falling_platform", 336), (1, "falling_platform_b", 340)):
        suffix = "" if look == 0 else "_b"
        for size, (gw, gh, w) in enumerate(((64, 32, 48), (32, 16, 32), (16, 16, 16))):
            write_graphic(
                f"falling_platform_{w}{suffix}", base + size, f"{gw}x{gh}", pal,
                [("slab", slab(gw, gh, w, look).rows())],
                f"The falling platform, {w} px wide, look {look}: the slab at the top,\n"
                "centred, with roots hanging under it.",
            )


# ---------------------------------------------------------------- bridge

# palette drill (31): K outline, W white, l light steel, m steel, d dark
# steel, Y brass light, y brass, o rust, r red lamp, s spark, g green, G green dark


def bridge_piece(kind):
    """A whole piece: 'bank', 'inner' or 'middle' (only its left 8 px)."""
    g = Grid(16, 16)
    # the deck
    g.hline(0, 15, 1, "K")
    g.hline(0, 15, 2, "W")
    g.hline(0, 15, 3, "l")
    g.hline(0, 15, 4, "m")
    g.hline(0, 15, 5, "K")
    for x in (3, 11):
        g.put(x, 4, "y")
    # the truss under it: a brass V between posts
    for x in range(16):
        t = x % 8
        y = 6 + min(t, 7 - t)
        g.put(x, y, "y")
        g.put(x, y + 1, "o")
    if kind == "bank":
        # a strut from low on the bank wall up to the deck
        for i in range(11):
            x, y = i, 15 - i
            g.put(x, y, "d")
            g.put(x + 1, y, "m")
            g.put(x, y + 1 if y < 15 else y, "K")
        g.rect(0, 1, 2, 5, "d")
        g.vline(0, 1, 5, "K")
        g.put(1, 3, "Y")
    if kind == "middle":
        # the latch plate where the halves meet
        g.rect(5, 1, 3, 6, "d")
        g.vline(7, 1, 6, "K")
        g.put(6, 3, "Y")
        g.put(6, 4, "y")
        for y in range(16):
            for x in range(8, 16):
                g.put(x, y, ".")
    return g


def slid(piece, width, span):
    """The piece slid out by `width` of its `span` pixels: its right part,
    moved to the cell's left edge."""
    g = Grid(16, 16)
    rows = piece.rows()
    shift = span - width
    for y in range(16):
        for x in range(width):
            c = rows[y][x + shift]
            if c != ".":
                g.put(x, y, c)
    return g


def bridge_frames():
    frames = []
    for kind, span in (("bank", 16), ("inner", 16), ("middle", 8)):
        whole = bridge_piece(kind)
        for p in range(19):
            width = round(span * p / 18)
            frames.append((f"{kind} {p}", slid(whole, width, span).rows()))
    return frames


# ---------------------------------------------------------------- dry ground

# K outline, D dark earth, e earth, E light earth, L lit crust, c crack,
# g dry grass, G grass light
DRY = {
    "dry_ground": (322, "palDryGround", "Dry ground: parched brown earth, straw grass.",
                   ["#281a10", "#5a3a20", "#84583a", "#a87a50", "#d8b080", "#3a2414", "#8a8a30", "#c8c060"]),
    "dry_ground_red": (323, "palDryGroundRed", "Dry ground, second variant: cracked red clay, rust grass.",
                       ["#2a1010", "#6a2a20", "#984030", "#c06040", "#e89870", "#401810", "#906028", "#d09848"]),
    "dry_ground_pale": (316, "palDryGroundPale", "Dry ground, third variant: pale sandy earth, grey-green grass.",
                        ["#302820", "#7a6848", "#a89068", "#c8b088", "#f0e0b8", "#58482c", "#6a8048", "#a8c080"]),
}
DRY_LEGEND = "KDeELcgG"


def dry_palette(colours):
    return [(".", "#ff00ff")] + list(zip(DRY_LEGEND, colours))


def dry_picture():
    g = Grid(32, 64)
    g.rect(0, 0, 32, 64, "e")
    # the crust: lit top edge, grass tufts
    g.hline(0, 31, 0, "K")
    g.hline(0, 31, 1, "L")
    g.hline(0, 31, 2, "E")
    g.hline(0, 31, 3, "E")
    for x in range(0, 32, 3):
        if (x * 7) % 5 < 3:
            g.put(x, 4, "E")
    for x, h in ((3, 3), (9, 2), (14, 4), (22, 3), (27, 2)):
        for k in range(h):
            g.put(x + (k % 2), 0 - k + 1 if k else 0, "G" if k % 2 else "g")
    # light and dark speckles in a pattern that repeats every 32 rows below row 16
    for y in range(4, 64):
        for x in range(32):
            yy = (y - 16) % 32 if y >= 16 else y
            h = (x * 37 + yy * 61) % 23
            if h == 0:
                g.put(x, y, "D")
            elif h == 7:
                g.put(x, y, "E")
    # cracks: polylines repeating every 32 rows
    cracks = [[(4, 2), (6, 8), (5, 14), (9, 20), (8, 26), (11, 33)],
              [(20, 3), (18, 9), (22, 15), (21, 22), (24, 28), (23, 34)],
              [(6, 8), (12, 11), (18, 9)],
              [(9, 20), (15, 24), (21, 22)],
              [(28, 12), (25, 18), (30, 24)]]
    for base in (0, 32):
        for line in cracks:
            for (x0, y0), (x1, y1) in zip(line, line[1:]):
                n = max(abs(x1 - x0), abs(y1 - y0))
                for i in range(n + 1):
                    x = round(x0 + (x1 - x0) * i / n)
                    y = round(y0 + (y1 - y0) * i / n) + base
                    if 4 <= y < 64:
                        g.put(x, y, "c")
                        if g.get(x + 1, y) == "e":
                            g.put(x + 1, y, "E")
    # sides in shade, the outline down both edges
    for y in range(1, 64):
        g.put(1, y, "E" if g.get(1, y) != "c" else "c")
        g.put(30, y, "D")
        g.put(0, y, "K")
        g.put(31, y, "K")
    # the rounded underside of the blocks (rows 48-63)
    for y in range(56, 64):
        inset = (y - 55) // 2
        for x in range(32):
            if x < inset or x > 31 - inset:
                g.put(x, y, ".")
        g.put(inset, y, "K")
        g.put(31 - inset, y, "K")
        if y > 56:
            g.hline(inset + 1, 30 - inset, y, "D")
    g.hline(4, 27, 63, "K")
    return g


def clod(step, big):
    import math as m
    g = Grid(16, 16)
    r = 5.0 if big else 3.2
    pts = []
    for k in range(7):
        a = 2 * m.pi * k / 7 + step * m.pi / 4
        rr = r * (0.75 + 0.25 * ((k * 5) % 3) / 2)
        pts.append((8 + rr * m.cos(a), 8 + rr * m.sin(a)))
    g.poly(pts, "e")
    # lit from the top left
    for y in range(16):
        for x in range(16):
            if g.get(x, y) == "e":
                if g.get(x - 1, y) == "." or g.get(x, y - 1) == ".":
                    g.put(x, y, "E")
                elif g.get(x + 1, y) == "." or g.get(x, y + 1) == ".":
                    g.put(x, y, "D")
    cx = round(8 + (r / 3) * m.cos(step * m.pi / 4))
    cy = round(8 + (r / 3) * m.sin(step * m.pi / 4))
    g.put(cx, cy, "c")
    if big:
        g.put(cx - 1, cy + 1, "c")
    g.outline("K")
    return g


def main_dry():
    for name, (pid, ident, comment, colours) in DRY.items():
        write_palette(name, pid, ident, comment, dry_palette(colours))
    for name, pic, chunks in (("dry_ground", 324, 325), ("dry_ground_red", 328, 329), ("dry_ground_pale", 326, 327)):
        write_graphic(
            name, pic, "32x64", name, [("earth", dry_picture().rows())],
            "Dry ground: the crust (rows 0-15), the earth repeating every 32 rows\n"
            "(rows 16-47) and the blocks' underside (rows 48-63).",
        )
        frames = [(f"big {i}", clod(i, True).rows()) for i in range(8)]
        frames += [(f"small {i}", clod(i, False).rows()) for i in range(8)]
        write_graphic(
            f"{name}_chunks", chunks, "16x16", name, frames,
            "Dry ground's chunks: a clod turning in eight steps, large (0-7) and\nsmall (8-15).",
        )


def main_trapdoor():
    write_graphic(
        "trapdoor", 87, "32x16", "talk_arrow", trapdoor_frames(24),
        "The narrow trapdoor's left half, a 24 px plate hinged at its outer end\n"
        "(columns 24-31 clear: the mirrored right half overlaps there).\n"
        "0 latch, 1-3 swinging down, 4-5 past the hang and back, 6 open, 7-9\n"
        "swinging shut, 10 shut.",
    )
    write_graphic(
        "trapdoor_wide", 88, "32x16", "talk_arrow", trapdoor_frames(32),
        "The wide trapdoor's left half, a 32 px plate hinged at its outer end.\n"
        "0 latch, 1-3 swinging down, 4-5 past the hang and back, 6 open, 7-9\n"
        "swinging shut, 10 shut.",
    )


if __name__ == "__main__":
    main()
    main_trapdoor()
    main_dry()
    write_graphic(
        "bridge", 125, "16x16", "drill", bridge_frames(),
        "The bridge's pieces sliding out to the right, 19 frames each: 0-18 the\n"
        "bank piece, 19-37 an inner piece, 38-56 the middle piece (its left half;\n"
        "the right side's mirrored half meets it).",
    )
