/*
 * Gives the windowed apps their common machinery on background 0 and hardware window 1. An app
 * loads its picture, writes text over it, then steps its slide phases while the background scroll
 * and the window's edges follow the slide position. Sprites are taken and released in pairs that
 * cover both tiles and palette use. The rest serves the contents: list scrolling, the stat box's
 * lines, line breaking, and finding where key icons belong in written text.
 */
#include "scenes/pda/appwindow.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "drune/audio/sounds.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/shared/langs.h"
#include "drune/shared/utf8.h"
#include "drune/translations/translations.h"
#include "drune/tte_rtl.h"
#include "gameinput.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/block.h"
#include "korri/graphics/gfxdata.h"
#include "korri/input.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/posprintf.h"
#include "korri/tte/writer.h"
#include "savedata.h"
#include "scenes/pda/sprite_parts.h"
#include "scenes/pda/widget_statbox.h"
#include "systems/overlay/bgpicture.h"
#include "systems/overlay/overlaycommon.h"
#include "systems/uibuttons.h"
#include "systems/visuals/framework.h"

namespace scenes::pda::appwindow {

namespace {
namespace tiles = korri::kit::obj_tile_manager;
namespace langs = shared::langs;
constexpr int kScreenBlockEntries = 0x400;
constexpr uint16_t kDisplayWin1 = 0x4000;
constexpr int32_t kRefusedSound = 73;
constexpr int kKeyDx = 1, kKeyDy = -4;  // a key's icon from where its token began
}  // namespace

// A language number out of range falls back to 0, so later lookups by language stay within the
// known ones.
uint8_t language() {
    const uint8_t l = getLanguage();
    return l < langs::kLanguageCount ? l : 0;
}
bool rightToLeft() { return langs::isRightToLeft(language()); }
const char* text(uint16_t id) { return drune::translations::getText(id, language()); }

uint16_t* screenMap() { return korriGetSeMem() + kScreenBlock * kScreenBlockEntries; }
void clearScreenMap() { std::fill(screenMap(), screenMap() + kScreenBlockEntries, uint16_t{0}); }

void setMenuRepeat() {
    korri::input::KeyRepeater& r = korri::input::keyRepeater;
    // The four direction keys. The timer starts at the full delay, so the first repeat waits 15
    // frames.
    r.mask = 0x00F0;
    r.timer = 15;
    r.delay = 15;
    r.interval = 5;
}

// Changes the kept display word rather than the register itself; other bits stay as they are.
void setDisplay(uint16_t bits, bool on) {
    drune::scenes::display = static_cast<uint16_t>(on ? drune::scenes::display | bits : drune::scenes::display & ~bits);
}

// With slideIn 3, phase 3 slides in, 4 is active, 5 slides out and 6 is gone. A hide during phase
// 3 restarts the slide, passes through 4 without calling active, and goes on to 5. Phase 6 does
// not advance: it repeats until the app is closed.
void stepWindowPhases(uint8_t& phase, uint8_t slideIn, pdacommon::PdaSlide& slide, bool hiding, void (*active)()) {
    switch (phase - slideIn) {
        case 0:
        case 2:
            pdacommon::update(&slide);
            if (pdacommon::done(&slide)) ++phase;
            break;
        case 1:
            if (hiding)
                ++phase;
            else
                active();
            break;
        case 3:
            setDisplay(0x0100, false);  // background 0
            pdacommon::appIsBusy = false;
            break;
        default: break;
    }
}

void writeTitle(uint16_t picture, int region, uint16_t textId, const TitleLook& look) {
    const bool chinese = language() == langs::langChineseSimplified;
    if (chinese && look.mainFontInChinese)
        systems::overlay::overlaycommon::initMainText(picture, region, 0, screenMap());
    else
        systems::overlay::overlaycommon::initSmallText(picture, region, 0, screenMap());
    // Read after the font is set up, because the title is placed by this context's margins.
    TTC* tc = tte_get_context();
    tte_set_ink(look.ink);
    tte_set_shadow(look.shadow);
    // Two lines of the small font a row apart: a letter's foot would touch
    // the top of one under it.
    if (tc->lineSpacing < 1) tte_set_line_spacing(1);
    if (rightToLeft()) {
        tte_set_pos(tc->marginRight - look.rtlInset, tc->marginTop);
        tte_write_rtl(text(textId));
    } else {
        tte_set_pos(tc->marginLeft, tc->marginTop + (chinese ? look.chineseDrop : 0));
        tte_write(text(textId));
    }
}

ListStep stepList(const ListKeys& list) {
    using korri::input::kiDown;
    using korri::input::kiUp;
    // Up wins when both keys are down.
    const bool up = gameinput::menukeyRepeated(kiUp, 0);
    if (!up && !gameinput::menukeyRepeated(kiDown, 0)) return lsNoKey;
    bool scrolled = false, moved = true;
    // The cursor moves first, and the list scrolls only once the cursor is at its edge. With 3
    // rows, cursor 2 and offset 4 of 7, down leaves the cursor and makes the offset 5.
    if (list.cursor && (up ? *list.cursor > 0 : *list.cursor < list.rows - 1)) {
        *list.cursor += up ? -1 : 1;
    } else if (up ? list.offset > 0 : list.offset < list.lastOffset) {
        list.offset += up ? -1 : 1;
        scrolled = true;
    } else {
        moved = false;
        // Tests for a fresh press, not a repeat, so holding the key at an end does not replay the
        // sound.
        if (list.refuse && gameinput::menukeyHit(up ? kiUp : kiDown, 0)) drune::audio::playSound(kRefusedSound);
    }
    if (moved) pdacommon::playCursorSound(list.pitch);
    return scrolled ? lsScrolled : lsKey;
}

int loadWindow(uint16_t picture) {
    korri::reg16(hw::reg::BG0CNT) = kBg0Control;
    systems::visuals::loadBackground(0, picture);
    if (!systems::overlay::bgpicture::known(picture)) return 0;
    const korri::backgrounds::BgData& bg = korri::backgrounds::staticBgData[picture];
    // A compressed image's first word holds the unpacked size in bytes above its low 8 bits, and a
    // tile takes 32 bytes: a size of 10240 gives 320 tiles. Uncompressed lengths are divided by 8
    // instead, as they count 4-byte words.
    if (bg.tileCompression) return static_cast<int>((korriBgImgData[picture][0] >> 8) / 32);
    return bg.tileLength / 8;
}

void placeWindow(int32_t x, int32_t y, int width, int height, int vofs) {
    // Scrolling moves the view, not the picture, so a window at x = 40 needs an offset of -40,
    // which wraps in the 16-bit register.
    korri::reg16(hw::reg::BG0HOFS) = static_cast<uint16_t>(-x);
    korri::reg16(hw::reg::BG0VOFS) = static_cast<uint16_t>(vofs - y);
    // Clamping keeps a half-departed window valid: x = -100 with width 240 gives edges 0 and 140.
    korri::reg16(hw::reg::WIN1L) = static_cast<uint16_t>(std::clamp(x, 0, 320));
    korri::reg16(hw::reg::WIN1R) = static_cast<uint16_t>(std::clamp(x + width, 0, 320));
    korri::reg16(hw::reg::WIN1T) = static_cast<uint16_t>(std::clamp(y, 0, 180));
    korri::reg16(hw::reg::WIN1B) = static_cast<uint16_t>(std::clamp(y + height, 0, 180));
}

void windowOn() {
    setDisplay(kDisplayWin1, true);
    korri::reg16(hw::reg::WININ) = 0x3F3F;
    // The low byte leaves out bit 0, background 0, outside the windows; the high byte, for the
    // object window, is kept.
    korri::reg16(hw::reg::WINOUT) = static_cast<uint16_t>((korri::reg16(hw::reg::WINOUT) & 0xFF00) | 0x003E);
}

void windowOff() { setDisplay(kDisplayWin1, false); }

AppSprite takeSprite(uint16_t graphic, int frames) {
    const auto& g = korri::graphics::staticGfxData[graphic];
    AppSprite s;
    s.graphic = graphic;
    // frameSize counts 4-byte words: a frame of 32 words is 128 bytes, or 4 tiles, so 46 such
    // frames take 184. Each take needs one releaseSprite, which returns both the tiles and the
    // palette use.
    s.tiles = std::max(1, static_cast<int>(g.frameSize * 4 / 32) * frames);
    s.bank = parts::acquirePal(graphic);
    s.tile = tiles::allocObjTiles(s.tiles, 2);
    parts::copyImage(s.tile, graphic, 0, static_cast<uint32_t>(s.tiles) * 32);
    return s;
}

void releaseSprite(AppSprite& s) {
    // A negative tile marks an empty sprite. Resetting s below restores that mark, so a second
    // release does nothing.
    if (s.tile < 0) return;
    tiles::freeObjTiles(s.tile);
    parts::releasePal(s.graphic);
    s = {};
}

OBJ_ATTR objOf(const AppSprite& s, uint32_t shape, uint32_t size, int frame) {
    const auto& g = korri::graphics::staticGfxData[s.graphic];
    // Frames lie one after another, so with 4 tiles each, frame 3 starts 12 tiles in. The frame is
    // not checked here; callers keep it below the number taken.
    const int perFrame = std::max(1, static_cast<int>(g.frameSize * 4 / 32));
    return parts::makeObj(shape, size, s.tile + perFrame * frame, s.bank, 0);
}

void put(const OBJ_ATTR& o, int32_t x, int32_t y, int width, int height) {
    if (x + width <= 0 || x >= 320 || y + height <= 0 || y >= 180) return;
    parts::put(o, x, y);
}

void setStatbox(uint16_t caption, const char* value) {
    widget_statbox::Statbox* box = widget_statbox::curStatbox;
    if (!box) return;
    // The value is copied into the box's own buffer first, since callers pass local arrays that
    // end with their call.
    korri::posprintf::format(box->text, sizeof box->text, "%s", value);
    widget_statbox::setLabels(box, text(caption), box->text);
}

void setStatboxFraction(uint16_t caption, int a, int b) {
    char value[32];
    korri::posprintf::format(value, sizeof value, "%d/%d", a, b);
    setStatbox(caption, value);
}

void setStatboxPercent(uint16_t caption, int percent) {
    char value[16];
    korri::posprintf::format(value, sizeof value, "%d%%", percent);
    setStatbox(caption, value);
}

namespace {

// Width of text[begin, end) with its key tokens as spacers.
int measure(const char* begin, const char* end, const char* spacer) {
    std::string plain;
    for (const char* p = begin; p < end;) {
        // A token counts as the spacer that takes its place on screen, not as its own letters.
        if (const systems::uibuttons::GamekeyString* token = systems::uibuttons::getKeystr(p)) {
            plain += spacer;
            p += std::strlen(token->token);
        } else {
            plain += *p++;
        }
    }
    // Measured on one line: the context's own margins would break it.
    TTC* tc = tte_get_context();
    // The context is shared with the writer, so its margins are put back after measuring.
    const int16_t left = tc->marginLeft, right = tc->marginRight;
    tc->marginLeft = 0;
    tc->marginRight = 0x7FFF;
    const int width = tte_get_text_size(plain.c_str()).x;
    tc->marginLeft = left;
    tc->marginRight = right;
    return width;
}

}  // namespace

std::string wrapText(const char* text, int width, const char* spacer) {
    std::string out = text ? text : "";
    size_t lineStart = 0, lastBlank = std::string::npos;
    size_t i = 0;
    while (i < out.size()) {
        if (out[i] == '\n') {
            lineStart = ++i;
            lastBlank = std::string::npos;
            continue;
        }
        // One step takes a whole character, key token or markup group, so a break cannot fall
        // inside one.
        size_t next = i + static_cast<size_t>(drune::shared::utf8::charSize(out.c_str() + i));
        if (const systems::uibuttons::GamekeyString* token = systems::uibuttons::getKeystr(out.c_str() + i))
            next = i + std::strlen(token->token);
        else if (out[i] == '#' && i + 1 < out.size() && out[i + 1] == '{')
            next = static_cast<size_t>(tte_skip_group(out.c_str() + i) - out.c_str());
        // The first item of a line is accepted even if too wide, which keeps the loop moving
        // forward. Blanks do not force a break and may hang over the edge.
        if (i > lineStart && out[i] != ' ' && measure(out.data() + lineStart, out.data() + next, spacer) > width) {
            if (lastBlank != std::string::npos) {
                // The blank itself becomes the break, so the length stays the same, and scanning
                // resumes at the new line's start. With room for five equal-width letters, "ab cd
                // ef" overflows at "e" and the blank before it is replaced.
                out[lastBlank] = '\n';
                lineStart = lastBlank + 1;
            } else {
                out.insert(out.begin() + static_cast<std::ptrdiff_t>(i), '\n');
                lineStart = i + 1;
            }
            lastBlank = std::string::npos;
            i = lineStart;
            continue;
        }
        if (out[i] == ' ') lastBlank = i;
        i = next;
    }
    return out;
}

bool hasKeyToken(const char* text) {
    // Tries each byte as a token's start; null or empty text gives false.
    for (const char* p = text; p && *p; ++p)
        if (systems::uibuttons::getKeystr(p)) return true;
    return false;
}

int takeKeyIcons(KeyIcon* keys, int count, int room, uint16_t picture, int region) {
    // The recorded places are in the region's cells: from its first cell.
    const korri::backgrounds::BgTextRegion& r = korri::backgrounds::staticBgData[picture].regions[region];
    // Measured in the current font, so call this before the context changes from the one the text
    // was written with.
    const int spacer = tte_get_text_size(kKeySpacer).x;
    const bool rtl = rightToLeft();
    for (const auto& k : systems::uibuttons::gamekeysToDraw) {
        if (count >= room) break;
        const int left = rtl ? k.x - spacer : k.x;
        // Masking with ~7 rounds the region's corner down to its 8-pixel cell: 43 becomes 40. The
        // recorded tokens are only read here, not cleared.
        keys[count++] = {k.key, static_cast<int16_t>(left + kKeyDx + (r.x1 & ~7)),
                         static_cast<int16_t>(k.y + kKeyDy + (r.y1 & ~7))};
    }
    return count;
}

}  // namespace scenes::pda::appwindow
