// The opening's arrival at the outpost through the headless harness: the
// arrival at the planet and the observatory's establishing shot started
// directly (their camera paths, the ship's passes, the glow's blend, how
// each ends), and a new game from the title's NEW GAME to play, each
// scene of the chain handing over only through its script's last step.
// Golden pictures at named frames of each scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game_folder.h"
#include "tests/harness/golden.h"
#include "tests/harness/harness.h"
#include "wendle/savedata_record.h"

namespace {

constexpr uint32_t kRun = 0x300, kChain = 0x302, kFrames = 0x304, kStep = 0x306, kCameraX = 0x308,
                   kCameraY = 0x30A, kLeft = 0x30C, kShipX = 0x30E, kAlpha = 0x310, kPink = 0x312;
constexpr uint16_t kArrival = 5, kObservatory = 6, kLevelView = 7, kPlay = 8;
constexpr uint16_t kThroughLastStep = 1;

// The frames (of each scene, 1 on its first) on which the scripts' steps
// land: a wait of n frames resumes its script n + 1 frames later, the first
// one (begun in the scene's show) n frames later.
constexpr uint16_t kArrivalPass = 162;       // 1 + 50 + 111: the first pass
constexpr int kArrivalFrames = 286;          // + 11 + 47 + 66: the last step
constexpr uint16_t kObservatoryStreak = 65;  // 1 + 64: the streak's first frame
constexpr uint16_t kObservatoryTilt = 115;   // + 50: the tilt's first frame
constexpr int kObservatoryFrames = 494;      // + 221 + 151 + 7: the last step

// One frame as the probe published it.
struct Seen {
    uint16_t chain, frames, step, left, alpha, pink;
    int16_t cameraX, cameraY, shipX;
};

class Opening : public testing::Test {
protected:
    void open(uint16_t run) {
        session_.reset();
        folder_.reset();
        folder_ = std::make_unique<test::GameFolder>(WENDLE_DIST_DIR);
        folder_->writeSavedOptions(0, 100, 0);
        session_ = std::make_unique<harness::Session>(PROBE_MODULE);
        session_->block().reg16(kRun) = run;
        session_->useRunnerInput();
    }
    void TearDown() override {
        session_.reset();
        folder_.reset();
    }
    uint16_t word(uint32_t at) { return session_->block().reg16(at); }
    Seen seen() {
        return {word(kChain), word(kFrames), word(kStep), word(kLeft), word(kAlpha), word(kPink),
                static_cast<int16_t>(word(kCameraX)), static_cast<int16_t>(word(kCameraY)),
                static_cast<int16_t>(word(kShipX))};
    }
    struct Shot {
        uint16_t chain;
        uint16_t frame;  // of that scene
        const char* name;
    };
    // Runs frame by frame until `until` holds or `limit` frames have run,
    // recording each frame and taking the shots named for (scene, frame).
    // On each of `keyFrames` the `keys` go down for one frame (the runner's
    // keyboard; by default confirm, cancel and pause).
    std::vector<Seen> runUntil(int limit, const std::vector<Shot>& shots, bool (*until)(const Seen&),
                               const std::vector<int>& keyFrames = {},
                               std::vector<int32_t> keys = {SDLK_z, SDLK_x, SDLK_RETURN}) {
        std::vector<Seen> log;
        auto listed = [&](int f) { return std::find(keyFrames.begin(), keyFrames.end(), f) != keyFrames.end(); };
        for (int i = 0; i < limit; ++i) {
            if (listed(i) || listed(i - 1))
                for (int32_t k : keys) session_->key(k, listed(i));
            session_->run(1);
            log.push_back(seen());
            for (const Shot& s : shots)
                if (s.chain == log.back().chain && s.frame == log.back().frames) {
                    golden(s.name);
                    ++shotsTaken_;
                }
            if (until(log.back())) break;
        }
        return log;
    }
    void golden(const std::string& name) {
        const auto result = harness::compareWithGolden(session_->picture(), std::string(GOLDEN_DIR) + "/" + name + ".png",
                                                       GOLDEN_FAILURE_DIR, name);
        EXPECT_TRUE(result.ok) << name << ": " << result.message;
    }
    // The frame of `log` on which the scene `chain` had been up `frames` frames.
    static const Seen* at(const std::vector<Seen>& log, uint16_t chain, uint16_t frames) {
        for (const Seen& s : log)
            if (s.chain == chain && s.frames == frames) return &s;
        return nullptr;
    }
    static int framesOf(const std::vector<Seen>& log, uint16_t chain) {
        int n = 0;
        for (const Seen& s : log) n += s.chain == chain;
        return n;
    }

    std::unique_ptr<test::GameFolder> folder_;
    std::unique_ptr<harness::Session> session_;
    int shotsTaken_ = 0;
};

bool leftTheArrival(const Seen& s) { return s.chain != kArrival; }
bool leftTheObservatory(const Seen& s) { return s.chain != kObservatory; }

// The arrival: the camera falls from (180, -400) with velocity (-153, 307)
// and acceleration (-2, 3) (24.8) for 50 frames, then brakes by (2, 3) a
// frame to rest; the ship passes from (-120, 90) and from (-90, 150) at 45 px
// a frame; the pink copier is up one frame at each pass; the scene hands
// over on its script's last step only, keys or not.
TEST_F(Opening, ArrivalFallsBrakesAndHandsOverAtItsLastStep) {
    struct Row {
        uint16_t frame;
        int16_t cameraX, cameraY;
    };
    // From the camera's motion: point(n) after n integrations.
    const Row path[] = {{1, 179, -399}, {25, 162, -367}, {51, 139, -324}, {52, 138, -322}, {100, 99, -250},
                        {150, 79, -204}, {180, 76, -190}, {200, 76, -187}, {286, 76, -187}};
    for (bool keys : {false, true}) {
        SCOPED_TRACE(keys);
        open(1);
        std::vector<int> presses;
        if (keys)
            for (int f = 5; f < 400; f += 7) presses.push_back(f);
        const std::vector<Shot> shots =
            keys ? std::vector<Shot>{}
                 : std::vector<Shot>{{kArrival, 45, "arrival_falling"}, {kArrival, 150, "arrival_braking"},
                                     {kArrival, kArrivalPass, "arrival_pink_flash"},
                                     {kArrival, kArrivalPass + 3, "arrival_first_pass"},
                                     {kArrival, kArrivalPass + 14, "arrival_second_pass"}};
        const auto log = runUntil(600, shots, leftTheArrival, presses);
        for (const Row& r : path) {
            SCOPED_TRACE(r.frame);
            const Seen* s = at(log, kArrival, r.frame);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->cameraX, r.cameraX);
            EXPECT_EQ(s->cameraY, r.cameraY);
        }
        // The passes: placed, then 45 px a frame; a pink frame with each.
        const Seen* first = at(log, kArrival, kArrivalPass);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->step, 2);
        EXPECT_EQ(first->shipX, -120);
        EXPECT_EQ(first->pink, 1);
        EXPECT_EQ(at(log, kArrival, kArrivalPass + 1)->shipX, -75);
        EXPECT_EQ(at(log, kArrival, kArrivalPass + 1)->pink, 0);
        const Seen* second = at(log, kArrival, kArrivalPass + 11);
        EXPECT_EQ(second->step, 3);
        EXPECT_EQ(second->shipX, -90);
        EXPECT_EQ(second->pink, 1);
        int pinkFrames = 0;
        for (const Seen& s : log) pinkFrames += s.pink;
        EXPECT_EQ(pinkFrames, 2);
        // The closing fade's 65 frames, then the observatory.
        EXPECT_EQ(framesOf(log, kArrival), kArrivalFrames);
        EXPECT_EQ(log.back().chain, kObservatory);
        EXPECT_EQ(log.back().left, kThroughLastStep);
    }
    EXPECT_EQ(shotsTaken_, 5);
}

TEST_F(Opening, ArrivalWithFlashingOffShowsNoPink) {
    open(3);
    const auto log = runUntil(600, {{kArrival, kArrivalPass, "arrival_first_pass_calm"}}, leftTheArrival);
    for (const Seen& s : log) EXPECT_EQ(s.pink, 0);
    EXPECT_EQ(at(log, kArrival, kArrivalPass)->shipX, -120);
    EXPECT_EQ(log.back().chain, kObservatory);
}

// The observatory: the streak's 50 frames (alpha from 0 up by 22 a frame
// from its 42nd), the tilt from y -500 down to 0 eased over 220 frames with
// the mist round the summit parting, its blend rising (frames 110-140) and
// falling (150-200), then 150 frames' rest
// and the quick closing fade.
TEST_F(Opening, ObservatoryTiltsDownToTheSummitAndHandsOverAtItsLastStep) {
    struct Row {
        uint16_t tilt;
        int16_t cameraY;
        uint16_t alpha;
    };
    // y = easeInOutQuad(t / 220) x 500 - 500; the mist's blend by the tilt's frame.
    const Row tilt[] = {{0, -500, 0},   {55, -438, 0},  {110, -250, 0},  {120, -208, 51},
                        {125, -188, 76}, {140, -133, 153}, {145, -117, 153}, {150, -102, 160},
                        {165, -63, 112}, {175, -43, 80},  {200, -9, 0},    {220, 0, 0}};
    open(2);
    const std::vector<Shot> shots = {{kObservatory, 40, "observatory_sky"},
                                     {kObservatory, kObservatoryStreak + 20, "observatory_streak"},
                                     {kObservatory, kObservatoryTilt + 131, "observatory_mist"},
                                     {kObservatory, kObservatoryTilt + 160, "observatory_mist_parting"},
                                     {kObservatory, kObservatoryTilt + 300, "observatory_rest"}};
    const auto log = runUntil(800, shots, leftTheObservatory, {100, 200, 300});
    const Seen* first = at(log, kObservatory, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->cameraX, 0);
    EXPECT_EQ(first->cameraY, -500);
    EXPECT_EQ(at(log, kObservatory, kObservatoryStreak)->step, 1);
    EXPECT_EQ(at(log, kObservatory, kObservatoryStreak + 43)->alpha, 22);
    EXPECT_EQ(at(log, kObservatory, kObservatoryStreak + 49)->alpha, 156);
    for (const Row& r : tilt) {
        SCOPED_TRACE(r.tilt);
        const Seen* s = at(log, kObservatory, static_cast<uint16_t>(kObservatoryTilt + r.tilt));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->cameraX, 0);
        EXPECT_EQ(s->cameraY, r.cameraY);
        EXPECT_EQ(s->alpha, r.alpha);
    }
    EXPECT_EQ(framesOf(log, kObservatory), kObservatoryFrames);
    EXPECT_EQ(log.back().chain, kLevelView);
    EXPECT_EQ(log.back().left, kThroughLastStep);
    EXPECT_EQ(shotsTaken_, 5);
}

// A new game from the title to play: NEW GAME on the first file, the
// take-off, then every scene of the opening in its order with the player
// confirming every 45 frames, each left only through its script's last step
// (stand-ins through their own leaving, which the confirm key brings on),
// until the outpost's level is up. Golden pictures at named frames of each
// scene.
TEST_F(Opening, NewGameReachesPlayThroughTheWholeOpening) {
    open(0);
    session_->run(70);
    session_->key(SDLK_RETURN, true);
    session_->run(2);
    session_->key(SDLK_RETURN, false);
    session_->run(86);
    session_->key(SDLK_z, true);  // NEW GAME on the first file
    session_->run(2);
    session_->key(SDLK_z, false);
    const std::vector<Shot> shots = {
        {1, 40, "opening_first_talk"},           {2, 60, "opening_alert"},
        {3, 90, "opening_pursuer_video"},        {4, 60, "opening_chase"},
        {kArrival, 120, "opening_arrival"},      {kArrival, kArrivalPass + 2, "opening_arrival_pass"},
        {kObservatory, kObservatoryStreak + 30, "opening_streak"},
        {kObservatory, kObservatoryTilt + 200, "opening_observatory"},
        {kLevelView, 40, "opening_level_view"},  {kPlay, 90, "opening_play"},
    };
    // The player reads each line and confirms it a little later.
    std::vector<int> confirms;
    for (int f = 0; f < 9000; f += 45) confirms.push_back(f);
    const auto log =
        runUntil(9000, shots, [](const Seen& s) { return s.chain == kPlay && s.frames == 90; }, confirms, {SDLK_z});
    EXPECT_EQ(shotsTaken_, static_cast<int>(shots.size()));
    // The chain's scenes in their order, each left through its last step.
    std::vector<uint16_t> order;
    for (const Seen& s : log) {
        if (s.chain == 0 && order.empty()) continue;  // the title and its take-off
        if (order.empty() || order.back() != s.chain) {
            order.push_back(s.chain);
            if (order.size() > 1) { EXPECT_EQ(s.left, kThroughLastStep) << "left scene " << order[order.size() - 2]; }
        }
    }
    EXPECT_EQ(order, (std::vector<uint16_t>{1, 2, 3, 4, kArrival, kObservatory, kLevelView, kPlay}));
    EXPECT_EQ(framesOf(log, kArrival), kArrivalFrames);
    EXPECT_EQ(framesOf(log, kObservatory), kObservatoryFrames);
}

}  // namespace
