#!/usr/bin/env python3
"""Draws the minigames' shared widgets and the rhythm game's note sheet into
text pixel grids under content/gfx:

- the score labels (graphic 19, 16 x 8, three frames in the player's palette
  0): a plus ten in gold, a plus five in sky blue, a minus five in rose;
- the countdown clock (graphic 688, 32 x 32) and its digits (graphic 687,
  16 x 16, ten frames), palette 208: a round desk clock with two bells and a
  dark display in which the game lays the two digits;
- the rhythm sheet (graphic 667, 32 x 32, palette 198): the receptors of the
  four lanes resting and hit (0-15), the five lanes' notes resting and
  popping (16-46), the good and bad flashes (47-60);
- the score bar picture (background 118, 32 x 64 tiles, palette 132): the
  panel with a slim empty gauge, rank ticks and a text plate in the upper
  half, the full gauge at the same place in the lower half.

Run once by hand (/usr/bin/python3 tools/gfx/author_minigame_widgets.py); it
rewrites only its own files, which are the sources from then on."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, run, write_background, write_graphic, write_palette  # noqa: E402


# ---- small pixel fonts

DIGITS_3x5 = {
    "0": ["###", "#.#", "#.#", "#.#", "###"], "1": [".#.", "##.", ".#.", ".#.", "###"],
    "5": ["###", "#..", "###", "..#", "###"], "+": ["...", ".#.", "###", ".#.", "..."],
    "-": ["...", "...", "###", "...", "..."],
}
# The display's digits, 6 x 9, with rounded corners.
DIGITS_6x9 = {
    0: [".####.", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##", ".####."],
    1: ["..##..", ".###..", "..##..", "..##..", "..##..", "..##..", "..##..", "..##..", ".####."],
    2: [".####.", "##..##", "....##", "...##.", "..##..", ".##...", "##....", "##....", "######"],
    3: [".####.", "##..##", "....##", "..###.", "....##", "....##", "....##", "##..##", ".####."],
    4: ["...##.", "..###.", ".####.", "##.##.", "##.##.", "######", "...##.", "...##.", "...##."],
    5: ["######", "##....", "##....", "#####.", "....##", "....##", "....##", "##..##", ".####."],
    6: [".####.", "##..##", "##....", "#####.", "##..##", "##..##", "##..##", "##..##", ".####."],
    7: ["######", "....##", "....##", "...##.", "...##.", "..##..", "..##..", "..##..", "..##.."],
    8: [".####.", "##..##", "##..##", ".####.", "##..##", "##..##", "##..##", "##..##", ".####."],
    9: [".####.", "##..##", "##..##", "##..##", ".#####", "....##", "....##", "##..##", ".####."],
}


def stamp_glyph(g, x, y, rows, c):
    for j, row in enumerate(rows):
        for i, ch in enumerate(row):
            if ch == "#":
                g.put(x + i, y + j, c)


# ---- score labels (player palette: o outline, Y gold, y gold shade, B sky, n slate, z rose, H rose dark, W white)

def score_label(text, ink, shade):
    g = Grid(16, 8)
    x = 2
    for ch in text:
        stamp_glyph(g, x, 1, DIGITS_3x5[ch], ink)
        x += 4
    # the lower rows of each glyph take the shade, a light top-left
    for y in range(4, 6):
        for xx in range(16):
            if g.get(xx, y) == ink:
                g.put(xx, y, shade)
    g.outline("o")
    return g


# ---- the clock (palette 208)

CLOCK_PALETTE = [
    (".", "#ff00ff"),
    ("K", "#2a1a38"),  # outline
    ("d", "#2e4f8e"),  # body shadow
    ("m", "#4a84cc"),  # body
    ("l", "#90c8f0"),  # body lit
    ("b", "#c08a28"),  # bells
    ("B", "#f0d060"),  # bells lit
    ("s", "#16242a"),  # display
    ("g", "#98f0a0"),  # digit
    ("G", "#3c7250"),  # digit shade
    ("W", "#f6f4ec"),  # glint
]


def clock():
    g = Grid(32, 32)
    # bells and their hammer
    for cx in (7, 24):
        g.ellipse(cx, 6, 5, 4, "b")
        g.ellipse(cx - 1, 5, 3, 2, "B")
    g.rect(15, 1, 2, 4, "b")
    # legs
    g.rect(6, 28, 4, 3, "d")
    g.rect(22, 28, 4, 3, "d")
    # body
    g.disc(16, 17, 12.6, "d")
    g.disc(15.4, 16.4, 11.6, "m")
    g.disc(13, 13, 6, "l")
    g.disc(15.4, 16.4, 11.6, None)
    for y in range(32):
        for x in range(32):
            d = math.hypot(x + 0.5 - 15.4, y + 0.5 - 16.4)
            if 9.5 < d <= 11.6 and x + y < 28:
                g.put(x, y, "l")
    # display window where the digits go (x 2..24, y 6..20 in the digits' frames)
    g.round_rect(4, 9, 19, 12, 2, "s")
    g.hline(6, 20, 9, "K")
    g.put(8, 5, "W")
    g.put(9, 4, "W")
    g.outline("K")
    return g


def digit(n):
    g = Grid(16, 16)
    stamp_glyph(g, 5, 6, DIGITS_6x9[n], "g")
    for y in range(11, 15):
        for x in range(16):
            if g.get(x, y) == "g":
                g.put(x, y, "G")
    return g


# ---- the rhythm sheet (palette 198)

RHYTHM_PALETTE = [
    (".", "#ff00ff"),
    ("K", "#241838"),  # outline
    ("o", "#c05a24"),  # woof orange, shade
    ("O", "#f39232"),  # woof orange
    ("p", "#6a3aa0"),  # bark violet, shade
    ("P", "#a06ae0"),  # bark violet
    ("b", "#4a78e0"),  # top bird's blue
    ("t", "#34b494"),  # right bird's teal
    ("r", "#e06aa4"),  # bottom bird's rose
    ("y", "#ffd86a"),  # gold
    ("W", "#fbf7ee"),  # white
    ("g", "#4cc858"),  # good
    ("G", "#bcff9c"),  # good, light
    ("x", "#d83038"),  # bad
    ("X", "#ff9c8c"),  # bad, light
    ("s", "#8c80b0"),  # receptor ring at rest
]

LANE_INK = {0: ("O", "o"), 1: ("P", "p"), 2: ("b", "K"), 3: ("r", "K"), 4: ("t", "K")}
ARROWS = {
    2: ["..#..", ".###.", "#####", "..#..", "..#.."],
    3: ["..#..", "..#..", "#####", ".###.", "..#.."],
    4: ["..#..", "..##.", "#####", "..##.", "..#.."],
}


def ring(g, r_out, r_in, c, cx=15.5, cy=15.5):
    for y in range(32):
        for x in range(32):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if r_in < d <= r_out:
                g.put(x, y, c)


def receptor(lane, hit):
    """The target a lane's notes meet: a ring with four notches; hit frames
    1..3 flare in the lane's colour and shrink back."""
    ink = LANE_INK[lane][0]
    g = Grid(32, 32)
    width = [0, 3.2, 2.4, 1.6][hit]
    r = 13.0 + [0, 1.5, 1.0, 0.5][hit]
    ring(g, r, r - 2.0 - width, "W" if hit == 1 else (ink if hit else "s"))
    if hit >= 2:
        ring(g, r - 1.0, r - 2.0, "W")
    for x, y in ((15, 1), (16, 1), (15, 30), (16, 30), (1, 15), (1, 16), (30, 15), (30, 16)):
        g.put(x, y, ink if hit else "s")
    g.outline("K")
    return g


def note_body(lane, squash=0.0, bright=False):
    g = Grid(32, 32)
    ink, shade = LANE_INK[lane]
    if bright:
        ink = "W"
    rx, ry = 10 + squash, 10 - squash
    g.ellipse(15.5, 15.5, rx, ry, shade if lane < 2 else ink)
    g.ellipse(14.5, 14.5, rx - 1.5, ry - 1.5, ink)
    g.ellipse(12, 11, 3, 2, "W")
    if lane < 2:
        # a paw print: the woof's pad and toes
        pad = "W" if not bright else ink
        g.ellipse(15.5, 18, 4, 3, pad if lane == 0 else "y")
        for tx, ty in ((10.5, 12.5), (14, 10), (17.5, 10), (21, 12.5)):
            g.disc(tx, ty, 1.8, pad if lane == 0 else "y")
    else:
        stamp_glyph(g, 13, 13, ARROWS[lane], "W" if not bright else LANE_INK[lane][0])
    g.outline("K")
    return g


def burst(lane, k):
    """Frames of a popping note after its squash: a ring of sparks flying
    out and fading (k 0..3)."""
    ink = LANE_INK[lane][0]
    g = Grid(32, 32)
    r = 6 + k * 3
    for a in range(8):
        ang = a * math.pi / 4 + (0.2 if k % 2 else 0)
        x = 15.5 + math.cos(ang) * r
        y = 15.5 + math.sin(ang) * r
        size = 2.2 - k * 0.4
        g.disc(x, y, size, "W" if k < 2 else ink)
    if k == 0:
        g.disc(15.5, 15.5, 4, "W")
    if k < 3:
        g.outline("K")
    return g


def popping(lane):
    return [note_body(lane, squash=2.0, bright=True), burst(lane, 0), burst(lane, 1), burst(lane, 2),
            burst(lane, 3), Grid(32, 32)]


def star(g, cx, cy, r_out, r_in, c, turn=0.0):
    pts = []
    for i in range(10):
        r = r_out if i % 2 == 0 else r_in
        a = -math.pi / 2 + i * math.pi / 5 + turn
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    g.poly(pts, c)


def good(k):
    """A green star that pops out, holds, and bursts into sparkles."""
    g = Grid(32, 32)
    scale = [0.5, 0.9, 1.15, 1.0, 0.8, 0.6, 0.0][k]
    if scale > 0:
        star(g, 15.5, 16, 13 * scale, 5.5 * scale, "g")
        star(g, 14.5, 15, 9 * scale, 3.8 * scale, "G")
    if k >= 4:
        for a in range(6):
            ang = a * math.pi / 3
            r = 8 + (k - 4) * 4
            g.disc(15.5 + math.cos(ang) * r, 16 + math.sin(ang) * r, 1.4, "G")
    g.outline("K")
    return g


def bad(k):
    """A red cross that jolts in, shakes and crumbles."""
    g = Grid(32, 32)
    scale = [0.6, 1.1, 1.0, 1.0, 0.8, 0.5, 0.0][k]
    dx = [0, 2, -2, 0, 1, 0, 0][k]
    if scale > 0:
        w = 3.2 * scale
        for s in (1, -1):
            a = (15.5 + dx - 9 * scale, 16 - 9 * scale * s)
            b = (15.5 + dx + 9 * scale, 16 + 9 * scale * s)
            for y in range(32):
                for x in range(32):
                    px, py = x + 0.5, y + 0.5
                    vx, vy = b[0] - a[0], b[1] - a[1]
                    t = max(0, min(1, ((px - a[0]) * vx + (py - a[1]) * vy) / (vx * vx + vy * vy)))
                    d = math.hypot(px - a[0] - t * vx, py - a[1] - t * vy)
                    if d <= w:
                        g.put(x, y, "X" if d <= w * 0.4 and py < 16 else "x")
    if k >= 4:
        for a in range(5):
            ang = a * 2 * math.pi / 5 + 0.4
            r = 7 + (k - 4) * 4
            g.disc(15.5 + math.cos(ang) * r, 16 + math.sin(ang) * r + (k - 4) * 2, 1.3, "x")
    g.outline("K")
    return g


def rhythm_sheet():
    frames = []
    for lane in (0, 2, 4, 3):
        frames.append((f"receptor lane {lane}", receptor(lane, 0)))
        frames += [(f"receptor lane {lane} hit", receptor(lane, k)) for k in (1, 2, 3)]
    pops = {lane: popping(lane) for lane in range(5)}
    frames.append(("note lane 0", note_body(0)))
    frames += [("note lane 0 pop", f) for f in pops[0]]           # 17-22
    frames.append(("note lane 1", note_body(1)))                   # 23
    frames += [("note lane 1 pop", f) for f in pops[1]]           # 24-29
    frames.append(("note lane 2", note_body(2)))                   # 30
    frames += [("note lane 2 pop", f) for f in pops[2][:2]]       # 31-32 (then 19-22)
    frames.append(("note lane 4", note_body(4)))                   # 33
    frames += [("note lane 4 pop", f) for f in pops[4]]           # 34-39
    frames.append(("note lane 3", note_body(3)))                   # 40
    frames += [("note lane 3 pop", f) for f in pops[3]]           # 41-46
    frames += [("good", good(k)) for k in range(7)]                # 47-53
    frames += [("bad", bad(k)) for k in range(7)]                  # 54-60
    assert len(frames) == 61
    return frames


# ---- the score bar picture (palette 132, bank 2)

BAR_PALETTE = [
    (".", "#000000"),
    ("K", "#1a1430"),  # label shadow, outline
    ("r", "#f05a50"),  # F and E
    ("f", "#2c2448"),  # panel
    ("c", "#3a2c5c"),  # caption shadow
    ("a", "#ff9a3c"),  # A
    ("s", "#5ad87a"),  # S
    ("y", "#ffd04a"),  # C+ and B
    ("M", "#ff7ac8"),  # MAX and the caption
    ("n", "#403870"),  # number shadow
    ("e", "#4a4070"),  # the empty gauge
    ("d", "#58b0f0"),  # D
    ("L", "#b8f0ff"),  # full gauge, lit
    ("m", "#48c8e8"),  # full gauge
    ("h", "#8878c0"),  # panel edge
    ("W", "#f8f4ff"),  # number ink
]
GAUGE_X0, GAUGE_X1 = 3, 12          # inner columns
GAUGE_TOP, GAUGE_BOTTOM = 4, 124    # inner rows: 121 rows
TEXT_REGION = (16, 104, 71, 127)
# Rank ticks: share in 256ths of the gauge, colour.
TICKS = [(102, "r"), (128, "d"), (153, "y"), (179, "y"), (204, "a"), (230, "s")]


def empty_gauge(g, x0, x1, top, bottom):
    """The panel's gauge: frame, empty well and rank ticks, inside columns
    x0..x1 and rows top..bottom (121 rows)."""
    g.round_rect(x0 - 2, top - 2, x1 - x0 + 5, bottom - top + 5, 2, "h")
    g.box(x0 - 1, top - 1, x1 + 1, bottom + 1, "f")
    g.box(x0, top, x1, bottom, "e")
    for share, c in TICKS:
        y = bottom - (121 * share) // 256 + 1
        g.hline(x1 + 2, x1 + 3, y, c)
        g.put(x1 + 1, y, c)


def full_gauge(g, x0, x1, top, bottom):
    """The full gauge at the same place 256 rows lower, lit on its left."""
    top, bottom = top + 256, bottom + 256
    g.box(x0, top, x1, bottom, "m")
    g.box(x0, top, x0 + 2, bottom, "L")
    g.box(x1, top, x1, bottom, "d")
    for share, c in TICKS:
        y = bottom - (121 * share) // 256 + 1
        g.hline(x0 + 3, x1 - 1, y, "L")


def text_plate(g, region):
    x0, y0, x1, y1 = region
    g.round_rect(x0, y0, x1 - x0 + 1, y1 - y0 + 1, 3, "h")
    g.round_rect(x0 + 1, y0 + 1, x1 - x0 - 1, y1 - y0 - 1, 2, "f")
    g.hline(x0 + 3, x1 - 3, y0 + 1, "c")


def score_bar():
    w, h = 256, 512
    g = Grid(w, h)
    # the upper half: frame, empty gauge, ticks and the text plate
    empty_gauge(g, GAUGE_X0, GAUGE_X1, GAUGE_TOP, GAUGE_BOTTOM)
    text_plate(g, TEXT_REGION)
    # the lower half: the full gauge
    full_gauge(g, GAUGE_X0, GAUGE_X1, GAUGE_TOP, GAUGE_BOTTOM)
    return g


def main():
    write_graphic("score_labels", 19, "16x8", "player",
                  [("plus ten", score_label("+10", "Y", "y")), ("plus five", score_label("+5", "B", "n")),
                   ("minus five", score_label("-5", "z", "H"))],
                  "The rising score labels: +10, +5, -5 in the player's palette.\n"
                  "Drawn by tools/gfx/author_minigame_widgets.py.")
    write_palette("minigame_clock", 208, "palMinigameClock",
                "The countdown clock: body, bells, display and its digits.\n"
                "Drawn by tools/gfx/author_minigame_widgets.py.", CLOCK_PALETTE, use="Minigame widgets")
    write_graphic("minigame_clock", 688, "32x32", "minigame_clock", [("clock", clock())],
                  "The countdown clock; the game lays the digits into its display.\n"
                  "Drawn by tools/gfx/author_minigame_widgets.py.")
    write_graphic("minigame_digits", 687, "16x16", "minigame_clock", [(str(n), digit(n)) for n in range(10)],
                  "The countdown's digits 0-9 for the clock's display.\n"
                  "Drawn by tools/gfx/author_minigame_widgets.py.")
    write_palette("rhythm_sheet", 198, "palRhythmSheet",
                "The rhythm game's receptors, notes and the good and bad flashes.\n"
                "Drawn by tools/gfx/author_minigame_widgets.py.", RHYTHM_PALETTE, use="Minigame widgets")
    write_graphic("rhythm_sheet", 667, "32x32", "rhythm_sheet", rhythm_sheet(),
                  "Receptors of lanes 0, 2, 4, 3 (resting, hit x3) 0-15; notes resting and popping 16-46\n"
                  "(lane 2 pops through 31, 32, then lane 0's 19-22); good 47-53; bad 54-60.\n"
                  "Drawn by tools/gfx/author_minigame_widgets.py.")
    write_palette("score_bar", 132, "palScoreBar",
                "The score bar: panel, gauges, rank colours and the text's inks.\n"
                "Drawn by tools/gfx/author_minigame_widgets.py.", BAR_PALETTE)
    write_background("score_bar", 118,
                     "The rhythm game's score bar: panel, empty gauge and text plate above, full gauge below.\n"
                     "Drawn by tools/gfx/author_minigame_widgets.py.",
                     score_bar(), "score_bar", 2, 0, tilerle=0, blankfirst=True, regions=[TEXT_REGION])


if __name__ == "__main__":
    run(main)
