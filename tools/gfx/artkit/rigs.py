"""Frames of the player's rig with poses of an author's own: the rig's
parts and poses, the author's poses added, composed frame by frame."""
import tempfile
from pathlib import Path

from . import paths


def player_rig_frames(extra_poses, frames):
    """The frames [(label, pose, flags)] composed by the player's rig with
    `extra_poses` (rig text) added, as legend rows of the player's palette."""
    from gfxtool import rig, sources
    pals = {}
    for f in sorted(paths.PALETTES.rglob("*.pal")):
        pal = sources.read_palette(f)
        pals[pal.name] = pal
    lines = (paths.GFX / "player" / "player.rig").read_text(encoding="utf-8").splitlines()
    body = lines[:next(i for i, line in enumerate(lines) if line.startswith("frame "))]
    text = "\n".join(body) + extra_poses + "".join(f"frame {k} {pose} {flags}\n"
                                                   for k, (_, pose, flags) in enumerate(frames))
    with tempfile.TemporaryDirectory() as tmp:
        src = Path(tmp) / "posed.rig"
        src.write_text(text, encoding="utf-8")
        sheet = rig.read_rig(src, pals)
    char = {v: k for k, v in pals["player"].legend.items()}
    w, h = sheet.graphic.width, sheet.graphic.height
    return [["".join(char[px[y * w + x]] for x in range(w)) for y in range(h)] for px in sheet.graphic.frames]
