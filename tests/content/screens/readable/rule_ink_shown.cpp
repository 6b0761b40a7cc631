// The rule of ink shown: no text is written over by another, cut at its
// surface's edge, short of ink that its layer would show (cut off or
// covered), or broken mid-word by the margin; none is hidden whole where its
// layer alone would show it. A screen may let an element's texts show less
// than their ink (Allowance::inkHidden: rows that scroll out of sight).
#include <string>

#include "tests/content/screens/readable/rules.h"

namespace readable {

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
        if (screen.hidden[t] && !screen.letsText(t, Allowance::inkHidden))
            out.faults.push_back({name + " does not show " + std::to_string(screen.hidden[t]) +
                                      " pixels of its ink (cut off or covered) near " + where(box),
                                  {box}});
        if (r.brokenWord[0])
            out.faults.push_back({name + " breaks the word \"" + std::string(r.brokenWord) + "\" across lines", {box}});
    }

    // A text none of whose ink shows is on this screen all the same when its
    // layer alone (its label's sprites alone) would show it: what lies over
    // it hides it whole. Else it stands off the screen.
    for (int t = 0; t < screen.texts; ++t) {
        if (screen.onScreen(t) || !f.texts[t].pixels || screen.letsText(t, Allowance::inkHidden)) continue;
        const Pixels alone = aloneShows(screen, t);
        if (!alone.empty())
            out.faults.push_back({screen.name(t) + " does not show any of its ink (covered or cut off) near " +
                                      where(boxOf(alone)),
                                  {boxOf(alone)}});
    }
}

}  // namespace readable
