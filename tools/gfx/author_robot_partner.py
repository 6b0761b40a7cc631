#!/usr/bin/env python3
"""Writes the second player's sheet (graphic 1036, 32 x 32, the second
player's palettes, content/gfx/palettes/player/second_player_*.pal) as a rig,
content/gfx/player/robot_partner.rig: a small robot with a domed head, a
glowing visor, an antenna lamp and a plated body, put together by the hero's
own poses and frames (player/player.rig), so every frame the animation table
steps through exists and the gun and aim points the game reads sit where the
hero's do.

The robot's parts: its heads are drawn here; its body, limbs, jet pack and
gun are the hero's shapes re-cut in the robot's materials (skin and metal
become plating, the jacket its body colour, the scarf an accent pennant,
hair the dark joints). Run once by hand
(/usr/bin/python3 tools/gfx/author_robot_partner.py); it rewrites only its
own rig, which is the source from then on. The build does not run it."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import GFX, run  # noqa: E402

HERO = GFX / "player" / "player.rig"
OUT = GFX / "player" / "robot_partner.rig"

# The hero's legend (palettes/player.pal) to the robot's (second_player_*.pal):
#   o outline  G g v visor  L M l plating  A a accent  J joints  s b c body  R lamp  W white
MATERIAL = {".": ".", "o": "o", "S": "L", "s": "M", "z": "l", "B": "c", "n": "J", "h": "l", "Y": "A",
            "y": "a", "M": "L", "m": "M", "d": "s", "b": "b", "H": "J", "W": "W"}
FAR = "LM Ml cb bs Aa lJ"

# The robot's head, facing right, 14 x 13 with its neck at the bottom
# middle: a plated dome, the antenna lamp, an ear bolt and a visor band whose
# glow (G) moves with the look.
DOME = [
    ".......oo.....",
    "......oRRo....",
    "...ooooJJooo..",
    "..oLLLLLLLLMo.",
    ".oLLLLLLLLLMMo",
    ".oLMoooooooooo",
    "oJLMo{0}o",
    "oJLMo{1}o",
    "oJLMo{2}o",
    ".oLMoooooooooo",
    ".olMMMMMMMMMlo",
    "..ollMMMMMlll.",
    "...oooooooooo.",
]
VISORS = {                     # the visor's three rows, 8 pixels each
    "head": ("vvggGGgv", "vgggGGgv", "vvvvvvvv"),
    "head_up": ("vggGGGgv", "vvgggggv", "vvvvvvvv"),
    "head_down": ("vvvvvvvv", "vgggGggv", "vvggGGgv"),
    "head_blink": ("vvvvvvvv", "vvgggggv", "vvvvvvvv"),
    "head_front": ("vgGggGgv", "vggvvggv", "vvvvvvvv"),
    "head_hurt": ("vRvvvRvv", "vvRvRvvv", "vRvvvRvv"),
    "head_shock": ("vWWvvWWv", "vWWvvWWv", "vvvvvvvv"),
}


def head(name):
    rows = VISORS.get(name, VISORS["head"])
    out = []
    for line in DOME:
        if "{" in line:
            k = int(line[line.index("{") + 1])
            line = line.replace("{%d}" % k, rows[k])
        out.append(line)
    assert all(len(r) == 14 for r in out), name
    return out


def recut(rows):
    return ["".join(MATERIAL[c] for c in r) for r in rows]


def main():
    lines = HERO.read_text(encoding="utf-8").splitlines()
    out = [
        "# The second player's sheet (graphic 1036): a small robot with a domed",
        "# head, a glowing visor and an antenna lamp, in the hero's poses and",
        "# frames. Written by tools/gfx/author_robot_partner.py from player.rig:",
        "# the heads are the robot's own, the other parts the hero's shapes in the",
        "# robot's materials.",
    ]
    i = 0
    while i < len(lines):
        line = lines[i]
        words = line.split()
        if not words or line.startswith("#"):
            if i > 0 and not (out and out[-1] == "" and not words):
                out.append(line) if words else out.append("")
            i += 1
            continue
        if words[0] == "rig":
            out.append("rig 1036")
        elif words[0] == "palette":
            out.append("palette second_player_00")
        elif words[0] == "far":
            out.append("far " + FAR)
        elif words[0] == "split" and words[1] == "2":
            out.append(" ".join(["split", "1013"] + words[2:]))  # the robot's silhouette picture
        elif words[0] == "part":
            w, h = (int(v) for v in words[2].split("x"))
            grid = lines[i + 1:i + 1 + h]
            drawn = head(words[1]) if words[1].startswith("head") and (w, h) == (14, 13) else recut(grid)
            out.append(line)
            out.extend(drawn)
            i += 1 + h
            continue
        else:
            out.append(line)
        i += 1
    OUT.write_text("\n".join(out).rstrip("\n") + "\n", encoding="utf-8")


if __name__ == "__main__":
    run(main)
