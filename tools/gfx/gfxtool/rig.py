"""Sprite sheets composed from a rig: body parts drawn once as pixel grids and
put together frame by frame from a pose table, so that the points the game
reads from a frame (where the gun's muzzle is, which way it points) come from
the same data that draws it.

A rig file:

    rig <graphic id>
    size WxH
    palette <palette file name>
    far <from><to> ...            colours of parts on the far side of the body
    shot <aim> X,Y                where the game puts a shot of that aim, from the gun point
    picture WxH                   frames are composed this large (default: the size)
    split <graphic id> WxH at X,Y a second graphic cut from the picture there (the
                                  main graphic is the size's rectangle at 0,0)
    mark <socket> <Table>         a table of the socket's point in every frame, for the code
    part <name> WxH anchor X,Y [<socket>=X,Y ...] [aim=0..4] [shot=X,Y]
    <H rows of W legend characters>
    pose <name> [: <base pose>]
      <slot> <part> @ X,Y | > <slot>.<socket> [+DX,DY] [far] [gun|nogun|jet]
      move <slot> DX,DY           (derived poses: shift a slot of the base)
      drop <slot>                 (derived poses: leave a slot of the base out)
    frame <k> <pose> [nojet] [nogun] [turn=90|180|270] [shift=DX,DY] [clip=ROW] [label]

A part's anchor goes to the point its placement names: a frame position, or a
socket of a part placed earlier or later in the same pose. Parts are drawn in
the order of their lines; a part marked `far` swaps its colours by the `far`
table (the limbs on the far side of the body). A line marked `gun` is drawn
only in frames with the gun, `nogun` only in frames without it, `jet` only in
frames with the jet pack. A derived pose starts from its base: a line for a
slot the base has replaces the base's lines of that slot with the same
condition (all of the slot's lines when none has it) at the place of the
first; a new slot is added at the end.

A frame may then be turned clockwise about the frame's centre by quarter
turns, moved, and cut off below a row (rows ROW and below left clear: a body
sinking under a surface at that row), in that order.

A mark names a socket that exactly one drawn part of every frame has; the
point it lands on (moved by the frame's shift) goes into the named table of
the generated header korri/graphics/rigmarks.h, one (x, y) pair a frame.

The frame's gun direction is the `aim` of the one drawn part that has a
`muzzle` socket; frames without such a part have no gun (-1, -1; direction 0),
and so have frames turned, moved or cut (the game never fires from them).
Its gun point is the point from which the game's shot arithmetic lands the
shot on the drawn muzzle: the muzzle less the `shot` of the part, or of the
part's aim from the head (none given: the muzzle itself)."""
import re
from dataclasses import dataclass, field
from pathlib import Path

from .errors import SourceError
from .formats import size_code
from .sources import Graphic, _int, _lines

GUN_TABLE_SIZE = 640          # entries of the gun tables: one per frame of the sheet
NO_GUN = (-1, -1)
CONDITIONS = ("gun", "nogun", "jet")


@dataclass
class Part:
    name: str
    width: int
    height: int
    anchor: tuple
    sockets: dict
    aim: object               # None or 0..4
    pixels: list              # rows of legend indices (0 clear)
    line: int
    shot: object = None       # None or (x, y): this part's own shot offset


@dataclass
class Placement:
    slot: str
    part: str
    at: object                # (x, y) or None
    ref: object               # (slot, socket) or None
    offset: tuple
    far: bool
    condition: object         # None or one of CONDITIONS
    line: int


@dataclass
class Pose:
    name: str
    placements: list
    line: int


@dataclass
class RigFrame:
    index: int
    pose: str
    jet: bool
    gun: bool
    label: str
    line: int
    turn: int = 0             # quarter turns clockwise
    shift: tuple = (0, 0)
    clip: object = None       # first row left clear, or None


@dataclass
class Sheet:
    """What a rig makes: the graphic, and per frame its gun point and direction."""
    graphic: Graphic
    gun_offsets: list = field(default_factory=list)
    gun_dirs: list = field(default_factory=list)
    labels: list = field(default_factory=list)
    splits: dict = field(default_factory=dict)   # graphic id -> Graphic cut from the picture
    marks: dict = field(default_factory=dict)    # table name -> [(x, y) per frame]


def _point(path, n, text, what):
    m = re.fullmatch(r"(-?\d+),(-?\d+)", text or "")
    if not m:
        raise SourceError(path, n, f"{what} must be X,Y, not '{text}'")
    return int(m[1]), int(m[2])


def _read_part(path, n, words, lines, legend):
    if len(words) < 5 or words[3] != "anchor":
        raise SourceError(path, n, "expected 'part <name> WxH anchor X,Y [socket=X,Y ...] [aim=N]'")
    name = words[1]
    m = re.fullmatch(r"(\d+)x(\d+)", words[2])
    if not m or not int(m[1]) or not int(m[2]):
        raise SourceError(path, n, f"part size must be WIDTHxHEIGHT, not '{words[2]}'")
    w, h = int(m[1]), int(m[2])
    anchor = _point(path, n, words[4], "anchor")
    sockets, aim, shot = {}, None, None
    for word in words[5:]:
        key, eq, value = word.partition("=")
        if not eq:
            raise SourceError(path, n, f"expected <socket>=X,Y, aim=N or shot=X,Y, not '{word}'")
        if key == "aim":
            aim = _int(path, n, value, "aim", 0, 4)
        elif key == "shot":
            shot = _point(path, n, value, "shot")
        else:
            if key in sockets:
                raise SourceError(path, n, f"socket '{key}' is given twice")
            sockets[key] = _point(path, n, value, f"socket '{key}'")
    if "muzzle" in sockets and aim is None:
        raise SourceError(path, n, f"part {name} has a muzzle but no aim")
    if shot is not None and "muzzle" not in sockets:
        raise SourceError(path, n, f"part {name} has a shot but no muzzle")
    rows = []
    for row in range(h):
        if not lines:
            raise SourceError(path, "end", f"part {name} ends after {row} of {h} rows")
        rn, text = lines.pop(0)
        if len(text) != w:
            raise SourceError(path, rn, f"part {name} row {row} is {len(text)} pixels wide, not {w}")
        out = []
        for col, ch in enumerate(text):
            if ch not in legend:
                raise SourceError(path, rn, f"'{ch}' at column {col + 1} is not in the palette legend")
            out.append(legend[ch])
        rows.append(out)
    return Part(name, w, h, anchor, sockets, aim, rows, n, shot)


_PLACEMENT = re.compile(r"(\S+)\s+(\S+)\s+(?:@\s*(-?\d+,-?\d+)|>\s*(\w+)\.(\w+))((?:\s+\S+)*)\s*$")


def _read_placement(path, n, text):
    m = _PLACEMENT.fullmatch(text.strip())
    if not m:
        raise SourceError(path, n, "expected '<slot> <part> @ X,Y | > <slot>.<socket> [+DX,DY] [far] [gun|nogun|jet]'")
    slot, part = m[1], m[2]
    at = _point(path, n, m[3], "position") if m[3] else None
    ref = (m[4], m[5]) if m[4] else None
    offset, far, condition = (0, 0), False, None
    for word in m[6].split():
        if word == "far":
            far = True
        elif word in CONDITIONS:
            if condition:
                raise SourceError(path, n, f"a line takes one of {', '.join(CONDITIONS)}, not two")
            condition = word
        elif word.startswith("+"):
            offset = _point(path, n, word[1:], "offset")
        else:
            raise SourceError(path, n, f"unknown word '{word}' in a pose line")
    return Placement(slot, part, at, ref, offset, far, condition, n)


def _derive(path, pose, base, edits):
    """The base's lines with the derived pose's replacements, moves and drops.
    A line replaces the base's lines of its slot and condition (all of the
    slot's lines when the base has none with that condition), at the place of
    the first; further lines of that slot and condition follow it; a slot the
    base lacks is added at the end."""
    out = list(base.placements)
    added = {}   # (slot, condition) -> the last line this pose put there
    for kind, n, item in edits:
        if kind == "line":
            key = (item.slot, item.condition)
            if key in added:
                at = next(i for i, p in enumerate(out) if p is added[key])
                out.insert(at + 1, item)
            else:
                same = [p for p in out if p.slot == item.slot and p.condition == item.condition]
                if not same:
                    same = [p for p in out if p.slot == item.slot]
                if same:
                    first = next(i for i, p in enumerate(out) if p is same[0])
                    out = [p for p in out if all(p is not q for q in same)]
                    out.insert(min(first, len(out)), item)
                else:
                    out.append(item)
            added[key] = item
            continue
        if item[0] not in [p.slot for p in out]:
            raise SourceError(path, n, f"pose {pose}: its base has no slot '{item[0]}'")
        if kind == "drop":
            out = [p for p in out if p.slot != item[0]]
        else:
            dx, dy = item[1]
            out = [Placement(p.slot, p.part, p.at, p.ref, (p.offset[0] + dx, p.offset[1] + dy), p.far,
                             p.condition, p.line) if p.slot == item[0] else p for p in out]
    return out


def read_rig(path, palettes):
    """Reads a rig and composes its frames."""
    path = Path(path)
    lines = list(_lines(path))
    if not lines or lines[0][1].split()[0] != "rig":
        raise SourceError(path, lines[0][0] if lines else 1, "file must start with 'rig <graphic id>'")
    n, text = lines.pop(0)
    words = text.split()
    gid = _int(path, n, words[1] if len(words) > 1 else "", "graphic id", 0, 65535)
    head = {}
    shots = {}
    splits, marks = [], []
    while lines and lines[0][1].split()[0] in ("size", "palette", "far", "shot", "picture", "split", "mark"):
        n, text = lines.pop(0)
        words = text.split()
        if words[0] == "split":
            m = re.fullmatch(r"split\s+(\d+)\s+(\d+)x(\d+)\s+at\s+(\d+),(\d+)", text.strip())
            if not m or size_code(int(m[2]), int(m[3])) is None:
                raise SourceError(path, n, "expected 'split <graphic id> WxH at X,Y' with a sprite size")
            splits.append((int(m[1]), int(m[2]), int(m[3]), int(m[4]), int(m[5]), n))
            continue
        if words[0] == "mark":
            if len(words) != 3 or not re.fullmatch(r"[A-Za-z_]\w*", words[2]):
                raise SourceError(path, n, "expected 'mark <socket> <TableName>'")
            marks.append((words[1], words[2], n))
            continue
        if words[0] == "shot":
            if len(words) != 3:
                raise SourceError(path, n, "expected 'shot <aim> X,Y'")
            aim = _int(path, n, words[1], "aim", 0, 4)
            if aim in shots:
                raise SourceError(path, n, f"the shot of aim {aim} is given twice")
            shots[aim] = _point(path, n, words[2], "shot")
            continue
        if words[0] in head:
            raise SourceError(path, n, f"'{words[0]}' is given twice")
        head[words[0]] = (n, words[1:])
    for key in ("size", "palette"):
        if key not in head:
            raise SourceError(path, lines[0][0] if lines else "end", f"missing '{key}' line")
    n, words = head["size"]
    m = re.fullmatch(r"(\d+)x(\d+)", words[0] if words else "")
    if not m or size_code(int(m[1]), int(m[2])) is None:
        raise SourceError(path, n, f"'{' '.join(words)}' is not a sprite size")
    fw, fh = int(m[1]), int(m[2])
    pw, ph = fw, fh
    if "picture" in head:
        n, words = head["picture"]
        m = re.fullmatch(r"(\d+)x(\d+)", words[0] if words else "")
        if not m or int(m[1]) < fw or int(m[2]) < fh:
            raise SourceError(path, n, "picture must be WxH, at least the size")
        pw, ph = int(m[1]), int(m[2])
    for gid2, sw, sh, sx, sy, n in splits:
        if sx + sw > pw or sy + sh > ph:
            raise SourceError(path, n, f"split {gid2} reaches outside the {pw}x{ph} picture")
    n, words = head["palette"]
    pname = words[0] if words else ""
    if pname not in palettes:
        raise SourceError(path, n, f"unknown palette '{pname}'")
    pal = palettes[pname]
    if len(pal.colours) > 16:
        raise SourceError(path, n, f"palette '{pname}' has {len(pal.colours)} colours, more than 4 bits per pixel hold")
    far = {i: i for i in range(16)}
    if "far" in head:
        n, words = head["far"]
        for pair in words:
            if len(pair) != 2 or pair[0] not in pal.legend or pair[1] not in pal.legend:
                raise SourceError(path, n, f"far colours come in pairs of legend characters, not '{pair}'")
            far[pal.legend[pair[0]]] = pal.legend[pair[1]]

    parts, poses, frames = {}, {}, []
    while lines:
        n, text = lines.pop(0)
        words = text.split()
        if words[0] == "part":
            p = _read_part(path, n, words, lines, pal.legend)
            if p.name in parts:
                raise SourceError(path, n, f"part {p.name} is drawn twice (first on line {parts[p.name].line})")
            parts[p.name] = p
        elif words[0] == "pose":
            m = re.fullmatch(r"pose\s+(\S+)(?:\s*:\s*(\S+))?", text.strip())
            if not m:
                raise SourceError(path, n, "expected 'pose <name> [: <base pose>]'")
            name, base = m[1], m[2]
            if name in poses:
                raise SourceError(path, n, f"pose {name} is given twice (first on line {poses[name].line})")
            if base is not None and base not in poses:
                raise SourceError(path, n, f"pose {name} builds on '{base}', which is not given before it")
            edits = []
            while lines and lines[0][1][:1].isspace():
                ln, body = lines.pop(0)
                w = body.split()
                if w[0] in ("move", "drop"):
                    if base is None:
                        raise SourceError(path, ln, f"'{w[0]}' needs a base pose")
                    if w[0] == "move" and len(w) == 3:
                        edits.append(("move", ln, (w[1], _point(path, ln, w[2], "move"))))
                    elif w[0] == "drop" and len(w) == 2:
                        edits.append(("drop", ln, (w[1],)))
                    else:
                        raise SourceError(path, ln, "expected 'move <slot> DX,DY' or 'drop <slot>'")
                else:
                    edits.append(("line", ln, _read_placement(path, ln, body)))
            if base is None:
                placements = [item for _, _, item in edits]
            else:
                placements = _derive(path, name, poses[base], edits)
            if not placements:
                raise SourceError(path, n, f"pose {name} places no part")
            poses[name] = Pose(name, placements, n)
        elif words[0] == "frame":
            if len(words) < 3:
                raise SourceError(path, n, "expected 'frame <k> <pose> [nojet] [nogun] [label]'")
            k = _int(path, n, words[1], "frame number")
            if k != len(frames):
                raise SourceError(path, n, f"frame {len(frames)} is missing (found frame {k})")
            if words[2] not in poses:
                raise SourceError(path, n, f"unknown pose '{words[2]}'")
            flags, label, turn, shift, clip = words[3:], [], 0, (0, 0), None
            for w in flags:
                key, eq, value = w.partition("=")
                if w in ("nojet", "nogun"):
                    continue
                if eq and key == "turn":
                    if value not in ("90", "180", "270"):
                        raise SourceError(path, n, f"turn must be 90, 180 or 270, not '{value}'")
                    turn = int(value) // 90
                elif eq and key == "shift":
                    shift = _point(path, n, value, "shift")
                elif eq and key == "clip":
                    clip = _int(path, n, value, "clip row", 0, ph)
                else:
                    label.append(w)
            frames.append(RigFrame(k, words[2], "nojet" not in flags, "nogun" not in flags, " ".join(label), n,
                                   turn, shift, clip))
        else:
            raise SourceError(path, n, f"unexpected line '{text[:24]}'")
    if not frames:
        raise SourceError(path, "end", "the rig makes no frames")
    if len(frames) > GUN_TABLE_SIZE:
        raise SourceError(path, frames[-1].line, f"more than {GUN_TABLE_SIZE} frames")

    sheet = Sheet(Graphic(gid, fw, fh, 4, pal, [], str(path)))
    for gid2, sw, sh, _, _, _ in splits:
        sheet.splits[gid2] = Graphic(gid2, sw, sh, 4, pal, [], str(path))
    for _, table, _ in marks:
        sheet.marks[table] = []
    for f in frames:
        pixels, gun, aim, sockets = _compose(path, f, poses[f.pose], parts, far, pw, ph, shots)
        for socket, table, n in marks:
            if len(sockets.get(socket, [])) != 1:
                raise SourceError(path, f.line, f"frame {f.index} ({f.pose}): {len(sockets.get(socket, []))} "
                                                f"drawn parts have the marked socket '{socket}', not one")
            (x, y), = sockets[socket]
            sheet.marks[table].append((x + f.shift[0], y + f.shift[1]))
        if f.turn or f.shift != (0, 0) or f.clip is not None:
            if f.turn and marks:
                raise SourceError(path, f.line, f"frame {f.index}: a rig with marks does not turn frames")
            pixels = _transform(path, f, pixels, pw, ph)
            gun, aim = NO_GUN, 0
        for gid2, sw, sh, sx, sy, _ in splits:
            sheet.splits[gid2].frames.append([pixels[(sy + y) * pw + sx + x] for y in range(sh) for x in range(sw)])
        if (pw, ph) != (fw, fh):
            pixels = [pixels[y * pw + x] for y in range(fh) for x in range(fw)]
        sheet.graphic.frames.append(pixels)
        sheet.gun_offsets.append(gun)
        sheet.gun_dirs.append(aim)
        sheet.labels.append(f.pose + ("" if f.jet else " nojet") + ("" if f.gun else " nogun"))
    return sheet


def _transform(path, frame, pixels, fw, fh):
    """Turns (about the centre), moves and cuts a composed frame."""
    grid = [pixels[y * fw:(y + 1) * fw] for y in range(fh)]
    for _ in range(frame.turn):
        if fw != fh:
            raise SourceError(path, frame.line, f"frame {frame.index}: only square frames turn")
        grid = [[grid[fh - 1 - x][y] for x in range(fw)] for y in range(fh)]
    dx, dy = frame.shift
    out = [0] * (fw * fh)
    for y in range(fh):
        for x in range(fw):
            v = grid[y][x]
            if not v:
                continue
            nx, ny = x + dx, y + dy
            if frame.clip is not None and ny >= frame.clip:
                continue   # under the surface
            if not (0 <= nx < fw and 0 <= ny < fh):
                raise SourceError(path, frame.line, f"frame {frame.index} ({frame.pose}): the shift moves "
                                                    f"a pixel outside the frame at {nx},{ny}")
            out[ny * fw + nx] = v
    return out


def _wanted(p, frame):
    return (p.condition is None or (p.condition == "gun" and frame.gun)
            or (p.condition == "nogun" and not frame.gun) or (p.condition == "jet" and frame.jet))


def _compose(path, frame, pose, parts, far, fw, fh, shots):
    drawn = [p for p in pose.placements if _wanted(p, frame)]
    by_slot = {}
    for p in drawn:
        if p.part not in parts:
            raise SourceError(path, p.line, f"unknown part '{p.part}'")
        by_slot.setdefault(p.slot, p)
    origin = {}

    def top_left(p, seen=()):
        """Where the part of placement p has its top-left pixel."""
        key = id(p)
        if key in origin:
            return origin[key]
        part = parts[p.part]
        if p.at is not None:
            x, y = p.at
        else:
            slot, socket = p.ref
            if slot in seen:
                raise SourceError(path, p.line, f"pose {pose.name}: slots {', '.join(seen)} hang on each other")
            if slot not in by_slot:
                raise SourceError(path, p.line, f"pose {pose.name} (frame {frame.index}): no slot '{slot}' is drawn")
            parent = by_slot[slot]
            ppart = parts[parent.part]
            if socket not in ppart.sockets:
                raise SourceError(path, p.line, f"part {ppart.name} has no socket '{socket}'")
            px, py = top_left(parent, seen + (p.slot,))
            x, y = px + ppart.sockets[socket][0], py + ppart.sockets[socket][1]
        origin[key] = (x + p.offset[0] - part.anchor[0], y + p.offset[1] - part.anchor[1])
        return origin[key]

    pixels = [0] * (fw * fh)
    gun, aim = NO_GUN, 0
    sockets = {}
    for p in drawn:
        part = parts[p.part]
        ox, oy = top_left(p)
        for y, row in enumerate(part.pixels):
            for x, v in enumerate(row):
                if not v:
                    continue
                fx, fy = ox + x, oy + y
                if not (0 <= fx < fw and 0 <= fy < fh):
                    raise SourceError(path, p.line, f"frame {frame.index} ({pose.name}): part {part.name} "
                                                    f"reaches outside the frame at {fx},{fy}")
                pixels[fy * fw + fx] = far[v] if p.far else v
        for name, (sx, sy) in part.sockets.items():
            sockets.setdefault(name, []).append((ox + sx, oy + sy))
        if "muzzle" in part.sockets:
            if gun != NO_GUN:
                raise SourceError(path, p.line, f"frame {frame.index} ({pose.name}) draws two muzzles")
            aim = part.aim
            sx, sy = part.shot if part.shot is not None else shots.get(aim, (0, 0))
            gun = (ox + part.sockets["muzzle"][0] - sx, oy + part.sockets["muzzle"][1] - sy)
    return pixels, gun, aim, sockets
