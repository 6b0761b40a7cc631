/*
 * Reads INI text into a Document of top-level pairs and named sections, and writes one back out.
 * parse makes a Reader that walks the text with a single cursor, pos_: read hands each item to the
 * header or pair parser, which leaves the cursor at the line's end for endLine. The first bad item
 * stops the reading, and the Document then carries the reason and line beside what was stored so
 * far. write leaves text bare where token would read it back unchanged.
 */
#include "korri/inifile.h"

#include <algorithm>
#include <optional>

namespace korri::inifile {

// Space counts as bare, so Jump Button is one word; token drops the spaces at its end. Bytes from
// 0x80 up let UTF-8 text through, and the cast keeps them from comparing as negative where char is
// signed.
bool isBareChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u == ' ' || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' ||
           u == '.' || u == '/' || u == '\\' || u == '_' || u >= 0x80;
}

// A repeated header finds the section that exists, so its pairs join the earlier ones.
Section& Document::section(std::string_view name) {
    for (Section& s : sections)
        if (s.name == name) return s;
    sections.push_back(Section{std::string(name), {}});
    return sections.back();
}

// A repeated key keeps its first place and takes the last value.
void set(Section& section, std::string_view key, std::string_view value) {
    for (Pair& p : section.pairs) {
        if (p.key == key) {
            p.value = value;
            return;
        }
    }
    section.pairs.push_back(Pair{std::string(key), std::string(value)});
}

namespace {

class Reader {
public:
    Reader(std::string_view text, Syntax syntax) : text_(text), syntax_(syntax) {}

    Document read() {
        Document doc;
        // Left in, these bytes would count as bare characters and hide a [ at the start of the
        // text.
        if (text_.starts_with("\xEF\xBB\xBF")) pos_ = 3;  // a byte order mark, as some editors write
        Section* current = nullptr;
        while (!atEnd()) {
            skipBlanks();
            itemStart_ = pos_;
            if (atLineEnd()) {
                if (!endLine()) return fail(doc, "unexpected character");
                continue;
            }
            if (peek() == '[') {
                std::optional<std::string> name = sectionName();
                if (!name) return fail(doc, "unterminated section header");
                current = &doc.section(*name);
                if (!endLine()) return fail(doc, "unexpected character after section header");
                continue;
            }
            const char* error = syntax_ == Syntax::freeText ? freePair(doc, current) : wordPairs(doc, current);
            if (error) return fail(doc, error);
            if (!endLine()) return fail(doc, "unexpected character");
        }
        return doc;
    }

private:
    Document& fail(Document& doc, const char* why) {
        // A triple-quoted value can span lines, so the error names the line where the item starts,
        // not where the cursor stopped.
        doc.errorLine = lineAt(itemStart_);
        doc.error = why;
        return doc;
    }

    // 1-based number of the line holding that position.
    int lineAt(size_t at) const {
        int line = 1;
        for (size_t i = 0; i < at && i < text_.size(); ++i) {
            if (text_[i] == '\r' && i + 1 < at && text_[i + 1] == '\n') ++i;
            if (text_[i] == '\r' || text_[i] == '\n') ++line;
        }
        return line;
    }

    static void add(Document& doc, Section* section, std::string key, std::string value) {
        // Before the first header there is no section. topLevel keeps duplicate keys, while set
        // merges those of a section.
        if (section)
            set(*section, key, value);
        else
            doc.topLevel.push_back(Pair{std::move(key), std::move(value)});
    }

    // From the rest of the line, spaces and tabs on both ends dropped.
    std::string_view restOfLine() {
        // A # or ; does not stop the scan: in free text, key=a;b has the value a;b.
        const size_t start = pos_;
        while (!atEnd() && peek() != '\n' && peek() != '\r') ++pos_;
        return trim(text_.substr(start, pos_ - start));
    }

    static std::string_view trim(std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
        return s;
    }

    // The name of a section header, at its "[", up to the line's end.
    std::optional<std::string> sectionName() {
        if (syntax_ == Syntax::freeText) {
            const std::string_view line = restOfLine();
            // The line starts with [, so it is not empty, and a final ] makes it at least two long
            // for the substr below. A comment after the ] makes a free-text header fail.
            if (line.back() != ']') return std::nullopt;
            return std::string(trim(line.substr(1, line.size() - 2)));
        }
        ++pos_;
        skipBlanks();
        std::optional<std::string> name = token();
        if (!name) return std::nullopt;
        skipBlanks();
        if (peek() != ']') return std::nullopt;
        ++pos_;
        skipBlanks();
        if (!atLineEnd()) return std::nullopt;
        return name;
    }

    // key=value, free text; the reason when the line is wrong.
    const char* freePair(Document& doc, Section* section) {
        const size_t lineEnd = std::min(text_.find_first_of("\r\n", pos_), text_.size());
        // The first = splits the line: a=b=c gives the key a and the value b=c.
        const size_t equals = text_.substr(pos_, lineEnd - pos_).find('=');
        if (equals == std::string_view::npos) return "expected key=value";
        const std::string_view key = trim(text_.substr(pos_, equals));
        if (key.empty()) return "missing key";
        pos_ += equals + 1;
        skipBlanks();
        std::string value;
        // Quotes are decoded only when they open the value, and a comment may then follow; in an
        // unquoted value it would be part of the text.
        if (peek() == '"') {
            std::optional<std::string> quoted = token();
            skipBlanks();
            if (!quoted || !atLineEnd()) return "unterminated quoted value";
            value = std::move(*quoted);
        } else {
            value = std::string(restOfLine());
        }
        add(doc, section, std::string(key), std::move(value));
        return nullptr;
    }

    // key [= value] {, key [= value]} up to the line's end; the reason when
    // the line is wrong.
    const char* wordPairs(Document& doc, Section* section) {
        // The line a = 1, b, c: 2 stores a as 1, b as empty and c as 2. Pairs before a bad one on
        // the line are already stored when the error is returned.
        for (;;) {
            std::optional<std::string> key = token();
            if (!key) return "expected key";
            skipBlanks();
            std::string value;
            if (peek() == '=' || peek() == ':') {
                ++pos_;
                skipBlanks();
                if (!atLineEnd() && peek() != ',') {
                    std::optional<std::string> v = token();
                    if (!v) return "bad value";
                    value = std::move(*v);
                    skipBlanks();
                }
            }
            add(doc, section, std::move(*key), std::move(value));
            if (atLineEnd()) return nullptr;
            if (peek() != ',') return "unexpected character";
            ++pos_;
            skipBlanks();
            // A comma may end the line.
            if (atLineEnd()) return nullptr;
        }
    }

    bool atEnd() const { return pos_ >= text_.size(); }
    // Past the end this gives \0, which matches none of the characters tested for, so look-ahead
    // needs no bounds check of its own.
    char peek(size_t ahead = 0) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0'; }
    // A comment start counts as the line's end; endLine then skips the comment itself.
    bool atLineEnd() const {
        if (atEnd()) return true;
        const char c = peek();
        return c == '\n' || c == '\r' || c == '#' || c == ';';
    }
    void skipBlanks() {
        while (!atEnd() && (peek() == ' ' || peek() == '\t')) ++pos_;
    }
    // Skips a comment and one line end; true when the line ended properly.
    bool endLine() {
        if (peek() == '#' || peek() == ';')
            while (!atEnd() && peek() != '\n' && peek() != '\r') ++pos_;
        if (atEnd()) return true;
        if (peek() == '\r') {
            ++pos_;
            if (peek() == '\n') ++pos_;
            return true;
        }
        if (peek() == '\n') {
            ++pos_;
            return true;
        }
        return false;
    }

    // A bare word (trailing spaces dropped) or a quoted string.
    std::optional<std::string> token() {
        if (peek() == '"') {
            // Tested before quoted, which would read the first two quotes as an empty string.
            if (peek(1) == '"' && peek(2) == '"') return tripleQuoted();
            return quoted();
        }
        // An r starts raw text only right before a quote; otherwise it begins a bare word.
        if (peek() == 'r' && peek(1) == '"') {
            ++pos_;
            return raw();
        }
        if (atEnd() || !isBareChar(peek()) || peek() == ' ') return std::nullopt;
        const size_t start = pos_;
        while (!atEnd() && isBareChar(peek())) ++pos_;
        std::string_view word = text_.substr(start, pos_ - start);
        while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
        return std::string(word);
    }

    // Backslashes stand for themselves: r"C:\dir" gives C:\dir. The next quote ends the text, so
    // it cannot hold one.
    std::optional<std::string> raw() {
        ++pos_;  // opening quote
        const size_t start = pos_;
        while (!atEnd() && peek() != '"') ++pos_;
        if (atEnd()) return std::nullopt;
        std::string out(text_.substr(start, pos_ - start));
        ++pos_;
        return out;
    }

    // Takes everything up to the next three quotes as it is, line breaks included.
    std::optional<std::string> tripleQuoted() {
        pos_ += 3;
        const size_t end = text_.find("\"\"\"", pos_);
        if (end == std::string_view::npos) return std::nullopt;
        std::string out(text_.substr(pos_, end - pos_));
        pos_ = end + 3;
        return out;
    }

    static int hexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    std::optional<std::string> quoted() {
        ++pos_;
        std::string out;
        for (;;) {
            if (atEnd()) return std::nullopt;
            const char c = peek();
            ++pos_;
            if (c == '"') return out;
            // Unlike the raw and triple-quoted forms, this one must close on its own line.
            if (c == '\n' || c == '\r') return std::nullopt;
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (atEnd()) return std::nullopt;
            const char e = peek();
            ++pos_;
            switch (e) {
                case 'n': out.push_back('\n'); break;
                case 'r': out.push_back('\r'); break;
                case 't': out.push_back('\t'); break;
                case '0': out.push_back('\0'); break;
                case '\\': out.push_back('\\'); break;
                case '"': out.push_back('"'); break;
                case '\'': out.push_back('\''); break;
                // Exactly two digits are needed: \x41 is 4 * 16 + 1 = 65, an A. At the end of the
                // text peek gives \0, which hexDigit rejects.
                case 'x': {
                    const int hi = hexDigit(peek());
                    const int lo = hexDigit(peek(1));
                    if (hi < 0 || lo < 0) return std::nullopt;
                    out.push_back(static_cast<char>(hi * 16 + lo));
                    pos_ += 2;
                    break;
                }
                default: return std::nullopt;
            }
        }
    }

    // A view into the caller's text, which must stay alive while read runs; names and values are
    // copied out as strings.
    std::string_view text_;
    Syntax syntax_;
    size_t pos_ = 0;
    size_t itemStart_ = 0;  // where the line being read starts, after its blanks
};

bool allBare(std::string_view s) {
    for (char c : s)
        if (!isBareChar(c)) return false;
    return true;
}

// A name or value; an empty value may stand bare, an empty name may not.
void appendText(std::string& out, std::string_view s, bool isValue) {
    // Bare words lose their outer spaces when read.
    if (allBare(s) && (s.empty() ? isValue : s.front() != ' ' && s.back() != ' ')) {
        out += s;
        return;
    }
    // Triple quotes spare the escapes, but the reader closes at the first three quotes in a row.
    // Text ending in a quote would put four there and lose its last one, so it takes the escaped
    // form. Finding a quote first also proves s is not empty before back().
    if (s.find('"') != std::string_view::npos && s.find("\"\"\"") == std::string_view::npos && s.back() != '"') {
        out += "\"\"\"";
        out += s;
        out += "\"\"\"";
        return;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (char c : s) {
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            default:
                // Where char is signed, bytes from 0x80 up would without the cast be negative,
                // fall below 0x20 and be escaped. Byte 0x1b is written as \x1b.
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    out += "\\x";
                    out.push_back(kHex[(static_cast<unsigned char>(c) >> 4) & 0xF]);
                    out.push_back(kHex[static_cast<unsigned char>(c) & 0xF]);
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
}

}  // namespace

Document parse(std::string_view text, Syntax syntax) { return Reader(text, syntax).read(); }

// Top-level pairs go first, as a pair after a header would be read into that section. Quoted names
// are decoded by the word syntax only; free text keeps the quotes as part of the name.
std::string write(const Document& doc) {
    std::string out;
    for (const Pair& p : doc.topLevel) {
        appendText(out, p.key, false);
        out.push_back('=');
        appendText(out, p.value, true);
        out.push_back('\n');
    }
    for (const Section& s : doc.sections) {
        out.push_back('[');
        appendText(out, s.name, false);
        out += "]\n";
        for (const Pair& p : s.pairs) {
            appendText(out, p.key, false);
            out.push_back('=');
            appendText(out, p.value, true);
            out.push_back('\n');
        }
    }
    return out;
}

}  // namespace korri::inifile
