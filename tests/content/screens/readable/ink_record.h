// What a probe's ink ledger (ink_ledger.h) hands the check about each text
// still on the surfaces: plain records, the same on both sides of the
// module boundary.
#pragma once

#include <cstdint>

namespace readable {

// One 4-bit pixel a text inked and still holds: where in video memory (the
// byte and its half), the colour it wrote, the colour the art had there
// before any text, the text's line it belongs to (0 first), and whether it
// is the glyph's shadow rather than its ink.
struct InkPixel {
    uint32_t offset;
    uint8_t high;
    uint8_t colour;
    uint8_t under;
    uint8_t line;
    uint8_t shadow;
    int16_t x, y;  // on its surface
};

// Where a line of a text lies on its surface: from the first glyph's left to
// the last one's right, blanks and spacers included, over the font's height.
struct LineSpan {
    int16_t x0, y0, x1, y1;
};
inline constexpr int kMaxLines = 8;
enum FontId : int8_t { kOtherFont = -1, kDialogueFont = 0, kSmallFont = 1 };

// The way a line's glyphs went down on its surface, each one right of the
// one before it or left of it. The steps inside a number (its digits, and a
// mark between two: "," "." "/" ":" "+" "-") do not count, unless the line
// has no other step:
// a right-to-left writer lays a number down whole, its digits left to
// right, and the check reads those in the number's own order.
enum LineDirection : uint8_t {
    kNotLaid = 0,      // a glyph alone (or none): no step
    kLeftToRight = 1,
    kRightToLeft = 2,
    kBothWays = 3,     // steps both ways (a cursor moved back between glyphs)
};

// A text turned before a left-to-right writer laid it down (a right-to-left
// text that such a writer draws: tte_rtl's copies): its characters stand in
// the order the screen shows them from the left, so it reads from the right.
enum Turned : uint8_t {
    kNotTurned = 0,
    kTurnedNumbersKept = 1,  // every character turned, each number's digits turned back (copyStringMirrored)
    kTurnedWhole = 2,        // every character turned, digits too (copyStringReversed)
};

struct TextRecord {
    // The characters as the writer put them down, a line break where a line
    // broke (cut short with "..." past the buffer).
    char text[512];
    // The font of its glyphs: kDialogueFont, kSmallFont, or kOtherFont (also
    // when its glyphs come from more than one).
    int8_t font;
    uint32_t firstPixel;  // its pixels in the ledger's pixel list
    uint32_t pixels;
    uint32_t lost;          // glyph pixels that fell off its surface
    uint32_t overwritten;   // its pixels another text wrote over
    int32_t overwrittenBy;  // the text that wrote over most of them, or -1
    // The first word the margin broke in two, as "left|right", else empty.
    char brokenWord[48];
    LineSpan lines[kMaxLines];             // the first lines' spans
    LineDirection directions[kMaxLines];   // and the way each went down
    uint8_t lineCount;
    Turned turned;
    // The characters the writer was handed that its font has no glyph for,
    // each once (cut short with "..." past the buffer), and how many times
    // one was met: nothing of them shows.
    char lacking[48];
    uint32_t lackingCount;
};

}  // namespace readable
