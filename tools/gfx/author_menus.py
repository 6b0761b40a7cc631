#!/usr/bin/env python3
"""Draws the menu windows that slide over play into text pixel grids under
content/gfx: the five backgrounds of the controls window (one per scroll
position), the settings window, their shared colours, the scroll thumb, the
key-bind arrow and the waiting plate of the rows, and the pause sign.

Run by hand (python3 tools/gfx/author_menus.py) after changing a shape or a
colour below; the grids it writes are the sources the build reads. It
rewrites its own files only (listed in OWN_FILES); the manifest lines are
kept by hand.

The windows follow the dialogue box: a navy panel with a lit top-left edge,
a dark outline and a brown tab for the heading. Rows are raised plates; key
rows end in two dark wells under the key cap and the pad button icons."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, panel, run, write_background, write_graphic, write_palette  # noqa: E402

BY = "Drawn by tools/gfx/author_menus.py."

# ---------------------------------------------------------------- ids

WINDOW_PALETTE_ID = 270      # background bank 13 of both windows
# The scroll thumb is drawn in the stat box's colours (palette statbox), which
# the stat box takes through the thumb's graphic.
# The key-bind arrow and the waiting plate share the 7 colours of the menus'
# arrow (palette menu_arrow, drawn by author_video_art.py), as does the
# "PRESS" label on the plate: ink 1 (K, dark) over shadow 2 (a, light).
CONTROLS_IDS = (310, 311, 312, 313, 314)
SETTINGS_ID = 315
THUMB_GFX, KEYBIND_ARROW_GFX, PLATE_GFX = 1420, 1421, 1423
PAUSE_SIGN_GFX = 4           # in the player's palette (palette id 0)

# ---------------------------------------------------------------- colours

# Background bank 13. The rows are written in ink 7 over shadow 2, the
# highlighted row in ink 4 over shadow 3 (the panel's fill, a soft shadow on
# the plates), the heading in ink 4 over shadow 5 on the tab.
WINDOW_COLOURS = [
    (".", "#000000"),   # 0 clear
    ("o", "#0a0e1e"),   # 1 outline
    ("s", "#141a30"),   # 2 row ink shadow
    ("f", "#323e6a"),   # 3 panel fill, highlighted row's shadow
    ("n", "#f8d870"),   # 4 highlighted ink, heading ink
    ("m", "#40200c"),   # 5 heading shadow
    ("t", "#8a4a2c"),   # 6 tab fill
    ("i", "#f8f0d8"),   # 7 row ink
    ("l", "#7c8cc8"),   # 8 lit edge of the panel
    ("w", "#1a2244"),   # 9 dark edge of the panel, wells
    ("h", "#c87c50"),   # 10 tab lit edge
    ("p", "#3e4c82"),   # 11 row plate
    ("q", "#5a6aa8"),   # 12 row plate lit edge
    ("d", "#262f58"),   # 13 row plate dark edge
    ("e", "#10162c"),   # 14 well floor
    ("a", "#8cc0f0"),   # 15 pictograms
]

# ---------------------------------------------------------------- windows

W, H = 256, 160
# A row's plate is 15 rows, a row apart from the next: its edge, its lit rim,
# then twelve rows of fill down to its edge, room for the tallest script's
# line (a line is written two rows in).
ROW_TOP, ROW_PITCH, ROW_H = 40, 16, 15
REGION_X0, REGION_X1 = 32, 223
PLATE_X0, PLATE_X1 = 28, 227
KEY_PLATE_X1 = 176
KEY_WELL = (179, 198)
PAD_WELL = (202, 222)
ICON_WELLS = [(120 + 24 * i, 137 + 24 * i) for i in range(4)]
TITLE_REGION = (54, 16, 140, 30)
TRACK = (14, 42, 27, 134)


def window_base(c):
    panel(c, 1, 1, 254, 157, "o", "f", "l", "w", r=4)
    # The heading's tab, the region inside it.
    tx0, ty0, tx1, ty1 = TITLE_REGION
    panel(c, tx0 - 8, ty0 - 5, tx1 + 6, ty1 + 4, "o", "t", "h", "m", r=3)
    # The scroll track: a groove, darker at its top and left.
    x0, y0, x1, y1 = TRACK
    panel(c, x0, y0, x1, y1, "o", "e", None, None, r=2)
    c.vline(x1 - 1, y0 + 2, y1 - 1, "w")
    c.hline(x0 + 2, x1 - 1, y1 - 1, "w")
    for y in (y0 - 4, y1 + 4):
        # Small ticks above and below the track, as on a ruler.
        c.hline((x0 + x1) // 2 - 1, (x0 + x1) // 2 + 1, y, "l")


def plate(c, y0, x0=PLATE_X0, x1=PLATE_X1):
    # The dark rim on the right side only: the bottom row is the line's.
    panel(c, x0, y0, x1, y0 + ROW_H - 1, "o", "p", "q", "d", r=2)
    bottom = y0 + ROW_H - 2
    for x in range(x0, x1 - 2):
        if c.get(x, bottom) == "d":
            c.put(x, bottom, "p")


def wells(c, rows, key_rows):
    """The two columns under the key cap and the button icon, through every key row."""
    first = min(key_rows)
    last = max(key_rows)
    top = ROW_TOP + ROW_PITCH * first - 2
    bottom = ROW_TOP + ROW_PITCH * last + 17
    for (x0, x1) in (KEY_WELL, PAD_WELL):
        panel(c, x0, top, x1, bottom, "o", "e", None, "w", r=2)
        for r in key_rows[:-1]:
            y = ROW_TOP + ROW_PITCH * r + 16
            c.hline(x0 + 2, x1 - 2, y, "w")


def key_pictograms(c):
    # A keyboard over the key column and a pad over the button column.
    key = ["oooooooooooo",
           "oaaaaaaaaaao",
           "oaoaoaoaoaao",
           "oaaaaaaaaaao",
           "oaoaoaoaoaao",
           "oaaaaaaaaaao",
           "oaaooooooaao",
           "oooooooooooo"]
    pad = ["..oooooooooo..",
           ".oaaaaaaaaaao.",
           "oaaoaaaaaaoaao",
           "oaoooaaaaoaoao",
           "oaaoaaaaaaoaao",
           "oaaaaooooaaaao",
           "oaaao....oaaao",
           ".ooo......ooo."]
    c.stamp(key, (KEY_WELL[0] + KEY_WELL[1]) // 2 - 5, 24, " ")
    c.stamp(pad, (PAD_WELL[0] + PAD_WELL[1]) // 2 - 6, 24, " ")


def gear(c, cx, cy):
    for y in range(cy - 7, cy + 8):
        for x in range(cx - 7, cx + 8):
            dx, dy = x - cx + 0.5, y - cy + 0.5
            d = (dx * dx + dy * dy) ** 0.5
            tooth = (abs(dx) < 1.6 or abs(dy) < 1.6 or abs(abs(dx) - abs(dy)) < 1.4)
            if d <= 4.6 or (d <= 7.0 and tooth):
                c.put(x, y, "a")
    for y in range(cy - 8, cy + 9):
        for x in range(cx - 8, cx + 9):
            if c.get(x, y) != "a" and any(c.get(x + a, y + b) == "a" for a, b in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                c.put(x, y, "o")
    for y in range(cy - 2, cy + 2):
        for x in range(cx - 2, cx + 2):
            if (x - cx + 0.5) ** 2 + (y - cy + 0.5) ** 2 <= 4.5:
                c.put(x, y, "o")


def controls_window(rows):
    """rows: the kinds of the six visible rows: 'option', 'icons', 'key' or 'reset'."""
    c = Grid(W, H)
    window_base(c)
    key_rows = [r for r, k in enumerate(rows) if k == "key"]
    for r, kind in enumerate(rows):
        y0 = ROW_TOP + ROW_PITCH * r
        if kind == "key":
            plate(c, y0, PLATE_X0, KEY_PLATE_X1)
        else:
            plate(c, y0)
        if kind == "icons":
            for (x0, x1) in ICON_WELLS:
                panel(c, x0, y0 - 1, x1, y0 + 16, "o", "e", None, "w", r=2)
    if key_rows:
        wells(c, rows, key_rows)
    key_pictograms(c)
    return c


def settings_window():
    c = Grid(W, H)
    window_base(c)
    for r in range(6):
        plate(c, ROW_TOP + ROW_PITCH * r)
    gear(c, 204, 23)
    return c


def write_window(name, bid, comment, canvas):
    regions = [(REGION_X0, ROW_TOP + ROW_PITCH * r, REGION_X1, ROW_TOP + ROW_PITCH * r + ROW_H - 1) for r in range(6)]
    write_background(name, bid, f"{comment}\n{BY} Regions: the six rows, then the heading.", canvas,
                     "menu_window", 13, 304, blankfirst=True, regions=regions + [TITLE_REGION])


CONTROLS_LAYOUTS = [
    ("controls_popup_top_2p", "The controls window at the top of the list with two-player input "
                              "(player, rumble and icon rows above the key rows).",
     ["option", "option", "icons", "key", "key", "key"]),
    ("controls_popup_top", "The controls window at the top of the list (rumble and icon rows above the key rows).",
     ["option", "icons", "key", "key", "key", "key"]),
    ("controls_popup_icons", "The controls window one row down: the icon row above five key rows.",
     ["icons", "key", "key", "key", "key", "key"]),
    ("controls_popup_keys", "The controls window among the key rows.",
     ["key", "key", "key", "key", "key", "key"]),
    ("controls_popup_bottom", "The controls window at the bottom of the list: five key rows and the reset row.",
     ["key", "key", "key", "key", "key", "reset"]),
]

# ---------------------------------------------------------------- sprites


def write_sprite(name, gid, size, palette, frames, comment):
    write_graphic(name, gid, size, palette, frames, f"{comment}\n{BY}")


def scroll_thumb():
    # Statbox colours: K outline, w light, h body, r shade, P grip lines.
    return [".KKKKKK.",
            "KwwwwwwK",
            "KwhhhhrK",
            "KwhhhhrK",
            "KwhhhhrK",
            "KwPPPPrK",
            "KwhhhhrK",
            "KwPPPPrK",
            "KwhhhhrK",
            "KwPPPPrK",
            "KwhhhhrK",
            "KwhhhhrK",
            "KwhhhhrK",
            "KrrrrrrK",
            ".KKKKKK.",
            "........"]


def keybind_arrow():
    # Points at the key cap and the button of the highlighted row.
    return ["........KK......",
            "........KaK.....",
            "..KKKKKKKhaK....",
            "..KaaaaaaahsK...",
            "..KmmmmmmmsK....",
            "..KKKKKKKmsK....",
            "........KsK.....",
            "........KK......"]


def waiting_plate():
    # A lit key plate in the arrows' yellow; "PRESS" is written on it in the dark ink.
    c = Grid(64, 32)
    panel(c, 0, 0, 49, 13, "K", "h", "a", "m", r=3)
    c.hline(3, 46, 12, "s")
    return c.rows()


def pause_sign(frame):
    """32 x 32 in the player's colours; read in grey while the mission pause shows it."""
    c = Grid(32, 32)
    # o outline, d dark blue, b blue, B light blue, W white, m grey-blue, n dark grey
    panel(c, 2, 2, 29, 29, "o", "b", "B", "d", r=5)
    if frame == 0:
        for x0 in (10, 18):
            c.box(x0, 9, x0 + 3, 22, "W")
            c.vline(x0 + 3, 10, 22, "m")
            c.hline(x0, x0 + 3, 22, "m")
            c.box(x0 - 1, 8, x0 - 1, 23, "o")
            c.box(x0 + 4, 8, x0 + 4, 23, "o")
            c.hline(x0 - 1, x0 + 4, 8, "o")
            c.hline(x0 - 1, x0 + 4, 23, "o")
    else:
        # A door with an arrow leaving it.
        c.box(8, 8, 16, 23, "o")
        c.box(9, 9, 15, 22, "n")
        c.box(9, 9, 10, 22, "m")
        c.put(14, 16, "W")
        arrow = ["    oo   ",
                 "    oWo  ",
                 "ooooooWo ",
                 "oWWWWWWWo",
                 "ooooooWo ",
                 "    oWo  ",
                 "    oo   "]
        c.stamp(arrow, 15, 12, " ")
    return c.rows()


OWN_FILES = ["palettes/menu_window.pal"] + \
    [f"backgrounds/{n}.bg" for n, _, _ in CONTROLS_LAYOUTS] + ["backgrounds/settings_popup.bg"] + \
    ["sprites/menu_scroll_thumb.gfx", "sprites/keybind_arrow.gfx", "sprites/keybind_plate.gfx",
     "sprites/pause_sign.gfx"]


def main():
    write_palette("menu_window", WINDOW_PALETTE_ID, "palMenuWindow",
                  "The controls and settings windows (background bank 13; the row and heading inks live here).",
                  WINDOW_COLOURS)
    for (name, comment, rows), bid in zip(CONTROLS_LAYOUTS, CONTROLS_IDS):
        write_window(name, bid, comment, controls_window(rows))
    write_window("settings_popup", SETTINGS_ID, "The settings window: six option rows.", settings_window())
    write_sprite("menu_scroll_thumb", THUMB_GFX, "8x16", "statbox", [("thumb", scroll_thumb())],
                 "The scroll thumb of the controls and settings windows.")
    write_sprite("keybind_arrow", KEYBIND_ARROW_GFX, "16x8", "menu_arrow", [("arrow", keybind_arrow())],
                 "The arrow before the icons of the highlighted key row.")
    write_sprite("keybind_plate", PLATE_GFX, "64x32", "menu_arrow", [("plate", waiting_plate())],
                 "The plate over the icons of the row that waits for a key or a button.")
    write_sprite("pause_sign", PAUSE_SIGN_GFX, "32x32", "player",
                 [("paused", pause_sign(0)), ("exit", pause_sign(1))],
                 "The pause sign (frame 0) and the exit sign (frame 1).")


if __name__ == "__main__":
    run(main)
