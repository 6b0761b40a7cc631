// Reading what a screen shows back off its picture: the glyphs of the game's
// fonts matched against the drawn pixels, as a player reads them: the
// numbers (digits side by side), or the glyphs of a text's line.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/harness/picture.h"

namespace reading {

// A glyph of a font: its character, advance and cell pixels (row by row,
// `width` x `height`; 0 clear, 1 ink, 2 shadow).
struct Glyph {
    char32_t ch = 0;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};
// Glyphs of a font: its digits, with the marks a number may hold ("," and
// "."), or the characters of a text.
using Font = std::vector<Glyph>;

struct Box {
    int x0, y0, x1, y1;  // x1, y1 past the last pixel
};

// A glyph seen at a place: every ink pixel one colour, every shadow pixel
// another, and no other pixel of its cell the ink's colour.
struct Seen {
    char32_t ch;
    int x, y, width, height;
    const Font* font;
};

// The glyphs of the fonts drawn in the box (a glyph wholly inside it) that
// `wanted` takes (the glyph, the cell's top-left corner), the ones with more
// ink first where two would overlap; row by row from the top, left to right.
std::vector<Seen> seenGlyphs(const harness::Picture& picture, const std::vector<Font>& fonts, Box box,
                             const std::function<bool(const Glyph&, int x, int y)>& wanted);

// The same with the caller saying where a glyph stands (`fits`), whatever
// the colours there: a glyph is tried at every place whose cell lies wholly
// in the box.
std::vector<Seen> placedGlyphs(const std::vector<Font>& fonts, Box box,
                               const std::function<bool(const Glyph&, int x, int y)>& fits);

// The numbers drawn in the box as they stand, row by row from the top and
// left to right in a row: digits of one font side by side make one number,
// and so does a mark of the font standing between two of its digits
// ("10,000").
std::vector<std::string> readNumbers(const harness::Picture& picture, const std::vector<Font>& fonts, Box box);

}  // namespace reading
