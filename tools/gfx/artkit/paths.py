"""Where the art sources live: the authors write under content/gfx."""
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
GFX = ROOT / "content" / "gfx"
SPRITES = GFX / "sprites"
PALETTES = GFX / "palettes"
BACKGROUNDS = GFX / "backgrounds"
ANIMS = GFX / "anims.txt"
MANIFEST = GFX / "manifest.txt"
