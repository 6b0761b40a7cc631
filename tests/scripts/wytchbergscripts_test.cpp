// Wytchberg's scripts in the booted game: the quests the village opens (the
// herb quests by the modules once the Witch is met, the bolly quests by the
// bolly zone's switches and blocks, the Shrink Module's at the altars) and
// the herbs booked as they are found; Stalk'n'Stem's haggle by the shards
// carried, the purchase with its tutorial (rocks, checkpoint, the busy
// return), his swoon, his card for a small hero and the tutorial's end; the
// Witch taking herbs one by one with a wisdom for each new total, and her
// other forms at the door.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/checkpoint.h"
#include "actors/npcs/npc.h"
#include "actors/npcs/roster.h"
#include "actors/npcs/stalknstem.h"
#include "actors/prop.h"
#include "actors/shard/counter.h"
#include "actors/shardrock/shardrock.h"
#include "korri/utils.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scripts/wytchbergscripts.h"
#include "systems/actors.h"
#include "systems/cutscene.h"
#include "systems/player.h"
#include "systems/spawners.h"
#include "wytchberg_fixture.h"

namespace {

using test::Wytchberg;
namespace wy = scripts::wytchbergscripts;
namespace steps = scripts::steps;
using systems::actors::Actor;
using Ids = std::vector<int32_t>;
using Quests = std::vector<unsigned>;

constexpr uint16_t bit(unsigned n) { return static_cast<uint16_t>(1u << n); }

int countOf(const systems::actors::ActorImpl* kind) {
    int n = 0;
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) n += a->impl == kind;
    return n;
}
void destroyAll(const systems::actors::ActorImpl* kind) {
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == kind) systems::actors::destroyActor(a);
}
// None of the kind in the level from now on: the live ones destroyed, the
// level's records of the kind retired.
void removeFromTheLevel(const systems::actors::ActorImpl* kind) {
    namespace sp = systems::spawners;
    for (int64_t i = 0; i < sp::spawnerCount(); ++i)
        if (sp::state.spawners[i].impl == kind) ++sp::state.spawners[i].disabledCount;
    destroyAll(kind);
}
// The reports of the Witch's talk among those sent.
std::vector<std::string> herbReports(const std::vector<std::string>& sent) {
    std::vector<std::string> out;
    for (const std::string& s : sent)
        if (s.starts_with("ACH_PROGRESS_GETTOTUMMYKEY") || s.starts_with("STA_HERBSGIVEN")) out.push_back(s);
    return out;
}

// ---------------------------------------------------------------- quests

TEST_F(Wytchberg, HerbQuestsOpenByTheModulesOnlyOnceTheWitchIsMet) {
    struct Case {
        bool met, shrink, teleport;
        Quests active;
    };
    const Case cases[] = {
        {false, true, true, {}},
        {false, false, false, {}},
        {true, false, false, {55, 57, 58}},
        {true, true, false, {54, 55, 57, 58}},
        {true, false, true, {55, 56, 57, 58, 60, 61}},
        {true, true, true, {54, 55, 56, 57, 58, 59, 60, 61}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.met << c.shrink << c.teleport);
        savedata::reset(false);
        savedata::sav.wytchbergFlags = c.met ? bit(9) : 0;
        savedata::sav.upgradeBits = static_cast<uint16_t>((c.shrink ? bit(2) : 0) | (c.teleport ? bit(1) : 0));
        wy::tryToStartHerbQuests();
        EXPECT_EQ(activeAmong(0, 140), c.active);
        EXPECT_EQ(doneAmong(0, 140), Quests{});
    }
}

TEST_F(Wytchberg, BollyQuestsFollowTheSwitchesAndBlocksOfTheBollyZone) {
    constexpr uint16_t F11 = bit(11), F12 = bit(12), F13 = bit(13), F14 = bit(14);
    constexpr uint32_t S14 = 1u << 14, S15 = 1u << 15, S20 = 1u << 20;
    constexpr uint16_t U2 = bit(2), U3 = bit(3);
    struct Case {
        const char* name;
        uint16_t flags;
        uint32_t switches;
        uint16_t upgrades;
        Quests active, done;
    };
    const Case cases[] = {
        {"nothing known", 0, 0, U2 | U3, {}, {}},
        {"the dimension known, shrink only", F14, 0, U2, {42, 44, 45}, {}},
        {"the dimension known, shrink and drill", F14, 0, U2 | U3, {42, 43, 44, 45}, {}},
        {"the drill without the shrink", F14, 0, U3, {}, {}},
        {"the first block and switch", F11, S20, 0, {46, 47}, {42, 43}},
        {"the first pair and the last block", F11 | F13, S20, 0, {46, 47}, {42, 43, 48, 49}},
        {"the second pair", F12, S14, 0, {48, 49}, {44, 45}},
        {"the second pair and the last block", F12 | F13, S14, 0, {}, {44, 45, 48, 49}},
        {"the middle switch", 0, S15, 0, {}, {46, 47}},
        {"the middle switch and the second pair", F12, S14 | S15, 0, {48, 49}, {44, 45, 46, 47}},
        {"the middle switch and the last block", F13, S15, 0, {50, 51, 52, 53}, {46, 47, 48, 49}},
        {"everything", F11 | F12 | F13 | F14, S14 | S15 | S20, U2 | U3, {42, 43, 44, 45, 50, 51, 52, 53},
         {42, 43, 44, 45, 46, 47, 48, 49}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        savedata::reset(false);
        savedata::sav.wytchbergFlags = c.flags;
        savedata::sav.switchFlags = c.switches;
        savedata::sav.upgradeBits = c.upgrades;
        wy::tryToStartBollyQuests();
        EXPECT_EQ(activeAmong(0, 140), c.active);
        EXPECT_EQ(doneAmong(0, 140), c.done);
        // Only ever sets bits: a second call changes nothing.
        wy::tryToStartBollyQuests();
        EXPECT_EQ(activeAmong(0, 140), c.active);
        EXPECT_EQ(doneAmong(0, 140), c.done);
    }
}

TEST_F(Wytchberg, TheShrinkQuestOpensWhenEveryAltarPathIsUsedBeforeThePurchase) {
    struct Case {
        uint8_t paths;
        bool bought;
        bool opens;
    };
    const Case cases[] = {{7, false, true}, {3, false, false}, {5, false, false}, {6, false, false},
                          {0, false, false}, {7, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.paths} << c.bought);
        enterAt(kMarketEast, [&] {
            savedata::sav.altarPathBits[6] = c.paths;
            if (c.bought) savedata::setBit(savedata::sav.questDone, 40);
        });
        EXPECT_EQ(run("runCheckShrinkQuest"), Ids{});
        EXPECT_EQ(questActive(40), c.opens);
    }
}

TEST_F(Wytchberg, FoundHerbsAreBookedAndTheFifthTellsOfTheWitchOnceSheIsMet) {
    for (const bool met : {false, true}) {
        SCOPED_TRACE(met ? "the Witch met" : "the Witch not met");
        enterAt(kMarketEast, [&] {
            if (met) savedata::sav.wytchbergFlags |= bit(9);
            savedata::sav.questPathFlags = 0xFF;
            findHerbs({6, 0, 4});
        });
        // Found in any order: exactly the held herbs' quests are done.
        EXPECT_EQ(run("runGotAHerb"), Ids{});
        EXPECT_EQ(doneAmong(54, 61), (Quests{54, 58, 60}));
        findHerbs({7});
        EXPECT_EQ(run("runGotAHerb"), Ids{});
        EXPECT_FALSE(questActive(62));

        // The fifth: the Witch's quest, Deduver's count once she is known,
        // and the herbs' path hint cleared.
        findHerbs({2});
        EXPECT_EQ(run("runGotAHerb"), met ? Ids{1886} : Ids{});
        if (met) {
            EXPECT_EQ(said[0].avatar, 1);
        }
        EXPECT_TRUE(questActive(62));
        EXPECT_EQ(savedata::sav.questPathFlags, 0xFF & ~(1u << 5));
        EXPECT_EQ(doneAmong(54, 61), (Quests{54, 56, 58, 60, 61}));

        // The sixth says nothing; a herb given to the Witch keeps its quest.
        giveHerbs({0});
        findHerbs({3});
        EXPECT_EQ(run("runGotAHerb"), Ids{});
        EXPECT_EQ(doneAmong(54, 61), (Quests{54, 56, 57, 58, 60, 61}));
        EXPECT_FALSE(questActive(63));

        // The eighth opens the quest of all eight.
        findHerbs({1, 5});
        EXPECT_EQ(run("runGotAHerb"), Ids{});
        EXPECT_TRUE(questActive(63));
        EXPECT_EQ(doneAmong(54, 61), (Quests{54, 55, 56, 57, 58, 59, 60, 61}));
    }

    // Five held once the Witch has had her five: nothing new to say.
    enterAt(kMarketEast, [&] {
        savedata::sav.wytchbergFlags |= bit(9);
        savedata::setBit(savedata::sav.questDone, 62);
        giveHerbs({0, 1, 2, 3});
        findHerbs({4});
    });
    EXPECT_EQ(run("runGotAHerb"), Ids{});
    EXPECT_FALSE(questActive(62));
}

// ---------------------------------------------------------------- Stalk'n'Stem

// What he says from his greeting to the price, and from the purchase to the
// tutorial's first hint (no gamepad in the tests: the keyboard's hint).
const Ids kGreeting = {1534, 1535, 1536, 1537, 1538, 1539, 1540, 1541};
const Ids kPurchase = {1553, 1554, 1556, 1557, 1558, 1559};

TEST_F(Wytchberg, StalknstemSellsTheShrinkModuleByTheShardsCarried) {
    struct Case {
        const char* name;
        bool talkedBefore;
        uint32_t shards;
        Ids lines;
        uint32_t shardsAfter;
        bool bought, fullPrice, sentAway;
    };
    const Case cases[] = {
        {"first talk, 100,000", false, 100000, join({kGreeting, {1544, 1545, 1546, 1547, 1548}, kPurchase}), 0, true,
         true, false},
        {"first talk, 123,456", false, 123456, join({kGreeting, {1544, 1545, 1546, 1547, 1548}, kPurchase}), 23456,
         true, true, false},
        {"first talk, 99,999", false, 99999, join({kGreeting, {1542, 1543, 1552}, kPurchase}), 98999, true, false,
         false},
        {"first talk, 1,000", false, 1000, join({kGreeting, {1542, 1543, 1552}, kPurchase}), 0, true, false, false},
        {"first talk, 999", false, 999, join({kGreeting, {1542, 1543, 1550, 1551}}), 999, false, false, true},
        {"again, 1,000", true, 1000, join({{1560, 1552}, kPurchase}), 0, true, false, false},
        {"again, 999", true, 999, {1560, 1550, 1551}, 999, false, false, true},
        {"again, 100,000", true, 100000, join({{1560, 1549, 1547, 1548}, kPurchase}), 0, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterAt(kMarketEast, [&] {
            savedata::sav.shards = c.shards;
            if (c.talkedBefore) savedata::sav.wytchbergFlags |= bit(5);
        });
        EXPECT_EQ(run("runTalkToStalknstem"), c.lines);
        EXPECT_EQ(savedata::sav.shards, c.shardsAfter);
        EXPECT_TRUE(flag(5));
        EXPECT_EQ(flag(7), c.fullPrice);
        EXPECT_EQ(flag(8), c.sentAway);
        EXPECT_EQ(flag(3), c.bought);
        EXPECT_EQ(questDone(40), c.bought);
        EXPECT_EQ((savedata::sav.upgradeBits & bit(2)) != 0, c.bought);
        EXPECT_EQ(steps::hasPickup(7), c.bought);
        // He speaks with his first look's avatar throughout.
        for (const Line& l : said) EXPECT_TRUE(l.avatar == 60 || l.avatar == 1) << l;
        // The counter he showed is gone again.
        EXPECT_GE(framesUntil([] { return actors::shard::hud.counterState == actors::shard::csHidden; }, 400), 0);
    }
}

TEST_F(Wytchberg, ThePurchaseStartsTheTutorialBesideTheStall) {
    enterAt(kMarketEast, [] {
        savedata::sav.shards = 5000;
        savedata::sav.wytchbergFlags |= bit(9);  // the Witch met: the herb quests open too
        savedata::sav.wytchbergFlags |= bit(14);  // the bolly dimension known: its quests too
    });
    const int rocksBefore = countOf(&actors::shardrock::HardrockImpl);
    ASSERT_NE(savedata::sav.savePoint, 476);
    run("runTalkToStalknstem");
    Actor* checkpoint = steps::firstOfKind(&actors::checkpoint::CheckpointImpl);
    ASSERT_NE(checkpoint, nullptr);
    EXPECT_TRUE(actors::checkpoint::isActive(checkpoint));
    EXPECT_EQ(savedata::sav.savePoint, 476);
    EXPECT_EQ(systems::player::state.returnToShipMode, 5);
    EXPECT_GE(countOf(&actors::shardrock::HardrockImpl), rocksBefore + 4);
    EXPECT_EQ(activeAmong(54, 58), (Quests{54, 55, 57, 58}));
    EXPECT_EQ(activeAmong(42, 45), (Quests{42, 44, 45}));
}

TEST_F(Wytchberg, WithoutItsCheckpointTheTutorialStillStartsUnsaved) {
    enterAt(kMarketEast, [] { savedata::sav.shards = 5000; });
    const uint16_t savePoint = savedata::sav.savePoint;
    removeFromTheLevel(&actors::checkpoint::CheckpointImpl);
    run("runTalkToStalknstem");
    EXPECT_TRUE(flag(3));
    EXPECT_EQ(savedata::sav.savePoint, savePoint);
    EXPECT_EQ(systems::player::state.returnToShipMode, 5);
}

TEST_F(Wytchberg, DuringTheTutorialHeHintsAgainOrGivesHisCardToTheSmallHero) {
    enterAt(kMarketEast, [] { savedata::sav.wytchbergFlags |= bit(3) | bit(5) | bit(6); });
    EXPECT_EQ(run("runTalkToStalknstem"), (Ids{1556, 1561}));
    EXPECT_FALSE(friendMade(23));

    ::player_minimise();
    ASSERT_TRUE(::player_isDodaRovwell());
    EXPECT_EQ(run("runTalkToStalknstem"), Ids{1562});
    EXPECT_TRUE(friendMade(23));
    EXPECT_TRUE(questDone(160));
    // His card once only.
    EXPECT_EQ(run("runTalkToStalknstem"), Ids{1562});

    // After the tutorial: the small hero hears the same, the big one his regret.
    savedata::sav.wytchbergFlags |= bit(4);
    EXPECT_EQ(run("runTalkToStalknstem"), Ids{1562});
    enterAt(kMarketEast, [] {
        savedata::sav.wytchbergFlags |= bit(3) | bit(4) | bit(5);
        savedata::setBit(savedata::sav.friendBits, 23);
    });
    EXPECT_EQ(run("runTalkToStalknstem"), Ids{1563});
}

TEST_F(Wytchberg, HeSwoonsTheFirstTimeHeSeesTheHeroSmall) {
    enterAt(kMarketEast, [] { savedata::sav.wytchbergFlags |= bit(3) | bit(5); });
    ::player_minimise();
    ASSERT_GE(framesUntil([] { return scriptRunning(); }, 60), 0);
    EXPECT_TRUE(flag(6));
    said.clear();
    confirmLines();
    EXPECT_EQ(ids(), Ids{1564});
    EXPECT_EQ(said[0].avatar, 60);
    EXPECT_EQ(inputLock(), 0);
    // Once only.
    EXPECT_EQ(framesUntil([] { return scriptRunning(); }, 60), -1);

    // Without him the script lets go at once.
    destroyAll(&actors::npcs::StalkNStemImpl);
    EXPECT_EQ(run("runShrinkTutorial_Shrunk"), Ids{});
}

TEST_F(Wytchberg, AfterTheFullPriceHeSpeaksInHisSecondLookOnceMadeAgain) {
    enterAt(kMarketEast, [] { savedata::sav.shards = 100000; });
    run("runTalkToStalknstem");
    ASSERT_TRUE(flag(7));
    run("runTalkToStalknstem");
    EXPECT_EQ(avatars(), (std::vector<uint8_t>{60, 60}));

    // Made again: his second look, and its avatar (the full-price lines of
    // another purchase stay with the first).
    enterAt(kMarketEast, [] { savedata::sav.wytchbergFlags |= bit(3) | bit(5) | bit(7); });
    ASSERT_TRUE(actors::npcs::hasSecondLook(steps::firstOfKind(&actors::npcs::StalkNStemImpl)));
    run("runTalkToStalknstem");
    EXPECT_EQ(avatars(), (std::vector<uint8_t>{61, 61}));
    enterAt(kMarketEast, [] {
        savedata::sav.wytchbergFlags |= bit(5) | bit(7);
        savedata::sav.shards = 100000;
    });
    EXPECT_EQ(run("runTalkToStalknstem"), join({{1560, 1549, 1547, 1548}, kPurchase}));
    EXPECT_EQ(avatars(), (std::vector<uint8_t>{61, 1, 60, 60, 1, 61, 61, 61, 61, 61}));
}

TEST_F(Wytchberg, TheTutorialEndsOnceRightOfTheStallWithEveryRockGone) {
    // Before the purchase: nothing.
    enterAt(kMarketEast);
    run("runEndShrinkTutorial");
    EXPECT_FALSE(flag(4));

    enterAt(kMarketEast, [] { savedata::sav.wytchbergFlags |= bit(3) | bit(5); });
    ASSERT_GE(countOf(&actors::shardrock::HardrockImpl), 1);  // the level's own, while the tutorial runs
    systems::player::state.returnToShipMode = 5;
    EXPECT_EQ(run("runEndShrinkTutorial"), Ids{});
    EXPECT_TRUE(flag(4));
    EXPECT_EQ(systems::player::state.returnToShipMode, 0);
    frame();
    EXPECT_EQ(countOf(&actors::shardrock::HardrockImpl), 0);
    EXPECT_GE(framesUntil([] { return actors::shard::hud.counterIcon.kind == actors::shard::ikSaving; }, 30), 0);

    // A second time: nothing.
    systems::player::state.returnToShipMode = 5;
    run("runEndShrinkTutorial");
    EXPECT_EQ(systems::player::state.returnToShipMode, 5);
}

// ---------------------------------------------------------------- the Witch

const Ids kFirstVisit = {1565, 1566, 1567, 1568, 1569, 1570, 1571, 1572, 1573, 1574};

TEST_F(Wytchberg, TheWitchAsksForHerbsAtTheFirstVisit) {
    enterAt(kHutDoor, [] { savedata::sav.upgradeBits = bit(2); });
    EXPECT_EQ(run("runTalkToWitch"), kFirstVisit);
    EXPECT_EQ(avatars(), (std::vector<uint8_t>{54, 1, 54, 4, 54, 54, 54, 2, 54, 54}));
    EXPECT_TRUE(flag(9));
    EXPECT_TRUE(questDone(141));
    EXPECT_EQ(activeAmong(54, 61), (Quests{54, 55, 57, 58}));
    EXPECT_EQ(herbReports(storefront()), std::vector<std::string>{"STA_HERBSGIVEN=0"});
}

TEST_F(Wytchberg, TheWitchTakesEachNewHerbWithTheWisdomOfItsTotal) {
    struct Case {
        const char* name;
        std::initializer_list<int> given, found;
        Ids lines;
        int givenAfter;
    };
    const Case cases[] = {
        {"three found", {}, {0, 3, 5}, {1575, 1576, 1577, 1578, 1579, 1580, 1581, 1582}, 3},
        {"the fourth", {0, 1, 2}, {7}, {1575, 1576, 1583, 1584, 1585}, 4},
        {"the fifth", {0, 1, 2, 3}, {4}, {1575, 1576, 1586, 1587, 1588, 1589, 1590}, 5},
        {"the sixth and seventh", {0, 1, 2, 3, 4}, {5, 6},
         {1575, 1576, 1591, 1592, 1593, 1594, 1595, 1596, 1597, 1598}, 7},
        {"the eighth", {0, 1, 2, 3, 4, 5, 6}, {7}, {1575, 1576, 1599, 1600, 1601, 1602, 1603, 1604}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterHut([&] {
            savedata::sav.upgradeBits = bit(2);
            giveHerbs(c.given);
            findHerbs(c.found);
            if (c.given.size() >= 5) savedata::setBit(savedata::sav.questDone, 62);
        });
        EXPECT_EQ(run("runTalkToWitch"), c.lines);
        for (const Line& l : said) EXPECT_EQ(l.avatar, 54) << l;
        EXPECT_EQ(herbsGiven(), c.givenAfter);
        // Given herbs stay held.
        for (unsigned k = 24; k < 32; ++k) EXPECT_TRUE(!steps::pickupUsed(k) || steps::hasPickup(k)) << k;
        const bool key = c.givenAfter >= 5 && c.given.size() < 5;
        EXPECT_EQ(steps::hasPickup(32), key);
        EXPECT_EQ(questActive(74), key);
        EXPECT_EQ(questDone(62), c.givenAfter >= 5);
        const bool sixth = c.given.size() < 6 && c.givenAfter >= 6;
        EXPECT_EQ(flag(14), sixth);
        EXPECT_EQ(questActive(42), sixth);  // the bolly quests with the Shrink Module
        EXPECT_EQ(friendMade(27), c.givenAfter == 8);
        EXPECT_EQ(questDone(63), c.givenAfter == 8);
        std::vector<std::string> sent;
        if (c.givenAfter > 4) sent.push_back("ACH_PROGRESS_GETTOTUMMYKEY");
        sent.push_back("STA_HERBSGIVEN=" + std::to_string(c.givenAfter));
        EXPECT_EQ(herbReports(storefront()), sent);
    }
}

TEST_F(Wytchberg, WithNothingNewTheWitchChattersAndKeepsSendingTheAchievement) {
    // Four given: one of her two lines for a visitor without herbs.
    enterHut([] { giveHerbs({0, 1, 2, 3}); });
    for (int n = 0; n < 4; ++n) {
        const Ids lines = run("runTalkToWitch");
        EXPECT_TRUE(lines == Ids{1605} || lines == Ids{1606}) << testing::PrintToString(lines);
    }
    EXPECT_EQ(storefront().back(), "STA_HERBSGIVEN=4");

    // After her five: her chatter, the achievement every time.
    enterHut([] {
        giveHerbs({0, 1, 2, 3, 4});
        savedata::setBit(savedata::sav.questDone, 62);
    });
    EXPECT_EQ(run("runTalkToWitch"), (Ids{1607, 1608, 1609, 1610}));
    EXPECT_EQ(herbReports(storefront()), (std::vector<std::string>{"ACH_PROGRESS_GETTOTUMMYKEY", "STA_HERBSGIVEN=5"}));
}

TEST_F(Wytchberg, AHerbIsGivenEvenWithoutTheWitchInHerHut) {
    enterHut([] { findHerbs({2}); });
    destroyAll(&actors::npcs::WitchImpl);
    EXPECT_EQ(run("runTalkToWitch"), (Ids{1575, 1576, 1577, 1578}));
    EXPECT_EQ(herbsGiven(), 1);
    EXPECT_TRUE(savedata::testBit(savedata::sav.pickupUsed, 26));
}

TEST_F(Wytchberg, TheWitchChangesFormOneVisitInFourAndNeverTwiceRunning) {
    // Not met yet: nothing, and the last visit forgotten.
    enterAt(kHutDoor);
    wy::state.witchWasDifferentLastTime = true;
    korri::utils::prngState = stateDrawing(1);
    EXPECT_EQ(run("runWitchIsMaybeDifferent"), Ids{});
    EXPECT_FALSE(wy::state.witchWasDifferentLastTime);

    enterHut();
    for (const uint32_t quarter : {0u, 2u, 3u}) {
        korri::utils::prngState = stateDrawing(quarter);
        EXPECT_EQ(run("runWitchIsMaybeDifferent"), Ids{});
    }
    Actor* witch = steps::firstOfKind(&actors::npcs::WitchImpl);
    ASSERT_NE(witch, nullptr);
    static Actor* her;
    static std::vector<uint16_t> looks;  // her animation at each of her lines
    her = witch;
    looks.clear();
    steps::observeLines([](uint8_t avatar, int32_t text, const char* formatted) {
        said.push_back({avatar, text, formatted});
        looks.push_back(actors::prop::animId(her->as<actors::npcs::Npc>().anim));
    });
    bool beauty = false, beast = false;
    for (int visit = 0; visit < 12 && !(beauty && beast); ++visit) {
        korri::utils::prngState = stateDrawing(1);
        const Ids lines = run("runWitchIsMaybeDifferent");
        if (lines == Ids{1611, 1612, 1613}) {
            beauty = true;
            EXPECT_EQ(avatars(), (std::vector<uint8_t>{55, 2, 1}));
            EXPECT_EQ(looks.front(), 1020);
        } else {
            ASSERT_EQ(lines, (Ids{1614, 1615}));
            beast = true;
            EXPECT_EQ(avatars(), (std::vector<uint8_t>{56, 2}));
            EXPECT_EQ(looks.front(), 1021);
        }
        looks.clear();
        EXPECT_EQ(actors::prop::animId(witch->as<actors::npcs::Npc>().anim), 1019);
        EXPECT_TRUE(wy::state.witchWasDifferentLastTime);
        // The next visit she stays as she is, whatever the draw.
        korri::utils::prngState = stateDrawing(1);
        EXPECT_EQ(run("runWitchIsMaybeDifferent"), Ids{});
        EXPECT_FALSE(wy::state.witchWasDifferentLastTime);
    }
    EXPECT_TRUE(beauty);
    EXPECT_TRUE(beast);
}

}  // namespace

// ---------------------------------------------------------------- played with the keys

// The way a player meets it: walking up to the stall and holding Up, buying
// with the shards he has, shrinking in the tutorial (he swoons), walking on
// past the stall to end it and back over the ground the rocks stood on;
// then up to the Witch's cauldron with five herbs.
TEST_F(Wytchberg, APlayerBuysTheModuleEndsTheTutorialAndBringsTheWitchHerHerbs) {
    enterAt(kMarketEast, [] { savedata::sav.shards = 2500; });
    ASSERT_TRUE(walkUpAndTalk(gameinput::gkLeft, &actors::npcs::StalkNStemImpl));
    const uint32_t shards = savedata::sav.shards;  // with any picked up on the way
    confirmLines();
    EXPECT_LE(savedata::sav.shards, shards - 1000 + 50);  // the price, and a shard or so found on the way
    ASSERT_TRUE(flag(3));
    EXPECT_EQ(systems::player::state.returnToShipMode, 5);

    ::player_minimise();
    said.clear();
    ASSERT_GE(framesUntil([] { return scriptRunning(); }, 60), 0);
    confirmLines();
    EXPECT_EQ(ids(), Ids{1564});

    // On to the right, small, into the tutorial's end.
    ASSERT_TRUE(walk(gameinput::gkRight, [] { return flag(4); }));
    frames(2);
    EXPECT_EQ(countOf(&actors::shardrock::HardrockImpl), 0);
    EXPECT_EQ(systems::player::state.returnToShipMode, 0);
    ASSERT_TRUE(::player_isDodaRovwell());

    // The ground where the rocks stood is open again: back past the stall.
    ASSERT_TRUE(walk(gameinput::gkLeft, [] { return steps::playerCentre().x < 1180; }));

    enterHut([] { findHerbs({0, 1, 2, 3, 4}); });
    ASSERT_TRUE(walkUpAndTalk(gameinput::gkRight, &actors::npcs::WitchImpl));
    confirmLines(6000);
    EXPECT_EQ(herbsGiven(), 5);
    EXPECT_TRUE(steps::hasPickup(32));
    EXPECT_EQ(inputLock(), 0);
}
