// Totummy's side stories in the booted temple: Karl's explanation once and
// his short repeat, the leaf ride's start, end, recall and leave, and his
// review at the bottom (the run as it stood when the rider came down, the
// fail line after a fall, the reward once); Rachael's request, Deb's walk
// over the broken blocks and Rachael's card, with and without Deb; Surban's
// herb springing up, handed over with his card, and his repeat line.
#include <gtest/gtest.h>

#include <vector>

#include "actors/emitters/magicherb.h"
#include "actors/npcs/deb.h"
#include "actors/npcs/roster.h"
#include "actors/obsidian/obsidian.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scripts/totummyscripts.h"
#include "systems/actors.h"
#include "systems/leafriderecall.h"
#include "systems/player.h"
#include "systems/player/scripted.h"
#include "totummy_fixture.h"

namespace {

using test::Totummy;
namespace tt = scripts::totummyscripts;
namespace steps = scripts::steps;
namespace recall = systems::leafriderecall;
using systems::actors::Actor;
using Ids = std::vector<int32_t>;

// Start points handed to enterAt, which boots the temple with the player there. A test that needs
// save data set first passes a callback as the second argument.
constexpr int32_t kTopTerrace = 435, kRideLands = 441, kRachaelsAlcove = 433, kSurbansGardenWest = 455;
constexpr unsigned kRideQuest = 98, kReunited = 164;
// Indices of trial bits, read with trial and set with setTrials. Quests and friend cards are
// numbered separately, so 16 here has nothing to do with quest 16 or card 16.
constexpr unsigned kKarlMet = 16, kFinished = 17;
constexpr unsigned kKarlCard = 30, kRachaelCard = 28, kSurbanCard = 29;
constexpr uint8_t kKarl = 89, kDeduver = 1;

bool hasPickup(unsigned kind) { return savedata::testBit(savedata::sav.pickupHave, kind); }

// ---------------------------------------------------------------- Karl

TEST_F(Totummy, KarlExplainsTheRideOnceThenRepeatsTheGist) {
    enterAt(kTopTerrace);
    Actor* karl = steps::firstOfKind(&actors::npcs::KarlImpl);
    ASSERT_NE(karl, nullptr);
    // The range includes both ends: 1786 to 1792 is seven lines, matching the seven speakers
    // checked next.
    EXPECT_EQ(run("runTalkToKarl"), range(1786, 1792));
    EXPECT_EQ(avatars(), (std::vector<uint8_t>{kKarl, kDeduver, kKarl, kDeduver, kKarl, kKarl, kKarl}));
    EXPECT_TRUE(questActive(kRideQuest));
    EXPECT_TRUE(trial(kKarlMet));
    // He was walked up to from his left.
    const int32_t c = steps::centreOf(karl).x, p = systems::player::state.center.x;
    // The player may stop anywhere from 31 to 49 units left of Karl's centre, which is 40 give or
    // take 9, so the walk need not end on an exact spot.
    EXPECT_GE(p, c - 49);
    EXPECT_LE(p, c - 31);
    // The repeat reuses the third and the last line of the explanation. Running it twice shows
    // that it stays the same from then on.
    EXPECT_EQ(run("runTalkToKarl"), (Ids{1788, 1792}));
    EXPECT_EQ(run("runTalkToKarl"), (Ids{1788, 1792}));
}

TEST_F(Totummy, TheRideStartsAtTheTopAndTheTemplesShowOrTheLeaveTriggerCallsItOff) {
    enterAt(kTopTerrace);
    run("runTotummyLeafRideStart");
    EXPECT_TRUE(tt::state.TotummyLeafRideStarted);
    ASSERT_NE(recall::leafRideRecallSys, nullptr);
    EXPECT_EQ(recall::leafRideRecallSys->point, 451u);
    EXPECT_EQ(recall::leafRideRecallSys->secondPoint, 0u);
    // Leaving drops both the recall system and the started flag. Reaching the end drops only the
    // recall system, because the review still needs the flag.
    run("runTotummyLeafRideLeave");
    EXPECT_FALSE(tt::state.TotummyLeafRideStarted);
    EXPECT_EQ(recall::leafRideRecallSys, nullptr);
}

TEST_F(Totummy, TheRideCountsAsFinishedOnlyWhenItsEndIsReachedOnTheLeaf) {
    for (const bool onLeaf : {false, true}) {
        SCOPED_TRACE(onLeaf);
        enterAt(kTopTerrace);
        run("runTotummyLeafRideStart");
        // The mode is set by hand in place of a real ride. It is all that differs between the two
        // passes, so it alone decides whether the finished bit is set.
        if (onLeaf) systems::player::state.mode = systems::player::pmRidingLeaf;
        EXPECT_EQ(run("runTotummyLeafRideEnd"), Ids{});
        systems::player::state.mode = systems::player::pmNormal;
        EXPECT_EQ(trial(kFinished), onLeaf);
        EXPECT_EQ(recall::leafRideRecallSys, nullptr);
        EXPECT_TRUE(tt::state.TotummyLeafRideStarted) << "kept for the review";
    }
}

TEST_F(Totummy, KarlSaysTheFailLineOnceForEachFall) {
    enterAt(kTopTerrace);
    EXPECT_EQ(run("runTotummyLeafRideRecalled"), Ids{});
    // Raised by hand in place of a fall. The script lowers it again as it speaks, which is why the
    // third call is silent.
    recall::LeafRideWipeout = true;
    EXPECT_EQ(run("runTotummyLeafRideRecalled"), Ids{1793});
    EXPECT_EQ(avatars(), std::vector<uint8_t>{kKarl});
    EXPECT_FALSE(recall::LeafRideWipeout);
    EXPECT_EQ(run("runTotummyLeafRideRecalled"), Ids{});
}

TEST_F(Totummy, KarlReviewsTheRunAsItStoodWhenTheRiderCameDown) {
    struct Case {
        const char* what;
        // finishedBefore is in the save before the review starts, while finishedDuring arrives
        // from the callback as the script runs. The latter still expects 1793, so the script must
        // decide on the value it read at the start.
        bool started, finishedBefore, finishedDuring, rewarded;
        Ids lines;
        bool card;
    };
    const Case cases[] = {
        {"no ride started", false, true, false, false, {}, false},
        {"a fall, never finished", true, false, false, false, {1793}, false},
        {"finished during the review's waits", true, false, true, false, {1793}, false},
        {"finished on the leaf (now or in an earlier run)", true, true, false, false, {1794, 1795}, true},
        {"already rewarded", true, true, false, true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The script state outlives a case, so it is cleared here. The saved bits must start fresh
        // with enterAt: the second case expects the fail line although the first one set
        // kFinished.
        tt::state = {};
        enterAt(kRideLands, [&] {
            if (c.finishedBefore) setTrials({kFinished});
            if (c.rewarded) setQuestDone({kRideQuest});
        });
        // Set after entering, so the review finds exactly the value the case asks for.
        tt::state.TotummyLeafRideStarted = c.started;
        const Ids lines = run("runTotummyLeafRideReview", [&] {
            if (c.finishedDuring) setTrials({kFinished});
        });
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(friendMade(kKarlCard), c.card);
        EXPECT_EQ(questDone(kRideQuest), c.card || c.rewarded);
        // The review uses up the started flag whether it ends in the fail line or the reward. With
        // the quest already done, nothing is claimed about the flag.
        if (c.started && !c.rewarded) {
            EXPECT_FALSE(tt::state.TotummyLeafRideStarted);
        }
        // The reward comes once: a new run's review says nothing more.
        if (c.card) {
            // Without raising the flag again, the silence would only prove that no ride had
            // started, not that the reward is spent.
            tt::state.TotummyLeafRideStarted = true;
            EXPECT_EQ(run("runTotummyLeafRideReview"), Ids{});
        }
    }
}

TEST_F(Totummy, KarlAtTheBottomHasTwoLinesWithOrWithoutRuns) {
    enterAt(kRideLands, [] { setTrials({kFinished}); });
    // Finished and started together are what earns the card in the review, so the last check shows
    // that merely talking to him here does not pay it out.
    tt::state.TotummyLeafRideStarted = true;  // he stands there while a ride is on
    EXPECT_EQ(run("runTalkToKarl_Bottom"), range(1796, 1797));
    EXPECT_EQ(avatars(), std::vector<uint8_t>(2, kKarl));
    EXPECT_FALSE(friendMade(kKarlCard));
}

// ---------------------------------------------------------------- Rachael

TEST_F(Totummy, RachaelAsksForTheBlocksUntilDebIsBack) {
    enterAt(kRachaelsAlcove);
    EXPECT_EQ(run("runTalkToRachael"), range(1724, 1725));
    EXPECT_EQ(avatars(), std::vector<uint8_t>(2, 50));
    const int32_t p = systems::player::state.center.x;
    EXPECT_GE(p, 487);
    EXPECT_LE(p, 505);
    // Unflipped means facing right.
    EXPECT_FALSE(systems::player::state.hflip);
    EXPECT_EQ(run("runTalkToRachael"), range(1724, 1725));
    // Only the card is given, without the blocks' story, so the card by itself is enough to switch
    // her to the later line.
    makeFriend(kRachaelCard);
    EXPECT_EQ(run("runTalkToRachael"), Ids{1728});
}

TEST_F(Totummy, TheBrokenBlocksLetDebWalkOverAndRachaelGivesHerCard) {
    for (const bool debThere : {true, false}) {
        SCOPED_TRACE(debThere ? "Deb in the level" : "no Deb");
        enterAt(kRachaelsAlcove);
        Actor* deb = steps::firstOfKind(&actors::npcs::DebImpl);
        ASSERT_NE(deb, nullptr);
        // Read before Deb may be destroyed, and kept to measure how far she walks.
        const int32_t debStart = steps::centreOf(deb).x;
        if (!debThere) systems::actors::destroyActor(deb);
        // A charge shot breaks the two blocks: the lower one, then the one
        // that tells the story.
        Actor* told = nullptr;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == &actors::obsidian::ObsidianImpl) {
                // The block with event 4 starts the story, so it is set aside and broken last,
                // once the others are gone.
                if (actors::obsidian::view(a).event == 4)
                    told = a;
                else
                    actors::obsidian::crumbleAndDestroyOffscreen(a);
            }
        ASSERT_NE(told, nullptr);
        // Leaves only the lines spoken after the last block breaks for the check on ids.
        said.clear();
        actors::obsidian::crumbleAndDestroy(told, {256, -256});
        // The script is already running and trial bit 0 already set as the call returns, before
        // another frame is played.
        EXPECT_TRUE(scriptRunning());
        EXPECT_TRUE(trial(0));
        confirmLines(6000);
        EXPECT_FALSE(scriptRunning());
        EXPECT_EQ(inputLock(), 0);
        EXPECT_EQ(ids(), range(1726, 1727));
        EXPECT_TRUE(questDone(kReunited));
        EXPECT_TRUE(friendMade(kRachaelCard));
        if (debThere) {
            // Looked up again after the cutscene instead of relying on the earlier pointer.
            deb = steps::firstOfKind(&actors::npcs::DebImpl);
            ASSERT_NE(deb, nullptr);
            EXPECT_LT(steps::centreOf(deb).x, debStart - 40) << "she came over the blocks' place";
            EXPECT_TRUE(steps::npcFacesRight(deb)) << "and turned back to the right";
        }
    }
}

// ---------------------------------------------------------------- Surban

TEST_F(Totummy, SurbansHerbSpringsUpAndIsHandedOverWithHisCard) {
    enterAt(kSurbansGardenWest);
    bool herbSeen = false;
    const Ids lines = run("runTalkToSurban", [&] {
        // The herb is looked for while the script runs. If it never appeared, the position check
        // would be skipped unnoticed, so herbSeen is checked afterwards.
        if (Actor* herb = steps::firstOfKind(&actors::magic_herb_growing::MagicHerbGrowingImpl)) {
            herbSeen = true;
            // Dividing by 4 allows a little drift: 797 / 4 is 199, so any centre from 796 to 799
            // passes.
            EXPECT_EQ(steps::centreOf(herb).x / 4, 797 / 4);
        }
    });
    EXPECT_EQ(lines, range(1779, 1784));
    EXPECT_EQ(avatars(), (std::vector<uint8_t>{51, 51, 51, kDeduver, 51, 51}));
    EXPECT_TRUE(herbSeen);
    EXPECT_TRUE(hasPickup(25));
    EXPECT_TRUE(friendMade(kSurbanCard));
    EXPECT_TRUE(questDone(165) && questDone(166));
    EXPECT_EQ(systems::player::scripted.forceAim, 0) << "the aim given back";
    EXPECT_EQ(run("runTalkToSurban"), Ids{1785});
}

}  // namespace
