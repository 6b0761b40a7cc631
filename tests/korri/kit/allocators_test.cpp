#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game_test.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/pal_manager.h"
#include "objresources.h"

namespace {

namespace tiles = korri::kit::obj_tile_manager;
namespace pm = korri::kit::pal_manager;
namespace gfx = korri::graphics;

class Allocators : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        utils::deallocAllObjTilesAndPalettes();
    }
    void TearDown() override {
        utils::deallocAllObjTilesAndPalettes();
        GameTest::TearDown();
    }
    int logCount() const { return static_cast<int>(host.logs.size()); }
};

// Marks as a string: '.' free, 'F' first tile, 'f' further tile.
std::string marks(int from, int count) {
    std::string s;
    for (int i = from; i < from + count; ++i) s += ".Ff"[tiles::objTiles[i]];
    return s;
}

TEST_F(Allocators, FirstFitRespectsAlignment) {
    struct Case {
        const char* name;
        std::vector<int> taken;  // single tiles taken by hand first
        int n, shift;
        int expected;
        const char* after;  // marks of tiles 0..11 afterwards
    };
    const Case cases[] = {
        {"empty table", {}, 4, 2, 0, "Ffff........"},
        {"tile 1 taken restarts at the next multiple", {1}, 4, 2, 4, ".F..Ffff...."},
        {"unaligned run fits without a shift", {1}, 3, 0, 2, ".FFff......."},
        {"tile 5 taken, 8 tiles aligned to 8", {5}, 8, 3, 8, ".....F..Ffff"},
        {"gap too small is skipped", {2, 6}, 3, 0, 3, "..FFffF....."},
        {"single tile takes the first hole", {0, 1}, 1, 0, 2, "FFF........."},
    };
    for (const Case& c : cases) {
        tiles::freeAll();
        for (int t : c.taken) tiles::objTiles[t] = tiles::tileFirst;
        EXPECT_EQ(tiles::allocObjTiles(c.n, c.shift), c.expected) << c.name;
        EXPECT_EQ(marks(0, 12), c.after) << c.name;
    }
}

TEST_F(Allocators, SecondRunFollowsAndFreeingReturnsExactlyTheRun) {
    EXPECT_EQ(tiles::allocObjTiles(4, 2), 0);
    EXPECT_EQ(tiles::allocObjTiles(4, 2), 4);
    EXPECT_EQ(tiles::allocObjTiles(2, 1), 8);
    tiles::freeObjTiles(4);
    EXPECT_EQ(marks(0, 12), "Ffff....Ff..");
    // The hole is reused first fit.
    EXPECT_EQ(tiles::allocObjTiles(2, 0), 4);
    // A run ending at the last tile is freed up to the end of the table.
    tiles::freeAll();
    for (int i = 0; i < tiles::kObjTileCount - 4; ++i) tiles::objTiles[i] = tiles::tileFirst;
    EXPECT_EQ(tiles::allocObjTiles(4, 2), 2044);
    tiles::freeObjTiles(2044);
    EXPECT_EQ(marks(2044, 4), "....");
}

TEST_F(Allocators, TileShortageSharesTheLastTilesLogsOnceAndNeverFreesTheOwner) {
    // Fill all but the last 8 tiles, then let an owner take those 8.
    for (int i = 0; i < tiles::kObjTileCount - 8; ++i) tiles::objTiles[i] = tiles::tileFirst;
    EXPECT_EQ(tiles::allocObjTiles(8, 3), 2040);
    const int logsBefore = logCount();

    EXPECT_EQ(tiles::allocObjTiles(8, 3), 2040);  // shares the owner's run
    EXPECT_EQ(tiles::allocObjTiles(4, 2), 2044);  // middle of the owner's run
    EXPECT_EQ(logCount(), logsBefore + 1);
    EXPECT_EQ(marks(2040, 8), "Ffffffff");

    // The sharers give back first: the owner keeps every tile.
    tiles::freeObjTiles(2040);
    tiles::freeObjTiles(2044);
    EXPECT_EQ(marks(2040, 8), "Ffffffff");
    // The owner gives back: now the run is free.
    tiles::freeObjTiles(2040);
    EXPECT_EQ(marks(2040, 8), "........");

    // Owner first, sharer second: the run stays taken until both are done.
    EXPECT_EQ(tiles::allocObjTiles(8, 3), 2040);
    EXPECT_EQ(tiles::allocObjTiles(8, 3), 2040);
    tiles::freeObjTiles(2040);
    EXPECT_EQ(marks(2040, 8), "Ffffffff");
    tiles::freeObjTiles(2040);
    EXPECT_EQ(marks(2040, 8), "........");
    EXPECT_EQ(logCount(), logsBefore + 1);
}

TEST_F(Allocators, BanksFromTheTopAndTheThirtyThirdSharesBankZero) {
    for (int i = 0; i < 32; ++i) EXPECT_EQ(pm::allocObjPal(), 31 - i);
    const int logsBefore = logCount();
    EXPECT_EQ(pm::allocObjPal(), 0);
    EXPECT_EQ(pm::allocObjPal(), 0);
    EXPECT_EQ(logCount(), logsBefore + 1);
    // Both sharers give back: bank 0 stays with its owner.
    pm::freeObjPal(0);
    pm::freeObjPal(0);
    EXPECT_EQ(pm::objPals[0], 1);
    pm::freeObjPal(0);
    EXPECT_EQ(pm::objPals[0], 0);
    pm::freeObjPal(17);
    EXPECT_EQ(pm::allocObjPal(), 17);
    EXPECT_EQ(pm::allocObjPal(), 0);  // the freed bank 0 is taken for real
    EXPECT_EQ(pm::objPals[0], 1);
}

TEST_F(Allocators, SharedPaletteCountsItsUsers) {
    const uint16_t colours[3] = {0x7FFF, 0x001F, 0x03E0};
    const uint16_t others[3] = {1, 2, 3};
    gfx::PalUsage& usage = gfx::palUsages[100];
    gfx::PalUsage& other = gfx::palUsages[200];

    struct Step {
        const char* what;
        gfx::PalUsage* usage;
        bool acquire;
        int bank;      // result of an acquire
        int users;     // users of `usage` afterwards
        uint8_t bank31, bank30;  // marks afterwards
    };
    const Step steps[] = {
        {"first user takes bank 31", &usage, true, 31, 1, 1, 0},
        {"second user shares it", &usage, true, 31, 2, 1, 0},
        {"another palette takes bank 30", &other, true, 30, 1, 1, 1},
        {"one user leaves, bank stays", &usage, false, 0, 1, 1, 1},
        {"last user leaves, bank freed", &usage, false, 0, 0, 0, 1},
        {"release with no users does nothing", &usage, false, 0, 0, 0, 1},
    };
    for (const Step& s : steps) {
        if (s.acquire) {
            const uint16_t* c = s.usage == &usage ? colours : others;
            EXPECT_EQ(gfx::acquireObjPal(s.usage, c, 3), s.bank) << s.what;
        } else {
            gfx::releaseObjPal(s.usage);
        }
        EXPECT_EQ(gfx::palUsers(*s.usage), s.users) << s.what;
        EXPECT_EQ(pm::objPals[31], s.bank31) << s.what;
        EXPECT_EQ(pm::objPals[30], s.bank30) << s.what;
    }
    EXPECT_EQ(gfx::palBank(usage), 31);  // the bank bits stay after the last release
    EXPECT_EQ(std::vector<uint16_t>(pm::colorBuf + 256 + 16 * 31, pm::colorBuf + 256 + 16 * 31 + 3),
              std::vector<uint16_t>(colours, colours + 3));
    EXPECT_EQ(std::vector<uint16_t>(pm::colorBuf + 256 + 16 * 30, pm::colorBuf + 256 + 16 * 30 + 3),
              std::vector<uint16_t>(others, others + 3));
}

TEST_F(Allocators, SecondUserDoesNotRecopyAndLowByteBitsSurvive) {
    const uint16_t colours[2] = {0x1111, 0x2222};
    const uint16_t changed[2] = {0x3333, 0x4444};
    gfx::PalUsage usage = 0x1F;  // no users, stale bank bits from an earlier use
    EXPECT_EQ(gfx::acquireObjPal(&usage, colours, 2), 31);
    EXPECT_EQ(gfx::acquireObjPal(&usage, changed, 2), 31);
    EXPECT_EQ(pm::colorBuf[256 + 16 * 31], 0x1111);
    EXPECT_EQ(usage, (2 << 5) | 31);
}

TEST_F(Allocators, LongPaletteStopsAtTheShadowsEnd) {
    std::vector<uint16_t> colours(256, 0x5555);
    pm::colorBuf[255] = 0x0BAD;
    gfx::PalUsage usage = 0;
    EXPECT_EQ(gfx::acquireObjPal(&usage, colours.data(), 256), 31);
    EXPECT_EQ(pm::colorBuf[pm::kColorCount - 1], 0x5555);
    EXPECT_EQ(pm::colorBuf[255], 0x0BAD);  // background colours untouched
}

TEST_F(Allocators, DeallocAllFreesEverything) {
    gfx::PalUsage& usage = gfx::palUsages[5];
    const uint16_t c = 7;
    gfx::acquireObjPal(&usage, &c, 1);
    tiles::allocObjTiles(16, 4);
    for (int i = 0; i < 40; ++i) pm::allocObjPal();  // into the shortage
    utils::deallocAllObjTilesAndPalettes();
    EXPECT_EQ(usage, 0);
    for (int b = 0; b < 32; ++b) EXPECT_EQ(pm::objPals[b], 0) << b;
    EXPECT_EQ(marks(0, 16), std::string(16, '.'));
    // Shortage bookkeeping is gone too: bank 0 is freed by its next owner.
    EXPECT_EQ(pm::allocObjPal(), 31);
    for (int i = 0; i < 31; ++i) pm::allocObjPal();
    pm::freeObjPal(0);
    EXPECT_EQ(pm::objPals[0], 0);
}

}  // namespace
