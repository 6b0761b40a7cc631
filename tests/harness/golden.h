// Golden pictures: compared pixel by pixel with a picture the harness took.
#pragma once

#include <string>

#include "tests/harness/picture.h"

namespace harness {

struct GoldenResult {
    bool ok = false;
    std::string message;  // what differed, and where the pictures were written
};

// Compares with the golden PNG at goldenPath. With WENDLE_UPDATE_GOLDENS=1 in
// the environment the golden is rewritten instead. On a mismatch the actual
// and the expected picture are written into failureDir as
// <name>.actual.png and <name>.expected.png.
GoldenResult compareWithGolden(const Picture& actual, const std::string& goldenPath, const std::string& failureDir,
                               const std::string& name);

}  // namespace harness
