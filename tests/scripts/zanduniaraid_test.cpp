// Mamacuda's raid on the warehouse in the booted game: nothing before the
// warehouse has its outcome; the raid's save, its goons the same on every
// raid, her lines by whether she met the hero before, the towers and the
// fight live with its bar; the retries' taunts in turn, the suggestion to
// give up from either side and the quick start after it, by the trigger or
// by a charge shot; her end scene beside the hero on either side, the prize,
// the report and the view let go; and the end scene with goons or the boss
// missing still giving the input back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/mamacuda/fightsteps.h"
#include "actors/pickup.h"
#include "drune/audio/songs.h"
#include "drune/systems/camera.h"
#include "korri/utils.h"
#include "systems/bosshealthbar.h"
#include "zandunia_fixture.h"

namespace {

using test::Zandunia;
namespace zs = scripts::zanduniascripts;
namespace steps = scripts::steps;
namespace mama = actors::mamacuda;
namespace goon = actors::npcs::goon;
namespace cam = drune::systems::camera;
namespace player = systems::player;
using systems::actors::Actor;
using Ids = std::vector<int32_t>;
using Reports = std::vector<std::string>;

constexpr unsigned kEscapedUnarmed = 31, kClearedOut = 33;
constexpr int32_t kRaidTriggerX = 1164;

class MamacudaRaid : public Zandunia {
protected:
    // Inside the start door with the warehouse's outcome decided (and
    // anything else `prepare` sets).
    void enterDecided(const std::function<void()>& prepare = {}) {
        enterAt(kInsideStartDoor, [&] {
            setFlags({zs::kPlestroMet});
            setQuestDone({kEscapedUnarmed});
            if (prepare) prepare();
        });
    }
    // The raid from its trigger, every line confirmed; the lines said.
    Ids raid() {
        placeCentre(kRaidTriggerX, 928);
        return run("runMamacudaBossFightStart");
    }
    // Back at the arena after a defeat, with the restarts counted so far.
    void backAfterADefeat(uint8_t restarts, const std::function<void()>& prepare = {}) {
        fresh();
        zs::state.mamacudaRepeat = restarts;
        // Cleared out: no beastie comes at the hero while the scenes play.
        enterAt(kBeforeArena, [&] {
            setFlags({zs::kPlestroMet, zs::kRaidStarted, zs::kWarehouseCleared});
            setQuestDone({kClearedOut});
            if (prepare) prepare();
        });
    }
    static bool fightOn(Actor* b) {
        if (!b) return false;
        const mama::Mamacuda& m = mama::bossOf(b);
        Actor* pilot = m.pilot.get();
        return m.state == mama::bsFighting && m.pattern == 11 && pilot && mama::pilotOf(pilot).active;
    }
    static int64_t barLength() {
        auto* sys = systems::bosshealthbar::state.bossHealthbarSys;
        return sys ? sys->bars[0].maximum : -1;
    }
    // The fight as the raid or a restart leaves it.
    void expectFightOn() {
        Actor* b = boss();
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(fightOn(b));
        EXPECT_EQ(barLength(), mama::MamacudaHealth(0) / 6);
        EXPECT_EQ(goons(), 8);
        EXPECT_EQ(inputLock(), 0);
        EXPECT_EQ(cam::cameraBounds.left, 758);
        EXPECT_EQ(cam::cameraBounds.right, 1146);
        EXPECT_EQ(cam::customMix.x, 128);
        EXPECT_EQ(cam::customMix.y, 64);
    }
};

// ---------------------------------------------------------------- the raid

TEST_F(MamacudaRaid, NothingStartsBeforeTheWarehouseHasItsOutcome) {
    enterAt(kInsideStartDoor, [] { setFlags({zs::kPlestroMet, zs::kLockedIn}); });
    placeCentre(kRaidTriggerX, 928);
    for (const char* s : {"runMamacudaBossFightStart", "runMamacudaBossFightQuickStart",
                          "runMamacudaBossFightPreQuickStart", "runMamacudaBossFightPreQuickStartBullet"}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(run(s), Ids{});
    }
    EXPECT_FALSE(flag(zs::kRaidStarted));
    EXPECT_EQ(goons(), 0);
    EXPECT_EQ(boss(), nullptr);
}

TEST_F(MamacudaRaid, TheRaidSavesAwayFromTheArenaAndMamacudaRemembersTheTemple) {
    struct Case {
        const char* name;
        bool savedAtArena;
        bool templeFight;  // she was beaten in the temple before
        Ids lines;
    };
    const Case cases[] = {
        {"first meeting", false, false, {1439, 1443, 1444}},
        {"after the temple, saved at the arena", true, true, {1439, 1440, 1441, 1442}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        enterDecided([&] {
            if (c.savedAtArena) savedata::sav.savePoint = kBeforeArena;
            if (c.templeFight) savedata::sav.totummyFlags |= 1u << 14;
        });
        host.writes.clear();
        EXPECT_EQ(raid(), c.lines);
        EXPECT_EQ(avatars(), std::vector<uint8_t>(c.lines.size(), 43));
        EXPECT_EQ(host.writes.empty(), c.savedAtArena);
        EXPECT_EQ(savedata::sav.savePoint, kBeforeArena);
        EXPECT_TRUE(flag(zs::kRaidStarted));
        expectFightOn();
        // The trigger again: nothing.
        EXPECT_EQ(raid(), Ids{});
    }
}

TEST_F(MamacudaRaid, EveryRaidPlaysTheSameWay) {
    // Where each goon is when Mamacuda speaks first, after their random
    // squeaks and jumps, from two different random states before. (The
    // warehouse cleared: the outcome by the secret exit would be the same.)
    auto goonsAtHerFirstLine = [&](uint32_t before) {
        fresh();
        // Cleared out, so that no beastie draws on the random numbers.
        enterDecided([] {
            setFlags({zs::kWarehouseCleared});
            setQuestDone({kClearedOut});
        });
        korri::utils::prngState = before;
        placeCentre(kRaidTriggerX, 928);
        said.clear();
        start("runMamacudaBossFightStart");
        std::vector<std::pair<int32_t, int32_t>> at;
        confirmLines(6000, [&] {
            if (at.empty() && !said.empty())
                for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
                    if (a->impl == &goon::GoonImpl) at.emplace_back(a->body.x, a->body.y);
        });
        return at;
    };
    const auto first = goonsAtHerFirstLine(12345), second = goonsAtHerFirstLine(0xBEEF);
    EXPECT_EQ(first.size(), 6u);
    EXPECT_EQ(first, second);
}

// ---------------------------------------------------------------- the retries

TEST_F(MamacudaRaid, EachRetryTauntsInTurn) {
    struct Case {
        uint8_t restarts;  // before this one
        Ids lines;
    };
    const Case cases[] = {
        {0, {1448}}, {1, {1449, 1450}}, {2, {1451, 1452}}, {3, {1453, 1454}},
        {6, {1449, 1450}}, {9, {1448}}, {255, {1451, 1452}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.restarts});
        backAfterADefeat(c.restarts);
        placeCentre(888, 960);
        EXPECT_EQ(run("runMamacudaBossFightQuickStart"), c.lines);
        EXPECT_EQ(zs::state.mamacudaRepeat, static_cast<uint8_t>(c.restarts + 1));
        expectFightOn();
        EXPECT_EQ(countOf(&mama::MamacudaImpl), 1);
    }
    // Outside the arena the trigger does nothing.
    backAfterADefeat(0);
    placeCentre(800, 960);
    EXPECT_EQ(run("runMamacudaBossFightQuickStart"), Ids{});
    EXPECT_EQ(boss(), nullptr);
}

TEST_F(MamacudaRaid, AfterFourRetriesSheSuggestsGivingUpAndTheNextWalkStartsAtOnce) {
    struct Case {
        const char* starter;
        int32_t x;  // of the trigger, then of the quick start beyond it
        int32_t quickX;
        int32_t suggestion;
    };
    const Case cases[] = {
        {"runMamacudaBossFightPreQuickStart", 863, 888, 1446},
        {"runMamacudaBossFightPreQuickStartRight", 1040, 1016, 1447},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.starter);
        backAfterADefeat(4);
        placeCentre(c.x, 960);
        EXPECT_EQ(run(c.starter), (Ids{1445, c.suggestion}));
        EXPECT_TRUE(flag(zs::kGiveUpSuggested));
        EXPECT_EQ(zs::state.mamacudaRepeat, 5);
        Actor* b = boss();
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(fightOn(b)) << "she waits, idle";
        EXPECT_EQ(goons(), 0);
        // Once only.
        EXPECT_EQ(run(c.starter), Ids{});
        // On into the arena: the fight at once, no second crash.
        placeCentre(c.quickX, 960);
        EXPECT_EQ(run("runMamacudaBossFightQuickStart"), Ids{1448});
        EXPECT_EQ(boss(), b);
        EXPECT_EQ(countOf(&mama::MamacudaImpl), 1);
        expectFightOn();
    }
}

TEST_F(MamacudaRaid, AChargeShotAtHerWaitingStartsTheFightToo) {
    struct Case {
        const char* name;
        uint8_t restarts;
        bool fighting;
        Ids lines;
    };
    const Case cases[] = {
        {"after the suggestion", 4, false, {1448}},
        {"while she fights", 4, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backAfterADefeat(c.restarts);
        placeCentre(863, 960);
        run("runMamacudaBossFightPreQuickStart");
        Actor* b = boss();
        ASSERT_NE(b, nullptr);
        if (c.fighting) mama::setActive(b, true);
        placeCentre(952, 960);
        EXPECT_EQ(run("runMamacudaBossFightPreQuickStartBullet"), c.lines);
        if (!c.fighting) {
            expectFightOn();
        }
    }
    // No one waiting: nothing.
    backAfterADefeat(5);
    placeCentre(952, 960);
    EXPECT_EQ(run("runMamacudaBossFightPreQuickStartBullet"), Ids{});
}

// ---------------------------------------------------------------- her end

TEST_F(MamacudaRaid, BeatenSheLandsBesideTheHeroFacingHimAndFliesOff) {
    struct Case {
        const char* side;
        int32_t heroX;
        int32_t offset;  // of her centre from the hero's
        bool sheFacesLeft;
    };
    // Clear of the restart triggers.
    const Case cases[] = {{"left of the middle", 920, 70, true}, {"right of the middle", 985, -70, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        backAfterADefeat(0);
        placeCentre(888, 960);
        run("runMamacudaBossFightQuickStart");
        placeCentre(c.heroX, 960);
        int32_t herX = 0, heroX = 0;
        bool faced = false, heroFacesRight = false;
        Actor* b = boss();
        ASSERT_NE(b, nullptr);
        mama::bossOf(b).health = 0;
        mama::setBossState(b, mama::bsDefeated);
        mama::bossOf(b).actionTimer = 120;
        said.clear();
        ASSERT_GE(framesUntil([] { return scriptRunning(); }, 30), 0);
        confirmLines(6000, [&] {
            // By her second line she has turned.
            if (said.size() != 2 || faced || !(systems::cutscene::bools & systems::cutscene::cbWaitingForAdvance)) return;
            Actor* m = boss();
            if (!m) return;
            faced = true;
            herX = (m->body.x >> 8) + m->body.w / 2;
            heroX = player::state.center.x;
            heroFacesRight = !player::state.hflip;
            EXPECT_EQ(mama::facingLeftBoss(m), c.sheFacesLeft);
        });
        EXPECT_TRUE(faced);
        EXPECT_NEAR(herX - heroX, c.offset, 3);
        EXPECT_EQ(heroFacesRight, c.sheFacesLeft);
        EXPECT_EQ(ids(), (Ids{1456, 1457, 1458, 1459}));
        EXPECT_EQ(inputLock(), 0);
        EXPECT_TRUE(flag(zs::kMamacudaBeaten));
        EXPECT_EQ(storefront(), Reports{"ACH_BOSS_MAMACUDAWAREHOUSE"});
        EXPECT_EQ(goons(), 0);
        EXPECT_EQ(countOf(&mama::MamacudaImpl) + countOf(&mama::MamacudaNoseImpl) + countOf(&mama::MamacudaPilotImpl), 0);
        int pooki = 0;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            pooki += a->impl == &actors::pickup::PickupItemImpl &&
                     systems::actors::dataOf<actors::pickup::PickupItem>(a).pickupKind == 100;
        EXPECT_EQ(pooki, 1) << "the pooki she left";
        const auto* level = systems::world::state.level;
        EXPECT_EQ(cam::cameraBounds, (cam::Bounds{0, 0, level->width * 16 + 9, level->height * 16 + 9}));
        EXPECT_EQ(player::state.returnToShipMode, 0);
        // No restart runs once she is beaten.
        placeCentre(888, 960);
        EXPECT_EQ(run("runMamacudaBossFightQuickStart"), Ids{});
        host.storefront.clear();
    }
}

TEST_F(MamacudaRaid, TheEndSceneGivesTheInputBackWithGoonsOrHerMissing) {
    struct Case {
        const char* name;
        int goonsLeft;
        bool bossThere;
    };
    const Case cases[] = {{"three goons", 3, true}, {"no boss", 8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backAfterADefeat(0);
        placeCentre(888, 960);
        run("runMamacudaBossFightQuickStart");
        placeCentre(920, 960);
        std::vector<Actor*> all;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == &goon::GoonImpl) all.push_back(a);
        for (size_t i = static_cast<size_t>(c.goonsLeft); i < all.size(); ++i) systems::actors::destroyActor(all[i]);
        frame();
        Actor* b = boss();
        ASSERT_NE(b, nullptr);
        said.clear();
        if (c.bossThere) {
            // Beaten: she starts the end scene herself.
            mama::bossOf(b).health = 0;
            mama::setBossState(b, mama::bsDefeated);
            mama::bossOf(b).actionTimer = 120;
            ASSERT_GE(framesUntil([] { return scriptRunning(); }, 30), 0);
        } else {
            systems::actors::destroyActor(b);
            frame();
            start("runMamacudaBossFightEnd");
        }
        confirmLines(6000);
        EXPECT_FALSE(scriptRunning());
        EXPECT_EQ(inputLock(), 0);
        EXPECT_TRUE(flag(zs::kMamacudaBeaten));
        EXPECT_EQ(goons(), 0);
        if (c.goonsLeft < 8) {
            EXPECT_TRUE(host.loggedContaining("of her eight goons"));
        }
        host.storefront.clear();
    }
}

}  // namespace
