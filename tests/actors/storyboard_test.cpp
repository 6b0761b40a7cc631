// A scripted visit of the props' fixture rooms through the headless harness,
// as a player would make it. Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game_folder.h"
#include "tests/harness/golden.h"
#include "tests/harness/harness.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kRight = hw::keyRight, kLeft = hw::keyLeft, kUp = hw::keyUp, kSelect = hw::keySelect;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {20, kRight},   // room A: to the first door
    {40, 0},
    {60, kUp},      // hold Up under the arrow: in
    {84, 0},
    {215, kLeft},   // room B: to the tall door, from its right
    {227, 0},
    {240, kUp},
    {264, 0},
    {400, kRight},  // room A again: to the locked door
    {448, 0},
    {470, kSelect}, // the locks open
    {472, 0},
    {500, kUp},
    {524, 0},
    {650, kLeft},   // room B: all the way left, into the passage
    {760, 0},
    {860, kLeft},   // room A, run on by the passage: on left to the shut door
    {980, 0},
    {990, kUp},
    {1030, 0},
};

struct Shot {
    int frame;
    const char* name;
};
const Shot kShots[] = {
    {10, "start"},
};
constexpr int kFrames = 1040;

TEST(PropsStoryboard, AVisitOfTheFixtureRooms) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    const char* dump = std::getenv("PROPS_STORYBOARD_DUMP");
    if (dump) std::filesystem::create_directories(dump);
    session.run(kFrames, kScript, [&](int frame) {
        const harness::Picture now = session.picture();
        if (dump) harness::writePng(std::string(dump) + "/f" + std::to_string(frame) + ".png", now);
        for (const Shot& s : kShots)
            if (s.frame == frame) {
                const auto r = harness::compareWithGolden(now, std::string(GOLDEN_DIR) + "/" + s.name + ".png",
                                                          GOLDEN_FAILURE_DIR, s.name);
                EXPECT_TRUE(r.ok) << r.message;
            }
    });
}

}  // namespace
