#!/usr/bin/env python3
"""Draws the tentacle core (graphics 343 and 344, 64 x 64, 39 pictures each,
palette 83): a floating bulb of crimson membrane with one great acid-green
eye, hung with magenta tentacles. Graphic 343 is the body (the bulb, the eye
and the two front tentacles), graphic 344 the back drawn under it one frame
behind and lower down (the mantle and the three rear tentacles); both show the
same picture number, so each picture is drawn once as a whole creature and
split in two. Unflipped it faces left.

Pictures: 0-5 hovering (the tentacles waving), 6-11 winding up (the bulb
sinking and squashing, the tentacles curling, the eye narrowing), 12-15
charging (stretched, tentacles streaming behind), 16-23 stunned (16-17 the
slam, 18-23 reeling with the eye rolling), 24-28 turning, 29-33 and 34-38 the
two hurt recoils. Palette 83 holds the normal colours (indices 0-14; index 15
is never drawn, since the fights copy only 15); palette 138, shown by the
palette-only graphic 31, holds the flash colours (16) and then the stunned
colours (16) that the fights copy over them. The colours follow the creature
bits of its debris (graphics 345-348).

Run once by hand (/usr/bin/python3 tools/gfx/author_tentacore.py); it
rewrites only its own files, which are the sources from then on. The build
does not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import ANIMS, LIGHT, Grid, replace_block, run, write_graphic, write_palette  # noqa: E402

NORMAL = [
    (".", "#ff00ff"),
    ("K", "#281020"),  # tentacle outline
    ("d", "#5c2048"),  # tentacle shadow
    ("m", "#983478"),  # tentacle
    ("l", "#d060a8"),  # tentacle light
    ("W", "#f8b0e0"),  # wet shine
    ("R", "#400c18"),  # membrane outline
    ("r", "#8c2038"),  # membrane shadow
    ("p", "#d85060"),  # membrane
    ("P", "#f8a0a0"),  # membrane light
    ("e", "#f0e8d0"),  # eye white
    ("i", "#90d838"),  # iris, acid green
    ("I", "#183818"),  # pupil
    ("g", "#f8f070"),  # the glow at the eye's heart
    ("s", "#e89cc0"),  # suckers
]
# The flash: every tone a pale pink-white, the outlines a little darker.
FLASH = ["#ff00ff", "#e0a0c8", "#f8e0f0", "#fff0f8", "#ffffff", "#ffffff", "#e0a0b0", "#f8e0e8", "#fff0f0",
         "#ffffff", "#ffffff", "#ffffff", "#d8b8c8", "#ffffff", "#ffffff", "#ffffff"]
# Stunned: the blood drained from it, cooler and dull, the eye gone grey.
STUNNED = ["#ff00ff", "#201828", "#483858", "#706088", "#9888b0", "#c8c0e0", "#281828", "#584058", "#886880",
           "#b898b0", "#c8c8c0", "#889878", "#303830", "#d8d0a0", "#a890b8", "#9888b0"]

BODY_CX, BODY_CY = 32, 24      # the body centre in the body picture (dy -24)
LOW_CY = 34                    # in the wind-up and charge pictures (dy -34)


class Part:
    """One shaded mass: its pixels, each lit by the direction from the centre
    of the disc or ellipse it came from."""

    def __init__(self, ramp):
        self.ramp = ramp  # outline, shadow, mid, light, shine
        self.px = {}      # (x, y) -> lighting value

    def ellipse(self, cx, cy, rx, ry, lo=-200, hi=200):
        for y in range(math.floor(cy - ry) - 1, math.ceil(cy + ry) + 2):
            for x in range(math.floor(cx - rx) - 1, math.ceil(cx + rx) + 2):
                dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
                if dx * dx + dy * dy <= 1 and lo <= x < hi:
                    v = dx * LIGHT[0] + dy * LIGHT[1]
                    self.px[(x, y)] = max(self.px.get((x, y), -9), v)

    def paint(self, g, shine=None):
        pts = set(self.px)
        for (x, y), v in self.px.items():
            edge = any((x + a, y + b) not in pts for a, b in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            c = self.ramp[0] if edge else self.ramp[3] if v > 0.45 else self.ramp[1] if v < -0.3 else self.ramp[2]
            g.put(x, y, c)
        if shine:
            for x, y in shine:
                if (x, y) in pts:
                    g.put(x, y, self.ramp[4])


TENTACLE = ("K", "d", "m", "l", "W")
MEMBRANE = ("R", "r", "p", "P", "P")


def tentacle(g, base, angle, length, r0, r1, wave, phase, suckers=True):
    """A tentacle from its base along a bending curve: its angle sways by the
    wave, more towards the tip; tapering from r0 to r1."""
    part = Part(TENTACLE)
    x, y = base
    steps = int(length / 1.5)
    spots = []
    for k in range(steps + 1):
        t = k / steps
        a = angle + wave * t * math.sin(phase + t * 4.2)
        r = r0 + (r1 - r0) * t
        part.ellipse(x, y, r, r)
        if suckers and k % 4 == 2 and r > 1.6:
            spots.append((round(x + math.cos(a + math.pi / 2) * (r - 1) - 0.5),
                          round(y + math.sin(a + math.pi / 2) * (r - 1) - 0.5)))
        x += math.cos(a) * 1.5
        y += math.sin(a) * 1.5
    part.paint(g)
    for sx, sy in spots:
        if g.get(sx, sy) in ("d", "m"):
            g.put(sx, sy, "s")


def bulb(g, cx, cy, rx, ry):
    part = Part(MEMBRANE)
    part.ellipse(cx, cy, rx, ry)
    part.paint(g)
    # Veins across the membrane, and the wet shine at the top left.
    for k in range(3):
        a = -2.4 + k * 0.55
        for s in range(int(rx * 0.55), int(rx * 0.9)):
            vx, vy = cx + math.cos(a) * s * 1.0, cy + math.sin(a) * s * ry / rx
            if g.get(int(vx), int(vy)) in ("p", "P"):
                g.put(vx, vy, "r")
    g.put(cx - rx * 0.45, cy - ry * 0.6, "e")
    g.put(cx - rx * 0.45 + 1, cy - ry * 0.6, "P")


def eye(g, cx, cy, r, look, mood):
    """The eye: white, an acid-green iris with a dark slit and a glowing heart.
    mood: open, wide, squint, shut, dizzy."""
    if mood == "shut":
        for x in range(int(cx - r), int(cx + r) + 1):
            dy = round(math.sqrt(max(0.0, 1 - ((x + 0.5 - cx) / r) ** 2)) * 1.5)
            g.put(x, cy + dy, "R")
            g.put(x, cy + dy - 1, "r")
        g.put(cx - r - 1, cy - 1, "R")
        g.put(cx + r, cy - 1, "R")
        return
    ry = {"open": r * 0.85, "wide": r, "squint": r * 0.45, "dizzy": r * 0.8}[mood]
    white = Part(("R", "e", "e", "e", "e"))
    white.ellipse(cx, cy, r, ry)
    white.paint(g)
    ix = cx + look
    if mood == "dizzy":
        # A rolling iris: a ring with the pupil wandering round it.
        for k in range(10):
            a = look + k * 0.6
            g.put(cx + math.cos(a) * (r * 0.45), cy + math.sin(a) * (ry * 0.45), "i")
        g.put(cx + math.cos(look) * 2, cy + math.sin(look) * 1.5, "I")
        return
    iris_r = r * (0.55 if mood != "wide" else 0.42)
    for y in range(int(cy - ry), int(cy + ry) + 1):
        for x in range(int(ix - iris_r) - 1, int(ix + iris_r) + 2):
            if (x + 0.5 - ix) ** 2 + (y + 0.5 - cy) ** 2 <= iris_r ** 2 and g.get(x, y) == "e":
                g.put(x, y, "i")
    for y in range(int(cy - ry) + 1, int(cy + ry)):
        if g.get(int(ix), y) == "i":
            g.put(ix, y, "I")
    g.put(ix - 1, cy - 1, "g")
    if mood == "squint":
        # A heavy brow over the narrowed eye, slanting down to the front.
        for x in range(int(cx - r) - 1, int(cx + r) + 2):
            y = cy - ry - 1 + (x - cx) * 0.25
            g.put(x, y, "R")
            g.put(x, y - 1, "r")


def creature(p):
    """Both pictures of one pose: (body, back)."""
    body, back = Grid(64, 64), Grid(64, 64)
    cx, cy = BODY_CX + p.get("dx", 0), p.get("cy", BODY_CY)
    rx, ry = p.get("rx", 15) + 3, p.get("ry", 13) + 2
    ph = p.get("phase", 0.0)
    hx, hy = p.get("hx", 7), 9
    style = p.get("style", "hang")
    # The back: the mantle behind the bulb, and the rear tentacles. Its
    # picture is drawn (hx, 9) lower and behind, so the body centre lies there.
    bx, by = cx - hx, cy - hy
    mantle = Part(TENTACLE)
    mantle.ellipse(bx + 4, by + 2, rx * 0.85, ry * 0.8)
    mantle.paint(back)
    for k in range(3):
        base = (bx + 2 + k * 4, by + ry * 0.55)
        if style == "trail":
            tentacle(back, (bx + 6, by - 5 + k * 6), 0.05 * (k - 1), 46 - k * 6, 4.0, 1.3, 0.5, ph + k * 1.3)
        elif style == "limp":
            tentacle(back, base, 1.45 - k * 0.1, 22 - k * 2, 3.8, 1.3, 0.3, ph + k)
        elif style == "curl":
            tentacle(back, base, 0.6 - k * 0.25, 20, 3.8, 1.4, 1.6 + p.get("curl", 0), ph + k * 0.8)
        else:
            tentacle(back, base, 1.05 - k * 0.35, 27 - k * 3, 3.8, 1.3, 0.7, ph + k * 1.4)
    # The body: the front tentacles, then the bulb and the eye over them.
    for k in range(2):
        base = (cx - 9 + k * 10, cy + ry * 0.6)
        if style == "trail":
            tentacle(body, (cx + 6 - k * 6, cy + ry * 0.5), 0.35 - k * 0.25, 24, 3.6, 1.3, 0.5, ph + k * 2)
        elif style == "limp":
            tentacle(body, base, 1.65 - k * 0.2, 22 - k * 3, 3.6, 1.3, 0.25, ph + k)
        elif style == "curl":
            tentacle(body, base, 2.3 - k * 0.4, 18, 3.6, 1.4, -1.8 - p.get("curl", 0), ph + k)
        else:
            tentacle(body, base, 1.9 - k * 0.45, 27 - k * 4, 3.6, 1.3, 0.8, ph + k * 2.1)
    bulb(body, cx, cy, rx, ry)
    ex = cx + p.get("eyex", -5) * 1.3
    eye(body, ex, cy + p.get("eyey", -1), p.get("eyer", 6.5) + 1.5, p.get("look", -1.5), p.get("mood", "open"))
    return body, back


def poses():
    out = []
    # 0-5 hovering: the bulb bobs, the tentacles wave.
    for k in range(6):
        t = 2 * math.pi * k / 6
        out.append(("hover %d" % k, dict(cy=BODY_CY + round(math.sin(t)), phase=t, look=-1.5 + 0.5 * math.sin(t))))
    # 6-11 winding up: it sinks and squashes, the tentacles curl, the eye narrows.
    for k in range(6):
        s = k / 5
        out.append(("wind-up %d" % k, dict(cy=LOW_CY + round(2 * s), rx=15 + round(3 * s), ry=13 - round(3 * s),
                                          style="curl", curl=s, phase=k * 0.5,
                                          mood="open" if k < 2 else "squint", look=-2.0)))
    # 12-15 charging: stretched forward, the tentacles streaming behind.
    for k in range(4):
        out.append(("charge %d" % k, dict(cy=LOW_CY, rx=18, ry=10, dx=-2, style="trail", hx=33, phase=k * math.pi / 2,
                                         mood="squint", look=-2.5, eyex=-8)))
    # 16-17 the slam: flattened against the wall, eye shut.
    out.append(("slam 0", dict(rx=12, ry=14, dx=-3, mood="shut", style="limp", eyex=-4)))
    out.append(("slam 1", dict(rx=17, ry=11, cy=BODY_CY + 2, mood="shut", style="limp", eyex=-4)))
    # 18-23 reeling: it sags and rocks, the eye rolling.
    for k in range(6):
        t = 2 * math.pi * k / 6
        out.append(("reeling %d" % k, dict(cy=BODY_CY + 3 + round(math.sin(t)), dx=round(1.5 * math.sin(t)), ry=12,
                                          style="limp", phase=t, mood="dizzy", look=t, eyey=0)))
    # 24-28 turning: the bulb narrows as it swings round, the eye coming to the front.
    for k, (rx, ex) in enumerate(((11, 5), (10, 2), (12, -1), (14, -3), (15, -5))):
        out.append(("turn %d" % k, dict(rx=rx, eyex=ex, eyer=5.5 if k < 3 else 6.5, phase=k * 0.4, look=-1)))
    # 29-38 the two recoils: thrown back with the eye shut, or wide with shock.
    for name, mood in (("hurt a", "shut"), ("hurt b", "wide")):
        for k, (dx, squash) in enumerate(((4, 3), (3, 2), (2, 1), (1, 0), (0, 0))):
            out.append(("%s %d" % (name, k), dict(dx=dx, rx=15 + squash, ry=13 - squash, mood=mood if k < 4 else "open",
                                                 phase=k * 0.6, look=0.5, style="hang")))
    return out


ANIM_LINES = [
    "anim 537 loop 0:7 1:7 2:7 3:7 4:7 5:7",
    "anim 538 once 6:5 7:5 8:5 9:5 10:9 11:30",
    "anim 539 loop 12:2 13:2 14:2 15:2",
    # The slam, then reeling for as long as any stun lasts (it holds the last).
    "anim 540 once 16:3 17:5 " + " ".join("%d:5" % (18 + k % 6) for k in range(60)),
    "anim 541 once 24:2 25:2 26:2 27:2 28:3",
    "anim 542 once 29:2 30:3 31:3 32:4 33:6",
    "anim 543 once 34:2 35:3 36:3 37:4 38:6",
]


def main():
    write_palette("tentacore", 83, "palTentacore",
                  "The tentacle core (tools/gfx/author_tentacore.py): tentacle flesh in magenta, the bulb's\n"
                  "membrane in crimson, the eye acid green (0-14; 15 is never drawn).",
                  NORMAL + [("x", STUNNED[15])])
    # Never drawn with: their legend is only unique.
    spare = "0123456789ABCDEFGHJLMNOQSTUVXYZa"
    write_palette("tentacore_moods", 138, "palTentacoreMoods",
                  "The tentacle core's other colours (tools/gfx/author_tentacore.py): the flash of a hit\n"
                  "(0-15), then the stunned colours, the blood drained from it (16-31).",
                  [(spare[k], rgb) for k, rgb in enumerate(FLASH + STUNNED)])
    pictures = [(label, creature(p)) for label, p in poses()]
    assert len(pictures) == 39
    comment = ("The tentacle core's {} (tools/gfx/author_tentacore.py): hovering 0-5, winding up 6-11,\n"
               "charging 12-15, stunned 16-23, turning 24-28, hurt 29-33 and 34-38.")
    write_graphic("tentacore_body", 343, "64x64", "tentacore", [(label, b) for label, (b, _) in pictures],
                  comment.format("body: the bulb, the eye and the front tentacles"))
    write_graphic("tentacore_back", 344, "64x64", "tentacore", [(label, k) for label, (_, k) in pictures],
                  comment.format("back: the mantle and the rear tentacles, drawn under the body"))
    replace_block(ANIMS, "# The tentacle core (tools/gfx/author_tentacore.py)", ANIM_LINES)


if __name__ == "__main__":
    run(main)
