"""Ids that belong to one part of the game before it is drawn.

content/gfx/reserved.txt lists, part by part of the game, the graphic,
palette, animation and picture ids whose meaning the game's code fixes:

    actors/robots/prisonbot (Prison bot)
        gfx 295 297 298
        pal 73
        anim 520-526 656

A line without indent names the part (the owner): where its code is in the
tree (a module, its path without .cpp or .h; a folder, ending in '/'; or
modules by a name ending in '*'; several apart by ", "), then its title in
parentheses. The indented lines under it give its ids by kind (gfx, pal,
anim, bg), one number or an inclusive range a-b per word. One id may belong
to several parts that share it.

Art on a reserved id must say it is for one of its owners: a manifest entry's
use note names the owner, by its title or a place of its code, as one of its
areas ("Prison bot: the bot"; "Crates; actors/robots/prisonbot: ..."), a
palette file says so on its 'use' line ("use Prison bot"). Anything else on
the id is refused, so that art made for one thing never takes the id another
part of the game reads."""
import re
from collections import defaultdict
from pathlib import Path

from .errors import SourceError

KINDS = ("gfx", "pal", "anim", "bg")
KIND_TITLES = {"gfx": "Sprite graphics", "pal": "Palettes", "anim": "Animations", "bg": "Background pictures"}
MANIFEST_KIND = {"gfx": "gfx", "anim": "anim", "bg": "bg"}


def read(path):
    """{(kind, id): [owner, ...]} in the order the owners are listed."""
    path = Path(path)
    owners = defaultdict(list)
    owner = None
    for n, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        text = raw.rstrip()
        if not text or text.lstrip().startswith("#"):
            continue
        if not text[0].isspace():
            owner = text.strip()
            continue
        words = text.split()
        if owner is None:
            raise SourceError(path, n, "ids before the first owner line")
        if words[0] not in KINDS or len(words) < 2:
            raise SourceError(path, n, f"expected '<{'|'.join(KINDS)}> <id or a-b> ...'")
        for w in words[1:]:
            m = re.fullmatch(r"(\d+)(?:-(\d+))?", w)
            if not m or (m[2] and int(m[2]) < int(m[1])):
                raise SourceError(path, n, f"'{w}' is not an id or a rising range a-b")
            for ident in range(int(m[1]), int(m[2] or m[1]) + 1):
                if owner not in owners[(words[0], ident)]:
                    owners[(words[0], ident)].append(owner)
    return dict(owners)


OWNER = re.compile(r"^(?P<places>\S.*?) \((?P<title>[^()]+)\)$")


def title(owner):
    """The owner's title: "Prison bot" of "actors/robots/prisonbot (Prison bot)"."""
    m = OWNER.match(owner)
    return m["title"] if m else owner


def places(owner):
    """Where the owner's code is: ["actors/robots/prisonbot"] of the line above."""
    m = OWNER.match(owner)
    return m["places"].split(", ") if m else []


def names_owner(use, owners):
    """True when the use text ("Area; Area: what" or "Area; Area") names one
    of the owners (its whole line, its title or a place of its code) as an
    area of its own."""
    return any(re.search(r"(^|; )" + re.escape(name) + r"(;|:|$)", use)
               for o in owners for name in [o, title(o), *places(o)])


def _place_exists(root, place):
    if place.endswith("/"):
        return (root / place).is_dir()
    if place.endswith("*"):
        return any(root.glob(place + ".cpp")) or any(root.glob(place + ".h"))
    return (root / (place + ".cpp")).is_file() or (root / (place + ".h")).is_file()


def check_places(path, root):
    """Refuses an owner line that does not say where its code is in the tree
    under `root`, or names a place that is not there (a module moved or
    renamed since)."""
    path, root = Path(path), Path(root)
    for n, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        text = raw.rstrip()
        if not text or text[0].isspace() or text.startswith("#"):
            continue
        if not OWNER.match(text):
            raise SourceError(path, n, f"'{text}' does not say where its code is: '<place>[, <place>] (<title>)'")
        for place in places(text):
            if not _place_exists(root, place):
                raise SourceError(path, n, f"{place} is not in the tree (a module without .cpp/.h, a folder/, or name*)")


def _owner_list(owners):
    shown = "; ".join(owners[:3])
    return shown + (f" (+{len(owners) - 3} more)" if len(owners) > 3 else "")


def check(reserved, manifest, palettes):
    """Refuses art on an id reserved for another part of the game."""
    for kind, mkind in MANIFEST_KIND.items():
        for e in manifest[mkind].values():
            owners = reserved.get((kind, e.id))
            if e.status == "art" and owners and not names_owner(e.use, owners):
                raise SourceError(e.path, e.line,
                                  f"{mkind} {e.id} is reserved for {_owner_list(owners)} (reserved.txt); take a "
                                  f"free id (tools/gfx/reserved.py free {kind}) or name the owner in the use note")
    for p in palettes:
        owners = reserved.get(("pal", p.id))
        if owners and not names_owner(p.use, owners):
            raise SourceError(p.path, p.use_line or 1,
                              f"palette id {p.id} is reserved for {_owner_list(owners)} (reserved.txt); take a "
                              f"free id (tools/gfx/reserved.py free pal) or name the owner on a 'use' line")


def taken(manifest, palettes):
    """{kind: {id: what takes it}} for the ids the sources already give something."""
    out = {kind: {} for kind in KINDS}
    for kind, mkind in MANIFEST_KIND.items():
        out[kind].update({i: f"{e.status}: {e.use}" for i, e in manifest[mkind].items()})
    out["pal"].update({p.id: f"palettes/{Path(p.path).name}" for p in palettes})
    for e in list(manifest["gfx"].values()) + list(manifest["paldata"].values()):
        if "palette" in e.attrs and e.attrs["palette"].isdigit():
            out["pal"].setdefault(int(e.attrs["palette"]), f"named by {e.kind} {e.id} of the manifest")
    return out


def free(kind, reserved, taken_ids, count, limit=None):
    """The lowest `count` ids of a kind that nothing reserves or takes (below
    limit when the kind has one); id 0 is never free."""
    out, ident = [], 1
    while len(out) < count and (limit is None or ident < limit):
        if (kind, ident) not in reserved and ident not in taken_ids[kind]:
            out.append(ident)
        ident += 1
    return out


def table(reserved):
    """The list turned into one markdown table per kind, by id; neighbouring
    ids with the same owners share a row."""
    lines = ["# Reserved ids", "",
             "Generated by `tools/gfx/reserved.py table` from `reserved.txt`; edit the list, not this file.",
             "Art on one of these ids names its owner (see README.md); every other id is free.", ""]
    for kind in KINDS:
        ids = sorted(i for k, i in reserved if k == kind)
        if not ids:
            continue
        lines += [f"## {KIND_TITLES[kind]} ({kind})", "", "| id | belongs to |", "|---|---|"]
        start = prev = ids[0]
        for ident in ids[1:] + [None]:
            if ident is not None and ident == prev + 1 and reserved[(kind, ident)] == reserved[(kind, start)]:
                prev = ident
                continue
            span = str(start) if start == prev else f"{start}-{prev}"
            lines.append(f"| {span} | {'; '.join(reserved[(kind, start)])} |")
            if ident is not None:
                start = prev = ident
        lines.append("")
    return "\n".join(lines)
