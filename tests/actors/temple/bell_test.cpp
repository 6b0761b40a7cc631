// The temple bells: a charge shot swings and rings a large bell and starts
// its script, an ordinary shot glances off without touching the pendulum,
// hits without a source pass, and a small bell swings once when the temple
// song rings its bell.
#include "actors/temple/bell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../prop_fixture.h"
#include "actors/bullet.h"
#include "actors/chargeshot.h"
#include "korri/graphics/gfxnames.h"
#include "scripts/totummyscripts.h"
#include "systems/cutscene.h"
#include "systems/hitinfo.h"
#include "systems/totummybells.h"

namespace proptest {
namespace {

namespace bell = actors::bell;
using systems::actors::HitInfo;

constexpr uint16_t kBellKind = 109, kSmallBellKind = 110;

class Bells : public PropTest {
protected:
    Actor source{};

    Actor* openBell(uint32_t number) {
        add(kBellKind, 200, 120, number << 2);
        open(40);
        return actorOf(0);
    }
    uint32_t hitBy(Actor* b, const ActorImpl* kind, int32_t vx) {
        source.impl = kind;
        __builtin_memcpy(source.data, &vx, 4);
        const HitInfo info{.kind = systems::actors::hkShot, .source = &source, .damage = 1, .player = 0};
        return bell::BellImpl.hit(b, &info);
    }
    // Whether that script is the one running; it is ended then (a script
    // that does nothing takes its place), so the bell stays in view.
    static bool started(drune::lib::lcoro::CoroProc script) {
        const bool running = systems::cutscene::scriptInProgress() && systems::cutscene::currentScript.proc == script;
        systems::cutscene::startScript([](drune::lib::lcoro::Coro&) {});
        return running;
    }
};

TEST_F(Bells, AChargeShotSwingsAndRingsTheBellAndStartsItsScript) {
    Actor* b = openBell(1);
    EXPECT_EQ(b->body.h, 48);
    EXPECT_EQ(b->body.y, (120 - 32) * 256);
    host.clearLog();
    EXPECT_EQ(hitBy(b, &actors::chargeshot::ChargeShotImpl, 1536), 0u);
    EXPECT_EQ(bell::swingOf(b).angularVelocity, 16 * 1536);
    EXPECT_TRUE(bell::swingOf(b).swinging);
    EXPECT_TRUE(started(scripts::totummyscripts::ShotBigDongWithChargeShot));
    EXPECT_FALSE(bell::swingOf(b).hitByChargeShot);  // cleared as the script started
    EXPECT_EQ(drune::systems::camera::shakeAmount, 2048);
    frames(30);
    hitBy(b, &actors::chargeshot::ChargeShotImpl, -1536);  // a second shot starts the swing again
    EXPECT_EQ(bell::swingOf(b).swingTimer, bell::kSwingTime);
    frames(bell::kSwingTime);
    EXPECT_FALSE(bell::swingOf(b).swinging);
}

TEST_F(Bells, AnOrdinaryShotGlancesOffAndNeverMovesThePendulum) {
    Actor* b = openBell(2);
    frames(10);
    const bell::Swing before = bell::swingOf(b);
    host.clearLog();
    EXPECT_EQ(hitBy(b, &actors::bullet::BulletImpl, 1536), 4u);
    EXPECT_EQ(bell::swingOf(b).angularVelocity, before.angularVelocity);
    EXPECT_FALSE(bell::swingOf(b).swinging);
    EXPECT_TRUE(started(scripts::totummyscripts::ShotDubnbelleWithWrongBullet));
}

TEST_F(Bells, AHitWithoutASourcePassesOn) {
    Actor* b = openBell(0);
    const HitInfo slash{.kind = systems::actors::hkSlash, .source = nullptr, .damage = 12, .player = 0};
    EXPECT_EQ(bell::BellImpl.hit(b, &slash), 1u);
    EXPECT_FALSE(bell::swingOf(b).swinging);
}

TEST_F(Bells, TheBreezeKeepsTheClapperWithinItsLimit) {
    Actor* b = openBell(0);
    hitBy(b, &actors::chargeshot::ChargeShotImpl, 3000);
    for (int i = 0; i < 300; ++i) {
        frame();
        const bell::Swing s = bell::swingOf(b);
        EXPECT_LE(std::abs(s.hammerAngle - s.angle), bell::bellHammerLimits[0]);
    }
}

TEST_F(Bells, ABellNumberAboveTwoDoesNotSpawn) {
    add(kBellKind, 200, 120, 3u << 2);
    add(kSmallBellKind, 240, 120, 5u << 2);
    open(40);
    EXPECT_EQ(actorOf(0), nullptr);
    EXPECT_EQ(actorOf(1), nullptr);
}

TEST_F(Bells, ASmallBellSwingsOnceWhenItsBellRings) {
    add(kSmallBellKind, 200, 120, 1u << 2);
    open(40);
    openTotummyBellsSys();
    Actor* s = actorOf(0);
    frame();
    EXPECT_EQ(bell::chimeOf(s).anim, 0);
    systems::totummybells::state.totummyBellsSys->ringMask = 1u << 0;  // another bell
    bell::SmallBellImpl.update(s);
    EXPECT_EQ(bell::chimeOf(s).anim, 0);
    systems::totummybells::state.totummyBellsSys->ringMask = 1u << 1;
    bell::SmallBellImpl.update(s);
    EXPECT_EQ(bell::chimeOf(s).anim, korri::graphics::animSmallBellChime);
    systems::totummybells::state.totummyBellsSys->ringMask = 0;
    for (int i = 0; i < 40; ++i) bell::SmallBellImpl.update(s);
    EXPECT_EQ(bell::chimeOf(s).entry, 7);  // back at rest on its last entry (frame 0)
}

}  // namespace
}  // namespace proptest
