#include "actors/deathray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/deathraytools.h"
#include "actors/robots/scanbot.h"
#include "rides_fixture.h"

namespace ridetest {
namespace {

namespace dr = actors::deathray;
using dr::DeathRayImpl;

constexpr uint16_t kDeathRayKind = 75;

std::string trace(const std::vector<std::pair<int, int>>& runs) {
    std::string s;
    for (const auto& [state, frames] : runs) s += std::to_string(state) + "x" + std::to_string(frames) + " ";
    return s;
}

class DeathRays : public RideTest {
protected:

    void line(std::vector<levels::Polypoint> p) { map.polyline(std::move(p)); }
    // An emitter whose spawn point is (x, y): its body is 32 x 32 around it.
    static Actor* rayAt(int64_t x, int64_t y, uint32_t param) { return make(&DeathRayImpl, x, y, param); }
    static dr::View v(Actor* a) { return dr::view(a); }
    // Runs of (state, frames) over n frames.
    static std::vector<std::pair<int, int>> runs(Actor* a, int n) {
        std::vector<std::pair<int, int>> out;
        for (int f = 0; f < n; ++f) {
            frame();
            const int s = v(a).state;
            if (out.empty() || out.back().first != s) out.push_back({s, 0});
            ++out.back().second;
        }
        return out;
    }
    static void keepPlayerAway() { placePlayer(480); }
};

// The shared cycle: off, warning, three warm-ups, on, down again; its length
// is on + off + 92. A phase offset larger than the timer (just after a level
// opens) still lands in the right state.
TEST_F(DeathRays, TheTimedCycleAtAnyTimerAndPhase) {
    struct Case {
        int64_t timer, phase;
        uint8_t on, off;
        uint8_t state;
        int16_t left;
        bool activating;
    };
    const Case cases[] = {
        {0, 0, 60, 30, dr::lsOff, 30, true},
        {29, 0, 60, 30, dr::lsOff, 1, true},
        {30, 0, 60, 30, dr::lsWarning, 60, true},
        {90, 0, 60, 30, dr::lsWarmUp1, 4, true},
        {94, 0, 60, 30, dr::lsWarmUp2, 6, true},
        {100, 0, 60, 30, dr::lsWarmUp3, 6, true},
        {106, 0, 60, 30, dr::lsOn, 60, true},
        {165, 0, 60, 30, dr::lsOn, 1, true},
        {166, 0, 60, 30, dr::lsWarmUp3, 6, false},
        {172, 0, 60, 30, dr::lsWarmUp2, 6, false},
        {178, 0, 60, 30, dr::lsWarmUp1, 4, false},
        {182, 0, 60, 30, dr::lsOff, 30, true},    // 182 = the cycle's length: off again
        {0, 6, 60, 30, dr::lsWarmUp2, 2, false},  // a timer below the offset: 176 frames into the cycle
        {3, 36, 60, 30, dr::lsOn, 17, true},      // -33 mod 182 = 149: 43 frames into the lit beam
        {910000, 0, 60, 30, dr::lsOff, 30, true},  // 5000 cycles
        {10, 0, 0, 0, dr::lsWarning, 50, true},   // no off time: straight to the warning
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "timer " << c.timer << " phase " << c.phase);
        const dr::CycleAt at = dr::timedCycleAt(c.timer, c.phase, c.on, c.off);
        EXPECT_EQ(at.state, c.state);
        EXPECT_EQ(at.framesLeft, c.left);
        EXPECT_EQ(at.activating, c.activating);
    }
}

// Emitters made at any timer run the cycle in step with the shared timer:
// the same phase means the same state on every frame; a phase of k units is
// the same cycle k x 6 frames later. The counts of 6 frames keep 8 bits.
TEST_F(DeathRays, EmittersFollowTheSharedTimerShiftedByTheirPhase) {
    open(40);
    keepPlayerAway();
    const uint32_t timed = dr::onParam(5) | dr::offParam(4) | dr::kParamFixed | dr::kParamNoRumble;
    world::state.globalTimer = 1234;
    Actor* a = rayAt(100, 64, timed);
    frames(37);
    Actor* b = rayAt(200, 64, timed);  // made later, same phase
    Actor* c = rayAt(300, 64, timed | dr::phaseParam(3));
    EXPECT_EQ(v(a).cycleLength, 30 + 24 + 92);
    std::vector<int> statesC;
    std::vector<int> statesA;
    for (int f = 0; f < 400; ++f) {
        frame();
        ASSERT_EQ(v(a).state, v(b).state) << "frame " << f;
        ASSERT_EQ(v(a).stateTimer, v(b).stateTimer) << "frame " << f;
        statesA.push_back(v(a).state);
        statesC.push_back(v(c).state);
    }
    for (size_t f = 18; f < statesA.size(); ++f) ASSERT_EQ(statesC[f], statesA[f - 18]) << "frame " << f;
    const auto r = runs(a, 2 * 146);
    const std::string t = trace(r);
    EXPECT_NE(t.find("0x24 1x60 2x4 3x6 4x6 5x30 4x6 3x6 2x4 0x24"), std::string::npos) << t;
    EXPECT_EQ(v(rayAt(400, 64, dr::onParam(43) | dr::offParam(44) | dr::kParamFixed)).onTime, 2);  // 258 in 8 bits
    EXPECT_EQ(v(rayAt(400, 64, dr::onParam(43) | dr::offParam(44) | dr::kParamFixed)).offTime, 8);
}

// Switch mode skips the warning: turning on takes off -> 2 -> 3 -> 4 -> on
// from the frame after the switch, turning off the way back; an inverted
// emitter is on while its group is off. Nothing plays at create.
TEST_F(DeathRays, SwitchModeWarmsUpAndCoolsDownWithItsGroup) {
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted);
        nextCase();
        open(40);
        keepPlayerAway();
        const uint32_t param = dr::kParamSwitchMode | dr::groupParam(7) | dr::kParamFixed |
                               (inverted ? dr::kParamInverted : 0u);
        Actor* a = rayAt(100, 64, param);
        EXPECT_EQ(v(a).state, inverted ? dr::lsOn : dr::lsOff);
        EXPECT_TRUE(effects().empty());
        EXPECT_EQ(trace(runs(a, 30)), inverted ? "5x30 " : "0x30 ");
        // The change starts the frame after the group's.
        world::setSwitch(7, true);
        EXPECT_EQ(trace(runs(a, 40)), inverted ? "5x1 4x6 3x6 2x4 0x23 " : "0x1 2x4 3x6 4x6 5x23 ");
        EXPECT_EQ(played(45), !inverted);
        world::setSwitch(7, false);
        EXPECT_EQ(trace(runs(a, 40)), inverted ? "0x1 2x4 3x6 4x6 5x23 " : "5x1 4x6 3x6 2x4 0x23 ");
    }
}

// The beam runs from the emitter's face to the first solid pixel in its way,
// in each of the four directions; a wall inside the first 16 pixels, a slope's
// lowered top and a face already in a wall.
TEST_F(DeathRays, TheBeamStopsAtTheFirstSolidPixel) {
    struct Case {
        const char* name;
        int64_t x;  // the spawn point's x; y is 96 (body 80..111)
        uint32_t param;
        int64_t wallCol, wallRow;  // a cell of `kind` (-1: none)
        uint8_t kind;
        int32_t length;
    };
    const uint32_t across = dr::kParamHorizontal | dr::kParamFixed | dr::kParamNoRumble;
    const uint32_t down = dr::kParamFixed | dr::kParamNoRumble;
    const Case cases[] = {
        {"right, wall at 240", 160, across, 15, 6, 1, 240 - 176},
        {"right, wall 10 px beyond the face", 166, across, 12, 6, 1, 10},
        {"right, the face in the wall", 160, across, 11, 6, 1, 0},
        {"left, wall ending at 128", 160, across | dr::kParamLeft, 7, 6, 1, 144 - 128},
        {"down to the floor at 192", 160, down, -1, -1, 0, 192 - 112},
        {"down onto a slope lowered 2 px", 160, down, 10, 8, 3, 128 + 2 - 112},
        {"up to the ceiling", 160, down | dr::kParamUp, 10, 2, 1, 80 - 48},
        {"right, nothing until the level's width", 160, across, -1, -1, 0, 32 * 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        if (c.wallCol >= 0) map.fill(c.wallCol, c.wallRow, c.wallCol, c.wallRow, c.kind);
        open(40);
        Actor* ray = rayAt(c.x, 96, c.param);
        EXPECT_EQ(v(ray).beamLength, c.length);
        EXPECT_EQ(v(ray).beamBody.w * v(ray).beamBody.h, c.length * 16);
    }
}

// In the lit beam a player dies and every actor that can be hit is hit with
// the beam's kind and damage; before the beam is lit nothing is.
TEST_F(DeathRays, TheLitBeamKillsThePlayerAndHitsActors) {
    open(240);
    const uint32_t param = dr::kParamSwitchMode | dr::groupParam(3) | dr::kParamHorizontal | dr::kParamFixed;
    Actor* ray = rayAt(40, 176, param);  // beam along y 168..183, at the player's middle
    Actor* bot = make(&actors::robots::ScanBotImpl, 120, 176);
    const int16_t health = actors::robots::scanbot::view(bot).health;
    frames(20);
    EXPECT_NE(p().mode, player::pmDead);
    EXPECT_EQ(actors::robots::scanbot::view(bot).health, health);
    world::setSwitch(3, true);
    for (int f = 0; f < 30 && v(ray).state != dr::lsOn; ++f) frame();
    ASSERT_EQ(v(ray).state, dr::lsOn);
    frame();
    EXPECT_EQ(p().mode, player::pmDead);
    EXPECT_LT(actors::robots::scanbot::view(bot).health, health);
}

// The rumble falls with the distance to the beam and is gone at 128 px; a
// hotter state rumbles harder at the same distance.
TEST_F(DeathRays, RumbleFallsWithDistanceAndRisesWithTheState) {
    const drune::types::Body beam = {px(100), px(100), 200, 16};
    struct Case {
        int64_t centreX, centreY;
        uint8_t state;
        int32_t strength;
    };
    const Case cases[] = {
        {200, 108, dr::lsOn, 256},      // in the beam
        {200, 116 + 64, dr::lsOn, 128},  // 64 px below it
        {200, 116 + 128, dr::lsOn, 0},   // exactly 128 px: nothing
        {200, 116 + 200, dr::lsOn, 0},
        {300 + 32, 116 + 32, dr::lsOn, 128},  // beyond its end and below: the two add up
        {200, 116 + 64, dr::lsWarmUp1, 38},
        {200, 116 + 64, dr::lsWarmUp3, 102},
        {200, 108, dr::lsWarning, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.centreX << "," << c.centreY << " state " << int(c.state));
        const drune::types::Body body = {px(c.centreX - 7), px(c.centreY - 14), 14, 28};
        EXPECT_EQ(dr::rumbleStrength(body, beam, c.state), c.strength);
    }
    // Through the emitter's own rumble: near the lit beam the player's is set.
    open(240);
    Actor* ray = rayAt(40, 176, dr::kParamSwitchMode | dr::kParamInverted | dr::kParamHorizontal | dr::kParamFixed);
    player::state.invulnTimer = 100;
    frame();
    EXPECT_GT(v(ray).rumble[0], 200);
}

// A travelling emitter flies its polyline a pixel a frame on each axis. It
// carries a rider and kills him against a ceiling; it pushes a player it runs
// into and kills him only when the push is blocked.
TEST_F(DeathRays, ATravellingEmitterCarriesPushesAndCrushes) {
    // Back and forth along the line.
    line({{100, 150}, {140, 150}});
    open(40);
    Actor* ray = rayAt(116, 166, dr::polylineParam(0) | dr::kParamNoRumble);
    EXPECT_TRUE(v(ray).travelling);
    std::vector<int64_t> xs;
    for (int f = 0; f < 90; ++f) {
        frame();
        xs.push_back(left(ray));
    }
    EXPECT_EQ(xs[0], 100);  // the first frame reaches point 0
    EXPECT_EQ(xs[40], 140);
    EXPECT_EQ(xs[80], 100);

    // Up into the ceiling with a rider: crushed.
    nextCase();
    map.fill(0, 0, 31, 5, 1);  // ceiling bottom at 96
    line({{100, 150}, {100, 100}});
    open(300);
    ray = rayAt(116, 166, dr::polylineParam(0) | dr::kParamNoRumble);
    standPlayer(116, 140);  // dropped onto it as it starts to rise
    for (int f = 0; f < 30 && !p().ride.get(); ++f) frame();
    ASSERT_EQ(p().ride.get(), ray);
    frames(60);
    EXPECT_EQ(p().mode, player::pmDead);
    EXPECT_EQ(p().deathKind, 2);

    // Sideways into the player: pushed while there is room, crushed at a wall.
    for (bool wall : {false, true}) {
        SCOPED_TRACE(wall);
        nextCase();
        if (wall) map.fill(14, 0, 31, 11, 1);  // a wall from x 224
        line({{100, 160}, {200, 160}});
        open(40);
        standPlayer(216, kFloorY);
        ray = rayAt(116, 176, dr::polylineParam(0) | dr::kParamNoRumble);
        frames(101);
        if (wall) {
            EXPECT_EQ(p().mode, player::pmDead);
            EXPECT_EQ(p().deathKind, 2);
        } else {
            EXPECT_NE(p().mode, player::pmDead);
            EXPECT_EQ(left(ray) + 32, 232);
            EXPECT_GE(p().body.x >> 8, 232);  // pushed ahead of the emitter's face
        }
    }
}

// The level opens: a fixed emitter's 2 x 2 cells become solid, a travelling
// one's stay free; an emitter on a polyline the level lacks is not made.
TEST_F(DeathRays, TheLevelOpensWithSolidFixedEmittersAndRefusesAMissingPolyline) {
    line({{100, 40}, {200, 40}});
    add(kDeathRayKind, 160, 64, dr::kParamFixed | dr::kParamHorizontal);
    add(kDeathRayKind, 240, 64, dr::polylineParam(0));
    add(kDeathRayKind, 320, 64, dr::polylineParam(4));
    open(40);
    for (int64_t c : {9, 10})
        for (int64_t r : {3, 4}) EXPECT_EQ(world::cellAt(c, r), 1) << c << "," << r;
    EXPECT_EQ(world::cellAt(14, 3), 0);
    EXPECT_NE(actorOf(0), nullptr);
    EXPECT_NE(actorOf(1), nullptr);
    EXPECT_EQ(actorOf(2), nullptr);
    // Each emitter holds the flare record of its direction; the last one
    // out frees it.
    const auto& flares = actors::deathraytools::state;
    ASSERT_NE(flares.deathRayImpactHorizontal, nullptr);
    ASSERT_NE(flares.deathRayImpactVertical, nullptr);
    EXPECT_EQ(flares.deathRayImpactHorizontal->users, 1);
    EXPECT_EQ(flares.deathRayImpactVertical->users, 1);
    systems::actors::destroyActor(actorOf(1));
    EXPECT_EQ(flares.deathRayImpactVertical, nullptr);
    EXPECT_EQ(flares.deathRayImpactHorizontal->users, 1);
}

}  // namespace
}  // namespace ridetest
