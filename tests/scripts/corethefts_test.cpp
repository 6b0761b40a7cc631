// Planck's thefts in the artificial core, in the booted game: the face
// meeting once while the beast is strong, the jetpack's theft once it is
// worn down and Planck has been sent in (not from low on the ledge), the
// blaster's and the shield's first thefts with their lines and the quick
// re-thefts after a recovery without a line or a lock, and the recoveries
// at the altar exit (the respawn point, the fourth's complaint).
#include <gtest/gtest.h>

#include "actors/biggie/items.h"
#include "actors/npcs/planck.h"
#include "core_fixture.h"
#include "scripts/biggiescripts_internal.h"

namespace {

using test::CoreTest;
namespace biggie = actors::biggie;
namespace player = systems::player;
namespace core = scripts::biggiescripts::detail;

class CoreThefts : public CoreTest {
protected:
    // On the face's ledge, the fire running, the beast as strong as given.
    void atTheFace(int16_t health, uint16_t flags = 0) {
        enterCore(kFaceLedge, [&] {
            boss().biggiePhase = core::kPhaseFire;
            boss().biggieHealth = health;
            boss().globalBiggieFlags = flags;
        });
        putPlayer(1234, kLedgeFeet);
        settle();
    }
    // In the thefts' phase after `laps` recoveries, with the ability set.
    void inTheThefts(int32_t point, uint8_t laps, uint8_t abilitySet) {
        enterCore(point, [&] {
            boss().biggiePhase = core::kPhaseThefts;
            boss().biggieLaps = laps;
            boss().globalBiggieFlags = core::kPlanckSentIn | core::kJetpackTaken;
            player::setState(abilitySet);
        });
    }
    static constexpr int32_t kLedgeFeet = 656;
};

TEST_F(CoreThefts, WhileTheBeastIsStrongTheLedgeShowsTheFaceOnlyOnce) {
    atTheFace(28);
    EXPECT_EQ(run("runBiggieStartNoJet"), (Ids{2528}));
    EXPECT_EQ(avatars(), (std::vector<uint8_t>{1}));
    EXPECT_TRUE(boss().globalBiggieFlags & core::kFaceMet);
    EXPECT_TRUE(boss().globalBiggieFlags & biggie::bfFire) << "the face fires again";
    EXPECT_EQ(run("runBiggieStartNoJet"), (Ids{}));
    boss().biggieHealth = 27;
    EXPECT_EQ(run("runBiggieStartNoJet"), (Ids{})) << "Planck has not been sent in";
    EXPECT_EQ(boss().biggiePhase, core::kPhaseFire);
}

TEST_F(CoreThefts, TheWornDownBeastsLedgeIsWherePlanckTakesTheJetpack) {
    atTheFace(27, core::kPlanckSentIn);
    const Ids lines = run("runBiggieStartNoJet");
    EXPECT_EQ(lines, range(2535, 2542));
    EXPECT_EQ(avatars(), (std::vector<uint8_t>{13, 13, 1, 29, 29, 13, 1, 13}));
    EXPECT_EQ(boss().biggiePhase, core::kPhaseThefts);
    EXPECT_EQ(boss().biggieLaps, 0);
    EXPECT_TRUE(boss().globalBiggieFlags & core::kJetpackTaken);
    EXPECT_TRUE(boss().globalBiggieFlags & biggie::bfFire);
    EXPECT_EQ(boss().bakBiggiePhase, core::kPhaseThefts);
    EXPECT_EQ(player::getState(), player::psNoJet);
    EXPECT_TRUE(all(&actors::npcs::PlanckImpl).empty());
    EXPECT_TRUE(all(&biggie::StolenPlayerItemImpl).empty());
}

TEST_F(CoreThefts, FromLowOnTheLedgeThereIsNoTheftOnlyTheFaceMeeting) {
    atTheFace(27, core::kPlanckSentIn);
    putPlayer(1234, 700);
    EXPECT_EQ(run("runBiggieStartNoJet"), (Ids{2528}));
    EXPECT_EQ(boss().biggiePhase, core::kPhaseFire);
    EXPECT_EQ(player::getState(), player::psAll);
}

TEST_F(CoreThefts, TheFirstBlasterAndShieldTheftsHaveTheirLines) {
    struct Case {
        const char* starter;
        int32_t point;
        uint8_t stolen;
        int32_t line;
    };
    for (const Case c : {Case{"runBiggieStartNoGun", kLowerGallery, player::psNoGun, 2543},
                         Case{"runBiggieStartNoShield", kGalleryWest, player::psNoShield, 2544}}) {
        SCOPED_TRACE(c.starter);
        inTheThefts(c.point, 0, player::psNoJet);
        bool locked = false;
        EXPECT_EQ(run(c.starter, [&] { locked = locked || inputLock() > 0; }), (Ids{c.line}));
        EXPECT_TRUE(locked);
        EXPECT_EQ(player::getState(), c.stolen);
        EXPECT_TRUE(all(&actors::npcs::PlanckImpl).empty());
        // Once that item is gone, its trigger does nothing.
        EXPECT_EQ(run(c.starter), (Ids{}));
        EXPECT_EQ(player::getState(), c.stolen);
    }
}

// After a recovery Planck only pops in and out, the camera looking up from
// the ledge and by the shield's trigger.
TEST_F(CoreThefts, AfterARecoveryTheTheftsAreQuickWithoutALineOrALock) {
    struct Case {
        const char* starter;
        int32_t point;
        uint8_t stolen;
        int32_t lookUp;
    };
    for (const Case c : {Case{"runBiggieStartNoJet", kFaceLedge, player::psNoJet, -10240},
                         Case{"runBiggieStartNoGun", kLowerGallery, player::psNoGun, 0},
                         Case{"runBiggieStartNoShield", kGalleryWest, player::psNoShield, -14848}}) {
        SCOPED_TRACE(c.starter);
        inTheThefts(c.point, 1, player::psAll);
        bool planckCame = false;
        int32_t lookedUp = 0;
        EXPECT_EQ(run(c.starter,
                      [&] {
                          EXPECT_EQ(inputLock(), 0);
                          planckCame = planckCame || !all(&actors::npcs::PlanckImpl).empty();
                          lookedUp = std::min(lookedUp, player::state.camCenterDisplacement.y);
                      }),
                  (Ids{}));
        EXPECT_TRUE(planckCame);
        EXPECT_EQ(lookedUp, c.lookUp);
        EXPECT_EQ(player::state.camCenterDisplacement.y, 0);
        EXPECT_EQ(player::getState(), c.stolen);
        EXPECT_TRUE(all(&actors::npcs::PlanckImpl).empty());
    }
}

TEST_F(CoreThefts, EachRecoveryArmsTheRespawnAndTheFourthComplains) {
    inTheThefts(kAltar, 0, player::psAll);
    EXPECT_EQ(run("runBiggieItemRecovered"), (Ids{}));
    EXPECT_EQ(boss().biggieLaps, 1);
    EXPECT_TRUE(boss().globalBiggieFlags & core::kItemWonBack);
    EXPECT_EQ(player::state.spawnMode, player::smScripted);
    EXPECT_EQ(player::state.spawnLevel, 7);
    EXPECT_EQ(boss().bakBiggieLaps, 1);

    boss().biggieLaps = 3;
    EXPECT_EQ(run("runBiggieItemRecovered"), (Ids{-1}));
    EXPECT_EQ(said[0].formatted, "Shouldn't I be on\nthe next phase by now?");
    EXPECT_EQ(boss().biggiePhase, core::kPhaseThefts);

    boss().biggiePhase = core::kPhaseDrill;
    EXPECT_EQ(run("runBiggieItemRecovered"), (Ids{}));
    EXPECT_EQ(boss().biggieLaps, 4) << "outside the thefts nothing is counted";
}

}  // namespace
