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

namespace readable {

namespace {

// Two glyphs that look alike: the same ink, whatever their advances (the
// columns past a glyph's advance are clear; a narrower one loses a column
// of its shadow).
bool sameShape(const reading::Glyph& a, const reading::Glyph& b) {
    if (a.height != b.height) return false;
    const auto at = [](const reading::Glyph& g, int x, int y) {
        return x < g.width && g.pixels[static_cast<size_t>(y * g.width + x)] == 1;
    };
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < std::max(a.width, b.width); ++x)
            if (at(a, x, y) != at(b, x, y)) return false;
    return true;
}

bool arabicLetter(char32_t c) {
    return (c >= 0x621 && c <= 0x64A) || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE80 && c <= 0xFEFC);
}
// Letters of the scripts written left to right: Latin, Greek, Cyrillic, kana
// and ideographs (not the key prompts at U+0120 to U+0124).
bool leftToRightLetter(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    if (c >= 0x120 && c <= 0x124) return false;
    if ((c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x370 && c <= 0x4FF)) return true;
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A) || (c >= 0xFF66 && c <= 0xFF9F);
}

// How an Arabic contextual form joins its neighbours on the screen: to the
// letter before it in reading order (on its right: the final and medial
// forms), to the one after it (on its left: the initial and medial forms).
// Unknown for the characters outside the forms of U+FE80 to U+FEFC.
struct Joins {
    bool known = false, right = false, left = false;
};
Joins joinsOf(char32_t c) {
    // From U+FE80 each letter's forms in the order isolated, final, initial,
    // medial; a letter that joins only the letter before it has the first
    // two (hamza alone has one).
    static constexpr uint8_t kForms[] = {1, 2, 2, 2, 2, 4, 2, 4, 2, 4, 4, 4, 4, 4, 2, 2, 2, 2, 4, 4,
                                         4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 2, 2, 4, 2, 2, 2, 2};
    if (c == 0x640) return {true, true, true};  // the joining stroke
    char32_t first = 0xFE80;
    for (const uint8_t forms : kForms) {
        if (c < first + forms) {
            const unsigned form = static_cast<unsigned>(c - first);
            return {true, form == 1 || form == 3, form == 2 || form == 3};
        }
        first += forms;
    }
    return {};
}

// The characters as a reader of a right-to-left line meets them going from
// the right: its numbers stand left to right, so their digits come last
// first (the writer's numbers: digits with a "," or "." between two).
std::u32string readFromTheRight(const std::u32string& line) {
    std::u32string out = line;
    auto digit = [](char32_t c) { return c >= '0' && c <= '9'; };
    for (size_t i = 0; i < out.size();) {
        if (!digit(out[i])) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < out.size() && (digit(out[end]) || ((out[end] == ',' || out[end] == '.') &&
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
// alike (their advances apart), so a line is read by its shapes, each named
// by the first character that has it.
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
        if (same == s.font.end()) s.font.push_back(g->second);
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
// shows them from the left: two forms may look alike).
void checkJoins(const Screen& screen, int t, const Box& box, const Shapes& shapes, LineDirection laid,
                const std::vector<reading::Seen>& seen, Findings& out) {
    const Frame& f = screen.f;
    const TextRecord& r = f.texts[t];
    std::u32string onScreenOrder = shapes.letters;
    if (laid == kRightToLeft) {
        onScreenOrder = withoutBlanks(readFromTheRight(shapes.lettersAndBlanks));
        std::reverse(onScreenOrder.begin(), onScreenOrder.end());
    }
    // (A glyph's advance is its character's: a shape two characters share
    // may be read with the other's.)
    const auto advance = [&](size_t i) { return f.glyphs.at({r.font, onScreenOrder[i]}).width; };
    Box unjoined;
    for (size_t i = 0; i < seen.size(); ++i) {
        const Joins j = joinsOf(onScreenOrder[i]);
        if (!j.known) continue;
        const bool leftMeets = i > 0 && seen[i - 1].x + advance(i - 1) == seen[i].x;
        const bool rightMeets = i + 1 < seen.size() && seen[i].x + advance(i) == seen[i + 1].x;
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
            skip(k, "the screen shows " + std::to_string(read.size()) + " of its " + std::to_string(shapes.wanted.size()) +
                        " glyphs as the font draws them (\"" + utf8(read) + "\")");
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
            if (const Allowance* a = screen.letsText(t, Allowance::inkHidden))
                for (int k = 0; k < std::max<int>(1, r.lineCount); ++k)
                    out.unread.push_back({t, {screen.name(t), k, "part of its ink does not show", a->reason}});
            continue;
        }
        readText(screen, t, out);
    }
}

}  // namespace readable
