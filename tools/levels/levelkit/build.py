"""Loads every level description, checks it, and draws the levels' tiles."""
from dataclasses import dataclass
from pathlib import Path

from gfxtool import families as fam_reader
from gfxtool.errors import SourceError

from . import checks, compose, palette
from .art import Art
from .source import parse_level
from .tables import load_tables


@dataclass
class Game:
    tables: object
    levels: dict        # id -> Level
    pictures: dict      # id -> LevelPicture
    tilesets: dict      # family -> Tileset
    palettes: dict      # family -> Palette
    fixtures: tuple = ()  # ids of the levels a test build replaced


def level_files(root):
    return sorted(Path(root).glob("planet*/*.level"))


def load(root, families_dir, draw=True, replace=None):
    """The game's levels; with `replace`, a folder of fixture levels that take
    the place of the game's levels of the same ids (for a test build)."""
    root = Path(root)
    tables = load_tables(root)
    levels = {}
    for path in level_files(root):
        lv = parse_level(path, tables)
        if lv.id in levels:
            raise SourceError(path, lv.notes.get("level", 1),
                              f"level {lv.id} is described twice (also {levels[lv.id].path})")
        checks.check_level(lv, tables)
        levels[lv.id] = lv
    fixtures = {}
    for path in sorted(Path(replace).glob("*.level")) if replace else []:
        lv = parse_level(path, tables)
        if lv.id not in levels or lv.id in fixtures:
            raise SourceError(path, lv.notes.get("level", 1),
                              f"a fixture level takes the place of one of the game's levels, once; "
                              f"level {lv.id} is not one or is taken twice")
        checks.check_level(lv, tables)
        fixtures[lv.id] = lv
    levels.update(fixtures)
    checks.check_game(levels, tables)
    game = Game(tables, levels, {}, {}, {}, tuple(sorted(fixtures)))
    if draw:
        draw_all(game, families_dir)
    return game


def draw_all(game, families_dir):
    families = fam_reader.read_families(families_dir)
    for lv in sorted(game.levels.values(), key=lambda l: l.id):
        if lv.family not in families:
            raise SourceError(lv.path, lv.notes.get("tileset", 1), f"no palette family '{lv.family}' "
                                                                   f"in {families_dir}")
        if lv.family not in game.tilesets:
            pal = palette.build(families[lv.family])
            game.palettes[lv.family] = pal
            game.tilesets[lv.family] = compose.Tileset(lv.family, pal)
        ts = game.tilesets[lv.family]
        composer = compose.Composer(ts, Art(ts.palette, lv.liquid, lv.material == "wall"))
        pic = compose.picture(lv, composer)
        compose.check_stream_budget(lv, pic)
        if pic.anim_tiles > checks.MAX_ANIM_TILES:
            raise SourceError(lv.path, lv.anims[0][1], f"{pic.anim_tiles} animated tiles; at most "
                                                       f"{checks.MAX_ANIM_TILES} fit before the streamed ones")
        game.pictures[lv.id] = pic
    for fam, ts in game.tilesets.items():
        if len(ts.entries) > 8192:
            raise SourceError(families_dir, 1, f"family {fam} draws {len(ts.entries)} tiles; a tile set holds 8192")
    return game
