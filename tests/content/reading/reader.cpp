/*
 * Finds font glyphs in a picture by trying the cell positions in a box and comparing pixels, then
 * strings neighbouring digits into numbers. placedGlyphs does the search and settles overlaps;
 * seenGlyphs hands it a test made of the caller's filter and the colour match; readNumbers gets
 * its digits from seenGlyphs and joins them by position. Nothing is kept between calls, but a Seen
 * points into the caller's fonts, so those must outlive the results.
 */
#include "tests/content/reading/reader.h"

#include <algorithm>
#include <optional>

namespace reading {

namespace {

bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }

int inkCount(const Glyph& g) { return static_cast<int>(std::count(g.pixels.begin(), g.pixels.end(), 1)); }

// The ink colour of the glyph drawn with its cell's top-left at (x, y).
std::optional<uint32_t> match(const harness::Picture& p, const Glyph& g, int x, int y) {
    std::optional<uint32_t> ink, shadow;
    for (int gy = 0; gy < g.height; ++gy)
        for (int gx = 0; gx < g.width; ++gx) {
            const uint8_t v = g.pixels[static_cast<size_t>(gy * g.width + gx)];
            if (!v) continue;
            const uint32_t c = p.at(x + gx, y + gy);
            // The first pixel of each kind sets the colour that the later ones must repeat.
            std::optional<uint32_t>& want = v == 1 ? ink : shadow;
            if (!want) want = c;
            if (*want != c) return std::nullopt;
        }
    if (!ink || (shadow && *shadow == *ink)) return std::nullopt;
    // On a plain area all ink pixels agree, so the clear pixels must also differ from the ink.
    for (int gy = 0; gy < g.height; ++gy)
        for (int gx = 0; gx < g.width; ++gx)
            if (!g.pixels[static_cast<size_t>(gy * g.width + gx)] && p.at(x + gx, y + gy) == *ink) return std::nullopt;
    return ink;
}

bool overlaps(const Seen& a, const Seen& b) {
    // Edges are half-open: a cell at x 10, 6 wide, does not overlap one at x 16.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

std::vector<Seen> seenGlyphs(const harness::Picture& picture, const std::vector<Font>& fonts, Box box,
                             const std::function<bool(const Glyph&, int x, int y)>& wanted) {
    const Box within = {std::max(0, box.x0), std::max(0, box.y0), std::min(box.x1, picture.width),
                        std::min(box.y1, picture.height)};
    return placedGlyphs(fonts, within,
                        [&](const Glyph& g, int x, int y) { return wanted(g, x, y) && match(picture, g, x, y); });
}

std::vector<Seen> placedGlyphs(const std::vector<Font>& fonts, Box box,
                               const std::function<bool(const Glyph&, int x, int y)>& fits) {
    struct Candidate {
        Seen seen;
        int ink;
    };
    std::vector<Candidate> found;
    for (const Font& font : fonts)
        for (const Glyph& g : font) {
            if (g.width <= 0 || inkCount(g) == 0) continue;
            for (int y = box.y0; y + g.height <= box.y1; ++y)
                for (int x = box.x0; x + g.width <= box.x1; ++x)
                    if (fits(g, x, y)) found.push_back({{g.ch, x, y, g.width, g.height, &font}, inkCount(g)});
        }
    // Stable, so glyphs with equal ink keep the order of fonts, glyphs and positions they were
    // found in.
    std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) { return a.ink > b.ink; });
    std::vector<Seen> out;
    for (const Candidate& c : found)
        if (std::none_of(out.begin(), out.end(), [&](const Seen& s) { return overlaps(s, c.seen); }))
            out.push_back(c.seen);
    std::sort(out.begin(), out.end(), [](const Seen& a, const Seen& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return out;
}

std::vector<std::string> readNumbers(const harness::Picture& picture, const std::vector<Font>& fonts, Box box) {
    const std::vector<Seen> digits =
        seenGlyphs(picture, fonts, box, [](const Glyph& g, int, int) { return isDigit(g.ch); });
    // The mark of their font that stands exactly between two digits of a row,
    // if one does.
    auto markBetween = [&](const Seen& left, const Seen& right) -> char32_t {
        for (const Glyph& g : *left.font) {
            // With a digit at x 10, 6 wide, and the next at x 19, only a mark 3 wide is tried, at
            // x 16.
            if (isDigit(g.ch) || left.x + left.width + g.width != right.x) continue;
            if (match(picture, g, left.x + left.width, left.y)) return g.ch;
        }
        return 0;
    };
    std::vector<std::string> numbers;
    for (size_t i = 0; i < digits.size(); ++i) {
        const Seen& d = digits[i];
        const Seen* before = i ? &digits[i - 1] : nullptr;
        const bool sameRow = before && before->y == d.y && before->font == d.font;
        // The first digit has no `before` and opens a number below, so `numbers` is not empty
        // here.
        if (sameRow && before->x + before->width == d.x) {
            numbers.back() += static_cast<char>(d.ch);
        } else if (const char32_t mark = sameRow ? markBetween(*before, d) : 0) {
            numbers.back() += static_cast<char>(mark);
            numbers.back() += static_cast<char>(d.ch);
        } else {
            numbers.emplace_back(1, static_cast<char>(d.ch));
        }
    }
    return numbers;
}

}  // namespace reading
