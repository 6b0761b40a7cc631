// The screens probe: the game module booted as usual, then sent to a level
// and its camera held on one place after another, for the screens' census
// (tests/content/screens). The test drives it through the functions below,
// between frames:
//   screensEnter(level)      travel to the level as the level tour does (its
//                            player start, else its first level point)
//   screensStands(level)     the level's scene is current and its spawner open
//   screensLook(x, y)        from the next frame on, the camera shows (x, y)
//                            (its centre, pinned by the level's bounds) and the
//                            player is hidden and kept from harm; the spawner
//                            visits every record, so what lives there stands
//   screensCamera(xy)        the camera's centre and top-left (4 values)
//   screensThings(...)       the things on screen: actors by kind
//   screensArrive(point)     travel to a level point instead, as the tour
//                            leaves a level (the player arrives there)
//   screensPlayer(out)       the player's body: left, top, width, height
//                            (pixels) and 1 while he stands on the floor
#include <cstdint>

#include "abi/velmo_abi.h"
#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "korri/block.h"
#include "korri/irq.h"
#include "main.h"
#include "output/scenes/levellines.h"
#include "savedata.h"
#include "systems/actors.h"
#include "systems/levelpoints.h"
#include "systems/player.h"
#include "systems/spawners.h"
#include "systems/world.h"
#include "tests/content/levels/tour_travel.h"
#include "tests/support/probe_boot.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

bool gLooking = false;
int32_t gX = 0, gY = 0;

// The camera on the place, the player out of the picture and out of harm,
// and the spawner's records near the place made into actors.
void hold() {
    levels_tour::holdStill();
    drune::systems::camera::instantLookAt(gX, gY);
    if (systems::spawners::spawnerSys) {
        systems::spawners::spawnersHalted = false;
        systems::spawners::fullUpdate();
        systems::actors::pool.reclaim([](const systems::actors::Actor& a) { return a.impl == nullptr; });
    }
}

}  // namespace

PROBE_EXPORT void screensEnter(int32_t level) {
    wendle::guarded([level] {
        gLooking = false;
        // Left and entered as the level tour does.
        levels_tour::travelTo(level);
    });
}

PROBE_EXPORT void screensArrive(int32_t point) {
    wendle::guarded([point] {
        gLooking = false;
        levels_tour::leaveLevel();
        goToLevelPoint(point);
    });
}

PROBE_EXPORT void screensPlayer(int32_t* out) {
    const auto& p = systems::player::state;
    out[0] = p.body.x >> 8;
    out[1] = p.body.y >> 8;
    out[2] = p.body.w;
    out[3] = p.body.h;
    out[4] = p.onFloor ? 1 : 0;
}

PROBE_EXPORT bool screensStands(int32_t level) { return levels_tour::arrived(level); }

PROBE_EXPORT void screensLook(int32_t x, int32_t y) {
    gLooking = true;
    gX = x;
    gY = y;
}

PROBE_EXPORT void screensCamera(int32_t* out) {
    namespace cam = drune::systems::camera;
    out[0] = cam::cameraCenter.x;
    out[1] = cam::cameraCenter.y;
    out[2] = cam::cameraOffset.x;
    out[3] = cam::cameraOffset.y;
}

// The actors drawn on screen now: up to `max` of them, each as the address of
// its kind's name (`names`, one per actor, kinds repeated), and how many there
// are in all.
PROBE_EXPORT int32_t screensThings(const char** names, int32_t max) {
    namespace cam = drune::systems::camera;
    namespace ac = systems::actors;
    const int32_t left = cam::cameraOffset.x, top = cam::cameraOffset.y;
    int32_t n = 0;
    auto& pool = ac::pool;
    for (int8_t i = pool.next[ac::ActorPool::kActiveHead]; i != drune::lib::pools::kActiveEnd; i = pool.next[i]) {
        const ac::Actor& a = pool.slots[i];
        if (!a.impl || (a.flags & ac::afNoDraw)) continue;
        const int32_t x = a.body.x >> 8, y = a.body.y >> 8;
        if (x + a.body.w <= left || x >= left + 320 || y + a.body.h <= top || y >= top + 180) continue;
        if (n < max) names[n] = a.impl->getName();
        ++n;
    }
    return n;
}

PROBE_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) {
    probe::bootGame(block, [] {
        levels_tour::openAsOnASecondArrival();
        // The jungle core with its lights on (the bulb used and given):
        // before that it is a dark cave meant to be dark, the player's circle
        // of light all there is to see.
        constexpr unsigned kBulb = 20, kBulbGiven = 6;
        output::scenes::lines::setPickupUsed(kBulb);
        savedata::sav.rumblyFlags = static_cast<uint16_t>(savedata::sav.rumblyFlags | 1u << kBulbGiven);
        drune::scenes::status = drune::scenes::ssIdle;
    });
}

PROBE_EXPORT void korriAppUpdate() {
    wendle::guarded([] {
        if (gLooking && screensStands(systems::world::state.currentLevelId)) hold();
        korriUpdate();
    });
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) {
    wendle::guarded([irq] { korri::irq::dispatch(irq); });
}

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
