"""RGB pictures for the map viewer: a canvas, a 3 x 5 pixel font and a PNG
writer (standard library only)."""
import struct
import zlib

# 3 x 5 glyphs, rows of three bits, top row first.
_FONT = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111", "3": "111001111001111",
    "4": "101101111001001", "5": "111100111001111", "6": "111100111101111", "7": "111001010010010",
    "8": "111101111101111", "9": "111101111001111", "A": "010101111101101", "B": "110101110101110",
    "C": "011100100100011", "D": "110101101101110", "E": "111100110100111", "F": "111100110100100",
    "G": "011100101101011", "H": "101101111101101", "I": "111010010010111", "J": "001001001101010",
    "K": "101101110101101", "L": "100100100100111", "M": "101111111101101", "N": "110101101101101",
    "O": "010101101101010", "P": "110101110100100", "Q": "010101101110011", "R": "110101110101101",
    "S": "011100010001110", "T": "111010010010010", "U": "101101101101111", "V": "101101101101010",
    "W": "101101111111101", "X": "101101010101101", "Y": "101101010010010", "Z": "111001010100111",
    "#": "101111101111101", "-": "000000111000000", ">": "100010001010100", "<": "001010100010001",
    "(": "010100100100010", ")": "010001001001010", ".": "000000000000010", ",": "000000000010100",
    ":": "000010000010000", "/": "001001010100100", "_": "000000000000111", " ": "000000000000000",
    "=": "000111000111000", "?": "111001010000010", "!": "010010010000010", "+": "000010111010000",
    "*": "101010101000000", "'": "010010000000000",
}


class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0)):
        self.w, self.h = w, h
        self.px = bytearray(bytes(fill) * (w * h))

    def set(self, x, y, rgb):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 3
            self.px[i:i + 3] = bytes(rgb)

    def get(self, x, y):
        i = (y * self.w + x) * 3
        return tuple(self.px[i:i + 3])

    def blend(self, x, y, rgb, a):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 3
            for k in range(3):
                self.px[i + k] = int(self.px[i + k] * (1 - a) + rgb[k] * a)

    def rect(self, l, t, r, b, rgb):
        """Outline of [l, r) x [t, b)."""
        for x in range(l, r):
            self.set(x, t, rgb)
            self.set(x, b - 1, rgb)
        for y in range(t, b):
            self.set(l, y, rgb)
            self.set(r - 1, y, rgb)

    def fill(self, l, t, r, b, rgb, a=1.0):
        for y in range(max(0, t), min(self.h, b)):
            for x in range(max(0, l), min(self.w, r)):
                if a >= 1:
                    self.set(x, y, rgb)
                else:
                    self.blend(x, y, rgb, a)

    def text(self, x, y, s, rgb, shadow=(0, 0, 0)):
        """Draws s in the 3 x 5 font with a dark shadow; returns the width."""
        s = s.upper()
        for dx, dy, col in ((1, 1, shadow), (0, 0, rgb)):
            cx = x
            for ch in s:
                g = _FONT.get(ch, _FONT["?"])
                for i, bit in enumerate(g):
                    if bit == "1":
                        self.set(cx + i % 3 + dx, y + i // 3 + dy, col)
                cx += 4
        return 4 * len(s)

    def crop(self, l, t, r, b):
        out = Canvas(r - l, b - t)
        for y in range(t, b):
            i = (y * self.w + l) * 3
            out.px[(y - t) * out.w * 3:(y - t + 1) * out.w * 3] = self.px[i:i + out.w * 3]
        return out

    def scaled(self, k):
        if k == 1:
            return self
        out = Canvas(self.w * k, self.h * k)
        for y in range(self.h):
            row = bytearray()
            for x in range(self.w):
                row += bytes(self.get(x, y)) * k
            for dy in range(k):
                i = (y * k + dy) * out.w * 3
                out.px[i:i + len(row)] = row
        return out

    def png(self, path):
        raw = b"".join(b"\0" + bytes(self.px[y * self.w * 3:(y + 1) * self.w * 3]) for y in range(self.h))
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
        data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))
        with open(path, "wb") as f:
            f.write(data)
