// Both two-player players on a small map of the test's own, each driven by
// its own game keys, one whole game frame at a time.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "actors/multiplayer/mplayer.h"
#include "drune/objs.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "drune/systems/rumbler.h"
#include "game_test.h"
#include "gameinput.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "systems/playerinput.h"
#include "systems/world.h"
#include "tests/support/world_map.h"

namespace twoplayertest {

namespace mp = actors::multiplayer::mplayer;
namespace player = systems::player;
namespace world = systems::world;
using gameinput::GameKey;

constexpr uint32_t key(GameKey k) { return 1u << k; }
constexpr uint32_t kRight = key(gameinput::gkRight);
constexpr uint32_t kLeft = key(gameinput::gkLeft);
constexpr uint32_t kJump = key(gameinput::gkJump);
constexpr uint32_t kLook = key(gameinput::gkLook);
constexpr uint32_t kSwitch = key(gameinput::gkWeaponSwitch);
constexpr uint32_t kBark = key(gameinput::gkBark);
constexpr uint32_t kShoot = key(gameinput::gkShoot);
constexpr uint32_t kCharge = key(gameinput::gkCharge);
constexpr uint32_t kUp = key(gameinput::gkUp);
constexpr uint32_t kDown = key(gameinput::gkDown);

// An actor that stands where it is put.
inline const char* stillName() { return "TestStill"; }
inline void stillCreate(systems::actors::Actor*, uint32_t) {}
inline void stillStep(systems::actors::Actor*) {}
inline constexpr systems::actors::ActorImpl kStillActor = {
    .getName = stillName, .create = stillCreate, .destroy = stillStep, .update = stillStep, .draw = stillStep};

// 32 x 16 cells, solid from row 12 (pixel 192) down unless a test changes it.
class TwoPlayerTest : public test::GameTest {
protected:
    worldtest::Map map{32, 16};

    void SetUp() override {
        test::GameTest::SetUp();
        map.fill(0, 12, 31, 15, 1);
    }
    void nextCase() {
        TearDown();
        SetUp();
    }
    void TearDown() override {
        for (auto& c : gameinput::controls) c.keysNow = 0;
        test::GameTest::TearDown();
    }
    // Both players with their feet on pixel row feet: player 0 centred on x0,
    // player 1 on x1, both facing right, in these ability sets.
    void open(int64_t x0, int64_t x1, int64_t feet, uint8_t set0 = player::psAll, uint8_t set1 = player::psAll) {
        world::openWorldSys(&map.level, 0, true);
        if (!drune::systems::rumbler::isOpen()) openRumblerSys(false);
        openPlayerInputSys();
        openCameraSys();
        openActorSys();
        mp::setSpawnPos(mp::mplayers[0], {static_cast<int32_t>(x0), static_cast<int32_t>(feet - 16)}, 0, 1);
        mp::setSpawnPos(mp::mplayers[1], {static_cast<int32_t>(x1), static_cast<int32_t>(feet - 16)}, 0, 1);
        player::state.spawnMode = player::smScripted;
        openPlayerSys();
        mp::setState(mp::mplayers[0], set0);
        mp::setState(mp::mplayers[1], set1);
        drune::systems::camera::cameraBounds = {};
    }
    // One game frame with each player's keys held.
    static void frame(uint32_t keys0 = 0, uint32_t keys1 = 0) {
        gameinput::controls[0].keysNow = keys0;
        gameinput::controls[1].keysNow = keys1;
        drune::systems::updateSystems();
        drune::systems::drawSystems();
        drune::objs::oamUpdate();
    }
    static void frames(int n, uint32_t keys0 = 0, uint32_t keys1 = 0) {
        for (int i = 0; i < n; ++i) frame(keys0, keys1);
    }
    static void settle() {
        for (int i = 0; i < 120 && !(rec(0).onFloor && rec(0).wasOnFloor && rec(1).onFloor && rec(1).wasOnFloor); ++i)
            frame();
        frame();
    }
    static mp::MPlayer& rec(int i) { return mp::mplayers[i]; }
};

}  // namespace twoplayertest
