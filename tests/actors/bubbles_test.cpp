// The bubbles: a bubble's growth, hold and pop in updates, the ten that fit,
// where they are drawn, the spawner's rectangle and rhythm, and a hundred
// spawners sharing one system, one run of tiles and one palette user.
#include "systems/bubblefx.h"

#include <gtest/gtest.h>

#include <string>

#include "actors/bubblespawner.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "prop_fixture.h"

namespace proptest {
namespace {

namespace bubblefx = systems::bubblefx;
namespace tiles = korri::kit::obj_tile_manager;
namespace gfx = korri::graphics;

class Bubbles : public PropTest {
protected:
    static bubblefx::BubbleFxSys& sys() { return *bubblefx::state.bubblefxSys; }
    static int freeTiles() {
        int n = 0;
        for (uint8_t t : tiles::objTiles) n += t == tiles::tileFree;
        return n;
    }
    static int paletteUsers() { return gfx::palUsages[gfx::staticGfxData[gfx::gfxBubble].paletteId] >> gfx::kPalUsersShift; }
};

// 16 updates to grow (frame 0 for 4, 1-4 for 3 each), the hold plus 3 on
// frame 5, then 3 on frame 6 and 2 on frame 7 before it is removed.
TEST_F(Bubbles, ABubbleGrowsHoldsAndPops) {
    open(100);
    openBubblefxSys();
    bubblefx::addBubble({px(100), px(100)}, {0, 0}, 10);
    std::string frames;
    for (int n = 0; n < 60 && sys().count > 0; ++n) {
        drune::systems::updateSystems();
        if (sys().count) frames += static_cast<char>('0' + sys().bubbles[0].frame);
    }
    EXPECT_EQ(frames, "000111222333444" + std::string(10 + 3, '5') + "666" + "77");
    EXPECT_EQ(sys().count, 0);
}

TEST_F(Bubbles, TenFitAndAnEleventhIsDropped) {
    open(100);
    openBubblefxSys();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(bubblefx::addBubble({px(10 * i), px(100)}, {0, 0}, 30), i + 1);
    EXPECT_EQ(bubblefx::addBubble({px(0), px(0)}, {0, 0}, 30), 10);
    EXPECT_EQ(sys().count, 10);
}

// Drawn while its top-left corner lies within 8 px of the screen.
TEST_F(Bubbles, ABubbleIsDrawnNearTheScreenOnly) {
    open(100);
    openBubblefxSys();
    drune::systems::camera::cameraOffset = {0, 0};
    struct Case {
        int32_t x, y;
        bool drawn;
    };
    for (const Case c : {Case{-8, 0, true}, Case{-9, 0, false}, Case{319, 179, true}, Case{320, 0, false},
                         Case{0, -8, true}, Case{0, 180, false}}) {
        sys().count = 0;
        bubblefx::addBubble({px(c.x), px(c.y)}, {0, 0}, 30);
        drune::objs::objNum = drune::objs::kObjCount;
        sys().procs->draw(&sys());
        EXPECT_EQ(drune::objs::objNum < drune::objs::kObjCount, c.drawn) << c.x << "," << c.y;
    }
}

// A spawner's bubbles rise from inside its rectangle, one every 8 frames.
TEST_F(Bubbles, ASpawnerReleasesABubbleEveryEightFramesInsideItsRectangle) {
    add(160, 200, 100, 40 | 20u << 16);
    open(100);
    Actor* s = actorOf(0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->body, (drune::types::Body{px(180), px(90), 40, 20}));
    ASSERT_NE(bubblefx::state.bubblefxSys, nullptr);
    sys().count = 0;
    for (int n = 0; n < 8; ++n) {
        frame();
        for (int64_t i = 0; i < sys().count; ++i) {
            const bubblefx::Bubble& b = sys().bubbles[i];
            EXPECT_GE(b.pos.x, px(180));
            EXPECT_LE(b.pos.x, px(220));
            EXPECT_GE(b.hold, 30 - 8);
            EXPECT_LE(b.hold, 120);
        }
    }
    EXPECT_EQ(sys().count, 1);
}

// A hundred spawns (and a boss's open) share the one system: the tile and
// palette counts stay where one spawn left them.
TEST_F(Bubbles, AHundredSpawnsShareOneSystem) {
    open(100);
    const int tilesBefore = freeTiles();
    const int usersBefore = paletteUsers();
    systems::actors::createImpl(&actors::bubblespawner::BubbleSpawnerImpl, {px(100), px(100)}, 16 | 16u << 16);
    const int tilesAfterOne = freeTiles();
    const int usersAfterOne = paletteUsers();
    EXPECT_EQ(tilesBefore - tilesAfterOne, 8);
    EXPECT_EQ(usersAfterOne, usersBefore + 1);
    for (int i = 1; i < 100; ++i) {
        systems::actors::Actor* a =
            systems::actors::createImpl(&actors::bubblespawner::BubbleSpawnerImpl, {px(100), px(100)}, 16 | 16u << 16);
        if (a) systems::actors::destroyActor(a);
    }
    openBubblefxSys();
    EXPECT_EQ(freeTiles(), tilesAfterOne);
    EXPECT_EQ(paletteUsers(), usersAfterOne);
    int systemsOpen = 0;
    for (drune::systems::System* s = drune::systems::head; s; s = s->next)
        systemsOpen += s->procs && std::string(s->procs->getName()) == "bubblefxSys";
    EXPECT_EQ(systemsOpen, 1);
}

TEST_F(Bubbles, ClosingGivesTheTilesAndPaletteBack) {
    open(100);
    const int tilesBefore = freeTiles();
    const int usersBefore = paletteUsers();
    openBubblefxSys();
    sys().procs->close(&sys());
    EXPECT_EQ(freeTiles(), tilesBefore);
    EXPECT_EQ(paletteUsers(), usersBefore);
    EXPECT_EQ(bubblefx::state.bubblefxSys, nullptr);
    EXPECT_EQ(bubblefx::addBubble({0, 0}, {0, 0}, 1), 0);
}

}  // namespace
}  // namespace proptest
