// The beam tools: where the pieces and the flare of a beam fall in the four
// directions, clipped to the screen; a beam of no length and a beam above
// the screen; the shared flare records counted by their users, moved on once
// a frame whoever asks, copying a picture once however many beams draw it;
// and a delayed-draw queue too full for a flare.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "actors/deathraytools.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "game_test.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "sprite_table.h"
#include "systems/delaydraw.h"

namespace {

namespace drt = actors::deathraytools;
namespace gfx = korri::graphics;
namespace dd = systems::delaydraw;
using actors::prop::SpriteWords;

struct At {
    int32_t x, y;
    bool hflip, vflip;
    bool operator==(const At&) const = default;
};
std::ostream& operator<<(std::ostream& o, const At& a) {
    return o << "{" << a.x << ", " << a.y << (a.hflip ? " h" : "") << (a.vflip ? " v" : "") << "}";
}

constexpr drune::types::Vec2i kCamera = {1000, 2000};
constexpr uint32_t kTemplateTile = 40;

class BeamTools : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        drune::systems::camera::cameraOffset = kCamera;
        drt::initDeathRayImpactHorizontal();
        drt::initDeathRayImpactVertical();
    }
    // A piece template: 32 x 8 across or 8 x 32 upright, priority 2.
    static SpriteWords piece(bool vertical, bool flipped) {
        const uint32_t flip = flipped ? (vertical ? 0x2000u : 0x1000u) : 0;
        return {vertical ? 0x8000u : 0x4000u, 0x4000u | flip, kTemplateTile | 0x1000u | 5u << 16};
    }
    static void newFrame() {
        drune::objs::oamUpdate();
        dd::delayedObjs.count = 0;
    }
    static std::vector<At> pieces() {
        std::vector<At> out;
        for (const test::Sprite& s : test::drawnSoFar()) out.push_back({s.x, s.y, s.hflip, s.vflip});
        return out;
    }
    static std::vector<At> flares() {
        std::vector<At> out;
        for (int64_t i = 0; i < dd::delayedObjs.count; ++i) {
            const test::Sprite s = test::decode(dd::delayedObjs.entries[i]);
            out.push_back({s.x, s.y, s.hflip, s.vflip});
        }
        return out;
    }
    // Both halves of an across piece at (x, y), of an upright one at (x, y).
    static std::vector<At> across(std::initializer_list<int32_t> xs, int32_t y, bool hflip = false) {
        std::vector<At> out;
        for (int32_t x : xs) {
            out.push_back({x, y, hflip, true});
            out.push_back({x, y - 8, hflip, false});
        }
        return out;
    }
    static std::vector<At> upright(int32_t x, std::initializer_list<int32_t> ys, bool vflip = false) {
        std::vector<At> out;
        for (int32_t y : ys) {
            out.push_back({x, y, true, vflip});
            out.push_back({x - 8, y, false, vflip});
        }
        return out;
    }
};

TEST_F(BeamTools, PiecesAndFlaresInFourDirectionsClippedToTheScreen) {
    struct Case {
        const char* name;
        bool vertical, flipped;
        drune::types::Vec2i origin;  // on the screen
        int32_t length;
        std::vector<At> pieces, flare;
    };
    const Case cases[] = {
        {"right", false, false, {10, 50}, 100, across({78, 46, 14, -18}, 50), {{94, 50, false, true}, {94, 18, false, false}}},
        {"left", false, true, {300, 50}, 100, across({201, 233, 265, 297}, 50, true),
         {{201, 50, true, true}, {201, 18, true, false}}},
        {"down", true, false, {50, 10}, 100, upright(50, {78, 46, 14, -18}), {{50, 94, true, false}, {18, 94, false, false}}},
        {"up", true, true, {50, 170}, 100, upright(50, {71, 103, 135, 167}, true),
         {{50, 71, true, true}, {18, 71, false, true}}},
        // A long beam from off the left edge: pieces beyond the right edge are
        // skipped, the last one drawn is the first still partly on the screen.
        {"right, clipped", false, false, {-100, 100}, 500,
         across({304, 272, 240, 208, 176, 144, 112, 80, 48, 16, -16}, 100), {}},
        {"left, clipped", false, true, {300, 100}, 500,
         across({-7, 25, 57, 89, 121, 153, 185, 217, 249, 281}, 100, true), {}},
        {"left, past the right edge", false, true, {700, 100}, 500, across({201, 233, 265, 297}, 100, true),
         {{201, 100, true, true}, {201, 68, true, false}}},
        {"down, clipped", true, false, {30, -300}, 600, upright(30, {172, 140, 108, 76, 44, 12, -20}), {}},
        {"no length", false, false, {100, 60}, 0, {}, {{84, 60, false, true}, {84, 28, false, false}}},
        {"above the screen", false, false, {10, -8}, 100, {}, {{94, -8, false, true}}},
        {"upright, beside the screen", true, false, {-8, 10}, 60, {}, {{-8, 54, true, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newFrame();
        const drune::types::Vec2i world = {c.origin.x + kCamera.x, c.origin.y + kCamera.y};
        if (c.vertical) drt::drawBeamVertical(piece(true, c.flipped), world, c.length, true);
        else drt::drawBeamHorizontal(piece(false, c.flipped), world, c.length, true);
        EXPECT_EQ(pieces(), c.pieces);
        EXPECT_EQ(flares(), c.flare);
        for (const test::Sprite& s : test::drawnSoFar()) EXPECT_EQ(s.attr2, kTemplateTile | 0x1000u | 5u << 16);
    }
}

TEST_F(BeamTools, WithoutTheImpactOnlyPiecesAreDrawn) {
    newFrame();
    drt::drawBeamHorizontal(piece(false, false), {1010, 2050}, 40, false);
    EXPECT_EQ(pieces(), across({18, -14}, 50));
    EXPECT_TRUE(flares().empty());
}

TEST_F(BeamTools, FlareRecordsAreSharedCountedAndFreedByTheLastUser) {
    drt::BeamImpact* h = drt::state.deathRayImpactHorizontal;
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->graphic, gfx::gfxImpactFlareHorizontal);
    EXPECT_EQ(drt::state.deathRayImpactVertical->graphic, gfx::gfxImpactFlareVertical);
    EXPECT_EQ(h->attr2 & 0x1800, 0x800u);
    EXPECT_EQ(h->attr0 & 0xC000, 0x8000u);  // tall
    EXPECT_EQ(h->attr1 & 0xC000, 0x8000u);  // 16 x 32
    EXPECT_EQ((h->attr2 & 0x7FF) % 8, 0u);   // eight tiles, aligned to eight
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[35]), 2);
    drt::initDeathRayImpactHorizontal();
    EXPECT_EQ(drt::state.deathRayImpactHorizontal, h);
    EXPECT_EQ(h->users, 2);
    drt::destroy(&drt::state.deathRayImpactHorizontal);
    EXPECT_EQ(h->users, 1);
    drt::destroy(&drt::state.deathRayImpactHorizontal);
    EXPECT_EQ(drt::state.deathRayImpactHorizontal, nullptr);
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[35]), 1);
    drt::destroy(&drt::state.deathRayImpactVertical);
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[35]), 0);
    EXPECT_EQ(korri::kit::obj_tile_manager::allocObjTiles(8, 3), 0);  // every tile back
}

TEST_F(BeamTools, TwoBeamsMoveTheFlareOnOnceAFrameAndCopyEachPictureOnce) {
    drt::BeamImpact* h = drt::state.deathRayImpactHorizontal;
    const gfx::GfxData& g = gfx::staticGfxData[gfx::gfxImpactFlareHorizontal];
    const auto picture = [&] {
        const uint8_t* t = korri::kit::obj_tile_manager::objTileMem(static_cast<int>(h->attr2 & 0x7FF));
        for (size_t k = 0; k < 3; ++k)
            if (std::equal(t, t + 256, reinterpret_cast<const uint8_t*>(gfx::frameWords(g, k)))) return static_cast<int>(k);
        return -1;
    };
    EXPECT_EQ(picture(), 0);  // copied when the record is made
    std::vector<int> frames, pictures;
    for (int i = 0; i < 10; ++i) {
        newFrame();
        drt::update(h);  // two beam users in one frame
        drt::update(h);
        drt::drawBeamHorizontal(piece(false, false), {1100, 2060}, 64, true);
        drt::drawBeamHorizontal(piece(false, true), {1300, 2120}, 64, true);
        frames.push_back(static_cast<int>(h->anim.frame));
        pictures.push_back(picture());
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 2, 0}));
    EXPECT_EQ(pictures, frames);
    EXPECT_EQ(flares().size(), 4u);
}

TEST_F(BeamTools, AFlareIsSkippedWhenTheQueueHasNoRoomForBothHalves) {
    for (int64_t used : {62, 63, 64}) {
        SCOPED_TRACE(used);
        newFrame();
        dd::delayedObjs.count = used;
        drt::drawBeamHorizontal(piece(false, false), {1010, 2050}, 100, true);
        EXPECT_EQ(dd::delayedObjs.count, used == 62 ? 64 : used);
        EXPECT_EQ(pieces().size(), 8u);  // the beam itself is drawn
    }
}

TEST_F(BeamTools, PiecesStopWhenTheSpriteTableRunsOut) {
    newFrame();
    drune::objs::objAlloc(256 - 3);
    drt::drawBeamHorizontal(piece(false, false), {1010, 2050}, 100, false);
    EXPECT_EQ(drune::objs::objNum, 0);  // one and a half pieces, nothing written past the table
}

}  // namespace
