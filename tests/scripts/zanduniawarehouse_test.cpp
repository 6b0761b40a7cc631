// Zandunia's story steps and Plestro's warehouse in the booted game: the
// region's waits and its card and gift after a closing line; the pooki
// quests opened by what the story allows; Plestro's first talk opening the
// door; the three ways out of the warehouse and Plestro's lines and card for
// each; his news after the raid once a run; the walk back to him from either
// door; the lock-in scene, the remaining count on a later entry with its
// Arabic forms, and the escape's achievement once a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "actors/door.h"
#include "drune/audio/songs.h"
#include "drune/systems/camera.h"
#include "scripts/questlinks.h"
#include "systems/overlay/dialogue.h"
#include "systems/overlay/friendpopup.h"
#include "systems/overlay/itempopup.h"
#include "textids.h"
#include "zandunia_fixture.h"

namespace {

using test::Zandunia;
namespace zs = scripts::zanduniascripts;
namespace steps = scripts::steps;
namespace cs = systems::cutscene;
namespace box = systems::overlay::dialogue;
namespace counting = systems::warehousecounting;
namespace lcoro = drune::lib::lcoro;
using systems::actors::Actor;
using Ids = std::vector<int32_t>;
using Reports = std::vector<std::string>;

constexpr unsigned kEscapedUnarmed = 31, kEscapedFighting = 32, kClearedOut = 33;
constexpr unsigned kPlestroCard = 16;
constexpr uint8_t kArabic = 6;
constexpr uint8_t kBeamUnit = 118;

Ids lines(int32_t first, int32_t last) {
    Ids out;
    for (int32_t id = first; id <= last; ++id) out.push_back(id);
    return out;
}
Ids operator+(Ids a, const Ids& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

uint32_t doorDestination(Actor* door) { return systems::actors::dataOf<actors::door::Door>(door).destination; }

// The mask of the warehouse's creatures with `alive` of them left.
uint32_t aliveMask(int alive) { return (1u << alive) - 1u; }

// ---------------------------------------------------------------- the steps

int gMarks = 0;

TEST_F(Zandunia, TheRegionsWaitsAndItsCardAndGiftAfterALineGoOnAsTheStoryAsks) {
    namespace card = systems::overlay::friendpopup;
    namespace item = systems::overlay::itempopup;
    enterAt(kShipPoint);
    // A wait of n goes on n + 1 frames later.
    for (const int16_t n : {int16_t{0}, int16_t{20}}) {
        static int16_t count;
        count = n;
        gMarks = 0;
        cs::startScript([](lcoro::Coro&) {
            steps::wait(count);
            ++gMarks;
        });
        EXPECT_EQ(framesUntil([] { return gMarks > 0; }), n + 1) << n;
    }
    // The card or the item after a line: the box slides out first, the
    // popup opens, and the script goes on once it is closed.
    struct Case {
        const char* name;
        void (*body)(lcoro::Coro&);
        bool (*popupUp)();
        void (*close)();
    };
    const Case cases[] = {
        {"card",
         [](lcoro::Coro&) {
             steps::say(14, 1427);
             steps::friendCard(kPlestroCard);
             ++gMarks;
         },
         [] { return card::state.popupState != card::psIdle; }, [] { card::close(); }},
        {"gift",
         [](lcoro::Coro&) {
             steps::say(14, 1427);
             steps::give(kBeamUnit);
             ++gMarks;
         },
         [] { return item::state.popups[item::wItem].state != item::psIdle; }, [] { item::close(item::wItem); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gMarks = 0;
        cs::startScript(c.body);
        ASSERT_GE(framesUntil([] { return (cs::bools & cs::cbWaitingForAdvance) && !revealing(); }), 0);
        confirm();
        bool boxGoneFirst = true;
        ASSERT_GE(framesUntil([&] {
                      if (!c.popupUp()) return false;
                      boxGoneFirst = box::state.dialogueState < box::bsSlidingIn ||
                                     box::state.dialogueState > box::bsSlidingOut;
                      return true;
                  }, 90),
                  0);
        EXPECT_TRUE(boxGoneFirst);
        EXPECT_EQ(gMarks, 0) << "the script waits for the popup";
        c.close();
        EXPECT_GE(framesUntil([] { return gMarks > 0; }, 5), 0);
        EXPECT_EQ(inputLock(), 0);
    }
}

TEST_F(Zandunia, ThePookiQuestsOpenAsTheStoryAllows) {
    constexpr uint16_t kLumseyMet = 1u << 3, kBlastModule = 1u << 0;
    constexpr unsigned kBulbDelivered = 25;
    const Ids firstSix = {7, 8, 9, 11, 13, 14};
    struct Case {
        const char* name;
        uint16_t zandunia;
        uint16_t upgrades;
        bool bulb;
        Ids active;
    };
    const Case cases[] = {
        {"Lumsey not met", 0, kBlastModule, true, {}},
        {"Lumsey met", kLumseyMet, 0, false, firstSix},
        {"with the Blast Module", kLumseyMet, kBlastModule, false, firstSix + Ids{10, 15, 16}},
        {"with the Salvage Bulb delivered", kLumseyMet, 0, true, firstSix + Ids{12}},
        {"both", kLumseyMet, kBlastModule, true, firstSix + Ids{10, 12, 15, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        savedata::reset(false);
        savedata::sav.zanduniaFlags = c.zandunia;
        savedata::sav.upgradeBits = c.upgrades;
        if (c.bulb) setQuestDone({kBulbDelivered});
        const auto before = savedata::sav;
        for (int n = 0; n < 2; ++n) scripts::questlinks::tryToStartPookiQuests();
        Ids active;  // opened by the calls
        for (unsigned q = 0; q < 256; ++q)
            if (questActive(q) && !savedata::testBit(before.questActive, q)) active.push_back(static_cast<int32_t>(q));
        std::sort(active.begin(), active.end());
        Ids expected = c.active;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(active, expected);
        auto after = savedata::sav;
        std::copy(std::begin(before.questActive), std::end(before.questActive), std::begin(after.questActive));
        EXPECT_EQ(0, std::memcmp(&before, &after, sizeof before)) << "only quests are opened";
    }
}

// ---------------------------------------------------------------- Plestro

TEST_F(Zandunia, PlestrosFirstTalkOpensTheWarehouseDoor) {
    enterAt(kOutsideFrontDoor);
    Actor* door = steps::nearestOfKind(&actors::door::DoorImpl, {112, 1248});
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(doorDestination(door), 0u) << "closed before";
    EXPECT_EQ(run("runTalkToPlestro"), lines(1412, 1415));
    EXPECT_EQ(avatars(), std::vector<uint8_t>(4, 14));
    EXPECT_TRUE(flag(zs::kPlestroMet));
    EXPECT_TRUE(questDone(155));
    EXPECT_TRUE(questActive(kEscapedUnarmed) && questActive(kEscapedFighting) && questActive(kClearedOut));
    frame();
    EXPECT_EQ(doorDestination(door), 564u);
    // Until it is over he only says it is no trap.
    EXPECT_EQ(run("runTalkToPlestro"), Ids{1416});
    EXPECT_EQ(run("runTalkToPlestro"), Ids{1416});
}

TEST_F(Zandunia, TheWayOutDecidesPlestrosLinesAndHisCardFollows) {
    struct Case {
        const char* name;
        bool clearedInside;
        uint32_t mask;  // the creatures alive when the hero escaped
        unsigned done;
        Ids plestro;
    };
    const Case cases[] = {
        {"escaped without a kill", false, kAllAlive, kEscapedUnarmed, lines(1423, 1426) + Ids{1427}},
        {"escaped after some kills", false, kAllAlive & ~0x30u, kEscapedFighting, lines(1420, 1422) + Ids{1419, 1427}},
        {"killed everything", true, 0, kClearedOut, lines(1417, 1419) + Ids{1427}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        if (c.clearedInside) {
            enterAt(kBeforeArena, [&] {
                setFlags({zs::kPlestroMet, zs::kLockedIn});
                setQuestActive({kEscapedUnarmed, kEscapedFighting, kClearedOut});
                savedata::sav.warehouseAliveMask = 0x1u;
            });
            said.clear();
            EXPECT_EQ(run("runKilledEverythingInTheWarehouse"), (Ids{1437, 1438}));
            EXPECT_FALSE(counting::inCompletedScript);
            EXPECT_TRUE(flag(zs::kWarehouseCleared));
            EXPECT_FALSE(flag(zs::kLockedIn));
            EXPECT_TRUE(questDone(kClearedOut));
            EXPECT_FALSE(questActive(kEscapedUnarmed) || questActive(kEscapedFighting));
        }
        enterAt(kOutsideSecretExit, [&] {
            setFlags({zs::kPlestroMet});
            if (c.clearedInside) {
                // As the clearing left it.
                setFlags({zs::kWarehouseCleared});
                setQuestDone({kClearedOut});
                setQuestActive({kClearedOut});
            } else {
                setFlags({zs::kLockedIn});
                setQuestActive({kEscapedUnarmed, kEscapedFighting, kClearedOut});
            }
            savedata::sav.warehouseAliveMask = c.mask;
        });
        // The secret exit's trigger, also after a cleared warehouse.
        setFlags({zs::kLockedIn});
        EXPECT_EQ(run("runEscapedTheWarehouse"), Ids{});
        EXPECT_FALSE(flag(zs::kLockedIn));
        for (unsigned q : {kEscapedUnarmed, kEscapedFighting, kClearedOut}) {
            EXPECT_EQ(questDone(q), q == c.done) << q;
            EXPECT_EQ(questActive(q), q == c.done) << q;
        }
        EXPECT_EQ(run("runTalkToPlestro"), c.plestro);
        EXPECT_TRUE(friendMade(kPlestroCard));
        EXPECT_EQ(run("runTalkToPlestro"), Ids{1431});
    }
}

TEST_F(Zandunia, AfterTheRaidPlestroHearsTheNewsOnceARun) {
    enterAt(kOutsideFrontDoor, [] {
        setFlags({zs::kPlestroMet, zs::kMamacudaBeaten});
        setQuestDone({kEscapedUnarmed});
        makeFriend(kPlestroCard);
    });
    EXPECT_EQ(run("runTalkToPlestro"), (Ids{1428, 1429, 1430}));
    EXPECT_EQ(avatars(), (std::vector<uint8_t>{1, 14, 14}));
    EXPECT_EQ(run("runTalkToPlestro"), Ids{1431});
    // A new run of the game: the news once more.
    fresh();
    EXPECT_EQ(run("runTalkToPlestro"), (Ids{1428, 1429, 1430}));
}

TEST_F(Zandunia, TheWalkBackToPlestroWaitsForTheFrontDoorOnly) {
    // The trigger starts the talk once the outcome is decided and Plestro is
    // not yet a friend; from the front door 25 frames after the hero stands
    // there, from anywhere else in it at once. Counted from the frame the
    // trigger takes the controls (when its record is visited depends on the
    // level's other records) to the first line.
    auto framesToTalk = [&](int32_t x) {
        fresh();
        enterAt(kShipPoint, [] {
            setFlags({zs::kPlestroMet});
            setQuestDone({kEscapedUnarmed});
        });
        placeCentre(x, 1248);
        EXPECT_GE(framesUntil([] { return inputLock() != 0; }, 120), 0) << "the trigger takes the controls";
        const int n = framesUntil([] { return !said.empty(); }, 120);
        EXPECT_EQ(drune::audio::musicFadeTarget(), 128) << "the music down while he talks";
        confirmLines();
        EXPECT_EQ(inputLock(), 0);
        EXPECT_EQ(drune::audio::musicFadeTarget(), 256);
        EXPECT_EQ(ids().front(), 1423);
        return n;
    };
    const int fromFrontDoor = framesToTalk(144), fromTheSide = framesToTalk(200);
    ASSERT_GE(fromTheSide, 0);
    EXPECT_EQ(fromFrontDoor - fromTheSide, 25);
    // Befriended, or the warehouse still open: the trigger says nothing.
    for (const bool befriended : {true, false}) {
        SCOPED_TRACE(befriended);
        fresh();
        enterAt(kShipPoint, [&] {
            setFlags({zs::kPlestroMet});
            if (befriended) {
                setQuestDone({kEscapedUnarmed});
                makeFriend(kPlestroCard);
            }
        });
        EXPECT_EQ(run("runTurnInPlestro"), Ids{});
    }
}

// ---------------------------------------------------------------- inside

TEST_F(Zandunia, PlestroLocksTheHeroInOnTheFirstEntryOnly) {
    // The start door leads inside onto the entry's trigger.
    enterLevelPoint(kInsideStartDoor, [] {
        setFlags({zs::kPlestroMet});
        setQuestActive({kEscapedUnarmed, kEscapedFighting, kClearedOut});
    });
    Actor* door = steps::nearestOfKind(&actors::door::DoorImpl, {1264, 928});
    ASSERT_NE(door, nullptr);
    bool walled = false;
    confirmLines(3000, [&] { walled |= systems::world::cellAt(72, 57) == 1 && systems::world::cellAt(72, 58) == 1; });
    EXPECT_FALSE(scriptRunning());
    EXPECT_EQ(ids(), (Ids{1433, 1434, 1435, 1436}));
    EXPECT_EQ(avatars(), (std::vector<uint8_t>{14, 14, 14, 1}));
    EXPECT_TRUE(walled) << "the doorway is walled while he talks";
    EXPECT_EQ(systems::world::cellAt(72, 57), 0);
    EXPECT_EQ(systems::world::cellAt(72, 58), 0);
    EXPECT_TRUE(flag(zs::kLockedIn));
    EXPECT_EQ(doorDestination(door), 0u) << "the start door is shut";
    EXPECT_EQ(inputLock(), 0);
    EXPECT_EQ(drune::systems::camera::secondaryMixTarget, 0) << "the view back on the hero";
    // Again with nothing killed: nothing more.
    EXPECT_EQ(run("runDeduverEnteredWarehouse"), Ids{});
}

TEST_F(Zandunia, ALaterEntryCountsTheBeastiesLeftInEveryLanguage) {
    struct Case {
        uint8_t language;
        int alive;
        int32_t text;
    };
    const Case cases[] = {
        {0, 1, 1432}, {0, 2, 1432}, {0, 7, 1432},
        {kArabic, 1, txtplestro_looksliketheresstilldbeastiestosplatter_1},
        {kArabic, 2, txtplestro_looksliketheresstilldbeastiestosplatter_2},
        {kArabic, 10, txtplestro_looksliketheresstilldbeastiestosplatter_3},
        {kArabic, 11, 1432},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.language) + " with " + std::to_string(c.alive));
        fresh();
        enterAt(kBeforeArena, [&] {
            setFlags({zs::kPlestroMet});
            setQuestActive({kEscapedUnarmed, kEscapedFighting, kClearedOut});
            savedata::sav.warehouseAliveMask = aliveMask(c.alive);
        });
        savedata::opts.language = c.language;
        EXPECT_EQ(counting::getEnemiesRemaining(), c.alive);
        EXPECT_EQ(run("runDeduverEnteredWarehouse"), Ids{c.text});
        EXPECT_EQ(said.front().avatar, 14);
        if (c.language == 0) {
            EXPECT_EQ(said.front().formatted,
                      "Looks like there's still " + std::to_string(c.alive) + "\nbeasties to splatter!\n");
        } else {
            EXPECT_NE(said.front().formatted.find(std::to_string(c.alive)), std::string::npos);
        }
        savedata::opts.language = 0;
    }
    // Once the outcome is decided the entry is quiet.
    setQuestDone({kEscapedFighting});
    EXPECT_EQ(run("runDeduverEnteredWarehouse"), Ids{});
}

TEST_F(Zandunia, TheEscapeIsReportedTheFirstTimeInARun) {
    // Away from the secret exit's trigger; the script started by hand.
    enterAt(kOutsideFrontDoor, [] {
        setFlags({zs::kPlestroMet});
        savedata::sav.warehouseAliveMask = kAllAlive;  // as the warehouse left it
    });
    run("runEscapedTheWarehouse");
    EXPECT_EQ(storefront(), Reports{"ACH_PROGRESS_ESCAPEWAREHOUSE"}) << "before and regardless of the flags";
    setFlags({zs::kLockedIn});
    run("runEscapedTheWarehouse");
    EXPECT_EQ(storefront(), Reports{"ACH_PROGRESS_ESCAPEWAREHOUSE"});
    EXPECT_TRUE(questDone(kEscapedUnarmed));
    fresh();
    run("runEscapedTheWarehouse");
    EXPECT_EQ(storefront(), (Reports{"ACH_PROGRESS_ESCAPEWAREHOUSE", "ACH_PROGRESS_ESCAPEWAREHOUSE"}));
}

}  // namespace
