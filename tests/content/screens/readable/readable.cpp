#include "tests/content/screens/readable/readable.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "renderer/scanline_renderer.h"
#include "tests/content/screens/readable/probe_words.h"
#include "tests/support/utf8_text.h"
#include "velmo/video/video.h"

namespace readable {

namespace {

using Pixels = std::vector<int>;  // screen pixels, y * kW + x, ascending

constexpr uint32_t kSpriteTiles = 0x20000;  // sprite tiles in video memory
constexpr int kArabic = 6;

std::string quote(const char* text) {
    std::string s;
    for (const char* p = text; *p && s.size() < 60; ++p) s += *p == '\n' ? ' ' : *p;
    if (std::strlen(text) > s.size()) s += "...";
    return "\"" + s + "\"";
}

std::string where(const Box& b) {
    char s[48];
    std::snprintf(s, sizeof s, "(%d,%d)-(%d,%d)", b.x0, b.y0, b.x1 - 1, b.y1 - 1);
    return s;
}

Box boxOf(const Pixels& p) {
    Box b;
    for (int i : p) b.add(i % kW, i / kW);
    return b;
}

Pixels diff(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    Pixels d;
    for (int i = 0; i < kW * kH; ++i)
        if (a[i] != b[i]) d.push_back(i);
    return d;
}

Pixels unite(const Pixels& a, const Pixels& b) {
    Pixels u;
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(u));
    return u;
}

Pixels intersect(const Pixels& a, const Pixels& b) {
    Pixels u;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(u));
    return u;
}

void setNibble(std::vector<uint8_t>& vram, const InkPixel& p, uint8_t value) {
    uint8_t& b = vram[p.offset];
    b = p.high ? static_cast<uint8_t>((b & 0x0F) | value << 4) : static_cast<uint8_t>((b & 0xF0) | value);
}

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

constexpr uint8_t kSpriteSize[3][4][2] = {
    {{8, 8}, {16, 16}, {32, 32}, {64, 64}},
    {{16, 8}, {32, 8}, {32, 16}, {64, 32}},
    {{8, 16}, {8, 32}, {16, 32}, {32, 64}},
};

uint32_t word(const std::vector<uint8_t>& oam, int entry, int w) {
    uint32_t v;
    std::memcpy(&v, oam.data() + 16 * entry + 4 * w, 4);
    return v;
}

void hide(std::vector<uint8_t>& oam, int entry) {
    uint32_t a = word(oam, entry, 0);
    a = (a & ~0x100u) | 0x200u;
    std::memcpy(oam.data() + 16 * entry, &a, 4);
}

// The entries shown in any of the frame's sprite tables (as the first table
// that shows each has it).
std::vector<Sprite> spritesOf(const Frame& f) {
    std::vector<Sprite> out;
    std::vector<bool> seen(256, false);
    const bool oneD = f.renderer->displayControl & 0x40;
    for (const auto& [line, oam] : f.oam)
    for (int i = 0; i < 256; ++i) {
        if (seen[i]) continue;
        const uint32_t a = word(oam, i, 0), b = word(oam, i, 1), c = word(oam, i, 2);
        if ((a & 0x300) == 0x200) continue;   // hidden
        if (((a >> 10) & 3) == 2) continue;   // a sprite window's mask, never seen
        const int shape = (a >> 14) & 3;
        if (shape == 3) continue;
        int w = kSpriteSize[shape][(b >> 14) & 3][0], h = kSpriteSize[shape][(b >> 14) & 3][1];
        const int tiles = (w / 8) * (h / 8) * ((a & 0x2000) ? 2 : 1);
        if ((a & 0x300) == 0x300) {
            w *= 2;
            h *= 2;
        }
        int x = static_cast<int16_t>(b >> 16), y = static_cast<int>(a >> 16) & 0xFF;
        if (x >= 512 - w) x -= 512;
        if (y >= 256 - h) y -= 256;
        Sprite s;
        s.index = i;
        s.box = {std::max(0, x), std::max(0, y), std::min(kW, x + w), std::min(kH, y + h)};
        if (s.box.empty()) continue;
        s.past[0] = x < 0, s.past[1] = y < 0, s.past[2] = x + w > kW, s.past[3] = y + h > kH;
        s.priority = (c >> 11) & 3;
        s.tile = c & 0x7FF;
        if (oneD) {
            s.tileBegin = kSpriteTiles + (c & 0x7FF) * 32;
            s.tileEnd = s.tileBegin + tiles * 32;
        }
        seen[i] = true;
        out.push_back(s);
    }
    return out;
}

// A line of a text, its ink or its shadow.
struct Line {
    int text = 0;
    int line = 0;
    bool shadow = false;
    std::vector<InkPixel> ink;
    Pixels visible;
    Box box;
};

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

void clearInk(std::vector<uint8_t>& vram, const Line& l, bool other = false) {
    for (const InkPixel& p : l.ink) setNibble(vram, p, other ? (p.colour == 15 ? 14 : p.colour + 1) : 0);
}

// The display control's layer bits (backgrounds 0-3, sprites).
constexpr uint16_t kLayerBits = 0x1F00;
constexpr uint16_t kSpriteLayer = 0x1000;
constexpr int kBlendControl = 0x50 / 2;  // in a line's registers

// Every pixel of the tiles in [begin, end) that is not clear given another
// colour (turn 1 or 2: two different ones, should a palette repeat a colour).
void recolour(std::vector<uint8_t>& vram, uint32_t begin, uint32_t end, int turn) {
    auto other = [turn](unsigned v) { return v ? (v + turn - 1) % 15 + 1 : 0u; };
    for (uint32_t o = begin; o < end && o < vram.size(); ++o) {
        const unsigned lo = vram[o] & 15, hi = vram[o] >> 4;
        vram[o] = static_cast<uint8_t>(other(lo) | other(hi) << 4);
    }
}

// The frame drawn again from other video memory with some sprite entries
// hidden (colours only, as harness::Picture holds them). With `alone`, only
// the layers of those display control bits that the frame shows, nothing
// over them: no windows, no blending.
std::vector<uint32_t> render(const Frame& frame, const std::vector<uint8_t>& vram,
                             const std::vector<int>& hidden = {}, uint16_t alone = 0) {
    auto r = std::make_unique<ruvo::ScanlineRenderer>(*frame.renderer);
    std::vector<uint32_t> out(static_cast<size_t>(kW) * kH);
    std::vector<std::vector<uint8_t>> tables;
    for (const auto& [line, oam] : frame.oam) {
        tables.push_back(oam);
        for (int entry : hidden) hide(tables.back(), entry);
    }
    r->videoMemory = vram.data();
    r->outputPixels = out.data();
    r->outputStride = kW;
    ruvo::markAllLinesDirty(r.get());
    r->spriteSnapshotValid = false;
    size_t table = 0;
    for (int y = 0; y < kH; ++y) {
        while (table + 1 < frame.oam.size() && frame.oam[table + 1].first <= y) ++table;
        r->spriteMemory = tables[table].data();
        r->spriteListDirty = true;
        const uint16_t* registers = frame.renderer->lineHistory[y].registers;
        uint16_t only[std::size(ruvo::LineRecord{}.registers)];
        if (alone) {
            std::copy(std::begin(frame.renderer->lineHistory[y].registers),
                      std::end(frame.renderer->lineHistory[y].registers), only);
            only[0] = static_cast<uint16_t>((only[0] & ~(kLayerBits | 0xE000)) | (only[0] & alone));
            only[kBlendControl] = 0;
            registers = only;
        }
        velmo::video::handOverLine(*r, registers);
        r->ops.drawScanline(r.get(), y);
    }
    r->ops.finishFrame(r.get());
    for (uint32_t& p : out) p &= 0x00FFFFFF;
    return out;
}

// What each line and sprite shows, found by drawing the frame with groups of
// them taken away: element k (lines first, then the sprites that carry no
// text) is taken away in the frames of the bits set in k + 1, and kept in
// the frames of the others; a pixel belongs to the element whose number its
// changes spell. A pixel that changes in both frames of a bit, or in
// neither, is not counted (two things blend there, or taking the element
// away left the same colour). A line that shows less ink than it holds is
// drawn away on its own, cleared and then recoloured, before its missing
// ink counts as unseen.
void attribute(const Frame& f, const std::vector<uint32_t>& base, std::vector<Line>& lines,
               std::vector<Sprite>& sprites) {
    std::vector<int> spriteOf;
    for (int i = 0; i < static_cast<int>(sprites.size()); ++i)
        if (!sprites[i].carrier) spriteOf.push_back(i);
    const int n = static_cast<int>(lines.size() + spriteOf.size());
    int bits = 0;
    while ((1 << bits) <= n) ++bits;
    std::vector<uint32_t> taken(kW * kH, 0), kept(kW * kH, 0);
    for (int b = 0; b < bits; ++b)
        for (const bool away : {true, false}) {
            std::vector<uint8_t> vram = f.vram;
            std::vector<int> hidden;
            for (int k = 0; k < n; ++k) {
                if ((((k + 1) >> b) & 1) != static_cast<int>(away)) continue;
                if (k < static_cast<int>(lines.size()))
                    clearInk(vram, lines[k]);
                else
                    hidden.push_back(sprites[spriteOf[k - lines.size()]].index);
            }
            for (int p : diff(render(f, vram, hidden), base)) (away ? taken : kept)[p] |= 1u << b;
        }
    const uint32_t all = (1u << bits) - 1;
    for (int p = 0; p < kW * kH; ++p) {
        if ((taken[p] | kept[p]) != all || (taken[p] & kept[p]) != 0) continue;
        const int k = static_cast<int>(taken[p]) - 1;
        if (k < 0 || k >= n) continue;
        if (k < static_cast<int>(lines.size()))
            lines[k].visible.push_back(p);
        else
            sprites[spriteOf[k - lines.size()]].visible.push_back(p);
    }
    for (Line& l : lines) {
        if (l.visible.size() >= l.ink.size()) continue;
        Pixels seen;
        for (const bool other : {false, true}) {
            std::vector<uint8_t> vram = f.vram;
            clearInk(vram, l, other);
            seen = unite(seen, diff(render(f, vram), base));
        }
        l.visible = seen;
    }
}

// Where a text is drawn: on a background of that priority, or in a sprite's
// tiles (that sprite's priority and entry).
struct Layer {
    int priority = 0;
    int entry = -1;
};

std::vector<Layer> layersOf(const Frame& f, const std::vector<Sprite>& sprites) {
    std::vector<Layer> out(f.texts.size());
    const uint16_t* regs = f.renderer->lineHistory[kH / 2].registers;
    for (size_t t = 0; t < f.texts.size(); ++t) {
        const TextRecord& r = f.texts[t];
        if (!r.pixels) continue;
        const uint32_t offset = f.pixels[r.firstPixel].offset;
        Layer& layer = out[t];
        if (offset >= kSpriteTiles) {
            for (const Sprite& s : sprites)
                if (offset >= s.tileBegin && offset < s.tileEnd) layer = {s.priority, s.index};
            continue;
        }
        layer.priority = 3;
        for (int bg = 0; bg < 4; ++bg) {
            const uint16_t control = regs[(0x08 + 2 * bg) / 2];
            if ((regs[0] >> (8 + bg) & 1) && ((control >> 2) & 3) == offset / 0x8000)
                layer.priority = std::min(layer.priority, control & 3);
        }
    }
    return out;
}

// Where the text's ink would show with nothing over it: the layers that
// hold its surface alone (or the sprites that carry it, alone), its ink
// cleared and recoloured. Empty when its surface is off the screen (a layer
// turned off, tiles no map cell shows, a label not drawn).
Pixels aloneShows(const Frame& f, const std::vector<Line>& lines, int t, const std::vector<Sprite>& sprites) {
    const TextRecord& r = f.texts[t];
    const uint32_t offset = f.pixels[r.firstPixel].offset;
    uint16_t layers = 0;
    std::vector<int> others;
    if (offset >= kSpriteTiles) {
        layers = kSpriteLayer;
        for (const Sprite& s : sprites) {
            bool carries = false;
            for (uint32_t k = 0; k < r.pixels && !carries; ++k) {
                const uint32_t o = f.pixels[r.firstPixel + k].offset;
                carries = o >= s.tileBegin && o < s.tileEnd;
            }
            if (!carries) others.push_back(s.index);
        }
    } else {
        const uint16_t* regs = f.renderer->lineHistory[kH / 2].registers;
        for (int bg = 0; bg < 4; ++bg)
            if (((regs[(0x08 + 2 * bg) / 2] >> 2) & 3) == offset / 0x8000) layers |= static_cast<uint16_t>(0x100 << bg);
    }
    if (!layers) return {};
    const std::vector<uint32_t> base = render(f, f.vram, others, layers);
    Pixels shows;
    for (const bool other : {false, true}) {
        std::vector<uint8_t> vram = f.vram;
        for (const Line& l : lines)
            if (l.text == t) clearInk(vram, l, other);
        shows = unite(shows, diff(render(f, vram, others, layers), base));
    }
    return shows;
}

// A sprite drawn behind the text's layer: what the text stands on.
bool under(const Sprite& s, const Layer& text) {
    if (text.entry < 0) return s.priority > text.priority;
    return s.priority > text.priority || (s.priority == text.priority && s.index > text.entry);
}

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

bool overlaps(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }
// The box and the pixels round it.
Box beside(const Box& b) { return {b.x0 - 1, b.y0 - 1, b.x1 + 1, b.y1 + 1}; }

// ---- Reading order

// A text's characters line by line, as the writer put them down.
std::vector<std::u32string> linesOf(const char* text) {
    std::vector<std::u32string> out(1);
    for (const char* p = text; *p;) {
        const char32_t c = test::takeUtf8(p);
        if (c == '\n')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

std::string utf8(const std::u32string& text) {
    std::string out;
    for (const char32_t c : text) test::appendUtf8(out, c);
    return out;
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

// Sprites no larger than this may be a line's key icons, their middle at
// most this far above or below the line's.
constexpr int kIconSize = 24;
constexpr int kIconDrift = 6;
// Icons that may carry a badge are no larger than this.
constexpr int kBadgedIconSize = 32;

}  // namespace

void Box::add(int x, int y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x + 1);
    y1 = std::max(y1, y + 1);
}

void Box::add(const Box& b) {
    if (b.empty()) return;
    add(b.x0, b.y0);
    add(b.x1 - 1, b.y1 - 1);
}

bool Probe::bind(const char* modulePath) {
    void* handle = dlopen(modulePath, RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return false;
    auto find = [handle](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
        return fn != nullptr;
    };
    const bool ok = find(story, "readableStory") & find(fill, "readableFill") & find(language, "readableLanguage") &
                    find(app, "readableApp") & find(word, "readableWord") & find(texts, "readableTexts") &
                    find(show, "readableShow");
    find(glyph, "readableGlyph");
    find(front, "readableFront");
    find(plant, "readablePlant");
    find(frontWord, "readableFrontWord");
    find(element, "readableElement");
    dlclose(handle);
    return ok;
}

namespace {
// The sprite tables the last frame's lines met, each with its first line.
std::vector<std::pair<int, std::vector<uint8_t>>> gLineOam;

void recordLine(int line, const hw::SharedHardwareBlock& block) {
    if (line == 0) gLineOam.clear();
    if (!gLineOam.empty() && std::memcmp(gLineOam.back().second.data(), block.oam, sizeof block.oam) == 0) return;
    gLineOam.emplace_back(line, std::vector<uint8_t>(block.oam, block.oam + sizeof block.oam));
}
}  // namespace

void follow() { velmo::video::setLineHook(recordLine); }

Frame capture(harness::Session& session, const Probe& probe) {
    Frame f;
    f.picture = session.picture();
    const hw::SharedHardwareBlock& block = session.block();
    f.vram.assign(block.vram, block.vram + sizeof block.vram);
    f.oam = gLineOam;
    if (f.oam.empty()) f.oam.emplace_back(0, std::vector<uint8_t>(block.oam, block.oam + sizeof block.oam));
    f.renderer = std::make_shared<ruvo::ScanlineRenderer>(velmo::video::renderer());
    std::vector<TextRecord> texts(64);
    std::vector<InkPixel> pixels(1 << 16);
    for (;;) {
        const int32_t n = probe.texts(texts.data(), static_cast<int32_t>(texts.size()), pixels.data(),
                                      static_cast<int32_t>(pixels.size()));
        const size_t used = n > 0 && n <= static_cast<int32_t>(texts.size())
                                ? texts[n - 1].firstPixel + texts[n - 1].pixels
                                : pixels.size() + 1;
        if (n <= static_cast<int32_t>(texts.size()) && used <= pixels.size()) {
            texts.resize(std::max(0, n));
            pixels.resize(n > 0 ? used : 0);
            break;
        }
        texts.resize(std::max<size_t>(texts.size(), static_cast<size_t>(n)) * 2);
        pixels.resize(pixels.size() * 4);
    }
    f.texts = std::move(texts);
    f.pixels = std::move(pixels);
    for (int k = 0; k < kKeyIcons; ++k) f.keyIconTiles.push_back(static_cast<uint32_t>(probe.word(wKeyIconTiles + k)));
    f.cornerLabelTile = probe.word(wCornerLabelTile);
    f.language = probe.word(wLanguage);
    if (probe.element)
        for (int e = 0; e < kElements; ++e) {
            std::vector<uint32_t> ranges(2 * static_cast<size_t>(std::max(0, probe.element(e, nullptr, 0))));
            const int32_t n = probe.element(e, ranges.data(), static_cast<int32_t>(ranges.size() / 2));
            auto& out = f.elements.emplace_back();
            for (int32_t i = 0; i < n && 2 * static_cast<size_t>(i) < ranges.size(); ++i)
                out.emplace_back(ranges[2 * i], ranges[2 * i + 1]);
        }
    if (probe.glyph)
        for (const TextRecord& r : f.texts) {
            if (r.font == kOtherFont) continue;
            for (const std::u32string& line : linesOf(r.text))
                for (const char32_t c : line) {
                    auto [at, added] = f.glyphs.try_emplace({r.font, c});
                    if (!added) continue;
                    uint8_t cell[16 * 16];
                    int32_t height = 0;
                    reading::Glyph& g = at->second;
                    g.ch = c;
                    g.width = probe.glyph(r.font, c, cell, &height);
                    g.height = height;
                    // (A glyph wider than its cell draws its cell: the
                    // columns past it stay clear.)
                    for (int y = 0; y < g.height; ++y)
                        for (int x = 0; x < g.width; ++x) g.pixels.push_back(x < 16 ? cell[y * 16 + x] : 0);
                }
        }
    return f;
}

std::vector<Fault> inspect(const Frame& f, const std::vector<Allowance>& allowances, std::vector<Unread>* unread) {
    std::vector<Fault> faults;
    const std::vector<uint32_t> base = render(f, f.vram);
    if (base != f.picture.pixels) {
        const Pixels d = diff(base, f.picture.pixels);
        faults.push_back({"the frame drawn again differs from the frame shown in " + std::to_string(d.size()) +
                              " pixels: the check cannot take it apart",
                          {boxOf(d)}});
        return faults;
    }
    const int texts = static_cast<int>(f.texts.size());

    // Each text's lines, their ink and their shadow apart, as the screen
    // shows them; and what the sprites show.
    std::vector<Line> parts;
    for (int t = 0; t < texts; ++t) {
        const TextRecord& r = f.texts[t];
        std::map<std::pair<int, bool>, Line> byLine;
        for (uint32_t k = 0; k < r.pixels; ++k) {
            const InkPixel& p = f.pixels[r.firstPixel + k];
            Line& l = byLine[{p.line, p.shadow != 0}];
            l.text = t;
            l.line = p.line;
            l.shadow = p.shadow != 0;
            l.ink.push_back(p);
        }
        for (auto& [key, l] : byLine) parts.push_back(std::move(l));
    }
    std::vector<Sprite> sprites = spritesOf(f);
    for (Sprite& s : sprites)
        for (const InkPixel& p : f.pixels)
            if (p.offset >= s.tileBegin && p.offset < s.tileEnd) s.carrier = true;
    // A piece of a text's label that holds none of its ink (a blank, a
    // plate's end) is the label's too: its tiles follow a carrier's and it
    // stands beside it on the same row.
    for (bool more = true; more;) {
        more = false;
        for (Sprite& s : sprites) {
            if (s.carrier) continue;
            for (const Sprite& c : sprites) {
                if (!c.carrier || c.box.y0 != s.box.y0) continue;
                const bool after = s.tileBegin == c.tileEnd && std::abs(s.box.x0 - c.box.x1) <= 1;
                const bool before = s.tileEnd == c.tileBegin && std::abs(s.box.x1 - c.box.x0) <= 1;
                if (after || before) {
                    s.carrier = more = true;
                    break;
                }
            }
        }
    }
    attribute(f, base, parts, sprites);

    std::vector<int> hidden(texts, 0), shown(texts, 0);
    std::vector<Box> textBox(texts);
    std::map<std::pair<int, int>, Box> lineBox;  // (text, line)
    for (Line& l : parts) {
        l.box = boxOf(l.visible);
        shown[l.text] += static_cast<int>(l.visible.size());
        // (A shadow may not show where the art under it has its colour.)
        if (!l.shadow)
            hidden[l.text] += std::max(0, static_cast<int>(l.ink.size()) - static_cast<int>(l.visible.size()));
        textBox[l.text].add(l.box);
        lineBox[{l.text, l.line}].add(l.box);
    }
    // A text nothing of which shows is read on its own (aloneShows).
    auto onScreen = [&](int t) { return shown[t] > 0; };
    auto name = [&](int t) { return quote(f.texts[t].text); };
    const std::vector<Layer> layers = layersOf(f, sprites);

    // The ink (not the shadow) of every line, by screen pixel.
    std::vector<int> inkMap(kW * kH, -1);
    for (int i = 0; i < static_cast<int>(parts.size()); ++i)
        if (!parts[i].shadow)
            for (int p : parts[i].visible) inkMap[p] = i;

    // Texts and lines whose ink touches.
    std::set<std::pair<int, int>> told;
    for (int i = 0; i < static_cast<int>(parts.size()); ++i) {
        const Line& a = parts[i];
        if (a.shadow) continue;
        int other = -1;
        const Pixels at = touching(a.visible, inkMap, i, [&](int o) {
            const Line& b = parts[o];
            return o > i && (b.text != a.text || b.line != a.line);
        }, &other);
        if (at.empty()) continue;
        const Line& b = parts[other];
        if (!told.insert({a.text, b.text}).second) continue;
        const std::string message =
            a.text == b.text ? "two lines of " + name(a.text) + " touch" : name(a.text) + " touches " + name(b.text);
        faults.push_back({message + " at " + where(boxOf(at)), {lineBox[{a.text, a.line}], lineBox[{b.text, b.line}]}});
    }

    // Each text on its own: written over, cut, broken mid-word.
    for (int t = 0; t < texts; ++t) {
        if (!onScreen(t)) continue;
        const TextRecord& r = f.texts[t];
        const Box& box = textBox[t];
        if (r.overwritten) {
            const std::string by = r.overwrittenBy >= 0 ? name(r.overwrittenBy) : "another text";
            faults.push_back({name(t) + " is written over by " + by + " (" + std::to_string(r.overwritten) +
                                  " pixels) near " + where(box),
                              {box}});
        }
        if (r.lost)
            faults.push_back({name(t) + " is cut at the edge of its surface (" + std::to_string(r.lost) +
                                  " pixels of its glyphs fall off) near " + where(box),
                              {box}});
        if (hidden[t])
            faults.push_back({name(t) + " does not show " + std::to_string(hidden[t]) +
                                  " pixels of its ink (cut off or covered) near " + where(box),
                              {box}});
        if (r.brokenWord[0])
            faults.push_back({name(t) + " breaks the word \"" + std::string(r.brokenWord) + "\" across lines",
                              {box}});
    }

    // A text none of whose ink shows is on this screen all the same when its
    // layer alone (its label's sprites alone) would show it: what lies over
    // it hides it whole. Else it stands off the screen.
    for (int t = 0; t < texts; ++t) {
        if (onScreen(t) || !f.texts[t].pixels) continue;
        const Pixels alone = aloneShows(f, parts, t, sprites);
        if (!alone.empty())
            faults.push_back({name(t) + " does not show any of its ink (covered or cut off) near " +
                                  where(boxOf(alone)),
                              {boxOf(alone)}});
    }

    // Each line read back off the picture with its font's glyphs, wherever
    // its ink shows whole: every glyph of it found, standing in its reading
    // order, and its Arabic letters joined where their forms are shaped to.
    // The ledger says which way the line went down (and whether the game
    // turned it for a left-to-right writer first); a line with an Arabic
    // letter reads from the right, one with letters of the scripts written
    // left to right from the left, outside Arabic (in an Arabic line the
    // builder stores their words turned for the right-to-left writer, so
    // either way may read right); a number's digits read from the left in
    // both. A line the check cannot read back is told in `unread` with why.
    for (int t = 0; t < texts; ++t) {
        const TextRecord& r = f.texts[t];
        if (!onScreen(t) || hidden[t] || r.overwritten) continue;  // told as a fault
        const std::vector<std::u32string> lines = linesOf(r.text);
        int inkLines = 0;
        for (const Line& l : parts)
            if (l.text == t && !l.shadow) inkLines = std::max(inkLines, l.line + 1);
        const bool cut = std::strlen(r.text) + 4 >= sizeof r.text;
        const auto skip = [&](int k, const std::string& why) {
            if (unread) unread->push_back({name(t), k, why});
        };
        for (int k = 0; k < std::max(inkLines, static_cast<int>(lines.size())); ++k) {
            if (r.font == kOtherFont) {
                skip(k, "its glyphs are not all of the dialogue font or all of the small one");
                continue;
            }
            if (k >= static_cast<int>(lines.size()) || (cut && k + 1 == static_cast<int>(lines.size()))) {
                skip(k, "the ledger keeps only the text's first " + std::to_string(sizeof r.text - 4) + " bytes");
                continue;
            }
            // The line's glyphs that hold ink, each shape once: two characters
            // may look alike (their advances apart), so a line is read by its
            // shapes, each named by the first character that has it.
            reading::Font font;
            std::u32string letters, wanted;  // the line's characters with ink, and their shapes
            // The same with a blank where the line has glyphs without ink
            // (a number ends there).
            std::u32string lettersAndBlanks, shapesAndBlanks;
            bool arabic = false, leftToRight = false;
            for (const char32_t c : lines[k]) {
                const auto g = f.glyphs.find({r.font, c});
                if (g == f.glyphs.end() || g->second.width <= 0 ||
                    std::count(g->second.pixels.begin(), g->second.pixels.end(), 1) == 0) {
                    lettersAndBlanks += kBlank;
                    shapesAndBlanks += kBlank;
                    continue;
                }
                const auto same = std::find_if(font.begin(), font.end(),
                                               [&](const reading::Glyph& o) { return sameShape(o, g->second); });
                const char32_t shape = same == font.end() ? c : same->ch;
                if (same == font.end()) font.push_back(g->second);
                letters += c;
                wanted += shape;
                lettersAndBlanks += c;
                shapesAndBlanks += shape;
                arabic |= arabicLetter(c);
                leftToRight |= leftToRightLetter(c);
            }
            if (wanted.empty()) continue;  // blanks: nothing to read
            int ink = -1;
            for (int i = 0; i < static_cast<int>(parts.size()); ++i)
                if (parts[i].text == t && parts[i].line == k && !parts[i].shadow) ink = i;
            if (ink < 0 || parts[ink].visible.empty()) {
                skip(k, "none of its ink shows");
                continue;
            }
            const Box& box = lineBox[{t, k}];
            // The line read with the glyphs of its font: each glyph where
            // every ink pixel of it is the line's ink that shows, and the
            // picture holds it (its ink one colour, its shadow another, no
            // other pixel of its cell the ink's colour); else, where the
            // colours do not hold (a line fading by rows, a plate's edge in
            // a cell's clear rows), where the line's ink that shows in its
            // cell is the glyph's ink.
            const auto lineInk = [&](int x, int y) { return inkMap[y * kW + x] == ink; };
            const auto inkOfLine = [&](const reading::Glyph& g, int x, int y) {
                for (int gy = 0; gy < g.height; ++gy)
                    for (int gx = 0; gx < g.width; ++gx)
                        if (g.pixels[static_cast<size_t>(gy * g.width + gx)] == 1 && !lineInk(x + gx, y + gy))
                            return false;
                return true;
            };
            const auto cellOfLine = [&](const reading::Glyph& g, int x, int y) {
                for (int gy = 0; gy < g.height; ++gy)
                    for (int gx = 0; gx < g.width; ++gx)
                        if ((g.pixels[static_cast<size_t>(gy * g.width + gx)] == 1) != lineInk(x + gx, y + gy))
                            return false;
                return true;
            };
            const reading::Box around = {std::max(0, box.x0 - 16), std::max(0, box.y0 - 16), std::min(kW, box.x1 + 16),
                                         std::min(kH, box.y1 + 16)};
            std::u32string sortedWanted = wanted;
            std::sort(sortedWanted.begin(), sortedWanted.end());
            // (A line's glyphs stand on one row.)
            const auto onOneRow = [&](std::vector<reading::Seen> found) {
                std::map<int, int> rows;
                for (const reading::Seen& g : found) ++rows[g.y];
                if (!rows.empty()) {
                    const int row =
                        std::max_element(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.second < b.second; })
                            ->first;
                    std::erase_if(found, [&](const reading::Seen& g) { return g.y != row; });
                }
                return found;
            };
            const auto textOf = [](const std::vector<reading::Seen>& found) {
                std::u32string out;
                for (const reading::Seen& g : found) out += g.ch;
                return out;
            };
            const auto whole = [&](const std::vector<reading::Seen>& found) {
                std::u32string sorted = textOf(found);
                std::sort(sorted.begin(), sorted.end());
                return sorted == sortedWanted;
            };
            std::vector<reading::Seen> seen = onOneRow(reading::seenGlyphs(f.picture, {font}, around, inkOfLine));
            if (!whole(seen)) {
                std::vector<reading::Seen> byInk = onOneRow(reading::placedGlyphs({font}, around, cellOfLine));
                if (whole(byInk)) seen = std::move(byInk);
            }
            const std::u32string read = textOf(seen);
            if (!whole(seen)) {
                skip(k, "the screen shows " + std::to_string(read.size()) + " of its " + std::to_string(wanted.size()) +
                            " glyphs as the font draws them (\"" + utf8(read) + "\")");
                continue;
            }
            const LineDirection laid = k < r.lineCount ? r.directions[k] : kNotLaid;
            if (wanted.size() > 1 && (laid == kNotLaid || laid == kBothWays)) {
                skip(k, k >= r.lineCount ? "the ledger keeps the way of only the first " + std::to_string(kMaxLines) +
                                               " lines"
                        : laid == kBothWays ? "its glyphs went down both ways"
                                            : "its glyphs went down in one place");
                continue;
            }
            // Which way the line reads as it stands: the way it went down, or
            // the other way for a copy turned first; and which way it must
            // read. Its shapes in reading order (a turned copy's turned
            // back), against the screen's from the side it must be read from.
            const bool turned = r.turned != kNotTurned;
            const bool standsFromTheRight = (laid == kRightToLeft) != turned;
            const bool fromTheRight = arabic                                        ? true
                                      : leftToRight && f.language != kArabic ? false
                                                                                    : standsFromTheRight;
            std::u32string inReadingOrder = shapesAndBlanks;
            if (turned) {
                std::reverse(inReadingOrder.begin(), inReadingOrder.end());
                if (r.turned == kTurnedNumbersKept) inReadingOrder = readFromTheRight(inReadingOrder);
            }
            const std::u32string expected =
                withoutBlanks(fromTheRight ? readFromTheRight(inReadingOrder) : inReadingOrder);
            const std::u32string asShown = fromTheRight ? std::u32string(read.rbegin(), read.rend()) : read;
            if (asShown != expected) {
                const char* way = laid == kRightToLeft ? "right to left" : "left to right";
                faults.push_back({name(t) + " is not drawn in its reading order: the screen reads \"" + utf8(asShown) +
                                      "\"" + (fromTheRight ? " from the right" : "") + " (laid down " + way +
                                      (turned ? ", turned first" : "") + ") at " + where(box),
                                  {box}});
            }
            if (!arabic) continue;
            // Each letter shaped to join its neighbour on one side meets, on
            // that side, a letter shaped to join it (the line's own forms, in
            // the order the screen shows them from the left: two forms may
            // look alike).
            std::u32string onScreenOrder = letters;
            if (laid == kRightToLeft) {
                onScreenOrder = withoutBlanks(readFromTheRight(lettersAndBlanks));
                std::reverse(onScreenOrder.begin(), onScreenOrder.end());
            }
            // (A glyph's advance is its character's: a shape two characters
            // share may be read with the other's.)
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
                faults.push_back({name(t) + " is not joined: letters shaped to join a neighbour do not meet one at " +
                                      where(unjoined),
                                  {box}});
        }
    }

    // Sprites against texts. A sprite under a line and reaching into its box,
    // or up to its edge (the pixels a touch looks at: a panel's next tile
    // where the ink starts on a tile's edge), is what it stands on (its
    // panel's well decides); one over it may touch only the line it stands
    // in, as that line's key icon.
    // Where each line's glyphs and blanks lie on the screen: its span on the
    // surface moved as the text's ink is (when the ink shows whole, else
    // the ink's own box).
    std::map<std::pair<int, int>, Box> spanBox;
    for (int t = 0; t < texts; ++t) {
        const TextRecord& r = f.texts[t];
        Box surface;
        for (uint32_t k = 0; k < r.pixels; ++k) surface.add(f.pixels[r.firstPixel + k].x, f.pixels[r.firstPixel + k].y);
        const Box& screen = textBox[t];
        const bool whole = !hidden[t] && !screen.empty() && screen.x1 - screen.x0 == surface.x1 - surface.x0 &&
                           screen.y1 - screen.y0 == surface.y1 - surface.y0;
        for (int k = 0; k < r.lineCount; ++k) {
            const LineSpan& l = r.lines[k];
            spanBox[{t, k}] = whole ? Box{l.x0 + screen.x0 - surface.x0, l.y0 + screen.y0 - surface.y0,
                                          l.x1 + screen.x0 - surface.x0, l.y1 + screen.y0 - surface.y0}
                                    : lineBox[{t, k}];
        }
    }
    // A key icon stands in a line, over it, in a gap of its ink (a spacer):
    // no larger than a glyph cell or two, its middle among the line's glyphs
    // and blanks, at the line's height, with none of the line's ink inside
    // it (a frame round the line is no icon).
    auto inkWithin = [&](const Box& b, const std::pair<int, int>& key) {
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x) {
                const int i = inkMap[y * kW + x];
                if (i >= 0 && parts[i].text == key.first && parts[i].line == key.second) return true;
            }
        return false;
    };
    auto iconOf = [&](const Sprite& s) -> std::pair<int, int> {
        const Box& b = s.box;
        if (b.x1 - b.x0 > kIconSize || b.y1 - b.y0 > kIconSize) return {-1, -1};
        const int cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
        std::pair<int, int> best{-1, -1};
        int bestDistance = 1 << 30;
        for (const auto& [key, l] : spanBox) {
            if (l.empty() || cx < l.x0 || cx >= l.x1 || under(s, layers[key.first]) || inkWithin(b, key)) continue;
            const int d = std::abs((l.y0 + l.y1) / 2 - cy);
            if (d <= kIconDrift && d < bestDistance) {
                bestDistance = d;
                best = key;
            }
        }
        return best;
    };
    // The allowances: what each lets pass, by the element's video memory
    // (a sprite's first tile, a text's ink).
    auto holds = [&](int element, uint32_t offset) {
        if (element < 0 || element >= static_cast<int>(f.elements.size())) return false;
        for (const auto& [begin, end] : f.elements[element])
            if (offset >= begin && offset < end) return true;
        return false;
    };
    auto spriteOf = [&](const Sprite& s, int element) { return holds(element, kSpriteTiles + s.tile * 32); };
    auto lets = [&](const Sprite& s, Allowance::Kind kind, const Sprite* over = nullptr) {
        const int size = std::max(s.box.x1 - s.box.x0, s.box.y1 - s.box.y0);
        for (const Allowance& a : allowances)
            if (a.kind == kind && spriteOf(s, a.element) && (!a.largest || size <= a.largest) &&
                (a.over < 0 || (over && spriteOf(*over, a.over))))
                return true;
        return false;
    };
    std::vector<std::pair<int, int>> icons(sprites.size(), {-1, -1});
    for (size_t s = 0; s < sprites.size(); ++s) {
        const Sprite& sp = sprites[s];
        if (sp.carrier || sp.visible.empty()) continue;
        icons[s] = iconOf(sp);
        const bool frame = lets(sp, Allowance::frame);
        std::set<int> met;
        for (int p : sp.visible) {
            const int x = p % kW, y = p / kW;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= kW || ny >= kH || inkMap[ny * kW + nx] < 0) continue;
                    const Line& l = parts[inkMap[ny * kW + nx]];
                    if (icons[s] == std::pair<int, int>{l.text, l.line}) continue;
                    if (under(sp, layers[l.text]) && overlaps(sp.box, beside(lineBox[{l.text, l.line}]))) continue;
                    if (frame && inkWithin(sp.box, {l.text, l.line})) continue;
                    met.insert(inkMap[ny * kW + nx]);
                }
        }
        std::set<int> metTexts;
        for (int i : met) {
            if (!metTexts.insert(parts[i].text).second) continue;
            const std::string what =
                icons[s].first >= 0 ? "the icon of " + name(icons[s].first) : "a sprite";
            faults.push_back({what + " (entry " + std::to_string(sp.index) + ") touches " + name(parts[i].text) +
                                  " at " + where(sp.box),
                              {sp.box, lineBox[{parts[i].text, parts[i].line}]}});
        }
    }

    // Panels: the art without the texts and their key icons; each text's ink
    // and key icons stay in its well.
    std::vector<uint8_t> artVram = f.vram;
    std::vector<int> artHidden;
    for (const InkPixel& p : f.pixels) setNibble(artVram, p, p.under);
    for (size_t s = 0; s < sprites.size(); ++s)
        if (icons[s].first >= 0) artHidden.push_back(sprites[s].index);
    std::vector<uint32_t> art = render(f, artVram, artHidden);
    fillUnderLines(art, parts);
    for (int t = 0; t < texts; ++t) {
        if (!onScreen(t)) continue;
        Pixels ink;
        for (const Line& l : parts)
            if (l.text == t && !l.shadow) ink = unite(ink, l.visible);
        if (ink.empty()) continue;
        bool free = false;
        for (const Allowance& a : allowances)
            free |= a.kind == Allowance::textOffPanel && holds(a.element, f.pixels[f.texts[t].firstPixel].offset);
        if (free) continue;
        uint32_t colour = 0;
        const std::vector<uint8_t> well = wellOf(ink, art, &colour);
        Pixels out;
        for (int p : ink)
            if (!well[p]) out.push_back(p);
        if (!out.empty())
            faults.push_back({name(t) + " leaves its panel: " + std::to_string(out.size()) +
                                  " pixels of its ink on the border or beyond at " + where(boxOf(out)),
                              {boxOf(out)}});
        for (size_t s = 0; s < sprites.size(); ++s) {
            if (icons[s].first != t) continue;
            // What the icon covers is the well, unless the art there is not.
            Pixels onBorder;
            for (int p : sprites[s].visible)
                if (!well[p]) onBorder.push_back(p);
            if (!onBorder.empty())
                faults.push_back({"the icon of " + name(t) + " (entry " + std::to_string(sprites[s].index) +
                                      ") sits on its panel's border at " + where(boxOf(onBorder)),
                                  {sprites[s].box}});
        }
    }

    // Key icons, the signs they stand on (the icon's top-left corner on the
    // sign) and the corner label whole on the screen: none runs past an edge
    // and shows on the edge's own line.
    auto keyIcon = [&](const Sprite& s) {
        return std::find(f.keyIconTiles.begin(), f.keyIconTiles.end(), s.tile) != f.keyIconTiles.end();
    };
    auto cornerLabel = [&](const Sprite& s) {
        return f.cornerLabelTile >= 0 && s.tile >= static_cast<uint32_t>(f.cornerLabelTile) &&
               s.tile < static_cast<uint32_t>(f.cornerLabelTile + kCornerLabelTiles);
    };
    auto bearsKeyIcon = [&](const Sprite& s) {
        for (const Sprite& icon : sprites)
            if (&icon != &s && keyIcon(icon) && icon.box.x0 >= s.box.x0 && icon.box.x0 < s.box.x1 &&
                icon.box.y0 >= s.box.y0 && icon.box.y0 < s.box.y1)
                return true;
        return false;
    };
    constexpr const char* kEdges[4] = {"left", "top", "right", "bottom"};
    for (const Sprite& s : sprites) {
        if (s.carrier || !(keyIcon(s) || bearsKeyIcon(s) || cornerLabel(s))) continue;
        for (int e = 0; e < 4; ++e) {
            if (!s.past[e]) continue;
            Pixels onEdge;
            for (int p : s.visible) {
                const int x = p % kW, y = p / kW;
                if ((e == 0 && x == 0) || (e == 1 && y == 0) || (e == 2 && x == kW - 1) || (e == 3 && y == kH - 1))
                    onEdge.push_back(p);
            }
            if (!onEdge.empty())
                faults.push_back({std::string(keyIcon(s)       ? "a key icon"
                                              : cornerLabel(s) ? "the corner label"
                                                               : "the sign of a key icon") +
                                      " (entry " +
                                      std::to_string(s.index) + ") runs off the screen's " + kEdges[e] +
                                      " edge at " + where(boxOf(onEdge)),
                                  {s.box}});
        }
    }

    // The corner label read as one picture: every pixel its sprites alone
    // would show shows in the frame (nothing lies over it).
    std::vector<int> labelEntries, others;
    for (const Sprite& s : sprites) (cornerLabel(s) ? labelEntries : others).push_back(s.index);
    if (!labelEntries.empty()) {
        const std::vector<uint32_t> baseAlone = render(f, f.vram, others, kSpriteLayer);
        Pixels shows, alone;
        for (const int turn : {1, 2}) {
            std::vector<uint8_t> vram = f.vram;
            for (const Sprite& s : sprites)
                if (cornerLabel(s)) recolour(vram, s.tileBegin, s.tileEnd, turn);
            shows = unite(shows, diff(render(f, vram), base));
            alone = unite(alone, diff(render(f, vram, others, kSpriteLayer), baseAlone));
        }
        Pixels covered;
        std::set_difference(alone.begin(), alone.end(), shows.begin(), shows.end(), std::back_inserter(covered));
        if (!covered.empty())
            faults.push_back({"the corner label is covered: " + std::to_string(covered.size()) + " of its " +
                                  std::to_string(alone.size()) + " pixels do not show at " + where(boxOf(covered)),
                              {boxOf(alone), boxOf(covered)}});
    }

    // Sprites over sprites.
    // Attached: a key icon on the sign it stands on, or a badge on its icon
    // (a sprite smaller than the icon, an icon no larger than 32 x 32):
    // wholly on the other's box.
    auto attached = [&](const Sprite& a, const Sprite& b) {
        const Box &in = a.box, &on = b.box;
        if (in.x0 < on.x0 || in.y0 < on.y0 || in.x1 > on.x1 || in.y1 > on.y1) return false;
        if (keyIcon(a)) return true;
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
            if (attached(a, b) || lets(a, Allowance::spriteOverSprite, &b)) continue;
            if (without[i].empty()) without[i] = render(f, f.vram, {a.index});
            const Pixels coveredPixels =
                intersect(diff(render(f, f.vram, {a.index, b.index}), without[i]), a.visible);
            if (coveredPixels.empty()) continue;
            faults.push_back({std::string(keyIcon(a) ? "a key icon" : "a sprite") + " (entry " + std::to_string(a.index) +
                                  ", " + where(a.box) + ") covers another (entry " + std::to_string(b.index) + ", " +
                                  where(b.box) + ") at " + where(boxOf(coveredPixels)),
                              {a.box, b.box}});
        }
    return faults;
}

void writeReport(const std::string& path, const Frame& frame, const std::vector<Fault>& faults) {
    constexpr int kScale = 3;
    harness::Picture p;
    p.width = kW * kScale;
    p.height = kH * kScale;
    p.pixels.resize(static_cast<size_t>(p.width) * p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) p.pixels[y * p.width + x] = frame.picture.at(x / kScale, y / kScale);
    constexpr uint32_t kColours[] = {0x0000FF, 0x00FFFF, 0xFF00FF, 0x00FF00, 0xFFFF00, 0xFF8000};
    int n = 0;
    for (const Fault& fault : faults) {
        const uint32_t c = kColours[n++ % std::size(kColours)];
        for (const Box& b : fault.boxes) {
            if (b.empty()) continue;
            const int x0 = b.x0 * kScale - 1, y0 = b.y0 * kScale - 1, x1 = b.x1 * kScale, y1 = b.y1 * kScale;
            auto put = [&](int x, int y) {
                if (x >= 0 && y >= 0 && x < p.width && y < p.height) p.pixels[y * p.width + x] = c;
            };
            for (int x = x0; x <= x1; ++x) {
                put(x, y0);
                put(x, y1);
            }
            for (int y = y0; y <= y1; ++y) {
                put(x0, y);
                put(x1, y);
            }
        }
    }
    harness::writePng(path, p);
}

}  // namespace readable
