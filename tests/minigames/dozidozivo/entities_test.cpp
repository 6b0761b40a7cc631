// The shooter's entities on the fake host: the box test, the kinds' boxes
// (heights run upward), the fog banks and the bank each scale takes, the
// sprites each kind draws by scale, debris that falls, bounces and stops
// turning, the gem shards' start frames, and owners that find no tiles or
// palette bank going without.
#include <gtest/gtest.h>

#include <algorithm>

#include "drune/objs.h"
#include "drune/utils.h"
#include "game_test.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/oam.h"
#include "korri/kit/pal_manager.h"
#include "minigames/dozidozivo/dozidozivo_entities.h"
#include "minigames/dozidozivo/math3d.h"
#include "minigames/dozidozivo/mode7.h"

namespace {

namespace m7 = minigames::dozidozivo::mode7;
namespace ent = minigames::dozidozivo::dozidozivo_entities;
namespace math3d = minigames::dozidozivo::math3d;
namespace pm = korri::kit::pal_manager;
namespace tiles = korri::kit::obj_tile_manager;
using math3d::Hitbox3d;

// Positions and depths are in 1/256 pixel, so px(100) is 25600.
constexpr int32_t px(int32_t p) { return p * 256; }

class Entities : public test::GameTest {
protected:
    // The camera ends up at the origin facing -z, at floor height rather than the height the reset
    // gives it. The update comes last because it works out the shaken position from the values set
    // before it.
    void SetUp() override {
        GameTest::SetUp();
        m7::m7_reset_camera();
        m7::camera3d.y = 0;
        m7::m7_set_rotation(0, 0);
        m7::m7_update_camera();
    }
    // An entity straight ahead of the camera (at the floor's height) whose
    // projection gives exactly this scale: depth 2^24 / scale, rounded up.
    static ent::LilacEntity at(uint8_t kind, int32_t depth, int32_t height = 0) {
        ent::LilacEntity e;
        // Ahead is -z for the unturned camera, so a positive depth becomes a negative z. For
        // example depth 65536 (256 px) gives 2^24 / 65536 = 256, a sprite at its own size.
        ent::createEntity({0, height, -depth}, kind, &e);
        // The update does the projection; scale, visible and the screen position are what the
        // tests and draw() go on to read.
        ent::update(&e);
        return e;
    }
    // Entries are handed out from the end of the table downward, so objNum falls as they are taken
    // and the difference is the number used.
    static int entriesUsed() { return static_cast<int>(drune::objs::kObjCount - drune::objs::objNum); }
    // The k-th of the entries taken this frame (an object's entries in the order it took them).
    static const OBJ_ATTR& entry(int k) { return korri::kit::oamMem()[drune::objs::objNum + k]; }
    static int bankOf(const OBJ_ATTR& o) { return static_cast<int>((o.attr2 >> 16) & 0x1F); }
    static int tileOf(const OBJ_ATTR& o) { return static_cast<int>(o.attr2 & 0x7FF); }
    // The upper half is read as signed, since an entry may start above the screen.
    static int yOf(const OBJ_ATTR& o) { return static_cast<int16_t>(o.attr0 >> 16); }
    static int xOf(const OBJ_ATTR& o) { return static_cast<int16_t>(o.attr1 >> 16); }
    // Puts both counters back, objNum to the full table and objAffCount to 0, so that each case
    // counts only its own entries.
    static void nextFrame() { drune::objs::oamUpdate(); }
};

TEST_F(Entities, BoxesThatShareOnlyAFaceDoNotCollide) {
    // The order is left, top, right, bottom, lowest z, highest z. Top is the larger height, so
    // this is a cube of 10 a side.
    const Hitbox3d a = {0, 10, 10, 0, 0, 10};
    struct Case {
        const char* what;
        Hitbox3d b;
        bool hit;
    } cases[] = {
        {"the same box", a, true},
        {"inside it", {2, 8, 8, 2, 2, 8}, true},
        {"around it", {-5, 20, 20, -5, -5, 20}, true},
        {"overlapping a corner", {9, 11, 11, 9, 9, 11}, true},
        {"touching on the right", {10, 10, 20, 0, 0, 10}, false},
        {"touching on the left", {-10, 10, 0, 0, 0, 10}, false},
        {"standing on its top", {0, 20, 10, 10, 0, 10}, false},
        {"hanging under it", {0, 0, 10, -10, 0, 10}, false},
        {"touching in front", {0, 10, 10, 0, 10, 20}, false},
        {"touching behind", {0, 10, 10, 0, -10, 0}, false},
        {"apart", {30, 40, 40, 30, 30, 40}, false},
        {"a point on its face", {10, 5, 10, 5, 5, 5}, false},
    };
    // Each pair is tried both ways round, because the answer must not depend on which box is
    // passed first.
    for (const Case& c : cases) {
        EXPECT_EQ(math3d::collide(a, c.b), c.hit) << c.what;
        EXPECT_EQ(math3d::collide(c.b, a), c.hit) << c.what << " (the other way)";
    }
}

TEST_F(Entities, KindsBoxesRunUpwardFromTheirPosition) {
    // A post standing on the floor reaches 64 px up: its top is the larger value.
    struct Case {
        uint8_t kind;
        // Boxes are in whole pixels while createEntity takes 1/256 pixel, hence px() below but not
        // here.
        Hitbox3d box;
    } cases[] = {
        {ent::ekObstacle, {100 - 10, 20 + 64, 100 + 10, 20, -300 - 8, -300 + 4}},
        {ent::ekGem, {100 - 16, 20 + 16, 100 + 16, 20 - 16, -300 - 8, -300 + 8}},
        {ent::ekTarget, {100 - 16, 20 + 32, 100 + 16, 20 - 32, -300 - 4, -300 + 4}},
        {ent::ekDebris, {100, 20, 100, 20, -300, -300}},
    };
    for (const Case& c : cases) {
        ent::LilacEntity e;
        ent::createEntity({px(100), px(20), px(-300)}, c.kind, &e);
        Hitbox3d box;
        ent::hitbox(&e, &box);
        // The braces turn the kind into an int; as a uint8_t it would be printed as a character.
        EXPECT_EQ(box, c.box) << int{c.kind};
        // Debris has a box without any size, top equal to bottom, so it is given one pixel of
        // slack; the other kinds need a real height.
        EXPECT_GT(box.top, box.bottom - (c.kind == ent::ekDebris ? 1 : 0));
        ent::destroy(&e);
    }
    // A ship box 40 px up meets a post's top part, not a gem floating above it.
    const Hitbox3d shipBox = {90, 50, 110, 30, -304, -292};
    ent::LilacEntity post, gem;
    ent::createObstacle({px(100), 0, px(-300)}, &post);
    ent::createGem({px(100), px(80), px(-300)}, &gem);
    Hitbox3d postBox, gemBox;
    ent::hitbox(&post, &postBox);
    ent::hitbox(&gem, &gemBox);
    // The post covers heights 0 to 64 and the ship 30 to 50, with z overlapping from -304 to -296.
    // The gem's box begins at 80 - 16 = 64, above the ship's top.
    EXPECT_TRUE(math3d::collide(postBox, shipBox));
    EXPECT_FALSE(math3d::collide(gemBox, shipBox));
}

TEST_F(Entities, TheFogBankFollowsTheScale) {
    struct Case {
        int32_t scale;
        // 0 stands for the unfogged base bank and 15 for the most fogged. The pairs 72/73 and
        // 221/222 pin the two ends of the range: one step of scale there changes the bank.
        int index;
    } cases[] = {{0, 15}, {72, 15}, {73, 14}, {100, 12}, {200, 3}, {221, 1}, {222, 0}, {256, 0}, {1000, 0}};
    for (const Case& c : cases) EXPECT_EQ(ent::fogIndex(c.scale), c.index) << c.scale;
}

TEST_F(Entities, TheSixteenBanksBlendTheBaseColoursTowardTheFog) {
    ent::setupObstacleSystem();
    ASSERT_TRUE(ent::vars.banksAllocated);
    const uint16_t* all = pm::colorBuf + pm::kObjPalBase;
    const uint16_t* base = all + 16 * ent::vars.baseBank;
    // The base colours are the shooter palette's first eleven.
    const korri::graphics::GfxData& post = korri::graphics::staticGfxData[korri::graphics::gfxShooterPost];
    // Colour 0 is skipped as the transparent one. paletteOffset counts bytes and the palette data
    // holds 16-bit colours, hence the halving.
    for (int i = 1; i < ent::kBaseColours; ++i) EXPECT_EQ(base[i], korriGfxPalData[post.paletteOffset / 2 + i]) << i;
    // The last bank of the list (the most fogged) is each channel moved 30 / 32
    // of the way to the fog colour; bank i of the list moves 2i / 32 of the way
    // to that one.
    auto channel = [](uint16_t c, int k) { return (c >> (5 * k)) & 31; };
    // The division drops the fraction toward zero, so rising and falling channels both stop short
    // of the exact value: 10 toward 31 at 30 gives 10 + 630 / 32 = 29, and 20 toward 5 at 2 gives
    // 20 - 30 / 32 = 20.
    auto blended = [&](uint16_t a, uint16_t b, int alpha, int k) {
        return channel(a, k) + (channel(b, k) - channel(a, k)) * alpha / 32;
    };
    // kFogBanks counts the base bank too, so the list holds one fewer and its last index is
    // kFogBanks - 2.
    const uint16_t* fog = all + 16 * ent::vars.fogBanks[ent::kFogBanks - 2];
    for (int i = 1; i < ent::kFogBanks; ++i) {
        const uint16_t* bank = all + 16 * ent::vars.fogBanks[i - 1];
        for (int colour = 1; colour < ent::kBaseColours; ++colour)
            for (int k = 0; k < 3; ++k) {
                // The last bank is checked against the fog colour itself, the others against that
                // last bank. Bank 8, at 16 / 32, lies halfway between the base and it.
                const int want = i == ent::kFogBanks - 1 ? blended(base[colour], ent::kFogColour, 30, k)
                                                         : blended(base[colour], fog[colour], 2 * i, k);
                EXPECT_EQ(channel(bank[colour], k), want) << i << " " << colour << " " << k;
            }
    }
    int used = 0;
    // The marks add up to 16: one for the base bank and one for each of the 15 fogged ones.
    for (uint8_t b : pm::objPals) used += b;
    EXPECT_EQ(used, 16);
    ent::releaseObstacleSystemPalettes();
    ent::releaseObstacleSystemPalettes();  // once only
    used = 0;
    for (uint8_t b : pm::objPals) used += b;
    EXPECT_EQ(used, 0);
    ent::destroyObstacleSystem();
}

TEST_F(Entities, EachKindDrawsTheTemplateOfItsScale) {
    ent::setupObstacleSystem();
    // Setup fills in the templates, so their tiles can be read for the table below only after it.
    const ent::Template* t = ent::vars.templates;
    struct Case {
        const char* what;
        uint8_t kind;
        // The scale is 2^24 / depth with the fraction dropped: px(300) gives 218, px(200) gives
        // 327, and 16368 gives 1025, one past the largest scale at which a post is still drawn.
        int32_t depth;
        int entries;
        int tile;        // of the first entry
        uint32_t mode;   // affine bits of attribute 0
        int fogIndex;
    } cases[] = {
        {"a far post", ent::ekObstacle, px(1200), 1, t[ent::tpObstacleFar].tile, 0x100, 15},
        {"a post", ent::ekObstacle, px(300), 1, t[ent::tpObstacle].tile, 0x100, 1},
        {"a near post", ent::ekObstacle, px(200), 2, t[ent::tpObstacleNear].tile, 0x100, 0},
        {"a post passing the camera", ent::ekObstacle, px(100), 2, t[ent::tpObstacleNear].tile, 0x300, 0},
        {"a post at scale 1024", ent::ekObstacle, 16384, 2, t[ent::tpObstacleNear].tile, 0x300, 0},
        {"a post at scale 1025", ent::ekObstacle, 16368, 0, 0, 0, 0},
        {"a far gem", ent::ekGem, px(1200), 1, t[ent::tpGemFar].tile, 0x100, 15},
        {"a gem", ent::ekGem, px(300), 1, t[ent::tpGem].tile, 0x100, 1},
        {"a near gem", ent::ekGem, px(100), 1, t[ent::tpGemNear].tile, 0x100, 0},
        {"a gem at scale 1025", ent::ekGem, 16368, 1, t[ent::tpGemNear].tile, 0x100, 0},
        {"a ring", ent::ekTarget, px(300), 1, t[ent::tpTarget].tile, 0x100, 1},
        {"a near ring", ent::ekTarget, px(100), 1, t[ent::tpTarget].tile, 0x300, 0},
    };
    for (const Case& c : cases) {
        nextFrame();
        ent::LilacEntity e = at(c.kind, c.depth, c.kind == ent::ekObstacle ? 0 : px(8));
        ent::draw(&e);
        ASSERT_EQ(entriesUsed(), c.entries) << c.what;
        // With nothing taken objNum still equals the table's size, and entry(0) would lie past its
        // end.
        if (!c.entries) continue;
        EXPECT_EQ(tileOf(entry(0)), c.tile) << c.what;
        EXPECT_EQ(entry(0).attr0 & 0x300, c.mode) << c.what;
        // The list leaves out the base bank, so fog index i is found at i - 1.
        const int bank = c.fogIndex == 0 ? ent::vars.baseBank : ent::vars.fogBanks[c.fogIndex - 1];
        EXPECT_EQ(bankOf(entry(0)), bank) << c.what;
        if (c.entries == 2) {
            EXPECT_EQ(tileOf(entry(1)), c.tile + 64) << c.what << ": the lower half";
            // The lower half hangs an eighth of the scale below the upper one: at scale 327 that
            // is 41856 >> 10 = 40 lines, at 1024 it is 128.
            EXPECT_EQ(yOf(entry(1)) - yOf(entry(0)), (e.obj.scale * 128) >> 10) << c.what;
            EXPECT_EQ(xOf(entry(1)), xOf(entry(0))) << c.what;
        }
    }
    ent::destroyObstacleSystem();
}

TEST_F(Entities, ANearPostLowOnTheScreenDrawsOnlyTheTopHalfOfItsUpperImage) {
    ent::setupObstacleSystem();
    // Seen from 56 px up, a post 64 px ahead (scale 1024) stands low on the screen.
    m7::camera3d.y = px(56);
    m7::m7_update_camera();
    ent::LilacEntity e = at(ent::ekObstacle, px(64));
    // This check and the next make sure that the post really is in the case under test, large and
    // low: 1024 * 128 is 131072, and 154 - 32 is 122.
    ASSERT_GE(e.obj.scale * 128, 0x10100);
    ASSERT_GT(e.obj.screenY - 32, 116);
    ent::draw(&e);
    // The centre line is 90 and everything is 4 times its size: 90 + 56 * 4 - 32 * 4 - 32 = 154.
    ASSERT_EQ(e.obj.screenY, 170 - 16);
    ASSERT_EQ(entriesUsed(), 1);
    EXPECT_EQ(entry(0).attr0 >> 14 & 3, 1u);  // wide
    EXPECT_EQ(entry(0).attr1 >> 14 & 3, 3u);  // 64 x 32
    EXPECT_EQ(entry(0).attr0 & 0x300, 0x300u);
    EXPECT_EQ(yOf(entry(0)), e.obj.screenY - 16);
    EXPECT_EQ(xOf(entry(0)), e.obj.screenX - 32);
    // Lower still, its top half would start below the last line: nothing is drawn.
    nextFrame();
    m7::camera3d.y = px(70);
    m7::m7_update_camera();
    ent::LilacEntity lower = at(ent::ekObstacle, px(64));
    ASSERT_TRUE(lower.obj.visible);
    ASSERT_EQ(lower.obj.screenY - 16, 194);
    ent::draw(&lower);
    EXPECT_EQ(entriesUsed(), 0);
    ent::destroyObstacleSystem();
}

TEST_F(Entities, WithoutFreeMatricesOrEntriesNothingIsDrawn) {
    ent::setupObstacleSystem();
    ent::LilacEntity e = at(ent::ekGem, px(300), px(8));
    // As if every matrix had been handed out this frame.
    drune::objs::objAffCount = drune::objs::kFreeAffines;
    ent::draw(&e);
    EXPECT_EQ(entriesUsed(), 0);  // the matrix is asked for first
    nextFrame();
    // Leaves a single entry. At 200 px the post is drawn in two halves, and neither an upper half
    // alone nor a matrix may be taken for it.
    drune::objs::objNum = 1;
    ent::LilacEntity post = at(ent::ekObstacle, px(200));
    ent::draw(&post);  // needs two entries
    EXPECT_EQ(drune::objs::objNum, 1);
    EXPECT_EQ(drune::objs::objAffCount, 0);
    ent::destroyObstacleSystem();
}

TEST_F(Entities, DebrisBouncesAtHalfSpeedAndStopsTurningWhenSpent) {
    m7::camera3d.y = px(20);
    m7::m7_update_camera();
    ent::LilacEntity e;
    ent::createCockpitDebris({0, px(30), px(-200)}, {1024, 1024, 1024}, &e);
    int bounces = 0;
    int lastTurn = 0;
    int64_t frame = e.extra->anim.frame;
    for (int f = 1; f <= 600; ++f) {
        const int32_t before = e.extra->vy;
        const int32_t y = e.obj.y;
        ent::update(&e);
        // A step that would end below the floor is a bounce. Gravity takes 51 off the speed first,
        // then the result is reversed and halved: -1000 becomes -1051 and comes back as 525.
        if (e.obj.y == 0 && y + before - 51 < 0) {
            ++bounces;
            EXPECT_EQ(e.extra->vy, ((-(before - 51)) * 128) >> 8) << f;
        }
        EXPECT_GE(e.obj.y, 0);
        if (e.extra->anim.frame != frame) {
            frame = e.extra->anim.frame;
            lastTurn = f;
        }
    }
    // Debris at rest goes on meeting the bounce condition, its speed settling at 17 since (51 -
    // 17) / 2 is 17 again. The end of its movement is therefore judged by the last change of
    // frame.
    EXPECT_GT(bounces, 3);
    EXPECT_GT(lastTurn, 10);   // it tumbled while fast
    EXPECT_LT(lastTurn, 300);  // and lies still long before the end
    EXPECT_EQ(e.extra->vx, 0);
    EXPECT_EQ(e.extra->vz, 0);
    ent::destroy(&e);
}

TEST_F(Entities, SuccessiveGemShardsStartOnTheNoiseSequence) {
    // The index is shared by all shards and moves on with each one, so it has to start from a
    // known place for the list below to hold.
    drune::utils::noiseIndex8 = 0;
    const int64_t want[] = {6, 4, 1, 5, 3, 0, 7, 2, 6};
    for (int64_t w : want) {
        ent::LilacEntity e;
        ent::createGemDebris({0, px(20), px(-100)}, {0, 0, 0}, &e);
        EXPECT_EQ(e.extra->anim.frame, w);
        EXPECT_EQ(e.obj.anchorX, 4);
        ent::destroy(&e);
    }
}

TEST_F(Entities, DebrisOwnsItsTilesAndABankUserAndGivesThemBack) {
    auto tilesInUse = [] { return std::count_if(tiles::objTiles, tiles::objTiles + tiles::kObjTileCount, [](uint8_t m) { return m != 0; }); };
    const auto tilesBefore = tilesInUse();
    ent::LilacEntity a, b;
    ent::createWingDebris({0, px(20), px(-100)}, {0, 0, 0}, false, &a);
    ent::createWingDebris({0, px(20), px(-100)}, {0, 0, 0}, true, &b);
    // The two wings together; each has tiles of its own, while the bank is shared.
    EXPECT_EQ(tilesInUse() - tilesBefore, 32);
    EXPECT_EQ(a.extra->bank, b.extra->bank);
    EXPECT_FALSE(a.extra->attr1 & 0x1000);
    // Bit 0x1000 flips the picture sideways, so one wing image serves both sides.
    EXPECT_TRUE(b.extra->attr1 & 0x1000);
    const ent::LilacEntity copy = a;  // a copy shares the record
    EXPECT_EQ(copy.extra.get(), a.extra.get());
    const int bank = a.extra->bank;
    // The bank is used as an index after both owners are gone, so it is kept aside and must not be
    // -1.
    ASSERT_GE(bank, 0);
    ent::destroy(&a);
    ent::destroy(&b);
    EXPECT_EQ(tilesInUse(), tilesBefore);
    EXPECT_EQ(pm::objPals[bank], 0);
    // The shared record is marked as empty, so the copy too sees that its tiles are gone.
    EXPECT_EQ(copy.extra->tile, -1);
}

TEST_F(Entities, DebrisThatFindsNoBankOrTilesIsNotDrawnAndFreesNothing) {
    for (uint8_t& b : pm::objPals) b = 1;
    ent::LilacEntity e;
    ent::createCockpitDebris({0, px(20), px(-100)}, {0, 0, 0}, &e);
    EXPECT_EQ(e.extra->bank, -1);
    ent::update(&e);
    ent::draw(&e);
    EXPECT_EQ(entriesUsed(), 0);
    ent::destroy(&e);
    // Destroying an owner without a bank must leave the marks of banks held by others alone.
    for (uint8_t b : pm::objPals) EXPECT_EQ(b, 1);
    EXPECT_EQ(pm::banksState.sharedBankUsers, 0);

    // The banks are given back so that the second half runs short of tiles only.
    for (uint8_t& b : pm::objPals) b = 0;
    // Takes blocks of 16 tiles until the allocator answers with a negative number.
    while (tiles::tryAllocObjTiles(16, 4) >= 0) {
    }
    const auto marks = std::vector<uint8_t>(tiles::objTiles, tiles::objTiles + tiles::kObjTileCount);
    ent::LilacEntity f;
    ent::createEngineDebris({0, px(20), px(-100)}, {0, 0, 0}, false, &f);
    EXPECT_EQ(f.extra->tile, -1);
    ent::update(&f);
    ent::draw(&f);
    EXPECT_EQ(entriesUsed(), 0);
    ent::destroy(&f);
    // Compared tile by tile with the marks from before, so giving back a tile index of -1 would
    // show up here.
    EXPECT_EQ(std::vector<uint8_t>(tiles::objTiles, tiles::objTiles + tiles::kObjTileCount), marks);
}

}  // namespace
