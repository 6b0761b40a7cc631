#!/usr/bin/env python3
"""Draws the characters the story moves and changes into text pixel grids
under content/gfx/sprites, and their animations into content/gfx/anims.txt:
the traveller Alby and his ship, the ghost mother Aelia and her babies, the
two cherub holograms, the inmates Klik and Spatchi, Fennor, Tootie, Harpon,
Bughero, Chopo and Precise; Bones, Crox and his stab, Nuyu, Wilbo, Teeko,
the cacti of Caspen's stacking quest and Clunkee the mechanic.

Every character wears its dialogue portrait's colours and face, as the
roster does (tools/gfx/author_npcs.py, tools/gfx/npc_figures.py); Klik is
the exception: his sheet shares the ship's palette, so he is drawn in the
ship's blues and greys. The animations' timings are the kinds' own (frames
shown = duration + 1), so they are written here as durations.

Run by hand (/usr/bin/python3 tools/gfx/author_story_npcs.py [--preview DIR]);
it rewrites only its own files (npc_*.gfx of these characters, the cacti's
palette) and their lines of manifest.txt and anims.txt."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import author_npcs as an  # noqa: E402
from artkit import PALETTES, run, write_palette  # noqa: E402
from npc_figures import Figure, character, head  # noqa: E402

person, small, tall, big, still = an.person, an.small, an.tall, an.big, an.still


def timed(seq):
    """(frame, duration) steps as publish wants them (frames shown)."""
    return [(f, d + 1) for f, d in seq]


def each(frames, duration):
    return timed([(f, duration) for f in frames])


def rows_of(fig):
    return fig.render() if isinstance(fig, Figure) else fig


def shifted(rows, dy, dx=0):
    """Rows moved down by dy (up when negative) and right by dx, clear where
    nothing comes in."""
    h, w = len(rows), len(rows[0])
    out = []
    for y in range(h):
        sy = y - dy
        if 0 <= sy < h:
            r = rows[sy]
            out.append("".join(r[x - dx] if 0 <= x - dx < w else "." for x in range(w)))
        else:
            out.append("." * w)
    return out


def cut_below(rows, line):
    """Everything from row `line` down cleared (a figure in the ground)."""
    return [r if y < line else "." * len(r) for y, r in enumerate(rows)]


def mound(rows, top, cx, half, dark="B", mid="e", lit="O"):
    """A heap of earth from row `top` to the bottom, `half` wide each side."""
    out = [list(r) for r in rows]
    h = len(rows)
    for y in range(max(top, 0), h):
        t = (y - top + 1) / max(h - top, 1)
        reach = half * math.sqrt(min(t * 1.6, 1.0))
        for x in range(len(rows[0])):
            d = abs(x + 0.5 - cx)
            if d <= reach:
                edge = d > reach - 1 or y == top
                out[y][x] = dark if edge else (lit if (x + y) % 5 == 0 else mid)
    return ["".join(r) for r in out]


def sparkle(rows, points, c="h"):
    out = [list(r) for r in rows]
    for x, y in points:
        for dx, dy in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)):
            if 0 <= y + dy < len(out) and 0 <= x + dx < len(out[0]) and (dx == 0 or dy == 0):
                out[y + dy][x + dx] = c if (dx, dy) == (0, 0) else "W"
    return ["".join(r) for r in out]


def publish(key, gid, size, ch_name, frames, anims, name, palette=None):
    an.publish(key, gid, size, palette or f"portrait_{ch_name.lower()}", frames, anims, name)


# ---------------------------------------------------------------- Alby and his ship

def alby():
    """Alby the traveller (graphic 465): a backpack and a map. 0-7 idle (he
    reads his map, looks up, breathes), 8 turning, 9 shocked, 10-17 the idle
    after his last visit (back home: he waves, pack set down)."""
    ch = character("Alby")
    b = small(30)

    def pack(fig, b, pose, hands):
        if pose.get("pack", True):
            sh = math.floor(pose["shoulder"])
            fig.box("extra", b.cx + 3, sh, b.cx + 8, sh + 7, 1)
            fig.line(b.cx + 4, sh + 3, b.cx + 7, sh + 3, "o")

    def held(fig, b, pose, hands):
        if pose.get("map"):
            x, y = hands["left"]
            fig.box("white", math.floor(x) - 5, math.floor(y) - 4, math.floor(x) + 1, math.floor(y) + 1)
            fig.put(math.floor(x) - 3, math.floor(y) - 2, "x"), fig.put(math.floor(x) - 2, math.floor(y) - 1, "A")
        if pose.get("sack"):
            fig.box("extra", 2, 24, 8, 29, 2)
            fig.line(4, 24, 6, 23, "o")

    poses = []
    for k in range(8):
        look = -1 if k < 4 else 0
        poses.append((f"map {k}", still(arms=(55, 10), map=True, bob=1 if k in (2, 3, 6) else 0, look=look,
                                        face={"blink": True} if k == 5 else ({"open": True} if k == 7 else {}))))
    poses.append(("turn", still(arms=(15, 15), look=0)))
    poses.append(("shocked", still(arms=(150, 150), face={"shocked": True}, look=0, lift=1)))
    for k in range(8):
        wave = (120, 150, 120, 150, 20, 20, 20, 20)[k]
        poses.append((f"home {k}", still(arms=(wave, 15), pack=False, sack=True, bob=1 if k in (4, 5) else 0,
                                         face={"happy": True} if k < 4 else ({"blink": True} if k == 6 else {}))))
    frames = [(label, person(ch, b, pose, before=pack, after=held)) for label, pose in poses]
    anims = [(288, each(range(8), 5), True, "AlbyIdle"), (289, timed([(8, 3)]), True, "AlbyTurn"),
             (290, timed([(9, 6)]), True, "AlbyShocked"), (291, each(range(10, 18), 5), True, "AlbyHome")]
    publish("alby", 465, "32x32", "Alby", frames, anims, "Alby")


def alby_ship():
    """Alby's ship (graphic 466): a small round travel pod on three legs, in
    Alby's colours: a pale hull with his yellow stripe, a window and a
    stowed ladder."""
    f = Figure(64, 64)
    for x0, x1 in ((14, 8), (50, 56)):
        f.limb("ink", x0 + (4 if x0 < 32 else -4), 44, x1, 58, 2.4)
    f.box("ink", 5, 57, 12, 59, 1), f.box("ink", 52, 57, 59, 59, 1)
    f.limb("ink", 32, 46, 32, 58, 2.4), f.box("ink", 28, 57, 36, 59, 1)
    f.ellipse("white", 32, 32, 26, 16)
    f.ellipse("acc", 32, 35, 26, 5)
    f.ellipse("white", 32, 22, 14, 10)
    f.ellipse("skind", 32, 46, 12, 3)
    f.ellipse("ink", 36, 20, 7, 5)
    f.box("extra", 8, 30, 13, 33, 1)
    rows = f.render()
    rows = sparkle(rows, [(33, 18)], "h")
    out = [list(r) for r in rows]
    for x in range(31, 41):
        if out[21][x] == "e":
            out[21][x] = "T"
    for x, y in ((20, 35), (26, 36), (38, 36), (44, 35)):
        out[y][x] = "h"
    publish("alby_ship", 466, "64x64", "Alby", [("parked", ["".join(r) for r in out])], [], "Alby's ship")


# ---------------------------------------------------------------- the ghosts

def ghost(w, h, cx, top, rx, body_h, k, count, ch, head_s, head_cy, hood=True, face=None):
    """A floating ghost: a round body tapering into a wavy tail that ripples
    with k, the portrait's head on top."""
    f = Figure(w, h)
    phase = 2 * math.pi * k / count
    bottom = top + body_h

    def body(x, y):
        px, py = x + 0.5, y + 0.5
        if py < top or py > bottom:
            return False
        t = (py - top) / body_h
        reach = rx * (0.75 + 0.5 * t - 0.6 * t * t)
        sway = math.sin(phase + t * 3.0) * 2.0 * t
        hem = bottom - 2.5 + 2.5 * math.sin((px - cx) * 0.8 + phase)
        return abs(px - cx - sway) <= reach and py <= hem
    f.shape("white", body)
    if hood:
        f.ellipse("acc", cx, head_cy - head_s * 2, 9 * head_s, 8 * head_s)
    head(f, ch, cx, head_cy, head_s, face=face or {}, look=-1)
    return f


def aelia():
    """Aelia the ghost mother (graphic 410, 64 x 64): she floats and her
    tail ripples, sixteen pictures of one slow bob; she looks about for her
    babies."""
    ch = character("Aelia")
    frames = []
    for k in range(16):
        bob = round(2 * math.sin(2 * math.pi * k / 16))
        face = {"blink": True} if k == 9 else ({"sad": True} if k in (4, 5, 6) else {})
        g = ghost(64, 64, 32, 18 + bob, 15, 40, k, 16, ch, 1.0, 17 + bob, face=face)
        for side in (-1, 1):
            ax = 32 + side * 13
            g.limb("white", ax, 32 + bob, ax + side * 4, 40 + bob + (1 if k % 8 < 4 else 0), 4)
        frames.append((f"float {k}", g))
    publish("aelia", 410, "64x64", "Aelia", frames, [(204, each(range(16), 3), True, "Aelia")], "Aelia")


def aelia_baby():
    """A ghost baby (graphic 411, 32 x 32, in their mother's colours): a
    little round ghost with a hood, bobbing and wagging its tail."""
    ch = character("Aelia")
    frames = []
    for k in range(16):
        bob = round(1.5 * math.sin(2 * math.pi * k / 16))
        g = ghost(32, 32, 16, 9 + bob, 8, 19, k, 16, ch, 0.6, 10 + bob,
                  face={"happy": True} if k % 8 < 3 else ({"blink": True} if k == 12 else {}))
        frames.append((f"float {k}", g))
    publish("aelia_baby", 411, "32x32", "Aelia", frames, [(205, each(range(16), 3), True, "AeliaBaby")],
            "A ghost baby")


# ---------------------------------------------------------------- cherubs

def cherub(name, key, gid, anim, robe):
    """A cherub hologram at the gate: it hovers on its wings, six pictures
    of a slow rise and fall, its robe shimmering."""
    ch = character(name)
    b = small(28)
    frames = []
    for k in range(6):
        lift = (0, 1, 2, 2, 1, 0)[k]

        def glow(fig, b, pose, hands, k=k):
            hip = math.floor(pose["hip"])
            fig.poly(robe, [(b.cx - 4, hip - 6), (b.cx + 4, hip - 6), (b.cx + 6, hip + 3), (b.cx - 6, hip + 3)])
        pose = still(arms=(70, 70) if k < 3 else (60, 60), lift=lift, legs=False,
                     face={"blink": True} if k == 4 else {}, look=-1)
        rows = person(ch, b, pose, after=glow, top=robe).render()
        rows = [r if (y + k) % 7 else r.replace("W", "T") for y, r in enumerate(rows)]
        frames.append((f"hover {k}", rows))
    publish(key, gid, "32x32", name, frames, [(anim, each(range(6), 6), True, key.replace("_", " ").title()
                                               .replace(" ", ""))], f"The cherub {name}")


# ---------------------------------------------------------------- inmates

KLIK_IN_SHIP = {"o": "c", "S": "C", "s": "b", "k": "B", "O": "K", "A": "d", "a": "m", "c": "l",
                "W": "W", "e": "K", "m": "r", "T": "L", "h": "w", "x": "R", "B": "K"}


def klik():
    """Klik (graphic 259) in the ship's palette: a wiry inmate in a grey
    jumpsuit who drums his fingers and glances about."""
    ch = character("Klik")
    b = small(30)
    frames = []
    for k in range(8):
        pose = still(arms=(30 + (10 if k % 2 else 0), 25), bob=1 if k in (2, 3) else 0,
                     look=(-1, -1, 0, 1, 1, 0, -1, -1)[k], face={"blink": True} if k == 6 else {})
        frames.append((f"fidget {k}", an.recolour(person(ch, b, pose).render(), KLIK_IN_SHIP)))
    publish("klik", 259, "32x32", "Klik", frames, [(600, each(range(8), 3), True, "Klik")], "Klik", palette="ship")


def spatchi():
    """Spatchi (graphic 371, 32 x 64): tall in his top hat, he rocks on his
    heels with his hands behind his back."""
    ch = character("Spatchi")
    b = tall(61)
    frames = []
    for k in range(8):
        pose = still(arms=(-20, -20), bob=(0, 0, 1, 1, 1, 0, 0, 0)[k], lift=(0, 0, 0, 1, 1, 0, 0, 0)[k],
                     face={"blink": True} if k == 5 else ({"happy": True} if k in (2, 3) else {}))
        frames.append((f"rock {k}", person(ch, b, pose)))
    publish("spatchi", 371, "32x64", "Spatchi", frames, [(609, each(range(8), 3), True, "Spatchi")], "Spatchi")


# ---------------------------------------------------------------- turn, pose and teleport

def fennor():
    """Fennor (graphic 452, 64 x 64): a fox of few words; 0-8 idle (his tail
    swishes, he blinks), 9 a spare look aside, 10 the turning pose (facing
    out, arms out)."""
    ch = character("Fennor")
    b = big(62)

    def tail(fig, b, pose, hands):
        s = pose.get("swish", 0)
        fig.limb("skin", b.cx + 6, pose["hip"] - 2, b.cx + 14 + s, pose["hip"] - 8 - abs(s), 5)
        fig.ellipse("white", b.cx + 15 + s, pose["hip"] - 10 - abs(s), 3, 3)
    frames = []
    for k in range(9):
        swish = round(3 * math.sin(2 * math.pi * k / 9))
        frames.append((f"idle {k}", person(ch, b, still(arms=(15, 15), swish=swish, bob=1 if k in (3, 4) else 0,
                                                         face={"blink": True} if k == 7 else {}), before=tail)))
    frames.append(("aside", person(ch, b, still(arms=(15, 15), look=1), before=tail)))
    frames.append(("turning", person(ch, b, still(arms=(80, 80), look=0, face={"open": True}), before=tail)))
    publish("fennor", 452, "64x64", "Fennor", frames,
            [(271, each(range(9), 4), True, "FennorIdle"), (272, timed([(10, 4)]), True, "FennorTurn")], "Fennor")


def tootie():
    """Tootie (graphic 450): 0-7 her appearance (a puff of sparkles, she pops
    up and waves), 4-7 also her idle (a wave and a bounce)."""
    ch = character("Tootie")
    b = small(30)
    frames = []
    for k in range(8):
        if k < 4:
            rise = (14, 9, 4, 0)[k]
            rows = person(ch, b, still(arms=(150, 150), face={"open": True}, look=0)).render()
            rows = cut_below(shifted(rows, rise), 31 - max(0, 6 - 2 * k))
            rows = sparkle(rows, [(6 + 3 * k, 10 + k), (25 - 2 * k, 6 + 2 * k), (16, 26 - k)][:k + 1])
        else:
            j = k - 4
            rows = person(ch, b, still(arms=((130, 20), (150, 20), (130, 20), (20, 20))[j], lift=1 if j == 3 else 0,
                                       face={"happy": True} if j < 3 else {"blink": True})).render()
        frames.append((f"appear {k}" if k < 4 else f"idle {k - 4}", rows))
    publish("tootie", 450, "32x32", "Tootie", frames,
            [(265, timed([(4, 4), (5, 4), (6, 4), (7, 12)]), True, "TootieIdle"),
             (266, timed([(k, 4) for k in range(7)] + [(7, 12)]), False, "TootieAppear")], "Tootie")


def harpon():
    """Harpon (graphics 478 and 479): 0-7 short, a burly inmate flexing; 8-15
    the lower 32 rows of his tall self, 479 the top 16 rows above them (he
    stands on tiptoe, chest out)."""
    ch = character("Harpon")
    b = small(30)
    frames = []
    flex = [(25, 25), (35, 35), (60, 60), (90, 90), (90, 90), (60, 60), (35, 35), (25, 25)]
    for k in range(8):
        frames.append((f"short {k}", person(ch, b, still(arms=flex[k], bob=1 if k in (3, 4) else 0,
                                                         face={"blink": True} if k == 6 else {}))))
    tall_b = tall(47, h=48, leg=12, body=14, head_s=1.0)
    tops = []
    for k in range(8):
        rows = person(ch, tall_b, still(arms=flex[k], bob=1 if k in (3, 4) else 0,
                                        face={"blink": True} if k == 6 else {})).render()
        tops.append((f"tall top {k}", rows[:16]))
        frames.append((f"tall {k}", rows[16:]))
    publish("harpon", 478, "32x32", "Harpon", frames, [(304, each(range(8), 6), True, "Harpon")], "Harpon")
    publish("harpon_top", 479, "32x16", "Harpon", tops, [], "Harpon standing tall, his top")


def bughero():
    """Bughero (graphic 470): 0-5 his hero's stance, cape stirring; 6-11 the
    pose, fists up, a glint running over him each frame."""
    ch = character("BugHero")
    b = small(30)

    def cape(fig, b, pose, hands):
        s = pose.get("flap", 0)
        sh = pose["shoulder"]
        fig.poly("acc", [(b.cx - 3, sh), (b.cx + 3, sh), (b.cx + 8 + s, sh + 12), (b.cx - 8 + s, sh + 12)])
    frames = []
    for k in range(6):
        frames.append((f"stand {k}", person(ch, b, still(arms=(40, 40), flap=(0, 1, 2, 1, 0, -1)[k],
                                                         face={"blink": True} if k == 4 else {}), before=cape)))
    for k in range(6):
        rows = person(ch, b, still(arms=(160, 40), flap=2, lift=1, look=0, face={"happy": True}), before=cape).render()
        rows = sparkle(rows, [(4 + 4 * k, 4 + 3 * (k % 3))])
        frames.append((f"pose {k}", rows))
    publish("bughero", 470, "32x32", "BugHero", frames,
            [(295, each(range(6), 4), True, "BugheroNormal"), (296, each(range(6, 12), 1), True, "BugheroPose")],
            "Bughero")


# ---------------------------------------------------------------- appear and hide

def chopo():
    """Chopo the bridge warner (graphic 413, 32 x 64, feet on row 61): 0-7
    standing, waving his flag; 8-15 rising out of his mound of earth."""
    ch = character("Chopo")
    b = tall(61)

    def flag(fig, b, pose, hands):
        x, y = hands["left"]
        an.stick(fig, x, y, x, y - 12, "ink")
        fig.poly("extra", [(x, y - 12), (x - 7, y - 10), (x, y - 7)])
    frames = []
    for k in range(8):
        up = (120, 140, 160, 140, 120, 100, 90, 100)[k]
        frames.append((f"warn {k}", person(ch, b, still(arms=(up, 10), face={"open": True} if k in (2, 3) else {}),
                                           after=flag)))
    base = person(ch, b, still(arms=(10, 10), face={"blink": True})).render()
    for k in range(8):
        rise = round(34 * (1 - (k + 1) / 8))
        rows = cut_below(shifted(base, rise), 60)
        rows = mound(rows, 56 - (k % 2), 16, 11)
        frames.append((f"rise {k}", rows))
    publish("chopo", 413, "32x64", "Chopo", frames,
            [(206, each(range(8), 4), True, "ChopoStand"), (207, each(range(8, 16), 3), False, "ChopoRise"),
             (208, each(range(15, 7, -1), 3), False, "ChopoSink")], "Chopo")


def precise():
    """Precise the digger (graphic 369, 32 x 64, feet on row 62): 0-6 leaning
    on his spade; 7-14 digging up out of the ground; 15 the first step of
    going back down."""
    ch = character("Precise")
    b = tall(62)

    def spade(fig, b, pose, hands):
        x, y = hands["left"]
        an.stick(fig, x, y - 6, x - 2, y + 10, "skind")
        fig.poly("ink", [(x - 5, y + 9), (x + 1, y + 9), (x, y + 15), (x - 4, y + 15)])
    frames = []
    for k in range(7):
        frames.append((f"lean {k}", person(ch, b, still(arms=(35, 10), bob=1 if k in (2, 3) else 0,
                                                        face={"blink": True} if k == 5 else {}), after=spade)))
    base = person(ch, b, still(arms=(150, 10), face={"open": True}, look=0), after=spade).render()
    for k in range(8):
        rise = round(40 * (1 - (k + 1) / 8))
        rows = cut_below(shifted(base, rise), 61)
        rows = mound(rows, 57, 16, 12)
        frames.append((f"dig up {k}", rows))
    rows = mound(cut_below(shifted(base, 6), 61), 57, 16, 12)
    frames.append(("going down", rows))
    publish("precise", 369, "32x64", "Precise", frames,
            [(187, timed(list(zip(range(7), (6, 3, 6, 6, 6, 6, 6)))), True, "PreciseStand"),
             (188, timed(list(zip(range(7, 15), (6, 6, 6, 3, 3, 6, 3, 6)))), False, "PreciseAppear"),
             (189, timed(list(zip((15, 10, 9, 8, 7), (3, 4, 5, 6, 6)))), False, "PreciseHide")], "Precise")


# ---------------------------------------------------------------- looks that follow the story

def bones():
    """Bones the junk robot (graphics 352 and 353, his portrait's colours):
    352 two pictures of his flat-battery idle, slumped, one eye light
    blinking; 353 64 x 64, charged: 0-1 the jolt as the battery takes; 2-7
    the power-up, a crouch and a jab to the right (also each dash at the
    rock); 8-13 the victory pose, arms up; 14-19 the big punch, wound up and
    thrown; 20-23 looking back over the broken rock; 24-30 the right leg
    coming loose and dropping to the ground; 31 standing on one leg, the
    still he is made in once charged (the leg is gone by then)."""
    ch = character("Bones")

    def robot(w, h, cx, feet, s, pose):
        f = Figure(w, h)
        lift, slump, lit = pose.get("lift", 0), pose.get("slump", 0), pose.get("lit", 0)
        lean, leg = pose.get("lean", 0), pose.get("leg", "on")
        bw, bh = 7 * s, 8 * s
        top = feet - lift - 4 * s - 2 * bh + slump
        ux = cx + lean  # the upper body, leaning into a punch
        for side in (-1, 1):  # legs; the right one may come loose
            hx, hy, fx, fy = cx + side * 3 * s, feet - lift - 4 * s, cx + side * 3.5 * s, feet - 1
            if side == 1 and leg != "on":
                if leg == "gone":
                    continue
                dx, drop, lying = leg  # loose: moved and dropped; lying: tipped over on the ground
                if lying:
                    f.limb("ink", fx + dx, feet - 2, fx + dx + 4 * s, feet - 2, 2.2 * s)
                    continue
                hx, hy, fx, fy = hx + dx, hy + drop, fx + dx, min(feet - 1, fy + drop)
            f.limb("ink", hx, hy, fx, fy, 2.2 * s)
        f.box("acc", ux - bw, top + bh, ux + bw, feet - lift - 3 * s, 2)
        f.box("skin", ux - bw * 0.6, top + bh + 2 * s, ux + bw * 0.6, top + bh + 5 * s, 1)
        head(f, ch, ux, top + bh * 0.5, s * 0.9, face=pose.get("face", {}), look=pose.get("look", -1))
        for side in (-1, 1):  # arms in front: the angle from hanging down, the length, a fist
            ang = pose.get("armR" if side == 1 else "armL", pose.get("arms", 10))
            reach = pose.get("reach", 6) if side == 1 else 6
            sx, sy = ux + side * (bw + 1), top + bh + 2 * s
            ex = sx + side * math.sin(math.radians(ang)) * reach * s
            ey = sy + math.cos(math.radians(ang)) * reach * s
            f.limb("skind", sx, sy, ex, ey, 2.4 * s)
            f.box("skind", ex - 1.6 * s, ey - 1.6 * s, ex + 1.6 * s, ey + 1.6 * s, 1)
        rows = f.render()
        if lit:
            rows = sparkle(rows, [(round(ux - 2 * s + k * 2 * s), round(top + bh + 3.5 * s)) for k in range(lit)], "x")
        return rows

    def big(label, **pose):
        return (label, robot(64, 64, 32, 62, 1.9, pose))

    normal = [("slumped", robot(32, 32, 16, 31, 1.0, dict(slump=2, arms=5, face={"blink": True}))),
              ("slumped, blink", robot(32, 32, 16, 31, 1.0, dict(slump=2, arms=5, lit=1)))]
    happy, shocked, opened = {"happy": True}, {"shocked": True}, {"open": True}
    charged = [big("jolt", lift=3, arms=120, face=shocked, look=0, lit=3),
               big("charged", arms=20, lit=3, face=happy),
               # the power-up and jab
               big("crouch", slump=3, arms=40, lit=1, face=opened, look=1),
               big("wind up", slump=2, armL=30, armR=160, lit=2, look=1),
               big("wind up, lean back", armL=30, armR=165, lean=-2, lit=3, look=1),
               big("jab", armL=20, armR=90, reach=8, lean=2, lit=3, face=opened, look=1),
               big("jab held", armL=20, armR=90, reach=8, lean=2, lit=3, face=happy, look=1),
               big("back", arms=25, lit=2, face=happy, look=1),
               # the victory pose
               big("arms up", arms=150, lit=3, face=happy, look=0),
               big("arms up, hop", arms=155, lift=2, lit=3, face=happy, look=0),
               big("flex", arms=115, lit=3, face=opened, look=0),
               big("flex, hop", arms=120, lift=2, lit=3, face=happy, look=0),
               big("arms up again", arms=150, lit=3, face=happy, look=0),
               big("pose done", arms=30, lit=2, face=happy, look=0),
               # the big punch
               big("big wind up", slump=2, armL=40, armR=170, lean=-3, lit=3, look=1),
               big("big wind up, held", slump=2, armL=40, armR=175, lean=-3, lit=1, face={"angry": True}, look=1),
               big("big punch", armL=10, armR=90, reach=10, lean=4, lit=3, face=opened, look=1),
               big("big punch held", armL=10, armR=90, reach=10, lean=4, lit=3, face=opened, look=1),
               big("after the punch", armL=15, armR=60, reach=8, lean=2, lit=2, look=1),
               big("straighten", arms=25, lit=2, face=happy, look=1),
               # looking back
               big("look back", arms=20, lit=1, look=-1),
               big("look back, blink", arms=20, lit=2, look=-1, face={"blink": True}),
               big("nod", arms=25, slump=1, lit=3, look=0, face=happy),
               big("proud", arms=35, lit=3, look=0, face=happy),
               # the leg coming off
               big("wobble", arms=40, lean=1, lit=2, face=opened, look=0),
               big("leg loose", arms=60, lean=-1, lit=1, leg=(1, 1, False), face=shocked, look=1),
               big("leg dropping", arms=70, lean=-1, lit=1, leg=(3, 4, False), face=shocked, look=1),
               big("leg falling", arms=70, lean=-2, lit=1, leg=(5, 7, False), face=shocked, look=1),
               big("leg on the ground", arms=50, lean=-1, lit=2, leg=(2, 0, True), face=shocked, look=1),
               big("leg on the ground, blink", arms=30, lit=2, leg=(2, 0, True), face={"blink": True}, look=1),
               big("shrug", arms=45, lit=3, leg=(2, 0, True), face=happy, look=0),
               big("one leg", arms=20, lean=-1, lit=3, leg="gone", face=happy)]
    assert len(charged) == 32
    publish("bones", 352, "32x32", "Bones", normal, [(569, each(range(2), 16), True, "Bones")], "Bones")
    publish("bones_charged", 353, "64x64", "Bones", charged,
            [(570, timed([(0, 2), (1, 8)]), False, "BonesCharging"),
             (571, timed([(2, 3), (3, 3), (4, 4), (5, 2), (6, 4), (7, 3)]), False, "BonesPowerUp"),
             (572, timed([(20, 6), (21, 6), (22, 5), (23, 5)]), False, "BonesLookBack"),
             (573, timed([(8, 5), (9, 5), (10, 6), (11, 6), (12, 8), (13, 6)]), False, "BonesPose"),
             (574, timed([(14, 8), (15, 14), (16, 2), (17, 8), (18, 6), (19, 6)]), False, "BonesPunch"),
             (575, timed([(24, 6), (25, 6), (26, 2), (27, 2), (28, 20), (29, 6), (30, 8)]), False, "BonesLoseLeg"),
             (576, timed([(31, 2)]), True, "BonesChargedStill")],
            "Bones, charged")


def crox():
    """Crox the junkyard keeper (graphic 355): 0-7 his idle, 8-15 in the
    gloves the player handed over, 16-23 in gloves and jacket (proud, arms
    folded)."""
    ch = character("Crox")
    b = small(30)
    frames = []
    for look in range(3):
        for k in range(8):
            pose = still(arms=((20, 20), (45, 45), (95, 95))[look], bob=1 if k in (2, 3, 4) else 0,
                         face={"blink": True} if k == 6 else ({"happy": True} if look == 2 else {}))
            frames.append((f"{('plain', 'gloves', 'jacket')[look]} {k}",
                           person(ch, b, pose, top="acc" if look < 2 else "extra", sleeves="skin" if look == 0 else "ink")))
    publish("crox", 355, "32x32", "Crox", frames,
            [(596, each(range(8), 3), True, "Crox"), (597, each(range(8, 16), 3), True, "CroxGloves"),
             (598, each(range(16, 24), 3), True, "CroxJacket")], "Crox")


def crox_stab():
    """Crox's stab (graphic 806, 32 x 64): his lance driven up out of the
    ground, four pictures of it shuddering with a glint running up it."""
    frames = []
    for k in range(4):
        f = Figure(32, 64)
        sway = (0, 1, 0, -1)[k]
        f.limb("skind", 16, 63, 16 + sway, 18, 3.2)
        f.poly("white", [(16 + sway, 2), (21 + sway, 18), (16 + sway, 22), (11 + sway, 18)])
        f.box("acc", 10 + sway, 19, 22 + sway, 21, 1)
        rows = mound(f.render(), 56, 16, 10)
        rows = sparkle(rows, [(16 + sway, 16 - 4 * k if k < 3 else 4)], "h")
        frames.append((f"stab {k}", rows))
    publish("crox_stab", 806, "32x64", "Crox", frames, [], "Crox's stab")


def nuyu():
    """Nuyu the fashion mirror (graphic 434, 64 x 64): 0-4 her normal shimmer,
    5-7 low battery (dim, flickering), 8-11 overheating (red-hot, steaming)."""
    ch = character("NuYu")
    frames = []
    for k in range(12):
        f = Figure(64, 64)
        mood = "normal" if k < 5 else ("low" if k < 8 else "hot")
        f.box("ink", 26, 52, 37, 62, 1)
        f.ellipse("ink", 32, 62, 14, 2)
        f.ellipse("acc" if mood != "hot" else "extra", 32, 28, 20, 25)
        f.ellipse("white", 32, 28, 16, 21)
        head(f, ch, 32, 26, 1.1, face={"blink": True} if k in (3, 6) else ({"sad": True} if mood == "low" else
                                                                          ({"shocked": True} if mood == "hot" else {"happy": True})), look=0)
        rows = f.render()
        if mood == "normal":
            rows = sparkle(rows, [(20 + 6 * k, 12 + (k * 7) % 20)], "h")
        elif mood == "low":
            rows = [r.replace("h", "T").replace("W", "T") if (k - 5) % 2 == 0 else r for r in rows]
        else:
            rows = sparkle(rows, [(14 + 10 * (k - 8), 6 + (k % 2) * 3), (48 - 7 * (k - 8), 8)], "x")
        frames.append((f"{mood} {k}", rows))
    publish("nuyu", 434, "64x64", "NuYu", frames,
            [(245, each(range(5), 6), True, "NuyuNormal"), (246, timed([(5, 12), (6, 6), (7, 6)]), True, "NuyuLowBattery"),
             (247, timed([(8 + (i % 4), 2) for i in range(22)]), False, "NuyuOverheat")], "Nuyu")


def wilbo():
    """Wilbo the guard (graphic 402, 32 x 64): on duty, spear upright, eight
    pictures of a watchful stand; off duty (403, 64 x 64): lounging on a
    crate, three pictures: resting, a yawn, a stretch."""
    ch = character("Wilbo")
    b = tall(63)

    def spear(fig, b, pose, hands):
        x, y = hands["left"]
        an.stick(fig, x, y + 6, x, y - 26, "ink")
        fig.poly("white", [(x, y - 32), (x + 2, y - 26), (x - 2, y - 26)])
    guard = []
    for k in range(8):
        guard.append((f"guard {k}", person(ch, b, still(arms=(30, 10), bob=1 if k in (3, 4) else 0,
                                                        look=(-1, -1, 0, 1, 1, 0, -1, -1)[k],
                                                        face={"blink": True} if k == 6 else {}), after=spear)))
    bb = big(62, head_s=1.1, leg=8, body=12, half=(6, 8), arm_len=10)

    def crate(fig, b, pose, hands):
        fig.box("skind", 14, 46, 50, 63, 1)
        fig.line(14, 54, 50, 54, "o")
    off = []
    for k, (arms, face) in enumerate((((20, 20), {"blink": True}), ((150, 20), {"open": True}), ((160, 160), {"happy": True}))):
        off.append((f"off duty {k}", person(ch, bb, still(arms=arms, face=face, legs=False, lift=8), before=crate)))
    publish("wilbo", 402, "32x64", "Wilbo", guard, [(210, each(range(8), 4), True, "Wilbo")], "Wilbo")
    publish("wilbo_off_duty", 403, "64x64", "Wilbo", off,
            [(211, timed([(0, 90), (1, 5), (2, 6)]), True, "WilboOffDuty")], "Wilbo off duty")


def teeko():
    """Teeko (graphic 377): she hums to herself, swaying, and fixes her bow."""
    ch = character("Teeko")
    b = small(30)
    frames = []
    for k in range(8):
        frames.append((f"hum {k}", person(ch, b, still(arms=(140, 20) if k in (5, 6) else (20, 20),
                                                        tilt=(0, 1, 1, 0, -1, -1, 0, 0)[k],
                                                        face={"happy": True} if k < 4 else ({"blink": True} if k == 7 else {})))))
    publish("teeko", 377, "32x32", "Teeko", frames, [(611, each(range(8), 3), True, "Teeko")], "Teeko")


CACTUS_COLOURS = [(".", "#ff00ff"), ("K", "#14281c"), ("d", "#24502c"), ("m", "#3c7a3a"), ("l", "#62a64a"),
                  ("L", "#9cd06a"), ("s", "#f4f0c8"), ("f", "#e85a78"), ("F", "#f8a0b4"), ("e", "#101014"),
                  ("w", "#f8f8f0"), ("p", "#5a3a22"), ("P", "#8a6238"), ("o", "#c08a50"), ("b", "#1a3a24"),
                  ("h", "#e8f8c0")]


def cactus():
    """A small cactus of the stacking quest (graphic 457, 16 x 16, its own
    palette): the left half of a 32 x 16 cactus (the game mirrors it for the
    right): 0 standing, 1 hopping (arms up, eyes wide), 2 falling, 3-5 the
    landing squash, 5 settled, 6 spare (a blink)."""
    def whole(squash=0, arms=0, face="dots", flower=True):
        g = [["."] * 32 for _ in range(16)]
        top = 2 + squash

        def put(x, y, c):
            if 0 <= x < 32 and 0 <= y < 16:
                g[y][x] = c
        for y in range(top, 16):
            half = 7 + (1 if y > 9 else 0) + (squash if y > 11 else 0)
            for x in range(16 - half, 16 + half):
                edge = x in (16 - half, 15 + half) or y == top or y == 15
                put(x, y, "K" if edge else ("L" if x < 16 - half + 3 and y < 8 else ("d" if x > 12 + half else "m")))
        for y in range(top + 3, 15, 3):   # ribs and spines
            for x in (11, 20):
                put(x, y, "l")
            put(9, y, "s"), put(22, y, "s")
        ay = top + 4 - arms
        for x, y in ((6, ay), (5, ay - 1), (5, ay - 2)):  # an arm on each side
            put(x, y, "m"), put(31 - x, y, "m")
        put(4, ay - 2, "K"), put(27, ay - 2, "K")
        if flower:
            for dx, dy, c in ((15, top - 1, "f"), (16, top - 1, "f"), (14, top, "F"), (17, top, "F")):
                put(dx, dy, c)
        ey = top + 4
        if face == "blink":
            put(12, ey, "e"), put(13, ey, "e")
        elif face == "wide":
            put(12, ey - 1, "w"), put(12, ey, "e"), put(13, ey - 1, "w"), put(13, ey, "w")
        else:
            put(12, ey, "e"), put(12, ey - 1, "e")
        put(14, ey + 3, "e"), put(15, ey + 3, "e")
        return ["".join(r[:16]) for r in g]
    frames = [("standing", whole()), ("hopping", whole(arms=2, face="wide")), ("falling", whole(arms=3, face="wide")),
              ("squash", whole(squash=2)), ("squash less", whole(squash=1)), ("settled", whole()),
              ("blink", whole(face="blink"))]
    path = write_palette("cactus", 129, None, "The cacti of Caspen's stacking quest.", CACTUS_COLOURS)
    text = path.read_text()
    if "\nuse " not in text:
        path.write_text(text.replace("palette 129\n", "palette 129\nuse Cactus stacking\n"))
    an.publish("cactus", 457, "16x16", "cactus", frames,
               [(1107, timed([(0, 6)]), True, "CactusStanding"), (1108, timed([(1, 6)]), True, "CactusHopping"),
                (1109, timed([(2, 6)]), True, "CactusFalling"), (1110, each((3, 4, 5), 6), False, "CactusLanding"),
                (1111, timed([(5, 6)]), True, "CactusSettled")], "A cactus of the stacking quest")


def mechanic():
    """Clunkee the mechanic (graphic 394, 32 x 64, his portrait's colours):
    overalls and cap, a wrench he taps against his palm, seven pictures. He
    stands 40 pixels tall on the frame's bottom (his body's height), the
    rows above left for his talk arrow."""
    ch = character("Clunkee")
    b = tall(63, leg=9, body=10, head_s=0.85)

    def wrench(fig, b, pose, hands):
        x, y = hands["left"]
        a = pose.get("tap", 0)
        an.stick(fig, x, y, x - 2, y - 7 + a, "ink")
        fig.ellipse("ink", x - 2, y - 8 + a, 2.2, 1.6)
        fig.put(math.floor(x - 2), math.floor(y - 9 + a), ".")

    def overalls(fig, b, pose, hands):
        sh, hip = pose["shoulder"], pose["hip"]
        fig.box("deep", b.cx - 4, math.floor(sh) + 3, b.cx + 3, math.floor(hip), 1)
        fig.put(b.cx - 3, math.floor(sh) + 4, "x"), fig.put(b.cx + 2, math.floor(sh) + 4, "x")
    frames = []
    for k in range(7):
        tap = (0, 1, 2, 1, 0, 0, 0)[k]
        pose = still(arms=(60 + 5 * tap, 25), tap=tap, bob=1 if k in (2, 3) else 0,
                     face={"blink": True} if k == 5 else ({"happy": True} if k == 6 else {}))
        fig = person(ch, b, pose, after=wrench, before=None, top="acc", bottom="deep")
        overalls(fig, b, dict(pose, shoulder=b.shoulder + pose.get("bob", 0), hip=b.hip), None)
        frames.append((f"tap {k}", fig))
    publish("mechanic", 394, "32x64", "Clunkee", frames, [(427, each(range(7), 3), True, "Mechanic")], "Clunkee")


def main():
    alby()
    alby_ship()
    aelia()
    aelia_baby()
    cherub("CherubGal", "cherub_sweet", 440, 257, "white")
    cherub("CherubGuy", "cherub_sour", 442, 259, "white")
    klik()
    spatchi()
    fennor()
    tootie()
    harpon()
    bughero()
    chopo()
    precise()
    bones()
    crox()
    crox_stab()
    nuyu()
    wilbo()
    teeko()
    cactus()
    mechanic()


if __name__ == "__main__":
    run(main)
