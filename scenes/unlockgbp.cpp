/*
 * Runs a timed check for the accessory: a black page during which the keys are watched, then a
 * page with the result, then the next scene. Page changes wait until the fader is fully dark.
 * state lasts for one showing, while the flags below outlive it, and softResetSaveGbpState and
 * moduleInit carry two of them across a soft reset.
 */
#include "scenes/unlockgbp.h"

#include <cstring>

#include "drune/scenes.h"
#include "drune/systems/fader.h"
#include "drune/systems/rumbler.h"
#include "drune/translations/translations.h"
#include "gameinput.h"
#include "korri/block.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "output/scenes/switches.h"
#include "savedata.h"
#include "scenes/messagepage.h"
#include "systems/overlay/overlaycommon.h"

namespace scenes::unlockgbp {

bool gbpDetected = false;
bool gbpUnlockAlreadyRun = false;
bool gbpSkipWarning = false;
void (*gbpOnComplete)() = nullptr;

constinit State state;

namespace {

namespace fader = drune::systems::fader;
namespace oc = systems::overlay::overlaycommon;

constexpr uint32_t kCharBlocksBytes = 0x20000;
constexpr uint32_t kLogoScreen = 31;
constexpr uint32_t kLogoPixelBytes = 0x4000;  // the accessory's logo: 256 8-bit tiles,
constexpr uint32_t kLogoMapEntries = 422;     // its map and its colours, all 0: a black page
constexpr uint32_t kLogoColours = 64;
constexpr int kFadeSpeed = 16;
constexpr int64_t kLogoFrames = 124;  // the logo page leaves once the timer passes this
constexpr uint16_t kAllDirections = 0xF0;
constexpr uint16_t kDisplayBg0 = 0x0100, kObj1D = 0x40;

bool faded() { return fader::fadeValue > 255; }

void clearCharBlocks() { korri::utils::memset32(korriGetTileMem(), 0, kCharBlocksBytes / 4); }

void showLogo() {
    clearCharBlocks();
    drune::scenes::display = kDisplayBg0 | kObj1D;
    // The register and the map clearing below must name the same screen block: 31 goes in from bit
    // 8 here and, at 0x400 entries a block, means entry 31744 there.
    korri::reg16(hw::reg::BG0CNT) = static_cast<uint16_t>(0x80 | kLogoScreen << 8);
    korri::utils::memset32(korriGetTileMem(), 0, kLogoPixelBytes / 4);
    std::memset(korriGetSeMem() + kLogoScreen * 0x400, 0, kLogoMapEntries * 2);
    std::memset(korri::kit::pal_manager::colorBuf, 0, kLogoColours * 2);
    fader::fadeIn(kFadeSpeed, false);
    // Restarted so that kLogoFrames counts from the moment the page goes up.
    state.timer = 0;
    state.step = stLogo;
}

void showResult() {
    // An open rumbler is closed before a new one is opened with the result, so detection has to be
    // settled by now.
    auto* r = drune::systems::rumbler::rumblerSys;
    if (r && r->procs) r->procs->close(r);
    openRumblerSys(gbpDetected);
    drune::systems::rumbler::quickRumble(256, 12, 0, 0, -1);
    clearCharBlocks();
    // Set as soon as the result is put up, not when the player leaves it.
    gbpUnlockAlreadyRun = true;
    const uint8_t language = getLanguage();
    const uint16_t first = gbpDetected ? txtRumbleGameBoyPlayer : txtRumbleGameBoyPlayerNotDetected;
    const uint16_t second = gbpDetected ? txtRumbleEnabled : txtRumbleFlashcart;
    messagepage::show(state.page, drune::translations::getText(first, language),
                      drune::translations::getText(second, language));
    state.timer = 0;
    state.step = stResult;
}

void show() {
    state = {};
    drune::scenes::display = kObj1D;
    // Sets the fully dark value directly, so stStart need not wait for a fade.
    fader::fadeValue = 256;
    state.step = stStart;
}

void hide() {
    oc::hideButton();
    state = {};
}

void update() {
    ++state.timer;
    switch (state.step) {
        case stStart:
            if (faded()) showLogo();
            break;
        case stLogo:
            // A pressed key reads as 0, so this holds only when all four directions are down
            // together, which an ordinary pad does not produce. One such reading is enough: the
            // flag is not taken back here, and an earlier detection stays too.
            if ((korri::reg16(hw::reg::KEYINPUT) & kAllDirections) == 0) gbpDetected = true;
            // The timer was raised at the top of update, so the fade begins on the 125th update of
            // this step.
            if (state.timer > kLogoFrames) {
                fader::fadeOut(kFadeSpeed, 0, false);
                state.step = stFaded;
            }
            break;
        case stFaded:
            if (faded()) showResult();
            break;
        case stResult:
            if (gameinput::menukeyHit(korri::input::kiA, 0) || gameinput::menukeyHit(korri::input::kiB, 0)) {
                oc::hideButton();
                fader::fadeOut(kFadeSpeed, 0, false);
                state.step = stLeaving;
            }
            break;
        case stLeaving:
            if (faded()) {
                // The callback decides where to go, and without one the title screen follows. It
                // is not cleared here, so it stays set for a later showing.
                if (gbpOnComplete)
                    gbpOnComplete();
                else
                    goToTitleScreen();
            }
            break;
    }
}

void draw() { messagepage::draw(state.timer); }

}  // namespace

constexpr drune::scenes::SceneObj UnlockGBP = {.show = show, .hide = hide, .update = update, .draw = draw};
WENDLE_SCENE(UnlockGBP)

void moduleInit() {
    state = {};
    // The low byte holds the detection and the high byte the finished run: 0x0100 means the check
    // ran and found nothing, 0x0101 that it ran and found the accessory.
    const uint16_t saved = korriMem()->objPalMem[0];
    gbpDetected = (saved & 0xFF) != 0;
    gbpUnlockAlreadyRun = (saved >> 8) != 0;
    gbpSkipWarning = false;
    gbpOnComplete = nullptr;
}
WENDLE_MODULE(600, scenes_unlockgbp, moduleInit)
WENDLE_MODULE_STATE(scenes_unlockgbp, state)

}  // namespace scenes::unlockgbp

void softResetSaveGbpState() {
    using namespace scenes::unlockgbp;
    // Entry 0 of the sprite palette is transparent, so the value stored there is not seen. The
    // layout must match what moduleInit reads.
    korriMem()->objPalMem[0] = static_cast<uint16_t>((gbpDetected ? 1 : 0) | (gbpUnlockAlreadyRun ? 0x100 : 0));
}
