"""A picture of the routed map for a reader: the pathways as the game draws
them over the sea's colour, each location's icon place and number, the guide
runs that no pathway draws (the ship still flies them) in grey, and every
entry of the screen-entry list numbered on its cell."""
from PIL import Image, ImageDraw

from .look import colours
from .route import listed_cells
from .tiles import paint

SCALE = 3
ROWS = 17                        # the rows above the panel, and one more


def _font():
    """The gfx tool's 3 x 5 font (shared with the placeholders)."""
    from gfxtool import font
    return font


def render(wm, guides, family, out_path):
    backdrop, role_colour = colours(family)
    w, h = 64 * 8, ROWS * 8
    img = Image.new("RGB", (w, h), backdrop)
    px = img.load()

    def put(x, y, role):
        if 0 <= x < w and 0 <= y < h:
            px[x, y] = role_colour[role]
    paint([p.cells for p in wm.pathways], put)
    grey = {1: (40, 40, 56), 2: (70, 70, 90), 3: (110, 110, 130)}

    def put_guide(x, y, role):
        if 0 <= x < w and 0 <= y < h:
            px[x, y] = grey[role]
    paint([g.cells[1:-1] and [g.cells[0]] + g.cells[1:-1] + [g.cells[-1]] for g in guides], put_guide)
    img = img.resize((w * SCALE, h * SCALE), Image.NEAREST)
    draw = ImageDraw.Draw(img)
    font = _font()

    def text(x, y, s, colour, scale=1):
        def dot(gx, gy):
            draw.rectangle([gx * scale + x - (gx * scale - gx * scale), gy * scale + y,
                            gx * scale + x + scale - 1, gy * scale + y + scale - 1], fill=colour)
        font.draw_text(lambda gx, gy: draw.rectangle([x + gx * scale, y + gy * scale, x + gx * scale + scale - 1,
                                                      y + gy * scale + scale - 1], fill=colour), 0, 0, s)
    for loc in wm.locations[1:]:
        cx, cy = loc.x * SCALE, loc.y * SCALE
        half = 8 * SCALE if loc.icon else 3 * SCALE
        draw.ellipse([cx - half, cy - half, cx + half, cy + half], outline=(240, 120, 90), width=2)
        text(cx - half, cy - half - 7 * 2, str(loc.id), (255, 160, 120), 2)
    index = 0
    for p in wm.pathways:
        for c in listed_cells(p):
            s = str(index)
            tw = font.text_width(s)
            x0 = c[0] * 8 * SCALE + (8 * SCALE - tw) // 2
            y0 = c[1] * 8 * SCALE + (8 * SCALE - 5) // 2
            draw.rectangle([x0 - 1, y0 - 1, x0 + tw, y0 + 5], fill=(0, 0, 0))
            text(x0, y0, s, (255, 255, 255))
            index += 1
    img.save(out_path)
