// The room map app in the handheld menu, in-process on a fake block over a
// small level of its own: discovered rooms painted into the chunk ring and
// kept up to date while it scrolls with inertia and wraps, the icons and
// their repeats, a level without a map, and the line-match handlers that
// keep the map's sprites above the picker.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <string>
#include <vector>

#include "apps_fixture.h"
#include "drune/systems.h"
#include "drune/translations/translations.h"
#include "korri/block.h"
#include "korri/irq.h"
#include "korri/kit/obj_tile_manager.h"
#include "savedata.h"
#include "scenes/pda/app_roommap.h"
#include "scenes/pda/apps.h"
#include "systems/leveldata.h"
#include "systems/mallcounting.h"
#include "systems/spawners.h"
#include "systems/spawnkinds.h"
#include "systems/world.h"

namespace {

namespace pda = scenes::pda;
namespace rm = scenes::pda::app_roommap;
namespace levels = systems::levels;
using appstest::AppsTest;

constexpr int kW = 32, kH = 16;
constexpr int64_t kIconFrame = 13;

constexpr int64_t kFarIconFrame = 12;
// The icon in room 2 and beyond takes another frame, to tell its repeats apart.
int64_t pickupIcon(const levels::SpawnInfo* s) { return s->x >= 20 * 16 ? kFarIconFrame : kIconFrame; }

// Four rooms side by side, eight cells wide each; room r has colour r + 1.
struct SmallLevel {
    std::vector<uint8_t> rooms = std::vector<uint8_t>(kW * kH);
    levels::SpawnInfo spawns[3] = {};
    levels::MinimapIcon icons[3] = {};
    levels::LevelData data = {};

    explicit SmallLevel(bool withMap) {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) rooms[y * kW + x] = static_cast<uint8_t>(x / 8 | (x / 8 + 1) << 5);
        // In room 1 beside room 0, in room 2, in room 3.
        const int64_t xs[3] = {8 * 16 + 4, 20 * 16, 28 * 16};
        for (int i = 0; i < 3; ++i) {
            spawns[i].x = xs[i];
            spawns[i].y = 5 * 16;
            icons[i] = {&spawns[i], pickupIcon};
        }
        data.width = kW;
        data.height = kH;
        data.rooms = withMap ? rooms.data() : nullptr;
        data.roomCount = 4;
        data.minimapIcons = icons;
        data.minimapIconCount = 3;
    }
};

class RoomMap : public AppsTest {
protected:
    static constexpr int kLevel = 5;
    const levels::LevelData* saved = nullptr;

    void TearDown() override {
        levels::levelList[kLevel] = saved;
        AppsTest::TearDown();
    }
    void openOn(const SmallLevel& level, uint32_t discovered) {
        saved = levels::levelList[kLevel];
        levels::levelList[kLevel] = &level.data;
        systems::world::state.currentLevelId = kLevel;
        savedata::sav.roomsDiscovered[kLevel] = discovered;
        open(pda::pakRoomMap);
        ASSERT_NE(rm::vars, nullptr);
        ASSERT_EQ(v().phase, 7);
    }
    static rm::RoomMapVars& v() { return *rm::vars; }

    // The pixel the ring holds for map cell (x, y).
    static int ringPixel(uint64_t x, uint64_t y) {
        const int chunk = static_cast<int>((x >> 4) % 5 + 5 * ((y >> 4) % 3));
        const int tile = v().chunks[chunk] + static_cast<int>((x >> 3) & 1) + 2 * static_cast<int>((y >> 3) & 1);
        const uint8_t b = korri::kit::obj_tile_manager::objTileMem(tile)[4 * (y & 7) + ((x & 7) >> 1)];
        return (x & 1) ? b >> 4 : b & 15;
    }
    // Every cell of the ring shows its room's colour when the room is
    // discovered, else nothing.
    static void expectRingMatches(uint32_t discovered) {
        int wrong = 0;
        for (uint64_t y = v().paintedY; y < v().paintedY + rm::kRingHeight; ++y)
            for (uint64_t x = v().paintedX; x < v().paintedX + rm::kRingWidth; ++x) {
                const int room = static_cast<int>((x & (kW - 1)) / 8);
                const int expected = (discovered >> room) & 1 ? room + 1 : rm::kUnknownColour;
                wrong += ringPixel(x, y) != expected;
            }
        EXPECT_EQ(wrong, 0);
    }
};

TEST_F(RoomMap, OnlyDiscoveredRoomsArePaintedAndTheStatboxShowsTheirShare) {
    const SmallLevel level(true);
    openOn(level, 0b0101);
    expectRingMatches(0b0101);
    EXPECT_EQ(statValue(), "50%");
    EXPECT_EQ(statCaption(), drune::translations::getText(txtAppRoomMapStat, 0));
}

TEST_F(RoomMap, HoldingReachesOneCellAFrameAfterFourFramesStopsWithinFourAndWraps) {
    const SmallLevel level(true);
    openOn(level, 0b1011);
    const uint64_t start = v().originX;
    std::vector<int64_t> steps;
    for (int i = 0; i < 40; ++i) {
        const uint64_t before = v().originX;
        frame(hw::keyRight);
        steps.push_back(static_cast<int64_t>(v().originX - before));
    }
    EXPECT_EQ(v().velocityX, 256);
    EXPECT_EQ(std::vector<int64_t>(steps.begin(), steps.begin() + 4), (std::vector<int64_t>{0, 0, 1, 1}));
    for (size_t i = 4; i < steps.size(); ++i) EXPECT_EQ(steps[i], 1) << i;
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(v().velocityX, 0);
    const uint64_t stopped = v().originX;
    frame();
    EXPECT_EQ(v().originX, stopped);
    // Forty cells on a map 32 wide: past its edge the ring keeps the map's
    // colours, the columns painted as they came in.
    EXPECT_GT(v().originX - start, uint64_t{kW});
    expectRingMatches(0b1011);

    for (int i = 0; i < 30; ++i) frame(hw::keyUp);
    EXPECT_EQ(v().velocityY, -256);
    expectRingMatches(0b1011);
}

TEST_F(RoomMap, IconsShowWhereTheirRoomOrTheRoomToTheLeftIsKnownAndRepeatAtTwiceTheWorldSize) {
    const SmallLevel level(true);
    openOn(level, 0b0101);
    // The player, then the icon beside room 0 and the one in room 2.
    ASSERT_EQ(v().iconCount, 3);
    const uint64_t base = static_cast<uint64_t>(v().iconSprite.tile);
    EXPECT_EQ(v().icons[0].tile, base);
    EXPECT_EQ(v().icons[1].tile, base + 4 * kIconFrame - 4);
    EXPECT_EQ(v().icons[1].x, 8 * 16 + 4);
    EXPECT_EQ(v().icons[2].x, 20 * 16);
    EXPECT_EQ(v().icons[2].tile, base + 4 * kFarIconFrame - 4);
    // An icon repeats every 64 pixels across (the map is 32 cells of 2
    // pixels) and every 32 down, over the whole view.
    std::vector<int> xs, ys;
    for (int k = 0; k < v().preparedCount; ++k)
        if ((v().prepared[k].attr2 & 0x7FF) == (base + 4 * kFarIconFrame - 4)) {
            xs.push_back(static_cast<int16_t>(v().prepared[k].attr1 >> 16));
            ys.push_back(static_cast<int16_t>(v().prepared[k].attr0 >> 16));
        }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    ASSERT_GE(xs.size(), 2u);
    ASSERT_GE(ys.size(), 2u);
    for (size_t i = 1; i < xs.size(); ++i) EXPECT_EQ(xs[i] - xs[i - 1], 64);
    for (size_t i = 1; i < ys.size(); ++i) EXPECT_EQ(ys[i] - ys[i - 1], 32);
}

// The mall's enemies still to be dealt with: one with a live actor at the
// actor's centre, one without at its record's position; a gone one shows
// nothing. Enemy icons do not wait for their room to be discovered.
TEST_F(RoomMap, TheMallsRemainingEnemiesShowAtTheirActorOrTheirRecord) {
    namespace sp = systems::spawners;
    const SmallLevel level(true);
    levels::SpawnInfo enemies[3] = {};
    const int32_t xs[3] = {40, 200, 460};
    for (int i = 0; i < 3; ++i) {
        enemies[i].kind = 3;
        enemies[i].x = xs[i];
        enemies[i].y = 100;
    }
    sp::state = {};
    for (const levels::SpawnInfo& e : enemies) sp::createSpawner(&e, systems::spawnkinds::kindImpls[e.kind]);
    openMallCountingSys();
    ASSERT_NE(systems::mallcounting::mallCountingSys, nullptr);
    ASSERT_EQ(systems::mallcounting::getEnemiesRemaining(), 3);
    systems::actors::Actor actor{};
    actor.body = {(300 << 8), (60 << 8), 20, 30};
    sp::spawners[0].actor = &actor;
    ++sp::spawners[2].disabledCount;
    openOn(level, 0b0001);
    sp::spawners[0].actor = nullptr;
    const uint64_t enemyTile = static_cast<uint64_t>(v().iconSprite.tile) + 4 * 18 - 4;
    std::vector<std::pair<int32_t, int32_t>> shown;
    for (int k = 0; k < v().iconCount; ++k)
        if (v().icons[k].tile == enemyTile) shown.emplace_back(v().icons[k].x, v().icons[k].y);
    EXPECT_EQ(shown, (std::vector<std::pair<int32_t, int32_t>>{{310, 75}, {200, 100}}));
    drune::systems::closeLocalSystems();
}

TEST_F(RoomMap, ALevelWithoutAMapShowsStaticNoSignalAndNoIcons) {
    const SmallLevel level(false);
    openOn(level, 0xFFFFFFFF);
    EXPECT_EQ(statValue(), "???");
    EXPECT_STREQ(v().label.text, drune::translations::getText(txtRoomMapNoSignal, 0));
    EXPECT_EQ(v().iconCount, 0);
    EXPECT_EQ(v().preparedCount, 0);
    int outside = 0;
    for (uint16_t chunk : v().chunks)
        for (int t = 0; t < 4; ++t)
            for (int i = 0; i < 32; ++i) {
                const uint8_t b = korri::kit::obj_tile_manager::objTileMem(chunk + t)[i];
                outside += (b & 15) < 12 || (b >> 4) < 12;
            }
    EXPECT_EQ(outside, 0);
}

TEST_F(RoomMap, TheLineMatchHidesTheMapsSpritesAtLine130AndLetsSpritesBackAt133) {
    const SmallLevel level(true);
    openOn(level, 0b1111);
    korri::reg16(hw::reg::IME) = 1;
    ASSERT_GE(rm::chunkSpriteStart, 0);
    ASSERT_GE(rm::chunkSpriteEnd, rm::chunkSpriteStart);
    EXPECT_EQ(rm::chunkSpriteEnd - rm::chunkSpriteStart + 1, 24 + v().preparedCount);
    EXPECT_EQ(korri::reg16(hw::reg::DISPSTAT) >> 8, rm::kHideLine);
    korri::irq::dispatch(korri::irq::iiVCount);
    for (int64_t i = rm::chunkSpriteStart; i <= rm::chunkSpriteEnd; ++i)
        EXPECT_EQ(korri::kit::oamMem()[i].attr0 & 0x300, 0x200u) << i;
    EXPECT_EQ(korri::reg16(hw::reg::DISPSTAT) >> 8, rm::kShowLine);
    korri::irq::dispatch(korri::irq::iiVCount);
    EXPECT_EQ(korri::reg16(hw::reg::WINOUT), 0x003E);
    EXPECT_EQ(korri::reg16(hw::reg::DISPSTAT) >> 8, rm::kHideLine);
}

}  // namespace
