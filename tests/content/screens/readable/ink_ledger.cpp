#include "tests/content/screens/readable/ink_ledger.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "drune/fonts.h"
#include "korri/platform.h"
#include "korri/tte/chr4c.h"
#include "korri/tte/context.h"
#include "korri/tte/glyph.h"
#include "korri/tte/observer.h"
#include "korri/tte/writer.h"
#include "tests/support/utf8_text.h"
#include "textglyphs.h"

namespace readable::ledger {

namespace {

struct Pixel {
    uint32_t key;  // byte offset * 2 + high half
    uint8_t colour;
    uint8_t line;
    bool shadow;
    bool alive;
    int16_t x, y;  // on the surface
};

struct Text {
    const TTC* tc = nullptr;
    const uint8_t* surface = nullptr;
    int16_t endX = 0, endY = 0;
    std::vector<uint32_t> codes;      // the glyphs in order
    std::vector<uint8_t> wrappedAt;   // per glyph: the margin broke the line before it
    std::vector<uint8_t> lineOf;      // per glyph: its line
    std::vector<int16_t> glyphX;      // per glyph: its left on the surface
    std::vector<LineSpan> spans;      // per line
    std::vector<uint32_t> lacking;    // characters handed to the writer that its font has no glyph for
    const TFont* font = nullptr;      // of its first glyph
    bool fonts = false;               // its glyphs come from more than one
    int16_t lineY = 0;
    uint8_t line = 0;
    std::vector<Pixel> pixels;
    uint32_t lost = 0;
    uint32_t lostAtBegin = 0;  // chr4c_lost_pixels when the writer began it
    uint32_t erased = 0;
    std::unordered_map<int32_t, uint32_t> overwrittenBy;
    bool gone = false;
};

// Who inks a pixel now, and the art's colour under the unbroken run of texts
// that inked it.
struct Owner {
    int32_t text;
    uint32_t pixel;  // index in that text's pixels
    uint8_t art;
};

// A copy of a text turned for a left-to-right writer: its glyphs in order
// (as Text::codes holds them), and whether its numbers were turned back.
struct TurnedCopy {
    std::vector<uint32_t> codes;
    bool numbersKept;
};
// The turned copies kept: the latest ones, enough for a screen's.
constexpr size_t kTurnedCopies = 64;

struct Ledger {
    std::vector<Text> texts;
    std::unordered_map<uint32_t, Owner> owners;
    std::vector<TurnedCopy> turned;
    int32_t current = -1;
    int depth = 0;
};
Ledger gLedger;

const uint8_t* vram() { return korriMem()->vram; }
constexpr uint32_t kVramBytes = sizeof(hw::SharedHardwareBlock::vram);

uint8_t nibble(uint32_t key) {
    const uint8_t b = vram()[key >> 1];
    return (key & 1) ? b >> 4 : b & 15;
}

// The character a glyph code of the fonts stands for (the texts store their
// characters above ASCII as the fonts' codes).
uint32_t characterOf(uint32_t code) {
    static const std::unordered_map<uint32_t, uint32_t> kCharacters = [] {
        std::unordered_map<uint32_t, uint32_t> m;
        for (const TextGlyph& g : kTextGlyphs) m.emplace(g.code, static_cast<uint32_t>(g.ch));
        return m;
    }();
    if (code < 0x80) return code;
    const auto found = kCharacters.find(code);
    return found != kCharacters.end() ? found->second : code;
}

bool continues(const Text& t, const TTC* tc) {
    return !t.gone && t.tc == tc && t.surface == tc->dst.data && t.endX == tc->cursorX && t.endY == tc->cursorY;
}

void begin(const TTC* tc) {
    Ledger& l = gLedger;
    if (l.depth++ > 0) return;
    // Art loaded over texts since the last write (a window's picture
    // reloaded under new texts in one frame) takes them away now, before a
    // pixel of theirs that the new art happens to match could pass for a
    // text still under the new one.
    sweep();
    for (int32_t i = static_cast<int32_t>(l.texts.size()) - 1; i >= 0; --i) {
        if (l.texts[i].tc != tc) continue;
        if (continues(l.texts[i], tc)) {
            l.current = i;
            l.texts[i].lostAtBegin = chr4c_lost_pixels;
            return;
        }
        break;
    }
    Text t;
    t.tc = tc;
    t.surface = tc->dst.data;
    t.lineY = tc->cursorY;
    t.lostAtBegin = chr4c_lost_pixels;
    l.texts.push_back(std::move(t));
    l.current = static_cast<int32_t>(l.texts.size()) - 1;
}

void end(const TTC* tc) {
    Ledger& l = gLedger;
    if (--l.depth > 0) return;
    l.depth = 0;
    if (l.current >= 0) {
        Text& t = l.texts[l.current];
        t.endX = tc->cursorX;
        t.endY = tc->cursorY;
        t.lost += chr4c_lost_pixels - t.lostAtBegin;
    }
    l.current = -1;
}

// (Every glyph comes through a writer call: tte_putc has no callers of its own.)
void glyph(const TTC* tc, unsigned code, bool wrapped) {
    if (gLedger.current < 0) return;
    Text& t = gLedger.texts[gLedger.current];
    if (tc->cursorY != t.lineY && !t.codes.empty()) {
        t.line = static_cast<uint8_t>(std::min(t.line + 1, 255));
    }
    t.lineY = tc->cursorY;
    if (t.codes.empty()) t.font = tc->font;
    t.fonts |= tc->font != t.font;
    t.codes.push_back(characterOf(code));
    t.wrappedAt.push_back(wrapped);
    t.lineOf.push_back(t.line);
    t.glyphX.push_back(tc->cursorX);
    const unsigned gid = tte_glyph_index(tc, code);
    const int w = gid == kNoGlyph ? 0 : tte_glyph_width(tc->font, gid);
    const int h = tc->font ? tc->font->charH : 0;
    const LineSpan glyphSpan = {tc->cursorX, tc->cursorY, static_cast<int16_t>(tc->cursorX + w),
                                static_cast<int16_t>(tc->cursorY + h)};
    if (t.spans.size() <= t.line) {
        t.spans.resize(t.line + 1, glyphSpan);
    } else {
        LineSpan& s = t.spans[t.line];
        s.x0 = std::min(s.x0, glyphSpan.x0);
        s.y0 = std::min(s.y0, glyphSpan.y0);
        s.x1 = std::max(s.x1, glyphSpan.x1);
        s.y1 = std::max(s.y1, glyphSpan.y1);
    }
}

void lacking(const TTC*, unsigned code) {
    if (gLedger.current >= 0) gLedger.texts[gLedger.current].lacking.push_back(characterOf(code));
}

void ink(const uint8_t* byte, int x, int y, unsigned colour, bool shadow) {
    Ledger& l = gLedger;
    if (byte < vram() || byte >= vram() + kVramBytes || l.current < 0) return;
    const uint32_t key = static_cast<uint32_t>(byte - vram()) * 2 + static_cast<uint32_t>(x & 1);
    const uint8_t now = nibble(key);
    Text& t = l.texts[l.current];
    uint8_t art = now;
    auto found = l.owners.find(key);
    if (found != l.owners.end()) {
        Owner& o = found->second;
        Text& before = l.texts[o.text];
        if (!before.gone && o.pixel < before.pixels.size()) {
            Pixel& p = before.pixels[o.pixel];
            // (A text some of whose pixels the art took back, an erase or a
            // window's picture loaded again, no longer lies on the art it was
            // written over: a pixel of it that still holds its colour is the
            // new art's by chance.)
            if (p.alive && p.colour == now && before.erased == 0) {
                art = o.art;  // the run of texts goes on: the art under it stays
                // Another text changes a pixel that still showed this one
                // (the same colour again is no change: a text written anew
                // over itself).
                if (o.text != l.current && (colour & 15) != now) ++before.overwrittenBy[l.current];
            }
            p.alive = false;  // the pixel is the new text's now
        }
    }
    t.pixels.push_back({key, static_cast<uint8_t>(colour & 15), t.line, shadow, true, static_cast<int16_t>(x),
                        static_cast<int16_t>(y)});
    l.owners[key] = {l.current, static_cast<uint32_t>(t.pixels.size() - 1), art};
}

// The glyphs a writer lays down for the text (markup groups, line breaks
// and tabs draw none).
std::vector<uint32_t> glyphsOf(const char* text) {
    std::vector<uint32_t> out;
    for (const char* p = text; *p;) {
        if (p[0] == '#' && p[1] == '{') {
            p = tte_skip_group(p);
        } else if (p[0] == '\\' && p[1] == '#') {
            out.push_back('#');
            p += 2;
        } else if (*p == '\n' || *p == '\r' || *p == '\t') {
            ++p;
        } else {
            out.push_back(characterOf(test::takeUtf8(p)));
        }
    }
    return out;
}

void turned(const char* copy, bool numbersKept) {
    std::vector<TurnedCopy>& kept = gLedger.turned;
    TurnedCopy c{glyphsOf(copy), numbersKept};
    std::erase_if(kept, [&](const TurnedCopy& k) { return k.codes == c.codes; });
    if (kept.size() == kTurnedCopies) kept.erase(kept.begin());
    kept.push_back(std::move(c));
}

constexpr TteObserver kObserver = {begin, end, glyph, ink, turned, lacking};

uint32_t aliveCount(const Text& t) {
    uint32_t n = 0;
    for (const Pixel& p : t.pixels) n += p.alive;
    return n;
}

// Letters and digits of the scripts that break lines between words: the
// Latin ones, Greek, Cyrillic and Arabic, and the apostrophes inside words.
// Chinese and Japanese lines break between any two characters.
bool inWord(uint32_t c) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    if (c == '\'' || c == 0x2019) return true;
    if (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) return true;
    if (c >= 0x370 && c <= 0x4FF) return true;
    // The Arabic letters, also in the contextual forms the texts hold.
    return (c >= 0x620 && c <= 0x64A) || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC);
}

std::string brokenWord(const Text& t) {
    for (size_t i = 1; i < t.codes.size(); ++i) {
        if (!t.wrappedAt[i] || !inWord(t.codes[i - 1]) || !inWord(t.codes[i])) continue;
        size_t from = i - 1, to = i;
        while (from > 0 && inWord(t.codes[from - 1]) && !t.wrappedAt[from]) --from;
        while (to + 1 < t.codes.size() && inWord(t.codes[to + 1]) && !t.wrappedAt[to + 1]) ++to;
        std::string s;
        for (size_t k = from; k <= to; ++k) {
            if (k == i) s += '|';
            test::appendUtf8(s, t.codes[k]);
        }
        return s;
    }
    return {};
}

std::string drawnText(const Text& t) {
    std::string s;
    for (size_t i = 0; i < t.codes.size(); ++i) {
        if (i && t.lineOf[i] != t.lineOf[i - 1]) s += '\n';
        test::appendUtf8(s, t.codes[i]);
    }
    return s;
}

bool digit(uint32_t c) { return c >= '0' && c <= '9'; }
// A mark that joins the digits on both of its sides into one number (a
// thousands or decimal mark, a count's slash, a time's colon, a range's dash).
bool joins(uint32_t c) { return c == ',' || c == '.' || c == '/' || c == ':' || c == '+' || c == '-'; }

// Per glyph: it stands inside a number with the glyph before it (a digit
// after a digit, or a mark between two digits and its neighbours).
std::vector<uint8_t> inNumberWithPrevious(const std::vector<uint32_t>& codes, const std::vector<uint8_t>& lineOf) {
    std::vector<uint8_t> out(codes.size(), 0);
    const auto sameLine = [&](size_t a, size_t b) { return b < codes.size() && lineOf[a] == lineOf[b]; };
    for (size_t i = 1; i < codes.size(); ++i) {
        if (!sameLine(i - 1, i)) continue;
        const uint32_t a = codes[i - 1], b = codes[i];
        const bool mark = joins(b);
        const bool afterMark = joins(a) && i >= 2 && sameLine(i - 2, i) && digit(codes[i - 2]);
        out[i] = (digit(a) && digit(b)) || (digit(a) && mark && sameLine(i, i + 1) && digit(codes[i + 1])) ||
                 (afterMark && digit(b));
    }
    return out;
}

// The way each line went down (LineDirection).
std::vector<LineDirection> directionsOf(const Text& t) {
    std::vector<LineDirection> out(t.spans.size(), kNotLaid);
    const std::vector<uint8_t> inNumber = inNumberWithPrevious(t.codes, t.lineOf);
    // Per line: steps right and left, outside numbers and inside them.
    std::vector<std::array<int, 4>> steps(t.spans.size(), {0, 0, 0, 0});
    for (size_t i = 1; i < t.codes.size(); ++i) {
        if (t.lineOf[i] != t.lineOf[i - 1] || t.glyphX[i] == t.glyphX[i - 1]) continue;
        const int kind = (t.glyphX[i] > t.glyphX[i - 1] ? 0 : 1) + (inNumber[i] ? 2 : 0);
        ++steps[t.lineOf[i]][kind];
    }
    for (size_t k = 0; k < out.size(); ++k) {
        const auto& s = steps[k];
        const int right = s[0] || s[1] ? s[0] : s[2], left = s[0] || s[1] ? s[1] : s[3];
        out[k] = right && left ? kBothWays : right ? kLeftToRight : left ? kRightToLeft : kNotLaid;
    }
    return out;
}

// How the text was turned before it was laid down: as a turned copy the
// game made of it, glyph for glyph.
Turned turnedOf(const Text& t) {
    for (auto c = gLedger.turned.rbegin(); c != gLedger.turned.rend(); ++c)
        if (c->codes == t.codes) return c->numbersKept ? kTurnedNumbersKept : kTurnedWhole;
    return kNotTurned;
}

void copyCut(char* out, size_t capacity, const std::string& s) {
    if (s.size() < capacity) {
        std::memcpy(out, s.c_str(), s.size() + 1);
        return;
    }
    size_t n = capacity - 4;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;  // a whole character
    std::memcpy(out, s.data(), n);
    std::memcpy(out + n, "...", 4);
}

}  // namespace

void watch() { tte_observer = &kObserver; }

void forget() {
    gLedger.texts.clear();
    gLedger.owners.clear();
    gLedger.turned.clear();
}

void sweep() {
    for (Text& t : gLedger.texts) {
        if (t.gone) continue;
        uint32_t alive = 0;
        for (Pixel& p : t.pixels) {
            if (!p.alive) continue;
            if (nibble(p.key) != p.colour) {
                p.alive = false;
                ++t.erased;
            } else {
                ++alive;
            }
        }
        // Gone: most of what it still had was replaced by something else (a
        // few of its pixels may match the art that came back by chance).
        if (!t.pixels.empty() && alive <= t.erased) {
            t.gone = true;
            t.pixels.clear();
            t.pixels.shrink_to_fit();
            t.codes.clear();
            t.codes.shrink_to_fit();
            t.glyphX.clear();
            t.glyphX.shrink_to_fit();
            t.lacking.clear();
            t.lacking.shrink_to_fit();
        }
    }
}

int32_t snapshot(TextRecord* out, int32_t max, InkPixel* pixels, int32_t maxPixels) {
    sweep();
    const Ledger& l = gLedger;
    int32_t n = 0;
    int32_t usedPixels = 0;
    std::vector<int32_t> indexOf(l.texts.size(), -1);
    for (size_t i = 0; i < l.texts.size(); ++i)
        if (!l.texts[i].gone && aliveCount(l.texts[i]) > 0) indexOf[i] = n++;
    for (size_t i = 0; i < l.texts.size(); ++i) {
        const int32_t k = indexOf[i];
        if (k < 0 || k >= max) continue;
        const Text& t = l.texts[i];
        TextRecord& r = out[k];
        r = {};
        copyCut(r.text, sizeof r.text, drawnText(t));
        copyCut(r.brokenWord, sizeof r.brokenWord, brokenWord(t));
        r.lost = t.lost;
        r.font = t.fonts ? kOtherFont : t.font == &DialogueFont ? kDialogueFont : t.font == &SmallFont ? kSmallFont : kOtherFont;
        r.lineCount = static_cast<uint8_t>(std::min<size_t>(t.spans.size(), kMaxLines));
        std::copy_n(t.spans.begin(), r.lineCount, r.lines);
        std::copy_n(directionsOf(t).begin(), r.lineCount, r.directions);
        r.turned = turnedOf(t);
        std::string lacked;
        for (size_t c = 0; c < t.lacking.size(); ++c)
            if (std::find(t.lacking.begin(), t.lacking.begin() + static_cast<long>(c), t.lacking[c]) ==
                t.lacking.begin() + static_cast<long>(c))
                test::appendUtf8(lacked, t.lacking[c]);
        copyCut(r.lacking, sizeof r.lacking, lacked);
        r.lackingCount = static_cast<uint32_t>(t.lacking.size());
        r.overwrittenBy = -1;
        uint32_t most = 0;
        for (const auto& [by, count] : t.overwrittenBy) {
            r.overwritten += count;
            if (count > most && by >= 0 && static_cast<size_t>(by) < indexOf.size()) {
                most = count;
                r.overwrittenBy = indexOf[by];
            }
        }
        r.firstPixel = static_cast<uint32_t>(usedPixels);
        for (const Pixel& p : t.pixels) {
            if (!p.alive) continue;
            if (usedPixels < maxPixels) {
                const auto o = l.owners.find(p.key);
                pixels[usedPixels] = {p.key >> 1, static_cast<uint8_t>(p.key & 1), p.colour,
                                      o != l.owners.end() ? o->second.art : uint8_t{0}, p.line,
                                      static_cast<uint8_t>(p.shadow), p.x, p.y};
            }
            ++usedPixels;
        }
        r.pixels = static_cast<uint32_t>(usedPixels) - r.firstPixel;
    }
    return n;
}

std::vector<uint32_t> firstPixelsOn(const uint8_t* surface, int y0, int y1) {
    sweep();
    std::vector<uint32_t> out;
    for (const Text& t : gLedger.texts) {
        if (t.gone || t.surface != surface || t.spans.empty() || t.spans[0].y0 < y0 || t.spans[0].y0 >= y1) continue;
        for (const Pixel& p : t.pixels)
            if (p.alive) {
                out.push_back(p.key >> 1);
                break;
            }
    }
    return out;
}

std::string charactersOf(const char* text) {
    std::string out;
    for (const uint32_t c : glyphsOf(text)) test::appendUtf8(out, c);
    return out;
}

std::vector<uint32_t> firstPixelsOf(const char* text) {
    sweep();
    const std::vector<uint32_t> glyphs = glyphsOf(text);
    std::vector<uint32_t> turned(glyphs.rbegin(), glyphs.rend());
    std::vector<uint32_t> mirrored = turned;  // its numbers turned back
    for (size_t i = 0; i < mirrored.size();) {
        size_t end = i;
        while (end < mirrored.size() && digit(mirrored[end])) ++end;
        std::reverse(mirrored.begin() + static_cast<long>(i), mirrored.begin() + static_cast<long>(end));
        i = end > i ? end : i + 1;
    }
    std::vector<uint32_t> out;
    for (const Text& t : gLedger.texts) {
        if (t.gone || (t.codes != glyphs && t.codes != turned && t.codes != mirrored)) continue;
        for (const Pixel& p : t.pixels)
            if (p.alive) {
                out.push_back(p.key >> 1);
                break;
            }
    }
    return out;
}

}  // namespace readable::ledger
