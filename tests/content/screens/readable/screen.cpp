// The frame taken apart (screen.h): each text's lines and the sprites, and
// what each of them shows, found by drawing the frame again without them.
#include "tests/content/screens/readable/screen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "renderer/scanline_renderer.h"
#include "tests/content/screens/readable/probe_words.h"
#include "tests/support/utf8_text.h"
#include "velmo/video/video.h"

namespace readable {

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

bool overlaps(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

Box beside(const Box& b) { return {b.x0 - 1, b.y0 - 1, b.x1 + 1, b.y1 + 1}; }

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

namespace {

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

// The display control's layer bits (backgrounds 0-3, sprites).
constexpr uint16_t kLayerBits = 0x1F00;
constexpr int kBlendControl = 0x50 / 2;  // in a line's registers

}  // namespace

void clearInk(std::vector<uint8_t>& vram, const Line& l, bool other) {
    for (const InkPixel& p : l.ink) setNibble(vram, p, other ? (p.colour == 15 ? 14 : p.colour + 1) : 0);
}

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
std::vector<uint32_t> render(const Frame& frame, const std::vector<uint8_t>& vram, const std::vector<int>& hidden,
                             uint16_t alone) {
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

namespace {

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

}  // namespace

// Where the text's ink would show with nothing over it: the layers that
// hold its surface alone (or the sprites that carry it, alone), its ink
// cleared and recoloured. Empty when its surface is off the screen (a layer
// turned off, tiles no map cell shows, a label not drawn).
Pixels aloneShows(const Screen& screen, int t) {
    const Frame& f = screen.f;
    const TextRecord& r = f.texts[t];
    const uint32_t offset = f.pixels[r.firstPixel].offset;
    uint16_t layers = 0;
    std::vector<int> others;
    if (offset >= kSpriteTiles) {
        layers = kSpriteLayer;
        for (const Sprite& s : screen.sprites) {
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
        for (const Line& l : screen.parts)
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

bool Screen::holds(int element, uint32_t offset) const {
    if (element < 0 || element >= static_cast<int>(f.elements.size())) return false;
    for (const auto& [begin, end] : f.elements[element])
        if (offset >= begin && offset < end) return true;
    return false;
}

bool Screen::spriteOf(const Sprite& s, int element) const { return holds(element, kSpriteTiles + s.tile * 32); }

bool Screen::textOf(int t, int element) const {
    const TextRecord& r = f.texts[t];
    return r.pixels && holds(element, f.pixels[r.firstPixel].offset);
}

namespace {

void record(std::vector<std::string>& list, const std::string& what) {
    if (std::find(list.begin(), list.end(), what) == list.end()) list.push_back(what);
}

}  // namespace

const Allowance* Screen::lets(const Sprite& s, Allowance::Kind kind, const std::string& what,
                              const Sprite* over) const {
    const int size = std::max(s.box.x1 - s.box.x0, s.box.y1 - s.box.y0);
    for (size_t i = 0; i < allowances.size(); ++i) {
        const Allowance& a = allowances[i];
        if (a.kind != kind || !spriteOf(s, a.element) || (a.largest && size > a.largest) ||
            !a.forLanguage(f.language))
            continue;
        if (kind == Allowance::spriteOverSprite && a.over != kOverAny && !(over && spriteOf(*over, a.over))) continue;
        excused.resize(allowances.size());
        record(excused[i], what);
        return &a;
    }
    return nullptr;
}

const Allowance* Screen::letsText(int t, Allowance::Kind kind, const std::string& what) const {
    for (size_t i = 0; i < allowances.size(); ++i) {
        const Allowance& a = allowances[i];
        if (a.kind != kind || !a.forLanguage(f.language) || !textOf(t, a.element)) continue;
        excused.resize(allowances.size());
        record(excused[i], what);
        return &a;
    }
    return nullptr;
}

bool Screen::keyIcon(const Sprite& s) const {
    return std::find(f.keyIconTiles.begin(), f.keyIconTiles.end(), s.tile) != f.keyIconTiles.end();
}

bool Screen::cornerLabel(const Sprite& s) const {
    return f.cornerLabelTile >= 0 && s.tile >= static_cast<uint32_t>(f.cornerLabelTile) &&
           s.tile < static_cast<uint32_t>(f.cornerLabelTile + kCornerLabelTiles);
}

bool Screen::inkWithin(const Box& b, const std::pair<int, int>& key) const {
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            const int i = inkMap[y * kW + x];
            if (i >= 0 && parts[i].text == key.first && parts[i].line == key.second) return true;
        }
    return false;
}

namespace {

// The line (text, line) whose key icon the sprite is, or -1s: it stands in
// the line, over it, in a gap of its ink (a spacer): no larger than a glyph
// cell or two, its middle among the line's glyphs and blanks, at the line's
// height, with none of the line's ink inside it (a frame round the line is
// no icon).
std::pair<int, int> iconOf(const Screen& screen, const Sprite& s) {
    const Box& b = s.box;
    if (b.x1 - b.x0 > kIconSize || b.y1 - b.y0 > kIconSize) return {-1, -1};
    const int cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
    std::pair<int, int> best{-1, -1};
    int bestDistance = 1 << 30;
    for (const auto& [key, l] : screen.spanBox) {
        if (l.empty() || cx < l.x0 || cx >= l.x1 || under(s, screen.layers[key.first]) || screen.inkWithin(b, key))
            continue;
        const int d = std::abs((l.y0 + l.y1) / 2 - cy);
        if (d <= kIconDrift && d < bestDistance) {
            bestDistance = d;
            best = key;
        }
    }
    return best;
}

}  // namespace

bool takeApart(Screen& s, std::vector<Fault>& faults) {
    const Frame& f = s.f;
    s.base = render(f, f.vram);
    if (s.base != f.picture.pixels) {
        const Pixels d = diff(s.base, f.picture.pixels);
        faults.push_back({"the frame drawn again differs from the frame shown in " + std::to_string(d.size()) +
                              " pixels: the check cannot take it apart",
                          {boxOf(d)}});
        return false;
    }
    const int texts = s.texts = static_cast<int>(f.texts.size());
    std::vector<Line>& parts = s.parts;
    std::vector<Sprite>& sprites = s.sprites;
    // Each text's lines, their ink and their shadow apart, as the screen
    // shows them; and what the sprites show.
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
    sprites = spritesOf(f);
    for (Sprite& sprite : sprites)
        for (const InkPixel& p : f.pixels)
            if (p.offset >= sprite.tileBegin && p.offset < sprite.tileEnd) sprite.carrier = true;
    // A piece of a text's label that holds none of its ink (a blank, a
    // plate's end) is the label's too: its tiles follow a carrier's and it
    // stands beside it on the same row.
    for (bool more = true; more;) {
        more = false;
        for (Sprite& piece : sprites) {
            if (piece.carrier) continue;
            for (const Sprite& c : sprites) {
                if (!c.carrier || c.box.y0 != piece.box.y0) continue;
                const bool after = piece.tileBegin == c.tileEnd && std::abs(piece.box.x0 - c.box.x1) <= 1;
                const bool before = piece.tileEnd == c.tileBegin && std::abs(piece.box.x1 - c.box.x0) <= 1;
                if (after || before) {
                    piece.carrier = more = true;
                    break;
                }
            }
        }
    }
    attribute(f, s.base, parts, sprites);

    s.hidden.assign(texts, 0);
    s.shown.assign(texts, 0);
    s.textBox.assign(texts, Box{});
    for (Line& l : parts) {
        l.box = boxOf(l.visible);
        s.shown[l.text] += static_cast<int>(l.visible.size());
        // (A shadow may not show where the art under it has its colour.)
        if (!l.shadow)
            s.hidden[l.text] += std::max(0, static_cast<int>(l.ink.size()) - static_cast<int>(l.visible.size()));
        s.textBox[l.text].add(l.box);
        s.lineBox[{l.text, l.line}].add(l.box);
    }
    s.layers = layersOf(f, sprites);

    // The ink (not the shadow) of every line, by screen pixel.
    s.inkMap.assign(kW * kH, -1);
    for (int i = 0; i < static_cast<int>(parts.size()); ++i)
        if (!parts[i].shadow)
            for (int p : parts[i].visible) s.inkMap[p] = i;

    for (int t = 0; t < texts; ++t) {
        const TextRecord& r = f.texts[t];
        Box surface;
        for (uint32_t k = 0; k < r.pixels; ++k) surface.add(f.pixels[r.firstPixel + k].x, f.pixels[r.firstPixel + k].y);
        const Box& screen = s.textBox[t];
        const bool whole = !s.hidden[t] && !screen.empty() && screen.x1 - screen.x0 == surface.x1 - surface.x0 &&
                           screen.y1 - screen.y0 == surface.y1 - surface.y0;
        for (int k = 0; k < r.lineCount; ++k) {
            const LineSpan& l = r.lines[k];
            s.spanBox[{t, k}] = whole ? Box{l.x0 + screen.x0 - surface.x0, l.y0 + screen.y0 - surface.y0,
                                            l.x1 + screen.x0 - surface.x0, l.y1 + screen.y0 - surface.y0}
                                      : s.lineBox[{t, k}];
        }
    }
    s.icons.assign(sprites.size(), {-1, -1});
    for (size_t i = 0; i < sprites.size(); ++i)
        if (!sprites[i].carrier && !sprites[i].visible.empty()) s.icons[i] = iconOf(s, sprites[i]);
    return true;
}

}  // namespace readable
