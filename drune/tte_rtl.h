// Right-to-left text: the mirror of the kit's writer, and the string
// preparations that right-to-left drawing needs.
#pragma once

#include <cstddef>

// Writes text right to left into the current context: each glyph moves the
// cursor left by its width and is then drawn there; a glyph that would pass
// the left margin starts a new line at the right margin. Returns the bytes
// consumed (0 for a null or empty text).
int tte_write_rtl(const char* text);

// One glyph right to left (no control characters, groups or UTF-8); returns
// its width.
int tte_putc_rtl(int code);

namespace drune::tte_rtl {

// Reverses, in place, every run of ASCII digits within the first length bytes
// of text, leaving markup groups alone; it goes on past a terminator.
void reverseNums(char* text, int length);

// The copies below write at most capacity bytes including the terminator;
// a source that does not fit is cut at a whole character.

// Copies source with every run of ASCII digits reversed.
void copyStringNumsReversed(char* destination, std::size_t capacity, const char* source);
// Copies source with its characters in reverse order, each multi-byte
// character kept intact. A null source gives an empty destination.
void copyStringReversed(char* destination, std::size_t capacity, const char* source);
// Plain copy.
void copyString(char* destination, std::size_t capacity, const char* source);

}  // namespace drune::tte_rtl
