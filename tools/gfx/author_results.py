#!/usr/bin/env python3
"""Draws the cards that tell the player how they did and what they have
collected into text pixel grids under content/gfx: the scorecard (its card,
the minigame icons, the four stickers of the player and the rainbow colours
of its banners), the side tabs of the scorecards app, and the missions
popup's list window, badges, pawstar, confirm panel and side panel.

Run by hand (python3 tools/gfx/author_results.py) after changing a shape or a
colour below; the grids it writes are the sources the build reads. It
rewrites its own files only (listed in OWN_FILES); the manifest lines are
kept by hand.

The windows follow the menus' windows (tools/gfx/author_menus.py): a navy
panel with a lit top-left edge and a dark outline, brown tabs for captions
and dark wells for values."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from artkit import Grid, panel, run, write_graphic, write_palette  # noqa: E402

ROOT = Path(__file__).resolve().parents[2] / "content" / "gfx"

# ---------------------------------------------------------------- ids

SCORECARD_BG, MISSIONS_BG, RAINBOW_BG = 316, 317, 117
ICONS_GFX, STICKERS_GFX = 1460, 1461
TAB_ARROW_GFX, TAB_END_GFX, TAB_MIDDLE_GFX = 1462, 1463, 1464
BADGES_GFX, PAWSTAR_GFX, ALT_BADGE_GFX, CONFIRM_GFX, SIDE_GFX = 1465, 1466, 1467, 1468, 1469
ICONS_PAL, TABS_PAL, CARD_PAL, RAINBOW_PAL = 283, 284, 289, 54
MISSION_BADGES_PAL, MISSION_PANELS_PAL, MISSIONS_BG_PAL = 287, 288, 290


def write_background(name, bid, comment, palette, bank, canvas, regions, tiles, first=304, blank_first=1):
    head = [f"# {comment}", "# Drawn by tools/gfx/author_results.py.", f"background {bid}",
            f"tiles {tiles[0]}x{tiles[1]}", "bpp 4", f"palette {palette}", f"bank {bank}", f"first {first}",
            "tilerle 1", "maprle 0", f"blankfirst {blank_first}"]
    head += ["region %d %d %d %d" % r for r in regions]
    (ROOT / "backgrounds" / f"{name}.bg").write_text("\n".join(head + ["pixels"] + canvas.rows()) + "\n")


def pal_file(name, pid, ident, comment, colours):
    write_palette(name, pid, ident, comment + "\nDrawn by tools/gfx/author_results.py.", colours)


def sprite(name, gid, size, palette, frames, comment):
    write_graphic(name, gid, size, palette, frames, comment + "\nDrawn by tools/gfx/author_results.py.")


# ---------------------------------------------------------------- the scorecard

# Background bank 13 of the card. The texts: "Score Card" and the score in
# ink 5 over 4, the title in 8 over 3, "RANK:" in 12 over 11, the rank in 14
# over 15 (the rank's two colours, written when the card is built).
CARD_COLOURS = [
    (".", "#000000"),   # 0 clear
    ("o", "#0a0e1e"),   # 1 outline
    ("f", "#323e6a"),   # 2 panel
    ("s", "#141a30"),   # 3 title shadow
    ("k", "#1a2244"),   # 4 small ink shadow, dark edge
    ("n", "#a8d0f8"),   # 5 small ink
    ("t", "#8a4a2c"),   # 6 tab
    ("l", "#7c8cc8"),   # 7 lit edge
    ("i", "#f8f0d8"),   # 8 title ink
    ("h", "#c87c50"),   # 9 tab lit edge
    ("p", "#3e4c82"),   # 10 plate
    ("m", "#40200c"),   # 11 "RANK:" shadow, tab dark edge
    ("y", "#f8d870"),   # 12 "RANK:" ink
    ("e", "#10162c"),   # 13 wells
    ("A", "#f04888"),   # 14 the rank's light colour
    ("B", "#d01028"),   # 15 the rank's dark colour
]
# The card spans the canvas's 224 middle columns. The minigame's icon stands
# at its left (its badge in columns 19 to 41, rows 14 to 36); the heading,
# then the title and its subtitle from column 44, stop short of the
# sticker's plate and the judgement over it; "RANK:" has the room of the
# widest caption in the dialogue font beside the badge, with a clear row
# above and below it; the score's well, under its label and divider, holds
# the dialogue font's whole cell.
CARD_REGIONS = [(22, 4, 165, 31), (40, 35, 95, 47), (96, 35, 131, 47), (24, 51, 127, 74)]


def scorecard_card():
    """The card keeps to whole tiles outside its text regions, so that it needs
    few tiles of its own (the banner above it takes the tiles after the
    card's), and every text-region cell has a tile of its own."""
    c = Grid(256, 88)
    panel(c, 16, 0, 239, 79, "o", "f", "l", "k", r=3)
    # "RANK:" on a tab, the rank in a well beside it (both inside their regions).
    panel(c, 44, 33, 97, 48, "o", "t", "h", "m", r=3)
    panel(c, 101, 33, 131, 48, "o", "e", None, "k", r=3)
    # The score's well, inside its region.
    panel(c, 22, 50, 131, 75, "o", "e", None, "k", r=3)
    c.hline(28, 125, 61, "k")
    # The sticker's plate on whole tiles: columns 21 to 28, rows 3 to 8.
    panel(c, 168, 24, 231, 71, "o", "p", "l", "k", r=3)
    return c


# The rainbow: ink and shadow pairs 2/3 .. 12/13 that the banners step
# through, one pair a character, and turn every 8 frames.
RAINBOW_COLOURS = [
    (".", "#000000"),
    ("k", "#101010"),
    ("R", "#ff5a5a"), ("r", "#7a1020"),
    ("O", "#ffa040"), ("o", "#7a3a08"),
    ("Y", "#ffe860"), ("y", "#6a5808"),
    ("G", "#70f070"), ("g", "#106a28"),
    ("B", "#68b8ff"), ("b", "#10306e"),
    ("V", "#d088ff"), ("v", "#4a1a78"),
    ("W", "#f8f8f8"), ("w", "#404040"),
]


def rainbow_swatches():
    c = Grid(256, 8)
    for i, (legend, _) in enumerate(RAINBOW_COLOURS[1:], start=1):
        c.box(16 * i, 0, 16 * i + 15, 7, legend)
    return c


# ---------------------------------------------------------------- minigame icons

ICON_COLOURS = [
    (".", "#ff00ff"),
    ("o", "#1a1426"),   # 1 outline
    ("w", "#f8f4e8"),   # 2 white
    ("g", "#9aa2b8"),   # 3 grey
    ("G", "#5a6280"),   # 4 dark grey
    ("b", "#8a5a34"),   # 5 brown
    ("B", "#5a3418"),   # 6 dark brown
    ("O", "#f09030"),   # 7 orange
    ("y", "#f8d850"),   # 8 yellow
    ("e", "#58b848"),   # 9 green
    ("r", "#e04838"),   # 10 red
    ("c", "#60b0f0"),   # 11 light blue
    ("C", "#2a5ab0"),   # 12 blue
    ("p", "#f0b0c8"),   # 13 pink
    ("L", "#c8e4f8"),   # 14 badge light
    ("n", "#24304e"),   # 15 badge ring
]


def icon_badge(g):
    """The round badge every icon stands on: 22 pixels across, in the frame's lower left."""
    g.disc(12, 17, 11.2, "o")
    g.disc(12, 17, 10.2, "n")
    g.disc(12, 17, 8.8, "L")


def icon_fish():
    g = Grid(32, 32)
    icon_badge(g)
    g.poly([(5, 17), (10, 12), (16, 13), (18, 17), (16, 21), (10, 22)], "O")
    g.poly([(16, 17), (21, 12), (21, 22)], "O")
    g.hline(8, 15, 19, "y")
    g.hline(9, 14, 20, "y")
    g.put(9, 15, "o")
    g.outline("o", over="Oy")
    return g.rows()


def icon_sweeper():
    g = Grid(32, 32)
    icon_badge(g)
    # A little swirled pile with a flag stuck in it.
    g.round_rect(5, 19, 15, 5, 2, "b")
    g.round_rect(7, 15, 11, 5, 2, "b")
    g.round_rect(9, 12, 7, 4, 2, "b")
    g.hline(7, 17, 22, "B")
    g.hline(9, 15, 18, "B")
    g.put(11, 13, "w")
    g.outline("o", over="bB")
    g.vline(17, 6, 16, "G")
    g.poly([(18, 6), (23, 8), (18, 10)], "r")
    return g.rows()


def icon_burger():
    g = Grid(32, 32)
    icon_badge(g)
    g.round_rect(4, 11, 17, 5, 3, "O")
    g.rect(5, 13, 15, 3, "O")
    g.hline(7, 9, 12, "y")
    g.hline(13, 15, 13, "y")
    g.rect(4, 16, 17, 1, "e")
    g.rect(4, 17, 17, 2, "B")
    g.rect(4, 19, 17, 1, "y")
    g.round_rect(4, 20, 17, 3, 1, "O")
    g.outline("o", over="OyeBr")
    return g.rows()


def icon_speaker(small):
    g = Grid(32, 32)
    icon_badge(g)
    # A speaker box with its cone; the small one has a music note beside it.
    x0, w = (4, 11) if small else (4, 16)
    g.round_rect(x0, 9, w, 16, 2, "G")
    cx = x0 + w / 2
    r = 3.6 if small else 5.6
    g.disc(cx, 18, r, "g")
    g.disc(cx, 18, r - 1.4, "G")
    g.disc(cx, 18, 1.2, "o")
    g.disc(cx, 11.5, 1.2, "g")
    g.outline("o", over="gG")
    if small:
        g.vline(20, 9, 18, "o")
        g.hline(20, 22, 9, "o")
        g.hline(21, 23, 10, "o")
        g.disc(18.5, 18.5, 2.0, "C")
        g.outline("o", over="C")
    return g.rows()


def icon_ship():
    g = Grid(32, 32)
    icon_badge(g)
    g.poly([(12, 8), (16, 18), (12, 25), (8, 18)], "g")
    g.poly([(8, 17), (3, 24), (8, 22)], "C")
    g.poly([(16, 17), (21, 24), (16, 22)], "C")
    g.disc(12, 15, 1.8, "c")
    g.rect(11, 24, 3, 2, "O")
    g.outline("o", over="gCcO")
    return g.rows()


# ---------------------------------------------------------------- stickers

def sticker(mood):
    """64 x 64, in the player's colours: 0 in tears, 1 sweating, 2 smiling, 3 over the moon."""
    g = Grid(64, 64)
    # Shoulders in the jacket, the scarf round the neck.
    g.round_rect(12, 44, 40, 18, 7, "b")
    g.rect(12, 54, 40, 8, "b")
    g.rect(31, 46, 2, 16, "d")
    g.poly([(20, 44), (44, 44), (40, 52), (24, 52)], "Y")
    g.hline(24, 40, 51, "y")
    g.poly([(38, 48), (46, 50), (44, 58), (39, 55)], "Y")
    # The head: skin, then the hair over it.
    g.disc(32, 27, 15, "S")
    for y in range(12, 43):
        for x in range(16, 48):
            if g.get(x, y) == "S" and (x - 38) ** 2 + (y - 33) ** 2 > 15 ** 2:
                g.put(x, y, "s")
    g.disc(32, 19, 14.5, "h")
    for y in range(4, 34):
        for x in range(16, 48):
            if g.get(x, y) == "h" and y > 19 and abs(x - 32) < 11:
                g.put(x, y, "S" if (x - 38) ** 2 + (y - 33) ** 2 <= 15 ** 2 else "s")
    g.poly([(20, 10), (27, 5), (31, 13)], "h")
    g.poly([(29, 8), (36, 3), (38, 12)], "h")
    g.hline(19, 45, 18, "H")
    for x in range(20, 45, 5):
        g.put(x, 17, "H")
    # Cheeks.
    for cx in (23, 41):
        g.hline(cx - 2, cx + 2, 32, "z")
    # Eyes and mouth by mood.
    if mood == 3:
        for cx in (26, 38):
            star = ["..Y..", ".YYY.", "YYYYY", ".YYY.", ".Y.Y."]
            g.stamp(star, cx - 2, 24)
        g.round_rect(26, 33, 13, 6, 3, "H")
        g.hline(28, 36, 33, "W")
        g.hline(29, 35, 38, "z")
    else:
        for cx in (26, 38):
            g.rect(cx - 1, 24, 3, 5, "o")
            g.put(cx, 25, "W")
        if mood == 0:
            g.hline(24, 28, 22, "o")
            g.hline(36, 40, 22, "o")
            for cx in (26, 38):
                g.vline(cx - 1, 29, 34, "B")
                g.put(cx - 2, 33, "B")
            g.hline(29, 35, 36, "o")
            g.put(28, 37, "o")
            g.put(36, 37, "o")
        elif mood == 1:
            g.hline(29, 35, 35, "o")
            g.put(36, 34, "o")
            g.vline(45, 19, 22, "B")
            g.hline(44, 46, 23, "B")
        else:
            g.hline(29, 35, 36, "o")
            g.put(28, 35, "o")
            g.put(36, 35, "o")
    g.outline("o", over="bdYySshHzBW")
    # Die-cut: a white border all round, with its own dark rim.
    for _ in range(2):
        g.outline("W")
    g.outline("m")
    if mood == 3:
        for (x, y) in ((6, 8), (56, 12), (54, 40)):
            star = ["...o...", "..oYo..", "ooYYYoo", ".oYYYo.", "..oYo..", "...o..."]
            g.stamp(star, x - 3, y - 3)
    return g.rows()


# ---------------------------------------------------------------- the scorecards app's tabs

TAB_COLOURS = [
    (".", "#ff00ff"),
    ("o", "#0a0e1e"),   # 1 outline
    ("f", "#323e6a"),   # 2 fill
    ("l", "#7c8cc8"),   # 3 lit edge
    ("k", "#1a2244"),   # 4 dark edge
    ("y", "#f8d870"),   # 5 arrow
    ("Y", "#b07830"),   # 6 arrow shade
    ("g", "#5a6288"),   # 7 spent arrow
    ("G", "#2a3256"),   # 8 spent arrow shade
]


def tab_end():
    # The left tab's ends, rounded on the side that faces the screen: upper
    # half the top end, lower half the bottom end.
    g = Grid(16, 16)
    panel(g, -6, 0, 15, 23, "o", "f", "l", "k", r=5)
    lower = Grid(16, 16)
    panel(lower, -6, -8, 15, 15, "o", "f", "l", "k", r=5)
    return g.rows()[:8] + lower.rows()[8:]


def tab_middle():
    g = Grid(16, 16)
    panel(g, -6, -8, 15, 23, "o", "f", "l", "k", r=5)
    return g.rows()


def tab_arrow(spent):
    a, s = ("g", "G") if spent else ("y", "Y")
    rows = ["........",
            "........",
            "....oo..",
            "...o" + a + "o..",
            "..o" + a + a + "o..",
            ".o" + a + a + s + "o..",
            "o" + a + a + s + s + "o..",
            "o" + a + s + s + s + "o..",
            ".o" + s + s + s + "o..",
            "..o" + s + s + "o..",
            "...o" + s + "o..",
            "....oo..",
            "........",
            "........",
            "........",
            "........"]
    return [r.ljust(8, ".")[:8] for r in rows]


# ---------------------------------------------------------------- the missions popup

# The list window takes the menus' window colours (palette menu_window, bank
# 13): rows in ink 7 over 2, the cursor row in 4 over 3, the heading 4 over 5.
# It keeps to whole tiles outside its text regions (its 222 region cells
# already take most of the tiles below the overlay's screen block). Map x
# 0..23 and 216..255 stay clear: the layer is scrolled 40 pixels right and
# window 1 spans the screen from x 20, so those columns show again at its
# edges.
MISSIONS_REGIONS = [(40, 40 + 16 * i, 164, 54 + 16 * i) for i in range(5)] + \
                   [(176, 40 + 16 * i, 207, 53 + 16 * i) for i in range(5)] + [(62, 16, 140, 30)]


def missions_window():
    c = Grid(256, 256)
    panel(c, 32, 8, 215, 151, "o", "f", "l", "w", r=3)
    # The heading's tab round the heading's cells, its two lines clear of
    # the tab's rims.
    panel(c, 56, 12, 143, 34, "o", "t", "h", "m", r=3)
    # The scroll rail along the window's left edge, in column 3.
    panel(c, 24, 38, 33, 121, "o", "e", None, "w", r=3)
    for i in range(5):
        y0 = 40 + 16 * i
        # The name's plate and the pawstar count's well, inside their cells:
        # the plate's dark rim on its right side only, its bottom row the
        # line's (a letter's foot reaches it).
        panel(c, 40, y0, 163, y0 + 14, "o", "p", "q", "d", r=2)
        for x in range(40, 161):
            if c.get(x, y0 + 13) == "d":
                c.put(x, y0 + 13, "p")
        panel(c, 176, y0 + 1, 206, y0 + 12, "o", "e", None, "w", r=2)
    return c


BADGE_COLOURS = [
    (".", "#ff00ff"),
    ("o", "#0a0e1e"),   # 1 outline
    ("b", "#4a90e0"),   # 2 cleared
    ("B", "#a8d0f8"),   # 3 cleared, lit
    ("g", "#e8a020"),   # 4 every pawstar
    ("G", "#f8e070"),   # 5 every pawstar, lit
    ("n", "#5a6280"),   # 6 not yet
    ("N", "#9aa2b8"),   # 7 not yet, lit
    ("y", "#f8f060"),   # 8 cursor
    ("Y", "#c89020"),   # 9 cursor shade
    ("w", "#f8f8f0"),   # 10 white
    ("r", "#e04848"),   # 11 the path badge
]


# The badge's rims are one row each over the count's well (the window's
# dark well shows through): nine rows open between them, so the count's
# seven rows of digits keep a clear row above and below.
BADGE_SHAPE = ["...ooooooooooooooooooooooooooooo",
               "..oLLLLLLLLLLLLLLLLLLLLLLLLLLLLL",
               ".oLLo...........................",
               "oLRo............................",
               "oRRo............................",
               "oRRo............................",
               "oRRo............................",
               "oRRo............................",
               "oRRo............................",
               "oRRo............................",
               ".oRRo...........................",
               "..oRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
               "...ooooooooooooooooooooooooooooo"] + ["." * 32] * 3


def badge(rim, lit):
    """The left half of a row's badge: a rounded cap and the rims along the top and bottom, open inside."""
    return [row.replace("L", lit).replace("R", rim) for row in BADGE_SHAPE]


def cursor_cap():
    """The cursor over a badge: its outlines lit up, bright above and golden below."""
    return [row.replace("L", ".").replace("R", ".").replace("o", "y" if y < 6 else "Y")
            for y, row in enumerate(BADGE_SHAPE)]


# The name's plate is 15 rows and its line fills it down to the bottom
# outline (a descender reaches it). The cursor frames it from its top
# outline to the row under its bottom one, clear of the line's ink; its end
# rounds off the plate at either side (drawn mirrored at the right).
PLATE_ROWS = 15
CURSOR_ROWS = PLATE_ROWS + 1


def cursor_bar():
    g = Grid(32, 16)
    g.hline(0, 31, 0, "y")
    g.hline(0, 31, CURSOR_ROWS - 1, "Y")
    return g.rows()


def cursor_end():
    """The cursor round the name's plate's rounded end."""
    g = Grid(32, 16)
    panel(g, 0, 0, 47, CURSOR_ROWS - 1, "E", None, r=2)
    for y in range(16):
        for x in range(32):
            if g.get(x, y) == "E":
                g.put(x, y, "y" if y < CURSOR_ROWS // 2 else "Y")
    return g.rows()


def pawstar():
    g = Grid(16, 16)
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        r = 7.4 if k % 2 == 0 else 3.4
        pts.append((8 + r * math.cos(a), 8.4 + r * math.sin(a)))
    g.poly(pts, "g")
    g.disc(8, 9.2, 2.0, "G")
    for (x, y) in ((6, 6), (10, 6)):
        g.put(x, y, "G")
    g.outline("o", over="gG")
    return g.rows()


def alt_badge():
    return ["..oo....",
            ".orro...",
            "orrrro..",
            "orwrro..",
            ".orro...",
            "..oo....",
            "........",
            "........"]


PANEL_COLOURS = [
    (".", "#ff00ff"),
    ("K", "#1a1020"),   # 1 outline, "PLAY" ink
    ("a", "#f8f0d8"),   # 2 "PLAY" shadow
    ("f", "#7a3a5a"),   # 3 panel
    ("l", "#b86a8a"),   # 4 panel, lit
    ("d", "#4a1a36"),   # 5 panel, dark
    ("p", "#f8d870"),   # 6 plate
    ("P", "#c89a40"),   # 7 plate shade
    ("s", "#2e1424"),   # 8 pedestal shadow
    ("e", "#a85a7a"),   # 9 pedestal
    ("E", "#d890b0"),   # 10 pedestal, lit
    ("w", "#fff4e0"),   # 11 arrows
    ("x", "#603048"),   # 12 seam
    ("y", "#e8c060"),   # 13 stars
    ("z", "#3a2030"),   # 14 deep
]


def confirm_panel():
    g = Grid(64, 32)
    panel(g, 0, 0, 70, 40, "K", "f", "l", "d", r=6)
    # A light plate under "PLAY" and the button.
    panel(g, 3, 4, 62, 27, "K", "p", None, "P", r=4)
    return g.rows()


# The rows of the side panel the figures' feet stand on: the popup draws
# each figure at the top of its piece (the first and the middle one), and a
# figure's feet are its 31st row.
PEDESTALS = (30, 62)


def side_panel(piece):
    """The figures' panel on the left, in three pieces from the top: the first figure's
    pedestal, the second's, and the foot with the arrows that say the colours change."""
    full = Grid(64, 96)
    # Rounded on the left, where it comes out from under the list window.
    panel(full, 0, 0, 71, 95, "K", "f", "l", "d", r=6)
    # Each figure stands on its pedestal within its own piece, never
    # reaching over the next one. The arrows stand whole above the screen's
    # bottom edge.
    for cy in (feet - 1 for feet in PEDESTALS):
        for y in range(96):
            for x in range(64):
                dx, dy = (x + 0.5 - 30) / 15, (y + 0.5 - cy) / 4
                if dx * dx + dy * dy <= 1 and full.get(x, y) not in ("K", "."):
                    full.put(x, y, "E" if y < cy else "e")
    for x0, flip in ((12, False), (44, True)):
        arrow = ["...K", "..Kw", ".Kww", "Kwww", ".Kww", "..Kw", "...K"]
        for dy, row in enumerate(arrow):
            for dx, ch in enumerate(row):
                if ch != ".":
                    full.put(x0 + (3 - dx if flip else dx), 72 + dy, ch)
    rows = full.rows()
    return rows[32 * piece:32 * piece + 32]


# ---------------------------------------------------------------- the help popup

# The panels (background bank 13, tiles from 256): a cream card with a tail
# toward the helper on the right, the texts in ink 1 over 2, a well behind
# the keys and a round picture of the upgrade. Six panels, one a record.
HELP_COLOURS = [
    (".", "#000000"),   # 0 clear
    ("i", "#202848"),   # 1 ink
    ("s", "#d8c8a8"),   # 2 ink shadow
    ("c", "#f4ecd8"),   # 3 card
    ("o", "#1a1020"),   # 4 outline
    ("l", "#fffaf0"),   # 5 lit edge
    ("d", "#c8b490"),   # 6 dark edge
    ("w", "#e4d8bc"),   # 7 well
    ("W", "#b8a888"),   # 8 well edge
    ("r", "#e05040"),   # 9 red
    ("O", "#f0a030"),   # 10 orange
    ("y", "#f8e070"),   # 11 yellow
    ("b", "#4a88e0"),   # 12 blue
    ("B", "#a8d0f8"),   # 13 light blue
    ("g", "#58c048"),   # 14 green
    ("G", "#8890a8"),   # 15 grey
]
HELP_REGIONS = [(32, 24, 183, 39), (32, 128, 143, 159), (160, 136, 191, 151)]
HELP_PICTURE = (152, 96)  # the upgrade's picture, a disc of radius 22


def help_panel(record):
    c = Grid(256, 256)
    panel(c, 16, 14, 207, 167, "o", "c", "l", "d", r=6)
    # The tail toward the helper.
    for y in range(56, 84):
        reach = 14 - abs(y - 70)
        for x in range(207, 207 + max(0, reach)):
            c.put(x, y, "c")
        if reach > 0:
            c.put(207 + reach, y, "o")
    c.hline(28, 187, 45, "d")
    c.hline(28, 187, 46, "l")
    if record != 5:
        panel(c, 30, 78, 124, 118, "W", "w", None, None, r=4)
    panel(c, 146, 131, 198, 156, "o", "w", "l", "W", r=4)
    cx, cy = HELP_PICTURE
    g = Grid(256, 256)
    g.disc(cx, cy, 23, "o")
    g.disc(cx, cy, 22, "B" if record != 5 else "w")
    pictures = {0: _blast, 1: _teleport, 2: _shrink, 3: _blade, 4: _drill, 5: _question}
    pictures[record](g, cx, cy)
    for y in range(cy - 24, cy + 25):
        for x in range(cx - 24, cx + 25):
            if g.get(x, y) != ".":
                c.put(x, y, g.get(x, y))
    return c


def _blast(g, cx, cy):
    pts = []
    for k in range(16):
        a = k * math.pi / 8
        r = 17 if k % 2 == 0 else 9
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    g.poly(pts, "O")
    g.disc(cx, cy, 7, "y")
    g.disc(cx - 2, cy - 2, 3, "l")
    g.outline("o", over="Oyl")


def _teleport(g, cx, cy):
    for r, col in ((17, "b"), (13, "B"), (9, "b"), (5, "l")):
        g.disc(cx, cy, r, col)
    g.poly([(cx - 3, cy - 20), (cx + 3, cy - 20), (cx + 1, cy - 12), (cx - 1, cy - 12)], "y")
    g.poly([(cx - 3, cy + 20), (cx + 3, cy + 20), (cx + 1, cy + 12), (cx - 1, cy + 12)], "y")


def _shrink(g, cx, cy):
    g.disc(cx - 7, cy + 4, 10, "g")
    g.disc(cx + 11, cy + 9, 4, "g")
    g.outline("o", over="g")
    for (x0, y0, dx) in ((cx + 2, cy - 12, 1),):
        g.poly([(x0, y0), (x0 + 12, y0 + 12), (x0 + 8, y0 + 12), (x0 + 8, y0 + 16), (x0 + 16, y0 + 16),
                (x0 + 16, y0 + 8), (x0 + 12, y0 + 12), (x0, y0)], "r")


def _blade(g, cx, cy):
    g.poly([(cx - 14, cy + 12), (cx + 12, cy - 14), (cx + 16, cy - 10), (cx - 10, cy + 16)], "g")
    g.poly([(cx - 10, cy + 8), (cx + 10, cy - 12), (cx + 12, cy - 10), (cx - 8, cy + 10)], "l")
    g.rect(cx - 18, cy + 12, 7, 7, "G")
    g.outline("o", over="glG")


def _drill(g, cx, cy):
    g.poly([(cx - 16, cy - 8), (cx + 4, cy - 8), (cx + 18, cy), (cx + 4, cy + 8), (cx - 16, cy + 8)], "G")
    for x in range(cx - 12, cx + 6, 5):
        g.poly([(x, cy - 8), (x + 2, cy - 8), (x + 5, cy + 8), (x + 3, cy + 8)], "y")
    g.rect(cx - 20, cy - 5, 5, 10, "r")
    g.outline("o", over="Gyr")


def _question(g, cx, cy):
    rows = [".oooo.",
            "oGGGGo",
            "oGooGo",
            "...oGo",
            "..oGo.",
            "..oGo.",
            "......",
            "..oGo.",
            "..ooo."]
    for dy, row in enumerate(rows):
        for dx, ch in enumerate(row):
            if ch != ".":
                for sy in range(3):
                    for sx in range(3):
                        g.put(cx - 9 + 3 * dx + sx, cy - 14 + 3 * dy + sy, ch)


# The helper: a round robot that floats on a small jet and points at the
# panel. Drawn whole (128 x 144) and cut into the seven pieces the popup
# places: two 32 x 16 over the head, 32 x 64 and 64 x 64 twice for the body,
# 16 x 16 for the pointing hand.
HELPER_COLOURS = [
    (".", "#ff00ff"),
    ("o", "#1a1428"),   # 1 outline
    ("m", "#c8d0e0"),   # 2 body
    ("M", "#f0f4f8"),   # 3 body, lit
    ("n", "#7a86a8"),   # 4 body, shade
    ("k", "#1e2640"),   # 5 screen
    ("e", "#70f0d0"),   # 6 eyes
    ("E", "#d8fff4"),   # 7 eye glint
    ("r", "#e85050"),   # 8 antenna, buttons
    ("R", "#902838"),   # 9 their shade
    ("p", "#f0a0b0"),   # 10 cheeks
    ("y", "#f8d060"),   # 11 jet
    ("O", "#f08030"),   # 12 jet, hot
    ("b", "#4a78d0"),   # 13 chest panel
]
HELPER_PIECES = [((53, 0), (32, 16)), ((85, 0), (32, 16)), ((32, 16), (32, 64)), ((64, 16), (64, 64)),
                 ((32, 80), (32, 64)), ((64, 80), (64, 64)), ((16, 112), (16, 16))]


def helper():
    g = Grid(128, 144)
    # The jet under it.
    g.poly([(76, 128), (94, 128), (88, 143), (82, 143)], "O")
    g.poly([(79, 128), (91, 128), (86, 138), (84, 138)], "y")
    # The body and the far arm resting at its side.
    g.round_rect(112, 84, 10, 34, 4, "n")
    g.round_rect(52, 76, 66, 54, 12, "m")
    g.round_rect(54, 78, 60, 10, 5, "M")
    g.round_rect(68, 92, 34, 24, 4, "b")
    for x in (76, 85, 94):
        g.disc(x, 104, 2.6, "r")
    g.rect(56, 118, 58, 8, "n")
    # The near arm pointing at the panel.
    g.poly([(56, 90), (62, 96), (40, 118), (34, 112)], "m")
    g.disc(26, 120, 7, "M")
    g.poly([(14, 118), (24, 116), (24, 121), (14, 121)], "M")
    # Neck, head and face.
    g.rect(76, 68, 18, 10, "n")
    g.round_rect(48, 14, 74, 58, 14, "m")
    g.round_rect(52, 16, 66, 8, 6, "M")
    g.round_rect(58, 26, 54, 34, 9, "k")
    for ex in (72, 98):
        g.disc(ex, 40, 5.5, "e")
        g.disc(ex - 2, 38, 1.6, "E")
    g.rect(78, 50, 14, 2, "e")
    g.put(77, 49, "e")
    g.put(92, 49, "e")
    for ex in (63, 107):
        g.rect(ex - 2, 48, 5, 3, "p")
    # The antenna.
    g.rect(84, 4, 2, 11, "n")
    g.disc(85, 4, 3.6, "r")
    g.put(84, 3, "M")
    g.outline("o")
    return g


def helper_piece(g, k):
    (x0, y0), (w, h) = HELPER_PIECES[k]
    return [row[x0:x0 + w] for row in g.rows()[y0:y0 + h]]


def picker_cursor():
    """A bright ring with heavier corners around a 10 x 10 swatch."""
    g = Grid(16, 16)
    panel(g, 1, 1, 14, 14, "w", ".", None, None, r=2)
    panel(g, 2, 2, 13, 13, "w", ".", None, None, r=1)
    for x, y in ((0, 3), (0, 12), (15, 3), (15, 12), (3, 0), (12, 0), (3, 15), (12, 15)):
        g.put(x, y, "w")
    return g.rows()


OWN_FILES = ["backgrounds/pda_scorecard.bg", "backgrounds/rainbow_text_palette.bg", "palettes/scorecard_card.pal",
             "palettes/rainbow_text.pal", "palettes/minigame_icons.pal", "palettes/scorecard_tabs.pal",
             "sprites/minigame_icons.gfx", "sprites/scorecard_stickers.gfx", "sprites/scorecard_tab_arrow.gfx",
             "sprites/scorecard_tab_end.gfx", "sprites/scorecard_tab_middle.gfx",
             "backgrounds/missions_popup.bg", "palettes/missions_badges.pal", "palettes/missions_panels.pal",
             "sprites/missions_badges.gfx", "sprites/missions_pawstar.gfx", "sprites/missions_alt_badge.gfx",
             "sprites/missions_confirm_panel.gfx", "sprites/missions_side_panel.gfx",
             "palettes/palette_picker_cursor.pal", "sprites/palette_picker_cursor.gfx", "palettes/help_panel.pal",
             "palettes/helper.pal"] + [f"backgrounds/help_popup_{k}.bg" for k in range(6)] + \
    [f"sprites/helper_{k}.gfx" for k in range(6)]


def main():
    pal_file("scorecard_card", CARD_PAL, "palScorecardCard",
             "The scorecard's card (background bank 13); colours 14 and 15 take the rank's colours.", CARD_COLOURS)
    write_background("pda_scorecard", SCORECARD_BG,
                     "The scorecard: the card (32 x 11 tiles; regions: heading and title, RANK:, the rank, the score).",
                     "scorecard_card", 13, scorecard_card(), CARD_REGIONS, (32, 11))
    pal_file("rainbow_text", RAINBOW_PAL, "palRainbowText",
             "The banners' rainbow: ink and shadow pairs 2/3 .. 12/13, turned every 8 frames.", RAINBOW_COLOURS)
    write_background("rainbow_text_palette", RAINBOW_BG,
                     "The rainbow colours of the banners (only its palette is read; the swatches show it).",
                     "rainbow_text", 14, rainbow_swatches(), [], (32, 1), first=0, blank_first=0)
    pal_file("minigame_icons", ICONS_PAL, "palMinigameIcons", "The minigame icons of the scorecard.", ICON_COLOURS)
    sprite("minigame_icons", ICONS_GFX, "32x32", "minigame_icons",
           [("fishing", icon_fish()), ("sweeper", icon_sweeper()), ("burger", icon_burger()),
            ("tweeter", icon_speaker(True)), ("woofer", icon_speaker(False)), ("shooter", icon_ship())],
           "The scorecard's minigame icons: fishing, the sweeper, the burger stand, the small and the large\n"
           "speaker of the rhythm game, the shooter's ship; each on a badge in the frame's lower left.")
    sprite("scorecard_stickers", STICKERS_GFX, "64x64", "player",
           [("oh_no", sticker(0)), ("not_great", sticker(1)), ("great", sticker(2)), ("amazing", sticker(3))],
           "The scorecard's stickers of the player, in the player's colours: in tears, sweating, smiling,\n"
           "over the moon.")
    pal_file("scorecard_tabs", TABS_PAL, "palScorecardTabs", "The scorecards app's side tabs (9 colours).",
             TAB_COLOURS)
    sprite("scorecard_tab_arrow", TAB_ARROW_GFX, "8x16", "scorecard_tabs",
           [("more", tab_arrow(False)), ("none", tab_arrow(True))],
           "The scorecards app: the tab's arrow, bright while a card lies that way, spent when none does.")
    sprite("scorecard_tab_end", TAB_END_GFX, "16x16", "scorecard_tabs", [("ends", tab_end())],
           "The scorecards app: the tab's top end (upper half) and bottom end (lower half).")
    sprite("scorecard_tab_middle", TAB_MIDDLE_GFX, "16x16", "scorecard_tabs", [("middle", tab_middle())],
           "The scorecards app: the tab's middle.")

    write_background("missions_popup", MISSIONS_BG,
                     "The missions popup's list window (regions: five names, five pawstar counts, the heading).",
                     "menu_window", 13, missions_window(), MISSIONS_REGIONS, (32, 32))
    pal_file("missions_badges", MISSION_BADGES_PAL, "palMissionsBadges",
             "The missions popup's row badges, cursor, pawstar and path badge (12 colours).", BADGE_COLOURS)
    sprite("missions_badges", BADGES_GFX, "32x16", "missions_badges",
           [("cleared", badge("b", "B")), ("all_pawstars", badge("g", "G")), ("not_cleared", badge("n", "N")),
            ("cursor", cursor_cap()), ("cursor_bar", cursor_bar()), ("cursor_end", cursor_end())],
           "The missions popup: a row badge's left half (cleared, every pawstar found, not cleared; the right\n"
           "half is the same mirrored), the cursor's ring over it, the cursor's bar along the row and its end\n"
           "round the name's plate.")
    sprite("missions_pawstar", PAWSTAR_GFX, "16x16", "missions_badges", [("pawstar", pawstar())],
           "The missions popup: the pawstar beside a cleared mission's count.")
    sprite("missions_alt_badge", ALT_BADGE_GFX, "8x8", "missions_badges", [("path", alt_badge())],
           "The missions popup: the badge of a mission whose other path was found.")
    pal_file("missions_panels", MISSION_PANELS_PAL, "palMissionsPanels",
             "The missions popup's confirm and side panels (15 colours; PLAY in 1 over 2).", PANEL_COLOURS)
    sprite("missions_confirm_panel", CONFIRM_GFX, "64x32", "missions_panels", [("panel", confirm_panel())],
           "The missions popup: the panel of PLAY and the confirm button at the bottom right.")
    sprite("missions_side_panel", SIDE_GFX, "64x32", "missions_panels",
           [("top", side_panel(0)), ("middle", side_panel(1)), ("foot", side_panel(2))],
           "The missions popup: the figures' panel on the left in three pieces from the top.")
    pal_file("palette_picker_cursor", 302, "palPalettePickerCursor", "The palette picker's cursor (2 colours).",
             [(".", "#ff00ff"), ("w", "#fff8c0")])
    sprite("palette_picker_cursor", 1470, "16x16", "palette_picker_cursor", [("cursor", picker_cursor())],
           "The palette picker: the cursor around the chosen swatch.")

    pal_file("help_panel", 55, "palHelpPanel", "The help popup's panels (background bank 13; texts in 1 over 2).",
             HELP_COLOURS)
    names = ["the blast module", "the teleport module", "the shrink module", "the laserblade", "the drill module",
             "no upgrade"]
    for k in range(6):
        write_background(f"help_popup_{k}", 138 + k, f"The help popup's panel of {names[k]}.", "help_panel", 13,
                         help_panel(k), HELP_REGIONS, (32, 32), first=256)
    pal_file("helper", 389, "palHelper", "The help popup's helper (14 colours).", HELPER_COLOURS)
    g = helper()
    pieces = [("top", [helper_piece(g, 0)[y] + helper_piece(g, 1)[y] for y in range(16)], "64x16")]
    sizes = {2: "32x64", 3: "64x64", 4: "32x64", 5: "64x64", 6: "16x16"}
    sprite("helper_0", 1060, "32x16", "helper", [("left", helper_piece(g, 0)), ("right", helper_piece(g, 1))],
           "The help popup's helper: the top of the head in two 32 x 16 halves.")
    for k in range(2, 7):
        sprite(f"helper_{k - 1}", 1059 + k, sizes[k], "helper", [("piece", helper_piece(g, k))],
               f"The help popup's helper: piece {k + 1} of seven.")
    del pieces


if __name__ == "__main__":
    run(main)
