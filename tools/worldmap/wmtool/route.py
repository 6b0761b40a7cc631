"""Routes the pathways as 4-connected runs of 8-px cells on the 64 x 32 map.

A pathway runs from its 'from' location's cell to its 'to' location's cell,
leaving each end in the direction of the slot that names the other end. Its
entry list holds exactly `count` cells: the cells between the two ends, and
one or both end cells where the step count asks for it (a run of s steps has
s - 1 cells between its ends, and s has the parity of the ends' distance).
Every location's own cell has a tile too, so that the ship, which steps only
onto tiles unless it has no choice, can step onto it.

The runs keep one free cell between each other and stay off the other
locations' icons. Among the runs of the exact length the router takes the
cheapest (fewest turns, then the most room around them, then no part of a
run beside another part of it) on which the ship flies cell by cell both ways;
when no run of that length allows it (two locations too close for the count),
the cheapest one on which the ship still arrives both ways."""
import heapq

from .source import STEPS, MapError, Pathway, guide_pairs
from .steer import fly

MAP_W, MAP_H = 64, 32
# Rows the map shows above the location panel (the camera stays at y 78).
TOP_ROW, BOTTOM_ROW = 0, 15
ICON_HALF = 8                       # icons are 16 x 16 sprites centred on the point
TURN_COST = 40
NEAR_COST = 3                       # per blocked cell around a cell of the run
PAST_END_COST = 4                   # per cell a run lies beyond its ends' columns, per cell of it
EDGE_COST = 2                       # per cell of the run on the shown area's edge
TOUCH_COST = 400                    # per cell of a run beside an earlier part of it
GUIDE_DETOURS = 8                   # a guide may be this many pairs of steps longer than the distance
CANDIDATES = 400
TURNED_COST = 1000                  # a run that leaves an end other than towards the slot
RESERVED_STEPS = 3                  # cells out of a location kept for the run towards each neighbour                    # runs tried before settling for one the ship does not follow exactly
_DIR = ("up", "right", "down", "left")


def turn_left(d):
    return (d + 3) % 4


def turn_right(d):
    return (d + 1) % 4


def opposite(d):
    return (d + 2) % 4


def step(cell, d):
    return cell[0] + STEPS[d][0], cell[1] + STEPS[d][1]


def neighbours4(cell):
    return [step(cell, d) for d in range(4)]


def inside(cell):
    return 0 <= cell[0] < MAP_W and TOP_ROW <= cell[1] <= BOTTOM_ROW


def icon_cells(loc):
    """Cells an icon covers, and the location's cell with the cells beside it
    (a pathway passing there would lead the ship onto the location)."""
    cells = {loc.cell()} | set(neighbours4(loc.cell()))
    if loc.icon:
        x0, y0, x1, y1 = loc.x - ICON_HALF, loc.y - ICON_HALF, loc.x + ICON_HALF - 1, loc.y + ICON_HALF - 1
        cells |= {(x, y) for x in range(x0 // 8, x1 // 8 + 1) for y in range(y0 // 8, y1 // 8 + 1)}
    return cells


def steps_for(p, dist):
    """Steps of the run and which end cells the entry list holds (None: one,
    chosen by the caller)."""
    if (p.count - dist) % 2:            # both ends listed, or neither: take both
        return p.count - 1, (True, True)
    return p.count, None


def choose_listed_end(wm, p):
    """With one end cell in the list: the end without an icon (its cell shows
    the pad where the path meets it); otherwise the 'from' end."""
    a, b = wm.locations[p.a], wm.locations[p.b]
    if b.icon == 0 and a.icon != 0:
        return (False, True)
    return (True, False)


def location_cells(wm):
    return {loc.cell() for loc in wm.locations[1:]}


class Router:
    def __init__(self, wm):
        self.wm = wm
        self.taken = set()          # inner cells of routed runs
        self.kept_clear = set()     # cells next to them
        self.tiled = location_cells(wm)

    def blocked_for(self, p):
        blocked = set(self.taken) | set(self.kept_clear)
        for loc in self.wm.locations[1:]:
            if loc.id not in (p.a, p.b):
                blocked |= icon_cells(loc)
            # The way out of every location towards each neighbour is kept
            # for the run that joins them.
            for d, n in enumerate(loc.neighbours):
                if n and {loc.id, n} != {p.a, p.b}:
                    c = loc.cell()
                    for _ in range(RESERVED_STEPS):
                        c = step(c, d)
                        blocked.add(c)
        blocked.add(self.wm.locations[p.a].cell())
        blocked.add(self.wm.locations[p.b].cell())
        return blocked

    def route(self, p):
        wm = self.wm
        a, b = wm.locations[p.a], wm.locations[p.b]
        start, goal = a.cell(), b.cell()
        out_slot, back_slot = a.slot_of(p.b), b.slot_of(p.a)
        dist = abs(start[0] - goal[0]) + abs(start[1] - goal[1])
        blocked = self.blocked_for(p)
        if p.guide:
            # No entries to fill: the shortest run that fits.
            listed, options = (False, False), range(max(dist, 1), dist + 2 * GUIDE_DETOURS + 1, 2)
        else:
            steps, listed = steps_for(p, dist)
            if listed is None:
                listed = choose_listed_end(wm, p)
            if steps < max(dist, 1):
                raise MapError(wm.path, p.line, f"{p.name()}: {p.count} cells cannot join cells {start} and "
                                                f"{goal}, which are {dist} steps apart")
            options = (steps,)
        found = None
        for steps in options:
            # Leaving in the slot's direction both ways; failing a run the
            # ship follows so, leaving where the ship turns when it finds no
            # tile ahead.
            strict = self._search(p, start, goal, [out_slot], [back_slot], steps, blocked)
            if strict and strict[1]:
                found = strict
                break
            turned = self._search(p, start, goal, ship_turns(out_slot), ship_turns(back_slot), steps, blocked)
            found = turned if turned and turned[1] else strict or turned
            if found:
                break
        if found is None:
            raise MapError(wm.path, p.line,
                           f"{p.name()}: no run of {p.count if not p.guide else 'any'} cells leaves {p.a} going "
                           f"{_DIR[out_slot]} and {p.b} going {_DIR[back_slot]} on which the ship arrives both "
                           f"ways without touching another pathway or an icon")
        p.cells, p.exact = found
        p.listed = listed
        inner = p.cells[1:-1]
        self.taken |= set(inner)
        self.tiled |= set(inner)
        for c in inner:
            self.kept_clear |= set(neighbours4(c))
        return p

    def _cost(self, cell, blocked):
        near = sum(1 for dx in (-1, 0, 1) for dy in (-1, 0, 1)
                   if (dx or dy) and (cell[0] + dx, cell[1] + dy) in blocked)
        edge = cell[1] in (TOP_ROW, BOTTOM_ROW) or cell[0] in (0, MAP_W - 1)
        return NEAR_COST * near + (EDGE_COST if edge else 0)

    def _table(self, goal, in_dir, steps, blocked, cell_cost):
        """best[s][(cell, heading)]: the cheapest way (turns and room, not
        counting a run's touching itself) from that cell, arrived at with that
        heading, to the goal in exactly s more steps."""
        best = [dict() for _ in range(steps + 1)]
        for h in range(4):
            if h != opposite(in_dir):
                best[1][(step(goal, opposite(in_dir)), h)] = TURN_COST if h != in_dir else 0
        free = [(x, y) for x in range(MAP_W) for y in range(TOP_ROW, BOTTOM_ROW + 1) if (x, y) not in blocked]
        for s in range(2, steps + 1):
            cur, prev = best[s], best[s - 1]
            if not prev:
                break
            for c in free:
                if abs(c[0] - goal[0]) + abs(c[1] - goal[1]) > s:
                    continue
                for h in range(4):
                    b = None
                    for h2 in (h, turn_left(h), turn_right(h)):
                        n = step(c, h2)
                        v = prev.get((n, h2))
                        if v is None:
                            continue
                        v += cell_cost(n) + (TURN_COST if h2 != h else 0)
                        if b is None or v < b:
                            b = v
                    if b is not None:
                        cur[(c, h)] = b
        return best

    def _search(self, p, start, goal, out_dirs, back_dirs, steps, blocked):
        """Runs start -> goal of exactly `steps` steps whose first step goes
        one of out_dirs and whose last step is one of back_dirs reversed,
        cheapest first: the first one the ship flies cell by cell both ways,
        else the one it arrives on with the fewest extra steps; None when none
        fits. Returns (run, exact)."""
        cost_of = {}
        x0, x1 = min(start[0], goal[0]), max(start[0], goal[0])

        def cell_cost(c):
            if c not in cost_of:
                # Detours go up or down between the two ends rather than past them.
                past = max(0, x0 - c[0], c[0] - x1)
                cost_of[c] = 0 if c == goal else self._cost(c, blocked) + PAST_END_COST * past
            return cost_of[c]

        queue, serial = [], 0
        tables = {}
        for k, out_dir in enumerate(out_dirs):
            for j, back in enumerate(back_dirs):
                in_dir = opposite(back)
                if steps == 1:
                    if step(start, out_dir) == goal and out_dir == in_dir:
                        return self._judge(p, (start, goal), out_dirs[0], back_dirs[0])
                    continue
                first = step(start, out_dir)
                if not inside(first) or first in blocked:
                    continue
                if in_dir not in tables:
                    tables[in_dir] = self._table(goal, in_dir, steps, blocked, cell_cost)
                best = tables[in_dir]
                if (first, out_dir) not in best[steps - 1]:
                    continue
                extra = TURNED_COST * ((k > 0) + (j > 0))
                heapq.heappush(queue, (best[steps - 1][(first, out_dir)] + cell_cost(first) + extra, serial,
                                       (start, first), out_dir, in_dir, extra))
                serial += 1
        tried, fallback = 0, None
        while queue and tried < CANDIDATES:
            f, _, run, h, in_dir, extra = heapq.heappop(queue)
            left = steps - (len(run) - 1)
            if left == 0:
                tried += 1
                verdict = self._verdict(p, run, out_dirs[0], back_dirs[0])
                if verdict == 0:
                    return list(run), True
                if verdict is not None and (fallback is None or verdict < fallback[0]):
                    fallback = (verdict, list(run))
                continue
            best = tables[in_dir]
            c = run[-1]
            g = f - best[left][(c, h)]
            for h2 in (h, turn_left(h), turn_right(h)):
                n = step(c, h2)
                if left == 1:
                    if n != goal or h2 != in_dir:
                        continue
                    v = 0
                else:
                    v = best[left - 1].get((n, h2))
                    if v is None or n in run:
                        continue
                touch = 0
                if n != goal:
                    touch = sum(1 for m in neighbours4(n) if m in run[:-1] and m != start)
                step_cost = (cell_cost(n) if n != goal else 0) + (TURN_COST if h2 != h else 0) + TOUCH_COST * touch
                heapq.heappush(queue, (g + step_cost + v, serial, run + (n,), h2, in_dir, extra))
                serial += 1
        return (fallback[1], False) if fallback else None

    def _judge(self, p, run, out_dir, back_dir):
        verdict = self._verdict(p, run, out_dir, back_dir)
        return None if verdict is None else (list(run), verdict == 0)

    def _verdict(self, p, run, out_dir, back_dir):
        """0 when the ship flies the run cell by cell both ways (leaving each
        end heading for the slot that names the other); else the extra steps
        it takes; None when it does not arrive."""
        tiled = self.tiled | set(run)
        there = fly(tiled, run[0], STEPS[out_dir], run[-1])
        home = fly(tiled, run[-1], STEPS[back_dir], run[0])
        if there[-1] != run[-1] or home[-1] != run[0]:
            return None
        if there == list(run) and home == list(reversed(run)):
            return 0
        return len(there) + len(home) - 2 * len(run) + 1


def ship_turns(d):
    """The directions the ship leaves a location in when it heads d: d itself
    when a tile is ahead, else turned to (dy, dx), else to (-dy, -dx)."""
    dx, dy = STEPS[d]
    return [d, STEPS.index((dy, dx)), STEPS.index((-dy, -dx))]


def guides(wm):
    """A guide run for every pair of neighbours that no pathway joins."""
    out = []
    for a, b in guide_pairs(wm):
        out.append(Pathway(len(wm.pathways) + len(out), a, b, 0, -1, wm.locations[a].line, guide=True))
    return out


def slack(wm, p):
    """Cells a pathway has beyond the shortest run between its ends."""
    a, b = wm.locations[p.a].cell(), wm.locations[p.b].cell()
    return p.count - abs(a[0] - b[0]) - abs(a[1] - b[1])


def route_all(wm):
    """Routes the guides (the shortest runs that fit), then the pathways, the
    ones with the least room to spare first (a long detour can go round the
    others); returns the guides and the tiled cells of the map."""
    router = Router(wm)
    extra = guides(wm)
    for g in extra:
        router.route(g)
    for p in sorted(wm.pathways, key=lambda p: (slack(wm, p), p.index)):
        router.route(p)
    return extra, router.tiled


def entry_index(cell):
    """Screen-entry index of a cell of the 64 x 32 map (two 32 x 32 blocks side by side)."""
    x, y = cell
    return (1024 if x >= 32 else 0) + y * 32 + (x & 31)


def listed_cells(p):
    cells = p.cells if p.listed[0] else p.cells[1:]
    return cells if p.listed[1] else cells[:-1]


def entry_list(wm):
    """The screen-entry list: every pathway's listed cells, in pathway order."""
    out = []
    for p in wm.pathways:
        cells = listed_cells(p)
        if len(cells) != p.count:
            raise MapError(wm.path, p.line, f"{p.name()}: routed {len(cells)} cells for {p.count} entries")
        out += [entry_index(c) for c in cells]
    return out
