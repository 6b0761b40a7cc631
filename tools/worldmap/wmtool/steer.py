"""The ship's steering on the pathways map, as the navigator runs it: every
fifth frame the ship steps one cell, straight on while the map has a tile
ahead, else turned to (dy, dx), else to (-dy, -dx) of its heading whether or
not a tile is there, until it stands on the cursor's cell."""
from .source import STEPS

STEP_LIMIT = 400


def fly(tiled, start, heading, goal, limit=STEP_LIMIT):
    """The cells the ship stands on from `start` (heading one of STEPS) until it
    reaches `goal`; the list ends early at `limit` steps (goal not reached)."""
    cell, (dx, dy) = start, heading
    seen = [cell]
    for _ in range(limit):
        if cell == goal:
            break
        nxt = (cell[0] + dx, cell[1] + dy)
        if nxt not in tiled:
            first = (dx, dy)
            dx, dy = first[1], first[0]
            nxt = (cell[0] + dx, cell[1] + dy)
            if nxt not in tiled:
                dx, dy = -first[1], -first[0]
                nxt = (cell[0] + dx, cell[1] + dy)
        cell = nxt
        seen.append(cell)
    return seen


def moves(wm):
    """Every move the cursor can make: (from, direction, to, the location the
    ship starts from). Moving onto the prison while it is passed over repeats
    the move from the prison (a move down continues left), so the ship flies
    on from the prison's cell; those moves are listed as well."""
    out = []
    for loc in wm.locations[1:]:
        for d, n in enumerate(loc.neighbours):
            if n:
                out.append((loc.id, d, n, loc.id))
                if n == 9:
                    d2 = 3 if d == 2 else d
                    beyond = wm.locations[9].neighbours[d2]
                    if beyond:
                        out.append((loc.id, d2, beyond, 9))
    return out


def check_moves(wm, tiled):
    """Flies every move; returns [(from, direction, to, cells flown, reached)]."""
    results = []
    for a, d, b, start in moves(wm):
        goal = wm.locations[b].cell()
        cells = fly(tiled, wm.locations[start].cell(), STEPS[d], goal)
        results.append((a, d, b, start, cells, cells[-1] == goal))
    return results
