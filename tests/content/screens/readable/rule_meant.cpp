// The rule of texts as meant: a text the screen means to show (Meant) is
// drawn by its element, all of it. Its characters, blanks and line breaks
// aside and in any order (the order is the reading rule's), are those of
// the element's texts that show: a glyph the font lacks draws nothing, a
// text cut short or another one in its place shows other characters, and
// an element drawn nowhere (not drawn, covered whole, its text never
// written) shows none.
#include <algorithm>
#include <string>

#include "tests/content/screens/readable/rules.h"

namespace readable {

namespace {

// The text's characters without blanks and line breaks, sorted.
std::u32string characters(const std::vector<std::u32string>& lines) {
    std::u32string out;
    for (const std::u32string& line : lines)
        for (const char32_t c : line)
            if (c != U' ' && c != 0x3000 && c != 0xA0) out += c;
    std::sort(out.begin(), out.end());
    return out;
}

std::string joined(const std::vector<std::u32string>& lines) {
    std::u32string out;
    for (const std::u32string& line : lines) out += (out.empty() ? U"" : U" ") + line;
    return utf8(out);
}

}  // namespace

void meantShown(const Screen& screen, Findings& out) {
    for (const Meant& m : screen.meant) {
        std::vector<std::u32string> drawn;
        Box box;
        for (int t = 0; t < screen.texts; ++t) {
            if (!screen.textOf(t, m.element) || !screen.onScreen(t)) continue;
            for (const std::u32string& line : linesOf(screen.f.texts[t].text)) drawn.push_back(line);
            box.add(screen.textBox[t]);
        }
        const std::vector<std::u32string> meant = linesOf(m.text.c_str());
        if (drawn.empty()) {
            out.faults.push_back({m.what + " is not drawn: \"" + joined(meant) + "\" shows nowhere", {}});
            continue;
        }
        if (characters(drawn) != characters(meant))
            out.faults.push_back({m.what + " shows \"" + joined(drawn) + "\", not what it means: \"" + joined(meant) +
                                      "\" near " + where(box),
                                  {box}});
    }
}

}  // namespace readable
