"""The overlays' pictures drawn from colours of their own: the palette
picker's panel (256 x 136 in a 256-wide layer, 80 colours in banks 11 to 15).

The panel follows the menu windows: a navy body lit from the top left, a
brown tab for the heading, a dark well for the 6 x 4 swatches (one swatch a
palette, in the colour that tells the palettes apart), a plate for the
palette's name and two small wells under the key icons, with a turning arrow
beside the pause key (back to the old colours) and a tick beside confirm."""
from pathlib import Path

from .canvas import Picture

PALETTES = Path(__file__).resolve().parents[4] / "content" / "gfx" / "palettes"

# The picker's order: graphic 1 (the default), then graphics 45..58, 60, 59, 61..67.
PICKER_GRAPHICS = [1] + list(range(45, 59)) + [60, 59] + list(range(61, 68))
MARK = 13  # the colour that tells one palette from another

PANEL = {
    "outline": (10, 14, 30), "fill": (50, 62, 106), "lit": (124, 140, 200), "dark": (26, 34, 68),
    "title_shadow": (64, 32, 12), "tab": (138, 74, 44), "tab_lit": (200, 124, 80),
    "well": (16, 22, 44), "plate": (62, 76, 130), "name_shadow": (20, 26, 48), "plate_lit": (90, 106, 168),
    "mark": (140, 192, 240), "ink": (248, 240, 216), "spare": (36, 46, 88), "white": (255, 255, 255),
}
# Bank 11 (index: colour); the texts use ink 14 over 4 (heading) and 14 over 11 (name).
PANEL_BANK = ["outline", "fill", "lit", "title_shadow", "tab", "tab_lit", "dark", "well", "plate", "mark",
              "name_shadow", "plate_lit", "spare", "ink", "white"]

GRID_X, GRID_Y, PITCH, SWATCH = 43, 45, 12, 10


def _read_pal(path):
    colours = {}
    for line in path.read_text().splitlines():
        w = line.split()
        if len(w) == 3 and w[0].isdigit() and w[2].startswith("#"):
            colours[int(w[0])] = tuple(int(w[2][i:i + 2], 16) for i in (1, 3, 5))
    return colours


def picker_marks():
    """Colour 13 of each palette in the picker's order."""
    by_graphic = {1: _read_pal(PALETTES / "player.pal")}
    for p in (PALETTES / "player").glob("player_*.pal"):
        head = p.read_text().splitlines()[0]
        if "(graphic " in head:
            by_graphic[int(head.split("(graphic ")[1].split(")")[0])] = _read_pal(p)
    return [by_graphic[g][MARK] for g in PICKER_GRAPHICS]


def _inside(x, y, x0, y0, x1, y1, r):
    if not (x0 <= x <= x1 and y0 <= y <= y1):
        return False
    for cx, cy in ((x0 + r, y0 + r), (x1 - r, y0 + r), (x0 + r, y1 - r), (x1 - r, y1 - r)):
        if (x < x0 + r or x > x1 - r) and (y < y0 + r or y > y1 - r):
            return (x - cx) ** 2 + (y - cy) ** 2 <= r * r + 1
    return True


def _panel(v, x0, y0, x1, y1, edge, fill, lit=None, dark=None, r=2):
    def ins(x, y):
        return _inside(x, y, x0, y0, x1, y1, r)
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if not ins(x, y):
                continue
            if not (ins(x - 1, y) and ins(x + 1, y) and ins(x, y - 1) and ins(x, y + 1)):
                v.put(x, y, edge)
            elif lit is not None and not (ins(x - 1, y - 1) and ins(x - 2, y) and ins(x, y - 2)):
                v.put(x, y, lit)
            elif dark is not None and not (ins(x + 1, y + 1) and ins(x + 2, y) and ins(x, y + 2)):
                v.put(x, y, dark)
            else:
                v.put(x, y, fill)


def palette_picker(fams):
    del fams
    marks = picker_marks()
    pic = Picture(32, 17, 80, PANEL["outline"])
    pic.set_bank(0, [PANEL[k] for k in PANEL_BANK])
    # The swatch rows by bank: row 0; rows 1 and 2 (they share a row of tiles); row 3.
    common = [PANEL["outline"], PANEL["well"], PANEL["fill"]]
    pic.set_bank(1, common + marks[0:6])
    pic.set_bank(2, common + marks[6:18])
    pic.set_bank(3, common + marks[18:24])
    pic.set_bank(4, [PANEL["ink"]])
    ink, v = pic.ink, pic.view()
    c = {k: ink(rgb) for k, rgb in PANEL.items()}
    _panel(v, 24, 0, 215, 135, c["outline"], c["fill"], c["lit"], c["dark"], r=4)
    _panel(v, 36, 5, 203, 24, c["outline"], c["tab"], c["tab_lit"], c["title_shadow"], r=3)
    _panel(v, 36, 38, 120, 98, c["outline"], c["well"], None, None, r=3)
    for i, rgb in enumerate(marks):
        x, y = GRID_X + PITCH * (i % 6), GRID_Y + PITCH * (i // 6)
        v.rect(x - 1, y - 1, SWATCH + 2, SWATCH + 2, c["outline"])
        v.rect(x, y, SWATCH, SWATCH, ink(rgb))
    _panel(v, 126, 38, 207, 98, c["outline"], c["plate"], c["plate_lit"], c["name_shadow"], r=3)
    for x0 in (53, 100):
        _panel(v, x0, 107, x0 + 23, 130, c["outline"], c["well"], None, None, r=3)
    # A turning arrow beside the pause key, a tick beside confirm.
    turn = ["..mmmm..",
            ".m....m.",
            "m......m",
            "m.......",
            "m.....m.",
            ".m...mmm",
            "..mmm.m."]
    tick = [".......m",
            "......mm",
            ".....mm.",
            "m...mm..",
            "mm.mm...",
            ".mmm....",
            "..m....."]
    for rows, x0 in ((turn, 80), (tick, 127)):
        for dy, row in enumerate(rows):
            for dx, ch in enumerate(row):
                if ch == "m":
                    v.put(x0 + dx, 115 + dy, c["mark"])
    return pic


RECIPES = {"palette_picker": palette_picker}
