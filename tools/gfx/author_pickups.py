#!/usr/bin/env python3
"""Draws the pickups into text pixel grids under content/gfx/sprites, with
their palettes under content/gfx/palettes, and prints their animation lines
(for anims.txt): one 16 x 16 picture a row of kinds (the equipment capsule
and the six equipment icons, modules, keycards, herbs, fruit, cassette disks,
pooki, spare parts ...), each group with a silhouette of its own: chips are
square with pins, cards flat with a stripe, plants leafy, fruit round, disks
flat and round, critters furry with eyes. (The shards, the shard counter and
the altars: author_shards.py.)

Light comes from the top left; everything the player touches has an outline
in the darkest tone of its own ramp. Hand-drawn pieces are grids in this
file.

Run once by hand (/usr/bin/python3 tools/gfx/author_pickups.py [--preview
DIR]); the grids it writes are the sources from then on and may be
edited by hand. The build does not run it."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from artkit import AnimLines, Grid, Pal, chunk, disc_mask, edge_of, poly_mask, rotate, run, write_graphic  # noqa: E402,F401


CLEAR = ("clear", ".", "#ff00ff")
TECH = Pal(207, "pickups_tech.pal",
           "Pickups made by hand: steel, white and cyan light, a crimson, amber and\n"
           "yellow, green circuit boards, violet, pink and leather brown.",
           [CLEAR, ("K", "K", "#161a2e"), ("d", "d", "#3c4460"), ("m", "m", "#6e7a96"), ("l", "l", "#aebad0"),
            ("W", "W", "#f6f8ff"), ("b", "b", "#2c5cc0"), ("c", "c", "#40c8f0"), ("C", "C", "#b8f0ff"),
            ("r", "r", "#c83a52"), ("o", "o", "#e09830"), ("y", "y", "#f8e068"), ("g", "g", "#48b058"),
            ("p", "p", "#7848c0"), ("P", "P", "#e878c8"), ("n", "n", "#7a4a2a")], name="palPickupsTech")

NATURE = Pal(97, "pickups_nature.pal",
             "Pickups that grow or live: leaf greens, fruit oranges, cream, bark browns,\n"
             "pink and violet petals, stone greys and a deep red.",
             [CLEAR, ("K", "K", "#24140e"), ("G", "G", "#2a5a26"), ("g", "g", "#4a9a38"), ("h", "h", "#9ad45a"),
              ("O", "O", "#b04c1a"), ("o", "o", "#f08a2e"), ("a", "a", "#ffc462"), ("W", "W", "#fff2d6"),
              ("B", "B", "#6c4222"), ("t", "t", "#b4844e"), ("p", "p", "#ec84b4"), ("v", "v", "#7c46a6"),
              ("s", "s", "#888494"), ("S", "S", "#cac6d2"), ("r", "r", "#c22e46")], name="palPickupsNature")
PALS = [TECH, NATURE]


# ---------------------------------------------------------------- sheets

def write(file, gid, pal, frames, comment, size=None):
    write_graphic(file, gid, size or f"{frames[0][1].w}x{frames[0][1].h}", pal, frames, comment)


ANIMS = AnimLines()
anim = ANIMS.add


# ---------------------------------------------------------------- pickups

# The equipment lie in levels as one upgrade capsule; the inventory shows
# each by its own icon.
CAPSULE = [
    "................",
    "......KKKK......",
    "....KKCCCCKK....",
    "...KCWWCCCccK...",
    "..KCWWCCCccccK..",
    "..KCWCCCccccbK..",
    ".KCCCCCccccbbbK.",
    ".KcCCccccccbbbK.",
    ".KccccccccbbbbK.",
    "..KcccccbbbbbK..",
    "..KKbbbbbbbbKK..",
    ".KmlKKKKKKKKmdK.",
    ".KlWlllllllmmdK.",
    "..KmmmmmmmmmdK..",
    "...KKKKKKKKKK...",
    "................",
]

ICON_BLASTER = [
    "................",
    "................",
    "................",
    "...KKKKKKKKKKK..",
    "..KlWWllllllCCK.",
    "..KlmmmmmmmmccK.",
    "..KmmdddddddddK.",
    "...KKmmdKKKKKK..",
    "....KmmdK.......",
    "....KmdKK.......",
    "...KmmdK........",
    "...KmddK........",
    "...KdddK........",
    "...KKKKK........",
    "................",
    "................",
]

ICON_SHIELD = [
    "................",
    "..KKKKKKKKKKKK..",
    "..KbcCCCCCccbK..",
    "..KbCWWCCcccbK..",
    "..KbCWCCccccbK..",
    "..KbCCCcccccbK..",
    "..KbcccccccbbK..",
    "..KbcccccccbbK..",
    "...KbcccccbbK...",
    "...KbbcccbbbK...",
    "....KbbccbbK....",
    ".....KbbbbK.....",
    "......KbbK......",
    ".......KK.......",
    "................",
    "................",
]

ICON_JETPACK = [
    "................",
    "...KKK....KKK...",
    "..KlWmK..KlWmK..",
    "..KlmmKKKKlmmK..",
    "..KlmmdmmdlmmK..",
    "..KlmmdmmdlmmK..",
    "..KlmmKKKKlmmK..",
    "..KlmmK..KlmmK..",
    "..KmmdK..KmmdK..",
    "..KdddK..KdddK..",
    "...KKK....KKK...",
    "...KyK....KyK...",
    "..KyWyK..KyWyK..",
    "...KoK....KoK...",
    "....o......o....",
    "................",
]

ICON_DRILL = [
    "................",
    "................",
    "...KKK..........",
    "..KlWlKK........",
    "..KWlmlmKK......",
    "..KllmlmmmKK....",
    "..KlmlmmdmmdKK..",
    "..KmlmmdmmdmddKK",
    "..KmmmdmddmddKK.",
    "..KmdmddmddKK...",
    "..KdmddddKK.....",
    "..KddddKK.......",
    "...KKKK.........",
    "................",
    "................",
    "................",
]

ICON_SWORD = [
    "............KK..",
    "...........KCWK.",
    "..........KCWCK.",
    ".........KCWCK..",
    "........KCWCK...",
    ".......KCWCK....",
    "......KCWCK.....",
    ".....KcWCK......",
    "..KK.KcCK.......",
    "..KmKKcK........",
    "...KmmK.........",
    "...KldmK........",
    "..KldK.KK.......",
    ".KldK...........",
    ".KdK............",
    "..K.............",
]

ICON_RAPID = [
    "................",
    "................",
    "..KK...KK...KK..",
    ".KCWK.KCWK.KCWK.",
    ".KcCK.KcCK.KcCK.",
    ".KooK.KooK.KooK.",
    ".KyoK.KyoK.KyoK.",
    ".KyoK.KyoK.KyoK.",
    ".KyoK.KyoK.KyoK.",
    ".KooK.KooK.KooK.",
    ".KnnK.KnnK.KnnK.",
    "..KK...KK...KK..",
    "................",
    "...KKKKKKKKKK...",
    "...KllllllllK...",
    "...KKKKKKKKKK...",
]


def chip(symbol, body="g"):
    """A module chip: a square board with gold pins and a sign in a dark
    window in its middle (symbol: 6 rows of 6 legend characters, '.' dark)."""
    pins = "...o.o.o.o.o...."
    frame = "..K" + body + "K" * 8 + body + "K.."
    rows = ["................", pins, "..KKKKKKKKKKKK..", "..K" + body * 10 + "K..", frame]
    for r in symbol:
        assert len(r) == 6, r
        rows.append("..K" + body + "K" + r.replace(".", "d") + "K" + body + "K..")
    rows += [frame, "..K" + body * 10 + "K..", "..KKKKKKKKKKKK..", pins, "................"]
    return rows


SIGN_BLAST = ["y.yy.y", ".yWWy.", "yWWWWy", "yWWWWy", ".yWWy.", "y.yy.y"]
SIGN_SHRINK = ["cc..cc", "c....c", "..CC..", "..CC..", "c....c", "cc..cc"]
SIGN_TELE = [".cccc.", "c.CC.c", "cC..Cc", "cC..Cc", "c.CC.c", ".cccc."]


TELEGPS = [
    "................",
    "..........KK....",
    ".........KrrK...",
    "........KrWrrK..",
    "........KrrrrK..",
    ".........KrrK...",
    "..KKKKKKKKKrK...",
    "..KllllllllKK...",
    "..KlKKKKKKllK...",
    "..KlKccbcKllK...",
    "..KlKcCccKllK...",
    "..KlKKKKKKllK...",
    "..KmmmmmmmmmK...",
    "...o.o.o.o.o....",
    "................",
    "................",
]

# The keycards share one card; its stripe holds the four doors' colours.
KEYCARD = [
    "................",
    "................",
    "................",
    ".KKKKKKKKKKKKKK.",
    ".KWWWWWWWWWWllK.",
    ".KWKKKKWWWWWllK.",
    ".KWKyyKWWWWWllK.",
    ".KWKKKKWWWWWllK.",
    ".KrrrbbbyyygggK.",
    ".KrrrbbbyyygggK.",
    ".KlllllllllllmK.",
    ".KlmmlmmlmmlmmK.",
    ".KKKKKKKKKKKKKK.",
    "................",
    "................",
    "................",
]

ORANGE_KEYCARD = [
    "................",
    "................",
    "................",
    ".KKKKKKKKKKKKKK.",
    ".KyyyyyyyyyyooK.",
    ".KyKKKKyyyyyooK.",
    ".KyKWWKyyyyyooK.",
    ".KyKKKKyyyyyooK.",
    ".KooooooooooonK.",
    ".KooooooooooonK.",
    ".KooooooooooonK.",
    ".KonnonnonnonnK.",
    ".KKKKKKKKKKKKKK.",
    "................",
    "................",
    "................",
]

BATTERY = [
    "................",
    "......KKKK......",
    "....KKKllKKK....",
    "...KoyyyyyyoK...",
    "...KyWyyyyyoK...",
    "...KyyyKKyyoK...",
    "...KyyKyyKyoK...",
    "...KyyyKKyyoK...",
    "...KddddddddK...",
    "...KdKKKKKKdK...",
    "...KdKccccKdK...",
    "...KdKcCCcKdK...",
    "...KdKKKKKKdK...",
    "...KmmmmmmmdK...",
    "....KKKKKKKK....",
    "................",
]

BOMBPART = [
    "................",
    "..........K.....",
    ".........KyK....",
    "........KK.K....",
    ".......KnK......",
    ".....KKKnKKK....",
    "....KmlWllmmK...",
    "...KmWlllllmdK..",
    "...KlllllllmdK..",
    "...KrrrrrrrrrK..",
    "...KrPrrrrrrrK..",
    "...KmllllllmdK..",
    "...KmmmmmmmddK..",
    "....KmmmmmddK...",
    ".....KKKKKKK....",
    "................",
]

BULB = [
    "................",
    "......KKKK......",
    "....KKyyyyKK....",
    "...KyWWyyyyoK...",
    "...KyWyyyyyoK...",
    "..KyyyyyyyyyoK..",
    "..KyyyyKKyyyoK..",
    "...KyyK..KyoK...",
    "...KoyyKKyooK...",
    "....KoyyyooK....",
    ".....KlllmK.....",
    ".....KmmmdK.....",
    ".....KlllmK.....",
    ".....KmmmdK.....",
    "......KddK......",
    ".......KK.......",
]

CLOAK = [
    "................",
    "......KKKK......",
    ".....KlWlmK.....",
    "....KpKllKpK....",
    "...KpppKKpppK...",
    "...KpPppppppK...",
    "..KpPppppppppK..",
    "..KpPpppppppbK..",
    "..KpppppppppbK..",
    ".KppppppppppbbK.",
    ".KpppppppppbbbK.",
    ".KpppppppbbbbbK.",
    ".KbpbbpbbbpbbbK.",
    ".KKbKKbKKKbKKKK.",
    "..KK.KK...KK....",
    "................",
]

CLOAKPRO = [
    "................",
    "......KKKK......",
    ".....KyWyoK.....",
    "....KpKyyKpK....",
    "...KpppKKpppK...",
    "...KpPppyppppK..",
    "..KpPppyWyppK...",
    "..KpPpppyppppK..",
    "..KpppppppppbK..",
    ".KppppppppppbbK.",
    ".KpppppppppbbbK.",
    ".KyyyyyyyyyyyyK.",
    ".KbpbbpbbbpbbbK.",
    ".KKbKKbKKKbKKKK.",
    "..KK.KK...KK....",
    "................",
]

GLOVES = [
    "................",
    "................",
    "....KK.KK.......",
    "...KlKKlKKK.....",
    "...KlKKlKlK.....",
    "..KKlKKlKlKKK...",
    "..KlKlKlKlKlK...",
    "..KlllllllllK...",
    "..KlWllllllmK.KK",
    "..KlllllllmmKKmK",
    "..KlllllllmmmmK.",
    "..KllllllmmmmK..",
    "...KllllmmmmK...",
    "...KKrrrrrrK....",
    "...KrPrrrrrrK...",
    "...KKKKKKKKKK...",
]


# Herbs sway on their stalk: four frames.
HERB = [[
    "................",
    "......KK........",
    ".....KppK.KK....",
    "....KpWppKvpK...",
    "....KppvpKpvK...",
    ".....KvvKKvK....",
    "..KK..KgK.KK....",
    ".KhgK.KgK..KK...",
    ".KghgKKgK.KhgK..",
    "..KgggKgKKghgK..",
    "...KKgKgKggKK...",
    ".....KgggK......",
    "......KgK.......",
    ".....KBtBK......",
    "....KBBtBBK.....",
    ".....KKKKK......",
], [
    "................",
    ".......KK.......",
    "......KppK.KK...",
    ".....KpWppKvpK..",
    ".....KppvpKpvK..",
    "......KvvKKvK...",
    "..KK...KgKKK....",
    ".KhgK..KgK.KK...",
    ".KghgK.KgK.KhgK.",
    "..KgggKKgKKghgK.",
    "...KKgKgKggKK...",
    ".....KgggK......",
    "......KgK.......",
    ".....KBtBK......",
    "....KBBtBBK.....",
    ".....KKKKK......",
], None, None]
HERB[2] = HERB[0]
HERB[3] = [
    "................",
    ".....KK.........",
    "....KppK.KK.....",
    "...KpWppKvpK....",
    "...KppvpKpvK....",
    "....KvvKKvK.....",
    "..KK.KgK..KK....",
    ".KhgKKgK...KK...",
    ".KghgKgK..KhgK..",
    "..KgggKgKKghgK..",
    "...KKgKgKggKK...",
    ".....KgggK......",
    "......KgK.......",
    ".....KBtBK......",
    "....KBBtBBK.....",
    ".....KKKKK......",
]

TREASURE_KEY = [
    "................",
    "....KKKK........",
    "...KyWyyK.......",
    "..KyWKKyoK......",
    "..KyK..KoK......",
    "..KyoKKooK......",
    "...KooooK.......",
    "....KyoK........",
    "....KyoK........",
    "....KyoKKK......",
    "....KyooyoK.....",
    "....KyoKKK......",
    "....KyooK.......",
    "....KyoKK.......",
    "....KnnK........",
    ".....KK.........",
]

JACKET = [
    "................",
    "....KKKK.KKKK...",
    "...KnnoWKWonnK..",
    "..KnooooKoooonK.",
    ".KnooooyyooooonK",
    ".KnoWoooyooooonK",
    ".KnooKooyoooKonK",
    ".KnnKnooyoooKnnK",
    ".KnnKnooyoonKnnK",
    ".KnnKnooyoonKnnK",
    ".KnnKnooyoonKnnK",
    ".KooKnooyoonKooK",
    ".KKKKnnnynnnKKKK",
    "....KKKKKKKKK...",
    "................",
    "................",
]

JUMPDRIVE = [
    "................",
    "......KKKK......",
    ".....KllllK.....",
    "....KKKKKKKK....",
    "...KmlWlllmmK...",
    "...KlbbbbbbmK...",
    "...KlbCWCcbmK...",
    "...KlbcCccbmK...",
    "...KlbccccbmK...",
    "...KlbbccbbmK...",
    "...KlbbbbbbmK...",
    "...KmmmmmmmdK...",
    "....KKKKKKKK....",
    ".....KoyyoK.....",
    "......KooK......",
    ".......KK.......",
]

NESCART = [
    "................",
    "................",
    "...KKKKKKKKKK...",
    "..KmlllllllmdK..",
    "..KlWllllllmdK..",
    "..KlKKKKKKKKdK..",
    "..KlKcccrrrKdK..",
    "..KlKcCcrWrKdK..",
    "..KlKcccrrrKdK..",
    "..KlKKKKKKKKdK..",
    "..KllllllllmdK..",
    "..KmmmmmmmmmdK..",
    "..KKKdKdKdKdKK..",
    "....KoKoKoKo....",
    ".....K.K.K.K....",
    "................",
]

# Alien fruit bob on their stalk: rest, squash, rest, stretch.
FRUIT = [
    "................",
    ".......KK.KK....",
    "......KBKKhgK...",
    ".......KBKgK....",
    ".....KKKBKK.....",
    "...KKooooooKK...",
    "..KoaWaoooooOK..",
    "..KaWaooooooOK..",
    ".KoaaoooooooOOK.",
    ".KooooooooooOOK.",
    ".KooooooooooOOK.",
    ".KoooooooooOOOK.",
    "..KOooooooOOOK..",
    "..KKOOOOOOOOKK..",
    "....KKKKKKKK....",
    "................",
]

# A cassette disk: a square cartridge with a label and a metal shutter;
# a glint sweeps across it.
CASSETTE = [
    "................",
    "................",
    "..KKKKKKKKKKKK..",
    "..KbbbbbbbbbbbK.",
    "..KbKKKKKKKKbbK.",
    "..KbKWWWWWWKbbK.",
    "..KbKWrrrrWKbbK.",
    "..KbKWWWWWWKbbK.",
    "..KbKKKKKKKKbbK.",
    "..KbbbbbbbbbbbK.",
    "..KbbKKKKKKbbbK.",
    "..KbbKlllKlKbbK.",
    "..KbbKlllKlKbbK.",
    "..KbbKmmmmmKbbK.",
    "..KKKKKKKKKKKKK.",
    "................",
]

SINGLE = [
    "................",
    ".....KKKKKK.....",
    "...KKdddddmKK...",
    "..KddmdddddmdK..",
    "..KdmdddddddmK..",
    ".KdddddPPddddmK.",
    ".KddddPyyPddddK.",
    ".KdmdPyKKyPdmdK.",
    ".KdmdPyKKyPdmdK.",
    ".KddddPyyPddddK.",
    ".KmddddPPdddddK.",
    "..KmddddddddmK..",
    "..KdmdddddmddK..",
    "...KKmddddmKK...",
    ".....KKKKKK.....",
    "................",
]

POOKI = [
    "................",
    "...KK......KK...",
    "..KpKK....KKpK..",
    "..KppWKKKKWppK..",
    "...KWWWWWWWWK...",
    "..KWWWWWWWWWSK..",
    ".KWWWKKWWKKWWSK.",
    ".KWWWKWWWKWWWSK.",
    ".KWpWWWKKWWpWSK.",
    ".KWWWWWrrWWWSSK.",
    ".KSWWWWWWWWWSSK.",
    "..KSWWWWWWWSSK..",
    "..KSSWWWWSSSSK..",
    "...KKSSSSSSKK...",
    ".....KKKKKK.....",
    "................",
]

SIGNPOST = [
    "................",
    "..KKKKKKKKKKKK..",
    ".KtWttttttttttK.",
    ".KtttKKKtttttBK.",
    ".KttKtttKKtKtBK.",
    ".KtKtttttKtKtBK.",
    ".KttttttttKttBK.",
    ".KBBBBBBBBBBBBK.",
    "..KKKKKtBKKKKK..",
    "......KtBK......",
    "......KtBK......",
    "......KtBK......",
    "......KtBK......",
    ".....KgtBhK.....",
    "....KgggGghK....",
    ".....KKKKKK.....",
]

POWERGEM = [
    "................",
    "................",
    ".....KKKKKK.....",
    "....KPWPPppK....",
    "...KPWPPPpppK...",
    "..KKKKKKKKKKKK..",
    "..KPPWPPPpppPK..",
    "...KPPPPppppK...",
    "....KPPPpppK....",
    ".....KPPppK.....",
    "......KPpK......",
    ".......KK.......",
    "................",
    "................",
    "................",
    "................",
]

SHOES = [
    "................",
    "....KKKK........",
    "....KPWPK.......",
    "....KPWPK.......",
    "....KPWPK.......",
    "....KPPPKK......",
    "....KPPPPPKKK...",
    "....KPPPPPPPPK..",
    "...KPPPPPPPPPPK.",
    "...KKKKKKKKKKKK.",
    "...KyyyyyyyyyyK.",
    "...KoooooooooyK.",
    "...KyyyyyyyyyyK.",
    "...KnnnnnnnnnnK.",
    "...KKKKKKKKKKKK.",
    "................",
]

ROCKFOOD = [
    "................",
    "................",
    "................",
    "................",
    "......KKKK......",
    ".....KSWSsK.....",
    "....KSSSsssK....",
    "...KKSsssssKK...",
    "..KSSKssssKSsK..",
    "..KSsKKKKKKSsK..",
    ".KSSsssKKSSssK..",
    ".KSsssssKSsssK..",
    ".KsssssKKsssssK.",
    "..KKKKK..KKKKK..",
    "................",
    "................",
]

# The four spare parts of the ship, each with a glint frame.
SPARE_LIGHT = [  # Spracklight: a lamp in a cage
    "................",
    "......KKKK......",
    ".....KmllmK.....",
    "....KKKKKKKK....",
    "....KlKyyKlK....",
    "....KKyWWyKK....",
    "....KlyWyyKl....",
    "....KKyyyoKK....",
    "....KlKyoKlK....",
    "....KKKKKKKK....",
    ".....KmmmdK.....",
    "......KddK......",
    "......KmdK......",
    ".....KKKKKK.....",
    "................",
    "................",
]
SPARE_TUBE = [  # Trinktube: a glass tube of glowing liquid
    "................",
    "......KKKK......",
    ".....KmllmK.....",
    "......KKKK......",
    "......KCcK......",
    "......KWcK......",
    "......KCcK......",
    "......KggK......",
    "......KggK......",
    "......KgyK......",
    "......KggK......",
    "......KggK......",
    "......KKKK......",
    ".....KmmmdK.....",
    "......KKKK......",
    "................",
]
SPARE_SWEEP = [  # Raysweeper: a small dish
    "................",
    "................",
    "..KK............",
    "..KlKK..........",
    "..KWllKK........",
    "...KlllmKK......",
    "...KlllmmmKK....",
    "....KllmmmmdK...",
    "....KKllmmddK...",
    "...KcKKlmmdK....",
    "..KcCK.KmdK.....",
    "...KK..KmK......",
    "......KmdK......",
    ".....KmmmdK.....",
    ".....KKKKKK.....",
    "................",
]
SPARE_SOCKET = [  # Smugsocket: a plug socket with prongs
    "................",
    "................",
    "....K....K......",
    "...KyK..KyK.....",
    "...KoK..KoK.....",
    "..KKKKKKKKKK....",
    "..KlWllllllmK...",
    "..KlKKllKKlmK...",
    "..KlKKllKKlmK...",
    "..KllllllllmK...",
    "..KlllKKlllmK...",
    "..KmmmmmmmmdK...",
    "...KKmmmmdKK....",
    ".....KrrrK......",
    ".....KKKKK......",
    "................",
]

SWORDBLADE = [
    "................",
    "..........KKK...",
    ".........KCWCK..",
    "........KCWCK...",
    ".......KCWCK....",
    "......KCWCK.....",
    ".....KcWCK......",
    "....KKcCK.......",
    "...KlmKcK.......",
    "..KlWlmK........",
    "..KlllmK........",
    "..KmmdK.........",
    "...KKK..........",
    "................",
    "................",
    "................",
]

SWORDHILT = [
    "................",
    "................",
    "...........KK...",
    "..........KlmK..",
    ".........KlWmK..",
    "......KK.KlmK...",
    ".....KyoKKmK....",
    "......KoKmK.....",
    ".......KrrK.....",
    "......KrPrK.....",
    ".....KrrrK......",
    "....KrrrK.......",
    "...KrrrK........",
    "..KyoyK.........",
    "..KooK..........",
    "...KK...........",
]

TIBIA = [
    "................",
    "................",
    "................",
    "..KK........KK..",
    ".KWWK......KWWK.",
    ".KWWWKKKKKKWWSK.",
    "..KWWWWWWWWWSK..",
    "..KSWSSSSSSSSK..",
    ".KWSSKKKKKKKSSK.",
    ".KSSK......KSSK.",
    "..KK........KK..",
    "................",
    "................",
    "................",
    "................",
    "................",
]

CORE_FRAGMENT = [
    "................",
    "................",
    "........KK......",
    ".......KCWK.....",
    "......KCWCcK....",
    ".....KCCWccbK...",
    "....KcCCccbbbK..",
    "...KCCcCcbbbpK..",
    "...KcCcccbbppK..",
    "....KccccbppK...",
    ".....KcbbbpK....",
    "......KbppK.....",
    ".......KpK......",
    "........K.......",
    "................",
    "................",
]

RUSH_HOUR = [
    "................",
    "................",
    ".KKKKKKKKKKKKKK.",
    ".KPPPPPPyyyyyyK.",
    ".KPKKKKKKKKKKyK.",
    ".KPKWWKKKKWWKyK.",
    ".KcKWKKKKKKWKoK.",
    ".KcKKKKKKKKKKoK.",
    ".KccccccooooooK.",
    ".KmmKKKKKKKKmmK.",
    ".KmK........KmK.",
    ".KKKKKKKKKKKKKK.",
    "................",
    "................",
    "................",
    "................",
]

CROCOMELON = [
    "................",
    "................",
    ".......KK.......",
    "......KgBK......",
    "....KKKBKKKK....",
    "...KhhgGgGggK...",
    "..KhWhgGgGgGGK..",
    "..KhhgGgGgGgGK..",
    ".KggGgGgGgGgGGK.",
    ".KKWKKWKKWKKWKK.",
    ".KrrrrrrrrrrrrK.",
    ".KKWKKWKKWKKWKK.",
    "..KgGgGgGgGgGK..",
    "...KGgGgGgGGK...",
    "....KKKKKKKK....",
    "................",
]


def rows_shifted(img, y0, y1, dx, dy=0):
    """The image with rows y0..y1-1 moved by (dx, dy) (the rest stays)."""
    out = Grid(img.w, img.h, clear=0)
    for y in range(img.h):
        for x in range(img.w):
            if not img.px[y][x]:
                continue
            if y0 <= y < y1:
                out.put(x + dx, y + dy, img.px[y][x])
            elif not (y0 <= y - dy < y1 and out.get(x, y)):
                out.put(x, y, img.px[y][x])
    return out


def glinted(img, points, pal, colour="W"):
    out = img.shifted(0, 0)
    for (x, y) in points:
        if out.get(x, y):
            out.put(x, y, pal[colour])
    return out


def pickup_graphics():
    t = lambda rows: TECH.grid(rows)  # noqa: E731
    n = lambda rows: NATURE.grid(rows)  # noqa: E731
    write("pk_equipment.gfx", 1170, TECH, [("capsule", t(CAPSULE))],
          "Pickup: the equipment (kinds 0..5) lying in a level: an upgrade capsule on a stand.")
    icons = [(1171, "blaster", ICON_BLASTER, "the blaster"), (1172, "shieldgen", ICON_SHIELD, "the shield generator"),
             (1173, "jetpack", ICON_JETPACK, "the jetpack"), (1174, "drill", ICON_DRILL, "the drill module"),
             (1175, "sword", ICON_SWORD, "the laserblade"), (1176, "rapidfire", ICON_RAPID, "the rapid-fire mod")]
    for gid, file, rows, what in icons:
        write(f"pk_icon_{file}.gfx", gid, TECH, [(file, t(rows))], f"Pickup: the inventory icon of {what}.")
    for gid, file, sign, what in [(1177, "blast", SIGN_BLAST, "blast"), (1178, "shrink", SIGN_SHRINK, "shrink"),
                                  (1179, "tele", SIGN_TELE, "teleport")]:
        write(f"pk_module_{file}.gfx", gid, TECH, [(file, t(chip(sign)))],
              f"Pickup: the {what} module, a chip with its sign.")
    singles = [
        (1180, "pk_telegps.gfx", TECH, TELEGPS, "the tele-GPS chip: a board with a map pin"),
        (1181, "pk_keycard.gfx", TECH, KEYCARD, "the four keycards: a card striped in the doors' four colours"),
        (1182, "pk_battery.gfx", TECH, BATTERY, "the solar battery"),
        (1183, "pk_bombpart.gfx", TECH, BOMBPART, "the five bomb parts: a canister with a fuse"),
        (1184, "pk_bulb.gfx", TECH, BULB, "the salvage bulb"),
        (1185, "pk_cloak.gfx", TECH, CLOAK, "the cloaking device: a folded cape"),
        (1186, "pk_cloakpro.gfx", TECH, CLOAKPRO, "the better cloaking device: the cape with a gold hem and star"),
        (1187, "pk_gloves.gfx", TECH, GLOVES, "the tough-gloves: a knight's gauntlet"),
        (1189, "pk_treasurekey.gfx", TECH, TREASURE_KEY, "the treasure key"),
        (1190, "pk_jacket.gfx", TECH, JACKET, "the tough-jacket"),
        (1191, "pk_jumpdrive.gfx", TECH, JUMPDRIVE, "the jump drive"),
        (1192, "pk_nescart.gfx", TECH, NESCART, "the alien-tech cartridges"),
        (1195, "pk_single.gfx", TECH, SINGLE, "the music single: a record"),
        (1196, "pk_orangekeycard.gfx", TECH, ORANGE_KEYCARD, "the orange keycard"),
        (1197, "pk_pooki.gfx", NATURE, POOKI, "the ten pooki: a fluffy critter"),
        (1199, "pk_powergem.gfx", TECH, POWERGEM, "the power gem"),
        (1081, "pk_shoes.gfx", TECH, SHOES, "the platform shoes"),
        (1084, "pk_swordblade.gfx", TECH, SWORDBLADE, "the beam unit: the sword's emitter and blade"),
        (1085, "pk_swordhilt.gfx", TECH, SWORDHILT, "the laserblade grip"),
        (1086, "pk_tibia.gfx", NATURE, TIBIA, "the tibia"),
        (1087, "pk_corefragment.gfx", TECH, CORE_FRAGMENT, "the core fragment: a crystal"),
        (1088, "pk_rushhour.gfx", TECH, RUSH_HOUR, "the rare mixtape"),
        (1089, "pk_crocomelon.gfx", NATURE, CROCOMELON, "the crocomelon: a melon with teeth"),
    ]
    for gid, file, pal, rows, what in singles:
        write(file, gid, pal, [("", pal.grid(rows))], f"Pickup: {what}.")

    herb = [n(r) for r in HERB]
    write("pk_herb.gfx", 1188, NATURE, [(l, i) for l, i in zip(["rest", "sway right", "rest", "sway left"], herb)],
          "Pickup: the eight herbs, a flowering sprig swaying (animation 686).")
    anim(686, "loop", [(0, 20), (1, 12), (2, 20), (3, 12)])

    fruit = n(FRUIT)
    write("pk_fruit.gfx", 1193, NATURE,
          [("rest", fruit), ("down", rows_shifted(fruit, 5, 16, 0, 1)), ("rest", fruit), ("up", fruit.shifted(0, -1))],
          "Pickup: the alien fruit, bobbing on its stalk (animation 689).")
    anim(689, "loop", [(0, 24), (1, 4), (2, 24), (3, 6)])

    cassette = t(CASSETTE)
    sweep = [[], [(5, 5), (6, 5), (5, 6)], [(7, 5), (8, 6), (7, 6)], [(9, 6), (10, 7), (9, 7)]]
    write("pk_cassette.gfx", 1194, TECH, [(f"glint {i}", glinted(cassette, g, TECH)) for i, g in enumerate(sweep)],
          "Pickup: the cassette disks, a glint crossing the label (animation 695).")
    anim(695, "loop", [(0, 40), (1, 3), (2, 3), (3, 3)])

    sign = n(SIGNPOST)
    write("pk_signpost.gfx", 1198, NATURE,
          [("rest", sign), ("lean left", rows_shifted(sign, 1, 8, -1)), ("rest", sign),
           ("lean right", rows_shifted(sign, 1, 8, 1))],
          "Pickup: the signpost, its board rocking in the wind (animation 959).")
    anim(959, "loop", [(0, 24), (1, 10), (2, 24), (3, 10)])

    rock = n(ROCKFOOD)
    write("pk_rockfood.gfx", 1082, NATURE,
          [("rest", rock), ("hop", rock.shifted(0, -1)), ("rest", rock), ("shuffle", rock.shifted(-1, 0))],
          "Pickup: the rock food, pebbles that jiggle (animation 688).")
    anim(688, "loop", [(0, 30), (1, 3), (2, 30), (3, 3)])

    spares = []
    for rows, name, glint in [(SPARE_LIGHT, "spracklight", [(7, 5), (6, 4)]),
                              (SPARE_TUBE, "trinktube", [(7, 9), (7, 6)]),
                              (SPARE_SWEEP, "raysweeper", [(4, 4), (5, 5)]),
                              (SPARE_SOCKET, "smugsocket", [(4, 6), (3, 3)])]:
        img = t(rows)
        spares += [(name, img), (name + " glint", glinted(img, glint, TECH))]
    write("pk_spareparts.gfx", 1083, TECH, spares,
          "Pickup: the four spare parts, two frames each (animations 691..694).")
    for k in range(4):
        anim(691 + k, "loop", [(2 * k, 40), (2 * k + 1, 6)])

def main():
    for p in PALS:
        p.save()
    pickup_graphics()
    ANIMS.print()


if __name__ == "__main__":
    run(main)
