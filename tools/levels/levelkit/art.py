"""The planets' tilesets, drawn by code from their palette families: for every
collision cell a picture of what it is (ground, walls, slopes of every kind,
one-way platforms, spikes, liquids, conveyors ...), back walls and windows
behind empty cells, small decorations and larger pictures placed by name.

Every picture is 16 x 16 pixels per cell, as rows of palette indexes (bank *
16 + colour; 0 is clear). Pictures are chosen from a few variants by the
cell's position, so a level repeats a small set of tiles and the tile engine's
streaming budget holds."""
from . import geometry as geo
from .decos import DECOS, FRONT_DECOS, N, Decorations, _h  # noqa: F401
from .palette import DANGER, FAR, GROUND, STRUCTURE
from .textures import CELLS, Textures

# Art characters: over a solid cell they choose its material, over an empty
# cell what is drawn behind (or in front of) it.
SOLID_ART = {"G": "ground", "W": "wall", "R": "rock"}
BACK_ART = {
    ".": "none", " ": "none",
    "b": "backwall", "c": "cave", "w": "window", "p": "pipe", "P": "vpipe", "l": "lamp",
    "k": "crates", "h": "grille", "g": "grass", "f": "flowers", "s": "shrub", "t": "trunk",
    "v": "vines", "r": "rubble", "a": "girder", "d": "dark", "B": "panel", "n": "fence",
}
# Animated sets a level may list with "anim <name>": (kind, frames).
ANIMS = {"water": (0, 4), "belt": (8, 4), "lamps": (6, 2), "dome": (2, 2), "screens": (7, 3),
         "hole": (2, 2), "eye": (2, 3), "hatch": (2, 4),
         "shopsign": (2, 2), "gate": (2, 2), "bulkhead": (2, 2),
         "shopglass": (2, 11), "dancefloor": (3, 13), "face": (2, 8), "altar": (1, 2)}
# Sets that move a picture of another name: the consoles' screens, the lamps
# on the back walls (art character l).
ANIM_OF = {"console": "screens", "lamp": "lamps", "shrine": "altar", "shrine8": "altar", "lowgate": "altar",
           "lowgate8": "altar"}


# The pictures behind empty cells cut from a texture larger than a cell (they
# take the cell's place in the texture's period).
TEXTURED_BACK = {"backwall", "lamp", "grille", "pipe", "vpipe", "crates", "girder", "cave", "dark"}
# Pictures drawn over a far wall (of the level's backdrop when that is a cave's).
ON_BASE = ("lamp", "grille", "pipe", "vpipe", "crates", "girder")
# Deepest layer of earth a cell's picture tells apart (cells of covering ground above it).
MAX_DEPTH = 4


_TEXTURES = {}  # id(palette) -> (palette, its Textures): drawn once per family


def _textures_of(palette):
    hit = _TEXTURES.get(id(palette))
    if hit is None or hit[0] is not palette:
        hit = _TEXTURES[id(palette)] = (palette, Textures(palette))
    return hit[1]


def blank():
    return [[0] * N for _ in range(N)]


class Art(Decorations):
    """Every cell's picture; the decorations' pictures come from Decorations."""

    def __init__(self, palette, liquid="water", built=False):
        self.p = palette
        self.liquid = liquid
        self.built = built  # the level is a built place (its material is wall): its rock is cut stone
        self.tex = _textures_of(palette)
        self._cache = {}

    # ---- materials -------------------------------------------------------

    def _material_px(self, mat, x, y, pos, depth):
        """Colour of material pixel (x, y) of a cell (0..15) at place pos within
        the textures' period, under depth cells of covering ground."""
        wx, wy = pos[0] * 16 + x, pos[1] * 16 + y
        if mat == "wall":
            return self.tex.get("wall").get(wx, wy)
        if mat == "rock":
            return self.tex.get("rock" if self.built else "boulders").get(wx, wy)
        return self.tex.ground_px(wx, wy, depth * 16 + y)

    def _edge(self, mat, img, mask, exposed):
        """Shade the cell's exposed sides and give a lit top to exposed tops."""
        p = self.p
        dark = p["structure"][0] if mat == "wall" else p["outline"][0]
        mid = p["structure"][1] if mat == "wall" else p["ground"][1]
        top, bottom, left, right = exposed
        for y in range(N):
            for x in range(N):
                if not mask[y][x]:
                    continue
                if left and x == 0 or right and x == 15:
                    img[y][x] = dark
                elif left and x == 1 or right and x == 14:
                    img[y][x] = mid
                if bottom and y == 15:
                    img[y][x] = dark
                elif bottom and y == 14:
                    img[y][x] = mid

    def _dress_top(self, mat, img, mask, variant, left_open=False, right_open=False):
        """Grass, weed or a lit edge along the top of every column of mask."""
        p = self.p
        for x in range(N):
            ys = [y for y in range(N) if mask[y][x]]
            if not ys:
                continue
            t = ys[0]
            if t > 0 and mask[t - 1][x]:
                continue
            if mat == "ground":
                s = p["surface"]
                depth = 3 + (_h(variant, x) % 3 == 0)
                cols = [s[4] if _h(x, variant, 7) % 4 == 0 else s[3], s[2], s[2], s[1], s[0]]
                for i in range(depth + 1):
                    if t + i < N and mask[t + i][x]:
                        img[t + i][x] = cols[min(i, len(cols) - 1)] if i < depth else s[0]
            elif mat == "wall":
                st = p["structure"]
                img[t][x] = st[4]
                if t + 1 < N and mask[t + 1][x]:
                    img[t + 1][x] = st[3]
            else:
                g = p["ground"]
                img[t][x] = g[4] if _h(x, variant) % 3 else g[3]
                if t + 1 < N and mask[t + 1][x]:
                    img[t + 1][x] = g[3]

    # ---- cell pictures ---------------------------------------------------

    def cell(self, kind, mat, exposed, variant, frame=0, pos=(0, 0), depth=0):
        """A cell's picture: its kind, material, which sides are open (top,
        bottom, left, right), a small variant, the animation frame, its place
        within the textures' period and the cells of the same above it
        (covering ground, or liquid)."""
        key = ("cell", kind, mat, exposed, variant, frame, pos, depth)
        if key not in self._cache:
            self._cache[key] = self._draw_cell(kind, mat, exposed, variant, frame, pos, depth)
        return self._cache[key]

    def _draw_cell(self, kind, mat, exposed, variant, frame, pos, depth):
        f = geo.flags_of(kind)
        p = self.p
        img = blank()
        if kind in (0, 5, 122, 123, 124, 125, 126, 127, 128, 129, 131, 132, 133, 136) or not f:
            return img
        if kind == 3:
            return self._spikes(frame)
        if kind == 9:
            return self._side_spikes()
        if kind == 10:
            return self._spike_block()
        if kind == 4:
            return self._liquid(exposed[0], frame, pos, depth)
        if f & geo.ONE_WAY:
            return self._platform(kind == 8, exposed)
        if f & (geo.CONVEYOR | geo.MUD) and (not f & geo.SLOPE or geo.is_full(kind)):
            return self._mud(variant) if f & geo.MUD else self._belt(f, frame)
        if kind == 6:
            return self._ice(exposed)
        if kind == 130:
            return self._hatch()
        if kind in (11, 12, 13, 14, 15):
            mat = "wall"
        mask = geo.solid_mask(kind)
        for y in range(N):
            for x in range(N):
                if mask[y][x]:
                    img[y][x] = self._material_px(mat, x, y, pos, depth)
        if f & geo.SLOPE and not f & geo.CEILING and not geo.is_full(kind):
            # a slope's surface is always open above
            self._dress_top(mat, img, mask, variant)
            self._edge(mat, img, mask, (False,) + tuple(exposed[1:]))
        else:
            if exposed[0]:
                self._dress_top(mat, img, mask, variant)
            self._edge(mat, img, mask, (False,) + tuple(exposed[1:]))
            if f & geo.CEILING:
                self._underside(mat, img, mask)
        if kind == 11 or kind in (12, 13, 14, 15):
            st = p["structure"]
            for i in range(3, 13):
                if mask[i][i]:
                    img[i][i] = st[4]
        return img

    def _underside(self, mat, img, mask):
        dark = self.p["structure"][0] if mat == "wall" else self.p["outline"][0]
        for x in range(N):
            ys = [y for y in range(N) if mask[y][x]]
            if ys:
                img[ys[-1]][x] = dark

    def _spikes(self, frame):
        d = self.p["danger"]
        dk = self.p["dark"]
        img = blank()
        for y in range(13, 16):
            for x in range(N):
                img[y][x] = dk[0] if y == 15 else dk[1]
        for s in range(4):
            cx = s * 4 + 2
            for y in range(2, 13):
                half = (y - 2) // 5
                for x in range(cx - half - 1, cx + half + 1):
                    if 0 <= x < N:
                        edge = x == cx - half - 1
                        img[y][x] = d[4] if y < 4 else (d[1] if edge else d[2 + (x >= cx)])
        return img

    def _side_spikes(self):
        d, dk = self.p["danger"], self.p["dark"]
        img = blank()
        for y in range(N):
            for x in range(3, 13):
                img[y][x] = dk[1] if 4 < x < 11 else dk[0]
            for side in (0, 1):
                for k in range(3):
                    xs = 2 - k if side == 0 else 13 + k
                    if abs((y % 5) - 2) <= 2 - k:
                        img[y][xs] = d[3] if k == 2 else d[2]
        return img

    def _spike_block(self):
        d, dk = self.p["danger"], self.p["dark"]
        img = blank()
        for y in range(2, 14):
            for x in range(2, 14):
                img[y][x] = dk[1]
        for i in range(2, 14, 3):
            for t in range(2):
                img[t][i] = img[15 - t][i] = img[i][t] = img[i][15 - t] = d[2 + t]
        img[7][7] = img[8][8] = d[4]
        return img

    def _liquid(self, surface, frame, pos, depth):
        """Liquid: a moving band of crests along its surface, then the body,
        deepening down in wobbling layers with streaks and slanting light."""
        p = self.p
        w = p["acid"][:1] + p["acid"] + [p["acid"][2]] if self.liquid == "acid" else p["water"]
        img = blank()
        for y in range(N):
            for x in range(N):
                if surface and y < 3:
                    wave = (x + frame * 2) % 8
                    if y == 0:
                        img[y][x] = w[4] if wave in (0, 1) else 0
                    elif y == 1:
                        img[y][x] = w[3] if wave in (0, 1, 2, 7) else w[2]
                    else:
                        img[y][x] = w[2]
                else:
                    img[y][x] = self.tex.water_px(w, pos[0] * 16 + x, pos[1] * 16 + y, depth * 16 + y)
        return img

    def _platform(self, ice, exposed):
        p = self.p
        img = blank()
        if ice:
            w = p["water"]
            rows = [w[4], w[3], w[3], w[2], p["dark"][1]]
            bank_px = rows
        else:
            wd, sd = p["wood"], p["wooddark"]
            bank_px = [wd[2], wd[1], wd[1], wd[0], sd[0]]
        for y, c in enumerate(bank_px):
            for x in range(N):
                img[y][x] = c
        if not ice:
            for x in (3, 11):
                img[2][x] = p["wooddark"][0]
            # braces under the plank where it meets nothing
            for y in range(5, 9):
                for x in (1, 14):
                    img[y][x] = p["wood"][0]
        return img

    def _belt(self, f, frame):
        p = self.p
        st, ac = p["structure"], p["accent2"]
        img = blank()
        step = -1 if f & geo.MIRRORED else 1
        if f & geo.CONVEYOR_REVERSED:
            step = -step
        for y in range(N):
            for x in range(N):
                if y == 0:
                    img[y][x] = st[3] if (x + frame * step * 2) % 4 < 2 else st[1]
                elif y < 3:
                    img[y][x] = st[1]
                elif y > 12:
                    img[y][x] = st[0]
                else:
                    img[y][x] = st[2]
        for c in (4, 11):  # rollers
            for y in range(5, 11):
                for x in range(c - 3, c + 3):
                    if (x - c + 0.5) ** 2 + (y - 7.5) ** 2 <= 8:
                        img[y][x] = st[0] if (x + y + frame) % 3 == 0 else st[3]
        # an arrow in the push direction
        for i in range(3):
            xx = 7 + i * step
            img[1][xx] = ac[2]
        return img

    def _mud(self, variant):
        g, s = self.p["ground"], self.p["surface"]
        img = blank()
        for y in range(N):
            for x in range(N):
                img[y][x] = g[1] if y > 2 else (g[2] if y > 0 else g[3])
                if _h(x, y, variant) % 23 == 0:
                    img[y][x] = s[0]
        return img

    def _ice(self, exposed):
        w = self.p["water"]
        img = blank()
        for y in range(N):
            for x in range(N):
                img[y][x] = w[3] if (x - y) % 7 == 0 else w[2]
        if exposed[0]:
            for x in range(N):
                img[0][x] = w[4]
        return img

    def _hatch(self):
        st = self.p["structure"]
        img = blank()
        for y in range(N):
            for x in range(N):
                img[y][x] = st[1] if (x % 4 == 0 or y % 4 == 0) else st[2]
        return img

    # ---- behind and in front of empty cells ----------------------------

    def back(self, name, mat, variant, frame=0, floor_below=False, pos=(0, 0), base=None):
        """What is drawn behind (or on the floor of) an empty cell; the lamps,
        pipes, grilles, crates and girders stand on `base` (the far wall
        unless the level's backdrop is a cave's)."""
        key = ("back", name, mat, variant, frame, floor_below, pos, base)
        if key not in self._cache:
            self._cache[key] = self._draw_back(name, mat, variant, frame, floor_below, pos, base)
        return self._cache[key]

    def _texture_cell(self, img, name, pos):
        t = self.tex.get(name)
        for y in range(N):
            for x in range(N):
                img[y][x] = t.get(pos[0] * 16 + x, pos[1] * 16 + y)

    def _draw_back(self, name, mat, variant, frame, floor_below, pos, base=None):
        p = self.p
        img = blank()
        if name == "none":
            return img
        back, bs, sky = p["back"], p["backstruct"], p["sky"]
        if name in ("panel", "window"):
            st = p["structure"]
            for y in range(N):
                row = y // 4
                off = 4 if (row + variant) % 2 else 0
                for x in range(N):
                    mortar = y % 4 == 3 or (x + off) % 8 == 7
                    img[y][x] = st[0] if mortar else (st[2] if y % 4 == 0 else st[1])
        if name in ON_BASE and base in ("cave", "dark"):
            name_base = base
        elif name in ("backwall",) + ON_BASE:
            name_base = "backwall"
        else:
            name_base = name
        if name_base == "backwall":
            # the far wall: earth-toned blocks behind a natural place, the
            # planet's own build behind a built one
            self._texture_cell(img, "earthwall" if mat in ("ground", "rock") else "backwall", pos)
        if name_base == "cave":
            self._texture_cell(img, "cave", pos)
        if name_base == "dark":
            # a built place's dark is a machine hall where the planet builds in metal
            self._texture_cell(img, "machine_hall" if mat == "wall" and self.p.build == "metal" else "dark", pos)
        if name == "window":
            gl, st = p["glass"], p["structure"]
            for y in range(2, 15):
                for x in range(3, 13):
                    img[y][x] = gl[2] if (x - y) % 9 in (0, 1) and y < 9 else (gl[1] if y < 8 else gl[0])
            for i in range(3, 13):
                img[2][i] = st[4]
                img[14][i] = st[3]
            for i in range(2, 15):
                img[i][3] = img[i][12] = st[3]
                img[i][7] = img[i][8] = st[2] if i > 2 else st[4]
        elif name == "lamp":
            # frame 1: the flame draws in a little, so a listed set makes it shimmer
            glow = p["backglow"]
            core = (6, 9, 5, 8) if frame == 0 else (7, 8, 6, 8)
            for y in range(4, 10):
                for x in range(5, 11):
                    img[y][x] = glow[1] if core[0] <= x <= core[1] and core[2] <= y <= core[3] else glow[0]
            img[3][7] = img[3][8] = bs[3]
        elif name == "grille":
            for y in range(2, 14):
                for x in range(2, 14):
                    img[y][x] = bs[0] if y % 3 == 0 else bs[2]
        elif name == "pipe":
            for y in range(5, 11):
                for x in range(N):
                    img[y][x] = bs[3] if y == 6 else (bs[0] if y == 10 else bs[2])
            for y in range(4, 12):
                img[y][0] = img[y][1] = bs[3]
        elif name == "vpipe":
            for y in range(N):
                for x in range(5, 11):
                    img[y][x] = bs[3] if x == 6 else (bs[0] if x == 10 else bs[2])
        elif name == "crates":
            for y in range(4, N):
                for x in range(1, 15):
                    edge = y == 4 or x in (1, 14) or y == 15
                    img[y][x] = bs[0] if edge else (bs[3] if (x - y) % 6 == 0 else bs[2])
        elif name == "girder":
            for y in range(N):
                for x in range(N):
                    if y in (0, 1, 14, 15) or (x - y) % 16 in (0, 1) or (x + y) % 16 in (0, 1):
                        img[y][x] = bs[2]
        elif name in ("grass", "flowers", "shrub", "rubble"):
            self._ground_deco(img, name, variant)
        elif name == "fence":
            wd = p["wood"]
            for x in range(N):
                for y in (7, 11):
                    img[y][x] = wd[1] if y == 7 else wd[0]
            for x in (3, 11):
                for y in range(5, 16):
                    img[y][x] = wd[2] if y == 5 else wd[1]
        elif name == "trunk":
            g = p["ground"]
            for y in range(N):
                for x in range(5, 11):
                    img[y][x] = g[3] if x == 6 else (g[1] if x == 10 else g[2])
        elif name == "vines":
            s = p["surface"]
            for k in range(3):
                x0 = 2 + k * 5 + variant % 2
                length = 8 + _h(variant, k) % 8
                for y in range(length):
                    img[y][x0 + (y // 5) % 2] = s[2] if y % 4 else s[3]
        return img

    def _ground_deco(self, img, name, variant):
        p = self.p
        s, a, g = p["surface"], p["accent"], p["ground"]
        if name == "grass":
            for k in range(5):
                x = 1 + k * 3 + variant % 2
                h = 3 + _h(variant, k) % 4
                for y in range(16 - h, 16):
                    img[y][x] = s[3] if y == 16 - h else s[2]
        elif name == "flowers":
            for k in range(3):
                x = 2 + k * 5 + variant % 3
                h = 4 + _h(variant, k) % 4
                for y in range(16 - h, 16):
                    img[y][x] = s[1]
                img[15 - h][x] = a[2]
                img[16 - h][x - 1] = img[16 - h][x + 1] = a[1]
        elif name == "shrub":
            for y in range(6, 16):
                for x in range(1, 15):
                    if (x - 7.5) ** 2 / 49 + (y - 13) ** 2 / 49 <= 1:
                        img[y][x] = s[3] if y < 9 else (s[2] if (x + y) % 5 else s[1])
        elif name == "rubble":
            for cx, cy, r in ((4, 13, 3), (10, 14, 2), (13, 13, 2)):
                for y in range(cy - r, 16):
                    for x in range(cx - r, cx + r + 1):
                        if 0 <= x < N and (x - cx) ** 2 + (y - cy) ** 2 <= r * r + 1:
                            img[y][x] = g[3] if y == cy - r else g[1]

    # ---- larger pictures -------------------------------------------------
