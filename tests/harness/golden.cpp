/*
 * Checks a picture against a stored PNG and returns a verdict with a message. When the update
 * switch is on, the golden is overwritten and nothing is compared. Otherwise an unreadable golden,
 * a different size and differing pixels each set a problem text and share one failure exit that
 * saves the pictures, while a match returns early.
 */
#include "tests/harness/golden.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace harness {

namespace {
bool updateRequested() {
    // Read afresh on each call, so a test can flip it while running. Just the exact value "1"
    // counts; "true" or "0" leaves it off.
    const char* v = std::getenv("WENDLE_UPDATE_GOLDENS");
    return v && std::string_view(v) == "1";
}

std::string hex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06X", v);
    return buf;
}
}  // namespace

GoldenResult compareWithGolden(const Picture& actual, const std::string& goldenPath, const std::string& failureDir,
                               const std::string& name) {
    if (updateRequested()) {
        std::filesystem::create_directories(std::filesystem::path(goldenPath).parent_path());
        if (!writePng(goldenPath, actual)) return {false, "cannot write golden " + goldenPath};
        return {true, "golden rewritten: " + goldenPath};
    }
    const auto expected = readPng(goldenPath);
    std::string problem;
    if (!expected) {
        problem = "no readable golden at " + goldenPath + " (run with WENDLE_UPDATE_GOLDENS=1 to create it)";
    } else if (expected->width != actual.width || expected->height != actual.height) {
        problem = "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + " differs from golden " +
                  std::to_string(expected->width) + "x" + std::to_string(expected->height);
    } else {
        int differing = 0;
        int firstX = -1, firstY = -1;
        for (int y = 0; y < actual.height; ++y) {
            for (int x = 0; x < actual.width; ++x) {
                if (actual.at(x, y) != expected->at(x, y)) {
                    // The scan goes row by row, so the position kept is the topmost difference,
                    // and the leftmost on that row.
                    if (differing++ == 0) {
                        firstX = x;
                        firstY = y;
                    }
                }
            }
        }
        if (differing == 0) {
            // Pictures left by an earlier failure no longer apply.
            std::error_code ignored;
            // The error_code overload keeps a failed delete from throwing and spoiling a match.
            std::filesystem::remove(failureDir + "/" + name + ".actual.png", ignored);
            std::filesystem::remove(failureDir + "/" + name + ".expected.png", ignored);
            return {true, ""};
        }
        problem = std::to_string(differing) + " pixels differ; first at (" + std::to_string(firstX) + ", " +
                  std::to_string(firstY) + "): actual " + hex(actual.at(firstX, firstY)) + ", expected " +
                  hex(expected->at(firstX, firstY));
    }
    std::filesystem::create_directories(failureDir);
    const std::string actualPath = failureDir + "/" + name + ".actual.png";
    writePng(actualPath, actual);
    // Without a readable golden there is no expected picture to save.
    if (expected) writePng(failureDir + "/" + name + ".expected.png", *expected);
    return {false, name + ": " + problem + "; actual picture written to " + actualPath};
}

}  // namespace harness
