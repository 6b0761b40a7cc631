// The rule of ink shown: no text is written over by another, cut at its
// surface's edge, short of ink that its layer would show (cut off or
// covered), or broken mid-word by the margin; none is hidden whole where its
// layer alone would show it. A screen may let an element's texts show less
// than their ink (Allowance::inkHidden: rows that scroll out of sight).
#include <algorithm>
#include <string>

#include "tests/content/screens/readable/rules.h"

namespace readable {

namespace {

// Characters whose glyphs hold no ink by design: the spaces.
bool isBlank(char32_t c) {
    return c == U' ' || c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200B) || c == 0x202F || c == 0xFEFF;
}

}  // namespace

void inkShown(const Screen& screen, Findings& out) {
    const Frame& f = screen.f;
    // Each text on its own: written over, cut, broken mid-word.
    for (int t = 0; t < screen.texts; ++t) {
        if (!screen.onScreen(t)) continue;
        const TextRecord& r = f.texts[t];
        const Box& box = screen.textBox[t];
        const std::string name = screen.name(t);
        if (r.overwritten) {
            const std::string by = r.overwrittenBy >= 0 ? screen.name(r.overwrittenBy) : "another text";
            out.faults.push_back({name + " is written over by " + by + " (" + std::to_string(r.overwritten) +
                                      " pixels) near " + where(box),
                                  {box}});
        }
        if (r.lost)
            out.faults.push_back({name + " is cut at the edge of its surface (" + std::to_string(r.lost) +
                                      " pixels of its glyphs fall off) near " + where(box),
                                  {box}});
        if (screen.hidden[t] && !screen.letsText(t, Allowance::inkHidden, name + " short of its ink"))
            out.faults.push_back({name + " does not show " + std::to_string(screen.hidden[t]) +
                                      " pixels of its ink (cut off or covered) near " + where(box),
                                  {box}});
        // Every character handed to the writer has its glyph in the font:
        // one it has none for draws nothing, one whose glyph holds no ink
        // (other than a blank) shows as a gap.
        std::string blank;
        std::u32string seen;
        for (const std::u32string& line : linesOf(r.text))
            for (const char32_t c : line) {
                const auto g = f.glyphs.find({r.font, c});
                if (g == f.glyphs.end() || isBlank(c) || seen.find(c) != std::u32string::npos) continue;
                seen += c;
                if (std::count(g->second.pixels.begin(), g->second.pixels.end(), 1) == 0) blank += utf8(std::u32string(1, c));
            }
        if (r.lackingCount || !blank.empty())
            out.faults.push_back({name + " is drawn without the characters its font has no glyph for: \"" +
                                      std::string(r.lacking) + blank + "\" near " + where(box),
                                  {box}});
        if (r.brokenWord[0])
            out.faults.push_back({name + " breaks the word \"" + std::string(r.brokenWord) + "\" across lines", {box}});
    }

    // A text none of whose ink shows is on this screen all the same when its
    // layer alone (its label's sprites alone) would show it: what lies over
    // it hides it whole. Else it stands off the screen.
    for (int t = 0; t < screen.texts; ++t) {
        if (screen.onScreen(t) || !f.texts[t].pixels) continue;
        const Pixels alone = aloneShows(screen, t);
        if (!alone.empty() && !screen.letsText(t, Allowance::inkHidden, screen.name(t) + " short of its ink"))
            out.faults.push_back({screen.name(t) + " does not show any of its ink (covered or cut off) near " +
                                      where(boxOf(alone)),
                                  {boxOf(alone)}});
    }
}

}  // namespace readable
