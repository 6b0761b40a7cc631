/*
 * Slides a small animated sprite with a found/total label in and out at the top of the screen.
 * showFrogAppleCounter opens the system or turns a leaving one round, and hideFrogAppleCounter
 * marks it as leaving; update does the moving and calls release at the end of the way out. The
 * sprite and the label share one palette bank, whose number the fade exclusions and release read
 * back from obj.attr2, so that field must stay intact while the counter is open.
 */
#include "systems/frogapplecounter.h"

#include <algorithm>

#include "drune/fonts.h"
#include "drune/objs.h"
#include "drune/systems/fader.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/posprintf.h"
#include "korri/utils.h"
#include "savedata.h"
#include "tasks.h"

namespace systems::frogapplecounter {

State state = {};

namespace {

namespace sys = drune::systems;
namespace tiles = korri::kit::obj_tile_manager;
namespace pals = korri::kit::pal_manager;
using korri::graphics::gfxFrogApple;

constexpr int kTiles = 4;
constexpr int kColours = 14;
constexpr int kStep = 256;  // 1 pixel a frame
constexpr int32_t kLabelX = 20;
// Ten 8 x 16 sprites (80 pixels, as five 16 x 8 would be): the dialogue
// font's digits are taller than 8 pixels, and a label's tiles are laid out
// column by column, which sprites 8 pixels wide show in order.
constexpr uint16_t kLabelSizeCode = 8;
constexpr int kLabelSprites = 10;
// Both are indices into the copied palette, so they must stay below kColours.
constexpr unsigned kInk = 12, kShadow = 13;

const korri::graphics::GfxData& graphic() { return korri::graphics::staticGfxData[gfxFrogApple]; }

int firstTile(const FrogAppleCounterSys* s) { return static_cast<int>(s->obj.attr2 & 0x7FF); }
int bank(const FrogAppleCounterSys* s) { return static_cast<int>((s->obj.attr2 >> 16) & 0x1F); }
// Sprite banks start at bit 16, so bank 3 is bit 19. The constant is 64 bits wide because a bank
// number above 15 goes past bit 31.
uint64_t exclusionBit(const FrogAppleCounterSys* s) { return uint64_t{1} << (16 + bank(s)); }

// Clamped, so the value lands exactly on the target, which update's test for kHiddenY relies on.
// The whole way is 21 pixels, or 21 updates at kStep.
int32_t moveToward(int32_t value, int32_t target, int32_t step) {
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

void refreshText(FrogAppleCounterSys* s) {
    const auto [first, last] = tasks::frogappleSlice;
    int found = 0;
    for (unsigned kind = first; kind <= last; ++kind) found += savedata::testBit(savedata::sav.pickupHave, kind);
    // Both ends of the slice count: kinds 10 to 19 give 19 - 10 + 1 = 10.
    const int total = last - first + 1;
    korri::posprintf::format(s->text, sizeof s->text, "%d/%d", found, total);
    drune::labels::put(&s->label, s->text);
}

// Gives back the tiles, the palette bank and the label; the system closes.
void release(FrogAppleCounterSys* s) {
    tiles::freeObjTiles(firstTile(s));
    pals::freeObjPal(bank(s));
    drune::labels::destroy(&s->label);
    s->procs = nullptr;
    if (frogAppleCounterSys == s) frogAppleCounterSys = nullptr;
}

void update(sys::System* base) {
    auto* s = static_cast<FrogAppleCounterSys*>(base);
    drune::anims::update(s->anim);
    if (s->state == kShowing) {
        s->y = moveToward(s->y, kShownY, kStep);
    } else {
        s->y = moveToward(s->y, kHiddenY, kStep);
        // Comes last, as the tiles, the bank and the label are gone after it.
        if (s->y == kHiddenY) release(s);
    }
}

void draw(sys::System* base) {
    auto* s = static_cast<FrogAppleCounterSys*>(base);
    const int32_t frame = drune::anims::frameNumber(drune::anims::currentEntry(s->anim));
    // lastFrame is -1 at open, so the first draw fills the tiles.
    if (frame != s->lastFrame) {
        const auto& g = graphic();
        korri::utils::memcpy32(tiles::objTileMem(firstTile(s)), korri::graphics::frameWords(g, frame), g.frameSize);
        s->lastFrame = frame;
    }
    const int px = s->x >> 8;
    const int py = s->y >> 8;
    // With no sprite free the apple is left out of this frame, but the label still gets its turn.
    if (drune::objs::objNum > 0) {
        OBJ_ATTR& slot = korri::kit::oamMem()[drune::objs::objAlloc()];
        // Positions go in the upper halves of the attributes: a y of -20 is stored as 0xFFEC.
        slot.attr0 = (s->obj.attr0 & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(py)) << 16;
        slot.attr1 = (s->obj.attr1 & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(px)) << 16;
        slot.attr2 = s->obj.attr2;
    }
    // y alone is updated: the label keeps the x of 20 it was given at open, 4 pixels clear of the
    // 16-pixel apple.
    s->label.attr0 = (s->label.attr0 & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(py + 1)) << 16;
    drune::labels::draw(&s->label);
}

void close(sys::System* base) { release(static_cast<FrogAppleCounterSys*>(base)); }

const char* getName() { return "frogAppleCounterSys"; }

constexpr sys::SystemProcs frogAppleCounterSys_Procs = {.draw = draw, .update = update, .close = close, .getName = getName};

void open(FrogAppleCounterSys* s) {
    const auto& g = graphic();
    const int tile = tiles::allocObjTiles(kTiles, 2);
    const int palBank = pals::allocObjPal();
    std::copy_n(korri::graphics::paletteColours(g), kColours, &pals::colorBuf[pals::kObjPalBase + palBank * 16]);
    s->obj.attr0 = 0;                 // square
    s->obj.attr1 = 1u << 14;          // 16 x 16
    s->obj.attr2 = static_cast<uint32_t>(tile) | static_cast<uint32_t>(palBank) << 16;
    s->x = 0;
    s->y = kHiddenY;
    s->anim = {&zudoAnimData[korri::graphics::animFrogApple], 0, 0};
    s->anim.timer = drune::anims::duration(s->anim.anim->frames[0]) + 1;
    s->lastFrame = -1;
    s->state = kShowing;
    drune::labels::init(&s->label, kLabelX, kHiddenY >> 8, kLabelSizeCode, kLabelSprites, nullptr, &DialogueFont,
                        kInk, kShadow, 0, false);
    s->label.attr2 |= static_cast<uint32_t>(palBank) << 16;
    // Needs the label set up first, as it puts the text into it.
    refreshText(s);
}

// Makes a new counter without looking for an open one; showFrogAppleCounter does that check.
void openSystem() {
    auto* s = sys::newSystem<FrogAppleCounterSys>(&frogAppleCounterSys_Procs);
    s->order = 250;
    s->flags = sys::sfSuspendable;  // not pausable: it moves while the game is paused
    open(s);
    frogAppleCounterSys = s;
    sys::addSystem(s);
}

}  // namespace

void moduleInit() { state = {}; }
WENDLE_MODULE(550, systems_frogapplecounter, moduleInit)
WENDLE_MODULE_STATE(systems_frogapplecounter, state)

void showFrogAppleCounter() {
    if (frogAppleCounterSys) {
        // A counter on its way out turns back from where it is. Its text is made again because the
        // count may have grown since.
        frogAppleCounterSys->state = kShowing;
        refreshText(frogAppleCounterSys);
    } else {
        openFrogAppleCounterSys();
    }
    // Comes after the branch above, since the bank is not known until open has allocated it.
    sys::fader::fadeExclusions |= exclusionBit(frogAppleCounterSys);
    sys::fader::allowExclusions = true;
}

void hideFrogAppleCounter() {
    if (!frogAppleCounterSys) return;
    frogAppleCounterSys->state = kLeaving;
    // Cleared now, while the pointer is still there: the slide out ends in release, after which
    // the bank may go to another owner.
    sys::fader::fadeExclusions &= ~exclusionBit(frogAppleCounterSys);
    sys::fader::allowExclusions = false;
}

}  // namespace systems::frogapplecounter

void openFrogAppleCounterSys() { systems::frogapplecounter::openSystem(); }
