// Clunkee's talk through the headless harness, in English, Japanese and
// Arabic: the player walks up beside him on his ledge, talks (Up), is placed
// in front of him and reads the five lines and the card's line (A), then
// takes his friendship card. Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kRight = hw::keyRight, kUp = hw::keyUp, kA = hw::keyA;

std::vector<KeyStep> script() {
    std::vector<KeyStep> keys = {{0, 0}, {10, kRight}, {22, 0}, {30, kUp}, {40, 0}};
    for (int k = 0; k < 8; ++k) {
        keys.push_back({130 + 70 * k, kA});
        keys.push_back({136 + 70 * k, 0});
    }
    return keys;
}

void run(const char* language, const char* prefix) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    setenv("WENDLE_NPC_LANGUAGE", language, 1);
    const std::string first = std::string(prefix) + "_first_line", card = std::string(prefix) + "_card_line",
                      popup = std::string(prefix) + "_card";
    const storyboard::Shot shots[] = {
        {120, first.c_str()},  // placed in front of him, his first line shown
        {475, card.c_str()},   // the card's line
        {540, popup.c_str()},  // his friendship card
    };
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(600, script(), [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, shots, "NPC_STORYBOARD_DUMP", "mechanic");
    });
    EXPECT_EQ(compared, 3);
    unsetenv("WENDLE_NPC_LANGUAGE");
}

TEST(MechanicStoryboard, HisTalkInEnglish) { run("0", "mechanic_en"); }
TEST(MechanicStoryboard, HisTalkInJapanese) { run("3", "mechanic_ja"); }
TEST(MechanicStoryboard, HisTalkInArabic) { run("6", "mechanic_ar"); }

}  // namespace
