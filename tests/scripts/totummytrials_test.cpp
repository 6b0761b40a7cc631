// The Totummy trials in the booted game: a solved trial's door shown opening
// to its jingle and its bit set (trials three and hard pending until their
// door's trigger confirms them, the hard one only while still solved); the
// trials achievement from whichever trial completes the set and the stat at
// every change; the citizens' first, repeat and praise (trial one's praise
// remembering the hint heard this run); the elder's prize once and his
// controls line by the pad connected at that moment; the hard trial's
// guard's warning, then his honour at every talk.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "actors/temple/totummydoor.h"
#include "korri/block.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scripts/totummyscripts.h"
#include "systems/actors.h"
#include "systems/totummy.h"
#include "totummy_fixture.h"

namespace {

using test::Totummy;
namespace tt = scripts::totummyscripts;
namespace steps = scripts::steps;
namespace totem = systems::totummy;
using systems::actors::Actor;
using Ids = std::vector<int32_t>;
using Reports = std::vector<std::string>;
using drune::types::Vec2i;

// Every active totem set turned to its solution.
void solveTotems() {
    totem::TotummySys* t = totem::state.totummySys;
    ASSERT_NE(t, nullptr);
    for (int set = 0; set < totem::kSets; ++set) {
        if (!t->setActive[set]) continue;
        for (int c = 0; c < totem::kComponents; ++c)
            while (t->sets[set].components[c].state != t->sets[set].components[c].solution)
                totem::totummyTurnRight(set, c, 0);
    }
}
// One stone a quarter turn away from the solution.
void turnAStoneAway() { totem::totummyTurnRight(0, 0, 0); }

// The temple doors a script holds open.
std::vector<Actor*> doorsHeldOpen() {
    std::vector<Actor*> out;
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &actors::totummydoor::TotummyDoorImpl &&
            systems::actors::dataOf<actors::totummydoor::TotummyDoor>(a).forceOpen)
            out.push_back(a);
    return out;
}

// ---------------------------------------------------------------- completions

struct TrialCase {
    const char* name;
    int32_t point;
    unsigned bit;
    bool counted;  // the trials stat follows at once
    Vec2i camera;  // where the camera shows the door
};
const TrialCase kTrials[] = {
    {"trial one", Totummy::kTrialOneIn, 1, true, {688, 688}},
    {"trial two", Totummy::kTrialTwoIn, 2, true, {704, 768}},
    {"trial three", Totummy::kTrialThreeDoor, 18, false, {392, 608}},
    {"the hard trial", Totummy::kHardTrialDoor, 19, false, {832, 704}},
};

TEST_F(Totummy, ASolvedTrialShowsItsDoorOpeningAndSetsItsBit) {
    for (const TrialCase& c : kTrials) {
        SCOPED_TRACE(c.name);
        enterAt(c.point);
        ASSERT_FALSE(scriptRunning());
        solveTotems();
        frame();
        ASSERT_TRUE(scriptRunning());
        // No lock: the hero may go on moving while the door is shown.
        EXPECT_EQ(inputLock(), 0);
        EXPECT_TRUE(doorsHeldOpen().empty());
        // The door the camera shows is the one held open, while it is shown.
        std::vector<Vec2i> opened;
        confirmLines(3000, [&] {
            for (Actor* d : doorsHeldOpen())
                if (opened.empty()) opened.push_back(steps::centreOf(d));
        });
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_LT(std::abs(opened[0].x - c.camera.x) + std::abs(opened[0].y - c.camera.y), 160);
        EXPECT_FALSE(scriptRunning());
        EXPECT_TRUE(trial(c.bit));
        EXPECT_EQ(savedata::sav.totummyFlags, 1u << c.bit);
        EXPECT_EQ(storefront(), c.counted ? Reports{"STA_TOTUMMYPUZZLESCOMPLETED=1"} : Reports{});
        // Solved once: the script does not come back this visit.
        turnAStoneAway();
        frames(10);
        solveTotems();
        frame();
        EXPECT_FALSE(scriptRunning());
    }
}

// Trials three and hard count only once their door's trigger confirms them;
// the hard one only while its totems still show the solution.
TEST_F(Totummy, TrialThreeAndTheHardTrialCountOnceConfirmed) {
    struct Case {
        const char* name;
        int32_t point;
        std::initializer_list<unsigned> before;
        bool unsolve;  // the totems turned away before the trigger
        void (*confirm)();
        uint32_t after;
        Reports sent;
    };
    const Case cases[] = {
        {"trial three, solved", kTrialThreeDoor, {18}, false, tt::TotummyPuzzle3ConfirmComplete, 1u << 18 | 1u << 3,
         {"STA_TOTUMMYPUZZLESCOMPLETED=1"}},
        {"trial three, solved after one and two", kTrialThreeDoor, {1, 2, 18}, false,
         tt::TotummyPuzzle3ConfirmComplete, 1u << 1 | 1u << 2 | 1u << 3 | 1u << 18,
         {"ACH_PROGRESS_TOTUMMYTRIALS", "STA_TOTUMMYPUZZLESCOMPLETED=3"}},
        {"trial three, not solved", kTrialThreeDoor, {}, false, tt::TotummyPuzzle3ConfirmComplete, 0, {}},
        {"the hard trial, solved and standing", kHardTrialDoor, {19}, false, tt::TotummyPuzzleHardConfirmComplete,
         1u << 19 | 1u << 4, {}},
        {"the hard trial, solved and turned away", kHardTrialDoor, {19}, true, tt::TotummyPuzzleHardConfirmComplete,
         1u << 19, {}},
        {"the hard trial, not solved", kHardTrialDoor, {}, false, tt::TotummyPuzzleHardConfirmComplete, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // (The rooms forget a pending trial when they open.)
        enterAt(c.point);
        setTrials(c.before);
        if (c.point == kHardTrialDoor && trial(19)) solveTotems();
        if (c.unsolve) turnAStoneAway();
        frames(2);
        c.confirm();
        EXPECT_EQ(savedata::sav.totummyFlags, c.after);
        EXPECT_EQ(storefront(), c.sent);
        // A second pass changes nothing but the stat.
        host.storefront.clear();
        c.confirm();
        EXPECT_EQ(savedata::sav.totummyFlags, c.after);
    }
}

TEST_F(Totummy, TheTrialsAchievementComesFromWhicheverTrialCompletesTheSet) {
    struct Case {
        const char* last;
        std::initializer_list<unsigned> before;
        int32_t point;
        Reports sent;
    };
    const Case cases[] = {
        {"trial one last", {2, 3}, kTrialOneIn, {"ACH_PROGRESS_TOTUMMYTRIALS", "STA_TOTUMMYPUZZLESCOMPLETED=3"}},
        {"trial two last", {1, 3}, kTrialTwoIn, {"ACH_PROGRESS_TOTUMMYTRIALS", "STA_TOTUMMYPUZZLESCOMPLETED=3"}},
        {"trial two, three pending", {1, 18}, kTrialTwoIn, {"STA_TOTUMMYPUZZLESCOMPLETED=2"}},
        {"trial one, the hard one done", {4}, kTrialOneIn, {"STA_TOTUMMYPUZZLESCOMPLETED=1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        enterAt(c.point, [&] { setTrials(c.before); });
        solveTotems();
        frame();
        ASSERT_TRUE(scriptRunning());
        confirmLines();
        EXPECT_EQ(storefront(), c.sent);
    }
}

// ---------------------------------------------------------------- the citizens

TEST_F(Totummy, TheTrialsCitizensGreetRepeatAndPraise) {
    struct Case {
        const char* starter;
        int32_t point;
        uint8_t speaker;
        Ids first, repeat, done;
    };
    const Case cases[] = {
        {"runTalkToTotummyPuzzle2", kTrialTwoIn, 48, range(1752, 1753), range(1754, 1755), range(1756, 1757)},
        {"runTalkToTotummyPuzzle3", kTrialThreeDoor, 49, range(1762, 1764), {1765}, range(1766, 1767)},
        {"runTalkToTotummyPuzzleHard", kHardTrialDoor, 49, range(1773, 1774), {1775}, range(1776, 1778)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.starter);
        tt::state = {};
        enterAt(c.point);
        EXPECT_EQ(run(c.starter), c.first);
        EXPECT_EQ(avatars(), std::vector<uint8_t>(c.first.size(), c.speaker));
        EXPECT_EQ(run(c.starter), c.repeat);
        EXPECT_EQ(run(c.starter), c.repeat);
        solveTotems();
        frame();
        ASSERT_TRUE(playUntil([this] { return !scriptRunning(); }));
        EXPECT_EQ(run(c.starter), c.done);
        // After a restart of the game the first lines again, unless solved.
        tt::state = {};
        turnAStoneAway();
        frames(2);
        EXPECT_EQ(run(c.starter), c.first);
    }
}

TEST_F(Totummy, TrialOnesPraiseMentionsTheHintOnlyWhenItWasHeardThisRun) {
    enterAt(kTrialOneIn);
    EXPECT_EQ(run("runTalkToTotummyPuzzle1"), range(1744, 1745));
    EXPECT_EQ(avatars(), (std::vector<uint8_t>{47, 47}));
    EXPECT_EQ(run("runTalkToTotummyPuzzle1"), range(1746, 1748));
    EXPECT_EQ(avatars(), (std::vector<uint8_t>{1, 47, 47}));
    solveTotems();
    ASSERT_TRUE(playUntil([this] { return !scriptRunning() && trial(1); }));
    EXPECT_EQ(run("runTalkToTotummyPuzzle1"), range(1749, 1751));

    // A new run: the hint is forgotten.
    tt::state = {};
    EXPECT_EQ(run("runTalkToTotummyPuzzle1"), range(1749, 1750));
    // Solved on an earlier visit: the praise at once.
    enterAt(kTrialOneIn, [] { setTrials({1}); });
    tt::state = {};
    EXPECT_EQ(run("runTalkToTotummyPuzzle1"), range(1749, 1750));
}

TEST_F(Totummy, WithNoTotemsAboutACitizenPraises) {
    enterAt(kGrandHall);
    ASSERT_EQ(totem::state.totummySys, nullptr);
    EXPECT_EQ(run("runTalkToTotummyPuzzle3"), range(1766, 1767));
}

// ---------------------------------------------------------------- the elder and the hard trial's guard

TEST_F(Totummy, TheElderGivesTheTeleportModuleOnceAndTellsTheControlsOfThePadInHand) {
    static hw::Gamepad pad{};
    enterAt(kBeforeTempleDoor, [] {
        savedata::sav.wytchbergFlags |= 1u << 9;  // the Witch met: the herb quests open with the module
    });
    korriMem()->services.getGamepad = [](int32_t) -> hw::Gamepad* { return nullptr; };
    EXPECT_EQ(run("runTalkToTotummyPuzzle3TeleportGun"), (Ids{1758, 1759, 1760, 1761}));
    EXPECT_EQ(avatars(), std::vector<uint8_t>(4, 46));
    EXPECT_TRUE(questDone(67));
    EXPECT_TRUE(savedata::testBit(savedata::sav.pickupHave, 8));
    EXPECT_TRUE(savedata::sav.upgradeBits & 1u << 1);
    EXPECT_TRUE(questActive(56));  // a herb the module reaches

    for (const bool padConnected : {true, false, true}) {
        SCOPED_TRACE(padConnected);
        korriMem()->services.getGamepad = padConnected
                                              ? [](int32_t i) -> hw::Gamepad* { return i == 0 ? &pad : nullptr; }
                                              : [](int32_t) -> hw::Gamepad* { return nullptr; };
        EXPECT_EQ(run("runTalkToTotummyPuzzle3TeleportGun"), (Ids{1760, padConnected ? 223 : 1761}));
    }
}

TEST_F(Totummy, TheHardTrialsGuardWarnsUntilItCountsThenHonoursTheHeroEachTime) {
    enterAt(kGiftShopBack);
    for (int talk = 0; talk < 2; ++talk) {
        EXPECT_EQ(run("runTalkToTotummyGuardHard"), range(1768, 1770));
        EXPECT_EQ(storefront(), Reports{});
    }
    setTrials({19});
    EXPECT_EQ(run("runTalkToTotummyGuardHard"), range(1768, 1770));
    setTrials({4});
    for (int talk = 1; talk <= 2; ++talk) {
        EXPECT_EQ(run("runTalkToTotummyGuardHard"), range(1771, 1772));
        EXPECT_EQ(storefront(), Reports(talk, "ACH_MISC_EXTRATOTUMMYTRIAL"));
    }
}

}  // namespace
