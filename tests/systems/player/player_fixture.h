// The player on a small map of its own: the world, input, camera, actors and
// the player opened as a level does, frames run as the game runs them (the
// systems updated, then drawn), game keys held per frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "drune/objs.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "drune/systems/rumbler.h"
#include "game_test.h"
#include "gameinput.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "systems/player/links.h"
#include "systems/playerinput.h"
#include "systems/world.h"
#include "tests/support/world_map.h"

namespace playertest {

namespace player = systems::player;
namespace world = systems::world;
namespace links = systems::player::links;
using gameinput::GameKey;

constexpr uint32_t key(GameKey k) { return 1u << k; }
constexpr uint32_t kRight = key(gameinput::gkRight);
constexpr uint32_t kLeft = key(gameinput::gkLeft);
constexpr uint32_t kUp = key(gameinput::gkUp);
constexpr uint32_t kDown = key(gameinput::gkDown);
constexpr uint32_t kJump = key(gameinput::gkJump);
constexpr uint32_t kLook = key(gameinput::gkLook);
constexpr uint32_t kShoot = key(gameinput::gkShoot);

constexpr int32_t px(int64_t pixels) { return static_cast<int32_t>(pixels * 256); }

// 32 x 16 cells (512 x 256 pixels): open above row 12, solid from row 12
// down unless a test changes it.
class PlayerTest : public test::GameTest {
protected:
    worldtest::Map map{32, 16};

    void SetUp() override {
        test::GameTest::SetUp();
        links::tally::reset();
        map.fill(0, 0, 31, 15, 0).fill(0, 12, 31, 15, 1);
    }
    // Starts the case of a table afresh: modules, the tally of effects and the map.
    void nextCase() {
        TearDown();
        SetUp();
    }
    void TearDown() override {
        links::tally::reset();
        gameinput::controls[0].keysNow = 0;
        test::GameTest::TearDown();
    }

    // Opens the level with the player's feet on pixel row feetY (its body
    // centred on pixel column x), facing right.
    void open(int64_t x, int64_t feetY, uint8_t abilitySet = player::psAll) {
        world::openWorldSys(&map.level, 0, false);
        if (!drune::systems::rumbler::isOpen()) openRumblerSys(false);
        openPlayerInputSys();
        openCameraSys();
        openActorSys();
        player::state.spawnMode = player::smScripted;
        player::state.scriptedSpawnPos = {px(x - player::kBodyWidth / 2), px(feetY - player::kBodyHeight)};
        player::state.scriptedSpawnHFlip = false;
        openPlayerSys();
        player::setState(abilitySet);
        drune::systems::camera::cameraBounds = {};  // no limits: the tests watch the focus
        player::resetCamera();
    }

    // One game frame with these game keys held.
    static void frame(uint32_t keys = 0) {
        gameinput::controls[0].keysNow = keys;
        drune::systems::updateSystems();
        drune::systems::drawSystems();
        drune::objs::oamUpdate();
    }
    static void frames(int n, uint32_t keys = 0) {
        for (int i = 0; i < n; ++i) frame(keys);
    }
    // Frames until the player stands (at most `limit`).
    static void settle(int limit = 120) {
        for (int i = 0; i < limit && !(player::state.onFloor && player::state.wasOnFloor); ++i) frame();
        frame();
    }

    static const player::State& p() { return player::state; }
    static int32_t feet() { return (p().body.y >> 8) + p().body.h; }
    static int32_t centreX() { return (p().body.x >> 8) + p().body.w / 2; }
};

}  // namespace playertest
