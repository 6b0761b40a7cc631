"""Reads the translation sources: one text file per language.

File format (UTF-8, one entry per line):
  # comment                      ignored, as are blank lines
  @language <code>               the language this file holds (first entry)
  @placeholder <template>        the stand-in line of every unwritten dialogue
                                 id; {cat} and {pos} become its category and
                                 its position in the category
  name = text                    one text; "text" in double quotes keeps
                                 leading and trailing spaces
  ID speaker: text               (English only) a written dialogue line at its
                                 text id ID, inside its category
  @counted ID: ID1 ID2 ID3       (English only) the forms _1, _2 and _3 of the
                                 counted line ID sit at ID1, ID2 and ID3 of this
                                 category, named after it; their English is its
                                 English, another language gives a form by its
                                 name or reads the line's own translation
  [interface]                    (English only) starts an interface category
  [dialogue N] speaker ...       (English only) starts a dialogue category of
                                 N ids whose unwritten lines go to the speakers
                                 in turn

Placeholders: "%d", "%02d", "%s", "%%" and "%l", which the game fills with
its values in the order of the English text. A translation may put the English
position of a value after the percent sign, "%2$d"; it must do so where the
English has two values of the same kind (see arguments).

Escapes in texts: "\\n" a line break, "\\#" a literal number sign (kept as
the two bytes the writer understands), "\\\\" a backslash. Key prompts:
{look} {charge} {confirm} {cancel} {key} stand for the five key-prompt glyphs.
"""
import re

LANGUAGES = ["en", "fr", "es", "ja", "zh", "pt-br", "ar", "de"]
LATIN_LANGUAGES = {"en", "fr", "es", "pt-br", "de"}
TEXT_COUNT = 2718
CATEGORY_COUNT = 56

KEY_PROMPTS = {"{look}": "\u0120", "{charge}": "\u0121", "{confirm}": "\u0122",
               "{cancel}": "\u0123", "{key}": "\u0124"}

RESET_GROUP = "#{ci:1;cs:2}"
HIGHLIGHT_GROUPS = {"#{ci:6;cs:2}", "#{ci:14;cs:15}", "#{ci:12;cs:13}"}
LATIN_GROUPS = HIGHLIGHT_GROUPS | {RESET_GROUP, "#{ci:5;cs:3}"}

# A printf conversion; translations may put the English position of the value
# before it, as in "%2$d" (see arguments).
PLACEHOLDER = re.compile(r"%(%|(?:[1-9]\d*\$)?-?\d*[dsl])")
GROUP = re.compile(r"#\{([^}]*)\}")
COMMAND = re.compile(r"(ci|cs):(\d+)$")


class TextError(Exception):
    pass


class Source:
    """One language file, parsed."""

    def __init__(self, path, lang):
        self.path = path
        self.lang = lang
        self.placeholder = None
        self.texts = {}        # name -> (text, line number)
        self.sections = []     # English only: ("interface", [names]) or
                               # ("dialogue", size, speakers, [(id, speaker, text, line)], [(plain, [ids], line)])


def _unescape(raw, where):
    out = []
    i = 0
    while i < len(raw):
        c = raw[i]
        if c == "\\":
            nxt = raw[i + 1] if i + 1 < len(raw) else ""
            if nxt == "n":
                out.append("\n")
            elif nxt == "#":
                out.append("\\#")
            elif nxt == "\\":
                out.append("\\")
            else:
                raise TextError(f"{where}: unknown escape '\\{nxt}'")
            i += 2
            continue
        if c == "{":
            end = raw.find("}", i)
            tag = raw[i:end + 1] if end >= 0 else ""
            if tag in KEY_PROMPTS:
                out.append(KEY_PROMPTS[tag])
                i = end + 1
                continue
            if tag not in ("{cat}", "{pos}") and not (i > 0 and raw[i - 1] == "#"):
                raise TextError(f"{where}: unknown key prompt '{tag or raw[i:]}'")
        if ord(c) < 0x20:
            raise TextError(f"{where}: control character U+{ord(c):04X}")
        out.append(c)
        i += 1
    return "".join(out)


def _value(raw):
    raw = raw.strip()
    if len(raw) >= 2 and raw[0] == '"' and raw[-1] == '"':
        raw = raw[1:-1]
    return raw


def parse(path, lang):
    src = Source(path, lang)
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    section = None
    for number, line in enumerate(lines, 1):
        where = f"{path}:{number}"
        stripped = line.strip()
        if not stripped or stripped.startswith("#"):
            continue
        if stripped.startswith("@language"):
            declared = stripped.split(None, 1)[1].strip() if " " in stripped else ""
            if declared != lang:
                raise TextError(f"{where}: file declares language '{declared}', expected '{lang}'")
            continue
        if stripped.startswith("@placeholder"):
            src.placeholder = _unescape(_value(stripped[len("@placeholder"):]), where)
            if "{cat}" not in src.placeholder or "{pos}" not in src.placeholder:
                raise TextError(f"{where}: the placeholder template needs {{cat}} and {{pos}}")
            continue
        if stripped.startswith("["):
            if lang != "en":
                raise TextError(f"{where}: categories are declared in the English file only")
            m = re.match(r"\[(interface|dialogue (\d+))\]\s*(.*)$", stripped)
            if not m:
                raise TextError(f"{where}: bad category header")
            if m.group(1) == "interface":
                if m.group(3):
                    raise TextError(f"{where}: an interface category names no speakers")
                section = ("interface", [])
            else:
                speakers = m.group(3).split()
                if not speakers:
                    raise TextError(f"{where}: a dialogue category needs its speakers")
                section = ("dialogue", int(m.group(2)), speakers, [], [])
            src.sections.append(section)
            continue
        m = re.match(r"([A-Za-z0-9_]+)\s*=(.*)$", line)
        if m:
            name = m.group(1)
            text = _unescape(_value(m.group(2)), where)
            if name in src.texts:
                raise TextError(f"{where}: '{name}' is given twice (first on line {src.texts[name][1]})")
            src.texts[name] = (text, number)
            if lang == "en":
                if section is None or section[0] != "interface":
                    raise TextError(f"{where}: interface text outside an [interface] category")
                section[1].append(name)
            continue
        m = re.match(r"@counted\s+(\d+)\s*:\s*(\d+)\s+(\d+)\s+(\d+)$", stripped)
        if m and lang == "en":
            if section is None or section[0] != "dialogue":
                raise TextError(f"{where}: counted forms outside a [dialogue] category")
            section[4].append((int(m.group(1)), [int(m.group(k)) for k in (2, 3, 4)], number))
            continue
        m = re.match(r"(\d+\s+)?([a-z0-9]+):(.*)$", stripped)
        if m and lang == "en":
            if section is None or section[0] != "dialogue":
                raise TextError(f"{where}: dialogue line outside a [dialogue] category")
            if not m.group(1):
                raise TextError(f"{where}: a dialogue line starts with its text id ('ID {m.group(2)}: ...')")
            section[3].append((int(m.group(1)), m.group(2), _unescape(_value(m.group(3)), where), number))
            continue
        raise TextError(f"{where}: cannot read this line")
    if src.placeholder is None:
        raise TextError(f"{path}: no @placeholder template")
    return src


def dialogue_name(speaker, english):
    """txt + speaker + _ + the English line lowered, groups removed, only [a-z0-9] kept."""
    plain = GROUP.sub("", english).lower()
    return "txt" + speaker + "_" + "".join(c for c in plain if c.isascii() and c.isalnum())


class Entry:
    __slots__ = ("id", "name", "category", "dialogue", "speaker", "position", "form_of")

    def __init__(self, ident, name, category, dialogue, speaker=None, position=0, form_of=None):
        self.id = ident
        self.name = name
        self.category = category
        self.dialogue = dialogue
        self.speaker = speaker
        self.position = position
        self.form_of = form_of  # a counted form: the id of its line


def _dialogue_category(en, number, first, size, speakers, written, counted):
    """The ids of one dialogue category: written lines at their ids, counted
    forms (named once every line has its name), placeholders elsewhere.
    Returns {id: (speaker, text or None, form_of)} and the form rows."""
    last = first + size - 1
    slots = {}

    def take(ident, line, what):
        if not first <= ident <= last:
            raise TextError(f"{en.path}:{line}: {what} at id {ident} lies outside category {number} "
                            f"(ids {first} to {last})")
        if ident in slots:
            raise TextError(f"{en.path}:{line}: id {ident} is given twice in category {number}")
        slots[ident] = line

    for ident, speaker, text, line in written:
        if speaker not in speakers:
            raise TextError(f"{en.path}:{line}: speaker '{speaker}' is not listed for category {number}")
        take(ident, line, "the line")
    forms = []
    for plain, ids, line in counted:
        for k, ident in enumerate(ids, 1):
            take(ident, line, f"form _{k} of {plain}")
            forms.append((ident, plain, k, line))
    lines = {ident: (speaker, text, None) for ident, speaker, text, _ in written}
    # unwritten lines go in turn to the speakers that have no written line yet
    talking = [s for s in speakers if s not in {w[1] for w in written}] or speakers
    free = [i for i in range(first, last + 1) if i not in slots]
    for q, ident in enumerate(free):
        lines[ident] = (talking[q % len(talking)], None, None)
    return lines, forms


def layout(en):
    """Ids, names and categories from the English file. Returns (entries,
    categories, english_dialogue); a counted form's English is its line's."""
    entries = {}
    categories = []
    english_dialogue = {}   # name -> text of written dialogue lines
    all_forms = []
    first = 0
    for number, section in enumerate(en.sections):
        if section[0] == "interface":
            for k, name in enumerate(section[1]):
                entries[first + k] = Entry(first + k, name, number, False)
            size = len(section[1])
        else:
            _, size, speakers, written, counted = section
            lines, forms = _dialogue_category(en, number, first, size, speakers, written, counted)
            for ident, (speaker, text, _) in sorted(lines.items()):
                position = ident - first
                english = text if text is not None else fill(en.placeholder, number, position)
                name = dialogue_name(speaker, english)
                entries[ident] = Entry(ident, name, number, True, speaker, position)
                if text is not None:
                    english_dialogue[name] = text
            all_forms += [(ident, plain, k, line, number, first) for ident, plain, k, line in forms]
        if size == 0:
            raise TextError(f"{en.path}: category {number} is empty")
        categories.append((first, first + size - 1))
        first += size
    if first != TEXT_COUNT:
        raise TextError(f"{en.path}: {first} text ids, expected {TEXT_COUNT}")
    if len(categories) != CATEGORY_COUNT:
        raise TextError(f"{en.path}: {len(categories)} categories, expected {CATEGORY_COUNT}")
    for ident, plain, k, line, number, cat_first in all_forms:
        line_entry = entries.get(plain)
        if line_entry is None or not line_entry.dialogue or line_entry.form_of is not None:
            raise TextError(f"{en.path}:{line}: {plain} is not a dialogue line, so it has no counted forms")
        if plain >= ident:
            raise TextError(f"{en.path}:{line}: the counted forms of {plain} come after it, not at {ident}")
        entries[ident] = Entry(ident, f"{line_entry.name}_{k}", number, True, line_entry.speaker,
                               ident - cat_first, form_of=plain)
    ordered = [entries[i] for i in range(TEXT_COUNT)]
    names = {}
    for e in ordered:
        if e.name in names:
            raise TextError(f"{en.path}: name '{e.name}' used by ids {names[e.name]} and {e.id}")
        names[e.name] = e.id
    return ordered, categories, english_dialogue


def fill(template, category, position):
    return template.replace("{cat}", str(category)).replace("{pos}", str(position + 1))


def placeholders(text):
    """The printf conversions of a text, in order, outside markup groups."""
    plain = GROUP.sub("", text)
    out = []
    i = 0
    while True:
        i = plain.find("%", i)
        if i < 0:
            return out
        m = PLACEHOLDER.match(plain, i)
        if not m:
            raise TextError(f"stray '%' in {plain!r}")
        out.append(m.group(0))
        i = m.end()


NUMBERED = re.compile(r"%([1-9]\d*)\$")


def arguments(text, english):
    """Checks that a translation fills the English text's values in their order and gives the
    text to store.

    The game passes a text's values in the English order. A translation names
    which value each of its conversions shows by its English position ("%1$d",
    "%2$d"), and must do so where the English has two values of the same kind,
    since only the numbers tell them apart. Numbers in English order are
    dropped from the stored text; numbers out of order mark a reordering, and
    the stored text keeps them (the C library's printf takes them)."""
    wanted = [p for p in placeholders(english) if p != "%%"]
    found = [p for p in placeholders(text) if p != "%%"]
    if placeholders(text).count("%%") != placeholders(english).count("%%"):
        raise TextError(f"placeholders {placeholders(text)} differ from English {placeholders(english)}")
    numbers = [NUMBERED.match(p) for p in found]
    if not any(numbers):
        if found != wanted:
            raise TextError(f"placeholders {found} differ from English {wanted}")
        kinds = [p[-1] for p in wanted]
        if any(kinds.count(k) > 1 for k in kinds):
            raise TextError(f"the English has {len(wanted)} values {wanted}: give each one its English "
                            f"position, as in %1$d and %2$d, so that their order can be checked")
        return text
    if not all(numbers):
        raise TextError(f"number every placeholder or none ({found})")
    order = [int(m.group(1)) for m in numbers]
    plain = ["%" + p[m.end():] for p, m in zip(found, numbers)]
    if sorted(order) != list(range(1, len(wanted) + 1)):
        raise TextError(f"placeholder numbers {order} must name each of the English values 1 to "
                        f"{len(wanted)} once")
    for n, p in zip(order, plain):
        if p != wanted[n - 1]:
            raise TextError(f"placeholder {n} is {p}, but English value {n} is {wanted[n - 1]}")
    if order == sorted(order):
        return NUMBERED.sub("%", text)
    return text


def check_text(text, lang, where):
    """Markup groups and the line-break rule of one text."""
    if "\n" in text and not text.endswith("\n"):
        raise TextError(f"{where}: a text with a line break must also end with one")
    open_highlight = False
    i = 0
    while True:
        i = text.find("#{", i)
        if i < 0:
            break
        if i > 0 and text[i - 1] == "\\":
            i += 1
            continue
        end = text.find("}", i)
        if end < 0:
            raise TextError(f"{where}: markup group not closed")
        group = text[i:end + 1]
        for command in group[2:-1].split(";"):
            m = COMMAND.match(command)
            if not m or int(m.group(2)) > 15:
                raise TextError(f"{where}: bad markup command '{command}' in {group}")
        if lang in LATIN_LANGUAGES and group not in LATIN_GROUPS:
            raise TextError(f"{where}: markup group {group} is not one of the game's groups")
        if group in HIGHLIGHT_GROUPS:
            if open_highlight:
                raise TextError(f"{where}: highlight {group} opened inside another one")
            open_highlight = True
        elif group == RESET_GROUP:
            open_highlight = False
        i = end + 1
    if open_highlight:
        raise TextError(f"{where}: highlight not closed by {RESET_GROUP}")


def translations(sources):
    """Every language's text for every id, checked. sources: lang -> Source (English first)."""
    en = sources["en"]
    entries, categories, english_dialogue = layout(en)
    table = {}
    wheres = {}
    for lang in LANGUAGES:
        src = sources[lang]
        texts = []
        wheres[lang] = []
        known = set()
        for e in entries:
            if e.form_of is not None:
                if lang != "en" and e.name in src.texts:
                    text, line = src.texts[e.name]
                    known.add(e.name)
                else:
                    text, line = texts[e.form_of], None
            elif e.dialogue and e.name not in english_dialogue:
                text = fill(src.placeholder, e.category, e.position)
                line = None
            elif lang == "en" and e.dialogue:
                text, line = english_dialogue[e.name], None
            else:
                if e.name not in src.texts:
                    raise TextError(f"{src.path}: text {e.name} (id {e.id}) is missing")
                text, line = src.texts[e.name]
                known.add(e.name)
            where = f"{src.path}:{line}" if line else src.path
            where += f": text {e.name} ({lang})"
            check_text(text, lang, where)
            texts.append(text)
            wheres[lang].append(where)
        for name, (_, line) in src.texts.items():
            if name not in known:
                raise TextError(f"{src.path}:{line}: '{name}' is not a text id")
        table[lang] = texts
    for e in entries:
        english = table["en"][e.id]
        for lang in LANGUAGES:
            try:
                if lang == "en":
                    if any(NUMBERED.match(p) for p in placeholders(english)):
                        raise TextError("numbered placeholders: the English order is the order of the values")
                else:
                    table[lang][e.id] = arguments(table[lang][e.id], english)
            except TextError as err:
                raise TextError(f"{wheres[lang][e.id]}: {err}")
    return entries, categories, table
