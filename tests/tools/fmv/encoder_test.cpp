// The video encoder: run-length blocks that the BIOS format reads back,
// equal and mirrored tiles stored once, the map's layout, shared blocks,
// and the films it refuses, with their reasons.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tools/fmv/encode.h"

namespace {

// The BIOS run-length format, read independently of the encoder.
std::vector<uint8_t> unpack(const std::vector<uint8_t>& block) {
    const size_t size = block[1] | size_t{block[2]} << 8 | size_t{block[3]} << 16;
    std::vector<uint8_t> out;
    size_t i = 4;
    while (out.size() < size) {
        const uint8_t flag = block.at(i++);
        if (flag & 0x80) {
            out.insert(out.end(), (flag & 0x7F) + 3u, block.at(i++));
        } else {
            for (int n = 0; n <= flag; ++n) out.push_back(block.at(i++));
        }
    }
    out.resize(size);
    return out;
}

TEST(RunLength, BlocksReadBackExactly) {
    std::mt19937 rng(3);
    std::vector<uint8_t> noise(65536);
    for (uint8_t& b : noise) b = static_cast<uint8_t>(rng());
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"one byte", {7}},
        {"two equal", {7, 7}},
        {"a run of three", {7, 7, 7}},
        {"a run of 130", std::vector<uint8_t>(130, 9)},
        {"a run of 131", std::vector<uint8_t>(131, 9)},
        {"a run of 4096", std::vector<uint8_t>(4096, 0)},
        {"129 literals", [] {
             std::vector<uint8_t> v;
             for (int i = 0; i < 129; ++i) v.push_back(static_cast<uint8_t>(i));
             return v;
         }()},
        {"runs between literals", {1, 2, 3, 3, 3, 3, 4, 5, 5, 6, 6, 6}},
        {"64 KB of noise", noise},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto block = fmvenc::rlCompress(c.data);
        EXPECT_EQ(block[0], 0x30);
        EXPECT_EQ(block.size() % 4, 0u);
        EXPECT_EQ(unpack(block), c.data);
    }
    EXPECT_LT(fmvenc::rlCompress(std::vector<uint8_t>(4096, 0)).size(), 100u);
}

// A picture of w x h tiles, each filled by fill(tile x, tile y, x, y).
template <class F>
film::Picture tiles(int w, int h, F fill) {
    film::Picture p(w * 8, h * 8);
    for (int y = 0; y < h * 8; ++y)
        for (int x = 0; x < w * 8; ++x) p.set(x, y, static_cast<uint8_t>(fill(x / 8, y / 8, x % 8, y % 8)));
    return p;
}

// Tiles that differ one from another, mirrored or not: tile n carries its
// number in two pixels and a mark in one corner; tile 0 is blank.
film::Picture numbered(int w, int h) {
    return tiles(w, h, [w](int tx, int ty, int u, int v) {
        const int n = tx + ty * w;
        if (n == 0) return 0;
        if (v == 0 && u == 0) return 1 + n % 200;
        if (v == 0 && u == 1) return 1 + n / 200;
        return u == 7 && v == 7 ? 255 : 0;
    });
}

uint16_t entry(const fmvenc::FrameData& f, int x, int y) {
    const size_t at = 2 * (static_cast<size_t>(x / 32) * 1024 + static_cast<size_t>(y) * 32 + x % 32);
    return static_cast<uint16_t>(f.map[at] | f.map[at + 1] << 8);
}

TEST(Frames, EqualAndMirroredTilesAreStoredOnce) {
    // Tile 0 of the picture is a corner mark; the others repeat it plainly,
    // mirrored across, down, and both.
    auto mark = [](int u, int v) { return u < 3 && v < 2 ? 5 : (u == 7 ? 6 : 1); };
    const film::Picture p = tiles(5, 1, [&](int tx, int, int u, int v) {
        switch (tx) {
            case 0: case 1: return mark(u, v);
            case 2: return mark(7 - u, v);
            case 3: return mark(u, 7 - v);
            default: return mark(7 - u, 7 - v);
        }
    });
    const fmvenc::FrameData f = fmvenc::encodeFrame(p, "marks");
    EXPECT_EQ(f.tileCount, 2);  // the blank tile and the mark
    EXPECT_EQ(f.tiles.size(), 2u * 64);
    const uint16_t want[] = {1, 1, 1 | 0x400, 1 | 0x800, 1 | 0xC00};
    for (int x = 0; x < 5; ++x) EXPECT_EQ(entry(f, x, 0), want[x]) << "tile " << x;
    // Outside the picture the 64 x 32 map shows the blank tile.
    EXPECT_EQ(f.map.size(), 4096u);
    EXPECT_EQ(entry(f, 5, 0), 0);
    EXPECT_EQ(entry(f, 63, 31), 0);
}

TEST(Frames, TheMapIsTwoScreenBlocksSideBySide) {
    const film::Picture p = tiles(40, 23, [](int tx, int ty, int u, int) { return 1 + (tx + ty * 40 + u) % 200; });
    const fmvenc::FrameData f = fmvenc::encodeFrame(p, "numbers");
    // Tile (33, 2) lies in the right block, row 2, column 1.
    const size_t at = 2 * (1024 + 2 * 32 + 1);
    const uint16_t e = static_cast<uint16_t>(f.map[at] | f.map[at + 1] << 8);
    EXPECT_EQ(e, entry(f, 33, 2));
    const int t = e & 0x3FF;
    EXPECT_EQ(f.tiles[static_cast<size_t>(t) * 64], 1 + (33 + 2 * 40) % 200);
}

TEST(Frames, PicturesPastTheLimitsAreRefusedWithTheReason) {
    struct Case {
        const char* name;
        film::Picture picture;
        const char* reason;
    };
    const Case cases[] = {
        {"1,025 different tiles", numbered(64, 17), "more than 1024 different tiles"},
        {"wider than the map", film::Picture(65 * 8, 8, 1), "do not fit the 64 x 32 map"},
        {"taller than the map", film::Picture(8, 33 * 8, 1), "do not fit the 64 x 32 map"},
        {"not whole tiles", film::Picture(320, 183, 1), "is not whole tiles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            fmvenc::encodeFrame(c.picture, "fmvTest frame 3");
            ADD_FAILURE() << "accepted";
        } catch (const fmvenc::EncodeError& e) {
            EXPECT_NE(std::string(e.what()).find("fmvTest frame 3"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
    // Exactly 1,024 tiles (the blank one and 1,023 others) still fit.
    const film::Picture full = numbered(64, 16);
    EXPECT_EQ(fmvenc::encodeFrame(full, "full").tileCount, 1024);
}

film::Film smallFilm() {
    film::Film f;
    f.name = "fmvTest";
    f.palette = {0, 0x7FFF, 0x001F};
    film::Picture a(16, 8, 1), b(16, 8, 2);
    f.add(a, 3);
    f.add(b, 0);
    f.add(a, 255);
    return f;
}

TEST(Films, EqualFramesShareBlocksAndHoldsAreKept) {
    fmvenc::Blob blob;
    const fmvenc::EncodedVideo v = fmvenc::encode(smallFilm(), blob);
    ASSERT_EQ(v.tileBlocks.size(), 3u);
    EXPECT_EQ(v.tileBlocks[0], v.tileBlocks[2]);
    EXPECT_EQ(v.mapBlocks[0], v.mapBlocks[2]);
    EXPECT_NE(v.tileBlocks[0], v.tileBlocks[1]);
    EXPECT_EQ(v.mapBlocks[0], v.mapBlocks[1]);  // the same layout of tiles
    EXPECT_EQ(v.durations, (std::vector<uint8_t>{3, 0, 255}));
    for (size_t off : v.tileBlocks) EXPECT_EQ(off % 4, 0u);
    // A second video with the same picture stores nothing new for it.
    const size_t before = blob.bytes().size();
    film::Film g = smallFilm();
    g.frames.resize(1), g.holds.resize(1);
    fmvenc::encode(g, blob);
    EXPECT_EQ(blob.bytes().size(), before);
}

TEST(Films, BadFilmsAreRefusedWithTheReason) {
    struct Case {
        const char* name;
        void (*spoil)(film::Film&);
        const char* reason;
    };
    const Case cases[] = {
        {"colour past the palette", [](film::Film& f) { f.frames[1].set(3, 3, 3); }, "frame 1: colour 3 is past"},
        {"hold of 256", [](film::Film& f) { f.holds[2] = 256; }, "frame 2: hold time 256"},
        {"negative hold", [](film::Film& f) { f.holds[0] = -1; }, "frame 0: hold time -1"},
        {"no palette", [](film::Film& f) { f.palette.clear(); }, "a palette of 0 colours"},
        {"257 colours", [](film::Film& f) { f.palette.assign(257, 0); }, "a palette of 257 colours"},
        {"holds missing", [](film::Film& f) { f.holds.pop_back(); }, "3 frames but 2 hold times"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        film::Film f = smallFilm();
        c.spoil(f);
        fmvenc::Blob blob;
        try {
            fmvenc::encode(f, blob);
            ADD_FAILURE() << "accepted";
        } catch (const fmvenc::EncodeError& e) {
            EXPECT_NE(std::string(e.what()).find("fmvTest"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

}  // namespace
