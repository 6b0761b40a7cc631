// A tiny four-channel tracker module written by the tests: one looping square
// wave sample, one pattern played by every order, speed 1 and a pattern
// break after two rows, so each order lasts 40 ms.
#pragma once

#include <string>
#include <vector>

#include "audio_test_support.h"

namespace audiotest {

void writeTestModule(const std::string& path, int orders);

// What the mixer should add for a module at `gain`, rendering through libxmp
// directly in chunks of the given sizes (the chunks a callback makes).
std::vector<float> referenceModuleMix(const std::string& path, const std::vector<int>& chunks, float gain, bool loop);

// A fresh file name in the test's temporary folder.
std::string tempPath(const std::string& name);

}  // namespace audiotest
