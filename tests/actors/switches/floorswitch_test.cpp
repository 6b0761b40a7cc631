#include "actors/switches/floorswitch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../rides_fixture.h"
#include "actors/prop.h"
#include "drune/audio/songs.h"
#include "drune/audio/sounds.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "savedata.h"
#include "systems/cutscene.h"
#include "systems/multiplayer.h"
#include "systems/playerinput.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace ridetest {
namespace {

namespace fs = actors::floor_switch;
namespace oo = actors::on_off_switch;
namespace cs = systems::cutscene;
namespace gfx = korri::graphics;
namespace mp = systems::multiplayer;
using drune::lib::lcoro::Coro;

constexpr uint16_t kSwitchKind = 34, kOnOffKind = 77;
constexpr int kSfxTick = 32, kSfxPress = 33;
constexpr int64_t kPlateY = kFloorY - 5;  // the entity point: the plate's body lies on the floor's top rows

constexpr uint32_t switchParam(uint32_t group, uint32_t duration8 = 0, bool momentary = false, bool cell = false,
                               bool invisible = false) {
    return duration8 << 2 | group << 11 | static_cast<uint32_t>(momentary) << 16 |
           static_cast<uint32_t>(cell) << 29 | static_cast<uint32_t>(invisible) << 31;
}
constexpr uint32_t onOffParam(uint32_t group, bool off = false, uint32_t flag = 0, bool invisible = false) {
    return group << 11 | static_cast<uint32_t>(off) << 16 | flag << 17 | static_cast<uint32_t>(invisible) << 31;
}

bool next(int g) { return world::state.switchNext >> g & 1; }
bool curr(int g) { return world::state.switchCurr >> g & 1; }

int gCalls = 0;
int gScriptFrames = 0;
void waitScript(Coro&) {
    for (int i = 0; i < gScriptFrames; ++i) cs::yieldSafe();
}
// An entity procedure that starts a script of gScriptFrames frames.
void startsAScript() {
    ++gCalls;
    cs::startScript(waitScript);
}
void waitForever(Coro&) {
    for (;;) cs::wait(100);
}

class FloorSwitches : public RideTest {
protected:
    void SetUp() override {
        RideTest::SetUp();
        gCalls = 0;
        gScriptFrames = 0;
    }
    // A plate centred on pixel column x; the player starts far to its left.
    Actor* plate(uint16_t kind, int64_t x, uint32_t param, levels::EntityProc p = nullptr) {
        add(kind, x, kPlateY, param, p);
        return nullptr;
    }
    void openAway() {
        open(40);
        frames(3);  // the player lands
        effects();
    }
    static void onPlate(int64_t x) { standPlayer(x, kFloorY); }
    static void offPlates() { standPlayer(40, kFloorY); }
    int ticks() {
        const std::vector<int> e = effects();
        return static_cast<int>(std::count(e.begin(), e.end(), kSfxTick));
    }
    // Frames until the group's bit leaves switchNext (at most `limit`).
    static int framesUntilOff(int g, int limit) {
        for (int i = 1; i <= limit; ++i) {
            frame();
            drune::audio::countDownSoundCooldown();  // the effects' repeat guard
            if (!next(g)) return i;
        }
        return -1;
    }
};

// A script that turns a group on is seen in switchNext in that frame and in
// switchCurr from the next; a plate of the group follows from then on.
TEST_F(FloorSwitches, AScriptedPressShowsInSwitchNextThatFrameAndInSwitchCurrFromTheNext) {
    plate(kOnOffKind, 200, onOffParam(4));
    openAway();
    Actor* s = actorOf(0);
    ASSERT_NE(s, nullptr);
    cs::startScript([](Coro&) {
        world::setSwitch(4, true);
        cs::yieldSafe();
    });
    EXPECT_TRUE(next(4));
    EXPECT_FALSE(curr(4));
    EXPECT_FALSE(oo::viewOf(s).done);
    frame();
    EXPECT_TRUE(curr(4));
    frame();
    EXPECT_TRUE(oo::viewOf(s).done) << "the plate reads switchCurr";
}

// Untimed and timed switches: how long the group stays on after the player
// steps off, the ticks of a timed one (each counter value that is a
// multiple of 32), the music ducked while it runs and restored at the end,
// and longer while it is still held.
TEST_F(FloorSwitches, TimedAndUntimedSwitchesHoldTheirGroupForTheirTimeWithTicksAndTheMusicDucked) {
    struct Case {
        uint32_t duration8;
        int heldFrames;     // frames the player stays on after the press frame
        int offAfter;       // frames after stepping off until switchNext loses the group
        int ticks;
    };
    const Case cases[] = {
        {0, 0, 1, 0},     // untimed: the first frame not held
        {0, 30, 1, 0},    // held 30 frames: still the first frame let go
        {20, 0, 161, 5},  // 160 frames: ticks at 160, 128, 96, 64 and 32
        {4, 0, 33, 1},    // 32 frames: one tick
        {4, 50, 1, 1},    // held past its time: ends when let go
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "duration " << c.duration8 * 8 << " held " << c.heldFrames);
        nextCase();
        plate(kSwitchKind, 200, switchParam(3, c.duration8));
        openAway();
        Actor* s = actorOf(0);
        ASSERT_NE(s, nullptr);
        drune::audio::setMusicFade(7, 200);
        onPlate(200);
        frame();
        EXPECT_TRUE(fs::viewOf(s).activated) << "pressed and set in the frame the player stands on it";
        EXPECT_TRUE(next(3));
        EXPECT_EQ(drune::audio::musicFadeTarget(), c.duration8 ? 128 : 200);
        if (c.duration8) {
            EXPECT_EQ(drune::audio::musicFadeSpeed(), 5);
        }
        EXPECT_TRUE(s->flags & systems::actors::afNeverDespawn);
        const std::vector<int> pressed = effects();
        EXPECT_EQ(std::count(pressed.begin(), pressed.end(), kSfxPress), 1);
        frames(c.heldFrames);
        offPlates();
        EXPECT_EQ(framesUntilOff(3, 400), c.offAfter);
        EXPECT_EQ(ticks(), c.ticks);
        EXPECT_EQ(drune::audio::musicFadeTarget(), 256) << "restored, also when it never ducked";
        EXPECT_EQ(fs::viewOf(s).anim, gfx::animSwitchUp);
        EXPECT_FALSE(s->flags & systems::actors::afNeverDespawn);
    }
}

// Under an input lock a running timed switch stands still.
TEST_F(FloorSwitches, AnInputLockStopsTheCounter) {
    plate(kSwitchKind, 200, switchParam(3, 2));
    openAway();
    Actor* s = actorOf(0);
    onPlate(200);
    frame();
    offPlates();
    ++systems::playerinput::inputLock;
    frames(40);
    EXPECT_EQ(fs::viewOf(s).counter, 17);
    EXPECT_TRUE(next(3));
    --systems::playerinput::inputLock;
    EXPECT_EQ(framesUntilOff(3, 40), 17);
}

// With bit 29 a solid cell over the plate's top centre holds it down; without
// it the cell does nothing.
TEST_F(FloorSwitches, ASolidCellOverTheTopCentrePressesOnlyASwitchWithBit29) {
    for (bool cellBit : {true, false}) {
        SCOPED_TRACE(cellBit);
        nextCase();
        plate(kSwitchKind, 200, switchParam(5, 0, false, cellBit));
        openAway();
        Actor* s = actorOf(0);
        // The plate's body is rows 190-191 of the floor's top cell row 11 (176-191).
        const world::PixelRect cell = {192, 176, 208, 192};
        world::applyCells(cell, 1);
        frames(10);
        EXPECT_EQ(fs::viewOf(s).activated, cellBit);
        EXPECT_EQ(next(5), cellBit);
        world::applyCells(cell, 0);
        frame();
        EXPECT_FALSE(next(5));
    }
}

// While a script runs the press waits and takes effect when it ends; a
// momentary switch that is let go meanwhile returns to rest untouched.
TEST_F(FloorSwitches, APressWaitsForARunningScriptAndAMomentarySwitchLetGoReturnsToRest) {
    struct Case {
        bool momentary, heldThrough;
        bool activates;
    };
    for (const Case c : {Case{false, true, true}, Case{false, false, true}, Case{true, true, true},
                         Case{true, false, false}}) {
        SCOPED_TRACE(testing::Message() << "momentary " << c.momentary << " held " << c.heldThrough);
        nextCase();
        plate(kSwitchKind, 200, switchParam(6, 0, c.momentary));
        openAway();
        Actor* s = actorOf(0);
        gScriptFrames = 10;
        cs::startScript(waitScript);
        onPlate(200);
        frames(5);
        EXPECT_TRUE(fs::viewOf(s).pressing);
        EXPECT_EQ(fs::viewOf(s).anim, gfx::animSwitchDown);
        EXPECT_FALSE(next(6));
        if (!c.heldThrough) offPlates();
        int on = -1;
        for (int i = 1; i <= 12 && on < 0; ++i) {
            frame();
            if (next(6)) on = i;
        }
        EXPECT_EQ(on >= 0, c.activates);
        if (!c.activates) {
            EXPECT_FALSE(fs::viewOf(s).pressing);
            EXPECT_EQ(fs::viewOf(s).anim, gfx::animSwitchUp);
            EXPECT_EQ(drune::audio::musicFadeTarget(), 256);
        }
    }
}

// The entity's procedure runs once per press; the switch sets its group only
// after the script it started has ended. A momentary switch let go during
// that script rests with its procedure called, and its next press sets the
// group at once without calling it again.
TEST_F(FloorSwitches, TheEntityProcedureRunsOncePerPressBeforeTheGroupIsSet) {
    plate(kSwitchKind, 200, switchParam(7), proc(startsAScript));
    openAway();
    Actor* s = actorOf(0);
    gScriptFrames = 8;
    onPlate(200);
    frame();
    EXPECT_EQ(gCalls, 1);
    EXPECT_EQ(fs::viewOf(s).procState, 1);
    int on = -1, ended = -1;
    for (int i = 1; i <= 20 && on < 0; ++i) {
        frame();
        if (ended < 0 && !cs::scriptInProgress()) ended = i;
        if (next(7)) on = i;
    }
    EXPECT_EQ(gCalls, 1);
    EXPECT_GT(ended, 0);
    EXPECT_EQ(on, ended + 1) << "in the frame after the script's last";
    offPlates();
    frames(3);
    EXPECT_FALSE(next(7));
    onPlate(200);
    frame();
    EXPECT_EQ(gCalls, 2) << "a second press, a second call";

    nextCase();
    plate(kSwitchKind, 200, switchParam(7, 0, true), proc(startsAScript));
    openAway();
    s = actorOf(0);
    gScriptFrames = 8;
    onPlate(200);
    frames(3);
    offPlates();
    frames(12);
    EXPECT_FALSE(next(7));
    EXPECT_EQ(fs::viewOf(s).procState, 1);
    EXPECT_FALSE(fs::viewOf(s).pressing);
    onPlate(200);
    frame();
    EXPECT_TRUE(next(7)) << "at once";
    EXPECT_EQ(gCalls, 1);
}

// finishImmediately ends a running switch that is not held at its next
// update, lets a held one run on, and does nothing to one at rest.
TEST_F(FloorSwitches, FinishImmediatelyEndsARunningSwitchThatIsNotHeld) {
    plate(kSwitchKind, 200, switchParam(2, 20));
    openAway();
    Actor* s = actorOf(0);
    fs::finishImmediately(s);
    frame();
    EXPECT_FALSE(fs::viewOf(s).activated);
    onPlate(200);
    frames(6);
    fs::finishImmediately(s);
    frames(3);
    EXPECT_TRUE(next(2)) << "still held";
    offPlates();
    frame();
    EXPECT_FALSE(next(2)) << "ends when let go";

    onPlate(200);
    frame();
    offPlates();
    frames(5);
    EXPECT_TRUE(next(2)) << "running on its time";
    fs::finishImmediately(s);
    frame();
    EXPECT_FALSE(next(2));
    EXPECT_EQ(drune::audio::musicFadeTarget(), 256);
}

// autoPress presses as a player would (the script that does it waits first);
// another actor standing on it presses it for the frame it says so.
TEST_F(FloorSwitches, AutoPressAndAnotherActorPressLikeAPlayer) {
    plate(kSwitchKind, 120, switchParam(1));
    plate(kSwitchKind, 230, switchParam(2, 1));
    openAway();
    Actor* a = actorOf(0);
    Actor* b = actorOf(1);
    fs::autoPress(b);
    EXPECT_TRUE(fs::viewOf(b).pressing);
    EXPECT_EQ(fs::viewOf(b).anim, gfx::animSwitchDown);
    frame();
    EXPECT_TRUE(next(2));
    for (int i = 0; i < 4; ++i) {
        fs::pressFromActor(a);
        frame();
        EXPECT_TRUE(next(1));
    }
    frame();
    EXPECT_FALSE(next(1));
}

// Two players, two switches of one group: the first pressed holds the group
// and keeps its time full while either is held; the other shows the down look
// and cannot be pressed until the group goes off.
TEST_F(FloorSwitches, TwoSwitchesOfOneGroupInTwoPlayerPlay) {
    plate(kSwitchKind, 60, switchParam(9, 2));
    plate(kSwitchKind, 180, switchParam(9, 2));
    open(40, true);
    Actor* a = actorOf(0);
    Actor* b = actorOf(1);
    ASSERT_TRUE(a && b);
    // The players stand on a plate, or beside them (the level may have made
    // the plates on another repeat of the map).
    auto stand = [](int p, const Actor* on, int64_t dx = 0) {
        const int64_t x = (on->body.x >> 8) + 11 + dx, feet = (on->body.y >> 8) + 2;
        tp::rec(p).body = {px(x - 7), px(feet - 27), 14, 27};
        tp::rec(p).onFloor = true;
    };
    stand(0, a, 60);
    stand(1, a, 60);
    frames(2);
    stand(0, a);
    frame();
    EXPECT_TRUE(fs::viewOf(a).activated);
    stand(0, a, 60);
    stand(1, b);
    frames(2);
    EXPECT_FALSE(fs::viewOf(b).activated);
    EXPECT_FALSE(fs::viewOf(b).pressing);
    EXPECT_EQ(fs::viewOf(b).anim, gfx::animSwitchDown);
    frames(60);
    EXPECT_EQ(fs::viewOf(a).counter, 17) << "kept full while the other plate is held";
    stand(1, a, 60);
    EXPECT_EQ(framesUntilOff(9, 40), 17);
    frame();
    EXPECT_EQ(fs::viewOf(b).anim, gfx::animSwitchUp);
    stand(1, b);
    frame();
    EXPECT_TRUE(fs::viewOf(b).activated) << "pressable again";
}

// An invisible switch works but owns no tiles or palette and draws nothing;
// a visible one draws its plate as a picture and its mirror, 32 px wide.
TEST_F(FloorSwitches, AnInvisibleSwitchWorksUnseenAndAVisibleOneDrawsItsMirroredPlate) {
    auto users = [] { return gfx::palUsers(gfx::palUsages[gfx::staticGfxData[gfx::gfxFloorSwitch].paletteId]); };
    plate(kSwitchKind, 200, switchParam(4, 1, false, false, true));
    openAway();
    Actor* s = actorOf(0);
    EXPECT_EQ(s->flags, systems::actors::afNoDraw);
    onPlate(200);
    frame();
    offPlates();
    EXPECT_EQ(framesUntilOff(4, 20), 9);
    int before = users();
    systems::actors::destroyActor(s);
    EXPECT_EQ(users(), before) << "it held no palette";

    nextCase();
    plate(kSwitchKind, 200, switchParam(4));
    openAway();
    s = actorOf(0);
    frame();
    const auto screen = actors::prop::screenOf(s);
    std::vector<std::pair<int, bool>> drawn;  // x, flipped
    const OBJ_ATTR* oam = korri::kit::oamMem();
    for (int64_t i = drune::objs::objNumPrev; i < drune::objs::kObjCount; ++i) {
        const uint32_t y = oam[i].attr0 >> 16, x = oam[i].attr1 >> 16;
        if (static_cast<int16_t>(y) == screen.y - 5 && (oam[i].attr0 & 0xC000) == 0x4000)
            drawn.emplace_back(static_cast<int16_t>(x), (oam[i].attr1 & 0x1000) != 0);
    }
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<std::pair<int, bool>>{{screen.x - 5, false}, {screen.x + 11, true}}));
    before = users();
    systems::actors::destroyActor(s);
    EXPECT_EQ(users(), before - 1);
}

// ---- on/off switches

// An on/off switch sets its group for good and stays down; the group turned
// off by other means pops it up. An off switch whose group is on starts up,
// clears the group when pressed and pops up when a script sets it again.
TEST_F(FloorSwitches, OnOffAndOffSwitchesSetTheirGroupAndFollowItsChanges) {
    struct Case {
        bool off;
        bool groupAtStart;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.off ? "off switch" : "on switch");
        nextCase();
        plate(kOnOffKind, 200, onOffParam(8, c.off));
        world::state.switchNext = world::state.switchCurr = 0;
        open(40);
        world::setSwitch(8, c.groupAtStart);
        world::state.switchCurr = world::state.switchNext;
        systems::spawners::doDespawn(&systems::spawners::spawners[0]);
        systems::spawners::fullUpdate();
        frames(3);
        Actor* s = actorOf(0);
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(oo::viewOf(s).done);
        EXPECT_EQ(oo::viewOf(s).anim, gfx::animOnOffSwitchUp);
        onPlate(200);
        frame();
        EXPECT_TRUE(oo::viewOf(s).done);
        EXPECT_EQ(next(8), !c.off);
        EXPECT_EQ(oo::viewOf(s).anim, gfx::animOnOffSwitchDown);
        frames(5);
        EXPECT_TRUE(oo::viewOf(s).done) << "stays down";
        offPlates();
        world::setSwitch(8, c.off);  // the group changed back elsewhere
        frames(2);
        EXPECT_FALSE(oo::viewOf(s).done);
        EXPECT_EQ(oo::viewOf(s).anim, gfx::animOnOffSwitchUp);
        world::setSwitch(8, !c.off);  // and to the switch's state again: down without a press
        frames(2);
        EXPECT_TRUE(oo::viewOf(s).done);
    }
}

// A flag number keeps the switch's effect in the save: the level opened
// again makes the switch down and its group on from the first frame.
TEST_F(FloorSwitches, AnOnOffSwitchWithAFlagKeepsItsGroupInTheSaveAcrossAVisit) {
    savedata::sav.switchFlags = 0;
    plate(kOnOffKind, 200, onOffParam(8, false, 5));
    openAway();
    onPlate(200);
    frame();
    EXPECT_EQ(savedata::sav.switchFlags, 1u << 4);
    const uint32_t flags = savedata::sav.switchFlags;
    const std::vector<levels::SpawnInfo> level = entities;

    nextCase();
    savedata::sav.switchFlags = flags;
    entities = level;
    open(40);
    EXPECT_TRUE(curr(8)) << "from the first frame";
    EXPECT_TRUE(oo::viewOf(actorOf(0)).done);
    EXPECT_EQ(oo::viewOf(actorOf(0)).anim, gfx::animOnOffSwitchDown);

    // An off switch with the flag clears it.
    nextCase();
    savedata::sav.switchFlags = flags;
    plate(kOnOffKind, 200, onOffParam(8, true, 5));
    openAway();
    onPlate(200);
    frame();
    EXPECT_EQ(savedata::sav.switchFlags, 0u);
    EXPECT_FALSE(next(8));
}

// The on/off switch's press waits for scripts and for the script its
// procedure starts, the procedure called once.
TEST_F(FloorSwitches, AnOnOffSwitchsPressWaitsForItsProcedureAndItsScript) {
    plate(kOnOffKind, 200, onOffParam(2), proc(startsAScript));
    plate(kOnOffKind, 240, onOffParam(3, false, 0, true));
    openAway();
    Actor* s = actorOf(0);
    Actor* hidden = actorOf(1);
    EXPECT_EQ(hidden->flags, systems::actors::afNoDraw | systems::actors::afNotObstacle);
    gScriptFrames = 6;
    onPlate(200);
    frame();
    EXPECT_EQ(gCalls, 1);
    EXPECT_TRUE(oo::viewOf(s).pressing);
    EXPECT_TRUE(s->flags & systems::actors::afNeverDespawn);
    int on = -1, ended = -1;
    for (int i = 1; i <= 12 && on < 0; ++i) {
        frame();
        if (ended < 0 && !cs::scriptInProgress()) ended = i;
        if (next(2)) on = i;
    }
    EXPECT_GT(ended, 0);
    EXPECT_EQ(on, ended + 1);
    EXPECT_EQ(gCalls, 1);
    EXPECT_FALSE(s->flags & systems::actors::afNeverDespawn);
    cs::startScript(waitForever);
    oo::pressFromActor(hidden);
    frames(3);
    EXPECT_TRUE(oo::viewOf(hidden).pressing);
    EXPECT_FALSE(next(3)) << "waits for the script";
}

}  // namespace
}  // namespace ridetest
