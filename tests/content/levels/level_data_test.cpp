// The generated level tables as the game reads them: every level record is
// one the world, the tile engine and the spawner can open, and the level
// points hold the rows the game's scripts rely on.
#include <gtest/gtest.h>

#include <set>

#include "systems/leveldata.h"
#include "systems/levelpoints.h"
#include "systems/world.h"
#include "tools/levels/reach/level_checks.h"

namespace {

using systems::levels::levelList;
using systems::levels::levelPointDirs;
using systems::levels::levelPointLevels;
using systems::levels::levelPoints;

int startTid(const systems::levels::LevelData& l) {
    int tiles = 1;
    for (int64_t i = 0; i < l.animTilesetCount; ++i) tiles += static_cast<int>(l.animTilesets[i]->frameSize / 32);
    return tiles;
}

TEST(LevelData, EveryLevelOpens) {
    int planetRecords[systems::levels::kPlanetCount] = {};
    for (int id = 0; id < systems::levels::kLevelCount; ++id) {
        SCOPED_TRACE(id);
        const auto* l = levelList[id];
        ASSERT_NE(l, nullptr);
        EXPECT_TRUE(systems::world::fitsLiveMap(l->width, l->height));
        ASSERT_NE(l->cells, nullptr);
        ASSERT_NE(l->map, nullptr);
        ASSERT_NE(l->palette, nullptr);
        // The level palette stays out of the area visuals' banks 8-10 and 13.
        EXPECT_LE(l->paletteBytes, 8 * 16 * 2);
        EXPECT_LE(l->spawnCount, 384);
        EXPECT_LE(l->animTilesetCount, 9);
        EXPECT_LE(startTid(*l) - 1, 623);
        // The level descriptions' planets agree with the level table's.
        EXPECT_EQ(levelchecks::levelChecks[id].planet, systems::levels::levelPlanets[id]);
        planetRecords[systems::levels::levelPlanets[id]] += static_cast<int>(l->spawnCount);
        const int first = startTid(*l);
        const int64_t mapCells = l->width * l->height * 4;
        for (int64_t i = 0; i < mapCells; ++i) {
            const uint32_t w = l->map[i];
            const int tile = static_cast<int>(w & 0xFFFF), bank = static_cast<int>(w >> 28);
            if (tile == 0) continue;
            ASSERT_LT(tile, first + l->tileCount) << "map cell " << i;
            ASSERT_TRUE(bank < 8 && bank != 13) << "map cell " << i << " uses bank " << bank;
        }
        int starts = 0;
        for (int64_t i = 0; i < l->spawnCount; ++i) {
            const auto& s = l->spawns[i];
            EXPECT_TRUE(s.kind <= 228 && s.kind != 62 && s.kind != 65) << "entity " << i << " kind " << s.kind;
            EXPECT_TRUE(s.x >= 0 && s.x < l->width * 16 && s.y >= 0 && s.y < l->height * 16) << "entity " << i;
            EXPECT_LT(s.nearRect.left, s.nearRect.right);
            EXPECT_LT(s.farRect.top, s.farRect.bottom);
            starts += s.kind == 0;
        }
        const bool twoPlayer = id == 30 || id >= 55;
        if (twoPlayer) {
            EXPECT_EQ(starts, 2);
        }
    }
    for (int p = 0; p < systems::levels::kPlanetCount; ++p) EXPECT_LE(planetRecords[p], 1024) << "planet " << p;
}

TEST(LevelData, LevelPointsTheScriptsName) {
    struct Row {
        int point, level, x, y, dir;
    };
    // The rows the scene switches name with their places.
    for (const Row r : {Row{0, 0, 0, 0, 0}, Row{135, 10, 256, 48, 0}, Row{206, 15, 896, 272, 99},
                        Row{276, 26, 192, 290, 1}, Row{339, 34, 1280, 560, 99}, Row{341, 34, 1280, 544, 99}}) {
        SCOPED_TRACE(r.point);
        EXPECT_EQ(levelPointLevels[r.point], r.level);
        EXPECT_EQ(levelPoints[r.point].x, r.x);
        EXPECT_EQ(levelPoints[r.point].y, r.y);
        if (r.dir != 99) {
            EXPECT_EQ(levelPointDirs[r.point], r.dir);
        }
    }
    for (int p = 1; p < systems::levels::kLevelPointCount; ++p) {
        SCOPED_TRACE(p);
        const int level = levelPointLevels[p];
        ASSERT_TRUE(level >= 0 && level < systems::levels::kLevelCount);
        const auto* l = levelList[level];
        // The body it spawns (centred on x, feet 16 px below y) lies inside.
        EXPECT_GE(levelPoints[p].x - 7, 0);
        EXPECT_LE(levelPoints[p].x + 7, l->width * 16);
        EXPECT_GE(levelPoints[p].y + 16 - 27, 0);
        EXPECT_LE(levelPoints[p].y + 16, l->height * 16);
        EXPECT_TRUE(levelPointDirs[p] >= -1 && levelPointDirs[p] <= 1);
    }
}

}  // namespace
