#!/usr/bin/env python3
"""Draws the characters who stand in the levels (the NPC roster and the
template's variants) into text pixel grids under content/gfx/sprites, and
their animations into content/gfx/anims.txt.

Every character wears its dialogue portrait's colours and face: its sprite
uses the portrait's own palette (palettes/portrait_<name>.pal), and the head
is drawn from the portrait's shapes (tools/gfx/npc_figures.py). The bodies
come from a few builds (a small round-headed figure for 32 x 32 sprites, a
taller one for 32 x 64, larger ones drawn per character), posed frame by
frame from the character's idle acting, which follows its voice in
design/story-and-voices.md.

Run by hand (/usr/bin/python3 tools/gfx/author_npcs.py [--preview DIR]); it
rewrites only its own files (npc_*.gfx, the palettes of the characters
without a portrait) and its lines of manifest.txt and anims.txt. Drawn with
the art kit (tools/gfx/README.md) and the figures of npc_figures.py."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import npc_figures as nf  # noqa: E402
from artkit import ANIMS, MANIFEST, PALETTES, read_palette, run, write_graphic, write_palette  # noqa: E402
from npc_figures import Figure, arm, character, head, legs, torso  # noqa: E402


# ---------------------------------------------------------------- the builds

class Build:
    """Proportions of a standing figure in a frame: centre column, feet row,
    where the hips, shoulders and head sit, the head's scale and the limbs."""

    def __init__(self, w, h, cx, feet, leg, body, head_s, half=(4, 5), arm_len=7, leg_gap=2, leg_w=3,
                 head_over=0.0):
        self.w, self.h, self.cx, self.feet = w, h, cx, feet
        self.hip = feet - leg
        self.shoulder = self.hip - body
        self.head_s = head_s
        self.half = half
        self.arm_len = arm_len
        self.leg_gap, self.leg_w = leg_gap, leg_w
        self.arm_w = 2.6
        self.head_cy = self.shoulder - 10 * head_s + 2 + head_over


def small(feet, cx=16):
    """The small build of 32 x 32 sprites: a big head on a short body."""
    return Build(32, 32, cx, feet, leg=3, body=6, head_s=0.8, half=(4, 5), arm_len=7, leg_gap=2, leg_w=2.8)


def tall(feet, w=32, h=64, cx=16, leg=12, body=14, head_s=1.0):
    """The taller build of 32 x 64 sprites."""
    b = Build(w, h, cx, feet, leg=leg, body=body, head_s=head_s, half=(5.5, 6.5), arm_len=11, leg_gap=2.5,
              leg_w=4.2)
    b.arm_w = 3.4
    return b


def person(ch, b, pose, before=None, after=None, top="acc", bottom="deep", shoe="ink", sleeves="skin"):
    """A standing figure in a pose:
    bob       pixels the upper body sinks (breathing, a bounce)
    lift      pixels the whole figure rises (a hop)
    arms      (left, right) arm angles in degrees: 0 down, 90 out to the side
    face      the face's state (see npc_figures.head)
    look      -1, 0 or 1: where the eyes look
    tilt      pixels the head leans sideways
    stride    pixels the feet spread
    Hooks `before(fig, b, pose)` and `after(fig, b, pose, hands)` draw what
    the character holds or stands behind."""
    fig = Figure(b.w, b.h)
    lift = pose.get("lift", 0)
    bob = pose.get("bob", 0)
    feet = b.feet - lift
    hip = b.hip - lift + bob * 0.5
    sh = b.shoulder - lift + bob
    hcy = b.head_cy - lift + bob
    cx = b.cx
    la, ra = pose.get("arms", (8, 8))
    near, far = (cx + b.half[0] + 0.5, sh + 1.5), (cx - b.half[0] - 0.5, sh + 1.5)
    hands = {"left": nf.hand_of(near, la, b.arm_len), "right": nf.hand_of(far, ra, b.arm_len, -1)}
    where = dict(pose, feet=feet, hip=hip, shoulder=sh, head_cy=hcy)
    if before:
        before(fig, b, where, hands)
    # The far arm (the figure's right, our left) behind the body; a raised
    # near arm over the head.
    arm(fig, far, ra, b.arm_len, mat=sleeves or top, far=True, side=-1, width=b.arm_w)
    if pose.get("legs", True):
        legs(fig, cx, hip, feet, gap=b.leg_gap, width=b.leg_w, mat=bottom, shoe=shoe, stride=pose.get("stride", 0))
    torso(fig, cx, sh, hip + 1, b.half[0], b.half[1], mat=top)

    def near_arm():
        arm(fig, near, la, b.arm_len, mat=sleeves or top, width=b.arm_w)
    if la <= 95:
        near_arm()
    head(fig, ch, cx + pose.get("tilt", 0), hcy, b.head_s, face=pose.get("face"), look=pose.get("look", -1))
    if la > 95:
        near_arm()
    if after:
        after(fig, b, where, hands)
    return fig


# Idle acting shared by most characters: (label, pose) in frame order.
IDLE = [
    ("stand", {}),
    ("breathe", {"bob": 1}),
    ("blink", {"face": {"blink": True}}),
]


def frames_of(ch, b, poses, **kw):
    return [(label, person(ch, b, pose, **kw)) for label, pose in poses]


def act(ch, b, poses, anim, seq, **kw):
    """A character of one build and one animation: its frames from the poses,
    and the animation as (frame, game frames shown) steps."""
    return ch, frames_of(ch, b, poses, **kw), [(anim, seq)]


# ---------------------------------------------------------------- things held

def clipboard(fig, x, y):
    x, y = math.floor(x), math.floor(y)
    fig.box("ink", x - 3, y - 5, x + 1, y + 1)
    fig.box("white", x - 2, y - 4, x + 1, y + 1)
    fig.put(x - 1, y - 3, "A"), fig.put(x, y - 3, "A"), fig.put(x - 1, y - 1, "A")


def parcel(fig, x, y):
    x, y = math.floor(x), math.floor(y)
    fig.box("extra", x - 4, y - 4, x + 3, y + 2)
    fig.line(x - 4, y - 1, x + 3, y - 1, "o"), fig.line(x, y - 4, x, y + 2, "o")


def stick(fig, x0, y0, x1, y1, mat="ink", width=1.6):
    fig.limb(mat, x0, y0, x1, y1, width, apart=True)


def zeds(fig, x, y, k):
    """A sleeper's letters rising: k (0..) moves them up."""
    for i, (dx, dy) in enumerate(((0, 0), (3, -4), (6, -8))):
        if i > k % 4:
            break
        zx, zy = x + dx, y + dy - (k % 2)
        fig.line(zx, zy, zx + 2, zy, "W"), fig.put(zx + 1, zy + 1, "W"), fig.line(zx, zy + 2, zx + 2, zy + 2, "W")


def note(fig, x, y, c="W"):
    """A music note."""
    fig.put(x, y + 2, c), fig.put(x + 1, y + 2, c), fig.put(x + 1, y + 1, c), fig.put(x + 1, y, c), fig.put(x + 2, y, c)


# ---------------------------------------------------------------- acting

def still(**pose):
    return dict(pose)


def rest(**kw):
    return [("stand", still(**kw)), ("breathe", still(bob=1, **kw)), ("blink", still(face={"blink": True}, **kw))]


# ---------------------------------------------------------------- the small characters (32 x 32)

def apo():
    """Apo, the baby of the junkyard: babbles and bounces, waving his arms."""
    ch = character("Apo")
    b = small(30)
    b.head_s = 0.7
    b.head_cy += 1

    def diaper(fig, b, pose, hands):
        hip = math.floor(pose["hip"])
        fig.box("white", b.cx - 4, hip - 2, b.cx + 3, hip + 1, 1)
    poses = [
        ("sit", {}),
        ("bounce", {"lift": 1, "arms": (40, 40)}),
        ("arms up", {"lift": 2, "arms": (150, 150), "face": {"open": True}, "look": 0}),
        ("bounce", {"lift": 1, "arms": (70, 70), "face": {"happy": True}}),
        ("babble", {"face": {"open": True}, "arms": (30, 50)}),
        ("blink", {"face": {"blink": True}}),
        ("clap", {"arms": (80, 80), "face": {"happy": True}, "look": 0}),
    ]
    return act(ch, b, poses, 300, [(0, 40), (5, 5), (0, 20), (1, 5), (2, 7), (3, 5), (0, 6), (4, 9), (0, 4), (4, 9), (6, 6), (0, 30)], after=diaper, top="skin", bottom="skin", shoe="skin")


def rivev():
    """Rivev, who wants oranges: brisk; she counts on her fingers and ticks
    her list."""
    ch = character("Rivev")
    b = small(30)

    def board(fig, b, pose, hands):
        clipboard(fig, *hands["right"])
    hold = 40
    poses = rest(arms=(10, hold))
    for k in range(4):
        poses.append((f"count {k + 1}", still(arms=(100 + 20 * (k % 2), hold), face={"open": k % 2 == 0}, look=0)))
    poses += [("tick", still(arms=(60, hold + 10), look=1)), ("tick", still(arms=(45, hold + 10), look=1, bob=1)),
              ("nod", still(arms=(10, hold), bob=1, face={"happy": True}))]
    for k in range(6):
        poses.append((f"tap {k}", still(arms=(10, hold), stride=k % 2, look=(k // 2) % 2 * 2 - 1)))
    return act(ch, b, poses, 562, [(0, 50), (2, 5), (0, 20), (3, 10), (4, 10), (5, 10), (6, 10), (7, 12), (8, 8), (9, 8), (10, 10), (0, 30),
           (11, 6), (12, 6), (13, 6), (14, 6), (15, 6), (1, 20)], after=board)


def jeeko():
    """Jeeko of the jungle: bickers (a raised fist), then goes soft (hands
    together, a happy blush)."""
    ch = character("Jeeko")
    b = small(30)
    poses = rest() + [
        ("fist", still(arms=(150, 10), face={"angry": True, "open": True}, look=0)),
        ("fist shake", still(arms=(165, 10), face={"angry": True}, bob=1, look=0)),
        ("huff", still(arms=(30, 30), face={"angry": True})),
        ("soft", still(arms=(-35, -20), face={"happy": True}, tilt=-1)),
        ("soft", still(arms=(-35, -20), face={"happy": True}, tilt=-1, bob=1)),
    ]
    return act(ch, b, poses, 599, [(0, 40), (2, 5), (0, 25), (3, 8), (4, 8), (3, 8), (4, 8), (5, 20), (0, 20), (6, 20), (7, 15), (6, 20),
           (1, 20)])


def plestro():
    """Plestro the storekeeper: folksy and tricky; he rubs his hands over a
    deal and gives a thumbs up."""
    ch = character("Plestro")
    b = small(30)

    def apron(fig, b, pose, hands):
        hip = math.floor(pose["hip"])
        fig.box("white", b.cx - 3, math.floor(pose["shoulder"]) + 3, b.cx + 2, hip + 1, 1)
    poses = rest()
    for k in range(4):
        poses.append((f"rub {k}", still(arms=(-30 - 10 * (k % 2), -20), face={"happy": k >= 2},
                                         look=0)))
    poses += [("thumb", still(arms=(120, 10), face={"happy": True})),
              ("thumb", still(arms=(125, 10), face={"happy": True}, bob=1)),
              ("lean", still(tilt=-1, look=-1)), ("lean", still(tilt=-1, look=-1, face={"open": True})),
              ("wink", still(face={"blink": True}, arms=(120, 10)))]
    while len(poses) < 16:
        k = len(poses)
        poses.append((f"talk {k}", still(arms=(30 + 20 * (k % 2), 15), face={"open": k % 2 == 0})))
    return act(ch, b, poses, 608, [(0, 40), (2, 5), (0, 20), (3, 6), (4, 6), (5, 6), (6, 6), (3, 6), (4, 6), (5, 6), (6, 6), (0, 20), (7, 10),
           (8, 20), (11, 8), (0, 30), (9, 12), (10, 12), (9, 10), (12, 8), (13, 8), (14, 8), (15, 8), (1, 25)], after=apron, top="acc", bottom="deep")


def chip():
    """Chip, the Wytchberg gardener who speaks of himself: snips the air with
    his shears, proud of every cut."""
    ch = character("Chip")
    b = small(30)

    def shears(fig, b, pose, hands):
        x, y = hands["left"]
        o = pose.get("open", 0)
        stick(fig, x, y, x + 4, y - 3 - o, "white", 1.2)
        stick(fig, x, y, x + 4, y - 1 + o, "white", 1.2)
        fig.put(math.floor(x), math.floor(y), "x")
    poses = rest(arms=(40, 10)) + [
        ("snip", still(arms=(70, 10), open=2, look=1)), ("snip", still(arms=(75, 10), open=0, look=1)),
        ("snip", still(arms=(70, 10), open=2, look=1, bob=1)), ("snip", still(arms=(75, 10), open=0, look=1, bob=1)),
        ("proud", still(arms=(40, -20), face={"happy": True}, look=0)),
        ("proud", still(arms=(40, -20), face={"happy": True, "open": True}, look=0, bob=1)),
    ]
    return act(ch, b, poses, 212, [(0, 40), (2, 5), (0, 20), (3, 5), (4, 5), (3, 5), (4, 5), (5, 5), (6, 5), (0, 15), (7, 20), (8, 12),
           (7, 20), (1, 25)], after=shears)


def tuvek():
    """Tuvek, late and daydreaming: gazes up, drifts, startles back."""
    ch = character("Tuvek")
    b = small(30)

    def cloud(fig, b, pose, hands):
        k = pose.get("cloud", 0)
        if k:
            for i, (dx, dy, r) in enumerate(((-7, -9, 1), (-9, -12, 1.5), (-11, -17, 3))):
                if i < k:
                    fig.ellipse("white", b.cx + dx + 3, math.floor(pose["head_cy"]) + dy + 3, r + 0.5, r)
    poses = rest(arms=(-15, 10)) + [
        ("gaze", still(arms=(-15, 10), look=1, tilt=1, cloud=1)),
        ("gaze", still(arms=(-15, 10), look=1, tilt=1, cloud=2, bob=1)),
        ("gaze", still(arms=(-15, 10), look=1, tilt=1, cloud=3, face={"happy": True})),
    ]
    return act(ch, b, poses, 242, [(0, 40), (2, 5), (0, 30), (3, 20), (4, 20), (5, 40), (4, 15), (3, 15), (0, 10), (2, 5), (1, 30)], after=cloud, bottom="acc")


def girl():
    """The ghost hunter of the Croxco cave: sweeps her torch about."""
    ch = character("Girl")
    b = small(30)

    def torch(fig, b, pose, hands):
        x, y = hands["left"]
        a = math.radians(pose.get("aim", 0))
        dx, dy = math.cos(a), math.sin(a)
        stick(fig, x, y, x + dx * 3, y + dy * 3, "ink", 2)
        if pose.get("on", True):
            for t in range(4, 10):
                spread = (t - 3) * 0.5
                for k in (-1, 0, 1):
                    fig.put(x + dx * t - dy * k * spread, y + dy * t + dx * k * spread, "h" if k == 0 else "T")
    poses = rest(arms=(60, 10), aim=0) + [
        ("sweep", still(arms=(80, 10), aim=-25, look=1)), ("sweep", still(arms=(85, 10), aim=-50, look=1, tilt=1)),
        ("sweep", still(arms=(60, 10), aim=20, look=1, bob=1)),
        ("ooh", still(arms=(30, -20), face={"happy": True, "open": True}, look=0, on=False)),
    ]
    return act(ch, b, poses, 312, [(0, 30), (2, 5), (0, 15), (3, 12), (4, 18), (3, 12), (0, 12), (5, 14), (0, 20), (6, 30), (1, 20)], after=torch)


def gramma():
    """Gramma of the music tower: sprightly; hops on her cane and waves."""
    ch = character("Gramma")
    b = small(30)

    def cane(fig, b, pose, hands):
        x, y = hands["right"]
        stick(fig, x, y - 1, x - 1, pose["feet"] + pose.get("lift", 0), "extra", 1.5)
        fig.put(math.floor(x) + 1, math.floor(y) - 2, "x")
    poses = rest(arms=(10, 35)) + [
        ("hop", still(arms=(10, 35), lift=2, face={"happy": True})),
        ("wave", still(arms=(150, 35), face={"open": True}, look=0)),
        ("wave", still(arms=(125, 35), face={"happy": True}, look=0)),
    ]
    return act(ch, b, poses, 302, [(0, 40), (2, 5), (0, 20), (3, 8), (0, 6), (3, 8), (0, 20), (4, 10), (5, 10), (4, 10), (5, 10), (1, 30)], before=cane, bottom="acc")


def caspen():
    """Caspen, the cactus cowboy: slow; thumbs in his belt, a slow nod."""
    ch = character("Caspen")
    b = small(30)

    def belt(fig, b, pose, hands):
        hip = math.floor(pose["hip"])
        fig.line(b.cx - 4, hip - 1, b.cx + 4, hip - 1, "B"), fig.put(b.cx, hip - 1, "x")
    poses = rest(arms=(-12, -12)) + [
        ("nod", still(arms=(-12, -12), bob=1, face={"blink": True})),
        ("drawl", still(arms=(-12, -12), face={"open": True}, look=0)),
    ]
    return act(ch, b, poses, 280, [(0, 50), (2, 6), (0, 30), (3, 25), (0, 20), (4, 18), (0, 10), (4, 18), (1, 40)], after=belt)


def kitpan():
    """Kitpan the baker: kneads dough on her board, then shows a loaf."""
    ch = character("Kitpan")
    b = small(30)

    def dough(fig, b, pose, hands):
        if pose.get("loaf"):
            x, y = hands["left"]
            fig.ellipse("extra", x + 1, y - 2, 3.5, 2)
            fig.put(math.floor(x), math.floor(y) - 3, "h"), fig.put(math.floor(x) + 2, math.floor(y) - 3, "h")
        else:
            y = math.floor(pose["hip"]) - 1 + pose.get("squash", 0)
            fig.ellipse("white", b.cx, y, 4.5 + pose.get("squash", 0), 2 - pose.get("squash", 0) * 0.5)
    poses = rest(arms=(-40, -40)) + [
        ("knead", still(arms=(-45, -45), bob=1, squash=1, look=0)),
        ("knead", still(arms=(-35, -35), squash=0, look=0)),
        ("knead", still(arms=(-45, -45), bob=1, squash=1, look=0, face={"happy": True})),
        ("loaf", still(arms=(100, 10), loaf=True, face={"happy": True, "open": True})),
        ("loaf", still(arms=(110, 10), loaf=True, face={"happy": True}, bob=1)),
    ]
    return act(ch, b, poses, 306, [(0, 30), (2, 5), (0, 10), (3, 7), (4, 7), (5, 7), (4, 7), (3, 7), (4, 7), (0, 15), (6, 20), (7, 20),
           (6, 10), (1, 20)], after=dough, bottom="acc")


def mamacuda_outside():
    """Captain Mamacuda ashore: loud and theatrical; a big laugh, a raised
    fist, a swagger on the spot."""
    ch = character("Mamacuda")
    b = small(30)

    def coat(fig, b, pose, hands):
        sh, hip = math.floor(pose["shoulder"]), math.floor(pose["hip"])
        fig.line(b.cx, sh + 2, b.cx, hip, "O")
        fig.put(b.cx - 2, sh + 3, "x"), fig.put(b.cx - 2, sh + 5, "x")
    poses = rest(arms=(25, 25)) + [
        ("laugh", still(arms=(30, 30), face={"open": True, "happy": True}, look=0, tilt=-1)),
        ("laugh", still(arms=(30, 30), face={"open": True, "happy": True}, look=0, tilt=-1, bob=1)),
        ("laugh", still(arms=(35, 35), face={"happy": True}, look=0, bob=1)),
        ("fist", still(arms=(160, 25), face={"open": True, "angry": True}, look=0)),
        ("fist", still(arms=(170, 25), face={"open": True, "angry": True}, look=0, lift=1)),
        ("point", still(arms=(95, 25), face={"open": True})),
        ("point", still(arms=(90, 25), face={"open": True}, bob=1)),
        ("hips", still(arms=(-40, -40), face={"happy": True})),
        ("swagger", still(arms=(-40, -40), stride=1)),
        ("swagger", still(arms=(-40, -40), stride=0, bob=1)),
        ("swagger", still(arms=(-40, -40), stride=1, tilt=1)),
        ("smirk", still(arms=(-40, -40), face={"blink": True})),
    ]
    return act(ch, b, poses, 230, [(0, 30), (2, 5), (0, 15), (3, 6), (4, 6), (3, 6), (4, 6), (5, 12), (6, 10), (7, 8), (6, 10), (0, 15),
           (8, 12), (9, 14), (0, 10), (10, 20), (11, 6), (12, 6), (13, 6), (12, 6), (14, 20), (1, 20)], after=coat)


def corvel():
    """Corvel of the jungle: sleepy; nods off, letters rising, and jerks awake."""
    ch = character("Corvel")
    b = small(30)

    def sleep(fig, b, pose, hands):
        if pose.get("z") is not None:
            zeds(fig, b.cx + 7, math.floor(pose["head_cy"]) - 6, pose["z"])
    poses = rest(arms=(-10, -10)) + [
        ("droop", still(arms=(-10, -10), bob=1, face={"asleep": True})),
        ("doze", still(arms=(-10, -10), bob=1, face={"asleep": True}, tilt=-1, z=0)),
        ("doze", still(arms=(-10, -10), bob=2, face={"asleep": True}, tilt=-1, z=1)),
        ("doze", still(arms=(-10, -10), bob=1, face={"asleep": True}, tilt=-1, z=2)),
        ("doze", still(arms=(-10, -10), bob=2, face={"asleep": True}, tilt=-1, z=3)),
        ("jerk", still(arms=(40, 40), lift=1, face={"shocked": True}, look=0)),
        ("yawn", still(arms=(160, 160), face={"open": True, "blink": True}, look=0)),
    ]
    return act(ch, b, poses, 298, [(0, 30), (2, 8), (0, 10), (3, 20), (4, 15), (5, 15), (6, 15), (7, 15), (4, 15), (5, 15), (6, 15), (7, 15),
           (8, 8), (0, 15), (9, 25), (1, 30)], after=sleep)


def perchi():
    """Perchi, a bird of the mall: hops, pecks and ruffles."""
    ch = character("Perchi")
    b = small(30)
    b.leg_w = 1.6
    poses = rest(arms=(20, 20)) + [
        ("hop", still(arms=(70, 70), lift=2)), ("land", still(arms=(40, 40), bob=1)),
        ("peck", still(arms=(20, 20), bob=2, tilt=-1, look=-1)),
        ("peck", still(arms=(20, 20), bob=3, tilt=-2, look=-1)),
        ("ruffle", still(arms=(100, 100), face={"happy": True})),
    ]
    return act(ch, b, poses, 308, [(0, 30), (2, 5), (0, 15), (3, 6), (4, 6), (0, 10), (5, 6), (6, 8), (5, 6), (0, 20), (7, 8), (0, 20),
           (1, 20)], sleeves="acc", shoe="extra", bottom="extra")


def sbooch():
    """Sbooch, once a hyperdrive technician: lazy and honest; leans on his
    wrench, yawns, scratches."""
    ch = character("Sbooch")
    b = small(30)

    def wrench(fig, b, pose, hands):  # held behind him
        x, y = hands["right"]
        stick(fig, x, y, x - 1, pose["feet"], "ink", 1.8)
        fig.ellipse("ink", x, y - 1, 1.6, 1.6)
        fig.put(math.floor(x), math.floor(y) - 2, ".")
    poses = rest(arms=(10, 25)) + [
        ("lean", still(arms=(10, 25), tilt=-1, bob=1)),
        ("yawn", still(arms=(170, 25), face={"open": True, "blink": True}, look=0)),
        ("yawn", still(arms=(160, 25), face={"open": True, "blink": True}, look=0, bob=1)),
        ("scratch", still(arms=(140, 25), face={"blink": True})),
        ("shrug", still(arms=(60, 25), face={"happy": True}, look=0)),
    ]
    return act(ch, b, poses, 237, [(0, 40), (2, 6), (0, 20), (3, 30), (4, 12), (5, 20), (4, 8), (0, 20), (6, 8), (0, 4), (6, 8), (7, 25),
           (1, 30)], before=wrench)


def tutu():
    """Tutu, who fled Echelon Prime: wistful; a slow sway and a sigh."""
    ch = character("Tutu")
    b = small(30)

    def shawl(fig, b, pose, hands):
        sh = math.floor(pose["shoulder"])
        fig.poly("white", [(b.cx - 5, sh), (b.cx + 5, sh), (b.cx + 3, sh + 4), (b.cx, sh + 6), (b.cx - 3, sh + 4)])
    poses = rest(arms=(-25, -25)) + [
        ("sway", still(arms=(-25, -25), tilt=-1)), ("sway", still(arms=(-25, -25), tilt=1, bob=1)),
        ("sigh", still(arms=(-25, -25), face={"sad": True, "blink": True}, bob=1)),
    ]
    return act(ch, b, poses, 612, [(0, 40), (2, 6), (0, 20), (3, 25), (0, 15), (4, 25), (0, 15), (5, 40), (1, 30)], after=shawl, bottom="acc")


def whippy():
    """Whippy, the surfer who makes guns: a loose wave, a twirl of his
    blaster."""
    ch = character("Whippy")
    b = small(31)

    def blaster(fig, b, pose, hands):
        x, y = hands["right"]
        k = pose.get("spin", 0)
        dx = (-4, 0, 4, 0)[k]
        dy = (0, -4, 0, 4)[k]
        stick(fig, x, y, x + dx, y + dy, "ink", 2.2)
        fig.put(math.floor(x), math.floor(y), "x")
    poses = rest(arms=(150, 30)) + [
        ("wave", still(arms=(150, 30), face={"happy": True, "open": True}, look=0)),
        ("wave", still(arms=(125, 30), face={"happy": True}, look=0, bob=1)),
        ("twirl", still(arms=(10, 60), spin=1, look=-1)), ("twirl", still(arms=(10, 60), spin=2, look=-1)),
        ("twirl", still(arms=(10, 60), spin=3, look=-1, face={"happy": True})),
    ]
    return act(ch, b, poses, 613, [(0, 30), (2, 5), (0, 15), (3, 8), (4, 8), (3, 8), (4, 8), (0, 20), (5, 4), (6, 4), (7, 4), (0, 4), (5, 4),
           (6, 4), (7, 10), (1, 25)], after=blaster)


def xex():
    """Xex, an inmate of the lunar pen: gruff; cracks his knuckles and glares."""
    ch = character("Xex")
    b = small(30)

    def stripes(fig, b, pose, hands):
        sh, hip = math.floor(pose["shoulder"]), math.floor(pose["hip"])
        for y in range(sh + 2, hip + 1, 2):
            fig.line(b.cx - 3, y, b.cx + 3, y, "B")
    poses = rest(arms=(15, 15)) + [
        ("crack", still(arms=(-40, -40), look=0)), ("crack", still(arms=(-50, -50), look=0, bob=1)),
        ("crack", still(arms=(-40, -40), look=0, face={"angry": True})),
        ("glare", still(arms=(15, 15), face={"angry": True}, look=-1, tilt=-1)),
        ("grunt", still(arms=(20, 20), face={"open": True, "angry": True}, look=0)),
    ]
    return act(ch, b, poses, 614, [(0, 40), (2, 6), (0, 20), (3, 8), (4, 6), (5, 8), (4, 6), (5, 12), (6, 30), (7, 12), (1, 30)], after=stripes)


def tamsk():
    """Tamsk, the residential guard who goes by the book: stands to
    attention, salutes, checks left and right."""
    ch = character("Tamsk")
    b = small(30)

    def badge(fig, b, pose, hands):
        sh = math.floor(pose["shoulder"])
        fig.put(b.cx - 2, sh + 3, "x"), fig.line(b.cx - 4, math.floor(pose["hip"]) - 1, b.cx + 4,
                                                  math.floor(pose["hip"]) - 1, "B")
    poses = rest(arms=(5, 5)) + [
        ("salute", still(arms=(150, 5), look=0)),
        ("check", still(arms=(5, 5), look=1, tilt=1)),
        ("check", still(arms=(5, 5), look=-1, tilt=-1)),
    ]
    return act(ch, b, poses, 282, [(0, 60), (2, 6), (0, 30), (3, 30), (0, 20), (4, 20), (5, 20), (0, 20), (1, 40)], after=badge)


# ---------------------------------------------------------------- the tall characters (32 x 64)

def mordecai():
    """Mordecai, the courier: officious; checks his parcel against his list
    and taps his foot."""
    ch = character("Mordecai")
    b = tall(63)

    def kit(fig, b, pose, hands):
        parcel(fig, *hands["right"])
        if pose.get("board"):
            clipboard(fig, hands["left"][0] + 3, hands["left"][1])
    poses = rest(arms=(-20, 25)) + [
        ("check", still(arms=(60, 25), board=True, look=1)),
        ("check", still(arms=(65, 25), board=True, look=1, face={"open": True})),
        ("tap", still(arms=(-20, 25), stride=1, face={"angry": True})),
        ("tap", still(arms=(-20, 25), stride=0, face={"angry": True}, bob=1)),
    ]
    return act(ch, b, poses, 200, [(0, 40), (2, 6), (0, 20), (3, 25), (4, 12), (3, 15), (0, 10), (5, 6), (6, 6), (5, 6), (6, 6), (1, 30)], after=kit)


def brannoc():
    """Brannoc makes vegetable pancakes: the pan goes up, the pancake flips."""
    ch = character("Brannoc")
    b = tall(63)

    def pan(fig, b, pose, hands):
        x, y = hands["left"]
        stick(fig, x, y, x - 4, y - 1, "ink", 1.6)
        fig.ellipse("ink", x - 8, y - 1, 4, 1.6)
        k = pose.get("cake", 0)
        cy = y - 3 - (0, 6, 11, 6)[k]
        flat = (1.4, 1.0, 0.6, 1.0)[k]
        fig.ellipse("white", x - 8, cy, 3.5, flat)
        fig.put(math.floor(x) - 9, math.floor(cy), "k")
    poses = rest(arms=(25, 10)) + [
        ("toss", still(arms=(40, 10), cake=1, look=0)), ("toss", still(arms=(35, 10), cake=2, look=0, face={"open": True})),
        ("toss", still(arms=(30, 10), cake=3, look=0)), ("catch", still(arms=(25, 10), cake=0, bob=1, face={"happy": True})),
        ("proud", still(arms=(25, -30), face={"happy": True}, look=0)),
    ]
    return act(ch, b, poses, 202, [(0, 40), (2, 6), (0, 20), (3, 5), (4, 8), (5, 5), (6, 10), (7, 25), (1, 30)], after=pan)


def tommy():
    """Tommy rents out rafts and knows the rules: leans on his oar, points
    at the sign."""
    ch = character("Tommy")
    b = tall(62)

    def oar(fig, b, pose, hands):
        x, y = hands["right"]
        stick(fig, x, y - 10, x, pose["feet"] - 2, "extra", 1.8)
        fig.ellipse("extra", x, pose["feet"] - 4, 2, 4)
    poses = rest(arms=(10, 15)) + [
        ("point", still(arms=(80, 15), face={"open": True}, look=1)),
        ("point", still(arms=(85, 15), look=1, bob=1)),
        ("rule", still(arms=(160, 15), face={"open": True}, look=0)),
    ]
    return act(ch, b, poses, 203, [(0, 40), (2, 6), (0, 20), (3, 15), (4, 15), (3, 10), (0, 10), (5, 20), (1, 30)], before=oar)


def rachael():
    """Rachael, the bounty hunter: terse; arms folded, a look, one word."""
    ch = character("Rachael")
    b = tall(62)

    def holster(fig, b, pose, hands):
        hip = math.floor(pose["hip"])
        fig.line(b.cx - 5, hip - 1, b.cx + 5, hip - 1, "B")
        fig.box("ink", b.cx + 4, hip, b.cx + 6, hip + 4)
    poses = rest(arms=(-60, -60)) + [
        ("look", still(arms=(-60, -60), look=1, tilt=1)),
        ("word", still(arms=(-60, -60), face={"open": True}, look=0)),
        ("narrow", still(arms=(-60, -60), face={"angry": True}, look=-1)),
    ]
    return act(ch, b, poses, 219, [(0, 60), (2, 6), (0, 30), (3, 30), (0, 20), (4, 12), (0, 20), (5, 30), (1, 40)], after=holster)


def surban():
    """Surban, the patient gardener: waters his plants, slow and steady."""
    ch = character("Surban")
    b = tall(62)

    def can(fig, b, pose, hands):
        x, y = hands["left"]
        tilt = pose.get("pour", 0)
        fig.box("acc", math.floor(x) - 1, math.floor(y) - 1, math.floor(x) + 2, math.floor(y) + 3, 1)
        stick(fig, x + 2, y, x + 5, y - 2 + tilt * 3, "acc", 1.3)
        if tilt:
            for k in range(3):
                fig.put(x + 5 + (k % 2), y + 3 + 2 * k + pose.get("drop", 0), "T")
    poses = rest(arms=(12, 10)) + [
        ("pour", still(arms=(25, 10), pour=1, look=1, drop=0)),
        ("pour", still(arms=(25, 10), pour=1, look=1, drop=1)),
        ("pour", still(arms=(25, 10), pour=1, look=1, drop=2, bob=1)),
        ("pour", still(arms=(25, 10), pour=1, look=1, drop=1, face={"happy": True})),
        ("smile", still(arms=(12, 10), face={"happy": True})),
    ]
    return act(ch, b, poses, 228, [(0, 40), (2, 6), (0, 20), (3, 8), (4, 8), (5, 8), (6, 8), (4, 8), (5, 8), (6, 8), (7, 30), (1, 30)], after=can)


def rezid():
    """Rezid keeps the music tower and talks in beats: nods, taps and counts
    time with a raised finger."""
    ch = character("Rezid")
    b = tall(62)

    def notes(fig, b, pose, hands):
        k = pose.get("note")
        if k is not None:
            note(fig, b.cx + 8, math.floor(pose["head_cy"]) - 12 - k, "h")
    poses = rest(arms=(15, 15)) + [
        ("beat", still(arms=(120, 15), bob=1, note=0)), ("beat", still(arms=(100, 15), stride=1, note=1)),
        ("beat", still(arms=(120, 15), bob=1, note=2, face={"open": True})),
        ("beat", still(arms=(100, 15), stride=1, note=3, face={"happy": True})),
        ("bow", still(arms=(-20, -20), bob=2, face={"blink": True})),
    ]
    return act(ch, b, poses, 231, [(0, 30), (2, 6), (0, 15), (3, 8), (4, 8), (5, 8), (6, 8), (3, 8), (4, 8), (5, 8), (6, 8), (7, 25),
           (1, 25)], after=notes)


def gee():
    """Gee shirks by the maintenance hatch: leans on his broom, yawns,
    sweeps once when someone looks."""
    ch = character("Gee")
    b = tall(60)

    def broom(fig, b, pose, hands):
        x, y = hands["right"]
        bx = pose.get("sweep", 0)
        stick(fig, x, y - 8, x - 2 + bx, pose["feet"] - 3, "extra", 1.5)
        fig.poly("skind", [(x - 5 + bx, pose["feet"] - 3), (x + 1 + bx, pose["feet"] - 3), (x + 2 + bx, pose["feet"] + 1),
                           (x - 6 + bx, pose["feet"] + 1)])
    poses = rest(arms=(5, 20)) + [
        ("lean", still(arms=(5, 20), tilt=-1, bob=1, face={"blink": True})),
        ("yawn", still(arms=(160, 20), face={"open": True, "blink": True}, look=0)),
        ("sweep", still(arms=(5, 30), sweep=-3, look=1)), ("sweep", still(arms=(5, 10), sweep=2, look=1)),
        ("whistle", still(arms=(5, 20), face={"open": True}, look=1, tilt=1)),
    ]
    return act(ch, b, poses, 239, [(0, 40), (2, 6), (0, 20), (3, 40), (4, 20), (0, 20), (5, 10), (6, 10), (5, 10), (6, 10), (7, 30),
           (1, 30)], before=broom)


def karl():
    """Karl, a skater: rocks on his board and flips it up into his hand."""
    ch = character("Karl")
    b = tall(62)
    b.hip, b.shoulder, b.head_cy = b.hip - 2, b.shoulder - 2, b.head_cy - 2

    def board(fig, b, pose, hands):
        k = pose.get("board", 0)
        if k == 2:
            x, y = hands["left"]
            stick(fig, x + 2, y - 9, x + 2, y + 5, "extra", 3)
            fig.put(math.floor(x) + 4, math.floor(y) - 7, "B"), fig.put(math.floor(x) + 4, math.floor(y) + 3, "B")
            return
        f = pose["feet"] + 2
        tip = (0, -2, 0)[k]
        stick(fig, b.cx - 9, f - 1 + tip, b.cx + 9, f - 1, "extra", 2.2)
        for wx in (b.cx - 6, b.cx + 5):
            fig.put(wx, f + 1, "B")
    poses = rest(arms=(25, 25)) + [
        ("rock", still(arms=(40, 40), board=1, look=1)),
        ("rock", still(arms=(45, 45), board=1, look=1, bob=1, face={"happy": True})),
        ("flip", still(arms=(60, 25), board=2, face={"open": True, "happy": True}, look=0)),
        ("flip", still(arms=(65, 25), board=2, face={"happy": True}, bob=1)),
    ]
    return act(ch, b, poses, 293, [(0, 30), (2, 6), (0, 15), (3, 8), (4, 8), (3, 8), (4, 8), (0, 10), (5, 20), (6, 20), (0, 20), (1, 25)], before=board)


def squirm():
    """Squirm, a chatty worm of the jungle: sways and chatters."""
    ch = character("Squirm")
    frames = []
    poses = [("stand", {}), ("sway", {"sway": 1}), ("blink", {"face": {"blink": True}}),
             ("sway", {"sway": -1}), ("chat", {"face": {"open": True}, "sway": 1}),
             ("chat", {"face": {"open": True, "happy": True}, "sway": 0}), ("chat", {"face": {"open": True}, "sway": -1}),
             ("giggle", {"face": {"happy": True}, "sway": 0, "bob": 1})]
    for label, pose in poses:
        fig = Figure(32, 64)
        sway = pose.get("sway", 0)
        bob = pose.get("bob", 0)
        for i in range(9):
            y = 61 - i * 4
            x = 16 + sway * math.sin(i / 8 * math.pi) * 2
            fig.ellipse("skin", x, y + bob * (i / 8), 6.5 - i * 0.25, 3.2)
        for i in range(8):
            fig.put(16 + sway * math.sin(i / 8 * math.pi) * 2 - 3, 60 - i * 4, "S")
        head(fig, ch, 16 + sway * 2, 24 + bob, 0.75, face=pose.get("face"), look=-1)
        frames.append((label, fig))
    seq = [(0, 30), (2, 6), (0, 10), (1, 15), (0, 10), (3, 15), (4, 6), (5, 6), (6, 6), (5, 6), (4, 6), (7, 20),
           (0, 20)]
    return ch, frames, [(314, seq)]


def wolfin():
    """Wolfin, a gruff loner in the jungle's core: arms folded, an ear
    twitch, a low growl."""
    ch = character("Wolfin")
    b = tall(62)
    poses = rest(arms=(-60, -60)) + [
        ("twitch", still(arms=(-60, -60), tilt=1)),
        ("growl", still(arms=(-60, -60), face={"open": True, "angry": True}, look=0)),
        ("glance", still(arms=(-60, -60), look=1)),
    ]
    return act(ch, b, poses, 209, [(0, 60), (2, 6), (0, 30), (3, 8), (0, 30), (4, 20), (0, 20), (5, 30), (1, 40)], sleeves="acc")


# ---------------------------------------------------------------- the big characters (64 x 64, 64 x 32)

def big(feet, cx=32, leg=10, body=15, head_s=1.3, half=(7.5, 9), arm_len=12, w=64, h=64):
    b = Build(w, h, cx, feet, leg=leg, body=body, head_s=head_s, half=half, arm_len=arm_len, leg_gap=4, leg_w=6)
    b.arm_w = 4.6
    return b


def banban():
    """Banban at the twins' birthday party: too excited to stand still;
    crouches, jumps with both arms up, lands."""
    ch = character("Banban")
    b = big(62)

    def streamers(fig, b, pose, hands):
        if pose.get("lift", 0) >= 4:
            for x, y, c in ((14, 10, "x"), (50, 8, "T"), (10, 24, "h"), (54, 22, "x")):
                fig.put(x, y, c), fig.put(x + 1, y + 1, c)
    poses = [("stand", still(arms=(25, 25), face={"happy": True})),
             ("crouch", still(arms=(40, 40), bob=3, face={"happy": True})),
             ("jump", still(arms=(160, 160), lift=7, face={"open": True, "happy": True}, look=0)),
             ("land", still(arms=(110, 110), lift=2, face={"open": True}, look=0)),
             ("blink", still(arms=(25, 25), face={"blink": True}))]
    return act(ch, b, poses, 263, [(0, 30), (4, 5), (0, 15), (1, 6), (2, 10), (3, 5), (1, 6), (2, 10), (3, 5), (0, 20)], after=streamers)


def bollybrain():
    """Bolly Brain in quantum space: calm and vast; floats, breathes, and its
    lights turn slowly."""
    ch = character("BollyBrain")
    frames = []
    for k, (dy, face, lit) in enumerate(((0, {}, 0), (-1, {}, 1), (-2, {}, 2), (-1, {"blink": True}, 1),
                                         (0, {"open": True}, 0), (1, {"happy": True}, 2))):
        fig = Figure(64, 64)
        cy = 30 + dy
        fig.ellipse("acc", 32, cy + 24, 10, 4)
        for i, x in enumerate((22, 32, 42)):
            fig.limb("skind", x, cy + 14, x + (1 if i == 1 else (i - 1) * 3), cy + 26 + ((k + i) % 3), 3, apart=True)
        head(fig, ch, 32, cy, 2.2, face=face, look=0)
        for i, (x, y) in enumerate(((20, cy - 13), (32, cy - 17), (44, cy - 13))):
            fig.put(x, y, "x" if (i + lit) % 3 == 0 else "h")
        frames.append((f"float {k}", fig))
    seq = [(0, 20), (1, 20), (2, 30), (1, 20), (0, 20), (3, 6), (0, 20), (4, 20), (5, 30), (0, 20)]
    return ch, frames, [(318, seq)]


def velsa():
    """Velsa, who collects games: sits on her pile of boxes, thumbs busy on a
    handheld, and cheers a high score."""
    ch = character("Velsa")
    b = big(50, head_s=1.0, half=(5.5, 7), arm_len=9, leg=7, body=11)
    b.arm_w = 3.4
    b.leg_w = 4.4

    def pile(fig, b, pose, hands):
        for x0, y0, x1, y1, m in ((4, 50, 30, 62, "skind"), (30, 48, 60, 62, "acc"), (10, 40, 26, 50, "deep"),
                                  (36, 38, 56, 48, "skind"), (2, 56, 20, 63, "acc")):
            fig.box(m, x0, y0, x1, y1, 1)

    def handheld(fig, b, pose, hands):
        x = b.cx
        y = math.floor(pose["shoulder"]) + 6
        fig.box("ink", x - 4, y - 2, x + 3, y + 2, 1)
        glow = pose.get("glow", 0)
        fig.put(x - 1, y, "T" if glow else "h"), fig.put(x, y, "h" if glow else "T")
        for d in (range(4) if pose.get("cheer") else ()):
            fig.put(x - 12 + d * 2, y - 20 - d % 2 * 2, "x")
    poses = [("play", still(arms=(-45, -45), glow=0, look=1)), ("play", still(arms=(-50, -45), glow=1, look=1)),
             ("blink", still(arms=(-45, -45), face={"blink": True})),
             ("play", still(arms=(-45, -50), glow=0, look=1, bob=1)),
             ("cheer", still(arms=(150, 150), face={"open": True, "happy": True}, look=0, cheer=True, lift=1)),
             ("grin", still(arms=(-45, -45), face={"happy": True}, look=0))]
    return act(ch, b, poses, 284, [(0, 8), (1, 8), (0, 8), (3, 8), (1, 8), (0, 8), (2, 5), (0, 8), (1, 8), (3, 8), (4, 25), (5, 30)], before=pile, after=handheld)


def pellow():
    """Pellow, the food writer: raises his camera to the dish on his little
    table, snaps it (a flash), tastes, and gives it a thumbs up."""
    ch = character("Pellow")
    b = big(62, cx=28, head_s=1.0, half=(5.5, 6.5), arm_len=10, leg=11, body=13)
    b.arm_w, b.leg_w = 3.4, 4.4

    def table(fig, b, pose, hands):
        fig.box("skind", 44, 50, 46, 62)
        fig.box("skind", 56, 50, 58, 62)
        fig.box("skin", 40, 46, 62, 50, 1)
        fig.ellipse("white", 51, 45, 6, 1.8)
        fig.ellipse("extra", 51, 43, 3.5, 2)

    def camera(fig, b, pose, hands):
        if pose.get("cam"):
            x, y = hands["left"]
            fig.box("ink", math.floor(x) - 2, math.floor(y) - 3, math.floor(x) + 3, math.floor(y) + 1, 1)
            fig.put(math.floor(x) + 1, math.floor(y) - 1, "T")
            if pose.get("flash"):
                for d in range(1, 5):
                    for ex, ey in ((d, 0), (d, -d), (d, d), (0, -d)):
                        fig.put(math.floor(x) + 4 + ex, math.floor(y) - 2 + ey, "h" if d < 3 else "W")
        if pose.get("spoon"):
            x, y = hands["left"]
            stick(fig, x, y, x - 3, y - 4, "white", 1.2)
    poses = rest(arms=(10, 10)) + [
        ("raise", still(arms=(70, 10), cam=True, look=1)), ("aim", still(arms=(85, 10), cam=True, look=1, tilt=1)),
        ("snap", still(arms=(85, 10), cam=True, flash=True, look=1, tilt=1, face={"blink": True})),
        ("check", still(arms=(-30, 10), cam=True, look=0, face={"happy": True})),
        ("taste", still(arms=(150, 10), spoon=True, face={"open": True}, look=0)),
        ("taste", still(arms=(150, 10), spoon=True, face={"happy": True}, look=0, bob=1)),
        ("thumbs", still(arms=(130, 10), face={"happy": True})),
        ("thumbs", still(arms=(135, 10), face={"happy": True, "open": True}, bob=1)),
    ]
    return act(ch, b, poses, 201, [(0, 30), (2, 5), (0, 15), (3, 8), (4, 15), (5, 6), (4, 10), (5, 6), (6, 25), (0, 10), (7, 12), (8, 20),
           (9, 15), (10, 15), (1, 25)], before=table, after=camera)


def juicy():
    """Juicy, who talks of nothing but food: a round fellow who munches a bun
    on a loop, cheeks puffing."""
    ch = character("Juicy")
    frames = []
    for k, (bite, chew, face) in enumerate(((0, 0, {}), (1, 0, {"open": True}), (2, 1, {}), (2, 2, {"happy": True}),
                                           (2, 1, {}), (0, 0, {"blink": True}), (3, 0, {"happy": True}))):
        fig = Figure(64, 64)
        squash = 1 if chew == 2 else 0
        cy = 46 + squash
        fig.ellipse("skind", 22, 61, 6, 2.5), fig.ellipse("skind", 42, 61, 6, 2.5)
        fig.limb("skind", 15, cy - 2, 11, cy + 6, 4.5, apart=True)
        fig.ellipse("skin", 32, cy, 18, 15 - squash)
        head(fig, ch, 32, cy - 12, 1.1, face=face, look=0, hats=True)
        for x in (24, 27, 37, 40):
            fig.put(x, cy + 6, "k")
        if chew:
            fig.put(21, cy - 9, "x"), fig.put(22, cy - 9, "x"), fig.put(42, cy - 9, "x"), fig.put(43, cy - 9, "x")
        hx, hy = (47, cy + 2) if bite < 2 else (40, cy - 5) if bite == 2 else (50, cy - 10)
        fig.limb("skin", 49, cy - 1, hx, hy, 4.5, apart=True)
        if bite < 3:
            fig.ellipse("white", hx - 3, hy - 2, 4 - (1 if bite >= 2 else 0), 3)
            fig.put(hx - 4, hy - 4, "x")
        else:
            fig.put(hx - 1, hy - 4, "W"), fig.put(hx, hy - 5, "W")
        frames.append((f"munch {k}", fig))
    seq = [(0, 25), (1, 8), (2, 6), (3, 6), (4, 6), (3, 6), (4, 6), (0, 15), (5, 5), (0, 15), (6, 25)]
    return ch, frames, [(286, seq)]


def petrias():
    """Petrias, a living mountain of Xenolith: short words, a slow blink; he
    rumbles and pebbles roll off."""
    ch = character("Petrias")
    frames = []
    for k, (shake, face, pebbles) in enumerate(((0, {}, 0), (0, {"blink": True}, 0), (1, {"open": True}, 1),
                                               (-1, {"open": True}, 2), (0, {"angry": True}, 3), (0, {}, 0))):
        fig = Figure(64, 64)
        x = 32 + shake
        fig.poly("skin", [(2, 63), (x - 16, 24), (x - 4, 10), (x + 6, 14), (x + 18, 26), (62, 63)])
        fig.poly("skind", [(x + 6, 14), (x + 18, 26), (62, 63), (x + 10, 63)])
        fig.poly("acc", [(x - 8, 15), (x - 4, 8), (x - 1, 13), (x + 3, 9), (x + 6, 15)])
        fig.poly("acc", [(x - 9, 42), (x + 9, 42), (x + 5, 52), (x, 55), (x - 5, 52)])
        p = nf.Scaled(fig, x, 26, 1.7)
        nf.draw_face(fig, dict(ch, mouthy=21, extras=[]), p, face, 0)
        for i in range(pebbles):
            fig.ellipse("skind", 8 + i * 17, 50 + (i % 2) * 5 + k % 2, 1.6, 1.4)
        frames.append((f"stone {k}", fig))
    seq = [(0, 60), (1, 8), (0, 40), (2, 4), (3, 4), (2, 4), (3, 4), (4, 20), (0, 40), (5, 30)]
    return ch, frames, [(261, seq)]


def plug():
    """Plug raps on his pirate radio in the mall: bobs to the beat with his
    mic, the speaker beside him pumping."""
    ch = character("Plug")
    b = big(63, cx=26, head_s=1.05, half=(6, 7), arm_len=10, leg=12, body=13)
    b.arm_w, b.leg_w = 3.6, 4.6

    def speaker(fig, b, pose, hands):
        pump = pose.get("pump", 0)
        fig.box("acc", 44, 38, 61, 63, 2)
        fig.ellipse("ink", 52.5, 46, 4.5 + pump * 0.6, 4.5 + pump * 0.6)
        fig.ellipse("ink", 52.5, 57, 3, 3)

    def mic(fig, b, pose, hands):
        x, y = hands["left"]
        stick(fig, x, y, x - 2, y - 4, "ink", 1.6)
        fig.ellipse("ink", x - 3, y - 5, 1.6, 1.6)
        k = pose.get("note")
        if k is not None:
            note(fig, 46 + 2 * (k % 2), 30 - 3 * k, "x")
    poses = rest(arms=(120, 20)) + [
        ("beat", still(arms=(125, 20), bob=1, pump=1, note=0, face={"open": True})),
        ("beat", still(arms=(120, 30), pump=0, note=1)),
        ("beat", still(arms=(125, 20), bob=1, pump=1, note=2, face={"open": True}, stride=1)),
        ("beat", still(arms=(120, 30), pump=0, note=3)),
        ("point", still(arms=(120, 100), face={"open": True}, look=0)),
        ("point", still(arms=(120, 110), face={"happy": True}, look=0, bob=1)),
        ("drop", still(arms=(160, 160), face={"happy": True, "open": True}, look=0, pump=1)),
    ]
    return act(ch, b, poses, 310, [(0, 20), (2, 5), (0, 10), (3, 8), (4, 8), (5, 8), (6, 8), (3, 8), (4, 8), (5, 8), (6, 8), (7, 10),
           (8, 10), (9, 20), (1, 15)], before=speaker, after=mic, sleeves="acc")


def lumsey():
    """Lumsey, the retired pop star: three acts, one picked each time she
    appears: striking poses, singing a bar, and nibbling a biscuit."""
    ch = character("Lumsey")
    b = big(63, head_s=1.05, half=(5.5, 7.5), arm_len=10, leg=12, body=13)
    b.arm_w, b.leg_w = 3.4, 4.2

    def gown(fig, b, pose, hands):
        sh, feet = pose["shoulder"], pose["feet"]
        fig.poly("acc", [(b.cx - 5, sh + 4), (b.cx + 5, sh + 4), (b.cx + 10, feet - 1), (b.cx - 10, feet - 1)])

    def things(fig, b, pose, hands):
        if pose.get("mic"):
            x, y = hands["left"]
            stick(fig, x, y, x - 2, y - 4, "ink", 1.6)
            fig.ellipse("ink", x - 3, y - 5, 1.6, 1.6)
        if pose.get("note") is not None:
            note(fig, 46 + pose["note"] * 2, 24 - pose["note"] * 4, "x")
        if pose.get("biscuit"):
            x, y = hands["left"]
            fig.ellipse("extra", x - 1, y - 2, 2.6, 2.6)
            if pose["biscuit"] > 1:
                fig.put(math.floor(x) - 3, math.floor(y) - 4, ".")
                fig.put(math.floor(x) - 3, math.floor(y) - 3, ".")
        for x, y in ((14, 20), (50, 14), (52, 28))[:pose.get("sparkle", 0)]:
            fig.put(x, y, "W"), fig.put(x - 1, y, "h"), fig.put(x + 1, y, "h"), fig.put(x, y - 1, "h"), fig.put(x, y + 1, "h")
    poses = [
        ("pose", still(arms=(20, 20))), ("hair flip", still(arms=(160, 20), tilt=-1, face={"happy": True})),
        ("pose", still(arms=(-40, 150), face={"happy": True}, sparkle=2)),
        ("pose", still(arms=(-40, -40), face={"blink": True})),
        ("pose", still(arms=(110, 110), face={"open": True, "happy": True}, sparkle=3, lift=1)),
        ("sing", still(arms=(150, 20), mic=True, look=0)),
        ("sing", still(arms=(150, 20), mic=True, face={"open": True}, look=0, note=0)),
        ("sing", still(arms=(150, 60), mic=True, face={"open": True}, look=0, note=1, bob=1)),
        ("sing", still(arms=(150, 80), mic=True, face={"open": True, "happy": True}, look=0, note=2)),
        ("bow", still(arms=(30, 30), bob=2, face={"blink": True})),
        ("biscuit", still(arms=(130, 10), biscuit=1, look=0)),
        ("nibble", still(arms=(150, 10), biscuit=2, face={"open": True}, look=0)),
        ("nibble", still(arms=(150, 10), biscuit=2, face={"happy": True}, look=0, bob=1)),
        ("crumbs", still(arms=(-30, -30), face={"happy": True, "blink": True})),
        ("want", still(arms=(-30, -30), face={"sad": True}, look=1)),
    ]
    frames = frames_of(ch, b, poses, before=gown, after=things)
    posing = [(0, 30), (1, 12), (0, 10), (2, 30), (3, 8), (0, 15), (4, 25)]
    singing = [(5, 15), (6, 10), (7, 10), (8, 15), (6, 10), (7, 10), (8, 15), (9, 25)]
    nibbling = [(10, 20), (11, 10), (12, 10), (11, 10), (12, 10), (13, 25), (14, 30)]
    return ch, frames, [(191, posing), (192, singing), (193, nibbling)]


def witch():
    """The Witch of the tower: stirs her cauldron, tastes the brew, tosses in
    a herb, and cackles; the cauldron bubbles all the while. Now and then she
    shows herself in another form, in her portrait's other looks: a beauty
    with long hair who preens and blows a kiss among glints, or a horned
    beast risen tall over the cauldron, clawing the air and roaring."""
    ch = character("Witch")
    b = big(62, cx=15, head_s=1.0, half=(5.5, 8), arm_len=11, leg=11, body=15)
    b.arm_w, b.leg_w = 3.4, 4

    def robe(fig, b, pose, hands):
        sh, feet = pose["shoulder"], pose["feet"]
        fig.poly("acc", [(b.cx - 5, sh + 3), (b.cx + 5, sh + 3), (b.cx + 11, feet), (b.cx - 11, feet)])

    def cauldron(fig, b, pose, hands):
        k = pose.get("bubble", 0)
        fig.ellipse("ink", 46, 53, 14, 10)
        fig.box("ink", 33, 43, 59, 46, 1)
        fig.ellipse("skind", 46, 44, 11, 2.5)
        x, y = hands["left"]
        if pose.get("stir") is not None:
            sx = 46 + (-6, -2, 3, 7, 3, -2)[pose["stir"] % 6]
            stick(fig, x, y, sx, 46, "extra", 1.6)
        for i in range(3):
            bx = 40 + i * 6 + (k + i) % 2
            by = 42 - ((k + i * 2) % 4) * 2
            if (k + i) % 3:
                fig.put(bx, by, "k" if (k + i) % 2 else "s")
        if pose.get("herb"):
            fig.put(46, 34 - pose["herb"] * 3, "x"), fig.put(47, 33 - pose["herb"] * 3, "c")
        if pose.get("steam"):
            for i in range(4):
                fig.put(42 + i * 3, 36 - (i + k) % 3, "T")
    poses = []
    for k in range(12):  # stirring, round and round
        poses.append((f"stir {k}", still(arms=(40 + (k % 6) * 4, 20), stir=k % 6, bubble=k, look=1,
                                         bob=1 if k % 6 in (2, 3) else 0, face={"blink": True} if k == 7 else None)))
    for k in range(6):  # tastes the brew from the spoon
        poses.append((f"taste {k}", still(arms=(150 if k in (2, 3) else 90, 20), bubble=k, look=0,
                                          face={"open": k == 2, "happy": k == 3}, steam=k >= 4)))
    for k in range(6):  # tosses in a herb
        poses.append((f"herb {k}", still(arms=(20, 60 + k * 10), bubble=k, herb=max(0, 4 - k), look=1)))
    for k in range(6):  # cackles
        poses.append((f"cackle {k}", still(arms=(150, 150) if k % 2 else (120, 120), bubble=k, tilt=(k % 2) * 2 - 1,
                                           face={"open": True, "happy": True}, look=0, steam=True)))
    for k in range(4):
        poses.append((f"bubble {k}", still(arms=(20, 20), bubble=k, face={"blink": k == 1}, look=1, steam=k % 2 == 0)))
    frames = frames_of(ch, b, [(label, dict(p, face=p.get("face") or {})) for label, p in poses], before=robe,
                       after=cauldron)
    seq = [(k, 4) for k in range(12)] * 2 + [(30, 10), (31, 10), (32, 10), (33, 10)] + \
          [(12 + k, 8) for k in range(6)] + [(k, 4) for k in range(12)] + [(18 + k, 6) for k in range(6)] + \
          [(24 + k, 5) for k in range(6)] * 2 + [(30, 10), (31, 10)]

    # The beauty: her portrait's first other look (long hair, the colours
    # swapped), a slimmer gown, glints about her.
    fair = dict(ch, **ch["variants"][1])
    fb = big(62, cx=15, head_s=1.05, half=(4.5, 7), arm_len=11, leg=11, body=16)
    fb.arm_w, fb.leg_w = 3.0, 3.4

    def gown(fig, b, pose, hands):
        sh, feet = pose["shoulder"], pose["feet"]
        fig.poly("acc", [(b.cx - 4, sh + 3), (b.cx + 4, sh + 3), (b.cx + 9, feet), (b.cx - 9, feet)])

    def glints(fig, b, pose, hands):
        cauldron(fig, b, pose, hands)
        k = pose.get("glint", 0)
        for i, (gx, gy) in enumerate(((4, 12), (27, 6), (30, 26), (6, 34), (24, 40))):
            if (i + k) % 3 == 0:
                fig.put(gx, gy, "h"), fig.put(gx - 1, gy, "W"), fig.put(gx + 1, gy, "W")
                fig.put(gx, gy - 1, "W"), fig.put(gx, gy + 1, "W")
            elif (i + k) % 3 == 1:
                fig.put(gx, gy, "h")
        if pose.get("kiss"):
            x, y = hands["left"]
            hx, hy = math.floor(x) + 3 + pose["kiss"] * 2, math.floor(y) - 2 - pose["kiss"]
            for dx, dy in ((0, 0), (2, 0), (-1, 1), (0, 1), (1, 1), (2, 1), (3, 1), (0, 2), (1, 2), (2, 2), (1, 3)):
                fig.put(hx + dx, hy + dy, "x")
    fair_poses = [
        ("beauty pose", still(arms=(20, 150), face={"happy": True}, look=0, bob=0, glint=0)),
        ("beauty preen", still(arms=(30, 165), face={"happy": True}, look=1, tilt=1, glint=1)),
        ("beauty blink", still(arms=(30, 165), face={"blink": True, "happy": True}, tilt=1, glint=2)),
        ("beauty kiss", still(arms=(110, 150), face={"open": True, "happy": True}, look=0, glint=0, kiss=1)),
        ("beauty kiss", still(arms=(120, 150), face={"happy": True}, look=0, glint=1, kiss=2)),
        ("beauty sway", still(arms=(20, 150), face={"happy": True}, look=-1, tilt=-1, bob=1, glint=2)),
    ]
    frames += frames_of(fair, fb, fair_poses, before=gown, after=glints)

    # The beast: her second other look (horns, tusks), risen tall and broad
    # over the cauldron.
    foul = dict(ch, **ch["variants"][2])
    bb = big(62, cx=15, head_s=1.3, half=(7, 10), arm_len=13, leg=10, body=17)
    bb.arm_w, bb.leg_w = 4.6, 5

    def rags(fig, b, pose, hands):
        sh, feet = pose["shoulder"], pose["feet"]
        fig.poly("acc", [(b.cx - 8, sh + 3), (b.cx + 8, sh + 3), (b.cx + 13, feet), (b.cx - 13, feet)])
        for i in range(5):  # a torn hem
            x = b.cx - 12 + i * 6
            fig.poly("acc", [(x, feet - 1), (x + 4, feet - 1), (x + 2, feet + 1)])

    def claws(fig, b, pose, hands):
        for side in ("left", "right"):
            x, y = hands[side]
            x, y = math.floor(x), math.floor(y)
            for dx in (-2, 0, 2):
                fig.put(x + dx, y - 3, "W"), fig.put(x + dx, y - 4, "T")
        cauldron(fig, b, pose, hands)
        if pose.get("roar"):
            for i in range(pose["roar"]):
                fig.put(b.cx + 9 + i * 2, 8 - i, "T"), fig.put(b.cx + 9 + i * 2, 10 + i, "T")
    foul_poses = [
        ("beast rise", still(arms=(60, 60), face={"angry": True}, look=0, bob=1)),
        ("beast claws up", still(arms=(150, 150), face={"angry": True, "open": True}, look=0, lift=1)),
        ("beast roar", still(arms=(165, 165), face={"angry": True, "open": True}, look=0, lift=2, roar=2)),
        ("beast roar", still(arms=(160, 170), face={"angry": True, "open": True}, look=0, lift=2, roar=3)),
        ("beast swipe", still(arms=(100, 140), face={"angry": True}, look=1, tilt=1, bob=1)),
        ("beast glare", still(arms=(70, 70), face={"angry": True}, look=-1, bob=2)),
    ]
    frames += frames_of(foul, bb, foul_poses, before=rags, after=claws)

    beauty = [(34, 20), (35, 12), (36, 6), (35, 12), (37, 8), (38, 16), (39, 14), (34, 10)]
    beast = [(40, 8), (41, 6), (42, 8), (43, 8), (42, 8), (43, 8), (44, 10), (45, 14)]
    return ch, frames, [(1019, seq, True, "Witch"), (1020, beauty, True, None), (1021, beast, True, None)]


def landlord():
    """The landlord at his counter: rubs his hands over a deal, rings the bell,
    sweeps his arm at what is to let, tips his hat."""
    ch = character("Landlord")
    b = Build(64, 32, 24, 30, leg=2, body=6, head_s=0.8, half=(4.5, 5.5), arm_len=7, leg_gap=2, leg_w=3)

    def counter(fig, b, pose, hands):
        fig.box("acc", 32, 18, 62, 31, 1)
        fig.box("skind", 30, 16, 63, 19, 1)
        ring = pose.get("ring", 0)
        fig.ellipse("extra", 56, 15 - ring, 2.5, 2)
        fig.box("extra", 53, 16, 59, 16)
        if ring:
            fig.put(52, 10, "W"), fig.put(60, 10, "W"), fig.put(56, 8, "W")

    def keys(fig, b, pose, hands):
        for i, x in enumerate((38, 43)):
            fig.put(x, 21, "x"), fig.put(x, 22, "x"), fig.put(x, 23 + i % 2, "h")
    poses = rest(arms=(-30, -30)) + [
        ("rub", still(arms=(-40, -35), face={"happy": True}, look=0)),
        ("rub", still(arms=(-30, -45), face={"happy": True}, look=0)),
        ("reach", still(arms=(80, -30), look=1)),
        ("ring", still(arms=(70, -30), ring=2, look=1, face={"open": True})),
        ("ring", still(arms=(75, -30), ring=1, look=1)),
        ("offer", still(arms=(100, 100), face={"open": True, "happy": True}, look=0)),
        ("offer", still(arms=(110, 110), face={"happy": True}, look=0, bob=1)),
        ("tip", still(arms=(165, -30), face={"happy": True})),
        ("wink", still(arms=(-30, -30), face={"blink": True, "happy": True})),
    ]
    frames = frames_of(ch, b, poses, before=None, after=lambda fig, b, pose, hands: (counter(fig, b, pose, hands),
                                                                                        keys(fig, b, pose, hands)))
    seq = [(0, 30), (2, 5), (0, 15), (3, 6), (4, 6), (3, 6), (4, 6), (0, 10), (5, 8), (6, 6), (7, 10), (6, 6),
           (7, 10), (0, 15), (8, 12), (9, 20), (0, 10), (10, 15), (11, 25), (1, 20)]
    return ch, frames, [(316, seq)]


# ---------------------------------------------------------------- terminals and signs

def info_point():
    """The residential information terminal: a screen on a post (Info.EXE's
    colours); each of its three places shows its own page: the help sign, a
    map with the spot marked, a scrolling arrow."""
    ch = character("InfoExe")
    frames = []

    def kiosk(page, k):
        fig = Figure(32, 32)
        fig.box("acc", 13, 22, 18, 30)
        fig.box("acc", 9, 29, 22, 31, 1)
        fig.box("acc", 4, 3, 27, 23, 2)
        fig.box("skin", 7, 6, 24, 20, 1)
        rows = fig.render()
        g = [list(r) for r in rows]

        def put(x, y, c):
            g[y][x] = c
        if page == 0:
            for y in (8, 10, 11, 12, 13, 14, 15, 16, 17):
                put(15, y, "W"), put(16, y, "W")
            if k:
                for x in range(9, 23):
                    put(x, 19, "T")
        elif page == 1:
            for x, y in ((9, 9), (10, 9), (11, 9), (11, 10), (11, 11), (12, 11), (13, 11), (14, 11), (14, 12),
                         (14, 13), (15, 13), (16, 13), (17, 13), (18, 13), (18, 14), (18, 15), (19, 15), (20, 15),
                         (21, 15), (21, 16), (21, 17)):
                put(x, y, "A")
            cx, cy = (14, 12) if k else (18, 14)
            put(cx, cy - 1, "x"), put(cx - 1, cy, "x"), put(cx, cy, "W"), put(cx + 1, cy, "x"), put(cx, cy + 1, "x")
        else:
            off = 2 * k
            for i in range(3):
                x = 9 + off + 5 * i
                for d in range(3):
                    put(x + d, 10 + d, "W"), put(x + d, 16 - d, "W")
        put(6, 25, "x") if k else None
        return [("page %d %s" % (page, "b" if k else "a"), ["".join(r) for r in g])]
    for page in range(3):
        frames += kiosk(page, 0) + kiosk(page, 1)
    return ch, frames, [(233, [(0, 40), (1, 20)]), (234, [(2, 25), (3, 25)]), (235, [(4, 12), (5, 12)])]


def whippy_sign():
    """Whippy's signpost by the beach: a board on a post with a blaster and a
    wave painted on it."""
    ch = character("Whippy")
    fig = Figure(32, 32)
    fig.box("skind", 14, 14, 17, 31)
    fig.box("skin", 3, 3, 28, 16, 1)
    g = [list(r) for r in fig.render()]
    for x in range(6, 26):
        y = 12 + round(math.sin(x / 2.2))
        g[y][x] = "T"
    for x, y in ((9, 7), (10, 7), (11, 7), (12, 7), (13, 7), (14, 7), (15, 7), (10, 8), (11, 8), (10, 9), (14, 8)):
        g[y][x] = "a"
    for x, y in ((19, 6), (20, 6), (21, 6), (22, 7), (22, 8), (21, 9), (20, 9), (19, 8)):
        g[y][x] = "A"
    return ch, [("sign", ["".join(r) for r in g])], []


def davo_sign():
    """The Wytchberg warning sign: a leaning board with a wurm and an
    exclamation mark (the wurm-warner's colours)."""
    ch = character("Wilbo")
    fig = Figure(32, 32)
    fig.box("acc", 14, 15, 17, 30)
    fig.poly("acc", [(3, 5), (28, 3), (29, 17), (4, 18)])
    fig.box("skin", 6, 6, 25, 15, 1)
    g = [list(r) for r in fig.render()]
    for i in range(12):
        x = 8 + i
        y = 11 + round(math.sin(i / 1.6) * 1.5)
        g[y][x] = "o"
        g[y + 1][x] = "S"
    g[10][8], g[10][9] = "W", "e"
    for y in range(7, 12):
        g[y][23] = "x"
    g[13][23] = "x"
    return ch, [("sign", ["".join(r) for r in g])], []


# ---------------------------------------------------------------- the template's variants and puppets

def portrait_colours(name):
    """The (legend, colour) entries of a character's portrait palette, index 0 first."""
    return list(read_palette(f"portrait_{name}").items())


def rotate_rows(rows, angle, w, h, cx=None, cy=None, scx=None, scy=None):
    """Rows turned by angle (degrees, clockwise on screen) about their
    point (scx, scy), placed with it at (cx, cy) of a w x h grid."""
    sw, sh = len(rows[0]), len(rows)
    cx = w / 2 if cx is None else cx
    cy = h / 2 if cy is None else cy
    scx = sw / 2 if scx is None else scx
    scy = sh / 2 if scy is None else scy
    c, s_ = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    out = [["."] * w for _ in range(h)]
    for y in range(h):
        for x in range(w):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            sx, sy = dx * c + dy * s_ + scx, -dx * s_ + dy * c + scy
            ix, iy = math.floor(sx), math.floor(sy)
            if 0 <= ix < sw and 0 <= iy < sh:
                out[y][x] = rows[iy][ix]
    return ["".join(r) for r in out]


def recolour(rows, mapping):
    return ["".join(mapping.get(c, c) for c in r) for r in rows]


CITIZEN_PALETTE = 223
STALKNSTEM_PALETTE = 224
HAT_PALETTE = 126
PLACEHOLDER_PALETTE = 128
PLANCK_PALETTE = 131       # a free id: 90, which Planck's graphics name, is a world-map icon's


def totummy_citizens():
    """The temple's citizens in the guard's colours: the guard with his
    spear (animation 899), and the three hint-givers of the totem puzzles:
    one who points the way up (900), one who meditates over a glowing orb
    (901), one who reads from a scroll (902)."""
    ch = dict(character("TotummyGuard"))
    colours = portrait_colours("totummyguard")
    colours[14] = ("x", "#f0c040")     # temple gold
    write_palette("totummy_citizens", CITIZEN_PALETTE, "palTotummyCitizens",
                  "The temple citizens: the guard's skin and red, white, temple gold.", colours)
    b = big(62, head_s=1.2, half=(7, 10), arm_len=12, leg=9, body=16)

    def robe(fig, b, pose, hands):
        sh, feet = pose["shoulder"], pose["feet"]
        fig.poly("acc", [(b.cx - 7, sh + 2), (b.cx + 7, sh + 2), (b.cx + 12, feet - 2), (b.cx - 12, feet - 2)])
        if pose.get("spear"):
            x, y = hands["right"]
            stick(fig, x, 6 + pose.get("tap", 0), x, feet, "extra", 2)
            fig.poly("white", [(x - 2.5, 8 + pose.get("tap", 0)), (x, 1 + pose.get("tap", 0)),
                               (x + 2.5, 8 + pose.get("tap", 0))])

    def held(fig, b, pose, hands):
        sh = math.floor(pose["shoulder"])
        fig.line(b.cx - 6, sh + 8, b.cx + 6, sh + 8, "x")
        if pose.get("orb") is not None:
            r = 3.5 + pose["orb"] * 0.5
            fig.ellipse("white", b.cx, sh + 12, r, r)
            fig.put(b.cx - 1, sh + 11, "h")
        if pose.get("scroll") is not None:
            y = sh + 10
            fig.box("white", b.cx - 9, y - 3, b.cx + 8, y + 3 + pose["scroll"], 1)
            for k in range(2 + pose["scroll"]):
                fig.line(b.cx - 6, y - 1 + 2 * k, b.cx + 4, y - 1 + 2 * k, "T")
    looks = [
        [("guard", still(arms=(10, 20), spear=True)), ("guard", still(arms=(10, 20), spear=True, bob=1)),
         ("guard", still(arms=(10, 20), spear=True, face={"blink": True})),
         ("guard", still(arms=(10, 20), spear=True, tap=-2, lift=1))],
        [("points", still(arms=(170, 10), face={"open": True}, look=0)),
         ("points", still(arms=(165, 10), look=1, tilt=1)), ("points", still(arms=(170, 10), face={"blink": True})),
         ("nods", still(arms=(20, 20), bob=1, face={"happy": True}))],
        [("meditates", still(arms=(-60, -60), orb=0, face={"blink": True})),
         ("meditates", still(arms=(-60, -60), orb=1, bob=1, face={"blink": True})),
         ("meditates", still(arms=(-60, -60), orb=2, face={"blink": True})),
         ("opens", still(arms=(-60, -60), orb=1, face={"open": True}, look=0))],
        [("reads", still(arms=(-45, -45), scroll=0, look=0)), ("reads", still(arms=(-45, -45), scroll=1, look=0, bob=1)),
         ("reads", still(arms=(-45, -45), scroll=1, face={"open": True}, look=0)),
         ("looks up", still(arms=(-45, -45), scroll=0, look=1, face={"happy": True}))],
    ]
    frames = []
    for poses in looks:
        frames += frames_of(ch, b, poses, before=robe, after=held)
    anims = [(899, [(0, 50), (1, 30), (0, 20), (2, 6), (0, 40), (3, 10)]),
             (900, [(4, 40), (5, 30), (4, 20), (6, 6), (7, 30)]),
             (901, [(8, 25), (9, 25), (10, 25), (9, 25), (8, 25), (11, 30)]),
             (902, [(12, 40), (13, 30), (14, 20), (13, 20), (15, 40)])]
    return "palTotummyCitizens", "totummy_citizens", frames, anims


def stalknstem():
    """Stalk'n'Stem, the two-headed trader of Wytchberg, behind his cart:
    one head talks, the other cuts in. The second look (graphic 726) is the
    cart after business took off: a gold-trimmed awning and sacks of shards."""
    ch = dict(character("StalkStem"))
    colours = portrait_colours("stalkstem")[:12] + [("d", "#4a2a18"), ("w", "#8a5a30"), ("l", "#c08a50"),
                                                     ("x", "#f0c040")]
    write_palette("stalknstem", STALKNSTEM_PALETTE, "palStalkNStem",
                  "Stalk'n'Stem: the two heads' green and orange, his cart's wood, gold.", colours)
    tones = {"wood": ("d", "d", "w", "l"), "white": ("O", "c", "W", "W"), "extra": ("d", "a", "x", "W"),
             "ink": ("d", "d", "d", "w")}
    poses = [("idle", {}), ("bob", {"bob": 1}), ("blink", {"blink": True}),
             ("stalk talks", {"left": {"open": True}, "lean": -1}), ("stem talks", {"right": {"open": True}, "lean": 1}),
             ("bicker", {"left": {"open": True, "angry": True}, "right": {"open": True, "angry": True}})]

    def cart(rich):
        frames = []
        for label, pose in poses:
            fig = Figure(64, 64, tones)
            bob = pose.get("bob", 0)
            lean = pose.get("lean", 0)
            # Stalks behind the counter, the heads on top.
            for hx, m in ((20, "skind"), (44, "skind")):
                fig.limb(m, hx, 40, hx + lean, 28 + bob, 4)
            fig.ellipse("skin", 13, 34 + bob, 5, 2.5), fig.ellipse("skin", 52, 34 + bob, 5, 2.5)
            for hx, mat, key in ((20, "skin", "left"), (44, "acc", "right")):
                face = dict(pose.get(key, {}))
                if pose.get("blink"):
                    face["blink"] = True
                cx, cy = hx + lean, 20 + bob
                fig.ellipse(mat, cx, cy, 9.5, 10)
                fig.poly(mat, [(cx - 3, cy - 9), (cx - 1, cy - 15), (cx + 3, cy - 9)])
                p = nf.Scaled(fig, cx, cy, 1.2)
                nf.eyes_at(fig, ch, "big", cx, cy - 1, 3, face, 0)
                nf.mouth_at(fig, ch, cx, cy + 5, face, 1.2)
            # The cart.
            fig.box("wood", 2, 40, 61, 61, 1)
            fig.box("wood", 0, 38, 63, 42, 1)
            for x in (6, 57):
                fig.ellipse("ink", x, 61, 3.5, 2.5)
            for k in range(5):
                fig.ellipse("extra" if rich and k % 2 else ("skin" if k % 2 else "acc"), 9 + k * 11, 36, 3.5, 2.5)
            if rich:
                fig.box("extra", 24, 46, 39, 55, 2)
                for k in range(3):
                    fig.ellipse("white", 8 + k * 5, 50 + (k % 2), 2.5, 3)
                    fig.ellipse("white", 46 + k * 5, 50 + (k % 2), 2.5, 3)
            rows = recolour(fig.render(), {"B": "d", "h": "W", "T": "W"})
            if rich:
                g = [list(r) for r in rows]
                for x in range(26, 38, 3):
                    g[50][x] = "d"
                rows = ["".join(r) for r in g]
            frames.append((label, rows))
        return frames
    return "palStalkNStem", cart(False), cart(True)


def party_hat():
    """The party hat of the arcade's hide-and-seek: frame 0 standing, 1-8 the
    hat tumbling through a turn when a decoy is lifted (the debris' frames)."""
    colours = [(".", "#ff00ff"), ("K", "#2a1030"), ("p", "#8c2060"), ("P", "#d03c8c"), ("q", "#f878b8"),
               ("y", "#d8a020"), ("Y", "#f8d848"), ("w", "#c0c8e0"), ("W", "#f8f8ff"), ("t", "#2890a0"),
               ("T", "#58d8d8"), ("g", "#7a3050"), ("G", "#505870"), ("h", "#fff0c0")]
    write_palette("party_hat", HAT_PALETTE, "palPartyHat", "The party hat: magenta cone, yellow bands, teal dots, "
                  "white pompom.", colours)
    fig = Figure(16, 16, {"cone": ("K", "p", "P", "q"), "pom": ("K", "w", "W", "W")})
    fig.poly("cone", [(2.5, 15), (8, 1.5), (13.5, 15)])
    fig.ellipse("pom", 8, 2.5, 2.2, 2.2)
    base = [list(r) for r in fig.render()]
    for y in range(5, 15):
        for x in range(16):
            if base[y][x] in "pPq" and (x + y) % 5 == 0:
                base[y][x] = "Y" if base[y][x] != "p" else "y"
            elif base[y][x] in "Pq" and (x * 3 + y) % 7 == 0:
                base[y][x] = "T"
    base[14] = list("".join(base[14]).replace("P", "g").replace("q", "g").replace("p", "g"))
    rows = ["".join(r) for r in base]
    frames = [("standing", rows)]
    for k in range(1, 9):
        frames.append((f"tumble {k}", rotate_rows(rows, k * 45, 16, 16, 8, 8, 8, 9)))
    anims = [(268, [(0, 60)], True, "PartyHat"), (267, [(k, 3) for k in range(1, 9)], True, "PartyHatTumble")]
    return frames, anims


def placeholder_figure():
    """A stand-in figure for a script that needs someone to talk to: a grey,
    faceless mannequin with a question mark on its chest."""
    colours = [(".", "#ff00ff"), ("o", "#282c38"), ("S", "#5c6478"), ("s", "#8c94a8"), ("k", "#c4cad8"),
               ("x", "#f0d048")]
    write_palette("placeholder_npc", PLACEHOLDER_PALETTE, "palPlaceholderNpc",
                  "The placeholder figure: four greys and the yellow of its question mark.", colours)
    ch = {"name": "Mannequin", "head": "round", "eyes": "none", "mouthkind": "none"}
    b = tall(63)
    fig = person(ch, b, still(arms=(8, 8)), top="skind", bottom="skind", shoe="skin", sleeves="skind")
    g = [list(r) for r in fig.render()]
    for x, y in ((15, 36), (16, 35), (17, 35), (18, 36), (18, 37), (17, 38), (16, 39), (16, 41)):
        g[y][x] = "x"
    return [("figure", ["".join(r) for r in g])], [(274, [(0, 60)])]


def access_reader():
    """The keycard reader on the industrial wall: a steel box with a slot, four
    lamps for the four cards and a big lamp that blinks."""
    fig = Figure(32, 32, {"steel": ("K", "d", "m", "l"), "dark": ("K", "K", "d", "m")})
    fig.box("steel", 6, 3, 25, 28, 2)
    fig.box("dark", 9, 6, 22, 14, 1)
    fig.box("dark", 10, 20, 21, 23)
    base = [list(r) for r in fig.render()]
    for x in range(11, 21):
        base[21][x] = "K"
    for i, c in enumerate("RBYG"):
        base[25][10 + i * 3] = c
    frames = []
    for lit in (False, True):
        g = [r[:] for r in base]
        for y in range(8, 13):
            for x in range(11, 21):
                if (x - 15.5) ** 2 / 20 + (y - 10) ** 2 / 5 <= 1:
                    g[y][x] = ("G" if (x + y) % 3 else "h") if lit else "g"
        frames.append(("lamp on" if lit else "lamp off", ["".join(r) for r in g]))
    return frames


PLANCK_MAP = {"h": "W", "x": "c", "B": "e"}    # his palette keeps the first 13 portrait colours


def planck_standing(pose):
    """Planck upright in a 32 x 64 frame (feet on row 51), facing left: long
    coat, hands behind his back."""
    ch = character("Planck")
    b = tall(51, head_s=0.95, leg=11, body=14)
    b.half = (5.5, 7)

    def coat(fig, b, pose, hands):
        sh, hip = pose["shoulder"], pose["hip"]
        sway = pose.get("sway", 0)
        fig.poly("acc", [(b.cx - 6, sh + 2), (b.cx + 6, sh + 2), (b.cx + 8 + sway, hip + 6), (b.cx - 8 + sway, hip + 6)])
        fig.line(b.cx, math.floor(sh) + 3, b.cx, math.floor(hip) + 5, "A")
    return person(ch, b, pose, after=None, before=None, top="acc", bottom="deep", sleeves="acc") if False else \
        person(ch, b, pose, after=coat, top="acc", bottom="deep", sleeves="acc")


def planck():
    """Planck standing (graphic 359): a formal stillness, breathing, his coat
    stirring; eight pictures of three frames each."""
    colours = portrait_colours("planck")[:13]
    write_palette("planck", PLANCK_PALETTE, "palPlanck", "Planck: his portrait's colours (13).", colours)
    frames = []
    for k in range(8):
        pose = still(arms=(-25, -25), bob=1 if k in (2, 3, 4, 5) else 0, sway=(0, 0, 1, 1, 1, 0, 0, 0)[k],
                     face={"blink": True} if k == 6 else {}, look=-1)
        frames.append((f"still {k}", recolour(planck_standing(pose).render(), PLANCK_MAP)))
    return frames, [(601, [(k, 3) for k in range(8)], True, "Planck")]


def planck_injured():
    """The injured Planck (graphic 360, 64 x 32), lying: 0 flat and dazed,
    1-2 lifting himself, 3-4 falling with flailing limbs, 5-12 rolling over
    and over."""
    def lying(pose):
        rows = recolour(planck_standing(pose).render(), PLANCK_MAP)
        # Head to the left: turned a quarter anticlockwise, his feet row on the floor line.
        return rotate_rows(rows, -90, 64, 32, 32, 17, 16, 33)

    frames = [("flat", lying(still(arms=(10, 10), face={"blink": True})))]
    for k, (arms, face) in enumerate((((40, 10), {"sad": True}), ((70, 10), {"open": True}))):
        rows = rotate_rows(recolour(planck_standing(still(arms=arms, face=face)).render(), PLANCK_MAP),
                           -90 + 20 * (k + 1), 64, 32, 32, 17, 16, 33)
        frames.append((f"rising {k + 1}", rows))
    for k in range(2):
        pose = still(arms=(150, 60) if k == 0 else (60, 150), face={"shocked": True}, stride=2 - k, look=0)
        frames.append((f"falling {k + 1}", rotate_rows(recolour(planck_standing(pose).render(), PLANCK_MAP),
                                                       -90 + 15 * (1 - 2 * k), 64, 32, 32, 16, 16, 33)))
    # Curled up: his coat round him, knees and head tucked in.
    tuck = Figure(30, 30)
    tuck.ellipse("acc", 15, 16, 11, 10)
    tuck.ellipse("deep", 20, 21, 5, 4)
    tuck.box("ink", 22, 22, 25, 25, 1)
    head(tuck, character("Planck"), 11, 11, 0.7, face={"blink": True}, look=-1)
    ball = recolour(tuck.render(), PLANCK_MAP)
    for k in range(8):
        frames.append((f"roll {k}", rotate_rows(ball, -k * 45, 64, 32, 32, 16, 15, 15)))
    anims = [(602, [(0, 60)], True, "PlanckLying"), (607, [(5 + k, 6) for k in range(8)], True, "PlanckRolling"),
             (603, [(1, 8), (2, 8)], False, "PlanckRising"), (604, [(2, 8), (1, 8), (0, 8)], False, "PlanckLyingBack"),
             (605, [(3, 6), (4, 6)], True, "PlanckFalling"), (606, [(0, 30)], False, "PlanckLanded")]
    return frames, anims


def publish_variants():
    pal, key, frames, anims = totummy_citizens()
    publish(key, 723, "64x64", "totummy_citizens", frames, anims, "The temple citizens")
    pal, first, second = stalknstem()
    publish("stalknstem", 725, "64x64", "stalknstem", first, [], "Stalk'n'Stem")
    publish("stalknstem_rich", 726, "64x64", "stalknstem", second, [], "Stalk'n'Stem, business booming")
    frames, anims = party_hat()
    publish("party_hat", 449, "16x16", "party_hat", frames, anims, "The party hat")
    frames, anims = placeholder_figure()
    publish("placeholder", 454, "32x64", "placeholder_npc", frames, anims, "The placeholder figure")
    frames = access_reader()
    publish("access_reader", 867, "32x32", "access_gate", frames, [], "The keycard reader")
    frames, anims = planck()
    publish("planck", 359, "32x64", "planck", frames, anims, "Planck")
    frames, anims = planck_injured()
    publish("planck_injured", 360, "64x32", "planck", frames, anims, "The injured Planck")


CHARACTERS = {
    "apo": (474, "32x32", apo, "ApoImpl"),
    "rivev": (392, "32x32", rivev, "RivevImpl"),
    "jeeko": (357, "32x32", jeeko, "JeekoImpl"),
    "plestro": (367, "32x32", plestro, "PlestroImpl"),
    "chip": (426, "32x32", chip, "ChipImpl"),
    "tuvek": (432, "32x32", tuvek, "TuvekImpl"),
    "girl": (487, "32x32", girl, "GirlImpl"),
    "gramma": (476, "32x32", gramma, "GrammaImpl"),
    "caspen": (456, "32x32", caspen, "CaspenImpl"),
    "kitpan": (481, "32x32", kitpan, "KitpanImpl"),
    "mamacuda_outside": (733, "32x32", mamacuda_outside, "MamacudaOutsideImpl"),
    "corvel": (472, "32x32", corvel, "CorvelImpl"),
    "perchi": (483, "32x32", perchi, "PerchiImpl"),
    "sbooch": (428, "32x32", sbooch, "SboochImpl"),
    "tutu": (379, "32x32", tutu, "TutuImpl"),
    "whippy": (382, "32x32", whippy, "WhippyImpl"),
    "xex": (390, "32x32", xex, "XexImpl"),
    "tamsk": (459, "32x32", tamsk, "TamskImpl"),
    "info_point": (307, "32x32", info_point, "InfoPointImpl"),
    "mordecai": (404, "32x64", mordecai, "MordecaiImpl"),
    "brannoc": (408, "32x64", brannoc, "BrannocImpl"),
    "tommy": (415, "32x64", tommy, "TommyImpl"),
    "rachael": (419, "32x64", rachael, "RachaelImpl"),
    "surban": (422, "32x64", surban, "SurbanImpl"),
    "rezid": (424, "32x64", rezid, "RezidImpl"),
    "gee": (430, "32x64", gee, "GeeImpl"),
    "karl": (468, "32x64", karl, "KarlImpl"),
    "squirm": (489, "32x64", squirm, "SquirmImpl"),
    "wolfin": (736, "32x64", wolfin, "WolfinImpl"),
    "banban": (446, "64x64", banban, "BanbanImpl"),
    "bollybrain": (493, "64x64", bollybrain, "BollybrainImpl"),
    "velsa": (461, "64x64", velsa, "VelsaImpl"),
    "pellow": (406, "64x64", pellow, "PellowImpl"),
    "juicy": (463, "64x64", juicy, "JuicyImpl"),
    "petrias": (444, "64x64", petrias, "PetriasImpl"),
    "plug": (485, "64x64", plug, "PlugImpl"),
    "lumsey": (375, "64x64", lumsey, "LumseyImpl"),
    "witch": (417, "64x64", witch, "WitchImpl"),
    "landlord": (491, "64x32", landlord, "LandlordImpl"),
    "whippy_sign": (383, "32x32", whippy_sign, "WhippysignImpl"),
    "davo_sign": (815, "32x32", davo_sign, "DavoSignImpl"),
}


# ---------------------------------------------------------------- output

def camel(key):
    return "".join(w.capitalize() for w in key.split("_"))


def set_manifest(lines, kind, ident, fields, use=None):
    """The manifest line of `kind ident` drawn: `fields` replace everything
    before its use note (a line is added after the one of the next lower id
    of its kind when there is none; `use` then is its note)."""
    head = f"{kind} {ident} "
    for i, line in enumerate(lines):
        if line.startswith(head):
            lines[i] = f"{kind} {ident} art {fields} -- {line.partition(' -- ')[2]}".replace(" art  -- ", " art -- ")
            return
    if use is None:
        sys.exit(f"manifest has no line for {kind} {ident}")
    before = [i for i, line in enumerate(lines) if line.startswith(f"{kind} ") and line.split()[1].isdigit()
              and int(line.split()[1]) < ident]
    at = max(before, key=lambda i: int(lines[i].split()[1])) + 1 if before else len(lines)
    lines.insert(at, f"{kind} {ident} art {fields} -- {use}")


def palette_id(name):
    for line in (PALETTES / f"{name}.pal").read_text().splitlines():
        if line.startswith("palette "):
            return int(line.split()[1])
    sys.exit(f"palette {name} has no id")


def set_anims(lines, entries):
    """anims.txt lines of our animations, in place where they stand, else
    at the end of our block."""
    marker, end = "# ---- characters", "# ---- characters end"
    if marker not in lines:
        lines += ["", marker, end]
    for aid, loop, seq in entries:
        text = f"anim {aid} {'loop' if loop else 'once'} " + " ".join(f"{f}:{max(d - 1, 0)}" for f, d in seq)
        for i, line in enumerate(lines):
            if line.startswith(f"anim {aid} "):
                lines[i] = text
                break
        else:
            lines.insert(lines.index(end), text)


def publish(key, gid, size, palette, frames, anims, name):
    """Writes the sheet and marks its graphic and animations drawn."""
    write_graphic(f"npc_{key}", gid, size, palette, [(label, fig.render() if isinstance(fig, Figure) else fig)
                                                     for label, fig in frames],
                  f"{name}, drawn by tools/gfx/author_npcs.py.")
    manifest = MANIFEST.read_text().split("\n")
    ident = camel(key)
    set_manifest(manifest, "gfx", gid, f"name=gfxNpc{ident} source=sprites/npc_{key}.gfx size={size} "
                                       f"frames={len(frames)} palette={palette_id(palette)}")
    for i, (aid, seq, *rest) in enumerate(anims):
        label = rest[1] if len(rest) > 1 else ident + (str(i) if len(anims) > 1 else "")
        fields = f"name=animNpc{label}" if label is not None else ""
        set_manifest(manifest, "anim", aid, fields, use=f"{name}: animation {label or aid}")
    MANIFEST.write_text("\n".join(manifest))
    lines = ANIMS.read_text().rstrip("\n").split("\n")
    set_anims(lines, [(aid, rest[0] if rest else True, seq) for aid, seq, *rest in anims])
    ANIMS.write_text("\n".join(lines) + "\n")


def main():
    for key, (gid, size, make, kind) in CHARACTERS.items():
        ch, frames, anims = make()
        publish(key, gid, size, f"portrait_{ch['name'].lower()}", frames, anims, ch["name"])
    publish_variants()


if __name__ == "__main__":
    run(main)
