/*
 * Blends a darkness layer over the scene, flashes a storm sky behind it and cuts circles of light
 * into the darkness with object-window sprites. Each update moves the lightning index and the
 * darkness strength; draw then turns them into palette, blend, window and scroll values. fadeValue
 * links the two, since the sky colours, the blend weights and the window handling all follow it.
 * Circles are asked for anew each frame. Large ones queue line events in a sorted list, which
 * onVBlank empties and onVCount works through while the picture is being shown.
 */
#include "systems/visuals/vis_xenolith.h"

#include <algorithm>
#include <cstdint>

#include "actors/chargeshot.h"
#include "actors/xenolight.h"
#include "drune/anims.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "drune/systems/circularwindow.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/bios.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/irq.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_affine.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/sin_lut.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "korri/video.h"
#include "savedata.h"
#include "systems/actors.h"
#include "systems/gunfx.h"
#include "systems/player.h"
#include "systems/world.h"

namespace systems::visuals::vis_xenolith {

constinit State state;

// clang-format off
const uint8_t lightningFades[kLightningFadesCount] = {
    0, 1, 0, 1, 1, 1, 2, 1, 3, 1, 4, 1, 5, 1, 6, 2, 5, 2, 5, 3, 5, 4, 3, 3,
    2, 2, 2, 32, 32, 32, 10, 5, 0, 0, 0, 0, 0, 0, 32, 32, 32, 32, 32, 32, 32, 32, 20, 32,
    20, 32, 20, 19, 18, 19, 19, 20, 20, 21, 20, 20, 19, 19, 18, 19, 17, 18, 16, 17, 15, 16, 15, 15,
    14, 14, 13, 13, 12, 12, 11, 12, 10, 11, 9, 10, 8, 9, 7, 8, 6, 7, 5, 6, 4, 5, 3, 4,
    2, 3, 1, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0,
};
// The table lengths are tied to the limits in update, which ends a big strike after index 168, the
// last entry here, and a regular sequence after 148. A new length needs a new limit there.
const uint8_t bigLightningFades[kBigLightningFadesCount] = {
    0, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 10, 32, 10, 32, 32, 10, 10, 32, 32, 10,
    5, 0, 0, 0, 0, 0, 0, 10, 0, 10, 0, 20, 0, 20, 0, 32, 32, 32, 32, 32, 32, 32, 32, 32,
    32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 20, 32, 20, 32, 20, 19,
    18, 19, 19, 20, 20, 21, 20, 20, 19, 19, 18, 19, 17, 18, 16, 17, 15, 16, 15, 15, 14, 14, 13, 13,
    12, 12, 11, 12, 10, 11, 9, 10, 8, 9, 7, 8, 6, 7, 5, 6, 4, 5, 3, 4, 2, 3, 1, 2,
    0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0,
};
// Has the length of lightningFades, so fadeTable can switch between the two in the middle of a
// sequence and the index still fits.
const uint8_t lightningFadesReducedFlashing[kLightningFadesReducedFlashingCount] = {
    0, 1, 0, 1, 1, 1, 2, 1, 3, 1, 4, 4, 4, 4, 4, 4, 4, 8, 8, 12, 12, 16, 16, 20,
    20, 24, 24, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32,
    32, 32, 30, 30, 29, 29, 28, 28, 27, 27, 26, 26, 25, 25, 24, 24, 23, 23, 22, 22, 21, 21, 20, 20,
    19, 19, 18, 18, 17, 17, 16, 16, 15, 15, 14, 14, 13, 13, 12, 12, 11, 11, 10, 10, 9, 9, 8, 8,
    7, 7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0,
};
const uint8_t bigLightningFadesReducedFlashing[kBigLightningFadesReducedFlashingCount] = {
    0, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32,
    32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32,
    32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 20, 32, 20, 32, 20, 19,
    18, 19, 19, 20, 20, 21, 20, 20, 19, 19, 18, 19, 17, 18, 16, 17, 15, 16, 15, 15, 14, 14, 13, 13,
    12, 12, 11, 12, 10, 11, 9, 10, 8, 9, 7, 8, 6, 7, 5, 6, 4, 5, 3, 4, 2, 3, 1, 2,
    0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0,
};// clang-format on

namespace {

namespace bg = korri::backgrounds;
namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace shared = drune::systems::visuals;
namespace cam = drune::systems::camera;
namespace cw = drune::systems::circularwindow;
namespace objs = drune::objs;
using systems::actors::Actor;

constexpr uint16_t kObjWindowOn = 0x8000;
constexpr uint32_t kPriority3 = 3u << 11;
constexpr uint16_t kBlendDarkness = 0x40 | 0x02 | 0x3C00;  // alpha: BG1 over BG2, BG3, sprites and backdrop
// Bit 1, for BG1, is clear and bit 5 keeps blending on. kOutside differs only in having bit 1 set.
constexpr uint8_t kCutAway = 0x3D;   // every layer but the darkness, blended
constexpr uint8_t kOutside = 0x3F;
constexpr int32_t kFlashFade = 20;   // fade values from here on are a flash
constexpr int64_t kScreenW = 320;
constexpr int64_t kScreenH = 180;
constexpr int64_t kLastLine = 179;
constexpr int32_t kMinRadius = 768;  // of the flickered size product
constexpr uint16_t kMuzzleBlast = gfx::animMuzzleFlash;

// BG1 carries the darkness and BG3 the sky; the blend masks and scroll writes in draw rely on
// these layer numbers. The hook named here must be the one that release and close hand back.
const Look kLook = {{{1, 0x1A05, bg::bgXenolithDark}, {3, 0x1B07, bg::bgXenolithSky}},
                    2,
                    static_cast<uint16_t>(kShowBg1 | kShowBg3 | kObjWindowOn),
                    onVBlank,
                    kNoBackdrop};

// Index 0 is the whole circle for small lights, index 1 the quarter for large ones. attr2 is
// rebuilt at every set-up because it holds the tile number just allocated, which may differ after
// a suspend.
void takeCircles() {
    const uint16_t graphics[2] = {gfx::gfxXenolithCircle, gfx::gfxXenolithCircleQuarter};
    SpriteWords* words[2] = {&state.illuminationCircleObj, &state.illuminationCircleSegmentObj};
    for (int i = 0; i < 2; ++i) {
        const gfx::GfxData& g = gfx::staticGfxData[graphics[i]];
        state.circleTiles[i] = tiles::allocObjTiles(64, 6);
        korri::utils::memcpy32(tiles::objTileMem(state.circleTiles[i]), gfx::frameWords(g, 0), g.frameSize);
        words[i]->attr2 = static_cast<uint32_t>(state.circleTiles[i]) | kPriority3;
    }
}

void giveCircles() {
    for (int32_t& t : state.circleTiles) {
        // The -1 marks the tiles as given back. A close after a suspend runs release a second
        // time, and without the mark it would free them twice.
        if (t >= 0) tiles::freeObjTiles(t);
        t = -1;
    }
}

// The darkness cut away inside the circles (every layer but the darkness,
// blended), everything shown outside them.
void cutDarkness() {
    cw::circularwindow_win0cnt = kCutAway;
    cw::circularwindow_winobjcnt = kCutAway;
    cw::circularwindow_winoutcnt = kOutside;
}

void setUp(System* sys) {
    // Set here as well as in every frame without a flash: a visual that
    // opens during a flash would otherwise show the window layers' old
    // values (by default nothing but the first layer) until the flash ends.
    cutDarkness();
    takeCircles();
    visuals::opened(sys, kLook);
    korri::irq::put(korri::irq::iiVCount, onVCount);
}

void release() {
    giveCircles();
    releaseHooks(onVBlank, true);
    korri::irq::del(korri::irq::iiVCount);
}

bool flashingOn() { return savedata::opts.flashing != 0; }

// Summed in 64 bits. update uses only the difference between two calls, so lastY has to come from
// this same sum.
int64_t cameraY() { return int64_t{cam::cameraAccumulatedWrap.y} + cam::cameraOffset.y; }

int64_t squaredDistance(Vec2i a, int64_t x, int64_t y) {
    const int64_t dx = x - a.x, dy = y - a.y;
    return dx * dx + dy * dy;
}

// The darkness wanted at the camera: 80 at a light, 160 from 128 pixels away.
int32_t targetNearLights() {
    const Vec2i c = cam::cameraCenter;
    int64_t best = INT64_MAX;
    for (Actor* a = actors::firstActor(); a; a = actors::nextActor(a)) {
        if (!a->impl || !::actors::xenolight::isXenoLight(a) || !::actors::xenolight::isLit(a)) continue;
        // Body positions are in 1/256 pixel, so the shift gives world pixels, and half the size
        // moves the point to the middle of the lamp.
        const int64_t x = (a->body.x >> 8) + a->body.w / 2, y = (a->body.y >> 8) + a->body.h / 2;
        best = std::min(best, squaredDistance(c, x, y));
    }
    for (const Vec2i& p : lightPoints) best = std::min(best, squaredDistance(c, p.x, p.y));
    if (best > 16384) return 160;
    // A distance of 64 gives 64 * 160 >> 8 = 40, so 120. At 128 the sum is 160, which meets the
    // far value without a jump. The test above keeps best at 16384 or less, so the 32-bit cast
    // loses nothing.
    return static_cast<int32_t>((int64_t{Sqrt(static_cast<uint32_t>(best))} * 160 >> 8) + 80);
}

bool isBlast(const systems::gunfx::Blast& b) {
    return b.active && b.anim.anim == &zudoAnimData[kMuzzleBlast];
}

void update(System*) {
    shared::state.autoscroll += 12;
    const int64_t y = cameraY();
    // Clamping the running sum, not the camera height, means that a turn back from the limit shows
    // at once, however far the camera went beyond it.
    state.moveY = clampTo(state.moveY + (y - state.lastY), -72, 72);
    state.lastY = y;
    // While dark, the index is not advanced, so it stays at the 0 set by setXenoDark and no
    // lightning plays.
    if (state.xenolithSkyState == xsDark) {
        state.darknessAlphaTarget = 256;
    } else {
        // Below 0 the index is a wait: from -40 it takes 40 updates to reach the first table
        // entry. Past the last entry either kind of sequence falls back to regular with a new
        // random wait.
        ++state.lightningIndex;
        if (state.lightningIndex > (state.xenolithSkyState == xsBigStrike ? 168 : 148)) setXenoRegular();
        state.darknessAlphaTarget = targetNearLights();
    }
    state.darknessAlpha = stepToward(state.darknessAlpha, state.darknessAlphaTarget, 16);
    const int32_t f = fadeValue();
    const uint64_t t = static_cast<uint64_t>(systems::world::state.globalTimer);
    // The table index moves 2000 / 128, about 15.6, per timer tick, so one wave of 512 entries
    // takes about 33 ticks. A table value of 4096 gives 256 * 3 >> 6 = 12, hence a scale of 255.
    state.illuminationScaleFlicker = 243 + (((sin_lut[(t * 2000 >> 7) & 511] >> 4) * 3) >> 6);
    if (f < kFlashFade) cutDarkness();
    if (flashingOn() && systems::gunfx::gunFxSys) {
        // The first frame of a blast puts the darkness 80 below its target, for example from 160
        // to 80. This has to follow stepToward, which works on the stored value and brings it back
        // in later updates.
        for (const systems::gunfx::Blast& b : systems::gunfx::gunFxSys->blasts)
            if (isBlast(b) && b.anim.frame == 0) state.darknessAlpha = state.darknessAlphaTarget - 80;
    }
    // Zero is under the 16 that xenolith_drawIllumination asks for, so no circles are drawn either
    // while this lasts.
    if (::actors::chargeshot::muzzleFxVisible()) state.darknessAlpha = 0;
}

// The circles of the player's gun blasts, charge and ready glows.
void drawPlayerLights() {
    if (systems::gunfx::gunFxSys) {
        for (const systems::gunfx::Blast& b : systems::gunfx::gunFxSys->blasts) {
            if (!isBlast(b)) continue;
            // The circle shrinks with the animation: 256 on frame 0, 205 on frame 1, 52 on frame
            // 4. From frame 6 on the size is negative and is skipped.
            const int32_t size = 256 - 51 * static_cast<int32_t>(b.anim.frame);
            if (size > 0)
                xenolith_drawIllumination({b.x + 16 - cam::cameraOffset.x, b.y + 16 - cam::cameraOffset.y},
                                          {size, size});
        }
    }
    namespace cs = ::actors::chargeshot;
    namespace pl = systems::player;
    // Already in screen pixels, so the camera offset is not taken off here as it is for the
    // blasts, whose positions are in the world.
    const Vec2i gun = {pl::state.gunOffset.x + pl::state.playerScreenPos.x,
                       pl::state.gunOffset.y + pl::state.playerScreenPos.y};
    if (cs::state.chargeFx.active) {
        // aimOffset is a flat list of x, y pairs: pair 2 is elements 4 and 5. The ready glow below
        // reads pair 4 directly as elements 8 and 9.
        const int pair = (cs::chargeShotState == 2 || cs::chargeShotState == 3) ? 2 : 3;
        const int32_t size = 15 * static_cast<int32_t>(cs::state.chargeFx.anim.frame);
        if (size > 0)
            xenolith_drawIllumination(
                {gun.x + pl::state.aimOffset[2 * pair] + 16, gun.y + pl::state.aimOffset[2 * pair + 1] + 16},
                {size, size});
    }
    if (cs::state.readyFx.active)
        xenolith_drawIllumination({gun.x + pl::state.aimOffset[8] + 3, gun.y + pl::state.aimOffset[9] + 3},
                                  {128, 128});
}

void draw(System*) {
    drawPlayerLights();
    const int32_t f = fadeValue();
    blendBank(8, gfx::gfxXenolithSkyDark, gfx::gfxXenolithSkyLit, f);
    uint16_t blend = 0;
    korri::video::setA(blend, 0x02);
    korri::video::setB(blend, 0x3C);
    korri::reg16(hw::reg::BLDCNT) = static_cast<uint16_t>(blend | 0x40);
    // Scales 0..256 to the 0..16 of a blend weight: a darkness of 160 gives 10.
    int32_t v = static_cast<int32_t>(clampTo((int64_t{state.darknessAlpha} * 16) >> 8, 0, 16));
    uint16_t alpha;
    if (flashingOn()) {
        // Normally the weights add up to 16, so 10 for the darkness leaves 6 for the scene. In a
        // flash the scene gets the full 16 with the darkness layer added on top, which brightens
        // the picture.
        alpha = static_cast<uint16_t>(f < kFlashFade ? v | (16 - v) << 8 : v | 16 << 8);
    } else {
        // With flashing off, lightning thins the darkness instead: a fade of 20 caps its weight at
        // 6, and 32 takes it to 0. The weights still add up to 16, so nothing is brightened beyond
        // the scene itself.
        v = std::min(v, 16 - (f >> 1));
        alpha = static_cast<uint16_t>(v | (16 - v) << 8);
    }
    korri::reg16(hw::reg::BLDALPHA) = alpha;
    // Nothing else writes the window layers while no circular window is
    // open: the object window would otherwise keep whatever was last there.
    if (!cw::circularWindowSys) {
        // The low byte belongs to window 0; the high byte is window 1's and is kept. In WINOUT the
        // low byte is for outside and the high byte for the object window.
        korri::reg16(hw::reg::WININ) =
            static_cast<uint16_t>((korri::reg16(hw::reg::WININ) & 0xFF00) | cw::circularwindow_win0cnt);
        korri::reg16(hw::reg::WINOUT) =
            static_cast<uint16_t>(cw::circularwindow_winoutcnt | cw::circularwindow_winobjcnt << 8);
    }
    const Vec2i c = cameraPosition();
    const int64_t t = systems::world::state.globalTimer;
    // autoscroll counts 1/256 pixels, so the 12 added per update drifts the sky one pixel in about
    // 21 updates.
    setReg(hw::reg::BG3HOFS, static_cast<int32_t>(c.x / 2 + (shared::state.autoscroll >> 8 & 0xFFFF)));
    // moveY lies within -72..72, so this offset stays within 0..72.
    setReg(hw::reg::BG3VOFS, static_cast<int32_t>(state.moveY / 2 + 36));
    setReg(hw::reg::BG1HOFS, static_cast<int32_t>(3 * t + 2 * c.x));
    setReg(hw::reg::BG1VOFS, static_cast<int32_t>(2 * c.y - 6 * t));
}

void suspend(System*) { release(); }
void resume(System* sys) { setUp(sys); }
void close(System* sys) {
    release();
    closeVisual(sys, state.vis_xenolith_sys, onVBlank, true);
}
const char* getName() { return "vis_xenolith_sys"; }

// The option is read at each call, so a change made during a sequence shows in the next fade
// value.
const uint8_t* fadeTable() {
    const bool big = state.xenolithSkyState == xsBigStrike;
    if (flashingOn()) return big ? bigLightningFades : lightningFades;
    return big ? bigLightningFadesReducedFlashing : lightningFadesReducedFlashing;
}

OBJ_ATTR& entry(int64_t i) { return korri::kit::oamMem()[i]; }
OBJ_AFFINE& matrix(int64_t m) { return korri::kit::affineMem()[m]; }

// Asked before each allocation because a circle needs both a matrix and an entry, and the callers
// use the allocated indexes without checking them.
bool spritesLeft() { return objs::objAffCount < objs::kFreeAffines && objs::objNum > 0; }

// One quadrant of the quarter-circle graphic with texture point (64, 64) on
// the centre; returns its entry, or -1 when no matrix or entry was free.
int64_t quadrant(Vec2i centre, int32_t sx, int32_t sy) {
    if (!spritesLeft()) return -1;
    const int64_t m = objs::objAffAlloc();
    const int64_t e = objs::objAlloc();
    OBJ_ATTR& o = entry(e);
    o.attr0 = state.illuminationCircleSegmentObj.attr0;
    o.attr1 = state.illuminationCircleSegmentObj.attr1 | static_cast<uint32_t>(m) << ATTR1_MATRIX_SHIFT;
    o.attr2 = state.illuminationCircleSegmentObj.attr2;
    // The quarter's corner at (64, 64) is the middle of the circle, so quadrants that share a
    // centre meet there. A negative sx or sy mirrors the graphic to the right or lower side.
    const AFF_SRC_EX source = {64 << 8, 64 << 8, static_cast<int16_t>(centre.x), static_cast<int16_t>(centre.y),
                               static_cast<int16_t>(sx), static_cast<int16_t>(sy), 0};
    obj_rotscale_ex(&o, &matrix(m), &source);
    return e;
}

}  // namespace

const SystemProcs vis_xenolith_sys_Procs = {
    .draw = draw, .update = update, .close = close, .suspend = suspend, .resume = resume, .getName = getName};

void setXenoRegular() {
    state.xenolithSkyState = xsRegular;
    state.lightningIndex = -kLightningCountdowns[korri::utils::randomBelow(6)];
}

void setXenoDark() {
    state.xenolithSkyState = xsDark;
    state.lightningIndex = 0;
}

// Starting at index 0 skips the random wait, and a sequence that is already running is cut off.
void setXenoBigLightningStrike() {
    state.xenolithSkyState = xsBigStrike;
    state.lightningIndex = 0;
}

uint8_t fadeValue() {
    const int64_t count = state.xenolithSkyState == xsBigStrike ? kBigLightningFadesCount : kLightningFadesCount;
    // The clamp makes the whole wait read entry 0, which is 0 in all four tables, so the sky stays
    // unlit until the index turns positive.
    const int64_t i = clampTo(state.lightningIndex, 0, count - 1);
    return fadeTable()[i];
}

void xenolith_drawIllumination(Vec2i centre, Vec2i size) {
    // Without the visual there is no darkness to cut and no circle graphic.
    if (!state.vis_xenolith_sys || state.darknessAlpha < 16) return;
    const int64_t px = int64_t{state.illuminationScaleFlicker} * size.x;
    const int64_t py = int64_t{state.illuminationScaleFlicker} * size.y;
    // 768 >> 8 is 3, so the divisions below never see a radius of 0, and the largest scale is
    // 21845.
    if (px < kMinRadius || py < kMinRadius) return;
    const int64_t rx = px >> 8, ry = py >> 8;
    const int32_t x = centre.x, y = centre.y;
    if (rx <= 256 && ry <= 256) {
        if (!spritesLeft()) return;
        const int64_t m = objs::objAffAlloc();
        OBJ_AFFINE& a = matrix(m);
        // The matrix holds the inverse scale in 1/256. Size 256 at flicker 243 gives rx 243 and pa
        // 269, so the 64-pixel graphic is drawn at about 61 pixels.
        a.pa = static_cast<int32_t>(((int64_t{1} << 24) / rx) >> 8);
        a.pd = static_cast<int32_t>(((int64_t{1} << 24) / ry) >> 8);
        a.pb = a.pc = 0;
        OBJ_ATTR& o = entry(objs::objAlloc());
        // The upper half of attr0 and attr1 holds the position. Taking off 32 puts the middle of
        // the 64-pixel sprite on the centre, and a negative result wraps within the unsigned
        // value.
        o.attr0 = static_cast<uint32_t>(y - 32) << 16 | state.illuminationCircleObj.attr0;
        o.attr1 = static_cast<uint32_t>(x - 32) << 16 | static_cast<uint32_t>(m) << ATTR1_MATRIX_SHIFT |
                  (state.illuminationCircleObj.attr1 & 0xC000);
        o.attr2 = state.illuminationCircleObj.attr2;
        return;
    }
    const auto sx = static_cast<int16_t>(0x20000 / rx), sy = static_cast<int16_t>(0x20000 / ry);
    // How far the upper quadrant must drop to become the lower one. With ry 512 the scale is 256,
    // one to one, and the drop is 63, which keeps the circle's middle row on the centre line.
    const int32_t dy = static_cast<int32_t>((ry - 8) >> 3);
    // A side is skipped when the centre lies beyond that screen edge, since all of that half would
    // be off screen.
    const bool left = x >= 0, right = x <= kScreenW, upper = y >= 0, lower = y <= kScreenH;
    const int64_t ul = left && upper ? quadrant(centre, sx, sy) : -1;
    const int64_t ur = right && upper ? quadrant(centre, static_cast<int16_t>(-sx), sy) : -1;
    // Reusing the upper sprite saves a matrix and an entry. With the centre above the screen there
    // is no upper sprite to turn, so the lower quadrant is drawn by itself.
    if (left && lower) {
        if (ul >= 0)
            addLineEvent(y, ul, dy);
        else
            quadrant(centre, sx, static_cast<int16_t>(-sy));
    }
    if (right && lower) {
        if (ur >= 0)
            addLineEvent(y, ur, dy);
        else
            quadrant(centre, static_cast<int16_t>(-sx), static_cast<int16_t>(-sy));
    }
}

void addLineEvent(int64_t line, int64_t entryIndex, int32_t dy) {
    // A full list drops the event: that circle shows no mirrored lower half.
    if (state.lineEventCount >= kMaxLineEvents) return;
    const auto l = static_cast<uint8_t>(clampTo(line, 0, kLastLine));
    // Reads the entry as it stands now, so the quadrant must already be in its final place when
    // the event is added.
    const uint32_t a0 = entry(entryIndex).attr0;
    const uint32_t moved = (static_cast<uint32_t>((a0 >> 16) + static_cast<uint32_t>(dy)) << 16) | (a0 & 0xFFFF);
    int64_t at = state.lineEventCount;
    // Keeps the list sorted by line, since onVCount only moves forward. Events for the same line
    // stay in the order they were added.
    while (at > 0 && state.lineEvents[at - 1].line > l) {
        state.lineEvents[at] = state.lineEvents[at - 1];
        --at;
    }
    state.lineEvents[at] = {l, moved, entryIndex};
    ++state.lineEventCount;
}

// Drops whatever is in the list, so it has to run before the frame's circles are drawn. Clearing
// the upper byte sets the match line to 0, where onVCount starts the next picture.
void onVBlank() {
    state.lineEventCount = 0;
    state.lineIndex = 0;
    korri::reg16(hw::reg::DISPSTAT) &= 0x00FF;
}

void onVCount() {
    const int64_t line = korri::reg16(hw::reg::VCOUNT);
    if (line > kLastLine) return;
    // Takes every event that is due, as the left and right halves of a circle share a line and a
    // late interrupt may have passed several.
    while (state.lineIndex < state.lineEventCount && state.lineEvents[state.lineIndex].line <= line) {
        const LineEvent& e = state.lineEvents[state.lineIndex];
        OBJ_ATTR& o = entry(e.entry);
        OBJ_AFFINE& a = matrix((o.attr1 & ATTR1_MATRIX_MASK) >> ATTR1_MATRIX_SHIFT);
        // Each quadrant has a matrix of its own, so this flips only one sprite. lineIndex makes
        // sure it is flipped once; a second time would turn it back.
        a.pd = -a.pd;
        o.attr0 = e.attr0;
        ++state.lineIndex;
    }
    if (state.lineIndex < state.lineEventCount) {
        auto& dispstat = korri::reg16(hw::reg::DISPSTAT);
        dispstat = static_cast<uint16_t>((dispstat & 0x00FF) | state.lineEvents[state.lineIndex].line << 8);
    }
}

void moduleInit() {
    state = {};
    // Without this the first update would take the whole camera height for movement and push moveY
    // towards its limit.
    state.lastY = cameraY();
}
WENDLE_MODULE(710, systems_visuals_vis_xenolith, moduleInit)
WENDLE_MODULE_STATE(systems_visuals_vis_xenolith, state)

}  // namespace systems::visuals::vis_xenolith

void openVis_xenolith_sys() {
    namespace v = systems::visuals::vis_xenolith;
    v::state.vis_xenolith_sys = systems::visuals::openVisual(&v::vis_xenolith_sys_Procs, v::setUp);
}
