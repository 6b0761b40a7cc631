#!/usr/bin/env python3
"""Draws the handheld menu's inventory, task and media player apps into text
pixel grids under content/gfx: their windows (with the text regions the apps
write into), their colours, and the sprites they share (cursor, scroll knob,
item markers, task icons, badges and progress bar, track icons, selection
bar, play state and playing marker).

Run by hand (python3 tools/gfx/author_apps.py) after changing a shape or a
colour below; the grids it writes are the sources the build reads. It
rewrites its own files only (listed in OWN_FILES); the manifest lines are
kept by hand.

The windows follow the settings window: a navy panel with a lit top-left
edge and a dark outline, a brown tab for the two-line heading, dark wells
where sprites sit and raised plates for the rows."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import GFX as ROOT, Grid, panel, run, write_background, write_graphic, write_palette  # noqa: E402,F401

BY = "Drawn by tools/gfx/author_apps.py."

# ---------------------------------------------------------------- ids

INVENTORY_IDS = (121, 122)   # without and with the scroll bar
MEDIA_ID, TASKS_ID = 124, 125
PAL_INVENTORY, PAL_TASKS, PAL_MEDIA, PAL_SPRITES = 44, 42, 46, 47
CURSOR_GFX, KNOB_GFX = 202, 203
TRACK_ICON_GFX, BAR_CAP_GFX, BAR_MIDDLE_GFX, PLAY_STATE_GFX, PLAYING_GFX = 199, 217, 218, 219, 220
TICK_GFX, BADGE_GFX, TASK_ICON_GFX = 213, 222, 223
TASK_BAR_GFX, MARKERS_GFX = 1520, 1521
SWEEPER_ID = 126
PAL_SWEEPER, PAL_SWEEPER_CELLS = 48, 49
FACE_GFX, CELLS_GFX = 28, 1522
STARBURST_ID, BAR_ID = 128, 129
PAL_STARBURST, PAL_BAR = 50, 51
PRESENT_GFX, LID_GFX, RIBBON_GFX = 1523, 1524, 1525

# ---------------------------------------------------------------- colours

# The colours every window is drawn from, by legend character.
NAVY = {
    "o": "#0a0e1e",   # outline
    "f": "#323e6a",   # panel fill
    "l": "#7c8cc8",   # lit edge
    "w": "#1a2244",   # dark edge
    "t": "#8a4a2c",   # tab fill
    "h": "#c87c50",   # tab lit edge
    "p": "#3e4c82",   # plate
    "q": "#5a6aa8",   # plate lit edge
    "d": "#262f58",   # plate dark edge
    "e": "#10162c",   # well floor
}


def window_palette(slots):
    """slots: 16 (legend, colour) pairs; a colour of None takes NAVY's."""
    return [(ch, col if col else NAVY[ch]) for ch, col in slots]


# Inventory (bank 13): the item's name in ink 1 over 2, its description in
# ink 4 over 5, the heading in ink 8 over 9.
INVENTORY_COLOURS = window_palette([
    (".", "#000000"), ("N", "#f8f0d8"), ("s", "#141a30"), ("f", None), ("D", "#a8d8f0"), ("S", "#10162c"),
    ("t", None), ("o", None), ("Y", "#f8d870"), ("m", "#40200c"), ("l", None), ("w", None), ("h", None),
    ("p", None), ("e", None), ("q", None)])
# Tasks (bank 13): the heading in ink 13 over 10, a task's title in ink 13
# (known) or 12 (done) over 11, its subtitle in ink 5 over 4, the count in
# ink 14 over 11.
TASKS_COLOURS = window_palette([
    (".", "#000000"), ("o", None), ("f", None), ("l", None), ("S", "#10162c"), ("D", "#a8b8e0"),
    ("w", None), ("t", None), ("p", None), ("q", None), ("m", "#40200c"), ("s", "#141a30"), ("G", "#88e070"),
    ("Y", "#f8d870"), ("C", "#8ce0f0"), ("h", None)])
# Media player (bank 13): a found track in ink 5 over 15, "Not Found" in
# ink 8 over 9, the heading in ink 13 over 10.
MEDIA_COLOURS = window_palette([
    (".", "#000000"), ("o", None), ("f", None), ("l", None), ("w", None), ("N", "#f8f0d8"),
    ("t", None), ("h", None), ("A", "#7880a0"), ("a", "#262f58"), ("m", "#40200c"), ("p", None), ("q", None),
    ("Y", "#f8d870"), ("e", None), ("s", "#141a30")])

# The apps' sprites share one bank; the inventory's status label is written
# in ink 4 over 5.
SPRITE_COLOURS = [
    (".", "#ff00ff"), ("K", "#141a30"), ("W", "#f8f8f0"), ("c", "#f8e8b0"), ("i", "#f8f0d8"), ("s", "#202840"),
    ("y", "#f8d050"), ("o", "#e08830"), ("g", "#58c060"), ("G", "#2c7840"), ("b", "#58a8e8"), ("B", "#2c5898"),
    ("r", "#e05050"), ("R", "#902838"), ("a", "#a0a8c0"), ("A", "#5a6078")]

# ---------------------------------------------------------------- windows

WIN_W, WIN_H = 240, 120


def window(c, tab, height=WIN_H):
    """The panel and the heading's tab around the text region `tab`."""
    panel(c, 0, 0, WIN_W - 1, height - 1, "o", "f", "l", "w", r=4)
    x0, y0, x1, y1 = tab
    panel(c, x0 - 6, y0 - 4, x1 + 4, y1 + 3, "o", "t", "h", "m", r=3)


def well(c, x0, y0, x1, y1):
    panel(c, x0, y0, x1, y1, "o", "e", None, "w", r=2)


def track(c, x0, y0, x1, y1):
    """A scroll track: a groove with ruler ticks above and below."""
    well(c, x0, y0, x1, y1)
    for y in (y0 - 3, y1 + 3):
        c.hline((x0 + x1) // 2 - 1, (x0 + x1) // 2 + 1, y, "l")


INV_SLOTS = [(39 + 16 * i, 43) for i in range(6)] + [(39 + 16 * i, 59) for i in range(6)] + \
    [(39 + 16 * i, 75) for i in range(4)] + [(39 + 16 * i, 91) for i in range(4)]
INV_TITLE = (60, 18, 120, 34)
INV_PICTURE = (156, 12, 211, 67)
# The window is 128 rows (the canvas's height). The selected item's panel
# under the picture: its status (badge and word) at the top right, its name
# (the dialogue font) a row under it, its description (the small font) under
# that, a line with a key's icon as tall as the icon; one text region holds
# the name and the description.
INV_HEIGHT = 128
INV_PANEL = (106, 70, 234, 123)
INV_INFO = (110, 80, 230, 121)


def inventory_window(scroll):
    c = Grid(256, 128)
    window(c, INV_TITLE, INV_HEIGHT)
    # One well around the grid, its cells marked off by darker seams.
    well(c, 37, 41, 136, 74)
    well(c, 37, 73, 104, 108)
    for (x, y) in INV_SLOTS:
        c.hline(x + 2, x + 13, y + 15, "w")
        c.vline(x + 15, y + 2, y + 13, "w")
    well(c, *INV_PICTURE)
    panel(c, *INV_PANEL, "o", "p", "q", "d", r=3)
    if scroll:
        track(c, 24, 46, 32, 105)
    return c


# A row's plate, 29 rows: its edge and lit rim, the title and count on
# its first line (the dialogue font's whole 12-row cell from row 2), a row
# clear, the subtitle (the small font's 7-row cell from row 15), a row
# clear, the progress bar's four rows (sprites, from row 23), its dark rim
# and edge.
TASK_ROW_TOP, TASK_ROW_PITCH, TASK_ROW_HEIGHT = 31, 29, 29
TASK_TITLE = (60, 9, 118, 23)
TASK_REGION_X0, TASK_REGION_X1 = 52, 232
# One region over the three rows (the rows' text cells would share cell rows).
TASK_LIST = (TASK_REGION_X0, TASK_ROW_TOP, TASK_REGION_X1, TASK_ROW_TOP + 3 * TASK_ROW_PITCH - 1)


def tasks_window():
    c = Grid(256, 128)
    window(c, TASK_TITLE)
    for r in range(3):
        y0 = TASK_ROW_TOP + TASK_ROW_PITCH * r
        panel(c, 26, y0, 234, y0 + TASK_ROW_HEIGHT - 1, "o", "p", "q", "d", r=2)
        well(c, 28, y0 + 1, 48, y0 + 19)
    track(c, 12, 44, 20, 104)
    return c


MEDIA_ROW_TOP, MEDIA_ROW_PITCH = 37, 16
MEDIA_TITLE = (60, 9, 160, 28)
# One region over the five rows: a track's name takes its plate's twelve
# fill rows, under the plate's edge and lit rim (the rows' own regions would
# start at whole cells, lower).
MEDIA_LIST = (62, 35, 181, 118)


def media_window():
    c = Grid(256, 128)
    panel(c, 0, 0, 255, WIN_H - 1, "o", "f", "l", "w", r=4)
    x0, y0, x1, y1 = MEDIA_TITLE
    panel(c, x0 - 6, y0 - 4, x1 + 4, y1 + 3, "o", "t", "h", "m", r=3)
    well(c, 36, 35, 196, 117)
    for k in range(5):
        # A row's plate: its edges round twelve rows of fill, the name's cell.
        y = MEDIA_ROW_TOP + MEDIA_ROW_PITCH * k
        panel(c, 38, y, 194, y + 15, "o", "p", "q", "d", r=2)
    track(c, 24, 42, 32, 110)
    # A speaker grille on the right.
    for yy in range(40, 108, 4):
        for xx in range(206, 246, 4):
            if (xx - 226) ** 2 + (yy - 74) ** 2 <= 19 * 19:
                c.put(xx, yy, "e")
                c.put(xx + 1, yy, "w")
    return c


def write_window(name, bid, comment, canvas, palette, regions, remap=None, bank=13, first=304, by=BY):
    # Colours a window's palette has no room for are drawn in their nearest
    # neighbour: the plates' dark edge in the panel's, the wells' floor in
    # the text shadow's (the same navy).
    canvas.replace({"d": "w", **(remap or {})})
    write_background(name, bid, f"{comment}\n{by}", canvas, palette, bank, first, blankfirst=True, regions=regions)


# The sweeper (bank 13): the message in ink 6 over 4 with its highlight in
# ink 5 over 3, the heading in ink 13 over 10; revealed cells in 14 and 15.
SWEEPER_COLOURS = window_palette([
    (".", "#000000"), ("o", None), ("f", None), ("K", "#5a1c10"), ("s", "#141a30"), ("R", "#f8a040"),
    ("N", "#f8f0d8"), ("l", None), ("w", None), ("t", None), ("m", "#40200c"), ("h", None), ("e", None),
    ("Y", "#f8d870"), ("c", "#b8c4dc"), ("C", "#8a98bc")])

# The window is 128 rows. The heading's two lines on a tab, the face and the
# timer in wells beside it; under all three the message's band, as wide as
# the board and as tall as a key's icon (a message may show one); then the
# board.
SWEEPER_HEIGHT = 128
SWEEPER_TITLE = (44, 7, 104, 23)
SWEEPER_MESSAGE = (44, 31, 214, 39)
SWEEPER_BOARD = (39, 48)


def sweeper_window():
    c = Grid(256, 128)
    panel(c, 0, 0, WIN_W - 1, SWEEPER_HEIGHT - 1, "o", "f", "l", "w", r=4)
    x0, y0, x1, y1 = SWEEPER_TITLE
    panel(c, x0 - 6, y0 - 4, x1 + 4, y1 + 2, "o", "t", "h", "m", r=3)
    well(c, 148, 4, 173, 26)      # the face
    well(c, 180, 5, 214, 26)      # the timer
    # The board's cells as the pressed or revealed look: flat, with a seam
    # (the layer sits one line above the sprites).
    bx, by = SWEEPER_BOARD
    panel(c, bx - 3, by - 3, bx + 14 * 12 + 2, by + 6 * 12 + 2, "o", "C", None, None, r=2)
    for j in range(6):
        for i in range(14):
            x, y = bx + 12 * i, by + 12 * j
            c.box(x, y, x + 11, y + 11, "c")
            c.hline(x, x + 11, y + 11, "C")
            c.vline(x + 11, y, y + 11, "C")
    return c


# ---------------------------------------------------------------- sprites


def write_sprite(name, gid, size, frames, comment, palette="pda_apps", by=BY):
    write_graphic(name, gid, size, palette, frames, f"{comment}\n{by}")


def grid(w, h, rows, x0=0, y0=0):
    c = Grid(w, h)
    c.stamp(rows, x0, y0, " ")
    return c.rows()


def cursor():
    # A white pointing hand whose finger tip is the sprite's top-left corner.
    return grid(16, 16, [
        "KK         ",
        "KWK        ",
        "KWWK       ",
        "KWWWK      ",
        "KWWWWK     ",
        "KWWWWWK    ",
        "KWWWWWWK   ",
        "KWWWWKKKK  ",
        "KWKKWK     ",
        "KK  KWK    ",
        "     KWK   ",
        "      KK   "])


def knob():
    return grid(16, 16, [
        " KKKKKK ",
        "KyyyyyoK",
        "KycccyoK",
        "KyyyyyoK",
        "KyKKKyoK",
        "KyyyyyoK",
        "KyKKKyoK",
        "KyyyyyoK",
        "KoooooRK",
        " KKKKKK "])


def markers():
    # Used: handed over, an arrow leaving a grey badge (the three are 8 x 8,
    # at the left of their 16 x 8 frames).
    used = [" KKKKKK ",
            "KAAAAAAK",
            "KAAWWWAK",
            "KAAAWWAK",
            "KAAWAWAK",
            "KAWAAAAK",
            "KssssssK",
            " KKKKKK "]
    equip = [" KKKKKK ",
             "KggggggK",
             "KgggggWK",
             "KggggWgK",
             "KWggWggK",
             "KgWWgggK",
             "KGGGGGGK",
             " KKKKKK "]
    taken = [" KKKKKK ",
             "KrrrrrrK",
             "KrWrrWrK",
             "KrrWWrrK",
             "KrrWWrrK",
             "KrWrrWrK",
             "KRRRRRRK",
             " KKKKKK "]
    return [("used", grid(16, 8, used)), ("equip", grid(16, 8, equip)), ("taken", grid(16, 8, taken))]


def task_bar():
    """Seven 8 x 8 pieces, four rows tall (filled left end, filled right end,
    filled middle, empty left end, empty right end, empty middle, the head),
    then the same mirrored for right-to-left languages."""
    def piece(left_cap, right_cap, body, head=False):
        # Four rows tall (1 to 4): an outline over a lit line and the fill.
        c = Grid(8, 8)
        for x in range(8):
            cap = (left_cap and x == 0) or (right_cap and x == 7)
            c.vline(x, 2 if cap else 1, 3 if cap else 4, "K")
            if not cap:
                c.put(x, 2, body[1])
                c.put(x, 3, body[0])
        if head:
            c.box(2, 1, 5, 4, "y")
            c.box(3, 1, 4, 1, "W")
        return c

    filled, empty = ("g", "W"), ("A", "a")
    shapes = [piece(True, False, filled), piece(False, True, filled), piece(False, False, filled),
              piece(True, False, empty), piece(False, True, empty), piece(False, False, empty),
              piece(False, False, empty, head=True)]
    names = ["filled left", "filled right", "filled", "empty left", "empty right", "empty", "head"]
    frames = [(n, s.rows()) for n, s in zip(names, shapes)]
    frames += [(n + " mirrored", ["".join(reversed(r)) for r in s.rows()]) for n, s in zip(names, shapes)]
    return frames


def badge():
    c = Grid(16, 16)
    for y in range(16):
        for x in range(16):
            d = (x - 7.5) ** 2 + (y - 7.5) ** 2
            if d <= 7.6 ** 2:
                c.put(x, y, "K")
            if d <= 6.5 ** 2:
                c.put(x, y, "y" if y < 8 else "o")
    c.stamp(["  W ", " WyW", "WWWW", " W W"], 4, 4, " ")
    return c.rows()


def tick():
    return grid(16, 16, [
        "         KK",
        "        KgK",
        "  KK   KgK ",
        " KgGK KgK  ",
        "  KgGKgK   ",
        "   KgGK    ",
        "    KK     "], 2, 4)


# Task icons: a badge colour and a pictogram for each of the 46 frames.
PICTOGRAMS = {
    "star": [" W ", "WWW", " W "],
    "gear": ["W W", " W ", "W W"],
    "key": ["WW  ", "WWWW", "   W"],
    "heart": ["W W", "WWW", " W "],
    "note": [" WW", " W ", "WW "],
    "leaf": [" WW", "WW ", "W  "],
    "drop": [" W ", "WWW", "WWW"],
    "flag": ["WWW", "WW ", "W  "],
    "bolt": ["  W", " W ", "W  "],
    "house": [" W ", "WWW", "W W"],
    "fish": ["W WW", " WWW", "W WW"],
    "box": ["WWW", "W W", "WWW"],
}
BADGE_COLOURS = [("b", "B"), ("g", "G"), ("o", "R"), ("r", "R"), ("y", "o"), ("a", "A")]


def task_icon(i):
    names = list(PICTOGRAMS)
    fill, shade = BADGE_COLOURS[i % len(BADGE_COLOURS)]
    mark = PICTOGRAMS[names[(i * 5) % len(names)]]
    c = Grid(16, 16)
    panel(c, 1, 1, 14, 14, "K", fill, "W", shade, r=3)
    big = [["".join(ch * 2 for ch in row)] * 2 for row in mark]
    rows = [r for pair in big for r in pair]
    w = len(rows[0])
    c.stamp([r.replace("W", "K") for r in rows], 8 - w // 2, 8 - len(rows) // 2, " ")
    c.stamp(rows, 8 - w // 2 - 1, 8 - len(rows) // 2 - 1, " ")
    return c.rows()


def track_icon(frame):
    # A cassette; frame 9 is the greyed one of a track not found yet.
    body, label = (("a", "A") if frame == 9 else [("b", "B"), ("o", "R"), ("g", "G"), ("r", "R"), ("y", "o")][frame % 5])
    c = Grid(16, 16)
    panel(c, 1, 3, 14, 12, "K", body, "W" if frame != 9 else "a", label, r=1)
    c.box(4, 5, 11, 8, "c" if frame != 9 else "a")
    c.put(5, 7, "K")
    c.put(10, 7, "K")
    c.hline(5, 10, 10, "K")
    return c.rows()


def bar_cap():
    # The selection bar is a frame around the row's plate: its left end
    # (mirrored for the right end), open inside over the plate's twelve rows
    # of fill so the row's name shows through whole.
    return grid(8, 16, [
        " KKKKKK",
        "KyyyyyW",
        "Ky     ",
        "Ky     ",
        "Ky     ",
        "Ky     ",
        "Ky     ",
        "Ky     ",
        "Ky     ",
        "Ky     ",
        "Ky     ",
        "Ky     ",
        "Ky     ",
        "Ko     ",
        "Koooooo",
        " KKKKKK"])


def bar_middle():
    return ["K" * 16, "y" * 16] + ["." * 16] * 12 + ["o" * 16, "K" * 16]


def play_state():
    play = [" K      ",
            " KK     ",
            " KWK    ",
            " KWWK   ",
            " KWWWK  ",
            " KWWK   ",
            " KWK    ",
            " KK     "]
    pause = ["KKK KKK ",
             "KWK KWK ",
             "KWK KWK ",
             "KWK KWK ",
             "KWK KWK ",
             "KWK KWK ",
             "KWK KWK ",
             "KKK KKK "]
    return [("playing", grid(8, 8, play)), ("paused", grid(8, 8, pause))]


def playing_marker():
    # A speaker with two sound waves, drawn over the row's cassette.
    return grid(16, 16, [
        "      K       ",
        "     KK   K   ",
        "  KKKyK  K K  ",
        " KyyyyK K K K ",
        " KyyyyK K K K ",
        " KoooyK K K K ",
        "  KKKoK  K K  ",
        "     KK   K   ",
        "      K       "], 1, 3)


# The sweeper's cells: 12 x 12 in the top-left of a 16 x 16 sprite.
CELL_COLOURS = [
    (".", "#ff00ff"), ("K", "#141a30"), ("W", "#f8f8f0"), ("u", "#a8b8e0"), ("v", "#6a7cb0"), ("x", "#3e4c82"),
    ("r", "#e04040"), ("R", "#801828"), ("b", "#a06838"), ("B", "#5a3418"), ("1", "#3878e8"),
    ("2", "#289040"), ("4", "#7038b0"), ("6", "#188888"), ("8", "#606878"), ("y", "#f8d050")]

DIGITS = {
    1: [" 1 ", "11 ", " 1 ", " 1 ", "111"],
    2: ["222", "  2", "222", "2  ", "222"],
    3: ["rrr", "  r", " rr", "  r", "rrr"],
    4: ["4 4", "4 4", "444", "  4", "  4"],
    5: ["RRR", "R  ", "RRR", "  R", "RRR"],
    6: ["666", "6  ", "666", "6 6", "666"],
    7: ["KKK", "  K", " K ", " K ", " K "],
    8: ["888", "8 8", "888", "8 8", "888"],
}


def cell_base(covered):
    c = Grid(16, 16)
    if covered:
        c.box(0, 0, 11, 11, "v")
        c.hline(0, 10, 0, "u")
        c.vline(0, 0, 10, "u")
        c.hline(1, 11, 11, "x")
        c.vline(11, 1, 11, "x")
    return c


def poop(c, x0, y0):
    c.stamp(["   B   ",
                     "  BbB  ",
                     " BbbbB ",
                     " BWbWB ",
                     "BbbbbbB",
                     "BBBBBBB"], x0, y0, " ")


def flag(c):
    c.stamp(["Kr   ",
                   "Krrr ",
                   "Krrrr",
                   "KRR  ",
                   "K    ",
                   "K    ",
                   "KKK  "], 3, 2, " ")


def cells():
    frames = []
    c = cell_base(True)
    frames.append(("covered", c.rows()))
    c = cell_base(True)
    flag(c)
    frames.append(("flag", c.rows()))
    c = cell_base(False)
    poop(c, 2, 3)
    frames.append(("mine", c.rows()))
    c = cell_base(False)
    c.box(0, 0, 11, 11, "r")
    poop(c, 2, 3)
    frames.append(("hit mine", c.rows()))
    c = cell_base(True)
    flag(c)
    for k in range(9):
        c.put(1 + k, 1 + k, "R")
        c.put(10 - k, 1 + k, "R")
    frames.append(("wrong flag", c.rows()))
    for n in range(1, 9):
        c = cell_base(False)
        big = [[ch * 2 for ch in row] for row in DIGITS[n]]
        rows = ["".join(r) for r in big]
        rows = [r for r in rows for _ in (0, 1)][:10]
        c.stamp([r.replace(" ", " ") for r in rows], 3, 1, " ")
        frames.append((f"{n}", c.rows()))
    return frames


def face(expression):
    c = Grid(16, 16)
    for y in range(16):
        for x in range(16):
            d = (x - 7.5) ** 2 + (y - 7.5) ** 2
            if d <= 7.5 ** 2:
                c.put(x, y, "K")
            if d <= 6.4 ** 2:
                c.put(x, y, "o" if (x + y > 19) else "y")
    c.put(5, 4, "W")
    c.put(4, 5, "W")
    eyes = {"smile": ["K  K", "K  K"], "blink": ["    ", "KK KK"[:4]], "o": ["K  K", "K  K"],
            "lost": ["K  K", " KK "], "won": ["KKKKK", "KK KK"], "sparkle": ["KKKKK", "KK KK"]}[expression]
    c.stamp(eyes, 6, 6, " ")
    mouth = {"smile": ["K   K", " KKK "], "blink": ["K   K", " KKK "], "o": [" KK ", " KK "],
             "lost": [" KKK ", "K   K"], "won": ["KKKKK", " KRK "], "sparkle": ["KKKKK", " KRK "]}[expression]
    c.stamp(mouth, 5, 10, " ")
    if expression == "sparkle":
        c.put(13, 2, "W")
        c.put(14, 1, "W")
        c.put(12, 1, "W")
    return c.rows()


# ---------------------------------------------------------------- installer

# The starburst (bank 13): two warm ray colours, blended over the desktop.
STARBURST_COLOURS = [(".", "#000000"), ("a", "#f8d878"), ("b", "#f0a048")] + \
    [(ch, "#000000") for ch in "cdefghijklmno"]
# The bar (bank 11): "New App Installed:" in ink 4 over 5, the name in ink 1
# over 2.
BAR_COLOURS = window_palette([
    (".", "#000000"), ("N", "#f8f0d8"), ("s", "#141a30"), ("f", None), ("Y", "#f8d870"), ("m", "#40200c"),
    ("o", None), ("l", None), ("w", None), ("p", None), ("q", None), ("e", None), ("t", None), ("h", None),
    ("6", "#000000"), ("7", "#000000")])
BAR_SMALL = (12, 6, 180, 13)
BAR_NAME = (12, 16, 180, 31)


def starburst():
    import math
    c = Grid(256, 256)
    cx, cy = 128, 128
    for y in range(256):
        for x in range(256):
            a = math.atan2(y - cy + 0.5, x - cx + 0.5)
            wedge = int((a + math.pi) / (2 * math.pi) * 16) % 2
            c.put(x, y, "a" if wedge else "b")
    return c


def installed_bar():
    c = Grid(256, 40)
    panel(c, 0, 0, 239, 39, "o", "f", "l", "w", r=4)
    panel(c, 6, 3, 186, 35, "o", "p", "q", "w", r=3)
    well(c, 192, 4, 233, 35)
    return c


def present(opened):
    """The wrapped present, 64 x 64 as four 32 x 32 quarters, each centred in
    a 64 x 64 frame (room for the stretch): a box with a ribbon cross and,
    closed, its lid; opened, the box without lid, dark inside."""
    full = Grid(64, 64)
    top = 14 if not opened else 22
    panel(full, 4, top, 59, 63, "K", "r", "W", "R", r=2)
    full.box(28, top + 1, 35, 62, "y")
    full.vline(28, top + 1, 62, "o")
    full.vline(35, top + 1, 62, "o")
    if opened:
        full.box(6, top + 1, 57, top + 6, "B")
        full.hline(6, 57, top + 1, "K")
    else:
        panel(full, 0, 4, 63, 17, "K", "r", "W", "R", r=2)
        full.box(28, 5, 35, 16, "y")
        full.vline(28, 5, 16, "o")
        full.vline(35, 5, 16, "o")
        # The bow.
        full.stamp(["  KKK      KKK  ",
                           " KyyyK    KyyyK ",
                           "KyyooyK  KyooyyK",
                           " KyyyoKKKKoyyyK ",
                           "  KKKKyyyyKKKK  "], 18, 0, " ")
    frames = []
    for qy in (0, 1):
        for qx in (0, 1):
            q = Grid(64, 64)
            for y in range(32):
                for x in range(32):
                    q.put(16 + x, 16 + y, full.get(32 * qx + x, 32 * qy + y))
            frames.append(q.rows())
    return frames


def lid():
    c = Grid(64, 64)
    panel(c, 0, 4, 63, 17, "K", "r", "W", "R", r=2)
    c.box(28, 5, 35, 16, "y")
    c.vline(28, 5, 16, "o")
    c.vline(35, 5, 16, "o")
    return c.rows()


def ribbon():
    return grid(8, 32, [" KKKKK ", "KyyyyyK", "KyoooyK", "KyyyyyK", " KyyyK ", " KyoyK ", " KyoyK ",
                        "KyK KyK", "KyK KyK", "KK   KK"], 0, 0)


OWN_FILES = ["palettes/pda_inventory.pal", "palettes/pda_tasks.pal", "palettes/pda_media.pal",
             "palettes/pda_apps.pal", "backgrounds/pda_inventory.bg", "backgrounds/pda_inventory_scroll.bg",
             "backgrounds/pda_tasks.bg", "backgrounds/pda_media.bg", "sprites/pda_cursor.gfx",
             "sprites/pda_knob.gfx", "sprites/pda_markers.gfx", "sprites/pda_task_bar.gfx",
             "sprites/pda_task_badge.gfx", "sprites/pda_task_tick.gfx", "sprites/pda_task_icons.gfx",
             "sprites/pda_track_icons.gfx", "sprites/pda_bar_cap.gfx", "sprites/pda_bar_middle.gfx",
             "sprites/pda_play_state.gfx", "sprites/pda_playing.gfx", "palettes/pda_sweeper.pal",
             "palettes/pda_sweeper_cells.pal", "backgrounds/pda_sweeper.bg", "sprites/pda_sweeper_cells.gfx",
             "sprites/pda_sweeper_face.gfx", "palettes/pda_starburst.pal", "palettes/pda_installed_bar.pal",
             "backgrounds/pda_starburst.bg", "backgrounds/pda_installed_bar.bg", "sprites/pda_present.gfx",
             "sprites/pda_present_lid.gfx", "sprites/pda_present_ribbon.gfx"]


def main():
    write_palette("pda_inventory", PAL_INVENTORY, "palPdaInventory",
                  "The inventory window (background bank 13; name 1/2, description 4/5, heading 8/9).",
                  INVENTORY_COLOURS)
    write_palette("pda_tasks", PAL_TASKS, "palPdaTasks",
                  "The task window (background bank 13; heading 13/10, titles 13 or 12 over 11, "
                  "subtitles 5/4, counts 14/11).", TASKS_COLOURS)
    write_palette("pda_media", PAL_MEDIA, "palPdaMedia",
                  "The media player window (background bank 13; tracks 5/15, not found 8/9, heading 13/10).",
                  MEDIA_COLOURS)
    write_palette("pda_apps", PAL_SPRITES, "palPdaApps",
                  "The handheld apps' sprites and the inventory's status label (ink 4 over 5).", SPRITE_COLOURS)
    inv_regions = [INV_TITLE, INV_INFO]
    write_window("pda_inventory", INVENTORY_IDS[0], "The inventory window, one page of items.",
                     inventory_window(False), "pda_inventory", inv_regions)
    write_window("pda_inventory_scroll", INVENTORY_IDS[1], "The inventory window with its scroll bar.",
                     inventory_window(True), "pda_inventory", inv_regions)
    write_window("pda_tasks", TASKS_ID, "The task window: the three rows' list, then the heading.", tasks_window(),
                     "pda_tasks", [TASK_LIST, TASK_TITLE], {"e": "S"})
    write_window("pda_media", MEDIA_ID, "The media player window: the five track rows' list, then the heading.",
                     media_window(), "pda_media", [MEDIA_LIST, MEDIA_TITLE])
    write_sprite("pda_cursor", CURSOR_GFX, "16x16", [("hand", cursor())],
                 "The apps' cursor: a hand pointing up and left.")
    write_sprite("pda_knob", KNOB_GFX, "16x16", [("knob", knob())], "The apps' scroll knob.")
    write_sprite("pda_markers", MARKERS_GFX, "16x8", markers(),
                 "The inventory's markers: used, equip and taken (8 x 8 at the left).")
    write_sprite("pda_task_bar", TASK_BAR_GFX, "8x8", task_bar(), "The task list's progress bar pieces.")
    write_sprite("pda_task_badge", BADGE_GFX, "16x16", [("badge", badge())], "A finished task's badge.")
    write_sprite("pda_task_tick", TICK_GFX, "16x16", [("tick", tick())], "A finished task's tick.")
    write_sprite("pda_task_icons", TASK_ICON_GFX, "16x16", [(f"icon {i}", task_icon(i)) for i in range(46)],
                 "The task list's icons, one per icon id.")
    write_sprite("pda_track_icons", TRACK_ICON_GFX, "16x16", [(f"cassette {i}", track_icon(i)) for i in range(10)],
                 "The media player's row icons: cassettes (frame 1 a found track, 9 one not found).")
    write_sprite("pda_bar_cap", BAR_CAP_GFX, "8x16", [("cap", bar_cap())], "The media player's selection bar's end.")
    write_sprite("pda_bar_middle", BAR_MIDDLE_GFX, "16x16", [("middle", bar_middle())],
                 "The media player's selection bar's middle.")
    write_sprite("pda_play_state", PLAY_STATE_GFX, "8x8", play_state(), "The media player's play state.")
    write_palette("pda_sweeper", PAL_SWEEPER, "palPdaSweeper",
                  "The sweeper window (background bank 13; message 6/4, highlight 5/3, heading 13/10).",
                  SWEEPER_COLOURS)
    write_palette("pda_sweeper_cells", PAL_SWEEPER_CELLS, "palPdaSweeperCells",
                  "The sweeper's cells.", CELL_COLOURS)
    write_window("pda_sweeper", SWEEPER_ID, "The sweeper window: the heading, then the message.",
                     sweeper_window(), "pda_sweeper", [SWEEPER_TITLE, SWEEPER_MESSAGE])
    write_sprite("pda_sweeper_cells", CELLS_GFX, "16x16", cells(),
                 "The sweeper's cells: covered, flag, mine, hit mine, wrong flag, then 1 to 8.",
                 palette="pda_sweeper_cells")
    write_sprite("pda_sweeper_face", FACE_GFX, "16x16",
                 [(e, face(e)) for e in ("smile", "o", "lost", "won", "blink", "sparkle")],
                 "The sweeper's face: smiling, pressing, lost, won, blinking, sparkling.")
    write_palette("pda_starburst", PAL_STARBURST, "palPdaStarburst",
                  "The installer's starburst (background bank 13).", STARBURST_COLOURS)
    write_palette("pda_installed_bar", PAL_BAR, "palPdaInstalledBar",
                  "The installer's bar (background bank 11; caption 4/5, name 1/2).", BAR_COLOURS)
    write_window("pda_starburst", STARBURST_ID, "The installer's starburst, centred on (128, 128).",
                     starburst(), "pda_starburst", [])
    write_window("pda_installed_bar", BAR_ID, "The installer's bar: the caption, then the app's name.",
                     installed_bar(), "pda_installed_bar", [BAR_SMALL, BAR_NAME], bank=11, first=760)
    write_sprite("pda_present", PRESENT_GFX, "64x64",
                 [(f"closed {i}", f) for i, f in enumerate(present(False))] +
                 [(f"opened {i}", f) for i, f in enumerate(present(True))],
                 "The installer's present: four quarters closed, then four opened.")
    write_sprite("pda_present_lid", LID_GFX, "64x64", [("lid", lid())], "The installer's flying lid.")
    write_sprite("pda_present_ribbon", RIBBON_GFX, "8x32", [("ribbon", ribbon())], "The lid's ribbon and bow.")
    write_sprite("pda_playing", PLAYING_GFX, "16x16", [("speaker", playing_marker())],
                 "The media player's marker of the playing row.")


if __name__ == "__main__":
    run(main)
