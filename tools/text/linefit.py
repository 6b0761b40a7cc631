"""Whether every text fits where the game shows it, and breaks where a reader
expects.

A text is formatted with each of its values at the widest it takes in play
(widest.txt) and laid out glyph by glyph the way the game's writers do: the
left-to-right writer draws at the cursor and moves it on, starting a new row
at the left margin when the next glyph would pass the right margin; the
right-to-left one (Arabic) moves the cursor left before drawing and starts a
new row at the right margin when the glyph would pass the left one; it lays
a number (digits, with a "," or "." between two of them) down whole. A line
break starts a new row, markup groups take no room, "\\#" draws a number sign
and, in the dialogue box, a key token is revealed as two spaces with its icon
over them. A row advances by the font's cell height plus the language's line
spacing, and a row is seen only when its whole cell lies on the layer's
surface: the rectangle's whole tiles.

A text is refused when, formatted, it needs more bytes than its buffer holds;
when a row it fills falls off the surface (cut off, or half drawn); or when the
writer breaks it where no reader would: in languages written with spaces the
writer cuts words, so every break there must be the text's own, and in
Japanese and Chinese a row must not start with closing punctuation or a
prolonged sound mark, nor end with an opening bracket.
"""
import os
import re

from textsrc import LANGUAGES, TextError, placeholders

CJK_LANGUAGES = {"ja", "zh"}
NO_ROW_START = set("、。，．！？」』）〕】〉》…ー：；・～ぁぃぅぇぉっゃゅょァィゥェォッャュョ,.!?:;)]")
NO_ROW_END = set("「『（〔【〈《")

# systems/uibuttons.cpp gamekeyStrings: the key tokens the dialogue box
# reveals as two spaces (U+0124 "key" and U+0120..U+0123 are prompt glyphs).
KEY_TOKENS = ("\u0124dU", "\u0124dD", "\u0124dL", "\u0124dR", "gkJump", "gkShoot", "\u0120", "\u0121",
              "START", "TRATS", "SELECT", "TCELES", "\u0122", "\u0123", "\u0124LHL", "\u0124LHR",
              "\u0124RHL", "\u0124RHR", "\u0124rsU", "\u0124rsL", "\u0124rsD", "\u0124rsR")

ADJACENT_GROUPS = re.compile(r"#\{[^}]*\}#\{")
# What the right-to-left writer lays down whole (drune/tte_rtl.cpp numberLength).
NUMBER = re.compile(r"[0-9](?:[.,]?[0-9])*")
WIDEST_FILE = "widest.txt"
LOCATIONS = "locations"
LOCATION_CATEGORY = 6       # the location names filling a dialogue line's "%s"


class Layer:
    """A text layer set up over a rectangle of a map (systems/overlay/
    overlaycommon.cpp): the surface is the rectangle's whole tiles, the margins
    are the rectangle within them, and writing starts at the cursor."""

    def __init__(self, rect, cursor, cell_height, spacing=0, rtl=False):
        left, top, right, bottom = rect
        tx1, ty1, ty2 = left // 8, top // 8, (bottom + 7) // 8
        self.left, self.right = left - 8 * tx1, right - 8 * tx1
        self.height = (ty2 - ty1) * 8
        self.x, self.y = cursor
        self.cell_height = cell_height
        self.advance = cell_height + spacing
        self.rtl = rtl

    @property
    def rows(self):
        """How many rows lie whole on the surface."""
        return max(0, (self.height - self.y - self.cell_height) // self.advance + 1)


class Area:
    """Where a group of texts is shown: a layer per language (Arabic has its
    own), the buffer the text is formatted into, and whether key tokens are
    revealed as two spaces."""

    def __init__(self, name, layers, buffer_bytes, key_tokens=False):
        self.name = name
        self.layers = layers            # language -> Layer, "" for every other language
        self.buffer_bytes = buffer_bytes
        self.key_tokens = key_tokens

    def layer(self, lang):
        return self.layers.get(lang, self.layers[""])


DIALOGUE_CELL = 12
# systems/overlay/dialogue.cpp: the main text's rectangle and cursor start,
# and the dialogue font's line spacing per language (overlaycommon.h).
DIALOGUE_BOX = Area("the dialogue box", {
    "": Layer((48, 16, 237, 40), (0, 0), DIALOGUE_CELL),
    "ar": Layer((2, 16, 192, 41), (192, 1), DIALOGUE_CELL, spacing=1, rtl=True),
}, buffer_bytes=192, key_tokens=True)
# Dialogue-shaped texts that the box never shows.
NOT_IN_THE_BOX = {"title", "suffix"}


def glyphs(text, revealed):
    """What the writer draws, glyph by glyph ("\\n" for a line break).

    A revealed text (the dialogue box) goes to the writer a piece at a time:
    a markup group with the character after it, a key token as two spaces,
    and a backtick after a piece is skipped (it restarts the talk sound). A
    group right after another one is therefore drawn as the characters it is
    written with, and so is the number sign of "\\#"."""
    out = []
    i = 0
    while i < len(text):
        if text.startswith("#{", i):
            end = text.find("}", i)
            i = len(text) if end < 0 else end + 1
            if i >= len(text):
                break
            if not revealed:
                continue
        elif text.startswith("\\#", i) and not revealed:
            out.append("#")
            i += 2
            continue
        token = revealed and next((t for t in KEY_TOKENS if text.startswith(t, i)), None)
        if token:
            out += [" ", " "]
            i += len(token)
        else:
            out.append(text[i])
            i += 1
        if revealed and i < len(text) and text[i] == "`":
            i += 1
    return out


def layout(text, layer, width_of, key_tokens=False):
    """The rows the writer fills: a list of (y, glyphs, wrapped), where wrapped
    tells that the writer started the row itself. Rows a line break leaves
    empty are kept; a last line break adds no row."""
    rows = [[layer.y, [], False]]
    x = layer.x
    drawn = glyphs(text, key_tokens)
    joined = "".join(drawn)  # one character per glyph
    k = 0
    while k < len(drawn):
        ch = drawn[k]
        k += 1
        if ch == "\n":
            if k < len(drawn):
                rows.append([rows[-1][0] + layer.advance, [], False])
            x = layer.right if layer.rtl else layer.left
            continue
        if layer.rtl and "0" <= ch <= "9":
            ch = NUMBER.match(joined, k - 1).group(0)
            k += len(ch) - 1
        w = sum(width_of(c) for c in ch)
        if layer.rtl:
            if x - w >= layer.left:
                x -= w
            else:
                rows.append([rows[-1][0] + layer.advance, [], True])
                x = layer.right - w
        else:
            if x + w > layer.right and x > layer.left:
                rows.append([rows[-1][0] + layer.advance, [], True])
                x = layer.left
            x += w
        rows[-1][1].extend(ch)
    return [tuple(r) for r in rows]


def bad_break(rows, lang, decode):
    """The first break of the writer's own that cuts the text where a reader
    would not, as "before|after", or None."""
    for k in range(1, len(rows)):
        _, now, wrapped = rows[k]
        if not wrapped:
            continue
        before = "".join(decode(c) for c in rows[k - 1][1])
        after = "".join(decode(c) for c in now)
        if lang not in CJK_LANGUAGES:
            return f"{before[-12:]}|{after[:12]}"
        if (after and after[0] in NO_ROW_START) or (before and before[-1] in NO_ROW_END):
            return f"{before[-6:]}|{after[:6]}"
    return None


def fit(text, area, lang, width_of, decode=lambda c: c):
    """Why the formatted text does not fit the area in the language, or None."""
    size = len(text.encode("utf-8"))
    if size >= area.buffer_bytes:
        return f"{size} bytes formatted, {area.name} holds {area.buffer_bytes - 1}"
    if area.key_tokens and ADJACENT_GROUPS.search(text):
        return "a markup group right after another one is revealed as text: put a character between them"
    if area.key_tokens and "\\#" in text:
        return "the box reveals \"\\#\" with its backslash"
    layer = area.layer(lang)
    rows = layout(text, layer, width_of, area.key_tokens)
    used = [y for y, row, _ in rows if row]
    if used and used[-1] + layer.cell_height > layer.height:
        return f"{len(rows)} rows, {area.name} shows {layer.rows} of {layer.right - layer.left} px"
    where = bad_break(rows, lang, decode)
    if where:
        return f"the writer breaks it at \"{where}\": put the line break in yourself"
    return None


# ---------------------------------------------------------------- values


def widest_number(largest, width_of):
    """The number from 0 to largest that the font draws widest (of those, the
    longest: it takes the most bytes)."""
    if largest > 99999:
        digit = max("0123456789", key=width_of)
        return digit * len(str(largest))
    return max((str(n) for n in range(largest + 1)), key=lambda s: (sum(width_of(c) for c in s), len(s)))


def read_widest(path):
    """widest.txt: id -> list of values, one per conversion in the English
    order: a number (the largest the value takes), a "quoted" string, or
    "locations" (each location name in the text's language)."""
    values = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            where = f"{path}:{number}"
            ident, _, rest = line.partition(" ")
            if not ident.isdigit():
                raise TextError(f"{where}: a line starts with a text id")
            items = re.findall(r'"[^"]*"|\S+', rest)
            parsed = []
            for item in items:
                if item.startswith('"'):
                    parsed.append(item[1:-1])
                elif item == LOCATIONS:
                    parsed.append(LOCATIONS)
                elif item.isdigit():
                    parsed.append(int(item))
                else:
                    raise TextError(f"{where}: '{item}' is not a number, a \"string\" or {LOCATIONS}")
            if int(ident) in values:
                raise TextError(f"{where}: text id {ident} is given twice")
            values[int(ident)] = parsed
    return values


CONVERSION = re.compile(r"%(%|(?:([1-9]\d*)\$)?(-?)(\d*)([dsl]))")


def fillings(text, values, places, width_of):
    """The text with its conversions filled, once for each location name when
    a value is one (else once)."""
    def filled(place):
        order = iter(range(len(values)))

        def one(m):
            if m.group(1) == "%":
                return "%"
            k = int(m.group(2)) - 1 if m.group(2) else next(order)
            value = values[k]
            value = place if value == LOCATIONS else value
            s = widest_number(value, width_of) if isinstance(value, int) else value
            width = int(m.group(4) or 0)
            return s.ljust(width) if m.group(3) else s.rjust(width)
        return CONVERSION.sub(one, text)
    if LOCATIONS in values:
        return [filled(p) for p in places]
    return [filled(None)]


def conversions(text):
    return [p for p in placeholders(text) if p != "%%"]


def check_values(entries, table, widest):
    """Every formatted text has its widest values, one per conversion."""
    by_id = {e.id: e for e in entries}
    for ident in widest:
        if ident not in by_id or not conversions(table["en"][ident]):
            raise TextError(f"{WIDEST_FILE}: text id {ident} is not a formatted text")
        if by_id[ident].form_of is not None:
            raise TextError(f"{WIDEST_FILE}: text id {ident} is a counted form: its line's values serve")
    for e in entries:
        wanted = conversions(table["en"][e.id])
        source = e.form_of if e.form_of is not None else e.id
        if not wanted:
            continue
        if source not in widest:
            raise TextError(f"text {e.name} (id {e.id}) is formatted: give its widest values in {WIDEST_FILE}")
        got = widest[source]
        if len(got) != len(wanted):
            raise TextError(f"{WIDEST_FILE}: text id {source} has {len(wanted)} values, {len(got)} given")
        for value, conv in zip(got, wanted):
            if (conv[-1] == "s") != isinstance(value, str):
                raise TextError(f"{WIDEST_FILE}: text id {source}: {value!r} for {conv}")


# ---------------------------------------------------------------- the check


def areas_of(entries):
    """Each text's area: the dialogue box for the lines it shows."""
    return {e.id: DIALOGUE_BOX for e in entries if e.dialogue and e.speaker not in NOT_IN_THE_BOX}


def problems(entries, categories, encoded, width_of, widest, decode=lambda c: c):
    """Every text that does not fit its area: (entry, language, reason)."""
    first, last = categories[LOCATION_CATEGORY]
    areas = areas_of(entries)
    out = []
    for lang in LANGUAGES:
        texts = encoded[lang]
        places = [p for p in texts[first:last + 1] if p]   # a place without a name is never shown
        for e in entries:
            area = areas.get(e.id)
            if area is None:
                continue
            values = widest.get(e.form_of if e.form_of is not None else e.id, [])
            for filled in fillings(texts[e.id], values, places, width_of):
                reason = fit(filled, area, lang, width_of, decode)
                if reason:
                    out.append((e, lang, reason))
                    break
    return out


def check(entries, categories, encoded, width_of, widest, decode=lambda c: c, shown=12):
    found = problems(entries, categories, encoded, width_of, widest, decode)
    if found:
        counts = {lang: sum(1 for _, l, _ in found if l == lang) for lang in LANGUAGES}
        lines = [f"text {e.name} (id {e.id}, {lang}): {reason}" for e, lang, reason in found[:shown]]
        more = f"\n  ... and {len(found) - shown} more" if len(found) > shown else ""
        per = ", ".join(f"{lang} {n}" for lang, n in counts.items() if n)
        what = "1 text does" if len(found) == 1 else f"{len(found)} texts do"
        raise TextError(f"{what} not fit where shown ({per}):\n  " + "\n  ".join(lines) + more)


def load_widest(content_dir):
    return read_widest(os.path.join(content_dir, WIDEST_FILE))
