// Every video through the headless harness, as the runner shows it: at each
// vertical blank the picture in the buffer on screen must be one of the
// film's frames, whole (never half decoded), and each frame must stay its
// hold time plus one blank (frame 0 also the start delay) until the video
// fades out and ends. One frame of each video is a golden picture.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "content/video/films.h"
#include "tests/harness/golden.h"
#include "tests/harness/harness.h"

namespace {

struct Video {
    const char* film;
    int startDelay;
    bool loop;
    int goldenFrame;  // the frame taken as a golden picture, at full brightness
    const char* golden;
};

// In the probe's order (the video table's).
const Video kVideos[] = {
    {"fmvCorebeastdie", 2, false, 8, "video_beastdie"},
    {"fmvAppear", 5, false, 96, "video_appear"},
    {"fmvSeeDrill", 5, false, 16, "video_seedrill"},
    {"fmvJailbreak", 5, true, 1, "video_jailbreak"},
    {"fmvSpaceDogfight", 5, false, 23, "video_dogfight"},
    {"fmvIntroMechanic", 15, false, 25, "video_mechanic"},
    {"fmvEnsis", 5, false, 12, "video_ensis"},
    {"fmvBearsFull", 5, false, 96, "video_bears"},
    {"fmvMamacudaExit", 5, false, 30, "video_mamacuda"},
    {"fmvXeno", 5, false, 20, "video_xeno"},
    {"fmvBearshipAppear", 10, false, 30, "video_bearship"},
};

const film::Film& filmNamed(const std::string& name) {
    static std::map<std::string, film::Film> films;
    if (!films.count(name))
        for (const footage::Entry& e : footage::kFilms)
            if (name == e.name) films.emplace(name, e.draw());
    return films.at(name);
}

// The 320 x 180 picture of the buffer background 2 shows, as colour indices.
std::vector<uint8_t> onScreen(hw::SharedHardwareBlock& block) {
    const uint16_t cnt = block.reg16(hw::reg::BG2CNT);
    const uint8_t* tiles = block.vram + (cnt >> 2 & 3) * 0x8000u;
    const uint8_t* map = block.vram + 0x30000 + (cnt >> 8 & 31) * 0x800u;
    std::vector<uint8_t> px(320 * 180);
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 320; ++x) {
            const int tx = x / 8, ty = y / 8;
            const size_t at = 2 * (static_cast<size_t>(tx / 32) * 1024 + static_cast<size_t>(ty) * 32 + tx % 32);
            const uint16_t entry = static_cast<uint16_t>(map[at] | map[at + 1] << 8);
            const int u = entry & 0x400 ? 7 - x % 8 : x % 8, v = entry & 0x800 ? 7 - y % 8 : y % 8;
            px[static_cast<size_t>(y) * 320 + x] = tiles[(entry & 0x3FF) * 64u + static_cast<size_t>(v) * 8 + u];
        }
    return px;
}

std::vector<uint8_t> top180(const film::Picture& p) {
    return {p.pixels().begin(), p.pixels().begin() + 320 * 180};
}

// The frames a video shows and for how long, by the player's rules; a
// frame that repeats an earlier picture is named by that earlier frame
// (canon), and runs of one picture are merged, as the screen shows them.
std::vector<std::pair<int, int>> expectedRuns(const film::Film& f, const Video& v, const std::vector<int>& canon,
                                              size_t count) {
    std::vector<std::pair<int, int>> runs;
    auto add = [&](int k, int blanks) {
        const int c = canon[static_cast<size_t>(k)];
        if (!runs.empty() && runs.back().first == c)
            runs.back().second += blanks;
        else
            runs.push_back({c, blanks});
    };
    const int n = static_cast<int>(f.frames.size());
    add(0, v.startDelay + f.holds[0] + 1);
    for (int k = 1; runs.size() <= count; ++k) {
        if (k < n) {
            add(k, f.holds[static_cast<size_t>(k)] + 1);
        } else if (v.loop) {
            // At the wrap the buffer that goes up still holds frame n - 2.
            add(n - 2, f.holds[0] + 1);
            add(0, f.holds[0] + 1);
            k = 0;
        } else {
            break;
        }
    }
    runs.resize(std::min(runs.size(), count));
    return runs;
}

class Videos : public ::testing::TestWithParam<int> {};

TEST_P(Videos, EachFrameIsWholeAndStaysItsHoldTime) {
    const Video& v = kVideos[GetParam()];
    const film::Film& f = filmNamed(v.film);
    std::map<std::vector<uint8_t>, int> frameOf;  // the first frame of each picture
    std::vector<int> canon;
    for (size_t k = 0; k < f.frames.size(); ++k)
        canon.push_back(frameOf.emplace(top180(f.frames[k]), static_cast<int>(k)).first->second);

    harness::Session session(PROBE_MODULE);
    session.block().reg16(0x300) = static_cast<uint16_t>(GetParam() + 1);
    std::vector<std::pair<int, int>> runs;
    bool golden = false;
    for (int blank = 0; blank < 2000 && !session.block().softResetRequest; ++blank) {
        session.run(1);
        if (!session.block().reg16(0x306)) break;
        const auto it = frameOf.find(onScreen(session.block()));
        ASSERT_NE(it, frameOf.end()) << "blank " << blank << ": the picture on screen is no frame of the film";
        if (runs.empty() || runs.back().first != it->second) runs.push_back({it->second, 0});
        ++runs.back().second;
        if (!golden && it->second == canon[static_cast<size_t>(v.goldenFrame)] && session.block().reg16(0x308) == 0) {
            golden = true;
            const auto result = harness::compareWithGolden(session.picture(), std::string(GOLDEN_DIR) + "/" + v.golden + ".png",
                                                           GOLDEN_FAILURE_DIR, v.golden);
            EXPECT_TRUE(result.ok) << result.message;
        }
    }
    EXPECT_TRUE(golden) << "frame " << v.goldenFrame << " never showed at full brightness";
    ASSERT_GE(runs.size(), 2u);
    // Every run but the last (cut by the end) keeps its time.
    runs.pop_back();
    EXPECT_EQ(runs, expectedRuns(f, v, canon, runs.size()));
}

INSTANTIATE_TEST_SUITE_P(AllVideos, Videos, ::testing::Range(0, 11),
                         [](const ::testing::TestParamInfo<int>& p) { return std::string(kVideos[p.param].golden); });

}  // namespace
