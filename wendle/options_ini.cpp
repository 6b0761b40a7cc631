/*
 * Reads INI text into a flat list of entries and writes a table of pairs back as text. parseIni
 * cuts the text into lines, drops blank and comment lines, and carries the current section name
 * from each header to the entries after it; a value that starts with a quote goes through unquote.
 * The first bad line ends the parse, leaving its number and reason in the document beside the
 * entries already read. writeIni quotes and escapes what isBare rejects, in the form unquote reads
 * back.
 */
#include "options_ini.h"

namespace options {

namespace {

// Only spaces and tabs count as blank, so a carriage return has to be removed by the caller. The
// result is a view into the caller's text.
std::string_view trim(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// An empty value passes and is written as nothing after the equals sign.
bool isBare(std::string_view value) {
    for (char ch : value) {
        // Plain char may be signed, so without the cast the bytes 128..255 could compare as
        // negative and fail the last test.
        const auto c = static_cast<unsigned char>(ch);
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == ' ' || c == '-' || c == '.' || c == '/' || c == '\\' || c == '_' ||
                        c >= 128;
        if (!ok) return false;
    }
    return true;
}

// A quoted value: its contents with \" \\ \n unescaped; false when the
// closing quote is missing or something other than a comment follows it.
bool unquote(std::string_view s, std::string& out) {
    out.clear();
    // Starts behind the opening quote, which the caller has already checked.
    size_t i = 1;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') break;
        // A backslash that ends the text has nothing to escape and is kept as a character; the
        // loop then runs out without a closing quote and the value is refused.
        if (c == '\\' && i + 1 < s.size()) {
            const char next = s[++i];
            out.push_back(next == 'n' ? '\n' : next);
        } else {
            out.push_back(c);
        }
    }
    if (i >= s.size()) return false;
    const std::string_view rest = trim(s.substr(i + 1));
    return rest.empty() || rest.front() == ';' || rest.front() == '#';
}

}  // namespace

IniDocument parseIni(std::string_view text) {
    IniDocument doc;
    // Skips a UTF-8 byte order mark, which would otherwise become part of the first key or hide a
    // leading bracket or comment sign.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::string section;
    bool inSection = false;
    int lineNumber = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        // On a last line without a newline, end is npos and substr takes all that remains.
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = trim(line);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;

        const auto fail = [&](const char* why) {
            doc.errorLine = lineNumber;
            doc.error = why;
        };
        if (line.front() == '[') {
            // A lone "[" fails here too, since its last character is no "]". The length is
            // therefore at least 2 below, and size() - 2 cannot wrap around.
            if (line.back() != ']') {
                fail("unterminated section header");
                return doc;
            }
            section = std::string(trim(line.substr(1, line.size() - 2)));
            inSection = true;
            continue;
        }
        // Splits at the first equals sign, so "a=b=c" gives key "a" and value "b=c".
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            fail("expected key=value");
            return doc;
        }
        const std::string_view key = trim(line.substr(0, equals));
        if (key.empty()) {
            fail("missing key");
            return doc;
        }
        const std::string_view raw = trim(line.substr(equals + 1));
        IniEntry entry{!inSection, section, std::string(key), {}};
        if (!raw.empty() && raw.front() == '"') {
            if (!unquote(raw, entry.value)) {
                fail("unterminated quoted value");
                return doc;
            }
        } else {
            // A bare value runs to the end of the line: a ';' or '#' inside it belongs to the
            // value, and backslashes stay as they are.
            entry.value = std::string(raw);
        }
        doc.entries.push_back(std::move(entry));
    }
    return doc;
}

// Repeated keys are all kept; choosing between them is left to the reader of the table.
IniTable topLevel(const IniDocument& document) {
    IniTable table;
    for (const auto& e : document.entries)
        if (e.topLevel) table.emplace_back(e.key, e.value);
    return table;
}

std::string writeIni(const IniTable& table) {
    std::string out;
    for (const auto& [key, value] : table) {
        out += key;
        out += '=';
        if (isBare(value)) {
            out += value;
        } else {
            out += '"';
            for (char c : value) {
                if (c == '"' || c == '\\') out += '\\';
                // The parser splits lines before it looks at quotes, so a newline in a value must
                // be written as the two characters \n.
                if (c == '\n') {
                    out += "\\n";
                    continue;
                }
                out += c;
            }
            out += '"';
        }
        out += '\n';
    }
    return out;
}

}  // namespace options
