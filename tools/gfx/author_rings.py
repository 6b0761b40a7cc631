#!/usr/bin/env python3
"""Draws the pictures of the dust, splat and explosion rings into text pixel
grids under content/gfx/sprites:

  dust.gfx       graphic 164 (palette 35): the left half of a dust puff, 32 x 32;
                 the game draws its mirror image on the right. Frames 0-4 the
                 small puff (its ground at row 29), 5-10 the middle one (ground
                 at row 21), 11-18 the big one (ground at row 25): each puff is
                 placed that far above the point it is made at.
  explosion.gfx  graphic 165 (palette 35): the left half of an explosion,
                 32 x 64, mirrored on the right: flash, fireball, smoke, 12 frames.
  splat_l.gfx,   graphics 194 and 195 (palette 43, slime.pal): the left and
  splat_r.gfx    the right 64 x 64 of a slime splat, 14 frames: the burst, drops
                 flying, the goo settling and drying up.

Run once by hand (python3 tools/gfx/author_rings.py); the grids it writes are
the sources from then on. The build does not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid as Img, run, write_graphic  # noqa: E402

# Palette 35 (effects.pal): dust in warm greys, fire yellow to red, smoke cool greys.
CLEAR, INK, WHITE, PALE_Y, YELLOW, ORANGE, RED = ".KWyYor"
SMOKE_L, SMOKE, SMOKE_D, DUST_L, DUST = "smdtu"
# Palette 43 (slime.pal): a violet goo.
GOO_INK, GOO_D, GOO, GOO_L, GOO_HI, GOO_W = "kgGpPw"


def noise(i, j):
    v = (i * 374761393 + j * 668265263) & 0xFFFFFFFF
    v = ((v ^ (v >> 13)) * 1274126177) & 0xFFFFFFFF
    return (v ^ (v >> 16)) & 0xFFFF


def blob(img, cx, cy, r, body, light, dark, rim=None, light_dir=(-0.6, -0.8)):
    """A round puff lit from the top left: light cap, body, dark underside,
    optionally an outline."""
    lx, ly = light_dir
    for y in range(int(cy - r - 2), int(cy + r + 3)):
        for x in range(int(cx - r - 2), int(cx + r + 3)):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            d = math.hypot(dx, dy)
            if d >= r + (0.8 if rim else 0):
                continue
            if rim and d >= r - 0.2:
                img.put(x, y, rim)
                continue
            facing = (dx * lx + dy * ly) / max(d, 0.01)
            if d < r * 0.55 and facing > 0.2:
                img.put(x, y, light)
            elif d > r * 0.6 and facing < -0.35:
                img.put(x, y, dark)
            else:
                img.put(x, y, body)


# ---------------------------------------------------------------- dust

def dust_frame(ground, t, n, spread, rmax, rise, seed):
    """One frame of a puff whose centre is the right edge of the half: blobs
    along the ground moving outward as t runs 0..n-1, growing, then thinning."""
    img = Img(32, 32)
    u = t / max(n - 1, 1)
    size = rmax * (0.55 + 0.45 * math.sin(min(u * 1.6, 1.0) * math.pi / 2)) * (1.0 - 0.55 * max(0.0, u - 0.55) / 0.45)
    blobs = []
    for k in range(3):
        out = spread * (0.25 + 0.4 * k) * (0.45 + 0.55 * u)
        r = size * (1.0 - 0.22 * k)
        up = rise * u * (1 + 0.5 * k) + r * 0.8
        blobs.append((32 - out, ground - up, r))
    for cx, cy, r in reversed(blobs):
        if r < 0.9:
            continue
        late = u > 0.75
        blob(img, cx, cy, r, DUST if late else DUST_L, DUST_L if late else SMOKE_L, DUST)
    # grit kicked out along the ground
    for k in range(2):
        gx = int(32 - spread * (0.9 + 0.3 * k) * (0.3 + 0.7 * u))
        gy = int(ground - 1 - 3 * u * (k + 1))
        if u < 0.85 and 0 <= gx:
            img.put(gx, gy, DUST)
    return img


def dust_frames():
    frames = []
    for t in range(5):
        frames.append(("small", dust_frame(29, t, 5, 11, 3.6, 2.0, 1)))
    for t in range(6):
        frames.append(("middle", dust_frame(21, t, 6, 15, 4.8, 3.0, 2)))
    for t in range(8):
        frames.append(("big", dust_frame(25, t, 8, 22, 6.5, 4.0, 3)))
    return frames


# ---------------------------------------------------------------- explosion

def explosion_frames():
    frames = []
    cy = 36.0  # the blast's centre row; the picture's top is the point it is made at
    plan = [
        # (fireball radius, core share, smoke puffs (dx, dy, r) above, flash)
        (6, None, [], True),
        (13, None, [], True),
        (15, 1.0, [], False),
        (16, 0.8, [(-3, -13, 6)], False),
        (15, 0.6, [(-3, -17, 8), (-11, -9, 5)], False),
        (12, 0.4, [(-3, -21, 9), (-12, -13, 6)], False),
        (9, 0.2, [(-4, -25, 9), (-13, -16, 6)], False),
        (5, None, [(-4, -28, 9), (-13, -19, 6), (-2, -16, 5)], False),
        (0, None, [(-4, -31, 8), (-13, -22, 5), (-2, -20, 5)], False),
        (0, None, [(-4, -34, 7), (-12, -26, 4)], False),
        (0, None, [(-5, -37, 5), (-11, -30, 3)], False),
        (0, None, [(-5, -40, 3)], False),
    ]
    for k, (r, ring, smoke, flash) in enumerate(plan):
        img = Img(32, 64)
        fade = k / (len(plan) - 1)
        for dx, dy, sr in smoke:
            dark = fade > 0.6
            blob(img, 32 + dx, cy + dy, sr, SMOKE_D if dark else SMOKE, SMOKE if dark else SMOKE_L, SMOKE_D)
        if r:
            if flash:
                blob(img, 32, cy, r, PALE_Y if k else WHITE, WHITE, YELLOW)
                for a in range(5):   # rays
                    ang = math.radians(100 + a * 35)
                    for s in range(r, r + 5 + 3 * k):
                        img.put(int(32 + s * math.cos(ang)), int(cy - s * math.sin(ang)), WHITE if s < r + 3 else PALE_Y)
            else:
                # a lumpy ball: the main one and lumps round its edge
                for a in range(4):
                    ang = math.radians(110 + a * 45 + 9 * k)
                    blob(img, 32 + r * 0.62 * math.cos(ang), cy - r * 0.62 * math.sin(ang), r * 0.5,
                         ORANGE, YELLOW, RED)
                blob(img, 32, cy, r * 0.85, ORANGE, YELLOW, RED)
                core = r * (ring or 0.0) * 0.6
                if core > 1:
                    blob(img, 32, cy, core, YELLOW, PALE_Y, ORANGE)
                # a ragged edge of flame tongues
                for a in range(9):
                    ang = math.radians(95 + a * 20)
                    s = r + 1 + noise(a, k) % 3
                    img.put(int(32 + s * math.cos(ang)), int(cy - s * math.sin(ang)), RED)
        if k >= 2 and k <= 6:   # sparks flung out
            for a in range(4):
                ang = math.radians(120 + a * 40 + k * 7)
                s = 12 + k * 3
                img.put(int(32 + s * math.cos(ang)), int(cy - s * math.sin(ang)), YELLOW if k < 5 else ORANGE)
        frames.append((f"blast{k}", img))
    return frames


# ---------------------------------------------------------------- splat

def splat_frames(side, seed):
    """Half of the splat, the picture's centre on the half's inner edge (the
    right edge of the left half, the left edge of the right one): a ball of
    goo bursts into a star of tendrils, drops fly off and land, the goo
    settles into a puddle that dries up."""
    frames = []
    ground, centre_y = 44.0, 32.0
    ox = 64 if side < 0 else 0
    angles = [math.radians(a + (noise(i, seed) % 14) - 7) for i, a in enumerate((10, 38, 66, 84))]

    def at(dx, y):  # dx: distance from the centre outward
        return (ox - dx if side < 0 else ox + dx, y)

    def ball(dx, y, r, rim=True):
        x, yy = at(dx, y)
        blob(img, x, yy, r, GOO, GOO_L, GOO_D, GOO_INK if rim else None)

    for k in range(14):
        img = Img(64, 64)
        if k == 0:
            ball(0, centre_y + 2, 11)
            ball(3, centre_y - 2, 5, rim=False)
        elif k <= 3:
            # the burst: a body and tendrils reaching out, thinning to their tips
            length = (26, 42, 50)[k - 1]
            body = (17, 15, 12)[k - 1]
            for i, a in enumerate(angles):
                reach = length * (1.0 - 0.12 * i)
                steps = 6
                for j in range(steps + 1):
                    t = j / steps
                    r = body * 0.6 * (1 - t) + 3.0 * t
                    if k == 3 and t > 0.6:
                        continue   # the tips have come off as drops
                    ball(math.cos(a) * reach * t, centre_y - math.sin(a) * reach * t + (ground - centre_y) * 0.3 * t * (k - 1),
                         r, rim=(j == steps))
            ball(0, centre_y + 3 * (k - 1), body)
            if k == 1:
                x, y = at(3, centre_y - 4)
                blob(img, x, y, 3, GOO_W, GOO_W, GOO_HI)
        else:
            # the puddle: spreads, then dries up
            spread = min(1.0, (k - 3) / 3)
            dry = max(0.0, (k - 8) / 5)
            w = 46 * (0.6 + 0.4 * spread) * (1 - 0.4 * dry)
            h = 9 * (1 - 0.55 * dry) + 8 * (1 - spread)
            for yy in range(64):
                for xx in range(64):
                    dx = abs((xx + 0.5) - ox)
                    dy = (yy + 0.5) - ground
                    e = (dx / w) ** 2 + (dy / h) ** 2
                    if dy <= 1.5 and e < 1:
                        edge = e > 0.8 or dy > 0.5
                        img.put(xx, yy, GOO_INK if edge else (GOO_L if dy < -h * 0.55 else GOO if dy < -1 else GOO_D))
            if dry < 0.8:
                x, y = at(w * 0.3, ground - h * 0.6)
                for d in range(3):
                    img.put(int(x) + d, int(y), GOO_HI)
        # drops: thrown off the tendrils' tips from the third frame, falling and landing
        if k >= 3:
            for i, a in enumerate(angles):
                v = 2.6 + (noise(i + 9, seed) % 40) / 30.0
                t = (k - 2) * 2.0
                dx = 30 + math.cos(a) * v * t
                dy = centre_y - 24 * math.sin(a) - math.sin(a) * v * t + 0.16 * t * t
                landed = dy >= ground
                if landed:
                    dy = ground
                if dx >= 62:
                    continue
                r = (2.6 - 0.3 * i) if not landed else 1.4
                if k > 11:
                    r *= 0.7
                if r >= 1.3:
                    ball(dx, dy, r, rim=r > 2)
                else:
                    x, y = at(dx, dy)
                    img.put(int(x), int(y), GOO_D)
        frames.append((f"splat{k}", img))
    return frames


def write(name, gid, size, palette, frames, comment):
    write_graphic(name, gid, "%dx%d" % size, palette, frames, comment)
    print(f"{name}: {len(frames)} frames")


def main():
    write("dust.gfx", 164, (32, 32), "effects", dust_frames(),
          "Dust puffs, the left half (small 0-4, middle 5-10, big 11-18); written by tools/gfx/author_rings.py.")
    write("explosion.gfx", 165, (32, 64), "effects", explosion_frames(),
          "The explosion, the left half; written by tools/gfx/author_rings.py.")
    write("splat_l.gfx", 194, (64, 64), "slime", splat_frames(-1, 3),
          "The slime splat, left half; written by tools/gfx/author_rings.py.")
    write("splat_r.gfx", 195, (64, 64), "slime", splat_frames(1, 7),
          "The slime splat, right half; written by tools/gfx/author_rings.py.")


if __name__ == "__main__":
    run(main)
