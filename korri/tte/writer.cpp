/*
 * Walks a text and turns it into glyphs, line breaks, tabs and "#{...}" commands that act on the
 * current context. tte_write() passes a left-to-right set of callbacks to tte_walk(), which tells
 * the observer of the start and end around the shared loop; tte_putc() wraps, draws and advances.
 * tte_get_text_size() repeats the same parsing and wrapping without drawing, so a change to one
 * must be made in the other.
 */
#include "korri/tte/writer.h"

#include <algorithm>
#include <cstdlib>

#include "korri/tte/context.h"
#include "korri/tte/glyph.h"
#include "korri/tte/observer.h"

const TteObserver* tte_observer = nullptr;

namespace {

void newLine(TTC* tc) {
    // The advance is read from the current font and spacing.
    tc->cursorY = static_cast<int16_t>(tc->cursorY + tte_line_advance(tc));
    tc->cursorX = tc->marginLeft;
}

// Reads a signed decimal number; returns the position after it.
const char* readNumber(const char* p, int* value) {
    // strtol leaves end at p when there is no number, which yields 0 with nothing consumed.
    char* end = nullptr;
    const long v = std::strtol(p, &end, 10);
    if (end == p) {
        *value = 0;
        return p;
    }
    *value = static_cast<int>(std::clamp(v, -32768L, 32767L));
    return end;
}

// Runs one command from [cmd, end). Names are matched as prefixes, and an unknown command is
// ignored.
void runCommand(TTC* tc, const char* cmd, const char* end) {
    auto is = [&](const char* name, std::size_t len) {
        // The length is tested first, so the comparison never reads past the command.
        return static_cast<std::size_t>(end - cmd) >= len && std::equal(name, name + len, cmd);
    };
    int value = 0;
    if (is("ci:", 3) || is("cs:", 3) || is("cp:", 3) || is("cx:", 3)) {
        readNumber(cmd + 3, &value);
        const int slot = cmd[1] == 'i' ? TTE_INK : cmd[1] == 's' ? TTE_SHADOW : cmd[1] == 'p' ? TTE_PAPER : TTE_SPECIAL;
        tc->cattr[slot] = static_cast<uint16_t>(value);
    } else if (is("X:", 2) || is("Y:", 2) || is("x:", 2) || is("y:", 2)) {
        readNumber(cmd + 2, &value);
        int16_t& axis = (cmd[0] == 'X' || cmd[0] == 'x') ? tc->cursorX : tc->cursorY;
        // Capitals set the position, small letters move it: "X:40" goes to 40, and "x:-4" then to
        // 36.
        axis = static_cast<int16_t>((cmd[0] == 'X' || cmd[0] == 'Y') ? value : axis + value);
    } else if (is("Ps", 2)) {
        tc->savedX = tc->cursorX;
        tc->savedY = tc->cursorY;
    } else if (is("Pr", 2)) {
        tc->cursorX = tc->savedX;
        tc->cursorY = tc->savedY;
    } else if (is("P", 1)) {
        tc->cursorX = tc->marginLeft;
        tc->cursorY = tc->marginTop;
    }
}

}  // namespace

// Expects text at the "#{". An unclosed group ends at the terminator, never beyond it.
const char* tte_skip_group(const char* text) {
    const char* p = text + 2;
    while (*p && *p != '}') ++p;
    return *p ? p + 1 : p;
}

const char* tte_cmd_default(const char* text) {
    TTC* tc = gp_tte_context;
    const char* end = tte_skip_group(text);
    // Leaves the closing brace out of the last command; an unclosed group has none to leave out.
    const char* close = (end > text && end[-1] == '}') ? end - 1 : end;
    const char* cmd = text + 2;
    while (cmd < close) {
        const char* sep = std::find(cmd, close, ';');
        runCommand(tc, cmd, sep);
        // Steps over the semicolon, so "#{ci:3;X:10}" runs as two commands.
        cmd = sep < close ? sep + 1 : close;
    }
    return end;
}

// Decodes one character and, when next is given, stores the position after it. Bytes C3 A9 give (3
// << 6) | 0x29 = 0xE9. Bytes 0x80 to 0xBF and 0xF8 upward, met as a first byte, stand for
// themselves.
unsigned utf8_decode_char(const char* text, const char** next) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned b0 = p[0];
    int size = 1;
    unsigned code = b0;
    if (b0 >= 0xF0 && b0 <= 0xF7) {
        size = 4;
        code = b0 & 0x07;
    } else if (b0 >= 0xE0) {
        size = b0 <= 0xEF ? 3 : 1;
        code = b0 <= 0xEF ? (b0 & 0x0F) : b0;
    } else if (b0 >= 0xC0) {
        size = 2;
        code = b0 & 0x1F;
    }
    for (int i = 1; i < size; ++i) {
        // Stopping here also keeps next from moving past the end of the text.
        if (!p[i]) {  // cut short by the terminator: the lead byte stands alone
            size = 1;
            code = b0;
            break;
        }
        code = (code << 6) | (p[i] & 0x3F);
    }
    if (next) *next = text + size;
    return code;
}

// Draws one character at the cursor and returns its advance, or 0 when the font lacks it.
int tte_putc(int code) {
    TTC* tc = gp_tte_context;
    const unsigned gid = tte_glyph_index(tc, static_cast<unsigned>(code));
    if (gid == kNoGlyph) {
        tte_observe_lacking(tc, static_cast<unsigned>(code));
        return 0;
    }
    const int w = tte_glyph_width(tc->font, gid);
    // A glyph that ends exactly on the margin still fits: at 95 with a right margin of 100, width
    // 5 stays and width 6 wraps. At the left margin there is no wrap, as a glyph wider than the
    // line would only leave an empty line.
    const bool wrap = tc->cursorX + w > tc->marginRight && tc->cursorX > tc->marginLeft;
    // Must precede the observer and the drawing, which both take the position from the context's
    // cursor.
    if (wrap) newLine(tc);
    tte_observe_glyph(tc, static_cast<unsigned>(code), wrap);
    if (tc->drawgProc) tc->drawgProc(gid);
    tc->cursorX = static_cast<int16_t>(tc->cursorX + w);
    return w;
}

namespace {

// Returns the bytes consumed. The direction supplies what differs between writers: the line break,
// the tab step and how glyphs and numbers are placed.
int walkText(const char* text, const TextDirection& direction) {
    if (!text) return 0;
    TTC* tc = gp_tte_context;
    const char* p = text;
    while (*p) {
        const char c = *p;
        if (c == '\n') {
            direction.newLine(tc);
            ++p;
        } else if (c == '\r') {
            direction.newLine(tc);
            // A CR LF pair is one line break.
            p += (p[1] == '\n') ? 2 : 1;
        } else if (c == '\t') {
            // Moves to a multiple of the tab width counted from x = 0, not from the margin.
            tc->cursorX = static_cast<int16_t>((tc->cursorX / kTteTabWidth + direction.tabStep) * kTteTabWidth);
            ++p;
        } else if (c == '#' && p[1] == '{') {
            p = tte_cmd_default(p);
        } else if (c == '\\' && p[1] == '#') {
            direction.putGlyph(tc, '#');
            p += 2;
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            direction.putGlyph(tc, utf8_decode_char(p, &p));
        } else if (direction.putNumber && c >= '0' && c <= '9') {
            // Takes the whole number and returns the position after it; without this callback
            // digits are drawn like other characters.
            p = direction.putNumber(tc, p);
        } else {
            direction.putGlyph(tc, static_cast<unsigned char>(c));
            ++p;
        }
    }
    return static_cast<int>(p - text);
}

}  // namespace

int tte_walk(const char* text, const TextDirection& direction) {
    // Read once, so begin and end go to the same observer even if the pointer changes during the
    // text.
    const TteObserver* const observer = tte_observer;
    if (observer && observer->begin) observer->begin(gp_tte_context);
    const int consumed = walkText(text, direction);
    if (observer && observer->end) observer->end(gp_tte_context);
    return consumed;
}

int tte_write(const char* text) {
    static constexpr TextDirection kLeftToRight = {
        newLine, +1, [](TTC*, unsigned code) { tte_putc(static_cast<int>(code)); }, nullptr};
    return tte_walk(text, kLeftToRight);
}

// Measures from the left margin, not the cursor. Command groups are skipped, so their cursor moves
// do not count.
POINT16 tte_get_text_size(const char* text) {
    const TTC* tc = gp_tte_context;
    int x = tc->marginLeft;
    int widest = 0;
    int lines = 1;
    const int advance = tte_line_advance(tc);
    auto breakLine = [&] {
        widest = std::max(widest, x - tc->marginLeft);
        x = tc->marginLeft;
        ++lines;
    };
    for (const char* p = text ? text : ""; *p;) {
        const char c = *p;
        unsigned code;
        if (c == '\n') {
            breakLine();
            ++p;
            continue;
        }
        if (c == '\r') {
            breakLine();
            p += (p[1] == '\n') ? 2 : 1;
            continue;
        }
        if (c == '\t') {
            x = (x / kTteTabWidth + 1) * kTteTabWidth;
            ++p;
            continue;
        }
        if (c == '#' && p[1] == '{') {
            p = tte_skip_group(p);
            continue;
        }
        if (c == '\\' && p[1] == '#') {
            code = '#';
            p += 2;
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            code = utf8_decode_char(p, &p);
        } else {
            code = static_cast<unsigned char>(c);
            ++p;
        }
        const unsigned gid = tte_glyph_index(tc, code);
        if (gid == kNoGlyph) continue;
        const int w = tte_glyph_width(tc->font, gid);
        // The same test as in tte_putc(), so measured lines break where written ones do.
        if (x + w > tc->marginRight && x > tc->marginLeft) breakLine();
        x += w;
    }
    // The last line has no break after it to record its width.
    widest = std::max(widest, x - tc->marginLeft);
    // The last line adds only its glyph height: three lines of height 12 with spacing 2 give 2 *
    // 14 + 12 = 40.
    const int height = (lines - 1) * advance + (tc->font ? tc->font->charH : 0);
    return POINT16{static_cast<int16_t>(widest), static_cast<int16_t>(height)};
}

void tte_erase_screen() {
    const TTC* tc = gp_tte_context;
    // Covers the whole surface, whatever the margins; without an erase procedure nothing happens.
    if (tc->eraseProc) tc->eraseProc(0, 0, tc->dst.width, tc->dst.height);
}

void tte_erase_rect(int left, int top, int right, int bottom) {
    const TTC* tc = gp_tte_context;
    if (tc->eraseProc) tc->eraseProc(left, top, right, bottom);
}
