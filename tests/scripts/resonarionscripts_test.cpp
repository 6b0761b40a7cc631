// Resonarion's plain in the booted game: Rezid's first talk and his count of
// the toots, each toot's arrival (the first two saved at once, the third
// opening the tower: the dance, the door and Rezid gone in, saved only
// then), the dance again at a speaker's blast once the tower is open, the
// reset stone, and Caspen's cacti counted, completed and admired.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/creatures/toot.h"
#include "actors/door.h"
#include "actors/npcs/roster.h"
#include "resonarion_fixture.h"
#include "scripts/steps.h"
#include "systems/world.h"

namespace {

using test::Resonarion;
namespace toot = actors::toot;
namespace player = systems::player;
using Ids = std::vector<int32_t>;

constexpr unsigned kTootQuestStarted = 168, kTowerOpened = 71, kTowerQuest = 72;

// ---- Rezid and the toots

TEST_F(Resonarion, RezidStartsTheTootQuestThenCountsTheTootsCaught) {
    enterAt(kBeforeRezid);
    EXPECT_EQ(run("runTalkToRezid"), (Ids{1798, 1799, 1800, 1801, 1802, 1803, 1804, 1805, 1806, 1807}));
    const std::vector<uint8_t> speakers = {45, 45, 1, 45, 45, 1, 45, 45, 1, 45};
    for (size_t i = 0; i < said.size(); ++i) EXPECT_EQ(said[i].avatar, speakers[i]) << said[i].text;
    EXPECT_TRUE(savedata::sav.resonarionFlags & 1);
    EXPECT_TRUE(questDone(kTootQuestStarted));
    for (unsigned q : {68u, 69u, 70u}) EXPECT_TRUE(questActive(q)) << q;
    // He is spoken to from the tower's side, facing him.
    EXPECT_GE(player::state.center.x, 807);
    EXPECT_LE(player::state.center.x, 825);
    EXPECT_FALSE(player::state.hflip);

    struct Case {
        std::initializer_list<unsigned> done;
        Ids lines;
    };
    const Case cases[] = {
        {{}, {1808, 1805}},
        {{69}, {1808, 1805, 1810}},
        {{68, 70}, {1808, 1805, 1811}},
        {{68, 69, 70, 71}, {1812}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::vector<unsigned>(c.done)));
        enterAt(kBeforeRezid, [&] {
            savedata::sav.resonarionFlags = 1;
            setQuestDone(c.done);
        });
        EXPECT_EQ(run("runTalkToRezid"), c.lines);
    }
}

// The first and second toot save at the tower's point before Rezid says a
// word, count in the storefront and start the quest even without his talk.
TEST_F(Resonarion, TheFirstAndSecondTootAreSavedAtOnceAndCounted) {
    struct Case {
        std::initializer_list<unsigned> done;
        Ids lines;
        int caught;
    };
    const Case cases[] = {
        {{70}, {1809, 1810}, 1},
        {{68, 69}, {1809, 1811}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caught);
        enterAt(kTowerFront, [&] {
            savedata::sav.savePoint = 352;
            setQuestDone(c.done);
        });
        host.writes.clear();
        static std::vector<int> savePointAtLine;
        savePointAtLine.clear();
        scripts::steps::observeLines([](uint8_t avatar, int32_t text, const char* formatted) {
            said.push_back({avatar, text, formatted});
            savePointAtLine.push_back(savedata::sav.savePoint);
        });
        EXPECT_EQ(run("runNewTootArrives"), c.lines);
        EXPECT_EQ(savePointAtLine, (std::vector<int>{348, 348}));
        EXPECT_FALSE(host.writes.empty());
        EXPECT_EQ(said[0].avatar, 45);
        EXPECT_EQ(storefront(), std::vector<std::string>{"STA_CAUGHTTOOTS=" + std::to_string(c.caught)});
        EXPECT_TRUE(questDone(kTootQuestStarted));
        for (unsigned q : {68u, 69u, 70u}) EXPECT_TRUE(questActive(q));
        EXPECT_FALSE(questDone(kTowerOpened));
    }
}

// The third toot: the dance before the tower, Rezid's line, the door held
// open while Rezid blends away through it, then the door leads into the
// tower and the game is saved; with fewer than three toots at their places
// the dance is left out and the tower opens all the same.
TEST_F(Resonarion, TheThirdTootOpensTheTowerAndRezidGoesIn) {
    for (const bool tootsThere : {true, false}) {
        SCOPED_TRACE(tootsThere ? "three toots at their places" : "one toot not at its place");
        enterAt(kTowerFront, [] {
            savedata::sav.savePoint = 352;
            setQuestDone({68, 69, 70});
        });
        ASSERT_NE(scripts::steps::firstOfKind(&actors::npcs::RezidImpl), nullptr);
        ASSERT_EQ(count(&toot::TootImpl), 3);
        if (!tootsThere)
            toot::dataOf(scripts::steps::firstOfKind(&toot::TootImpl)).arrived = 0;  // one not at its place
        host.writes.clear();

        static bool savedBeforeTheDoor;
        savedBeforeTheDoor = false;
        scripts::steps::observeLines([](uint8_t avatar, int32_t text, const char* formatted) {
            said.push_back({avatar, text, formatted});
            if (text == 1812) savedBeforeTheDoor = savedata::sav.savePoint == 348;
        });
        int tooting = 0;
        bool doorHeldOpen = false, rezidFaced = false;
        EXPECT_EQ(run("runNewTootArrives",
                      [&] {
                          for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
                              if (a->impl == &toot::TootImpl && toot::dataOf(a).state == toot::tsTooting) ++tooting;
                          if (Actor* d = scripts::steps::firstOfKind(&actors::door::DoorImpl))
                              doorHeldOpen |= systems::actors::dataOf<actors::door::Door>(d).forceOpen;
                          rezidFaced |= actors::npcs::rezidForceFaceRight;
                      }),
                  (Ids{1809, 1812}));
        EXPECT_FALSE(savedBeforeTheDoor);
        EXPECT_EQ(tooting > 0, tootsThere);
        EXPECT_TRUE(doorHeldOpen);
        EXPECT_TRUE(rezidFaced);
        EXPECT_FALSE(actors::npcs::rezidForceFaceRight);
        EXPECT_EQ(count(&actors::npcs::RezidImpl), 0);
        EXPECT_TRUE(questDone(kTowerOpened));
        EXPECT_TRUE(questActive(kTowerQuest));
        EXPECT_EQ(savedata::sav.savePoint, 348);
        EXPECT_FALSE(host.writes.empty());
        Actor* door = scripts::steps::firstOfKind(&actors::door::DoorImpl);
        ASSERT_NE(door, nullptr);
        const auto& d = systems::actors::dataOf<actors::door::Door>(door);
        EXPECT_EQ(d.destination, 360u);
        EXPECT_FALSE(d.forceOpen);
        EXPECT_EQ(door->flags & systems::actors::afNeverDespawn, 0u);
        EXPECT_EQ(storefront(), (std::vector<std::string>{"ACH_MISC_CATCHTOOTS", "STA_CAUGHTTOOTS=3"}));
        EXPECT_EQ(player::state.center.x, 1040);
        EXPECT_TRUE(player::state.hflip);
    }
}

// A speaker's blast makes the toots on the tower dance again only once the
// tower is open and all three stand there.
TEST_F(Resonarion, TheTootsDanceAgainOnlyBeforeAnOpenTower) {
    struct Case {
        const char* name;
        std::initializer_list<unsigned> done;
        bool dances;
    };
    const Case cases[] = {
        {"tower shut, two toots", {68, 69}, false},
        {"tower shut, three toots", {68, 69, 70}, false},
        {"tower open", {68, 69, 70, 71}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterAt(kTowerFront, [&] { setQuestDone(c.done); });
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == &toot::TootImpl) toot::setHflip(a, true);
        int tooting = 0;
        start("runTootsDanceAgain");
        EXPECT_EQ(scriptRunning(), c.dances);
        play(3000, [&] {
            for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
                if (a->impl == &toot::TootImpl && toot::dataOf(a).state == toot::tsTooting) ++tooting;
        });
        EXPECT_EQ(inputLock(), 0);
        EXPECT_EQ(tooting > 0, c.dances);
        if (!c.dances) continue;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
            if (a->impl == &toot::TootImpl) {
                EXPECT_FALSE(actors::creature::flipped(toot::dataOf(a))) << "turned back";
            }
        }
    }
}

TEST_F(Resonarion, TheResetStoneSendsEveryTootHomeAndClearsTheSwitches) {
    enterAt(kTowerFront, [] { setQuestDone({68, 69}); });
    ASSERT_GT(count(&toot::TootImpl), 0);
    systems::world::state.switchCurr = 0x12;
    systems::world::state.switchNext = 0x30;
    run("runResonarionReset");
    EXPECT_EQ(count(&toot::TootImpl), 0);
    EXPECT_EQ(systems::world::state.switchCurr, 0u);
    EXPECT_EQ(systems::world::state.switchNext, 0u);
}

// ---- Caspen

TEST_F(Resonarion, CaspenCountsTheCactiLeftAndThanksOnceForTheWholeStack) {
    struct Case {
        const char* name;
        bool met;
        uint8_t cacti;
        bool done;  // his quest done and his card given
        Ids lines;
        const char* left;  // 1853's count, when said
    };
    const Case cases[] = {
        {"first talk, none stacked", false, 0, false, {1848, 1849, 1850, 1851, 1852, 1853}, "5"},
        {"four stacked", true, 0x0F, false, {1852, 1853}, "1"},
        {"first talk, all five stacked", false, 0x1F, false, {1848, 1849, 1850, 1851, 1854, 1855}, nullptr},
        {"all five, met before", true, 0x1F, false, {1854, 1855}, nullptr},
        {"done", true, 0x1F, true, {1856, 1857}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterAt(kPlateau, [&] {
            savedata::sav.resonarionFlags = c.met ? 1u << 4 : 0;
            savedata::sav.cactusBits = c.cacti;
            if (c.done) {
                setQuestDone({99, 100, 101, 188});
                savedata::setBit(savedata::sav.friendBits, 37);
            }
        });
        EXPECT_EQ(run("runTalkToCaspen"), c.lines);
        for (const auto& l : said) EXPECT_EQ(l.avatar, 84);
        EXPECT_TRUE(questDone(170));
        EXPECT_TRUE(savedata::sav.resonarionFlags & 1u << 4);
        for (unsigned q : {99u, 100u, 101u}) EXPECT_EQ(questActive(q), !c.met) << "at the first talk";
        const bool completes = c.lines.back() == 1855;
        if (completes || c.done) {
            EXPECT_TRUE(friendMade(37));
            for (unsigned q : {99u, 100u, 101u, 188u}) EXPECT_TRUE(questDone(q)) << q;
        } else {
            EXPECT_FALSE(friendMade(37));
            EXPECT_FALSE(questDone(188));
        }
        if (c.left) {
            EXPECT_EQ(said[said.size() - 2].formatted, "A stack ain't a stack till\nit's 6 high. Countin' me.\n");
            EXPECT_EQ(said.back().formatted, std::string("Cacti still to stack: ") + c.left + ".\nTake your time, partner.\n");
        }
    }
}

}  // namespace
