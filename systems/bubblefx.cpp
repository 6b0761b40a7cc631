/*
 * Moves, animates and draws a small pool of bubbles kept in one shared system record. addBubble
 * appends at the end, update steps each bubble and closes the gap a popped one leaves, and draw
 * converts world positions to screen sprites. The attrs template, filled by openBubblefxSys, holds
 * the first tile, and a bubble's frame number is added to it. The system has to be open before
 * bubbles are added; close returns the tiles and the palette use.
 */
#include "systems/bubblefx.h"

#include <algorithm>

#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/utils.h"

namespace systems::bubblefx {

constinit State state;

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace sys = drune::systems;

constexpr uint16_t kGraphic = gfx::gfxBubble;
constexpr int kFrames = 8;
constexpr int kFullGrown = 5;
constexpr int kLast = 7;
constexpr uint32_t kPriorityMask = 0x1800;

const gfx::GfxData& graphic() { return gfx::staticGfxData[kGraphic]; }

// One bubble's step; false once it has popped.
bool step(Bubble& b) {
    // Negative y is up. The rise gains 25/256 pixel per frame each step and is capped at 2 pixels
    // a frame, which a bubble starting at rest reaches on step 21.
    b.vel.y = std::max(b.vel.y - 25, -512);
    b.pos.x += b.vel.x;
    b.pos.y += b.vel.y;
    // hold runs out first, then the timer of 2 left from growing, and one more step switches to
    // frame 6: hold + 3 steps in all.
    if (b.frame == kFullGrown) {
        if (b.hold > 0) {
            --b.hold;
        } else if (b.timer >= 1) {
            --b.timer;
        } else {
            b.frame = kFullGrown + 1;
            b.timer = 2;
        }
        return true;
    }
    if (b.timer >= 1) {
        --b.timer;
    } else if (b.frame < kLast) {
        // A timer of 2 makes a frame last three steps. Frame 0 starts with 3 and lasts four, so a
        // new bubble is full-grown on step 16.
        b.timer = 2;
        ++b.frame;
    }
    // Frame 7 is entered with timer 2 and ends two steps later, when the timer reaches 0.
    return !(b.frame == kLast && b.timer == 0);
}

void update(sys::System*) {
    BubbleFxSys* s = state.bubblefxSys;
    for (int64_t i = 0; i < s->count;) {
        if (step(s->bubbles[i])) {
            ++i;
            continue;
        }
        // The last bubble takes the popped one's place and is stepped in this pass.
        s->bubbles[i] = s->bubbles[--s->count];
    }
}

void draw(sys::System*) {
    const BubbleFxSys* s = state.bubblefxSys;
    const auto& camera = drune::systems::camera::cameraOffset;
    for (int64_t i = 0; i < s->count; ++i) {
        const Bubble& b = s->bubbles[i];
        const int32_t x = (b.pos.x >> 8) - camera.x;
        const int32_t y = (b.pos.y >> 8) - camera.y;
        // At -8 an 8-pixel sprite is just outside the left or top edge. Bubbles out of view use no
        // sprite entry but keep moving and still count toward the limit.
        if (x < -8 || x > 319 || y < -8 || y > 179 || drune::objs::objNum < 1) continue;
        OBJ_ATTR& e = korri::kit::oamMem()[drune::objs::objAlloc()];
        // The 16-bit cast keeps a negative row's sign bits inside the position field.
        e.attr0 = static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16 | s->attrs[0];
        e.attr1 = static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16 | s->attrs[1];
        e.attr2 = s->attrs[2] + static_cast<uint32_t>(b.frame);
    }
}

void close(sys::System* s) {
    BubbleFxSys* b = static_cast<BubbleFxSys*>(s);
    tiles::freeObjTiles(static_cast<int>(b->attrs[2] & 0x7FF));
    gfx::releaseObjPal(&gfx::palUsages[graphic().paletteId]);
    s->procs = nullptr;
    if (state.bubblefxSys == b) state.bubblefxSys = nullptr;
}

const char* getName() { return "bubblefxSys"; }

}  // namespace

constexpr sys::SystemProcs bubblefxSys_Procs = {
    .draw = draw,
    .update = update,
    .close = close,
    .getName = getName,
};

int64_t addBubble(drune::types::Vec2i pos, drune::types::Vec2i vel, int64_t hold) {
    BubbleFxSys* s = state.bubblefxSys;
    if (!s) return 0;
    // A full pool returns 10, the same as adding the tenth bubble, so the result does not tell the
    // two apart.
    if (s->count >= kMaxBubbles) return s->count;
    s->bubbles[s->count] = {.timer = 3, .frame = 0, .pos = pos, .vel = vel, .hold = hold};
    return ++s->count;
}

void setPrio(int priority) {
    // The priority sits in bits 11-12 and is taken modulo 4, so 5 acts as 1. The template is
    // shared: bubbles already alive change too.
    if (BubbleFxSys* s = state.bubblefxSys)
        s->attrs[2] = (s->attrs[2] & ~kPriorityMask) | static_cast<uint32_t>(priority & 3) << 11;
}

void moduleInit() { state = {}; }
WENDLE_MODULE(524, systems_bubblefx, moduleInit)
WENDLE_MODULE_STATE(systems_bubblefx, state)

}  // namespace systems::bubblefx

// A second opener (another spawner, the boss) finds the system open and
// shares it: one record, one run of tiles and one palette user per scene.
void openBubblefxSys() {
    using namespace systems::bubblefx;
    namespace gfx = korri::graphics;
    namespace tiles = korri::kit::obj_tile_manager;
    // close nulls procs, so a record that was closed does not pass for an open one.
    if (state.bubblefxSys && state.bubblefxSys->procs) return;
    auto* s = drune::systems::newSystem<BubbleFxSys>(&bubblefxSys_Procs);
    s->order = 100;
    s->flags = drune::systems::sfSuspendable | drune::systems::sfPausable;
    const gfx::GfxData& g = gfx::staticGfxData[gfx::gfxBubble];
    const int tile = tiles::allocObjTiles(kFrames, 3);
    const int bank = gfx::acquireObjPal(&gfx::palUsages[g.paletteId], gfx::paletteColours(g), gfx::colourCountOf(g));
    korri::utils::memcpy32(tiles::objTileMem(tile), gfx::frameWords(g, 0), g.frameSize * kFrames);
    s->attrs[0] = 0;
    s->attrs[1] = 0;
    s->attrs[2] = static_cast<uint32_t>(tile) | static_cast<uint32_t>(bank & 31) << 16 | 1u << 11;
    // update and draw read the record through state, not through their argument, so it is set
    // before the system is added.
    state.bubblefxSys = s;
    drune::systems::addSystem(s);
}
