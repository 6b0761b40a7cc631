// Props on a small level of the test's own: a 32 x 16 cell map (floor from
// row 12, its top at pixel 192), entity records the spawner turns into
// actors, and the systems a level opens for them (world, input, camera,
// actors, player, cutscenes, overlays, spawner, fader), with recorded audio and
// frames run as the game runs them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "drune/systems/rumbler.h"
#include "fake_audio.h"
#include "game_test.h"
#include "gameinput.h"
#include "systems/actors.h"
#include "systems/cutscene.h"
#include "systems/leveldata.h"
#include "systems/multiplayer.h"
#include "systems/overlay.h"
#include "systems/player.h"
#include "systems/player/links.h"
#include "systems/playerinput.h"
#include "systems/spawners.h"
#include "systems/uibuttons.h"
#include "systems/world.h"
#include "tests/support/two_players.h"
#include "tests/support/world_map.h"

namespace proptest {

namespace player = systems::player;
namespace world = systems::world;
namespace levels = systems::levels;
using systems::actors::Actor;
using systems::actors::ActorImpl;

constexpr int32_t px(int64_t pixels) { return static_cast<int32_t>(pixels * 256); }
constexpr uint32_t key(gameinput::GameKey k) { return 1u << k; }
constexpr int32_t kFloorY = 192;  // top of the floor, pixels
constexpr int kLevel = 5;         // the id the test level takes while it is open

class PropTest : public test::GameTest {
protected:
    worldtest::Map map{32, 16};
    std::vector<levels::SpawnInfo> entities;
    std::unique_ptr<sfxtest::FakeAudio> audio;
    int levelId = kLevel;  // the id the level opens under
    // Systems a level scene opens before its spawner (the totem puzzle, ...).
    std::function<void()> beforeSpawner;
    std::vector<std::pair<int, const levels::LevelData*>> replaced;  // entries of levelList to put back

    void SetUp() override {
        audio = std::make_unique<sfxtest::FakeAudio>(host);
        GameTest::SetUp();
        map.fill(0, 0, 31, 15, 0).fill(0, 12, 31, 15, 1);
        entities.reserve(64);
    }
    void TearDown() override {
        for (auto it = replaced.rbegin(); it != replaced.rend(); ++it) levels::levelList[it->first] = it->second;
        gameinput::controls[0].keysNow = gameinput::controls[0].keysBefore = 0;
        GameTest::TearDown();
        audio.reset();
    }

    // An entity record: kind, point (pixels), parameter and procedure.
    levels::SpawnInfo& add(uint16_t kind, int64_t x, int64_t y, uint32_t param = 0, levels::EntityProc proc = nullptr) {
        entities.push_back({.x = x,
                            .y = y,
                            .nearRect = {static_cast<int16_t>(x - 220), static_cast<int16_t>(y - 180),
                                         static_cast<int16_t>(x + 220), static_cast<int16_t>(y + 180)},
                            .farRect = {static_cast<int16_t>(x - 272), static_cast<int16_t>(y - 232),
                                        static_cast<int16_t>(x + 272), static_cast<int16_t>(y + 232)},
                            .kind = kind,
                            .spawnParam = param,
                            .spawnProc = proc});
        return entities.back();
    }
    template <class F>
    static levels::EntityProc proc(F f) {
        return reinterpret_cast<levels::EntityProc>(f);
    }

    // Opens the level with the player's body centred on pixel column x, its
    // feet on the floor, facing right; every entity near the camera is made.
    void open(int64_t x, bool twoPlayers = false) {
        map.level.spawns = entities.data();
        map.level.spawnCount = static_cast<int64_t>(entities.size());
        replaced.emplace_back(levelId, levels::levelList[levelId]);
        levels::levelList[levelId] = &map.level;
        world::openWorldSys(&map.level, levelId, twoPlayers);
        if (!drune::systems::rumbler::isOpen()) openRumblerSys(false);
        openFaderSys();
        openPlayerInputSys();
        openCameraSys();
        openActorSys();
        openCutsceneSys();
        if (!systems::uibuttons::isOpen()) openUibuttonsSys();
        openOverlaySys();
        player::state.spawnMode = player::smScripted;
        player::state.scriptedSpawnPos = {px(x - player::kBodyWidth / 2), px(kFloorY - player::kBodyHeight)};
        player::state.scriptedSpawnHFlip = false;
        openPlayerSys();
        // The tests put the two players where a case needs them.
        if (twoPlayers) testsupport::two_players::holdStill();
        drune::systems::camera::cameraBounds = {};
        player::resetCamera();
        if (beforeSpawner) beforeSpawner();
        openSpawnerSys(levelId);
        systems::spawners::fullUpdate();
        audio->take();
    }

    // One game frame with these game keys held (player 0).
    static void frame(uint32_t keys = 0) {
        auto& c = gameinput::controls[0];
        c.keysBefore = c.keysNow;
        c.keysNow = keys;
        drune::systems::updateSystems();
        drune::systems::drawSystems();
        drune::objs::oamUpdate();
    }
    // The player, made standing on the floor, lands on the third frame.
    static void frames(int n, uint32_t keys = 0) {
        for (int i = 0; i < n; ++i) frame(keys);
    }

    // The live actor made from entity record i, or none.
    static Actor* actorOf(int i) { return systems::spawners::spawners[i].actor; }
    std::vector<int> effects() { return audio->takeEffects(); }
    static int32_t playerCentreX() { return (player::state.body.x >> 8) + player::state.body.w / 2; }
    static void placePlayer(int64_t centreX) {
        player::state.body.x = px(centreX) - player::state.body.w * 128;
    }
};

}  // namespace proptest
