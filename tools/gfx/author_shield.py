#!/usr/bin/env python3
"""Draws the player's shield (graphic 20, palette 27) into a text pixel grid
under content/gfx/sprites.

The full-size shield is a ring 64 pixels across around the player, drawn as
four sprites of one quarter (the top-left one, its centre at the quarter's
bottom-right corner): the game mirrors it into the bottom-right and turns it
a quarter either way for the other two, so whatever a quarter shows repeats
four times round the ring and must meet itself at both ends. The mini form's
shield is one whole small ring in a 32 x 32 sprite.

Frames (animation ids in content/gfx/anims.txt):
   0- 3  full ring up, a shimmer running round it             (319)
   4- 9  full ring breaking: flash, cracks, shards flying off (320)
  10-14  full ring growing back: sparks gathering into it     (321)
  15-18  full ring retracting into the player                  (322)
  19-21  full ring fuzzing against spikes                      (326)
  22-25  mini ring up                                           (323)
  26-30  mini ring breaking                                     (324)
  31-34  mini ring growing back                                 (325)
  35-37  mini ring fuzzing                                      (327)

Run once by hand (python3 tools/gfx/author_shield.py); the grid it writes is
the source from then on. The build does not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import SPRITES, Grid, run, write_graphic  # noqa: E402

# Legend of palette 27 (talk_arrow.pal): the shield uses its energy blues
# and the arrow's white.
CLEAR, RIM, BLUE, CYAN, PALE, WHITE, HAZE = ".eEfFWq"

FULL_R = 23.0   # radius of the full ring's core, around the player's sprite centre
MINI_R = 11.0


def noise(i, j):
    v = (i * 374761393 + j * 668265263) & 0xFFFFFFFF
    v = ((v ^ (v >> 13)) * 1274126177) & 0xFFFFFFFF
    return (v ^ (v >> 16)) & 0xFFFF


class Canvas(Grid):
    """A 32 x 32 frame; `quarter` frames put the ring's centre at their
    bottom-right corner, whole ones at their middle."""

    def __init__(self, quarter):
        super().__init__(32, 32, CLEAR)
        self.centre = 32.0 if quarter else 16.0
        self.quarter = quarter

    def polar(self, x, y):
        dx, dy = x + 0.5 - self.centre, y + 0.5 - self.centre
        d = math.hypot(dx, dy)
        # t runs 0..1 round a quarter (left end to top end) and 0..4 round
        # a whole ring starting on the left, clockwise on screen.
        t = (math.atan2(dy, dx) + math.pi) / (math.pi / 2)
        return d, t % 4.0

    def paint(self, fn):
        for y in range(32):
            for x in range(32):
                d, t = self.polar(x, y)
                c = fn(d, t, x, y)
                if c:
                    self.px[y][x] = c



def band(d, r):
    """Which layer of a ring of core radius r a distance falls in: 1 rim
    outside, 0 core, -1 haze inside, None elsewhere."""
    e = d - r
    if 0.5 <= e < 1.5:
        return 1
    if -0.5 <= e < 0.5:
        return 0
    if -1.5 <= e < -0.5:
        return -1
    return None


def wave(t, phase, quarter):
    """A shimmer along the ring: 1 at its bright spot, falling off; four per
    turn on the whole ring so the mini ring glints like the full one."""
    u = (t - phase) % 1.0
    u = min(u, 1.0 - u)
    return max(0.0, 1.0 - u * 6.0)


def lit_top_left(t):
    """How much a point of the whole ring faces the light (top left)."""
    ang = t * math.pi / 2 - math.pi          # back to screen angle
    return max(0.0, -math.cos(ang - math.radians(225)) * -1)


def ring_up(cv, r, phase, glint_top_left=False):
    def fn(d, t, x, y):
        b = band(d, r)
        if b is None:
            return None
        s = wave(t, phase, cv.quarter)
        if glint_top_left:
            ang = t * math.pi / 2 - math.pi
            face = math.cos(ang - math.radians(-135))  # 1 at the top left
            s = max(s, 0.9 if face > 0.93 else 0.0)
        if b == 1:
            return RIM
        if b == 0:
            return WHITE if s > 0.75 else PALE if s > 0.35 else CYAN
        return CYAN if s > 0.5 else HAZE
    cv.paint(fn)


def ring_flash(cv, r, thick):
    def fn(d, t, x, y):
        e = d - r
        if -thick <= e < thick:
            return WHITE if abs(e) < thick - 1 else PALE
        if thick <= e < thick + 1:
            return CYAN
        return None
    cv.paint(fn)


def shards(cv, r, pieces, length, seed, inward=0.0, colour_core=PALE):
    """Arcs of the ring broken apart: `pieces` per quarter (per turn x 4 on a
    whole ring), each `length` of a quarter long, at radius r."""
    per_turn = pieces * 4
    def fn(d, t, x, y):
        b = band(d, r)
        if b is None or b == -1:
            return None
        k = int(t * pieces) if cv.quarter else int(t * per_turn / 4)
        start = k / pieces
        off = (noise(k % pieces, seed) % 100) / 100.0 * (1.0 / pieces - length)
        u = t - start - off
        if not (0.0 <= u < length):
            return None
        if b == 1:
            return RIM
        return colour_core if (noise(x, y + seed) % 3) else WHITE
    cv.paint(fn)


def sparks(cv, r, count, seed, colour=PALE):
    """Specks on a circle of radius r, `count` per quarter."""
    n = count if cv.quarter else count * 4
    span = 1.0 if cv.quarter else 4.0
    for i in range(n):
        t = (i + 0.5 + ((noise(i, seed) % 60) - 30) / 100.0) * span / n
        ang = t * math.pi / 2 - math.pi
        x = cv.centre + r * math.cos(ang) - 0.5
        y = cv.centre + r * math.sin(ang) - 0.5
        xi, yi = int(round(x)), int(round(y))
        if 0 <= xi < 32 and 0 <= yi < 32:
            cv.px[yi][xi] = colour
            if colour == WHITE:
                for ddx, ddy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    if 0 <= xi + ddx < 32 and 0 <= yi + ddy < 32 and cv.px[yi + ddy][xi + ddx] == CLEAR:
                        cv.px[yi + ddy][xi + ddx] = CYAN


def fuzz(cv, r, seed):
    def fn(d, t, x, y):
        k = int(t * 24) if cv.quarter else int(t * 12)
        j = ((noise(k, seed) % 5) - 2) * 0.6
        b = band(d, r + j)
        if b is None:
            return None
        if b == 1:
            return PALE if noise(x, y + seed) % 4 == 0 else RIM
        if b == 0:
            return WHITE if noise(x + 7, y + seed) % 3 else PALE
        return PALE if (x + y + seed) % 2 == 0 else CYAN
    cv.paint(fn)
    # crackles: short strokes outward from the ring
    n = 3 if cv.quarter else 6
    span = 1.0 if cv.quarter else 4.0
    for i in range(n):
        t = ((noise(i, seed + 3) % 1000) / 1000.0) * span
        ang = t * math.pi / 2 - math.pi
        for s in (1.5, 2.5):
            x = int(round(cv.centre + (r + s) * math.cos(ang) - 0.5))
            y = int(round(cv.centre + (r + s) * math.sin(ang) - 0.5))
            if 0 <= x < 32 and 0 <= y < 32:
                cv.px[y][x] = WHITE if s < 2 else PALE


def full_frames():
    frames = []
    # up: the shimmer travels round the quarter (and so round the ring)
    for k in range(4):
        cv = Canvas(True)
        ring_up(cv, FULL_R, k / 4.0)
        frames.append(("up", cv))
    # breaking: flash, crack, shards fly out and thin out
    cv = Canvas(True); ring_flash(cv, FULL_R, 2); frames.append(("break flash", cv))
    cv = Canvas(True); shards(cv, FULL_R + 1, 3, 0.26, 11, colour_core=WHITE); frames.append(("break crack", cv))
    cv = Canvas(True); shards(cv, FULL_R + 3, 3, 0.18, 12); frames.append(("break shards", cv))
    cv = Canvas(True); shards(cv, FULL_R + 5, 3, 0.10, 13, colour_core=CYAN); sparks(cv, FULL_R + 2, 2, 5); frames.append(("break fly", cv))
    cv = Canvas(True); sparks(cv, FULL_R + 7, 3, 6, PALE); frames.append(("break specks", cv))
    cv = Canvas(True); sparks(cv, FULL_R + 9, 2, 7, CYAN); frames.append(("break last", cv))
    # growing back: sparks gather, arcs close, a bright ring settles
    cv = Canvas(True); sparks(cv, FULL_R - 7, 2, 8, CYAN); frames.append(("grow sparks", cv))
    cv = Canvas(True); sparks(cv, FULL_R - 3, 3, 9, WHITE); frames.append(("grow gather", cv))
    cv = Canvas(True); shards(cv, FULL_R, 3, 0.24, 14, colour_core=WHITE); frames.append(("grow arcs", cv))
    cv = Canvas(True); ring_flash(cv, FULL_R, 1.5); frames.append(("grow flash", cv))
    cv = Canvas(True); ring_up(cv, FULL_R, 0.5); frames.append(("grow settle", cv))
    # retracting into the player: the ring shrinks fast
    for k, r in enumerate((20.0, 15.0, 10.0)):
        cv = Canvas(True); ring_up(cv, r, 0.5) if k == 0 else ring_flash(cv, r, 1)
        frames.append(("retract", cv))
    cv = Canvas(True); sparks(cv, 6.0, 2, 10, WHITE); frames.append(("retract spark", cv))
    # fuzzing: jittery, whitened, crackling
    for k in range(3):
        cv = Canvas(True); fuzz(cv, FULL_R, 20 + k); frames.append(("fuzz", cv))
    return frames


def mini_frames():
    frames = []
    for k in range(4):
        cv = Canvas(False); ring_up(cv, MINI_R, k / 4.0, glint_top_left=True); frames.append(("mini up", cv))
    cv = Canvas(False); ring_flash(cv, MINI_R, 1.5); frames.append(("mini break flash", cv))
    cv = Canvas(False); shards(cv, MINI_R + 1, 1, 0.5, 31, colour_core=WHITE); frames.append(("mini break crack", cv))
    cv = Canvas(False); shards(cv, MINI_R + 3, 1, 0.3, 32); frames.append(("mini break shards", cv))
    cv = Canvas(False); sparks(cv, MINI_R + 5, 1, 33, PALE); frames.append(("mini break specks", cv))
    cv = Canvas(False); sparks(cv, MINI_R + 7, 1, 34, CYAN); frames.append(("mini break last", cv))
    cv = Canvas(False); sparks(cv, MINI_R - 4, 1, 35, CYAN); frames.append(("mini grow sparks", cv))
    cv = Canvas(False); shards(cv, MINI_R, 1, 0.55, 36, colour_core=WHITE); frames.append(("mini grow arcs", cv))
    cv = Canvas(False); ring_flash(cv, MINI_R, 1); frames.append(("mini grow flash", cv))
    cv = Canvas(False); ring_up(cv, MINI_R, 0.5, glint_top_left=True); frames.append(("mini grow settle", cv))
    for k in range(3):
        cv = Canvas(False); fuzz(cv, MINI_R, 40 + k); frames.append(("mini fuzz", cv))
    return frames


def main():
    frames = full_frames() + mini_frames()
    write_graphic("shield", 20, "32x32", "talk_arrow", [(label.replace(" ", "_"), cv) for label, cv in frames],
                  "The player's shield: a quarter of the full-size ring (drawn four times\n"
                  "round the player) and the whole mini ring; written by tools/gfx/author_shield.py.")
    print(f"{SPRITES / 'shield.gfx'}: {len(frames)} frames")


if __name__ == "__main__":
    run(main)
