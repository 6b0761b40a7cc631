// The bears' arena over the acid pit: the cells of the jungle core's level
// (its ledges, pillar and acid) without its entities, with the player put
// where a case needs it and bears made at arena points.
#pragma once

#include <algorithm>

#include "actors/ostrovanboss/bear.h"
#include "actors/ostrovanboss/coordinator.h"
#include "../rides_fixture.h"
#include "systems/bosshealthbar.h"
#include "systems/dazefx.h"

namespace bearstest {

using namespace ridetest;
namespace ob = actors::ostrovanboss;

constexpr int kCoreLevel = 38;
constexpr int kShieldUp = 30;  // frames after the level opens until the player's shield is up

class DuoArena : public RideTest {
protected:
    void SetUp() override {
        RideTest::SetUp();
        const systems::levels::LevelData* core = systems::levels::levelList[kCoreLevel];
        map = worldtest::Map(core->width, core->height);
        std::copy_n(core->cells, core->width * core->height, map.cells.begin());
    }
    // Opens the arena with the player's feet at (x, feet), pixels.
    void openArena(int64_t x = 224, int64_t feet = 912) {
        open(x);
        standPlayer(x, feet);
        player::resetCamera();
        openBossHealthbarSys();
        openDazeFxSys();
        frames(kShieldUp);
        standPlayer(x, feet);
    }
    // A bear whose bottom-centre stands on a point (pixels).
    static Actor* bearAt(Vec2i bottomCentre, uint32_t param = 0) {
        return make(&ob::BossBearImpl, bottomCentre.x - ob::kBodyWidth / 2, bottomCentre.y - ob::kBodyHeight, param);
    }
    static void putBear(Actor* a, Vec2i bottomCentre) {
        a->body.x = px(bottomCentre.x) - ob::kBodyWidth * 128;
        a->body.y = px(bottomCentre.y - ob::kBodyHeight);
    }
    static Vec2i bottomCentreOf(const Actor* a) {
        return {static_cast<int32_t>((a->body.x >> 8) + ob::kBodyWidth / 2),
                static_cast<int32_t>((a->body.y >> 8) + ob::kBodyHeight)};
    }
    // The fight as its script opens it: the coordinator, the bears (A the
    // first bear facing left, B the second facing right), the bar of 20.
    void openFight(Actor*& a, Actor*& b) {
        openOstrovanBossCoordinator();
        a = bearAt({176, 912}, 0);
        b = bearAt({272, 912}, (1 << 2) | 1);
        ob::assignActors(a, b);
        systems::bosshealthbar::show(ob::kFightHealth);
    }
    static const ob::Fight& fight() { return ob::state.fight; }
};

}  // namespace bearstest
