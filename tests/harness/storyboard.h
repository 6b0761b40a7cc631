// What the storyboards through the harness share: the golden
// pictures taken at chosen frames of a scripted run, and a dump of every
// frame on request (the environment variable names a folder).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

#include "tests/harness/golden.h"
#include "tests/harness/harness.h"

namespace storyboard {

struct Shot {
    int frame;
    const char* name;
};

// Checks the picture against the golden of each shot taken at this frame
// (GOLDEN_DIR, GOLDEN_FAILURE_DIR of the test) and, when the variable
// `dumpVariable` names a folder, writes it there as <prefix><frame>.png.
// Returns how many shots it compared.
inline int takeShots(const harness::Picture& now, int frame, std::span<const Shot> shots, const char* dumpVariable,
                     const char* prefix) {
    if (const char* dump = std::getenv(dumpVariable)) {
        std::filesystem::create_directories(dump);
        harness::writePng(std::string(dump) + "/" + prefix + std::to_string(frame) + ".png", now);
    }
    int compared = 0;
    for (const Shot& s : shots)
        if (s.frame == frame) {
            const auto r = harness::compareWithGolden(now, std::string(GOLDEN_DIR) + "/" + s.name + ".png",
                                                      GOLDEN_FAILURE_DIR, s.name);
            EXPECT_TRUE(r.ok) << r.message;
            ++compared;
        }
    return compared;
}

}  // namespace storyboard
