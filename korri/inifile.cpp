#include "korri/inifile.h"

#include <optional>

namespace korri::inifile {

bool isBareChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u == ' ' || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' ||
           u == '.' || u == '/' || u == '\\' || u == '_' || u >= 0x80;
}

Section& Document::section(std::string_view name) {
    for (Section& s : sections)
        if (s.name == name) return s;
    sections.push_back(Section{std::string(name), {}});
    return sections.back();
}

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
    explicit Reader(std::string_view text) : text_(text) {}

    Document read() {
        Document doc;
        Section* current = nullptr;
        while (!atEnd()) {
            skipBlanks();
            if (atLineEnd()) {
                if (!endLine()) break;
                continue;
            }
            if (peek() == '[') {
                ++pos_;
                skipBlanks();
                std::optional<std::string> name = token();
                if (!name) break;
                skipBlanks();
                if (peek() != ']') break;
                ++pos_;
                skipBlanks();
                if (!atLineEnd()) break;
                current = &doc.section(*name);
                if (!endLine()) break;
                continue;
            }
            if (!readPairs(current)) break;
            if (!endLine()) break;
        }
        return doc;
    }

private:
    bool atEnd() const { return pos_ >= text_.size(); }
    char peek(size_t ahead = 0) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0'; }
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

    // key [= value] {, key [= value]} up to the line's end.
    bool readPairs(Section* section) {
        for (;;) {
            std::optional<std::string> key = token();
            if (!key) return false;
            skipBlanks();
            std::string value;
            if (peek() == '=' || peek() == ':') {
                ++pos_;
                skipBlanks();
                if (!atLineEnd() && peek() != ',') {
                    std::optional<std::string> v = token();
                    if (!v) return false;
                    value = std::move(*v);
                    skipBlanks();
                }
            }
            if (section) set(*section, *key, value);
            if (atLineEnd()) return true;
            if (peek() != ',') return false;
            ++pos_;
            skipBlanks();
            if (atLineEnd()) return true;
        }
    }

    // A bare word (trailing spaces dropped) or a quoted string.
    std::optional<std::string> token() {
        if (peek() == '"') {
            if (peek(1) == '"' && peek(2) == '"') return tripleQuoted();
            return quoted();
        }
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

    std::optional<std::string> raw() {
        ++pos_;  // opening quote
        const size_t start = pos_;
        while (!atEnd() && peek() != '"') ++pos_;
        if (atEnd()) return std::nullopt;
        std::string out(text_.substr(start, pos_ - start));
        ++pos_;
        return out;
    }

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

    std::string_view text_;
    size_t pos_ = 0;
};

bool allBare(std::string_view s) {
    for (char c : s)
        if (!isBareChar(c)) return false;
    return true;
}

void appendText(std::string& out, std::string_view s) {
    // Bare words lose their outer spaces when read, and an empty one is no word.
    if (!s.empty() && allBare(s) && s.front() != ' ' && s.back() != ' ') {
        out += s;
        return;
    }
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

Document parse(std::string_view text) { return Reader(text).read(); }

std::string write(const Document& doc) {
    std::string out;
    for (const Section& s : doc.sections) {
        out.push_back('[');
        appendText(out, s.name);
        out += "]\n";
        for (const Pair& p : s.pairs) {
            appendText(out, p.key);
            out.push_back('=');
            appendText(out, p.value);
            out.push_back('\n');
        }
    }
    return out;
}

}  // namespace korri::inifile
