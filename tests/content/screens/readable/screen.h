// Inside the reading check: a frame taken apart (readable.h), what every rule
// (rules.h) reads: each text's lines, their ink and their shadow, as the
// screen shows them; the sprites, what each shows and which are a line's key
// icon; where each text is drawn; and the frame drawn again with any of them
// changed or taken away.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/content/screens/readable/readable.h"

namespace readable {

using Pixels = std::vector<int>;  // screen pixels, y * kW + x, ascending

inline constexpr uint32_t kSpriteTiles = 0x20000;  // sprite tiles in video memory
inline constexpr int kArabic = 6;
// The display control's sprite layer bit.
inline constexpr uint16_t kSpriteLayer = 0x1000;
// Sprites no larger than this may be a line's key icons, their middle at
// most this far above or below the line's.
inline constexpr int kIconSize = 24;
inline constexpr int kIconDrift = 6;
// Icons that may carry a badge are no larger than this.
inline constexpr int kBadgedIconSize = 32;

std::string quote(const char* text);
std::string where(const Box& b);
Box boxOf(const Pixels& p);
Pixels diff(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b);
Pixels unite(const Pixels& a, const Pixels& b);
Pixels intersect(const Pixels& a, const Pixels& b);
bool overlaps(const Box& a, const Box& b);
// The box and the pixels round it.
Box beside(const Box& b);
void setNibble(std::vector<uint8_t>& vram, const InkPixel& p, uint8_t value);
// A text's characters line by line, as the writer put them down.
std::vector<std::u32string> linesOf(const char* text);
std::string utf8(const std::u32string& text);

struct Sprite {
    int index = 0;
    Box box;
    int priority = 0;
    uint32_t tileBegin = 0, tileEnd = 0;  // its tiles' bytes in video memory
    bool carrier = false;                 // its tiles hold a text's ink
    Pixels visible;
    uint32_t tile = 0;  // its first tile
    // The screen's edges its picture runs past: left, top, right, bottom.
    bool past[4] = {};
};

// A line of a text, its ink or its shadow.
struct Line {
    int text = 0;
    int line = 0;
    bool shadow = false;
    std::vector<InkPixel> ink;
    Pixels visible;
    Box box;
};

// Where a text is drawn: on a background of that priority, or in a sprite's
// tiles (that sprite's priority and entry).
struct Layer {
    int priority = 0;
    int entry = -1;
};

// A sprite drawn behind the text's layer: what the text stands on.
bool under(const Sprite& s, const Layer& text);

// The ink of a line cleared, or (other) given another colour.
void clearInk(std::vector<uint8_t>& vram, const Line& l, bool other = false);
// Every pixel of the tiles in [begin, end) that is not clear given another
// colour (turn 1 or 2: two different ones, should a palette repeat a colour).
void recolour(std::vector<uint8_t>& vram, uint32_t begin, uint32_t end, int turn);
// The frame drawn again from other video memory with some sprite entries
// hidden (colours only, as harness::Picture holds them). With `alone`, only
// the layers of those display control bits that the frame shows, nothing
// over them: no windows, no blending.
std::vector<uint32_t> render(const Frame& frame, const std::vector<uint8_t>& vram, const std::vector<int>& hidden = {},
                             uint16_t alone = 0);

// A frame taken apart, and the screen's allowances.
struct Screen {
    const Frame& f;
    const std::vector<Allowance>& allowances;
    const std::vector<Meant>& meant;  // the texts the screen means to show
    std::vector<uint32_t> base;  // the frame drawn again as it stands
    std::vector<Line> parts;     // every text's lines, ink and shadow apart
    std::vector<Sprite> sprites;
    int texts = 0;
    std::vector<int> hidden, shown;  // per text: ink pixels that do not show, pixels that show
    std::vector<Box> textBox;
    std::map<std::pair<int, int>, Box> lineBox;  // (text, line)
    // Where each line's glyphs and blanks lie on the screen (its span on the
    // surface moved as the text's ink is, when the ink shows whole; else the
    // ink's own box).
    std::map<std::pair<int, int>, Box> spanBox;
    std::vector<int> inkMap;  // the line (an index of parts) whose ink shows at each pixel, -1 none
    std::vector<Layer> layers;                // per text
    std::vector<std::pair<int, int>> icons;  // per sprite: the line (text, line) it is the key icon of, or -1s

    bool onScreen(int t) const { return shown[t] > 0; }
    std::string name(int t) const { return quote(f.texts[t].text); }
    // Whether the element (probe_words.h Element) holds the byte of video
    // memory; a sprite by its first tile, a text by its first pixel.
    bool holds(int element, uint32_t offset) const;
    bool spriteOf(const Sprite& s, int element) const;
    bool textOf(int t, int element) const;
    // The allowance of the kind that lets the sprite's fault pass (over the
    // other sprite, for spriteOverSprite), or null; the allowance records
    // the fault (`what`) as excused.
    const Allowance* lets(const Sprite& s, Allowance::Kind kind, const std::string& what,
                          const Sprite* over = nullptr) const;
    // The allowance of the kind that lets the text's fault pass (in the
    // frame's language), or null; it records the fault as excused.
    const Allowance* letsText(int t, Allowance::Kind kind, const std::string& what) const;
    // Per allowance: what it excused.
    mutable Excused excused;
    bool keyIcon(const Sprite& s) const;
    bool cornerLabel(const Sprite& s) const;
    // Whether any of the line's (text, line) ink shows inside the box.
    bool inkWithin(const Box& b, const std::pair<int, int>& line) const;
};

// The frame taken apart; false (with the fault) when the frame drawn again
// is not the frame shown.
bool takeApart(Screen& screen, std::vector<Fault>& faults);

// What a text's layer alone would show of its ink, with nothing over it
// (empty when its surface is off the screen).
Pixels aloneShows(const Screen& s, int t);

}  // namespace readable
