#include "actors/xraymachine.h"

#include <gtest/gtest.h>

#include <cstring>

#include "actors/crates.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_tile_manager.h"
#include "rides_fixture.h"

namespace ridetest {
namespace {

namespace xray = actors::xraymachine;
namespace crates = actors::crates;
namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
using xray::XrayMachineImpl;

class XrayMachines : public RideTest {
protected:
    // The sprite entries drawn with the machines' shared tiles.
    static std::vector<OBJ_ATTR> machineEntries() {
        std::vector<OBJ_ATTR> out;
        for (int i = 0; i < 256; ++i) {
            const OBJ_ATTR& e = korri::kit::oamMem()[i];
            if ((e.attr0 & 0x300) != 0x200 && (e.attr1 & 0xC000) == 0xC000 && (e.attr0 & 0xC000) == 0) out.push_back(e);
        }
        return out;
    }
};

// Two machines in view, facing either way: one block of tiles (filled by the
// first made) and one palette user for both, both drawn from it.
TEST_F(XrayMachines, MachinesInViewShareOneBlockOfTiles) {
    open(60);
    const int freeBefore = std::count(std::begin(tiles::objTiles), std::end(tiles::objTiles), tiles::tileFree);
    Actor* a = make(&XrayMachineImpl, 120, 160, 0);
    Actor* b = make(&XrayMachineImpl, 184, 160, 1);
    EXPECT_EQ(xray::state.count, 2);
    const int freeAfter = std::count(std::begin(tiles::objTiles), std::end(tiles::objTiles), tiles::tileFree);
    EXPECT_EQ(freeBefore - freeAfter, 64);
    frame();
    const std::vector<OBJ_ATTR> drawn = machineEntries();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].attr2, drawn[1].attr2);
    EXPECT_NE(drawn[0].attr1 & 0x1000, drawn[1].attr1 & 0x1000) << "one faces each way";
    const gfx::GfxData& g = gfx::staticGfxData[gfx::gfxXrayMachine];
    EXPECT_EQ(std::memcmp(tiles::objTileMem(static_cast<int>(drawn[0].attr2 & 0x7FF)), gfx::frameWords(g, 0), g.frameSize * 4u), 0);
    // Both pictures centred on their points: the bodies cover the facing halves.
    EXPECT_EQ(left(a), 120 - 4);
    EXPECT_EQ(left(b), 184 - 32);
    EXPECT_EQ(a->body.w, 32);
    EXPECT_EQ(a->body.h, 64);
    systems::actors::destroyActor(a);
    EXPECT_EQ(xray::state.count, 1);
    systems::actors::destroyActor(b);
    EXPECT_EQ(xray::state.count, 0);
    EXPECT_EQ(std::count(std::begin(tiles::objTiles), std::end(tiles::objTiles), tiles::tileFree), freeBefore);
}

// A crate is seen through only while it overlaps the machine's narrow body,
// not the rest of its picture.
TEST_F(XrayMachines, OnlyTheNarrowBodySeesThroughACrate) {
    struct Case {
        const char* name;
        int64_t crateX;
        bool xrayed;
    };
    // The machine at 200 facing right: picture 168..231, body 196..227.
    const Case cases[] = {
        {"in its body", 212, true},
        {"in the picture's other half", 178, false},
        {"just clear of the body's left edge", 196 - 14, false},
        {"a pixel into it", 196 - 13, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(60);
        make(&XrayMachineImpl, 200, 160, 0);
        Actor* crate = make(&crates::CrateImpl, c.crateX, kFloorY - 11);
        frames(3);
        EXPECT_EQ(crates::crateXrayed(crate), c.xrayed);
        EXPECT_EQ(crates::playerCanExit(crate), !c.xrayed);
        const uint16_t anim = actors::prop::animId(crates::crateAnim(crate));
        EXPECT_EQ(anim, c.xrayed ? 827 + crates::crateContents(crate) : 816);
        nextCase();
    }
}

}  // namespace
}  // namespace ridetest
