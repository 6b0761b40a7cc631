// The videos as the game holds them, against our footage and the timing the
// video scenes are written for: decoding every frame's blocks gives back the
// film's picture exactly; frame counts, palette sizes and total times are
// those of the video table; hold times keep their pace; bright flashes sit
// only where the scenes dim them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "content/video/films.h"
#include "korri/graphics/gfxdata.h"
#include "systems/fmv.h"

namespace {

namespace fmv = systems::fmv;

enum class Pace { slow, fast };

struct Row {
    const char* name;
    const fmv::VideoData* video;
    int frames;
    int colours;
    int blanks;  // sum of hold times and frames
    Pace pace;
    std::vector<int> flashes;  // frames the scene dims with flashing off
};

// The video table the scenes' fades and sound cues are timed against.
const std::vector<Row>& table() {
    static const std::vector<Row> rows = {
        {"fmvCorebeastdie", &fmv::fmvCorebeastdie, 36, 25, 303, Pace::slow, {0, 1, 2}},
        {"fmvAppear", &fmv::fmvAppear, 112, 221, 272, Pace::fast, {}},
        {"fmvSeeDrill", &fmv::fmvSeeDrill, 18, 60, 288, Pace::slow, {}},
        {"fmvJailbreak", &fmv::fmvJailbreak, 3, 87, 39, Pace::slow, {}},
        {"fmvSpaceDogfight", &fmv::fmvSpaceDogfight, 38, 171, 114, Pace::fast, {20}},
        {"fmvIntroMechanic", &fmv::fmvIntroMechanic, 28, 53, 220, Pace::slow, {}},
        {"fmvEnsis", &fmv::fmvEnsis, 25, 94, 135, Pace::slow, {}},
        {"fmvBearsFull", &fmv::fmvBearsFull, 111, 102, 602, Pace::slow, {}},
        {"fmvMamacudaExit", &fmv::fmvMamacudaExit, 80, 41, 323, Pace::slow, {}},
        {"fmvXeno", &fmv::fmvXeno, 25, 29, 264, Pace::slow, {}},
        {"fmvBearshipAppear", &fmv::fmvBearshipAppear, 45, 141, 135, Pace::fast, {}},
    };
    return rows;
}

// The films, drawn once for all tests.
const std::map<std::string, film::Film>& films() {
    static const std::map<std::string, film::Film> drawn = [] {
        std::map<std::string, film::Film> m;
        for (const footage::Entry& e : footage::kFilms) m.emplace(e.name, e.draw());
        return m;
    }();
    return drawn;
}

// The BIOS run-length format, read independently of the game: refuses a
// block that is not one or that would pass `capacity`.
std::vector<uint8_t> unpack(const uint8_t* block, size_t capacity) {
    if (!block || block[0] != 0x30) return {};
    const size_t size = block[1] | size_t{block[2]} << 8 | size_t{block[3]} << 16;
    if (size > capacity) return {};
    std::vector<uint8_t> out;
    const uint8_t* s = block + 4;
    while (out.size() < size) {
        const uint8_t flag = *s++;
        if (flag & 0x80) {
            out.insert(out.end(), (flag & 0x7F) + 3u, *s++);
        } else {
            out.insert(out.end(), s, s + flag + 1);
            s += flag + 1;
        }
    }
    out.resize(size);
    return out;
}

// The picture a frame's map and tiles show in the top-left w x h pixels.
std::vector<uint8_t> picture(const std::vector<uint8_t>& tiles, const std::vector<uint8_t>& map, int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h, 0xFF);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int tx = x / 8, ty = y / 8;
            const size_t at = 2 * (static_cast<size_t>(tx / 32) * 1024 + static_cast<size_t>(ty) * 32 + tx % 32);
            const uint16_t entry = static_cast<uint16_t>(map[at] | map[at + 1] << 8);
            const int tile = entry & 0x3FF;
            const int u = entry & 0x400 ? 7 - x % 8 : x % 8;
            const int v = entry & 0x800 ? 7 - y % 8 : y % 8;
            const size_t src = static_cast<size_t>(tile) * 64 + static_cast<size_t>(v) * 8 + static_cast<size_t>(u);
            if (src < tiles.size()) px[static_cast<size_t>(y) * w + x] = tiles[src];
        }
    return px;
}

double meanLuminance(const film::Picture& p, const std::vector<uint16_t>& palette) {
    double sum = 0;
    for (uint8_t i : p.pixels()) {
        const uint16_t c = palette[i];
        const double r = (c & 31) * 255.0 / 31, g = (c >> 5 & 31) * 255.0 / 31, b = (c >> 10 & 31) * 255.0 / 31;
        sum += 0.299 * r + 0.587 * g + 0.114 * b;
    }
    return sum / static_cast<double>(p.pixels().size());
}

TEST(Videos, FrameCountsPalettesAndTimesAreThoseTheScenesAreTimedFor) {
    for (const Row& r : table()) {
        SCOPED_TRACE(r.name);
        const fmv::VideoData& v = *r.video;
        EXPECT_EQ(v.frameCount, r.frames);
        EXPECT_EQ(v.paletteLength, r.colours);
        EXPECT_EQ(v.reserved0, 0);
        EXPECT_EQ(v.reserved1, 0);
        int blanks = 0;
        for (int64_t k = 0; k < v.frameCount; ++k) blanks += v.durations[k] + 1;
        EXPECT_EQ(blanks, r.blanks);
    }
}

TEST(Videos, DecodingEveryFrameGivesBackTheFilmsPicture) {
    for (const Row& r : table()) {
        SCOPED_TRACE(r.name);
        const film::Film& f = films().at(r.name);
        const fmv::VideoData& v = *r.video;
        ASSERT_EQ(static_cast<int64_t>(f.frames.size()), v.frameCount);
        EXPECT_EQ(std::vector<uint16_t>(v.palette, v.palette + v.paletteLength), f.palette);
        for (int64_t k = 0; k < v.frameCount; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(v.durations[k], f.holds[static_cast<size_t>(k)]);
            const auto tiles = unpack(v.tiles[k], fmv::kTileBufferBytes);
            const auto map = unpack(v.maps[k], fmv::kMapBytes);
            ASSERT_FALSE(tiles.empty());
            ASSERT_EQ(tiles.size() % 64, 0u);
            ASSERT_EQ(map.size(), fmv::kMapBytes);
            const film::Picture& want = f.frames[static_cast<size_t>(k)];
            EXPECT_TRUE(picture(tiles, map, want.w(), want.h()) == want.pixels());
        }
    }
}

TEST(Videos, HoldTimesKeepTheirPace) {
    for (const Row& r : table()) {
        SCOPED_TRACE(r.name);
        const fmv::VideoData& v = *r.video;
        const int total = std::accumulate(v.durations, v.durations + v.frameCount, 0);
        for (int64_t k = 0; k < v.frameCount; ++k) {
            const int d = v.durations[k];
            if (r.pace == Pace::fast) {
                EXPECT_TRUE(d == 1 || d == 2) << "frame " << k << " holds " << d;
                continue;
            }
            // Multiples of 3 up to 72; where the total leaves a remainder,
            // the last frame takes it.
            const bool last = k == v.frameCount - 1;
            const int expectedRemainder = last ? total % 3 : 0;
            EXPECT_EQ(d % 3, expectedRemainder) << "frame " << k << " holds " << d;
            EXPECT_GE(d, 3) << "frame " << k;
            EXPECT_LE(d, 72) << "frame " << k;
        }
    }
}

TEST(Videos, BrightFlashesOnlyWhereTheScenesDimThem) {
    constexpr double kFlash = 200;  // mean luminance of a frame that flashes
    for (const Row& r : table()) {
        SCOPED_TRACE(r.name);
        const film::Film& f = films().at(r.name);
        EXPECT_EQ(f.flashFrames, r.flashes);
        std::vector<int> bright;
        for (size_t k = 0; k < f.frames.size(); ++k)
            if (meanLuminance(f.frames[k], f.palette) >= kFlash) bright.push_back(static_cast<int>(k));
        EXPECT_EQ(bright, r.flashes);
    }
}

TEST(Videos, EqualFramesShareTheirBlocks) {
    // The looping video's frames and every video's frames that repeat a
    // picture point at one stored block.
    for (const Row& r : table()) {
        const film::Film& f = films().at(r.name);
        for (size_t a = 0; a < f.frames.size(); ++a)
            for (size_t b = a + 1; b < f.frames.size(); ++b)
                if (f.frames[a].pixels() == f.frames[b].pixels()) {
                    EXPECT_EQ(r.video->tiles[a], r.video->tiles[b]) << r.name << " " << a << " " << b;
                    EXPECT_EQ(r.video->maps[a], r.video->maps[b]) << r.name << " " << a << " " << b;
                }
    }
}

TEST(Videos, XenoTakesItsGlowFromTheSpritePaletteData) {
    // Colours 23 and 24 of the Xenolith video are replaced by the two colours
    // at byte 24 of the sprite palette data when it plays; ours are the glow.
    const fmv::VideoData& v = fmv::fmvXeno;
    EXPECT_EQ(korriGfxPalData[12], v.palette[23]);
    EXPECT_EQ(korriGfxPalData[13], v.palette[24]);
    EXPECT_NE(korriGfxPalData[12], 0);
}

TEST(Videos, MamacudaLeavesTheWaterClearForTheLayerBehind) {
    // The drifting pattern behind the video shows only through colour 0.
    const film::Film& f = films().at("fmvMamacudaExit");
    for (size_t k = 0; k < f.frames.size(); ++k) {
        const auto& px = f.frames[k].pixels();
        const auto clear = std::count(px.begin(), px.end(), 0);
        EXPECT_GT(clear, static_cast<long>(px.size() / 4)) << "frame " << k;
    }
}

}  // namespace
