#!/usr/bin/env python3
"""Draws the three bounty hunters of the lift fight into text pixel grids
under content/gfx/sprites, each in its own palette (written with their
weapons by author_bossfx.py):

- VuviRevur (graphic 499, 52 pictures of 64 x 64, palGangVuviRevur): a lanky
  snake-woman in a violet wrap, a pointed head with a gold stud in her ear,
  a long tail, and a broad axe she keeps on her shoulder; her face (graphic
  500, 16 x 16, the same 52 picture numbers) is the one she shows turned
  the other way: the picture is drawn facing left, mirrored when she faces
  right, and the face sprite then lies over her head, the side without the
  stud. Picture 21 (the middle of her turn, facing us) has no face.
- Rarevu (graphic 1583, 32 pictures, palGangRarevu): a fox in a teal vest,
  tall pointed ears, a scar over one eye, a bushy white-tipped tail and a
  painted boomerang.
- Riveze (graphic 1584, 32 pictures, palGangRiveze, 15 colours): a tall man
  in a slate helmet with a steel visor and a long slate coat, grass-green
  hair sticking out under the helmet, a bandolier of knives, one in hand.

Each member steps through the same kinds of motion: standing and breathing,
running, rising, the top of a jump, falling, landing, turning, winding up,
throwing, holding the follow-through, recovering, skidding, two ways of
reeling when hurt, and tumbling when beaten. Drawn facing left, feet on row
62, the body's middle on column 32 (the game mirrors the picture for the
other way). VuviRevur's head lies where her face sprite goes in each
picture: the offsets table of the game, read in the mirrored picture.

Light from the top left, outlines in the darkest tone of each palette, the
limbs on the far side in their shade.
Run once by hand (/usr/bin/python3 tools/gfx/author_gang.py); it rewrites
only its own files. The build does not run it."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import ANIMS, Grid, anim_line, replace_block, run, write_graphic  # noqa: E402

SIZE = 64
GROUND = 62
VUVI_BODY, VUVI_FACE, RAREVU_BODY, RIVEZE_BODY = 499, 500, 1583, 1584

# Where VuviRevur's face sprite lies over her mirrored picture, by picture
# number (the game's own table; (-1, -1): no face).
FACE_OFFSETS = ([(24, 24)] * 5 + [(19, 22)] * 7 + [(24, 29)] * 3 + [(17, 21)] * 6 + [(-1, -1)] + [(24, 27)] * 2 +
                [(26, 24)] * 7 + [(18, 21)] * 2 + [(19, 21)] * 3 + [(24, 24)] * 12 + [(27, 23)] * 4)
assert len(FACE_OFFSETS) == 52

# ---------------------------------------------------------------- pixel sets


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
    m = max(r0, r1)
    dx, dy = x1 - x0, y1 - y0
    n = dx * dx + dy * dy or 1
    for y in range(int(min(y0, y1) - m) - 1, int(max(y0, y1) + m) + 2):
        for x in range(int(min(x0, x1) - m) - 1, int(max(x0, x1) + m) + 2):
            px, py = x + 0.5, y + 0.5
            t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / n))
            if math.hypot(px - x0 - t * dx, py - y0 - t * dy) <= r0 + (r1 - r0) * t:
                out.add((x, y))
    return out


def polygon(pts):
    from artkit import inside_poly
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return {(x, y) for y in range(int(min(ys)) - 1, int(max(ys)) + 2) for x in range(int(min(xs)) - 1, int(max(xs)) + 2)
            if inside_poly(pts, x + 0.5, y + 0.5)}


def shade(g, mask, dark, mid, light):
    """A mass lit from the top left: its top-left rim light, its bottom-right
    rim shaded, the rest mid."""
    for (x, y) in mask:
        if (x - 1, y) not in mask or (x, y - 1) not in mask:
            c = light
        elif (x + 1, y) not in mask or (x, y + 1) not in mask or (x + 2, y) not in mask:
            c = dark
        else:
            c = mid
        g.put(x, y, c)


def fill(g, mask, c):
    for (x, y) in mask:
        g.put(x, y, c)


def ik(root, target, l1, l2, bend):
    """The middle joint of a two-bone limb from root to target; bend +1 puts
    it ahead (to the left) of a limb hanging down, -1 behind."""
    (x0, y0), (x1, y1) = root, target
    dx, dy = x1 - x0, y1 - y0
    d = math.hypot(dx, dy) or 0.01
    if d >= l1 + l2:
        return (x0 + dx * l1 / (l1 + l2), y0 + dy * l1 / (l1 + l2))
    a = (l1 * l1 - l2 * l2 + d * d) / (2 * d)
    h = math.sqrt(max(0.0, l1 * l1 - a * a))
    ux, uy = dx / d, dy / d
    return (x0 + a * ux - bend * h * uy, y0 + a * uy + bend * h * ux)


def ahead(p, n):
    return (p[0] - n, p[1])


# ---------------------------------------------------------------- poses


class Pose:
    """Where the joints are in one picture (facing left, forward is -x)."""

    def __init__(self, **kw):
        self.hip = (32, 50)
        self.chest = (32, 40)
        self.head = (32, 30)          # the head's middle
        self.feet = ((29, 62), (35, 62))   # near (front) foot, far foot
        self.hands = ((27, 48), (37, 48))  # near hand, far hand
        self.weapon = "rest"          # rest (on the shoulder), near (in the near hand), up (raised behind), none
        self.weapon_angle = 0.0
        self.eyes = "open"            # open, shut, hurt, x
        self.mouth = "shut"           # shut, open, tongue
        self.tail = 0.0               # -1 down .. 1 up
        self.front = False            # facing us
        self.spin = 0                 # a tumbling member: the picture turned by quarter turns
        self.__dict__.update(kw)


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def add(p, dx, dy):
    return (p[0] + dx, p[1] + dy)


def member_poses(top, vuvi=False):
    """The shared motion, by picture kind: a dict of lists of poses. `top` is
    the first row of the body (23 for VuviRevur, 19 for the others)."""
    tall = GROUND - top           # 39 or 43
    hip_y = GROUND - int(tall * 0.36)
    chest_y = hip_y - int(tall * 0.27)
    head_y = chest_y - int(tall * 0.19)

    def p(lean=0.0, drop=0.0, **kw):
        hip = (32 + lean * 0.3, hip_y + drop)
        chest = (32 + lean, chest_y + drop)
        head = (32 + lean * 1.3 - 1, head_y + drop)
        kw.setdefault("hands", ((chest[0] - 4, chest[1] + 8), (chest[0] + 5, chest[1] + 8)))
        return Pose(hip=hip, chest=chest, head=head, **kw)

    poses = {}
    # standing, breathing (the last with a blink or a flick of the tongue)
    poses["idle"] = [p(drop=d, eyes=e, mouth=m) for d, e, m in
                     ((0, "open", "shut"), (0.5, "open", "shut"), (1, "open", "shut"), (0.5, "shut", "tongue"),
                      (0, "open", "shut"))]
    # running: the feet pass under the hips in a cycle
    run = []
    for k in range(7):
        a = 2 * math.pi * k / 7
        bob = -abs(math.sin(a)) * 1.5
        near = (32 - 7 * math.cos(a), GROUND - max(0, 4 * math.sin(a)))
        far = (32 + 7 * math.cos(a), GROUND - max(0, -4 * math.sin(a)))
        lean = 3 if vuvi else -3
        pose = p(lean=lean, drop=bob, feet=(near, far), tail=0.4)
        pose.hands = (add(pose.chest, -3 + 5 * math.cos(a), 7), add(pose.chest, 3 - 5 * math.cos(a), 6))
        run.append(pose)
    poses["run"] = run
    # landing: knees bent, then rising
    poses["land"] = [p(drop=d, feet=((27, GROUND), (37, GROUND)), tail=-0.5) for d in (5, 3, 1)]
    # rising, the top of the jump, falling
    poses["rise"] = [p(lean=l, drop=-2, feet=((29, GROUND - 3), (36, GROUND - 1)), tail=-0.6,
                       hands=((26, chest_y - 6), (38, chest_y - 4))) for l in (2, 3)]
    poses["apex"] = [p(lean=l, drop=-3, feet=((27, GROUND - 5), (37, GROUND - 4)), tail=0.0) for l in (3, 2)]
    poses["fall"] = [p(lean=l, drop=-1, feet=((30, GROUND), (35, GROUND - 2)), tail=0.8,
                       hands=((24, chest_y - 2), (40, chest_y - 3))) for l in (3, 2)]
    # turning: a quarter turn, then facing us, then a quarter turn on
    poses["turn"] = [p(drop=1.5, feet=((30, GROUND), (34, GROUND))), p(front=True),
                     p(drop=1.5, feet=((31, GROUND), (35, GROUND)))]
    # winding up: the weapon goes back behind the head
    wind = []
    for k in range(7):
        t = k / 6
        pose = p(lean=-2 + 2 * t if not vuvi else 1 - 3 * t, drop=1 + t, feet=((26, GROUND), (38, GROUND)),
                 weapon="up", weapon_angle=40 + 100 * t, mouth="open" if k >= 5 else "shut")
        pose.hands = (add(pose.chest, 2 + 6 * t, -4 - 5 * t), add(pose.chest, 6, 4))
        wind.append(pose)
    poses["wind"] = wind
    # the throw: the arm sweeps forward, the weapon gone
    throw = []
    for k in range(2):
        pose = p(lean=(4 if vuvi else -4) - k, drop=2, feet=((24, GROUND), (39, GROUND)), weapon="none",
                 mouth="open")
        pose.hands = (add(pose.chest, -9 - 2 * k, 2 + 2 * k), add(pose.chest, 7, 3))
        throw.append(pose)
    poses["throw"] = throw
    hold = []
    for k in range(3):
        pose = p(lean=(3 if vuvi else -3), drop=2 - k * 0.5, feet=((25, GROUND), (38, GROUND)), weapon="none")
        pose.hands = (add(pose.chest, -10, 5 + k), add(pose.chest, 6, 4))
        hold.append(pose)
    poses["hold"] = hold
    poses["recover"] = [p(drop=d, weapon=w) for d, w in ((1.5, "none"), (1, "rest"), (0.5, "rest"))]
    # skidding: leaning back, the near foot braced ahead
    poses["skid"] = [p(lean=3 - k, drop=2, feet=((23, GROUND), (36, GROUND)), tail=0.6,
                       hands=((24, chest_y + 2), (40, chest_y + 1))) for k in range(3)]
    # reeling back when hit, two ways
    poses["hurtA"] = [p(lean=l, drop=1, eyes="hurt", mouth="open", feet=((29, GROUND), (38, GROUND)),
                        hands=((27, chest_y - 3), (42, chest_y + 2))) for l in (-3, -2)]
    poses["hurtB"] = [p(lean=l, drop=2, eyes="hurt", mouth="open", feet=((27, GROUND), (36, GROUND - 1)),
                        hands=((36, chest_y - 6), (41, chest_y - 2))) for l in (-2, -3)]
    # beaten: tumbling over, eyes crossed out
    poses["dying"] = [p(eyes="x", mouth="open", weapon="none", spin=k % 4, feet=((28, GROUND - 2), (37, GROUND - 4)),
                        hands=((24, chest_y - 5), (41, chest_y - 6))) for k in range(4)]
    return poses


def place_head(pose, box):
    """VuviRevur: the head moved to the box of her face table; the neck follows."""
    hx, hy = box[0] + 8, box[1] + 8
    dx, dy = hx - pose.head[0], hy - pose.head[1]
    pose.head = (hx, hy)
    pose.chest = (pose.chest[0] + dx * 0.6, pose.chest[1] + dy * 0.5)
    return pose


# ---------------------------------------------------------------- the members


class Look:
    """What tells the three apart; roles name the palette's legend."""

    def __init__(self, **kw):
        self.__dict__.update(kw)


VUVI = Look(name="vuvi", skin=("g", "G", "L"), belly="c", cloth=("p", "P", "q"), eye="Y", tongue="r",
            steel=("e", "E", "W"), wood=("w", "T"), head_r=6.2, torso_w=4.2, limb=1.7, arm=(5, 5), leg=(6, 7))
RAREVU = Look(name="rarevu", skin=("f", "F", "l"), belly="c", cloth=("t", "C", "q"), eye="Y", tongue="r",
              paint=("r", "R"), wood=("w", "T"), metal="m", white="W", head_r=6.0, torso_w=4.6, limb=1.9,
              arm=(6, 6), leg=(7, 8))
RIVEZE = Look(name="riveze", skin=("h", "H", "j"), cloth=("c", "C", "v"), hair=("g", "G"), eye="Y",
              steel=("e", "E", "W"), leather="l", head_r=6.0, torso_w=4.4, limb=1.8, arm=(6, 6), leg=(7, 8))


def draw_leg(g, look, hip, foot, far, cloth_legs):
    l1, l2 = look.leg
    knee = ik(hip, foot, l1, l2, 1)
    d, m, li = look.cloth if cloth_legs else look.skin
    if far:
        m, li = d, m
    shade(g, capsule(hip, knee, look.limb + 0.6, look.limb) | capsule(knee, foot, look.limb, look.limb * 0.9), d, m, li)
    boot = ellipse(foot[0] - 1.5, foot[1] - 0.8, look.limb + 1.8, 1.6)
    boot = {(x, y) for (x, y) in boot if y <= GROUND}
    if look is RIVEZE:
        shade(g, boot, "l", "l", look.cloth[2])
    elif look is RAREVU:
        shade(g, boot, look.skin[0], look.skin[1], look.skin[2])
    else:
        shade(g, boot, look.skin[0], look.skin[1], look.skin[2])


def draw_arm(g, look, shoulder, hand, far, sleeve):
    l1, l2 = look.arm
    elbow = ik(shoulder, hand, l1, l2, -1)
    d, m, li = look.skin
    sd, sm, sl = look.cloth
    if far:
        m, li, sm, sl = d, m, sd, sm
    upper = capsule(shoulder, elbow, look.limb + 0.2, look.limb)
    lower = capsule(elbow, hand, look.limb, look.limb * 0.9)
    if sleeve:
        shade(g, upper, sd, sm, sl)
        shade(g, lower - upper, d, m, li)
    else:
        shade(g, upper | lower, d, m, li)
    shade(g, disc(hand[0], hand[1], look.limb + 0.5), d, m, li)


def draw_weapon(g, look, pose, hand):
    """The weapon: resting on the shoulder, in the near hand, or raised behind."""
    if pose.weapon == "none":
        return
    if pose.weapon == "rest":
        grip = add(pose.chest, -3, 6)
        angle = -35.0
    elif pose.weapon == "near":
        grip, angle = hand, 10.0
    else:
        grip, angle = hand, pose.weapon_angle
    a = math.radians(angle)
    up = (math.sin(a), -math.cos(a))        # along the handle, from the grip to the head
    side = (-up[1], up[0])
    if look is VUVI:
        top = (grip[0] + up[0] * 13, grip[1] + up[1] * 13)
        shade(g, capsule(add(grip, -up[0] * 3, -up[1] * 3), top, 1.0), look.wood[0], look.wood[1], look.wood[1])
        blade = []
        for u, v in ((9, -1), (15, -1), (16, -7), (12, -9), (8, -7)):
            blade.append((grip[0] + up[0] * u + side[0] * v, grip[1] + up[1] * u + side[1] * v))
        mask = polygon(blade)
        shade(g, mask, look.steel[0], look.steel[1], look.steel[2])
        edge = {(x, y) for (x, y) in mask if all((x + dx, y + dy) in mask for dx, dy in ((1, 0), (0, 1)))
                and ((x - grip[0]) * side[0] + (y - grip[1]) * side[1]) < -6.2}
        fill(g, edge, look.steel[2])
    elif look is RAREVU:
        # the boomerang: two painted arms bent about the grip
        c = add(grip, up[0] * 2, up[1] * 2)
        arm1 = capsule(c, (c[0] + up[0] * 7 + side[0] * 3, c[1] + up[1] * 7 + side[1] * 3), 1.4, 1.1)
        arm2 = capsule(c, (c[0] - side[0] * 7 + up[0] * 2, c[1] - side[1] * 7 + up[1] * 2), 1.4, 1.1)
        shade(g, arm1 | arm2, look.wood[0], look.wood[1], look.wood[1])
        for end in ((c[0] + up[0] * 7 + side[0] * 3, c[1] + up[1] * 7 + side[1] * 3),
                    (c[0] - side[0] * 7 + up[0] * 2, c[1] - side[1] * 7 + up[1] * 2)):
            fill(g, disc(end[0], end[1], 1.6) & (arm1 | arm2), look.paint[1])
    else:
        # a knife: the blade out of the fist
        tip = (grip[0] + up[0] * 9, grip[1] + up[1] * 9)
        shade(g, capsule(add(grip, up[0] * 2, up[1] * 2), tip, 1.2, 0.4), look.steel[0], look.steel[1],
              look.steel[2])
        shade(g, capsule(grip, add(grip, up[0] * 2, up[1] * 2), 1.3), "l", "l", look.cloth[2])


def draw_head(g, look, pose, stud=True):
    hx, hy = pose.head
    r = look.head_r
    if pose.front:
        if look is VUVI:
            shade(g, ellipse(hx, hy, r * 0.9, r * 1.1) | polygon([(hx - 3, hy - r), (hx + 3, hy - r), (hx, hy - r - 3)]),
                  *look.skin)
            fill(g, ellipse(hx, hy + 3, 3, 2), look.belly)
        elif look is RAREVU:
            shade(g, disc(hx, hy, r), *look.skin)
            for s in (-1, 1):
                shade(g, polygon([(hx + s * 2, hy - r + 2), (hx + s * 6, hy - r - 6), (hx + s * 6.5, hy - r + 3)]),
                      *look.skin)
                fill(g, polygon([(hx + s * 3.5, hy - r + 1), (hx + s * 5.5, hy - r - 3), (hx + s * 5.7, hy - r + 2)]),
                     look.belly)
            fill(g, ellipse(hx, hy + 3, 3.2, 2.2), look.belly)
        else:
            shade(g, disc(hx, hy, r), *look.skin)
            helmet = {(x, y) for (x, y) in disc(hx, hy - 1, r + 0.8) if y <= hy - 1}
            shade(g, helmet, *look.cloth)
            fill(g, {(x, y) for (x, y) in helmet if int(hy) - 3 <= y <= int(hy) - 2}, look.steel[1])
        for s in (-1, 1):
            g.put(int(hx + s * 2.5), int(hy), "K" if pose.eyes != "open" else look.eye)
        g.hline(int(hx - 1), int(hx + 1), int(hy + 3), "K")
        return
    # profile, facing left
    if look is VUVI:
        skull = ellipse(hx + 1, hy - 0.5, r, r * 0.85)
        snout = polygon([(hx - 1, hy - 4), (hx - r - 3.5, hy + 0.5), (hx - r - 3, hy + 2.5), (hx, hy + 4.5)])
        crest = polygon([(hx - 1, hy - r + 1), (hx + 3, hy - r - 3), (hx + 6, hy - r + 1)])
        shade(g, skull | snout | crest, *look.skin)
        fill(g, {(x, y) for (x, y) in snout | skull if y >= hy + 2.5 and x < hx + 3}, look.belly)
        # the scale pattern along the crown
        for k in range(3):
            g.put(int(hx + 2 * k - 1), int(hy - r + 2), look.skin[2])
        if stud:
            g.put(int(hx + 3), int(hy - 1), "Y")
        ex, ey = int(hx - 2), int(hy - 2)
        mouth_y = int(hy + 2)
        mx0, mx1 = int(hx - r - 2), int(hx)
    elif look is RAREVU:
        skull = disc(hx + 1, hy, r)
        snout = polygon([(hx - 2, hy - 2), (hx - r - 4, hy + 2), (hx - r - 3, hy + 3.5), (hx, hy + 5)])
        ears = polygon([(hx + 1, hy - r + 2), (hx + 3, hy - r - 7), (hx + 6, hy - r + 2)])
        far_ear = polygon([(hx + 4, hy - r + 2), (hx + 8, hy - r - 5), (hx + 8, hy - r + 3)])
        shade(g, far_ear, look.skin[0], look.skin[0], look.skin[1])
        shade(g, skull | snout | ears, *look.skin)
        fill(g, polygon([(hx + 2.5, hy - r + 1), (hx + 3.3, hy - r - 4), (hx + 4.8, hy - r + 1)]), look.belly)
        fill(g, {(x, y) for (x, y) in snout | skull if y >= hy + 2 and x < hx + 2}, look.belly)
        g.put(int(hx - r - 3), int(hy + 1), "K")  # the nose
        ex, ey = int(hx - 2), int(hy - 2)
        g.line(ex - 1, ey - 3, ex + 2, ey + 2, look.paint[0])  # the scar over the eye
        mouth_y = int(hy + 3)
        mx0, mx1 = int(hx - r - 2), int(hx - 1)
    else:
        skull = disc(hx, hy, r)
        jaw = polygon([(hx - r + 0.5, hy), (hx - r - 1, hy + 3), (hx - 2, hy + r), (hx + 2, hy + r - 1)])
        hair = set()
        for k, (ox, oy, ln) in enumerate(((r - 1, -2, 6), (r, 1, 7), (r - 1, 4, 5), (r - 3, -5, 4))):
            hair |= polygon([(hx + ox - 1, hy + oy - 1), (hx + ox + ln, hy + oy + 1 + k % 2), (hx + ox - 1, hy + oy + 2)])
        shade(g, hair, look.hair[0], look.hair[1], look.hair[1])
        shade(g, skull | jaw, *look.skin)
        helmet = {(x, y) for (x, y) in disc(hx + 0.5, hy - 0.5, r + 0.9) if y <= hy - 0.5}
        helmet |= polygon([(hx - r - 1, hy - 1), (hx - r - 3, hy + 0.5), (hx - r + 2, hy + 0.5)])  # the peak
        shade(g, helmet, *look.cloth)
        fill(g, {(x, y) for (x, y) in helmet if int(hy) - 3 <= y <= int(hy) - 2 and x < hx + 1}, look.steel[1])
        g.put(int(hx - r + 1), int(hy) - 3, look.steel[2])
        ex, ey = int(hx - 3), int(hy - 2)
        mouth_y = int(hy + 3)
        mx0, mx1 = int(hx - r), int(hx - 1)
    # eyes
    if look is RIVEZE:
        if pose.eyes in ("hurt", "x"):
            g.put(ex, ey, "K")
            g.put(ex + 1, ey, "K")
    elif pose.eyes == "open":
        g.rect(ex - 1, ey, 2, 2, look.eye)
        g.put(ex - 1, ey + 1, "K")
    elif pose.eyes == "shut":
        g.hline(ex - 1, ex + 1, ey + 1, "K")
    elif pose.eyes == "hurt":
        g.line(ex - 1, ey - 1, ex + 1, ey + 1, "K")
        g.line(ex - 1, ey + 2, ex + 1, ey + 1, "K")
    else:
        g.line(ex - 1, ey - 1, ex + 1, ey + 1, "K")
        g.line(ex - 1, ey + 1, ex + 1, ey - 1, "K")
    # mouth
    if look is RIVEZE and pose.mouth != "open":
        g.hline(mx0, mx1, mouth_y, "K")
        for x in range(mx0 + 1, mx1, 2):
            g.put(x, mouth_y - 1, look.steel[2])  # the grin's teeth
    elif pose.mouth == "open":
        fill(g, ellipse((mx0 + mx1) / 2, mouth_y + 0.5, 2.2, 1.4), "K")
    else:
        g.hline(mx0, mx1, mouth_y, "K")
        if pose.mouth == "tongue" and look is VUVI:
            g.line(mx0 - 1, mouth_y, mx0 - 3, mouth_y + 1, look.tongue)
            g.put(mx0 - 4, mouth_y, look.tongue)
            g.put(mx0 - 4, mouth_y + 2, look.tongue)


def draw_tail(g, look, pose):
    hip = pose.hip
    if look is VUVI:
        pts = [hip]
        for k in range(1, 7):
            t = k / 6
            pts.append((hip[0] + 5 + 12 * t, hip[1] + 4 + 6 * t - pose.tail * 5 * math.sin(t * math.pi)))
        mask = set()
        for a, b in zip(pts, pts[1:]):
            i = pts.index(a)
            mask |= capsule(a, b, 2.6 - i * 0.35, 2.6 - (i + 1) * 0.35)
        shade(g, mask, *look.skin)
        fill(g, {(x, y) for (x, y) in mask if (x, y + 1) not in mask}, look.belly)
    elif look is RAREVU:
        root = add(hip, 4, 1)
        tip = (root[0] + 11, root[1] - 2 - pose.tail * 6)
        mask = capsule(root, lerp(root, tip, 0.6), 2.0, 3.6) | capsule(lerp(root, tip, 0.6), tip, 3.6, 1.5)
        shade(g, mask, *look.skin)
        fill(g, {(x, y) for (x, y) in mask if math.hypot(x + 0.5 - tip[0], y + 0.5 - tip[1]) < 3.2}, look.white)


def draw_torso(g, look, pose):
    hip, chest = pose.hip, pose.chest
    w = look.torso_w
    if look is RIVEZE:
        # the long coat, flaring to the knees
        knee_y = hip[1] + 8
        coat = polygon([(chest[0] - w, chest[1] - 1), (chest[0] + w, chest[1] - 1), (hip[0] + w + 3, knee_y),
                        (hip[0] - w - 2, knee_y)])
        shade(g, coat, *look.cloth)
        g.vline(int(hip[0] - 1), int(chest[1] + 2), int(knee_y) - 1, look.cloth[0])  # the coat's opening
        # the bandolier: knives on a strap
        strap = capsule((chest[0] + w - 1, chest[1]), (hip[0] - w + 1, hip[1] - 1), 0.8)
        fill(g, strap, "l")
        for t in (0.25, 0.55, 0.85):
            k = lerp((chest[0] + w - 1, chest[1]), (hip[0] - w + 1, hip[1] - 1), t)
            g.put(int(k[0]), int(k[1]) - 1, look.steel[2])
            g.put(int(k[0]), int(k[1]) - 2, look.steel[1])
        return
    body = capsule(chest, hip, w, w - 0.6)
    d, m, li = look.cloth
    shade(g, body, d, m, li)
    if look is VUVI:
        # the wrap: a belly of pale scales down the front, a sash at the hips
        fill(g, {(x, y) for (x, y) in body if x < chest[0] - w + 2.5 and chest[1] + 1 < y < hip[1] - 2}, look.belly)
        fill(g, {(x, y) for (x, y) in body if abs(y - (hip[1] - 1)) <= 1}, look.cloth[0])
        g.put(int(hip[0] - w + 1), int(hip[1]), "Y")
    else:
        # the vest open over a cream chest, a belt
        fill(g, {(x, y) for (x, y) in body if x < chest[0] - w + 3 and chest[1] < y < hip[1] - 2}, look.belly)
        fill(g, {(x, y) for (x, y) in body if abs(y - (hip[1] - 1)) <= 0.5}, look.wood[0])


def figure(look, pose, stud=True):
    g = Grid(SIZE, SIZE)
    near_foot, far_foot = pose.feet
    near_hand, far_hand = pose.hands
    shoulder = add(pose.chest, 1, 2)
    far_shoulder = add(pose.chest, 3, 1)
    cloth_legs = look is VUVI or look is RAREVU
    if pose.front:
        # facing us: legs apart, arms at the sides, the weapon held before it
        draw_leg(g, look, add(pose.hip, -2, 0), (28, GROUND), False, cloth_legs)
        draw_leg(g, look, add(pose.hip, 2, 0), (36, GROUND), False, cloth_legs)
        draw_tail(g, look, pose) if look is not VUVI else None
        draw_torso(g, look, pose)
        draw_arm(g, look, add(pose.chest, -4, 1), add(pose.chest, -6, 9), False, look is RIVEZE)
        draw_arm(g, look, add(pose.chest, 4, 1), add(pose.chest, 6, 9), False, look is RIVEZE)
        draw_head(g, look, pose, stud)
        g.outline("K")
        return g
    draw_arm(g, look, far_shoulder, far_hand, True, look is RIVEZE)
    draw_leg(g, look, add(pose.hip, 2, 0), far_foot, True, cloth_legs)
    draw_tail(g, look, pose)
    if pose.weapon == "up":
        draw_weapon(g, look, pose, near_hand)
    draw_leg(g, look, add(pose.hip, -1, 0), near_foot, False, cloth_legs)
    draw_torso(g, look, pose)
    draw_head(g, look, pose, stud)
    if pose.weapon == "rest":
        draw_weapon(g, look, pose, near_hand)
    draw_arm(g, look, shoulder, near_hand, False, look is RIVEZE)
    if pose.weapon == "near":
        draw_weapon(g, look, pose, near_hand)
    g.outline("K")
    if pose.spin:
        g = turned(g, pose.spin)
    return g


def turned(g, quarter):
    """The picture turned by quarter turns about its middle (a tumble)."""
    out = Grid(SIZE, SIZE)
    for y in range(SIZE):
        for x in range(SIZE):
            c = g.get(x, y)
            if c == ".":
                continue
            u, v = x - 31.5, y - 43.5
            for _ in range(quarter):
                u, v = -v, u
            nx, ny = int(round(u + 31.5)), int(round(v + 43.5))
            if 0 <= nx < SIZE and 0 <= ny < SIZE:
                out.put(nx, ny, c)
    return out


# ---------------------------------------------------------------- the sheets

# VuviRevur's pictures, in the order of her face table.
VUVI_ORDER = ([("idle", k) for k in range(5)] + [("run", k) for k in range(7)] + [("land", k) for k in range(3)] +
              [("rise", 0), ("rise", 1), ("apex", 0), ("apex", 1), ("fall", 0), ("fall", 1)] + [("turn", 1)] +
              [("turn", 0), ("turn", 2)] + [("wind", k) for k in range(7)] + [("throw", 0), ("throw", 1)] +
              [("hold", k) for k in range(3)] + [("recover", k) for k in range(3)] + [("skid", k) for k in range(3)] +
              [("dying", k) for k in range(4)] + [("idle", 0), ("idle", 4)] +
              [("hurtA", 0), ("hurtA", 1), ("hurtB", 0), ("hurtB", 1)])
assert len(VUVI_ORDER) == 52

# Rarevu's and Riveze's pictures (the same order for both).
OTHER_ORDER = ([("idle", k) for k in range(4)] + [("wind", 1), ("wind", 3), ("wind", 5), ("wind", 6)] +
               [("throw", 0), ("throw", 1), ("hold", 0), ("hold", 2), ("hurtA", 0), ("recover", 0), ("recover", 1)] +
               [("run", k) for k in range(0, 7)][:6] + [("skid", 0), ("skid", 2), ("land", 0), ("land", 2)] +
               [("turn", 0), ("turn", 1), ("turn", 2)] + [("dying", k) for k in range(4)])
assert len(OTHER_ORDER) == 32


def vuvi_pose(k, poses):
    kind, i = VUVI_ORDER[k]
    pose = poses[kind][i]
    dx, dy = FACE_OFFSETS[k]
    if dx >= 0:
        # the head where the face sprite lies over the mirrored picture
        place_head(pose, (48 - dx, dy))
    if kind == "idle" and k >= 36:
        pose.weapon = "rest"
    return pose


def vuvi_frames():
    poses = member_poses(23, vuvi=True)
    body, face = [], []
    for k in range(52):
        pose = vuvi_pose(k, poses)
        label = f"{VUVI_ORDER[k][0]} {VUVI_ORDER[k][1]}"
        body.append((label, figure(VUVI, pose)))
        dx, dy = FACE_OFFSETS[k]
        if dx < 0:
            face.append((label + " (none)", Grid(16, 16)))
        else:
            # her face turned the other way: the mirrored picture without the stud
            face.append((label, figure(VUVI, pose, stud=False).flipped().crop(dx, dy, 16, 16)))
    return body, face


def other_frames(look):
    poses = member_poses(19)
    frames = []
    for k, (kind, i) in enumerate(OTHER_ORDER):
        pose = poses[kind][i]
        if kind in ("idle", "skid", "land", "hurtA", "turn", "run") and pose.weapon == "rest":
            pose.weapon = "near" if look is not VUVI else "rest"
        frames.append((f"{kind} {i}", figure(look, pose)))
    return frames


# Animations: id, kind, (picture, duration) entries.
ANIM_LINES = [
    # VuviRevur (pictures of graphic 499)
    (702, "once", [(0, 9), (1, 9), (2, 9), (3, 7), (4, 9)]),
    (703, "once", [(15, 4), (16, 6)]),
    (704, "once", [(17, 4), (18, 6)]),
    (705, "loop", [(19, 5), (20, 5)]),
    (706, "once", [(12, 2), (13, 3), (14, 3)]),
    (707, "loop", [(k, 3) for k in range(5, 12)]),
    (708, "once", [(22, 2), (21, 2), (23, 2)]),
    (709, "once", [(39, 3), (40, 4), (41, 6)]),
    (710, "once", [(24, 2), (25, 3), (26, 3), (27, 3), (28, 4), (29, 4), (30, 3)]),
    (711, "once", [(31, 2), (32, 4)]),
    (712, "loop", [(33, 5), (34, 5), (35, 5)]),
    (713, "once", [(36, 4), (37, 4), (38, 5)]),
    (714, "once", [(48, 3), (49, 6)]),
    (715, "once", [(50, 3), (51, 6)]),
    (746, "loop", [(42, 5), (43, 5), (44, 5), (45, 5)]),
    # Rarevu (graphic 1583)
    (717, "loop", [(0, 9), (1, 9), (2, 9), (3, 9)]),
    (718, "once", [(4, 4), (5, 5)]),
    (719, "loop", [(6, 6), (7, 6)]),
    (720, "once", [(8, 2), (9, 5)]),
    (721, "loop", [(10, 7), (11, 7)]),
    (722, "once", [(12, 9)]),
    (723, "once", [(13, 4), (14, 5)]),
    (724, "loop", [(k, 3) for k in range(15, 21)]),
    (727, "once", [(21, 4), (22, 7)]),
    (728, "once", [(23, 3), (24, 4)]),
    (731, "once", [(25, 2), (26, 2), (27, 2)]),
    (748, "loop", [(28, 5), (29, 5), (30, 5), (31, 5)]),
    # Riveze (graphic 1584)
    (734, "loop", [(0, 9), (1, 9), (2, 9), (3, 9)]),
    (735, "once", [(4, 5), (5, 6)]),
    (736, "loop", [(6, 5), (7, 5)]),
    (737, "once", [(8, 2), (9, 4)]),
    (738, "loop", [(10, 4), (11, 4)]),
    (739, "once", [(12, 9)]),
    (740, "once", [(13, 5), (14, 6)]),
    (741, "loop", [(k, 3) for k in range(15, 21)]),
    (742, "once", [(21, 4), (22, 7)]),
    (743, "once", [(23, 3), (24, 4)]),
    (744, "once", [(25, 2), (26, 2), (27, 2)]),
    (747, "loop", [(28, 5), (29, 5), (30, 5), (31, 5)]),
]


def main():
    body, face = vuvi_frames()
    write_graphic("gang_vuvirevur", VUVI_BODY, "64x64", "gang_axe_thrower", body,
                  "VuviRevur, the gang's axe thrower (author_gang.py): 52 pictures facing left.")
    write_graphic("gang_vuvirevur_face", VUVI_FACE, "16x16", "gang_axe_thrower", face,
                  "VuviRevur's face turned to the right (author_gang.py), laid over her mirrored picture of\n"
                  "the same number; picture 21 has none.")
    write_graphic("gang_rarevu", RAREVU_BODY, "64x64", "gang_boomerang_thrower", other_frames(RAREVU),
                  "Rarevu, the gang's boomerang thrower (author_gang.py): 32 pictures facing left.")
    write_graphic("gang_riveze", RIVEZE_BODY, "64x64", "gang_knife_thrower", other_frames(RIVEZE),
                  "Riveze, the gang's knife thrower (author_gang.py): 32 pictures facing left.")
    replace_block(ANIMS, "# The gang members (tools/gfx/author_gang.py)",
                  [anim_line(aid, kind, entries) for aid, kind, entries in ANIM_LINES])


if __name__ == "__main__":
    run(main)
