// The rumbly cave in the booted game: Precise's talks by the story (the bulb
// handed over at the first talk or at a later one, the cave lit, his card),
// Deduver's line at the dark entry once a visit, the pooki Precise keeps and
// the boulder chase it starts (or the pooki given at once after the bear
// fight), and the fall into the core on the way out: the pooki given back,
// the dry floor gone, the save at level point 405 and the pause key taken
// until the next scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "actors/jungle/earthquakes.h"
#include "actors/mech/dryground.h"
#include "actors/npcs/appearhide.h"
#include "drune/systems/circularwindow.h"
#include "pickups.h"
#include "rumblyjungle_fixture.h"
#include "savedata.h"
#include "scripts/questlinks.h"
#include "scripts/steps.h"
#include "systems/overlay.h"
#include "systems/player.h"
#include "systems/spawners.h"

namespace {

using test::RumblyJungle;
namespace cw = drune::systems::circularwindow;
namespace npcs = actors::npcs;
namespace player = systems::player;
namespace steps = scripts::steps;
using systems::actors::Actor;
using Ids = std::vector<int32_t>;

constexpr int32_t kPookiNook = 398, kCaveEntry = 399, kHallWest = 401, kPrecisesDais = 402;
constexpr uint8_t kBulb = 20, kPooki = 105;
// A pack found elsewhere, and its finding quest.
constexpr uint8_t kOtherPooki = 100;
constexpr unsigned kOtherPookiFound = 7;
constexpr unsigned kBulbFromCrox = 24, kBulbGiven = 25, kPookiHad = 12, kCoreFallen = 26, kBearsBeaten = 26;
constexpr uint16_t kMet = 1u << 4, kLineConsidered = 1u << 5, kLit = 1u << 6, kWayOut = 1u << 7,
                   kPreciseHolds = 1u << 8;

constexpr uint16_t kLumseyMet = 1u << 3;   // zanduniaFlags
constexpr unsigned kFirstPookiQuest = 7;  // questActive: find pooki 100, opened once Lumsey is met

uint16_t& flags() { return savedata::sav.rumblyFlags; }
bool used(unsigned kind) { return savedata::testBit(savedata::sav.pickupUsed, kind); }
bool held(unsigned kind) { return savedata::testBit(savedata::sav.pickupHave, kind); }

class RumblyCave : public RumblyJungle {
protected:
    void SetUp() override {
        RumblyJungle::SetUp();
        fresh();
    }
    // The module's state, before each case.
    static void fresh() { scripts::rumblyjunglescripts::state = {}; }
    // The Precise nearest the player and his state.
    static Actor* precise() { return steps::nearestOfKind(&npcs::PreciseImpl, steps::playerCentre()); }
    static uint8_t preciseState() {
        Actor* p = precise();
        return p ? npcs::precise::fieldsOf(p).state : 0xFF;
    }
    static void placePlayer(int32_t centreX, int32_t top) {
        auto& b = player::state.body;
        b.x = (centreX - b.w / 2) * 256;
        b.y = top * 256;
        player::state.oldPos = {b.x, b.y};
        player::state.vel = {};
    }
};

// ---- Precise's talks

TEST_F(RumblyCave, PrecisesTalksFollowTheBulbAndThePooki) {
    struct Case {
        const char* name;
        std::vector<unsigned> done;  // questDone bits before
        uint16_t flags;              // rumblyFlags before
        Ids lines;
        bool handsOver;  // the bulb goes to Precise, the cave is lit and his card given
    };
    const Case cases[] = {
        {"first talk without the bulb", {}, 0, {1268, 1269, 1270, 1271, 1272, 1273, 1274, 1275}, false},
        {"first talk with the bulb", {kBulbFromCrox}, 0,
         {1268, 1269, 1270, 1271, 1272, 1276, 1277, 1278, 1279, 1280, 1281}, true},
        {"still without the bulb", {}, kMet, {1282, 1283}, false},
        {"back with the bulb", {kBulbFromCrox}, kMet, {1276, 1277, 1278, 1279, 1280, 1281}, true},
        {"the bulb given", {kBulbFromCrox, kBulbGiven}, kMet | kLit, {1284, 1285, 1286}, false},
        {"the pooki had", {kBulbFromCrox, kBulbGiven, kPookiHad}, kMet | kLit, {1287, 1288, 1289}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        enterAt(kPrecisesDais, [&] {
            for (unsigned q : c.done) savedata::setBit(savedata::sav.questDone, q);
            if (std::find(c.done.begin(), c.done.end(), kBulbFromCrox) != c.done.end()) savedata::addPickup(kBulb);
            if (c.flags & kLit) savedata::setBit(savedata::sav.pickupUsed, kBulb);
            flags() = c.flags;
            savedata::sav.zanduniaFlags = kLumseyMet;  // the pooki quests open once the bulb is given
        });
        const bool darkBefore = cw::circularWindowSys != nullptr;
        // Whether the bulb was Precise's when each line was said.
        std::map<int32_t, bool> bulbGivenAt;
        const Ids ids = run("runTalkToPrecise", [&] {
            for (const Line& l : said) bulbGivenAt.try_emplace(l.text, used(kBulb));
        });
        EXPECT_EQ(ids, c.lines);
        for (const Line& l : said) EXPECT_EQ(l.avatar, l.text == 1269 || l.text == 1273 ? 1 : 15) << l.text;
        EXPECT_TRUE(flags() & kMet);
        EXPECT_EQ(friendMade(5), c.handsOver);
        EXPECT_EQ(questDone(kBulbGiven), c.handsOver || c.flags & kLit);
        EXPECT_EQ(questActive(kFirstPookiQuest), c.handsOver);
        if (!c.handsOver) continue;
        EXPECT_TRUE(used(kBulb) && held(kBulb));
        EXPECT_TRUE(questActive(kPookiHad));
        EXPECT_TRUE(flags() & kLit);
        EXPECT_TRUE(darkBefore);
        EXPECT_EQ(cw::circularWindowSys, nullptr) << "the cave is lit";
        // At a first talk the bulb goes before his praise, at a later one after it.
        const bool first = !(c.flags & kMet);
        EXPECT_EQ(bulbGivenAt[1276], first);
        EXPECT_EQ(bulbGivenAt[1278], first);
        EXPECT_TRUE(bulbGivenAt[1279]);
    }
}

TEST_F(RumblyCave, ATalkFarFromPreciseWalksThePlayerUpToHim) {
    enterAt(kPrecisesDais, [] { flags() = kMet; });
    placePlayer(840, player::state.body.y >> 8);
    start("runTalkToPrecise");
    EXPECT_GE(framesUntil([] {
                  const int32_t x = steps::playerCentre().x;
                  return x >= 898 && x <= 902 && !player::state.hflip;
              }),
              0);
    confirmLines();
    EXPECT_EQ(inputLock(), 0);
}

// ---- the dark entry

TEST_F(RumblyCave, DeduverRemarksOnTheDarkOnceAVisitUntilTheBulbIsHandedOver) {
    struct Case {
        const char* name;
        std::vector<unsigned> done;
        Ids line;
    };
    const Case cases[] = {
        {"no bulb", {}, {1266}},
        {"carrying the bulb", {kBulbFromCrox}, {1267}},
        {"the bulb handed over", {kBulbFromCrox, kBulbGiven}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        auto prepare = [&] {
            for (unsigned q : c.done) savedata::setBit(savedata::sav.questDone, q);
            flags() = kWayOut;
        };
        enterAt(kHallWest, prepare);
        EXPECT_EQ(run("runEnterRumblyCave"), c.line);
        EXPECT_FALSE(flags() & kWayOut) << "the entry clears the way out";
        EXPECT_TRUE(flags() & kLineConsidered);
        EXPECT_EQ(run("runEnterRumblyCave"), Ids{}) << "twice in one visit";

        // Back into the cave later: the line again (while the bulb is not given).
        goToLevelPoint(kHallWest);
        settle();
        EXPECT_EQ(run("runEnterRumblyCave"), c.line);
    }
}

TEST_F(RumblyCave, TheWayOutTriggerMarksTheWayOut) {
    enterAt(kPookiNook);
    EXPECT_EQ(run("runRumblyCaveOnTheWayOut"), Ids{});
    EXPECT_TRUE(flags() & kWayOut);
}

// ---- the pooki and the boulder chase

TEST_F(RumblyCave, PrecisePopsUpToKeepThePookiAndTheBoulderChaseBegins) {
    enterAt(kPookiNook, [] {
        setQuestDone({kBulbFromCrox, kBulbGiven});
        flags() = kMet | kLit;
    });
    ASSERT_NE(precise(), nullptr);
    ASSERT_EQ(preciseState(), npcs::prHidden);
    std::vector<uint8_t> states;
    const Ids ids = run("runCollectCavePooki", [&] {
        if (states.empty() || states.back() != preciseState()) states.push_back(preciseState());
    });
    EXPECT_EQ(ids, (Ids{1290, 1291, 1292, 1293}));
    EXPECT_EQ(said[0].avatar, 1);
    EXPECT_EQ(said[1].avatar, 15);
    // Up out of the ground, standing while he talks, then digging away.
    EXPECT_EQ(states, (std::vector<uint8_t>{npcs::prHidden, npcs::prAppearing, npcs::prStanding, npcs::prHiding,
                                            npcs::prHidden}));
    EXPECT_TRUE(flags() & kPreciseHolds);
    EXPECT_FALSE(held(kPooki)) << "Precise keeps it";
    EXPECT_FALSE(questDone(kPookiHad));
    EXPECT_EQ(actors::earthquakes::state.boulderChaseActive, 1);
    EXPECT_NE(actors::earthquakes::state.earthquakeSys, nullptr);
    EXPECT_EQ(player::state.spawnLevel, 38);
}

TEST_F(RumblyCave, ThePookiTakenInTheDarkHasNoLineAndWithoutPreciseIsBookedAsHisAllTheSame) {
    enterAt(kPookiNook);
    // Precise is away: the pooki counts as handed over.
    for (int64_t i = 0; i < systems::spawners::spawnerCount(); ++i) {
        auto& record = systems::spawners::spawners[i];
        Actor* a = record.actor;
        if (!a || a->impl != &npcs::PreciseImpl) continue;
        ++record.disabledCount;
        systems::actors::destroyActor(a);
    }
    frame();
    ASSERT_EQ(precise(), nullptr);
    EXPECT_EQ(run("runCollectCavePooki"), (Ids{1291, 1292, 1293}));
    EXPECT_TRUE(held(kPooki) && used(kPooki));
    EXPECT_TRUE(flags() & kPreciseHolds);
}

TEST_F(RumblyCave, ThePookiTakenAfterTheBearFightIsTheirsAtOnce) {
    enterAt(kPookiNook, [] {
        setQuestDone({kBulbFromCrox, kBulbGiven, kBearsBeaten});
        flags() = kMet | kLit;
        savedata::setBit(savedata::sav.pickupHave, kOtherPooki);
    });
    bool popupBeforeQuake = false;
    run("runCollectCavePooki", [&] {
        if (systems::cutscene::bools & systems::cutscene::cbItemPopup) popupBeforeQuake = said.size() == 1;
    });
    EXPECT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0].text, 1290);
    EXPECT_EQ(said[1].text, 1293);
    EXPECT_TRUE(popupBeforeQuake) << "the item popup comes before the quake";
    EXPECT_EQ(preciseState(), npcs::prHidden) << "Precise stays away";
    EXPECT_TRUE(held(kPooki));
    EXPECT_FALSE(used(kPooki));
    EXPECT_TRUE(questDone(kPookiHad));
    EXPECT_FALSE(flags() & kPreciseHolds);
    EXPECT_TRUE(questDone(kOtherPookiFound)) << "the pooki book closed the finding quest of every pack held";
    EXPECT_EQ(actors::earthquakes::state.boulderChaseActive, 1);
}

TEST_F(RumblyCave, ThePookiPickupStartsTheScript) {
    enterAt(kPookiNook);
    pickups::collect(kPooki);
    EXPECT_TRUE(scriptRunning());
    confirmLines();
    EXPECT_TRUE(flags() & kPreciseHolds);
}

// ---- the fall into the core

class RumblyFall : public RumblyCave {
protected:
    // The player on the dry floor in the entry gallery, on the way out.
    void standOnTheDryFloor(uint16_t more, std::initializer_list<unsigned> done = {}) {
        enterAt(kCaveEntry, [&] {
            setQuestDone({kBulbFromCrox, kBulbGiven});
            setQuestDone(done);
            flags() = kMet | kLit | kWayOut | more;
        });
        placePlayer(448, 340);
        ASSERT_GE(framesUntil([] { return player::state.onFloor; }, 120), 0);
        said.clear();
    }
};

TEST_F(RumblyFall, NothingHappensOnTheWayInOrAfterTheBearFight) {
    enterAt(kCaveEntry, [] { flags() = kPreciseHolds; });
    EXPECT_EQ(run("runFallIntoRumblyCore"), Ids{});
    EXPECT_TRUE(flags() & kPreciseHolds);
    EXPECT_EQ(actors::dryground::forceCrumble, 0);

    enterAt(kCaveEntry, [] {
        flags() = kWayOut | kPreciseHolds;
        savedata::setBit(savedata::sav.questDone, kBearsBeaten);
    });
    EXPECT_EQ(run("runFallIntoRumblyCore"), Ids{});
    EXPECT_FALSE(questActive(kCoreFallen));
}

TEST_F(RumblyFall, PreciseGivesThePookiBackAndTheFloorGivesWay) {
    standOnTheDryFloor(kPreciseHolds);
    savedata::setBit(savedata::sav.pickupHave, kOtherPooki);
    const int32_t floorY = player::state.body.y >> 8;
    int itemPopups = 0;
    bool wasPopup = false, poppedUp = false, dugAway = false;
    const Ids ids = run("runFallIntoRumblyCore", [&] {
        const bool popup = systems::cutscene::bools & systems::cutscene::cbItemPopup;
        itemPopups += popup && !wasPopup;
        wasPopup = popup;
        poppedUp |= preciseState() == npcs::prAppearing;
        dugAway |= poppedUp && preciseState() == npcs::prHiding;
    });
    EXPECT_EQ(ids, (Ids{1294, 1295, 1296, 1297}));
    EXPECT_EQ(itemPopups, 1);
    EXPECT_TRUE(held(kPooki));
    EXPECT_TRUE(questDone(kPookiHad));
    EXPECT_TRUE(questDone(kOtherPookiFound)) << "the pooki book closed the finding quest of every pack held";
    EXPECT_FALSE(flags() & kPreciseHolds);
    EXPECT_TRUE(poppedUp && dugAway) << "Precise came up with it and went again";

    // Down into the core, saved on the way, rolling on.
    EXPECT_GT(player::state.body.y >> 8, floorY + 200);
    EXPECT_EQ(player::state.mode, player::pmRolling);
    EXPECT_TRUE(player::state.hflip);
    EXPECT_TRUE(questActive(kCoreFallen));
    EXPECT_EQ(savedata::getSavePoint(), 405);
    EXPECT_TRUE(systems::overlay::state.pausingDisabled);
    EXPECT_EQ(cw::circularWindowSys, nullptr);
}

TEST_F(RumblyFall, WithThePookiAlreadyBackOnlyTheFloorGoes) {
    standOnTheDryFloor(0, {kPookiHad});
    EXPECT_EQ(run("runFallIntoRumblyCore"), Ids{1297});
    EXPECT_EQ(player::state.mode, player::pmRolling);
    EXPECT_EQ(savedata::getSavePoint(), 405);
}

TEST_F(RumblyFall, ThePauseKeyComesBackWithTheNextLevelScene) {
    standOnTheDryFloor(0, {kPookiHad});
    run("runFallIntoRumblyCore");
    ASSERT_TRUE(systems::overlay::state.pausingDisabled);
    host.logs.clear();
    goToLevelPoint(kHallWest);  // a death or a reload before the core
    settle();
    EXPECT_FALSE(systems::overlay::state.pausingDisabled);
    EXPECT_NE(std::find(host.logs.begin(), host.logs.end(), "Pausing was still disabled; a new scene enables it again."),
              host.logs.end());
}

}  // namespace
