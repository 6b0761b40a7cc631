// Walking UTF-8 texts one character at a time.
#pragma once

#include <cstdint>

namespace drune::shared::utf8 {

// Bytes of the character at text by its lead byte: 0xF0-0xF7 four, 0xE0-0xEF
// three, 0xC0-0xDF two, anything else one. A character cut short by the
// terminator counts as one byte, so a walk never passes the end of its text.
int charSize(const char* text);

// The code of the character at text (a lone lead or continuation byte decodes
// as itself).
uint32_t getUtf8Rune(const char* text);

struct RuneWithSize {
    uint32_t rune;
    int size;
};
RuneWithSize getUtf8RuneWithSize(const char* text);

}  // namespace drune::shared::utf8
