#!/usr/bin/env python3
"""Writes the palette picker's colours: the player's 23 further palettes
(graphics 45 to 67, palette ids 165 and 167 to 188) and the second player's
19 (graphics 1012 and 1018 to 1035, palette ids 140 to 146, 152 to 157 and
159 to 164), as palette files under content/gfx/palettes/player.

A player palette keeps the places of palettes/player.pal and recolours the
jacket (5 light, 13, 12 shadow) and the scarf (8, 9), some also the hair and
boots (7, 14): colours 13 and 12 are the ones that tell the palettes apart.
The second player (a robot) has a layout of its own, its body in 11 to 13:

     1 outline        2-4  visor: glow, light, dark   5-7  plating: light, mid, dark
     8-9 accent       10   joints                      11-13 body: shadow, main (12), light
    14 lamp           15   white

Run once by hand (python3 tools/gfx/author_player_palettes.py); the palette
files are the sources from then on. The build does not run it."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artkit import PALETTES, run, write_palette  # noqa: E402

OUT = PALETTES / "player"

# The player's places and legend (palettes/player.pal).
LEGEND = ".oSszBnhYyMmdbHW"
BASE = ["#ff00ff", "#2a1b3d", "#ffe2c4", "#f2a77a", "#b0646a", "#8fd4f0", "#585a80", "#a8553a",
        "#ffd94a", "#c8782e", "#eef0ee", "#9aa2b8", "#2e3c94", "#3d7cd6", "#5e2a36", "#ffffff"]

# graphic, name, jacket (light, main, shadow), scarf (light, shadow), hair and boots (light, dark) or None
PLAYER = [
    (45, "aquamarine", ("#a8f8d0", "#40d0a0", "#187860"), ("#ff9a80", "#c05050"), None),
    (46, "black", ("#70708a", "#38384e", "#1a1a28"), ("#f05050", "#982838"), None),
    (47, "camo", ("#b8b878", "#6e7c3a", "#3e4826"), ("#d8b878", "#8a6838"), ("#6a5030", "#3a2818")),
    (48, "classic", ("#ff9880", "#d83830", "#881828"), ("#ffffff", "#a8b0c8"), ("#403850", "#201828")),
    (49, "dark_forest", ("#4a8a58", "#1e4e30", "#0e2a18"), ("#d0e878", "#80a030"), ("#5a3a28", "#301a18")),
    (50, "orange", ("#ffc878", "#f08020", "#9c4418"), ("#88d0ff", "#3070c0"), None),
    (51, "flame", ("#ffe878", "#f05818", "#98201c"), ("#ff9840", "#c03018"), ("#d04818", "#701820")),
    (52, "green", ("#a8f088", "#40b040", "#1c6a30"), ("#ffe048", "#c8882e"), None),
    (53, "hot_pink", ("#ffa8e8", "#f040b0", "#981878"), ("#98f0ff", "#30a0c0"), None),
    (54, "light_blue", ("#e0f8ff", "#98d0f8", "#5080c8"), ("#ffffff", "#b0c0e0"), None),
    (55, "maroon", ("#d07888", "#802038", "#4a1024"), ("#ffd070", "#b08030"), None),
    (56, "bare", ("#ffe2c4", "#f2a77a", "#b0646a"), ("#ffd94a", "#c8782e"), None),
    (57, "olive", ("#d0c878", "#8a8a30", "#4e4e1c"), ("#ffb050", "#c06020"), None),
    (58, "peach", ("#ffe0cc", "#f8a890", "#c06c60"), ("#b0f0d0", "#58a888"), None),
    (59, "pine", ("#68c8b0", "#1e8870", "#0e4a40"), ("#ff7868", "#b03030"), None),
    (60, "mud_brown", ("#d0a070", "#8a5a36", "#4e2e1c"), ("#a8d878", "#588a30"), ("#3a2418", "#201010")),
    (61, "prison", ("#ffc070", "#f87818", "#a84810"), ("#d8d8e0", "#808090"), ("#585058", "#302830")),
    (62, "purple", ("#d0a8ff", "#8040e0", "#482090"), ("#ffe048", "#c8882e"), None),
    (63, "red", ("#ff8888", "#e02828", "#901828"), ("#ffe048", "#c8882e"), None),
    (64, "turquoise", ("#80f0ff", "#10b0d0", "#086080"), ("#d8a8ff", "#8050c0"), None),
    (65, "violet", ("#f8b0f0", "#b050c8", "#682880"), ("#d8ff80", "#88b830"), None),
    (66, "white", ("#ffffff", "#d0d8e8", "#8890b0"), ("#88c8ff", "#3060c0"), None),
    (67, "lemon_meringue", ("#fff8d0", "#f8e060", "#b89828"), ("#ffffff", "#c8c8d8"), None),
]
PLAYER_IDS = [165] + list(range(167, 189))

# The second player's places and legend.
ROBOT_LEGEND = ".oGgvLMlAaJsbcRW"
# graphic, body (shadow, main, light), visor (glow, light, dark), accent (light, dark), lamp
ROBOT = [
    (1012, ("#3a5878", "#5a88b0", "#90c0e0"), ("#f0fff8", "#80f0c0", "#2a8068"), ("#ffd048", "#b07818"), "#ff5858"),
    (1018, ("#7a3030", "#c04848", "#f08878"), ("#f8fff0", "#b8f080", "#4a8030"), ("#f0f0f0", "#9090a0"), "#ffe048"),
    (1019, ("#2a6a3a", "#48a858", "#90e098"), ("#fff8f0", "#ffb880", "#b05830"), ("#f8e070", "#a08830"), "#58c8ff"),
    (1020, ("#6a5a20", "#b09838", "#e8d070"), ("#f0f8ff", "#90c8ff", "#3060b0"), ("#d07040", "#803020"), "#ff70d0"),
    (1021, ("#4a2878", "#7848b8", "#b890f0"), ("#fffff0", "#fff080", "#b0a020"), ("#70e0d0", "#308878"), "#ff8840"),
    (1022, ("#303038", "#585868", "#9090a0"), ("#fff0f0", "#ff8080", "#a02828"), ("#e0e0e0", "#808088"), "#ff4040"),
    (1023, ("#a06818", "#e09828", "#ffd068"), ("#f0f8ff", "#80b8ff", "#2848a0"), ("#5a4838", "#302418"), "#60ff90"),
    (1024, ("#207070", "#30b0b0", "#88f0e8"), ("#fff8f8", "#ff90c0", "#a03070"), ("#f0e8d0", "#a09878"), "#fff060"),
    (1025, ("#882058", "#d04890", "#ff98d0"), ("#f8fff8", "#a0ffa0", "#30a040"), ("#3a3a48", "#1a1a28"), "#60e0ff"),
    (1026, ("#8890a0", "#c8d0dc", "#f4f8ff"), ("#f0f8ff", "#68c8ff", "#1860b8"), ("#f05040", "#982820"), "#ff5050"),
    (1027, ("#5a3820", "#906038", "#c89868"), ("#fff8e8", "#ffd070", "#b07820"), ("#78a048", "#3e6028"), "#ff9040"),
    (1028, ("#1e2e68", "#3050b0", "#7898f0"), ("#fffff0", "#ffe880", "#b89820"), ("#ff7858", "#a83828"), "#80ff80"),
    (1029, ("#4a6818", "#78a828", "#b8e060"), ("#fff0ff", "#e090ff", "#7030a0"), ("#f8f8f0", "#a8a898"), "#ff60a0"),
    (1030, ("#803818", "#d06028", "#ffa060"), ("#f0ffff", "#70e8f0", "#208090"), ("#404858", "#202430"), "#fff080"),
    (1031, ("#584868", "#8878a0", "#c0b0d8"), ("#fffaf0", "#ffc890", "#b06830"), ("#58c8a0", "#287858"), "#ffe048"),
    (1032, ("#184848", "#287070", "#58a8a0"), ("#f8fff0", "#d8ff68", "#6a9818"), ("#e8b068", "#8a5828"), "#ff5858"),
    (1033, ("#a0a038", "#e0e050", "#ffffa0"), ("#f8f0ff", "#b090ff", "#5030a8"), ("#303040", "#181820"), "#40c0ff"),
    (1034, ("#381818", "#682828", "#a85050"), ("#f0f8ff", "#a0e0ff", "#3878b0"), ("#e8c860", "#987828"), "#80ffd0"),
    (1035, ("#a85878", "#e898b0", "#ffd0e0"), ("#f0fff8", "#80e8c8", "#208868"), ("#7888c8", "#3a4888"), "#ffffff"),
]
ROBOT_IDS = list(range(140, 147)) + list(range(152, 158)) + list(range(159, 165))
ROBOT_FIXED = {1: "#1a1828", 5: "#e4e8f0", 6: "#a8b0c0", 7: "#606878", 10: "#48485a", 15: "#ffffff"}


def write(path, pid, note, legend, colours):
    write_palette(path, pid, None, note, list(zip(legend, colours)))


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for (graphic, name, jacket, scarf, hair), pid in zip(PLAYER, PLAYER_IDS):
        c = list(BASE)
        c[5], c[13], c[12] = jacket
        c[8], c[9] = scarf
        if hair:
            c[7], c[14] = hair
        write(OUT / f"player_{name}.pal", pid, f"The player in {name.replace('_', ' ')} (graphic {graphic}).",
              LEGEND, c)
    for k, ((graphic, body, visor, accent, lamp), pid) in enumerate(zip(ROBOT, ROBOT_IDS)):
        c = ["#ff00ff"] * 16
        for i, v in ROBOT_FIXED.items():
            c[i] = v
        c[11], c[12], c[13] = body
        c[2], c[3], c[4] = visor
        c[8], c[9] = accent
        c[14] = lamp
        write(OUT / f"second_player_{k:02d}.pal", pid, f"The second player, colours {k} (graphic {graphic}).",
              ROBOT_LEGEND, c)


if __name__ == "__main__":
    run(main)
