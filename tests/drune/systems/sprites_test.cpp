/*
 * Checks the sprite list against the graphics tables, object tiles, palettes and OAM, and at the
 * end the per-line scroll handler of the split layout. Sprites are made through counted SpriteRef
 * handles: they take tiles and a palette bank, and give them back when the last handle goes.
 * Creation alone does not advance an animation; the sprite system must be opened with acquire,
 * after which the system passes move timers, copy tiles and fill OAM entries. The list, the usage
 * count and the tile and palette tables are globals that carry over between tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "drune/objs.h"
#include "drune/systems.h"
#include "drune/systems/sprites.h"
#include "fake_host.h"
#include "game_test.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/oam.h"
#include "korri/kit/pal_manager.h"
#include "objresources.h"
#include "systems/overlay/split_layout.h"

namespace {

namespace sprites = drune::systems::sprites;
namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
using drune::types::Vec2f;
using sprites::SpriteRef;

// The first 4-bit graphic with at least two frames, and the first animation
// with entries: the tests read their shapes from the tables.
uint16_t testGraphic() {
    for (size_t i = 0; i < gfx::staticGfxCount; ++i) {
        const gfx::GfxData& g = gfx::staticGfxData[i];
        // frameSize counts 32-bit words, so 8 of them make one 4-bit tile of 32 bytes, and
        // tilesPerFrame relies on whole tiles. A second frame is needed by the frame offset case.
        if (g.frameCount >= 2 && g.bitsPerPixel == 4 && g.frameSize >= 8 && g.frameSize % 8 == 0 &&
            g.colourCount <= 16 && g.width > 0)
            return static_cast<uint16_t>(i);
    }
    ADD_FAILURE() << "no multi-frame 4-bit graphic";
    return 0;
}
uint16_t testAnimation() {
    for (size_t i = 0; i < drune::anims::animCount; ++i)
        if (zudoAnimData[i].count > 0) return static_cast<uint16_t>(i);
    ADD_FAILURE() << "no animation";
    return 0;
}

// Positions are fixed point with 8 fraction bits: px(10, 20) gives {2560, 5120}.
Vec2f px(int x, int y) { return Vec2f{x * 256, y * 256}; }

class SpriteList : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Must come before any sprite is made: the tests expect the first one at tile 0 and in
        // bank 31.
        utils::deallocAllObjTilesAndPalettes();
        graphic = testGraphic();
        animation = testAnimation();
        g = &gfx::staticGfxData[graphic];
        oam = korri::kit::oamMem();
    }
    SpriteRef make(Vec2f at = px(10, 20), int64_t frameOffset = 0) {
        return sprites::newSprite(graphic, at, animation, frameOffset);
    }
    void frame() {
        drune::systems::updateSystems();
        drune::systems::drawSystems();
        drune::objs::oamUpdate();
    }
    int tilesPerFrame() const { return g->frameSize / 8; }
    bool tilesHoldFrame(const sprites::Sprite* s, int64_t f) const {
        return std::memcmp(tiles::objTileMem(static_cast<int>(s->attr2 & 0x7FF)), gfx::frameWords(*g, f),
                           g->frameSize * 4u) == 0;
    }
    // Overwrites the sprite's tiles with a pattern so that a later match proves a fresh copy;
    // without it the tiles of the previous frame would still match.
    void clobberTiles(const sprites::Sprite* s) const {
        std::memset(tiles::objTileMem(static_cast<int>(s->attr2 & 0x7FF)), 0xEE, g->frameSize * 4u);
    }
    std::string names() const {
        std::string s;
        for (sprites::Sprite* p = sprites::head; p; p = p->next) s += static_cast<char>('A' + (p->position.x >> 8));
        return s;
    }
    uint16_t graphic = 0, animation = 0;
    const gfx::GfxData* g = nullptr;
    OBJ_ATTR* oam = nullptr;
};

TEST_F(SpriteList, NewSpriteTakesTilesPaletteAndAttributes) {
    SpriteRef a = make(px(10, 20));
    const uint32_t shape = (g->sizeCode >> 2) & 3, size = g->sizeCode & 3;
    EXPECT_EQ(a->attr0, (20u << 16) | shape << 14);
    EXPECT_EQ(a->attr1, (10u << 16) | size << 14);
    EXPECT_EQ(a->attr2, 31u << 16 | 0u);  // tile 0, bank 31 (the first from the top)
    EXPECT_EQ(a->anim.frame, 0);
    // The timer starts at duration + 1 because an entry lasts one frame longer than its duration:
    // 0 means one frame, 5 means six.
    EXPECT_EQ(a->anim.timer, drune::anims::duration(zudoAnimData[animation].frames[0]) + 1);
    const uint16_t* colours = gfx::paletteColours(*g);
    EXPECT_EQ(std::vector<uint16_t>(korri::kit::pal_manager::colorBuf + 256 + 16 * 31,
                                    korri::kit::pal_manager::colorBuf + 256 + 16 * 31 + g->colourCount),
              std::vector<uint16_t>(colours, colours + g->colourCount));

    // A second sprite of the graphic: the next run aligned to the largest
    // power of two in the tiles per frame, the same bank.
    const int n = tilesPerFrame();
    // Worked through for 6 tiles: align becomes 4, and (6 + 1 + 3) / 4 * 4 gives 8. With 4 tiles
    // align is also 4 and the result is again 8, because tile 4 is marked taken below and a run
    // starting there is refused.
    int align = 1;
    while (align * 2 <= n) align *= 2;
    const int second = (n + 1 + align - 1) / align * align;  // past a tile in the way at n
    tiles::objTiles[n] = tiles::tileFirst;
    SpriteRef b = make(px(1, 2));
    EXPECT_EQ(b->attr2 & 0x7FF, static_cast<uint32_t>(second));
    EXPECT_EQ(b->attr2 >> 16, 31u);
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[g->paletteId]), 2);
    tiles::objTiles[n] = tiles::tileFree;

    a.reset();
    EXPECT_EQ(tiles::objTiles[0], tiles::tileFree);
    EXPECT_EQ(korri::kit::pal_manager::objPals[31], 1);
    b = SpriteRef();  // assigning releases the held sprite
    EXPECT_EQ(tiles::objTiles[second], tiles::tileFree);
    EXPECT_EQ(korri::kit::pal_manager::objPals[31], 0);
    EXPECT_EQ(sprites::head, nullptr);
    EXPECT_EQ(sprites::tail, nullptr);
}

TEST_F(SpriteList, DrawnEntriesAndScreenCulling) {
    sprites::acquire();
    struct Case {
        int x, y;
        bool drawn;
    };
    // The limits are inclusive on the left and top: at x = -width the last column is at -1 and the
    // sprite is still drawn, one pixel further it is skipped. On the right and bottom, 320 and 180
    // are already outside.
    const Case cases[] = {
        {0, 0, true},        {319, 179, true},          {320, 0, false},          {0, 180, false},
        {-g->width, 0, true}, {-g->width - 1, 0, false}, {0, -g->height, true}, {5, -g->height - 1, false},
    };
    for (const Case& c : cases) {
        SpriteRef s = make(px(c.x, c.y));
        oam[255] = OBJ_ATTR{ATTR0_HIDE, 0, 0, 1234};
        drune::systems::drawSystems();
        // Entries are handed out from the top, so one drawn sprite lowers objNum from 256 to 255
        // and lands in entry 255.
        EXPECT_EQ(drune::objs::objNum, c.drawn ? 255 : 256) << c.x << "," << c.y;
        if (c.drawn) {
            EXPECT_EQ(oam[255].attr0, static_cast<uint32_t>(c.y) << 16 | (s->attr0 & 0xFFFF));
            EXPECT_EQ(oam[255].attr1, static_cast<uint32_t>(c.x) << 16 | (s->attr1 & 0xFFFF));
            EXPECT_EQ(oam[255].attr2, s->attr2);
        }
        EXPECT_EQ(oam[255].fill, 1234);  // matrices in the fill word survive
        drune::objs::oamUpdate();
    }
    // With no entries left the sprite is skipped, not drawn over entry 0.
    SpriteRef s = make(px(0, 0));
    drune::objs::objAlloc(256);
    oam[0].attr0 = 77;
    drune::systems::drawSystems();
    EXPECT_EQ(oam[0].attr0, 77u);
    sprites::release();
}

TEST_F(SpriteList, TilesCopiedWhenAnEntryStarts) {
    sprites::acquire();
    const uint32_t brief[] = {0};           // frame 0, duration 0
    const uint32_t lasting[] = {5u << 16};  // frame 0, duration 5
    struct Case {
        const char* what;
        drune::anims::AnimData data;
        int64_t frameOffset;
        const char* copies;  // per frame: 'c' copied, '.' not
    };
    const Case cases[] = {
        {"duration 0 copies every frame", {brief, 1, true}, 0, "cccccc"},
        {"duration 5 copies once in its six frames", {lasting, 1, true}, 0, "c.....c"},
        {"frame offset picks a later frame", {brief, 1, true}, 1, "cc"},
    };
    for (const Case& c : cases) {
        SpriteRef s = make(px(0, 0), c.frameOffset);
        // Swaps in the case's own animation with the timer a new sprite would have. The sprite
        // points at c.data, so the cases array has to outlive it.
        s->anim = {&c.data, drune::anims::duration(c.data.frames[0]) + 1, 0};
        std::string copies;
        // One character per frame. For duration 5 the timer starts at 6, so the copy on frame 1 is
        // followed by five frames without one and the next comes on frame 7.
        for (size_t i = 0; i < std::strlen(c.copies); ++i) {
            clobberTiles(s.get());
            frame();
            copies += tilesHoldFrame(s.get(), c.frameOffset) ? 'c' : '.';
        }
        EXPECT_EQ(copies, c.copies) << c.what;
    }
    sprites::release();
}

TEST_F(SpriteList, SystemOpenWhileItHasUsers) {
    struct Step {
        bool acquire;
        bool open;
        uint16_t usages;
    };
    // An acquire from 0 opens the system and the release that returns to 0 closes it. The last
    // step releases once more at 0: the count must stay there and not wrap to 65535.
    const Step steps[] = {{true, true, 1}, {true, true, 2}, {false, true, 1}, {false, false, 0}, {false, false, 0}};
    drune::systems::System* record = nullptr;
    for (const Step& s : steps) {
        s.acquire ? sprites::acquire() : sprites::release();
        if (!record) record = sprites::spriteSys;
        EXPECT_EQ(sprites::spriteSys != nullptr, s.open);
        EXPECT_EQ(sprites::usages, s.usages);
    }
    EXPECT_EQ(record->procs, nullptr);  // the record waits for the unlink pass

    // Update advances animations only while open; a scene change closes the
    // system and the sprites stay.
    SpriteRef s = make();
    const int64_t timer = s->anim.timer;
    drune::systems::updateSystems();
    EXPECT_EQ(s->anim.timer, timer);
    sprites::acquire();
    ASSERT_NE(sprites::spriteSys, nullptr);
    EXPECT_EQ(sprites::spriteSys->order, 230);
    EXPECT_EQ(sprites::spriteSys->flags, drune::systems::sfSuspendable);
    drune::systems::updateSystems();
    EXPECT_EQ(s->anim.timer, timer - 1);
    drune::systems::pause();
    drune::systems::updateSystems();  // not pausable
    EXPECT_EQ(s->anim.timer, timer - 2);
    // Clears the count too, although one acquire is still outstanding; the sprite stays in the
    // list because its handle still owns it.
    drune::systems::closeLocalSystems();
    EXPECT_EQ(sprites::spriteSys, nullptr);
    EXPECT_EQ(sprites::usages, 0);
    EXPECT_EQ(sprites::head, s.get());
}

TEST_F(SpriteList, DestroyingKeepsTheListIntact) {
    // Sprites are named by their x: A, B, C, D.
    SpriteRef a = make(px(0, 0)), b = make(px(1, 0)), c = make(px(2, 0));
    EXPECT_EQ(names(), "ABC");
    b.reset();
    EXPECT_EQ(names(), "AC");
    EXPECT_EQ(sprites::tail, c.get());
    SpriteRef copy = c;
    c.reset();  // another reference keeps it
    EXPECT_EQ(names(), "AC");
    copy.reset();
    EXPECT_EQ(names(), "A");
    EXPECT_EQ(sprites::tail, a.get());
    // Appending after the tail was removed shows that tail moved back to A; a stale tail would
    // lose D.
    SpriteRef d = make(px(3, 0));
    EXPECT_EQ(names(), "AD");
    a.reset();
    EXPECT_EQ(sprites::head, d.get());
    EXPECT_EQ(names(), "D");
    d.reset();
    EXPECT_EQ(sprites::head, nullptr);
    EXPECT_EQ(sprites::tail, nullptr);
    for (int i = 0; i < tiles::kObjTileCount; ++i) ASSERT_EQ(tiles::objTiles[i], tiles::tileFree) << i;
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[g->paletteId]), 0);
}

// Three bands chosen by VCOUNT: below 40 the upper point, from 140 the lower point, and between
// them just the vertical offset is written, as minus the line. That cancels the line's own
// advance, so the whole band reads the same background row. Negative points wrap to 16 bits: -4 is
// 0xFFFC and -7 is 0xFFF9.
TEST(SplitLayout, ScrollByLine) {
    test::FakeHost host;
    host.install();
    namespace split = systems::overlay::split_layout;
    split::upperBgBottom = 40;
    split::lowerBgTop = 140;
    split::upperBgPoint = {3, -4};
    split::lowerBgPoint = {-7, 100};
    struct Case {
        uint16_t vcount;
        uint16_t hofs, vofs;
    };
    const Case cases[] = {
        {0, 3, 0xFFFC},    {39, 3, 0xFFFC},   {40, 0x5555, static_cast<uint16_t>(-40)},
        {139, 0x5555, static_cast<uint16_t>(-139)}, {140, 0xFFF9, 100}, {227, 0xFFF9, 100},
    };
    for (const Case& c : cases) {
        host.mem().reg16(hw::reg::BG0HOFS) = 0x5555;
        host.mem().reg16(hw::reg::BG0VOFS) = 0x5555;
        host.mem().reg16(hw::reg::VCOUNT) = c.vcount;
        split::hblank();
        EXPECT_EQ(host.mem().reg16(hw::reg::BG0HOFS), c.hofs) << c.vcount;
        EXPECT_EQ(host.mem().reg16(hw::reg::BG0VOFS), c.vofs) << c.vcount;
    }
}

}  // namespace
