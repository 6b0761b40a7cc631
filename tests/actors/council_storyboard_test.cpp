// The council fight in free fall by the headless harness, in the game's own
// shaft level on the easiest setting: the landing, the members entering one
// at a time and winding up, a dash across the shaft past the falling player,
// the fragments drifting up and drawn to the player, its shots. Golden
// pictures at chosen frames.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kB = hw::keyB;
constexpr int kFrames = 600;

// Shoots every 12 frames: a bullet, or the hyper beam once it is charged.
std::vector<KeyStep> keyScript() {
    std::vector<KeyStep> s = {{0, 0}};
    for (int f = 120; f < kFrames; f += 12) {
        s.push_back({f, kB});
        s.push_back({f + 4, 0});
    }
    return s;
}

const storyboard::Shot kShots[] = {
    {60, "council_falling_into_the_shaft"},
    {200, "council_first_member_enters"},   // on the right, its robe trailing
    {250, "council_first_member_winds_up"},
    {450, "council_dash_past_the_player"},
    {550, "council_third_member_enters"},
};
int gFrame = 0;

void collect(void*, int, SDL_LogPriority, const char* message) {
    if (std::getenv("COUNCIL_STORYBOARD_DUMP")) std::printf("%5d  %s\n", gFrame, message);
}

TEST(CouncilStoryboard, TheFightInFreeFallFromTheLandingThroughTheEntriesAndADash) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    SDL_LogOutputFunction before = nullptr;
    void* beforeData = nullptr;
    SDL_LogGetOutputFunction(&before, &beforeData);
    SDL_LogSetOutputFunction(collect, nullptr);
    harness::Session session(PROBE_MODULE);
    const char* dump = std::getenv("COUNCIL_STORYBOARD_DUMP");  // every tenth frame, to choose shots by
    if (dump) std::filesystem::create_directories(dump);
    int compared = 0;
    session.run(kFrames, keyScript(), [&](int frame) {
        gFrame = frame;
        if (dump && frame % 10 == 0)
            harness::writePng(std::string(dump) + "/f" + std::to_string(frame) + ".png", session.picture());
        compared += storyboard::takeShots(session.picture(), frame, kShots, "COUNCIL_STORYBOARD_DUMP_ALL", "f");
    });
    SDL_LogSetOutputFunction(before, beforeData);
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
