// Golden pictures: each probe scene run through the harness is compared with
// a model of the expected picture worked out from the display rules, and
// pixel by pixel with its golden PNG.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/renderer/golden/expected_pixels.h"
#include "tests/harness/golden.h"
#include "tests/harness/harness.h"

namespace {

// One scene of one probe module. The name serves as test name and as the golden file's base name,
// so it must be unique within its suite and keep to letters, digits and underscores. A null model
// skips the model comparison.
struct GoldenCase {
    const char* module;
    int scene;
    const char* name;
    expected::PixelModel model;
    std::vector<harness::KeyStep> keys;
};

// Lets GoogleTest print the scene's name in its messages instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const GoldenCase& c) { return os << c.name; }

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, MatchesModelAndGolden) {
    const GoldenCase& c = GetParam();
    harness::Session session(c.module);
    // Scene n is drawn in frame n counted from 0, so n + 1 frames are needed: scene 3 runs four.
    session.run(c.scene + 1, c.keys);
    const harness::Picture picture = session.picture();
    // A wrong size ends the test here, before pixels are read at positions the picture may not
    // have.
    ASSERT_EQ(picture.width, 320);
    ASSERT_EQ(picture.height, 180);
    if (c.model) {
        int wrong = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const uint32_t want = c.model(x, y);
                // The count goes up for every wrong pixel, but only the first five are reported,
                // which keeps a badly broken picture from flooding the log.
                if (picture.at(x, y) != want && wrong++ < 5) {
                    ADD_FAILURE() << c.name << " pixel (" << x << ", " << y << "): got " << std::hex << picture.at(x, y)
                                  << ", want " << want << std::dec;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "pixels differing from the model";
    }
    // Runs even when the model disagreed, since those failures do not stop the test; one run then
    // shows both results.
    const auto result =
        harness::compareWithGolden(picture, std::string(GOLDEN_DIR) + "/" + c.name + ".png", GOLDEN_FAILURE_DIR, c.name);
    EXPECT_TRUE(result.ok) << result.message;
}

std::vector<GoldenCase> textCases() {
    const char* names[] = {"text_backdrop",  "text_tiles4_flips", "text_tiles8",         "text_map_size0",
                           "text_map_size1", "text_map_size2",    "text_map_size3",      "text_mosaic",
                           "text_windows",   "text_alpha",        "text_brightness_split", "text_dma_scroll",
                           "text_keys"};
    std::vector<GoldenCase> cases;
    // The index i picks the scene in the probe module, the name and the model together, so all
    // three lists must share one order.
    for (int i = 0; i < static_cast<int>(std::size(names)); ++i) {
        cases.push_back({PROBE_TEXT, i, names[i], expected::textScene(i), {}});
    }
    // Right held in frames 3 to 6: the keys scene scrolls 3 pixels per frame held.
    cases.back().keys = {{3, hw::keyRight}, {7, 0}};
    return cases;
}

std::vector<GoldenCase> spriteCases() {
    const char* names[] = {"sprites_regular",     "sprites_affine", "sprites_priorities", "sprites_semi_alpha",
                           "sprites_semi_darken", "sprites_window", "sprites_budget",     "sprites_mosaic"};
    std::vector<GoldenCase> cases;
    for (int i = 0; i < static_cast<int>(std::size(names)); ++i) {
        cases.push_back({PROBE_SPRITES, i, names[i], expected::spriteScene(i), {}});
    }
    return cases;
}

std::vector<GoldenCase> affineCases() {
    const char* names[] = {"affine_nowrap", "affine_wrap",         "affine_rotated",     "affine_mosaic",
                           "bitmap_mode3",  "bitmap_mode4_frame1", "bitmap_mode5_frame1"};
    std::vector<GoldenCase> cases;
    // Names follow the order of kScenes in the affine probe module, as the index is all that links
    // them.
    for (int i = 0; i < static_cast<int>(std::size(names)); ++i) {
        cases.push_back({PROBE_AFFINE, i, names[i], expected::affineScene(i), {}});
    }
    return cases;
}

// The generator replaces numeric suffixes with scene names, so a single scene can be chosen with a
// test filter.
INSTANTIATE_TEST_SUITE_P(Affine, Golden, ::testing::ValuesIn(affineCases()),
                         [](const auto& param) { return std::string(param.param.name); });

INSTANTIATE_TEST_SUITE_P(Sprites, Golden, ::testing::ValuesIn(spriteCases()),
                         [](const auto& param) { return std::string(param.param.name); });

INSTANTIATE_TEST_SUITE_P(Text, Golden, ::testing::ValuesIn(textCases()),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
