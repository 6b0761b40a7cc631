// The laser drill's hill in the booted game: Deduver's warning at the hole
// (once a run, only while the parts are with Crox and the fight is not won,
// none when he is not on the floor in time), the drop into the hill (the
// first time Planck and his bears with the fight started, after a defeat the
// fight again at once with a save only where none was, afterwards only the
// landing; the debug skip), the bottom (the core beast, Crox's rescue, the
// Laserblade and the way back to the junkyard), the thanks in the junkyard
// with the new planets and the Jump Drive fitted, and the two-player
// junkyard's holes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/laserdrillboss/laserdrillboss.h"
#include "actors/npcs/planck.h"
#include "actors/npcs/storylooks.h"
#include "actors/ostrovanboss/bear.h"
#include "croxco_fixture.h"
#include "drune/audio/songs.h"
#include "drune/scenes.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "systems/player.h"
#include "systems/world.h"
#include "toasts.h"

namespace {

using test::Croxco;
namespace drill = actors::laserdrillboss;
namespace player = systems::player;
namespace steps = scripts::steps;
using systems::actors::Actor;
using Said = Croxco::Said;

// Quest numbers, used as bit indexes into questDone. They mark the stages in order: parts with
// Crox, fight won, Crox met again in the junkyard.
constexpr unsigned kPartsDelivered = 28, kFightOver = 29, kCroxFound = 30;
constexpr int kHill = 5, kJunkyard = 6;
constexpr uint8_t kLaserblade = 4;
// Bits 5, 7, 8 and 14 of the location masks: 0x20 + 0x80 + 0x100 + 0x4000 = 0x41A0.
constexpr uint32_t kNewPlanets = 1u << 5 | 1u << 7 | 1u << 8 | 1u << 14;

bool any(const systems::actors::ActorImpl* kind) { return steps::firstOfKind(kind) != nullptr; }
// The song counts whether it is already playing or only queued, since a change of music may still
// be pending in the frame where the fight starts.
bool fightSong() {
    const auto& s = drune::audio::songState;
    return s.nextMusic.song == 29 || s.currMusic.song == 29;
}

// Puts the player into the hill at a chosen stage and records what the drop script does frame by
// frame. Several of the things checked are gone again when the script ends, so looking only at the
// end state would miss them.
class CroxcoHill : public Croxco {
protected:
    // Counts writes of the save file since host.writes was last cleared.
    int saveWrites() const { return static_cast<int>(std::count(host.writes.begin(), host.writes.end(), "wendle.sav")); }
    // In the hill at its entry, the drill out in the junkyard.
    void enterTheHill(uint8_t stage, uint16_t savePoint = 0) {
        enterAt(kHillEntry, [=] {
            savedata::setBit(savedata::sav.questDone, kPartsDelivered);
            savedata::sav.laserDrillStage = stage;
            savedata::sav.savePoint = savePoint;
        });
        // Entering may itself write files, so the list is emptied here and the counts cover only
        // what the script under test does.
        host.writes.clear();
    }
    // What the drop did: the frame the boss appeared and the frame its
    // fight began (it leaves its rest), counted from the start.
    struct Drop {
        Ids lines;
        // Frame numbers start at 1, and -1 means it never happened, which the tests catch with
        // ASSERT_GE before they subtract the two.
        int bossAt = -1, fightAt = -1;
        bool songAtFight = false;
        bool planckSeen = false, bearsSeen = false;
    };
    // Runs the drop script to its end with a callback on each frame. The seen flags are gathered
    // with |= so that a later frame without the actor can't clear them.
    Drop drop() {
        Drop d;
        int n = 0;
        d.lines = run("runEnteredCroxcoHill", [&] {
            ++n;
            d.planckSeen |= any(&actors::npcs::PlanckImpl);
            d.bearsSeen |= any(&actors::ostrovanboss::BossBearImpl);
            // Looked up afresh each frame, because the boss does not exist until partway through
            // the script.
            Actor* boss = steps::firstOfKind(&drill::LaserDrillBossImpl);
            if (!boss) return;
            if (d.bossAt < 0) d.bossAt = n;
            // Only the first frame out of rest is recorded, and the song is sampled in that same
            // frame, so music that comes in late shows up as a failure.
            if (d.fightAt < 0 && drill::drillView(boss).subState != drill::dsRest) {
                d.fightAt = n;
                d.songAtFight = fightSong();
            }
        });
        return d;
    }
};

// ---- the warnings at the hole

TEST_F(CroxcoHill, TheHoleIsPointedOutOnceARunBetweenThePartsAndTheFight) {
    // Runs every case for both starters, since the two scripts share one warned flag and one line.
    struct Case {
        const char* name;
        std::vector<unsigned> done;
        bool warnedBefore;
        bool warns;
    };
    const Case cases[] = {
        {"before the parts", {}, false, false},
        {"after the parts", {kPartsDelivered}, false, true},
        {"after the fight", {kPartsDelivered, kFightOver}, false, false},
        {"warned already this run", {kPartsDelivered}, true, false},
    };
    for (const char* starter : {"runThatsABigHole", "runMaybeGoBack"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(starter) + ": " + c.name);
            // The run's state is cleared before the level is entered, so that a warning from the
            // previous case can't silence this one.
            scripts::croxcoscripts::state = {};
            enterAt(kYard, [&] {
                for (unsigned q : c.done) savedata::setBit(savedata::sav.questDone, q);
            });
            // Set after entering, so the script sees exactly the value the case asks for.
            scripts::croxcoscripts::state.alreadyWarnedToGoToHill = c.warnedBefore;
            EXPECT_EQ(run(starter), c.warns ? Ids{1157} : Ids{});
            // Either warning uses up both.
            if (!c.warns) continue;
            EXPECT_EQ(said[0].avatar, 1);
            // Both scripts are run again whichever one gave the warning, which shows that the flag
            // is shared.
            EXPECT_EQ(run("runThatsABigHole"), Ids{});
            EXPECT_EQ(run("runMaybeGoBack"), Ids{});
        }
    }
}

TEST_F(CroxcoHill, AWarningMissedInTheAirIsNotOfferedAgain) {
    enterAt(kYard, [] { savedata::setBit(savedata::sav.questDone, kPartsDelivered); });
    // Thrown up: it takes longer than five frames to land.
    player::state.vel.y = -1536;
    // One frame lets the velocity lift the player off the floor; the assertion makes sure the
    // script really starts in the air.
    frame();
    ASSERT_FALSE(player::state.onFloor);
    EXPECT_EQ(run("runThatsABigHole"), Ids{});
    EXPECT_TRUE(scripts::croxcoscripts::state.alreadyWarnedToGoToHill);
    // The second try is made from the floor, so its silence comes from the flag and not from being
    // airborne.
    playUntil([] { return player::state.onFloor; });
    EXPECT_EQ(run("runThatsABigHole"), Ids{});
}

// ---- the drop into the hill

TEST_F(CroxcoHill, TheFirstDropShowsPlanckAndHisBearsThenStartsTheFight) {
    // Stage 1 means the drill is out and the fight not yet met. The save point starts at 0, so the
    // change to kHillEntry below is the script's doing.
    enterTheHill(1);
    const Drop d = drop();
    EXPECT_EQ(d.lines, (Ids{1159, 1160, 1161, 1162, 1303}));
    EXPECT_EQ(said[0].avatar, 4);
    EXPECT_EQ(said[1].avatar, 13);
    EXPECT_TRUE(d.planckSeen);
    EXPECT_TRUE(d.bearsSeen);
    // Planck and the bears were seen during the script and must be gone at its end, before the
    // player is left with the boss.
    EXPECT_FALSE(any(&actors::npcs::PlanckImpl));
    EXPECT_FALSE(any(&actors::ostrovanboss::BossBearImpl));
    EXPECT_EQ(savedata::sav.laserDrillStage, 2);
    EXPECT_EQ(savedata::sav.savePoint, kHillEntry);
    // Exactly one save: the stage and the save point are kept for a retry, and the file is not
    // written again and again.
    EXPECT_EQ(saveWrites(), 1);
    ASSERT_GE(d.bossAt, 0);
    ASSERT_GE(d.fightAt, 0);
    EXPECT_TRUE(d.songAtFight);
    EXPECT_TRUE(any(&drill::LaserDrillBossImpl));

    // Dropping in again while the drill is up does nothing.
    const int writes = saveWrites();
    EXPECT_EQ(run("runEnteredCroxcoHill"), Ids{});
    EXPECT_EQ(saveWrites(), writes);
}

TEST_F(CroxcoHill, ARetryRestartsTheFightAfterTwentyFiveFramesSavingOnlyWhereItDidNot) {
    // 62 stands for a save made somewhere else, which the script must move to the hill's entry
    // with one write. When the save is already at the entry, a write would be redundant and none
    // is expected.
    for (const uint16_t savedAt : {uint16_t{62}, uint16_t{kHillEntry}}) {
        SCOPED_TRACE("saved at " + std::to_string(savedAt));
        enterTheHill(2, savedAt);
        const Drop d = drop();
        EXPECT_EQ(d.lines, Ids{});
        EXPECT_FALSE(d.planckSeen);
        EXPECT_EQ(savedata::sav.savePoint, kHillEntry);
        EXPECT_EQ(saveWrites(), savedAt == kHillEntry ? 0 : 1);
        ASSERT_GE(d.bossAt, 0);
        ASSERT_GE(d.fightAt, 0);
        // The wait is measured from the boss appearing to its leaving rest. With the boss first
        // seen in frame 10, the fight may begin in frames 35 to 37; the two spare frames allow for
        // the order of updates within a frame.
        EXPECT_GE(d.fightAt - d.bossAt, 25);
        EXPECT_LE(d.fightAt - d.bossAt, 27);
        EXPECT_TRUE(d.songAtFight);
        EXPECT_EQ(savedata::sav.laserDrillStage, 2);
    }
}

TEST_F(CroxcoHill, AfterTheFightADropOnlyLands) {
    for (const uint8_t stage : {uint8_t{3}, uint8_t{4}}) {
        SCOPED_TRACE(int{stage});
        // The save point is again 62, so a landing that wrongly moved it to the entry would be
        // noticed.
        enterTheHill(stage, 62);
        bool hopped = false;
        // Negative y is upwards. The hop is over by the time the script ends, so it has to be
        // caught while it runs.
        const Ids lines = run("runEnteredCroxcoHill", [&] { hopped |= player::state.vel.y < 0; });
        EXPECT_EQ(lines, Ids{});
        EXPECT_TRUE(hopped);
        EXPECT_FALSE(any(&drill::LaserDrillBossImpl));
        EXPECT_EQ(saveWrites(), 0);
        EXPECT_EQ(savedata::sav.savePoint, 62);
        EXPECT_EQ(savedata::sav.laserDrillStage, stage);
    }
}

TEST_F(CroxcoHill, TheDebugSkipGoesToTheLastFloorInsteadOfTheFight) {
    enterTheHill(1);
    // Switched on after entering and before the script starts, so that the script finds it set
    // when it comes to the fight.
    systems::world::state.quickBossFights = true;
    said.clear();
    start("runEnteredCroxcoHill");
    bool toasted = false;
    // Started and played by hand because the toast has to be looked for on the way: the stop
    // condition also scans the queue each time it is asked.
    const Ids lines = playUntil(
        [&] {
            const auto& queued = toasts::toastQueue.entries;
            toasted |= std::any_of(std::begin(queued), std::end(queued), [](const toasts::Toast& t) {
                // A queue entry may have no text, and building a std::string from a null pointer
                // is undefined, so the pointer is tested first.
                return t.text && std::string(t.text) == "<< DEBUG: SKIPPING FIGHT >>" && t.duration == 100;
            });
            return !scriptRunning();
        },
        3000);
    // The skip leaves out the fight only; Planck's scene is said in full, with the same lines as
    // the normal first drop.
    EXPECT_EQ(lines, (Ids{1159, 1160, 1161, 1162, 1303}));
    EXPECT_TRUE(toasted);
    settle();
    // The switch is global state and is turned off again so that it does not carry over into
    // whatever runs next.
    systems::world::state.quickBossFights = false;
    EXPECT_EQ(systems::world::state.currentLevelId, kHill);
    // The player must come to rest between y 3400 and 3520, both limits excluded; larger y is
    // further down the hill.
    EXPECT_LT(player::state.center.y, 3520);
    EXPECT_GT(player::state.center.y, 3400);
    EXPECT_EQ(inputLock(), 0);
}

// ---- the bottom

TEST_F(CroxcoHill, AtTheBottomCroxSavesThePlayerAndHandsOverTheLaserblade) {
    // Stage 2 is what the drop leaves behind, so the bottom is reached as if the fight had just
    // been played.
    enterAt(kCoreChamber, [] {
        savedata::setBit(savedata::sav.questDone, kPartsDelivered);
        savedata::sav.laserDrillStage = 2;
    });
    // Crox and his stab are separate actor kinds, each noted when seen, because the script may
    // have removed them by its end.
    bool croxSeen = false, stabSeen = false;
    const Ids lines = run("runCompletedLaserDrill", [&] {
        croxSeen |= any(&actors::npcs::CroxImpl);
        stabSeen |= any(&actors::npcs::CroxStabImpl);
    });
    // The ids are not in rising order: 1122 closes the scene after 1125. Sorting this list would
    // break the check.
    EXPECT_EQ(lines, (Ids{1163, 1164, 1165, 1166, 1167, 1168, 1119, 1120, 1121, 1123, 1124, 1125, 1122}));
    // Positions count from 0, so at(6) is the seventh line. at() throws when too few lines were
    // said, where [] would read past the end.
    EXPECT_EQ(saidWithSpeakers().at(6), (std::pair<int, int32_t>{10, 1119}));
    EXPECT_EQ(saidWithSpeakers().at(7), (std::pair<int, int32_t>{9, 1120}));
    EXPECT_EQ(saidWithSpeakers().at(9), (std::pair<int, int32_t>{8, 1123}));
    EXPECT_TRUE(stabSeen);
    EXPECT_TRUE(croxSeen);
    EXPECT_TRUE(held(kLaserblade));
    // << binds tighter than &, so this tests bit 8, the value 0x100.
    EXPECT_TRUE(savedata::sav.upgradeBits & 1u << 8);
    EXPECT_TRUE(questDone(kFightOver));
    EXPECT_EQ(savedata::sav.laserDrillStage, 3);

    // The next scene update takes the player back to the junkyard.
    EXPECT_GE(framesUntil([] { return systems::world::state.currentLevelId == kJunkyard; }, 10), 0);
    settle();
    // Stage and quest now say the fight is over, and a second run must not play the rescue again.
    EXPECT_EQ(run("runCompletedLaserDrill"), Ids{});
}

// ---- back in the junkyard

TEST_F(CroxcoHill, BackInTheYardCroxShowsTheNewPlanetsAndFitsTheJumpDrive) {
    // The state the rescue leaves: fight won, stage 3, the Jump Drive held but not yet used.
    enterAt(kBackFromTheHill, [] {
        savedata::setBit(savedata::sav.questDone, kFightOver);
        savedata::sav.laserDrillStage = 3;
        savedata::addPickup(kJumpDrive);
    });
    ASSERT_TRUE(any(&actors::npcs::CroxImpl));
    // Read after entering, so that anything the entry itself adds to the masks is not put down to
    // the script.
    const uint32_t knownBefore = savedata::sav.knownLocations, unlockedBefore = savedata::sav.unlockedLocations;
    // None of the four bits may be set beforehand, or the comparisons below would pass without the
    // script adding them.
    EXPECT_EQ((knownBefore | unlockedBefore) & kNewPlanets, 0u);
    EXPECT_EQ(saidWithSpeakers(), Said{});
    run("runCompletedLaserDrillAndFoundCrox");
    EXPECT_EQ(saidWithSpeakers(),
              (Said{{1, 1126}, {1, 1127}, {8, 1128}, {8, 1129}, {8, 1130}, {8, 1131}, {8, 1132}}));
    // Compared as whole words: the four locations are added, and no other bit may change.
    EXPECT_EQ(savedata::sav.knownLocations, knownBefore | kNewPlanets);
    EXPECT_EQ(savedata::sav.unlockedLocations, unlockedBefore | kNewPlanets);
    // Fitting the drive marks it used but does not take it away, so both bits are set.
    EXPECT_TRUE(held(kJumpDrive) && used(kJumpDrive));
    EXPECT_TRUE(questDone(kCroxFound));
    EXPECT_EQ(savedata::sav.laserDrillStage, 4);
    EXPECT_FALSE(any(&actors::npcs::CroxImpl));
    EXPECT_EQ(player::state.returnToShipMode, 0);
    EXPECT_EQ(run("runCompletedLaserDrillAndFoundCrox"), Ids{});
}

TEST_F(CroxcoHill, TheYardsThanksWaitForTheFightAndComeOnce) {
    struct Case {
        const char* name;
        std::vector<unsigned> done;
    };
    // The script needs quest 29 done and quest 30 not done; each case breaks one of these two
    // conditions.
    for (const Case& c : {Case{"before the fight is won", {}}, Case{"a second time", {kFightOver, kCroxFound}}}) {
        SCOPED_TRACE(c.name);
        enterAt(kBackFromTheHill, [&] {
            for (unsigned q : c.done) savedata::setBit(savedata::sav.questDone, q);
        });
        const uint32_t known = savedata::sav.knownLocations;
        EXPECT_EQ(run("runCompletedLaserDrillAndFoundCrox"), Ids{});
        EXPECT_EQ(savedata::sav.knownLocations, known);
        // The second case marks the meeting as done without the drive being used, so a script that
        // ran again would show up here.
        EXPECT_FALSE(used(kJumpDrive));
    }
}

// ---- the two-player junkyard's holes

TEST_F(CroxcoHill, TheTwoPlayerHolesOpenAndCloseTheirCells) {
    enterAt(kYard);
    namespace world = systems::world;
    struct Case {
        const char* open;
        const char* close;
        std::vector<std::pair<int, int>> cells;
    };
    // The second pair works on columns 34 and 36 and skips column 35, which is checked on its own
    // below.
    const Case cases[] = {
        {"runOpenHole", "runCloseHole", {{6, 115}, {6, 116}}},
        {"runOpenHole2", "runCloseHole2", {{34, 114}, {34, 115}, {36, 114}, {36, 115}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        // The cells are read straight after start, with no frame played in between, so the script
        // has to change them at once. 0 is an open cell, 1 a closed one.
        start(c.open);
        for (auto [x, y] : c.cells) EXPECT_EQ(world::cellAt(x, y), 0) << x << "," << y;
        start(c.close);
        for (auto [x, y] : c.cells) EXPECT_EQ(world::cellAt(x, y), 1) << x << "," << y;
    }
    // Their neighbours are left alone.
    const world::CellKind between = world::cellAt(35, 114);
    start("runOpenHole2");
    EXPECT_EQ(world::cellAt(35, 114), between);
}

}  // namespace
