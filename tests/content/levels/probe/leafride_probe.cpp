// The leaf rides' probe: the game booted as usual, then sent to a level with
// a leaf ride, where the test plays with the keyboard as the players do
// (player 1 on the arrows and Z, player 2 on I J K L and F). Between frames
// the test reads and places things through:
//   leafRideArrive(point, point2)  travel to a level point; in a two-player
//                             level (point2 its second player's point) as its
//                             mission, both players at their points
//   leafRideStands(level)     the level's scene is current, its spawner open
//                             and its players where they were sent
//   leafRidePut(i, x, bottom) player i standing still with his body centred
//                             on x, his feet at bottom (pixels)
//   leafRidePlayer(i, out)    player i: left, top, width, height (pixels), 1
//                             while he stands on the floor, 1 while he rides
//                             a leaf
//   leafRideFinished()        the ride's end saw its rider on the leaf: the
//                             temple's ride marks the save; the race's end
//                             closes the recall of fallen riders its start
//                             opened
#include <cstdint>

#include "actors/multiplayer/mplayer.h"
#include "drune/scenes.h"
#include "korri/irq.h"
#include "main.h"
#include "missions.h"
#include "output/scenes/switches.h"
#include "savedata.h"
#include "scripts/totummyscripts_internal.h"
#include "systems/actors.h"
#include "systems/leafriderecall.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/world.h"
#include "tests/content/levels/tour_travel.h"
#include "tests/support/probe_boot.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

namespace player = systems::player;
namespace mp = systems::multiplayer;

int32_t gPair[2] = {-1, -1};  // a two-player arrival still to place its players
bool gRecallOpened = false;   // the race's start has opened the recall of fallen riders

// The mission that plays a two-player level.
int64_t missionOf(int level) {
    for (int m = 0; m < missions::kMissionCount; ++m)
        if (static_cast<int>(missions::missionData[m].levelId) == level) return m;
    return -1;
}

}  // namespace

PROBE_EXPORT void leafRideArrive(int32_t point, int32_t point2) {
    wendle::guarded([point, point2] {
        gRecallOpened = false;
        levels_tour::leaveLevel();
        if (point2 >= 0) {
            missions::beginMission(missionOf(systems::levels::levelPointLevels[point]));
            gPair[0] = point;
            gPair[1] = point2;
        }
        goToLevelPoint(point);
    });
}

PROBE_EXPORT bool leafRideStands(int32_t level) {
    return gPair[0] < 0 && drune::scenes::status == drune::scenes::ssIdle && levels_tour::arrived(level);
}

PROBE_EXPORT void leafRidePut(int32_t i, int32_t centreX, int32_t bottom) {
    const mp::PlayerFields p = mp::mplayerFields(i);
    const drune::types::Vec2f at = {centreX * 256 - p.body.w * 128, (bottom - p.body.h) * 256};
    if (systems::world::isMultiplayerMode()) {
        actors::multiplayer::mplayer::setPos(actors::multiplayer::mplayer::mplayers[i], at);
    } else {
        p.body.x = at.x;
        p.body.y = at.y;
        player::state.oldPos = at;
        player::resetCamera();
    }
    p.vel = p.knockbackVel = {};
}

PROBE_EXPORT void leafRidePlayer(int32_t i, int32_t* out) {
    const mp::PlayerFields p = mp::mplayerFields(i);
    out[0] = p.body.x >> 8;
    out[1] = p.body.y >> 8;
    out[2] = p.body.w;
    out[3] = p.body.h;
    out[4] = p.onFloor ? 1 : 0;
    out[5] = p.mode == player::pmRidingLeaf ? 1 : 0;
}

PROBE_EXPORT bool leafRideFinished() {
    if (systems::world::isMultiplayerMode()) return gRecallOpened && !systems::leafriderecall::leafRideRecallSys;
    return savedata::sav.totummyFlags >> scripts::totummyscripts::detail::kLeafRideFinished & 1;
}

PROBE_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) {
    probe::bootGame(block, [] { drune::scenes::status = drune::scenes::ssIdle; });
}

PROBE_EXPORT void korriAppUpdate() {
    wendle::guarded([] {
        korriUpdate();
        const int level = static_cast<int>(systems::world::state.currentLevelId);
        if (gPair[0] >= 0 && levels_tour::arrived(level) && systems::world::isMultiplayerMode()) {
            mpGoToLevelPoint(gPair[0], gPair[1]);
            gPair[0] = gPair[1] = -1;
        }
        gRecallOpened = gRecallOpened || systems::leafriderecall::leafRideRecallSys;
    });
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) {
    wendle::guarded([irq] { korri::irq::dispatch(irq); });
}

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
