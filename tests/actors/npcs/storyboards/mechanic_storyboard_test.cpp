// Clunkee's talk through the headless harness, in English, Japanese and
// Arabic: the player walks up beside him on his ledge and talks (Up), is
// placed in front of him and reads the five lines and the card's line (the
// confirm key), then takes his friendship card. Golden pictures at chosen
// frames.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kRight = hw::keyRight, kUp = hw::keyUp;
constexpr int kFirstConfirm = 300, kConfirmEvery = 45, kConfirms = 16, kFrames = 1100;

void run(const char* language, const std::string& prefix) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    setenv("WENDLE_NPC_LANGUAGE", language, 1);
    const std::string first = prefix + "_first_line", card = prefix + "_card_line", popup = prefix + "_card";
    const storyboard::Shot shots[] = {
        {295, first.c_str()},  // placed in front of him, his first line shown
        {720, card.c_str()},   // the card's line
        {790, popup.c_str()},  // his friendship card
    };
    harness::Session session(PROBE_MODULE);
    session.useRunnerInput();  // the confirm key is the keyboard's
    const std::vector<KeyStep> keys = {{0, 0}, {75, kRight}, {100, 0}, {110, kUp}, {140, 0}};
    int compared = 0;
    session.run(kFrames, keys, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, shots, "NPC_STORYBOARD_DUMP", prefix.c_str());
        const int since = frame + 1 - kFirstConfirm;
        if (since >= 0 && since / kConfirmEvery < kConfirms) session.key(SDLK_z, since % kConfirmEvery < 2);
    });
    EXPECT_EQ(compared, 3);
    unsetenv("WENDLE_NPC_LANGUAGE");
}

TEST(MechanicStoryboard, HisTalkInEnglish) { run("0", "mechanic_en"); }
TEST(MechanicStoryboard, HisTalkInJapanese) { run("3", "mechanic_ja"); }
TEST(MechanicStoryboard, HisTalkInArabic) { run("6", "mechanic_ar"); }

}  // namespace
