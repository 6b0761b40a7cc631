#!/usr/bin/env python3
"""Draws the music plain's creatures and speakers into text pixel grids under
content/gfx/sprites:

- the toots (graphics 670 blue, 672 teal, 671 rose; 32 x 32, 50 frames, one
  palette 199 for all three): a plump egg of a creature with a brass horn
  for a nose, one big eye, a curled crest and two stubby feet, facing right
  unflipped. Frames: idle 0-7 (breathing, a blink), walk 8-23 (a waddle),
  jump 24-25, apex 26-28, fall 29-30, land 31-34, rise 35-37 (turning to
  face the viewer), toot 38-40 (horn up, a note), asleep 41-47 (curled up,
  breathing, a small z rising), wake 48-49.
- the speaker wood (graphic 812, 32 x 32, 15 frames, palette 278): a wooden
  cabinet with a brass-rimmed cone and a small tweeter; idle 0-11 (at rest,
  then the cone humming), blast 12-14 (the cone thrown out, the cabinet
  jolting).
- the blast it throws (graphic 813, 64 x 32, 24 frames, palette 278): the
  upper half of rings of sound spreading from the bottom centre and fading;
  the game mirrors it for the lower half. The council fight's charge effect
  shows the same burst.

Run once by hand (/usr/bin/python3 tools/gfx/author_toots.py); it rewrites
only its own files, which are the sources from then on. The build does not
run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, run, write_graphic, write_palette  # noqa: E402
from artkit import ANIMS, AnimLines, ramp, replace_block  # noqa: E402

# ---- palette 199: the toots' three coats share the outline, the brass and the eye

COATS = {"blue": "#5880e0", "teal": "#40b898", "rose": "#e07aa8"}
BLUE, TEAL, ROSE = (ramp(COATS[k]) for k in ("blue", "teal", "rose"))
TOOT_PALETTE = [
    (".", "#ff00ff"),
    ("K", "#2a1c3c"),  # outline, a deep plum
    ("k", "#4a3458"),  # the horn's throat, a shut eye, the feet's shade
    ("b", "#806020"),  # brass shadow
    ("B", "#b08838"),  # brass
    ("Y", "#e8c860"),  # brass lit
    ("W", "#f4f0e4"),  # eye white, notes
    ("1", BLUE[1]), ("2", BLUE[2]), ("3", BLUE[3]),
    ("4", TEAL[1]), ("5", TEAL[2]), ("6", TEAL[3]),
    ("7", ROSE[1]), ("8", ROSE[2]), ("9", ROSE[3]),
]
# Each sheet is drawn in the neutral coat legend (s shadow, m mid, l light)
# and recoloured to its coat's indices.
COAT_LEGEND = {"blue": {"s": "1", "m": "2", "l": "3"},
               "teal": {"s": "4", "m": "5", "l": "6"},
               "rose": {"s": "7", "m": "8", "l": "9"}}

# ---- palette 278: the speaker's wood and cone, the blast's rings

SPEAKER_PALETTE = [
    (".", "#ff00ff"),
    ("K", "#2c1810"),  # outline, dark wood
    ("d", "#5a3420"),  # wood shadow
    ("w", "#8a5630"),  # wood
    ("l", "#c08850"),  # wood lit
    ("c", "#3a2a38"),  # cone, deep
    ("C", "#6a5060"),  # cone
    ("B", "#b08838"),  # brass rim
    ("Y", "#e8c860"),  # brass lit
    ("v", "#b0a0e8"),  # ring, lavender
    ("m", "#a0e8d0"),  # ring, mint
    ("W", "#f8f8f0"),  # ring, white
]


# ---- the toot

class Pose:
    """Where the parts of a toot go in one frame (pixels of the 32 x 32
    frame; the feet stand on row 30)."""

    def __init__(self, **kw):
        self.cx, self.cy = 15.5, 21.5   # body centre
        self.rx, self.ry = 6.2, 7.4     # body radii
        self.eye = "open"               # open, blink, shut, wide, front
        self.horn = 0.0                 # horn angle, radians up from level
        self.feet = (0, 0)              # lift of the back and front foot
        self.step = (0, 0)              # forward shift of the back and front foot
        self.crest = 0                  # crest sway, -1 .. 1
        self.front = False              # seen from the front
        self.lying = False              # curled up asleep
        self.note = None                # (x, y) of a note
        self.z = None                   # (x, y) of a small z
        self.feet_tucked = False
        for k, v in kw.items():
            setattr(self, k, v)


def feet(g, p):
    if p.lying:
        return
    if p.feet_tucked:
        for dx in (-2, 2):
            g.ellipse(p.cx + dx, p.cy + p.ry - 0.5, 1.6, 1.2, "s")
        return
    for i, dx in enumerate((-2.5, 2.5) if not p.front else (-3, 3)):
        x = p.cx + dx + p.step[i]
        y = 29.5 - p.feet[i]
        g.rect(round(x - 1.5), round(y - 2), 3, 2, "s")
        g.hline(round(x - 1.5), round(x + 1.5), round(y - 0.5), "k")


def horn(g, p):
    """The horn from the face forward (or up, or at the viewer)."""
    if p.front:
        # the bell seen end on, below the eyes
        hx, hy = p.cx, p.cy + 1.5
        if p.horn > 0.5:    # raised to the sky
            g.poly([(hx - 1.2, hy), (hx + 1.2, hy), (hx + 1.4, hy - 12), (hx - 1.4, hy - 12)], "B")
            g.vline(round(hx - 1), round(hy - 11), round(hy), "Y")
            g.ellipse(hx, hy - 13.5, 3.6, 1.6, "B")
            g.hline(round(hx - 3), round(hx + 2), round(hy - 14), "Y")
            g.ellipse(hx, hy - 13.2, 1.8, 0.7, "k")
        else:
            g.disc(hx, hy, 3.2, "B")
            g.disc(hx - 0.8, hy - 0.8, 1.6, "Y")
            g.disc(hx + 0.2, hy + 0.2, 1.4, "k")
        return
    a = p.horn
    ox, oy = p.cx + p.rx - 1.5, p.cy + 0.5
    length = 7.0
    ux, uy = math.cos(a), -math.sin(a)
    nx, ny = -uy, ux
    tip = (ox + ux * length, oy + uy * length)
    pts = [(ox + nx * 1.2, oy + ny * 1.2), (tip[0] + nx * 1.0, tip[1] + ny * 1.0),
           (tip[0] - nx * 1.0, tip[1] - ny * 1.0), (ox - nx * 1.2, oy - ny * 1.2)]
    g.poly(pts, "B")
    g.line(round(ox - nx * 0.6), round(oy - ny * 0.6), round(tip[0] - nx * 0.6), round(tip[1] - ny * 0.6), "Y")
    # the bell
    bx, by = tip[0] + ux * 1.2, tip[1] + uy * 1.2
    g.poly([(bx + nx * 3.4, by + ny * 3.4), (bx + ux * 1.4 + nx * 3.4, by + uy * 1.4 + ny * 3.4),
            (bx + ux * 1.4 - nx * 3.4, by + uy * 1.4 - ny * 3.4), (bx - nx * 3.4, by - ny * 3.4),
            (tip[0] - nx, tip[1] - ny), (tip[0] + nx, tip[1] + ny)], "B")
    g.line(round(bx - nx * 3), round(by - ny * 3), round(bx + ux), round(by + uy), "Y")
    g.line(round(bx + ux * 1.4 + nx * 2), round(by + uy * 1.4 + ny * 2),
           round(bx + ux * 1.4 - nx * 2), round(by + uy * 1.4 - ny * 2), "k")
    g.put(round(bx + nx * 3), round(by + ny * 3), "b")


def body(g, p):
    cx, cy, rx, ry = p.cx, p.cy, p.rx, p.ry
    if p.lying:
        rx, ry, cy = rx + 1.5, ry - 2.2, cy + 2.2
    g.ellipse(cx, cy, rx, ry, "m")
    g.ellipse(cx + rx * 0.25, cy + ry * 0.35, rx * 0.75, ry * 0.6, "s")
    g.ellipse(cx + rx * 0.05, cy + ry * 0.1, rx * 0.8, ry * 0.72, "m")
    g.ellipse(cx - rx * 0.35, cy - ry * 0.4, rx * 0.35, ry * 0.3, "l")
    # the crest: a curl on top, swaying
    top = cy - ry
    sway = p.crest
    g.line(round(cx - 0.5), round(top + 0.5), round(cx - 1 + sway), round(top - 2.5), "m")
    g.line(round(cx + 0.5), round(top + 0.5), round(cx + sway), round(top - 2.5), "m")
    g.put(round(cx - 2 + sway * 1.5), round(top - 3.5), "m")
    g.put(round(cx - 1 + sway * 1.5), round(top - 3.5), "l")


def eyes(g, p):
    cx, cy, rx, ry = p.cx, p.cy, p.rx, p.ry
    if p.lying:
        ex, ey = cx + 2.5, cy + 1.5
        g.hline(round(ex - 1), round(ex + 1), round(ey), "k")
        return
    if p.front:
        for dx in (-2.5, 2.5):
            x, y = round(cx + dx - 0.5), round(cy - 3)
            if p.eye in ("blink", "shut"):
                g.hline(x - 1, x + 1, y, "k")
            else:
                g.rect(x - 1, y - 1, 2, 3, "W")
                g.rect(x, y, 1, 2, "K")
        return
    ex, ey = round(cx + rx * 0.35), round(cy - ry * 0.35)
    if p.eye in ("blink", "shut"):
        g.hline(ex - 1, ex + 2, ey, "k")
        return
    h = 4 if p.eye == "wide" else 3
    g.rect(ex - 1, ey - 1, 3, h, "W")
    g.rect(ex + 1, ey, 1, 2 if p.eye != "wide" else 1, "K")
    g.put(ex - 1, ey - 1, "m")  # the lid's corner rounds the eye


def note(g, at):
    x, y = at
    g.disc(x, y, 1.3, "W")
    g.vline(round(x + 1), round(y - 5), round(y), "W")
    g.put(round(x + 2), round(y - 5), "W")
    g.put(round(x + 2), round(y - 4), "W")


def small_z(g, at):
    x, y = at
    g.hline(x, x + 2, y, "W")
    g.put(x + 1, y + 1, "W")
    g.hline(x, x + 2, y + 2, "W")


def toot(p):
    g = Grid(32, 32)
    feet(g, p)
    if not p.front:
        body(g, p)
        horn(g, p)
    else:
        body(g, p)
        horn(g, p)
    eyes(g, p)
    g.outline("K")
    if p.note:
        note(g, p.note)
    if p.z:
        small_z(g, p.z)
    return g


def toot_frames():
    frames = []
    # idle 0-7: a slow breath, a blink at 6
    for i in range(8):
        b = math.sin(i / 8 * 2 * math.pi)
        frames.append(("idle", Pose(ry=7.4 + b * 0.35, cy=21.5 - b * 0.35, horn=0.12 + b * 0.06,
                                    eye="blink" if i == 6 else "open", crest=b * 0.5)))
    # walk 8-23: a waddle, each foot lifted in turn, the body bobbing
    for i in range(16):
        ph = i / 16 * 2 * math.pi
        lift_back = max(0.0, math.sin(ph)) * 2
        lift_front = max(0.0, -math.sin(ph)) * 2
        frames.append(("walk", Pose(cy=21.5 - abs(math.sin(ph)) * 1.0, cx=15.5 + math.cos(ph) * 0.4,
                                    feet=(round(lift_back), round(lift_front)),
                                    step=(round(math.cos(ph) * 1.5), round(-math.cos(ph) * 1.5)),
                                    horn=0.1, crest=-math.cos(ph) * 0.8)))
    # jump 24-25: stretched, feet tucked, the crest streaming
    for i in range(2):
        frames.append(("jump", Pose(ry=8.2, rx=5.6, cy=19.5, feet_tucked=True, horn=0.35, crest=-1 + i)))
    # apex 26-28: rounding out at the top
    for i, (rx, ry) in enumerate(((6.0, 7.8), (6.4, 7.2), (6.6, 7.0))):
        frames.append(("apex", Pose(rx=rx, ry=ry, cy=19.5, feet=(1, 1), horn=0.25 - i * 0.1, eye="wide", crest=0)))
    # fall 29-30: coming down, feet reaching, crest blown up
    for i in range(2):
        frames.append(("fall", Pose(ry=7.9, rx=5.8, cy=20.5, horn=-0.1, eye="wide", crest=1 - i * 0.5)))
    # land 31-34: squashed, then back up
    for rx, ry, cy in ((7.6, 5.8, 23.2), (7.0, 6.5, 22.5), (6.5, 7.1, 21.8), (6.2, 7.4, 21.5)):
        frames.append(("land", Pose(rx=rx, ry=ry, cy=cy, horn=0.05)))
    # rise 35-37: up on its toes, turning to face the viewer
    frames.append(("rise", Pose(ry=7.8, cy=21.0, horn=0.3)))
    frames.append(("rise", Pose(ry=8.0, cy=20.8, cx=15.0, rx=6.4, horn=0.55)))
    frames.append(("rise", Pose(ry=8.2, cy=20.6, front=True)))
    # toot 38-40: the horn to the sky and a note out of it
    frames.append(("toot", Pose(front=True, horn=1.0, ry=8.4, cy=20.6, eye="shut")))
    frames.append(("toot", Pose(front=True, horn=1.0, ry=8.8, rx=6.6, cy=20.4, eye="shut", note=(21, 6))))
    frames.append(("toot", Pose(front=True, horn=1.0, ry=8.4, cy=20.6, eye="open", note=(23, 3))))
    # asleep 41-47: curled on the ground, breathing, a z drifting up
    for i in range(7):
        b = math.sin(i / 7 * 2 * math.pi)
        z = (22 + i // 2, 15 - i) if i >= 3 else None
        frames.append(("asleep", Pose(lying=True, ry=7.4 + b * 0.4, cy=21.5 - b * 0.4, horn=-0.35, z=z)))
    # wake 48-49: half up and blinking, then up with a start
    frames.append(("wake", Pose(ry=6.2, cy=23.0, rx=6.8, horn=-0.15, eye="blink")))
    frames.append(("wake", Pose(ry=7.8, cy=21.0, eye="wide", horn=0.2, crest=1)))
    assert len(frames) == 50
    return frames


# ---- the speaker

def speaker(cone=0.0, jolt=0, blast=False):
    g = Grid(32, 32)
    top = 2 + jolt
    # the cabinet, feet on the bottom row
    g.round_rect(4, top, 24, 30 - top, 2, "w")
    g.vline(5, top + 1, 29, "l")
    g.hline(5, 26, top + 1, "l")
    g.vline(26, top + 2, 29, "d")
    g.hline(6, 26, 29, "d")
    # grain
    for x, y0, y1 in ((9, top + 4, top + 9), (22, top + 14, top + 22), (8, top + 20, 27)):
        g.vline(x, y0, y1, "d")
    g.rect(6, 30, 3, 2, "d")
    g.rect(23, 30, 3, 2, "d")
    # the tweeter
    g.disc(16, top + 6, 2.6, "B")
    g.disc(16, top + 6, 1.4, "c")
    g.put(15, top + 5, "Y")
    # the cone: a brass rim, the paper, the dust cap
    r = 8.0 + cone
    cy = top + 18
    g.disc(16, cy, r + 1.2, "B")
    g.disc(16, cy, r, "c")
    g.disc(16, cy, r - 1.5, "C")
    g.disc(16, cy, 2.6 + cone * 0.8, "c" if not blast else "C")
    g.disc(15.3, cy - 0.7, 1.2 + cone * 0.5, "C" if not blast else "Y")
    for a in (200, 230, 260):
        t = math.radians(a)
        g.put(round(16 + math.cos(t) * (r + 0.6)), round(cy + math.sin(t) * (r + 0.6)), "Y")
    g.outline("K")
    if blast:
        for x in (1, 30):
            g.vline(x, cy - 3, cy + 3, "W")
        g.vline(0 if jolt else 2, cy - 1, cy + 1, "m")
        g.vline(31 if jolt else 29, cy - 1, cy + 1, "m")
    return g


def speaker_frames():
    frames = [("idle rest", speaker())]
    hum = [0.3, 0.6, 0.3, 0.0, -0.3, 0.0, 0.4, 0.2, 0.0, -0.2, 0.0]
    frames += [("idle hum", speaker(cone=c)) for c in hum]
    frames += [("blast", speaker(cone=2.0, jolt=1, blast=True)),
               ("blast", speaker(cone=2.6, jolt=0, blast=True)),
               ("blast", speaker(cone=1.4, jolt=1, blast=True))]
    return frames


def blast_frame(k, n=24):
    """The upper half of the sound burst, k of n: rings growing from the
    bottom centre, the older ones paler and broken."""
    g = Grid(64, 32)
    cx, cy = 31.5, 32.0
    for ring in range(3):
        r = 6 + k * 26.4 / n - ring * 8
        if r < 3 or r > 31:
            continue
        age = r / 31
        colour = "W" if age < 0.45 else ("m" if age < 0.75 else "v")
        width = 2.0 if age < 0.5 else 1.2
        for y in range(32):
            for x in range(64):
                d = math.hypot(x + 0.5 - cx, (y + 0.5 - cy) * 1.25)
                if abs(d - r) <= width / 2:
                    # the old rings break up into dashes
                    ang = math.atan2(cy - y - 0.5, x + 0.5 - cx)
                    if age > 0.6 and int(ang * 9 + k * 12 // n) % 3 == 0:
                        continue
                    g.put(x, y, colour)
    return g


def anims():
    lines = AnimLines()
    lines.add(1004, "loop", [(0, 12), (1, 3), (2, 3), (3, 3), (4, 3), (5, 3), (6, 3), (7, 3), (8, 4), (9, 4),
                             (10, 5), (11, 6)])
    lines.add(1005, "loop", [(12, 1), (13, 1), (14, 1)])
    lines.add(1006, "once", [(k, 0) for k in range(24)])
    lines.add(1007, "loop", [(f, 4) for f in range(0, 8)])
    lines.add(1008, "loop", [(f, 2) for f in range(8, 24)])
    lines.add(1009, "loop", [(24, 3), (25, 3)])
    lines.add(1010, "once", [(26, 3), (27, 3), (28, 3)])
    lines.add(1011, "loop", [(29, 3), (30, 3)])
    lines.add(1012, "once", [(f, 3) for f in range(31, 35)])
    lines.add(1013, "once", [(35, 3), (36, 3), (37, 3)])
    lines.add(1014, "once", [(36, 3), (35, 3)])
    lines.add(1015, "once", [(38, 3), (39, 3), (40, 3)])
    lines.add(1016, "loop", [(f, 5) for f in range(41, 48)])
    lines.add(1017, "once", [(48, 5), (49, 5)])
    lines.add(1018, "once", [(49, 5), (48, 5)])
    return [line for _, line in sorted(lines.lines)]


def main():
    write_palette("toots", 199, "palToot",
                  "The toots' coats (blue, teal, rose: shadow, mid, light), outline, brass and eyes.\n"
                  "Drawn by tools/gfx/author_toots.py.", TOOT_PALETTE)
    write_palette("speakerwood", 278, "palSpeakerWood",
                  "The speaker wood and its blast: wood, cone, brass and the rings of sound.\n"
                  "Drawn by tools/gfx/author_toots.py.", SPEAKER_PALETTE)
    base = toot_frames()
    for coat, gid in (("blue", 670), ("rose", 671), ("teal", 672)):
        legend = COAT_LEGEND[coat]
        frames = [(label, toot(p).recoloured(legend)) for label, p in base]
        write_graphic(f"toot_{coat}", gid, "32x32", "toots", frames,
                      f"The {coat} toot: idle 0-7, walk 8-23, jump 24-25, apex 26-28, fall 29-30, land 31-34,\n"
                      "rise 35-37, toot 38-40, asleep 41-47, wake 48-49. Drawn by tools/gfx/author_toots.py.")
    write_graphic("speakerwood", 812, "32x32", "speakerwood", speaker_frames(),
                  "The speaker wood: idle 0-11 (at rest, then humming), blast 12-14.\n"
                  "Drawn by tools/gfx/author_toots.py.")
    write_graphic("speaker_blast", 813, "64x32", "speakerwood", [("burst", blast_frame(k)) for k in range(24)],
                  "The speaker's blast, its upper half (the game mirrors it below): rings of sound spreading\n"
                  "and fading, 24 frames. Drawn by tools/gfx/author_toots.py.")
    replace_block(ANIMS, "# The toots and the speaker wood (tools/gfx/author_toots.py)", anims())


if __name__ == "__main__":
    run(main)
