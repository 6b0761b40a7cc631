// The rule of what lies over what: no text's ink touches another text's, no
// two lines of a text touch, no sprite touches a text's ink unless it is
// that line's key icon, no sprite covers another unless it is attached to
// it or the screen allows it.
#include <algorithm>
#include <set>
#include <string>

#include "tests/content/screens/readable/rules.h"

namespace readable {

namespace {

// Pixels of `a` that touch (are on or next to, diagonals too) a pixel of the
// map's element other than `self` and accepted by `counts`.
template <class Counts>
Pixels touching(const Pixels& a, const std::vector<int>& map, int self, Counts counts, int* other) {
    Pixels out;
    for (int i : a) {
        const int x = i % kW, y = i / kW;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= kW || ny >= kH) continue;
                const int o = map[ny * kW + nx];
                if (o < 0 || o == self || !counts(o)) continue;
                *other = o;
                out.push_back(i);
                dx = dy = 2;
            }
    }
    return out;
}

// Texts and lines whose ink touches.
void textsTouch(const Screen& screen, Findings& out) {
    const std::vector<Line>& parts = screen.parts;
    std::set<std::pair<int, int>> told;
    for (int i = 0; i < static_cast<int>(parts.size()); ++i) {
        const Line& a = parts[i];
        if (a.shadow) continue;
        int other = -1;
        const Pixels at = touching(a.visible, screen.inkMap, i, [&](int o) {
            const Line& b = parts[o];
            return o > i && (b.text != a.text || b.line != a.line);
        }, &other);
        if (at.empty()) continue;
        const Line& b = parts[other];
        if (!told.insert({a.text, b.text}).second) continue;
        const std::string message = a.text == b.text ? "two lines of " + screen.name(a.text) + " touch"
                                                     : screen.name(a.text) + " touches " + screen.name(b.text);
        out.faults.push_back({message + " at " + where(boxOf(at)),
                              {screen.lineBox.at({a.text, a.line}), screen.lineBox.at({b.text, b.line})}});
    }
}

// Sprites against texts. A sprite under a line and reaching into its box, or
// up to its edge (the pixels a touch looks at: a panel's next tile where the
// ink starts on a tile's edge), is what it stands on (its panel's well
// decides); one over it may touch only the line it stands in, as that
// line's key icon.
void spritesTouchTexts(const Screen& screen, Findings& out) {
    const std::vector<Line>& parts = screen.parts;
    for (size_t s = 0; s < screen.sprites.size(); ++s) {
        const Sprite& sp = screen.sprites[s];
        if (sp.carrier || sp.visible.empty()) continue;
        const std::pair<int, int> icon = screen.icons[s];
        // (The frame's allowance asked once it touches a line it reaches over.)
        const auto frame = [&](const Line& l) {
            return screen.inkWithin(sp.box, {l.text, l.line}) &&
                   screen.lets(sp, Allowance::frame,
                               "a sprite (entry " + std::to_string(sp.index) + ") touching " + screen.name(l.text));
        };
        std::set<int> met;
        for (int p : sp.visible) {
            const int x = p % kW, y = p / kW;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= kW || ny >= kH || screen.inkMap[ny * kW + nx] < 0) continue;
                    const Line& l = parts[screen.inkMap[ny * kW + nx]];
                    if (icon == std::pair<int, int>{l.text, l.line}) continue;
                    if (under(sp, screen.layers[l.text]) && overlaps(sp.box, beside(screen.lineBox.at({l.text, l.line}))))
                        continue;
                    if (frame(l)) continue;
                    met.insert(screen.inkMap[ny * kW + nx]);
                }
        }
        std::set<int> metTexts;
        for (int i : met) {
            if (!metTexts.insert(parts[i].text).second) continue;
            const std::string what = icon.first >= 0 ? "the icon of " + screen.name(icon.first) : "a sprite";
            out.faults.push_back({what + " (entry " + std::to_string(sp.index) + ") touches " +
                                      screen.name(parts[i].text) + " at " + where(sp.box),
                                  {sp.box, screen.lineBox.at({parts[i].text, parts[i].line})}});
        }
    }
}

// Sprites over sprites. Attached: a key icon on the sign it stands on, or a
// badge on its icon (a sprite smaller than the icon, an icon no larger than
// 32 x 32): wholly on the other's box.
void spritesOverSprites(const Screen& screen, Findings& out) {
    const Frame& f = screen.f;
    const std::vector<Sprite>& sprites = screen.sprites;
    auto attached = [&](const Sprite& a, const Sprite& b) {
        const Box &in = a.box, &on = b.box;
        if (in.x0 < on.x0 || in.y0 < on.y0 || in.x1 > on.x1 || in.y1 > on.y1) return false;
        if (screen.keyIcon(a)) return true;
        const bool icon = on.x1 - on.x0 <= kBadgedIconSize && on.y1 - on.y0 <= kBadgedIconSize;
        return icon && (in.x1 - in.x0) * (in.y1 - in.y0) < (on.x1 - on.x0) * (on.y1 - on.y0);
    };
    std::vector<std::vector<uint32_t>> without(sprites.size());  // the frame without sprite i, once drawn
    for (size_t i = 0; i < sprites.size(); ++i)
        for (size_t j = 0; j < sprites.size(); ++j) {
            const Sprite &a = sprites[i], &b = sprites[j];
            if (i == j || a.carrier || b.carrier || a.visible.empty()) continue;
            const bool above = a.priority < b.priority || (a.priority == b.priority && a.index < b.index);
            if (!above) continue;
            if (a.box.x1 <= b.box.x0 || b.box.x1 <= a.box.x0 || a.box.y1 <= b.box.y0 || b.box.y1 <= a.box.y0) continue;
            if (attached(a, b)) continue;
            if (without[i].empty()) without[i] = render(f, f.vram, {a.index});
            const Pixels coveredPixels =
                intersect(diff(render(f, f.vram, {a.index, b.index}), without[i]), a.visible);
            if (coveredPixels.empty()) continue;
            const std::string what = std::string(screen.keyIcon(a) ? "a key icon" : "a sprite") + " (entry " +
                                     std::to_string(a.index) + ", " + where(a.box) + ") covers another (entry " +
                                     std::to_string(b.index) + ", " + where(b.box) + ")";
            if (screen.lets(a, Allowance::spriteOverSprite, what, &b)) continue;
            out.faults.push_back({what + " at " + where(boxOf(coveredPixels)), {a.box, b.box}});
        }
}

}  // namespace

void overlaps(const Screen& screen, Findings& out) {
    textsTouch(screen, out);
    spritesTouchTexts(screen, out);
    spritesOverSprites(screen, out);
}

}  // namespace readable
