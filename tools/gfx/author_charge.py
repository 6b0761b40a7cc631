#!/usr/bin/env python3
"""Draws the charge shot's art into text pixel grids under content/gfx/sprites,
with its palettes under content/gfx/palettes and its animation lines (printed,
for anims.txt):

- the charge glow (opening, charging, the flash of a full charge) and the
  impact burst, one 32 x 32 sheet; the ready sparkle; the two halves of the
  muzzle flash; the projectile;
- the colours of the warp bolt (violet) and of the shrink ray and hyper beam
  (magenta): the same places of the effects palette as its cyan family, so the
  player's shots, flashes and glow take the selected mode's colours while
  fire, smoke and dust keep theirs;
- the hyper beam's segment (winding up, opening, firing), and its twin in the
  danger colours for a beam fired at the player;
- the radial selector: its slot backgrounds and the arrow, in the button
  icons' palette (the mode icons it shows are the shard counter's, graphic
  1058, drawn with the counter).

The charge effects use only the white, ice, cyan, blue and navy places of the
effects palette (and its ink), so every mode recolours all of them. Effects
are a few bright tones without outlines; icons and slots have a 1-pixel
outline and light from the top left.

Run once by hand (/usr/bin/python3 tools/gfx/author_charge.py); the grids
it writes are the sources from then on and may be edited by hand. The build
does not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from artkit import (AnimLines, Grid, Pal, disc_mask, edge_of, ellipse_mask, fill, poly_mask, run,  # noqa: E402
                    write_graphic)
from author_effects import FX  # noqa: E402

TAU = 2 * math.pi

WARP = Pal(36, "charge_warp.pal",
           "The warp bolt's colours for the charge graphics: the effects palette with its\n"
           "cyan family turned violet (the other places as they are).",
           [("clear", ".", "#ff00ff"), ("ink", "K", "#201030"), ("white", "W", "#ffffff"),
            ("ice", "c", "#ecd8ff"), ("cyan", "C", "#b888f8"), ("blue", "b", "#7848d8"),
            ("navy", "B", "#3c2090"), ("cream", "y", "#fff8a8"), ("yellow", "Y", "#f8d038"),
            ("orange", "o", "#f08828"), ("red", "r", "#c03818"), ("smoke1", "s", "#e8e4e8"),
            ("smoke2", "m", "#b0acb8"), ("smoke3", "d", "#706c84"), ("dust1", "t", "#d8c8a0"),
            ("dust2", "u", "#a08868")], name="palChargeWarp")

SHRINK = Pal(37, "charge_shrink.pal",
             "The shrink ray's and the hyper beam's colours for the charge graphics: the\n"
             "effects palette with its cyan family turned magenta (the other places as they are).",
             [("clear", ".", "#ff00ff"), ("ink", "K", "#300820"), ("white", "W", "#ffffff"),
              ("ice", "c", "#ffd8f0"), ("cyan", "C", "#ff80d0"), ("blue", "b", "#d83098"),
              ("navy", "B", "#781058"), ("cream", "y", "#fff8a8"), ("yellow", "Y", "#f8d038"),
              ("orange", "o", "#f08828"), ("red", "r", "#c03818"), ("smoke1", "s", "#e8e4e8"),
              ("smoke2", "m", "#b0acb8"), ("smoke3", "d", "#706c84"), ("dust1", "t", "#d8c8a0"),
              ("dust2", "u", "#a08868")], name="palChargeShrink")

BEAM = Pal(301, "hyper_beam.pal",
           "The hyper beam: a white-hot core in pink and magenta, a violet rim (1-7, the\n"
           "player's beam); the same places in the danger colours, a hot core in yellow,\n"
           "orange and red (8-14, a beam fired at the player).",
           [("clear", ".", "#ff00ff"), ("white", "W", "#ffffff"), ("pale", "p", "#ffe0f8"),
            ("pink", "P", "#ff98dc"), ("magenta", "M", "#f048b8"), ("deep", "D", "#b01c8c"),
            ("dark", "K", "#5c0c58"), ("lilac", "L", "#c890ff"),
            ("hot", "w", "#fff4d0"), ("yellow", "y", "#ffd84c"), ("orange", "o", "#ff8c1c"),
            ("red", "r", "#e8301c"), ("crimson", "c", "#a01414"), ("maroon", "k", "#500810"),
            ("ember", "e", "#d02818")], name="palHyperBeam")
# The beam fired at the player takes the danger colours in the places of the player's.
DANGER = {"white": "hot", "pale": "yellow", "pink": "orange", "magenta": "red", "deep": "crimson",
          "dark": "maroon", "lilac": "ember"}

UI = Pal(388, "ui_icons.pal", "",
         [("clear", ".", ""), ("ink", "K", ""), ("white", "W", ""), ("light", "g", ""), ("grey", "d", ""),
          ("slate", "D", ""), ("green", "G", ""), ("red", "R", ""), ("blue", "B", ""), ("yellow", "Y", ""),
          ("pink", "P", ""), ("cyan", "C", ""), ("orange", "O", ""), ("purple", "p", ""), ("dim", "s", ""),
          ("pale", "w", "")], write=False)

ANIMS = AnimLines()
anim = ANIMS.add


def ring_mask(w, h, cx, cy, r0, r1):
    return disc_mask(w, h, cx, cy, r1) - disc_mask(w, h, cx, cy, r0)


def plot(img, x, y, c):
    img.put(int(round(x)), int(round(y)), c)


# ---------------------------------------------------------------- the glow and the impact

GLOW_C = (16, 16)


def orb(img, cx, cy, r, core=True):
    """A round charge: navy rim, blue, cyan, an ice body and a white heart."""
    tones = [FX["navy"], FX["blue"], FX["cyan"], FX["ice"]]
    for k, c in enumerate(tones):
        rr = r * (1 - k * 0.2)
        if rr > 0.4:
            fill(img, disc_mask(img.w, img.h, cx, cy, rr), c)
    if core:
        fill(img, disc_mask(img.w, img.h, cx - r * 0.12, cy - r * 0.12, max(0.8, r * 0.32)), FX["white"])


def glow_opening(f):
    img = Grid(32, 32, clear=0)
    cx, cy = GLOW_C
    r = [1.2, 2.2, 3.2, 4.2][f]
    # Sparks drawn in from four sides.
    for k in range(4):
        a = k * TAU / 4 + math.pi / 4 + f * 0.35
        d = 13 - f * 3
        for t in range(2):
            plot(img, cx + (d + t) * math.cos(a), cy + (d + t) * math.sin(a), FX["ice"] if t == 0 else FX["cyan"])
    orb(img, cx, cy, r, core=f > 0)
    if f == 0:
        img.put(cx, cy, FX["white"])
    return img


def glow_charging(f, n=18):
    """The charge loop: a pulsing orb, particles spiralling in from the rim."""
    img = Grid(32, 32, clear=0)
    cx, cy = GLOW_C
    phase = f / n
    pulse = 0.6 * math.sin(phase * TAU * 2)
    # A faint halo ring that breathes.
    halo = 7.6 + pulse
    fill(img, ring_mask(32, 32, cx, cy, halo - 1.0, halo), FX["navy"])
    # Six particles on a spiral; each runs from the rim to the orb in a third of the loop.
    for k in range(6):
        t = (phase * 3 + k / 6) % 1.0
        d = 14.5 - 9.5 * t
        a = k * TAU / 6 + t * 2.2 + phase * TAU
        x, y = cx + d * math.cos(a), cy + d * math.sin(a)
        plot(img, x, y, FX["white"] if t > 0.6 else FX["ice"])
        tx, ty = cx + (d + 1.6) * math.cos(a - 0.25), cy + (d + 1.6) * math.sin(a - 0.25)
        plot(img, tx, ty, FX["cyan"] if t > 0.3 else FX["blue"])
    orb(img, cx, cy, 5.2 + pulse)
    # Little arcs crackling around the orb.
    for k in range(2):
        a = phase * TAU * 3 + k * math.pi
        for s in range(3):
            b = a + s * 0.28
            plot(img, cx + 6.8 * math.cos(b), cy + 6.8 * math.sin(b), FX["ice"])
    return img


def glow_full(f):
    """The flash when the charge is full: a white burst, then a ring flying out."""
    img = Grid(32, 32, clear=0)
    cx, cy = GLOW_C
    if f == 0:
        fill(img, disc_mask(32, 32, cx, cy, 10.5), FX["ice"])
        fill(img, disc_mask(32, 32, cx, cy, 8.0), FX["white"])
        for k in range(8):
            a = k * TAU / 8
            for d in range(11, 15):
                plot(img, cx + d * math.cos(a), cy + d * math.sin(a), FX["white"] if d < 13 else FX["ice"])
        return img
    r = 10 + 1.4 * f
    width = [2.6, 2.0, 1.4, 1.0][f - 1]
    tone = [FX["white"], FX["ice"], FX["cyan"], FX["blue"]][f - 1]
    fill(img, ring_mask(32, 32, cx, cy, r - width, r), tone)
    orb(img, cx, cy, 6.0 - f * 0.5)
    return img


def impact(f, n=10):
    """The burst of a charged shot, the point struck at (24, 16), spraying back
    to the left."""
    img = Grid(32, 32, clear=0)
    px, py = 24, 16
    t = f / (n - 1)
    if f < 2:
        fill(img, disc_mask(32, 32, px - 1, py, 4.5 + 3 * f), FX["ice"])
        fill(img, disc_mask(32, 32, px - 1, py, 3.0 + 2.5 * f), FX["white"])
    else:
        r = 6 + 8 * math.sqrt(t)
        width = max(1.0, 2.6 * (1 - t))
        ring = ring_mask(32, 32, px - 2, py, r - width, r)
        # The arc facing back the way the shot came.
        ring = {(x, y) for (x, y) in ring if (x + 0.5 - (px - 2)) < 0.45 * r}
        fill(img, ring, [FX["white"], FX["ice"], FX["cyan"], FX["blue"], FX["navy"]][min(4, (f - 2) * 5 // 8)])
        if f < 6:
            fill(img, disc_mask(32, 32, px - 1, py, 3.5 - (f - 2) * 0.8), FX["white"] if f < 4 else FX["ice"])
    # Sparks thrown back, fanning out.
    if f >= 1:
        for k in range(7):
            a = math.pi + (k - 3) * 0.38
            d0 = 3 + 17 * t
            length = max(1, int(4 * (1 - t)) + 1)
            for s in range(length):
                d = d0 + s
                tone = FX["white"] if s == 0 and f < 5 else FX["ice"] if f < 7 else FX["cyan"]
                plot(img, px + d * math.cos(a), py + d * math.sin(a) * (0.8 + 0.1 * (k % 2)), tone)
    return img


def glow_sheet():
    frames = [(f"opening {f}", glow_opening(f)) for f in range(4)]
    frames += [(f"charging {f}", glow_charging(f)) for f in range(18)]
    frames += [(f"charged {f}", glow_full(f)) for f in range(5)]
    frames += [(f"impact {f}", impact(f)) for f in range(10)]
    write_graphic("charge_glow.gfx", 161, "32x32", FX, frames,
                  "The charge glow at the gun: opening (0-3), charging with sparks drawn in\n"
                  "(4-21, a loop), the flash of a full charge (22-26); then the impact burst\n"
                  "of a charged shot (27-36), struck at (24, 16) and spraying back to the left.\n"
                  "Only the effects palette's cyan family: every mode recolours it.")
    anim(342, "once", [(0, 0), (1, 0), (2, 0), (3, 0)], "charge glow opening")
    anim(343, "loop", [(f, 1) for f in range(4, 22)], "charge glow charging")
    anim(344, "once", [(22, 1), (23, 1), (24, 1), (25, 1), (26, 1)], "charged flash")
    anim(345, "once", [(f, 1) for f in range(27, 37)], "charge shot impact")


# ---------------------------------------------------------------- the sparkle

def sparkle_sheet():
    frames = []
    for f, (arm, diag) in enumerate([(2, False), (3, False), (3, True), (2, True)]):
        img = Grid(8, 8, clear=0)
        c = 3
        for k in range(1, arm + 1):
            tone = FX["white"] if k == 1 else FX["ice"] if k == 2 else FX["cyan"]
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                img.put(c + dx * k, c + dy * k, tone)
        if diag:
            for dx, dy in ((1, 1), (-1, -1), (1, -1), (-1, 1)):
                img.put(c + dx, c + dy, FX["cyan"])
        img.put(c, c, FX["white"])
        frames.append((f"twinkle {f}", img))
    write_graphic("charge_sparkle.gfx", 162, "8x8", FX, frames,
                  "The ready sparkle on a fully charged gun: a twinkling four-point star.")
    anim(347, "loop", [(0, 3), (1, 3), (2, 3), (3, 3)], "ready sparkle")


# ---------------------------------------------------------------- the muzzle flash

def muzzle_sheet():
    """The upper half of the charged shot's flash: its axis is the bottom row,
    the gun's point at the left; the lower half is the same flipped."""
    frames = []
    axis = 31
    for f in range(5):
        img = Grid(64, 32, clear=0)
        t = f / 4
        # A cone of light, long and bright at first, then breaking up.
        length = [40, 52, 58, 60, 60][f]
        height = [12, 14, 11, 7, 4][f]
        start = 6 + f * 4
        tones = [FX["navy"], FX["blue"], FX["cyan"], FX["ice"], FX["white"]]
        skip = [0, 0, 1, 2, 3][f]
        for k, c in enumerate(tones[skip:] if f < 4 else tones[:2]):
            s = 1 - k / (len(tones) + 0.3)
            lx = length * s
            hy = height * s
            pts = [(start, axis + 1), (start + lx * 0.25, axis + 1 - hy), (start + lx, axis + 1), ]
            if f >= 2:
                # the tip pulls away from the gun
                pts[0] = (start + 6 * t * 4, axis + 1)
            fill(img, poly_mask(64, 32, pts), c)
        # Rings of the shock wave travelling along the axis.
        for k in range(2):
            rx = [10, 18, 26, 34, 42][f] + k * 14
            ry = [6, 9, 11, 12, 12][f] - k * 2
            if f >= 1 and rx < 58:
                tone = FX["ice"] if f < 3 else FX["blue"]
                for y in range(axis - ry, axis + 1):
                    dy = (axis + 0.5 - y) / ry
                    if abs(dy) <= 1:
                        dx = 5 * math.sqrt(max(0.0, 1 - dy * dy))
                        plot(img, rx + dx, y, tone)
        # Streaks off the axis at first.
        if f < 3:
            for k in range(3):
                a = -0.35 - k * 0.3
                d0 = 12 + k * 6 + f * 6
                for s in range(4 - f):
                    plot(img, start + (d0 + s) * math.cos(a), axis + (d0 + s) * math.sin(a) * 0.6, FX["white"] if s == 0 else FX["ice"])
        if f == 0:
            fill(img, ellipse_mask(64, 32, start + 4, axis + 1, 6, 5), FX["white"])
        frames.append((f"flash {f}", img))
    write_graphic("charge_muzzle.gfx", 163, "64x32", FX, frames,
                  "The upper half of the charged shot's muzzle flash: its axis along the bottom\n"
                  "row, the gun at the left; the code draws the lower half as this flipped.")
    anim(348, "once", [(f, 1) for f in range(5)], "charged muzzle flash")


# ---------------------------------------------------------------- the projectile

def shot_sheet():
    frames = []
    for f in range(3):
        img = Grid(16, 16, clear=0)
        cy = 8.0
        # A comet's tail of light trailing to the left, flickering.
        flick = [0.0, 0.7, 0.35][f]
        for x0, half, c in ((0.2 + flick, 2.6, FX["navy"]), (1.5 + flick, 2.0, FX["blue"]), (4.0, 1.4, FX["cyan"]),
                            (7.0, 0.9, FX["ice"])):
            fill(img, poly_mask(16, 16, [(x0, cy - 0.8), (11, cy - half - 0.6), (11, cy + half + 0.6), (x0, cy + 0.8)]), c)
        # The head: a bright drop.
        fill(img, ellipse_mask(16, 16, 11.0, cy, 4.2, 3.6), FX["cyan"])
        fill(img, ellipse_mask(16, 16, 11.3, cy, 3.1, 2.6), FX["ice"])
        fill(img, ellipse_mask(16, 16, 11.6, cy - 0.3, 1.8, 1.5), FX["white"])
        # A spark circling the head.
        a = f * TAU / 3
        plot(img, 11 + 5.2 * math.cos(a), cy + 4.6 * math.sin(a), FX["white"])
        frames.append((f"bolt {f}", img))
    write_graphic("charge_shot.gfx", 160, "16x16", FX, frames,
                  "The charged shot in flight, pointing right: a bright head and a flickering tail.\n"
                  "Drawn in the effects palette's cyan family, which the selected mode recolours.")
    anim(346, "loop", [(0, 2), (1, 2), (2, 2)], "charged shot")


# ---------------------------------------------------------------- the hyper beam

def beam_band(img, half, tones, wobble=0.0, phase=0.0):
    """A horizontal band across the whole segment, half its height on each side
    of row 15.5, its layers from the rim inward; the rim wobbles in step with
    the segment's width so that segments join."""
    cy = 15.5
    for k, c in enumerate(tones):
        h = half * (1 - k / len(tones))
        for x in range(32):
            w = h + wobble * math.sin(TAU * (x / 32 * 2 + phase)) * (1 if k == 0 else 0.5)
            for y in range(32):
                if abs(y + 0.5 - 16) <= w:
                    img.put(x, y, c)


def beam_frames(tone):
    """The segment's six frames, each colour of the player's beam given by
    `tone` (its name to the name drawn)."""
    def c(name):
        return BEAM[tone.get(name, name)]
    frames = []
    for f in range(2):
        # A thin marching line where the beam will run.
        img = Grid(32, 32, clear=0)
        for x in range(32):
            on = ((x + f * 4) // 4) % 2 == 0
            img.put(x, 15, c("pink") if on else c("deep"))
            img.put(x, 16, c("pale") if on else c("magenta"))
        frames.append((f"aiming {f}", img))
    img = Grid(32, 32, clear=0)
    beam_band(img, 2.5, [c("magenta"), c("pale")], wobble=0.5)
    # White-hot pulses running along the thin beam's middle.
    for x in range(32):
        if x % 16 < 4:
            img.put(x, 15, c("white"))
            img.put(x, 16, c("white"))
    frames.append(("opening thin", img))
    img = Grid(32, 32, clear=0)
    beam_band(img, 4.5, [c("deep"), c("pink"), c("white")], wobble=0.5)
    frames.append(("opening wide", img))
    for f in range(2):
        img = Grid(32, 32, clear=0)
        beam_band(img, 7.2, [c("lilac"), c("magenta"), c("pink"), c("pale"), c("white")],
                  wobble=0.7, phase=f * 0.5)
        # Sparks riding the rim.
        for k in range(2):
            x = (k * 16 + f * 8 + 3) % 32
            img.put(x, 7 + f, c("pale"))
            img.put((x + 9) % 32, 24 - f, c("pale"))
        frames.append((f"firing {f}", img))
    return frames


def beam_sheet():
    write_graphic("hyper_beam.gfx", 846, "32x32", BEAM, beam_frames({}),
                  "One segment of the hyper beam, pointing right, centred; eleven of them make the\n"
                  "beam. Aiming line (0-1), opening thin and wide (2-3), firing (4-5). The band\n"
                  "stays within 7 pixels of its axis so that turned segments still meet.")
    write_graphic("enemy_hyper_beam.gfx", 221, "32x32", BEAM, beam_frames(DANGER),
                  "One segment of a hyper beam fired at the player (the council members'): the\n"
                  "player's segment in the danger colours, frame for frame.")
    anim(1071, "loop", [(0, 1), (1, 1)], "hyper beam winding up")
    anim(1072, "once", [(2, 1), (3, 1)], "hyper beam opening")
    anim(1073, "loop", [(4, 1), (5, 1)], "hyper beam firing")
    anim(1074, "once", [(3, 1), (2, 1), (1, 1)], "hyper beam fading")


# ---------------------------------------------------------------- the radial selector

def outlined(img, mask, fill_tone, rim, outline=UI["ink"]):
    edge = edge_of(mask)
    inner = mask - edge
    fill(img, edge, outline)
    fill(img, edge_of(inner), rim)
    fill(img, inner - edge_of(inner), fill_tone)


def slot(look, vertical):
    """A round pad around the icon's place, with a notch in its edge nearest
    the player (below for the up slot, left for the right slot) where the
    ring's arrow points at it. Lit evenly, as the pads are also drawn flipped."""
    img = Grid(32, 32, clear=0)
    notch = disc_mask(32, 32, 16, 30.5, 4.2) if vertical else disc_mask(32, 32, 1.5, 16, 4.2)
    mask = disc_mask(32, 32, 16, 16, 12.4) - notch
    ring1 = edge_of(mask - edge_of(mask))
    if look == 0:   # pointed at: a bright cyan rim inside a white one
        outlined(img, mask, UI["grey"], UI["white"])
        fill(img, edge_of(mask - edge_of(mask) - ring1), UI["cyan"])
    elif look == 1:  # owned
        outlined(img, mask, UI["slate"], UI["light"])
    else:            # not owned: dim and hatched
        outlined(img, mask, UI["slate"], UI["dim"])
        for (x, y) in mask - edge_of(mask) - ring1:
            if (x + y) % 4 == 0:
                img.put(x, y, UI["dim"])
    return img


def slots_sheet():
    frames = []
    for vertical in (True, False):
        for look, name in enumerate(("pointed", "owned", "locked")):
            frames.append((f"{'up' if vertical else 'right'} {name}", slot(look, vertical)))
    write_graphic("radial_slots.gfx", 1057, "32x32", UI, frames,
                  "The radial selector's slots: the up slot pointed at, owned and not owned (0-2;\n"
                  "flipped it is the down slot), the right slot likewise (3-5; flipped, the left).")


def arrow_sheet():
    img = Grid(8, 8, clear=0)
    head = poly_mask(8, 8, [(4, 0.2), (7.8, 7.2), (0.2, 7.2)])
    outlined(img, head, UI["white"], UI["white"])
    img.put(4, 1, UI["cyan"])
    img.put(3, 2, UI["cyan"])
    img.put(4, 2, UI["white"])
    write_graphic("radial_arrow.gfx", 1059, "8x8", UI, [("up", img)],
                  "The radial selector's arrow, pointing up; the code turns it toward the stick.")


def main():
    for p in (WARP, SHRINK, BEAM):
        p.save()
    glow_sheet()
    sparkle_sheet()
    muzzle_sheet()
    shot_sheet()
    beam_sheet()
    slots_sheet()
    arrow_sheet()
    ANIMS.print()


if __name__ == "__main__":
    run(main)
