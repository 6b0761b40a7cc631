// The story's in-engine cutscenes as the runner shows them, each entered
// directly through the headless harness: golden pictures at named frames
// (the attack's two pictures of the warship with the near fighter, the
// crash's glide, the cliff before and after the view has sunk to the hero
// in two of the player's palettes, the landing from the sky to the
// settled ship and its last flame); the landing's soft reset.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game_folder.h"
#include "tests/harness/golden.h"
#include "tests/harness/harness.h"

namespace {

constexpr uint32_t kScene = 0x300, kPalette = 0x302, kOn = 0x304;
enum Cutscene : uint16_t { cAttack = 1, cCrash = 2, cCliff = 3, cLanding = 4 };

struct Shot {
    int frame;  // frames since the harness started
    const char* name;
};

class StoryGolden : public ::testing::Test {
protected:
    void open(Cutscene scene, uint16_t palette = 0) {
        session.reset();
        folder.reset();
        folder = std::make_unique<test::GameFolder>(WENDLE_DIST_DIR);
        folder->writeSavedOptions(0);
        session = std::make_unique<harness::Session>(PROBE_MODULE);
        session->block().reg16(kScene) = scene;
        session->block().reg16(kPalette) = palette;
    }
    void TearDown() override {
        session.reset();
        folder.reset();
    }
    uint16_t word(uint32_t at) { return session->block().reg16(at); }
    void runTo(int frame) { session->run(frame - session->framesRun(), {{session->framesRun(), 0}}); }
    void shots(Cutscene scene, std::initializer_list<Shot> list) {
        for (const Shot& s : list) {
            SCOPED_TRACE(s.name);
            runTo(s.frame);
            EXPECT_EQ(word(kOn), scene);
            const auto result = harness::compareWithGolden(
                session->picture(), std::string(GOLDEN_DIR) + "/" + s.name + ".png", GOLDEN_FAILURE_DIR, s.name);
            EXPECT_TRUE(result.ok) << result.message;
        }
    }

    std::unique_ptr<test::GameFolder> folder;
    std::unique_ptr<harness::Session> session;
};

TEST_F(StoryGolden, Attack) {
    open(cAttack);
    shots(cAttack, {{60, "story_attack_early"}, {126, "story_attack_late"}});
}

TEST_F(StoryGolden, Crash) {
    open(cCrash);
    shots(cCrash, {{50, "story_crash_start"}, {180, "story_crash_late"}});
}

TEST_F(StoryGolden, CliffInTwoOfThePlayersPalettes) {
    open(cCliff);
    shots(cCliff, {{80, "story_cliff_sky"}, {340, "story_cliff_hero"}});
    open(cCliff, 7);
    shots(cCliff, {{340, "story_cliff_hero_palette7"}});
}

TEST_F(StoryGolden, LandingEndsInASoftReset) {
    open(cLanding);
    shots(cLanding, {{80, "story_landing_descent"}, {240, "story_landing_dust"}, {520, "story_landing_settled"}, {660, "story_landing_flame"}});
    int n = 0;
    while (!session->block().softResetRequest && n < 500) runTo(session->framesRun() + 1), ++n;
    EXPECT_EQ(session->block().softResetRequest, 1);
}

}  // namespace
