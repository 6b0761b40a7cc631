// A text as the translation table stores it: every character above ASCII
// replaced by the fonts' glyph code for it, so a test can spell out in plain
// UTF-8 what the player reads.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "textglyphs.h"

namespace test {

inline std::string glyphText(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        const int size = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 1;
        char32_t ch = size == 1 ? b0 : (b0 & (0x7F >> size));
        for (int k = 1; k < size; ++k) ch = (ch << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += static_cast<std::size_t>(size);
        if (ch < 0x80) {
            out += static_cast<char>(ch);
            continue;
        }
        uint16_t code = 0;
        for (const TextGlyph& g : kTextGlyphs)
            if (g.ch == ch) code = g.code;
        if (!code) throw std::invalid_argument("no text uses this character");
        if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        }
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

}  // namespace test
