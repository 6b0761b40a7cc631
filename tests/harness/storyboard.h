// A storyboard: a scripted run of a module through the harness with golden
// pictures at chosen frames.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "tests/harness/harness.h"

namespace harness {

struct Shot {
    int frame;
    const char* name;  // the golden picture <goldenDir>/<name>.png
};

// Runs `frames` frames with the keys and compares the picture of each shot's
// frame with its golden; returns the message of every comparison that
// failed. With the environment variable `dumpVariable` set to a folder,
// every frame is also written there as <prefix><frame>.png. afterFrame
// (optional) sees each frame after the comparison.
std::vector<std::string> runStoryboard(Session& session, int frames, const std::vector<KeyStep>& keys, std::span<const Shot> shots,
                   const std::string& goldenDir, const std::string& failureDir, const char* dumpVariable,
                   const std::string& prefix, const std::function<void(int frame)>& afterFrame = {});

}  // namespace harness
