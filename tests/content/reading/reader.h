// Reading the numbers a screen shows back off its picture: the digit glyphs
// of the game's fonts matched against the drawn pixels, left to right, as a
// player reads them.
#pragma once

#include <string>
#include <vector>

#include "tests/harness/picture.h"

namespace reading {

// A glyph of a font: its character, advance and cell pixels (row by row,
// `width` x `height`; 0 clear, 1 ink, 2 shadow).
struct Glyph {
    char ch = 0;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};
// The digits of a font, with the marks a number may hold ("," and ".").
using Font = std::vector<Glyph>;

struct Box {
    int x0, y0, x1, y1;  // x1, y1 past the last pixel
};

// A glyph seen at a place: every ink pixel one colour, every shadow pixel
// another, and no other pixel of its cell the ink's colour.
struct Seen {
    char ch;
    int x, y, width, height;
    const Font* font;
};

// The digits of the fonts drawn in the box (a glyph wholly inside it), the
// ones with more ink first where two would overlap.
std::vector<Seen> seenDigits(const harness::Picture& picture, const std::vector<Font>& fonts, Box box);

// The numbers drawn in the box as they stand, row by row from the top and
// left to right in a row: digits of one font side by side make one number,
// and so does a mark of the font standing between two of its digits
// ("10,000").
std::vector<std::string> readNumbers(const harness::Picture& picture, const std::vector<Font>& fonts, Box box);

}  // namespace reading
