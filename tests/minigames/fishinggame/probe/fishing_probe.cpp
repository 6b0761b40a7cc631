// The real game, booted, that shows the fishing basin's pieces together for
// the headless harness until the fishing scene itself is built: the fishing
// map streamed by the tile engine, the water visual, the angler, his shadow,
// Yamo, the fish and the junk, the hook, the splashes and the hints, driven
// by a small stand-in for the scene's states: ready, the line out (a tug key
// casts, tugs shake the hook, rising out of the water reels it in) and the
// reel-in back to the rod. Before the first frame the test writes 1 into
// I/O word 0x300 (0: the boot's own scene).
//
// Words the harness reads after every frame: 0x304 the hook's state, 0x306
// the hook's x and 0x308 its y (px), 0x30A the camera's top (px), 0x30C the
// x (px) of the nearest piece of junk below the hook (0 when none), 0x30E
// the number of snagged pieces, 0x310 the tugs the snagged piece still
// needs, 0x312 the stand-in's state (0 ready, 1 line out, 2 reeling in),
// 0x314 the number of live fish.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "drune/systems/camera.h"
#include "minigames/fishinggame/fishing_constants.h"
#include "minigames/fishinggame/fishing_deduver.h"
#include "minigames/fishinggame/fishing_deduver_shadow.h"
#include "minigames/fishinggame/fishing_failure_rod.h"
#include "minigames/fishinggame/fishing_fish.h"
#include "minigames/fishinggame/fishing_fx.h"
#include "minigames/fishinggame/fishing_hook.h"
#include "minigames/fishinggame/fishing_map.h"
#include "minigames/fishinggame/fishing_music.h"
#include "minigames/fishinggame/fishing_obstacles.h"
#include "minigames/fishinggame/fishing_tooltips.h"
#include "minigames/fishinggame/fishing_yamo.h"
#include "scenes/fishing_game.h"
#include "systems/visuals/vis_fishing.h"
#include "tests/support/scene_probe.h"

namespace {

namespace fishing = minigames::fishinggame;
namespace angler = fishing::fishing_deduver;
namespace shadow = fishing::fishing_deduver_shadow;
namespace rod = fishing::fishing_failure_rod;
namespace ff = fishing::fishing_fish;
namespace fx = fishing::fishing_fx;
namespace hook = fishing::fishing_hook;
namespace music = fishing::fishing_music;
namespace junk = fishing::fishing_obstacles;
namespace tips = fishing::fishing_tooltips;
namespace yamo = fishing::fishing_yamo;
namespace camera = drune::systems::camera;
namespace scene = scenes::fishing_game;
using fishing::Vec2f;

constexpr int32_t px(int32_t p) { return p * 256; }
constexpr uint16_t kDisplay = 0x1000 | 0x0040;  // sprites, one-dimensional tiles
constexpr int32_t kFocusX = 220, kReadyY = 140, kLowest = 930, kHookSpan = 30;

enum ProbeState : uint16_t { psReady, psLineOut, psReelIn };

std::unique_ptr<fishing::FishingGameRecord> record;
ProbeState probeState = psReady;

fishing::FishingGameRecord& g() { return *record; }

bool tugPressed() {
    using namespace gameinput;
    const PlayerControls& c = controls[0];
    for (GameKey k : {gkJump, gkShoot, gkConfirm, gkCancel})
        if (((c.keysNow & ~c.keysBefore) >> k) & 1) return true;
    return false;
}

void ease(int32_t target) {
    int32_t& y = g().cameraFocus.y;
    const int32_t d = y - target;
    const int32_t step = std::min(std::abs(d) * 12 >> 8, std::abs(d));
    y += d > 0 ? -step : step;
}

void followHook() {
    int32_t& y = g().cameraFocus.y;
    const int32_t d = y - g().hook.pos.y;
    if (d > px(kHookSpan)) y = g().hook.pos.y + px(kHookSpan);
    if (d < -px(kHookSpan)) y = g().hook.pos.y - px(kHookSpan);
    y = std::clamp(y, px(kReadyY), px(kLowest));
}

void ready() {
    probeState = psReady;
    // Junk reeled out with the hook is gone for the rest of the visit.
    if (g().hook.hasObstacle && g().hook.obstacleIndex >= 0) scene::removeObstacle(&g(), g().hook.obstacleIndex);
    g().hook.fishIndex = g().hook.obstacleIndex = -1;
    g().hook.hasObstacle = 0;
    tips::fishingToolTips_CastOverride(true);
    tips::fishingToolTips_ExitPromptOverride(true);
}

void show() {
    record = std::make_unique<fishing::FishingGameRecord>();
    fishing::game = record.get();
    drune::scenes::display = kDisplay;
    yamo::init(&g().yamo, {px(333), px(82)});
    fx::setupFishingFXModule();
    ff::setupFishModule();
    tips::initFishingToolTips();
    angler::init(&g().deduver, {px(219), px(151)});
    shadow::init(&g().shadow);
    hook::init(&g().hook, {px(182), px(130)});
    rod::init(&g().failureRod);
    scene::resetFish();
    scene::resetObstacles();
    music::initMusicManager();
    g().cameraFocus = {px(kFocusX), px(kReadyY)};
    openCameraSys();
    camera::setCameraTarget(g().cameraFocus);
    camera::update();
    openVis_fishing_sys();
    fishing::fishing_map::openFishingMap();
    ready();
}

void hide() {
    yamo::destroy(&g().yamo);
    angler::destroy(&g().deduver);
    shadow::destroy(&g().shadow);
    hook::destroy(&g().hook);
    rod::destroy(&g().failureRod);
    for (int64_t i = 0; i < g().fishCount; ++i) ff::destroy(&g().fish[i]);
    for (int64_t i = 0; i < g().obstacleCount; ++i) junk::destroy(&g().obstacles[i]);
    ff::destroyFishModule();
    fx::destroyFishingFXModule();
    music::destroyMusicManager();
    tips::destroyFishingToolTips();
    fishing::game = nullptr;
    record.reset();
}

void update() {
    music::updateMusic();
    angler::update(&g().deduver);
    yamo::update(&g().yamo);
    rod::update(&g().failureRod);
    hook::update(&g().hook);
    tips::updateFishingToolTips();
    for (int64_t i = 0; i < g().fishCount; ++i) ff::update(&g().fish[i], i);
    for (int64_t i = 0; i < g().obstacleCount; ++i) junk::update(&g().obstacles[i], i);
    fishing::FishingHook& h = g().hook;
    switch (probeState) {
        case psReady:
            ease(px(kReadyY));
            if (tugPressed()) {
                probeState = psLineOut;
                angler::setState(&g().deduver, fishing::mwCast);
                hook::setState(&h, fishing::hkCast);
                tips::fishingToolTips_CastOverride(false);
                tips::fishingToolTips_ExitPromptOverride(false);
            }
            break;
        case psLineOut:
            if (tugPressed()) hook::rodTug(&h);
            if (h.pos.y < fishing::kWaterLine && h.vel.y < 0 && h.state != fishing::hkCast) {
                probeState = psReelIn;
                hook::setState(&h, fishing::hkReelOut);
                angler::setState(&g().deduver, fishing::mwCatch);
            }
            followHook();
            break;
        case psReelIn:
            ease(px(kReadyY));
            if (h.state == fishing::hkRest) ready();
            break;
    }
    fx::updateFishingFXModule();
    camera::setCameraTarget(g().cameraFocus);
}

void draw() {
    fx::drawFishingFXModule();
    shadow::draw(g().shadow);
    angler::draw(&g().deduver);
    for (int64_t i = 0; i < g().fishCount; ++i) ff::draw(&g().fish[i]);
    for (int64_t i = 0; i < g().obstacleCount; ++i) junk::draw(&g().obstacles[i]);
    yamo::draw(&g().yamo);
    rod::draw(&g().failureRod);
    hook::draw(&g().hook);
    tips::drawFishingToolTips();
}

constexpr drune::scenes::SceneObj FishingProbe = {
    .show = show, .hide = hide, .suspend = nullptr, .resume = nullptr, .update = update, .draw = draw};

uint16_t nearestJunkBelow() {
    const fishing::FishingHook& h = g().hook;
    int64_t best = -1;
    for (int64_t i = 0; i < g().obstacleCount; ++i) {
        const fishing::FishingObstacle& o = g().obstacles[i];
        if (o.state != fishing::obDrift || o.pos.y < h.pos.y) continue;
        if (best < 0 || o.pos.y < g().obstacles[best].pos.y) best = i;
    }
    return best < 0 ? 0 : static_cast<uint16_t>(g().obstacles[best].pos.x >> 8);
}

void publish(hw::SharedHardwareBlock* mem) {
    if (!record) return;
    const fishing::FishingHook& h = g().hook;
    mem->reg16(0x304) = h.state;
    mem->reg16(0x306) = static_cast<uint16_t>(h.pos.x >> 8);
    mem->reg16(0x308) = static_cast<uint16_t>(h.pos.y >> 8);
    mem->reg16(0x30A) = static_cast<uint16_t>(camera::cameraOffset.y);
    mem->reg16(0x30C) = nearestJunkBelow();
    uint16_t snagged = 0, tugs = 0;
    for (int64_t i = 0; i < g().obstacleCount; ++i)
        if (g().obstacles[i].state == fishing::obSnagged) {
            ++snagged;
            tugs = static_cast<uint16_t>(g().obstacles[i].timer);
        }
    mem->reg16(0x30E) = snagged;
    mem->reg16(0x310) = tugs;
    mem->reg16(0x312) = probeState;
    mem->reg16(0x314) = static_cast<uint16_t>(g().fishCount);
}

void start(hw::SharedHardwareBlock* mem) {
    if (mem->reg16(0x300) == 1) drune::scenes::nextScene = &FishingProbe;
}

}  // namespace

const probe::SceneStart probe::sceneStart = {start, publish};
