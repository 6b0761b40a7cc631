// Tommy's raft race and Chopo's posts in the booted game: the race's
// triggers and Tommy's talks from the rules to his card, the rafts sent back
// to their landings by the water, the failed race kept across the island's
// hiding only from a raft landing; Chopo rising and sinking at his posts and
// his lines by post and bridge, with his card once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/npcs/appearhide.h"
#include "actors/raft.h"
#include "systems/spawners.h"
#include "systems/world.h"
#include "textids.h"
#include "zandunia_fixture.h"

namespace {

using test::Zandunia;
namespace zs = scripts::zanduniascripts;
namespace steps = scripts::steps;
namespace npcs = actors::npcs;
using systems::actors::Actor;
using Events = std::vector<std::string>;

// The same ids serve as the place where enterAt puts the hero and as values of the saved
// savePoint, which the raft landing test compares by outcome.
constexpr int32_t kTommysDock = 549, kFarLanding = 550, kChoposMiddlePost = 548;
constexpr uint8_t kTommyCard = 17, kChopoCard = 18;

// Expected lines are written as decimal text ids, so that they can share one list with entries
// such as "card 17" and the comparison covers the order of lines and card together.
std::string line(int32_t id) { return std::to_string(id); }

// ---------------------------------------------------------------- the race

TEST_F(Zandunia, TheRaceRunsByItsTriggersAndTommyJudgesIt) {
    const Events rules = {line(txttommy_therulesare1youhavetocomestraightbacktome),
                          line(txttommy_2youcantgetwetitsatoughchallengegoodluck)};
    const Events start = Events{line(txttommy_doyouthinkyoucanmakeitacrossonmyraft),
                                line(txttommy_wecanbefriendsifyoucansafelycrossthechannel), rules[0], rules[1]};
    const Events wet = Events{line(txttommy_woahsmellslikewetdogifyouwanttotryagain), rules[0], rules[1]};
    const Events restart = {line(txttommy_rememberacrossandbacknogettingwetgoodluck)};
    const Events card = {line(txttommy_atrulygreatsailorpleasetakemyfriendshipcard), "card 17"};
    const Events done = {line(txttommy_iloveswimmingbutthosefisharesoannoying)};
    struct Case {
        const char* name;
        bool offered, friends;
        uint8_t flags;                   // raceFlags before
        std::vector<const char*> steps;  // the starters run in turn
        Events said;
        uint8_t after;                   // raceFlags after
    };
    // The flags trace each path. Across and back starts with rcRunning, gains rcMidPoint at the
    // far landing and rcFinished at the dock, and only then comes the card. Without the far
    // landing the dock leaves rcRunning alone, so Tommy just repeats the terms. After the water he
    // speaks of the wet dog, gives the rules again and leaves rcRunning for a new try.
    const Case cases[] = {
        {"the dock before the rules", false, false, 0, {"runBoatRaceStartEnd"}, {}, 0},
        {"the far landing before the rules", false, false, 0, {"runBoatRaceMidPoint"}, {}, 0},
        {"the first talk: the rules", false, false, 0, {"runTalkToTommy"}, start, zs::rcRunning},
        {"the dock after the rules starts a race", true, false, 0, {"runBoatRaceStartEnd"}, {}, zs::rcRunning},
        {"across and back", true, false, zs::rcRunning, {"runBoatRaceMidPoint", "runBoatRaceStartEnd"}, card,
         zs::rcRunning | zs::rcMidPoint | zs::rcFinished},
        {"back without the far landing", true, false, zs::rcRunning, {"runBoatRaceStartEnd", "runTalkToTommy"},
         restart, zs::rcRunning},
        {"wet on the way back", true, false, zs::rcRunning | zs::rcMidPoint, {"runBoatRaceFail", "runTalkToTommy"},
         wet, zs::rcRunning},
        {"the water with no race on", true, false, 0, {"runBoatRaceFail"}, {}, 0},
        {"the water before the rules", false, false, zs::rcRunning, {"runBoatRaceFail"}, {}, 0},
        {"away from the channel", true, false, zs::rcRunning | zs::rcMidPoint, {"runBoatRaceForceEnd"}, {}, 0},
        {"a friend's finished race", true, true, zs::rcRunning | zs::rcMidPoint, {"runBoatRaceStartEnd"}, {},
         zs::rcRunning | zs::rcMidPoint},
        {"a friend talks", true, true, zs::rcWet, {"runTalkToTommy"}, done, zs::rcWet},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // The offer and the friendship are put in place through the callback of enterAt, after
        // fresh() has cleared what the previous case left.
        enterAt(kTommysDock, [&] {
            if (c.offered) setFlags({zs::kRaceOffered});
            if (c.friends) makeFriend(kTommyCard);
        });
        // Set after entering, so that whatever entering at the dock does to the race flags can't
        // leak into the case.
        zs::state.raceFlags = c.flags;
        Events events;
        for (const char* s : c.steps) {
            const Events e = talk(s);
            events.insert(events.end(), e.begin(), e.end());
        }
        EXPECT_EQ(events, c.said);
        EXPECT_EQ(zs::state.raceFlags, c.after);
        // The case is recognised by its expected lines: he is a friend afterwards if he was one
        // before or if this case is the one that gives the card.
        EXPECT_EQ(friendMade(kTommyCard), c.friends || c.said == card);
        const bool rulesHeard = c.offered || c.said == start;
        EXPECT_EQ(flag(zs::kRaceOffered), rulesHeard);
        // The three quests move together: active only after the first talk, done only after the
        // card. A case that starts with the offer flag alone has them neither active nor done.
        for (unsigned q : {36u, 37u, 38u}) {
            EXPECT_EQ(questActive(q), c.said == start) << q;
            EXPECT_EQ(questDone(q), c.said == card) << q;
        }
    }
}

TEST_F(Zandunia, AFailedRaceOutlastsTheIslandOnlyFromARaftLanding) {
    for (const auto& [savePoint, next] :
         {std::pair{kTommysDock, txttommy_woahsmellslikewetdogifyouwanttotryagain},
          {kFarLanding, txttommy_woahsmellslikewetdogifyouwanttotryagain},
          {kShipPoint, txttommy_rememberacrossandbacknogettingwetgoodluck}}) {
        SCOPED_TRACE(savePoint);
        fresh();
        // The init-capture makes a plain copy, because before C++20 a lambda can't capture a
        // structured binding by name.
        auto prepare = [savePoint = savePoint] {
            setFlags({zs::kRaceOffered});
            savedata::sav.savePoint = static_cast<uint16_t>(savePoint);
        };
        enterAt(kTommysDock, prepare);
        zs::state.raceFlags = zs::rcRunning;
        // There is no fresh() between the two entries, so the running race is still in the script
        // state when the island hides. Saved at either landing it comes back as failed; saved at
        // the ship, Tommy speaks as for a race that is on and dry.
        enterAt(kTommysDock, prepare);  // the island hides and opens again
        const Events events = talk("runTalkToTommy");
        // front() on an empty vector is undefined, so the test stops here if Tommy says nothing.
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front(), line(next));
    }
}

TEST_F(Zandunia, TheWaterSendsTheRaftsBackToTheirLandings) {
    enterAt(kTommysDock, [] { setFlags({zs::kRaceOffered}); });
    // The search goes by the spawn record, not the actor, because the record outlives the raft and
    // points to the new one once it is made again.
    auto raftRecord = [] {
        for (int64_t i = 0; i < systems::spawners::spawnerCount(); ++i) {
            auto& s = systems::spawners::spawners[i];
            if (s.spawnInfo && s.spawnInfo->kind == 88 && s.spawnInfo->x == 1594) return &s;
        }
        // The cast gives both returns the same type; a bare nullptr would break the deduction of
        // the lambda's return type.
        return static_cast<systems::spawners::Spawner*>(nullptr);
    };
    systems::spawners::Spawner* record = raftRecord();
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->actor, nullptr) << "the dock's raft is there";
    // The raft drifted off across the channel.
    Actor* drifted = record->actor;
    const int32_t landing = steps::centreOf(drifted).x;
    // Positions are in 1/256 pixel, so this moves the raft 160 pixels left. The landing was
    // measured before the move.
    drifted->body.x -= 160 * 256;
    zs::state.raceFlags = zs::rcRunning | zs::rcMidPoint;
    talk("runBoatRaceFail");
    EXPECT_EQ(zs::state.raceFlags, zs::rcWet);
    EXPECT_EQ(record->actor, nullptr) << "the drifting raft is gone";
    ASSERT_GE(framesUntil([&] { return record->actor != nullptr; }, 120), 0) << "and made again";
    // Read through the record again, since the drifted actor is gone by now.
    EXPECT_EQ(steps::centreOf(record->actor).x, landing) << "at its landing";
}

// ---------------------------------------------------------------- Chopo

TEST_F(Zandunia, ChopoWarnsAtEachPostAndGivesHisCardAtTheRunningBridge) {
    enterAt(kChoposMiddlePost);
    Actor* chopo = steps::firstOfKind(&npcs::ChopoImpl);
    ASSERT_NE(chopo, nullptr);
    // The middle post's trigger, where the hero stands, brought him up.
    EXPECT_EQ(zs::state.chopoLvl, 1);
    // The close below is tried from standing, so the rise has to finish first; framesUntil gives a
    // negative number if 300 frames aren't enough.
    ASSERT_GE(framesUntil([&] { return npcs::chopo::fieldsOf(chopo).state == npcs::chStanding; }, 300), 0);
    // Hiding and showing again, only from the states that allow it.
    talk("runChopoMidClose");
    EXPECT_EQ(npcs::chopo::fieldsOf(chopo).state, npcs::chSinking);
    talk("runChopoMidClose");
    EXPECT_EQ(npcs::chopo::fieldsOf(chopo).state, npcs::chSinking);
    // Opening is accepted while he is still sinking: the post changes to 0 and he rises at once.
    // Repeating it leaves him rising.
    talk("runChopoTopOpen");
    EXPECT_EQ(zs::state.chopoLvl, 0);
    EXPECT_EQ(npcs::chopo::fieldsOf(chopo).state, npcs::chRising);
    talk("runChopoTopOpen");
    EXPECT_EQ(npcs::chopo::fieldsOf(chopo).state, npcs::chRising);

    const Events closed = {line(txtchopo_thebridgeisoutactivateitandwellbehappycacti),
                           line(txtchopo_itneverstaysactivelongsoyouhavetorush)};
    const Events card = {line(txtchopo_ohyouactivatedthebridgebetterrunandtakethis), "card 18"};
    const Events open = {line(txtchopo_bewareofthecliffedgenodivebombing)};
    struct Case {
        const char* name;
        uint8_t post;
        bool bridge;
        Events said;
    };
    // The order matters, as nothing is reset between cases: the second gives the card, and only
    // because of that does the third get the cliff edge line with the bridge still running.
    const Case cases[] = {
        {"the middle, bridge out", 1, false, closed},
        {"the middle, bridge running", 1, true, card},
        {"the middle, bridge running again", 1, true, open},
        {"the middle, bridge out again", 1, false, closed},
        {"the top", 0, false,
         {line(txtchopo_bewareofthecliffedgeitsadangerousdrop), line(txtchopo_butitsuptoyouwerenotthecliffpolice),
          line(txtchopo_theyalldiedinaterriblecliffdivingaccident)}},
        {"the bottom", 2, true,
         {line(txtchopo_smallbraindangernutsmightbeabletocrosshere), line(txtchopo_butwecertainlydontrecommendit)}},
        {"nowhere", 7, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zs::state.chopoLvl = c.post;
        auto& world = systems::world::state;
        // Bit 0 is the bridge and the other switches keep their values: 5 becomes 4 with the
        // bridge out. Both words get the same value so that they agree during the talk.
        world.switchCurr = world.switchNext = c.bridge ? (world.switchCurr | 1u) : (world.switchCurr & ~1u);
        EXPECT_EQ(talk("runTalkToChopo"), c.said);
    }
    // Checked after the whole run, so the later talks must not have undone the card or the quest.
    EXPECT_TRUE(friendMade(kChopoCard));
    EXPECT_TRUE(questDone(156));
}

}  // namespace
