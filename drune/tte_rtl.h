// Right-to-left text: the mirror of the kit's writer, and the string
// preparations that right-to-left drawing needs.
#pragma once

#include <cstddef>

// Writes text right to left into the current context: each glyph moves the
// cursor left by its width and is then drawn there; a glyph that would pass
// the left margin starts a new line at the right margin. A number (see
// numberLength) is laid down whole, its digits left to right, so that it
// reads in order; one that would pass the left margin starts a new line.
// Returns the bytes consumed (0 for a null or empty text).
//
// Every string holds its numbers in reading order, the translations as much
// as what the game formats; laying a string out right to left is the one
// place where a number's digits are turned.
int tte_write_rtl(const char* text);

// One glyph right to left (no control characters, groups or UTF-8); returns
// its width.
int tte_putc_rtl(int code);

namespace drune::tte_rtl {

// Bytes of the number that starts at text: a run of ASCII digits in which a
// single separator between two digits belongs to the number, as a reader of
// a right-to-left line reads it: "," "." "/" ":" (thousands and decimal marks,
// a count and its total, a time) and "+" "-"; 0 when text does not start with
// a digit. "0/67" and "1:05:09" read left to right whole; "1. 2" is two
// numbers.
int numberLength(const char* text);

// Bytes of the piece at text that a right-to-left writer lays down at once:
// a whole number, else one UTF-8 character. Code that writes a text piece by
// piece (the dialogue box's reveal, rainbow colours, key tokens) steps by it.
int pieceLength(const char* text);

// Copies source with its characters in reverse order and each number kept
// reading left to right: a right-to-left text made ready for a writer that
// only goes left to right. A null source gives an empty destination.
void copyStringMirrored(char* destination, std::size_t capacity, const char* source);

// Reverses, in place, every run of ASCII digits within the first length bytes
// of text, leaving markup groups alone; it goes on past a terminator. Nothing
// in the game turns digits itself any more (the writer does, see
// tte_write_rtl); this and copyStringNumsReversed complete the interface.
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
