// Rides on the props' small level: entities made by the level's spawner (so
// a kind knows its record), actors made at pixel points, the player put
// where a case needs it, sounds recorded and frames run as the game runs them.
#pragma once

#include <algorithm>
#include <vector>

#include "drune/lib/lcoro.h"
#include "drune/types.h"
#include "actors/shard/counter.h"
#include "prop_fixture.h"
#include "systems/capture.h"
#include "systems/debris.h"
#include "systems/hitinfo.h"
#include "systems/splatfx.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace ridetest {

using namespace proptest;
using drune::types::Vec2f;
using drune::types::Vec2i;

constexpr uint32_t kLeft = key(gameinput::gkLeft);
constexpr uint32_t kRight = key(gameinput::gkRight);
constexpr uint32_t kUp = key(gameinput::gkUp);
constexpr uint32_t kDown = key(gameinput::gkDown);
constexpr uint32_t kJump = key(gameinput::gkJump);

// A script that never ends: a script runs for as long as the case needs.
inline void waitForever(drune::lib::lcoro::Coro&) {
    for (;;) systems::cutscene::wait(100);
}

class RideTest : public PropTest {
protected:
    // The tally of the player's effects starts afresh too.
    void SetUp() override {
        player::links::tally::reset();
        PropTest::SetUp();
    }
    void TearDown() override {
        PropTest::TearDown();
        player::links::tally::reset();
    }
    // Starts the next case of a table afresh: modules, map and entities.
    void nextCase() {
        TearDown();
        entities.clear();
        replaced.clear();
        SetUp();
    }
    // What a level opens besides for its creatures (the capture flash,
    // splats, debris, the shard counter), with the two-player records afresh.
    static void openCreatureSystems() {
        openCaptureSys();
        openSplatFxSys();
        openDebrisSys();
        openShardSys(kLevel);
        tp::reset();
    }
    // An actor made at a pixel point, as createImpl makes it (no record).
    static Actor* make(const ActorImpl* kind, int64_t x, int64_t y, uint32_t param = 0) {
        return systems::actors::createImpl(kind, {px(x), px(y)}, param);
    }
    // Stands the player with its feet on pixel row `feet`, centred on x, still.
    static void standPlayer(int64_t x, int64_t feet) {
        player::State& p = player::state;
        p.body.x = px(x) - p.body.w * 128;
        p.body.y = px(feet - p.body.h);
        p.oldPos = {p.body.x, p.body.y};
        p.vel = p.knockbackVel = {};
    }
    static const player::State& p() { return player::state; }
    static int64_t feet() { return (p().body.y >> 8) + p().body.h; }
    static int64_t top(const Actor* a) { return a->body.y >> 8; }
    static int64_t left(const Actor* a) { return a->body.x >> 8; }
    // The i-th live actor of a kind, counted from the left; none past the last.
    static Actor* nthOf(const ActorImpl* kind, int i) {
        std::vector<Actor*> found;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == kind) found.push_back(a);
        std::sort(found.begin(), found.end(), [](const Actor* x, const Actor* y) { return x->body.x < y->body.x; });
        return i < static_cast<int>(found.size()) ? found[static_cast<size_t>(i)] : nullptr;
    }
    static int liveOf(const ActorImpl* kind) {
        int n = 0;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) n += a->impl == kind;
        return n;
    }
    bool played(int effect) {
        const std::vector<int> e = effects();
        return std::find(e.begin(), e.end(), effect) != e.end();
    }
};

}  // namespace ridetest
