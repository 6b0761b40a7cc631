// The ship's dust: loading once, nothing shown while finished, the puff's and
// bursts' sprites and their needs of free entries, the tall burst's columns
// and rumble, and a burst while the dust is not loaded.
#include "systems/shipdustfx.h"

#include <gtest/gtest.h>

#include "drune/objs.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "drune/systems/rumbler.h"
#include "game_test.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/oam.h"

namespace {

namespace dust = systems::shipdustfx;
namespace objs = drune::objs;
namespace tiles = korri::kit::obj_tile_manager;

class ShipDust : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        openRumblerSys(false);
        openShipDustFxSys();
        drune::systems::camera::cameraOffset = {0, 0};
    }
    static int freeTiles() {
        int n = 0;
        for (uint8_t t : tiles::objTiles) n += t == tiles::tileFree;
        return n;
    }
    // One frame: update and draw; the sprite entries this draw took.
    static int64_t frame() {
        drune::systems::updateSystems();
        objs::objNum = objs::kObjCount;
        drune::systems::drawSystems();
        return objs::kObjCount - objs::objNum;
    }
    static const OBJ_ATTR& entry(int64_t fromTop) { return korri::kit::oamMem()[objs::kObjCount - 1 - fromTop]; }
    static int32_t screenY(const OBJ_ATTR& e) { return static_cast<int16_t>(e.attr0 >> 16); }
};

TEST_F(ShipDust, LoadsOnceUnloadsOnceAndShowsNothingUntilAsked) {
    const int before = freeTiles();
    dust::unloadShipDust();  // not loaded: nothing
    EXPECT_EQ(freeTiles(), before);
    dust::loadShipDust();
    dust::loadShipDust();
    EXPECT_EQ(freeTiles(), before - 32);
    EXPECT_EQ(dust::dustTid % 32, 0);
    EXPECT_NE(dust::state.dustRumble, nullptr);
    EXPECT_EQ(frame(), 0);  // the puff stands finished
    dust::unloadShipDust();
    dust::unloadShipDust();
    EXPECT_EQ(freeTiles(), before);
    EXPECT_EQ(dust::dustTid, dust::kNotLoaded);
    EXPECT_EQ(dust::state.dustRumble, nullptr);
}

// The sprites each effect takes on its first frame and later, and how many
// free entries it needs before it draws anything.
TEST_F(ShipDust, EffectsTakeTheirSpritesOnlyWhenEnoughAreFree) {
    struct Case {
        const char* name;
        void (*start)();
        int first;      // entries on the first frame
        int needed;     // fewer free: nothing drawn
        int later;      // entries on the second animation entry
    };
    const uint64_t at = dust::packPosition(100, 80);
    static uint64_t where;
    where = at;
    const Case cases[] = {
        {"puff", [] { dust::createShipDustPuff(where, 2); }, 6, 6, 6},
        {"burst", [] { dust::createShipDustBurst(where, 3); }, 5, 5, 1},
        {"tall burst", [] { dust::createShipDustTallBurst(where, 2); }, 3, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dust::loadShipDust();
        c.start();
        EXPECT_EQ(frame(), c.first);
        c.start();
        drune::systems::updateSystems();
        objs::objNum = c.needed - 1;
        drune::systems::drawSystems();
        EXPECT_EQ(objs::objNum, c.needed - 1) << "drawn with too few entries";
        for (int i = 0; i < 4 && dust::dustAnim.frame == 0; ++i) frame();
        EXPECT_EQ(frame(), c.later);
        dust::unloadShipDust();
    }
}

TEST_F(ShipDust, TallBurstsDrawColumnsFirstThenSquaresAndRumble) {
    dust::loadShipDust();
    const uint64_t at[] = {dust::packPosition(40, 100), dust::packPosition(200, 100), dust::packPosition(260, 60),
                           dust::packPosition(300, 60)};
    dust::createShipDustTallBursts(at, 4, 1);
    EXPECT_EQ(dust::dustCount, 3) << "more than three places are clamped";
    EXPECT_EQ(dust::state.dustRumble->strength, 204);
    EXPECT_EQ(dust::state.dustRumble->hold, 15);
    dust::createShipDustTallBursts(at, 2, 1);
    ASSERT_EQ(frame(), 6);  // two columns of three squares
    int32_t top = 1000, bottom = -1000;
    for (int i = 0; i < 3; ++i) {
        top = std::min(top, screenY(entry(i)));
        bottom = std::max(bottom, screenY(entry(i)) + 32);
    }
    EXPECT_EQ(bottom - top, 96);
    EXPECT_EQ(entry(0).attr2 >> 11 & 3, 1u) << "the priority asked for";
    while (dust::dustAnim.frame == 0) frame();
    EXPECT_EQ(frame(), 2);  // one square each
}

TEST_F(ShipDust, ATallBurstWhileNotLoadedNeitherRumblesNorDraws) {
    dust::createShipDustTallBurst(dust::packPosition(10, 10), 2);
    EXPECT_EQ(frame(), 0);
    int rumbling = 0;
    for (const auto& r : drune::systems::rumbler::rumblerSys->slots) rumbling += r.active && r.strength > 0;
    EXPECT_EQ(rumbling, 0);
}

TEST_F(ShipDust, ClosingUnloadsAndClearsBothSystems) {
    dust::loadShipDust();
    ASSERT_NE(dust::state.shipDustFxSys, nullptr);
    ASSERT_NE(dust::state.shipDustFxDrawSys, nullptr);
    dust::shipDustFxSys_Procs_close(dust::state.shipDustFxSys);
    dust::shipDustFxDrawSys_Procs_close(dust::state.shipDustFxDrawSys);
    EXPECT_FALSE(dust::loaded());
    EXPECT_EQ(dust::state.shipDustFxSys, nullptr);
    EXPECT_EQ(dust::state.shipDustFxDrawSys, nullptr);
}

}  // namespace
