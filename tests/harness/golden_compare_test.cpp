// Golden comparison: PNG round trip, a mismatch leaving both pictures
// behind, and the switch that rewrites a golden.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/harness/golden.h"

namespace {

namespace fs = std::filesystem;

// Odd indices get a, even ones b. The width of 6 is even, so every row starts with b and the
// colours stand in columns.
harness::Picture checker(uint32_t a, uint32_t b) {
    harness::Picture p{6, 4, std::vector<uint32_t>(24)};
    for (int i = 0; i < 24; ++i) p.pixels[i] = (i % 2) ? a : b;
    return p;
}

// Each test works in a folder named after itself, so tests do not disturb each other's files.
class GoldenCompare : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(WENDLE_BINARY_DIR) / "tests" / "harness" /
              ("golden_compare_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Cleared at the start, not at the end: results stay on disk for a look, and leftovers of
        // an earlier run cannot sway the existence checks.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // Runs even after a failed ASSERT, so the switch does not leak into the next test of the
    // process.
    void TearDown() override { unsetenv("WENDLE_UPDATE_GOLDENS"); }
    fs::path dir;
};

TEST_F(GoldenCompare, PngRoundTripKeepsEveryPixel) {
    // The three colour bytes differ, so swapped channels would show. The top byte must be zero, as
    // the PNG stores just 24 bits.
    const auto picture = checker(0x00123456, 0x00FEDCBA);
    ASSERT_TRUE(harness::writePng((dir / "p.png").string(), picture));
    const auto back = harness::readPng((dir / "p.png").string());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels, picture.pixels);
}

TEST_F(GoldenCompare, MismatchWritesActualBesideExpected) {
    const std::string golden = (dir / "g.png").string();
    ASSERT_TRUE(harness::writePng(golden, checker(0x00FF0000, 0x000000FF)));
    const auto same = harness::compareWithGolden(checker(0x00FF0000, 0x000000FF), golden, (dir / "out").string(), "g");
    EXPECT_TRUE(same.ok) << same.message;
    auto other = checker(0x00FF0000, 0x000000FF);
    // In a picture 6 wide, index 7 is x = 7 % 6 = 1, y = 7 / 6 = 1, the position the message must
    // name.
    other.pixels[7] = 0x00000001;
    const auto diff = harness::compareWithGolden(other, golden, (dir / "out").string(), "g");
    EXPECT_FALSE(diff.ok);
    EXPECT_NE(diff.message.find("1 pixels differ; first at (1, 1)"), std::string::npos) << diff.message;
    EXPECT_EQ(harness::readPng((dir / "out" / "g.actual.png").string())->pixels, other.pixels);
    EXPECT_TRUE(fs::exists(dir / "out" / "g.expected.png"));
    // A later pass clears what the failure left.
    EXPECT_TRUE(harness::compareWithGolden(checker(0x00FF0000, 0x000000FF), golden, (dir / "out").string(), "g").ok);
    EXPECT_FALSE(fs::exists(dir / "out" / "g.actual.png"));
}

TEST_F(GoldenCompare, MissingGoldenFailsUnlessTheSwitchRewritesIt) {
    const std::string golden = (dir / "new" / "n.png").string();
    // Needs the switch to be unset in the outer environment, or this call would write the golden
    // and pass.
    EXPECT_FALSE(harness::compareWithGolden(checker(1, 2), golden, (dir / "out").string(), "n").ok);
    setenv("WENDLE_UPDATE_GOLDENS", "1", 1);
    EXPECT_TRUE(harness::compareWithGolden(checker(1, 2), golden, (dir / "out").string(), "n").ok);
    unsetenv("WENDLE_UPDATE_GOLDENS");
    // With the switch off again, a pass shows that the golden was really written, its new folder
    // included, and reads back equal.
    EXPECT_TRUE(harness::compareWithGolden(checker(1, 2), golden, (dir / "out").string(), "n").ok);
}

}  // namespace
