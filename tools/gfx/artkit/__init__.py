"""The art kit the authors draw with (tools/gfx/README.md shows a new
author's shape):

- Grid: a frame of legend characters (or palette indices, clear=0) with the
  drawing primitives, the outline in the darkest tone (Grid.outline);
- shapes: pixel sets (polygons, discs, ellipses, their edges) and their
  shading lit from the top left (chunk, blob, rimmed, panel);
- palettes: ramp (shadows cooler, lights warmer), Pal (named colours),
  with_clear, write_palette;
- sheets: write_graphic (a frame sheet), strip and anim_line (an animation
  strip and its line; AnimLines gathers them), write_background, replace_block;
- run: the author's entry point, with contact sheets on '--preview DIR';
- player_rig_frames: frames of the player's rig with poses of one's own."""
from .grid import Grid
from .palette import Pal, ramp, read_legend, read_palette, rgb_hex, with_clear, write_palette
from .paths import ANIMS, BACKGROUNDS, GFX, MANIFEST, PALETTES, ROOT, SPRITES
from .preview import contact_sheet, run, write_previews
from .rigs import player_rig_frames
from .shapes import (LIGHT, blob, chunk, disc_mask, edge_of, ellipse_mask, fill, inside_poly, inside_rounded, panel,
                     poly_mask, rimmed, rotate, seg_dist)
from .sheet import AnimLines, anim_line, frame_rows, replace_block, strip, write_background, write_graphic

__all__ = ["Grid", "Pal", "ramp", "read_legend", "read_palette", "rgb_hex", "with_clear", "write_palette", "ANIMS", "BACKGROUNDS", "GFX",
           "MANIFEST", "PALETTES", "ROOT", "SPRITES", "contact_sheet", "run", "write_previews", "player_rig_frames", "LIGHT", "blob",
           "chunk", "disc_mask", "edge_of", "ellipse_mask", "fill", "inside_poly", "inside_rounded", "panel", "poly_mask", "rimmed", "rotate",
           "seg_dist", "AnimLines", "anim_line", "frame_rows", "replace_block", "strip", "write_background", "write_graphic"]
