// The rule of reading order: each line read back off the picture with its
// font's glyphs, wherever its ink shows whole: every glyph of it found,
// standing in its reading order, and its Arabic letters joined where their
// forms are shaped to. The ledger says which way the line went down (and
// whether the game turned it for a left-to-right writer first); a line with
// an Arabic letter reads from the right, one with letters of the scripts
// written left to right from the left, outside Arabic (in an Arabic line the
// builder stores their words turned for the right-to-left writer, so either
// way may read right); a number's digits read from the left in both; any
// other line the way the ledger says it went down. A line the check cannot
// read back is told in `unread` with why.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "tests/content/screens/readable/rules.h"
#include "tests/content/screens/readable/scripts.h"

namespace readable {

namespace {

uint8_t pixel(const reading::Glyph& g, int x, int y) {
    return x >= 0 && x < g.width ? g.pixels[static_cast<size_t>(y * g.width + x)] : 0;
}

// The first column of a glyph's cell that holds ink (its width when none).
int inkLeft(const reading::Glyph& g) {
    for (int x = 0; x < g.width; ++x)
        for (int y = 0; y < g.height; ++y)
            if (pixel(g, x, y) == 1) return x;
    return g.width;
}

// Two glyphs that look alike: the same ink, wherever it starts in their
// cells and whatever their advances (an Arabic form with a mark the font
// has no room for, and the form without it).
bool sameShape(const reading::Glyph& a, const reading::Glyph& b) {
    if (a.height != b.height) return false;
    const int da = inkLeft(a), db = inkLeft(b);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < std::max(a.width - da, b.width - db); ++x)
            if ((pixel(a, da + x, y) == 1) != (pixel(b, db + x, y) == 1)) return false;
    return true;
}

// The glyph a shape that two characters draw is read with: the columns of
// its ink only, its shadow where both cast it (the columns either side may
// hold a neighbour's ink, as their advances differ).
reading::Glyph shared(const reading::Glyph& a, const reading::Glyph& b) {
    const int da = inkLeft(a), db = inkLeft(b);
    int width = 0;
    for (int x = 0; x < a.width - da; ++x)
        for (int y = 0; y < a.height; ++y)
            if (pixel(a, da + x, y) == 1) width = x + 1;
    reading::Glyph g;
    g.ch = a.ch;
    g.width = width;
    g.height = a.height;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t p = pixel(a, da + x, y);
            g.pixels.push_back(p == 2 && pixel(b, db + x, y) != 2 ? 0 : p);
        }
    return g;
}

// The characters as a reader of a right-to-left line meets them going from
// the right: its numbers stand left to right, so their digits come last
// first (the writer's numbers: digits with one of "," "." "/" ":" "+" "-"
// between two).
std::u32string readFromTheRight(const std::u32string& line) {
    std::u32string out = line;
    auto digit = [](char32_t c) { return c >= '0' && c <= '9'; };
    auto joins = [](char32_t c) { return c == ',' || c == '.' || c == '/' || c == ':' || c == '+' || c == '-'; };
    for (size_t i = 0; i < out.size();) {
        if (!digit(out[i])) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < out.size() && (digit(out[end]) || (joins(out[end]) &&
                                                         end + 1 < out.size() && digit(out[end + 1]))))
            end += digit(out[end]) ? 1 : 2;
        std::reverse(out.begin() + static_cast<long>(i), out.begin() + static_cast<long>(end));
        i = end;
    }
    return out;
}

// A glyph without ink in a line's characters.
constexpr char32_t kBlank = U' ';

std::u32string withoutBlanks(std::u32string line) {
    std::erase(line, kBlank);
    return line;
}

// A line's glyphs that hold ink, each shape once: two characters may look
// alike (sameShape), so a line is read by its shapes, each named by the
// first character that has it.
struct Shapes {
    reading::Font font;
    std::u32string letters, wanted;  // the line's characters with ink, and their shapes
    // The same with a blank where the line has glyphs without ink (a number
    // ends there).
    std::u32string lettersAndBlanks, shapesAndBlanks;
    bool arabic = false, leftToRight = false;
};

Shapes shapesOf(const Frame& f, int font, const std::u32string& line) {
    Shapes s;
    for (const char32_t c : line) {
        const auto g = f.glyphs.find({font, c});
        if (g == f.glyphs.end() || g->second.width <= 0 ||
            std::count(g->second.pixels.begin(), g->second.pixels.end(), 1) == 0) {
            s.lettersAndBlanks += kBlank;
            s.shapesAndBlanks += kBlank;
            continue;
        }
        const auto same = std::find_if(s.font.begin(), s.font.end(),
                                       [&](const reading::Glyph& o) { return sameShape(o, g->second); });
        const char32_t shape = same == s.font.end() ? c : same->ch;
        if (same == s.font.end())
            s.font.push_back(g->second);
        else if (c != shape && std::find(s.letters.begin(), s.letters.end(), c) == s.letters.end())
            *same = shared(*same, g->second);
        s.letters += c;
        s.wanted += shape;
        s.lettersAndBlanks += c;
        s.shapesAndBlanks += shape;
        s.arabic |= arabicLetter(c);
        s.leftToRight |= leftToRightLetter(c);
    }
    return s;
}

std::u32string textOf(const std::vector<reading::Seen>& found) {
    std::u32string out;
    for (const reading::Seen& g : found) out += g.ch;
    return out;
}

// The line (part `ink`) read with the glyphs of its font: each glyph where
// every ink pixel of it is the line's ink that shows, and the picture holds
// it (its ink one colour, its shadow another, no other pixel of its cell the
// ink's colour); else, where the colours do not hold (a line fading by rows,
// a plate's edge in a cell's clear rows), where the line's ink that shows in
// its cell is the glyph's ink (a cell may run past the screen's edge, its
// ink inside: a line flush with the edge). Its glyphs stand on one row.
// Whole when every glyph of the line is found.
std::vector<reading::Seen> readBack(const Screen& screen, int ink, const Box& box, const Shapes& shapes, bool* whole) {
    const auto lineInk = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < kW && y < kH && screen.inkMap[y * kW + x] == ink;
    };
    const auto inkOfLine = [&](const reading::Glyph& g, int x, int y) {
        for (int gy = 0; gy < g.height; ++gy)
            for (int gx = 0; gx < g.width; ++gx)
                if (g.pixels[static_cast<size_t>(gy * g.width + gx)] == 1 && !lineInk(x + gx, y + gy)) return false;
        return true;
    };
    const auto cellOfLine = [&](const reading::Glyph& g, int x, int y) {
        for (int gy = 0; gy < g.height; ++gy)
            for (int gx = 0; gx < g.width; ++gx)
                if ((g.pixels[static_cast<size_t>(gy * g.width + gx)] == 1) != lineInk(x + gx, y + gy)) return false;
        return true;
    };
    const reading::Box around = {std::max(0, box.x0 - 16), std::max(0, box.y0 - 16), std::min(kW, box.x1 + 16),
                                 std::min(kH, box.y1 + 16)};
    std::u32string sortedWanted = shapes.wanted;
    std::sort(sortedWanted.begin(), sortedWanted.end());
    const auto onOneRow = [&](std::vector<reading::Seen> found) {
        std::map<int, int> rows;
        for (const reading::Seen& g : found) ++rows[g.y];
        if (!rows.empty()) {
            const int row =
                std::max_element(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
            std::erase_if(found, [&](const reading::Seen& g) { return g.y != row; });
        }
        return found;
    };
    const auto isWhole = [&](const std::vector<reading::Seen>& found) {
        std::u32string sorted = textOf(found);
        std::sort(sorted.begin(), sorted.end());
        return sorted == sortedWanted;
    };
    std::vector<reading::Seen> seen = onOneRow(reading::seenGlyphs(screen.f.picture, {shapes.font}, around, inkOfLine));
    if (!isWhole(seen)) {
        const reading::Box pastTheEdges = {box.x0 - 16, box.y0 - 16, box.x1 + 16, box.y1 + 16};
        std::vector<reading::Seen> byInk = onOneRow(reading::placedGlyphs({shapes.font}, pastTheEdges, cellOfLine));
        if (isWhole(byInk)) seen = std::move(byInk);
    }
    *whole = isWhole(seen);
    return seen;
}

// The line's glyphs, read back whole, in their reading order: the way the
// line went down, or the other way for a copy turned first, against the
// way it must read. Its shapes in reading order (a turned copy's turned
// back), against the screen's from the side it must be read from.
void checkOrder(const Screen& screen, int t, const Box& box, const Shapes& shapes, LineDirection laid,
                const std::u32string& read, Findings& out) {
    const TextRecord& r = screen.f.texts[t];
    const bool turned = r.turned != kNotTurned;
    const bool standsFromTheRight = (laid == kRightToLeft) != turned;
    const bool fromTheRight = shapes.arabic                                          ? true
                              : shapes.leftToRight && screen.f.language != kArabic ? false
                                                                                    : standsFromTheRight;
    std::u32string inReadingOrder = shapes.shapesAndBlanks;
    if (turned) {
        std::reverse(inReadingOrder.begin(), inReadingOrder.end());
        if (r.turned == kTurnedNumbersKept) inReadingOrder = readFromTheRight(inReadingOrder);
    }
    const std::u32string expected = withoutBlanks(fromTheRight ? readFromTheRight(inReadingOrder) : inReadingOrder);
    const std::u32string asShown = fromTheRight ? std::u32string(read.rbegin(), read.rend()) : read;
    if (asShown == expected) return;
    const char* way = laid == kRightToLeft ? "right to left" : "left to right";
    out.faults.push_back({screen.name(t) + " is not drawn in its reading order: the screen reads \"" + utf8(asShown) +
                              "\"" + (fromTheRight ? " from the right" : "") + " (laid down " + way +
                              (turned ? ", turned first" : "") + ") at " + where(box),
                          {box}});
}

// Each letter shaped to join its neighbour on one side meets, on that side,
// a letter shaped to join it (the line's own forms, in the order the screen
// shows them from the left: two forms may look alike). The joining stroke
// joins the letters either side of it, and may end a word (a prefix before
// a number, a name in colours, a stammer): its own sides need no letter.
void checkJoins(const Screen& screen, int t, const Box& box, const Shapes& shapes, LineDirection laid,
                const std::vector<reading::Seen>& seen, Findings& out) {
    const Frame& f = screen.f;
    const TextRecord& r = f.texts[t];
    std::u32string onScreenOrder = shapes.letters;
    if (laid == kRightToLeft) {
        onScreenOrder = withoutBlanks(readFromTheRight(shapes.lettersAndBlanks));
        std::reverse(onScreenOrder.begin(), onScreenOrder.end());
    }
    // (A glyph's cell and advance are its character's: a shape two
    // characters share is read with the columns of its ink.)
    const auto own = [&](size_t i) -> const reading::Glyph& { return f.glyphs.at({r.font, onScreenOrder[i]}); };
    const auto cellX = [&](size_t i) {
        const auto read = std::find_if(shapes.font.begin(), shapes.font.end(),
                                       [&](const reading::Glyph& g) { return g.ch == seen[i].ch; });
        return seen[i].x + inkLeft(*read) - inkLeft(own(i));
    };
    const auto meet = [&](size_t left) { return cellX(left) + own(left).width == cellX(left + 1); };
    Box unjoined;
    for (size_t i = 0; i < seen.size(); ++i) {
        const Joins j = joinsOf(onScreenOrder[i]);
        if (!j.known || onScreenOrder[i] == kJoiningStroke) continue;
        const bool leftMeets = i > 0 && meet(i - 1);
        const bool rightMeets = i + 1 < seen.size() && meet(i);
        const Joins left = leftMeets ? joinsOf(onScreenOrder[i - 1]) : Joins{true, false, false};
        const Joins right = rightMeets ? joinsOf(onScreenOrder[i + 1]) : Joins{true, false, false};
        if ((j.left && left.known && !left.right) || (j.right && right.known && !right.left))
            unjoined.add(Box{seen[i].x, seen[i].y, seen[i].x + seen[i].width, seen[i].y + seen[i].height});
    }
    if (!unjoined.empty())
        out.faults.push_back({screen.name(t) + " is not joined: letters shaped to join a neighbour do not meet one at " +
                                  where(unjoined),
                              {box}});
}

// The text's lines read back in turn.
void readText(const Screen& screen, int t, Findings& out) {
    const Frame& f = screen.f;
    const TextRecord& r = f.texts[t];
    const std::vector<std::u32string> lines = linesOf(r.text);
    int inkLines = 0;
    for (const Line& l : screen.parts)
        if (l.text == t && !l.shadow) inkLines = std::max(inkLines, l.line + 1);
    const bool cut = std::strlen(r.text) + 4 >= sizeof r.text;
    const auto skip = [&](int k, const std::string& why) { out.unread.push_back({t, {screen.name(t), k, why}}); };
    for (int k = 0; k < std::max(inkLines, static_cast<int>(lines.size())); ++k) {
        if (r.font == kOtherFont) {
            skip(k, "its glyphs are not all of the dialogue font or all of the small one");
            continue;
        }
        if (k >= static_cast<int>(lines.size()) || (cut && k + 1 == static_cast<int>(lines.size()))) {
            skip(k, "the ledger keeps only the text's first " + std::to_string(sizeof r.text - 4) + " bytes");
            continue;
        }
        const Shapes shapes = shapesOf(f, r.font, lines[k]);
        if (shapes.wanted.empty()) continue;  // blanks: nothing to read
        int ink = -1;
        for (int i = 0; i < static_cast<int>(screen.parts.size()); ++i)
            if (screen.parts[i].text == t && screen.parts[i].line == k && !screen.parts[i].shadow) ink = i;
        if (ink < 0 || screen.parts[ink].visible.empty()) {
            skip(k, "none of its ink shows");
            continue;
        }
        const Box& box = screen.lineBox.at({t, k});
        bool whole = false;
        const std::vector<reading::Seen> seen = readBack(screen, ink, box, shapes, &whole);
        const std::u32string read = textOf(seen);
        if (!whole) {
            skip(k, "the screen shows " + std::to_string(read.size()) + " glyphs as the font draws them (\"" + utf8(read) +
                        "\"), not its " + std::to_string(shapes.wanted.size()) + " (\"" + utf8(shapes.wanted) + "\")");
            continue;
        }
        const LineDirection laid = k < r.lineCount ? r.directions[k] : kNotLaid;
        if (shapes.wanted.size() > 1 && (laid == kNotLaid || laid == kBothWays)) {
            skip(k, k >= r.lineCount ? "the ledger keeps the way of only the first " + std::to_string(kMaxLines) + " lines"
                    : laid == kBothWays ? "its glyphs went down both ways"
                                        : "its glyphs went down in one place");
            continue;
        }
        checkOrder(screen, t, box, shapes, laid, read, out);
        if (shapes.arabic) checkJoins(screen, t, box, shapes, laid, seen, out);
    }
}

}  // namespace

void orderAndJoins(const Screen& screen, Findings& out) {
    for (int t = 0; t < screen.texts; ++t) {
        const TextRecord& r = screen.f.texts[t];
        if (!screen.onScreen(t) || r.overwritten) continue;  // told as a fault
        if (screen.hidden[t]) {
            // Told as a fault, unless the screen lets its ink go unshown: then
            // it is not read, in the allowance's name.
            if (const Allowance* a = screen.letsText(t, Allowance::inkHidden, screen.name(t) + " short of its ink"))
                for (int k = 0; k < std::max<int>(1, r.lineCount); ++k)
                    out.unread.push_back({t, {screen.name(t), k, "part of its ink does not show", a->reason}});
            continue;
        }
        readText(screen, t, out);
    }
}

}  // namespace readable
