/*
 * Scrolls two 256-colour layers that share one set of tiles but have a map each. update turns the
 * keys into 24.8 fixed-point offsets in state, and draw writes only their whole pixels to the
 * scroll registers. Confetti, song and fades are started from here and run by their own systems.
 */
#include "scenes/test_bg8.h"

#include <algorithm>

#include "drune/audio.h"
#include "drune/systems/fader.h"
#include "drune/systems/transition.h"
#include "drune/utils.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/block.h"
#include "korri/input.h"
#include "korri/modules.h"
#include "systems/confetti.h"
#include "systems/visuals/framework.h"

namespace scenes::test_bg8 {

constinit State state;

namespace {

namespace input = korri::input;

constexpr uint16_t kDisplay = 0x0400 | 0x0800 | 0x1000 | 0x40;  // backgrounds 2 and 3, sprites
constexpr uint16_t kLayer256 = 0x80 | 3;                         // 8 bits a pixel, priority 3
constexpr uint32_t kBackScreen = 28, kFrontScreen = 29;
// 256 pixels in 24.8 form, the width after which the layer's map repeats.
constexpr int32_t kWrap = 256 * 256;
constexpr int32_t kSpeedStep = 25;
constexpr int32_t kPush = 512, kSpringBack = 128;

bool held(input::KeyIndex k) { return input::held(static_cast<input::KeyState>(1u << k)); }
bool hit(input::KeyIndex k) { return input::hit(static_cast<input::KeyState>(1u << k)); }

// Moves value by at most step and stops on the target instead of passing it: from 100 toward 0 by
// 128 gives 0, not -28. The step has to be positive.
int32_t toward(int32_t value, int32_t target, int32_t step) {
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

void show() {
    // Both layers have priority 3, and on a tie the lower-numbered background lies in front, so
    // background 2 covers background 3. The map's screen block goes in from bit 8 up.
    korri::reg16(hw::reg::BG3CNT) = static_cast<uint16_t>(kLayer256 | kBackScreen << 8);
    korri::reg16(hw::reg::BG2CNT) = static_cast<uint16_t>(kLayer256 | kFrontScreen << 8);
    // Tiles into character block 0, the map from screen block 28 on (the
    // picture's two halves), its 256 colours.
    systems::visuals::loadBackground(3, korri::backgrounds::bgHiddenPicture);
    drune::scenes::display = kDisplay;
    korri::reg16(hw::reg::BLDCNT) = 0;
    korri::reg16(hw::reg::BLDY) = 0;
    for (int bg = 0; bg < 4; ++bg) {
        korri::reg16(systems::visuals::bgHofs(bg)) = 0;
        korri::reg16(systems::visuals::bgVofs(bg)) = 0;
    }
    state = {};
    // Must follow the reset above, which leaves the speed at 0.
    state.vars.driftSpeed = kStartSpeed;
    openConfettiSys(0);
    systems::confetti::setConfettiCount(0);
    drune::audio::playSong(drune::audio::bgmNavigator, 5, 256);
    drune::systems::fader::fadeIn(4, false);
}

void hide() { state = {}; }

void update() {
    Vars& v = state.vars;
    // The remainder keeps its sign in C++, so one more kWrap is added before the second remainder:
    // 100 with speed -512 gives -412, then 65124.
    v.driftX = ((v.driftX + v.driftSpeed) % kWrap + kWrap) % kWrap;
    // From 512, holding L reaches 2560 in 82 updates, the last step being cut to 23. R lowers the
    // speed through 0 into the other direction.
    if (held(input::kiL)) v.driftSpeed = toward(v.driftSpeed, kTopSpeed, kSpeedStep);
    if (held(input::kiR)) v.driftSpeed = toward(v.driftSpeed, -kTopSpeed, kSpeedStep);
    // A press adds three, cut at 40. Without one the count falls by one an update, but not below
    // the pieces still active.
    if (hit(input::kiA))
        v.confettiWanted = std::min(v.confettiWanted + 3, kMaxConfetti);
    else
        v.confettiWanted = std::max(v.confettiWanted - 1, systems::confetti::getActiveConfettiCount());
    systems::confetti::setConfettiCount(v.confettiWanted);
    // The flag keeps a second press of Start from beginning the fade and the restart again.
    if (hit(input::kiStart) && !v.leaving) {
        v.leaving = true;
        drune::systems::transition::closingFade(4, drune::utils::doSoftReset);
        drune::audio::setMusicFade(4, 0);
    }
    // A press moves the layer 2 pixels and each update without one takes back half a pixel, so a
    // single push is gone after four. Left wins when both are hit at once.
    if (hit(input::kiLeft))
        v.pushX += kPush;
    else if (hit(input::kiRight))
        v.pushX -= kPush;
    else
        v.pushX = toward(v.pushX, 0, kSpringBack);
    if (hit(input::kiUp))
        v.pushY += kPush;
    else if (hit(input::kiDown))
        v.pushY -= kPush;
    else
        v.pushY = toward(v.pushY, 0, kSpringBack);
}

void draw() {
    const Vars& v = state.vars;
    korri::reg16(hw::reg::BG2HOFS) = static_cast<uint16_t>(v.driftX / 256);
    korri::reg16(hw::reg::BG2VOFS) = static_cast<uint16_t>(v.driftY / 256);
    // A negative push is written as its 16-bit pattern: -512 / 256 is -2, stored as 0xFFFE, which
    // scrolls two pixels the other way.
    korri::reg16(hw::reg::BG3HOFS) = static_cast<uint16_t>(v.pushX / 256);
    korri::reg16(hw::reg::BG3VOFS) = static_cast<uint16_t>(v.pushY / 256);
}

}  // namespace

constexpr drune::scenes::SceneObj TestBg8 = {.show = show, .hide = hide, .update = update, .draw = draw};
WENDLE_SCENE(TestBg8)

void moduleInit() { state = {}; }
WENDLE_MODULE(604, scenes_test_bg8, moduleInit)
WENDLE_MODULE_STATE(scenes_test_bg8, state)

}  // namespace scenes::test_bg8
