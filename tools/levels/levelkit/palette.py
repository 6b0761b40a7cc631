"""A planet's background palette, built from its palette family: five banks of
16 colours, each with a job, so that every 8 x 8 tile draws from one bank.

    bank 0  ground: earth ramp, its surface dressing (grass, weed, ...), accent
    bank 2  danger and liquids: spikes, acid, water
    bank 3  far: back walls and caves, paler and bluer than the playfield
    bank 4  structure: metal, stone or rock of walls and machines, lamps, glass
    bank 5  wood and paint: planks, crates, fences, signs
    bank 1  left free for the palette effects some levels play on their tiles

Banks 8-10 and 13 belong to the area visuals and effects; the level palette
stops before them. Colour 0 is the backdrop."""
from dataclasses import dataclass, field

GROUND, FREE, DANGER, FAR, STRUCTURE, WOOD = 0, 1, 2, 3, 4, 5
BANKS = 6

DANGER_RAMP = [(0x60, 0x10, 0x18), (0xA8, 0x20, 0x20), (0xE0, 0x48, 0x28), (0xF8, 0x90, 0x38), (0xF8, 0xE0, 0x90)]
ACID_RAMP = [(0x28, 0x60, 0x10), (0x50, 0xA0, 0x18), (0x98, 0xE0, 0x30)]
WATER_RAMP = [(0x10, 0x30, 0x68), (0x18, 0x50, 0x98), (0x30, 0x78, 0xC0), (0x68, 0xB0, 0xE0), (0xC0, 0xE8, 0xF8)]


def to15(rgb):
    r, g, b = rgb
    return (r >> 3) | (g >> 3) << 5 | (b >> 3) << 10


def snap(rgb):
    """As the handheld stores it: 5 bits a channel, repeated into the low bits."""
    return tuple(min(255, (max(0, int(round(v))) & 0xF8) | (max(0, int(round(v))) & 0xF8) >> 5) for v in rgb)


def mix(a, b, t):
    return snap(tuple(x + (y - x) * t for x, y in zip(a, b)))


def lum(rgb):
    r, g, b = rgb
    return 299 * r + 587 * g + 114 * b


def desaturate(rgb, t):
    g = lum(rgb) / 1000
    return snap(tuple(v + (g - v) * t for v in rgb))


def ramp_of(colours, n):
    """Stretch or shrink a dark-to-light ramp to n colours."""
    if len(colours) == n:
        return [snap(c) for c in colours]
    out = []
    for i in range(n):
        pos = i * (len(colours) - 1) / (n - 1)
        lo = int(pos)
        hi = min(lo + 1, len(colours) - 1)
        out.append(mix(colours[lo], colours[hi], pos - lo))
    return out


@dataclass
class Palette:
    family: str
    build: str = "stone"                        # how the family's walls are made (families.BUILDS)
    colours: list = field(default_factory=lambda: [(0, 0, 0)] * (16 * BANKS))
    roles: dict = field(default_factory=dict)   # role name -> list of palette indexes, dark to light

    def put(self, bank, first, role, colours):
        idx = []
        for i, c in enumerate(colours):
            self.colours[bank * 16 + first + i] = snap(c)
            idx.append(bank * 16 + first + i)
        self.roles[role] = idx
        return idx

    def __getitem__(self, role):
        return self.roles[role]

    def words(self):
        return [to15(c) for c in self.colours]


def floor_lights(p):
    """The colours the floors are lit with along their top edge (a wall's, a
    plank's, the ground's and the grass's), each with the tone under it: a
    walkable surface's alone (decoration never looks walkable)."""
    st, wd, g, s = p["structure"], p["wood"], p["ground"], p["surface"]
    return {st[4]: st[3], wd[2]: wd[1], g[4]: g[2], g[3]: g[2], s[4]: s[2], s[3]: s[2]}


def build(family):
    """family: the reader's Family (ramps of 8-bit colours, dark to light)."""
    R = family.ramps
    ground = ramp_of(R["ground"], 5)
    sky = ramp_of(R["sky"], 5)
    accent = ramp_of(R["accent"], 3)
    surface_src = next((R[k] for k in ("foliage", "weed", "flesh") if k in R), None)
    if surface_src is None:
        surface = [mix(ground[1], accent[0], 0.5), mix(ground[2], accent[1], 0.5), mix(ground[3], accent[1], 0.4),
                   mix(ground[4], accent[2], 0.4), mix(ground[4], (255, 255, 240), 0.3)]
    else:
        surface = ramp_of(surface_src, 5)
    structure_src = next((R[k] for k in ("metal", "stone", "rock") if k in R), None)
    if structure_src is None:
        structure = [desaturate(mix(c, sky[2], 0.25), 0.35) for c in ground]
    else:
        structure = ramp_of(structure_src, 5)
    glow_src = next((R[k] for k in ("lamp", "neon", "energy") if k in R), None)
    glow = ramp_of(glow_src, 3) if glow_src else [accent[1], accent[2], mix(accent[2], (255, 255, 255), 0.5)]
    water = ramp_of(R["water"], 5) if "water" in R else WATER_RAMP

    p = Palette(family.name, getattr(family, "build", "stone"))
    # bank 0: ground
    p.put(GROUND, 1, "ground", ground)
    p.put(GROUND, 6, "surface", surface)
    p.put(GROUND, 11, "accent", accent)
    p.put(GROUND, 14, "outline", [mix(ground[0], (0, 0, 0), 0.45)])
    p.put(GROUND, 15, "shine", [mix(ground[4], (255, 255, 240), 0.45)])
    # bank 1 stays free for the levels' palette effects: a copy of ground
    p.put(FREE, 1, "free", ground + surface + accent)
    # bank 2: danger and liquids
    p.put(DANGER, 1, "danger", DANGER_RAMP)
    p.put(DANGER, 6, "acid", ACID_RAMP)
    p.put(DANGER, 9, "water", water)
    p.put(DANGER, 14, "dark", [mix(structure[0], (0, 0, 0), 0.3), structure[1]])
    # bank 3: far tones, paler and bluer, narrow in value
    haze = sky[2]
    back = [desaturate(mix(c, haze, 0.3), 0.35) for c in ground[:4]]
    back_struct = [desaturate(mix(c, haze, 0.55), 0.4) for c in structure[:4]]
    p.put(FAR, 1, "back", back)
    p.put(FAR, 5, "backstruct", back_struct)
    p.put(FAR, 9, "sky", sky)
    p.put(FAR, 14, "backglow", [mix(glow[1], haze, 0.3), mix(glow[2], haze, 0.2)])
    # bank 4: structure
    p.put(STRUCTURE, 1, "structure", structure)
    p.put(STRUCTURE, 6, "structdark", [mix(structure[0], (0, 0, 0), 0.4)])
    p.put(STRUCTURE, 7, "glow", glow)
    p.put(STRUCTURE, 10, "accent2", accent)
    p.put(STRUCTURE, 13, "glass", [mix(sky[2], structure[2], 0.3), sky[3], mix(sky[4], (255, 255, 255), 0.3)])
    # bank 5: wood and paint
    wood = [mix(ground[1], accent[0], 0.3), mix(ground[3], accent[1], 0.3), mix(ground[4], accent[2], 0.3)]
    p.put(WOOD, 1, "wood", wood)
    p.put(WOOD, 4, "wooddark", [mix(wood[0], (0, 0, 0), 0.45)])
    p.put(WOOD, 5, "paint", accent)
    p.put(WOOD, 8, "iron", structure[1:4])
    p.put(WOOD, 11, "paper", [mix(ground[4], (255, 250, 230), 0.5), mix(ground[4], (255, 250, 230), 0.8)])
    # the backdrop: the darkest sky tone
    p.colours[0] = snap(sky[0])
    return p
