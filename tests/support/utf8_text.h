// Texts in UTF-8 one character at a time, for the tests that spell out or
// read back what a screen shows.
#pragma once

#include <string>

namespace test {

// The character whose bytes begin at `p`, and `p` moved past them (by its
// lead byte: 0xF0 and up four, 0xE0 three, 0xC0 two, else one; a character
// cut short by the terminator ends there).
inline char32_t takeUtf8(const char*& p) {
    const auto lead = static_cast<unsigned char>(*p++);
    const int size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    char32_t c = size == 1 ? lead : (lead & (0x7F >> size));
    for (int k = 1; k < size && *p; ++k) c = c << 6 | (static_cast<unsigned char>(*p++) & 0x3F);
    return c;
}

inline void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace test
