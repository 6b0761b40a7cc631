// The generated background picture table against the load step's formats.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "korri/backgrounds/bgdata.h"
#include "korri/backgrounds/bgnames.h"

using korri::backgrounds::BgData;
using korri::backgrounds::staticBgCount;
using korri::backgrounds::staticBgData;

namespace {

// The BIOS run-length stream, decoded independently of the generator: a 4-byte
// header holding the size in bytes 1..3, then blocks of flag f: f < 0x80 copies
// f + 1 bytes, otherwise the next byte repeats (f & 0x7F) + 3 times.
std::vector<std::uint8_t> unpack(const std::uint8_t* s, std::size_t streamBytes) {
    const std::size_t size = s[1] | (s[2] << 8) | (s[3] << 16);
    std::vector<std::uint8_t> out;
    std::size_t i = 4;
    while (out.size() < size) {
        // Checked before the flag is read. The failure is non-fatal because a function that
        // returns a value can't use ASSERT; the caller gets the short output.
        if (i >= streamBytes) {
            ADD_FAILURE() << "run-length stream ends before its stated size";
            break;
        }
        const std::uint8_t f = s[i];
        if (f < 0x80) {
            // Output stops at the stated size even inside a block, while i still moves past the
            // whole block.
            for (int k = 0; k <= f && out.size() < size; ++k) out.push_back(s[i + 1 + k]);
            i += 2 + f;
        } else {
            for (int k = 0; k < (f & 0x7F) + 3 && out.size() < size; ++k) out.push_back(s[i + 1]);
            i += 2;
        }
    }
    // Bytes left over after the last block are allowed; a block that reaches beyond the stream is
    // not.
    EXPECT_LE(i, streamBytes);
    return out;
}

// The table's lengths count 4-byte words, hence the factor of four. For packed tiles that is the
// length of the stream, not of the result.
std::vector<std::uint8_t> tileBytes(std::size_t id) {
    const BgData& b = staticBgData[id];
    const auto* p = reinterpret_cast<const std::uint8_t*>(korriBgImgData[id]);
    if (b.tileCompression) return unpack(p, b.tileLength * 4u);
    return {p, p + b.tileLength * 4u};
}

// Returned as bytes because a map of kind 2 has one byte a cell; mapEntries pairs them up for the
// other kinds.
std::vector<std::uint8_t> mapBytes(std::size_t id) {
    const BgData& b = staticBgData[id];
    const auto* p = reinterpret_cast<const std::uint8_t*>(korriBgMapData[id]);
    return b.mapCompression ? unpack(p, b.mapLength * 4u) : std::vector<std::uint8_t>(p, p + b.mapLength * 4u);
}

std::vector<std::uint16_t> mapEntries(std::size_t id) {
    const std::vector<std::uint8_t> bytes = mapBytes(id);
    std::vector<std::uint16_t> out(bytes.size() / 2);
    // Copying avoids reading 16-bit values through a byte pointer. The pairs take the host's byte
    // order.
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
}

// Index into the map of cell (x, y): the map is stored in 32 x 32 screen blocks.
std::size_t cellIndex(const BgData& b, int x, int y) {
    const int blocksWide = b.width / 32;
    // A picture under 32 cells high has shorter blocks: at 20 high, the second block starts at
    // entry 640 instead of 1024.
    const int rowsInBlock = b.height < 32 ? b.height : 32;
    // Blocks go left to right, then down. In a 64 x 64 map, cell (40, 35) is in block 3, at 3 x
    // 1024 + 3 x 32 + 8 = 3176.
    const int block = (y / 32) * blocksWide + x / 32;
    return std::size_t(block) * 32 * rowsInBlock + (y % 32) * 32 + x % 32;
}

TEST(BgTables, EveryPictureDecodesToWholeTilesAndAFullMap) {
    ASSERT_GT(staticBgCount, 283u);
    int pictures = 0;
    for (std::size_t id = 0; id < staticBgCount; ++id) {
        const BgData& b = staticBgData[id];
        // An id with neither tiles nor colours holds no picture and is passed over.
        if (b.tileLength == 0 && b.paletteLength == 0) continue;
        SCOPED_TRACE("background " + std::to_string(id));
        ASSERT_LE(b.kind, 2);
        ASSERT_TRUE(b.width == 32 || b.width == 64);
        // Kind 0 has 4-bit pixels, 32 bytes a tile; the other kinds use a byte a pixel, so 64.
        const std::size_t tileSize = b.kind == 0 ? 32 : 64;
        const auto tiles = tileBytes(id);
        ASSERT_EQ(tiles.size() % tileSize, 0u);
        const std::size_t tileCount = tiles.size() / tileSize;
        if (b.kind == 2) {  // a rotating layer's picture: a byte a cell, pixels in the picture's bank
            // A one-byte cell can't name a tile above 255.
            EXPECT_LE(b.firstTile + tileCount, 256u);
            const auto cells = mapBytes(id);
            ASSERT_GE(cells.size(), std::size_t(b.width) * b.height);
            for (std::size_t i = 0; i < std::size_t(b.width) * b.height; ++i) {
                // Cells hold tile numbers with firstTile already added, so both bounds start from
                // it.
                ASSERT_GE(cells[i], b.firstTile) << "cell " << i;
                ASSERT_LT(std::size_t(cells[i]), b.firstTile + tileCount) << "cell " << i;
            }
            for (const std::uint8_t px : tiles) {
                // Here a pixel is an index into the whole palette: bank 8 with 32 colours allows
                // 128 to 159.
                ASSERT_GE(px, b.paletteBank * 16u);
                ASSERT_LT(px, b.paletteBank * 16u + b.paletteLength);
            }
            ++pictures;
            // The checks below read 16-bit map entries, which this kind doesn't have.
            continue;
        }
        // A map entry has ten bits for the tile number, so 1024 is the limit.
        EXPECT_LE(b.firstTile + tileCount, 1024u);
        const auto map = mapEntries(id);
        ASSERT_GE(map.size(), std::size_t(b.width) * b.height);
        EXPECT_LE(map.size(), std::size_t(b.width) * b.height + 1);  // a raw map is padded to whole words
        for (std::size_t i = 0; i < std::size_t(b.width) * b.height; ++i) {
            const int tile = map[i] & 0x3FF;
            ASSERT_GE(tile, b.firstTile) << "cell " << i;
            ASSERT_LT(std::size_t(tile), b.firstTile + tileCount) << "cell " << i;
            if (b.kind == 0) {  // a 4-bit tile draws from one of the picture's banks
                ASSERT_GE(map[i] >> 12, b.paletteBank) << "cell " << i;
                // The colour count is rounded up to whole banks: 32 colours from bank 8 allow
                // banks 8 and 9, and 17 would allow the same two.
                ASSERT_LT(map[i] >> 12, b.paletteBank + (b.paletteLength + 15) / 16) << "cell " << i;
            }
        }
        EXPECT_GE(b.paletteLength, 1);
        EXPECT_LE(b.paletteBank * 16u + b.paletteLength, 256u);
        ++pictures;
    }
    // Keeps the test from passing when nearly every entry is skipped as empty.
    EXPECT_GT(pictures, 100);
}

// Walks each region down its columns, left to right, and expects tile numbers to rise by one per
// cell, so a cell's tile follows from its position alone.
TEST(BgTables, TextRegionCellsAreNumberedColumnByColumnFromTheTopLeftTile) {
    int regions = 0;
    for (std::size_t id = 0; id < staticBgCount; ++id) {
        const BgData& b = staticBgData[id];
        if (b.regionCount == 0) continue;
        const auto map = mapEntries(id);
        for (int r = 0; r < b.regionCount; ++r, ++regions) {
            const auto& g = b.regions[r];
            SCOPED_TRACE("background " + std::to_string(id) + " region " + std::to_string(r));
            ASSERT_LE(g.x1, g.x2);
            // These bounds keep the cells computed below inside the map.
            ASSERT_LT(g.x2, b.width * 8);
            ASSERT_LT(g.y2, b.height * 8);
            // Pixel bounds become cells, the start rounded down and the end rounded up and
            // exclusive: 16 to 47 gives cells 2 to 5.
            const int x1 = g.x1 / 8, y1 = g.y1 / 8, x2 = (g.x2 + 7) / 8, y2 = (g.y2 + 7) / 8;
            // The run may start at any tile; only the steps from there are checked.
            const int first = map[cellIndex(b, x1, y1)] & 0x3FF;
            int next = first;
            for (int x = x1; x < x2; ++x)
                for (int y = y1; y < y2; ++y) EXPECT_EQ(map[cellIndex(b, x, y)] & 0x3FF, next++) << x << "," << y;
        }
    }
    EXPECT_GE(regions, 1);
}

// Expected table values for one picture, with sizes in cells. The rows below fill the fields by
// position, so their order matters.
struct AreaCase {
    std::uint16_t id;
    int width, height, firstTile, bank, colours, mapCompression;
};

// Pins where chosen pictures sit, by first tile and palette bank, along with their size and
// packing. A change in any of these fails here even if the picture still decodes.
TEST(BgTables, AreaPicturesKeepTheirLayoutInVideoMemory) {
    using namespace korri::backgrounds;
    const AreaCase cases[] = {
        {bgOutpost, 64, 32, 0, 8, 32, 0},
        {bgObservatoryNear, 32, 64, 400, 9, 16, 0},
        {bgResonarion, 64, 64, 64, 9, 32, 1},
        {bgRumblyCaveDark, 32, 96, 190, 8, 32, 0},
        {bgBollybrain, 32, 64, 64, 8, 64, 0},
        {bgArtificialcoreFar, 32, 32, 514, 9, 16, 0},
        {bgCouncilfightWalls, 64, 64, 0, 0, 16, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("background " + std::to_string(c.id));
        const BgData& b = staticBgData[c.id];
        EXPECT_EQ(b.width, c.width);
        EXPECT_EQ(b.height, c.height);
        EXPECT_EQ(b.firstTile, c.firstTile);
        EXPECT_EQ(b.paletteBank, c.bank);
        EXPECT_EQ(b.paletteLength, c.colours);
        EXPECT_EQ(b.tileCompression, 1);
        EXPECT_EQ(b.mapCompression, c.mapCompression);
    }
}

// Id 0 has zero lengths, so the whole-table test skips it, yet its image pointer must not be null.
TEST(BgTables, IdZeroIsNoPicture) {
    EXPECT_EQ(staticBgData[0].tileLength, 0);
    EXPECT_EQ(staticBgData[0].paletteLength, 0);
    EXPECT_NE(korriBgImgData[0], nullptr);
}

}  // namespace
