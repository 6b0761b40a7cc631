// The charge shot system with the player on a small map: how long the charge
// key must be held (its glow opens over 4 frames, then charges), the mode order over owned sets, a drill-only gun, a
// saved mode that is not owned, and a hyper beam handed over by a script.
// Then the projectile: mirrors of both kinds, a shrink ray coming back onto
// its player, a warp bolt in a warp cell, being swallowed and spat out, and
// a shot that meets nothing.
#include <cstdlib>
#include <vector>

#include "actors/chargeshot.h"
#include "actors/hyperbeam.h"
#include "savedata.h"
#include "systems/debris.h"
#include "tests/systems/player/player_fixture.h"

namespace playertest {
namespace {

namespace cs = actors::chargeshot;
using drune::types::Vec2f;
using systems::actors::Actor;

constexpr uint32_t kCharge = key(gameinput::gkCharge);
constexpr uint16_t kPower = 1u << 0, kWarp = 1u << 1, kShrink = 1u << 2, kDrill = 1u << 3, kHyper = 1u << 4;

class ChargeShot : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        savedata::sav.extraBullets = 1;
    }
    // The player standing at x = 160 with these modes owned and this one saved.
    void start(uint16_t owned, uint8_t saved) {
        savedata::sav.upgradeBits = owned;
        savedata::sav.chargeShotMode = saved;
        open(160, 192);
        openDebrisSys();
        settle();
    }
    static std::vector<Actor*> actorsOf(const systems::actors::ActorImpl* impl) {
        std::vector<Actor*> out;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == impl) out.push_back(a);
        return out;
    }
};

// The key held for n frames: the charge is full on the 41st frame and not
// one earlier; letting go before then cancels it (a charge still opening is
// cancelled once it is charging), a full one is kept.
TEST_F(ChargeShot, TheChargeIsFullAfter41HeldFramesAndLettingGoEarlierCancelsIt) {
    struct Case {
        int held;
        uint8_t whileHeld;
        uint8_t afterLettingGo;
    };
    const Case cases[] = {
        {1, cs::csOpening, cs::csIdle},   {3, cs::csOpening, cs::csIdle},  {4, cs::csCharging, cs::csIdle},
        {40, cs::csCharging, cs::csIdle}, {41, cs::csCharged, cs::csCharged}, {90, cs::csCharged, cs::csCharged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        start(kPower | kWarp, 0);
        ASSERT_EQ(cs::chargeShotState, cs::csIdle);
        int fullAt = 0;
        for (int f = 1; f <= c.held; ++f) {
            frame(kCharge);
            if (!fullAt && cs::chargeShotState == cs::csCharged) fullAt = f;
        }
        EXPECT_EQ(cs::chargeShotState, c.whileHeld);
        EXPECT_EQ(fullAt, c.held >= cs::kFullCharge ? cs::kFullCharge : 0);
        EXPECT_EQ(cs::state.readyFx.active, c.held >= cs::kFullCharge) << "the sparkle shows a full charge";
        frames(8);
        EXPECT_EQ(cs::chargeShotState, c.afterLettingGo);
        nextCase();
    }
}

// changeMode steps to the next owned mode, from the hyper beam back to the
// power shot (or the warp bolt when the power shot is not owned).
TEST_F(ChargeShot, ChangeModeStepsThroughTheOwnedModes) {
    struct Case {
        uint16_t owned;
        uint8_t from;
        std::vector<int> next;
    };
    const Case cases[] = {
        {kPower | kShrink | kHyper, 2, {4, 0, 2}},
        {kWarp | kShrink, 2, {1, 2}},
        {kWarp | kHyper, 4, {1, 4, 1}},
        {kPower | kWarp | kShrink | kDrill | kHyper, 3, {4, 0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owned);
        start(c.owned, c.from);
        EXPECT_TRUE(cs::canChangeMode());
        std::vector<int> seen;
        for (size_t i = 0; i < c.next.size(); ++i) {
            cs::changeMode();
            seen.push_back(savedata::sav.chargeShotMode);
        }
        EXPECT_EQ(seen, c.next);
        nextCase();
    }
}

// Owning only the drill: a full charge never comes (the drill has none),
// fire does nothing and the mode cannot change.
TEST_F(ChargeShot, ADrillOnlyGunNeitherFiresNorChangesMode) {
    start(kDrill, 3);
    EXPECT_FALSE(cs::canChangeMode());
    cs::changeMode();
    EXPECT_EQ(savedata::sav.chargeShotMode, 3);
    const size_t before = actorsOf(&cs::ChargeShotImpl).size();
    cs::fire({px(200), px(150)}, {1536, 0}, -1);
    EXPECT_EQ(actorsOf(&cs::ChargeShotImpl).size(), before);
    EXPECT_FALSE(cs::isFiringHyperbeam());
    EXPECT_FALSE(cs::state.muzzleFx.active);
}

// A saved mode the save does not own gives way to the lowest owned one; with
// nothing owned there is no charge at all.
TEST_F(ChargeShot, ASavedModeThatIsNotOwnedIsChosenAfresh) {
    struct Case {
        uint16_t owned;
        uint8_t saved;
        uint8_t mode;
        uint8_t state;
    };
    const Case cases[] = {
        {kWarp | kShrink, 0, 1, cs::csIdle},
        {kShrink | kHyper, 3, 2, cs::csIdle},
        {kPower | kHyper, 4, 4, cs::csIdle},
        {kHyper, 1, 4, cs::csIdle},
        {0, 2, 2, cs::csNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owned);
        start(c.owned, c.saved);
        EXPECT_EQ(savedata::sav.chargeShotMode, c.mode);
        EXPECT_EQ(cs::chargeShotState, c.state);
        frames(cs::kFullCharge + 1, kCharge);
        EXPECT_EQ(cs::chargeShotState, c.state == cs::csNone ? cs::csNone : cs::csCharged);
        nextCase();
    }
}

// A script hands over a hyper beam for one shot: charged at once, it stays
// through a refresh and a cancel and cannot be changed; fired, the previous
// mode comes back. Closing the system with it still selected writes the
// previous mode back to the save.
TEST_F(ChargeShot, AForcedHyperBeamLastsOneShot) {
    start(kPower | kShrink, 2);
    cs::prepHyperBeam();
    EXPECT_EQ(savedata::sav.chargeShotMode, 4);
    EXPECT_TRUE(cs::modeIsForced());
    EXPECT_TRUE(cs::hasChargedHyperbeam());
    cs::refreshChargeShot();
    cs::cancelChargeShot();
    frames(3);
    EXPECT_EQ(savedata::sav.chargeShotMode, 4);
    EXPECT_EQ(cs::chargeShotState, cs::csCharged);
    EXPECT_FALSE(cs::canChangeMode());

    frame(kShoot);
    ASSERT_TRUE(cs::isFiringHyperbeam());
    EXPECT_EQ(actorsOf(&actors::hyperbeam::HyperbeamImpl).size(), 1u);
    EXPECT_EQ(savedata::sav.chargeShotMode, 2);
    EXPECT_EQ(cs::chargeShotState, cs::csIdle);
    EXPECT_FALSE(cs::modeIsForced());
    // The beam is kept at the gun and goes once it has faded.
    for (int f = 0; f < 80 && cs::isFiringHyperbeam(); ++f) frame();
    EXPECT_FALSE(cs::isFiringHyperbeam());
    EXPECT_TRUE(actorsOf(&actors::hyperbeam::HyperbeamImpl).empty());

    cs::prepHyperBeam();
    ASSERT_EQ(savedata::sav.chargeShotMode, 4);
    cs::chargeshotSys->procs->close(cs::chargeshotSys);
    EXPECT_EQ(savedata::sav.chargeShotMode, 2);
    EXPECT_EQ(cs::chargeShotState, cs::csNone);
}

// ---- the projectile

class Projectile : public ChargeShot {
protected:
    // A shot of this mode with its 8 x 8 body's centre at (x, y) pixels.
    static Actor* shoot(uint8_t mode, int64_t x, int64_t y, Vec2f vel) {
        const uint8_t saved = savedata::sav.chargeShotMode;
        savedata::sav.chargeShotMode = mode;
        Actor* a = cs::launchShot({px(x), px(y)}, vel, -1);
        savedata::sav.chargeShotMode = saved;
        return a;
    }
    static cs::ChargeShot& data(Actor* a) { return systems::actors::dataOf<cs::ChargeShot>(a); }
    static bool alive(const systems::actors::ActorRef& shot) { return shot.get() != nullptr; }
};

// Flying right into a 45-degree mirror, the shot turns up (kind 12) or down
// (kind 13, mirrored), centred on the mirror's cell, after standing still
// for 4 frames; it is no longer fresh.
TEST_F(Projectile, MirrorsTurnAShotThroughARightAngleAfterAStall) {
    struct Case {
        uint8_t kind;
        Vec2f after;
    };
    const Case cases[] = {{12, {0, -1536}}, {13, {0, 1536}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        map.set(20, 6, c.kind);
        start(kPower, 0);
        Actor* a = shoot(0, 250, 16 * 6 + 8, {1536, 0});
        ASSERT_NE(a, nullptr);
        int f = 0;
        for (; f < 40 && data(a).vel == Vec2f{1536, 0}; ++f) frame();
        ASSERT_EQ(data(a).vel, c.after);
        EXPECT_FALSE(data(a).fresh);
        const drune::types::Body centred = {px(16 * 20 + 4), px(16 * 6 + 4), 8, 8};
        EXPECT_EQ(a->body, centred);
        for (int i = 0; i < 4; ++i) {
            frame();
            EXPECT_EQ(a->body, centred) << "standing still, frame " << i;
        }
        frame();
        EXPECT_EQ(a->body.y, centred.y + c.after.y);
        nextCase();
    }
}

// A shrink ray passing through its own player leaves it alone while fresh;
// one that came back off a reflecting panel shrinks it and bursts.
TEST_F(Projectile, AShrinkRayShrinksItsPlayerOnlyAfterARebound) {
    map.fill(22, 8, 22, 11, 11);  // a reflecting wall
    start(kShrink, 2);
    const systems::actors::ActorRef fresh(shoot(2, 150, 184, {1536, 0}));
    frames(3);
    EXPECT_EQ(links::standin::effects.shrunk, 0);
    ASSERT_TRUE(alive(fresh));
    for (int f = 0; f < 120 && links::standin::effects.shrunk == 0; ++f) frame();
    EXPECT_EQ(links::standin::effects.shrunk, 1) << "back off the wall";
    EXPECT_TRUE(actorsOf(&cs::ChargeShotImpl).empty());
    EXPECT_TRUE(cs::state.impactFx.active);
}

// A warp bolt that meets a warp cell bursts there and takes its player to
// the shot's centre one frame on; a power shot flies through the cell.
TEST_F(Projectile, AWarpBoltWarpsItsPlayerAndAPowerShotPassesTheWarpCell) {
    map.set(10, 4, 5);
    start(kPower | kWarp, 1);
    const systems::actors::ActorRef power(shoot(0, 16 * 10 + 8, 120, {0, -1536}));
    frames(10);
    EXPECT_TRUE(alive(power)) << "through the warp cell";
    EXPECT_NE(systems::player::state.mode, systems::player::pmTeleporting);
    systems::actors::destroyActor(power.get());

    const systems::actors::ActorRef bolt(shoot(1, 16 * 10 + 8, 120, {0, -1536}));
    Vec2f centre = {};  // before the frame it struck
    for (int f = 0; f < 10 && alive(bolt); ++f) {
        centre = {bolt.get()->body.x + 4 * 256, bolt.get()->body.y + 4 * 256};
        frame();
    }
    EXPECT_FALSE(alive(bolt));
    ASSERT_EQ(systems::player::state.mode, systems::player::pmTeleporting);
    EXPECT_EQ(systems::player::state.teleportDestination, (Vec2f{centre.x, centre.y - 2 * 1536}));
    EXPECT_LT(systems::player::state.teleportDestination.y, px(16 * 5)) << "inside the warp cell";
    EXPECT_TRUE(cs::state.impactFx.active);
}

// Swallowed, the shot hides while its cooldown of 40 runs down and comes out
// at the next update flying the other way with a cooldown of 7; meanwhile it
// cannot be swallowed again.
TEST_F(Projectile, ASwallowedShotIsSpatOutTheOtherWay) {
    start(kPower, 0);
    Actor* a = shoot(0, 300, 100, {1536, 0});
    frame();
    ASSERT_TRUE(cs::isEdible(a));
    cs::setEaten(a);
    EXPECT_FALSE(cs::isEdible(a));
    const drune::types::Body held = a->body;
    for (int f = 0; f < 40; ++f) {
        frame();
        ASSERT_TRUE(data(a).eaten) << f;
        EXPECT_EQ(data(a).cooldown, 39 - f);
        EXPECT_EQ(a->body, held);
    }
    frame();
    EXPECT_FALSE(data(a).eaten);
    EXPECT_EQ(data(a).vel, (Vec2f{-1536, 0}));
    EXPECT_EQ(data(a).cooldown, 7);
    EXPECT_FALSE(data(a).fresh);
}

// A shot that meets nothing goes after 120 frames, without a burst.
TEST_F(Projectile, AShotThatMeetsNothingExpiresWithoutABurst) {
    start(kPower, 0);
    const systems::actors::ActorRef a(shoot(0, 300, 100, {0, 0}));
    frames(119);
    ASSERT_TRUE(alive(a));
    frame();
    EXPECT_FALSE(alive(a));
    EXPECT_FALSE(cs::state.impactFx.active);
}

}  // namespace
}  // namespace playertest
