"""Turns the manifest and the art sources into the game's tables (in memory)."""
import re
from dataclasses import dataclass, field
from pathlib import Path

from . import families as families_mod
from . import placeholder, reserved, rig, scenery, sources
from .errors import SourceError
from .formats import TILE, bgr555, pack_frame, pack_tile, rl_compress, size_code

STANDIN_PALETTE_ID = 390     # palette of stand-ins that name none of their own
BLANK_ANIM = [(0, 0)]        # one entry, frame 0, shown for one update
STANDIN_ANIM = [(0, 8)]


@dataclass
class GfxRecord:
    id: int
    image_offset: int
    palette_offset: int
    image_words: int
    palette_id: int
    frame_count: int
    frame_words: int
    colour_count: int
    bpp: int
    width: int
    height: int
    size_code: int
    flags: int = 0
    status: str = "unused"
    frames: list = field(default_factory=list, repr=False)   # pixel lists, for previews
    palette: list = field(default_factory=list, repr=False)


@dataclass
class BgRecord:
    id: int
    name: str
    kind: int
    width: int
    height: int
    first_tile: int
    palette_bank: int
    tile_compression: int
    map_compression: int
    tiles: bytes           # as stored (compressed or raw), whole words
    map: bytes
    palette: list          # BGR555 words
    regions: list
    status: str = "unused"
    raw_tiles: bytes = b""
    raw_map: list = field(default_factory=list)


@dataclass
class AnimRecord:
    id: int
    loop: bool
    entries: list
    status: str = "unused"


@dataclass
class Tables:
    gfx: list
    image: bytearray
    palettes: list          # BGR555 words, the sprite palette blob
    anims: list
    bgs: list
    bg_names: dict
    sheets: dict = field(default_factory=dict)   # rig-made graphics by id: gun points per frame
    names: dict = field(default_factory=dict)   # kind -> {name: (id, note)} (named_ids)


def load(content):
    """Reads every source below `content` and builds the tables."""
    content = Path(content)
    manifest = sources.read_manifest(content / "manifest.txt")
    palettes = {}
    for p in sorted((content / "palettes").rglob("*.pal")):
        pal = sources.read_palette(p)
        palettes[pal.name] = pal
    by_id = {}
    for pal in palettes.values():
        if pal.id in by_id:
            raise SourceError(pal.path, 1, f"palette id {pal.id} is also given by {by_id[pal.id].path}")
        by_id[pal.id] = pal
    anims = sources.read_anims(content / "anims.txt") if (content / "anims.txt").exists() else {}
    if (content / "reserved.txt").exists():
        reserved.check(reserved.read(content / "reserved.txt"), manifest, palettes.values())
    names = named_ids(manifest, palettes)
    tables = build(content, manifest, palettes, anims, families_mod.read_families(content / "families"))
    tables.names = names
    return tables


NAME_PREFIX = {"gfx": "gfx", "anim": "anim", "bg": "bg", "palette": "pal"}


def named_ids(manifest, palettes):
    """The code's names of ids: name= on a manifest line, 'name' in a palette
    file. Returns {kind: {name: (id, note)}} for gfx, anim, bg and palette, the
    note being the manifest's use text or the palette's file. A name is a
    C identifier made of its kind's prefix and a capital or a digit
    (gfxLantern, animLantern, bgTestCard, palLantern), given once per kind."""
    out = {kind: {} for kind in NAME_PREFIX}
    places = [(kind, e.attrs["name"], e.id, e.path, e.line, e.use)
              for kind in ("gfx", "anim", "bg") for e in manifest[kind].values() if "name" in e.attrs]
    places += [("palette", p.id_name, p.id, p.path, p.id_name_line, f"palettes/{Path(p.path).name}")
               for p in palettes.values() if p.id_name]
    for kind, name, ident, path, line, note in sorted(places, key=lambda x: (x[3], x[4])):
        prefix = NAME_PREFIX[kind]
        if not re.fullmatch(prefix + r"[A-Z0-9][A-Za-z0-9_]*", name):
            raise SourceError(path, line, f"{kind} {ident}: name '{name}' must be '{prefix}' and a capitalised "
                                          f"identifier, like {prefix}Lantern")
        if name in out[kind]:
            raise SourceError(path, line, f"{kind} {ident}: name {name} is already {kind} {out[kind][name][0]}'s")
        out[kind][name] = (ident, note)
    return out


def _source(content, entry):
    path = content / entry.attrs["source"]
    if not path.exists():
        raise SourceError(entry.path, entry.line, f"{entry.kind} {entry.id}: source {entry.attrs['source']} does not exist")
    return path


def _check_declared(entry, g):
    """The manifest's size and frame count, where given, must match the art."""
    if "size" in entry.attrs and entry.attrs["size"] != f"{g.width}x{g.height}":
        raise SourceError(entry.path, entry.line,
                          f"gfx {entry.id}: manifest says size {entry.attrs['size']}, art is {g.width}x{g.height}")
    if "frames" in entry.attrs and int(entry.attrs["frames"]) != len(g.frames):
        raise SourceError(entry.path, entry.line,
                          f"gfx {entry.id}: manifest says {entry.attrs['frames']} frames, art has {len(g.frames)}")


def build(content, manifest, palettes, anim_sources, families=None):
    gfx_entries = manifest["gfx"]
    art, sheets, rigs = {}, {}, {}
    by_id = {p.id: p for p in palettes.values()}
    bgs, names = _backgrounds(content, manifest["bg"], palettes, families)
    for gid, e in gfx_entries.items():
        if e.status == "art" and "bgbank" in e.attrs:
            art[gid] = _bank_graphic(e, gid, bgs)
            continue
        if e.status == "art" and "source" not in e.attrs:
            # A palette-only graphic: no frames, the colours of its palette id.
            pid = int(e.attrs["palette"])
            if pid not in by_id:
                raise SourceError(e.path, e.line, f"gfx {gid}: no palette file gives palette id {pid}")
            w, h = (int(v) for v in e.attrs.get("size", "8x8").split("x"))
            # More than 16 colours (a 32-colour livery) only an 8-bit graphic holds.
            bpp = 4 if len(by_id[pid].colours) <= 16 else 8
            art[gid] = sources.Graphic(gid, w, h, bpp, by_id[pid], [], e.path)
            continue
        if e.status == "art":
            src = _source(content, e)
            if src.suffix == ".rig":
                if src not in rigs:
                    rigs[src] = rig.read_rig(src, palettes)
                sheet = rigs[src]
                if gid in sheet.splits:
                    g = sheet.splits[gid]
                else:
                    sheets[gid] = sheet
                    g = sheet.graphic
            else:
                g = sources.read_graphic(src, palettes)
            if g.id != gid:
                raise SourceError(g.path, 1, f"graphic id {g.id} does not match the manifest's gfx {gid}")
            _check_declared(e, g)
            art[gid] = g

    # Palette blob: one block per palette id, shared by every graphic naming it.
    pal_colours = {}
    for g in art.values():
        pal_colours[g.palette.id] = g.palette.colours
    # A palette file gives its id its colours also while only stand-ins name
    # the id (colours that a drawn effect borrows from a graphic not drawn yet).
    for pal in palettes.values():
        pal_colours.setdefault(pal.id, pal.colours)
    wanted = {}
    for gid, e in gfx_entries.items():
        if e.status == "placeholder":
            pid = int(e.attrs.get("palette", STANDIN_PALETTE_ID))
            if pid >= sources.PALETTE_IDS:
                raise SourceError(e.path, e.line, f"gfx {gid}: palette id {pid} is not below {sources.PALETTE_IDS}")
            colours = int(e.attrs.get("colours", 16))
            if not 1 <= colours <= 256:
                raise SourceError(e.path, e.line, f"gfx {gid}: {colours} colours is outside 1..256")
            wanted[pid] = max(wanted.get(pid, 0), max(colours, 16))
    pins = _pins(manifest["paldata"])
    bank_colours = {pin.offset: _pin_bank_colours(pin, bgs) for pin in pins if pin.bgbank is not None}
    # Palette data read at a fixed offset takes the colours of its palette
    # file when one gives that id (no graphic needs to use it).
    files_by_id = {pal.id: pal for pal in palettes.values()}
    for pin in pins:
        for pid in (pin.pid, pin.copy):
            if pid is not None and pid not in pal_colours and pid in files_by_id:
                pal_colours[pid] = files_by_id[pid].colours
    for pin in pins:
        for pid in (pin.pid, pin.copy):
            if pin.art and pid is not None and pid not in pal_colours:
                raise SourceError(pin.path, pin.line, f"paldata {pin.offset} is marked art but palette id {pid} "
                                                      "has no palette file or drawn graphic")
    for pid in wanted:
        if pid not in pal_colours:
            pal_colours[pid] = placeholder.palette(256 if wanted[pid] > 16 else 16, pid)
    for pin in pins:
        if pin.pid is not None and pin.pid not in pal_colours:
            pal_colours[pin.pid] = placeholder.palette(max(16, pin.colours), pin.pid)
    pal_colours.setdefault(STANDIN_PALETTE_ID, placeholder.palette(16, STANDIN_PALETTE_ID))
    pal_blob, pal_offset, pal_limit = _lay_out_palettes(pins, pal_colours, bank_colours)

    # Image blob: graphics that code reads at fixed byte offsets sit there,
    # then one blank tile that unlisted ids show, then the rest in id order.
    count = max(gfx_entries, default=0) + 1
    records = []
    packed = {}
    for gid in range(count):
        e = gfx_entries.get(gid)
        if e is None:
            records.append(GfxRecord(gid, None, pal_offset[STANDIN_PALETTE_ID], 8, STANDIN_PALETTE_ID, 1, 8, 16, 4,
                                     8, 8, 0, frames=[[0] * 64], palette=pal_colours[STANDIN_PALETTE_ID]))
            continue
        if e.status == "art":
            g = art[gid]
            w, h, bpp, pid = g.width, g.height, g.bpp, g.palette.id
            frames = g.frames
            colours = len(g.palette.colours)
            if colours > pal_limit[pid]:
                raise SourceError(g.palette.path, 1, f"palette id {pid} is pinned to {pal_limit[pid]} colours "
                                                     f"of the palette data, not {colours}")
        else:
            try:
                w, h = (int(v) for v in e.attrs.get("size", "16x16").split("x"))
                nframes = int(e.attrs.get("frames", 1))
            except ValueError:
                raise SourceError(e.path, e.line, f"gfx {gid}: size must be WIDTHxHEIGHT and frames a number")
            if size_code(w, h) is None:
                raise SourceError(e.path, e.line, f"gfx {gid}: {w}x{h} is not a sprite size (no size code has it)")
            pid = int(e.attrs.get("palette", STANDIN_PALETTE_ID))
            colours = min(int(e.attrs.get("colours", 16)), pal_limit[pid])
            bpp = 8 if colours > 16 else 4
            frames = [placeholder.sprite_frame(w, h, gid, k) for k in range(nframes)]
        frame_words = w * h * bpp // 32
        packed[gid] = b"".join(pack_frame(px, w, h, bpp) for px in frames)
        records.append(GfxRecord(gid, None, pal_offset[pid], frame_words * len(frames),
                                 pid if pid < BANK_PALETTE_BASE else STANDIN_PALETTE_ID,
                                 len(frames), frame_words, colours, bpp, w, h, size_code(w, h), 0, e.status,
                                 frames, pal_colours[pid]))
    image = _lay_out_images(gfx_entries, packed, records)
    # Animations: every record of the table exists; unlisted ones show frame 0.
    anim_entries = manifest["anim"]
    for aid, a in anim_sources.items():
        e = anim_entries.get(aid)
        if e is None:
            raise SourceError(a.path, a.line, f"anim {aid} is not in the manifest")
        if e.status != "art":
            raise SourceError(a.path, a.line, f"anim {aid} has frames but the manifest marks it placeholder")
        if not a.entries:
            raise SourceError(a.path, a.line, f"anim {aid} has no entries")
    anims = []
    for aid in range(sources.ANIM_COUNT):
        e = anim_entries.get(aid)
        if e is None:
            anims.append(AnimRecord(aid, False, BLANK_ANIM))
        elif e.status == "art":
            if aid not in anim_sources:
                raise SourceError(e.path, e.line, f"anim {aid} is marked art but anims.txt has no frames for it")
            a = anim_sources[aid]
            anims.append(AnimRecord(aid, a.loop, a.entries, "art"))
        else:
            anims.append(AnimRecord(aid, False, STANDIN_ANIM, "placeholder"))

    return Tables(records, image, pal_blob, anims, bgs, names, sheets)


BANK_PALETTE_BASE = 0x10000  # keys of the colours of a picture's bank: no palette id of the game


def _bank_graphic(e, gid, bgs):
    """A palette-only graphic whose colours are one bank of a drawn picture
    (bgbank=<picture>:<bank>): colours that code blends from, which no sprite
    ever takes as its palette, so they need no palette id of their own."""
    m = re.fullmatch(r"(\d+):(\d+)", e.attrs["bgbank"])
    if not m:
        raise SourceError(e.path, e.line, f"gfx {gid}: bgbank must be <picture>:<bank>, not '{e.attrs['bgbank']}'")
    bid, bank = int(m[1]), int(m[2])
    pic = next((b for b in bgs if b.id == bid), None)
    if pic is None or pic.status != "art":
        raise SourceError(e.path, e.line, f"gfx {gid}: picture {bid} is not drawn")
    colours = pic.palette[16 * bank:16 * bank + 16]
    if len(colours) < 16:
        raise SourceError(e.path, e.line, f"gfx {gid}: picture {bid} has no bank {bank}")
    w, h = (int(v) for v in e.attrs.get("size", "8x8").split("x"))
    pal = sources.Palette(f"bg{bid}:{bank}", BANK_PALETTE_BASE + gid, list(colours), {}, e.path)
    return sources.Graphic(gid, w, h, 4, pal, [], e.path)


# ---------------------------------------------------------------- image data

def _lay_out_images(entries, packed, records):
    """Places each graphic's frames in the image blob and fills in the offsets."""
    image = bytearray()
    pinned = []
    for gid, e in entries.items():
        if "offset" in e.attrs:
            try:
                offset = int(e.attrs["offset"])
            except ValueError:
                raise SourceError(e.path, e.line, f"gfx {gid}: offset must be a number")
            if offset % 4:
                raise SourceError(e.path, e.line, f"gfx {gid}: frames start at byte offsets that are multiples of 4")
            pinned.append((offset, gid, e))
    pinned.sort()
    for (a, ga, _), (b, gb, eb) in zip(pinned, pinned[1:]):
        if a + len(packed[ga]) > b:
            raise SourceError(eb.path, eb.line, f"gfx {gb} at byte {b} overlaps gfx {ga} at byte {a}")
    # A graphic whose frames are byte for byte those of one laid out before
    # (a rig's split that copies the whole sheet) shares their bytes.
    laid = {}
    for offset, gid, _ in pinned:
        if len(image) < offset:
            image += bytes(offset - len(image))
        image[offset:offset + len(packed[gid])] = packed[gid]
        records[gid].image_offset = offset
        laid.setdefault(packed[gid], offset)
    blank = len(image)
    image += bytes(32)
    for r in records:
        if r.image_offset is not None:
            continue
        if r.status == "unused":
            r.image_offset = blank
        elif r.frame_count == 0:
            r.image_offset = 0
        elif packed[r.id] in laid:
            r.image_offset = laid[packed[r.id]]
        else:
            r.image_offset = len(image)
            laid[packed[r.id]] = r.image_offset
            image += packed[r.id]
    return image


# ---------------------------------------------------------------- palette data

@dataclass
class Pin:
    offset: int            # bytes into the palette data
    colours: int
    pid: object            # palette id stored there, or None
    path: str
    line: int
    copy: object = None    # palette id whose colours are repeated there (the id stays where it is placed)
    bgbank: object = None  # (picture, bank): a drawn picture's colours repeated there, for code that blends them
    lighten: int = 0       # 32nds of the way to white
    art: bool = False      # its colours must come from a palette file, a drawn graphic or picture


def _pins(entries):
    """Palette data that code reads at fixed byte offsets."""
    pins = []
    for offset, e in sorted(entries.items()):
        try:
            colours = int(e.attrs.get("colours", 16))
            pid = int(e.attrs["palette"]) if "palette" in e.attrs else None
            copy = int(e.attrs["copy"]) if "copy" in e.attrs else None
        except ValueError:
            raise SourceError(e.path, e.line, f"paldata {offset}: colours, palette and copy must be numbers")
        if pid is not None and copy is not None:
            raise SourceError(e.path, e.line, f"paldata {offset}: give palette or copy, not both")
        bgbank = None
        if "bgbank" in e.attrs:
            m = re.fullmatch(r"(\d+):(\d+)", e.attrs["bgbank"])
            if not m or pid is not None or copy is not None:
                raise SourceError(e.path, e.line, f"paldata {offset}: bgbank is <picture>:<bank>, without palette or copy")
            bgbank = (int(m[1]), int(m[2]))
        lighten = e.attrs.get("lighten", "0")
        if not lighten.isdigit() or not int(lighten) <= 32:
            raise SourceError(e.path, e.line, f"paldata {offset}: lighten is 0..32, not '{lighten}'")
        if offset % 2:
            raise SourceError(e.path, e.line, f"paldata {offset}: colours start at even byte offsets")
        if not 1 <= colours <= 256:
            raise SourceError(e.path, e.line, f"paldata {offset}: {colours} colours is outside 1..256")
        for v in (pid, copy):
            if v is not None and v >= sources.PALETTE_IDS:
                raise SourceError(e.path, e.line, f"paldata {offset}: palette id {v} is not below {sources.PALETTE_IDS}")
        if e.status == "art" and pid is None and copy is None and bgbank is None:
            raise SourceError(e.path, e.line, f"paldata {offset} is marked art but names no palette, copy or bgbank")
        pins.append(Pin(offset, colours, pid, e.path, e.line, copy, bgbank, int(lighten), e.status == "art"))
    for a, b in zip(pins, pins[1:]):
        if a.offset + 2 * a.colours > b.offset:
            raise SourceError(b.path, b.line, f"paldata {b.offset} overlaps the {a.colours} colours at {a.offset}")
    seen = {}
    for p in pins:
        if p.pid is not None:
            if p.pid in seen:
                raise SourceError(p.path, p.line, f"palette id {p.pid} is already placed at {seen[p.pid]}")
            seen[p.pid] = p.offset
    return pins


def _pin_bank_colours(pin, bgs):
    """The colours of a drawn picture's bank for palette data at a fixed
    offset, lightened by pin.lighten 32nds toward white."""
    bid, bank = pin.bgbank
    pic = next((b for b in bgs if b.id == bid), None)
    if pic is None or pic.status != "art" or pic.palette is None:
        raise SourceError(pin.path, pin.line, f"paldata {pin.offset}: picture {bid} is not drawn")
    colours = pic.palette[16 * bank:16 * bank + pin.colours]
    if len(colours) < pin.colours:
        raise SourceError(pin.path, pin.line, f"paldata {pin.offset}: picture {bid} has no {pin.colours} colours "
                                              f"in bank {bank}")

    def light(c):
        chans = [(c >> s_) & 31 for s_ in (0, 5, 10)]
        chans = [v + ((31 - v) * pin.lighten) // 32 for v in chans]
        return chans[0] | chans[1] << 5 | chans[2] << 10

    return [light(c) for c in colours]


def _lay_out_palettes(pins, pal_colours, bank_colours=None):
    """The palette blob: pinned blocks at their offsets, every other palette id
    after them. Returns (colours, byte offset by palette id, colours a graphic
    of that palette id may use)."""
    blob = {}
    offset_of, limit = {}, {}
    for p in pins:
        if p.copy is not None and p.copy not in pal_colours:
            raise SourceError(p.path, p.line, f"paldata {p.offset}: palette id {p.copy} to copy has no colours")
        source = p.pid if p.pid is not None else p.copy
        if p.bgbank is not None:
            colours = bank_colours[p.offset]
        elif source is not None:
            colours = pal_colours[source][:p.colours]
        else:
            colours = placeholder.palette(p.colours, p.offset)
        for i, c in enumerate(colours):
            blob[p.offset // 2 + i] = c
        if p.pid is not None:
            offset_of[p.pid] = p.offset
            limit[p.pid] = min(p.colours, len(pal_colours[p.pid]))
    end = max((p.offset // 2 + p.colours for p in pins), default=0)
    for pid in sorted(pal_colours):
        if pid in offset_of:
            continue
        offset_of[pid] = end * 2
        limit[pid] = len(pal_colours[pid])
        for i, c in enumerate(pal_colours[pid]):
            blob[end + i] = c
        end += len(pal_colours[pid])
    return [blob.get(i, 0) for i in range(end)], offset_of, limit


# ---------------------------------------------------------------- backgrounds

def _region_cells(regions, width, height, path, line):
    """Cells of the text regions in column-major order, region by region, as the
    text layers number their tiles."""
    seen, order = {}, []
    for i, (x1, y1, x2, y2) in enumerate(regions):
        cells = [(cx, cy) for cx in range(x1 // 8, (x2 + 7) // 8) for cy in range(y1 // 8, (y2 + 7) // 8)]
        for c in cells:
            if c[0] >= width or c[1] >= height:
                raise SourceError(path, line, f"text region {i} reaches past the picture")
            if c in seen:
                raise SourceError(path, line, f"text regions {seen[c]} and {i} share the cell {c}")
            seen[c] = i
        order += cells
    return order


def _map_order(width, height):
    """Cell positions in the order the map stores them: 32x32 screen blocks."""
    for by in range(0, height, 32):
        for bx in range(0, width, 32):
            for y in range(by, min(by + 32, height)):
                for x in range(bx, bx + 32):
                    yield x, y


def _tile_bank(indices, bpp, bid, x, y, path, line):
    """The palette bank (relative to the picture's first) a 4-bit tile draws
    from, and its pixels as 4-bit values; a tile may use one bank only."""
    if bpp != 4:
        return 0, indices
    banks = {v >> 4 for v in indices if v}
    if len(banks) > 1:
        raise SourceError(path, line, f"bg {bid}: tile ({x}, {y}) draws from palette banks {sorted(banks)}; "
                                      "a 4-bit tile uses one bank")
    if any(v and not v & 15 for v in indices):
        raise SourceError(path, line, f"bg {bid}: tile ({x}, {y}) uses colour 0 of a bank, which 4-bit tiles cannot show")
    return (banks.pop() if banks else 0), [v & 15 for v in indices]


def _assemble(bid, name, status, width, height, bpp, bank, first, tilerle, maprle, regions, palette,
              tile_at, path, line, blank_first=False, affine=False):
    """Tile set and map of a picture whose tile at (x, y) is tile_at(x, y) (64 indices;
    4-bit pictures of more than 16 colours give bank * 16 + colour, one bank a tile).
    Text-region cells get tiles of their own, numbered first; other cells share equal
    tiles. A picture whose tiles start at 0 begins with a blank tile, so that map
    entries 0 of its character block show nothing; so does one that asks for it
    (blank_first), whose first tile fills the map around it. An affine picture
    (8-bit) stores bank * 16 + colour in its pixels and one byte a map cell."""
    tiles, index_of, cell_tile, cell_bank = [], {}, {}, {}

    def cells():
        return ((x, y) for y in range(height) for x in range(width)) if affine else _map_order(width, height)
    if affine:
        plain = tile_at
        tile_at = lambda x, y: [16 * bank + v for v in plain(x, y)]  # noqa: E731
    if (first == 0 and not regions and not affine) or blank_first:
        blank = bytes(4 * TILE if bpp == 4 else 8 * TILE)
        index_of[blank] = 0
        tiles.append(blank)
    for c in _region_cells(regions, width, height, path, line):
        cell_bank[c], px = _tile_bank(tile_at(*c), bpp, bid, c[0], c[1], path, line)
        cell_tile[c] = len(tiles)
        tiles.append(pack_tile(px, 0, 0, 8, bpp))
    for x, y in cells():
        if (x, y) in cell_tile:
            continue
        cell_bank[(x, y)], px = _tile_bank(tile_at(x, y), bpp, bid, x, y, path, line)
        data = pack_tile(px, 0, 0, 8, bpp)
        if data not in index_of:
            index_of[data] = len(tiles)
            tiles.append(data)
        cell_tile[(x, y)] = index_of[data]
    if first + len(tiles) > (256 if affine else 1024):
        raise SourceError(path, line, f"bg {bid}: {len(tiles)} tiles from tile {first} pass tile index "
                                      f"{255 if affine else 1023}")
    if bpp == 4 and bank + (len(palette) + 15) // 16 > 16:
        raise SourceError(path, line, f"bg {bid}: {len(palette)} colours from bank {bank} pass bank 15")
    entries = []
    for c in cells():
        entries.append((first + cell_tile[c]) | (((bank + cell_bank[c]) << 12) if bpp == 4 else 0))
    raw_tiles = b"".join(tiles)
    raw_map = bytes(entries) if affine else b"".join(v.to_bytes(2, "little") for v in entries)
    stored_tiles = rl_compress(raw_tiles) if tilerle else raw_tiles
    stored_map = rl_compress(raw_map) if maprle else raw_map
    if len(stored_tiles) // 4 > 0xFFFF or (len(stored_map) + 3) // 4 > 0xFFFF:
        raise SourceError(path, line, f"bg {bid}: data longer than 65535 words")
    return BgRecord(bid, name, 2 if affine else 0 if bpp == 4 else 1, width, height, first, bank, tilerle, maprle,
                    stored_tiles, stored_map, palette, regions, status, raw_tiles, entries)


def _drawn(content, e, bid, name, families):
    """A picture drawn by a scenery recipe from the planet palette families,
    checked against the manifest's size, colour count and layout."""
    try:
        w, h = (int(v) for v in e.attrs.get("tiles", "").split("x"))
        first = int(e.attrs.get("first", 0))
        bank = int(e.attrs.get("bank", 8))
        colours = int(e.attrs.get("colours", 16))
        maprle = int(e.attrs.get("maprle", 0))
        tilerle = int(e.attrs.get("tilerle", 1))
    except ValueError:
        raise SourceError(e.path, e.line, f"bg {bid}: a drawn picture needs tiles=WxH and numeric attributes")
    recipe = e.attrs["drawn"]
    if recipe not in scenery.RECIPES:
        raise SourceError(e.path, e.line, f"bg {bid}: no scenery recipe '{recipe}'")
    try:
        pic = scenery.RECIPES[recipe](families)
        pixels = pic.resolve()
    except (KeyError, ValueError) as err:
        raise SourceError(e.path, e.line, f"bg {bid}: recipe {recipe}: {err.args[0]}")
    if (pic.w, pic.h) != (w * 8, h * 8):
        raise SourceError(e.path, e.line, f"bg {bid}: recipe {recipe} draws {pic.w // 8}x{pic.h // 8} tiles, "
                                          f"the manifest says {w}x{h}")
    palette = [bgr555(*c) for c in pic.palette()]
    if len(palette) != colours:
        raise SourceError(e.path, e.line, f"bg {bid}: recipe {recipe} has {len(palette)} colours, "
                                          f"the manifest says {colours}")

    def tile_at(x, y, px=pixels, pw=pic.w):
        return [px[(y * 8 + r) * pw + x * 8 + c] for r in range(8) for c in range(8)]
    bpp = getattr(pic, "bpp", 4)
    affine = e.attrs.get("affine") == "1"
    if affine and (bpp != 8 or w != h or w not in (16, 32, 64, 128)):
        raise SourceError(e.path, e.line, f"bg {bid}: an affine picture is 8-bit and square, 16 to 128 tiles a side")
    return _assemble(bid, name, "art", w, h, bpp, bank if bpp == 4 or affine else 0, first, tilerle, maprle,
                     _parse_regions(e), palette, tile_at, e.path, e.line,
                     blank_first=e.attrs.get("blankfirst") == "1", affine=affine)


def _enlarged(content, e, bid, name, palettes):
    """A picture made of a sprite's first frame enlarged `scale` times, with
    the sprite's palette: the enlarged frame's top right corner sits on the
    picture's top right corner (an item's picture, which a popup lays
    right-aligned into its panel); the rest is clear. With backing=#rrggbb
    the clear pixels of every tile the frame touches take that colour, in a
    palette entry the frame leaves unused, so that the tiles laid over a
    panel show no hole through to the layers behind it."""
    try:
        w, h = (int(v) for v in e.attrs.get("tiles", "").split("x"))
        scale = int(e.attrs.get("scale", 1))
        first = int(e.attrs.get("first", 0))
        bank = int(e.attrs.get("bank", 8))
        maprle = int(e.attrs.get("maprle", 0))
        tilerle = int(e.attrs.get("tilerle", 1))
    except ValueError:
        raise SourceError(e.path, e.line, f"bg {bid}: a sprite picture needs tiles=WxH and numeric attributes")
    if not 1 <= scale <= 8:
        raise SourceError(e.path, e.line, f"bg {bid}: scale {scale} is outside 1..8")
    if w not in (32, 64) or h < 1 or (w == 64 and h % 32):
        raise SourceError(e.path, e.line, f"bg {bid}: {w}x{h} tiles cannot be laid out in 32x32 screen blocks")
    path = content / e.attrs["sprite"]
    if not path.exists():
        raise SourceError(e.path, e.line, f"bg {bid}: sprite {e.attrs['sprite']} does not exist")
    g = sources.read_graphic(path, palettes)
    if g.bpp != 4 or not g.frames:
        raise SourceError(e.path, e.line, f"bg {bid}: sprite {e.attrs['sprite']} must be 4 bits with a frame")
    sw, sh = g.width * scale, g.height * scale
    if sw > w * 8 or sh > h * 8:
        raise SourceError(e.path, e.line, f"bg {bid}: the sprite enlarged is {sw}x{sh} pixels, larger than "
                                          f"{w * 8}x{h * 8}")
    pw = w * 8
    pixels = [0] * (pw * h * 8)
    ox = pw - sw
    frame = g.frames[0]
    for y in range(sh):
        for x in range(sw):
            pixels[y * pw + ox + x] = frame[(y // scale) * g.width + x // scale]

    def tile_at(x, y, px=pixels):
        return [px[(y * 8 + r) * pw + x * 8 + c] for r in range(8) for c in range(8)]
    colours = list(g.palette.colours)
    if "backing" in e.attrs:
        colours = _backed(e, bid, pixels, pw, h, colours)
    return _assemble(bid, name, "art", w, h, 4, bank, first, tilerle, maprle, _parse_regions(e),
                     colours, tile_at, e.path, e.line)


def _backed(e, bid, pixels, pw, h, colours):
    """Fills the clear pixels of the picture's touched tiles with the backing
    colour; answers the picture's palette with that colour in the first
    entry the pixels leave unused."""
    m = re.fullmatch(r"#([0-9a-fA-F]{6})", e.attrs["backing"])
    if not m:
        raise SourceError(e.path, e.line, f"bg {bid}: backing '{e.attrs['backing']}' must be #rrggbb")
    used = set(pixels)
    free = next((i for i in range(1, 16) if i not in used), None)
    if free is None:
        raise SourceError(e.path, e.line, f"bg {bid}: the sprite uses all 15 colours, none is left for the backing")
    v = int(m.group(1), 16)
    colours = colours + [0] * (free + 1 - len(colours))
    colours[free] = bgr555(v >> 16, v >> 8 & 255, v & 255)
    for ty in range(h):
        for tx in range(pw // 8):
            cells = [(ty * 8 + r) * pw + tx * 8 + c for r in range(8) for c in range(8)]
            if any(pixels[i] for i in cells):
                for i in cells:
                    if not pixels[i]:
                        pixels[i] = free
    return colours


def _parse_regions(e):
    out = []
    text = e.attrs.get("regions", "")
    for part in filter(None, text.split(";")):
        try:
            x1, y1, x2, y2 = (int(v) for v in part.split(","))
        except ValueError:
            raise SourceError(e.path, e.line, f"bg {e.id}: region '{part}' must be x1,y1,x2,y2")
        out.append((x1, y1, x2, y2))
    return out


def _backgrounds(content, entries, palettes, families):
    names, bgs = {}, []
    count = max(entries, default=0) + 1
    for bid in range(count):
        e = entries.get(bid)
        if e is None:
            bgs.append(BgRecord(bid, "", 0, 0, 0, 0, 0, 0, 0, b"", b"", [], []))
            continue
        name = e.attrs.get("name", "")
        if name:
            names[name] = bid
        if e.status == "art" and "drawn" in e.attrs:
            bgs.append(_drawn(content, e, bid, name, families))
            continue
        if e.status == "art" and "sprite" in e.attrs:
            bgs.append(_enlarged(content, e, bid, name, palettes))
            continue
        if e.status == "art":
            b = sources.read_background(_source(content, e), palettes)
            if b.id != bid:
                raise SourceError(b.path, 1, f"background id {b.id} does not match the manifest's bg {bid}")
            w = b.width * 8

            def tile_at(x, y, px=b.pixels, w=w):
                return [px[(y * 8 + r) * w + x * 8 + c] for r in range(8) for c in range(8)]
            bgs.append(_assemble(bid, name, "art", b.width, b.height, b.bpp, b.bank, b.first, b.tilerle, b.maprle,
                                 b.regions, b.palette.colours, tile_at, b.path, 1, b.blank_first))
            continue
        try:
            w, h = (int(v) for v in e.attrs.get("tiles", "32x32").split("x"))
            first = int(e.attrs.get("first", 0))
            bank = int(e.attrs.get("bank", 8))
            colours = int(e.attrs.get("colours", 16))
            maprle = int(e.attrs.get("maprle", 0))
            tilerle = int(e.attrs.get("tilerle", 1))
        except ValueError:
            raise SourceError(e.path, e.line, f"bg {bid}: attributes must be numbers")
        if w not in (32, 64) or h < 1 or (w == 64 and h % 32):
            raise SourceError(e.path, e.line, f"bg {bid}: {w}x{h} tiles cannot be laid out in 32x32 screen blocks")
        if not 0 <= bank <= 15 or not 1 <= colours <= 256:
            raise SourceError(e.path, e.line, f"bg {bid}: bank or colour count out of range")
        stand = placeholder.background_pixels(w, h, f"BG {bid} {name[2:] if name.startswith('bg') else name}".strip())

        def tile_at(x, y, stand=stand):
            return stand.get((x, y), stand[None])
        bgs.append(_assemble(bid, name, "placeholder", w, h, 4, bank, first, tilerle, maprle, _parse_regions(e),
                             placeholder.background_palette(colours, bid), tile_at, e.path, e.line))
    return bgs, names
