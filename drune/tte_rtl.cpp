/*
 * Lays text out from the right margin leftwards and prepares strings for writers that only go left
 * to right. tte_write_rtl hands the shared walker three procedures, for a new line, a glyph and a
 * number, which move the cursor of the current context. numberLength decides what counts as one
 * number, and both drawing and mirroring go by it, so they agree on which digits stay together.
 * The copy functions first cut the source to the whole characters that fit, then rearrange them
 * and end the result with a terminator.
 */
#include "drune/tte_rtl.h"

#include <algorithm>
#include <cstring>

#include "drune/shared/utf8.h"
#include "korri/tte/context.h"
#include "korri/tte/glyph.h"
#include "korri/tte/observer.h"
#include "korri/tte/writer.h"

namespace {

// The cursor marks the right edge of the free space, so a line starts at the right margin and each
// glyph subtracts its width before it is drawn.
void newLineRtl(TTC* tc) {
    tc->cursorY = static_cast<int16_t>(tc->cursorY + tte_line_advance(tc));
    tc->cursorX = tc->marginRight;
}

void putGlyphRtl(TTC* tc, unsigned code) {
    const unsigned gid = tte_glyph_index(tc, code);
    if (gid == kNoGlyph) {
        tte_observe_lacking(tc, code);
        return;
    }
    const int w = tte_glyph_width(tc->font, gid);
    // With the cursor at 10, a width of 8 and a left margin of 4, the glyph would start at 2 and
    // so wraps. The test is made once: a glyph wider than the whole line is still drawn, past the
    // left margin.
    const bool wrap = tc->cursorX - w < tc->marginLeft;
    if (!wrap) {
        tc->cursorX = static_cast<int16_t>(tc->cursorX - w);
    } else {
        tc->cursorY = static_cast<int16_t>(tc->cursorY + tte_line_advance(tc));
        tc->cursorX = static_cast<int16_t>(tc->marginRight - w);
    }
    tte_observe_glyph(tc, code, wrap);
    if (tc->drawgProc) tc->drawgProc(gid);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A character that joins the digits on both of its sides into one number.
bool isSeparator(char c) { return c == ',' || c == '.' || c == '/' || c == ':' || c == '+' || c == '-'; }

// A number is laid down whole: it moves the cursor left by its width (or
// starts a new line when it would pass the left margin), then its digits are
// drawn from there left to right, and the cursor ends at its left edge.
const char* putNumberRtl(TTC* tc, const char* text) {
    const int n = drune::tte_rtl::numberLength(text);
    int width = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned gid = tte_glyph_index(tc, static_cast<unsigned char>(text[i]));
        // Characters without a glyph add no width here and are passed over below, so both passes
        // agree on the extent.
        if (gid != kNoGlyph) width += tte_glyph_width(tc->font, gid);
    }
    int x = tc->cursorX - width;
    bool wrap = x < tc->marginLeft;
    if (wrap) {
        tc->cursorY = static_cast<int16_t>(tc->cursorY + tte_line_advance(tc));
        x = tc->marginRight - width;
    }
    const auto left = static_cast<int16_t>(x);
    for (int i = 0; i < n; ++i) {
        const unsigned gid = tte_glyph_index(tc, static_cast<unsigned char>(text[i]));
        if (gid == kNoGlyph) {
            tte_observe_lacking(tc, static_cast<unsigned char>(text[i]));
            continue;
        }
        tc->cursorX = static_cast<int16_t>(x);
        tte_observe_glyph(tc, static_cast<unsigned char>(text[i]), wrap);
        // Only the first glyph drawn reports the new line; the rest of the number follows on the
        // same one.
        wrap = false;
        if (tc->drawgProc) tc->drawgProc(gid);
        x += tte_glyph_width(tc->font, gid);
    }
    tc->cursorX = left;
    return text + n;
}

// Length of the source prefix, in whole characters, that fits capacity - 1.
std::size_t fittingPrefix(const char* source, std::size_t capacity) {
    // Without this test capacity - 1 would wrap round to the largest size and let everything fit.
    if (!capacity) return 0;
    std::size_t n = 0;
    while (source[n]) {
        const std::size_t size = static_cast<std::size_t>(drune::shared::utf8::charSize(source + n));
        if (n + size > capacity - 1) break;
        n += size;
    }
    return n;
}

// The characters of source that fit, in reverse order, each multi-byte
// character kept intact.
void reverseInto(char* destination, std::size_t capacity, const char* source) {
    const std::size_t n = source ? fittingPrefix(source, capacity) : 0;
    std::size_t at = 0;
    while (at < n) {
        const std::size_t size = static_cast<std::size_t>(drune::shared::utf8::charSize(source + at));
        // A character that starts at byte at of the source ends at byte n - at of the result. For
        // "ab" followed by a two-byte character, n is 4: a lands at 3, b at 2 and the last
        // character at 0.
        std::memcpy(destination + n - at - size, source + at, size);
        at += size;
    }
    destination[n] = '\0';
}

}  // namespace

int tte_putc_rtl(int code) {
    TTC* tc = gp_tte_context;
    const unsigned gid = tte_glyph_index(tc, static_cast<unsigned>(code));
    if (gid == kNoGlyph) {
        tte_observe_lacking(tc, static_cast<unsigned>(code));
        return 0;
    }
    const int w = tte_glyph_width(tc->font, gid);
    const bool wrap = tc->cursorX - w < tc->marginLeft;
    if (wrap) newLineRtl(tc);
    tc->cursorX = static_cast<int16_t>(tc->cursorX - w);
    tte_observe_glyph(tc, static_cast<unsigned>(code), wrap);
    if (tc->drawgProc) tc->drawgProc(gid);
    return w;
}

int tte_write_rtl(const char* text) {
    static constexpr TextDirection kRightToLeft = {newLineRtl, -1, putGlyphRtl, putNumberRtl};
    return tte_walk(text, kRightToLeft);
}

namespace drune::tte_rtl {

// A separator is taken only together with the digit after it, so "12,5." gives 4. The byte after
// text[n] is read only when text[n] is a separator, which keeps the scan from passing the
// terminator.
int numberLength(const char* text) {
    if (!text || !isDigit(text[0])) return 0;
    int n = 1;
    for (;;) {
        if (isDigit(text[n]))
            ++n;
        else if (isSeparator(text[n]) && isDigit(text[n + 1]))
            n += 2;
        else
            return n;
    }
}

int pieceLength(const char* text) {
    const int number = numberLength(text);
    return number ? number : shared::utf8::charSize(text);
}

// "ab 1:05" is first reversed to "50:1 ba", then its number is turned back, giving "1:05 ba".
void copyStringMirrored(char* destination, std::size_t capacity, const char* source) {
    if (!destination || !capacity) return;
    reverseInto(destination, capacity, source);
    // A number reversed with the rest is still a number of the same extent:
    // turning it back puts its digits in reading order again.
    for (char* p = destination; *p;) {
        const int n = pieceLength(p);
        if (isDigit(*p)) std::reverse(p, p + n);
        p += n;
    }
    tte_observe_turned(destination, true);
}

// Only digits form a run here, without the separators numberLength accepts: "1:05" becomes "1:50".
// Groups from #{ to } are stepped over, so "#{c12}34" becomes "#{c12}43".
void reverseNums(char* text, int length) {
    if (!text) return;
    int i = 0;
    while (i < length) {
        if (text[i] == '#' && i + 1 < length && text[i + 1] == '{') {
            i += 2;
            while (i < length && text[i] && text[i] != '}') ++i;
            continue;
        }
        if (isDigit(text[i])) {
            int end = i;
            while (end < length && isDigit(text[end])) ++end;
            std::reverse(text + i, text + end);
            i = end;
            continue;
        }
        ++i;
    }
}

// The cut comes before the turning: "1234" with a capacity of 4 is shortened to "123" and gives
// "321".
void copyStringNumsReversed(char* destination, std::size_t capacity, const char* source) {
    if (!destination || !capacity) return;
    const std::size_t n = source ? fittingPrefix(source, capacity) : 0;
    std::size_t i = 0;
    while (i < n) {
        if (isDigit(source[i])) {
            std::size_t end = i;
            while (end < n && isDigit(source[end])) ++end;
            std::reverse_copy(source + i, source + end, destination + i);
            i = end;
        } else {
            destination[i] = source[i];
            ++i;
        }
    }
    destination[n] = '\0';
}

void copyStringReversed(char* destination, std::size_t capacity, const char* source) {
    if (!destination || !capacity) return;
    reverseInto(destination, capacity, source);
    tte_observe_turned(destination, false);
}

void copyString(char* destination, std::size_t capacity, const char* source) {
    if (!destination || !capacity) return;
    const std::size_t n = source ? fittingPrefix(source, capacity) : 0;
    // A null source leaves n at 0, and memcpy must not be given a null pointer even for no bytes.
    if (n) std::memcpy(destination, source, n);
    destination[n] = '\0';
}

}  // namespace drune::tte_rtl
