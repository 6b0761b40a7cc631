"""Checks of the translation-table generator on small sources of its own."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.environ.get("WENDLE_TEXT_TOOL_DIR",
                                  os.path.join(os.path.dirname(__file__), "..", "..", "..", "tools", "text")))

import glyphs  # noqa: E402
import textsrc  # noqa: E402

# A layout of the real size: 54 interface categories of 2 ids (one of 1 id)
# would not reach 2,704, so the last category is a dialogue one that fills up.
def english(extra=""):
    lines = ["@language en", '@placeholder "Scene {cat}, line {pos}"']
    for c in range(53):
        lines.append("[interface]")
        lines.append(f"txtA{c} = Alpha {c}")
        lines.append(f"txtB{c} = Has %d of %s")
    lines.append(extra)
    lines.append(f"[dialogue {textsrc.TEXT_COUNT - 53 * 2 - 1}] hero sage")
    lines.append("[interface]")
    lines.append("txtLast = Last")
    return "\n".join(lines) + "\n"


def translation(lang, overrides=None):
    lines = [f"@language {lang}", '@placeholder "Szene {cat}, Zeile {pos}"']
    overrides = overrides or {}
    for c in range(53):
        lines.append(f"txtA{c} = " + overrides.get(f"txtA{c}", f"Alfa {c}"))
        lines.append(f"txtB{c} = " + overrides.get(f"txtB{c}", "Hat %d von %s"))
    lines.append("txtLast = " + overrides.get("txtLast", "Letzter"))
    return "\n".join(lines) + "\n"


class GeneratorChecks(unittest.TestCase):
    def build(self, en_text=None, changes=None):
        changes = changes or {}
        with tempfile.TemporaryDirectory() as d:
            sources = {}
            for lang in textsrc.LANGUAGES:
                path = os.path.join(d, lang + ".txt")
                with open(path, "w", encoding="utf-8") as f:
                    if lang == "en":
                        f.write(en_text or english())
                    else:
                        f.write(translation(lang, changes.get(lang)))
                sources[lang] = textsrc.parse(path, lang)
            return textsrc.translations(sources)

    def assertRefused(self, *words, **kwargs):
        with self.assertRaises(textsrc.TextError) as ctx:
            self.build(**kwargs)
        for w in words:
            self.assertIn(w, str(ctx.exception))

    def test_valid_sources_give_every_id_in_every_language(self):
        entries, categories, table = self.build()
        self.assertEqual(len(entries), 2704)
        self.assertEqual(len(categories), 55)
        self.assertEqual(entries[106].name, "txthero_scene53line1")
        self.assertEqual(entries[107].name, "txtsage_scene53line2")
        self.assertEqual(table["de"][106], "Szene 53, Zeile 1")

    def test_placeholder_mismatch_names_id_and_language(self):
        for wrong in ("Hat %s von %d", "Hat %d", "Hat %d von %s %%", "Hat %02d von %s"):
            self.assertRefused("txtB7", "(fr)", "placeholders", changes={"fr": {"txtB7": wrong}})

    def test_line_break_rule(self):
        self.assertRefused("txtA3", "(ja)", "line break", changes={"ja": {"txtA3": "one\\ntwo"}})
        entries, _, table = self.build(changes={"ja": {"txtA3": "one\\ntwo\\n"}})
        self.assertEqual(table["ja"][6], "one\ntwo\n")

    def test_markup_groups(self):
        self.assertRefused("txtA1", "not one of", changes={"es": {"txtA1": "#{ci:7;cs:2}x#{ci:1;cs:2}"}})
        self.assertRefused("txtA1", "not closed", changes={"es": {"txtA1": "#{ci:6;cs:2}x"}})
        self.assertRefused("txtA1", "bad markup", changes={"zh": {"txtA1": "#{ci:6;zz:2}x#{ci:1;cs:2}"}})
        self.build(changes={"de": {"txtA1": "#{ci:14;cs:15}x#{ci:1;cs:2} \\#1"}})

    def test_missing_and_unknown_texts(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "fr.txt")
            with open(path, "w", encoding="utf-8") as f:
                f.write("@language fr\n@placeholder x{cat}{pos}\ntxtA0 = a\ntxtA0 = b\n")
            with self.assertRaises(textsrc.TextError) as ctx:
                textsrc.parse(path, "fr")
            self.assertIn(":4:", str(ctx.exception))
        self.assertRefused("txtNope", "not a text id", changes={"pt-br": {"txtLast": "x\ntxtNope = y"}})

    def test_wrong_totals_are_refused(self):
        self.assertRefused("2705 text ids", en_text=english("txtExtra = more"))

    def test_arabic_is_stored_for_the_right_to_left_writer(self):
        visual = glyphs.arabic_visual
        self.assertEqual(visual("START gkJump \u0124dU 12"), "TRATS gkJump \u0124dU 21")
        self.assertEqual(visual("%d/%d 12"), "%d/%d 12")      # formatted: reversed at run time
        self.assertEqual(visual("(x)"), ")x(")
        self.assertEqual(visual("#{ci:14;cs:15}"), "#{ci:14;cs:15}")
        self.assertTrue(all(0xFE70 <= ord(c) <= 0xFEFF for c in visual("\u0633\u0644\u0627\u0645")))

    def test_codes_above_ascii(self):
        codes = glyphs.Codes({"fr": ["é à ç", "«x»"], "ja": ["日本"], "zh": ["中文本"], "ar": [glyphs.arabic_visual("\u0628")]})
        latin = sorted(codes.code[c] for c in "éàç")
        self.assertEqual(latin, [0x100, 0x101, 0x102])
        self.assertEqual(codes.code["\u0122"], 0x122)
        self.assertEqual(sorted(codes.code[c] for c in "«»"), [0x180, 0x181])
        self.assertLess(max(codes.code[c] for c in "日本"), min(codes.code[c] for c in "中文"))
        self.assertEqual(codes.counts["cjk_ja"] + codes.counts["cjk_zh"], 4)  # 本 is shared
        self.assertEqual(codes.encode("aç\n"), "a" + chr(codes.code["ç"]) + "\n")


if __name__ == "__main__":
    unittest.main()
