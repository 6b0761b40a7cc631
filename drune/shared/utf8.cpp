/*
 * Sizes a character by its lead byte, then decodes it from the payload bits of that many bytes.
 */
#include "drune/shared/utf8.h"

namespace drune::shared::utf8 {

int charSize(const char* text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned b0 = p[0];
    const int size = (b0 >= 0xF0 && b0 <= 0xF7) ? 4 : (b0 >= 0xE0 && b0 <= 0xEF) ? 3 : (b0 >= 0xC0 && b0 <= 0xDF) ? 2 : 1;
    // Stops at the first zero, so nothing past the terminator is read.
    for (int i = 1; i < size; ++i)
        if (!p[i]) return 1;
    return size;
}

RuneWithSize getUtf8RuneWithSize(const char* text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const int size = charSize(text);
    uint32_t rune = p[0];
    switch (size) {
    case 2: rune = (p[0] & 0x1Fu) << 6 | (p[1] & 0x3Fu); break;
    // E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC.
    case 3: rune = (p[0] & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu); break;
    case 4: rune = (p[0] & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu); break;
    default: break;
    }
    return {rune, size};
}

uint32_t getUtf8Rune(const char* text) { return getUtf8RuneWithSize(text).rune; }

}  // namespace drune::shared::utf8
