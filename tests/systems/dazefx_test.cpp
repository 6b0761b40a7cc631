// The daze stars: the pictures copied into the shared tiles in turn, the
// first copy, the blink on the world's frame counter, two holders showing
// the same picture, a third holder that takes nothing from the other two,
// the ring's order, culling at the screen's margins, and a suspension.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "drune/objs.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "game_test.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "sprite_table.h"
#include "systems/dazefx.h"
#include "systems/world.h"

namespace {

namespace daze = systems::dazefx;
namespace gfx = korri::graphics;
using daze::DazeStar;
using test::Sprite;

const gfx::GfxData& stars() { return gfx::staticGfxData[gfx::gfxDazeStars]; }

class Daze : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        drune::systems::camera::cameraOffset = {1000, 500};
        openDazeFxSys();
    }
    static void frame() {
        drune::systems::updateSystems();
        drune::systems::drawSystems();
        drune::objs::oamUpdate();
        ++systems::world::state.globalTimer;
    }
    static int32_t tile() { return static_cast<int32_t>(daze::state.attr2 & 0x7FF); }
    // The picture now in the shared tiles, or -1 when none of the seven is.
    static int64_t pictureInTiles() {
        const uint8_t* t = korri::kit::obj_tile_manager::objTileMem(tile());
        for (int64_t k = 0; k < daze::kFrames; ++k) {
            const auto* p = reinterpret_cast<const uint8_t*>(gfx::frameWords(stars(), static_cast<size_t>(k)));
            if (std::equal(t, t + 512, p)) return k;
        }
        return -1;
    }
    static void clearTiles() { std::fill_n(korri::kit::obj_tile_manager::objTileMem(tile()), 512, uint8_t{0}); }
};

TEST_F(Daze, EachPictureShowsThreeFramesStartingWithTheFirstUpdate) {
    EXPECT_EQ(daze::state.animTimer, 3);
    EXPECT_EQ(daze::state.dazeFxSys->order, 150);
    EXPECT_EQ(stars().paletteId, 41);
    DazeStar* d = daze::create();
    d->x = 1100;
    d->y = 560;
    clearTiles();
    std::vector<int64_t> shown;
    for (int i = 0; i < 24; ++i) {
        frame();
        shown.push_back(pictureInTiles());
    }
    EXPECT_EQ(shown, (std::vector<int64_t>{0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 0, 0, 0}));
    const std::vector<Sprite> drawn = test::drawnLastFrame();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].x, 100 - 16);
    EXPECT_EQ(drawn[0].y, 60 - 16);
    EXPECT_EQ(drawn[0].priority, 2);
    EXPECT_EQ(drawn[0].attr1 & 0xC000, 0x8000u);  // 32 x 32
}

TEST_F(Daze, NothingIsCopiedWhileNoRecordIsHeld) {
    clearTiles();
    for (int i = 0; i < 7; ++i) frame();
    EXPECT_EQ(pictureInTiles(), -1);
    EXPECT_TRUE(test::drawnLastFrame().empty());
    DazeStar* d = daze::create();  // the picture of the moment is copied at the next draw
    frame();
    EXPECT_EQ(pictureInTiles(), 2);
    daze::destroy(&d);
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(daze::state.count, 0);
}

TEST_F(Daze, ABlinkingRecordShowsFourFramesAndHidesFour) {
    DazeStar* d = daze::create();
    d->x = 1100;
    d->y = 560;
    d->state = daze::dsBlinking;
    systems::world::state.globalTimer = 0;
    std::string seen;
    for (int i = 0; i < 16; ++i) {
        frame();  // drawn with the timer before it counts on
        seen += test::drawnLastFrame().empty() ? '.' : '*';
    }
    EXPECT_EQ(seen, "....****....****");
}

TEST_F(Daze, TwoHoldersShowOnePictureAndAThirdTakesNeitherRecord) {
    DazeStar* a = daze::create();
    DazeStar* b = daze::create();
    ASSERT_NE(a, b);
    *a = {daze::dsShown, 1050, 540};
    *b = {daze::dsShown, 1200, 600};
    frame();
    std::vector<Sprite> drawn = test::drawnLastFrame();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].attr2, drawn[1].attr2);  // the same tiles: the same picture

    host.clearLog();
    DazeStar* c = daze::create();
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    *c = {daze::dsShown, 1100, 520};
    DazeStar* e = daze::create();  // a fourth: logged only once
    frame();
    EXPECT_EQ(test::drawnLastFrame().size(), 2u);
    EXPECT_EQ(host.logs.size(), 1u);
    daze::destroy(&c);
    daze::destroy(&e);
    EXPECT_EQ(a->state, daze::dsShown);
    EXPECT_EQ(b->state, daze::dsShown);
    EXPECT_EQ(a->x, 1050);
    EXPECT_EQ(daze::state.count, 2);
    frame();
    EXPECT_EQ(test::drawnLastFrame().size(), 2u);
}

TEST_F(Daze, TheRingHandsOutTheRecordAfterTheLastOneAndSkipsAHeldOne) {
    DazeStar* first = daze::create();
    DazeStar* firstRecord = first;
    daze::destroy(&first);
    DazeStar* second = daze::create();  // not the record just given back
    EXPECT_EQ(second, &daze::state.dazes[1]);
    DazeStar* third = daze::create();
    EXPECT_EQ(third, firstRecord);
    daze::destroy(&third);
    // The ring points at the held second record: the free first one is taken.
    EXPECT_EQ(daze::state.next, 1);
    DazeStar* fourth = daze::create();
    EXPECT_EQ(fourth, firstRecord);
    EXPECT_EQ(second->state, daze::dsShown);
}

TEST_F(Daze, RecordsAreCulledAtSixteenPixelsBeyondTheScreen) {
    const struct {
        int32_t dx, dy;  // from the screen's top-left
        bool drawn;
    } cases[] = {{-16, 195, true}, {-17, 100, false}, {335, -16, true}, {336, 0, false}, {0, 196, false},
                 {100, -17, false}};
    DazeStar* d = daze::create();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        d->x = 1000 + c.dx;
        d->y = 500 + c.dy;
        frame();
        const std::vector<Sprite> drawn = test::drawnLastFrame();
        ASSERT_EQ(drawn.size(), c.drawn ? 1u : 0u);
        if (c.drawn) {
            EXPECT_EQ(drawn[0].x, c.dx - 16);
            EXPECT_EQ(drawn[0].y, c.dy - 16);
        }
    }
}

TEST_F(Daze, ASuspensionGivesBackTheGraphicsAndTheNextDrawCopiesAgain) {
    DazeStar* d = daze::create();
    *d = {daze::dsShown, 1100, 560};
    frame();
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[41]), 1);
    drune::systems::suspendSystems();
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[41]), 0);
    korri::kit::obj_tile_manager::allocObjTiles(16, 4);  // the subscene's tiles where the stars were
    drune::systems::resumeSystems();
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[41]), 1);
    clearTiles();
    const int64_t picture = daze::state.animFrame;
    drune::systems::drawSystems();
    EXPECT_EQ(pictureInTiles(), picture);

    drune::systems::closeLocalSystems();
    EXPECT_EQ(daze::state.dazeFxSys, nullptr);
    EXPECT_EQ(d->state, daze::dsFree);
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[41]), 0);
}

}  // namespace
