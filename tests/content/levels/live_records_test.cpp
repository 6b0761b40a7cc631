// The camera walked over every level of the booted game (live_records.h):
// at no place does the spawner hold more than its 384 records, and the actors
// the records near the camera make leave free slots in the actor pool for
// what the play adds (shots, drops, a snapper's brood, effects), and their
// pictures fit the sprite memory: no tile run and no palette is handed out
// shared for want of room (the mix of kinds a level shows at once is what
// fills the palette banks). Prints each level's densest place and the world's
// worst.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "booted_game_test.h"
#include "savedata.h"
#include "tests/content/levels/live_records.h"

namespace {

namespace lr = live_records;

// Actor slots a level's own actors leave free at any camera place.
constexpr int64_t kFreeSlots = 24;

class LiveRecords : public test::BootedGameTest {
protected:
    bool enter(int level, void (*prepare)() = nullptr) {
        lr::prepareVisit(prepare);
        // A level may ask for a scene of its own as it opens (the fishing
        // spot's game): the request is made again until the level stands.
        for (int i = 0; i < 900; ++i) {
            if (lr::standsIn(level)) return true;
            if (i % 120 == 0) lr::enterLevel(level);
            frame();
        }
        return false;
    }

    // What every camera place must hold to.
    static void holds(int level, const lr::Place& p) {
        EXPECT_LE(p.records, systems::spawners::kMaxSpawners) << "level " << level;
        EXPECT_LE(p.live, systems::spawners::kMaxSpawners) << "level " << level << " at " << p.x << "," << p.y;
        EXPECT_LE(p.poolInUse, systems::actors::kActorCount - kFreeSlots)
            << "level " << level << " fills the actor pool with the camera at " << p.x << "," << p.y;
        EXPECT_EQ(p.sharedTiles, 0) << "level " << level << " runs out of sprite tiles with the camera at " << p.x << ","
                                    << p.y << " (" << p.spriteTiles << " in use)";
        EXPECT_EQ(p.sharedBanks, 0) << "level " << level << " runs out of sprite palette banks with the camera at " << p.x
                                    << "," << p.y;
    }
};

TEST_F(LiveRecords, EveryCameraPlaceOfEveryLevelStaysWithinTheRecordsAndLeavesActorSlots) {
    lr::Place worst;
    for (int level = 0; level < systems::levels::kLevelCount; ++level) {
        ASSERT_TRUE(enter(level)) << "level " << level << " did not open";
        lr::Place mostSlots{level};
        int mostTiles = 0, mostBanks = 0;
        const lr::Place densest = lr::walk(level, [&](const lr::Place& p) {
            holds(level, p);
            if (p.poolInUse > mostSlots.poolInUse) mostSlots = p;
            mostTiles = std::max(mostTiles, p.spriteTiles);
            mostBanks = std::max(mostBanks, p.spriteBanks);
        });
        std::printf(
            "level %2d: %3lld records, densest %3lld live at %5d,%5d; most slots %2lld at %5d,%5d; "
            "sprite tiles %4d, palette banks %2d\n",
            level, static_cast<long long>(densest.records), static_cast<long long>(densest.live), densest.x, densest.y,
            static_cast<long long>(mostSlots.poolInUse), mostSlots.x, mostSlots.y, mostTiles, mostBanks);
        if (densest.live > worst.live) worst = densest;
    }
    std::printf("worst: level %d, %lld live records with the camera at %d,%d\n", worst.level,
                static_cast<long long>(worst.live), worst.x, worst.y);
}

// The hill's cave is peopled only once the drill fight is won: walked again
// with that quest done, its creatures, drips and shards live where the chase
// had none.
TEST_F(LiveRecords, TheHillAfterTheChaseStaysWithinTheRecordsAndLeavesActorSlots) {
    constexpr int kHill = 5;
    ASSERT_TRUE(enter(kHill, [] { savedata::setBit(savedata::sav.questDone, 29); }));
    int64_t mostLive = 0;
    lr::walk(kHill, [&](const lr::Place& p) {
        holds(kHill, p);
        mostLive = std::max(mostLive, p.live);
    });
    int64_t chaseLive = 0;
    ASSERT_TRUE(enter(kHill));
    lr::walk(kHill, [&](const lr::Place& p) { chaseLive = std::max(chaseLive, p.live); });
    EXPECT_GT(mostLive, chaseLive) << "the cave's entities stand only after the fight";
}

// The walk itself: it covers the level to its far edges, one screen a step.
TEST(LiveRecordsGrid, TheWalkReachesEveryEdgeAndStepsOneScreen) {
    for (int level : {5, 18, 34, 53}) {
        const auto* data = systems::levels::levelList[level];
        const int32_t w = static_cast<int32_t>(data->width * 16), h = static_cast<int32_t>(data->height * 16);
        const auto places = lr::grid(level);
        ASSERT_FALSE(places.empty());
        int32_t minX = w, maxX = 0, minY = h, maxY = 0;
        for (size_t i = 0; i < places.size(); ++i) {
            const auto& p = places[i];
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
            if (i) {
                const auto& q = places[i - 1];
                EXPECT_LE(std::abs(p.x - q.x), lr::kScreenW) << level;
                EXPECT_LE(std::abs(p.y - q.y), lr::kScreenH) << level;
            }
        }
        EXPECT_EQ((std::array{minX, maxX, minY, maxY}),
                  (std::array{lr::kScreenW / 2, w - lr::kScreenW / 2, lr::kScreenH / 2, h - lr::kScreenH / 2}))
            << level;
    }
}

}  // namespace
