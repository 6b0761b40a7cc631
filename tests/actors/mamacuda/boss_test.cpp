// The submarine's body and what it does, on the props' small level (its
// actions' arithmetic, the pilot's damage, the squeeze and the crush) and on
// the cells of the warehouse's loading floor (a pattern played out by the
// real update).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/bullet.h"
#include "actors/goonzbomb.h"
#include "actors/mamacuda/boss_internal.h"
#include "actors/mamacuda/mamacuda.h"
#include "actors/npcs/goon.h"
#include "actors/shadebeam.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "savedata.h"
#include "systems/bosshealthbar.h"
#include "systems/bubblefx.h"
#include "systems/cutscene.h"
#include "systems/dustfx.h"
#include "systems/explosions.h"
#include "systems/gunfx.h"
#include "tests/actors/rides_fixture.h"

namespace {

using namespace ridetest;
namespace mamacuda = actors::mamacuda;
namespace goon = actors::npcs::goon;
namespace gfx = korri::graphics;
namespace bar = systems::bosshealthbar;
using systems::actors::HitInfo;

// Written by record, a plain function with no fixture to reach, hence a global. SetUp empties it,
// and tests that want one stretch of codes clear it again, since making a body already records a
// code.
std::vector<int> trace;
void record(Actor*, uint8_t code) { trace.push_back(code); }

class Boss : public RideTest {
protected:
    void SetUp() override {
        RideTest::SetUp();
        trace.clear();
        mamacuda::actionObserver = record;
    }
    // The observer is a global pointer, so it is dropped here before the next test, which may
    // install another or none.
    void TearDown() override {
        mamacuda::actionObserver = nullptr;
        RideTest::TearDown();
    }
    // The log is cleared last, so the log checks of a test see just what happens after the level
    // is open.
    void openLevel(int64_t playerX = 40) {
        open(playerX);
        openDebrisSys();
        openExplosionSys();
        openBulletSys();
        openDustfxSys();
        openGunFxSys();
        openBossHealthbarSys();
        host.clearLog();
    }
    // The body made centred on pixel (x, y) in a combat style.
    Actor* makeBoss(int64_t x, int64_t y, uint8_t style = 0) {
        // The style is set before the body is made because the starting health depends on it; the
        // other order would give the body the previous case's arena.
        mamacuda::state.mamacudaCombatStyle = style;
        boss = make(&mamacuda::MamacudaImpl, x, y);
        return boss;
    }
    // These read through boss, so makeBoss has to come first. pilot() and nose() are null as long
    // as the actor pool had no room for them.
    mamacuda::Mamacuda& m() const { return mamacuda::bossOf(boss); }
    Actor* pilot() const { return m().pilot.get(); }
    Actor* nose() const { return m().nose.get(); }
    // Runs the body's update by itself, where frame() runs the level. Values a test writes into
    // the player or the body therefore still hold when the update reads them.
    void update() const { boss->impl->update(boss); }
    void updates(int n) const {
        for (int i = 0; i < n; ++i) update();
    }
    // A shot of the player's at the pilot.
    uint32_t shootPilot(int64_t damage) const {
        // The pilot just stores the hit. The health drops in the body's next update, so callers
        // run one before they look.
        const HitInfo shot{.kind = systems::actors::hkShot, .source = boss, .damage = damage, .player = 0};
        return pilot()->impl->hit(pilot(), &shot);
    }
    // The body's centre put on pixel (x, y).
    void centreBossOn(int64_t x, int64_t y) const {
        // Positions are in 1/256 pixel, so half a size in pixels is the size times 128: a body 48
        // wide is moved left by 6144, which is 24 pixels.
        boss->body.x = px(x) - boss->body.w * 128;
        boss->body.y = px(y) - boss->body.h * 128;
    }
    static void putPlayerCentre(int64_t x) {
        player::state.body.x = px(x) - player::state.body.w * 128;
    }
    Actor* boss = nullptr;
};

// ---- health

struct HealthCase {
    uint8_t style;
    uint8_t difficulty;
    bool pickup;  // kind 5 received
    bool quick;   // the debug flag of quick fights
    int16_t health;
    int64_t barAfterOneDamage;
};

// The pickup is worth 18 health: 66 becomes 84 in style 0 on difficulty 0. Quick fights give 6
// whatever the arena and the pickup.
TEST_F(Boss, StartingHealthFollowsTheArenaTheDifficultyThePickupAndQuickFights) {
    const HealthCase cases[] = {
        {0, 1, true, false, 150, 25}, {0, 0, true, false, 84, 14}, {0, 2, false, false, 114, 19},
        {0, 0, false, false, 66, 11}, {1, 1, false, false, 180, 30}, {1, 0, true, false, 108, 18},
        {0, 1, true, true, 6, 1},     {1, 0, false, true, 6, 1},
    };
    for (const HealthCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << int(c.style) << ", difficulty " << int(c.difficulty)
                                        << (c.pickup ? ", pickup" : "") << (c.quick ? ", quick" : ""));
        nextCase();
        savedata::opts.difficulty = c.difficulty;
        // The bit is set here but not cleared, so a case without the pickup relies on nextCase
        // having reset the save of the case before.
        if (c.pickup) savedata::sav.pickupHave[0] |= 1u << 5;
        systems::world::state.quickBossFights = c.quick;
        openLevel();
        makeBoss(200, 100, c.style);
        EXPECT_EQ(m().health, c.health);
        if (!c.quick) {
            EXPECT_EQ(mamacuda::MamacudaHealth(static_cast<int8_t>(c.style)), c.health);
        }
        // The bar shows sixths of the health, rounded up, so it stays above zero while health is
        // left. From 150 it starts at 155 / 6 = 25, and after one damage 154 / 6 still gives 25.
        bar::show((c.health + 5) / 6);
        mamacuda::setActive(boss, true);
        mamacuda::setBossState(boss, mamacuda::bsFighting);
        shootPilot(1);
        update();
        EXPECT_EQ(m().health, c.health - 1);
        EXPECT_EQ(bar::state.bossHealthbarSys->bars[0].value, c.barAfterOneDamage);
    }
    EXPECT_EQ(mamacuda::MamacudaHealth(2), 0);
}

// ---- damage

TEST_F(Boss, OnlyThePilotTakesDamageAndOnlyWhileActiveAndFighting) {
    openLevel();
    makeBoss(200, 100);
    ASSERT_NE(pilot(), nullptr);
    const int16_t full = m().health;
    // The hull shrugs shots off; the nose's own bullets bounce.
    const HitInfo shot{.kind = systems::actors::hkShot, .source = boss, .damage = 6, .player = 0};
    EXPECT_EQ(boss->impl->hit(boss, &shot), 0u);
    Actor* own = actors::bullet::fire({px(200), px(100)}, {1536, 0}, -1, true, -1, 0);
    const HitInfo ownShot{.kind = systems::actors::hkShot, .source = own, .damage = 6, .player = 0};
    // The two hits differ in their source alone: a bullet from fire() here, the boss above. That
    // changes the answer from 0 to 4, the value for a bounce.
    EXPECT_EQ(boss->impl->hit(boss, &ownShot), 4u);
    // An inactive pilot lets shots bounce.
    mamacuda::setBossState(boss, mamacuda::bsFighting);
    EXPECT_EQ(shootPilot(6), 4u);
    update();
    EXPECT_EQ(m().health, full);
    // Active, but the boss is driven by scripts: the hit waits.
    mamacuda::setActive(boss, true);
    mamacuda::setBossState(boss, mamacuda::bsScripted);
    EXPECT_EQ(shootPilot(6), 0u);
    update();
    EXPECT_EQ(m().health, full);
    // Fighting: taken, hurt for 15 updates, then fighting again.
    mamacuda::setBossState(boss, mamacuda::bsFighting);
    // No new shot is sent. This update takes the 6 damage that has waited on the pilot since the
    // scripted state, so a hit left over from a script counts once the fight begins.
    update();
    EXPECT_EQ(m().health, full - 6);
    EXPECT_EQ(m().state, mamacuda::bsHurt);
    EXPECT_EQ(actors::prop::animId(m().anim), gfx::animSubmarineHurt);
    EXPECT_EQ(actors::prop::animId(mamacuda::pilotOf(pilot()).anim), gfx::animPilotHurtRight);
    // Counts the updates after the one that took the hit; the limit of 40 ends the loop if the
    // hurt state never does.
    int n = 0;
    while (m().state == mamacuda::bsHurt && n < 40) update(), ++n;
    EXPECT_EQ(n, 15);
    EXPECT_EQ(m().state, mamacuda::bsFighting);
    // At zero health a hit is ignored.
    m().health = 0;
    // The zero was written straight into the health, so no defeat has begun. The state staying
    // bsFighting shows that the hit starts neither the hurt nor the defeat, and the health does
    // not go below zero.
    shootPilot(6);
    update();
    EXPECT_EQ(m().health, 0);
    EXPECT_EQ(m().state, mamacuda::bsFighting);
}

// The hurt picture uses the same anim as the turn and overwrites its frame, so the frame is kept
// on the pilot as savedTurnFrame. When the hurt ends, action 22 is running again with that frame
// put back.
TEST_F(Boss, AHitDuringATurnResumesTheTurnFromItsSavedFrame) {
    openLevel();
    makeBoss(200, 100);
    mamacuda::setActive(boss, true);
    mamacuda::setBossState(boss, mamacuda::bsFighting);
    mamacuda::runAction(boss, 22);
    ASSERT_EQ(actors::prop::animId(m().anim), gfx::animSubmarineTurn);
    updates(10);
    const int64_t frame = m().anim.frame;
    // The turn has to be past its first frame, or a turn restarted from 0 would pass the check
    // below as well.
    ASSERT_GT(frame, 0);
    shootPilot(1);
    update();
    EXPECT_EQ(m().state, mamacuda::bsHurt);
    EXPECT_EQ(mamacuda::pilotOf(pilot()).savedTurnFrame, frame);
    while (m().state == mamacuda::bsHurt) update();
    EXPECT_EQ(m().action, 22);
    EXPECT_EQ(actors::prop::animId(m().anim), gfx::animSubmarineTurn);
    EXPECT_EQ(m().anim.frame, frame);
    EXPECT_FALSE(mamacuda::facingLeftBoss(boss));
    // The turn ends from there and the body faces the other way.
    int n = 0;
    while (m().action == 22 && n < 60) update(), ++n;
    EXPECT_TRUE(mamacuda::facingLeftBoss(boss));
    EXPECT_LT(n, 24);
}

// ---- the defeat

void busyFor60Frames(drune::lib::lcoro::Coro&) { systems::cutscene::wait(60); }

TEST_F(Boss, TheDefeatStartsEachArenasEndScriptOnceAfterARunningScriptEnds) {
    const struct {
        uint8_t style;
        const char* script;
    } cases[] = {{0, "MamacudaBossFightEnd"}, {1, "FinishMamacudaTotummyBossFight"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        nextCase();
        openLevel();
        makeBoss(200, 100, c.style);
        mamacuda::setActive(boss, true);
        mamacuda::setBossState(boss, mamacuda::bsFighting);
        EXPECT_TRUE(mamacuda::inMamacudaFight());
        // Less than the 6 damage to come, so the health must stop at 0 and not reach -2.
        m().health = 4;
        // This script is still running when the boss is defeated, so the end script has to wait
        // for it.
        systems::cutscene::startScript(busyFor60Frames);
        shootPilot(6);
        frame();
        EXPECT_EQ(m().state, mamacuda::bsDefeated);
        EXPECT_EQ(m().health, 0);
        EXPECT_FALSE(mamacuda::inMamacudaFight());
        const std::string line = std::string("Script ") + c.script + " is not written yet.";
        int started = -1, busyEnded = -1;
        for (int i = 1; i <= 100 && started < 0; ++i) {
            frame();
            // Notes the first frame with no script running. The start is looked for from the
            // following frame on: if the busy script is gone at i = 60, the end script has to show
            // at i = 61.
            if (busyEnded < 0 && !systems::cutscene::scriptInProgress()) busyEnded = i;
            // A written end script runs on; a stand-in logs its name and ends.
            if (busyEnded > 0 && i > busyEnded && (host.logged(line) || systems::cutscene::scriptInProgress()))
                started = i;
        }
        EXPECT_GT(busyEnded, 0);
        EXPECT_EQ(started, busyEnded + 1);
        // Empties the log of the first start, so a second one during the defeat or the 60 frames
        // after it would be seen.
        host.clearLog();
        int n = 0;
        while (m().state == mamacuda::bsDefeated && n < 400) frame(), ++n;
        EXPECT_EQ(m().state, mamacuda::bsScripted);
        EXPECT_EQ(mamacuda::noseOf(nose()).state, mamacuda::nsAttached);
        frames(60);
        EXPECT_FALSE(host.logged(line)) << "started once";
        EXPECT_FALSE(mamacuda::inMamacudaFight());
    }
}

TEST_F(Boss, TheFightStateIsTrueOnlyWhileFightingOrHurt) {
    openLevel();
    // The question may be asked with no boss in the level, and the answer is then no.
    EXPECT_FALSE(mamacuda::inMamacudaFight());
    makeBoss(200, 100);
    const std::pair<uint8_t, bool> cases[] = {
        {mamacuda::bsScripted, false}, {mamacuda::bsFighting, true}, {mamacuda::bsHurt, true}, {mamacuda::bsDefeated, false}};
    for (const auto& [s, fighting] : cases) {
        mamacuda::setBossState(boss, s);
        EXPECT_EQ(mamacuda::inMamacudaFight(), fighting) << int(s);
    }
}

// ---- squeeze and crush

TEST_F(Boss, ThePlayerSqueezedAgainstAWallDiesOnlyUnderTheRam) {
    for (uint8_t action : {uint8_t{26}, uint8_t{0}, uint8_t{2}}) {
        SCOPED_TRACE(int(action));
        nextCase();
        openLevel(110);
        // Column 5 covers x 80 to 95, and rows 0 to 11 reach down to the floor's top at 192. The
        // player stands against its right face with the hull overlapping him from the other side,
        // so he has no room to be pushed out.
        for (int row = 0; row < 12; ++row) world::cellRef(5, row) = 1;  // a wall whose right face is x 96
        frames(5);
        standPlayer(96 + player::state.body.w / 2, kFloorY);
        makeBoss(200, kFloorY - 19);
        boss->body.x = player::state.body.x + px(player::state.body.w - 4);  // 4 pixels into the player
        mamacuda::disableCollisions(boss);
        mamacuda::runAction(boss, action);
        // He moves right, into the hull. Without this speed the check that a harmless squeeze
        // stops him would pass on its own.
        player::state.vel.x = 256;
        update();
        EXPECT_EQ(player::state.mode == player::pmDead, action == 26);
        if (action != 26) {
            EXPECT_EQ(player::state.vel.x, 0);
        }
    }
}

struct CrushCase {
    uint8_t action;
    uint8_t style;
    int16_t timer;  // the jump's frames so far
    bool grounded;
    bool dies;
    bool scripted = false;  // a script's jump (her entrance), outside the fight
};

// Only in the fight: her scripted entrance through the roof lands while the
// player's input is locked.
TEST_F(Boss, TheLandingCrushesAGroundedPlayerButNotWhileRisingNorOutsideTheFight) {
    // The jump, action 13, starts to crush at a count that depends on the arena: 49 in style 0, 29
    // in style 1, and one less spares him. Action 12 crushes without a count, action 0 not at all.
    // The last row repeats the deadly case of 12 outside the fight.
    const CrushCase cases[] = {
        {13, 0, 48, true, false}, {13, 0, 49, true, true}, {13, 1, 28, true, false}, {13, 1, 29, true, true},
        {12, 0, 0, true, true},   {12, 0, 0, false, false}, {0, 0, 0, true, false}, {12, 0, 0, true, false, true},
    };
    for (const CrushCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "action " << int(c.action) << ", style " << int(c.style) << ", timer " << c.timer
                                        << (c.scripted ? ", scripted" : ""));
        nextCase();
        openLevel(200);
        frames(5);
        makeBoss(200, 100, c.style);
        if (!c.scripted) mamacuda::setState(boss, mamacuda::bsFighting);
        mamacuda::runAction(boss, c.action);
        // Written after runAction, because starting an action can load the timer, as 31 does with
        // 300 and 32 with 80.
        m().actionTimer = c.timer;
        // A fall of 4 pixels an update. The start height below is raised by 1100, a little over
        // those 4 pixels, so the overlap comes from the fall itself.
        m().vy = 1024;
        mamacuda::disableCollisions(boss);
        // The hull's bottom 10 pixels into the player's head after this update's fall.
        boss->body.y = player::state.body.y + px(10 - boss->body.h) - 1100;
        // Set by hand after the frames that let him settle. The test then calls update() and not
        // frame(), so the player's own step cannot change it first.
        player::state.onFloor = c.grounded;
        update();
        EXPECT_EQ(player::state.mode == player::pmDead, c.dies);
        if (c.dies) {
            EXPECT_EQ(player::state.deathKind, player::dkFlattened);
        }
    }
}

// ---- scripts driving the boss

TEST_F(Boss, AScriptMovesTheBossThenItsQueuedActionRunsThenItIdles) {
    openLevel();
    makeBoss(200, 100);
    EXPECT_TRUE(mamacuda::idleActionComplete(boss));
    // The move starts at once as action 1, while the queued code waits on the pilot until it is
    // done. idleActionComplete has to stay false across the change from one to the other, or a
    // script waiting on it would go on before the turn.
    mamacuda::moveTo(boss, {px(260), px(90)});
    mamacuda::setQueuedAction(boss, 24);  // turn when facing right
    EXPECT_FALSE(mamacuda::idleActionComplete(boss));
    int n = 0;
    while (!mamacuda::idleActionComplete(boss) && n < 600) frame(), ++n;
    EXPECT_LT(n, 600);
    EXPECT_NEAR(mamacuda::boss::centreX(boss) >> 8, 260, 3);
    EXPECT_NEAR(mamacuda::boss::centreY(boss) >> 8, 90, 3);
    EXPECT_TRUE(mamacuda::facingLeftBoss(boss));
    EXPECT_TRUE(mamacuda::facingLeft(nose()));
    EXPECT_EQ(mamacuda::pilotOf(pilot()).queuedAction, 0);
    // The first 0 comes from making the body, the last from the empty queue sending it back to
    // idle.
    EXPECT_EQ(trace, (std::vector<int>{0, 1, 24, 0}));
}

// ---- the patterns' codes

// Completes the boss's current action as its step would (a turn flips it).
void complete(Actor* boss) {
    mamacuda::Mamacuda& m = mamacuda::bossOf(boss);
    // completion skips the action's own steps, so the flip a turn makes at its end is done here.
    // Otherwise later codes that look at the facing, such as 39, would see the wrong side.
    if (m.action == 22) mamacuda::setHflip(boss, !mamacuda::facingLeftBoss(boss));
    if (m.action == 32) m.count = 0;  // the pilot took enough to end the chase
    actors::mamacuda::boss::completion(boss, m);
}

// Every code a pattern starts until it hands over to the next pattern.
std::vector<int> runPattern(Actor* boss, uint8_t pattern) {
    mamacuda::Mamacuda& m = mamacuda::bossOf(boss);
    trace.clear();
    mamacuda::setPattern(boss, pattern);
    // setPattern starts the code of step 0 and each completion starts the next. The loop stops
    // with the last code started but not completed, because completing it would choose another
    // pattern and mix its codes into the trace. The guard ends a pattern that keeps looping.
    for (int guard = 0; guard < 60 && m.step < mamacuda::AttackPatterns[m.pattern].length - 1; ++guard) complete(boss);
    return trace;
}

TEST_F(Boss, EveryPatternRunsItsCodesAndTheEasiestSettingSkipsTheThirdShot) {
    openLevel();
    for (uint8_t difficulty = 0; difficulty < 3; ++difficulty) {
        savedata::opts.difficulty = difficulty;
        for (uint8_t p = 0; p < mamacuda::kPatternCount; ++p) {
            SCOPED_TRACE(testing::Message() << "difficulty " << int(difficulty) << ", pattern " << int(p));
            // The level is opened once for the whole table, so the previous boss is removed by
            // hand. The next actor is fetched before the current one is destroyed, so the walk
            // does not depend on a destroyed actor.
            for (Actor* a = systems::actors::firstActor(); a;) {
                Actor* next = systems::actors::nextActor(a);
                if (a->impl == &mamacuda::MamacudaImpl) systems::actors::destroyActor(a);
                a = next;
            }
            frame();  // the slots come free
            makeBoss(200, 100, p >= 4 && p <= 10 ? 1 : 0);
            mamacuda::setBossState(boss, mamacuda::bsFighting);
            // The player where each pattern's boss faces at its shots: to the
            // left after code 24, to the right after code 25.
            const bool facesLeftAtTheShots = p == 4 || p == 6;
            // The boss stands at 200, so 100 and 300 are clearly on either side. With the player
            // behind it, code 39 would leave for pattern 3 and the codes would not match the
            // table.
            putPlayerCentre(facesLeftAtTheShots ? 100 : 300);
            const mamacuda::AttackPattern& pat = mamacuda::AttackPatterns[p];
            std::vector<int> expected(pat.codes, pat.codes + pat.length);
            if (difficulty == 0 && p >= 4 && p <= 7) {
                // After 42: straight on after the 43 marker.
                const auto at42 = std::find(expected.begin(), expected.end(), 42);
                const auto at43 = std::find(expected.begin(), expected.end(), 43);
                // Takes out what follows 42, up to and including 43: a, 42, b, c, 43, d becomes a,
                // 42, d. The 42 stays because it is recorded before it jumps; the 43 is jumped
                // over and never recorded.
                expected.erase(at42 + 1, at43 + 1);
            }
            EXPECT_EQ(runPattern(boss, p), expected);
        }
    }
}

TEST_F(Boss, CodeThirtyNineWithThePlayerBehindSwitchesToTheRecoveryPattern) {
    openLevel();
    makeBoss(200, 100, 1);
    mamacuda::setBossState(boss, mamacuda::bsFighting);
    putPlayerCentre(300);  // behind a boss that faces left after code 24
    mamacuda::setPattern(boss, 4);
    while (m().action != 27) complete(boss);
    complete(boss);  // 27 done: 39 finds the player behind
    EXPECT_EQ(m().pattern, 3);
    EXPECT_EQ(m().step, 0);
    EXPECT_EQ(m().action, 21);
    // Code 39 is recorded even though it abandons its pattern, and 21, the first code of pattern
    // 3, follows within the same completion.
    EXPECT_EQ(std::vector<int>(trace.end() - 2, trace.end()), (std::vector<int>{39, 21}));
}

TEST_F(Boss, CodeThirtyEightEndsAPatternOnceTheStoredDamageExceedsTheArenasThreshold) {
    const struct {
        uint8_t style;
        int64_t stored;
        bool cut;
        uint8_t next;
    } cases[] = {{0, 18, false, 0}, {0, 19, true, 8}, {1, 36, false, 0}, {1, 37, true, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << int(c.style) << ", stored " << c.stored);
        nextCase();
        openLevel();
        makeBoss(200, 100, c.style);
        mamacuda::setBossState(boss, mamacuda::bsFighting);
        mamacuda::setPattern(boss, 3);  // 21, 16, 23, 38, ...
        // Completes 21 and 16, which leaves 23 running. The stored damage is written just before
        // 38 reads it.
        complete(boss);
        complete(boss);
        mamacuda::pilotOf(pilot()).storedDamage = c.stored;
        complete(boss);  // 23 done: 38
        if (c.cut) {
            EXPECT_EQ(m().pattern, c.next);
            EXPECT_EQ(m().step, 0);
            EXPECT_EQ(mamacuda::pilotOf(pilot()).storedDamage, 0);
        } else {
            EXPECT_EQ(m().pattern, 3);
            // Code 38 is step 3 and takes no time of its own: below the threshold the same
            // completion goes on to step 4 and starts 14.
            EXPECT_EQ(m().step, 4);
            EXPECT_EQ(m().action, 14);
        }
    }
}

struct ChoiceCase {
    const char* name;
    uint8_t style;
    bool low;         // health below half
    uint8_t pattern;  // the pattern that ends
    int64_t stored;
    bool halfHealthRun;
    int32_t bossX, playerX;  // centres, pixels
    uint8_t next;
    int firstCode;
    bool storedReset;
};

// In the treasure room the side pattern depends on the distance from the centre, with more than 80
// pixels counting as far. A boss at 857 is 81 right of 776 and gets pattern 6, at 856 it gets 4;
// at 695 it is 81 to the left and gets 7, at 696 it gets 5.
TEST_F(Boss, TheNextPatternFollowsTheArenaHealthAndDamage) {
    // Warehouse centre x 952, treasure room 776.
    const ChoiceCase cases[] = {
        {"low after 1, player right", 0, true, 1, 0, false, 952, 1000, 13, 41, false},
        {"low after 1, player left", 0, true, 1, 0, false, 952, 900, 14, 41, false},
        {"low after 0", 0, true, 0, 30, false, 952, 900, 1, 10, false},
        {"heavy damage", 0, false, 0, 19, false, 952, 900, 8, 9, true},
        {"damage at the threshold", 0, false, 1, 18, false, 952, 900, 11, 10, false},
        {"after 11", 0, false, 11, 0, false, 952, 900, 1, 10, false},
        {"first time low", 1, true, 11, 20, false, 776, 700, 10, 9, true},
        {"low after a side", 1, true, 5, 0, true, 776, 700, 2, 10, false},
        {"low, right of the player, far right", 1, true, 2, 0, true, 857, 700, 6, 41, false},
        {"low, right of the player", 1, true, 2, 0, true, 856, 700, 4, 41, false},
        {"low, left of the player, far left", 1, true, 2, 0, true, 695, 800, 7, 41, false},
        {"low, left of the player", 1, true, 2, 0, true, 696, 800, 5, 41, false},
        {"heavy damage in the treasure room", 1, false, 11, 37, false, 776, 700, 9, 3, true},
        {"after 11, right of the player", 1, false, 11, 36, false, 776, 700, 16, 41, false},
        {"after 11, left of the player", 1, false, 11, 0, false, 776, 800, 15, 41, false},
        {"after 16", 1, false, 16, 0, false, 776, 800, 11, 10, false},
    };
    openLevel();
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (Actor* a = systems::actors::firstActor(); a;) {
            Actor* next = systems::actors::nextActor(a);
            if (a->impl == &mamacuda::MamacudaImpl) systems::actors::destroyActor(a);
            a = next;
        }
        frame();  // the slots come free
        makeBoss(200, 100, c.style);
        mamacuda::setBossState(boss, mamacuda::bsFighting);
        const int16_t half = mamacuda::MamacudaHealth(static_cast<int8_t>(c.style)) / 2;
        // Exactly half still counts as healthy: of 180, 90 is healthy and 89 is low.
        m().health = c.low ? half - 1 : half;
        // Set directly and not through setPattern, which would start the pattern's first code.
        m().pattern = c.pattern;
        m().flags = c.halfHealthRun ? mamacuda::kHalfHealthRun : 0;
        mamacuda::pilotOf(pilot()).storedDamage = c.stored;
        centreBossOn(c.bossX, 100);
        putPlayerCentre(c.playerX);
        trace.clear();
        mamacuda::chooseNextPattern(boss);
        EXPECT_EQ(m().pattern, c.next);
        EXPECT_EQ(m().step, 0);
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(trace[0], c.firstCode);
        // In "low after 0" the stored 30 is over the warehouse's threshold of 18, yet it is kept
        // and pattern 1 follows, so low health is decided before heavy damage.
        EXPECT_EQ(mamacuda::pilotOf(pilot()).storedDamage, c.storedReset ? 0 : c.stored);
        if (c.style == 1 && c.low) {
            EXPECT_TRUE(m().flags & mamacuda::kHalfHealthRun);
        }
    }
    // A style that is neither arena falls back to pattern 0. The last case left pattern 11, so
    // this is a real change.
    mamacuda::state.mamacudaCombatStyle = 2;
    mamacuda::chooseNextPattern(boss);
    EXPECT_EQ(m().pattern, 0);
}

// ---- bombs and the chase

TEST_F(Boss, TheFlameBombRunOnTheEasiestSettingWarnsAtOnceAndBombsOnItsThreeHundredthUpdate) {
    savedata::opts.difficulty = 0;
    openLevel();
    openGroundFlameSys({px(0), px(kFloorY - 16)});
    actors::shadebeam::openShadeBeams();
    makeBoss(200, 100);
    mamacuda::runAction(boss, 31);
    EXPECT_TRUE(goon::state.goonBlockPrevented);
    EXPECT_EQ(m().actionTimer, 300);
    update();
    const auto& w = actors::goonzbomb::state.groundFlameSys->warnings;
    EXPECT_EQ(w.count, 4);
    EXPECT_EQ(w.timer, 270);
    // Starts at 1 for the update already run above, so n is the number of updates since the action
    // began.
    int n = 1;
    while (liveOf(&mamacuda::GoonzbombSpawnerImpl) == 0 && n < 400) update(), ++n;
    EXPECT_EQ(n, 300) << "the bomb on the 300th update, the timer run down from 300";
    Actor* spawner = nthOf(&mamacuda::GoonzbombSpawnerImpl, 0);
    ASSERT_NE(spawner, nullptr);
    // The bomb comes at the warehouse's centre, though the body was made at 200: its place belongs
    // to the arena and not to the boss.
    EXPECT_EQ(spawner->body.x, px(952));
    EXPECT_EQ(mamacuda::spawnerOf(spawner).stage, mamacuda::ssLight);
    EXPECT_EQ(mamacuda::spawnerOf(spawner).bombParam, actors::goonzbomb::bombParam(true, 72));
    EXPECT_TRUE(mamacuda::idleActionComplete(boss)) << "one bomb, then the (empty) queue";
}

TEST_F(Boss, TheChaseTurnsAfterABombWhenThePlayerIsBehindAndResumesWithAFreshTimer) {
    openLevel(100);
    frames(3);
    makeBoss(300, 120, 1);
    mamacuda::setBossState(boss, mamacuda::bsFighting);
    mamacuda::disableCollisions(boss);
    // Pattern and step are set by hand to put the boss at the chase, step 1 of pattern 9, so that
    // code 33 after the turn has a step to go back to.
    m().pattern = 9;  // 3, 32, 33, ...
    m().step = 1;
    mamacuda::runAction(boss, 32);
    ASSERT_EQ(m().action, 32);
    EXPECT_EQ(m().actionTimer, 80);
    EXPECT_EQ(m().count, 1);
    int n = 0;
    while (liveOf(&actors::goonzbomb::GoonzBombImpl) == 0 && n < 100) update(), ++n;
    EXPECT_EQ(n, 80);
    EXPECT_EQ(liveOf(&goon::GoonImpl), 1) << "a walking bomb sent at 40";
    EXPECT_EQ(m().action, 22) << "the player is behind: it turns";
    while (m().action == 22 && n < 200) update(), ++n;
    EXPECT_TRUE(mamacuda::facingLeftBoss(boss));
    EXPECT_EQ(m().action, 32);
    EXPECT_EQ(m().step, 1);
    EXPECT_EQ(m().actionTimer, 80);
    // Code 33 puts the boss back to step 1 and action 32 with a new count of 80 without 32 being
    // recorded again, so the trace ends on 33.
    EXPECT_EQ(std::vector<int>(trace.end() - 3, trace.end()), (std::vector<int>{32, 22, 33}));
}

// ---- a full pool

TEST_F(Boss, ABossMadeInAFullPoolMakesItsPilotAndNoseOnceThereIsRoom) {
    openLevel();
    std::vector<Actor*> fillers;
    while (systems::actors::freeSlots() > 1) fillers.push_back(make(&mamacuda::MamacudaTetherImpl, 0, 0));
    makeBoss(200, 100);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(pilot(), nullptr);
    EXPECT_EQ(nose(), nullptr);
    EXPECT_TRUE(host.logged("Mamacuda: no room for her pilot; made once there is room."));
    host.clearLog();
    // Without them the boss goes on: no damage, its nose codes done at once.
    mamacuda::setBossState(boss, mamacuda::bsFighting);
    mamacuda::runAction(boss, 14);
    update();
    EXPECT_NE(m().action, 14);
    updates(5);
    EXPECT_FALSE(host.loggedContaining("no room")) << "logged once";
    // Three slots are needed, for the pilot, the nose and one tether. That is why the tether count
    // below is the fillers less 3 plus 1.
    for (int i = 0; i < 3; ++i) systems::actors::destroyActor(fillers[static_cast<size_t>(i)]);
    frame();  // the destroyed slots come free
    update();
    ASSERT_NE(pilot(), nullptr);
    ASSERT_NE(nose(), nullptr);
    EXPECT_EQ(liveOf(&mamacuda::MamacudaTetherImpl), static_cast<int>(fillers.size()) - 3 + 1);
    mamacuda::setActive(boss, true);
    const int16_t before = m().health;
    shootPilot(6);
    update();
    EXPECT_EQ(m().health, before - 6);
}

// ---- the draw

TEST_F(Boss, TheHullDrawsWithItsNoseUntilTheNoseLeaves) {
    openLevel(100);
    makeBoss(200, 100);
    auto sprites = [] {
        // Sprites are taken from the top of the table downwards, so after setting objNum to the
        // full count, the amount it has dropped is the number of sprites drawn.
        drune::objs::objNum = drune::objs::kObjCount;
        drune::systems::drawSystems();
        return drune::objs::kObjCount - drune::objs::objNum;
    };
    const int64_t attached = sprites();
    mamacuda::setState(nose(), mamacuda::nsExtend);
    const int64_t out = sprites();
    EXPECT_EQ(out, attached) << "the nose's own sprite in place of the one on the hull";
    drune::systems::camera::cameraOffset = {2000, 2000};
    // The count covers whatever drawSystems draws, not just the boss, so fewer sprites are asked
    // for here and not none.
    EXPECT_LT(sprites(), attached);
}

}  // namespace
