"""Pictures of the visuals that switch while the player walks: the outpost
basement's storeroom, the jungle core's dark and lit caves, the zoo hotel's
sky and room, and the train station's hall, light shafts and train."""
import math
import random
from pathlib import Path

from .canvas import Picture, mix
from .kit import cloud

PALETTES = Path(__file__).resolve().parents[4] / "content" / "gfx" / "palettes" / "visuals"


def _pal(name):
    cols = {}
    for line in (PALETTES / f"{name}.pal").read_text().splitlines():
        words = line.split()
        if len(words) == 3 and words[0].isdigit() and words[2].startswith("#"):
            v = int(words[2][1:], 16)
            cols[int(words[0])] = (v >> 16, (v >> 8) & 0xFF, v & 0xFF)
    return [cols[i] for i in sorted(cols)]


# ------------------------------------------------------------ basement

def storeroom(fams):
    """The observatory's storeroom, 512 x 256 and seamless every way: plank
    walls with tall shelves of boxes and jars, barrels and crates stacked on
    the floor line; shelf boards muted so they never look walkable."""
    f = fams["outpost"]
    ground, rock, accent, sky = f.ramp("ground"), f.ramp("rock"), f.ramp("accent"), f.ramp("sky")
    wall = mix(ground[0], rock[1], 0.4)
    pic = Picture(64, 32, 16, wall)
    plank, seam, shelf, box, box_lit, jar, jar_lit, barrel, hoop, crate, crate_lit, lamp = (
        mix(ground[1], rock[1], 0.4), mix(ground[0], rock[0], 0.5), mix(ground[1], rock[0], 0.3),
        mix(ground[2], rock[2], 0.4), mix(ground[3], rock[2], 0.4), mix(sky[1], rock[1], 0.5),
        mix(sky[2], rock[2], 0.5), mix(accent[0], ground[1], 0.5), mix(rock[2], ground[1], 0.5),
        mix(ground[2], rock[1], 0.5), mix(ground[3], rock[1], 0.5), mix(accent[2], ground[3], 0.4))
    pic.set_bank(0, [plank, seam, shelf, box, box_lit, jar, jar_lit, barrel, hoop, crate, crate_lit, lamp])
    ink = pic.ink
    v = pic.view(0, 256, wrap_y=True)
    v.rect(0, 0, 512, 256, ink(plank))
    for x in range(0, 512, 12):
        v.rect(x, 0, 1, 256, ink(seam))
    rng = random.Random(6)
    for x0 in range(16, 512, 128):
        v.rect(x0, 0, 4, 256, ink(seam))
        v.rect(x0 + 92, 0, 4, 256, ink(seam))
        for y in range(40, 256, 64):
            v.rect(x0, y, 96, 3, ink(shelf))
            v.rect(x0, y + 3, 96, 1, ink(seam))
            x = x0 + 6
            while x < x0 + 86:
                if rng.random() < 0.5:
                    w, h = 10 + rng.randrange(10), 10 + rng.randrange(12)
                    v.rect(x, y - h, w, h, ink(box))
                    v.rect(x, y - h, w, 2, ink(box_lit))
                else:
                    w, h = 6, 8 + rng.randrange(6)
                    v.rect(x, y - h, w, h, ink(jar))
                    v.rect(x + 1, y - h + 1, 2, h - 2, ink(jar_lit))
                x += w + 3
    for x in range(56, 512, 128):
        v.ellipse(x, 236, 12, 18, ink(barrel))
        v.rect(x - 12, 226, 25, 2, ink(hoop))
        v.rect(x - 12, 244, 25, 2, ink(hoop))
    for x in range(100, 512, 128):
        v.rect(x, 224, 28, 28, ink(crate))
        v.rect(x, 224, 28, 2, ink(crate_lit))
        v.line(x, 226, x + 27, 251, ink(seam))
    for x in range(80, 512, 256):
        v.rect(x, 8, 2, 10, ink(seam))
        v.disc(x + 1, 22, 4, ink(lamp))
    return pic


# ------------------------------------------------------------ jungle cave

def _rumbly_cave(fams, lit):
    """The jungle core's cave, 256 x 768. Rows 0-511, the near layer: rock
    pillars with hanging roots and stalactites, open between. Rows 512-767,
    the far layer: the cave's back wall with glowing fungus, dark or lit."""
    f = fams["rumbly"]
    ground, foliage, accent, sky = f.ramp("ground"), f.ramp("foliage"), f.ramp("accent"), f.ramp("sky")
    dim = 0.0 if lit else 0.55

    def c(x):
        return mix(x, (4, 6, 10), dim)
    back = c(mix(ground[0], sky[0], 0.3))
    pic = Picture(32, 96, 32, back)
    wall, wall2, wall3, crack, fungus, fungus_lit, moss = (c(mix(ground[1], sky[0], 0.3)), c(mix(ground[2], sky[1], 0.3)),
                                                           c(mix(ground[0], sky[0], 0.5)), c(ground[0]), c(accent[1]),
                                                           c(accent[2]), c(foliage[1]))
    pic.set_bank(0, [wall, wall2, wall3, crack, fungus, fungus_lit, moss])
    rock, rock_lit, rock_dark, root, root_lit, leaf, leaf_lit, drip = (c(ground[2]), c(ground[3]), c(ground[1]),
                                                                       c(mix(ground[1], foliage[0], 0.5)),
                                                                       c(mix(ground[2], foliage[1], 0.5)), c(foliage[2]),
                                                                       c(foliage[3]), c(sky[2]))
    pic.set_bank(1, [rock, rock_lit, rock_dark, root, root_lit, leaf, leaf_lit, drip])
    ink = pic.ink
    far = pic.view(512, 256, wrap_y=True)
    far.rect(0, 0, 256, 256, ink(wall))
    rng = random.Random(38)
    for _ in range(14):
        x, y, r = rng.randrange(256), rng.randrange(256), 10 + rng.randrange(24)
        far.ellipse(x, y, r, r * 2 // 3, ink(wall2 if rng.random() < 0.5 else wall3))
    for _ in range(10):
        x, y = rng.randrange(256), rng.randrange(256)
        far.line(x, y, x + rng.randrange(-20, 20), y + 20 + rng.randrange(20), ink(crack))
    for _ in range(16):
        x, y = rng.randrange(256), rng.randrange(256)
        far.disc(x, y, 2, ink(fungus))
        far.put(x, y, ink(fungus_lit))
        far.rect(x - 3, y + 3, 7, 1, ink(moss))
    near = pic.view(0, 512, wrap_y=True)
    for x0, w in ((0, 40), (150, 56)):
        for y in range(512):
            wob = round(4 * ((y * 7 + x0) % 23) / 23)
            near.span(y, x0 + wob, x0 + w - wob, ink(rock))
            near.span(y, x0 + wob, x0 + wob + 3, ink(rock_lit))
            near.span(y, x0 + w - wob - 3, x0 + w - wob, ink(rock_dark))
    for k in range(12):
        x = 48 + rng.randrange(90) if k % 2 else 214 + rng.randrange(30)
        y = rng.randrange(512)
        for d in range(30 + rng.randrange(40)):
            near.put(x + (1 if (d // 6) % 2 else 0), y + d, ink(root if d % 5 else root_lit))
        near.disc(x, y + 2, 3, ink(leaf))
        near.put(x - 1, y + 1, ink(leaf_lit))
    for x in range(44, 150, 26):
        y = rng.randrange(512)
        near.poly([(x - 5, y), (x + 5, y), (x, y + 22)], ink(rock_dark))
        near.put(x, y + 24, ink(drip))
    return pic


def rumbly_cave_dark(fams):
    return _rumbly_cave(fams, False)


def rumbly_cave_light(fams):
    return _rumbly_cave(fams, True)


# ------------------------------------------------------------ zoo hotel

def zootel_sky(fams):
    """The sky over the zoo hotel, 256 pixels square and seamless every way:
    a clear blue crossed by long thin wisps at three heights, with soft
    clouds (the visual drifts it sideways)."""
    f = fams["zootel"]
    sky = f.ramp("sky")
    pic = Picture(32, 32, 16, sky[3])
    body, shade = mix(sky[5], (255, 255, 255), 0.5), mix(sky[4], sky[5], 0.5)
    wisp, haze = mix(sky[3], sky[4], 0.55), mix(sky[3], sky[4], 0.3)
    pic.set_bank(0, [body, shade, wisp, haze])
    ink = pic.ink
    v = pic.view(0, 256, wrap_y=True)
    for y0, thick, phase in ((66, 3, 0.0), (148, 2, 1.7), (214, 4, 3.1)):
        for x in range(256):
            t = 2 * math.pi * x / 256
            mid = y0 + round(4 * math.sin(t + phase) + 2 * math.sin(3 * t + 2 * phase))
            h = max(1, round(thick * (0.6 + 0.4 * math.sin(2 * t + phase))))
            v.rect(x, mid - h - 2, 1, 2, ink(haze))
            v.rect(x, mid - h, 1, 2 * h, ink(wisp))
    rng = random.Random(53)
    for cx, cy, size in ((40, 40, 26), (170, 110, 34), (90, 190, 22), (230, 230, 18)):
        cloud(v, cx, cy, size, ink(body), ink(shade), rng)
    return pic


def zootel_room(fams):
    """A hotel room seen through the glass, 512 x 256: striped wallpaper,
    tall windows onto the enclosures, a bed, lamps and paintings; the
    window light in the second bank."""
    f = fams["zootel"]
    ground, sky, accent, weed = f.ramp("ground"), f.ramp("sky"), f.ramp("accent"), f.ramp("weed")
    paper = mix(accent[0], ground[1], 0.6)
    pic = Picture(64, 32, 32, paper)
    stripe, skirting, bed, bed_lit, pillow, wood, wood_lit, lamp, shade, frame, art, carpet = (
        mix(accent[1], ground[1], 0.6), mix(ground[0], accent[0], 0.3), mix(sky[2], ground[2], 0.5),
        mix(sky[3], ground[3], 0.5), ground[4], mix(ground[1], accent[0], 0.2), mix(ground[2], accent[1], 0.2),
        mix(accent[2], ground[4], 0.5), mix(accent[1], ground[3], 0.4), mix(ground[0], accent[0], 0.2), weed[2],
        mix(accent[0], ground[0], 0.5))
    pic.set_bank(0, [stripe, skirting, bed, bed_lit, pillow, wood, wood_lit, lamp, shade, frame, art, carpet])
    glass, glass2, glass3, mullion, tree, tree2, hill = (sky[4], sky[5], mix(sky[5], (255, 255, 255), 0.4), ground[1],
                                                         weed[1], weed[2], mix(weed[0], sky[3], 0.5))
    pic.set_bank(1, [glass, glass2, glass3, mullion, tree, tree2, hill])
    ink = pic.ink
    v = pic.view(0, 256, wrap_y=True)
    for x in range(0, 512, 16):
        v.rect(x, 0, 6, 256, ink(stripe))
    for x0 in range(40, 512, 256):
        v.rect(x0, 40, 96, 120, ink(mullion))
        v.rect(x0 + 4, 44, 88, 112, ink(glass))
        v.rect(x0 + 4, 44, 88, 40, ink(glass2))
        v.ellipse(x0 + 48, 150, 40, 24, ink(hill), rows=(-24, 1))
        v.disc(x0 + 20, 120, 12, ink(tree))
        v.disc(x0 + 70, 112, 16, ink(tree2))
        v.rect(x0 + 10, 48, 12, 30, ink(glass3))
        v.rect(x0 + 46, 44, 4, 112, ink(mullion))
        v.rect(x0 + 4, 98, 88, 3, ink(mullion))
    for x0 in range(150, 512, 256):
        v.rect(x0, 180, 90, 36, ink(bed))
        v.rect(x0, 180, 90, 3, ink(bed_lit))
        v.rect(x0 + 4, 170, 26, 12, ink(pillow))
        v.rect(x0 - 6, 150, 6, 70, ink(wood))
        v.rect(x0 - 6, 150, 6, 2, ink(wood_lit))
        v.rect(x0 + 100, 60, 40, 30, ink(frame))
        v.rect(x0 + 104, 64, 32, 22, ink(art))
        v.rect(x0 + 112, 180, 4, 36, ink(wood))
        v.poly([(x0 + 104, 180), (x0 + 124, 180), (x0 + 118, 164), (x0 + 110, 164)], ink(shade))
        v.disc(x0 + 114, 184, 2, ink(lamp))
    v.rect(0, 216, 512, 4, ink(skirting))
    v.rect(0, 220, 512, 36, ink(carpet))
    return pic


# ------------------------------------------------------------ train station

def station_far(fams):
    """The station's far hall, 512 x 256 and seamless every way: the brick
    back wall under a vaulted roof of girders, arched openings onto far
    tracks, departure boards and signal lamps."""
    f = fams["station"]
    ground, sky, accent = f.ramp("ground"), f.ramp("sky"), f.ramp("accent")
    wall = mix(sky[0], ground[0], 0.5)
    pic = Picture(64, 32, 16, wall)
    brick, mortar, arch, arch_in, girder, girder_dark, board, board_lit, lamp_red, lamp_green, track = (
        mix(sky[1], ground[1], 0.5), mix(sky[0], ground[0], 0.8), mix(sky[2], ground[2], 0.5),
        mix(ground[0], (0, 0, 0), 0.3), mix(ground[1], sky[1], 0.5), mix(ground[0], sky[0], 0.6),
        mix(ground[0], (0, 0, 0), 0.5), accent[2], (0xd0, 0x40, 0x30), (0x40, 0xc0, 0x60), mix(ground[2], sky[1], 0.5))
    pic.set_bank(0, [brick, mortar, arch, arch_in, girder, girder_dark, board, board_lit, lamp_red, lamp_green, track])
    ink = pic.ink
    v = pic.view(0, 256, wrap_y=True)
    v.rect(0, 0, 512, 256, ink(brick))
    for y in range(0, 256, 8):
        v.rect(0, y, 512, 1, ink(mortar))
        for x in range((y // 8 % 2) * 8, 512, 16):
            v.rect(x, y, 1, 8, ink(mortar))
    for x in range(0, 512, 128):
        v.ellipse(x + 64, 120, 44, 44, ink(arch), rows=(-44, 1))
        v.rect(x + 20, 120, 89, 100, ink(arch))
        v.ellipse(x + 64, 120, 38, 38, ink(arch_in), rows=(-38, 1))
        v.rect(x + 26, 120, 77, 100, ink(arch_in))
        v.rect(x + 26, 196, 77, 3, ink(track))
        v.rect(x + 26, 206, 77, 2, ink(track))
        v.rect(x + 100, 60, 4, 4, ink(lamp_red if x % 256 else lamp_green))
    for x in range(0, 512, 64):
        v.line(x, 0, x + 32, 30, ink(girder))
        v.line(x + 64, 0, x + 32, 30, ink(girder))
    v.rect(0, 0, 512, 3, ink(girder_dark))
    for x in range(8, 512, 256):
        v.rect(x, 230, 60, 18, ink(board))
        for k in range(3):
            v.rect(x + 4, 233 + 5 * k, 30 + 8 * k, 2, ink(board_lit))
    return pic


def lightshafts(fams):
    """Shafts of daylight slanting down from the broken roof, 512 x 256: soft
    bands in a few dim colours (the visual adds them to the scene, so bright
    colours would wash out), fading toward the bottom of the screen."""
    f = fams["echelon-works"]
    accent, sky = f.ramp("accent"), f.ramp("sky")
    pic = Picture(64, 32, 16, (0, 0, 0))
    ramp = [mix((0, 0, 0), mix(accent[2], sky[4], 0.5), t) for t in (0.12, 0.22, 0.34, 0.46)]
    pic.set_bank(0, ramp)
    ink = pic.ink
    v = pic.view(0, 256)
    for x0, w in ((40, 46), (170, 30), (300, 60), (430, 26)):
        for y in range(0, 180):
            fade = 1 - y / 200
            x = x0 + y // 2
            core = int(3 * fade)
            v.span(y, x, x + w, ink(ramp[max(0, core - 1)]))
            v.span(y, x + w // 4, x + w - w // 4, ink(ramp[core]))
    return pic


def station_train(fams):
    """The train, 512 x 128 in the picture's lower half: a long carriage
    with rounded noses at both ends (trains run both ways), a row of
    windows, three pairs of doors, the livery stripe and roof above the
    floor line; bogies and wheels below it. Bank 0 is the livery (with the
    glass and lamps), which the visual swaps for the purple or green one;
    bank 1, the undercarriage, starts on the tile row of the floor."""
    pic = Picture(64, 32, 32, (0, 0, 0))
    p = [0] + pic.set_bank(0, _pal("train_purple")[1:16])
    m = [0] + pic.set_bank(1, _pal("train_purple")[17:32])
    outline, body_dark, roof, body, body_lit, body_hi, stripe, stripe_lit, trim, trim_lit = p[1:11]
    glass_dark, glass, glass_lit, lamp, lamp_hi = p[11:16]
    metal_dark, metal, metal_lit, shadow, red = m[1], m[2], m[3], m[5], m[6]
    v = pic.view(128, 128)
    top, floor = 8, 96          # floor: picture row 224, a tile row
    for y in range(top, floor):
        inset = 0
        if y < top + 20:
            inset = round(20 - ((20 ** 2 - (top + 20 - y) ** 2) ** 0.5))
        v.span(y, 2 + inset, 510 - inset, body)
    v.rect(10, top, 492, 3, roof)
    v.rect(10, top + 3, 492, 2, body_hi)
    v.rect(4, 60, 504, 10, stripe)
    v.rect(4, 60, 504, 2, stripe_lit)
    v.rect(2, floor - 8, 508, 8, body_dark)
    v.rect(2, floor - 8, 508, 1, outline)
    doors = (96, 240, 384)
    for x in range(40, 480, 36):
        if any(d - 24 < x + 24 and x < d + 40 for d in doors):
            continue
        v.rect(x, 26, 24, 26, glass_dark)
        v.rect(x + 2, 28, 20, 22, glass)
        v.rect(x + 3, 29, 5, 12, glass_lit)
    for d in doors:
        v.rect(d - 2, 20, 36, 74, outline)
        for leaf in (d, d + 16):
            v.rect(leaf, 22, 15, 70, trim)
            v.rect(leaf, 22, 15, 2, trim_lit)
            v.rect(leaf + 3, 30, 9, 20, glass_dark)
            v.rect(leaf + 4, 31, 7, 18, glass)
        v.rect(d + 15, 22, 1, 70, outline)
    for x, flip in ((6, False), (480, True)):
        v.rect(x + (8 if flip else 0), 26, 18, 20, glass_dark)
        v.rect(x + (10 if flip else 2), 28, 14, 16, glass)
        v.rect(x + (6 if flip else 4), 76, 8, 6, lamp)
        v.rect(x + (8 if flip else 6), 77, 4, 4, lamp_hi)
    for bx in (40, 400):
        v.rect(bx, floor, 72, 10, metal_dark)
        v.rect(bx, floor, 72, 2, metal)
        v.rect(bx + 30, floor + 4, 12, 3, red)
        for wx in (bx + 14, bx + 56):
            v.disc(wx, floor + 16, 9, metal_dark)
            v.disc(wx, floor + 16, 6, metal)
            v.disc(wx, floor + 16, 2, metal_lit)
    v.rect(112, floor, 288, 6, shadow)
    return pic


RECIPES = {"storeroom": storeroom, "rumbly_cave_dark": rumbly_cave_dark, "rumbly_cave_light": rumbly_cave_light,
           "zootel_sky": zootel_sky, "zootel_room": zootel_room, "station_far": station_far,
           "lightshafts": lightshafts, "station_train": station_train}
