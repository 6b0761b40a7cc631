// The configuration-file form the game's settings files use: sections in
// brackets and key=value lines, read leniently and written plainly.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korri::inifile {

struct Pair {
    std::string key;
    std::string value;

    friend bool operator==(const Pair&, const Pair&) = default;
};

using Pairs = std::vector<Pair>;

struct Section {
    std::string name;
    std::vector<Pair> pairs;  // in order of first occurrence
};

struct Document {
    Pairs topLevel;                 // before the first section header, in file order, repeats kept
    std::vector<Section> sections;  // in order of first occurrence
    int errorLine = 0;              // 1-based line of the syntax error that ended reading, 0 when none
    std::string error;              // what was wrong on that line

    // The section of that name, added at the end when absent.
    Section& section(std::string_view name);
};

// Sets the key's value, keeping the place of its first occurrence.
void set(Section& section, std::string_view key, std::string_view value);

// How keys and values are read.
enum class Syntax {
    // Keys and values are bare words (trailing spaces dropped) or quoted,
    // raw (r"...") or triple-quoted strings; "=" or ":" separates them, a key
    // may stand alone and commas separate several pairs on one line; a
    // comment may follow anything.
    words,
    // Free text: a key is everything before the line's first "=", a value is
    // a quoted or triple-quoted string (then only a comment may follow) or
    // else the rest of the line, comment characters included. A section
    // header is the whole line from "[" to "]"; a line without "=" is an
    // error.
    freeText,
};

// Reads the text. A leading UTF-8 byte order mark is skipped; CR, LF and CR
// LF end lines; blank lines and lines starting with "#" or ";" are skipped;
// spaces and tabs around keys and values are dropped. A section named twice
// is merged and a key given twice in a section keeps its last value; pairs
// before the first section header go to topLevel as they stand. At a syntax
// error reading stops and records its line and reason; what was read until
// then is kept.
Document parse(std::string_view text, Syntax syntax = Syntax::words);

// The top-level pairs, then one line per section header and per pair, each
// ended by a line feed. Names and values are written bare when every
// character is in the bare-word set (and they neither start nor end with a
// space, which reading would drop, nor are an empty name), otherwise quoted.
std::string write(const Document& doc);

// The bare-word set: space, letters, digits, - . / \ _ and the bytes >= 0x80.
bool isBareChar(char c);

}  // namespace korri::inifile
