/*
 * Checks the words props build for their hardware sprites, and that props keep their picture
 * across a suspend and resume. The first test compares computed words with table values. The
 * second builds a fresh level for each case, runs it into an animation, suspends the systems,
 * disturbs tile memory and resumes. It identifies the picture by comparing sprite tile memory with
 * the graphic's frames, so it tests what was loaded, not an animation counter.
 */
#include "actors/prop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "actors/checkpoint.h"
#include "actors/door.h"
#include "actors/pickup.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "prop_fixture.h"
#include "savedata.h"

namespace proptest {
namespace {

namespace prop = actors::prop;
namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;

// Gives the door case its destination and leaves the bool as the caller set it.
void leads(bool*, uint32_t* d) { *d = 281; }

TEST(PropWords, ShapeAndSizeComeFromTheGraphicsSizeCode) {
    // 32 x 32 (code 2), 32 x 64 (code 11), 16 x 16 (code 1).
    struct Case {
        uint16_t graphic;
        uint32_t shape, size;
    };
    // The code's low two bits are the size and the bits above them the shape: 11 is 2 * 4 + 3, so
    // shape 2 goes to bits 14-15 of attr0 and size 3 to the same bits of attr1.
    const Case cases[] = {{237, 0, 2u << 14}, {230, 2u << 14, 3u << 14}, {gfx::gfxFrogApple, 0, 1u << 14}};
    for (const Case& c : cases) {
        const prop::SpriteWords w = prop::spriteWords(c.graphic, 3, true);
        EXPECT_EQ(w.attr0, c.shape) << c.graphic;
        EXPECT_EQ(w.attr1, c.size | prop::kHFlip) << c.graphic;
        EXPECT_EQ(w.attr2, 0x1800u) << c.graphic;
    }
}

// The graphic frame now in a prop's tiles, -1 when none matches.
int shownFrame(const prop::SpriteWords& w, uint16_t graphic) {
    const gfx::GfxData& g = gfx::staticGfxData[graphic];
    const uint8_t* mem = tiles::objTileMem(prop::tileOf(w));
    // Frame sizes count 4-byte words. Of identical frames the lowest index is returned.
    for (int f = 0; f < g.frameCount; ++f)
        if (std::memcmp(mem, gfx::frameWords(g, f), g.frameSize * 4u) == 0) return f;
    return -1;
}

class PropLifecycle : public PropTest {};

TEST_F(PropLifecycle, EveryKindShowsTheSameFrameAfterASuspendAndResumeInMidAnimation) {
    using Sprite = std::pair<prop::SpriteWords, uint16_t>;
    struct Case {
        const char* what;
        uint16_t kind;
        int64_t x, y;
        uint32_t param;
        levels::EntityProc proc;
        int64_t playerX;
        int frames;  // into an animation
        // Returns copies, so it has to be called again once the prop may have new tiles.
        Sprite (*sprite)(Actor*);
        int users;   // palette users of its graphic while resumed (0: a bank of its own)
    };
    constexpr auto door = [](Actor* a) {
        auto& d = systems::actors::dataOf<actors::door::Door>(a);
        return Sprite{d.sprite, d.graphic};
    };
    constexpr auto checkpoint = [](Actor* a) {
        auto& c = systems::actors::dataOf<actors::checkpoint::Checkpoint>(a);
        return Sprite{c.sprite, c.graphic};
    };
    constexpr auto pickup = [](Actor* a) {
        auto& p = systems::actors::dataOf<actors::pickup::PickupItem>(a);
        return Sprite{p.sprite, p.graphic};
    };
    const Case cases[] = {
        {"door, opening", 16, 200, 176, 0, PropTest::proc(leads), 200, 10, door, 1},
        {"checkpoint, lighting up", 126, 200, 176, 281u << 2 | 5u << 18, nullptr, 200, 6, checkpoint, 1},
        {"pickup, bobbing", 33, 200, 150, 14u << 2, nullptr, 300, 23, pickup, 1},
        {"pickup, flashing", 33, 200, 176, 14u << 2, nullptr, 200, 2, pickup, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restartModules();
        // Emptying the list makes the entity added below number 0, which actorOf(0) relies on.
        entities.clear();
        savedata::reset(false);
        add(c.kind, c.x, c.y, c.param, c.proc);
        open(c.playerX);
        Actor* a = actorOf(0);
        ASSERT_NE(a, nullptr);
        frames(c.frames);
        const auto [words, graphic] = c.sprite(a);
        const int before = shownFrame(words, graphic);
        // Without this, -1 before and -1 after would compare equal and the case would pass with no
        // frame recognised.
        ASSERT_GE(before, 0);
        const int paletteId = gfx::staticGfxData[graphic].paletteId;
        EXPECT_EQ(gfx::palUsers(gfx::palUsages[paletteId]), c.users);
        drune::systems::suspendSystems();
        EXPECT_EQ(gfx::palUsers(gfx::palUsages[paletteId]), 0);
        // Another user takes tiles meanwhile.
        const int other = tiles::allocObjTiles(16, 4);
        // Fills all 16 tiles of 32 bytes, so an old picture left in any of them cannot be mistaken
        // for a reloaded one.
        std::memset(tiles::objTileMem(other), 0x55, 16 * 32);
        drune::systems::resumeSystems();
        const auto [after, graphicAfter] = c.sprite(a);
        EXPECT_EQ(shownFrame(after, graphicAfter), before);
        EXPECT_EQ(gfx::palUsers(gfx::palUsages[paletteId]), c.users);
        tiles::freeObjTiles(other);
    }
}

}  // namespace
}  // namespace proptest
