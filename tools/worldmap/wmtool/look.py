"""The pathways picture's colours, from the world map's palette family."""
from .tiles import DOT, HALO, LANE


def colours(family):
    """(backdrop, {role: colour}) as 8-bit RGB."""
    path = family.ramp("path")
    return family.ramp("sky")[1], {HALO: path[0], LANE: path[2], DOT: path[3]}
