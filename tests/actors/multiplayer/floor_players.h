// Both two-player players standing on the floor of a pick-up test level
// (pickup_level.h: the floor's top at y 320), each put where a test wants it,
// and the game run one whole frame at a time.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "actors/multiplayer/mplayer.h"
#include "drune/objs.h"
#include "drune/systems.h"
#include "game_test.h"
#include "pickup_level.h"
#include "systems/actors.h"
#include "tests/support/two_players.h"

namespace floorplayers {

inline constexpr int32_t kFloor = 320;

inline void gameFrame() {
    drune::systems::updateSystems();
    drune::systems::drawSystems();
    drune::objs::oamUpdate();
}

class FloorPlayersTest : public test::GameTest {
protected:
    void SetUp() override {
        test::GameTest::SetUp();
        testsupport::two_players::reset();
    }
    static void frame() { gameFrame(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    static actors::multiplayer::mplayer::MPlayer& rec(int i) { return actors::multiplayer::mplayer::mplayers[i]; }
    // Player i standing on the floor with its centre at x.
    static void standAt(int i, int32_t x) {
        rec(i).body = {pickuptest::px(x - 7), pickuptest::px(kFloor - 27), 14, 27};
    }
    // The live actors of a kind, left to right.
    static std::vector<systems::actors::Actor*> live(const systems::actors::ActorImpl* impl) {
        std::vector<systems::actors::Actor*> found;
        for (systems::actors::Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == impl) found.push_back(a);
        std::ranges::sort(found, {}, [](const systems::actors::Actor* a) { return a->body.x; });
        return found;
    }
};

}  // namespace floorplayers
