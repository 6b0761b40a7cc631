// The world map's tables and its pathways picture as the game reads them:
// every pathway's entries form a run of cells from one location to the
// other, the picture has a tile under every entry and every location, the
// picture's tiles leave room for the sea of stars after them, and the ship's
// steering rule, run over the picture's own map, brings it from every
// location to every neighbour (the moves over the prison included).
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>

#include "korri/backgrounds/bgdata.h"
#include "korri/backgrounds/bgnames.h"
#include "locations.h"

namespace {

using Cell = std::pair<int, int>;
namespace bgs = korri::backgrounds;

constexpr int kDx[4] = {0, 1, 0, -1};
constexpr int kDy[4] = {-1, 0, 1, 0};

Cell cellOfEntry(uint16_t se) { return {(se & 1024 ? 32 : 0) + (se & 31), (se & 1023) >> 5}; }

Cell cellOf(uint8_t location) {
    const auto p = locations::cursorPoint(location);
    return {p.x / 8, p.y / 8};
}

uint16_t mapEntry(Cell c) {
    const uint16_t* map = korriBgMapData[bgs::bgNavigatorPaths];
    return map[(c.first >= 32 ? 1024 : 0) + c.second * 32 + (c.first & 31)];
}

bool hasTile(Cell c) {
    if (c.first < 0 || c.first >= 64 || c.second < 0 || c.second >= 32) return false;
    return (mapEntry(c) & 0x3FF) != 0;
}

int slotOf(uint8_t location, uint8_t neighbour) {
    for (int d = 0; d < 4; ++d)
        if (locations::locationData[location].neighbours[d] == neighbour) return d;
    return -1;
}

// A cell that is the location's own or the next one the way the ship leaves
// it for the slot: towards the slot, or where the ship turns when nothing is
// ahead ((dy, dx), then (-dy, -dx)).
bool startsAt(Cell c, uint8_t location, int slot) {
    const Cell own = cellOf(location);
    const int dx = kDx[slot], dy = kDy[slot];
    return c == own || c == Cell{own.first + dx, own.second + dy} || c == Cell{own.first + dy, own.second + dx} ||
           c == Cell{own.first - dy, own.second - dx};
}

bool isLocationCell(Cell c) {
    for (uint8_t loc = 1; loc < locations::kLocationCount; ++loc)
        if (cellOf(loc) == c) return true;
    return false;
}

TEST(WorldMapTables, PathwaysAreRunsBetweenTheirLocations) {
    int next = 0;
    std::set<uint16_t> seen;
    for (const auto& p : locations::pathwayData) {
        SCOPED_TRACE(testing::Message() << "pathway " << int(p.from) << "-" << int(p.to));
        EXPECT_EQ(p.first, next);
        next = p.last + 1;
        const int out = slotOf(p.from, p.to), back = slotOf(p.to, p.from);
        ASSERT_GE(out, 0);
        ASSERT_GE(back, 0);
        EXPECT_TRUE(startsAt(cellOfEntry(locations::pathwaySeIndexes[p.first]), p.from, out));
        EXPECT_TRUE(startsAt(cellOfEntry(locations::pathwaySeIndexes[p.last]), p.to, back));
        for (int i = p.first; i <= p.last; ++i) {
            // Only a location's cell, where pathways meet, belongs to several.
            const bool fresh = seen.insert(locations::pathwaySeIndexes[i]).second;
            EXPECT_TRUE(fresh || isLocationCell(cellOfEntry(locations::pathwaySeIndexes[i]))) << "entry " << i;
            EXPECT_TRUE(hasTile(cellOfEntry(locations::pathwaySeIndexes[i]))) << "entry " << i;
            if (i == p.first) continue;
            const Cell a = cellOfEntry(locations::pathwaySeIndexes[i - 1]), b = cellOfEntry(locations::pathwaySeIndexes[i]);
            EXPECT_EQ(std::abs(a.first - b.first) + std::abs(a.second - b.second), 1) << "entries " << i - 1 << ", " << i;
        }
    }
    EXPECT_EQ(next, locations::kPathwaySeCount);
}

TEST(WorldMapTables, PathwaysPictureFitsBesideTheStars) {
    const auto& paths = bgs::staticBgData[bgs::bgNavigatorPaths];
    const auto& stars = bgs::staticBgData[bgs::bgNavigatorStars];
    // Both share character block 1: the pathways' raw tiles from 0, the
    // stars' from 50, and the location panel's from 100 of block 2 (612 of 1).
    EXPECT_EQ(paths.tileCompression, 0);
    EXPECT_EQ(paths.mapCompression, 0);
    EXPECT_EQ(paths.firstTile, 0);
    EXPECT_EQ(paths.paletteLength, 16);
    EXPECT_LE(paths.tileLength * 4 / 32, stars.firstTile);
    EXPECT_EQ(stars.firstTile, 50);
    EXPECT_EQ(stars.paletteBank, 3);
    const uint32_t* packed = korriBgImgData[bgs::bgNavigatorStars];
    const uint32_t starTiles = stars.tileCompression ? (packed[0] >> 8) / 32 : stars.tileLength * 4 / 32;
    EXPECT_LE(50 + starTiles, 612u);
    for (uint8_t loc = 1; loc < locations::kLocationCount; ++loc) EXPECT_TRUE(hasTile(cellOf(loc))) << int(loc);
}

// The ship's steering: every step, straight on onto a tile; else turned to
// (dy, dx); else to (-dy, -dx) whatever is there.
bool flies(Cell from, int dir, Cell goal) {
    Cell c = from;
    int dx = kDx[dir], dy = kDy[dir];
    for (int n = 0; n < 400; ++n) {
        if (c == goal) return true;
        Cell next{c.first + dx, c.second + dy};
        if (!hasTile(next)) {
            const int fx = dx, fy = dy;
            dx = fy, dy = fx;
            next = {c.first + dx, c.second + dy};
            if (!hasTile(next)) {
                dx = -fy, dy = -fx;
                next = {c.first + dx, c.second + dy};
            }
        }
        c = next;
    }
    return false;
}

TEST(WorldMapTables, TheShipReachesEveryNeighbour) {
    for (uint8_t from = 1; from < locations::kLocationCount; ++from) {
        for (int d = 0; d < 4; ++d) {
            const uint8_t to = locations::locationData[from].neighbours[d];
            if (!to) continue;
            EXPECT_TRUE(flies(cellOf(from), d, cellOf(to))) << int(from) << " -> " << int(to);
            if (to == 9) {
                // Passing over the prison: on from its cell, left instead of down.
                const int on = d == 2 ? 3 : d;
                const uint8_t beyond = locations::locationData[9].neighbours[on];
                if (beyond) { EXPECT_TRUE(flies(cellOf(9), on, cellOf(beyond))) << int(from) << " over 9"; }
            }
        }
    }
}

}  // namespace
