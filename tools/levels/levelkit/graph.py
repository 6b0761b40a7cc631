"""The connection graph of the levels: doors and other exits of the level
descriptions, ships to the world map, and the scripts, world map and mission
menu of facts.txt. Every level must be reachable from the new game, the world
map or the mission menu, and from every level the player must find a way
back to the world map or the title."""
from collections import defaultdict, deque

from .checks import destinations

SHIP = "world-map"


def build_graph(levels, facts):
    """node -> set of (node, why); nodes are level ids and the source names."""
    owner = {}
    for lv in levels.values():
        for p in lv.points.values():
            owner[p.id] = lv.id
    edges = defaultdict(set)
    for lv in levels.values():
        for e in lv.entities:
            if e.kind.name == "Ship":
                edges[lv.id].add((SHIP, f"{lv.scene} line {e.line}: ship"))
            if e.kind.name == "Door" and e.field("type") == 6:
                edges[lv.id].add(("title", f"{lv.scene} line {e.line}: end-of-mission door"))
            if not e.kind.exit:
                continue
            for role, pts in destinations(e):
                for pid in pts:
                    if pid and pid in owner:
                        edges[lv.id].add((owner[pid], f"{lv.scene} line {e.line}: {e.kind.name} {e.name} -> {pid}"))
    for frm, level, note, line in facts.enters:
        edges[frm].add((level, f"facts line {line}: {note}"))
    for frm, pid, note, line in facts.gos:
        if pid in owner:
            edges[frm].add((owner[pid], f"facts line {line}: {note}"))
    for frm, level, note, line in facts.views:
        edges[frm].add((level, f"facts line {line}: {note}"))
        edges[level].add((frm, f"facts line {line}: back from the view"))
    for level, note, line in facts.ends:
        edges[level].add(("title", f"facts line {line}: {note}"))
    for level, note, line in facts.navs:
        edges[level].add((SHIP, f"facts line {line}: {note}"))
    edges["title"].add(("new-game", "the title starts a new game"))
    return edges


def reachable(edges, starts):
    seen = set(starts)
    todo = deque(starts)
    while todo:
        n = todo.popleft()
        for m, _ in edges.get(n, ()):
            if m not in seen:
                seen.add(m)
                todo.append(m)
    return seen


def check_graph(levels, facts):
    """Failures as readable lines; empty when the graph holds."""
    fails = []
    edges = build_graph(levels, facts)
    start = reachable(edges, ["new-game", "world-map", "title"])
    for lid in sorted(levels):
        if lid not in start:
            fails.append(f"level {lid} {levels[lid].scene} cannot be reached from the new game, "
                         "the world map or the mission menu")
    for lid in sorted(levels):
        back = reachable(edges, [lid])
        if not back & {"world-map", "title"}:
            fails.append(f"level {lid} {levels[lid].scene} has no way back to the world map or the title")
    for frm, level, note, line in facts.enters:
        if not any(e.kind.number == 0 for e in levels[level].entities):
            fails.append(f"{levels[level].path}: {levels[level].scene} is entered at its player start "
                         f"({note}, facts line {line}) and has none")
    return fails
