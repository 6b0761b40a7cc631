"""The burger stand's two pictures. The counter (background 3): a diner wall
in warm cream above a tiled skirting, two chalk menu boards with a burger
drawn on each, and the long steel counter top across the bottom where the
plates are held. The cooks (background 2): the two cooks seen across the
counter, each cut off at the counter's edge with both arms reaching down
toward the screen's bottom corners where the paws hold the plates; the
hero (a brown dog in a paper cap) in the lower half of the picture and
Breka (a cream dog with a pink bandana) in the upper half, each in four
banks of colours, everything else clear."""
from .canvas import Picture

# The counter picture is seen from (96, 43); the cooks' from (-48, 313) for
# the hero and (-48, 57) for Breka.
VIEW_X, VIEW_Y = 96, 43
COOK_X = 112          # picture column under the middle of the screen
COUNTER_LINE = 120    # screen row of the counter's edge


def burger_counter(fams):
    wall, wall_dark, wall_light = (236, 214, 176), (206, 178, 140), (248, 232, 200)
    tile, tile_dark = (120, 168, 160), (88, 132, 128)
    board, board_edge, chalk, chalk_dim = (48, 72, 64), (128, 88, 56), (232, 236, 220), (150, 170, 156)
    steel, steel_light, steel_dark, front = (168, 176, 188), (216, 222, 230), (120, 128, 144), (176, 72, 56)
    bun, patty = (224, 160, 88), (128, 72, 48)
    pic = Picture(64, 32, 16, wall)
    pic.set_bank(0, [wall_dark, wall_light, tile, tile_dark, board, board_edge, chalk, chalk_dim, steel, steel_light,
                     steel_dark, front, bun, patty, wall])
    ink = pic.ink
    v = pic.view(0, 256)
    v.rect(0, 0, 512, 256, ink(wall))
    # soft vertical panels on the wall
    for x in range(0, 512, 64):
        v.rect(x, 0, 2, 150, ink(wall_dark))
        v.rect(x + 2, 0, 1, 150, ink(wall_light))
    # the tiled skirting above the counter
    y_counter = VIEW_Y + COUNTER_LINE
    v.rect(0, y_counter - 24, 512, 24, ink(tile))
    for x in range(0, 512, 12):
        v.column(x, y_counter - 24, y_counter - 1, ink(tile_dark))
    v.rect(0, y_counter - 13, 512, 1, ink(tile_dark))
    # two menu boards, each with a burger and lines of chalk
    for bx in (VIEW_X + 86, VIEW_X + 176):
        by = VIEW_Y + 8
        v.rect(bx - 3, by - 3, 66, 50, ink(board_edge))
        v.rect(bx, by, 60, 44, ink(board))
        v.rect(bx + 6, by + 8, 16, 4, ink(bun))
        v.rect(bx + 5, by + 13, 18, 3, ink(patty))
        v.rect(bx + 6, by + 17, 16, 3, ink(bun))
        for i, w in enumerate((28, 22, 30, 18)):
            v.rect(bx + 28, by + 7 + i * 8, w, 2, ink(chalk if i % 2 == 0 else chalk_dim))
            v.rect(bx + 28 + w + 2, by + 7 + i * 8, 2, 2, ink(chalk))
        v.rect(bx + 6, by + 28, 16, 2, ink(chalk_dim))
        v.rect(bx + 6, by + 34, 12, 2, ink(chalk_dim))
    # the counter: a lit steel edge, its top and its painted front
    v.rect(0, y_counter, 512, 256 - y_counter, ink(steel))
    v.rect(0, y_counter, 512, 2, ink(steel_light))
    v.rect(0, y_counter + 26, 512, 1, ink(steel_dark))
    v.rect(0, y_counter + 27, 512, 256 - y_counter - 27, ink(front))
    for x in range(0, 512, 40):
        v.rect(x, y_counter + 4, 14, 1, ink(steel_light))
    return pic


def _cook(pic, top, fur, fur_dark, fur_light, nose, cap, cap_shade, accent, eye, breka):
    """One cook around column COOK_X, the counter's edge at picture row top + COUNTER_LINE."""
    ink = pic.ink
    v = pic.view(0, 512)
    cx = COOK_X
    edge = top + COUNTER_LINE
    # the body: shoulders down to the counter's edge
    v.poly([(cx - 46, edge), (cx - 42, top + 86), (cx - 24, top + 72), (cx + 24, top + 72), (cx + 42, top + 86),
            (cx + 46, edge)], ink(accent[1]))
    v.poly([(cx - 42, top + 86), (cx - 24, top + 72), (cx - 10, top + 72), (cx - 26, edge), (cx - 46, edge)],
           ink(accent[2]))
    # the apron's bib and its pocket
    v.rect(cx - 16, top + 84, 32, edge - top - 84, ink(cap))
    v.rect(cx - 16, top + 84, 3, edge - top - 84, ink(cap_shade))
    v.rect(cx - 8, top + 100, 16, 9, ink(cap_shade))
    v.rect(cx - 14, top + 78, 2, 8, ink(cap))
    v.rect(cx + 12, top + 78, 2, 8, ink(cap))
    # the arms, reaching down and out toward the plates at the bottom
    # corners: sleeves to the elbow, then fur, tapering to the wrist
    for s in (-1, 1):
        sx, sy = cx + s * 40, top + 80
        ex, ey = cx + s * 64, top + 182
        for y in range(sy, ey):
            t = (y - sy) / (ey - sy)
            x = round(sx + (ex - sx) * t)
            half = round(13 - 5 * t)
            sleeve = t < 0.38
            body = accent[1] if sleeve else fur
            shade = accent[0] if sleeve else fur_dark
            lit = accent[2] if sleeve else fur_light
            v.span(y, x - half, x + half, ink(body))
            if s < 0:
                v.span(y, x - half, x - half + 3, ink(shade))
                v.span(y, x + half - 5, x + half - 2, ink(lit))
            else:
                v.span(y, x + half - 3, x + half, ink(shade))
                v.span(y, x - half + 2, x - half + 5, ink(lit))
            if abs(t - 0.38) < 0.02:
                v.span(y, x - half, x + half, ink(accent[0]))
    # the head: ears, face, muzzle, eyes, nose
    hy = top + 48
    if breka:
        for s in (-1, 1):
            v.poly([(cx + s * 16, hy - 18), (cx + s * 30, hy - 30), (cx + s * 28, hy - 4)], ink(fur_dark))
    else:
        for s in (-1, 1):
            v.ellipse(cx + s * 25, hy + 4, 7, 16, ink(fur_dark))
    v.ellipse(cx, hy, 24, 22, ink(fur))
    v.ellipse(cx - 6, hy - 8, 12, 9, ink(fur_light))
    v.ellipse(cx, hy + 11, 13, 9, ink(fur_light))
    v.ellipse(cx, hy + 5, 5, 3, ink(nose))
    v.rect(cx - 1, hy + 8, 2, 6, ink(nose))
    v.rect(cx - 6, hy + 14, 12, 2, ink(nose))
    for s in (-1, 1):
        v.ellipse(cx + s * 10, hy - 4, 3, 4, ink(eye))
        v.rect(cx + s * 10 - 1, hy - 7, 1, 2, ink(fur_light))
    # the neck under the chin
    v.rect(cx - 10, hy + 20, 20, 8, ink(fur_dark))
    if breka:
        # a pink bandana tied over the head, its knot on the left
        v.ellipse(cx, hy - 16, 22, 9, ink(accent[1]))
        v.rect(cx - 22, hy - 16, 44, 5, ink(accent[1]))
        v.rect(cx - 22, hy - 12, 44, 2, ink(accent[0]))
        v.ellipse(cx - 8, hy - 20, 8, 3, ink(accent[2]))
        v.poly([(cx - 24, hy - 14), (cx - 36, hy - 20), (cx - 34, hy - 8)], ink(accent[1]))
    else:
        # a paper cap with a band
        v.poly([(cx - 20, hy - 14), (cx - 16, hy - 34), (cx + 16, hy - 34), (cx + 20, hy - 14)], ink(cap))
        v.poly([(cx - 16, hy - 34), (cx - 6, hy - 34), (cx - 10, hy - 14), (cx - 20, hy - 14)], ink(cap_shade))
        v.rect(cx - 21, hy - 17, 42, 4, ink(accent[1]))
        v.rect(cx - 21, hy - 17, 42, 1, ink(accent[2]))


def burger_cooks(fams):
    clear = (0, 0, 0)
    pic = Picture(64, 64, 64, clear)
    # bank 0: the hero's fur; 1: Breka's fur; 2: clothes; 3: shared face colours
    hero = [(120, 72, 40), (160, 104, 56), (204, 148, 92)]
    breka = [(196, 168, 128), (232, 212, 172), (252, 240, 212)]
    blue = [(40, 72, 152), (64, 120, 208), (128, 176, 240)]
    pink = [(152, 52, 104), (224, 112, 168), (248, 176, 212)]
    cap, cap_shade = (248, 248, 240), (200, 204, 216)
    nose, eye = (48, 32, 40), (28, 24, 44)
    pic.set_bank(0, hero + [nose, eye, cap, cap_shade] + blue)
    pic.set_bank(1, breka + [nose, eye, cap, cap_shade] + pink)
    pic.set_bank(2, blue + pink + [cap, cap_shade])
    pic.set_bank(3, hero + breka + [nose, eye])
    _cook(pic, 313, hero[1], hero[0], hero[2], nose, cap, cap_shade, blue, eye, False)
    _cook(pic, 57, breka[1], breka[0], breka[2], nose, cap, cap_shade, pink, eye, True)
    return pic


RECIPES = {"burger_counter": burger_counter, "burger_cooks": burger_cooks}
