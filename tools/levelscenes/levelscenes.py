#!/usr/bin/env python3
"""Writes the level scenes: one C++ module a level from the parameter table
(content/scenes/levels.txt), all following one template (output/scenes/template.h),
and the table of level scenes by level id.

The table holds one block a level:

    level <id> <SceneName>
      planet <0..19>               the level's planet (levelPlanets, levelsByPlanet)
      two-player                   the world opens in two-player mode
      conveyor <0..2>              the conveyor mode
      ship-point <expr>            the level point given to the world (0: none)
      no-tile-engine               the level opens no tile engine
      systems <letters>            optional systems of the fixed list: A altars, E elevators,
                                   M moving platforms, B breakables, O obsidian, R drillable
                                   rocks (R(1): with argument 1), X explosions, S spin traps,
                                   H boss health bar, T totem puzzles, L temple bells, W worm innards
      late <name>                  council-fight, mall-counting, train-station-doors,
                                   mining-quota or warehouse-counting
      song <expr>                  the song chooser's result (no line: no chooser)
      visual <name>                the area visual (openVis_<name>_sys); no line: none
      visual-condition <expr>      the visual condition's result
      show <statement>             an extra step after the spawner's full pass, in order
      hide <statement>             a line of the hide procedure
      update <statement>           a line of the update procedure
      include <header>             a header the lines need
      define <line>                a line of code placed before the procedures

A statement `rts <expr>` stores the return-to-ship mode. Expressions and
statements are C++, as written, inside namespace output::scenes, where the
level lines' procedures (output/scenes/levellines.h) are in scope and
`audio`, `world`, `player`, `animtiles` and `hooks` name the song numbers, the
world, the player, the animated tiles and the level hooks
(output/scenes/level_hooks.h); `sav` is the save record.

Refuses, with the file, line and reason: a malformed block, an unknown key or
letter, a level id outside 0..66 or given twice, a missing level, two scene
names that normalise alike, a name that is not an identifier or longer than
the scene registry holds, a planet outside 0..19, a level of the game's table
without a planet.

usage: levelscenes.py --table TABLE --out DIR [--no-index] [--ids a,b,...]
With --no-index (test tables) no scenesByLevelId and no planet tables are
written and only the listed ids need blocks; the modules are named
level_<id>.cpp either way.
"""

import argparse
import os
import re
import sys

LEVELS = 67
PLANETS = 20
MAX_NAME = 47
IDENT = re.compile(r"^[A-Za-z_]\w*$")

# Step 9's fixed list: (letter or None for always, call).
FIXED = [
    (None, "openBulletSys()"),
    ("A", "openAltarSys()"),
    (None, "openShipDustFxSys()"),
    (None, "openGunFxSys()"),
    (None, "openSplatFxSys()"),
    (None, "openDazeFxSys()"),
    ("E", "openElevatorSys()"),
    ("M", "openMovingPlatformSys()"),
    (None, "openDustfxSys()"),
    ("B", "openBreakableSys()"),
    ("O", "openObsidianSys()"),
    ("R", "openShardrockSys({rock})"),
    ("X", "openExplosionSys()"),
    ("S", "openSpintrapSys()"),
    ("H", "openBossHealthbarSys()"),
    ("T", "openTotummySys({id})"),
    ("L", "openTotummyBellsSys()"),
    ("W", "openDavoInnardSys()"),
    (None, "openCaptureSys()"),
    (None, "openDebrisSys()"),
    (None, "openActorSys()"),
    (None, "openShardSys({id})"),
    (None, "openSpawnerSys({id})"),
]
LETTERS = {letter for letter, _ in FIXED if letter}
LATE = {
    "council-fight": "openCouncilBossFightSys()",
    "mall-counting": "openMallCountingSys()",
    "train-station-doors": "openTrainStationDoorSys()",
    "mining-quota": "openLunarMineSys({id})",
    "warehouse-counting": "openWarehouseCountingSys()",
}
FLAGS = {"two-player", "no-tile-engine"}
SINGLE = {"planet", "conveyor", "ship-point", "systems", "late", "song", "visual", "visual-condition"}
MANY = {"show", "hide", "update", "include", "define"}


class TableError(Exception):
    pass


def normalise(name):
    return "".join(c.lower() if "A" <= c <= "Z" else c for c in name if c != "_")


class Level:
    def __init__(self, lid, name, where):
        self.id, self.name, self.where = lid, name, where
        self.flags = set()
        self.single = {}
        self.many = {k: [] for k in MANY}


def parse(path):
    levels, current = {}, None
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            stripped = line.strip()
            if not stripped or stripped.startswith("#"):
                continue
            where = f"{path}:{number}"
            if not line[0].isspace():
                words = stripped.split()
                if len(words) != 3 or words[0] != "level" or not words[1].isdigit():
                    raise TableError(f"{where}: a block starts with 'level <id> <SceneName>'")
                lid, name = int(words[1]), words[2]
                if lid >= LEVELS:
                    raise TableError(f"{where}: level {lid} is outside 0..{LEVELS - 1}")
                if lid in levels:
                    raise TableError(f"{where}: level {lid} is already given at {levels[lid].where}")
                if not IDENT.match(name):
                    raise TableError(f"{where}: '{name}' is not a scene name (an identifier)")
                if len(normalise(name)) > MAX_NAME:
                    raise TableError(f"{where}: '{name}' is longer than {MAX_NAME} characters when normalised")
                current = levels[lid] = Level(lid, name, where)
                continue
            if current is None:
                raise TableError(f"{where}: a parameter before the first 'level' line")
            key, _, value = stripped.partition(" ")
            value = value.strip()
            if key in FLAGS:
                if value:
                    raise TableError(f"{where}: '{key}' takes nothing after it")
                current.flags.add(key)
            elif key in SINGLE:
                if not value:
                    raise TableError(f"{where}: '{key}' needs a value")
                if key in current.single:
                    raise TableError(f"{where}: '{key}' is already given for level {current.id}")
                current.single[key] = (value, where)
            elif key in MANY:
                if not value:
                    raise TableError(f"{where}: '{key}' needs a value")
                current.many[key].append(value)
            else:
                raise TableError(f"{where}: unknown parameter '{key}'")
    return levels


def check(levels, required_ids, game_table):
    missing = [i for i in required_ids if i not in levels]
    if missing:
        raise TableError(f"levels without a block: {', '.join(map(str, missing))}")
    seen = {}
    for lv in levels.values():
        key = normalise(lv.name)
        if key in seen:
            raise TableError(f"{lv.where}: '{lv.name}' normalises like '{seen[key].name}' of {seen[key].where}")
        seen[key] = lv
        if "planet" in lv.single:
            value, where = lv.single["planet"]
            if not value.isdigit() or int(value) >= PLANETS:
                raise TableError(f"{where}: planet {value} is not one of 0..{PLANETS - 1}")
        if "conveyor" in lv.single:
            value, where = lv.single["conveyor"]
            if value not in ("0", "1", "2"):
                raise TableError(f"{where}: conveyor mode {value} is not 0, 1 or 2")
        if "systems" in lv.single:
            system_letters(*lv.single["systems"])
        if "late" in lv.single:
            value, where = lv.single["late"]
            if value not in LATE:
                raise TableError(f"{where}: unknown late system '{value}' (one of {', '.join(sorted(LATE))})")
        if "visual" in lv.single:
            value, where = lv.single["visual"]
            if not IDENT.match(value):
                raise TableError(f"{where}: '{value}' is not a visual name")
    if game_table:
        unplaced = [lv for lv in sorted(levels.values(), key=lambda lv: lv.id) if "planet" not in lv.single]
        if unplaced:
            raise TableError(f"{unplaced[0].where}: level {unplaced[0].id} has no planet")


def system_letters(value, where):
    """The letters of the optional systems and the drillable rocks' argument."""
    if value == "-":
        return set(), 0
    letters, rock, i = set(), 0, 0
    while i < len(value):
        c = value[i]
        if c not in LETTERS:
            raise TableError(f"{where}: '{c}' is not an optional system letter ({''.join(sorted(LETTERS))})")
        if c in letters:
            raise TableError(f"{where}: system '{c}' is given twice")
        letters.add(c)
        i += 1
        if c == "R" and value[i:i + 3] == "(1)":
            rock = 1
            i += 3
    return letters, rock


def statement(text):
    if text.startswith("rts "):
        return f"tmpl::setReturnToShipMode({text[4:].strip()})"
    return text.rstrip(";")


HEADER = "// Generated by tools/levelscenes/levelscenes.py from {table}. Do not edit.\n"
INCLUDES = [
    "drune/audio/music.h", "drune/scenes.h", "drune/systems/camera.h", "drune/systems/tileengine.h",
    "output/scenes/openers.h", "output/scenes/template.h", "systems/actors.h", "systems/cutscene.h",
    "systems/player.h", "systems/playerinput.h", "systems/spawners.h", "systems/world.h",
    "drune/systems/animtiles.h", "drune/systems/transition.h", "wendle/savedata.h",
    "output/scenes/level_hooks.h", "output/scenes/levellines.h", "output/scenes/switches.h",
]


def module(lv, table_name):
    lid = lv.id
    letters, rock = system_letters(*lv.single.get("systems", ("-", "")))
    two_player = "true" if "two-player" in lv.flags else "false"
    tile_engine = "no-tile-engine" not in lv.flags
    out = [HEADER.format(table=table_name)]
    for inc in INCLUDES + lv.many["include"]:
        out.append(f'#include "{inc}"\n')
    out.append("\nnamespace output::scenes {\n\nnamespace {\n\n")
    out.append("namespace audio = drune::audio;\nnamespace player = systems::player;\n"
               "namespace world = systems::world;\nnamespace animtiles = drune::systems::animtiles;\n"
               "using namespace lines;\nusing savedata::sav;\n\n")
    for line in lv.many["define"]:
        out.append(line + "\n")
    if lv.many["define"]:
        out.append("\n")
    song = lv.single.get("song")
    if song:
        out.append(f"drune::audio::Music chooseSong() {{ return static_cast<drune::audio::Music>({song[0]}); }}\n\n")
    cond = lv.single.get("visual-condition")
    if cond:
        out.append(f"uint32_t visualCondition() {{ return static_cast<uint32_t>({cond[0]}); }}\n\n")

    steps = [
        "tmpl::freeSpriteGraphics()",
        "tmpl::setDisplay()",
        f"openWorldSys({lid}, {two_player})",
        f"tmpl::setConveyorMode({lv.single.get('conveyor', ('0',))[0]})",
        f"systems::world::trySetShipSpawnPoint(static_cast<uint32_t>({lv.single.get('ship-point', ('0',))[0]}))",
        f"openAnimtileSys({lid})",
    ]
    if tile_engine:
        steps.append(f"tmpl::openTileEngine({lid})")
    steps += ["openPlayerInputSys()", "openOverlaySys()", "openCutsceneSys()", "openCameraSys()", "openPlayerSys()"]
    for letter, call in FIXED:
        if letter is None or letter in letters:
            steps.append(call.format(id=lid, rock=rock))
    late = LATE[lv.single["late"][0]].format(id=lid) if "late" in lv.single else None
    if late and tile_engine:
        steps.append(late)
    steps.append("systems::player::resetCamera()")
    if late and not tile_engine:
        steps.append(late)
    if tile_engine:
        steps.append("drune::systems::tileengine::populate()")
    steps.append(f"tmpl::setSongChooser({'chooseSong' if song else 'nullptr'})")
    steps.append(f"tmpl::setVisualCondition({'visualCondition' if cond else 'nullptr'})")
    if "visual" in lv.single:
        steps.append(f"openVis_{lv.single['visual'][0]}_sys()")
    steps.append("systems::spawners::fullUpdate()")
    steps += [statement(s) for s in lv.many["show"]]
    steps.append("tmpl::openDefaultTransition()")

    def procedure(name, lines):
        out.append(f"void {name}() {{\n")
        for s in lines:
            out.append(f"    LEVEL_STEP({s});\n")
        out.append("}\n\n")

    procedure("show", steps)
    procedure("hide", [statement(s) for s in lv.many["hide"]])
    procedure("update", [statement(s) for s in lv.many["update"]])
    out.append("void draw() {}\n\n}  // namespace\n\n")
    out.append(f"extern const drune::scenes::SceneObj {lv.name};\n")
    out.append(f"constexpr drune::scenes::SceneObj {lv.name} = "
               "{.show = show, .hide = hide, .update = update, .draw = draw};\n")
    out.append(f"WENDLE_SCENE({lv.name})\n\n}}  // namespace output::scenes\n")
    return "".join(out)


def index(levels, table_name):
    out = [HEADER.format(table=table_name), '#include "output/scenes/levelscenes.h"\n\n',
           "namespace output::scenes {\n\n"]
    for lid in range(LEVELS):
        out.append(f"extern const drune::scenes::SceneObj {levels[lid].name};\n")
    out.append("\nconst drune::scenes::SceneObj* const scenesByLevelId[kLevelScenes] = {\n")
    for lid in range(LEVELS):
        out.append(f"    &{levels[lid].name},  // {lid}\n")
    out.append("};\n\n}  // namespace output::scenes\n")
    return "".join(out)


def planets(levels, table_name):
    planet_of = [int(levels[lid].single["planet"][0]) for lid in range(LEVELS)]
    out = [HEADER.format(table=table_name), '#include "systems/leveldata.h"\n\n',
           "namespace systems::levels {\n\n", "const uint8_t levelPlanets[kLevelCount] = {\n"]
    for lid in range(LEVELS):
        out.append(f"    {planet_of[lid]},  // {lid} {levels[lid].name}\n")
    out.append("};\n\nnamespace {\n\n")
    for p in range(PLANETS):
        ids = [lid for lid in range(LEVELS) if planet_of[lid] == p]
        if ids:
            out.append(f"constexpr uint32_t kPlanet{p}[] = {{{', '.join(map(str, ids))}}};\n")
    out.append("\nconstexpr std::span<const uint32_t> kLevelsByPlanet[kPlanetCount] = {\n")
    for p in range(PLANETS):
        has = any(x == p for x in planet_of)
        out.append(f"    {'kPlanet' + str(p) if has else '{}'},  // {p}\n")
    out.append("};\n\n}  // namespace\n\n")
    out.append("std::span<const uint32_t> levelsByPlanet(int planet) {\n"
               "    if (planet < 0 || planet >= kPlanetCount) return {};\n"
               "    return kLevelsByPlanet[planet];\n}\n\n}  // namespace systems::levels\n")
    return "".join(out)


def write_if_changed(path, text):
    old = None
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            old = f.read()
    if old != text:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("--table", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--no-index", action="store_true")
    ap.add_argument("--ids", default="")
    args = ap.parse_args(argv)
    table_name = os.path.basename(args.table)
    try:
        levels = parse(args.table)
        required = [int(i) for i in args.ids.split(",") if i] if args.no_index else list(range(LEVELS))
        check(levels, required, not args.no_index)
    except TableError as e:
        print(f"levelscenes: {e}", file=sys.stderr)
        return 1
    os.makedirs(args.out, exist_ok=True)
    for lv in levels.values():
        write_if_changed(os.path.join(args.out, f"level_{lv.id:02d}.cpp"), module(lv, table_name))
    if not args.no_index:
        write_if_changed(os.path.join(args.out, "scenes_by_level_id.cpp"), index(levels, table_name))
        write_if_changed(os.path.join(args.out, "level_planets.cpp"), planets(levels, table_name))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
