#!/usr/bin/env python3
"""Draws the boss bears as rigs under content/gfx/bears and their palettes
under content/gfx/palettes:

- Dravik (graphic 362, 56 pictures of 64 x 64, palette palBearFirst): the big
  one, brown, in an olive flight jacket with a fleece collar and a pair of
  goggles pushed up on his brow;
- Kestrin (graphic 364, the same 56 pictures, palette palBearSecond, which
  the bears' grenade and missile share): the wiry one, grey, a red bandana
  whose tails stream behind him, a patch over his near eye and a teal
  harness with grenade pouches;
- the pair for the ending (graphic 363, four pictures of 64 x 64, palette
  palBearsEnding): both facing us, Kestrin in front waving, Dravik behind
  with a paw on his shoulder, laughing.

Each bear is a small set of body parts drawn here once (head, torso, the two
segments of each limb at the angles the poses need, the blaster, the
grenade, the muzzle flash), put together frame by frame from one pose table
that both bears share, so the two step through the same motion: standing
breathing and blinking, raising, aiming, firing and lowering the blaster,
running, rising, the top of a jump, falling, turning about, winding up and
throwing a grenade, two ways of reeling when hurt, landing, dazed, and a
kick whose foot reaches out 30 pixels ahead at the fourth picture. Drawn
facing left, feet on row 62, the body's middle about column 40; the game
mirrors the picture for the other way. The pictures that an animation of
the game steps through follow the animation's order; anims.txt gets the
bears' block.

Light from the top left, outlines in the darkest tone of each palette, the
limbs on the far side in their shade.
Run once by hand (/usr/bin/python3 tools/gfx/author_bears.py); it rewrites
only its own files. The build composes the rigs; it does not run this."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import ANIMS, GFX, Grid, anim_line, contact_sheet, replace_block, run, with_clear, write_palette  # noqa: E402
from artkit.palette import read_palette  # noqa: E402

RIGS = GFX / "bears"
SIZE = 64
GROUND = 62          # the feet's last row
FIRST, ENDING, SECOND = 362, 363, 364
PAL_FIRST, PAL_ENDING, PAL_SECOND = 107, 113, 114

# ---------------------------------------------------------------- palettes

# The parts are drawn in roles; each palette gives the roles its colours.
#   K outline   1 2 3 fur shade, mid, light   c cream (muzzle, belly, inner ear)
#   4 5 6 cloth shade, mid, light   7 8 9 metal shade, mid, light
#   a b accent (goggle lens and its glint; bandana red and its light)
#   y eyes and the muzzle flash's yellow   R the flash's red   W white
DRAVIK_COLOURS = [("K", "#2a1810"), ("f", "#5e341c"), ("F", "#8e5a32"), ("l", "#c08a52"), ("c", "#ecd09c"),
                  ("j", "#323e1e"), ("J", "#566a30"), ("h", "#86984e"), ("g", "#4a4c5e"), ("G", "#9aa2b2"),
                  ("s", "#d8e0ea"), ("e", "#4aa0a8"), ("Y", "#f8d040"), ("R", "#f05028"), ("W", "#fff8f0")]
DRAVIK_ROLES = {"K": "K", "1": "f", "2": "F", "3": "l", "c": "c", "4": "j", "5": "J", "6": "h", "7": "g", "8": "G",
                "9": "s", "a": "e", "b": "W", "y": "Y", "R": "R", "W": "W"}
# The second bear's palette keeps the grenade's and the missile's colours
# where they are (K r a q Y g R A G s W); the fur and cream are his.
KESTRIN_COLOURS = [("K", "#22161e"), ("f", "#4a4a58"), ("F", "#767886"), ("l", "#aaacb8"), ("c", "#e4d0b0"),
                   ("a", "#263c40"), ("A", "#3e6662"), ("q", "#6e9c8c"), ("g", "#4a4c5e"), ("G", "#9ca4b4"),
                   ("r", "#a02418"), ("R", "#f04a26"), ("Y", "#f8d040"), ("W", "#fff8f0"), ("s", "#d4dce6")]
KESTRIN_ROLES = {"K": "K", "1": "f", "2": "F", "3": "l", "c": "c", "4": "a", "5": "A", "6": "q", "7": "g", "8": "G",
                 "9": "s", "a": "r", "b": "R", "y": "Y", "R": "R", "W": "W"}
ENDING_COLOURS = [("K", "#261612"), ("f", "#5e341c"), ("F", "#8e5a32"), ("l", "#c08a52"), ("d", "#4a4a58"),
                  ("D", "#767886"), ("m", "#aaacb8"), ("c", "#ecd09c"), ("j", "#323e1e"), ("J", "#566a30"),
                  ("r", "#a02418"), ("R", "#f04a26"), ("g", "#4a4c5e"), ("G", "#9aa2b2"), ("Y", "#f8d040")]
ENDING_DRAVIK = {"K": "K", "1": "f", "2": "F", "3": "l", "c": "c", "4": "j", "5": "J", "6": "J", "7": "g", "8": "G",
                 "9": "G", "a": "g", "b": "G", "y": "Y", "R": "R", "W": "c"}
ENDING_KESTRIN = {"K": "K", "1": "d", "2": "D", "3": "m", "c": "c", "4": "g", "5": "G", "6": "G", "7": "g", "8": "G",
                  "9": "G", "a": "r", "b": "R", "y": "Y", "R": "R", "W": "c"}
# Parts on the far side of the body are drawn a tone darker.
FAR = {"bear_first": "Ff lF Jj hJ Gg sG", "bear_second": "Ff lF Aa qA Gg sG", "bears_ending": "Ff lF Dd mD Jj Gg"}

# ---------------------------------------------------------------- the two bears


class Bear:
    """What tells the two apart: sizes and what they wear."""

    def __init__(self, name, **kw):
        self.name = name
        self.__dict__.update(kw)


DRAVIK = Bear("dravik", head_r=10.5, snout=1.0, torso=(13.5, 14.5), hip_drop=12, leg=(7, 6), leg_w=(4.2, 3.6),
              arm=(8, 8), arm_w=(3.6, 3.2), paw=3.4, ear=3.6, sleeves=True, goggles=True, bandana=False,
              neck=(-4, -10), shoulder=(-3, -7), hip=(-3, 9), fhip=(5, 9), fshoulder=(4, -8))
KESTRIN = Bear("kestrin", head_r=9.5, snout=1.2, torso=(10.5, 13.5), hip_drop=11, leg=(8, 7), leg_w=(3.4, 3.0),
               arm=(8, 8), arm_w=(3.0, 2.6), paw=3.0, ear=3.0, sleeves=False, goggles=False, bandana=True,
               neck=(-3, -10), shoulder=(-2, -6), hip=(-2, 9), fhip=(4, 9), fshoulder=(3, -7))

# ---------------------------------------------------------------- drawing in roles


def shade(g, mask, dark, mid, light, rim=1):
    """A mass lit from the top left: its top-left rim light, its bottom-right
    rim shaded, the rest mid."""
    for (x, y) in mask:
        if any((x - d, y) not in mask or (x, y - d) not in mask for d in range(1, rim + 1)):
            c = light
        elif any((x + d, y) not in mask or (x, y + d) not in mask for d in range(1, rim + 2)):
            c = dark
        else:
            c = mid
        g.put(x, y, c)


def disc(cx, cy, r):
    return {(x, y) for y in range(int(cy - r) - 1, int(cy + r) + 2) for x in range(int(cx - r) - 1, int(cx + r) + 2)
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r}


def ellipse(cx, cy, rx, ry):
    return {(x, y) for y in range(int(cy - ry) - 1, int(cy + ry) + 2)
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2)
            if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1}


def capsule(p0, p1, r0, r1=None):
    """The pixels within a radius (tapering from r0 to r1) of a segment."""
    r1 = r0 if r1 is None else r1
    (x0, y0), (x1, y1) = p0, p1
    out = set()
    lo_x, hi_x = int(min(x0, x1) - max(r0, r1)) - 1, int(max(x0, x1) + max(r0, r1)) + 2
    lo_y, hi_y = int(min(y0, y1) - max(r0, r1)) - 1, int(max(y0, y1) + max(r0, r1)) + 2
    dx, dy = x1 - x0, y1 - y0
    n = dx * dx + dy * dy or 1
    for y in range(lo_y, hi_y):
        for x in range(lo_x, hi_x):
            px, py = x + 0.5, y + 0.5
            t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / n))
            r = r0 + (r1 - r0) * t
            if math.hypot(px - x0 - t * dx, py - y0 - t * dy) <= r:
                out.add((x, y))
    return out


def poly(pts):
    from artkit import inside_poly
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return {(x, y) for y in range(int(min(ys)) - 1, int(max(ys)) + 2) for x in range(int(min(xs)) - 1, int(max(xs)) + 2)
            if inside_poly(pts, x + 0.5, y + 0.5)}


def direction(angle, side=-1):
    """Unit vector of a limb at `angle` degrees from straight down; positive
    angles swing it forward (towards `side`: -1 left, the way the bears face)."""
    a = math.radians(angle)
    return (side * math.sin(a), math.cos(a))


class Part:
    def __init__(self, name, grid, anchor, sockets):
        self.name, self.grid, self.anchor, self.sockets = name, grid, anchor, sockets


CANVAS = 72
ORIGIN = CANVAS // 2


def make_part(name, draw):
    """A part drawn about its anchor at the canvas's middle, cropped to what
    was drawn; draw(g, ox, oy) returns its sockets (canvas points)."""
    g = Grid(CANVAS, CANVAS)
    sockets = draw(g, ORIGIN, ORIGIN) or {}
    pts = [(x, y) for y in range(CANVAS) for x in range(CANVAS) if g.get(x, y) != "."]
    x0, y0 = min(p[0] for p in pts), min(p[1] for p in pts)
    x1, y1 = max(p[0] for p in pts), max(p[1] for p in pts)
    crop = g.crop(x0, y0, x1 - x0 + 1, y1 - y0 + 1)
    anchor = (ORIGIN - x0, ORIGIN - y0)
    return Part(name, crop, anchor, {k: (round(v[0]) - x0, round(v[1]) - y0) for k, v in sockets.items()})


# ---------------------------------------------------------------- parts


def head(bear, variant):
    """The head about the neck: facing left; 'back' looks the other way,
    'front' at us."""
    r = bear.head_r

    def draw(g, ox, oy):
        side = 1 if variant == "back" else -1
        front = variant in ("front", "laugh")
        hx, hy = ox + (0 if front else -side * 0.15 * r), oy - r * 0.6
        skull = disc(hx, hy, r)
        # ears: the far one higher and further back
        ears = []
        if front:
            ears = [(hx - 0.75 * r, hy - 0.72 * r), (hx + 0.75 * r, hy - 0.72 * r)]
        else:
            ears = [(hx - side * 0.55 * r, hy - 0.8 * r), (hx - side * -0.05 * r, hy - 0.98 * r)]
        for i, (ex, ey) in enumerate(ears):
            m = disc(ex, ey, bear.ear)
            shade(g, m, "1", "2" if i or front else "1", "3")
            for (x, y) in disc(ex + 0.4, ey + 0.4, bear.ear * 0.45):
                g.put(x, y, "c")
        shade(g, skull, "1", "2", "3", rim=1)
        # muzzle and nose
        if front:
            sn = ellipse(hx, hy + 0.42 * r, 0.5 * r, 0.36 * r)
            shade(g, sn, "c", "c", "W")
            for (x, y) in ellipse(hx, hy + 0.22 * r, 1.8, 1.3):
                g.put(x, y, "K")
        else:
            sx = hx + side * 0.82 * r * bear.snout
            sn = ellipse(sx, hy + 0.32 * r, 0.62 * r * bear.snout, 0.42 * r)
            shade(g, sn, "c", "c", "W")
            nose = (sx + side * 0.55 * r * bear.snout, hy + 0.1 * r)
            for (x, y) in ellipse(nose[0], nose[1], 1.8, 1.4):
                g.put(x, y, "K")
        # eyes
        eyes = [(hx - 0.38 * r, hy - 0.12 * r), (hx + 0.38 * r, hy - 0.12 * r)] if front else \
            [(hx + side * 0.3 * r, hy - 0.15 * r)]
        for i, (ex, ey) in enumerate(eyes):
            ex, ey = int(ex), int(ey)
            patched = bear.bandana and (i == (0 if front else 0)) and not (front and i == 1) and variant != "back"
            if patched and not front:
                for (x, y) in disc(ex + 0.5, ey + 0.5, 2.3):
                    g.put(x, y, "K")
                continue
            if patched and front:
                for (x, y) in disc(ex + 0.5, ey + 0.5, 2.1):
                    g.put(x, y, "K")
                continue
            if variant == "blink":
                g.hline(ex - 1, ex + 1, ey + 1, "K")
            elif variant == "hurt":
                g.line(ex - 1, ey - 1, ex + 1, ey + 1, "K")
                g.line(ex - 1, ey + 2, ex + 1, ey + 1, "K")
            elif variant == "daze":
                g.put(ex, ey, "K"), g.put(ex + 1, ey + 1, "K"), g.put(ex - 1, ey + 1, "K"), g.put(ex, ey + 2, "K")
            else:
                g.rect(ex - 1, ey, 3, 2, "y")
                g.put(ex + (side if not front else 0), ey + 1, "K")
                if variant in ("angry", "laugh"):
                    g.line(ex - 2, ey - 2 + (1 if side < 0 else 0), ex + 2, ey - 2 + (0 if side < 0 else 1), "K")
        # mouth
        if front:
            if variant == "laugh":
                for (x, y) in ellipse(hx, hy + 0.62 * r, 2.6, 1.8):
                    g.put(x, y, "K")
                g.hline(int(hx) - 1, int(hx) + 1, int(hy + 0.62 * r) + 1, "R")
            else:
                g.hline(int(hx - 2), int(hx + 2), int(hy + 0.62 * r), "K")
        else:
            my = int(hy + 0.62 * r)
            mx0, mx1 = int(hx + side * 0.55 * r), int(hx + side * 1.15 * r * bear.snout)
            if variant in ("hurt", "daze"):
                for (x, y) in ellipse((mx0 + mx1) / 2, my + 1, 2.2, 1.6):
                    g.put(x, y, "K")
                if variant == "daze":
                    g.put(int((mx0 + mx1) / 2), my + 2, "R")
            else:
                g.line(min(mx0, mx1), my, max(mx0, mx1), my, "K")
        # what each wears
        if bear.goggles:
            gy = int(hy - 0.58 * r)
            band = {(x, y) for (x, y) in skull if gy - 1 <= y <= gy + 1}
            for (x, y) in band:
                g.put(x, y, "4")
            lenses = [(hx - 0.4 * r, gy), (hx + 0.4 * r, gy)] if front else [(hx + side * 0.25 * r, gy)]
            for (lx, ly) in lenses:
                for (x, y) in disc(lx, ly + 0.5, 3.1):
                    g.put(x, y, "8")
                for (x, y) in disc(lx, ly + 0.5, 2.0):
                    g.put(x, y, "a")
                g.put(int(lx) - 1, int(ly) - 1 + 1, "b")
        if bear.bandana:
            top = {(x, y) for (x, y) in skull if y < hy - 0.3 * r + (x - hx) * 0.12 * -side}
            shade(g, top, "a", "b", "b")
            for (x, y) in top:
                if (x, y - 1) not in skull:
                    g.put(x, y, "a" if x > hx else "b")
            if not front and variant != "back":
                # the patch's strap runs back over the brow
                ex, ey = eyes[0]
                g.line(int(ex), int(ey) - 1, int(hx - side * 0.8 * r), int(hy - 0.45 * r), "K")
        g.outline("K")
        knot = (hx - side * 0.92 * r, hy - 0.35 * r) if not front else (hx + 0.8 * r, hy - 0.5 * r)
        return {"knot": knot}

    return make_part(f"head_{variant}", draw)


def tails(bear, flow):
    """The bandana's knotted tails, streaming back (flow 0..3: hanging to flying)."""
    def draw(g, ox, oy):
        lift = [0.0, 0.35, 0.7, 1.0][flow]
        for i, (length, w) in enumerate(((9, 1.6), (7, 1.3))):
            a = math.radians(20 + 60 * lift + i * 16)
            end = (ox + math.sin(a) * length, oy + math.cos(a) * length)
            m = capsule((ox, oy), end, w + 0.4, w * 0.7)
            shade(g, m, "a", "b" if i == 0 else "a", "b")
        for (x, y) in disc(ox, oy, 1.8):
            g.put(x, y, "a")
        g.outline("K")
        return {}
    return make_part(f"tails_{flow}", draw)


def torso(bear, variant):
    """The body about its middle, with the sockets of the neck, shoulders and hips."""
    rx, ry = bear.torso
    if variant == "crouch":
        rx, ry = rx + 1, ry - 2
    front = variant == "front"

    def draw(g, ox, oy):
        mass = ellipse(ox, oy, rx, ry)
        # a bear's back is rounder than its front: a hump over the shoulders
        if not front:
            mass |= ellipse(ox + 2, oy - ry * 0.45, rx * 0.85, ry * 0.55)
        shade(g, mass, "1", "2", "3")
        belly = ellipse(ox - (0 if front else rx * 0.42), oy + ry * 0.22, rx * (0.55 if front else 0.5), ry * 0.62)
        belly &= mass
        for (x, y) in belly:
            g.put(x, y, "c")
        if bear.sleeves:
            # the jacket: over the back and the shoulders, open in front over the belly
            cut = oy + ry * 0.5
            jacket = {(x, y) for (x, y) in mass if y <= cut and (front and abs(x - ox) > rx * 0.3 or
                                                                 not front and x > ox - rx * 0.45)}
            shade(g, jacket, "4", "5", "6")
            for (x, y) in jacket:
                if y >= cut - 1:
                    g.put(x, y, "4")   # the hem
            # the fleece collar
            collar = {(x, y) for (x, y) in mass if y < oy - ry * 0.62 and
                      (abs(x - ox) < rx * 0.6 if front else x < ox + rx * 0.25)}
            for (x, y) in collar:
                g.put(x, y, "c" if (x + y) % 3 else "3")
            if not front:
                g.vline(int(ox + rx * 0.15), int(oy - ry * 0.2), int(cut) - 2, "4")   # a seam
                g.rect(int(ox + rx * 0.2), int(oy + ry * 0.05), 3, 2, "6")            # the pocket flap
        else:
            # the harness: a strap over the shoulder, a belt with pouches
            by = int(oy + ry * 0.35)
            for (x, y) in mass:
                if by <= y <= by + 2:
                    g.put(x, y, "4" if y == by + 2 else "5")
            if front:
                strap = capsule((ox - rx * 0.55, oy - ry * 0.8), (ox + rx * 0.5, by), 1.2)
            else:
                strap = capsule((ox + rx * 0.6, oy - ry * 0.85), (ox - rx * 0.55, by), 1.2)
            for (x, y) in strap & mass:
                g.put(x, y, "6" if (x + y) % 4 == 0 else "5")
            pouches = [ox - rx * 0.45, ox + rx * 0.05, ox + rx * 0.55] if front else [ox - rx * 0.2, ox + rx * 0.4]
            for px in pouches:
                g.rect(int(px) - 1, by + 2, 3, 3, "4")
                g.put(int(px), by + 2, "b")
        g.outline("K")
        sh, fsh = bear.shoulder, bear.fshoulder
        hp, fhp = bear.hip, bear.fhip
        if front:
            return {"neck": (ox, oy - ry + 6), "shoulder_n": (ox - rx + 3, oy - ry * 0.5),
                    "shoulder_f": (ox + rx - 3, oy - ry * 0.5), "hip_n": (ox - rx * 0.45, oy + ry - 3),
                    "hip_f": (ox + rx * 0.45, oy + ry - 3)}
        dy = 0 if variant != "crouch" else 2
        return {"neck": (ox + bear.neck[0], oy + bear.neck[1] + dy), "shoulder_n": (ox + sh[0], oy + sh[1] + dy),
                "shoulder_f": (ox + fsh[0], oy + fsh[1] + dy), "hip_n": (ox + hp[0], oy + hp[1] - dy),
                "hip_f": (ox + fhp[0], oy + fhp[1] - dy)}

    return make_part(f"torso_{variant}", draw)


def limb(bear, kind, a1, a2, side=-1):
    """An arm (shoulder, elbow, paw) or a leg (hip, knee, foot) at two angles."""
    upper, lower = bear.arm if kind == "arm" else bear.leg
    w0, w1 = bear.arm_w if kind == "arm" else bear.leg_w

    def draw(g, ox, oy):
        d1, d2 = direction(a1, side), direction(a2, side)
        elbow = (ox + d1[0] * upper, oy + d1[1] * upper)
        end = (elbow[0] + d2[0] * lower, elbow[1] + d2[1] * lower)
        if kind == "arm":
            top = capsule((ox, oy), elbow, w0, w1)
            bottom = capsule(elbow, end, w1, w1 * 0.9)
            cloth = bear.sleeves
            shade(g, top, *(("4", "5", "6") if cloth else ("1", "2", "3")))
            shade(g, bottom - top, *(("4", "5", "6") if cloth else ("1", "2", "3")))
            paw = disc(end[0], end[1], bear.paw)
            if cloth:
                cuff = disc(end[0] - d2[0] * bear.paw, end[1] - d2[1] * bear.paw, w1 * 0.9) & bottom
                for (x, y) in cuff:
                    g.put(x, y, "c")
            shade(g, paw, "1", "2", "3")
            # claws at the tip
            tip = (end[0] + d2[0] * (bear.paw + 0.5), end[1] + d2[1] * (bear.paw + 0.5))
            g.put(int(tip[0]), int(tip[1]), "W")
            g.outline("K")
            return {"paw": end}
        thigh = capsule((ox, oy), elbow, w0, w1)
        shin = capsule(elbow, end, w1, w1)
        shade(g, thigh, "1", "2", "3")
        shade(g, shin - thigh, "1", "2", "3")
        # the foot: flat, its toes ahead
        fx = end[0] + side * 1.5
        foot = ellipse(fx, end[1] + 0.5, w1 + 2.6, 2.2)
        foot = {(x, y) for (x, y) in foot if y <= end[1] + 2}
        shade(g, foot, "1", "2", "3")
        sole = {(x, y) for (x, y) in foot if (x, y + 1) not in foot}
        for (x, y) in sole:
            g.put(x, y, "c" if (x + y) % 2 else "3")
        g.outline("K")
        return {"foot": (fx, end[1] + 2)}

    tag = "" if side < 0 else "r"
    return make_part(f"{kind}{tag}_{a1}_{a2}".replace("-", "m"), draw)


def blaster(angle):
    """The bears' blaster, pointing forward (left) and turned down by `angle` degrees."""
    def draw(g, ox, oy):
        a = math.radians(angle)

        def pt(u, v):   # u forward along the barrel, v across it towards the grip
            return (ox - u * math.cos(a) + v * math.sin(a), oy + u * math.sin(a) + v * math.cos(a))

        body = poly([pt(-6, -3), pt(8, -3), pt(9, -1), pt(9, 2), pt(-6, 2)])
        barrel = poly([pt(8, -2), pt(15, -2), pt(15, 1), pt(8, 1)])
        grip = poly([pt(-3, 1), pt(1, 1), pt(0, 6), pt(-4, 6)])
        shade(g, grip, "1", "4", "5")
        shade(g, body, "7", "8", "9")
        shade(g, barrel, "7", "8", "8")
        for (x, y) in poly([pt(2, -2), pt(6, -2), pt(6, 0), pt(2, 0)]):
            g.put(x, y, "R")     # the charge light
        g.outline("K")
        return {"tip": pt(16, -0.5)}
    return make_part(f"blaster_{angle}", draw)


def flash(size):
    def draw(g, ox, oy):
        r = [2.5, 4.0, 5.5][size]
        pts = []
        for k in range(10):
            rr = r if k % 2 == 0 else r * 0.45
            a = math.pi * k / 5
            pts.append((ox - 1 - math.cos(a) * rr * (1.5 if k == 0 else 1.0), oy + math.sin(a) * rr))
        m = poly(pts)
        for (x, y) in m:
            g.put(x, y, "R")
        for (x, y) in disc(ox - 1, oy, r * 0.5):
            g.put(x, y, "y")
        for (x, y) in disc(ox - 1, oy, r * 0.25):
            g.put(x, y, "W")
        return {}
    return make_part(f"flash_{size}", draw)


def grenade_in_paw():
    def draw(g, ox, oy):
        m = disc(ox, oy, 3.2)
        shade(g, m, "4", "5", "6")
        g.hline(ox - 2, ox + 1, oy, "a")
        g.put(ox + 1, oy - 4, "8"), g.put(ox + 2, oy - 4, "y")
        g.outline("K")
        return {}
    return make_part("grenade", draw)


# ---------------------------------------------------------------- poses

# A pose: the torso ('up', 'crouch' or 'front') and its offset from the
# standing place; the head's look and offset from the neck; each arm's and
# leg's two angles (degrees from straight down, positive forward); what the
# near paw holds; the bandana tails' flow. Legs of a pose on the ground put
# the lower foot on the ground row.


def P(label, torso="up", dx=0, dy=0, head="plain", hdx=0, hdy=0, an=(10, 20), af=(-10, 5), ln=(4, 0), lf=(-6, 0),
      hold=None, tail=1, air=False):
    return dict(label=label, torso=torso, dx=dx, dy=dy, head=head, hdx=hdx, hdy=hdy, an=an, af=af, ln=ln, lf=lf,
                hold=hold, tail=tail, air=air)


GUN_ARM = (55, 95)      # the near arm holding the blaster level
GUN_FAR = (60, 90)


def poses():
    out = []
    # idle 0-4: breathing, a look about, a blink
    out += [P("idle 0"), P("idle 1 breathe in", dy=-1, an=(12, 22)), P("idle 2 chest up", dy=-1, hdy=-1, an=(14, 24)),
            P("idle 3 looks up", hdy=-1, head="plain", hdx=1, an=(10, 18)), P("idle 4 blink", head="blink")]
    # raise the blaster 5-8
    out += [P("raise 0", an=(15, 40), hold=("gun", 70), af=(0, 20)),
            P("raise 1", an=(30, 65), hold=("gun", 45), af=(20, 45), head="angry"),
            P("raise 2", an=(45, 85), hold=("gun", 20), af=(40, 70), head="angry"),
            P("raise 3", an=GUN_ARM, hold=("gun", 0), af=GUN_FAR, head="angry")]
    # aiming 9-10
    out += [P("aim 0", an=GUN_ARM, hold=("gun", 0), af=GUN_FAR, head="angry"),
            P("aim 1", dy=1, an=GUN_ARM, hold=("gun", 0), af=GUN_FAR, head="angry", hdy=0)]
    # firing 11-14: the kick of each shot
    out += [P("fire 0", dx=2, an=(50, 90), hold=("gun", -4, 2), af=GUN_FAR, head="angry"),
            P("fire 1", dx=1, an=(52, 92), hold=("gun", -2, 1), af=GUN_FAR, head="angry"),
            P("fire 2", dx=1, an=(54, 94), hold=("gun", 0, 0), af=GUN_FAR, head="angry"),
            P("fire 3", an=GUN_ARM, hold=("gun", 0), af=GUN_FAR, head="angry")]
    # lower 15-17
    out += [P("lower 0", an=(40, 80), hold=("gun", 25), af=(35, 60)),
            P("lower 1", an=(25, 55), hold=("gun", 50), af=(15, 35)),
            P("lower 2", an=(12, 30), hold=("gun", 75), af=(0, 15))]
    # run 18-25: a stride of eight pictures, leaning in
    stride = [(40, 10), (25, 0), (0, 0), (-25, -5), (-40, -30), (-15, -50), (15, -40), (35, 0)]
    for k in range(8):
        ln, lf = stride[k], stride[(k + 4) % 8]
        swing = math.sin(2 * math.pi * k / 8)
        out.append(P(f"run {k}", dx=-1, dy=-1 if k % 4 in (1, 2) else 0, hdx=-2, hdy=1, head="angry",
                     an=(int(-35 * swing), int(-35 * swing) + 50), af=(int(35 * swing), int(35 * swing) + 50),
                     ln=ln, lf=lf, tail=3))
    # rising 26-27, the top 28-30, falling 31-32
    out += [P("rise 0", dy=-3, ln=(70, -10), lf=(40, -30), an=(120, 150), af=(100, 140), air=True, tail=0),
            P("rise 1", dy=-3, ln=(68, -14), lf=(38, -34), an=(125, 160), af=(104, 145), air=True, tail=0),
            P("apex 0", dy=-3, ln=(50, 0), lf=(20, -20), an=(100, 120), af=(80, 110), air=True, tail=1),
            P("apex 1", dy=-3, ln=(30, 0), lf=(5, -10), an=(80, 100), af=(60, 80), air=True, tail=2),
            P("apex 2", dy=-3, ln=(15, 5), lf=(-5, 0), an=(70, 110), af=(50, 90), air=True, tail=3),
            P("fall 0", dy=-3, ln=(10, 10), lf=(-10, 0), an=(130, 160), af=(110, 150), air=True, tail=3,
              head="angry"),
            P("fall 1", dy=-3, ln=(12, 12), lf=(-8, 2), an=(135, 170), af=(115, 160), air=True, tail=2,
              head="angry")]
    # turn 33-35: looking back, facing us, facing the new way
    out += [P("turn 0", head="back", an=(-10, 0), af=(10, 20)),
            P("turn 1", torso="front", head="front", an=(20, 10), af=(20, 10), ln=(0, 0), lf=(0, 0)),
            P("turn 2", hdx=1, an=(0, 10), af=(0, 10))]
    # the wind-up 36-37 and the throw 38
    out += [P("wind 0", torso="crouch", dx=1, head="angry", an=(150, 110), hold=("grenade",), af=(60, 80),
              ln=(20, -10), lf=(-15, 0)),
            P("wind 1", torso="crouch", dx=3, hdx=1, head="angry", an=(170, 140), hold=("grenade",), af=(80, 95),
              ln=(30, -15), lf=(-20, -5)),
            P("throw", dx=-2, hdx=-2, head="angry", an=(115, 100), af=(-30, -10), ln=(25, 0), lf=(-30, 0))]
    # hurt: thrown back with the arms up (39-40), doubled over (41-42)
    out += [P("hurt a 0", dx=2, head="hurt", hdx=1, an=(140, 170), af=(120, 150), ln=(10, 0), lf=(-10, 0)),
            P("hurt a 1", dx=3, dy=-1, head="hurt", hdx=2, an=(150, 180), af=(130, 160), ln=(12, 0), lf=(-8, 0)),
            P("hurt b 0", torso="crouch", dx=1, head="hurt", hdx=-2, hdy=3, an=(20, 50), af=(10, 40)),
            P("hurt b 1", torso="crouch", dx=0, head="hurt", hdx=-3, hdy=4, an=(25, 60), af=(15, 50))]
    # landing 43-45
    out += [P("land 0", torso="crouch", dy=2, ln=(40, -30), lf=(30, -40), an=(60, 80), af=(50, 70), hdy=2),
            P("land 1", torso="crouch", dy=1, ln=(30, -20), lf=(20, -25), an=(40, 60), af=(30, 50), hdy=1),
            P("land 2", ln=(10, 0), lf=(-5, 0), an=(20, 30), af=(5, 15))]
    # dazed 46-49: swaying, the arms hanging
    for k, (sx, hx) in enumerate([(0, -1), (1, 0), (0, 1), (-1, 0)]):
        out.append(P(f"dazed {k}", dx=sx, head="daze", hdx=hx, hdy=1, an=(5 + 5 * k % 10, 0), af=(-5, 0),
                     tail=k % 2))
    # the kick 50-55: knee up, the foot out at the fourth picture, back down
    out += [P("kick 0", dx=1, head="angry", ln=(40, -20), an=(-20, 10), af=(30, 60)),
            P("kick 1", dx=2, head="angry", ln=(75, -10), an=(-30, 0), af=(40, 70)),
            P("kick 2", dx=2, head="angry", ln=(85, 40), an=(-35, -10), af=(45, 75)),
            P("kick 3", dx=3, head="angry", ln=(92, 90), an=(-40, -20), af=(50, 80), tail=3),
            P("kick 4", dx=2, head="angry", ln=(80, 60), an=(-30, -10), af=(40, 70)),
            P("kick 5", dx=1, ln=(40, 0), an=(-10, 10), af=(20, 40))]
    assert len(out) == 56, len(out)
    return out


# ---------------------------------------------------------------- the rig


class Rig:
    def __init__(self, bear, roles):
        self.bear, self.roles, self.parts = bear, roles, {}

    def part(self, p):
        if p.name not in self.parts:
            self.parts[p.name] = p
        return p.name


def leg_reach(bear, a1, a2, side=-1):
    """Rows from the hip down to the foot's last row."""
    p = limb(bear, "leg", a1, a2, side)
    return p.grid.h - 1 - p.anchor[1]


def pose_lines(rig, pose, prefix="", at=(40, 0), recolour=None):
    """The lines of one pose: the far limbs, the torso, the near leg, the
    head (and tails), the near arm and what it holds."""
    b = rig.bear
    torso_part = torso(b, pose["torso"])
    tn = rig.part(torso_part)
    hip = torso_part.sockets["hip_n"]
    side = 1 if pose["torso"] == "front" else -1
    reach = max(leg_reach(b, *pose["ln"]), leg_reach(b, *pose["lf"], side=side))
    # the torso's anchor goes where the hips put the lower foot on the ground
    # on the ground the feet stay on it: a pose's rise or sink moves the head
    ty = GROUND - reach - (hip[1] - torso_part.anchor[1])
    hdy = pose["hdy"] + pose["dy"]
    if pose["air"]:
        ty = GROUND - leg_reach(b, 0, 0) - (hip[1] - torso_part.anchor[1]) + pose["dy"]
        hdy = pose["hdy"]
    x = at[0] + pose["dx"]
    s = prefix
    lines = []
    front = pose["torso"] == "front"
    lines.append(f"  {s}arm_f {rig.part(limb(b, 'arm', *pose['af'], side=1 if front else -1))} > {s}torso.shoulder_f far")
    lines.append(f"  {s}leg_f {rig.part(limb(b, 'leg', *pose['lf'], side=1 if front else -1))} > {s}torso.hip_f far")
    lines.append(f"  {s}torso {tn} @ {round(x)},{round(ty) + at[1]}")
    lines.append(f"  {s}leg_n {rig.part(limb(b, 'leg', *pose['ln']))} > {s}torso.hip_n")
    if b.bandana and pose["head"] not in ("front",):
        lines.append(f"  {s}tails {rig.part(tails(b, pose['tail']))} > {s}head.knot")
    lines.append(f"  {s}head {rig.part(head(b, pose['head']))} > {s}torso.neck +{pose['hdx']},{hdy}"
                 .replace("+-", "+-"))
    lines.append(f"  {s}arm_n {rig.part(limb(b, 'arm', *pose['an']))} > {s}torso.shoulder_n")
    hold = pose["hold"]
    if hold and hold[0] == "gun":
        lines.append(f"  {s}gun {rig.part(blaster(hold[1]))} > {s}arm_n.paw")
        if len(hold) > 2:
            lines.append(f"  {s}flash {rig.part(flash(hold[2]))} > {s}gun.tip")
    elif hold and hold[0] == "grenade":
        lines.append(f"  {s}grenade {rig.part(grenade_in_paw())} > {s}arm_n.paw")
    return lines


def fix_offsets(lines):
    """'+DX,DY' with negative parts the rig reads as '+-1,2'."""
    return [ln.replace(" +0,0", "") for ln in lines]


def write_rig(path, gid, palette, rig, pose_blocks, frames, comment):
    parts_text = []
    for p in rig.parts.values():
        g = p.grid.recoloured(rig.roles) if isinstance(rig.roles, dict) else p.grid
        sockets = " ".join(f"{k}={v[0]},{v[1]}" for k, v in p.sockets.items())
        parts_text.append(f"part {p.name} {g.w}x{g.h} anchor {p.anchor[0]},{p.anchor[1]}"
                          + (f" {sockets}" if sockets else ""))
        parts_text += g.rows()
        parts_text.append("")
    text = ["# " + line for line in comment.split("\n")]
    text += [f"rig {gid}", f"size {SIZE}x{SIZE}", f"palette {palette}", f"far {FAR[palette]}", ""]
    text += parts_text
    for name, lines in pose_blocks:
        text.append(f"pose {name}")
        text += fix_offsets(lines)
    text.append("")
    for k, (name, label) in enumerate(frames):
        text.append(f"frame {k} {name} {label}".rstrip())
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text("\n".join(text) + "\n", encoding="utf-8")


def bear_rig(bear, roles, gid, palette, who):
    rig = Rig(bear, roles)
    blocks, frames = [], []
    for k, pose in enumerate(poses()):
        name = f"p{k:02d}"
        blocks.append((name, pose_lines(rig, pose)))
        frames.append((name, pose["label"].replace(" ", "_")))
    write_rig(RIGS / f"{bear.name}.rig", gid, palette, rig, blocks, frames,
              f"{who} (graphic {gid}): composed by the build from the parts below.\n"
              "Drawn by tools/gfx/author_bears.py, which rewrites this file; edit the author, not this.")


class EndingRig(Rig):
    """Both bears' parts, each recoloured into the pair's palette."""

    def __init__(self):
        super().__init__(None, None)
        self.owner = {}

    def add(self, p, roles, tag):
        name = f"{tag}_{p.name}"
        if name not in self.parts:
            self.parts[name] = Part(name, p.grid.recoloured(roles), p.anchor, p.sockets)
        return name


def ending_rig():
    rig = EndingRig()
    blocks, frames = [], []
    # Kestrin in front waving, Dravik behind laughing with a paw on his shoulder.
    waves = [(160, 175), (170, 190), (160, 175), (152, 165)]
    for k in range(4):
        lines = []
        for bear, roles, tag, x, wave in ((DRAVIK, ENDING_DRAVIK, "d", 43, None), (KESTRIN, ENDING_KESTRIN, "k", 20,
                                                                                   waves[k])):
            t = torso(bear, "front")
            tn = rig.add(t, roles, tag)
            reach = leg_reach(bear, 0, 0)
            # The pair's picture hangs from its body's top: its feet stand on
            # the frame's last row, the row over the floor.
            ty = GROUND + 1 - reach - (t.sockets["hip_n"][1] - t.anchor[1]) - (k % 2 if tag == "d" else 0)
            arm_n = wave if wave else (60, 95)   # Dravik's paw on Kestrin's shoulder
            arm_f = (25, 30) if wave else (5, 10)
            lines += [f"  {tag}arm_f {rig.add(limb(bear, 'arm', *arm_f, side=1), roles, tag)} > {tag}torso.shoulder_f",
                      f"  {tag}leg_f {rig.add(limb(bear, 'leg', 0, 0, side=1), roles, tag)} > {tag}torso.hip_f",
                      f"  {tag}torso {tn} @ {x},{round(ty)}",
                      f"  {tag}leg_n {rig.add(limb(bear, 'leg', 0, 0), roles, tag)} > {tag}torso.hip_n",
                      f"  {tag}head {rig.add(head(bear, 'laugh' if tag == 'd' or k % 2 else 'front'), roles, tag)}"
                      f" > {tag}torso.neck",
                      f"  {tag}arm_n {rig.add(limb(bear, 'arm', *arm_n), roles, tag)} > {tag}torso.shoulder_n"]
        blocks.append((f"pair{k}", lines))
        frames.append((f"pair{k}", f"wave_{k}"))
    write_rig(RIGS / "bears_ending.rig", ENDING, "bears_ending", rig, blocks, frames,
              f"The pair at the end (graphic {ENDING}): composed by the build from the parts below.\n"
              "Drawn by tools/gfx/author_bears.py, which rewrites this file; edit the author, not this.")


# ---------------------------------------------------------------- animations

ANIM_LINES = [
    (615, "loop", [(0, 17), (1, 5), (2, 5), (3, 28), (4, 5)]),
    (616, "once", [(5, 6), (6, 6), (7, 6), (8, 6)]),
    (617, "loop", [(9, 8), (10, 8)]),
    (618, "loop", [(11, 1), (12, 1), (13, 1), (14, 1)]),
    (619, "once", [(15, 6), (16, 6), (17, 6)]),
    (620, "loop", [(k, 3) for k in range(18, 26)]),
    (621, "loop", [(26, 4), (27, 4)]),
    (622, "once", [(28, 3), (29, 3), (30, 3)]),
    (623, "loop", [(31, 4), (32, 4)]),
    (624, "once", [(33, 3), (34, 3), (35, 3)]),
    (625, "once", [(36, 3), (37, 29)]),
    (626, "once", [(38, 29)]),
    (627, "loop", [(39, 3), (40, 3)]),
    (628, "loop", [(41, 3), (42, 3)]),
    (629, "once", [(43, 3), (44, 3), (45, 3)]),
    (630, "loop", [(46, 12), (47, 12), (48, 12), (49, 12)]),
    (633, "once", [(50, 4), (51, 3), (52, 2), (53, 6), (54, 5), (55, 4)]),
    (1116, "loop", [(0, 11), (1, 11), (2, 11), (3, 11)]),
]


def main():
    write_palette("bear_first", PAL_FIRST, "palBearFirst",
                  "The first bear (author_bears.py): brown fur and cream, his olive jacket, metal, the goggles'\n"
                  "glass, the yellow and red of his eyes and his blaster's flash, a white.", with_clear(DRAVIK_COLOURS))
    write_palette("bear_second", PAL_SECOND, "palBearSecond",
                  "The second bear and his gear (author_bears.py, author_bossfx.py): grey fur and cream, his teal\n"
                  "harness (the grenade's shell), metal, the red of his bandana and the explosives, yellow, white.",
                  with_clear(KESTRIN_COLOURS))
    write_palette("bears_ending", PAL_ENDING, "palBearsEnding",
                  "The two bears together at the end (author_bears.py): both furs, cream, the jacket, the\n"
                  "bandana, metal, the eyes.", with_clear(ENDING_COLOURS))
    bear_rig(DRAVIK, DRAVIK_ROLES, FIRST, "bear_first", "Dravik, the first boss bear")
    bear_rig(KESTRIN, KESTRIN_ROLES, SECOND, "bear_second", "Kestrin, the second boss bear")
    ending_rig()
    replace_block(ANIMS, "# The boss bears (tools/gfx/author_bears.py)",
                  [anim_line(aid, kind, entries) for aid, kind, entries in ANIM_LINES])


def previews(out):
    from gfxtool import rig as rigtool, sources
    pals = {p.stem: sources.read_palette(p) for p in (GFX / "palettes").glob("*.pal")}
    out = Path(out)
    out.mkdir(parents=True, exist_ok=True)
    for stem, pal in (("dravik", "bear_first"), ("kestrin", "bear_second"), ("bears_ending", "bears_ending")):
        sheet = rigtool.read_rig(RIGS / f"{stem}.rig", pals).graphic
        legend = read_palette(pal)
        chars = list(legend.keys())
        frames = [(str(k), ["".join(chars[v] for v in px[y * SIZE:(y + 1) * SIZE]) for y in range(SIZE)])
                  for k, px in enumerate(sheet.frames)]
        for scale in (1, 3):
            contact_sheet(frames, legend, scale, per_row=8).save(out / f"{stem}_{scale}x.png")
    print(f"contact sheets in {out}")


if __name__ == "__main__":
    if sys.argv[1:2] == ["--preview"] and len(sys.argv) == 3:
        main()
        previews(sys.argv[2])
    else:
        run(main)
