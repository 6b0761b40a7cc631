"""Pictures of the jungle planet."""
import random

from .canvas import Picture, mix


def _canopy(v, y0, depth, bumps, body, lit, dark, upward=False):
    """A band of leaves from row y0 (depth rows thick) with an edge of round
    bumps: bumps are (period, radius, offset) rows of repeating bumps, so the
    edge costs few tiles. The edge hangs below the band, or with upward rises
    above it; a lit crescent on each bump's upper left."""
    v.rect(0, y0, v.w, depth, body)
    edge = y0 if upward else y0 + depth
    for period, r, offset in bumps:
        for x in range(offset, v.w + offset, period):
            cy = edge - r // 3 if upward else edge - r // 2
            if not upward:
                v.ellipse(x, cy + 2, r, r * 3 // 4, dark, rows=(0, r))
            v.ellipse(x, cy, r, r * 3 // 4, body)
            v.ellipse(x - r // 4, cy - r // 4, r * 2 // 3, r // 2, lit, rows=(-r, -r // 4))
            v.ellipse(x - r // 6, cy - r // 6, r * 2 // 3, r // 2, body, rows=(-r, -r // 4))


def rumbly_jungle(fams):
    """The jungle in two layers that tile every way. Upper half, the near
    layer: the canopy overhead, great trunks, hanging vines, ferns and
    flowers underfoot, open between. Lower half, the far layer: misty trunks
    under a pale canopy, bushes below."""
    f = fams["rumbly"]
    fol, ground, sky, accent = f.ramp("foliage"), f.ramp("ground"), f.ramp("sky"), f.ramp("accent")
    mist = sky[2]
    pic = Picture(64, 64, 16, mist)
    far_trunk, far_leaf, far_leaf_lit = mix(ground[2], sky[1], 0.6), mix(fol[2], sky[1], 0.55), mix(fol[3], sky[2], 0.5)
    trunk, trunk_lit, trunk_dark = ground[2], ground[3], ground[1]
    leaf, leaf_lit, leaf_dark, vine = fol[2], fol[4], fol[1], fol[3]
    flower, flower_lit = accent[1], accent[2]
    pic.set_bank(0, [far_trunk, far_leaf, far_leaf_lit, trunk, trunk_lit, trunk_dark, leaf, leaf_lit, leaf_dark, vine,
                     flower, flower_lit])
    ink = pic.ink
    near, far = pic.view(0, 256, wrap_y=True), pic.view(256, 256, wrap_y=True)
    rng = random.Random(6)
    for i in range(8):
        x = i * 64 + 8 * rng.randrange(0, 4)
        far.rect(x, 0, 8, 256, ink(far_trunk))
    _canopy(far, 0, 26, [(64, 16, 0), (64, 11, 32)], ink(far_leaf), ink(far_leaf_lit), ink(far_leaf))
    _canopy(far, 228, 28, [(64, 14, 16), (32, 8, 0)], ink(far_leaf), ink(far_leaf_lit), ink(far_leaf), upward=True)
    for cx in (56, 232, 400):
        near.rect(cx, 0, 24, 256, ink(trunk))
        near.rect(cx, 0, 4, 256, ink(trunk_lit))
        near.rect(cx + 19, 0, 5, 256, ink(trunk_dark))
        for y in range(8, 256, 32):
            near.rect(cx + 6, y, 10, 2, ink(trunk_dark))
    _canopy(near, 0, 16, [(128, 30, 20), (64, 18, 52), (128, 22, 84)], ink(leaf), ink(leaf_lit), ink(leaf_dark))
    for i in range(8):
        x = i * 64 + 24 + rng.randrange(-4, 4) * 2
        length = rng.randrange(70, 160)
        for y in range(18, length):
            near.put(x + (1 if (y // 12) % 2 else 0), y, ink(vine))
        for k in range(30, length, 34):
            near.ellipse(x + (3 if k % 68 else -3), k, 3, 2, ink(leaf))
        near.disc(x, length, 2, ink(leaf))
    _canopy(near, 238, 18, [(64, 16, 8), (64, 11, 40)], ink(leaf_dark), ink(leaf), ink(leaf_dark), upward=True)
    for x in range(12, 512, 96):
        near.disc(x, 226, 2, ink(flower))
        near.put(x - 1, 225, ink(flower_lit))
    return pic


RECIPES = {"rumbly_jungle": rumbly_jungle}
