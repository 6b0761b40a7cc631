"""Checks of the translation-table generator on small sources of its own."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.environ.get("WENDLE_TEXT_TOOL_DIR",
                                  os.path.join(os.path.dirname(__file__), "..", "..", "..", "tools", "text")))

import build_text  # noqa: E402
import fontbuild  # noqa: E402
import glyphs  # noqa: E402
import linefit  # noqa: E402
import names  # noqa: E402
import textsrc  # noqa: E402

CONTENT = os.path.join(os.environ.get("WENDLE_TEXT_TOOL_DIR", os.path.join(os.path.dirname(__file__), "..", "..",
                                                                            "..", "tools", "text")),
                       "..", "..", "content", "text")


# A layout of the real size: 56 categories, 53 interface ones of 2 ids, then
# a dialogue one that fills up to 2,713 ids but for two interface ones at the
# end, of 1 and 8 ids. The dialogue category holds ids 106 to 2703.
DIALOGUE_FIRST, DIALOGUE_LAST = 106, 2703


def english(extra="", overrides=None, dialogue=()):
    overrides = overrides or {}
    lines = ["@language en", '@placeholder "Scene {cat}, line {pos}"']
    for c in range(53):
        lines.append("[interface]")
        lines.append(f"txtA{c} = " + overrides.get(f"txtA{c}", f"Alpha {c}"))
        lines.append(f"txtB{c} = Has %d of %s")
    lines.append(extra)
    lines.append(f"[dialogue {textsrc.TEXT_COUNT - 53 * 2 - 9}] hero sage")
    lines += dialogue
    lines.append("[interface]")
    lines.append("txtLast = Last")
    lines.append("[interface]")
    lines.append("txtFinal = Final")
    lines.append("txtVeryFinal = Very final")
    lines.append("txtLastOfAll = Last of all")
    lines += [f"txtAfterAll{n} = After all {n}" for n in range(5)]
    return "\n".join(lines) + "\n"


def translation(lang, overrides=None):
    lines = [f"@language {lang}", '@placeholder "Szene {cat}, Zeile {pos}"']
    overrides = dict(overrides or {})
    for c in range(53):
        lines.append(f"txtA{c} = " + overrides.pop(f"txtA{c}", f"Alfa {c}"))
        lines.append(f"txtB{c} = " + overrides.pop(f"txtB{c}", "Hat %d von %s"))
    lines.append("txtLast = " + overrides.pop("txtLast", "Letzter"))
    lines.append("txtFinal = " + overrides.pop("txtFinal", "Vorletzter"))
    lines.append("txtVeryFinal = " + overrides.pop("txtVeryFinal", "Allerletzter"))
    lines.append("txtLastOfAll = " + overrides.pop("txtLastOfAll", "Zuallerletzt"))
    lines += [f"txtAfterAll{n} = " + overrides.pop(f"txtAfterAll{n}", f"Nach allem {n}") for n in range(5)]
    lines += [f"{name} = {text}" for name, text in overrides.items()]  # dialogue lines
    return "\n".join(lines) + "\n"


class GeneratorChecks(unittest.TestCase):
    font_sources = None
    def build(self, en_text=None, changes=None, fonts=False):
        """The checked table of the sources; with fonts, the whole load up to the glyph codes."""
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
            if fonts:
                with open(os.path.join(d, build_text.TEST_LINE_FILE), "w", encoding="utf-8") as f:
                    f.write("Hello there!\\nabc\n")
                if GeneratorChecks.font_sources is None:
                    GeneratorChecks.font_sources = fontbuild.Sources()
                return build_text.load(d, GeneratorChecks.font_sources)
            return textsrc.translations(sources)

    def assertRefused(self, *words, **kwargs):
        with self.assertRaises(textsrc.TextError) as ctx:
            self.build(**kwargs)
        for w in words:
            self.assertIn(w, str(ctx.exception))

    def test_valid_sources_give_every_id_in_every_language(self):
        entries, categories, table = self.build()
        self.assertEqual(len(entries), 2718)
        self.assertEqual(len(categories), 56)
        self.assertEqual(entries[106].name, "txthero_scene53line1")
        self.assertEqual(entries[107].name, "txtsage_scene53line2")
        self.assertEqual(table["de"][106], "Szene 53, Zeile 1")

    def test_placeholder_mismatch_names_id_and_language(self):
        for wrong in ("Hat %s von %d", "Hat %d", "Hat %d von %s %%", "Hat %02d von %s"):
            self.assertRefused("txtB7", "(fr)", "placeholders", changes={"fr": {"txtB7": wrong}})

    def test_values_of_one_kind_are_numbered_in_translations(self):
        en = english(overrides={"txtA0": "Got %d of %d"})
        numbered = {lang: {"txtA0": "%1$d, %2$d"} for lang in textsrc.LANGUAGES[1:]}

        def changes(text):
            return dict(numbered, de={"txtA0": text})

        stored = [  # German text -> what the table keeps
            ("Hat %1$d von %2$d", "Hat %d von %d"),          # the English order: numbers dropped
            ("Von %2$d hat %1$d", "Von %2$d hat %1$d"),      # a marked reordering stays for printf
        ]
        for text, kept in stored:
            _, _, table = self.build(en_text=en, changes=changes(text))
            self.assertEqual(table["de"][0], kept)
        refused = [
            ("Hat %d von %d", "English position"),           # unnumbered: a swap could not be seen
            ("Hat %1$d von %1$d", "once"),
            ("Hat %3$d von %2$d", "once"),
            ("Hat %1$d von %d", "every placeholder or none"),
            ("Hat %1$d von %2$s", "placeholder 2 is %s"),
            ("Hat %1$d", "once"),
        ]
        for text, words in refused:
            with self.subTest(text=text):
                self.assertRefused("txtA0", "(de)", words, en_text=en, changes=changes(text))
        self.assertRefused("txtA0", "(en)", "numbered", en_text=english(overrides={"txtA0": "Got %2$d of %1$d"}))
        # different kinds tell their values apart without numbers, and may be numbered too
        _, _, table = self.build(changes={"es": {"txtB3": "De %2$s tiene %1$d"}})
        self.assertEqual(table["es"][7], "De %2$s tiene %1$d")

    def test_a_swapped_copy_of_the_real_texts_is_refused(self):
        with tempfile.TemporaryDirectory() as d:
            for lang in textsrc.LANGUAGES:
                with open(os.path.join(CONTENT, lang + ".txt"), encoding="utf-8") as f:
                    text = f.read()
                if lang == "zh":
                    # the total first and the discovered count second, with nothing to say so
                    lines = [("txtCreatureCaptured = 共%d种生物，已发现%d种" if line.startswith("txtCreatureCaptured")
                              else line) for line in text.split("\n")]
                    text = "\n".join(lines)
                with open(os.path.join(d, lang + ".txt"), "w", encoding="utf-8") as f:
                    f.write(text)
            sources = {lang: textsrc.parse(os.path.join(d, lang + ".txt"), lang) for lang in textsrc.LANGUAGES}
            with self.assertRaises(textsrc.TextError) as ctx:
                textsrc.translations(sources)
            self.assertIn("txtCreatureCaptured (zh)", str(ctx.exception))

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
        self.assertRefused(f"{textsrc.TEXT_COUNT + 1} text ids", en_text=english("txtExtra = more"))

    def test_dialogue_lines_sit_at_their_ids(self):
        written = {"txthero_hello": "Hallo", "txtsage_goodbye": "Tschüss"}
        changes = {lang: written for lang in textsrc.LANGUAGES[1:]}
        entries, _, table = self.build(en_text=english(dialogue=["500 hero: Hello", "107 sage: Goodbye"]),
                                       changes=changes)
        self.assertEqual((entries[500].name, table["en"][500], table["fr"][500]), ("txthero_hello", "Hello", "Hallo"))
        self.assertEqual(entries[107].name, "txtsage_goodbye")
        # the placeholders keep their places; both speakers have a line, so they go to both in turn
        self.assertEqual((entries[106].name, entries[108].name), ("txthero_scene53line1", "txtsage_scene53line3"))
        self.assertEqual(table["de"][499], "Szene 53, Zeile 394")

    def test_misplaced_dialogue_lines_are_refused(self):
        past = textsrc.TEXT_COUNT - 9  # the first id after the dialogue category
        for rows, words in (
                (["hero: Hello"], ("starts with its text id",)),
                (["105 hero: Hello"], ("id 105", "outside category 53")),
                ([f"{past} hero: Hello"], (f"id {past}", "outside category 53")),
                (["300 hero: Hello", "300 sage: Hi"], ("id 300 is given twice",)),
                (["300 wizard: Hello"], ("'wizard' is not listed",)),
                (["@counted 300: 301 302 300", "300 hero: Hi"], ("id 300 is given twice",)),
                (["@counted 400: 301 302 303"], ("the counted forms of 400 come after it",)),
                (["@counted 5: 301 302 303"], ("5 is not a dialogue line",))):
            with self.subTest(rows=rows):
                self.assertRefused(*words, en_text=english(dialogue=rows))

    def test_counted_forms_are_named_after_their_line(self):
        rows = ["200 hero: I have %d nuts.", "@counted 200: 2600 2601 2602"]
        changes = {lang: {"txthero_ihavednuts": "N %d"} for lang in textsrc.LANGUAGES[1:]}
        changes["ar"] = {"txthero_ihavednuts": "A %d", "txthero_ihavednuts_2": "A2 %d", "txthero_ihavednuts_3": "A3 %d"}
        entries, _, table = self.build(en_text=english(dialogue=rows), changes=changes)
        self.assertEqual([entries[i].name for i in (2600, 2601, 2602)],
                         ["txthero_ihavednuts_1", "txthero_ihavednuts_2", "txthero_ihavednuts_3"])
        self.assertEqual([entries[i].form_of for i in (2600, 2601, 2602)], [200, 200, 200])
        self.assertEqual([table["en"][i] for i in (2600, 2601, 2602)], ["I have %d nuts."] * 3)
        self.assertEqual([table["ar"][i] for i in (2600, 2601, 2602)], ["A %d", "A2 %d", "A3 %d"])
        self.assertEqual(table["fr"][2602], "N %d")  # a form not given reads the line's own translation
        self.assertRefused("placeholders", en_text=english(dialogue=rows),
                           changes={**changes, "ar": {**changes["ar"], "txthero_ihavednuts_3": "A3"}})

    def test_arabic_is_stored_for_the_right_to_left_writer(self):
        visual = glyphs.arabic_visual
        # Latin words turned; numbers kept in reading order (the writer lays them down whole).
        self.assertEqual(visual("START gkJump \u0124dU 12"), "TRATS gkJump \u0124dU 12")
        # a run of Latin words is turned whole, so its words keep their order
        self.assertEqual(visual("\u062c GB Player."), visual("\u062c") + " reyalP BG.")
        self.assertEqual(visual("GO gkShoot NOW"), "OG gkShoot WON")
        self.assertEqual(visual("%d/%d 10,000"), "%d/%d 10,000")
        self.assertEqual(visual("(x)"), ")x(")
        self.assertEqual(visual("#{ci:14;cs:15}"), "#{ci:14;cs:15}")
        self.assertTrue(all(0xFE70 <= ord(c) <= 0xFEFF for c in visual("\u0633\u0644\u0627\u0645")))

    def test_codes_above_ascii(self):
        held = {"ideograph": {"一", "丁", "本"}, "cjk": {"あ"}, "arabic": {"\ufe8f"}, "symbol": {"\u2605"}}
        texts = {"fr": ["é à ç", "«x»"], "ja": ["日本", "ア"], "zh": ["中文本"], "ar": [glyphs.arabic_visual("\u0628")]}
        codes = glyphs.Codes(texts, held=held, drawable=lambda ch: ch != "丁")
        self.assertEqual(sorted(codes.code[c] for c in "éàç"), [0x100, 0x101, 0x102])
        self.assertEqual(codes.code["\u0122"], 0x122)
        # symbols, kana and punctuation, Arabic forms, then the ideographs the texts use before the rest
        order = ["«", "»", "\u2605", "あ", "ア", "\ufe8f", "中", "文", "日", "本", "一"]
        self.assertEqual([codes.code[c] for c in order], list(range(0x180, 0x180 + len(order))))
        self.assertNotIn("丁", codes.code)            # held, but no source draws it
        self.assertEqual(codes.used["本"], ("ja", 0))  # shared by Japanese and Chinese: one code
        self.assertEqual(codes.glyph_count, 0x180 + len(order) - glyphs.FIRST_CODE)
        self.assertEqual(codes.encode("aç\n"), "a" + chr(codes.code["ç"]) + "\n")
        letters = [chr(c) for c in range(0xC0, 0x250) if glyphs.group_of(chr(c)) == "latin"]
        glyphs.Codes({"de": ["".join(letters[:123])]}, held={})
        with self.assertRaises(textsrc.TextError):
            glyphs.Codes({"de": ["".join(letters[:124])]}, held={})

    def test_a_character_no_font_draws_names_its_text(self):
        self.assertRefused("txtA5", "(ja)", "U+1F600", "\U0001F600", fonts=True, changes={"ja": {"txtA5": "笑\U0001F600"}})
        _, _, encoded, codes, _ = self.build(fonts=True, changes={"ja": {"txtA5": "笑"}})
        self.assertEqual(encoded["ja"][10], chr(codes.code["笑"]))

    def test_the_fonts_hold_the_common_use_characters(self):
        held = glyphs.common_use()
        levels = glyphs._double_byte("euc_jp", range(0xB0, 0xD0)) + glyphs._double_byte("gb2312", range(0xB0, 0xD8))
        self.assertEqual(len(levels), 2965 + 3755)  # JIS X 0208 level 1 and GB 2312 level 1
        self.assertTrue(set(levels) <= held["ideograph"])
        for ch in "あゃアヶー。、，！？「」（）…・":
            self.assertIn(ch, held["cjk"] | held["symbol"], ch)
        beh = {glyphs.arabic_visual(t) for t in ("\u0628", "\u0628\u0628", "\u0628\u0628\u0628")}
        self.assertTrue(set("".join(beh)) <= held["arabic"])
        self.assertFalse(any(glyphs.group_of(ch) in ("latin", "ascii") for g in held.values() for ch in g))

class LineFit(unittest.TestCase):
    """Texts laid out with every glyph 6 pixels wide (or of no width, to count bytes alone)."""

    def problems(self, text, lang="en", width=6, widest=None, speaker="hero"):
        categories = [(0, 0)] * 6 + [(1, 2)]  # category 6: the location names filling a "%s"
        encoded = {other: ["x", "Outpost", "Saltsoup Basin"] for other in textsrc.LANGUAGES}
        encoded[lang] = [text, "Outpost", "Saltsoup Basin"]
        entry = textsrc.Entry(0, "txthero_x", 1, True, speaker)
        return [reason for _, _, reason in linefit.problems([entry], categories, encoded, lambda ch: width,
                                                            widest or {})]

    def assertFits(self, cases, width=6):
        for lang, text, widest, reason in cases:
            with self.subTest(lang=lang, text=text[-24:], length=len(text)):
                found = self.problems(text, lang, width, widest)
                self.assertEqual(len(found), 0 if reason is None else 1, found)
                if reason:
                    self.assertIn(reason, found[0])

    def test_the_buffer_holds_191_bytes_at_the_widest_values(self):
        self.assertFits([
            ("en", "a" * 191, None, None),
            ("en", "a" * 192, None, "192 bytes"),
            ("en", "a" * 186 + "%d", {0: [99999]}, None),       # the widest value has 5 digits
            ("en", "a" * 187 + "%d", {0: [99999]}, "192 bytes"),
            ("en", "a" * 177 + "%s", {0: ["locations"]}, None),   # the longest location name has 14
            ("en", "a" * 178 + "%s", {0: ["locations"]}, "192 bytes"),
            ("en", "a" * 188 + "%s", {0: ["MAX"]}, None),
            ("en", "a" * 189 + "%s", {0: ["MAX"]}, "192 bytes"),
            ("en", "a" * 189 + "%%", None, None),                 # a per cent sign is one byte
            ("en", "\u00e9" * 96, None, "192 bytes"),            # two bytes a letter
        ], width=0)

    def test_the_box_shows_two_rows_of_189_pixels(self):
        self.assertFits([
            ("en", "one\ntwo\n", None, None),
            ("en", "one\ntwo\nthree\n", None, "3 rows"),
            ("en", "x" * 31 + "\ny\n", None, None),                # 31 glyphs fill a row of 189 px
            ("en", "x" * 31 + "\n" + "y" * 32 + "\n", None, "3 rows"),
            ("en", "#{ci:6;cs:2}" + "x" * 31 + "#{ci:1;cs:2}\ny\n", None, None),  # groups take no room
            ("en", "x" * 27 + "gkJump\n", None, None),           # a key token is revealed as two spaces
            ("en", "x" * 26 + "%d\n", {0: [99999]}, None),
            ("en", "x" * 27 + "%d\n", {0: [10000]}, "writer breaks"),  # 10000 is no narrower
            ("ar", "x" * 31 + "\ny\n", None, None),                # Arabic rows are 190 px from x 192
            ("ar", "one\ntwo\nthree\n", None, "3 rows"),          # its third row would be half drawn
        ])

    def test_the_writer_breaks_only_where_the_script_allows(self):
        self.assertFits([
            ("en", "x" * 32 + "\n", None, "breaks it at \"xxxxxxxxxxxx|x\""),   # a cut word
            ("de", "Wort " * 7 + "\n", None, "writer breaks"),    # a cut at a space leaves a row's lead
            ("ar", "x" * 32 + "\n", None, "writer breaks"),
            ("ar", "x" * 26 + " 10,000\n", None, "breaks it at \"xxxxxxxxxxx |10,000\""),  # a number wraps whole
            ("ja", "\u3042" * 62, None, None),                      # Japanese rows may break anywhere...
            ("ja", "\u3042" * 63, None, "3 rows"),
            ("ja", "\u3042" * 31 + "\u3002", None, "breaks it at"),  # ...but a row never starts with a stop
            ("zh", "\u4e00" * 30 + "\u300c\u4e00", None, "breaks it at"),  # nor ends with an opening mark
            ("zh", "\u4e00" * 31 + "\u4e00\uff0c", None, None),
        ])

    def test_the_box_reveals_a_piece_at_a_time(self):
        self.assertFits([
            ("en", "#{ci:6;cs:2}a#{ci:1;cs:2} #{ci:14;cs:15}b#{ci:1;cs:2}", None, None),
            ("en", "#{ci:6;cs:2}a#{ci:1;cs:2}#{ci:14;cs:15}b#{ci:1;cs:2}", None, "group right after another"),
            ("en", "x" * 30 + "`y\n", None, None),               # a backtick after a piece is skipped
            ("en", "1 \\# 2", None, "with its backslash"),
        ])
        self.assertEqual(linefit.glyphs("#{ci:6;cs:2}a#{ci:1;cs:2}#{ci:14;cs:15}b", True),
                         list("a#{ci:14;cs:15}b"))
        self.assertEqual(linefit.glyphs("#{ci:6;cs:2}a#{ci:1;cs:2}#{ci:14;cs:15}b \\#", False), list("ab #"))

    def test_texts_the_box_never_shows_are_not_held_to_it(self):
        self.assertEqual(self.problems("x" * 100, speaker="title"), [])
        self.assertEqual(len(self.problems("x" * 100)), 1)

    def test_every_formatted_text_has_its_widest_values(self):
        entries = [textsrc.Entry(0, "txtA", 0, False), textsrc.Entry(1, "txtB", 0, False),
                   textsrc.Entry(2, "txtB_1", 0, True, "hero", form_of=1)]
        table = {"en": ["Got %d of %s", "Has %d", "Has %d"]}
        linefit.check_values(entries, table, {0: [5, "abc"], 1: [9]})
        refused = [
            ({1: [9]}, "txtA (id 0) is formatted"),
            ({0: [5], 1: [9]}, "text id 0 has 2 values, 1 given"),
            ({0: [5, 6], 1: [9]}, "6 for %s"),
            ({0: [5, "abc"], 1: [9], 2: [1]}, "text id 2 is a counted form"),
            ({0: [5, "abc"], 1: [9], 3: [1]}, "text id 3 is not a formatted text"),
        ]
        for widest, words in refused:
            with self.subTest(widest=widest):
                with self.assertRaises(textsrc.TextError) as ctx:
                    linefit.check_values(entries, table, widest)
                self.assertIn(words, str(ctx.exception))
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "widest.txt")
            with open(path, "w", encoding="utf-8") as f:
                f.write('# comment\n13 5 "88:88" locations  # trailing comment\n')
            self.assertEqual(linefit.read_widest(path), {13: [5, "88:88", "locations"]})
            for bad in ("x 5\n", "13 five\n", "13 5\n13 6\n"):
                with open(path, "w", encoding="utf-8") as f:
                    f.write(bad)
                with self.assertRaises(textsrc.TextError):
                    linefit.read_widest(path)

    def test_the_widest_number_is_measured_not_the_largest(self):
        widths = {"1": 4, "0": 5, "8": 7}
        self.assertEqual(linefit.widest_number(19, lambda c: widths.get(c, 6)), "18")
        self.assertEqual(linefit.widest_number(9, lambda c: widths.get(c, 6)), "8")
        self.assertEqual(linefit.widest_number(12345, lambda c: 0), "10000")  # of no width: the longest


class Names(unittest.TestCase):
    """Cast names: tags of names (the same in every Latin-script language), a
    role whose tag is translated, and lines that write them."""

    TAGS = {  # language -> (Rudodir, Crox, Vorore, Professor)
        "en": ("Rudodir", "Crox", "Vorore", "Professor"), "fr": ("Rudodir", "Crox", "Vorore", "Professeur"),
        "es": ("Rudodir", "Crox", "Vorore", "Profesor"), "pt-br": ("Rudodir", "Crox", "Vorore", "Professor"),
        "de": ("Rudodir", "Crox", "Vorore", "Professor"), "ja": ("ルドディール", "クロックス", "ヴォロア", "博士"),
        "zh": ("鲁多迪", "克罗克斯", "沃罗尔", "教授"), "ar": ("رودودير", "كروكس", "فورور", "البروفيسور"),
    }

    def problems(self, lines, interface=("Croxco",)):
        """lines: (English, {language: text}); other languages repeat the English."""
        entries = [textsrc.Entry(k, name, 0, False) for k, name in
                   enumerate(("txtFrRudodirShortName", "txtFrCroxShortName", "txtFrVororeShortName",
                              "txtFrAstronomerShortName"))]
        entries.append(textsrc.Entry(4, "txtLocJunkyard", 0, False))
        table = {lang: list(tags) + [interface[0]] for lang, tags in self.TAGS.items()}
        for k, (english, texts) in enumerate(lines, 5):
            entries.append(textsrc.Entry(k, f"txthero_{k}", 1, True, "hero"))
            for lang in textsrc.LANGUAGES:
                table[lang].append(texts.get(lang, english))
        return [(e.id, lang, wrong, right) for e, lang, wrong, right in names.problems(entries, table)]

    def test_a_name_is_written_only_as_its_tag(self):
        cases = [
            # (English, translations, what is refused)
            ("Rudodir! You came!", {"ja": "ルドディル！来てくれた！"}, [("ja", "ルドディル", "ルドディール")]),
            ("Rudodir! You came!", {"ja": "ルドディール！来てくれた！"}, []),
            ("Rudodir! You came!", {"ja": "来てくれた！"}, []),                 # the name left out
            ("Rudodir! You came!", {"zh": "鲁多迪尔！你来了！"}, [("zh", "鲁多迪尔", "鲁多迪")]),
            ("Rudodir! You came!", {"zh": "鲁多迪！你来了！"}, []),
            ("Rudodir! You came!", {"zh": "鲁多弟！你来了！"}, []),              # 弟 spells no name
            ("Crox is here.", {"zh": "克罗克尔在这里。"}, [("zh", "克罗克尔", "克罗克斯")]),
            ("Rudodir is here.", {"de": "Rudodier ist hier."}, [("de", "Rudodier", "Rudodir")]),
            ("Rudodir's ship.", {"de": "Rudodirs Schiff."}, []),                 # a possessive
            ("Rudodir is here.", {"fr": "Rudodirix est là."}, [("fr", "Rudodirix", "Rudodir")]),
            ("Rudodir is here.", {"ar": "ورودودير هنا."}, []),                   # a joined "and"
            ("Rudodir is here.", {"ar": "رودودر هنا."}, [("ar", "رودودر", "رودودير")]),
            ("Welcome to Croxco.", {"ja": "クロックスコへようこそ。"}, []),      # a place the interface names
            ("Rudodirian pie.", {"fr": "Tarte rudodirienne.", "de": "Rudodirkuchen."}, []),  # the English runs on too
            ("The Professor.", {"de": "Der Profesor."}, []),                    # a role: translated, not checked
        ]
        for english, texts, refused in cases:
            with self.subTest(english=english, texts=texts):
                found = [(lang, wrong, right) for _, lang, wrong, right in self.problems([(english, texts)])]
                self.assertEqual(found, refused)


def copy_texts(folder, changes):
    """The game's text sources copied into folder, with changes: language ->
    (text name, new source text)."""
    for name in os.listdir(CONTENT):
        if not name.endswith(".txt"):
            continue
        with open(os.path.join(CONTENT, name), encoding="utf-8") as f:
            text = f.read()
        if name[:-4] in changes:
            key, line = changes[name[:-4]]
            rows = text.split("\n")
            hit = [k for k, row in enumerate(rows) if row.startswith(key + " ")]
            assert len(hit) == 1, key
            rows[hit[0]] = f"{key} = {line}"
            text = "\n".join(rows)
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.write(text)


class RealTexts(unittest.TestCase):
    """The game's own texts, and copies of them with a fault, which are refused."""

    def test_no_line_the_game_can_show_is_a_stand_in(self):
        en = textsrc.parse(os.path.join(CONTENT, "en.txt"), "en")
        entries, _, written = textsrc.layout(en)
        stand_ins = [(e.id, e.name) for e in entries
                     if e.dialogue and e.form_of is None and e.name not in written]
        self.assertEqual(stand_ins, [])

    def test_a_copy_with_misspelt_names_is_refused(self):
        misspelt = {"ja": ("txtdeduver_rudodiryoumadeithowdidyouevenfindus",
                           '"ルドディル！来てくれたんだ！\\nどうやって見つけたの？\\n"'),
                    "zh": ("txtastronomer_deduveryouagainandyoubroughtabear",
                           '"德杜夫？又是你！\\n还带了……一只熊？\\n"')}
        with tempfile.TemporaryDirectory() as d:
            copy_texts(d, misspelt)
            with self.assertRaises(textsrc.TextError) as ctx:
                build_text.load(d)
        message = str(ctx.exception)
        self.assertIn("2 cast names are not written as their name tags", message)
        self.assertIn("txtdeduver_rudodiryoumadeithowdidyouevenfindus (id 2604, ja) writes 'ルドディル' for 'ルドディール'",
                      message)
        self.assertIn("(id 2587, zh) writes '德杜夫' for '德杜弗'", message)

    def test_a_copy_with_lines_too_long_for_the_box_is_refused(self):
        long_lines = {
            # the quest item's name cut by the writer and its last row off the box
            "de": ("txtcrox_nowitneedstheglowinghalffindmeabeamunit",
                   '"Jetzt fehlt die leuchtende\\nHälfte. Bring mir eine #{ci:6;cs:2}Strahleinheit#{ci:1;cs:2}!\\n"'),
            # sixteen full-width glyphs: the stop wraps onto a row of its own
            "ja": ("txtrarevu_simpleilikeitletsgo", "シンプルだ。気に入った。行くぞ！"),
        }
        with tempfile.TemporaryDirectory() as d:
            copy_texts(d, long_lines)
            entries, categories, encoded, codes, _ = build_text.load(d)
            fonts = fontbuild.build(codes)
            widest = linefit.load_widest(d)
            with self.assertRaises(textsrc.TextError) as ctx:
                linefit.check(entries, categories, encoded, build_text.dialogue_widths(fonts), widest,
                              lambda c: codes.char.get(ord(c), c))
        message = str(ctx.exception)
        self.assertIn("2 texts do not fit where shown", message)
        self.assertIn("txtcrox_nowitneedstheglowinghalffindmeabeamunit (id 1112, de): 3 rows", message)
        self.assertIn("txtrarevu_simpleilikeitletsgo (id 2473, ja): the writer breaks it at", message)


if __name__ == "__main__":
    unittest.main()
