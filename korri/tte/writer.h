// The text engine's left-to-right writer, command groups and measurement.
#pragma once

#include <cstdint>

struct TTC;

struct POINT16 {
    int16_t x;
    int16_t y;
};

// Tab stops are this many pixels apart.
inline constexpr int kTteTabWidth = 24;

// Writes a UTF-8 text at the cursor of the current context and returns the
// bytes consumed. "\n" and "\r" ("\r\n" counts once) break the line, "\t" moves
// to the next tab stop, "#{...}" is a command group, "\#" a literal "#"; a
// glyph that would pass the right margin goes to the next line first.
int tte_write(const char* text);

// How a writer moves: its line break, the direction of a tab stop (+1 to the
// next stop on the right, -1 to the next on the left) and its glyph step.
// A writer with putNumber hands it every run that starts with an ASCII digit;
// it lays the number down as one piece and returns the position after it.
struct TextDirection {
    void (*newLine)(TTC* tc);
    int tabStep;
    void (*putGlyph)(TTC* tc, unsigned code);
    const char* (*putNumber)(TTC* tc, const char* text) = nullptr;
};

// Walks a text as both writers do (line breaks, tabs, markup groups, the "\#"
// escape, UTF-8 characters) and returns the number of bytes consumed; a
// watching observer (korri/tte/observer.h) is told where the text begins and
// ends.
int tte_walk(const char* text, const TextDirection& direction);

// Writes one character code (no control characters or groups) and returns
// its width.
int tte_putc(int code);

// Interprets the command group that starts at text ("#{"), commands separated
// by ";": ci/cs/cp/cx:N set ink, shadow, paper, special colour; X/Y:N set and
// x/y:N move the cursor; P puts it at the top-left margin, Ps saves and Pr
// restores it. Returns the position after the closing brace, or the
// terminator when the group is not closed.
const char* tte_cmd_default(const char* text);

// Returns the position after the group at text without interpreting it.
const char* tte_skip_group(const char* text);

// Decodes the UTF-8 character at text; *next receives the position after it.
// A character cut short by the terminator counts as its lead byte alone.
unsigned utf8_decode_char(const char* text, const char** next);

// Size of a text as the writer would lay it out from the left margin: the
// widest line and the height of all lines; groups are skipped.
POINT16 tte_get_text_size(const char* text);

// Erase with the context's eraser: the whole surface, or a rectangle.
void tte_erase_screen();
void tte_erase_rect(int left, int top, int right, int bottom);
