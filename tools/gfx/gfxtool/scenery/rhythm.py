"""The rhythm game's two stages on Resonarion: a concert hall inside the
music tower. The upper half of each picture is the room behind the play
(background 3): a back wall in soft bands under hanging lamps, crystal
panels, heavy curtains at the sides and a plank floor. The lower half is
the choir's perch stand (background 2), a brass-capped wooden stand with
three bars at the birds' feet, open everywhere else. One picture for the
songs that open in the woofer's part (warm, amber light), one for those
that open in the choir's (cool, teal light)."""
from .canvas import Picture, mix

# Where the stand's bars go, in the lower half's pixels (the birds' feet:
# screen row + the layer's scroll).
PERCHES = [(262, 318, 157), (300, 352, 180), (268, 324, 194)]
STAND_X = 318


def _stage(fams, warm):
    f = fams["resonarion"]
    ground, sky, accent = f.ramp("ground"), f.ramp("sky"), f.ramp("accent")
    light = accent[2] if warm else sky[4]
    wall = [mix(ground[1], light, t) for t in (0.05, 0.12, 0.2, 0.28)]
    curtain = ([mix((104, 40, 64), ground[1], 0.35), mix((144, 64, 88), ground[2], 0.3), mix((176, 96, 112), ground[3], 0.3)]
               if warm else [mix((40, 64, 104), ground[1], 0.35), mix((64, 96, 144), ground[2], 0.3),
                             mix((96, 128, 168), ground[3], 0.3)])
    floor = [mix((120, 84, 60), ground[1], 0.4), mix((150, 108, 76), ground[2], 0.35), mix((176, 132, 92), light, 0.25)]
    crystal = [mix(ground[2], sky[2], 0.3), mix(ground[3], sky[3], 0.35)]
    beam = mix(wall[2], light, 0.16)
    pic = Picture(64, 64, 32, wall[0])
    pic.set_bank(0, wall + curtain + floor + crystal + [beam, mix(light, wall[3], 0.5), accent[1]])
    wood = [(92, 60, 44), (128, 88, 60), (164, 120, 80)]
    pic.set_bank(1, wood + [accent[0], accent[1], accent[2], mix(accent[2], (255, 255, 255), 0.5)])
    ink = pic.ink
    room = pic.view(0, 256)

    # The back wall: soft bands, darker toward the top.
    for i, y0 in enumerate((0, 64, 112, 152)):
        room.rect(0, y0, 512, 200 - y0, ink(wall[i]))
    # Light beams from the lamps, widening downward on the lit bands.
    for cx in (200, 300, 400):
        for y in range(40, 190):
            half = 6 + (y - 40) // 5
            for x in range(cx - half, cx + half):
                if room.get(x, y) in [ink(w) for w in wall]:
                    room.put(x, y, ink(beam))
        room.rect(cx - 6, 30, 12, 6, ink(accent[1]))
        room.rect(cx - 4, 36, 8, 3, ink(mix(light, wall[3], 0.5)))
        room.column(cx, 0, 30, ink(wall[1]))
    # Crystal panels along the wall, lit on the left.
    for cx in (160, 250, 350, 440):
        room.poly([(cx, 80), (cx + 12, 92), (cx + 12, 132), (cx, 144), (cx - 12, 132), (cx - 12, 92)], ink(crystal[0]))
        room.poly([(cx, 80), (cx, 144), (cx - 12, 132), (cx - 12, 92)], ink(crystal[1]))
    # The plank floor from row 186 down, seams staggered by rows of 8.
    room.rect(0, 186, 512, 70, ink(floor[1]))
    room.rect(0, 186, 512, 3, ink(floor[2]))
    for row, y in enumerate(range(192, 256, 8)):
        room.rect(0, y, 512, 1, ink(floor[0]))
        for x in range((row % 2) * 24, 512, 48):
            room.column(x, y + 1, y + 8, ink(floor[0]))
    # Curtains at both sides of the view, in folds of 16.
    for x0, x1 in ((96, 146), (396, 470)):
        for x in range(x0, x1):
            k = (x - x0) % 16
            c = curtain[2] if k < 4 else (curtain[1] if k < 11 else curtain[0])
            room.column(x, 0, 196, ink(c))
        room.rect(x0, 0, x1 - x0, 10, ink(curtain[0]))
    room.rect(96, 10, 374, 3, ink(accent[1]))

    # The perch stand, in the lower half.
    stand = pic.view(256, 256)
    stand.rect(STAND_X - 3, 150, 7, 106, ink(wood[1]))
    stand.rect(STAND_X - 3, 150, 2, 106, ink(wood[2]))
    stand.rect(STAND_X + 2, 150, 2, 106, ink(wood[0]))
    for x0, x1, y in PERCHES:
        stand.rect(x0, y, x1 - x0, 4, ink(wood[1]))
        stand.rect(x0, y, x1 - x0, 1, ink(wood[2]))
        stand.rect(x0, y + 3, x1 - x0, 1, ink(wood[0]))
        for x in (x0 - 3, x1):
            stand.rect(x, y - 1, 3, 6, ink(accent[1]))
            stand.put(x, y - 1, ink(accent[2]))
    stand.rect(STAND_X - 16, 244, 33, 12, ink(accent[0]))
    stand.rect(STAND_X - 16, 244, 33, 2, ink(accent[1]))
    return pic


def rhythm_stage_woofer(fams):
    return _stage(fams, True)


def rhythm_stage_choir(fams):
    return _stage(fams, False)


RECIPES = {"rhythm_stage_woofer": rhythm_stage_woofer, "rhythm_stage_choir": rhythm_stage_choir}
