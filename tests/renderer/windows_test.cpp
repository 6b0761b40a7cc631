// Cutting a line into window spans.
#include <string>

#include "renderer/windows.h"
#include "tests/renderer/renderer_fixture.h"

namespace {

// Sets window edges and DISPCNT through register writes, has cutWindowSpans divide one line, and
// compares the resulting spans from left to right. A span holds only its exclusive end; it starts
// where the one before it stopped, and the last ends at the screen width, 320. The final test
// bypasses the registers and calls insertWindowSpan directly to fill the array.
struct Span {
    int end;
    int rank;  // 0 window 0, 1 window 1, 3 outside, -1 no window at all
};

struct CutCase {
    const char* what;
    std::vector<std::pair<uint32_t, uint16_t>> writes;  // before DISPCNT
    uint16_t dispcnt;
    int line;
    std::vector<Span> spans;
};

class WindowCut : public RendererTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(WindowCut, GivesTheSpans) {
    const CutCase& c = GetParam();
    for (const auto& [a, v] : c.writes) write(a, v);
    write(0x00, c.dispcnt);
    ruvo::cutWindowSpans(r.get(), c.line);
    // Must stop on a mismatch, because the loop below indexes both lists by the expected count.
    ASSERT_EQ(r->spanCount, static_cast<int>(c.spans.size())) << c.what;
    for (size_t i = 0; i < c.spans.size(); ++i) {
        EXPECT_EQ(r->spans[i].endX, c.spans[i].end) << c.what << " span " << i;
        // Without any window there is no rank to compare; the rule simply enables everything.
        if (c.spans[i].rank < 0) EXPECT_EQ(r->spans[i].rule.enables, 0xFF) << c.what;
        else EXPECT_EQ(r->spans[i].rule.rank, c.spans[i].rank) << c.what << " span " << i;
    }
}

constexpr uint16_t kWin0 = 0x2000, kWin1 = 0x4000;
const std::vector<std::pair<uint32_t, uint16_t>> kWindow0At64 = {{0x40, 64}, {0x42, 128}, {0x48, 10}, {0x4A, 50}};

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowCut,
    ::testing::Values(
        CutCase{"no window: one span showing everything", kWindow0At64, 0, 20, {{320, -1}}},
        CutCase{"window 0 off its lines", kWindow0At64, kWin0, 5, {{320, 3}}},
        CutCase{"window 0 on its lines", kWindow0At64, kWin0, 20, {{64, 3}, {128, 0}, {320, 3}}},
        CutCase{"right edge left of the left edge",
                {{0x40, 300}, {0x42, 20}, {0x48, 0}, {0x4A, 180}},
                kWin0,
                7,
                {{20, 0}, {300, 3}, {320, 0}}},
        CutCase{"overlapping windows: window 0 wins",
                {{0x40, 50}, {0x42, 150}, {0x48, 0}, {0x4A, 180}, {0x44, 100}, {0x46, 200}, {0x4C, 0}, {0x4E, 180}},
                kWin0 | kWin1,
                90,
                {{50, 3}, {150, 0}, {200, 1}, {320, 3}}},
        CutCase{"vertically wrapped, top part", {{0x40, 10}, {0x42, 20}, {0x48, 170}, {0x4A, 10}}, kWin0, 9,
                {{10, 3}, {20, 0}, {320, 3}}},
        CutCase{"vertically wrapped, bottom part", {{0x40, 10}, {0x42, 20}, {0x48, 170}, {0x4A, 10}}, kWin0, 170,
                {{10, 3}, {20, 0}, {320, 3}}},
        CutCase{"vertically wrapped, between", {{0x40, 10}, {0x42, 20}, {0x48, 170}, {0x4A, 10}}, kWin0, 10,
                {{320, 3}}},
        CutCase{"both edges 0: no span added", {{0x40, 0}, {0x42, 0}, {0x48, 0}, {0x4A, 180}}, kWin0, 0, {{320, 3}}},
        CutCase{"two wrapped windows: five spans",
                {{0x40, 300}, {0x42, 40}, {0x48, 0}, {0x4A, 180}, {0x44, 250}, {0x46, 100}, {0x4C, 0}, {0x4E, 180}},
                kWin0 | kWin1,
                50,
                {{40, 0}, {100, 1}, {250, 3}, {300, 1}, {320, 0}}},
        CutCase{"sprite window alone: the outside rule", {}, 0x8000, 0, {{320, 3}}}),
    [](const auto& param) { return std::to_string(param.index); });

TEST_F(RendererTest, AFullSpanArrayIsNeverOverrun) {
    // Five spans already: a further insertion is refused with the report.
    r->spanCount = 1;
    r->spans[0] = {320, {0, 3}};
    // A window strictly inside a span splits it in three, adding two: one span becomes three here
    // and five after the next call.
    ruvo::insertWindowSpan(r.get(), 10, 20, {1, 0});
    ruvo::insertWindowSpan(r.get(), 30, 40, {2, 1});
    ASSERT_EQ(r->spanCount, 5);
    // Kept for comparison, to show that the refused insertions leave this other part of the
    // renderer's state unchanged.
    const ruvo::BackgroundState after = r->backgrounds[0];
    ::testing::internal::CaptureStdout();
    ruvo::insertWindowSpan(r.get(), 50, 60, {4, 0});
    // Starting at the left border this would need only one more span, but the full array refuses
    // it as well.
    ruvo::insertWindowSpan(r.get(), 0, 5, {4, 0});
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(r->spanCount, 5);
    EXPECT_EQ(out, "GBA Video: Out of bounds window write occurred!\nGBA Video: Out of bounds window write occurred!\n");
    EXPECT_EQ(std::memcmp(&after, &r->backgrounds[0], sizeof after), 0);
    const int ends[5] = {10, 20, 30, 40, 320};
    // The five ends are those of the two accepted insertions, so a refusal also leaves the
    // existing spans as they were.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r->spans[i].endX, ends[i]);
}

}  // namespace
