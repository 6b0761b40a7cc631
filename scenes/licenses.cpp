/*
 * Scrolls a long text over a pattern using a surface only 32 lines high. update moves the scroll
 * position and refresh draws just the lines that came into range, each into the row given by its
 * number modulo 32, while draw hands the scroll to the background registers, whose wrapping does
 * the rest. show must set up the map, the text context and the empty line range before its first
 * refresh. Leaving goes through a closing fade whose callback switches to the title.
 */
#include "scenes/licenses.h"

#include <algorithm>
#include <cstring>

#include "drune/audio.h"
#include "drune/fonts.h"
#include "drune/systems/transition.h"
#include "gameinput.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/block.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/tte/writer.h"
#include "korri/utils.h"
#include "output/scenes/switches.h"
#include "scenes/textlayer.h"
#include "systems/visuals/framework.h"

namespace scenes::licenses {

constinit State state;

namespace {

namespace transition = drune::systems::transition;

constexpr uint32_t kTextScreen = 28;
constexpr uint32_t kPatternScreen = 31;
constexpr int kTextBank = 8;
constexpr int kFirstTile = 1;
// The surface: 256 x 256 pixels, 32 lines of 8 that the scroll wraps round.
// Map entries hold tile numbers up to 1023, so of the 32 columns from tile 1
// the last would need tile 1024: the surface is 31 columns wide and the last
// column of the map stays blank (the lines keep within 248 pixels).
constexpr int kColumns = 31, kRows = 32;
constexpr int kSurfaceLines = 32;
// Puts the surface 32 pixels in from the left of the screen, so text centred on surface column 128
// appears at screen column 160.
constexpr int kTextShift = -32;
constexpr uint16_t kBackdrop = 0x7C00;
constexpr uint16_t kColours[6] = {0x7FFF, 0x7F27, 0x3BDF, 0x0E3C, 0x2318, 0x7E4E};
constexpr uint16_t kDisplay = 0x0100 | 0x0800 | 0x1000 | 0x40;

int64_t pixels(int32_t scroll) { return scroll / 256; }

void drawLine(int64_t n) {
    TTC* previous = tte_get_context();
    tte_set_context(&state.text);
    const int y = static_cast<int>(8 * (((n % kSurfaceLines) + kSurfaceLines) % kSurfaceLines));
    // Erased even when n lies outside the text, otherwise the line drawn 32 earlier or later would
    // show in the blank space above and below.
    tte_erase_rect(0, y, kColumns * 8, y + 8);
    if (n >= 0 && n < kLineCount) {
        const char* line = licenceLines[n];
        tte_set_ink(1);
        tte_set_shadow(2);
        if (line[0] == '@') {
            tte_set_pos(4, y);
            tte_write(line + 1);
        } else {
            const POINT16 size = tte_get_text_size(line);
            tte_set_pos(128 - size.x / 2, y);
            tte_write(line);
        }
    }
    tte_set_context(previous);
}

// Draws the lines that came into view since the last call.
void refresh() {
    const int64_t y = pixels(state.vars.scroll);
    // At the top y is -8, giving lines -2 to 23. The range holds at most 27 lines, fewer than the
    // surface's 32, so two lines in range do not share a row.
    const int64_t first = (y - 8) / 8, last = (y + 195) / 8;
    Vars& v = state.vars;
    for (int64_t n = first; n <= last; ++n)
        if (n < v.first || n > v.last) drawLine(n);
    v.first = first;
    v.last = last;
}

void leave() { goToTitleScreen(); }

void show() {
    state = {};
    drune::scenes::display = kDisplay;
    drune::audio::playSong(drune::audio::bgmNavigator, 5, 256);
    // Must come before loadBackground, or it could wipe the pattern's tiles. It also leaves tile 0
    // blank, which the cleared map entries show.
    korri::utils::memset32(korriGetTileMem(), 0, 0x20000 / 4);
    // The offset counts map entries, 0x400 to a screen, while the length counts bytes, 0x800 to a
    // screen: screens 28 and 29 are cleared, the two that the 512-pixel-wide map uses.
    std::memset(korriGetSeMem() + 28 * 0x400, 0, 2 * 0x800);
    korri::reg16(hw::reg::BG3CNT) = static_cast<uint16_t>(2 << 2 | kPatternScreen << 8);
    systems::visuals::loadBackground(3, korri::backgrounds::bgScreenPattern);
    uint16_t* pal = korri::kit::pal_manager::colorBuf;
    pal[0] = kBackdrop;
    // Fills entries 129 to 134, so ink 1 in drawLine is kColours[0] and shadow 2 is kColours[1].
    for (int i = 0; i < 6; ++i) pal[16 * kTextBank + 1 + i] = kColours[i];
    textlayer::map(korriGetSeMem() + kTextScreen * 0x400, kFirstTile, kColumns, kRows, kTextBank);
    textlayer::init(state.text, korriGetTileMem() + kFirstTile * 32, kColumns, kRows, &SmallFont);
    korri::reg16(hw::reg::BG0CNT) = static_cast<uint16_t>(kTextScreen << 8 | 1 << 14);  // 512 x 256
    state.vars.scroll = kTop;
    // An empty range, 0 to -1: any line number is below 0 or above -1, so the first refresh draws
    // all lines in view.
    state.vars.first = 0;
    state.vars.last = -1;
    refresh();
    drune::systems::transition::openingFade(8, nullptr);
}

void hide() { state = {}; }

void update() {
    Vars& v = state.vars;
    using korri::input::KeyIndex;
    const bool leaveKey = gameinput::menukeyHit(korri::input::kiStart, 0) ||
                          gameinput::menukeyHit(korri::input::kiA, 0) || gameinput::menukeyHit(korri::input::kiB, 0);
    // A key press does nothing while a transition is open, the opening fade included, and leaving
    // keeps a second press from starting another closing fade.
    if (leaveKey && !v.leaving && !transition::transitionSys) {
        v.leaving = true;
        transition::closingFade(25, leave);
    }
    // One pixel per update while the key is held, clamped to the limits; Up wins if both are down.
    // Scrolling goes on during the closing fade.
    if (gameinput::menukeyIsDown(korri::input::kiUp, 0))
        v.scroll = std::max(kTop, v.scroll - 256);
    else if (gameinput::menukeyIsDown(korri::input::kiDown, 0))
        v.scroll = std::min(kBottom, v.scroll + 256);
    refresh();
}

void draw() {
    // The -32 wraps to the far end of the 512-pixel map, whose second screen is blank. On a map
    // 256 wide the text's right edge would show at the left.
    korri::reg16(hw::reg::BG0HOFS) = static_cast<uint16_t>(kTextShift);
    // At the top, -8 wraps to surface row 248, the blank line -1, so the first line of text starts
    // 8 pixels down the screen.
    korri::reg16(hw::reg::BG0VOFS) = static_cast<uint16_t>(pixels(state.vars.scroll));
    korri::reg16(hw::reg::BG3HOFS) = 0;
    korri::reg16(hw::reg::BG3VOFS) = 0;
}

}  // namespace

constexpr drune::scenes::SceneObj Licenses = {.show = show, .hide = hide, .update = update, .draw = draw};
WENDLE_SCENE(Licenses)

void moduleInit() { state = {}; }
WENDLE_MODULE(603, scenes_licenses, moduleInit)
WENDLE_MODULE_STATE(scenes_licenses, state)

}  // namespace scenes::licenses
