// The council fight's shaft: an empty map 512 px wide and 1024 px tall that
// the falling player wraps through, with the systems the fight level opens
// (the boss health bar, the daze stars, debris, the shard counter) and the
// player made in the middle of it.
#pragma once

#include <algorithm>

#include "../rides_fixture.h"
#include "drune/types.h"
#include "actors/chargeshot.h"
#include "actors/council/council.h"
#include "savedata.h"
#include "systems/bosshealthbar.h"
#include "systems/dazefx.h"

namespace counciltest {

using namespace ridetest;
namespace council = actors::council;
using council::CouncilMember;
using council::FallingFragment;
using drune::types::Body;

constexpr int64_t kShaftW = 32, kShaftH = 64;  // cells

class Shaft : public RideTest {
protected:
    void SetUp() override {
        RideTest::SetUp();
        map = worldtest::Map(kShaftW, kShaftH);
    }
    // The shaft on a difficulty with the player centred on (x, y), unable to die.
    void openShaft(int difficulty = 1, int64_t x = 256, int64_t y = 400) {
        savedata::opts.difficulty = static_cast<uint8_t>(difficulty);
        open(x);
        openBossHealthbarSys();
        openDazeFxSys();
        openCreatureSystems();
        putPlayer(x, y);
        player::state.invincibilityLock = 1;
        host.clearLog();
        audio->take();
    }
    static void putPlayer(int64_t x, int64_t y) {
        player::State& p = player::state;
        p.body.x = px(x) - p.body.w * 128;
        p.body.y = px(y) - p.body.h * 128;
        p.vel = p.knockbackVel = {};
    }
    static Vec2f playerCentre() {
        const player::State& p = player::state;
        return {p.body.x + p.body.w * 128, p.body.y + p.body.h * 128};
    }
    // A fragment centred (dx, dy) pixels from the player's centre, still.
    static Actor* fragmentNearPlayer(int64_t dx, int64_t dy, Vec2f vel = {}) {
        const Vec2f c = playerCentre();
        return council::createFragment({c.x + px(dx), c.y + px(dy)}, vel);
    }
    // A member centred on (x, y) pixels, shown in an action.
    static Actor* member(int index, int64_t x, int64_t y, uint8_t action = council::caIdle, bool left = false) {
        Actor* a = systems::actors::createImpl(&council::CouncilMemberImpl, {px(x), px(y)}, static_cast<uint32_t>(index) << 2);
        council::setHflip(a, left);
        council::setAction(a, action);
        return a;
    }
    static CouncilMember& m(Actor* a) { return council::memberOf(a); }
    static Vec2i centre(const Actor* a) {
        const Vec2f c = council::centreOf(a);
        return {c.x >> 8, c.y >> 8};
    }
    static void step(Actor* a) { a->impl->update(a); }
    // One game frame, the player kept where it was put (its fall would wrap the shaft).
    static void held() {
        const Body b = player::state.body;
        frame();
        player::state.body = b;
        player::state.vel = player::state.knockbackVel = {};
    }
    static bool figureFlipped(Actor* a) { return actors::councilfigure::flipped(m(a).figure); }
    static int liveDebris() {
        int n = 0;
        for (const auto& d : systems::debris::debris) n += d.life > 0;
        return n;
    }
    static uint32_t hitWith(Actor* a, uint8_t kind, int64_t damage) {
        const systems::actors::HitInfo hit{.kind = kind, .source = nullptr, .damage = damage, .player = 0};
        return a->impl->hit(a, &hit);
    }
};

}  // namespace counciltest
