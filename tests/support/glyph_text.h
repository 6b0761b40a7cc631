// A text as the translation table stores it: every character above ASCII
// replaced by the fonts' glyph code for it, so a test can spell out in plain
// UTF-8 what the player reads.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tests/support/utf8_text.h"
#include "textglyphs.h"

namespace test {

// The fonts' glyph code of a character: an ASCII one's own, 0 for one no
// text uses.
inline uint16_t glyphCode(char32_t ch) {
    if (ch < 0x80) return static_cast<uint16_t>(ch);
    for (const TextGlyph& g : kTextGlyphs)
        if (g.ch == ch) return g.code;
    return 0;
}

inline std::string glyphText(std::string_view utf8) {
    std::string out;
    for (const char* p = utf8.data(); p < utf8.data() + utf8.size();) {
        const char32_t ch = takeUtf8(p);
        if (ch < 0x80) {
            out += static_cast<char>(ch);
            continue;
        }
        const uint16_t code = glyphCode(ch);
        if (!code) throw std::invalid_argument("no text uses this character");
        appendUtf8(out, code);
    }
    return out;
}

}  // namespace test
