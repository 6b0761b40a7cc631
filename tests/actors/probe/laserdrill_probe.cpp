// The laser drill's chase down the junkyard shaft (the game's own level 5).
// The probe does what the hill-entry script will do: at frame 30 it makes
// the drill at (229, 386) and gives it its first row. Then it takes the
// player down the shaft a floor at a time (the player cannot die), standing
// it on the floor under each of the drill's depths in turn, so every row of
// the drill's table has its turn, to the bottom where the drill rests. Each
// floor's start and the drill's rest are logged with their frames.
#include "actors/laserdrillboss/laserdrillboss.h"
#include "korri/platform.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "systems/world.h"
#include "tests/support/level_probe.h"

namespace {

namespace ld = actors::laserdrillboss;
namespace player = systems::player;
namespace world = systems::world;
using systems::actors::Actor;

constexpr int kShaftLevel = 5;
constexpr int kDrillAt = 30;
constexpr int kFirstFloor = 60;
// The player goes down to the next floor once the drill has arrived over
// this one (and has had a while to fire), or after a long wait.
constexpr int kLeastOnAFloor = 150, kMostOnAFloor = 420;
// Where the player goes down: a point just under each row's depth, pixels.
constexpr int32_t kDepths[] = {300, 440, 620, 830, 1210, 1470, 1740, 2040, 2280, 2570, 3140, 3440};
constexpr int kFloors = static_cast<int>(sizeof kDepths / sizeof kDepths[0]);

int sinceOpen = 0;
int floor = 0, floorSince = 0;
Actor* drill = nullptr;
bool rested = false;

int32_t px(int32_t pixels) { return pixels * 256; }

// Stands the player on the first floor at or under `depth`, in the first
// column from the left that has room there.
void standOnFloorUnder(int32_t depth) {
    for (int64_t cx = 3; cx < 29; ++cx) {
        int64_t cy = depth / 16;
        if (world::flagsAt(cx, cy) & world::cfSolid) continue;
        while (cy < world::state.height - 1 && !(world::flagsAt(cx, cy + 1) & world::cfSolid)) ++cy;
        player::State& p = player::state;
        p.body.x = px(static_cast<int32_t>(cx * 16 + 8)) - p.body.w * 128;
        p.body.y = px(static_cast<int32_t>((cy + 1) * 16)) - p.body.h * 256;
        p.oldPos = {p.body.x, p.body.y};
        p.vel = p.knockbackVel = {};
        player::resetCamera();
        return;
    }
}

void everyFrame() {
    const int t = ++sinceOpen;
    player::state.invincibilityLock = 1;
    if (t == kDrillAt) {
        drill = systems::actors::createImpl(&ld::LaserDrillBossImpl, {px(229), px(386)}, 0);
        if (drill) ld::setPhase(drill, 0);
        korri::logf("Drill chase: the drill at frame %d.", t);
    }
    const bool drillThere = drill && ld::state.curLaserDrill == drill && ld::drillView(drill).subState != ld::dsTravel;
    const int on = t - floorSince;
    const bool next = floor == 0 ? t == kFirstFloor : on >= kMostOnAFloor || (on >= kLeastOnAFloor && drillThere);
    if (next && floor < kFloors) {
        standOnFloorUnder(kDepths[floor]);
        korri::logf("Drill chase: floor %d at frame %d, the drill's bottom at %d.", floor, t,
                    drill ? ld::getSurface(drill).y >> 8 : -1);
        ++floor;
        floorSince = t;
    }
    if (drill && ld::state.curLaserDrill == drill && !rested && ld::drillView(drill).phase == ld::kPhaseRows - 1 &&
        ld::drillView(drill).subState == ld::dsRest) {
        rested = true;
        korri::logf("Drill chase: the drill rests at the bottom at frame %d.", t);
    }
}

}  // namespace

const probe::Fixture probe::fixture = {
    .level = kShaftLevel,
    .afterFrame =
        [] {
            if (!systems::actors::actorSys || world::state.currentLevelId != kShaftLevel) return;
            everyFrame();
        },
};
