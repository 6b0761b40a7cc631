// The fixture of the effect tests: the real start-up around each test, a
// frame as the game runs it, and counts of what the allocators hand out.
#pragma once

#include <cstdint>

#include "drune/objs.h"
#include "drune/systems.h"
#include "game_test.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "systems/multiplayer.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace fxtest {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;

class EffectsTest : public test::GameTest {
protected:
    void TearDown() override {
        tp::reset();
        GameTest::TearDown();
    }
    // One game frame: the systems' update, their draw in the vertical blank,
    // then the end of the frame's sprite entries.
    static void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            drune::systems::updateSystems();
            drune::systems::drawSystems();
            drune::objs::oamUpdate();
        }
    }
    static void update(int n = 1) {
        for (int i = 0; i < n; ++i) drune::systems::updateSystems();
    }
    static int usedTiles() {
        int n = 0;
        for (uint8_t mark : tiles::objTiles) n += mark != tiles::tileFree;
        return n;
    }
    // Users of the palette a graphic names.
    static int users(uint16_t graphic) {
        return gfx::palUsers(gfx::palUsages[gfx::staticGfxData[graphic].paletteId]);
    }
    static OBJ_ATTR& entry(int i) { return korri::kit::oamMem()[i]; }
    static int16_t entryX(const OBJ_ATTR& e) { return static_cast<int16_t>(e.attr1 >> 16); }
    static int16_t entryY(const OBJ_ATTR& e) { return static_cast<int16_t>(e.attr0 >> 16); }
};

// The shared generator's next state, from its definition (xorshift32 with
// shifts 13, 17, 5).
inline uint32_t xorshift(uint32_t x) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

// Draws of the shared generator from a seed, as the definitions say.
struct Draws {
    uint32_t x;
    uint32_t raw() { return x = xorshift(x); }
    int32_t below(int32_t n) { return static_cast<int32_t>(((raw() & 0x7FFF) * static_cast<uint32_t>(n)) >> 15); }
};

}  // namespace fxtest
