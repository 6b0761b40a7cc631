/*
 * Plays the shot from one shared record. The script moves the camera, sets the blend strength and
 * starts the mist's acceleration; update advances the spread and the flicker; draw turns the
 * record and the camera centre into positions and registers through layout, which changes nothing
 * itself. The record is filled by show, and update, draw and hide return at once without it. A
 * line interrupt changes the middle layer's offset partway down the picture, so show installs its
 * handler and hide takes it away.
 */
#include "scenes/cutscene_ie_observatory_est.h"

#include <algorithm>
#include <memory>

#include "abi/velmo_abi.h"
#include "drune/audio/sounds.h"
#include "drune/easelut.h"
#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/block.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "korri/irq.h"
#include "korri/utils.h"
#include "objresources.h"
#include "output/scenes/switches.h"
#include "scenes/iecutscene.h"
#include "systems/cutscene.h"
#include "systems/visuals/framework.h"

namespace scenes::cutscene_ie_observatory_est {

std::unique_ptr<Vars> vars;

namespace {

namespace cam = drune::systems::camera;
namespace cs = systems::cutscene;
namespace fader = drune::systems::fader;
namespace sprites = drune::systems::sprites;
using drune::types::Vec2i;

namespace ie = scenes::iecutscene;
constexpr uint16_t kFarControl = ie::bgControl(28, 0, 3, ie::ls64x64);
constexpr uint16_t kMiddleControl = ie::bgControl(26, 1, 3);
constexpr uint16_t kNearControl = ie::bgControl(24, 2, 3, ie::ls64x32);
constexpr uint16_t kDisplay = 0x0040 | 0x0200 | 0x0400 | 0x0800 | 0x1000 | 0x4000;  // 1D, BG1-3, sprites, window 1
// No layer is named as a first target, so blending reaches only the sprites marked
// semi-transparent: the streak and the mist.
constexpr uint16_t kBlendLayers = 0x3F40;  // alpha blending, every layer a second target
// BG1 and BG2 are left out, which confines the near and middle layers to the inside of window 1.
constexpr uint16_t kWindowOutside = 0x39;  // BG0, BG3, sprites, effects
constexpr uint32_t kSemiTransparent = 1u << 10;
constexpr uint32_t kBothFlips = 3u << 12;
constexpr drune::audio::Sfx kWhine = 44;
constexpr int kScreenW = 320, kScreenH = 180;

Vars& v() { return *vars; }

// Quotients taken downwards.
int32_t down(int32_t a, int32_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

void setMatchLine(int line) {
    uint16_t& s = korri::reg16(hw::reg::DISPSTAT);
    s = static_cast<uint16_t>((s & 0x00FF) | line << 8);
}

// Below the match line the middle layer's hills hold still.
void stillBelow() { korri::reg16(hw::reg::BG2HOFS) = 0; }

}  // namespace

void ObservatoryEstScript(drune::lib::lcoro::Coro&) {
    Vars& t = v();
    cam::instantLookAt(kCameraStart.x, kCameraStart.y);
    fader::fadeIn(4, false);
    ie::wait(64);
    t.step = osStreak;
    korri::reg16(hw::reg::BLDCNT) = kBlendLayers;
    t.effect = sprites::newSprite(korri::graphics::gfxArrivalStreak, {}, korri::graphics::animArrivalStreak, 0);
    t.effect->attr0 |= kSemiTransparent;
    t.alpha = 179;
    t.flickerAmount = 102;
    const auto whine = drune::audio::playSoundRaw(kWhine);
    for (int k = 0; k < kStreakFrames; ++k) {
        drune::audio::setVolume(whine, std::max(0, 254 - 2 * k));
        drune::audio::setRate(whine, 1019 - 5 * k);
        if (k >= 42) t.alpha = 45824 * (k - 42) / 2048;
        cs::yieldSafe();
    }
    t.effect.reset();
    // The mist pieces share the streak's blend strength, so zero keeps them invisible until frame
    // 110 of the tilt.
    t.alpha = 0;
    t.step = osTilt;
    for (int f = 0; f <= kTiltFrames; ++f) {
        t.tilt = f;
        cam::instantLookAt(0, tiltHeight(f));
        if (f == 100) t.spreadAcceleration = 4;
        if (f == 130) t.spreadAcceleration = 8;
        // The glow climbs from 0 at frame 110 to 153 at frame 140 and holds there; the next line
        // takes it from 160 at frame 150 to 0 at frame 200.
        if (f >= 110 && f <= 140) t.alpha = (256 * f - 28160) / 50;
        if (f >= 150 && f <= 200) t.alpha = (51200 - 256 * f) / 80;
        cs::yieldSafe();
    }
    t.step = osHold;
    ie::wait(150);
    t.step = osClosing;
    fader::fadeOut(42, 0, false);
    ie::wait(6);
    t.step = osDone;
    nextSceneAfterIeObservatoryEst();
}

namespace {

void show() {
    // The record has to come first: the script reads it through v(), which doesn't test for null.
    Vars& t = ie::freshShot(vars);
    ie::openShot({{3, kFarControl, korri::backgrounds::bgOutpostFromAfar},
                  {2, kMiddleControl, korri::backgrounds::bgOutpostFromAfarMid},
                  {1, kNearControl, korri::backgrounds::bgOutpostFromAfarFg}},
                 kDisplay);
    t.observatory = sprites::newSprite(korri::graphics::gfxArrivalObservatory, {}, 0, 0);
    constexpr uint16_t kPieceAnims[kPieces] = {0, 1, 0};
    for (int i = 0; i < kPieces; ++i) {
        t.pieces[i] = sprites::newSprite(korri::graphics::gfxArrivalMist, {}, kPieceAnims[i], 0);
        t.pieces[i]->attr0 |= kSemiTransparent;
    }
    t.pieces[2]->attr1 |= kBothFlips;

    setMatchLine(kScreenH);
    korri::irq::put(korri::irq::iiVCount, stillBelow);
    ie::rollShot(ObservatoryEstScript);
}

void hide() {
    if (!vars) return;
    drune::scenes::display = static_cast<uint16_t>(drune::scenes::display & ~0x6000);
    // Left in place, the handler would go on zeroing BG2's offset after this scene.
    korri::irq::del(korri::irq::iiVCount);
    korri::reg16(hw::reg::BLDCNT) = 0;
    ie::endShot(vars);
}

void update() {
    if (!vars) return;
    Vars& t = v();
    ++t.frame;
    const uint32_t r = korri::utils::prngStep();
    // Two random bits decide: one time in four the counter skips a step, which makes the flicker
    // uneven.
    t.flicker += ((r >> 8) & 0x60) == 0 ? 2 : 1;
    // Velocity is raised before it is used: thirty updates at acceleration 4 give velocity 120 and
    // a spread of 1860, which is 7 whole pixels.
    t.spreadVelocity += t.spreadAcceleration;
    t.spread += t.spreadVelocity;
}

void draw() {
    if (!vars) return;
    Vars& t = v();
    const Vec2i c = ie::view();
    const Layout l = layout(c.x, c.y, t);
    auto at = [](const Vec2i& p) { return drune::types::Vec2f{p.x * 256, p.y * 256}; };
    t.observatory->position = at(l.observatory);
    for (int i = 0; i < kPieces; ++i) t.pieces[i]->position = at(l.pieces[i]);
    if (t.effect) t.effect->position = at(l.effect);
    korri::reg16(hw::reg::BLDALPHA) = l.blendAlpha;
    ie::setOffset(1, l.near.x, l.near.y);
    ie::setOffset(2, l.middle.x, l.middle.y);
    ie::setOffset(3, l.far.x, l.far.y);
    setMatchLine(l.matchLine);
    korri::reg16(hw::reg::WIN1L) = static_cast<uint16_t>(l.windowLeft);
    korri::reg16(hw::reg::WIN1R) = static_cast<uint16_t>(l.windowRight);
    korri::reg16(hw::reg::WIN1T) = static_cast<uint16_t>(l.windowTop);
    korri::reg16(hw::reg::WIN1B) = static_cast<uint16_t>(l.windowBottom);
    uint16_t& winIn = korri::reg16(hw::reg::WININ);
    // The high byte belongs to window 1; the low byte is window 0's and is kept.
    winIn = static_cast<uint16_t>((winIn & 0x00FF) | 0x3F00);
    korri::reg16(hw::reg::WINOUT) = kWindowOutside;
}

}  // namespace

// Each depth takes its own share of the camera's motion in 256ths: the near layer all of it, the
// middle 179, the observatory 115, the far layer 76. With the camera at (0, -500) the observatory
// stands at (111, 225), below the screen; at (0, 0) it has risen to (111, 1).
Layout layout(int32_t cx, int32_t cy, const Vars& t) {
    Layout l{};
    const Vec2i p = {160 - down(115 * (cx + 110), 256), 90 - down(115 * (cy + 200), 256)};
    const int32_t s = t.spread >> 8;
    const int32_t a = down(302 * s, 256);
    l.observatory = p;
    l.pieces[0] = {p.x - 5 - down(a, 2), p.y - 4 - down(s, 2)};
    l.pieces[1] = {p.x + 8 + down(a, 2), p.y + 9 + down(s, 2)};
    l.pieces[2] = {p.x + 8 + down(307 * a, 256), p.y + 12 + down(307 * s, 256)};
    l.effect = {160 - down(76 * (cx + 75), 256), 90 - down(76 * (cy + 700), 256)};
    l.near = {cx + 96, cy + 36};
    l.middle = {t.frame / 2 + down(179 * cx, 256) - 32, 8 + down(179 * cy, 256)};
    l.far = {96 + down(76 * cx, 256), 166 + down(76 * cy, 256)};
    // Runs from 179 at height -500 to 131 at height 0; the clamp keeps it on a visible line.
    l.matchLine = std::clamp(139 + down(-179 * cy - 1793, 256), 0, 179);
    l.windowLeft = std::clamp(-cx - 96, 0, kScreenW);
    l.windowRight = std::clamp(-cx + 416, 0, kScreenW);
    l.windowTop = std::clamp(-cy + 14, 0, kScreenH);
    l.windowBottom = std::clamp(-cy + 270, 0, kScreenH);
    // Bit 1 of the counter lifts the dip. Alpha 179 gives 11 sixteenths, or 4 with a dip of 102,
    // and a negative result clamps to 0. The picture behind keeps its full 16, so the sprites add
    // light to it.
    const int32_t dip = (t.flicker & 2) ? 0 : t.flickerAmount;
    const int32_t eva = std::clamp((t.alpha - dip) * 16 / 256, 0, 16);
    l.blendAlpha = static_cast<uint16_t>(eva | 16 << 8);
    return l;
}

// t has to stay within 0..kTiltFrames, which maps to table entries 0..1024. A table value of 0
// gives -500, 16384 gives -250 and 32768 gives 0.
int32_t tiltHeight(int t) {
    const int32_t e = drune::utils::lutEaseInOutQuad[static_cast<size_t>(t * 1024 / kTiltFrames)];
    return e * 500 / 32768 - 500;
}

constexpr drune::scenes::SceneObj Cutscene_IE_observatory_est = {
    .show = show, .hide = hide, .update = update, .draw = draw};
WENDLE_SCENE(Cutscene_IE_observatory_est)

void moduleInit() {
    vars.reset();
}
WENDLE_MODULE(621, scenes_cutscene_ie_observatory_est, moduleInit)
WENDLE_MODULE_STATE(scenes_cutscene_ie_observatory_est, vars)

}  // namespace scenes::cutscene_ie_observatory_est
