#!/usr/bin/env python3
"""Draws the mission results of two-player play into text pixel grids under
content/gfx: the two backdrop halves that close over the level (graphic
1056) and the backdrop picture behind the results (104), the two figures
(105 the hero, 106 the robot), the results panel (107), the award banner's
strip and its two end pieces (1050, 1052, 1053), the other route's bar
(1051), the pawstar found and empty (1054) and the mission number's digits
(1055).

Run by hand (/usr/bin/python3 tools/gfx/author_mission_results.py); it
rewrites only its own files. The build does not run it.

Colours: the sprites of the results share the missions popup's badge
palette (missions_badges); the backdrop halves, the backdrop and the panel
take the popup's panel palette (missions_panels), whose colours 1 and 2 the
game replaces with the two players' own colours while the backdrop shows.
The figures are the players' idle frames, drawn large in their sheets'
palettes, so that each takes its player's chosen colours."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import artkit.paths as paths  # noqa: E402
from artkit import Grid, run, write_background, write_graphic  # noqa: E402

BANNER_STRIP, BAR, BANNER_TAIL, BANNER_ROSETTE, PAWSTAR, DIGITS, BACKDROP_HALVES = (
    1050, 1051, 1052, 1053, 1054, 1055, 1056)
BG_BACKDROP, BG_HERO, BG_ROBOT, BG_PANEL = 104, 105, 106, 107

BADGES = "missions_badges"   # . o b B g G n N y Y w r
PANELS = "missions_panels"   # . K a f l d p P s e E w x y z (K, a: the players' colours)

MARK = "\nDrawn by tools/gfx/author_mission_results.py."


# ---------------------------------------------------------------- backdrop

def paw(g, x, y, c):
    """A paw print, 11 x 11, its top left at (x, y)."""
    g.ellipse(x + 5.5, y + 8, 4.2, 3.2, c)
    for tx, ty in ((1.5, 3.5), (4, 1.5), (7, 1.5), (9.5, 3.5)):
        g.disc(x + tx, y + ty, 1.6, c)


def motif():
    """32 x 32, repeating: the players' paw prints (colours K and a) on the
    dark plum ground, with a faint diagonal weave between them."""
    g = Grid(32, 32)
    g.rect(0, 0, 32, 32, "z")
    for k in range(32):
        g.put(k, (k + 16) % 32, "s")
        g.put((k + 1) % 32, (k + 16) % 32, "s")
    paw(g, 3, 3, "K")
    paw(g, 19, 19, "a")
    for x, y in ((24, 6), (8, 22)):
        g.put(x, y, "x")
        g.put(x + 1, y, "x")
        g.put(x, y + 1, "x")
    return g


def tiled(src, w, h):
    g = Grid(w, h)
    for y in range(h):
        for x in range(w):
            g.px[y][x] = src.px[y % src.h][x % src.w]
    return g


def half_edge(left):
    """A half's leading edge, 64 x 64: the pattern up to the rim, a gold rim
    with a wavy line of light, clear beyond. The two halves' rims meet 48 px
    into the left edge's frame and 16 px into the right's."""
    g = tiled(motif(), 64, 64)
    for y in range(64):
        wave = 1 if (y // 4) % 4 in (1, 2) else 0
        for x in range(64):
            d = (47 - x) if left else (x - 16)     # pixels inside the rim's outer side
            if d < 0:
                g.px[y][x] = "."
            elif d == 0:
                g.px[y][x] = "P"
            elif d == 1 + wave:
                g.px[y][x] = "y"
            elif d <= 3:
                g.px[y][x] = "p"
            elif d == 4:
                g.px[y][x] = "P"
            elif d == 5:
                g.px[y][x] = "s"
    return g


def backdrop():
    fill = tiled(motif(), 64, 64)
    write_graphic("mission_results_backdrop", BACKDROP_HALVES, "64x64", PANELS,
                  [("left fill", fill), ("left edge", half_edge(True)),
                   ("right fill", fill), ("right edge", half_edge(False))],
                  "The backdrop's two halves closing over the level after a mission: fill and leading edge\n"
                  "of each. Colours K and a are the two players' own, set by the game." + MARK)
    # The picture is both halves closed: scrolled 496 px less the left
    # half's place, its columns 448..511 show where the halves meet, the
    # left edge and then the right one 32 px further on, as the sprites
    # stand when they have met.
    left, right = half_edge(True), half_edge(False)
    pic = tiled(motif(), 512, 256)
    for y in range(256):
        for x in range(64):
            c = left.px[y % 64][x]
            pic.px[y][448 + x] = c if c != "." else right.px[y % 64][x - 32]
    write_background("mission_results_backdrop", BG_BACKDROP,
                     "The backdrop behind the mission results: the halves' pattern with the two rims where\n"
                     "they meet." + MARK, pic, PANELS, 0, 0)


# ---------------------------------------------------------------- figures

def idle_frame(rig_file, palette):
    """Frame 0 (standing) of a player's sheet as legend rows."""
    from gfxtool import rig, sources
    pals = {}
    for f in sorted(paths.PALETTES.rglob("*.pal")):
        pal = sources.read_palette(f)
        pals[pal.name] = pal
    sheet = rig.read_rig(paths.GFX / "player" / rig_file, pals)
    char = {v: k for k, v in pals[palette].legend.items()}
    w, h = sheet.graphic.width, sheet.graphic.height
    px = sheet.graphic.frames[0]
    return Grid.of_rows(["".join(char[px[y * w + x]] for x in range(w)) for y in range(h)])


def figure(rig_file, palette, face_left, outline):
    """The standing frame five times its size, its feet at the picture's row
    176 and its left at column 4: 512 x 512 with the rest clear, so that the
    figure sliding in from above or below or standing far right never shows
    a wrapped copy. The
    outline is thinned to two pixels round the enlarged shape."""
    src = idle_frame(rig_file, palette)
    if face_left:
        src = src.flipped()
    xs = [x for y in range(src.h) for x in range(src.w) if src.px[y][x] != "."]
    ys = [y for y in range(src.h) for x in range(src.w) if src.px[y][x] != "."]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    s = 5
    g = Grid(512, 512)
    ox, oy = 4 - x0 * s, 176 - (y1 + 1) * s
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            c = src.px[y][x]
            if c != ".":
                g.rect(ox + x * s, oy + y * s, s, s, c)
    # The enlarged outline is five pixels thick: it keeps the two pixels
    # next to the clear outside, and inside the shape it takes the colour of
    # the nearest filled pixel, so the materials meet directly.
    from collections import deque
    far = set()
    for y in range(g.h):
        for x in range(g.w):
            if g.px[y][x] == outline and not any(g.get(x + dx, y + dy) == "."
                                                 for dx in range(-2, 3) for dy in range(-2, 3)):
                far.add((x, y))
    todo = deque((x, y) for y in range(g.h) for x in range(g.w)
                 if g.px[y][x] not in (".", outline))
    while todo:
        x, y = todo.popleft()
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            n = (x + dx, y + dy)
            if n in far:
                far.discard(n)
                g.px[n[1]][n[0]] = g.px[y][x]
                todo.append(n)
    # Lines and dots of the outline's colour inside the shape (an eye, a
    # seam) stay, three pixels thick.
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if src.px[y][x] != outline or any(src.get(x + dx, y + dy) == "."
                                              for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                continue
            cx, cy = ox + x * s + 1, oy + y * s + 1
            g.rect(cx, cy, 3, 3, outline)
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                if src.get(x + dx, y + dy) == outline:
                    g.rect(cx + dx * 2, cy + dy * 2, 3, 3, outline)
    return g


def figures():
    write_background("mission_results_hero", BG_HERO,
                     "The hero standing large, facing left, beside the mission results (colours in the\n"
                     "places of the hero's palette, which the game sets to the chosen one)." + MARK,
                     figure("player.rig", "player", True, "o"), "player", 2, 0)
    write_background("mission_results_robot", BG_ROBOT,
                     "The robot standing large, facing right, beside the mission results (colours in the\n"
                     "places of the robot's palette, which the game sets to the chosen one)." + MARK,
                     figure("robot_partner.rig", "second_player_00", False, "o"), "second_player_00", 4, 0)


# ---------------------------------------------------------------- panel

# The panel's text areas (pixels, inclusive): the heading, the word under
# the number, the times.
AREAS = [(8, 24, 119, 39), (8, 80, 119, 95), (8, 128, 127, 167)]


def panel():
    """150 x 180 at the picture's top left: a plum card with a slanted right
    side and a lit rim, the heading on a gold tab, a dark well for the times."""
    g = Grid(256, 256)
    for y in range(180):
        right = 149 - y // 10                     # the slanted side
        g.hline(0, right, y, "f")
        g.put(right, y, "K")
        g.put(right - 1, y, "l")
        g.put(right - 2, y, "e")
    g.hline(0, 149, 0, "K")
    g.hline(0, 148, 1, "E")
    g.hline(0, 147, 2, "l")
    g.hline(0, 141, 179, "K")
    g.hline(0, 141, 178, "x")
    # Gold stripes across the top and under the heading.
    g.box(0, 6, 146, 8, "p")
    g.hline(0, 146, 9, "P")
    # Heading tab.
    x1, y1, x2, y2 = AREAS[0]
    g.box(x1, y1, x2, y2, "d")
    g.hline(x1, x2, y1, "x")
    g.hline(x1, x2, y2, "s")
    # The word under the number.
    x1, y1, x2, y2 = AREAS[1]
    # The band's plain fill takes the main font's tallest glyphs (the
    # Chinese and Japanese ones, shadow included) from row 3 of the area.
    g.box(x1, y1 + 2, x2, y2 - 1, "e")
    g.hline(x1, x2, y1 + 2, "E")
    g.hline(x1, x2, y2 - 1, "x")
    # A thin line above the route bar and the pawstars.
    g.hline(12, 116, 98, "x")
    # The times' well.
    x1, y1, x2, y2 = AREAS[2]
    g.box(x1, y1, x2, y2, "s")
    g.hline(x1, x2, y1, "K")
    g.vline(x1, y1, y2, "K")
    g.hline(x1 + 1, x2, y2, "x")
    g.vline(x2, y1 + 1, y2, "x")
    g.hline(x1 + 6, x2 - 6, y1 + 17, "z")     # between the run's time and par / best
    return g


def panel_picture():
    write_background("mission_results_panel", BG_PANEL,
                     "The mission results panel (150 px wide): the heading's tab, the word under the number and\n"
                     "the times' well are its three text areas." + MARK,
                     panel(), PANELS, 6, 0, blankfirst=True, regions=AREAS)


# ---------------------------------------------------------------- sprites

def banner_strip():
    """16 x 16: the ribbon's body and its notched end (the cap), a blue band
    14 px tall with gold hems."""
    def band(g, x0, x1):
        for x in range(x0, x1):
            g.put(x, 0, "o")
            g.put(x, 1, "G")
            g.put(x, 2, "g")
            for y in range(3, 13):
                g.put(x, y, "b")
            g.put(x, 3, "B")
            g.put(x, 13, "Y")
            g.put(x, 14, "g")
            g.put(x, 15, "o")
    body = Grid(16, 16)
    band(body, 0, 16)
    cap = Grid(16, 16)
    band(cap, 0, 10)
    for y in range(16):                          # the swallowtail notch
        d = abs(y - 7.5)
        end = 10 + int(d * 0.75)
        for x in range(10, end):
            cap.px[y][x] = body.px[y][x]
        cap.put(end, y, "o")
    return [("cap", cap), ("body", body)]


def banner_tail():
    """16 x 32: the ribbon rising from the strip's end, rolled at its foot,
    up and to the right to the rosette above."""
    g = Grid(16, 32)
    for y in range(2, 27):                       # the ribbon leaning right as it rises
        x0 = 3 + (26 - y) * 9 // 24
        g.hline(x0, x0 + 5, y, "b")
        g.put(x0, y, "B")
    g.disc(6, 27, 4.5, "g")                      # the roll
    g.disc(5.5, 26.5, 2.5, "G")
    g.disc(6.5, 27.5, 1.2, "Y")
    g.outline("o")
    return [("tail", g)]


def banner_rosette():
    """32 x 32: a gold rosette with a star."""
    g = Grid(32, 32)
    for k in range(16):                          # scalloped edge
        import math
        a = k * math.pi / 8
        g.disc(16 + 11 * math.cos(a), 15 + 11 * math.sin(a), 3.6, "Y")
    g.disc(16, 15, 12, "g")
    g.disc(16, 15, 9, "b")
    g.disc(15, 14, 8, "B")
    g.disc(16, 15, 7, "b")
    import math
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = 6.5 if i % 2 == 0 else 2.8
        pts.append((16 + r * math.cos(a), 15.5 + r * math.sin(a)))
    g.poly(pts, "G")
    g.put(14, 12, "w")
    g.put(15, 12, "w")
    g.outline("o")
    return [("rosette", g)]


def route_bar():
    """16 x 8 pieces of the other route's bar: left cap, middle, right cap. The
    small font's word with its shadow and descenders takes rows 1 to 7 (its
    label stands a row under the bar's top), so under it the bar is one plain
    red from its dark top edge down; only the notched ends are outlined."""
    def piece(kind):
        g = Grid(16, 8)
        for x in range(16):
            g.px[0][x] = "o"
            for y in range(1, 8):
                g.px[y][x] = "r"
        if kind != "middle":
            for y in range(8):
                d = abs(y - 3.5)
                cut = int(d * 0.8)
                for x in range(cut + 1):
                    g.px[y][x] = "."
                g.px[y][cut + 1] = "o"
            if kind == "right":
                g = g.flipped()
        return g
    return [("left cap", piece("left")), ("middle", piece("middle")), ("right cap", piece("right"))]


def pawstars():
    src = (paths.SPRITES / "missions_pawstar.gfx").read_text().splitlines()
    rows = src[src.index(next(line for line in src if line.startswith("frame 0"))) + 1:][:16]
    found = Grid.of_rows(rows)
    empty = found.recoloured({"g": "n", "G": "N", "Y": "n", "y": "N"})
    for y in range(4, 13):                       # hollow: the middle darker
        for x in range(5, 11):
            if empty.px[y][x] == "N":
                empty.px[y][x] = "n"
    return [("found", found), ("empty", empty)]


# Digits on a 5 x 7 grid of 6 x 5 cells (a 1 on two columns).
GLYPHS = {
    "0": [".###.", "##.##", "##.##", "##.##", "##.##", "##.##", ".###."],
    "1": ["##", "##", "##", "##", "##", "##", "##"],
    "2": [".###.", "##.##", "...##", "..##.", ".##..", "##...", "#####"],
    "3": ["####.", "...##", "...##", ".###.", "...##", "...##", "####."],
    "4": ["##.##", "##.##", "##.##", "#####", "...##", "...##", "...##"],
    "5": ["#####", "##...", "####.", "...##", "...##", "##.##", ".###."],
    "6": [".###.", "##...", "####.", "##.##", "##.##", "##.##", ".###."],
    "7": ["#####", "...##", "..##.", "..##.", ".##..", ".##..", ".##.."],
    "8": [".###.", "##.##", "##.##", ".###.", "##.##", "##.##", ".###."],
    "9": [".###.", "##.##", "##.##", ".####", "...##", "...##", ".###."],
}


def digit(ch):
    """32 x 64, the digit in its top 37 rows from the left: gold, lit on top,
    a dark outline; 32 px wide, a 1 13 px."""
    g = Grid(32, 64)
    rows = GLYPHS[ch]
    for cy, row in enumerate(rows):
        for cx, on in enumerate(row):
            if on == "#":
                g.rect(1 + cx * 6, 1 + cy * 5, 6, 5, "g")
    # Round the outer corners of every run of cells.
    for y in range(1, 37):
        for x in range(1, 31):
            if g.px[y][x] != "g":
                continue
            out_h = g.get(x - 1, y) == "." or g.get(x + 1, y) == "."
            out_v = g.get(x, y - 1) == "." or g.get(x, y + 1) == "."
            if out_h and out_v and (g.get(x - 1, y - 1) == "." or g.get(x + 1, y + 1) == "."
                                    or g.get(x + 1, y - 1) == "." or g.get(x - 1, y + 1) == "."):
                g.px[y][x] = "#"
    g.replace({"#": "."})
    for y in range(1, 37):                       # light on the upper part, warm shade low
        for x in range(32):
            if g.px[y][x] == "g":
                if y < 13:
                    g.px[y][x] = "G"
                elif y > 28:
                    g.px[y][x] = "Y"
    for y in range(1, 37):
        for x in range(32):
            if g.px[y][x] in "GgY" and g.get(x, y - 1) == ".":
                g.px[y][x] = "y"
    g.outline("o")
    return g


def sprites():
    write_graphic("mission_results_banner_strip", BANNER_STRIP, "16x16", BADGES, banner_strip(),
                  "The award banner's ribbon behind a player's award: its notched end (cap) and body." + MARK)
    write_graphic("mission_results_route_bar", BAR, "16x8", BADGES, route_bar(),
                  "The bar behind \"alternate route\" on the mission results: left cap, middle, right cap." + MARK)
    write_graphic("mission_results_banner_tail", BANNER_TAIL, "16x32", BADGES, banner_tail(),
                  "The award banner's rolled-up end, holding the rosette." + MARK)
    write_graphic("mission_results_banner_rosette", BANNER_ROSETTE, "32x32", BADGES, banner_rosette(),
                  "The award banner's rosette." + MARK)
    write_graphic("mission_results_pawstar", PAWSTAR, "16x16", BADGES, pawstars(),
                  "A mission's pawstar on the results: found, and not found." + MARK)
    write_graphic("mission_results_digits", DIGITS, "32x64", BADGES,
                  [(d, digit(d)) for d in "0123456789"],
                  "The mission number's digits 0 to 9 on the results (a 1 is 13 px wide, the others 32)." + MARK)


def main():
    backdrop()
    figures()
    panel_picture()
    sprites()


if __name__ == "__main__":
    run(main)
