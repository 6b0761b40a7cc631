// Pictures of the generated graphics through the headless harness: the icon
// sets, the key caps and the continue prompt, and the test figure over the test
// card, each in its own palette, compared pixel by pixel with their goldens.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/harness/golden.h"
#include "tests/harness/harness.h"

namespace {

struct Shot {
    int scene;
    const char* name;
};

std::ostream& operator<<(std::ostream& os, const Shot& s) { return os << s.name; }

class GfxGolden : public ::testing::TestWithParam<Shot> {};

TEST_P(GfxGolden, MatchesGolden) {
    const Shot& s = GetParam();
    harness::Session session(PROBE_MODULE);
    session.run(s.scene + 1);
    const harness::Picture picture = session.picture();
    ASSERT_EQ(picture.width, 320);
    ASSERT_EQ(picture.height, 180);
    const auto result =
        harness::compareWithGolden(picture, std::string(GOLDEN_DIR) + "/" + s.name + ".png", GOLDEN_FAILURE_DIR, s.name);
    EXPECT_TRUE(result.ok) << result.message;
}

INSTANTIATE_TEST_SUITE_P(Showcase, GfxGolden,
                         ::testing::Values(Shot{0, "gfx_iconsets_0_3"}, Shot{1, "gfx_iconsets_4_7"},
                                           Shot{2, "gfx_keys_prompt"}, Shot{3, "gfx_figure_card"},
                                           Shot{4, "gfx_player_palettes"}, Shot{5, "gfx_second_player_palettes"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
