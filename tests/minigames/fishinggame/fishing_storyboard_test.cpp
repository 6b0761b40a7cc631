// A visit to the fishing game as the runner shows it, through the headless
// harness with the runner's keyboard, on a fresh save: from the world map
// into the basin, Yamo's five-line introduction, a cast, a bite struck, the
// fish reeled up and a tug of war won, with the card and the new-species
// banner and Yamo's comment; a second catch lost, the angler pulled into the
// water and back on the pier; an empty hook reeled back without a card;
// junk reeled out with the hook; and the exit key back to the world map.
// Golden pictures along the way.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "game_folder.h"
#include "tests/harness/golden.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

constexpr uint32_t kChoice = 0x300, kScene = 0x302, kHookState = 0x304, kHookX = 0x306, kHookY = 0x308,
                   kCameraY = 0x30A, kJunkX = 0x30C, kJunkCount = 0x30E, kState = 0x312, kFishCount = 0x314,
                   kLineWaits = 0x316, kNibbling = 0x318, kAnglerX = 0x31A, kBiterX = 0x31C, kBiterY = 0x31E,
                   kCardState = 0x320, kScript = 0x322, kAnglerState = 0x324, kKinds = 0x326;
enum Scene : uint16_t { onOther, onFishing, onMap };
enum GameState : uint16_t { fgIntro, fgReady, fgLineOut, fgFishOn, fgFinale, fgFailed, fgReelIn, fgCatchShown, fgCatchClosing };
enum HookState : uint16_t { hkRest, hkCast, hkInWater, hkFishOn, hkSnagged, hkFinale, hkReelOut };
constexpr uint16_t mwInWater = 5;
// The runner's keyboard with the default bindings: z jumps and confirms
// (the tug), the arrows steer, escape is the abort key.
enum Key : uint16_t { kNone = 0, kTug = 1, kUp = 2, kDown = 4, kLeft = 8, kRight = 16, kExit = 32 };
constexpr struct {
    uint16_t key;
    int32_t sdl;
} kKeys[] = {{kTug, SDLK_z}, {kUp, SDLK_UP}, {kDown, SDLK_DOWN}, {kLeft, SDLK_LEFT}, {kRight, SDLK_RIGHT}, {kExit, SDLK_ESCAPE}};

class FishingVisit : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::make_unique<test::GameFolder>(WENDLE_DIST_DIR);
        session = std::make_unique<harness::Session>(PROBE_MODULE);
        session->useRunnerInput();
        session->block().reg16(kChoice) = 2;
    }
    uint16_t word(uint32_t at) { return session->block().reg16(at); }
    void frame(uint16_t keys = kNone) {
        for (const auto& k : kKeys)
            if (((keys ^ held) & k.key) != 0) session->key(k.sdl, (keys & k.key) != 0);
        held = keys;
        session->run(1);
        storyboard::dumpEvery(session->picture(), session->framesRun(), 4, "FISHING_STORYBOARD_DUMP");
    }
    template <class Done>
    bool until(Done done, int limit, uint16_t keys = kNone) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frame(keys);
        }
        return done();
    }
    void tap(uint16_t with = kNone) {
        frame(kTug | with);
        frame(with);
    }
    // Every dialogue line confirmed until no script runs; the lines counted.
    int confirmLines(int limit = 2000) {
        int lines = 0;
        for (int i = 0; i < limit && word(kScript); ++i) {
            if (word(kLineWaits)) {
                tap();
                ++lines;
            } else {
                frame();
            }
        }
        return lines;
    }
    void golden(const std::string& name) {
        const auto result = harness::compareWithGolden(session->picture(), std::string(GOLDEN_DIR) + "/" + name + ".png",
                                                       GOLDEN_FAILURE_DIR, name);
        EXPECT_TRUE(result.ok) << result.message;
    }
    // The line out: cast, then the hook steered to the nearest fish that
    // bites until one nibbles, then struck.
    bool castAndStrike() {
        tap();
        if (!until([&] { return word(kHookState) == hkInWater; }, 120)) return false;
        for (int i = 0; i < 6000; ++i) {
            if (word(kNibbling)) {
                tap();
                return until([&] { return word(kState) == fgFishOn; }, 4);
            }
            const int fy = word(kBiterY), hy = word(kHookY), fx = word(kBiterX), hx = word(kHookX);
            uint16_t keys = kNone;
            if (fy && fy > hy + 3) keys = kDown;
            if (fy && fy + 3 < hy) keys = kUp;
            if (fy && std::abs(fy - hy) <= 3 && std::abs(fx - hx) > 40) keys = fx < hx ? kLeft : kRight;
            frame(keys);
            if (word(kState) != fgLineOut && word(kState) != fgFishOn) return false;
        }
        return false;
    }
    // Up to the surface with the fish on.
    bool reelUp() { return until([&] { return word(kState) == fgFinale; }, 3000, kUp); }

    std::unique_ptr<test::GameFolder> folder;
    std::unique_ptr<harness::Session> session;
    uint16_t held = kNone;
};

TEST_F(FishingVisit, FromTheMapACatchAFallAnEmptyHookJunkAndBack) {
    storyboard::Log log("FISHING_STORYBOARD_LOG");
    session->run(1);
    ASSERT_TRUE(until([&] { return word(kScene) == onMap; }, 200));
    for (int i = 0; i < 120; ++i) frame();
    tap();  // travel to the basin
    ASSERT_TRUE(until([&] { return word(kScene) == onFishing && word(kLineWaits); }, 600));
    golden("fishing_intro");
    EXPECT_EQ(confirmLines(), 6);  // five lines of meeting, then the exit key
    ASSERT_TRUE(until([&] { return word(kState) == fgReady; }, 60));
    for (int i = 0; i < 40; ++i) frame();
    golden("fishing_ready");

    // A catch: struck, reeled up, the tug of war won by tapping while the
    // angler keeps himself in the middle of the pier.
    ASSERT_TRUE(castAndStrike());
    ASSERT_TRUE(reelUp());
    for (int i = 0; i < 20; ++i) tap();
    golden("fishing_tug");
    for (int i = 0; i < 1200 && word(kState) == fgFinale; ++i) {
        const int x = word(kAnglerX);
        tap(x < 217 ? kRight : x > 221 ? kLeft : kNone);
    }
    ASSERT_EQ(word(kState), fgReelIn);
    ASSERT_TRUE(until([&] { return word(kState) == fgCatchShown; }, 400));
    for (int i = 0; i < 60; ++i) frame();
    golden("fishing_catch");
    EXPECT_EQ(word(kKinds), 1);
    tap();
    ASSERT_TRUE(until([&] { return word(kScript); }, 300));
    EXPECT_EQ(confirmLines(), 3);
    ASSERT_EQ(word(kState), fgReady);

    // Another fight lost: no taps, and the fish drags the angler in.
    ASSERT_TRUE(castAndStrike());
    ASSERT_TRUE(reelUp());
    ASSERT_TRUE(until([&] { return word(kState) == fgFailed; }, 1200));
    ASSERT_TRUE(until([&] { return word(kAnglerState) == mwInWater; }, 200));
    for (int i = 0; i < 30; ++i) frame();
    golden("fishing_fallen_in");
    tap();
    ASSERT_TRUE(until([&] { return word(kState) == fgReady; }, 200));
    for (int i = 0; i < 60; ++i) frame();
    golden("fishing_back_on_the_pier");
    EXPECT_EQ(word(kAnglerX), 219);

    // An empty hook: cast and straight back up, no card.
    tap();
    ASSERT_TRUE(until([&] { return word(kHookState) == hkInWater; }, 120));
    ASSERT_TRUE(until([&] { return word(kState) == fgReelIn; }, 600, kUp));
    ASSERT_TRUE(until([&] { return word(kState) == fgReady; }, 400));
    EXPECT_EQ(word(kCardState), 0);

    // Junk: steered onto a piece, then reeled out with it.
    const int junk = word(kJunkCount);
    tap();
    ASSERT_TRUE(until([&] { return word(kHookState) == hkInWater; }, 120));
    bool snagged = false;
    for (int i = 0; i < 4000 && !snagged; ++i) {
        const int jx = word(kJunkX), hx = word(kHookX);
        frame(!jx ? kDown : jx < hx - 4 ? kLeft : jx > hx + 4 ? kRight : kDown);
        snagged = word(kHookState) == hkSnagged;
    }
    ASSERT_TRUE(snagged);
    for (int i = 0; i < 10; ++i) frame();
    golden("fishing_snagged");
    ASSERT_TRUE(until([&] { return word(kState) == fgReelIn; }, 4000, kUp));
    ASSERT_TRUE(until([&] { return word(kState) == fgReady; }, 400));
    EXPECT_EQ(word(kJunkCount), junk - 1);

    // The exit key: back on the world map.
    frame(kExit);
    frame();
    ASSERT_TRUE(until([&] { return word(kScene) == onMap; }, 300));
    for (int i = 0; i < 60; ++i) frame();
    golden("fishing_left_for_the_map");
    EXPECT_EQ(log.count("Panic"), 0);
}

}  // namespace
