"""PNG pictures decoded back from the generated data (not from the sources), so
they show what the game will copy: every frame of a graphic in a row, and each
background picture through its map."""
from pathlib import Path

from PIL import Image

from .formats import rl_decompress


def _rgb(c):
    r, g, b = c & 31, (c >> 5) & 31, (c >> 10) & 31
    return (r << 3 | r >> 2, g << 3 | g >> 2, b << 3 | b >> 2)


def _tile_pixels(data, offset, bpp):
    if bpp == 4:
        out = []
        for byte in data[offset:offset + 32]:
            out += (byte & 15, byte >> 4)
        return out
    return list(data[offset:offset + 64])


def graphic_image(t, g, scale=2):
    pal = [_rgb(c) for c in t.palettes[g.palette_offset // 2: g.palette_offset // 2 + max(g.colour_count, 1)]]
    frames = max(g.frame_count, 1)
    img = Image.new("RGB", (g.width * frames + frames - 1, g.height), (40, 40, 40))
    tile_bytes = 8 * g.bpp
    tiles_w = g.width // 8
    for f in range(g.frame_count):
        base = g.image_offset + f * g.frame_words * 4
        for ti in range(g.width * g.height // 64):
            px = _tile_pixels(t.image, base + ti * tile_bytes, g.bpp)
            ox, oy = f * (g.width + 1) + (ti % tiles_w) * 8, (ti // tiles_w) * 8
            for i, v in enumerate(px):
                colour = (255, 0, 255) if v == 0 else pal[v] if v < len(pal) else (255, 255, 0)
                img.putpixel((ox + i % 8, oy + i // 8), colour)
    return img.resize((img.width * scale, img.height * scale), Image.NEAREST)


BACKDROPS = ((92, 112, 140), (200, 210, 190))   # a dusky and a pale ground, as levels have


def contact_sheet(t, g, scale, labels=None, per_row=16):
    """Every frame of a graphic on the two backdrops, as a player would see it:
    frames in rows of `per_row`, each cell split between the dark and the light
    ground, at `scale`; with labels, each cell's frame number underneath."""
    from PIL import ImageDraw
    pal = [_rgb(c) for c in t.palettes[g.palette_offset // 2: g.palette_offset // 2 + max(g.colour_count, 1)]]
    cw, ch = g.width * 2 + 3, g.height + 2
    lh = 10 if labels is not None else 0
    rows = (g.frame_count + per_row - 1) // per_row
    img = Image.new("RGB", (per_row * cw, rows * (ch + lh)), (24, 24, 32))
    draw = ImageDraw.Draw(img)
    tile_bytes = 8 * g.bpp
    tiles_w = g.width // 8
    for f in range(g.frame_count):
        cx, cy = (f % per_row) * cw, (f // per_row) * (ch + lh)
        for k, ground in enumerate(BACKDROPS):
            ox = cx + 1 + k * (g.width + 1)
            draw.rectangle([ox, cy + 1, ox + g.width - 1, cy + g.height], fill=ground)
            base = g.image_offset + f * g.frame_words * 4
            for ti in range(g.width * g.height // 64):
                px = _tile_pixels(t.image, base + ti * tile_bytes, g.bpp)
                tx, ty = ox + (ti % tiles_w) * 8, cy + 1 + (ti // tiles_w) * 8
                for i, v in enumerate(px):
                    if v:
                        img.putpixel((tx + i % 8, ty + i // 8), pal[v] if v < len(pal) else (255, 255, 0))
    img = img.resize((img.width * scale, img.height * scale), Image.NEAREST)
    if labels is not None:
        draw = ImageDraw.Draw(img)
        for f in range(g.frame_count):
            cx, cy = (f % per_row) * cw * scale, ((f // per_row) * (ch + lh) + ch) * scale
            draw.text((cx + 2, cy), f"{f} {labels[f]}"[: 6 * scale], fill=(220, 220, 220))
    return img


def background_image(b):
    tiles = rl_decompress(b.tiles) if b.tile_compression else b.tiles
    bpp = 4 if b.kind == 0 else 8
    tile_bytes = 8 * bpp
    img = Image.new("RGB", (b.width * 8, b.height * 8))
    cells = [(x, y) for y in range(b.height) for x in range(b.width)] if b.kind == 2 else []
    for by in range(0, b.height if b.kind != 2 else 0, 32):
        for bx in range(0, b.width, 32):
            for y in range(by, min(by + 32, b.height)):
                for x in range(bx, bx + 32):
                    cells.append((x, y))
    for (x, y), entry in zip(cells, b.raw_map):
        tile = (entry & 0x3FF) - b.first_tile
        bank = (entry >> 12) if bpp == 4 else 0
        px = _tile_pixels(tiles, tile * tile_bytes, bpp)
        for i, v in enumerate(px):
            k = (bank - b.palette_bank) * 16 + v if bpp == 4 else v - 16 * b.palette_bank if b.kind == 2 else v
            colour = _rgb(b.palette[k]) if 0 <= k < len(b.palette) else (255, 255, 0)
            img.putpixel((x * 8 + i % 8, y * 8 + i // 8), colour)
    return img


def write_all(t, out, everything=False):
    out = Path(out)
    out.mkdir(parents=True, exist_ok=True)
    for g in t.gfx:
        if g.status == "art" or (everything and g.status == "placeholder" and g.frame_count):
            graphic_image(t, g).save(out / f"gfx{g.id:04d}.png")
    for gid, sheet in t.sheets.items():
        g = t.gfx[gid]
        contact_sheet(t, g, 1).save(out / f"gfx{gid:04d}_contact_1x.png")
        contact_sheet(t, g, 3, sheet.labels).save(out / f"gfx{gid:04d}_contact_3x.png")
    for b in t.bgs:
        if b.status == "art" or (everything and b.status == "placeholder"):
            background_image(b).save(out / f"bg{b.id:03d}.png")
