// The rule of panels: the art drawn without the texts and their key icons;
// each text's ink and its key icons stay in its well (the run of the art's
// colour under its ink, reached from its ink without crossing a border).
// Ink outside it sits on the border or outside the panel. A screen may stand
// an element's texts on no panel (Allowance::textOffPanel).
#include <map>
#include <string>

#include "tests/content/screens/readable/rules.h"

namespace readable {

namespace {

// The well of a text: the art's colour under most of its ink, and every
// pixel of that colour (near enough) that its ink reaches without crossing
// another.
bool near(uint32_t a, uint32_t b) {
    for (int s = 0; s < 24; s += 8) {
        const int d = static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF);
        if (d > 24 || d < -24) return false;
    }
    return true;
}

std::vector<uint8_t> wellOf(const Pixels& ink, const std::vector<uint32_t>& art, uint32_t* colour) {
    std::map<uint32_t, int> votes;
    for (int i : ink) ++votes[art[i]];
    uint32_t seed = 0;
    int best = -1;
    for (const auto& [c, n] : votes)
        if (n > best) {
            best = n;
            seed = c;
        }
    *colour = seed;
    std::vector<uint8_t> well(kW * kH, 0);
    std::vector<int> todo;
    for (int i : ink)
        if (near(art[i], seed) && !well[i]) {
            well[i] = 1;
            todo.push_back(i);
        }
    while (!todo.empty()) {
        const int i = todo.back();
        todo.pop_back();
        const int x = i % kW, y = i / kW;
        const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[1] < 0 || n[0] >= kW || n[1] >= kH) continue;
            const int k = n[1] * kW + n[0];
            if (well[k] || !near(art[k], seed)) continue;
            well[k] = 1;
            todo.push_back(k);
        }
    }
    return well;
}

// A plate laid into a text's surface after the text (where the text left it
// clear) lies under the text too, though the surface held nothing there when
// the text was written: where a line found its surface clear, what shows
// through it once it is taken away is filled from the nearest pixels either
// side on its row that no such line holds, when those two agree.
void fillUnderLines(std::vector<uint32_t>& art, const std::vector<Line>& lines) {
    std::vector<uint8_t> hole(kW * kH, 0);
    for (const Line& l : lines) {
        bool clear = !l.ink.empty();
        for (const InkPixel& p : l.ink) clear &= p.under == 0;
        if (clear)
            for (int i : l.visible) hole[i] = 1;
    }
    constexpr int kReach = 16;
    const std::vector<uint32_t> before = art;
    // The nearest pixel from i in steps of `step` (along a row or a column)
    // that no such line holds, or -1.
    const auto nearest = [&hole, kReach](int i, int step, int room) {
        for (int d = 1; d <= std::min(kReach, room); ++d)
            if (!hole[i + d * step]) return i + d * step;
        return -1;
    };
    for (int i = 0; i < kW * kH; ++i) {
        if (!hole[i]) continue;
        const int x = i % kW, y = i / kW;
        // Along the row, else along the column (a line's run of ink and
        // shadow may be longer than the reach).
        for (const auto& [a, b] : {std::pair{nearest(i, -1, x), nearest(i, 1, kW - 1 - x)},
                                  std::pair{nearest(i, -kW, y), nearest(i, kW, kH - 1 - y)}})
            if (a >= 0 && b >= 0 && near(before[a], before[b])) {
                art[i] = before[a];
                break;
            }
    }
}

}  // namespace

void panels(const Screen& screen, Findings& out) {
    const Frame& f = screen.f;
    const std::vector<Sprite>& sprites = screen.sprites;
    std::vector<uint8_t> artVram = f.vram;
    std::vector<int> artHidden;
    for (const InkPixel& p : f.pixels) setNibble(artVram, p, p.under);
    for (size_t s = 0; s < sprites.size(); ++s)
        if (screen.icons[s].first >= 0) artHidden.push_back(sprites[s].index);
    std::vector<uint32_t> art = render(f, artVram, artHidden);
    fillUnderLines(art, screen.parts);
    for (int t = 0; t < screen.texts; ++t) {
        if (!screen.onScreen(t)) continue;
        Pixels ink;
        for (const Line& l : screen.parts)
            if (l.text == t && !l.shadow) ink = unite(ink, l.visible);
        if (ink.empty()) continue;
        uint32_t colour = 0;
        const std::vector<uint8_t> well = wellOf(ink, art, &colour);
        std::vector<Fault> found;
        Pixels off;
        for (int p : ink)
            if (!well[p]) off.push_back(p);
        if (!off.empty())
            found.push_back({screen.name(t) + " leaves its panel: " + std::to_string(off.size()) +
                                 " pixels of its ink on the border or beyond at " + where(boxOf(off)),
                             {boxOf(off)}});
        for (size_t s = 0; s < sprites.size(); ++s) {
            if (screen.icons[s].first != t) continue;
            // What the icon covers is the well, unless the art there is not.
            Pixels onBorder;
            for (int p : sprites[s].visible)
                if (!well[p]) onBorder.push_back(p);
            if (!onBorder.empty())
                found.push_back({"the icon of " + screen.name(t) + " (entry " + std::to_string(sprites[s].index) +
                                     ") sits on its panel's border at " + where(boxOf(onBorder)),
                                 {sprites[s].box}});
        }
        // (A text that stands on no panel has no well for its icons either.)
        if (found.empty() || screen.letsText(t, Allowance::textOffPanel, screen.name(t) + " off its panel")) continue;
        out.faults.insert(out.faults.end(), found.begin(), found.end());
    }
}

}  // namespace readable
