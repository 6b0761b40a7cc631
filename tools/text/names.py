"""Whether every cast name is written one way in each language: its name tag's.

The cast are the speakers whose name tag (a friend card's short name, and the
hero's card name) reads the same in every language written in Latin letters:
a name, where a role (Professor, Witch) is translated. In each language the
tag is the name's only spelling, and a text is refused when it writes the
name another way:
- the name run on into a longer one: a katakana run that starts or ends with
  the Japanese tag and holds more ("ルドディールン"), a Latin or Arabic word
  that starts with the tag and goes on, or the Chinese tag followed by a
  character that Chinese names are spelt with ("鲁多迪尔"); unless the longer
  word is a word the interface texts use themselves (a place such as Croxco),
  a possessive, an Arabic word with a joined particle, or the English line
  runs the name on there too (Chip calls himself Chipotle);
- in a text whose English names the character but whose translation lacks
  the tag, a word a letter or two off it ("ルドディル" for ルドディール).
"""
import re

from textsrc import LANGUAGES, TextError

LATIN = {"en", "fr", "es", "pt-br", "de"}
KATAKANA = re.compile(r"[\u30A1-\u30FC]+")   # with the middle dot and the long-vowel mark
LATIN_WORD = re.compile(r"[^\W\d_]+(?:['\u2019][^\W\d_]+)*")
ARABIC_WORD = re.compile(r"[\u0621-\u064A\u0671-\u06D3]+")
HANZI = re.compile(r"[\u4E00-\u9FFF]")
POSSESSIVES = ("'s", "\u2019s", "s", "'", "\u2019")
ARABIC_PARTICLES = ("", "\u0648", "\u0641", "\u0628", "\u0644", "\u0643", "\u0648\u0628", "\u0648\u0644",
                    "\u0641\u0644")    # and, so, with, to, like


def is_name_tag(name):
    return name == "txtFrDeduver" or (name.startswith("txtFr") and name.endswith("ShortName"))


def cast(entries, table):
    """The cast: English name -> text id of its tag."""
    out = {}
    for e in entries:
        if is_name_tag(e.name) and len({table[lang][e.id] for lang in LANGUAGES if lang in LATIN}) == 1:
            out.setdefault(table["en"][e.id], e.id)
    return out


def distance(a, b):
    prev = list(range(len(b) + 1))
    for i, ca in enumerate(a, 1):
        cur = [i]
        for j, cb in enumerate(b, 1):
            cur.append(min(prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (ca != cb)))
        prev = cur
    return prev[-1]


def close(word, form):
    """A letter or two off the form (one for short names), and starting like it."""
    return word != form and word[:1] == form[:1] and distance(word, form) <= max(1, len(form) // 3)


class Script:
    """How a language's texts are cut into words, and which words a name may
    stand in."""

    def __init__(self, lang, forms, known):
        self.lang = lang
        self.forms = forms          # the language's tags
        self.known = known          # words of the interface texts, and the tags
        self._letters = None

    def words(self, text):
        if self.lang == "ja":
            return KATAKANA.findall(text)
        if self.lang == "zh":
            return []
        if self.lang == "ar":
            return ARABIC_WORD.findall(text)
        return LATIN_WORD.findall(text)

    def bare(self, word, form):
        """The word as the name, without what a language may join to it."""
        if self.lang == "ar":
            for particle in ARABIC_PARTICLES:
                if word.startswith(particle) and word[len(particle):] == form:
                    return form
        if self.lang in LATIN:
            for suffix in POSSESSIVES:
                if word == form + suffix:
                    return form
        return word

    def run_on(self, text, words, form):
        """Words that hold the name and go on. Names of one or two kana or
        characters, or of four letters or fewer, hide in too many words."""
        if self.lang == "zh":
            return [form + text[m.end()] for m in re.finditer(re.escape(form), text)
                    if m.end() < len(text) and text[m.end()] in self.letters and form + text[m.end()] not in self.known]
        if len(form) < (3 if self.lang == "ja" else 5):
            return []
        return [w for w in words if w != form and (w.startswith(form) or (self.lang == "ja" and w.endswith(form)))
                and self.bare(w, form) != form and w not in self.known]

    @property
    def letters(self):
        """The characters the Chinese tags of two or more characters are spelt with."""
        if self._letters is None:
            self._letters = set("".join(f for f in self.forms if len(f) > 1 and all(HANZI.match(c) for c in f)))
        return self._letters

    def near(self, text, words, form):
        """Words a letter or two off the name."""
        if self.lang == "zh":
            if len(form) < 3:
                return []
            letters = self.letters
            masked = text
            for f in sorted(self.forms, key=len, reverse=True):
                masked = masked.replace(f, "\0" * len(f))
            spans = [(k, k + size) for size in (len(form) + 1, len(form))
                     for k in range(len(masked) - size + 1)
                     if all(c in letters for c in masked[k:k + size]) and close(masked[k:k + size], form)
                     and masked[k:k + size] not in self.known]
            # a misspelling, not the pieces of it that are a letter off too
            return [masked[a:b] for a, b in spans if not any(c <= a and b <= d and (c, d) != (a, b) for c, d in spans)]
        if len(form) < 3:
            return []
        return [w for w in words if close(self.bare(w, form), form) and w not in self.known]


def known_words(entries, table, lang, script):
    """Words the interface texts use (places, items): names may run on into them."""
    known = set()
    for e in entries:
        if not e.dialogue:
            text = table[lang][e.id]
            known.update(script.words(text) if lang != "zh" else [text])
    return known


def problems(entries, table):
    """Every text that writes a cast name another way than its tag: (entry, language, wrong, right)."""
    people = cast(entries, table)
    tag_ids = set(people.values())
    out = []
    for lang in LANGUAGES:
        forms = {english: table[lang][ident] for english, ident in people.items()}
        script = Script(lang, set(forms.values()), set())
        script.known = known_words(entries, table, lang, script) | set(forms.values())
        for e in entries:
            if e.id in tag_ids:
                continue
            text = table[lang][e.id]
            english = table["en"][e.id]
            words = script.words(text)
            english_words = set(LATIN_WORD.findall(english))
            for name, form in forms.items():
                named = name in english_words or (" " in name and name in english)
                longer = any(w.startswith(name) and w != name and w[len(name):] not in POSSESSIVES
                             for w in english_words)
                wrong = [] if longer else script.run_on(text, words, form)
                if not wrong and named and form not in text:
                    wrong = script.near(text, words, form)
                out += [(e, lang, w, form) for w in dict.fromkeys(wrong)]
    return out


def check(entries, table, shown=12):
    found = problems(entries, table)
    if found:
        lines = [f"text {e.name} (id {e.id}, {lang}) writes {wrong!r} for {right!r}"
                 for e, lang, wrong, right in found[:shown]]
        more = f"\n  ... and {len(found) - shown} more" if len(found) > shown else ""
        what = "1 cast name is" if len(found) == 1 else f"{len(found)} cast names are"
        raise TextError(f"{what} not written as their name tags:\n  " + "\n  ".join(lines) + more)
