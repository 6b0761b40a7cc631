"""The census of the levels: what every level holds (entities, creatures,
shards, pickups, checkpoints, characters, and every kind by name), written by
the generator to census.txt, and the lower bounds a level is held to.

A level file may carry

    floor entities=N creatures=N shards=N pickups=N   (any of them)
    sparse <reason words>

`floor` gives the figures that level may not fall below; `sparse` exempts a
one-player level from the rule that a level a player walks through holds at
least MIN_ENTITIES entities (cutscenes and boss rooms). The census test holds
every level to both and the world to its total."""
from dataclasses import dataclass, field

# A one-player level with fewer entities reads as empty, unless it is sparse.
MIN_ENTITIES = 25

# The figures a `floor` line may name.
FLOOR_FIGURES = ("entities", "creatures", "shards", "pickups")

# What the census counts, by kind name. Creatures: what lives wild in the
# levels and what the zoo shows of them (kinds in actors/creatures,
# actors/robots and actors/zootel).
CREATURES = frozenset("""
    Ensis EnsisAlpha EnsisEgg Yaomo YaomoAlpha Bawa BawaAlpha Flower Chiggy RoboEnsis Snapper Mossbat
    SpikyBall Piranha Frog Toot Xeno PrisonBot SentryGun ScanBot MaintenanceBot
    ZooEnsis ZooBawa ZooYaomo ZooEnsisAlpha ZooBawaAlpha ZooYaomoAlpha ZooChiggy ZooFlower ZooSnapper
    ZooMossbat ZooPrisonBot ZooRoboEnsis ZooScanBot ZooMaintenanceBot ZooFrog ZooPiranha ZooFish ZooXeno
""".split())
SHARDS = frozenset(("Shard", "BigShard"))
# What the player collects or breaks open for what it holds.
PICKUPS = frozenset(("PickupItem", "ShardBox", "Shardrock", "Powerup", "Pawstar"))
CHECKPOINTS = frozenset(("Checkpoint", "MCheckpoint"))
# The characters (kinds in actors/npcs that are someone, not a sign or a prop).
NPCS = frozenset("""
    Bones Crox Jeeko Klik Planck Plestro Precise Spatchi Lumsey Teeko Tutu Whippy Rudodir Rivev Xex Vorore
    Astronomer Mechanic Wilbo Mordecai Pellow Brannoc Aelia AeliaBaby Tommy Chopo Wolfin Rezid Rachael
    TotummyCitizen StalkNStem Deb Surban MamacudaOutside Chip Witch Nuyu Sbooch Gee Tuvek Zookeeper
    CherubSweet CherubSour Petrias Banban Tootie Fennor MrPlaceholder Caspen Tamsk Velsa Juicy Alby Karl
    Bughero Corvel Apo Gramma Harpon Kitpan Perchi Plug Girl Squirm Landlord Bollybrain CouncilNpc
    PlanckInjured OstrovanEnding
""".split())

CLASSES = (("creatures", CREATURES), ("shards", SHARDS), ("pickups", PICKUPS), ("checkpoints", CHECKPOINTS),
           ("npcs", NPCS))


@dataclass
class Row:
    id: int
    scene: str
    planet: int
    players: int
    entities: int = 0
    creatures: int = 0
    shards: int = 0
    pickups: int = 0
    checkpoints: int = 0
    npcs: int = 0
    kinds: dict = field(default_factory=dict)   # kind name -> count

    def figure(self, name):
        return getattr(self, name)


def count(lv):
    """The census row of one level."""
    row = Row(lv.id, lv.scene, lv.planet, lv.players, entities=len(lv.entities))
    for e in lv.entities:
        name = e.kind.name
        row.kinds[name] = row.kinds.get(name, 0) + 1
        for cls, names in CLASSES:
            if name in names:
                setattr(row, cls, getattr(row, cls) + 1)
    return row


def rows(levels):
    return [count(levels[lid]) for lid in sorted(levels)]


def shortfalls(levels):
    """Every level below its floor, and every one-player level under
    MIN_ENTITIES without a `sparse` line: one sentence each."""
    out = []
    for lid in sorted(levels):
        lv, row = levels[lid], count(levels[lid])
        for name, least in sorted(lv.floor.items()):
            if row.figure(name) < least:
                out.append(f"{lv.scene} (level {lid}) holds {row.figure(name)} {name}, below its floor of {least}")
        if lv.players == 1 and not lv.sparse and row.entities < MIN_ENTITIES:
            out.append(f"{lv.scene} (level {lid}) holds {row.entities} entities, under {MIN_ENTITIES}, "
                       "and has no 'sparse' line")
    return out


def one_kind(levels, allowed):
    """Every one-player level of more than two creatures where one kind holds
    more than half of them, unless `allowed` names the level's scene (its
    place allows only that kind): one sentence each."""
    out = []
    for lid in sorted(levels):
        lv, row = levels[lid], count(levels[lid])
        if lv.players != 1 or row.creatures <= 2 or lv.scene in allowed:
            continue
        kind, most = max(((k, n) for k, n in row.kinds.items() if k in CREATURES), key=lambda kn: (kn[1], kn[0]))
        if 2 * most > row.creatures:
            out.append(f"{lv.scene} (level {lid}): {most} of its {row.creatures} creatures are {kind}")
    return out


def text(levels):
    """census.txt: one row per level, then the totals."""
    table = rows(levels)
    head = ("id", "scene", "planet", "players", "entities", "creatures", "shards", "pickups", "checkpoints", "npcs")
    lines = ["# The levels' census, written by tools/levels/levelgen.py: one row per level, then the totals;",
             "# 'sparse' marks a level exempt from the rule of at least "
             f"{MIN_ENTITIES} entities, 'floor' the lower bounds it is held to.",
             "\t".join(head) + "\tkinds"]
    for r in table:
        lv = levels[r.id]
        kinds = " ".join(f"{k}:{n}" for k, n in sorted(r.kinds.items()))
        marks = []
        if lv.sparse:
            marks.append(f"sparse({lv.sparse})")
        if lv.floor:
            marks.append("floor(" + " ".join(f"{k}={v}" for k, v in sorted(lv.floor.items())) + ")")
        lines.append("\t".join(str(getattr(r, h)) for h in head) + "\t" + kinds
                     + ("\t" + " ".join(marks) if marks else ""))
    totals = {h: sum(getattr(r, h) for r in table) for h in head[4:]}
    kinds = {}
    for r in table:
        for k, n in r.kinds.items():
            kinds[k] = kinds.get(k, 0) + n
    lines.append("total\t" + "\t".join(f"{h}={v}" for h, v in totals.items()))
    lines.append("kinds\t" + " ".join(f"{k}:{n}" for k, n in sorted(kinds.items(), key=lambda kv: (-kv[1], kv[0]))))
    busiest = max(table, key=lambda r: (r.entities, -r.id))
    lines.append(f"busiest\t{busiest.id}\t{busiest.scene}\t{busiest.entities}")
    return "\n".join(lines) + "\n"


def world_total(levels):
    return sum(len(lv.entities) for lv in levels.values())
