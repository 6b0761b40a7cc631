"""Glyph codes of the game's fonts and the encoding of texts into them.

ASCII stands for itself. Above it the builder hands out codes: the accented
Latin letters from U+0100 (U+0120 to U+0124 stay the five key prompts), then
from U+0180 the other symbols, the kana and CJK punctuation, the Arabic forms
and last the ideographs. Besides what the texts use, the fonts hold the
common-use characters of Japanese, Chinese and Arabic (see common_use), so
that new lines in those languages find their glyphs already there; a
character outside those sets gets a code of its own when a text uses it.
Codes below U+0800 take two bytes in a text, so the ideographs the texts use
come before the ones they do not use yet.

Arabic is shaped into its contextual forms here; drawing it right to left
stays the game's job, so Latin words inside an Arabic text are stored
reversed, the way the right-to-left writer needs them. Numbers are stored in
reading order, like every number the game formats: the right-to-left writer
lays a number down whole, its digits left to right.
"""
import functools
import unicodedata

import arabic_reshaper

from textsrc import PLACEHOLDER, TextError

FIRST_CODE = 32
LATIN_FIRST, LATIN_LAST = 0x100, 0x17F
KEY_PROMPT_CODES = range(0x120, 0x125)
SYMBOL_FIRST = 0x180
# Glyph codes are 16-bit in the fonts and in the dialogue box's code tables,
# and at most three bytes in a text.
CODE_LIMIT = 0xFFFF

RTL_LANGUAGE = "ar"
KEY_TOKENS = ("gkJump", "gkShoot")
MIRRORED = {"(": ")", ")": "(", "[": "]", "]": "[", "<": ">", ">": "<"}

_reshaper = arabic_reshaper.ArabicReshaper(configuration={"delete_harakat": True, "support_ligatures": True})

# The order in which the kinds of characters take their codes from U+0180.
CODE_GROUPS = ("symbol", "cjk", "arabic", "ideograph")


def is_ideograph(ch):
    o = ord(ch)
    return 0x3400 <= o <= 0x9FFF or 0xF900 <= o <= 0xFAFF or 0x20000 <= o <= 0x3FFFF


def script_of(ch):
    o = ord(ch)
    if o in KEY_PROMPT_CODES:
        return "key"
    if 0x0600 <= o <= 0x06FF or 0xFB50 <= o <= 0xFDFF or 0xFE70 <= o <= 0xFEFF:
        return "arabic"
    if (0x3000 <= o <= 0x30FF or 0x3400 <= o <= 0x9FFF or 0xFF00 <= o <= 0xFFEF
            or 0x31F0 <= o <= 0x31FF or 0xF900 <= o <= 0xFAFF):
        return "cjk"
    if o < 0x80:
        return "ascii"
    if unicodedata.category(ch).startswith("L"):
        return "latin"
    return "symbol"


def group_of(ch):
    """The code group of a character above ASCII: latin, key, symbol, cjk, arabic or ideograph."""
    kind = script_of(ch)
    if kind == "cjk" and is_ideograph(ch):
        return "ideograph"
    return kind


def _double_byte(codec, rows):
    out = []
    for row in rows:
        for cell in range(0xA1, 0xFF):
            try:
                out.append(bytes([row, cell]).decode(codec))
            except UnicodeDecodeError:
                pass
    return out


def arabic_forms():
    """Every contextual form the shaper gives the letters of the Arabic alphabet, with the lam-alef
    ligatures and the Arabic comma, semicolon and question mark."""
    letters = [chr(c) for c in list(range(0x621, 0x63B)) + list(range(0x640, 0x64B))]
    forms = set("\u060C\u061B\u061F")
    beh = "\u0628"
    for letter in letters:
        for context in (letter, beh + letter, letter + beh, beh + letter + beh):
            forms.update(_reshaper.reshape(context))
    for alef in "\u0627\u0623\u0625\u0622":
        for context in ("\u0644" + alef, beh + "\u0644" + alef):
            forms.update(_reshaper.reshape(context))
    return forms


@functools.lru_cache(maxsize=None)
def common_use():
    """The characters the fonts hold whether a text uses them or not, by code group:
    the level-one kanji of JIS X 0208 (2,965) and the level-one hanzi of GB 2312
    (3,755), the kana, punctuation and full-width forms of both character sets,
    and the Arabic forms. Latin letters and ASCII are left to the texts."""
    jis = _double_byte("euc_jp", [0xA0 + r for r in (1, 2, 3, 4, 5)])
    jis_level1 = _double_byte("euc_jp", [0xA0 + r for r in range(16, 48)])
    gb = _double_byte("gb2312", [0xA1, 0xA3])
    gb_level1 = _double_byte("gb2312", range(0xB0, 0xD8))
    out = {g: set() for g in CODE_GROUPS}
    for ch in jis + jis_level1 + gb + gb_level1:
        group = group_of(ch)
        if group in out:
            out[group].add(ch)
    out["arabic"] |= arabic_forms()
    return {g: frozenset(chars) for g, chars in out.items()}


def _latin_word_end(text, i):
    while i < len(text) and text[i].isascii() and text[i].isalpha():
        i += 1
    return i


def arabic_visual(text):
    """Shapes an Arabic text and stores its Latin words reversed."""
    shaped = _reshaper.reshape(text)
    out = []
    i = 0
    n = len(shaped)
    while i < n:
        c = shaped[i]
        if c == "#" and shaped.startswith("#{", i):
            end = shaped.index("}", i)
            out.append(shaped[i:end + 1])
            i = end + 1
        elif c == "\\" and shaped.startswith("\\#", i):
            out.append("\\#")
            i += 2
        elif c == "%":
            m = PLACEHOLDER.match(shaped, i)
            out.append(m.group(0))
            i = m.end()
        elif c == "\u0124":
            j = i + 1
            while j < n and shaped[j].isascii() and shaped[j].isalpha():
                j += 1
            out.append(shaped[i:j])
            i = j
        elif c.isascii() and c.isalpha():
            j = _latin_word_end(shaped, i)
            if shaped[i:j] in KEY_TOKENS:
                out.append(shaped[i:j])
            else:
                # A run of Latin words reads left to right as a whole: turned
                # whole, its words keep their order on the right-to-left line.
                while j + 1 < n and shaped[j] == " " and shaped[j + 1].isascii() and shaped[j + 1].isalpha():
                    k = _latin_word_end(shaped, j + 1)
                    if shaped[j + 1:k] in KEY_TOKENS:
                        break
                    j = k
                out.append(shaped[i:j][::-1])
            i = j
        else:
            out.append(MIRRORED.get(c, c))
            i += 1
    return "".join(out)


class Codes:
    """Unicode character -> glyph code, and back.

    visual_texts: lang -> list of texts after shaping (index = text id).
    held: code group -> characters the fonts hold besides the texts' own
    (common_use() when None). drawable: a predicate on characters; held
    characters it refuses are left out (the texts' own are checked by the
    caller, who can name the text)."""

    def __init__(self, visual_texts, held=None, drawable=None):
        self.used = {}        # character -> (language, text index) of its first use
        self.used_by = {}     # language -> characters above ASCII its texts use
        for lang, texts in visual_texts.items():
            mine = self.used_by.setdefault(lang, set())
            for index, text in enumerate(texts):
                for ch in text:
                    if ord(ch) < 0x80:
                        if ch != "\n" and not (0x20 <= ord(ch) < 0x7F):
                            raise TextError(f"{lang}: control character U+{ord(ch):04X}")
                        continue
                    mine.add(ch)
                    self.used.setdefault(ch, (lang, index))
        held = common_use() if held is None else held
        self.held = {g: {ch for ch in held.get(g, ()) if drawable is None or drawable(ch)} for g in CODE_GROUPS}
        by_group = {}
        for ch in self.used:
            by_group.setdefault(group_of(ch), set()).add(ch)

        self.code = {}
        code = LATIN_FIRST
        for ch in sorted(by_group.get("latin", ())):
            while code in KEY_PROMPT_CODES:
                code += 1
            if code > LATIN_LAST:
                lang, index = self.used[ch]
                raise TextError(f"more accented letters than U+0100 to U+017F can hold "
                                f"(at {ch!r}, first used by text {index} in {lang})")
            self.code[ch] = code
            code += 1
        for c in KEY_PROMPT_CODES:
            self.code[chr(c)] = c
        code = SYMBOL_FIRST
        order = [sorted(by_group.get(g, set()) | self.held[g]) for g in ("symbol", "cjk", "arabic")]
        used_ideographs = by_group.get("ideograph", set())
        order += [sorted(used_ideographs), sorted(self.held["ideograph"] - used_ideographs)]
        for group in order:
            for ch in group:
                self.code[ch] = code
                code += 1
        self.next_free = code
        if code - 1 > CODE_LIMIT:
            raise TextError(f"the fonts would need glyph codes up to {code - 1:#x}, past the limit {CODE_LIMIT:#x}")
        self.char = {v: k for k, v in self.code.items()}

    @property
    def glyph_count(self):
        """Cells of each font: one per code from FIRST_CODE to the last code handed out."""
        return self.next_free - FIRST_CODE

    def encode(self, text):
        """The text as a string of glyph codes (each code is a character)."""
        return "".join(ch if ord(ch) < 0x80 else chr(self.code[ch]) for ch in text)


def visual(lang, text):
    return arabic_visual(text) if lang == RTL_LANGUAGE else text
