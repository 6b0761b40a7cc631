// A session of an overlay probe for golden pictures: the probe module run
// through the headless harness in a folder of its own (for its save files),
// with the case picked in I/O word 0x320 before the first frame and the
// popup's state read from 0x302.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/harness/golden.h"
#include "tests/harness/harness.h"
#include "tests/support/temp_files.h"

namespace overlaygolden {

struct InFolder {
    explicit InFolder(const std::string& path) {
        std::filesystem::current_path(path);
        std::filesystem::create_directories("saves/default");
    }
    ~InFolder() { std::filesystem::current_path(previous); }
    std::filesystem::path previous = std::filesystem::current_path();
};

struct Card {
    static constexpr uint32_t kCase = 0x320, kState = 0x302;

    explicit Card(uint16_t pick) {
        session.block().reg16(kCase) = pick;
        session.run(2);
    }
    test::TempDir folder;
    InFolder inFolder{folder.path};
    harness::Session session{PROBE_MODULE};

    uint16_t reg(uint32_t offset) { return session.block().reg16(offset); }
    void wait(int frames) { session.run(frames, {{session.framesRun(), 0}}); }
    void press(uint16_t keys, int after) {
        const int f = session.framesRun();
        session.run(1 + after, {{f, keys}, {f + 1, 0}});
    }
    void untilState(uint16_t s) {
        for (int i = 0; i < 120 && reg(kState) != s; ++i) wait(1);
        EXPECT_EQ(reg(kState), s);
    }
    void expect(const std::string& name) {
        const auto r = harness::compareWithGolden(session.picture(), std::string(GOLDEN_DIR) + "/" + name + ".png",
                                                  GOLDEN_FAILURE_DIR, name);
        EXPECT_TRUE(r.ok) << name << ": " << r.message;
    }
};

}  // namespace overlaygolden
