#!/usr/bin/env python3
"""Turns the translation sources into the game's text data.

  build_text.py <content/text folder> <output folder>

Writes textids.h (the TextId enumeration, the counted lines' forms and the
box's test line), texttable.cpp (names, categories and translationTable),
fonts.cpp (DialogueFont and SmallFont with their width tables), textglyphs.h
(the glyph code of every character the texts use, for tests that spell out
what a text shows) and glyphs.txt (what the fonts hold). Refuses bad input
with the file, line, text id and language, cast names written otherwise than
their name tags (names.py), and texts that do not fit where they are shown
(linefit.py, with the widest values of formatted texts from widest.txt).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import fontbuild  # noqa: E402
import glyphs  # noqa: E402
import linefit  # noqa: E402
import names  # noqa: E402
import textsrc  # noqa: E402

LANG_FILES = {lang: lang + ".txt" for lang in textsrc.LANGUAGES}
TEST_LINE_FILE = "testline.txt"
TEST_LINE = "test"  # the test line's key among the languages when glyph codes are handed out
TEST_LINE_BYTES, TEST_LINE_SECOND_ROW_BYTES = 37, 24


def c_string(text):
    out = ['"']
    for b in text.encode("utf-8"):
        if b == 0x0A:
            out.append("\\n")
        elif b in (0x22, 0x5C):
            out.append("\\" + chr(b))
        elif b == 0x3F:
            out.append("?")
        elif 0x20 <= b < 0x7F:
            out.append(chr(b))
        else:
            out.append("\\%03o" % b)
    out.append('"')
    return "".join(out)


def write_if_changed(path, content):
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == content:
                return
    with open(path, "w", encoding="utf-8") as f:
        f.write(content)


def read_test_line(content_dir):
    """The dialogue box's test line: the last line of testline.txt that is
    not a comment, with "\\n" as its line break."""
    path = os.path.join(content_dir, TEST_LINE_FILE)
    with open(path, encoding="utf-8") as f:
        rows = [r.rstrip("\n") for r in f if r.strip() and not r.startswith("#")]
    if len(rows) != 1:
        raise textsrc.TextError(f"{path}: expected one line of text")
    return rows[0].replace("\\n", "\n")


def load(content_dir, font_sources=None):
    """Parses and checks every language; returns (entries, categories, encoded texts, codes, encoded test line).
    Refuses a text that uses a character neither font can draw, naming the text and the character."""
    sources = {}
    for lang in textsrc.LANGUAGES:
        sources[lang] = textsrc.parse(os.path.join(content_dir, LANG_FILES[lang]), lang)
    entries, categories, table = textsrc.translations(sources)
    names.check(entries, table)
    visual = {lang: [glyphs.visual(lang, t) for t in table[lang]] for lang in textsrc.LANGUAGES}
    font_sources = font_sources or fontbuild.Sources()
    test_line = read_test_line(content_dir)
    for ch in test_line:
        if ord(ch) >= 0x80 and not font_sources.can_draw(ch):
            raise textsrc.TextError(f"{TEST_LINE_FILE}: {ch!r} (U+{ord(ch):04X}) is not in the fonts")
    codes = glyphs.Codes({**visual, TEST_LINE: [test_line]}, drawable=font_sources.can_draw)
    check_drawable(codes, entries, sources, font_sources.can_draw)
    encoded = {lang: [codes.encode(t) for t in visual[lang]] for lang in textsrc.LANGUAGES}
    return entries, categories, encoded, codes, codes.encode(test_line)


def test_line_literal(line):
    rows = line.encode("utf-8").split(b"\n")
    size = len(line.encode("utf-8"))
    if size != TEST_LINE_BYTES or len(rows) != 2 or len(rows[1]) != TEST_LINE_SECOND_ROW_BYTES:
        raise textsrc.TextError(f"{TEST_LINE_FILE}: the test line is {size} bytes in rows of "
                                f"{[len(r) for r in rows]}; it must be {TEST_LINE_BYTES} bytes, its second row "
                                f"{TEST_LINE_SECOND_ROW_BYTES} bytes of glyph codes")
    return c_string(line)


def check_drawable(codes, entries, sources, can_draw):
    missing = []
    for ch, (lang, index) in sorted(codes.used.items(), key=lambda item: (item[1][1], item[0])):
        if not can_draw(ch):
            missing.append(f"{sources[lang].path}: text {entries[index].name} ({lang}) uses {ch!r} "
                           f"(U+{ord(ch):04X}), which the fonts cannot draw")
    if missing:
        more = f"\n(and {len(missing) - 10} more)" if len(missing) > 10 else ""
        raise textsrc.TextError("\n".join(missing[:10]) + more)


FULL_WIDTH_COLON = "\uFF1A"


def emit_ids(entries, codes, test_line):
    if FULL_WIDTH_COLON not in codes.code:
        raise textsrc.TextError("no text uses the full-width colon (U+FF1A); the Chinese option lines need its glyph")
    lines = ["// Generated from content/text by tools/text/build_text.py. Do not edit.",
             "#pragma once", "", "#include <cstdint>", "",
             "// Every text of the game, in the order of its categories.",
             "enum TextId : uint16_t {"]
    lines += [f"    {e.name} = {e.id}," for e in entries]
    lines += ["};", "", f"inline constexpr int kTextIdCount = {len(entries)};",
              f"inline constexpr int kLanguageCount = {len(textsrc.LANGUAGES)};", "",
              "// The fonts' glyph code of the full-width colon (the Chinese option lines' separator).",
              f"inline constexpr uint16_t kGlyphFullWidthColon = {codes.code[FULL_WIDTH_COLON]:#x};", "",
              "// The counted lines and the ids of their forms _1, _2 and _3.",
              "struct CountedLine {", "    uint16_t line;", "    uint16_t forms[3];", "};"]
    counted = {}
    for e in entries:
        if e.form_of is not None:
            counted.setdefault(e.form_of, {})[int(e.name.rsplit("_", 1)[1])] = e.id
    lines.append(f"inline constexpr CountedLine kCountedLines[{max(len(counted), 1)}] = {{")
    lines += [f"    {{{line}, {{{f[1]}, {f[2]}, {f[3]}}}}}," for line, f in sorted(counted.items())]
    lines += ["};", f"inline constexpr int kCountedLineCount = {len(counted)};", "",
              "// The dialogue box's test line, the same in every language: one row of",
              "// letters and one of the fonts' own glyph codes.",
              f"inline constexpr char kDialogueTestLine[] = {test_line_literal(test_line)};", ""]
    return "\n".join(lines)


def emit_glyph_codes(codes):
    used = sorted(codes.used)
    lines = ["// Generated from content/text by tools/text/build_text.py. Do not edit.",
             "#pragma once", "", "#include <cstdint>", "",
             "// Every character above ASCII that the texts use, by code point, and the",
             "// fonts' glyph code that the translation table stores for it.",
             "struct TextGlyph {", "    char32_t ch;", "    uint16_t code;", "};",
             f"inline constexpr TextGlyph kTextGlyphs[{max(len(used), 1)}] = {{"]
    lines += [f"    {{{ord(ch):#x}, {codes.code[ch]:#x}}}," for ch in used]
    lines += ["};", f"inline constexpr int kTextGlyphCount = {len(used)};", ""]
    return "\n".join(lines)


def emit_table(entries, categories, encoded):
    lines = ["// Generated from content/text by tools/text/build_text.py. Do not edit.",
             '#include "drune/translations/translations.h"', "",
             "namespace drune::translations {", "",
             f"const char* const textNames[{len(entries)}] = {{"]
    lines += [f'    "{e.name}",' for e in entries]
    lines += ["};", "", f"const TextCategory textCategories[{len(categories)}] = {{"]
    lines += [f"    {{{a}, {b}}}," for a, b in categories]
    lines += ["};", "", "}  // namespace drune::translations", "",
              f"const char* const translationTable[{len(entries) * len(textsrc.LANGUAGES)}] = {{"]
    for lang in textsrc.LANGUAGES:
        lines.append(f"    // {lang}")
        lines += [f"    {c_string(t)}," for t in encoded[lang]]
    lines += ["};", ""]
    return "\n".join(lines)


def _byte_literal(data):
    return '"' + "".join(f"\\x{b:02x}" for b in data) + '"'


def emit_fonts(fonts):
    # The glyph cells as string literals: far quicker to compile than lists of numbers.
    lines = ["// Generated from Debian's bitmap fonts by tools/text/build_text.py. Do not edit.",
             '#include "drune/fonts.h"', "", "namespace {", ""]
    tail = []
    for name, (spec, cells) in fonts.items():
        size = spec.cell_w * spec.cell_h // 2
        lines.append(f"alignas(4) const char k{name}Glyphs[{len(cells) * size + 1}] =")
        lines += ["    " + _byte_literal(cell.pack()) for cell in cells]
        lines += ["    ;", ""]
        tail.append(f"const uint8_t {name}Widths[{len(cells)}] = {{")
        for i in range(0, len(cells), 32):
            tail.append("    " + ",".join(str(c.width) for c in cells[i:i + 32]) + ",")
        tail += ["};", "",
                 f"const TFont {name}Font = {{k{name}Glyphs, {name}Widths, {glyphs.FIRST_CODE}, {len(cells)}, "
                 f"{spec.cell_w}, {spec.cell_h}, {spec.cell_w}, {spec.cell_h}, {size}, 4}};", ""]
    lines += ["}  // namespace", ""] + tail
    return "\n".join(lines)


GROUP_NAMES = {"latin": "accented letters", "symbol": "symbols", "cjk": "kana and CJK punctuation",
               "arabic": "Arabic forms", "ideograph": "kanji and hanzi"}
SCRIPT_GROUPS = {"ja": ("cjk", "ideograph"), "zh": ("cjk", "ideograph"), "ar": ("arabic",)}


def glyph_report(codes, fonts):
    """What the fonts hold, what the texts use and what is free, by kind of glyph and by language."""
    drawn = {name: sum(1 for c in cells if c.width) for name, (_, cells) in fonts.items()}
    last = codes.next_free - 1
    lines = [f"fonts: DialogueFont and SmallFont hold {codes.glyph_count} glyph cells each (codes "
             f"{glyphs.FIRST_CODE}..{last:#x}), " + ", ".join(f"{n} drawn in {k}Font" for k, n in drawn.items()),
             f"  room for {glyphs.CODE_LIMIT - last} more codes before {glyphs.CODE_LIMIT:#x}"]
    used = {}
    for ch in codes.used:
        used.setdefault(glyphs.group_of(ch), set()).add(ch)
    lines.append("  by kind: held / used by the texts / free")
    for group, name in GROUP_NAMES.items():
        mine = [ch for ch, c in codes.code.items() if glyphs.group_of(ch) == group and c >= 0x80]
        n_used = len(used.get(group, ()))
        free = (glyphs.LATIN_LAST - glyphs.LATIN_FIRST + 1 - len(glyphs.KEY_PROMPT_CODES) - len(mine)
                if group == "latin" else len(mine) - n_used)
        lines.append(f"    {name}: {len(mine)} / {n_used} / {free}")
    ideographs = used.get("ideograph", set())
    for label, codec, rows in (("Japanese common use (JIS X 0208 level 1)", "euc_jp", range(0xB0, 0xD0)),
                               ("Chinese common use (GB 2312 level 1)", "gb2312", range(0xB0, 0xD8))):
        listed = set(glyphs._double_byte(codec, rows))
        lines.append(f"      {label}: {len(listed)} listed, {len(listed & ideographs)} used by the texts")
    outside = {ch for ch in ideographs if ch not in codes.held["ideograph"]}
    lines.append(f"      outside those lists: {len(outside)} used by the texts")
    lines.append("  by language: held / used / free")
    for lang, groups in SCRIPT_GROUPS.items():
        held = {ch for ch in codes.code if glyphs.group_of(ch) in groups}
        mine = {ch for ch in codes.used_by.get(lang, ()) if glyphs.group_of(ch) in groups}
        lines.append(f"    {lang}: {len(held)} / {len(mine)} / {len(held - mine)}")
    return lines


def summary(entries, encoded, codes, fonts):
    lines = [f"texts: {len(entries)} ids x {len(encoded)} languages"]
    for lang in textsrc.LANGUAGES:
        empty = sum(1 for t in encoded[lang] if not t)
        lines.append(f"  {lang}: {empty} empty")
    return "\n".join(lines + glyph_report(codes, fonts)) + "\n"


def dialogue_widths(fonts):
    """Width in pixels of a glyph code (a character of an encoded text) in the dialogue font."""
    _, cells = fonts[fontbuild.DIALOGUE.name]

    def width_of(ch):
        i = ord(ch) - glyphs.FIRST_CODE
        return cells[i].width if 0 <= i < len(cells) else 0
    return width_of


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    content_dir, out_dir = sys.argv[1], sys.argv[2]
    try:
        entries, categories, encoded, codes, test_line = load(content_dir)
    except textsrc.TextError as err:
        sys.exit(f"error: {err}")
    try:
        fonts = fontbuild.build(codes)
    except fontbuild.MissingGlyph as err:
        sys.exit(f"error: {err}")
    os.makedirs(out_dir, exist_ok=True)
    try:
        widest = linefit.load_widest(content_dir)
        linefit.check_values(entries, encoded, widest)
        linefit.check(entries, categories, encoded, dialogue_widths(fonts), widest,
                      lambda c: codes.char.get(ord(c), c))
        ids = emit_ids(entries, codes, test_line)
    except textsrc.TextError as err:
        sys.exit(f"error: {err}")
    write_if_changed(os.path.join(out_dir, "textids.h"), ids)
    write_if_changed(os.path.join(out_dir, "texttable.cpp"), emit_table(entries, categories, encoded))
    write_if_changed(os.path.join(out_dir, "fonts.cpp"), emit_fonts(fonts))
    write_if_changed(os.path.join(out_dir, "textglyphs.h"), emit_glyph_codes(codes))
    report = summary(entries, encoded, codes, fonts)
    write_if_changed(os.path.join(out_dir, "glyphs.txt"), report)
    print(report[report.index("fonts:"):], end="")


if __name__ == "__main__":
    main()
