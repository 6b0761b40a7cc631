// Frame pacing driven by a fake performance counter at 1 GHz, and the
// game's performance timer on the real one.
#include "velmo/frame_pacer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "velmo/services.h"

namespace {

constexpr uint64_t kFrequency = 1'000'000'000;
// From the pacing rules: trunc(1e9 / 60) and trunc(1e9 * 0.0008).
constexpr int64_t kFrame = 16'666'666;
constexpr int64_t kTol = 800'000;

TEST(FramePacer, DerivedConstants) {
    velmo::FramePacer p;
    p.start(0, kFrequency);
    EXPECT_EQ(p.ticksPerFrame, kFrame);
    EXPECT_EQ(p.snapTolerance, kTol);
    EXPECT_EQ(p.previousDelta, -1);
    EXPECT_EQ(p.frameAccumulator, 0);
}

struct SnapCase {
    const char* name;
    friend void PrintTo(const SnapCase& c, std::ostream* os) { *os << c.name; }
    int64_t averaged;
    int64_t snapped;
};

class FramePacerSnap : public ::testing::TestWithParam<SnapCase> {};

TEST_P(FramePacerSnap, SnapsToTheExpectedCandidate) {
    velmo::FramePacer p;
    p.start(0, kFrequency);
    EXPECT_EQ(p.snap(GetParam().averaged), GetParam().snapped);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FramePacerSnap,
    ::testing::Values(SnapCase{"ExactFrame", kFrame, kFrame},
                      SnapCase{"JustInsideOneFrame", kFrame + kTol - 1, kFrame},
                      SnapCase{"ToleranceIsStrict", kFrame + kTol, kFrame + kTol},
                      SnapCase{"BelowOneFrame", kFrame - kTol + 1, kFrame},
                      SnapCase{"HalfFrameStays", kFrame / 2, kFrame / 2},
                      // Within three tolerances of a third: the third wins before the half is tried.
                      SnapCase{"NearThirdBeatsHalf", kFrame / 3 + 3 * kTol - 1, kFrame / 3},
                      // A quarter is first snapped, then pulled on to the third.
                      SnapCase{"QuarterEndsAsThird", kFrame / 4, kFrame / 3},
                      SnapCase{"TwoFrames", 2 * kFrame + kTol / 2 - 1, 2 * kFrame},
                      SnapCase{"TwoFramesStrict", 2 * kFrame + kTol / 2, 2 * kFrame + kTol / 2},
                      SnapCase{"ThreeFrames", 3 * kFrame - kTol / 3 + 1, 3 * kFrame},
                      SnapCase{"FourFrames", 4 * kFrame + kTol / 4 - 1, 4 * kFrame},
                      SnapCase{"BetweenCandidates", 15'000'000, 15'000'000},
                      SnapCase{"OneSecond", 1'000'000'000, 1'000'000'000}),
    [](const auto& p) { return std::string(p.param.name); });

struct PassCase {
    const char* name;
    friend void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }
    std::vector<int64_t> deltas;  // raw counter interval before each pass
    std::vector<int> steps;       // steps run in each pass
};

class FramePacerPasses : public ::testing::TestWithParam<PassCase> {};

TEST_P(FramePacerPasses, StepsPerPass) {
    const auto& c = GetParam();
    velmo::FramePacer p;
    uint64_t counter = 5'000'000'000;  // the counter's origin is arbitrary
    p.start(counter, kFrequency);
    std::vector<int> steps;
    for (int64_t d : c.deltas) {
        counter += static_cast<uint64_t>(d);
        p.measure(counter);
        int n = 0;
        while (p.takeStep()) ++n;
        steps.push_back(n);
        EXPECT_EQ(p.previousDelta, d) << "the raw interval is remembered";
    }
    EXPECT_EQ(steps, c.steps);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FramePacerPasses,
    ::testing::Values(
        PassCase{"Steady60HzWithJitter", {kFrame + 300'000, kFrame - 500'000, kFrame, kFrame + 700'000}, {1, 1, 1, 1}},
        PassCase{"Display120Hz", {kFrame / 2, kFrame / 2, kFrame / 2, kFrame / 2, kFrame / 2, kFrame / 2},
                 {0, 1, 0, 1, 0, 1}},
        PassCase{"Display30Hz", {2 * kFrame + 1, 2 * kFrame + 1, 2 * kFrame + 1}, {2, 2, 2}},
        PassCase{"Display20Hz", {50'000'000, 50'000'000}, {3, 3}},
        // The first pass takes its own delta as the previous one: a first
        // interval of 1.5 frames runs one step and keeps half a frame.
        PassCase{"FirstPassUsesItsOwnDelta", {kFrame * 3 / 2, kFrame / 2}, {1, 1}},
        // A one-second stall is capped at six frames of backlog; the averaged
        // interval of the following pass still holds the stall, so it is
        // capped as well before the loop is back in step.
        PassCase{"LongStall", {kFrame, 1'000'000'000, kFrame, kFrame, kFrame}, {1, 6, 6, 1, 1}}),
    [](const auto& p) { return std::string(p.param.name); });

// A loop whose presenting does not wait for the display (the software
// renderer): passes of 2 ms would snap to a third of a frame and run the game
// five times too fast; sleeping until the next step is due, cut to whole
// milliseconds as SDL_Delay sleeps, every pass runs exactly one step.
TEST(FramePacer, SleepingUntilTheNextStepKeepsOneStepAPass) {
    constexpr int64_t kMs = 1'000'000;
    for (int64_t work : {int64_t{0}, 2 * kMs, 9 * kMs}) {
        SCOPED_TRACE(work);
        velmo::FramePacer p;
        uint64_t counter = 7'000'000'000;
        p.start(counter, kFrequency);
        std::vector<int> steps;
        for (int pass = 0; pass < 12; ++pass) {
            counter += static_cast<uint64_t>(work);
            const int64_t wait = p.ticksUntilNextStep(counter);
            EXPECT_GE(wait, 0);
            counter += static_cast<uint64_t>(wait / kMs * kMs);
            p.measure(counter);
            int n = 0;
            while (p.takeStep()) ++n;
            steps.push_back(n);
        }
        // The first pass may fall short by the cut milliseconds; from then on one a pass.
        EXPECT_EQ(std::vector<int>(steps.begin() + 2, steps.end()), std::vector<int>(10, 1));
    }
}

}  // namespace

namespace {

// The game's performance timer: the counter in seconds, with the frequency
// the frame timer read.
TEST(PerfTimer, SecondsOfThePerformanceCounter) {
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    velmo::setPerfTimerFrequency(frequency);
    const double before = static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(frequency);
    const double t0 = velmoGetPerfTimer();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const double t1 = velmoGetPerfTimer();
    const double after = static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(frequency);
    EXPECT_LE(before, t0);
    EXPECT_LE(t1, after);
    EXPECT_GE(t1 - t0, 0.03) << "seconds, not ticks or milliseconds";
    EXPECT_LT(t1 - t0, 5.0);

    // Divided by the frequency read when the frame timer started, whatever
    // that was (a tenth of the real one here: ten times the seconds).
    velmo::setPerfTimerFrequency(frequency / 10);
    const double scaled = velmoGetPerfTimer();
    EXPECT_GE(scaled, 10.0 * after * 0.999);
    velmo::setPerfTimerFrequency(frequency);
}

}  // namespace
