// The real game module, booted from a working folder of its own, shows its
// first screen: on a first start with no storefront language the language
// screen, with valid saved options the title. Each is a plain screen that
// writes the scene's name, centred, in black on its band; the settled frame is
// compared pixel by pixel with its golden PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "game_folder.h"
#include "tests/harness/golden.h"
#include "tests/harness/harness.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSettledFrame = 30;
constexpr uint32_t kBlack = 0x000000;

struct BootCase {
    const char* name;
    bool savedOptions;
    int bandTop;  // first pixel row of the scene's band
};

std::ostream& operator<<(std::ostream& os, const BootCase& c) { return os << c.name; }

class FirstScreen : public ::testing::TestWithParam<BootCase> {
protected:
    void SetUp() override {
        folder_ = std::make_unique<test::GameFolder>(WENDLE_DIST_DIR);
        if (GetParam().savedOptions) folder_->writeSavedOptions(0);
    }

    void TearDown() override { folder_.reset(); }

private:
    std::unique_ptr<test::GameFolder> folder_;
};

TEST_P(FirstScreen, ShowsTheSceneNameCentredOnItsBand) {
    const BootCase& c = GetParam();
    harness::Session session(WENDLE_DIST_DIR "/libwendle.so");
    session.run(kSettledFrame);
    const harness::Picture picture = session.picture();
    ASSERT_EQ(picture.width, 320);
    ASSERT_EQ(picture.height, 180);

    // The name's black ink lies inside the band, centred across the screen.
    int left = picture.width, right = -1, top = picture.height, bottom = -1;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.at(x, y) != kBlack) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    ASSERT_GE(right, 0) << "no text on the screen";
    EXPECT_GE(top, c.bandTop);
    EXPECT_LT(bottom, c.bandTop + 24);
    EXPECT_GT(right - left, 40) << "too narrow for the scene's name";
    EXPECT_NEAR(left + right + 1, picture.width, 4) << "ink spans x " << left << " to " << right;

    const auto result = harness::compareWithGolden(picture, std::string(GOLDEN_DIR) + "/" + c.name + ".png",
                                                   GOLDEN_FAILURE_DIR, c.name);
    EXPECT_TRUE(result.ok) << result.message;

    // Settled: the next frame is the same picture.
    session.run(1);
    EXPECT_TRUE(session.picture().pixels == picture.pixels) << "the screen still changes after frame " << kSettledFrame;
}

INSTANTIATE_TEST_SUITE_P(Boot, FirstScreen,
                         ::testing::Values(BootCase{"langselect", false, 12 * 8}, BootCase{"newtitle", true, 4 * 8}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
