// The garden's picnic: the set's picture by the outpost story, its level
// coordinates kept across a wrap, the chair's spin slowing with its speed,
// the bowl landing, and every kind's frame kept across a suspend.
#include "actors/gardenfurniture.h"

#include <gtest/gtest.h>

#include <cstring>

#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_tile_manager.h"
#include "prop_fixture.h"
#include "savedata.h"

namespace proptest {
namespace {

namespace garden = actors::gardenfurniture;
namespace gfx = korri::graphics;
namespace actorsys = systems::actors;

constexpr uint16_t kPicnicKind = 79;

class GardenFurniture : public PropTest {
protected:
    // Starts the next case of a table afresh: modules, map and entities.
    void nextCase() {
        TearDown();
        entities.clear();
        replaced.clear();
        SetUp();
    }
    static Actor* make(const ActorImpl* kind, int64_t x, int64_t y) {
        return actorsys::createImpl(kind, {px(x), px(y)}, 0);
    }
};

TEST_F(GardenFurniture, ThePicnicIsLaidWhileTheStoryIsAtItsFirstStages) {
    struct Case {
        uint8_t stage;
        int64_t frame;
    };
    for (const Case c : {Case{0, garden::kPicnicPlain}, Case{1, garden::kPicnicLaid}, Case{11, garden::kPicnicLaid},
                         Case{12, garden::kPicnicPlain}}) {
        SCOPED_TRACE(static_cast<int>(c.stage));
        nextCase();
        savedata::sav.outpostStage = c.stage;
        add(kPicnicKind, 200, kFloorY - 16);
        open(100);
        Actor* picnic = actorOf(0);
        ASSERT_NE(picnic, nullptr);
        EXPECT_EQ(garden::picnicOf(picnic).frame, c.frame);
        EXPECT_TRUE(picnic->flags & actorsys::afNeverDespawn);
        EXPECT_EQ(picnic->body.x, px(200 - 32));
        EXPECT_EQ(picnic->body.y, px(kFloorY - 32));
    }
}

TEST_F(GardenFurniture, ThePicnicKeepsItsLevelCoordinatesAcrossAWrap) {
    open(100);
    Actor* picnic = make(&garden::GardenFurnitureImpl, 200, 100);
    const drune::types::Body before = picnic->body;
    picnic->body.x -= px(512);  // the world's shift
    picnic->impl->wrap(picnic, -512, 0);
    EXPECT_EQ(picnic->body, before);
}

// Thrown fast, the chair turns a frame every few updates; as it slows on the
// floor its frames hold longer, and lying on the floor it all but stops (the
// little hop gravity leaves it still carries over, a turn now and then).
TEST_F(GardenFurniture, AThrownChairSpinsAsFastAsItMovesAndStopsAtRest) {
    open(100);
    Actor* chair = make(&garden::GardenChairImpl, 200, 100);
    garden::startAnimAt(chair, gfx::animChairTurnA, 0);
    garden::chairOf(chair).vx = 563;
    garden::chairOf(chair).vy = -819;
    auto turnsIn = [&](int n) {
        int turns = 0;
        for (int i = 0; i < n; ++i) {
            const int64_t f = garden::chairOf(chair).anim.frame;
            frame();
            turns += garden::chairOf(chair).anim.frame != f;
        }
        return turns;
    };
    const int early = turnsIn(30);
    frames(500);
    const int late = turnsIn(30);
    EXPECT_GE(early, 6);
    EXPECT_LE(late, 1);
    EXPECT_EQ(garden::chairOf(chair).vx, 0);
    EXPECT_EQ((chair->body.y >> 8) + chair->body.h, kFloorY) << "it lies on the floor";
}

TEST_F(GardenFurniture, ABowlLandingWhileSpinningShowsItsLandedPictureOnce) {
    struct Case {
        uint16_t anim;
        uint16_t after;
        int sounds;
    };
    for (const Case c : {Case{gfx::animBowlSpinning, gfx::animBowlLanded, 1}, Case{gfx::animBowlSteaming, gfx::animBowlSteaming, 0}}) {
        SCOPED_TRACE(c.anim);
        nextCase();
        open(100);
        Actor* bowl = make(&garden::FoodBowlImpl, 200, 150);
        garden::startAnimAt(bowl, c.anim, 0);
        garden::bowlOf(bowl).gravity = 32;
        garden::bowlOf(bowl).vx = 200;
        frames(60);
        EXPECT_EQ(actors::prop::animId(garden::bowlOf(bowl).anim), c.after);
        EXPECT_EQ((bowl->body.y >> 8) + bowl->body.h, kFloorY);
        EXPECT_EQ(garden::bowlOf(bowl).vx, 0);
        int landed = 0;
        for (int e : effects()) landed += e == 63;
        EXPECT_EQ(landed, c.sounds);
    }
}

TEST_F(GardenFurniture, ABowlOnAHostSitsOnItsTop) {
    open(100);
    Actor* host = make(&garden::GardenFurnitureImpl, 200, 150);
    Actor* bowl = make(&garden::FoodBowlImpl, 50, 50);
    garden::bowlOf(bowl).host = actorsys::ActorRef(host);
    frame();
    EXPECT_EQ(bowl->body.y, host->body.y - px(8));
    EXPECT_EQ(bowl->body.x, host->body.x + px(32 - 4));
}

// Suspended in the middle of an animation, each kind shows the same frame
// again after its resume, in its new tiles.
TEST_F(GardenFurniture, EveryKindShowsTheSameFrameAfterASuspendAndResume) {
    open(100);
    Actor* chair = make(&garden::GardenChairImpl, 200, 100);
    garden::startAnimAt(chair, gfx::animChairTurnB, 5);
    Actor* bowl = make(&garden::FoodBowlImpl, 160, 100);
    garden::startAnimAt(bowl, gfx::animBowlSpinning, 7);
    Actor* picnic = make(&garden::GardenFurnitureImpl, 260, 150);
    garden::picnicOf(picnic).frame = garden::kPicnicToppled;
    frame();
    for (Actor* a : {chair, bowl, picnic}) {
        SCOPED_TRACE(a->impl->getName());
        const ActorImpl* kind = a->impl;
        actors::prop::SpriteWords* w = kind == &garden::GardenChairImpl ? &garden::chairOf(a).words
                                       : kind == &garden::FoodBowlImpl  ? &garden::bowlOf(a).words
                                                                        : &garden::picnicOf(a).words;
        const uint16_t graphic = kind == &garden::GardenChairImpl ? gfx::gfxGardenChair
                                 : kind == &garden::FoodBowlImpl  ? gfx::gfxGardenBowl
                                                                  : gfx::gfxGardenPicnic;
        const uint16_t shown = kind == &garden::GardenChairImpl ? actors::prop::graphicFrame(garden::chairOf(a).anim)
                               : kind == &garden::FoodBowlImpl  ? actors::prop::graphicFrame(garden::bowlOf(a).anim)
                                                                : static_cast<uint16_t>(garden::picnicOf(a).frame);
        kind->suspend(a);
        // Another owner takes and scribbles over the tiles meanwhile.
        const int other = korri::kit::obj_tile_manager::allocObjTiles(64, 6);
        std::memset(korri::kit::obj_tile_manager::objTileMem(0), 0x55, 32 * 64);
        kind->resume(a);
        const auto& g = korri::graphics::staticGfxData[graphic];
        EXPECT_EQ(std::memcmp(korri::kit::obj_tile_manager::objTileMem(actors::prop::tileOf(*w)),
                              korri::graphics::frameWords(g, shown), g.frameSize * 4),
                  0);
        korri::kit::obj_tile_manager::freeObjTiles(other);
    }
}

}  // namespace
}  // namespace proptest
