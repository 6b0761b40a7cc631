"""The levels' decorations: pictures larger than a cell (door frames, trees,
domes, machines, shop signs, shrines ...) drawn by code from the planet's
palette family, and the ones drawn over the cells' own pictures."""

from .palette import floor_lights

N = 16  # pixels a cell

# Pictures larger than a cell, placed with "deco <name> <column> <row>": size in cells.
DECOS = {
    "doorframe": (4, 3), "tallframe": (4, 5), "tree": (3, 5), "bush": (2, 1), "sign": (2, 2),
    "dome": (7, 6), "antenna": (1, 4), "pillar": (1, 4), "rocks": (2, 1), "stack": (2, 2),
    "machine": (3, 2), "arch": (4, 3), "telescope": (3, 3), "console": (2, 2), "banner": (1, 2),
    "hole": (6, 6), "eye": (4, 4), "hatch": (2, 1), "shopsign": (4, 2), "gate": (4, 6),
    "table": (3, 1), "bulkhead": (4, 4), "bunk": (2, 1),
    "shopglass": (4, 3), "dancefloor": (4, 1), "face": (4, 4), "altar": (2, 2),
    "shrine": (2, 4), "shrine8": (3, 4), "lowgate": (2, 2), "lowgate8": (3, 2),
    "cabinet": (2, 3), "liftup": (1, 2), "liftdown": (1, 2),
}
# Pictures drawn over the cells' own pictures (they show what happens to the
# ground itself: a hole torn into it, an eye opening in the rock).
FRONT_DECOS = {"hole", "eye", "hatch", "dancefloor", "face", "cabinet"}
# Natural pictures with rounded tops, which keep their light: no floor is round.
ROUNDED_DECOS = {"tree", "bush", "rocks"}


def _h(*v):
    """A small stable hash of integers."""
    x = 0x9E3779B9
    for a in v:
        x = ((x ^ (a & 0xFFFFFFFF)) * 0x85EBCA6B) & 0xFFFFFFFF
        x ^= x >> 13
    return x


class Decorations:
    """The decorations' pictures of a tileset (mixed into levelkit.art.Art,
    whose palette `p` and picture cache they use)."""

    def deco(self, name, frame=0):
        """The whole picture (w*16 x h*16) of a deco."""
        key = ("deco", name, frame)
        if key not in self._cache:
            w, h = DECOS[name]
            img = [[0] * (w * N) for _ in range(h * N)]
            getattr(self, "_deco_" + name, self._deco_generic)(img, w * N, h * N, frame)
            if name not in FRONT_DECOS and name not in ROUNDED_DECOS:
                self._unlit_tops(img)
            self._cache[key] = img
        return self._cache[key]

    def _unlit_tops(self, img):
        """A built decoration's edges that face up take the tone under the
        floors' lit colours: decoration never looks walkable."""
        darker = floor_lights(self.p)
        for y in range(len(img) - 1, -1, -1):
            for x, c in enumerate(img[y]):
                if c in darker and (y == 0 or not img[y - 1][x]):
                    img[y][x] = darker[c]

    def deco_cell(self, name, dx, dy, frame=0):
        img = self.deco(name, frame)
        return [row[dx * N:(dx + 1) * N] for row in img[dy * N:(dy + 1) * N]]

    def _deco_generic(self, img, w, h, frame):
        bs = self.p["backstruct"]
        for y in range(h):
            for x in range(w):
                img[y][x] = bs[0] if x in (0, w - 1) or y in (0, h - 1) else bs[1]

    def _frame(self, img, w, h, inset, cols):
        dark, mid, light = cols
        for y in range(h):
            for x in range(w):
                inside = inset <= x < w - inset and inset <= y
                border = x < inset or x >= w - inset or y < inset
                if border:
                    img[y][x] = light if (x == 0 or y == 0) else (dark if x == w - 1 else mid)
                elif inside:
                    img[y][x] = 0

    def _deco_doorframe(self, img, w, h, frame):
        """Two posts and a lintel around a door 32 px wide standing in the middle."""
        st = self.p["structure"]
        dark = self.p["structdark"][0]
        for y in range(h):
            for x in range(w):
                post = x < 14 or x >= w - 14
                lintel = y < h - 34
                if not (post or lintel):
                    continue
                if post and not lintel and (x < 8 or x >= w - 8):
                    continue
                edge = x in (8, w - 9) or y == 0
                img[y][x] = st[4] if y == 0 else (st[0] if x in (13, w - 14) and not lintel else
                                                    (st[3] if edge else (st[2] if (y // 6) % 2 else st[1])))
                if lintel and y == h - 35:
                    img[y][x] = dark

    def _deco_tallframe(self, img, w, h, frame):
        self._deco_doorframe(img, w, h, frame)

    def _deco_tree(self, img, w, h, frame):
        s, g = self.p["surface"], self.p["ground"]
        cx = w // 2
        for y in range(h // 2, h):
            for x in range(cx - 4, cx + 4):
                img[y][x] = g[3] if x == cx - 3 else (g[1] if x == cx + 3 else g[2])
        for y in range(0, h // 2 + 10):
            for x in range(w):
                d = ((x - cx) / (w / 2)) ** 2 + ((y - h * 0.3) / (h * 0.32)) ** 2
                if d <= 1:
                    shade = s[3] if d < 0.35 and y < h * 0.3 else (s[2] if d < 0.8 else s[1])
                    if _h(x // 3, y // 3) % 9 == 0:
                        shade = s[4]
                    img[y][x] = shade

    def _deco_bush(self, img, w, h, frame):
        s = self.p["surface"]
        for y in range(h):
            for x in range(w):
                d = ((x - w / 2) / (w / 2)) ** 2 + ((y - h) / (h * 0.9)) ** 2
                if d <= 1:
                    img[y][x] = s[3] if y < h * 0.4 else (s[2] if (x + 2 * y) % 7 else s[1])

    def _deco_sign(self, img, w, h, frame):
        wd, ac = self.p["wood"], self.p["paint"]
        for y in range(4, 18):
            for x in range(2, w - 2):
                img[y][x] = wd[2] if y == 4 else (wd[0] if y == 17 or x in (2, w - 3) else wd[1])
        for y in range(8, 14):
            for x in range(6, w - 6, 3):
                img[y][x] = ac[0]
        for y in range(18, h):
            for x in (w // 2 - 1, w // 2):
                img[y][x] = wd[0]

    def _deco_dome(self, img, w, h, frame):
        """The observatory dome; frame 1 shows it cracked open."""
        st, g = self.p["structure"], self.p["glow"]
        cx, base = w / 2, h - 4
        r = w / 2 - 2
        for y in range(h):
            for x in range(w):
                d = ((x + 0.5 - cx) / r) ** 2 + ((y + 0.5 - base) / (base - 2)) ** 2
                if y < base and d <= 1:
                    ring = d > 0.86
                    rib = int(abs(x + 0.5 - cx)) % 12 == 0
                    img[y][x] = st[0] if ring else (st[3] if rib else (st[2] if x < cx else st[1]))
                    if x < cx - 8 and y < base * 0.5 and d < 0.6:
                        img[y][x] = st[4] if (x + y) % 9 == 0 else img[y][x]
        for y in range(base, h):
            for x in range(2, w - 2):
                img[y][x] = st[1] if y > base else st[3]
        # the slit of the telescope
        for y in range(int(base * 0.15), base):
            for x in range(int(cx) + 4, int(cx) + 10):
                if img[y][x]:
                    img[y][x] = g[0]
        if frame == 1:
            # a hole torn into the dome's right shoulder, glass gone
            for y in range(int(base * 0.2), int(base * 0.7)):
                for x in range(int(cx) + 12, int(cx) + 30):
                    if ((x - cx - 21) / 10) ** 2 + ((y - base * 0.45) / (base * 0.22)) ** 2 <= 1:
                        jag = _h(x, y) % 5 == 0
                        img[y][x] = st[0] if jag else 0

    def _deco_antenna(self, img, w, h, frame):
        st, g = self.p["structure"], self.p["glow"]
        for y in range(6, h):
            img[y][7] = st[3]
            img[y][8] = st[1]
        for y in range(2, 7):
            for x in range(5, 11):
                if (x - 7.5) ** 2 + (y - 4.5) ** 2 <= 6:
                    img[y][x] = g[1]

    def _deco_pillar(self, img, w, h, frame):
        st = self.p["structure"]
        for y in range(h):
            for x in range(2, 14):
                img[y][x] = st[3] if x == 3 else (st[0] if x == 13 else (st[1] if y % 16 == 15 else st[2]))

    def _deco_rocks(self, img, w, h, frame):
        g = self.p["ground"]
        for cx, cy, r in ((8, 12, 6), (20, 13, 5), (27, 14, 3)):
            for y in range(h):
                for x in range(w):
                    if (x - cx) ** 2 + ((y - cy) * 1.3) ** 2 <= r * r:
                        img[y][x] = g[3] if y < cy - r / 2 else (g[2] if x < cx else g[1])

    def _deco_stack(self, img, w, h, frame):
        wd = self.p["wood"]
        for bx, by, bw in ((0, 12, 16), (16, 12, 16), (8, 0, 16)):
            for y in range(by, by + 20 if by == 12 else 12):
                for x in range(bx, bx + bw):
                    if y < h and x < w:
                        edge = x in (bx, bx + bw - 1) or y in (by, h - 1)
                        img[y][x] = wd[0] if edge else (wd[2] if (x - y) % 5 == 0 else wd[1])

    def _deco_machine(self, img, w, h, frame):
        st, g = self.p["structure"], self.p["glow"]
        for y in range(4, h):
            for x in range(w):
                img[y][x] = st[3] if y == 4 else (st[0] if x in (0, w - 1) or y == h - 1 else st[2])
        for k, x0 in enumerate(range(6, w - 8, 10)):
            on = (k + frame) % 2 == 0
            for y in range(10, 14):
                for x in range(x0, x0 + 4):
                    img[y][x] = g[2] if on else g[0]

    def _deco_arch(self, img, w, h, frame):
        st = self.p["structure"]
        for y in range(h):
            for x in range(w):
                inner = ((x - w / 2) / (w / 2 - 8)) ** 2 + ((y - h) / (h - 8)) ** 2 <= 1
                outer = ((x - w / 2) / (w / 2)) ** 2 + ((y - h) / h) ** 2 <= 1
                if outer and not inner:
                    img[y][x] = st[3] if y < 6 else (st[1] if (x // 8 + y // 8) % 2 else st[2])

    def _deco_telescope(self, img, w, h, frame):
        st, g = self.p["structure"], self.p["glow"]
        for i in range(w - 6):
            y = h - 20 - i * (h - 26) // (w - 6)
            for t in range(-3, 4):
                if 0 <= y + t < h:
                    img[y + t][3 + i] = st[3] if t == -3 else (st[0] if t == 3 else st[2])
        for y in range(h - 20, h):
            for x in range(w // 2 - 3, w // 2 + 3):
                img[y][x] = st[1]
        img[6][w - 4] = g[2]

    def _deco_console(self, img, w, h, frame):
        st, g = self.p["structure"], self.p["glow"]
        for y in range(8, h):
            for x in range(2, w - 2):
                img[y][x] = st[3] if y == 8 else (st[0] if y == h - 1 else st[2])
        for y in range(11, 18):
            for x in range(6, w - 6):
                img[y][x] = g[(x + y + frame) % 3] if (x + frame) % 4 else g[0]

    def _deco_hole(self, img, w, h, frame):
        """A shaft two cells wide torn down through the ground from its surface
        (the picture's second cell row); frame 0 shows only cracks, frame 1 the
        open shaft with its broken rim and the debris thrown around it."""
        g, dark = self.p["ground"], self.p["outline"][0]
        top, x0, x1 = N, 2 * N, 4 * N  # the shaft: columns 2-3, from row 1 down
        if frame == 0:
            for i in range(10):
                x = x0 + 4 + (_h(i, 7) % (x1 - x0 - 8))
                for y in range(top + 1 + i % 3, top + 5 + _h(i, 3) % 6):
                    img[y][x + (y // 3) % 2] = g[0]
            return
        for y in range(top, h):
            for x in range(x0 - 6, x1 + 6):
                jag = 2 + _h(x // 2, y // 3) % 4 if y < top + 10 else 1 + _h(y // 4, x) % 3
                if x0 - jag <= x < x1 + jag:
                    img[y][x] = dark
                elif x0 - jag - 2 <= x < x1 + jag + 2:
                    img[y][x] = g[0]
        # the rim thrown up and the rubble around it
        for k in range(14):
            cx = _h(k, 11) % w
            if x0 - 8 <= cx < x1 + 8:
                continue
            r = 2 + _h(k, 5) % 3
            for y in range(top - r, top):
                for x in range(cx - r, cx + r):
                    if 0 <= x < w and (x - cx) ** 2 + (y - top) ** 2 <= r * r:
                        img[y][x] = g[3] if y == top - r else g[1 + (x + y) % 2]

    def _deco_eye(self, img, w, h, frame):
        """An eye in the rock: frame 0 closed (a seam), 1 half open, 2 open."""
        g, ac, dark = self.p["ground"], self.p["accent"], self.p["outline"][0]
        cx, cy = w / 2, h / 2
        open_h = (0, 7, 16)[min(frame, 2)]
        for y in range(h):
            for x in range(w):
                dx, dy = (x + 0.5 - cx) / (w / 2 - 4), (y + 0.5 - cy)
                lid = (1 - dx * dx) if abs(dx) < 1 else -1
                if lid <= 0:
                    continue
                half = open_h * lid ** 0.5
                if abs(dy) < half:
                    r = ((x + 0.5 - cx) ** 2 + dy * dy) ** 0.5
                    img[y][x] = dark if r < 5 else (ac[2] if r < 9 else (ac[1] if r < 14 else ac[0]))
                elif abs(dy) < half + 2 + (frame == 0):
                    img[y][x] = g[0] if dy > 0 else g[3]

    def _deco_hatch(self, img, w, h, frame):
        """A wooden hatch in the floor, two cells wide: frame 0 shut, 1 and 2
        swinging down, 3 open (the dark below)."""
        wd, dark = self.p["wood"], self.p["wooddark"][0]
        gap = (0, 6, 14, 16)[min(frame, 3)]
        mid = w // 2
        for y in range(h):
            for x in range(w):
                half = x if x < mid else w - 1 - x   # distance from the hinge at each end
                if half >= mid - gap // 2 * 2 and gap:
                    img[y][x] = dark
                elif y in (0, h - 1) or x in (0, w - 1, mid - 1, mid):
                    img[y][x] = dark if y == h - 1 or x in (mid - 1, mid) else wd[2]
                else:
                    img[y][x] = wd[1] if (y // 4) % 2 else wd[0]

    def _deco_table(self, img, w, h, frame):
        """A long mess table standing on the floor: the top, its edge and four legs."""
        wd, dark = self.p["wood"], self.p["wooddark"][0]
        for x in range(1, w - 1):
            img[5][x] = wd[2]
            img[6][x] = wd[1]
            img[7][x] = dark
        for lx in (4, 5, w - 6, w - 5):
            for y in range(8, h):
                img[y][lx] = wd[0] if lx in (5, w - 5) else dark

    def _deco_bunk(self, img, w, h, frame):
        """A prison bunk on the floor: a metal frame, the blanket, a pillow."""
        st, ac = self.p["structure"], self.p["accent2"]
        for x in range(1, w - 1):
            img[9][x] = st[3]
            img[10][x] = st[1]
            for y in range(5, 9):
                img[y][x] = ac[1] if y > 5 else ac[2]
        for y in range(3, 9):
            for x in range(2, 8):
                img[y][x] = st[4] if y > 3 else st[3]
        for lx in (1, 2, w - 3, w - 2):
            for y in range(11, h):
                img[y][lx] = st[0]

    def _deco_bulkhead(self, img, w, h, frame):
        """An armoured plate riveted over a wall opening; frame 1 whole, with
        warning stripes, frame 0 torn open by a blast (the dark behind it)."""
        st, ac, dark = self.p["structure"], self.p["accent"], self.p["outline"][0]
        cx, cy = w / 2, h / 2 + 4
        for y in range(2, h):
            for x in range(2, w - 2):
                edge = x in (2, w - 3) or y == 2
                img[y][x] = st[3] if y == 2 else (st[0] if edge else (st[2] if (x // 16 + y // 16) % 2 else st[1]))
                if 20 <= y < 28 and not edge:
                    img[y][x] = ac[2] if ((x + y) // 4) % 2 else dark
        for y in range(6, h, 10):
            for x in (5, w - 6):
                img[y][x] = st[4]
        if frame == 0:
            for y in range(4, h):
                for x in range(4, w - 4):
                    r = ((x + 0.5 - cx) ** 2 + ((y + 0.5 - cy) * 1.2) ** 2) ** 0.5
                    jag = 19 + _h(x // 3, y // 3) % 6
                    if r < jag:
                        img[y][x] = dark
                    elif r < jag + 3:
                        img[y][x] = st[0] if (x + y) % 3 else st[4]

    def _deco_gate(self, img, w, h, frame):
        """A tall gate in an arch of stone: frame 0 shut (its bars), 1 open (the
        bright way through)."""
        st, dark, lit = self.p["structure"], self.p["structdark"][0], self.p["glow"]
        for y in range(h):
            for x in range(w):
                arch = (x - w / 2) ** 2 / (w / 2) ** 2 + max(0, 24 - y) ** 2 / 24 ** 2
                inside = 4 <= x < w - 4 and y >= 4 and arch <= 1.0
                rim = not inside and (x < 6 or x >= w - 6 or y < 6 or arch <= 1.35)
                if inside:
                    if frame:
                        img[y][x] = lit[2] if (x + y // 3) % 7 else lit[1]
                    else:
                        img[y][x] = st[2] if x % 8 in (3, 4) or y % 24 in (0, 1) else dark
                elif rim:
                    img[y][x] = st[1] if (x + y) % 9 else st[0]

    def _deco_shopsign(self, img, w, h, frame):
        """A shop's sign board over its door: frame 0 dark, 1 lit (the shop open)."""
        frame_c, st = self.p["structdark"], self.p["structure"]
        panel, lit = frame_c[0], self.p["glow"]
        for y in range(3, h - 3):
            for x in range(1, w - 1):
                edge = y in (3, h - 4) or x in (1, w - 2)
                img[y][x] = st[1] if edge else panel
        # the lettering: blocks of tube along two lines, and a plate of dots
        for y in range(8, h - 8):
            for x in range(6, w - 6):
                band = (y - 8) % 8 < 5
                stroke = band and ((x // 3) % 3 != 2) and ((x + y) % 11 != 0)
                if stroke:
                    img[y][x] = (lit[1] if (x + y) % 5 else lit[2]) if frame else st[0]
        if frame:
            for x in range(2, w - 2, 4):
                img[2][x] = lit[0]
                img[h - 3][x] = lit[0]

    def _deco_shopglass(self, img, w, h, frame):
        """A shop's glass front: a fascia over two panes with shelves behind
        them; a glint slides across the glass, one step of eleven per frame,
        so a scene that picks the frame by the camera makes the glass reflect
        the walk past it."""
        st, dark, lit = self.p["structure"], self.p["structdark"][0], self.p["glow"]
        gl = self.p["glass"]
        mid = w // 2
        for y in range(h):
            for x in range(w):
                fascia = y < 8
                mullion = x < 3 or x >= w - 3 or mid - 1 <= x <= mid or y >= h - 3
                if fascia:
                    img[y][x] = st[3] if y == 0 else (lit[1] if y == 4 and 4 <= x < w - 4 else dark)
                elif mullion:
                    img[y][x] = st[3] if x in (0, mid - 1) or y == h - 3 else st[1]
                else:
                    shelf = (y - 8) % 12 == 10
                    goods = (y - 8) % 12 in (6, 7, 8, 9) and _h(x // 5, y // 12) % 3 == 0
                    img[y][x] = st[2] if shelf else (gl[1] if goods else gl[0])
        # the glint: a slanted band of light crossing the panes left to right
        span = w + h
        x0 = -h + frame * span // 10
        for y in range(8, h - 3):
            for x in range(3, w - 3):
                if mid - 1 <= x <= mid:
                    continue
                d = x - (x0 + (h - y))
                if 0 <= d < 4:
                    img[y][x] = gl[2]
                elif d in (6, 7):
                    img[y][x] = gl[1]

    def _deco_dancefloor(self, img, w, h, frame):
        """Floor tiles that light up with the music: frame 0 dark; frames 1-3
        a quick chase of three colours; frames 4-12 the calm show (three
        colours in turn, frames 4-6, 7-9, 10-12, each a small twinkle apart)
        for players who asked for no flashing."""
        st, dark = self.p["structure"], self.p["structdark"][0]
        colours = (self.p["glow"], self.p["accent2"], self.p["glass"])
        for y in range(h):
            for x in range(w):
                i, j = x // 8, y // 8
                edge = x % 8 in (0, 7) or y % 8 in (0, 7)
                if frame == 0:
                    c = st[1] if edge else (dark if (i + j) % 2 else st[0])
                elif frame <= 3:
                    ramp = colours[(i + j + frame) % 3]
                    c = ramp[1] if edge else ramp[2]
                else:
                    phase, twinkle = divmod(frame - 4, 3)
                    ramp = colours[phase]
                    on = (i + j) % 2 == 0
                    c = (ramp[0] if edge else ramp[1]) if on else (st[1] if edge else st[0])
                    if on and not edge and (x % 8, y % 8) == (2 + twinkle, 2 + twinkle):
                        c = ramp[2]
                img[y][x] = c
        for x in range(w):
            img[0][x] = st[4] if frame == 0 else img[0][x]

    def _deco_face(self, img, w, h, frame):
        """The core's face grown into the rock, in the level's free bank (the
        boss writes its flesh colours there): frames 0-4 idle (the eyes
        glowing up and down), 5 hurt (eyes shut, mouth open), 6 and 7 firing
        (the mouth blazing)."""
        fr = self.p["free"]
        ground, surf, acc = fr[0:5], fr[5:10], fr[10:13]
        cx = w / 2
        for y in range(h):
            for x in range(w):
                d = ((x + 0.5 - cx) / (w / 2 - 1)) ** 2 + ((y + 0.5 - h / 2) / (h / 2 - 1)) ** 2
                if d <= 1:
                    img[y][x] = ground[0] if d > 0.85 else (surf[0] if int(d * 9 + _h(x // 6, y // 6) % 2) % 3 == 0 else surf[1])
                    if d < 0.55 and y < h / 2 and x < cx:
                        img[y][x] = surf[2] if img[y][x] == surf[1] else img[y][x]
        glow = (0, 1, 2, 1, 0)[frame] if frame < 5 else 2
        hurt, firing = frame == 5, frame >= 6
        for ex in (cx - 14, cx + 14):
            for y in range(16, 30):
                for x in range(int(ex) - 9, int(ex) + 9):
                    r = (((x + 0.5 - ex) / 8) ** 2 + ((y + 0.5 - 23) / (2 if hurt else 5)) ** 2)
                    if r <= 1:
                        img[y][x] = ground[0] if hurt else (acc[min(2, glow)] if r < 0.35 else acc[0])
                    elif r <= 1.5:
                        img[y][x] = ground[1]
        mouth_h = 4 if not (hurt or firing) else (9 if hurt else 12)
        for y in range(40, 40 + mouth_h + 2):
            for x in range(int(cx) - 14, int(cx) + 14):
                r = ((x + 0.5 - cx) / 14) ** 2 + ((y + 0.5 - 40 - mouth_h / 2) / (mouth_h / 2 + 1)) ** 2
                if r <= 1:
                    inner = r < 0.55
                    if firing:
                        img[y][x] = acc[2] if inner and (x + y + frame) % 3 else acc[1]
                    else:
                        img[y][x] = ground[0] if inner else ground[1]
                    if not inner and y < 40 + mouth_h / 2 and x % 5 == 2:
                        img[y][x] = surf[4]  # teeth

    def _deco_altar(self, img, w, h, frame):
        """A small shrine in the wall: frame 0 at rest, frame 1 lit (its gift
        taken or its path under way)."""
        st, dark, lit = self.p["structure"], self.p["structdark"][0], self.p["glow"]
        for y in range(h):
            for x in range(w):
                arch = (x - w / 2) ** 2 / (w / 2 - 2) ** 2 + max(0, 12 - y) ** 2 / 12 ** 2
                if arch > 1.0:
                    continue
                rim = x < 4 or x >= w - 4 or y < 4 or arch > 0.7 or y >= h - 4
                img[y][x] = (st[3] if y >= h - 4 else st[1]) if rim else dark
        for y in range(12, h - 6):
            for x in range(w // 2 - 4, w // 2 + 4):
                r = ((x + 0.5 - w / 2) / 4) ** 2 + ((y + 0.5 - (h - 6 + 12) / 2) / 7) ** 2
                if r <= 1:
                    img[y][x] = (lit[2] if r < 0.4 else lit[1]) if frame else st[2]

    def _deco_shrine(self, img, w, h, frame, ox=0):
        """The gate an altar stands in, 32 x 64 from column ox: stone posts with
        runes, an arch with a gem at its crown and a dark way through. Frame 1
        (its gift taken, or someone standing in it) lights the gem, the runes,
        the arch's inner edge and the threshold."""
        st, dark, lit = self.p["structure"], self.p["structdark"][0], self.p["glow"]
        lit_now = frame == 1
        for y in range(h):
            for x in range(32):
                post = x < 5 or x >= 27
                inner = ((x + 0.5 - 16) / 11) ** 2 + ((y + 0.5 - 15) / 11) ** 2
                in_way = 5 <= x < 27 and (y >= 15 or inner <= 1)
                if in_way:
                    edge = x in (5, 26) or (y < 15 and inner > 0.8)
                    c = (lit[0] if lit_now else st[0]) if edge else dark
                    if y >= h - 2:
                        c = lit[1] if lit_now else st[0]
                elif post and y >= 12:
                    c = st[3] if x in (0, 27) else (st[0] if x in (4, 31) else st[1])
                    if (y - 12) % 13 == 0:
                        c = st[0]
                else:  # the arch's stones
                    c = st[3] if y == 0 else (st[0] if y == 11 and post else st[2])
                    if not post and y > 1 and (x - 16) % 7 == 0 and inner > 1.25:
                        c = st[1]  # joints between the voussoirs
                img[y][ox + x] = c
        # the gem at the crown
        for y in range(1, 8):
            for x in range(12, 20):
                d = abs(x + 0.5 - 16) + abs(y + 0.5 - 4.5)
                if d <= 3.5:
                    img[y][ox + x] = (lit[2] if d < 1.6 else lit[1]) if lit_now else (st[0] if d > 2.5 else dark)
        # runes down both posts
        for ry in (22, 35, 48):
            for px in (1, 28):
                for (dx, dy) in ((1, 0), (0, 1), (1, 1), (2, 1), (1, 2), (1, 3)):
                    img[ry + dy][ox + px + dx] = lit[1] if lit_now else dark

    def _deco_shrine8(self, img, w, h, frame):
        """The altar gate for an altar standing half a cell off the grid."""
        self._deco_shrine(img, w, h, frame, ox=8)

    def _deco_lowgate(self, img, w, h, frame, ox=0):
        """The low gate a two-player altar stands in, 32 x 32 from column ox:
        two squat posts under a lintel with a gem in its middle and a dark
        way through. Frame 1 (both gifts taken, or someone standing in it)
        lights the gem, the runes, the way's edges and the threshold."""
        st, dark, lit = self.p["structure"], self.p["structdark"][0], self.p["glow"]
        lit_now = frame == 1
        for y in range(h):
            for x in range(32):
                post = x < 5 or x >= 27
                if y < 6:  # the lintel
                    c = st[3] if y == 0 else (st[0] if y == 5 else st[2])
                    if y > 0 and y < 5 and x in (0, 31):
                        c = st[0]
                elif post:
                    c = st[3] if x in (0, 27) else (st[0] if x in (4, 31) else st[1])
                    if y == h - 1:
                        c = st[0]
                else:  # the way through
                    c = (lit[0] if lit_now else st[0]) if x in (5, 26) or y == 6 else dark
                    if y >= h - 2:
                        c = lit[1] if lit_now else st[0]
                img[y][ox + x] = c
        # the gem in the lintel
        for y in range(0, 6):
            for x in range(11, 21):
                d = abs(x + 0.5 - 16) / 1.6 + abs(y + 0.5 - 3)
                if d <= 2.6:
                    img[y][ox + x] = (lit[2] if d < 1.2 else lit[1]) if lit_now else (st[0] if d > 1.8 else dark)
        # a rune on each post
        for px in (1, 28):
            for (dx, dy) in ((1, 0), (0, 1), (1, 1), (2, 1), (1, 2), (1, 3), (0, 4), (2, 4)):
                img[14 + dy][ox + px + dx] = lit[1] if lit_now else dark

    def _deco_lowgate8(self, img, w, h, frame):
        """The low gate for a two-player altar standing half a cell off the grid."""
        self._deco_lowgate(img, w, h, frame, ox=8)

    def _deco_banner(self, img, w, h, frame):
        ac = self.p["accent2"]
        for y in range(2, h - 4):
            for x in range(3, 13):
                img[y][x] = ac[2] if x == 3 else ac[1]
        for x in range(3, 13):
            img[h - 4 + (x % 3 == 0)][x] = ac[0]

    def _deco_cabinet(self, img, w, h, frame):
        """A game cabinet standing on the floor, drawn over the solid cells it
        fills: its lit top is walkable, its sides stop a walk. A neon marquee,
        a glowing screen with a game on it, the control deck with a stick and
        two buttons, the coin door and the kick plate."""
        st, dark, glow, paint = self.p["structure"], self.p["structdark"][0], self.p["glow"], self.p["accent2"]
        for y in range(h):
            for x in range(w):
                side = x in (0, w - 1)
                c = dark if side or y == h - 1 else (paint[1] if x == 1 else paint[0])
                if y == 0:
                    c = st[4]  # the top, lit like every floor
                elif y in (1, 2) and not side:
                    c = st[2]
                elif 3 <= y <= 6 and 2 <= x < w - 2:
                    c = paint[2] if y in (4, 5) else paint[1]  # the marquee
                img[y][x] = c
        # the screen in its dark bezel
        for y in range(9, 25):
            for x in range(4, w - 4):
                bezel = y in (9, 24) or x in (4, w - 5)
                img[y][x] = dark if bezel else glow[0]
        for (x0, y0, bw, bh, c) in ((8, 12, 4, 2, 2), (14, 12, 4, 2, 2), (20, 12, 4, 2, 2),
                                    (11, 15, 4, 2, 1), (17, 15, 4, 2, 1), (15, 21, 3, 2, 2)):
            for y in range(y0, y0 + bh):
                for x in range(x0, x0 + bw):
                    img[y][x] = glow[c]
        img[19][16] = glow[2]  # the player's shot
        # the control deck, a little out from the front
        for y in range(26, 31):
            for x in range(1, w - 1):
                img[y][x] = st[3] if y == 26 else (dark if y == 30 else st[2])
        for y in range(27, 30):
            img[y][8] = dark  # the stick
        img[26][8] = paint[2]
        for bx, c in ((19, glow[2]), (23, paint[2])):
            img[28][bx] = c
            img[28][bx + 1] = c
        # the coin door
        for y in range(35, 42):
            for x in range(12, 20):
                img[y][x] = dark if y in (35, 41) or x in (12, 19) else st[1]
        img[38][15] = glow[1]
        img[38][16] = glow[1]
        # the kick plate
        for y in range(h - 4, h - 1):
            for x in range(1, w - 1):
                img[y][x] = st[1]

    def _lift_panel(self, img, up):
        """A lift door's call panel beside it, 16 x 32: a plate with a lit
        arrow, up or down."""
        st, dark, lit = self.p["structure"], self.p["structdark"][0], self.p["glass"]
        for y in range(5, 25):
            for x in range(2, 14):
                edge = x in (2, 13) or y in (5, 24)
                img[y][x] = dark if edge else (st[3] if x == 3 or y == 6 else st[1])
        for y in range(8, 22):
            for x in range(4, 12):
                img[y][x] = st[0]
        head = (9, 10, 11, 12) if up else (20, 19, 18, 17)  # rows two, four, six and eight wide
        for half, row in enumerate(head, start=1):
            for x in range(8 - half, 8 + half):
                img[row][x] = lit[2]
        for y in (range(13, 20) if up else range(10, 17)):
            for x in (7, 8):
                img[y][x] = lit[1]

    def _deco_liftup(self, img, w, h, frame):
        self._lift_panel(img, True)

    def _deco_liftdown(self, img, w, h, frame):
        self._lift_panel(img, False)
