// The player on a small map of its own with rideable kinds placed on it:
// the player fixture's world, input, camera, actors and player, actors made
// at pixel points (or through a spawner record, as a level makes them), and
// frames run as the game runs them.
#pragma once

#include <deque>

#include "drune/audio/sounds.h"
#include "systems/actors.h"
#include "systems/leveldata.h"
#include "systems/spawners.h"
#include "tests/systems/player/player_fixture.h"

namespace ridetest {

using systems::actors::Actor;
using systems::actors::ActorImpl;
using drune::types::Vec2f;

class RideTest : public playertest::PlayerTest {
protected:
    // An actor made at a pixel point, as createImpl makes it.
    static Actor* make(const ActorImpl* kind, int64_t x, int64_t y, uint32_t param = 0) {
        return systems::actors::createImpl(kind, {playertest::px(x), playertest::px(y)}, param);
    }
    // An actor made through a spawner record of its own (its back-reference
    // is that record), as the level's spawner makes it.
    Actor* spawn(const ActorImpl* kind, int64_t x, int64_t y, uint32_t param = 0) {
        systems::levels::SpawnInfo& info = entities.emplace_back();
        info.x = x;
        info.y = y;
        info.spawnParam = param;
        systems::spawners::Spawner* s = systems::spawners::createSpawner(&info, kind);
        systems::spawners::doSpawn(s, {0, 0});
        return s->actor;
    }
    static int32_t lastSound() { return drune::audio::soundState.lastSound; }
    static void forgetSound() { drune::audio::soundState.lastSound = 0; }
    static int liveOf(const ActorImpl* kind) {
        int n = 0;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) n += a->impl == kind;
        return n;
    }
    static int64_t top(const Actor* a) { return a->body.y >> 8; }
    static int64_t left(const Actor* a) { return a->body.x >> 8; }

    std::deque<systems::levels::SpawnInfo> entities;  // stays put while records point at it
};

}  // namespace ridetest
