#!/usr/bin/env python3
"""Draws the rhythm game's cast into text pixel grids under content/gfx/sprites:

- the woofer on stage, in the player's palette places (palette 0), facing
  left toward the notes: the body with the head (graphic 15: idle, the
  low bark's wind-up and bark, the high bark's wind-up and bark), the legs
  (16, a slow foot tap), the tail (11, a wag), the two barks' lower bodies
  (12 standing tall, 13 crouched), the bark bubble (14: the low bark's, the
  high bark's), the good burst (17: notes and sparkles flying from the
  mouth) and the bad burst (18: a sour puff); the pedestal (679, a round
  drum-box of its own palette 136);
- the hanging microphone (palette 201): its capsule (677), the cradle's
  two arms (675 left, 678 right), the clamp (676) and a link of its cable
  (674);
- the choir (668, 64 x 32, in the toots' palette 199): the teal bird
  (idle 0-5, singing 6-7), the rose bird (8-15, drawn facing right: the
  game mirrors it) and the blue bird (16-23);
- the mushrooms (669, 32 x 32, palette 199): the tip of a cap (0) and three
  mushrooms that rise, toot through a brass horn and squash back: blue
  1-5, rose 6-10, teal 11-15.

Run once by hand (/usr/bin/python3 tools/gfx/author_rhythm_stage.py); it
rewrites only its own files, which are the sources from then on."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, run, write_graphic, write_palette  # noqa: E402

# The player's palette places (palette 0): o outline, S fur lit, s fur,
# z fur shade, B jacket lit, n slate, h ear, Y scarf, y scarf shade, M metal
# lit, m metal, d jacket shade, b jacket, H ear shade, W white.


# ---- the woofer

def head(g, cx, cy, mouth=0.0, tilt=0):
    """The head facing left: skull, snout, floppy ear, eye, nose; `mouth`
    opens the jaw (0 shut .. 1 wide)."""
    g.ellipse(cx, cy, 11, 10, "s")
    g.ellipse(cx - 2, cy - 2, 8, 7, "S")
    # snout
    jaw = int(round(mouth * 6))
    g.ellipse(cx - 11, cy + 3 - tilt, 7, 4, "s")
    g.ellipse(cx - 12, cy + 2 - tilt, 5, 3, "S")
    if jaw:
        g.poly([(cx - 18, cy + 5 - tilt), (cx - 6, cy + 5 - tilt), (cx - 8, cy + 6 + jaw - tilt),
                (cx - 16, cy + 6 + jaw - tilt)], "H")
        g.ellipse(cx - 12, cy + 8 + jaw - tilt, 5, 2, "s")
        g.hline(cx - 15, cx - 10, cy + 6 + jaw // 2 - tilt, "z")  # tongue shade
    else:
        g.hline(cx - 16, cx - 7, cy + 6 - tilt, "z")
    g.disc(cx - 18, cy + 1 - tilt, 2.2, "o")  # nose
    g.put(cx - 19, cy - tilt, "W")
    # eye
    g.rect(cx - 6, cy - 3, 2, 3, "o")
    g.put(cx - 6, cy - 3, "W")
    g.hline(cx - 8, cx - 4, cy - 6, "z")  # brow
    # ear, hanging at the back
    g.poly([(cx + 1, cy - 9), (cx + 9, cy - 8), (cx + 11, cy + 6), (cx + 6, cy + 11), (cx + 2, cy + 3)], "h")
    g.poly([(cx + 6, cy - 6), (cx + 10, cy + 5), (cx + 6, cy + 9)], "H")


def torso(g, cx, top, bottom, lean=0):
    """The jacket with its collar of scarf and a sleeve down the front."""
    g.round_rect(cx - 11 + lean, top + 4, 22, bottom - top - 4, 5, "b")
    g.rect(cx + 3 + lean, top + 6, 7, bottom - top - 8, "d")
    g.rect(cx - 9 + lean, top + 6, 3, bottom - top - 12, "B")
    # zip and pocket
    g.vline(cx - 1 + lean, top + 8, bottom - 2, "n")
    g.hline(cx - 8 + lean, cx - 4 + lean, bottom - 8, "d")
    # scarf, its end fluttering behind
    g.round_rect(cx - 11 + lean, top, 22, 6, 2, "Y")
    g.hline(cx - 9 + lean, cx + 9 + lean, top + 4, "y")
    g.poly([(cx + 8 + lean, top + 2), (cx + 18 + lean, top + 5), (cx + 16 + lean, top + 10), (cx + 8 + lean, top + 6)],
           "Y")
    # the front arm with its paw
    g.round_rect(cx - 14 + lean, top + 8, 6, 14, 2, "b")
    g.ellipse(cx - 12 + lean, top + 23, 3, 2, "S")


def woofer_body(kind):
    """0 idle, 1 low-bark wind-up, 2 low bark, 3 high-bark wind-up, 4 high bark."""
    g = Grid(64, 64)
    if kind == 0:
        torso(g, 30, 30, 62)
        head(g, 30, 20)
    elif kind in (1, 2):
        # Crouched forward, drawn 8 left and 15 lower by the game.
        lean = -3 if kind == 1 else -5
        torso(g, 32, 30, 62, lean)
        head(g, 30 + lean, 22, mouth=0.3 if kind == 1 else 1.0, tilt=-1 if kind == 2 else 0)
    else:
        # Stretched tall, drawn 4 higher by the game.
        torso(g, 30, 28, 63)
        head(g, 29, 17 if kind == 3 else 15, mouth=0.3 if kind == 3 else 1.0, tilt=2 if kind == 4 else 0)
    g.outline("o")
    return g


def legs(k):
    """Trousers and boots; frame 1 half-lifts the front foot, 2 taps it."""
    g = Grid(32, 32)
    lift = [0, 1, 2][k]
    g.rect(6, 0, 7, 14 - lift, "n")
    g.rect(16, 0, 7, 14, "n")
    g.round_rect(2, 13 - lift, 11, 5, 2, "m")
    g.round_rect(15, 13, 11, 5, 2, "m")
    g.hline(3, 11, 13 - lift, "M")
    g.hline(16, 24, 13, "M")
    g.outline("o")
    return g


def tail(k):
    """The tail from the jacket's back, sweeping up and over: frames 0-4."""
    g = Grid(32, 32)
    ang = math.radians([-20, 0, 20, 40, 60][k])
    pts = []
    for i in range(12):
        t = i / 11
        r = 2 + t * 18
        a = ang + t * 1.2
        pts.append((4 + math.cos(a) * r, 22 - math.sin(a) * r - t * 4))
    for i, (x, y) in enumerate(pts):
        g.disc(x, y, 2.6 - i * 0.12, "s")
        if i > 8:
            g.disc(x, y, 1.8, "S")
    g.outline("o")
    return g


def bark_a_lower():
    """Standing tall on tiptoe: long legs under the stretched body."""
    g = Grid(64, 32)
    g.rect(22, 0, 7, 20, "n")
    g.rect(32, 0, 7, 20, "n")
    g.round_rect(18, 19, 12, 5, 2, "m")
    g.round_rect(31, 19, 12, 5, 2, "m")
    g.hline(19, 28, 19, "M")
    g.hline(32, 41, 19, "M")
    g.outline("o")
    return g


def bark_b_lower():
    """Crouched: bent knees and boots flat."""
    g = Grid(32, 16)
    g.poly([(6, 0), (14, 0), (12, 8), (4, 8)], "n")
    g.poly([(16, 0), (24, 0), (26, 8), (18, 8)], "n")
    g.round_rect(1, 8, 12, 5, 2, "m")
    g.round_rect(17, 8, 12, 5, 2, "m")
    g.outline("o")
    return g


def bubble(k):
    """The bark bubble: a round puff with a bolt (frame 0, the high bark's)
    or a jagged star (frame 1, the low bark's)."""
    g = Grid(16, 16)
    if k == 0:
        g.disc(8, 8, 6, "W")
        g.poly([(9, 3), (6, 9), (8, 9), (7, 13), (11, 7), (9, 7)], "Y")
    else:
        pts = []
        for i in range(14):
            r = 7.4 if i % 2 == 0 else 4.6
            a = i * math.pi / 7
            pts.append((8 + math.cos(a) * r, 8 + math.sin(a) * r))
        g.poly(pts, "W")
        g.disc(8, 8, 2.5, "Y")
    g.outline("o")
    return g


def good_burst(k):
    """Notes and sparkles thrown to the left from the mouth, 64 x 32."""
    g = Grid(64, 32)
    for i, (dx, dy, kind) in enumerate([(0, 0, "note"), (-6, -8, "spark"), (-2, 8, "spark"), (-10, 3, "note")]):
        x = 56 - k * 7 + dx - i * 3
        y = 14 + dy - int(math.sin(k * 0.7 + i) * 3)
        if k >= 6 and i % 2:
            continue
        if kind == "note":
            g.disc(x, y + 4, 2.5, "Y")
            g.vline(x + 2, y - 4, y + 3, "Y")
            g.hline(x + 2, x + 5, y - 4, "Y")
        else:
            size = 3 if k < 4 else 2
            g.hline(x - size, x + size, y, "W")
            g.vline(x, y - size, y + size, "W")
    g.outline("o")
    return g


def bad_burst(k):
    """A sour grey puff with a bent note, fading, 32 x 32."""
    g = Grid(32, 32)
    r = 5 + k * 1.4
    if k < 6:
        for i in range(5):
            a = i * 2 * math.pi / 5 + k * 0.3
            g.disc(16 + math.cos(a) * r * 0.6, 16 + math.sin(a) * r * 0.6, r * 0.55, "m" if k < 4 else "n")
        if k < 4:
            g.disc(14, 17, 2.2, "o")
            g.line(16, 17, 19, 10, "o")
            g.line(19, 10, 22, 12, "o")
    g.outline("o")
    return g


# ---- the pedestal (palette 136)

PEDESTAL_PALETTE = [
    (".", "#ff00ff"),
    ("K", "#2a1c30"),  # outline
    ("r", "#8c3c48"),  # drum, shade
    ("R", "#c8606a"),  # drum
    ("G", "#e8c870"),  # brass rim
]


def pedestal():
    g = Grid(64, 32)
    g.rect(4, 8, 56, 18, "r")
    g.rect(4, 8, 40, 18, "R")
    g.ellipse(32, 8, 28, 5, "G")
    g.ellipse(32, 8, 25, 3, "R")
    g.ellipse(32, 26, 28, 4, "r")
    g.hline(4, 59, 22, "G")
    for x in range(8, 60, 10):
        g.line(x, 11, x + 5, 21, "G")
    g.outline("K")
    return g


# ---- the microphone (palette 201)

MIC_PALETTE = [
    (".", "#ff00ff"),
    ("K", "#1c1a28"),  # outline
    ("d", "#3c3e52"),  # metal, shade
    ("m", "#6c7088"),  # metal
    ("l", "#a8aec4"),  # metal, lit
    ("g", "#50546a"),  # grille, deep
    ("G", "#9098b0"),  # grille
    ("W", "#eef0f6"),  # glint
    ("r", "#c84848"),  # the on-air light
    ("c", "#2e2c3a"),  # cable
    ("C", "#4a4858"),  # cable, lit
]


def mic_capsule():
    g = Grid(64, 64)
    # handle running down-left from the capsule
    g.poly([(38, 34), (46, 40), (16, 62), (8, 56)], "m")
    g.poly([(38, 34), (42, 37), (12, 59), (8, 56)], "l")
    g.rect(20, 46, 6, 4, "d")
    g.put(22, 47, "r")
    g.put(23, 47, "r")
    # the round grille head
    g.disc(42, 20, 17, "d")
    g.disc(42, 20, 15, "g")
    for y in range(4, 37):
        for x in range(26, 59):
            if (x + y) % 3 == 0 and (x - 42) ** 2 + (y - 20) ** 2 < 14 ** 2:
                g.put(x, y, "G")
    g.ellipse(36, 12, 4, 3, "W")
    g.ring(42, 20, 15, 17, "m")
    g.outline("K")
    return g


def mic_arm(right):
    g = Grid(16, 32)
    g.rect(6, 0, 4, 30, "m")
    g.rect(6, 0, 1, 30, "l")
    g.disc(8, 28, 3, "d")
    g.disc(8, 3, 3, "d")
    g.put(7, 2, "l")
    if right:
        g = g.flipped()
    g.outline("K")
    return g


def mic_mount():
    g = Grid(32, 16)
    g.round_rect(1, 6, 30, 6, 2, "m")
    g.hline(2, 29, 6, "l")
    g.disc(12, 5, 4, "d")
    g.disc(12, 5, 2, "c")
    g.outline("K")
    return g


def mic_cable():
    g = Grid(8, 8)
    g.rect(3, 0, 2, 8, "c")
    g.put(3, 2, "C")
    g.put(3, 6, "C")
    return g


# ---- birds and mushrooms (the toots' palette 199: K outline, k deep, b B Y brass,
# W white, 1 2 3 blue, 4 5 6 teal, 7 8 9 rose)

def bird(coat, k, singing=False):
    """A round songbird facing left on its perch line (row 30): a fluffy
    body, a crest, a brass beak, a wing; idle frames breathe and blink,
    singing frames open the beak with a note rising."""
    s, m, lit = coat
    g = Grid(64, 32)
    breathe = [0, 0.4, 0.8, 1.0, 0.6, 0.2][k % 6] if not singing else 1.2
    cx, cy = 20, 20 - (1 if singing else 0)
    rx, ry = 10 + breathe * 0.5, 8.5 + breathe * 0.4
    g.ellipse(cx, cy, rx, ry, m)
    g.ellipse(cx - 2, cy - 2, rx - 3, ry - 3, lit)
    g.ellipse(cx + 3, cy + 3, rx - 4, ry - 5, s)
    # crest
    g.poly([(cx + 1, cy - ry + 1), (cx + 5, cy - ry - 5), (cx + 4, cy - ry + 2)], m)
    g.poly([(cx - 2, cy - ry + 1), (cx, cy - ry - 4), (cx + 1, cy - ry + 1)], s)
    # wing and tail
    g.poly([(cx + 2, cy), (cx + 13, cy + 2), (cx + 6, cy + 6)], s)
    g.poly([(cx + 9, cy + 3), (cx + 17, cy - 1), (cx + 15, cy + 5)], m)
    # beak
    if singing:
        g.poly([(cx - 9, cy - 3), (cx - 16, cy - 5 - k), (cx - 9, cy - 1)], "Y")
        g.poly([(cx - 9, cy), (cx - 15, cy + 3 + k), (cx - 9, cy + 2)], "B")
    else:
        g.poly([(cx - 9, cy - 2), (cx - 14, cy), (cx - 9, cy + 2)], "Y")
        g.put(cx - 10, cy + 1, "b")
    # eye (a blink on the fourth idle frame)
    if not singing and k % 6 == 3:
        g.hline(cx - 6, cx - 4, cy - 3, "K")
    else:
        g.rect(cx - 6, cy - 4, 2, 2, "K")
        g.put(cx - 6, cy - 4, "W")
    # feet on the perch
    g.vline(cx - 2, cy + int(ry), 29, "b")
    g.vline(cx + 3, cy + int(ry), 29, "b")
    g.hline(cx - 4, cx - 1, 29, "b")
    g.hline(cx + 1, cx + 4, 29, "b")
    g.outline("K")
    if singing:
        # a note rising from the beak
        nx, ny = 6 - k * 3, 6 - k * 2
        g.disc(nx + 38, ny + 10, 2.2, "W")
        g.vline(nx + 40, ny + 3, ny + 10, "W")
        g.hline(nx + 40, nx + 43, ny + 3, "W")
    return g


BLUE, TEAL, ROSE = ("1", "2", "3"), ("4", "5", "6"), ("7", "8", "9")


def birds():
    frames = []
    frames += [("teal idle", bird(TEAL, k)) for k in range(6)]
    frames += [("teal sing", bird(TEAL, k, True)) for k in range(2)]
    frames += [("rose idle", bird(ROSE, k).flipped()) for k in range(6)]
    frames += [("rose sing", bird(ROSE, k, True).flipped()) for k in range(2)]
    frames += [("blue idle", bird(BLUE, k)) for k in range(6)]
    frames += [("blue sing", bird(BLUE, k, True)) for k in range(2)]
    return frames


def mushroom(coat, height, toot=False, squash=False):
    """A mushroom risen `height` pixels from the bottom edge: a spotted cap
    on a pale stem, with a brass horn for a mouth that blows when tooting."""
    s, m, lit = coat
    g = Grid(32, 32)
    base = 32
    top = base - height
    cap_w = 12 if not squash else 14
    cap_h = 7 if not squash else 5
    stem_top = top + cap_h
    if base - stem_top > 0:
        g.round_rect(11, stem_top, 10, base - stem_top, 2, "W")
        g.vline(18, stem_top, base - 1, "k")
    g.ellipse(16, top + cap_h - 1, cap_w, cap_h, m)
    g.ellipse(14, top + cap_h - 3, cap_w - 4, cap_h - 3, lit)
    g.hline(6, 26, top + cap_h + 1, s)
    for sx, sy in ((10, 2), (17, 1), (22, 3)):
        g.disc(sx, top + sy + 1, 1.4, "W")
    if height >= 18:
        # the horn: a brass bell on the stem
        flare = 3 if toot else 2
        g.rect(12, stem_top + 4, 4, 2, "B")
        g.poly([(12, stem_top + 2), (7 - flare, stem_top + 1 - flare), (7 - flare, stem_top + 7 + flare),
                (12, stem_top + 6)], "Y" if toot else "B")
        g.rect(14, stem_top + 3, 1, 1, "K")  # an eye
        g.rect(18, stem_top + 3, 1, 1, "K")
    g.outline("K")
    return g


def mushrooms():
    frames = [("cap tip", mushroom(ROSE, 3))]
    for name, coat in (("blue", BLUE), ("rose", ROSE), ("teal", TEAL)):
        frames += [(f"{name} rise", mushroom(coat, h)) for h in (8, 14, 20)]
        frames.append((f"{name} toot", mushroom(coat, 24, toot=True)))
        frames.append((f"{name} squash", mushroom(coat, 22, squash=True)))
    return frames


def main():
    note = "Drawn by tools/gfx/author_rhythm_stage.py."
    write_graphic("rhythm_woofer_body", 15, "64x64", "player", [(n, woofer_body(k)) for k, n in enumerate(
        ["idle", "low bark wind-up", "low bark", "high bark wind-up", "high bark"])],
        "The woofer on stage facing left, in the player's palette places: idle, the low bark's\n"
        "wind-up and bark, the high bark's wind-up and bark. " + note)
    write_graphic("rhythm_woofer_legs", 16, "32x32", "player", [("tap", legs(k)) for k in range(3)],
                  "The woofer's legs, a slow foot tap. " + note)
    write_graphic("rhythm_woofer_tail", 11, "32x32", "player", [("wag", tail(k)) for k in range(5)],
                  "The woofer's tail wagging. " + note)
    write_graphic("rhythm_woofer_bark_a", 12, "64x32", "player", [("tall", bark_a_lower())],
                  "The woofer's legs stretched tall under the high bark. " + note)
    write_graphic("rhythm_woofer_bark_b", 13, "32x16", "player", [("crouched", bark_b_lower())],
                  "The woofer's legs crouched under the low bark. " + note)
    write_graphic("rhythm_bark_bubble", 14, "16x16", "player", [("high bark", bubble(0)), ("low bark", bubble(1))],
                  "The bark bubbles. " + note)
    write_graphic("rhythm_burst_good", 17, "64x32", "player", [("good", good_burst(k)) for k in range(7)],
                  "Notes and sparkles flying from a good bark. " + note)
    write_graphic("rhythm_burst_bad", 18, "32x32", "player", [("bad", bad_burst(k)) for k in range(7)],
                  "A sour puff after a wrong bark. " + note)
    write_palette("rhythm_pedestal", 136, "palRhythmPedestal", "The woofer's drum pedestal. " + note,
                  PEDESTAL_PALETTE)
    write_graphic("rhythm_pedestal", 679, "64x32", "rhythm_pedestal", [("drum", pedestal())],
                  "The woofer's drum pedestal. " + note)
    write_palette("rhythm_mic", 201, "palRhythmMic", "The hanging microphone: metal, grille, light, cable. " + note,
                  MIC_PALETTE, use="Rhythm characters")
    write_graphic("rhythm_mic_capsule", 677, "64x64", "rhythm_mic", [("capsule", mic_capsule())],
                  "The microphone's capsule and handle. " + note)
    write_graphic("rhythm_mic_left", 675, "16x32", "rhythm_mic", [("arm", mic_arm(False))],
                  "The microphone cradle's left arm. " + note)
    write_graphic("rhythm_mic_right", 678, "16x32", "rhythm_mic", [("arm", mic_arm(True))],
                  "The microphone cradle's right arm. " + note)
    write_graphic("rhythm_mic_mount", 676, "32x16", "rhythm_mic", [("clamp", mic_mount())],
                  "The microphone's clamp where the cable holds it. " + note)
    write_graphic("rhythm_mic_cable", 674, "8x8", "rhythm_mic", [("link", mic_cable())],
                  "A link of the microphone's cable. " + note)
    write_graphic("rhythm_birds", 668, "64x32", "toots", birds(),
                  "The choir: teal bird idle 0-5, singing 6-7; rose bird (mirrored by the game) 8-15;\n"
                  "blue bird 16-23. " + note)
    write_graphic("rhythm_mushrooms", 669, "32x32", "toots", mushrooms(),
                  "The tooting mushrooms: a cap's tip 0; blue 1-5, rose 6-10, teal 11-15 (rise x3, toot,\n"
                  "squash). " + note)


if __name__ == "__main__":
    run(main)
