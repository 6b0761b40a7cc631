"""Turns a level's cells, art characters and decorations into what the tile
engine reads: the shared tile set of its palette family (4-bit 8 x 8 tiles,
each drawn from one palette bank), the level's map of tile numbers with flip
and bank bits, and its animated tile sets."""
from dataclasses import dataclass, field

from gfxtool.errors import SourceError

from . import art as A
from . import geometry as geo
from .palette import floor_lights

STREAM_SLOTS = 1024          # the tile engine's streamed slots, including startTid
WINDOW = (41, 24)            # the streamed window in 8-px tiles


def tile_bytes(px):
    """64 palette-in-bank indexes (0..15) -> 32 bytes, left pixel in the low nibble."""
    return bytes(px[i] | px[i + 1] << 4 for i in range(0, 64, 2))


def _flip(px, h, v):
    out = []
    for y in range(8):
        sy = 7 - y if v else y
        row = px[sy * 8:sy * 8 + 8]
        out.extend(row[::-1] if h else row)
    return out


class Tileset:
    """The tiles of one palette family, shared by its levels."""

    def __init__(self, family, palette):
        self.family = family
        self.palette = palette
        self.entries = []            # tile data, 32 bytes each
        self._index = {}             # data -> (entry, hflip, vflip)
        self.remapped = 0
        # A pixel taken into another bank never becomes a floor's lit edge.
        self._lit = set(floor_lights(palette))

    def resolve(self, pixels):
        """pixels: 64 palette indexes (bank*16 + i, 0 clear) -> (bank, 64 in-bank indexes).
        The tile takes the bank most of its pixels are in; the others take
        its nearest colours."""
        counts = {}
        for p in pixels:
            if p:
                counts[p >> 4] = counts.get(p >> 4, 0) + 1
        if not counts:
            return None, None
        bank = max(sorted(counts), key=lambda b: counts[b])
        out = []
        for p in pixels:
            if not p:
                out.append(0)
            elif p >> 4 == bank:
                out.append(p & 15)
            else:
                self.remapped += 1
                out.append(self._nearest(p, bank))
        return bank, out

    def _nearest(self, p, bank):
        cols = self.palette.colours
        r, g, b = cols[p]
        best, bi = None, 1
        for i in range(1, 16):
            if bank * 16 + i in self._lit:
                continue
            cr, cg, cb = cols[bank * 16 + i]
            d = (cr - r) ** 2 + (cg - g) ** 2 + (cb - b) ** 2
            if best is None or d < best:
                best, bi = d, i
        return bi

    def add(self, px):
        """In-bank pixels of a tile -> (entry, hflip, vflip), reusing a flipped copy."""
        for h in (False, True):
            for v in (False, True):
                data = tile_bytes(_flip(px, h, v))
                hit = self._index.get(data)
                if hit is not None:
                    return hit, h, v
        data = tile_bytes(px)
        self._index[data] = len(self.entries)
        self.entries.append(data)
        return len(self.entries) - 1, False, False


@dataclass
class AnimSet:
    name: str
    kind: int
    frames: list = field(default_factory=list)   # per frame: list of 32-byte tiles
    slots: dict = field(default_factory=dict)    # (cell key, quadrant) -> slot within the set
    count: int = 0                               # tiles of one frame: quadrants that move alike share a slot


@dataclass
class LevelPicture:
    map: list              # (2W * 2H) u32 TileMapCell words
    anims: list            # AnimSet, in the level's order
    anim_tiles: int        # tiles of one frame of every set together
    static_entries: set


def _covers(kind):
    """A cell that hides what lies behind it and the edge of the cell beside
    it: solid over its whole square (a slope's full continuation too)."""
    f = geo.flags_of(kind)
    return bool(f & geo.SOLID) and not f & (geo.LIQUID | geo.CEILING) and (not f & geo.SLOPE or geo.is_full(kind)) \
        and kind not in (3, 130) and not 126 <= kind <= 129


def _depth(lv, c, r, same):
    """Cells above (c, r), up to the art's deepest layer, for which same(kind) holds."""
    d = 0
    while d < A.MAX_DEPTH and same(lv.cell(c, r - d - 1)):
        d += 1
    return d


def _art_char(lv, c, r):
    return lv.art[r % lv.height][c % lv.width]


class Composer:
    def __init__(self, tileset, art):
        self.ts = tileset
        self.art = art
        self._composites = {}
        self._tiles = {}

    def cell_layers(self, lv, c, r, decos_at):
        """The picture layers of cell (c, r): (back, decos, fore) as keys for art."""
        kind = lv.cell(c, r)
        ch = _art_char(lv, c, r)
        f = geo.flags_of(kind)
        material = A.SOLID_ART.get(ch, lv.material)
        variant = A._h(c, r, lv.id) % 4
        pos = (c % A.CELLS[0], r % A.CELLS[1])
        if ch in A.BACK_ART:
            back = A.BACK_ART[ch]
            if back == "none":
                back = A.BACK_ART.get(lv.backdrop, "none")
        elif ch in A.SOLID_ART:
            back = A.BACK_ART.get(lv.backdrop, "none")
        else:
            raise SourceError(lv.path, lv.art_lines[r] if lv.art_lines else 1,
                              f"art character '{ch}' at column {c} means nothing")
        fore = None
        if f and kind not in (0,):
            above = lv.cell(c, r - 1)
            if kind == 4:
                exposed = (above != 4, False, False, False)
                depth = _depth(lv, c, r, lambda k: k == 4)
            else:
                exposed = (not _covers(above), not _covers(lv.cell(c, r + 1)),
                           not _covers(lv.cell(c - 1, r)), not _covers(lv.cell(c + 1, r)))
                depth = _depth(lv, c, r, _covers)
            fore = (kind, material, exposed, variant, pos, depth)
        if fore and _covers(kind):
            back = "none"  # hidden behind an opaque cell
        back_pos = pos if back in A.TEXTURED_BACK else (0, 0)
        base = A.BACK_ART.get(lv.backdrop) if back in A.ON_BASE else None
        return (back, material, variant, back_pos, base), tuple(decos_at.get((c, r), ())), fore

    def composite(self, layers, frames):
        """16x16 picture of the layers; frames: name of the animated part -> frame."""
        key = (layers, tuple(sorted(frames.items())))
        hit = self._composites.get(key)
        if hit is not None:
            return hit
        back, decos, fore = layers
        img = [row[:] for row in self.art.back(back[0], back[1], back[2], frames.get(A.ANIM_OF.get(back[0]), 0),
                                                pos=back[3], base=back[4])]

        def over(pic):
            for y in range(16):
                row, src = img[y], pic[y]
                for x in range(16):
                    if src[x]:
                        row[x] = src[x]

        for name, dx, dy in decos:
            if name not in A.FRONT_DECOS:
                over(self.art.deco_cell(name, dx, dy, frames.get(A.ANIM_OF.get(name, name), 0)))
        if fore:
            kind, material, exposed, variant, pos, depth = fore
            anim = "belt" if geo.flags_of(kind) & geo.CONVEYOR else "water"
            over(self.art.cell(kind, material, exposed, variant, frames.get(anim, 0), pos, depth))
        for name, dx, dy in decos:
            if name in A.FRONT_DECOS:
                over(self.art.deco_cell(name, dx, dy, frames.get(A.ANIM_OF.get(name, name), 0)))
        self._composites[key] = img
        return img

    def static_tile(self, layers, q):
        """(tile set entry, hflip, vflip, bank) of a quadrant of a still picture; None when clear."""
        key = (layers, q)
        if key in self._tiles:
            return self._tiles[key]
        px = self.quadrant(self.composite(layers, {}), q)
        bank, inbank = self.ts.resolve(px)
        hit = None
        if bank is not None:
            entry, h, v = self.ts.add(inbank)
            hit = (entry, h, v, bank)
        self._tiles[key] = hit
        return hit

    @staticmethod
    def quadrant(img, q):
        ox, oy = (q & 1) * 8, (q >> 1) * 8
        return [img[oy + y][ox + x] for y in range(8) for x in range(8)]


def animated_parts(lv, layers):
    """Names of the level's animated sets that this cell's picture moves with."""
    back, decos, fore = layers
    out = []
    listed = [a for a, _ in lv.anims]
    if fore:
        kind = fore[0]
        f = geo.flags_of(kind)
        if kind == 4 and "water" in listed:
            out.append("water")
        if f & geo.CONVEYOR and "belt" in listed:
            out.append("belt")
    if A.ANIM_OF.get(back[0]) in listed:
        out.append(A.ANIM_OF[back[0]])
    for name, _, _ in decos:
        if A.ANIM_OF.get(name, name) in listed:
            out.append(A.ANIM_OF.get(name, name))
    return out


def deco_cells(lv):
    """(c, r) -> [(deco name, dx, dy)] in the order the decos are listed."""
    at = {}
    for d in lv.decos:
        if d.piece not in A.DECOS:
            raise SourceError(lv.path, d.line, f"unknown deco '{d.piece}' (one of {', '.join(sorted(A.DECOS))})")
        w, h = A.DECOS[d.piece]
        if not (0 <= d.c and d.c + w <= lv.width and 0 <= d.r and d.r + h <= lv.height):
            raise SourceError(lv.path, d.line, f"deco {d.piece} ({w} x {h} cells) reaches outside the level")
        for dy in range(h):
            for dx in range(w):
                at.setdefault((d.c + dx, d.r + dy), []).append((d.piece, dx, dy))
    return at


def picture(lv, composer):
    """Builds the level's map and animated sets against the family tileset."""
    for name, line in lv.anims:
        if name not in A.ANIMS:
            raise SourceError(lv.path, line, f"unknown animated set '{name}' (one of {', '.join(sorted(A.ANIMS))})")
    decos_at = deco_cells(lv)
    ts = composer.ts
    W, H = lv.width * 2, lv.height * 2
    anims = {name: AnimSet(name, A.ANIMS[name][0]) for name, _ in lv.anims}
    order = [name for name, _ in lv.anims]
    # first pass: static tiles and the animated cells' slots
    cells = {}
    plain_back = A.BACK_ART.get(lv.backdrop, "none") == "none"
    for r in range(lv.height):
        row, art_row = lv.cells[r], lv.art[r]
        for c in range(lv.width):
            if plain_back and row[c] == 0 and art_row[c] in ". " and (c, r) not in decos_at:
                continue  # nothing drawn: tile 0
            layers = composer.cell_layers(lv, c, r, decos_at)
            parts = animated_parts(lv, layers)
            cells[(c, r)] = (layers, parts[0] if parts else None)
    slot_base, base = {}, 1
    for name in order:
        s = anims[name]
        alike = {}  # the frames' pixels -> slot: one picture drawn in many places takes its tiles once
        for (c, r), (layers, part) in cells.items():
            if part != name:
                continue
            for q in range(4):
                key = (layers, q)
                if key not in s.slots:
                    frames = A.ANIMS[name][1]
                    pics = [composer.quadrant(composer.composite(layers, {name: f}), q) for f in range(frames)]
                    if all(not any(p) for p in pics):
                        continue
                    if all(p == pics[0] for p in pics):
                        continue  # does not move: a static tile serves
                    s.slots[key] = alike.setdefault(tuple(tuple(p) for p in pics), len(alike))
        s.count = len(alike)
        slot_base[name] = base
        base += s.count
    anim_tiles = base - 1
    start = base  # startTid: the first streamed tile number
    # frames of each set
    for name in order:
        s = anims[name]
        frames = A.ANIMS[name][1]
        s.frames = [[b""] * s.count for _ in range(frames)]
        for (layers, q), slot in s.slots.items():
            bank = None
            for f in range(frames):
                px = composer.quadrant(composer.composite(layers, {name: f}), q)
                b, inbank = ts.resolve(px)
                if bank is None:
                    bank = b if b is not None else 0
                elif b is not None and b != bank:
                    inbank = [ts._nearest(p, bank) if p and p >> 4 != bank else p & 15 for p in px]
                s.frames[f][slot] = tile_bytes(inbank or [0] * 64)
            s.slots[(layers, q)] = (slot, bank)
    # the map
    words = [0] * (W * H)
    used = set()
    for (c, r), (layers, part) in cells.items():
        for q in range(4):
            tx, ty = c * 2 + (q & 1), r * 2 + (q >> 1)
            if part is not None and (layers, q) in anims[part].slots:
                slot, bank = anims[part].slots[(layers, q)]
                words[ty * W + tx] = (slot_base[part] + slot) | (bank << 28)
                continue
            hit = composer.static_tile(layers, q)
            if hit is None:
                continue
            entry, h, v, bank = hit
            used.add(entry)
            words[ty * W + tx] = ((entry + start) & 0xFFFF) | (h << 26) | (v << 27) | (bank << 28)
    return LevelPicture(words, [anims[n] for n in order], anim_tiles, used)


def check_stream_budget(lv, pic):
    """The distinct streamed tiles of any 41 x 24 window, plus startTid, stay
    below 1024 (checked over windows of 49 x 32 tiles every 8 tiles, which
    cover every 41 x 24 window)."""
    start = pic.anim_tiles + 1
    budget = STREAM_SLOTS - start
    W, H = lv.width * 2, lv.height * 2
    if len(pic.static_entries) < budget:
        return
    ww, wh = WINDOW[0] + 8, WINDOW[1] + 8
    for oy in range(0, H, 8):
        for ox in range(0, W, 8):
            seen = set()
            for y in range(oy, oy + wh):
                row = (y % H) * W
                for x in range(ox, ox + ww):
                    t = pic.map[row + x % W] & 0xFFFF
                    if t >= start:
                        seen.add(t)
            if len(seen) >= budget:
                raise SourceError(lv.path, lv.cells_line, f"the view around cell ({ox // 2}, {oy // 2}) needs "
                                                          f"{len(seen)} different tiles; the tile engine streams "
                                                          f"{budget} beside the {start - 1} animated ones")
