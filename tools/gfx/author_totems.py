#!/usr/bin/env python3
"""Draws the temple puzzle's props into text pixel grids under
content/gfx/sprites, and the totem's palettes under content/gfx/palettes:

- the totem components (palette totem, 16 frames each, a full turn in
  sixteenths; at rest frame 4k shows face k): the base (graphics 719 and
  720, the left and right halves of a 128 x 32 plinth), the middle (717 and
  718, halves of 128 x 64) and the head (714, 64 x 64), square stones carved
  on each face with the face's sign in jade: 0 a sun, 1 a moon, 2 a wave,
  3 a leaf; the head's faces are masks with the sign on the brow;
- the solved twin of the totem palette (palette-only graphic 1502), where
  the jade glows;
- the stone hand (715, 32 x 32) and its thumb (716, 8 x 16), palm up, in the
  totem palette: 16 frames of a full turn about the upright axis, frame 0
  the fingers to the left, 8 to the right; the thumb sprite holds what
  reaches past the hand's right edge;
- in the clockwork key's palette (brass and steel, with the temple's
  sandstone and jade added after the key's colours): the temple door
  (711, 64 x 64: 0 shut, 1-5 its leaves sliding into the pillars, 6 open),
  the code panel (708, 16 x 32), its bracket (709, 8 x 8), a code light
  (710, 8 x 8: 0 unlit, 1 lit) and the padlock (712, 16 x 32: 0 locked,
  1 sprung).

Run once by hand (/usr/bin/python3 tools/gfx/author_totems.py); it rewrites
only its own files, which are the sources from then on. The build does not
run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import Grid, run, write_graphic, write_palette  # noqa: E402

# ---------------------------------------------------------------- palettes

TOTEM_PAL = [
    (".", "#ff00ff"),
    ("K", "#261c10"),  # outline
    ("c", "#3a3020"),  # carved groove
    ("d", "#605030"),  # sandstone, shade
    ("m", "#887848"),  # sandstone
    ("l", "#b0a068"),  # sandstone, lit
    ("h", "#d8d098"),  # sandstone, highlight
    ("g", "#285830"),  # moss, shade
    ("G", "#3c7c44"),  # moss
    ("j", "#1c5c44"),  # jade, shade
    ("J", "#308c5c"),  # jade
    ("L", "#5cb884"),  # jade, lit
]
# The solved twin: the same stone, the jade lit from within.
SOLVED_PAL = [(ch, rgb) for ch, rgb in TOTEM_PAL[:9]] + [
    ("j", "#38b070"),
    ("J", "#7cf0a8"),
    ("L", "#e8fff0"),
]

# ---------------------------------------------------------------- shading

LIGHT = (-0.6, 0.8)  # in the x-z plane: from the left and the front


def stone(b):
    """Sandstone by brightness 0..1."""
    return "h" if b > 0.97 else "l" if b > 0.74 else "m" if b > 0.4 else "d" if b > 0.06 else "c"


def fleck(x, y, seed):
    """A few grains of the stone, the same wherever a face shows."""
    return ((x * 73 + y * 151 + seed * 37) ^ (x * y + seed)) % 89 == 0


def jade(b):
    return "L" if b > 0.75 else "J" if b > 0.3 else "j"


def moss(b):
    return "G" if b > 0.45 else "g"


# ---------------------------------------------------------------- the totem's signs

def sign(digit, u, v):
    """Whether (u, v) in -1..1 lies on the sign of a digit."""
    r = math.hypot(u, v)
    if digit == 0:  # the sun: a disc with eight short rays
        if r < 0.42:
            return True
        a = math.atan2(v, u)
        return 0.6 < r < 0.95 and abs(((a / (math.pi / 4)) + 0.5) % 1 - 0.5) < 0.16
    if digit == 1:  # the moon: a crescent opening to the right
        return r < 0.85 and math.hypot(u - 0.42, v + 0.08) > 0.62
    if digit == 2:  # the wave: three crests
        w = 0.32 * math.sin((u + 1) * math.pi * 1.5) - 0.05
        return abs(u) < 0.92 and (abs(v - w + 0.35) < 0.17 or abs(v - w - 0.2) < 0.17)
    # the leaf: a pointed oval on a stem, with its rib carved
    if abs(u) + abs(v) * 0.55 > 0.85 and not (abs(u) < 0.07 and v > 0.5):
        return False
    return not (abs(u) < 0.05 and abs(v) < 0.6)


def face_texture(component, digit, fw, h):
    """A face of a component as rows of materials: '' stone, 'c' groove,
    'j' jade, 'g' moss, 'r' a raised rim."""
    t = [[""] * fw for _ in range(h)]

    def mark(x, y, m):
        if 0 <= x < fw and 0 <= y < h:
            t[y][x] = m
    # the carved frame inside each face
    for x in range(fw):
        for y in range(h):
            if (x in (2, fw - 3) and 2 <= y <= h - 3) or (y in (2, h - 3) and 2 <= x <= fw - 3):
                mark(x, y, "c")
    if component == 2:
        head_mask(t, fw, h, digit)
        return t
    # a second frame carved inside the first, the sign's panel within it
    for x in range(fw):
        for y in range(h):
            if (x in (6, fw - 7) and 6 <= y <= h - 7) or (y in (6, h - 7) and 6 <= x <= fw - 7):
                mark(x, y, "c")
    # the sign, centred, as large as the face allows
    size = min(fw - 10, h - 10)
    cx, cy = fw / 2, h / 2
    for y in range(h):
        for x in range(fw):
            u, v = (x + 0.5 - cx) / (size / 2), (y + 0.5 - cy) / (size / 2)
            if abs(u) <= 1 and abs(v) <= 1 and sign(digit, u, v):
                mark(x, y, "j")
    # steps carved at the sides of the wide faces, moss at the plinth's foot
    for side in (0, 1):
        x0 = 6 if side == 0 else fw - 12
        for k in range(0, h - 10, 6):
            for x in range(x0, x0 + 6):
                mark(x, 5 + k, "c")
    if component == 0:
        for x in range(fw):
            if (x * 7 + digit * 13) % 11 < 4:
                mark(x, h - 1, "g")
                if (x * 5) % 7 < 2:
                    mark(x, h - 2, "g")
    return t


def head_mask(t, fw, h, digit):
    """A mask: a brow ridge with the sign above it, jade eyes, a nose, a mouth."""
    def mark(x, y, m):
        if 0 <= x < fw and 0 <= y < h:
            t[y][x] = m
    cx = fw / 2
    size = 14
    for y in range(5, 5 + size):
        for x in range(fw):
            u, v = (x + 0.5 - cx) / (size / 2), (y + 0.5 - 5 - size / 2) / (size / 2)
            if abs(u) <= 1 and abs(v) <= 1 and sign(digit, u, v):
                mark(x, y, "j")
    for x in range(5, fw - 5):
        mark(x, 22, "r")
        mark(x, 23, "c")
    for ex in (cx - 10, cx + 10):
        for y in range(26, 32):
            for x in range(fw):
                if ((x + 0.5 - ex) / 5) ** 2 + ((y + 0.5 - 29) / 3) ** 2 <= 1:
                    mark(x, y, "j")
    for y in range(30, 42):
        half = 2 + (y - 30) // 4
        for x in range(int(cx - half), int(cx + half)):
            mark(x, y, "r")
        mark(int(cx + half), y, "c")
    for y in (47, 48, 49):
        for x in range(int(cx - 11), int(cx + 11)):
            mark(x, y, "c" if y != 48 or abs(x - cx) > 8 else "j")
    for k in range(-8, 9, 4):
        mark(int(cx + k), 46, "c")
        mark(int(cx + k), 50, "c")


def prism_frame(w, h, frame, component):
    """Frame `frame` of a square stone w wide at its corners, turned by
    frame x 22.5 degrees: each column shows the front-most face."""
    a = w / (2 * math.sqrt(2))                 # half a side
    fw = int(round(2 * a))                     # a face's width in texels
    theta = frame * math.pi / 8
    corners = [(w / 2 * math.cos(theta + math.pi / 4 + k * math.pi / 2),
                w / 2 * math.sin(theta + math.pi / 4 + k * math.pi / 2)) for k in range(4)]
    textures = [face_texture(component, k, fw, h) for k in range(4)]
    g = Grid(w, h)
    for col in range(w):
        x = col + 0.5 - w / 2
        best = None
        for k in range(4):
            (x0, z0), (x1, z1) = corners[k], corners[(k + 1) % 4]
            if (x0 - x) * (x1 - x) > 0 or x0 == x1:
                continue
            s = (x - x0) / (x1 - x0)
            z = z0 + s * (z1 - z0)
            if best is None or z > best[0]:
                best = (z, k, s)
        if best is None:
            continue
        _, k, s = best
        (x0, z0), (x1, z1) = corners[k], corners[(k + 1) % 4]
        nx, nz = (x0 + x1) / 2, (z0 + z1) / 2
        n = math.hypot(nx, nz)
        b = max(0.0, (nx * LIGHT[0] + nz * LIGHT[1]) / n) * 0.88
        # the face of this edge shows digit (3 - k) at rest: faces step one per quarter turn
        digit = (4 - k) % 4
        tex = textures[digit]
        u = min(fw - 1, max(0, int((1 - s) * fw)))
        edge = s < 0.5 / fw * 2 or s > 1 - 0.5 / fw * 2
        for y in range(h):
            mat = tex[y][u]
            # lit from above as well: the upper part of a face a tone lighter
            bb = b + (0.12 if y < 2 else -0.1 if y > h - 3 else 0.0) + 0.15 * (1 - 2 * y / h)
            if mat == "j":
                c = jade(bb)
            elif mat == "g":
                c = moss(bb)
            elif mat == "c":
                c = "c" if bb < 0.55 else "d"
            elif mat == "r":
                c = stone(min(1.0, bb + 0.25))
            else:
                c = stone(bb - (0.3 if fleck(u, y, digit) else 0.0))
            if edge and mat == "" and 0 < y < h - 1:
                c = "h" if b > 0.5 else "c"
            g.put(col, y, c)
    g.outline("K")
    # the silhouette's outline replaces the outer pixels so the stone keeps its size
    return g


def totem_frames(w, h, component):
    return [prism_frame(w, h, f, component) for f in range(16)]


def halves(frames, half):
    return [(f"turn {k}", g.crop(half * 64, 0, 64, g.h)) for k, g in enumerate(frames)]


# ---------------------------------------------------------------- the hand

# Boxes of the hand in its own space: x along the fingers, y down from the
# palm's top, z across (the thumb's side +z); each (x0, x1, y0, y1, z0, z1, material).
HAND = [
    (-11, 8, 0, 5, -10, 10, "s"),      # the palm
    (-9, 1, 5, 12, -7, 7, "s"),        # the wrist
    (-10, 2, 12, 15, -8, 8, "j"),      # its jade band
    (-8, 0, 15, 19, -6, 6, "s"),       # the broken-off arm
]
# the thumb, at the heel and reaching back as far as the canvas lets it, its tip raised
THUMB = (-10, -1, 4, 3, 9, "s")
FINGERS = [(-9.5, -5.5), (-4.5, -0.5), (0.5, 4.5), (5.5, 9.5)]
for z0, z1 in FINGERS:
    HAND.append((8, 13, 0, 4, z0, z1, "s"))    # lying along
    HAND.append((12, 16, -6, 2, z0, z1, "s"))  # curled up


def hit_box(xv, ca, sa, y, box):
    """The front-most point of a box on the view ray through column xv at
    height y: (depth toward the viewer, the face's normal in hand space), or
    None. In hand space the ray is (xv ca + t sa, t ca - xv sa)."""
    x0, x1, y0, y1, z0, z1, _ = box
    if not (y0 <= y <= y1):
        return None
    tmin, tmax, normal = -1e9, 1e9, None
    for p0, dp, lo, hi, axis in ((xv * ca, sa, x0, x1, 0), (-xv * sa, ca, z0, z1, 1)):
        if abs(dp) < 1e-9:
            if not lo <= p0 <= hi:
                return None
            continue
        t0, t1 = sorted(((lo - p0) / dp, (hi - p0) / dp))
        tmin = max(tmin, t0)
        if t1 < tmax:
            tmax = t1
            normal = (1.0 if dp > 0 else -1.0, 0.0) if axis == 0 else (0.0, 1.0 if dp > 0 else -1.0)
    if tmin > tmax:
        return None
    return tmax, normal


def hand_canvas(frame):
    """The hand and thumb of one frame on a 40 x 32 canvas (the hand's
    centre at column 16, the palm's top at row 10)."""
    alpha = math.pi - frame * math.pi / 8
    ca, sa = math.cos(alpha), math.sin(alpha)
    x1, y0, y1, z0, z1, mat = THUMB
    reach = 9
    while reach > 2 and min((x1 - reach) * ca - z * sa for z in (z0, z1)) < -15.5:
        reach -= 1
    boxes = HAND + [(x1 - reach, x1, y0, y1, z0, z1, mat), (x1 - reach, x1 - reach + 3, y0 - 2, y0, z0 + 1, z1 - 1, mat)]
    g = Grid(40, 32)
    for row in range(32):
        y = row - 10 + 0.5
        for col in range(40):
            xv = col - 16 + 0.5
            best = None
            for box in boxes:
                hit = hit_box(xv, ca, sa, y, box)
                if hit and (best is None or hit[0] > best[0]):
                    best = (hit[0], hit[1], box)
            if best is None:
                continue
            _, (nx, nz), box = best
            vx, vz = nx * ca - nz * sa, nx * sa + nz * ca
            b = max(0.0, vx * LIGHT[0] + abs(vz) * LIGHT[1])
            if y - box[2] < 1:
                b = min(1.0, b + 0.35)  # the lit top edge
            c = jade(b) if box[6] == "j" else stone(b)
            g.put(col, row, c)
    g.outline("K")
    return g


def hand_frames():
    hands, thumbs = [], []
    for f in range(16):
        c = hand_canvas(f)
        hands.append((f"turn {f}", c.crop(0, 0, 32, 32)))
        top = 7 if f in (10, 11) else 8
        thumbs.append((f"turn {f}", c.crop(32, top, 8, 16)))
    return hands, thumbs



# ---------------------------------------------------------------- the door, in the clockwork key's palette

def sandstone_block(g, x0, y0, x1, y1):
    """A dressed block: lit top and left edges, shaded bottom and right."""
    g.box(x0, y0, x1, y1, "y")
    g.hline(x0, x1, y0, "z")
    g.vline(x0, y0, y1, "z")
    g.hline(x0, x1, y1, "x")
    g.vline(x1, y0 + 1, y1, "x")


def door_leaf(w, h, right):
    """One brass leaf, w x h: riveted bands and half of the sun between the two."""
    g = Grid(w, h)
    g.box(0, 0, w - 1, h - 1, "m")
    g.vline(0, 0, h - 1, "l")
    g.vline(w - 1, 0, h - 1, "d")
    for y in (4, h // 2, h - 6):
        g.hline(0, w - 1, y, "S")
        g.hline(0, w - 1, y + 1, "s")
        for x in range(2, w - 1, 5):
            g.put(x, y, "h")
    # the sun: a disc split down the middle, rays on the brass
    cx = 0 if right else w
    for y in range(h):
        for x in range(w):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - 21)
            if d < 6:
                g.put(x, y, "h" if d < 3 else "l")
            elif 8 < d < 10.5 and (int(math.degrees(math.atan2(y + 0.5 - 21, x + 0.5 - cx))) // 20) % 2 == 0:
                g.put(x, y, "l")
    g.vline(w - 1 if not right else 0, 0, h - 1, "d" if not right else "b")
    return g


def door_frame(k):
    """The door with its leaves slid k x 4 px into the pillars (6: gone)."""
    g = Grid(64, 64)
    # the passage behind, with a glimmer of the floor beyond
    g.box(12, 10, 51, 63, "v")
    g.hline(14, 49, 60, "K")
    slide = min(k, 5) * 4  # the opening ends on frame 5, open; 6 is the same, held
    if k < 6:
        left, right = door_leaf(20, 52, False), door_leaf(20, 52, True)
        g.stamp(left, 12 - slide, 11)
        g.stamp(right, 32 + slide, 11)
    # pillars over the leaves' edges, the lintel over all
    for x0 in (0, 52):
        for y in range(10, 64, 9):
            sandstone_block(g, x0, y, x0 + 11, min(63, y + 8))
        g.vline(x0 + 11 if x0 == 0 else x0, 10, 63, "x" if x0 == 0 else "z")
    for x in range(0, 64, 16):
        sandstone_block(g, x, 0, x + 15, 9)
    # the lintel's jade eye
    g.ellipse(32, 5, 5, 2.6, "J")
    g.ellipse(32, 5, 2, 1.6, "L")
    g.hline(27, 37, 8, "x")
    g.hline(0, 63, 63, "x")
    return g


def door_frames():
    return [("shut", door_frame(0))] + [(f"opening {k}", door_frame(k)) for k in range(1, 6)] + [("open", door_frame(6))]


def code_panel():
    """The stele beside the door: a brass-rimmed stone with three sockets."""
    g = Grid(16, 32)
    sandstone_block(g, 1, 0, 14, 31)
    g.hline(1, 14, 0, "l")
    g.hline(1, 14, 31, "d")
    for y in (3, 11, 19):
        g.box(3, y + 1, 12, y + 8, "v")
        g.hline(3, 12, y + 1, "x")
    g.hline(2, 13, 29, "m")
    g.outline("K")
    return g


def code_foot():
    """The brass bracket under the stele."""
    g = Grid(8, 8)
    g.box(0, 0, 7, 2, "m")
    g.hline(0, 7, 0, "l")
    g.poly([(1, 3), (6, 3), (4, 7), (3, 7)], "d")
    g.put(3, 4, "m")
    return g


def code_light(lit):
    """A code light in its socket: a dull steel bead, or the jade lit."""
    g = Grid(8, 8)
    g.disc(4, 4, 3.2, "K")
    if lit:
        g.disc(4, 4, 2.6, "J")
        g.disc(3.6, 3.6, 1.6, "L")
        g.put(3, 2, "w")
    else:
        g.disc(4, 4, 2.6, "s")
        g.put(3, 3, "S")
    return g


def padlock(sprung):
    """The padlock: a brass body with its keyhole under a steel shackle;
    sprung, the shackle stands up and swings open."""
    g = Grid(16, 32)
    top = 3 if sprung else 7
    # the shackle
    for y in range(top, top + 12):
        for x in range(16):
            d = math.hypot(x + 0.5 - 8, max(0, (top + 6) - (y + 0.5)))
            if 3.5 < d < 6 and y < top + 11:
                if sprung and x > 8 and y > top + 5:
                    continue
                g.put(x, y, "S" if x < 8 else "s")
    if sprung:
        g.vline(13, top + 4, top + 9, "s")
    # the body
    g.round_rect(2, 16, 12, 14, 2, "m")
    g.hline(3, 12, 16, "h")
    g.vline(2, 17, 28, "l")
    g.vline(13, 17, 28, "d")
    g.hline(3, 12, 29, "d")
    g.disc(8, 21.5, 1.6, "v")
    g.box(7, 22, 8, 25, "v")
    g.outline("K")
    return g


def main():
    write_palette("totem", 221, "palTotem",
                  "The temple totems and the stone hand: mossy sandstone with jade inlays.", TOTEM_PAL)
    write_palette("totem_solved", 103, "palTotemSolved",
                  "The solved twin of the totem palette (same places): the jade glows.", SOLVED_PAL)
    base = totem_frames(128, 32, 0)
    middle = totem_frames(128, 64, 1)
    head = totem_frames(64, 64, 2)
    note = "A full turn in sixteenths; at rest frame 4k shows face k."
    write_graphic("totem_base_left", 719, "64x32", "totem", halves(base, 0),
                  "The totem's base, the left half of the 128 x 32 plinth. " + note)
    write_graphic("totem_base_right", 720, "64x32", "totem", halves(base, 1),
                  "The totem's base, the right half. " + note)
    write_graphic("totem_middle_left", 717, "64x64", "totem", halves(middle, 0),
                  "The totem's middle stone, the left half of 128 x 64. " + note)
    write_graphic("totem_middle_right", 718, "64x64", "totem", halves(middle, 1),
                  "The totem's middle stone, the right half. " + note)
    write_graphic("totem_head", 714, "64x64", "totem", [(f"turn {k}", g) for k, g in enumerate(head)],
                  "The totem's head: a mask on each face with its sign on the brow. " + note)
    hands, thumbs = hand_frames()
    write_graphic("temple_hand", 715, "32x32", "totem", hands,
                  "The stone hand, palm up: a full turn in sixteenths, frame 0 fingers left, 8 right.")
    write_graphic("temple_thumb", 716, "8x16", "totem", thumbs,
                  "The stone hand's thumb: what reaches past the hand's right edge, in the hand's frames.")
    write_graphic("temple_door", 711, "64x64", "clockwork_key", door_frames(),
                  "The temple door: 0 shut, 1-5 its brass leaves sliding into the pillars, 6 open.")
    write_graphic("temple_door_panel", 708, "16x32", "clockwork_key", [("stele", code_panel())],
                  "The temple door's code panel: a stele with three sockets for the code lights.")
    write_graphic("temple_door_foot", 709, "8x8", "clockwork_key", [("bracket", code_foot())],
                  "The bracket under the temple door's code panel.")
    write_graphic("temple_door_light", 710, "8x8", "clockwork_key", [("unlit", code_light(False)), ("lit", code_light(True))],
                  "A code light of the temple door: 0 unlit, 1 lit (the digit is right).")
    write_graphic("temple_padlock", 712, "16x32", "clockwork_key", [("locked", padlock(False)), ("sprung", padlock(True))],
                  "The padlock on a temple door: 0 locked, 1 sprung open as it is knocked off.")


if __name__ == "__main__":
    run(main)
