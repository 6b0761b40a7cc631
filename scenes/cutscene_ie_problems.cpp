/*
 * Pulses one light value up and down and drives the alarm, the rumble and the blend strength from
 * it. The script only handles the camera, the fades and the timing, so the pulse runs in update
 * independently of it. Both show and hide clear the shared state, and draw reads it without
 * changing it.
 */
#include "scenes/cutscene_ie_problems.h"

#include <algorithm>

#include "drune/audio.h"
#include "drune/systems/camera.h"
#include "drune/systems/rumbler.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/block.h"
#include "korri/modules.h"
#include "output/scenes/switches.h"
#include "scenes/iecutscene.h"

namespace scenes::cutscene_ie_problems {

constinit State state;

namespace {

namespace camera = drune::systems::camera;
namespace ie = scenes::iecutscene;

constexpr drune::audio::Sfx kAlarm = 10;
constexpr Vec2i kStarsPerFrame = {80, -40};
constexpr Vec2i kLowerHalfShift = {-74, 110}, kUpperHalfShift = {72, 96};
constexpr int32_t kRumbleDecay = 25;

// BLDCNT: alpha blending, the alert light (BG2) over the stars (BG1) and
// the backdrop.
constexpr uint16_t kBlend = 0x0040 | 0x0004 | 0x0200 | 0x2000;

}  // namespace

void Script_IE_Problems(drune::lib::lcoro::Coro&) {
    camera::instantLookAt(-74, -22);
    // The view starts at -74 and is sent 62 pixels to the right, at an unchanged height.
    camera::lookAt(-12, -22, 1, true);
    ie::fadeIn(5);
    camera::shakeAmount = 512;
    camera::shakeDecay = camera::shakeRepeats = camera::shakeTimer = 0;
    camera::shakeTarget = 0;
    ie::wait(200);
    ie::fadeOut(5);
    ie::wait(48);
    nextSceneAfterIeProblems();
}

namespace {

void show() {
    state = {};
    // The alert picture is 64 x 64 tiles: its upper half on BG3, its lower
    // half (the light) on BG2 over the same tiles.
    ie::loadLayer(3, ie::bgControl(28, 0, 2, ie::ls64x32), korri::backgrounds::bgIntroAlert);
    // A 64 x 32 map fills two map blocks, so the lower half begins at 30 when the upper begins at
    // 28.
    korri::reg16(hw::reg::BG2CNT) = ie::bgControl(30, 0, 1, ie::ls64x32);
    ie::loadLayer(1, ie::bgControl(27, 2, 3), korri::backgrounds::bgIntroAlertStars);
    ie::setDisplay(ie::kShowBg1 | ie::kShowBg2 | ie::kShowBg3);
    // The first alarm has to be sounded here, because update repeats it only when the light has
    // fallen back to 0.
    drune::audio::playSound(kAlarm);
    ie::startScript(Script_IE_Problems);
}

void hide() {
    ie::finish();
    state = {};
}

void update() {
    State& s = state;
    s.stars.x += kStarsPerFrame.x;
    s.stars.y += kStarsPerFrame.y;
    if (!s.falling) {
        // The step doesn't divide the top evenly: 21 steps reach 252 and the 22nd is cut to 256.
        // The way down also takes 22, from 4 to 0 at the end, so the alarm sounds every 44
        // updates.
        s.alpha = std::min(s.alpha + kAlphaStep, kAlphaTop);
        if (s.alpha == kAlphaTop) s.falling = true;
    } else {
        s.alpha = std::max(s.alpha - kAlphaStep, 0);
        if (s.alpha == 0) {
            drune::audio::playSound(kAlarm);
            s.falling = false;
        }
    }
    drune::systems::rumbler::quickRumble(s.alpha, kRumbleDecay, 0, 0, -1);
    ++s.frames;
}

void draw() {
    const State& s = state;
    const Vec2i v = ie::view();
    korri::reg16(hw::reg::BLDCNT) = kBlend;
    // Alpha 128 gives 8 sixteenths and 256 gives 16, while a first step of 12 still rounds to 0.
    // The stars and backdrop stay at 16, so the light is added to them.
    const int32_t eva = std::clamp(s.alpha * 16 / 256, 0, 16);
    korri::reg16(hw::reg::BLDALPHA) = static_cast<uint16_t>(eva | 16 << 8);
    // The stars leave out the camera's position, so they stream at their own pace while the two
    // cabin layers follow the view.
    ie::setOffset(1, s.stars.x, s.stars.y);
    ie::setOffset(2, v.x + kLowerHalfShift.x, v.y + kLowerHalfShift.y);
    ie::setOffset(3, v.x + kUpperHalfShift.x, v.y + kUpperHalfShift.y);
}

}  // namespace

constexpr drune::scenes::SceneObj Cutscene_IE_Problems = {.show = show, .hide = hide, .update = update, .draw = draw};
WENDLE_SCENE(Cutscene_IE_Problems)

void moduleInit() { state = {}; }
WENDLE_MODULE(611, scenes_cutscene_ie_problems, moduleInit)
WENDLE_MODULE_STATE(scenes_cutscene_ie_problems, state)

}  // namespace scenes::cutscene_ie_problems
