// The gang's arena: the cells of the lift level (the shaft, its alcoves and
// the hunt markers at the stops) without its entities, the lift made at a
// stop, the player on it and the members made standing on it.
#pragma once

#include <algorithm>

#include "../rides_fixture.h"
#include "actors/bullet.h"
#include "actors/huntdowngang/gang.h"
#include "actors/liftplatform.h"
#include "savedata.h"
#include "systems/bosshealthbar.h"
#include "systems/shipdustfx.h"

namespace gangtest {

using namespace ridetest;
namespace hg = actors::huntdowngang;
namespace lift = actors::liftplatform;

constexpr int kLiftLevel = 18;
constexpr int kShieldUp = 30;     // frames after the level opens until the player's shield is up
constexpr int64_t kStopTop = 3200;  // the lift's top at the second stop, pixels

struct Kind {
    const char* name;
    const ActorImpl* impl;
    int32_t w, h;
    uint8_t hurt, dying;
};
inline const Kind kKinds[] = {
    {"VuviRevur", &hg::VuviRevurImpl, 18, 40, hg::vsHurt, hg::vsDying},
    {"Rarevu", &hg::RarevuImpl, 16, 44, hg::rsHurt, hg::rsDying},
    {"Riveze", &hg::RivezeImpl, 16, 44, hg::zsHurt, hg::zsDying},
};

class LiftArena : public RideTest {
protected:
    Actor* theLift = nullptr;

    void SetUp() override {
        RideTest::SetUp();
        const systems::levels::LevelData* level = systems::levels::levelList[kLiftLevel];
        map = worldtest::Map(level->width, level->height);
        std::copy_n(level->cells, level->width * level->height, map.cells.begin());
    }
    // Opens the arena on a difficulty with the lift's top at `top` and the
    // player standing on it at x, unable to die.
    void openArena(int difficulty, int64_t playerX = 420, int64_t top = kStopTop) {
        savedata::opts.difficulty = static_cast<uint8_t>(difficulty);
        open(playerX);
        openBossHealthbarSys();
        openDebrisSys();
        openBulletSys();
        theLift = make(&lift::LiftPlatformImpl, 512, top + 16);
        standPlayer(playerX, top);
        player::resetCamera();
        player::state.invincibilityLock = 1;
        frames(kShieldUp);
        standPlayer(playerX, top);
        host.clearLog();
        audio->take();
    }
    // A member whose feet stand on (centreX, feet), pixels.
    static Actor* memberAt(const Kind& k, int64_t centreX, int64_t feet, uint32_t param = 0) {
        Actor* a = make(k.impl, centreX, feet);
        if (a) place(a, centreX, feet, param);
        return a;
    }
    static void place(Actor* a, int64_t centreX, int64_t feet, uint32_t flip = 0) {
        a->body.x = px(centreX) - a->body.w * 128;
        a->body.y = px(feet - a->body.h);
        if (flip) hg::setHflip(a, true);
    }
    static int64_t centreX(const Actor* a) { return (a->body.x >> 8) + a->body.w / 2; }
    static int64_t bottom(const Actor* a) { return (a->body.y >> 8) + a->body.h; }
    static hg::View v(Actor* a) { return hg::view(a); }
    static const hg::Counters& counters() { return hg::state.counters; }
    static hg::Counters& setCounters() { return hg::state.counters; }
    static void hitWith(Actor* a, int64_t damage, Actor* source = nullptr, uint8_t kind = systems::actors::hkShot) {
        const systems::actors::HitInfo info{.kind = kind, .source = source, .damage = damage};
        a->impl->hit(a, &info);
    }
    static uint32_t hitResult(Actor* a, int64_t damage, uint8_t kind = systems::actors::hkShot) {
        const systems::actors::HitInfo info{.kind = kind, .source = nullptr, .damage = damage};
        return a->impl->hit(a, &info);
    }
    // Frames until `done` holds, at most `limit`; the count run.
    template <class F>
    static int until(F done, int limit = 2000) {
        int n = 0;
        while (!done() && n < limit) {
            frame();
            ++n;
        }
        return n;
    }
};

}  // namespace gangtest
