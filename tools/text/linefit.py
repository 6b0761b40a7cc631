"""Whether every dialogue line fits where the game shows it.

A line is formatted into the dialogue buffer (192 bytes with the terminator)
and written into the box's text area, 237 x 40 pixels (194 x 40 in Arabic),
by the writer that breaks a line where the next glyph would pass the right
edge. Each line is tried with its widest arguments: "-2147483648" for every
number and, for a "%s", each location name of the same language (the texts a
line's "%s" is filled with). A line that needs more bytes, or more rows than
the area holds, stops the build with its id, name and language.
"""
import re

from textsrc import GROUP, TextError

BUFFER_BYTES = 192
LINE_HEIGHT = 12            # the dialogue font's cell
AREA = {"ar": (194, 40)}    # per language, else DEFAULT_AREA
DEFAULT_AREA = (237, 40)
LINE_SPACING = {"ar": 1}    # extra pixels between rows, per language
WIDEST_NUMBER = "-2147483648"
LOCATION_CATEGORY = 6       # the location names

CONVERSION = re.compile(r"%(%|(-?)(\d*)([dsli]))")


def format_widest(text, strings):
    """The text with every conversion filled: numbers with the widest one,
    strings with each candidate in turn. Yields every filled text."""
    for string in strings or [""]:
        def fill(m, string=string):
            if m.group(1) == "%":
                return "%"
            value = string if m.group(4) == "s" else WIDEST_NUMBER
            width = int(m.group(3) or 0)
            return value.ljust(width) if m.group(2) else value.rjust(width)
        yield CONVERSION.sub(fill, text)


def rows(text, width_of, area_width):
    """The rows the writer fills with the text: breaks at line breaks and
    where the next glyph would pass the right edge; markup groups take no
    room, "\\#" draws a number sign. A last line break adds no row."""
    text = GROUP.sub("", text).replace("\\#", "#")
    count, x = 1, 0
    for i, ch in enumerate(text):
        if ch == "\n":
            if i + 1 < len(text):
                count, x = count + 1, 0
            continue
        w = width_of(ch)
        if x + w > area_width and x > 0:
            count, x = count + 1, 0
        x += w
    return count


def problems(entries, categories, encoded, width_of):
    """Every line that does not fit: (entry, language, reason)."""
    first, last = categories[LOCATION_CATEGORY]
    out = []
    for lang, texts in encoded.items():
        area_width, area_height = AREA.get(lang, DEFAULT_AREA)
        advance = LINE_HEIGHT + LINE_SPACING.get(lang, 0)
        places = texts[first:last + 1]
        for e in entries:
            if not e.dialogue:
                continue
            for filled in format_widest(texts[e.id], places if "%s" in texts[e.id] else None):
                size = len(filled.encode("utf-8"))
                if size >= BUFFER_BYTES:
                    out.append((e, lang, f"{size} bytes formatted, the buffer holds {BUFFER_BYTES - 1}"))
                    break
                n = rows(filled, width_of, area_width)
                height = (n - 1) * advance + LINE_HEIGHT
                if height > area_height:
                    out.append((e, lang, f"{n} rows of {area_width} px ({height} px), the box holds {area_height} px"))
                    break
    return out


def check(entries, categories, encoded, width_of, shown=12):
    found = problems(entries, categories, encoded, width_of)
    if found:
        lines = [f"text {e.name} (id {e.id}, {lang}): {reason}" for e, lang, reason in found[:shown]]
        more = f"\n  ... and {len(found) - shown} more" if len(found) > shown else ""
        raise TextError(f"{len(found)} dialogue lines do not fit the box:\n  " + "\n  ".join(lines) + more)
