// The rule of edges: key icons, the signs they stand on (the icon's top-left
// corner on the sign) and the handheld menu's corner label whole on the
// screen: none runs past an edge and shows on the edge's own line; and the
// corner label read as one picture, nothing over it.
#include <algorithm>
#include <iterator>
#include <string>

#include "tests/content/screens/readable/rules.h"

namespace readable {

namespace {

void offTheEdge(const Screen& screen, Findings& out) {
    const std::vector<Sprite>& sprites = screen.sprites;
    auto bearsKeyIcon = [&](const Sprite& s) {
        for (const Sprite& icon : sprites)
            if (&icon != &s && screen.keyIcon(icon) && icon.box.x0 >= s.box.x0 && icon.box.x0 < s.box.x1 &&
                icon.box.y0 >= s.box.y0 && icon.box.y0 < s.box.y1)
                return true;
        return false;
    };
    constexpr const char* kEdges[4] = {"left", "top", "right", "bottom"};
    for (const Sprite& s : sprites) {
        if (s.carrier || !(screen.keyIcon(s) || bearsKeyIcon(s) || screen.cornerLabel(s))) continue;
        for (int e = 0; e < 4; ++e) {
            if (!s.past[e]) continue;
            Pixels onEdge;
            for (int p : s.visible) {
                const int x = p % kW, y = p / kW;
                if ((e == 0 && x == 0) || (e == 1 && y == 0) || (e == 2 && x == kW - 1) || (e == 3 && y == kH - 1))
                    onEdge.push_back(p);
            }
            if (onEdge.empty()) continue;
            const char* what = screen.keyIcon(s) ? "a key icon" : screen.cornerLabel(s) ? "the corner label"
                                                                                          : "the sign of a key icon";
            out.faults.push_back({std::string(what) + " (entry " + std::to_string(s.index) + ") runs off the screen's " +
                                      kEdges[e] + " edge at " + where(boxOf(onEdge)),
                                  {s.box}});
        }
    }
}

// The corner label read as one picture: every pixel its sprites alone would
// show shows in the frame (nothing lies over it).
void cornerLabelShown(const Screen& screen, Findings& out) {
    const Frame& f = screen.f;
    std::vector<int> labelEntries, others;
    for (const Sprite& s : screen.sprites) (screen.cornerLabel(s) ? labelEntries : others).push_back(s.index);
    if (labelEntries.empty()) return;
    const std::vector<uint32_t> baseAlone = render(f, f.vram, others, kSpriteLayer);
    Pixels shows, alone;
    for (const int turn : {1, 2}) {
        std::vector<uint8_t> vram = f.vram;
        for (const Sprite& s : screen.sprites)
            if (screen.cornerLabel(s)) recolour(vram, s.tileBegin, s.tileEnd, turn);
        shows = unite(shows, diff(render(f, vram), screen.base));
        alone = unite(alone, diff(render(f, vram, others, kSpriteLayer), baseAlone));
    }
    Pixels covered;
    std::set_difference(alone.begin(), alone.end(), shows.begin(), shows.end(), std::back_inserter(covered));
    if (!covered.empty())
        out.faults.push_back({"the corner label is covered: " + std::to_string(covered.size()) + " of its " +
                                  std::to_string(alone.size()) + " pixels do not show at " + where(boxOf(covered)),
                              {boxOf(alone), boxOf(covered)}});
}

}  // namespace

void edges(const Screen& screen, Findings& out) {
    offTheEdge(screen, out);
    cornerLabelShown(screen, out);
}

}  // namespace readable
