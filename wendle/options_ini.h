// A small INI reader and writer: "[section]" headers, "key=value" lines,
// values optionally in double quotes, comment lines starting with ';' or '#'.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace options {

using IniTable = std::vector<std::pair<std::string, std::string>>;

struct IniEntry {
    bool topLevel;        // before any section header
    std::string section;  // the header's name otherwise
    std::string key;
    std::string value;
};

struct IniDocument {
    std::vector<IniEntry> entries;  // in file order, up to the first error
    int errorLine = 0;              // 1-based line of a syntax error, 0 when none
    std::string error;              // what was wrong on that line
};

// Parses until the first syntax error; the entries before it stand.
IniDocument parseIni(std::string_view text);

// The key/value pairs written before any section header, in file order.
IniTable topLevel(const IniDocument& document);

// One "key=value\n" line per pair, no section header. A value made only of
// letters, digits, space, '-', '.', '/', '\', '_' or bytes 128..255 is
// written bare, any other in double quotes.
std::string writeIni(const IniTable& table);

}  // namespace options
