// The core boss's fight by the headless harness in its own level, from the
// landing to health 0 under the drill, the probe doing what the fight's
// scripts will do: the laser at full strength over the face's ledge, the
// tail spikes on the last lap, a forced hit on the big shard with the
// scream's stand-in in the log, a ride on the tail thrown by its flip (in
// the log: the view stays in the gallery's room under it), the
// bears teleporting in for the obsidian set piece, and the drill hull
// drilling the core until the bar is empty. Golden pictures at chosen frames.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

const storyboard::Shot kShots[] = {
    {40, "biggie_landing"},
    {110, "biggie_laser"},
    {260, "biggie_spikes"},
    {326, "biggie_shard_hit"},
    {560, "biggie_bears"},
    {760, "biggie_drill"},
    {830, "biggie_health_zero"},
};
constexpr int kFrames = 900;
const std::string kScream = "Script BiggieScream is not written yet.";
const std::string kEnd = "Core fight: health 0 under the drill";

std::vector<std::string> gLog;
int gFrame = 0;

void collect(void*, int, SDL_LogPriority, const char* message) {
    gLog.emplace_back(message);
    if (std::getenv("BIGGIE_STORYBOARD_DUMP")) std::printf("%5d  %s\n", gFrame, message);
}

int count(const std::string& start) {
    return static_cast<int>(std::count_if(gLog.begin(), gLog.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; }));
}

TEST(BiggieStoryboard, TheCoreFightFromTheLandingToHealthZeroUnderTheDrill) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    SDL_LogOutputFunction before = nullptr;
    void* beforeData = nullptr;
    SDL_LogGetOutputFunction(&before, &beforeData);
    SDL_LogSetOutputFunction(collect, nullptr);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, {{0, 0}}, [&](int frame) {
        gFrame = frame;
        compared += storyboard::takeShots(session.picture(), frame, kShots, "BIGGIE_STORYBOARD_DUMP", "f");
    });
    SDL_LogSetOutputFunction(before, beforeData);
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
    EXPECT_EQ(count(kScream), 2);  // the shard hit and the last one
    EXPECT_EQ(count(kEnd), 1);
    EXPECT_EQ(count("Core fight: thrown by the tail"), 1);
    EXPECT_EQ(count("Core fight: the drain did not end"), 0);
}

}  // namespace
