#include "actors/example/lantern.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "drune/objs.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "game_test.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"

namespace {

using actors::example::hangFrom;
using actors::example::isLit;
using actors::example::LanternImpl;
using systems::actors::Actor;
namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;

drune::types::Vec2f px(int x, int y) { return {x * 256, y * 256}; }

class Lantern : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        openActorSys();
    }
    // One game frame of the actor system: update, then draw and the end of
    // the frame's sprite entries, as the vertical blank does.
    static void frame() {
        drune::systems::updateSystems();
        drune::systems::drawSystems();
        drune::objs::oamUpdate();
    }
    // The graphic frame now in the lantern's sprite tiles (by its entry).
    static int shownFrame(const OBJ_ATTR& e) {
        const gfx::GfxData& g = gfx::staticGfxData[gfx::gfxLantern];
        const uint8_t* mem = tiles::objTileMem(static_cast<int>(e.attr2 & 0x7FF));
        for (int f = 0; f < g.frameCount; ++f)
            if (std::memcmp(mem, gfx::frameWords(g, f), g.frameSize * 4u) == 0) return f;
        return -1;
    }
    static const OBJ_ATTR& topEntry() { return korri::kit::oamMem()[255]; }
    static int usedTiles() {
        int n = 0;
        for (uint8_t mark : tiles::objTiles) n += mark != tiles::tileFree;
        return n;
    }
    static int paletteUsers() { return gfx::palUsers(gfx::palUsages[gfx::palLantern]); }
};

TEST_F(Lantern, BurnsFlickeringThroughItsFourFlameFrames) {
    Actor* a = systems::actors::createImpl(&LanternImpl, px(100, 60), 0);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(isLit(a));
    EXPECT_EQ(a->flags & systems::actors::afShootable, systems::actors::afShootable);
    EXPECT_EQ(a->body.w, 16);
    EXPECT_EQ(a->body.h, 16);
    std::set<int> seen;
    for (int i = 0; i < 40; ++i) {
        frame();
        seen.insert(shownFrame(topEntry()));
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(Lantern, GoesDarkWhenItsLeaderIsGoneEvenAfterTheSlotIsReused) {
    Actor* leader = systems::actors::createImpl(&LanternImpl, px(100, 40), 0);
    Actor* hung = systems::actors::createImpl(&LanternImpl, px(100, 60), 0);
    hangFrom(hung, leader);
    frame();
    EXPECT_TRUE(isLit(hung));

    systems::actors::destroyActor(leader);
    drune::systems::updateSystems();  // reclaims the leader's slot ...
    Actor* stranger = systems::actors::createImpl(&LanternImpl, px(10, 10), 0);
    ASSERT_EQ(stranger, leader);  // ... which the next actor takes
    frame();
    EXPECT_FALSE(isLit(hung));
    EXPECT_TRUE(isLit(stranger));
    // Entries go top-down in list order: the newest lantern first.
    EXPECT_EQ(shownFrame(korri::kit::oamMem()[254]), 4) << "the dark frame";
}

TEST_F(Lantern, HoldsTilesAndPaletteOnlyWhileResumed) {
    const int tilesBefore = usedTiles();
    Actor* a = systems::actors::createImpl(&LanternImpl, px(100, 60), 0);
    systems::actors::createImpl(&LanternImpl, px(140, 60), 0);
    for (int i = 0; i < 12; ++i) frame();
    const int shown = shownFrame(topEntry());
    EXPECT_EQ(usedTiles(), tilesBefore + 8);
    EXPECT_EQ(paletteUsers(), 2);

    drune::systems::suspendSystems();
    EXPECT_EQ(usedTiles(), tilesBefore);
    EXPECT_EQ(paletteUsers(), 0);

    drune::systems::resumeSystems();
    EXPECT_EQ(paletteUsers(), 2);
    drune::systems::drawSystems();
    EXPECT_EQ(shownFrame(topEntry()), shown) << "the same frame again after resume";

    systems::actors::destroyActor(a);
    EXPECT_EQ(paletteUsers(), 1);
}

TEST_F(Lantern, DrawnWhereTheCameraShowsItAndNotOffScreen) {
    namespace camera = drune::systems::camera;
    Actor* a = systems::actors::createImpl(&LanternImpl, px(300, 100), 128);  // swayed fully right
    camera::cameraOffset = {200, 40};
    drune::systems::drawSystems();
    const OBJ_ATTR& e = topEntry();
    EXPECT_EQ(static_cast<int16_t>(e.attr0 >> 16), 60);
    EXPECT_EQ(static_cast<int16_t>(e.attr1 >> 16), 100 + 2);
    EXPECT_EQ((e.attr2 >> 11) & 3, 2u) << "priority";
    drune::objs::oamUpdate();

    a->body.x = px(600, 0).x;  // beyond the right edge of the screen
    drune::systems::drawSystems();
    EXPECT_EQ(drune::objs::objNum, 256) << "no entry taken";
}

}  // namespace
