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
};

struct Section {
    std::string name;
    std::vector<Pair> pairs;  // in order of first occurrence
};

struct Document {
    std::vector<Section> sections;  // in order of first occurrence

    // The section of that name, added at the end when absent.
    Section& section(std::string_view name);
};

// Sets the key's value, keeping the place of its first occurrence.
void set(Section& section, std::string_view key, std::string_view value);

// Reads the text. A section named twice is merged and a key given twice in a
// section keeps its last value. Pairs before the first section header are
// dropped. At a syntax error reading stops silently; what was read until
// then is kept.
Document parse(std::string_view text);

// One line per section header and per pair, each ended by a line feed.
// Names and values are written bare when every character is in the bare-word
// set (and they neither are empty nor start or end with a space, which
// reading would drop), otherwise quoted.
std::string write(const Document& doc);

// The bare-word set: space, letters, digits, - . / \ _ and the bytes >= 0x80.
bool isBareChar(char c);

}  // namespace korri::inifile
