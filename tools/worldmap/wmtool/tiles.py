"""The pathways picture's cells, drawn by code: a lane of light two pixels
wide with a dim halo on either side and a bright dot every four pixels, so a
pathway reads as a dotted route across the sea of stars. A cell is straight or
a corner, given by the sides it joins; a location's cell is a round pad."""
import math

UP, RIGHT, DOWN, LEFT = range(4)
# Where a lane meets each side of an 8 x 8 cell.
_SIDE = {UP: (4.0, 0.0), RIGHT: (8.0, 4.0), DOWN: (4.0, 8.0), LEFT: (0.0, 4.0)}

HALO, LANE, DOT = 1, 2, 3      # roles of a cell's pixels (0: clear)


def _segment(px, py, ax, ay, bx, by):
    """Distance from a point to the segment a-b and the distance along it."""
    vx, vy = bx - ax, by - ay
    length = math.hypot(vx, vy)
    t = max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / (length * length)))
    qx, qy = ax + t * vx, ay + t * vy
    return math.hypot(px - qx, py - qy), t * length


def run_cell(a, b):
    """The 8 x 8 roles of a cell whose lane joins side a to side b."""
    ax, ay = _SIDE[a]
    bx, by = _SIDE[b]
    out = []
    for y in range(8):
        row = []
        for x in range(8):
            px, py = x + 0.5, y + 0.5
            d1, s1 = _segment(px, py, ax, ay, 4.0, 4.0)
            d2, s2 = _segment(px, py, 4.0, 4.0, bx, by)
            d, s = (d1, s1) if d1 <= d2 else (d2, 4.0 + s2)
            if d <= 1.0:
                row.append(DOT if 1.0 <= s % 4.0 < 3.0 else LANE)
            elif d <= 2.0:
                row.append(HALO)
            else:
                row.append(0)
        out.append(row)
    return out


def pad_cell():
    """The 8 x 8 roles of a location's cell: a round pad with a bright middle."""
    out = []
    for y in range(8):
        row = []
        for x in range(8):
            r = math.hypot(x + 0.5 - 4.0, y + 0.5 - 4.0)
            row.append(DOT if r <= 1.5 else LANE if r <= 2.6 else HALO if r <= 3.6 else 0)
        out.append(row)
    return out


def side_between(c, n):
    """The side of cell c that faces its neighbour n."""
    dx, dy = n[0] - c[0], n[1] - c[1]
    return {(0, -1): UP, (1, 0): RIGHT, (0, 1): DOWN, (-1, 0): LEFT}[(dx, dy)]


def cell_roles(run, i):
    """The roles of the i-th cell of a run (its end cells are locations)."""
    if i == 0 or i == len(run) - 1:
        return pad_cell()
    return run_cell(side_between(run[i], run[i - 1]), side_between(run[i], run[i + 1]))


def paint(runs, put):
    """Calls put(x, y, role) for every pixel of every run's cells (map pixels)."""
    for run in runs:
        for i, (cx, cy) in enumerate(run):
            for y, row in enumerate(cell_roles(run, i)):
                for x, role in enumerate(row):
                    if role:
                        put(cx * 8 + x, cy * 8 + y, role)
