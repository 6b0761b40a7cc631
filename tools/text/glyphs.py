"""Glyph codes of the game's fonts and the encoding of texts into them.

ASCII stands for itself. Above it the builder hands out codes: the accented
Latin letters from U+0100 (U+0120 to U+0124 stay the five key prompts), the
other symbols after U+017F, then every Japanese, Chinese and Arabic glyph the
texts use. Arabic is shaped into its contextual forms here; drawing it right
to left stays the game's job, so Latin words and literal numbers inside an
Arabic text are stored reversed, the way the right-to-left writer needs them.
"""
import re
import unicodedata

import arabic_reshaper

from textsrc import GROUP, PLACEHOLDER, TextError

FIRST_CODE = 32
GLYPH_COUNT = 2367
LAST_CODE = FIRST_CODE + GLYPH_COUNT - 1
LATIN_FIRST, LATIN_LAST = 0x100, 0x17F
KEY_PROMPT_CODES = range(0x120, 0x125)
SYMBOL_FIRST = 0x180

RTL_LANGUAGE = "ar"
KEY_TOKENS = ("gkJump", "gkShoot")
MIRRORED = {"(": ")", ")": "(", "[": "]", "]": "[", "<": ">", ">": "<"}

_reshaper = arabic_reshaper.ArabicReshaper(configuration={"delete_harakat": True, "support_ligatures": True})


def script_of(ch):
    o = ord(ch)
    if o in KEY_PROMPT_CODES:
        return "key"
    if 0x0600 <= o <= 0x06FF or 0xFB50 <= o <= 0xFDFF or 0xFE70 <= o <= 0xFEFF:
        return "arabic"
    if (0x3000 <= o <= 0x30FF or 0x3400 <= o <= 0x9FFF or 0xFF00 <= o <= 0xFFEF
            or 0x31F0 <= o <= 0x31FF):
        return "cjk"
    if o < 0x80:
        return "ascii"
    if unicodedata.category(ch).startswith("L"):
        return "latin"
    return "symbol"


def arabic_visual(text):
    """Shapes an Arabic text and stores its left-to-right pieces reversed."""
    shaped = _reshaper.reshape(text)
    formatted = bool(PLACEHOLDER.search(GROUP.sub("", shaped)))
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
            j = i
            while j < n and shaped[j].isascii() and shaped[j].isalpha():
                j += 1
            word = shaped[i:j]
            out.append(word if word in KEY_TOKENS else word[::-1])
            i = j
        elif c.isascii() and c.isdigit():
            j = i
            while j < n and shaped[j].isascii() and shaped[j].isdigit():
                j += 1
            run = shaped[i:j]
            # formatted texts get all their digit runs reversed at run time
            out.append(run if formatted else run[::-1])
            i = j
        else:
            out.append(MIRRORED.get(c, c))
            i += 1
    return "".join(out)


class Codes:
    """Unicode character -> glyph code, and back."""

    def __init__(self, visual_texts):
        """visual_texts: lang -> list of texts after shaping."""
        found = {"latin": set(), "symbol": set(), "cjk_ja": [], "cjk_zh": [], "arabic": set()}
        seen_cjk = set()
        for lang, texts in visual_texts.items():
            for text in texts:
                for ch in text:
                    kind = script_of(ch)
                    if kind == "ascii":
                        if ch != "\n" and not (0x20 <= ord(ch) < 0x7F):
                            raise TextError(f"{lang}: control character U+{ord(ch):04X}")
                    elif kind in ("latin", "symbol", "arabic"):
                        found[kind].add(ch)
                    elif kind == "cjk" and ch not in seen_cjk:
                        seen_cjk.add(ch)
                        found["cjk_zh" if lang == "zh" else "cjk_ja"].append(ch)
        self.code = {}
        code = LATIN_FIRST
        for ch in sorted(found["latin"]):
            while code in KEY_PROMPT_CODES:
                code += 1
            if code > LATIN_LAST:
                raise TextError(f"more accented letters than U+0100 to U+017F can hold (at {ch!r})")
            self.code[ch] = code
            code += 1
        for c in KEY_PROMPT_CODES:
            self.code[chr(c)] = c
        code = SYMBOL_FIRST
        for group in (sorted(found["symbol"]), sorted(found["cjk_ja"]), sorted(found["cjk_zh"]),
                      sorted(found["arabic"])):
            for ch in group:
                self.code[ch] = code
                code += 1
        self.next_free = code
        if code - 1 > LAST_CODE:
            raise TextError(f"the texts need {code - 1 - LAST_CODE} glyph codes more than the fonts' "
                            f"{GLYPH_COUNT} (last code {LAST_CODE})")
        self.char = {v: k for k, v in self.code.items()}
        self.counts = {k: len(v) for k, v in found.items()}

    def encode(self, text):
        """The text as a string of glyph codes (each code is a character)."""
        return "".join(ch if ord(ch) < 0x80 else chr(self.code[ch]) for ch in text)


def visual(lang, text):
    return arabic_visual(text) if lang == RTL_LANGUAGE else text
