"""Reader for X11 PCF bitmap fonts (optionally gzip-compressed).

Only what the font builder needs: per code point, the glyph's bitmap as rows
of 0/1 values together with its metrics relative to the baseline.
"""
import gzip
import struct

PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5
PCF_ACCELERATORS = 1 << 1
PCF_BDF_ACCELERATORS = 1 << 8
PCF_COMPRESSED_METRICS = 0x100


class Glyph:
    __slots__ = ("rows", "width", "height", "left", "ascent", "advance")

    def __init__(self, rows, left, ascent, advance):
        self.rows = rows            # list of lists of 0/1, height x width
        self.height = len(rows)
        self.width = len(rows[0]) if rows else 0
        self.left = left            # left bearing in pixels
        self.ascent = ascent        # rows above the baseline
        self.advance = advance      # advance width in pixels


class PcfFont:
    def __init__(self, path):
        opener = gzip.open if path.endswith(".gz") else open
        with opener(path, "rb") as f:
            self.data = f.read()
        if self.data[:4] != b"\x01fcp":
            raise ValueError(f"{path}: not a PCF font")
        count = struct.unpack_from("<I", self.data, 4)[0]
        self.tables = {}
        for i in range(count):
            ttype, fmt, size, offset = struct.unpack_from("<IIII", self.data, 8 + 16 * i)
            self.tables[ttype] = (fmt, size, offset)
        self.ascent, self.descent = self._read_accel()
        self._metrics = self._read_metrics()
        self._bitmaps = self._read_bitmaps()
        self._encoding = self._read_encodings()

    def _fmt(self, ttype):
        fmt, _, offset = self.tables[ttype]
        stored = struct.unpack_from("<I", self.data, offset)[0]
        big = bool(stored & 4)
        return stored, (">" if big else "<"), offset + 4

    def _read_accel(self):
        ttype = PCF_BDF_ACCELERATORS if PCF_BDF_ACCELERATORS in self.tables else PCF_ACCELERATORS
        fmt, e, pos = self._fmt(ttype)
        # eight flag bytes, then font ascent and descent
        ascent, descent = struct.unpack_from(e + "ii", self.data, pos + 8)
        return ascent, descent

    def _read_metrics(self):
        fmt, e, pos = self._fmt(PCF_METRICS)
        out = []
        if fmt & PCF_COMPRESSED_METRICS:
            n = struct.unpack_from(e + "H", self.data, pos)[0]
            pos += 2
            for i in range(n):
                l, r, w, a, d = struct.unpack_from("BBBBB", self.data, pos + 5 * i)
                out.append((l - 0x80, r - 0x80, w - 0x80, a - 0x80, d - 0x80))
        else:
            n = struct.unpack_from(e + "I", self.data, pos)[0]
            pos += 4
            for i in range(n):
                out.append(struct.unpack_from(e + "hhhhhH", self.data, pos + 12 * i)[:5])
        return out

    def _read_bitmaps(self):
        fmt, e, pos = self._fmt(PCF_BITMAPS)
        n = struct.unpack_from(e + "I", self.data, pos)[0]
        offsets = struct.unpack_from(e + "%dI" % n, self.data, pos + 4)
        pos += 4 + 4 * n
        sizes = struct.unpack_from(e + "4I", self.data, pos)
        pos += 16
        self._glyph_pad = 1 << (fmt & 3)
        self._msb_bit = bool(fmt & 8)
        self._bitmap_base = pos
        return offsets

    def _read_encodings(self):
        fmt, e, pos = self._fmt(PCF_BDF_ENCODINGS)
        min2, max2, min1, max1, default = struct.unpack_from(e + "5H", self.data, pos)
        pos += 10
        enc = {}
        cols = max2 - min2 + 1
        for b1 in range(min1, max1 + 1):
            for b2 in range(min2, max2 + 1):
                idx = struct.unpack_from(e + "H", self.data, pos + 2 * ((b1 - min1) * cols + (b2 - min2)))[0]
                if idx != 0xFFFF:
                    enc[(b1 << 8) | b2] = idx
        return enc

    def codes(self):
        return self._encoding.keys()

    def glyph(self, code):
        idx = self._encoding.get(code)
        if idx is None:
            return None
        left, right, advance, ascent, descent = self._metrics[idx]
        w, h = right - left, ascent + descent
        stride = (w + 7) // 8
        stride = (stride + self._glyph_pad - 1) // self._glyph_pad * self._glyph_pad
        base = self._bitmap_base + self._bitmaps[idx]
        rows = []
        for y in range(h):
            row = []
            for x in range(w):
                byte = self.data[base + y * stride + x // 8]
                bit = (byte >> (7 - x % 8)) & 1 if self._msb_bit else (byte >> (x % 8)) & 1
                row.append(bit)
            rows.append(row)
        return Glyph(rows, left, ascent, advance)
