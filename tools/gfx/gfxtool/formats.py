"""Binary formats of the handheld's video data: sprite sizes, tiles, colours, run-length streams."""

# Sprite size codes (shape * 4 + size) and their frame sizes in pixels.
SIZE_CODES = {
    (8, 8): 0, (16, 16): 1, (32, 32): 2, (64, 64): 3,
    (16, 8): 4, (32, 8): 5, (32, 16): 6, (64, 32): 7,
    (8, 16): 8, (8, 32): 9, (16, 32): 10, (32, 64): 11,
}

TILE = 8


def size_code(width, height):
    """The size code of a sprite frame, or None when no sprite has that size."""
    return SIZE_CODES.get((width, height))


def bgr555(r, g, b):
    """A 24-bit colour as the handheld's 15-bit BGR word."""
    return (r >> 3) | ((g >> 3) << 5) | ((b >> 3) << 10)


def pack_tile(pixels, x0, y0, stride, bpp):
    """One 8x8 tile of a row-major index image as bytes: 4-bit pixels pack two to
    a byte with the left pixel in the low nibble; 8-bit pixels take a byte each."""
    out = bytearray()
    for y in range(y0, y0 + TILE):
        row = pixels[y * stride + x0: y * stride + x0 + TILE]
        if bpp == 4:
            for i in range(0, TILE, 2):
                out.append(row[i] | (row[i + 1] << 4))
        else:
            out.extend(row)
    return bytes(out)


def pack_frame(pixels, width, height, bpp):
    """A sprite frame as tiles in reading order (row of tiles by row of tiles),
    the order sprites read them with one-dimensional tile mapping."""
    out = bytearray()
    for ty in range(0, height, TILE):
        for tx in range(0, width, TILE):
            out += pack_tile(pixels, tx, ty, width, bpp)
    return bytes(out)


def rl_compress(data):
    """The BIOS run-length stream of `data`: a 4-byte header (type 0x30, size),
    then blocks: flag < 0x80 copies flag + 1 literal bytes, flag >= 0x80 repeats
    the next byte (flag & 0x7F) + 3 times. Padded to a whole number of words."""
    n = len(data)
    if n >= 1 << 24:
        raise ValueError("run-length input of 16 MB or more")
    out = bytearray([0x30, n & 0xFF, (n >> 8) & 0xFF, (n >> 16) & 0xFF])
    literal = bytearray()

    def flush():
        while literal:
            chunk = literal[:128]
            out.append(len(chunk) - 1)
            out.extend(chunk)
            del literal[:128]

    i = 0
    while i < n:
        run = 1
        while i + run < n and run < 130 and data[i + run] == data[i]:
            run += 1
        if run >= 3:
            flush()
            out.append(0x80 | (run - 3))
            out.append(data[i])
            i += run
        else:
            literal.extend(data[i:i + run])
            i += run
    flush()
    while len(out) % 4:
        out.append(0)
    return bytes(out)


def rl_decompress(stream):
    """Inverse of rl_compress, as the BIOS reads it (used by the checks)."""
    size = stream[1] | (stream[2] << 8) | (stream[3] << 16)
    out = bytearray()
    i = 4
    while len(out) < size:
        f = stream[i]
        if f < 0x80:
            out += stream[i + 1:i + 2 + f]
            i += 2 + f
        else:
            out += bytes([stream[i + 1]]) * ((f & 0x7F) + 3)
            i += 2
    return bytes(out[:size])
