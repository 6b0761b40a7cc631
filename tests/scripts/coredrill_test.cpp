// The core beast's screams, the drill scene and the final blow, in the
// booted game: the blast upward west of x 1048 (its knock-back by where the
// player stands), the throw on the east side with the council's call once
// the beast is worn down and the hatch hint in the drill phase; the third
// recovery's drill scene in its full and short forms and the card once;
// the plan back in the arena; the hatch's switch setting the drill on the
// shard for its time; the blow on the heated shard (45 pieces, the
// save and the shard copy, the cliff next) and its clean end without a shard.
#include <gtest/gtest.h>

#include <functional>

#include "actors/biggie/parts.h"
#include "actors/chargeshot.h"
#include "actors/npcs/planck.h"
#include "core_fixture.h"
#include "drune/scenes.h"
#include "scenes/cutscene_ie_maxcliff.h"
#include "scenes/levelview.h"
#include "scripts/biggiescripts_internal.h"
#include "systems/cutscene.h"
#include "systems/spawners.h"
#include "systems/sprite_glitcher.h"

namespace {

using test::CoreTest;
namespace biggie = actors::biggie;
namespace player = systems::player;
namespace debris = systems::debris;
namespace core = scripts::biggiescripts::detail;
namespace lv = scenes::levelview;

class CoreDrill : public CoreTest {
protected:
    static constexpr int32_t kHatchSwitchPoint = 103, kHatchSwitchX = 1888, kHatchSwitchFeetY = 751;
    static constexpr int kDrillGroup = 3;
    void inPhase(int32_t point, uint8_t phase, int16_t health = 20, uint16_t flags = 0) {
        enterCore(point, [&] {
            boss().biggiePhase = phase;
            boss().biggieHealth = health;
            boss().globalBiggieFlags = flags;
        });
    }
    static void heatTheShard() {
        biggie::biggieCoreShardStayHeated(true);
        biggie::sys()->heat = biggie::kMaxHeat;
    }
    // Frames until the next scene is `scene` (the change asked for), at most `limit`.
    // Lines and cards are confirmed meanwhile.
    int untilSceneAsked(const drune::scenes::SceneObj* scene, int limit = 3000,
                        const std::function<void()>& eachFrame = {}) {
        namespace cs = systems::cutscene;
        int n = 0;
        return framesUntil([&] {
            if (eachFrame) eachFrame();
            if ((cs::bools & cs::cbWaitingForAdvance && !revealing()) || (cs::bools & cs::cbFriendCard && ++n % 30 == 0))
                confirm();
            return drune::scenes::nextScene == scene || drune::scenes::currentScene == scene;
        }, limit);
    }
};

// West of x 1048 the scream blasts the player up; its knock-back pushes him
// back towards the middle, or leaves him be between x 896 and 976.
TEST_F(CoreDrill, TheBlastUpwardPushesThePlayerBackTowardsTheMiddle) {
    struct Case {
        int32_t x;
        int sign;
    };
    for (const Case c : {Case{900, 0}, Case{1000, -1}, Case{870, 1}}) {
        SCOPED_TRACE(c.x);
        inPhase(kByTheShard, core::kPhaseFire);
        putPlayer(c.x, 600);
        start("runBiggieScream");
        ASSERT_GE(framesUntil([] { return inputLock() > 0; }, 100), 0);
        const int32_t kb = player::state.knockbackVel.x;
        EXPECT_EQ(kb > 0 ? 1 : kb < 0 ? -1 : 0, c.sign) << kb;
        const int32_t feet = core::feetY();
        int rising = 0;
        for (int i = 0; i < 6; ++i) {
            const int32_t vy = player::state.vel.y;
            frame();
            rising += player::state.vel.y < vy;
        }
        EXPECT_EQ(rising, 6) << "the blast keeps speeding him upward";
        EXPECT_LT(core::feetY(), feet);
        ASSERT_TRUE(settleScripts());
        EXPECT_EQ(boss().biggieLaps, 0);
    }
}

TEST_F(CoreDrill, ThrownOnTheEastSideTheBeastCountsALapAndTheCouncilCallsOnceWornDown) {
    inPhase(kByTheShard, core::kPhaseFire, 27);
    putPlayer(1100, 600);
    start("runBiggieScream");
    EXPECT_GE(framesUntil([] { return player::state.mode == player::pmRolling; }, 100), 0);
    EXPECT_GE(untilSceneAsked(&lv::CouncilMeeting), 0);
    EXPECT_EQ(boss().biggieLaps, 1);
    EXPECT_TRUE(boss().globalBiggieFlags & core::kPlanckSentIn);
    EXPECT_EQ(boss().bakGlobalBiggieFlags & (core::kPlanckSentIn | core::kSceneChange), core::kPlanckSentIn);
    EXPECT_EQ(player::state.spawnMode, player::smScripted);
    EXPECT_EQ(player::state.spawnLevel, 7);
}

TEST_F(CoreDrill, LaterScreamsSayNothingDuringTheTheftsAndTheHatchHintInTheDrillPhase) {
    struct Case {
        uint8_t phase;
        Ids lines;
    };
    for (const Case& c : {Case{core::kPhaseThefts, {}}, Case{core::kPhaseDrill, {2572, 2573}}}) {
        SCOPED_TRACE(int{c.phase});
        inPhase(kByTheShard, c.phase, 10, core::kPlanckSentIn);
        putPlayer(1100, 600);
        EXPECT_EQ(run("runBiggieScream"), c.lines);
        EXPECT_EQ(boss().biggieLaps, 1);
        EXPECT_EQ(drune::scenes::nextScene, drune::scenes::currentScene);
    }
}

TEST_F(CoreDrill, QuickFightsCountTwoLapsForAScreamOnTheWestSide) {
    inPhase(kByTheShard, core::kPhaseFire);
    systems::world::state.quickBossFights = true;
    putPlayer(900, 600);
    run("runBiggieScream");
    EXPECT_EQ(boss().biggieLaps, 2);
}

// The third recovery: the drill scene, then the drill's film.
TEST_F(CoreDrill, TheThirdRecoveryShowsTheBetrayalAndPlancksCardOnce) {
    inPhase(kAltar, core::kPhaseThefts, 10, core::kPlanckSentIn | core::kJetpackTaken);
    boss().biggieLaps = 2;
    start("runBiggieItemRecovered");
    EXPECT_GE(untilSceneAsked(&lv::BiggieDrillAppear, 6000), 0);
    EXPECT_EQ(ids(), join({range(2547, 2563), {2564}}));
    EXPECT_EQ(said[1].avatar, 103);
    EXPECT_TRUE(friendMade(65));
    EXPECT_EQ(boss().biggiePhase, core::kPhaseDrill);
    EXPECT_EQ(boss().biggieLaps, 0);
    EXPECT_TRUE(boss().globalBiggieFlags & core::kDrillShown);
    EXPECT_EQ(systems::sprite_glitcher::spriteGlitcherSys, nullptr);
}

// Hurrying on east of x 1216, or with a warp bolt in flight, cuts the talk
// short; the card comes only when Planck is not yet a friend.
struct ShortCase {
    bool friendAlready, warpShot;
    std::vector<int32_t> lines;
};
class ShortDrill : public CoreDrill, public testing::WithParamInterface<ShortCase> {};

TEST_P(ShortDrill, TheTalkIsCutShortAndTheCardComesOnlyOnce) {
    const ShortCase& c = GetParam();
    inPhase(kAltar, core::kPhaseThefts, 10, core::kPlanckSentIn | core::kJetpackTaken);
    if (c.friendAlready) savedata::setBit(savedata::sav.friendBits, 65);
    boss().biggieLaps = 2;
    start("runBiggieItemRecovered");
    auto keepShotFlying = [&] {
        if (!c.warpShot || !all(&actors::chargeshot::ChargeShotImpl).empty()) return;
        actors::chargeshot::launchShot({1000 * 256, 300 * 256}, {0, 0}, 0, 0, actors::chargeshot::cmWarpBolt);
    };
    if (!c.warpShot) {
        // Planck's arrival throws the player back west; he is put far
        // enough east that he is still east of 1216 when it is checked.
        ASSERT_GE(framesUntil([] { return !all(&actors::npcs::PlanckImpl).empty(); }, 400), 0);
        putPlayer(1300, 384);
    }
    EXPECT_GE(untilSceneAsked(&lv::BiggieDrillAppear, 3000, keepShotFlying), 0);
    EXPECT_EQ(ids(), c.lines);
    EXPECT_TRUE(friendMade(65));
}

INSTANTIATE_TEST_SUITE_P(Core, ShortDrill,
                         testing::Values(ShortCase{false, false, {2545, 2564}}, ShortCase{true, false, {2545}},
                                         ShortCase{false, true, {2545, 2564}}));

TEST_F(CoreDrill, BackInTheArenaPlanckLaysOutThePlan) {
    inPhase(kByTheShard, core::kPhaseDrill);
    systems::cutscene::startScript([](drune::lib::lcoro::Coro&) { scripts::biggiescripts::showTheDrillCont(); });
    confirmLines();
    EXPECT_EQ(ids(), range(2565, 2569));
    EXPECT_EQ(inputLock(), 0);
    EXPECT_EQ(boss().biggieMusic, 74);
    EXPECT_EQ(all(&actors::npcs::PlanckImpl).size(), 1u);
    EXPECT_TRUE(player::state.hasShield);
}

// In play the heat comes from the hatch's switch: stepped on, it opens the
// hatch and sets the drill beaming for its time, then both wind down.
TEST_F(CoreDrill, TheHatchSwitchOpensTheHatchAndTheDrillHeatsTheShardForItsTime) {
    inPhase(kHatchSwitchPoint, core::kPhaseDrill, 2, core::kPlanckSentIn | core::kDrillShown);
    scripts::biggiescripts::spawnBiggieLaserDrillHull();
    frame();
    ASSERT_FALSE(biggie::biggieCoreShardVulnerable());
    putPlayer(kHatchSwitchX, kHatchSwitchFeetY);
    ASSERT_GE(framesUntil([] { return systems::world::switchIsOn(kDrillGroup); }, 60), 0);
    putPlayer(kHatchSwitchX + 48, kHatchSwitchFeetY);  // off the plate: the timer runs
    EXPECT_GE(framesUntil([] { return biggie::biggieCoreShardVulnerable(); }, 200), 0);
    confirmLines();  // Planck's word on the open hatch
    EXPECT_EQ(ids(), (Ids{2570}));
    const int glowing = framesUntil([] { return !biggie::biggieCoreShardVulnerable(); }, 1200);
    EXPECT_GE(glowing, 800);  // time enough to run to the shard
    EXPECT_FALSE(systems::world::switchIsOn(kDrillGroup));
}

TEST_F(CoreDrill, TheBlowOnTheHeatedShardBurstsItSavesAndGoesOnToTheCliff) {
    for (const bool prisonHoldsShards : {false, true}) {
        SCOPED_TRACE(prisonHoldsShards);
        inPhase(kByTheShard, core::kPhaseDrill, 2, core::kPlanckSentIn | core::kDrillShown);
        savedata::sav.shards = 1234;
        savedata::sav.confiscatedShards = prisonHoldsShards ? 77 : 0;
        if (prisonHoldsShards) savedata::sav.prisonDayFlags |= 1;
        const uint16_t big = graphicOf(debris::createBigCoreShardDebris);
        const uint16_t normal = graphicOf(debris::createCoreShardDebris);
        heatTheShard();
        auto* shard = all(&biggie::BiggieCoreshardBigImpl).at(0);
        systems::spawners::Spawner* record = systems::spawners::spawnerOf(shard);
        ASSERT_NE(record, nullptr);
        host.clearLog();
        start("runBiggieScream");
        ASSERT_GE(framesUntil([] { return all(&biggie::BiggieCoreshardBigImpl).empty(); }, 200), 0);
        EXPECT_EQ(liveDebris(big), 8);
        EXPECT_EQ(liveDebris(normal), 37);
        EXPECT_EQ(record->disabledCount, 1);

        EXPECT_GE(untilSceneAsked(&scenes::cutscene_ie_maxcliff::Cutscene_IE_Maxcliff, 2000), 0);
        EXPECT_EQ(ids(), (Ids{2574, 2575}));
        EXPECT_EQ(savedata::sav.savePoint, 135);
        EXPECT_EQ(savedata::sav.confiscatedShards, prisonHoldsShards ? 77u : 1234u);
        EXPECT_EQ(host.loggedContaining("keeps the shards the prison still holds"), prisonHoldsShards);
        EXPECT_EQ(player::getState(), player::psAll);
        EXPECT_EQ(storefront(), (std::vector<std::string>{"ACH_BOSS_SOVCOREBEAST"}));
        EXPECT_EQ(inputLock(), 0);
        host.storefront.clear();
    }
}

TEST_F(CoreDrill, WithoutABigShardTheBlowEndsCleanly) {
    inPhase(kByTheShard, core::kPhaseDrill, 2);
    const uint16_t savePoint = savedata::sav.savePoint;
    heatTheShard();
    auto* shard = all(&biggie::BiggieCoreshardBigImpl).at(0);
    ++systems::spawners::spawnerOf(shard)->disabledCount;
    systems::actors::destroyActor(shard);
    frame();
    EXPECT_EQ(run("runBiggieScream"), (Ids{}));
    EXPECT_TRUE(host.loggedContaining("found no big core shard"));
    EXPECT_EQ(savedata::sav.savePoint, savePoint);
    EXPECT_EQ(drune::scenes::nextScene, drune::scenes::currentScene);
}

}  // namespace
