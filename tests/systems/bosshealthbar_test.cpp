// The boss health bars, read back from the sprite table: where the caps and
// segments of one, an odd and three bars fall, which piece each segment
// shows for a value, the clamping setters, the slide up and down (and back
// when shown again halfway), and the bars kept over a suspension.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <span>
#include <vector>

#include "drune/objs.h"
#include "drune/systems.h"
#include "game_test.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "sprite_table.h"
#include "systems/bosshealthbar.h"

namespace {

namespace bar = systems::bosshealthbar;
namespace gfx = korri::graphics;
using test::Sprite;

enum Piece : int32_t { kCap = 0, kFull = 1, kHalf = 2, kEmpty = 3 };

// One piece as drawn: x, the piece and whether it is mirrored.
struct Piece3 {
    int32_t x;
    int32_t piece;
    bool flipped;
    bool operator==(const Piece3&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Piece3& p) {
    return o << "{" << p.x << ", " << p.piece << (p.flipped ? ", flipped}" : "}");
}

class HealthBar : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        openBossHealthbarSys();
    }
    static bar::BossHealthbarSys& sys() { return *bar::state.bossHealthbarSys; }
    static int32_t firstTile() { return static_cast<int32_t>(sys().attr2 & 0x7FF); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            drune::systems::updateSystems();
            drune::systems::drawSystems();
            drune::objs::oamUpdate();
        }
    }
    // The pieces of the last frame, in drawing order.
    static std::vector<Piece3> pieces() {
        std::vector<Piece3> out;
        for (const Sprite& s : test::drawnLastFrame()) out.push_back({s.x, s.tile - firstTile(), s.hflip});
        return out;
    }
    static std::vector<int32_t> rows() {
        std::vector<int32_t> out;
        for (const Sprite& s : test::drawnLastFrame()) out.push_back(s.y);
        return out;
    }
};

TEST_F(HealthBar, OpensHiddenWithItsPiecesInFourTilesAndThePlayersPalette) {
    EXPECT_EQ(sys().order, 175);
    EXPECT_EQ(sys().currentY, 180);
    EXPECT_EQ(sys().targetY, 180);
    EXPECT_EQ(sys().attr2 & 0x1800, 0x800u);  // priority 1
    const gfx::GfxData& g = gfx::staticGfxData[gfx::gfxBossHealthbar];
    EXPECT_EQ(g.paletteId, 0);
    EXPECT_EQ(static_cast<int32_t>(sys().attr2 >> 16 & 31), gfx::palBank(gfx::palUsages[0]));
    const uint8_t* tiles = korri::kit::obj_tile_manager::objTileMem(firstTile());
    EXPECT_EQ(std::vector<uint8_t>(tiles, tiles + 128),
              std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(gfx::frameWords(g, 0)),
                                   reinterpret_cast<const uint8_t*>(gfx::frameWords(g, 0)) + 128));
    frames(3);
    EXPECT_TRUE(pieces().empty());
}

TEST_F(HealthBar, PiecesOfOneBarForLengthsAndValues) {
    struct Case {
        int64_t length;
        int64_t value;  // -1: the full bar as shown
        std::vector<Piece3> drawn;
    };
    const Case cases[] = {
        {10, -1, {{132, kCap, false}, {140, kFull, false}, {148, kFull, false}, {156, kFull, false},
                  {164, kFull, false}, {172, kFull, false}, {180, kCap, true}}},
        // an odd bar: the last segment half a segment further left, over the one before
        {7, -1, {{138, kCap, false}, {146, kFull, false}, {154, kFull, false}, {162, kFull, false},
                 {166, kFull, false}, {174, kCap, true}}},
        {7, 6, {{138, kCap, false}, {146, kFull, false}, {154, kFull, false}, {162, kFull, false},
                {166, kHalf, false}, {174, kCap, true}}},
        {7, 5, {{138, kCap, false}, {146, kFull, false}, {154, kFull, false}, {162, kHalf, false},
                {166, kEmpty, false}, {174, kCap, true}}},
        {10, 3, {{132, kCap, false}, {140, kFull, false}, {148, kHalf, false}, {156, kEmpty, false},
                 {164, kEmpty, false}, {172, kEmpty, false}, {180, kCap, true}}},
        {4, -5, {{144, kCap, false}, {152, kEmpty, false}, {160, kEmpty, false}, {168, kCap, true}}},  // clamped to 0
        {14, 1000, {{124, kCap, false}, {132, kFull, false}, {140, kFull, false}, {148, kFull, false},
                    {156, kFull, false}, {164, kFull, false}, {172, kFull, false}, {180, kFull, false},
                    {188, kCap, true}}},  // clamped to 14
        {0, -1, {}},  // a bar of no length draws nothing, not even its caps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << " value " << c.value);
        bar::show(c.length);
        if (c.value != -1) bar::setValue(c.value);
        frames(1);
        EXPECT_EQ(pieces(), c.drawn);
    }
}

TEST_F(HealthBar, SettersClampToEachBarsLength) {
    const int64_t lengths[] = {14, 6, 9};
    bar::show(lengths);
    const struct {
        int64_t value, bar;
        uint16_t expected;
    } cases[] = {{-5, 0, 0}, {1000, 0, 14}, {7, 1, 6}, {3, 1, 3}, {9, 2, 9}, {-1, 2, 0}};
    for (const auto& c : cases) {
        bar::setValue(c.value, c.bar);
        EXPECT_EQ(sys().bars[c.bar].value, c.expected) << c.value << " on bar " << c.bar;
    }
    bar::setValue(4, 3);  // no fourth bar: nothing is written past the three
    EXPECT_EQ(sys().bars[2].value, 0);
}

TEST_F(HealthBar, ThreeBarsAreCentredAsAGroupTenPixelsApart) {
    const int64_t lengths[] = {14, 14, 14};
    bar::show(lengths);
    EXPECT_EQ(sys().barCount, 3);
    EXPECT_EQ(sys().bars[0].x, 66);
    EXPECT_EQ(sys().bars[1].x, 132);
    EXPECT_EQ(sys().bars[2].x, 198);
    bar::setValue(0, 1);
    frames(1);
    const std::vector<Piece3> drawn = pieces();
    ASSERT_EQ(drawn.size(), 3u * 9u);
    for (int b = 0; b < 3; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(drawn[b * 9], (Piece3{static_cast<int32_t>(sys().bars[b].x - 8), kCap, false}));
        EXPECT_EQ(drawn[b * 9 + 4].piece, b == 1 ? kEmpty : kFull);
        EXPECT_EQ(drawn[b * 9 + 8], (Piece3{static_cast<int32_t>(sys().bars[b].x + 56), kCap, true}));
    }
    // Showing fewer bars afterwards draws only those.
    const int64_t two[] = {3, 5};
    bar::show(two);
    frames(1);
    EXPECT_EQ(pieces().size(), (2u + 2u) + (2u + 3u));
    EXPECT_EQ(sys().bars[0].x, 160 - (12 + 10 + 20) / 2);
}

TEST_F(HealthBar, ACountOfZeroOnlyRaisesTheTarget) {
    bar::show(std::span<const int64_t>{});
    EXPECT_EQ(sys().barCount, 0);
    EXPECT_EQ(sys().targetY, 170);
    frames(6);
    EXPECT_TRUE(pieces().empty());
}

TEST_F(HealthBar, SlidesUpTwoPixelsAFrameAndTurnsBackWhenShownAgain) {
    bar::show(2);
    std::vector<int64_t> ys;
    for (int i = 0; i < 6; ++i) {
        frames(1);
        ys.push_back(rows().front());
    }
    EXPECT_EQ(ys, (std::vector<int64_t>{178, 176, 174, 172, 170, 170}));
    bar::hide();
    frames(3);
    EXPECT_EQ(rows().front(), 176);
    bar::show(2);  // halfway down: back up from where it is
    frames(1);
    EXPECT_EQ(rows().front(), 174);
    frames(10);
    EXPECT_EQ(rows().front(), 170);
    bar::hide();
    frames(5);
    // Down below the last screen line, the pieces are still written.
    EXPECT_EQ(rows(), std::vector<int32_t>(3, 180));
    EXPECT_EQ(sys().bars[0].maximum, 2);
}

TEST_F(HealthBar, KeepsItsBarsOverASuspensionAndTakesItsGraphicsAgain) {
    const int64_t lengths[] = {6, 4};
    bar::show(lengths);
    bar::setValue(3, 0);
    frames(5);
    const std::vector<Piece3> before = pieces();
    const uint16_t paletteUsers = gfx::palUsers(gfx::palUsages[0]);

    drune::systems::suspendSystems();
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[0]), paletteUsers - 1);
    const int blocker = korri::kit::obj_tile_manager::allocObjTiles(8, 0);  // the subscene's tiles
    drune::systems::resumeSystems();
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[0]), paletteUsers);
    EXPECT_NE(firstTile(), blocker);
    const uint8_t* tiles = korri::kit::obj_tile_manager::objTileMem(firstTile());
    const uint8_t* art = reinterpret_cast<const uint8_t*>(gfx::frameWords(gfx::staticGfxData[gfx::gfxBossHealthbar], 0));
    EXPECT_EQ(std::vector<uint8_t>(tiles, tiles + 128), std::vector<uint8_t>(art, art + 128));
    frames(1);
    EXPECT_EQ(pieces(), before);
    EXPECT_EQ(rows().front(), 170);

    drune::systems::closeLocalSystems();
    EXPECT_EQ(bar::state.bossHealthbarSys, nullptr);
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[0]), paletteUsers - 1);
    bar::show(3);  // closed: nothing happens
}

TEST_F(HealthBar, APieceIsSkippedWhenTheSpriteTableIsFull) {
    bar::show(10);
    frames(1);
    drune::systems::updateSystems();
    drune::objs::objAlloc(252);  // four entries left
    drune::systems::drawSystems();
    EXPECT_EQ(drune::objs::objNum, 0);
    const std::vector<Sprite> drawn = test::drawnSoFar();
    ASSERT_EQ(drawn.size(), 256u);
    EXPECT_EQ(drawn[252].x, 132);  // the left cap and the first three segments
    EXPECT_EQ(drawn[255].x, 156);
}

}  // namespace
