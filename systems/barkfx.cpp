/*
 * A bark claims the next slot of a ring of bubbles, restarts that slot's animation and plays a
 * sound in the same call. update() then steps the animations and gives up slots whose animation
 * has ended, while draw() copies changed frames into the bubble's own sprite tiles and adds sprite
 * entries for bubbles on screen. A slot holds its tiles exactly as long as it is active, and the
 * low bits of attr2 record which ones. addBark() does nothing until open() has run.
 */
#include "systems/barkfx.h"

#include <algorithm>

#include "drune/audio/sounds.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/objframes.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/utils.h"

namespace systems::barkfx {

constinit State state;

const uint16_t gfxBark[2] = {41, 1017};
const int32_t sfxBark[2][2] = {{96, 97}, {98, 99}};

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace anims = drune::anims;
using drune::systems::System;

constexpr uint16_t kBarkAnim = gfx::animBarkBubble;

int tileOf(const Bubble& b) { return static_cast<int>(b.attr2 & 0x7FF); }

void end(Bubble& b) {
    b.active = 0;
    tiles::freeObjTiles(tileOf(b));
}

// Rounds down: 8 gives 3, 12 also gives 3, and anything below 2 gives 0.
int log2Of(int n) {
    int s = 0;
    while ((1 << (s + 1)) <= n) ++s;
    return s;
}

void update(System* sys) {
    for (Bubble& b : static_cast<BarkfxSys*>(sys)->bubbles) {
        if (!b.active) continue;
        anims::update(b.anim);
        if (anims::ended(b.anim)) end(b);
    }
}

void draw(System* sys) {
    const drune::types::Vec2i cam = drune::systems::camera::cameraOffset;
    for (Bubble& b : static_cast<BarkfxSys*>(sys)->bubbles) {
        if (!b.active) continue;
        const gfx::GfxData& g = gfx::staticGfxData[gfxBark[b.player & 1]];
        const uint32_t entry = anims::currentEntry(b.anim);
        // A timer still equal to the entry's duration marks a frame that has just begun; needsCopy
        // covers a restarted bubble whose timer has already moved. The copy comes before the
        // screen test, so a bubble scrolling into view already has the right picture.
        if (b.anim.timer == anims::duration(entry) || b.needsCopy) {
            b.needsCopy = 0;
            gfx::copyObjFrame(g, anims::frameNumber(entry), tileOf(b));
        }
        const int32_t sx = b.pos.x - cam.x, sy = b.pos.y - cam.y;
        if (sx + g.width < 0 || sy + g.height < 0 || sx > 319 || sy > 179 || drune::objs::objNum <= 0) continue;
        OBJ_ATTR& e = korri::kit::oamMem()[--drune::objs::objNum];
        // The position fills the upper half as 16-bit two's complement, so -5 becomes 0xFFFB
        // without touching the attribute bits below.
        e.attr0 = (b.attr0 & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(sy)) << 16;
        e.attr1 = (b.attr1 & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(sx)) << 16;
        e.attr2 = b.attr2;
    }
}

void close(System* sys) {
    for (Bubble& b : static_cast<BarkfxSys*>(sys)->bubbles)
        if (b.active) end(b);
    sys->procs = nullptr;
    state.barkfxSys = nullptr;
}

const char* getName() { return "barkfxSys"; }

constexpr drune::systems::SystemProcs barkfxSys_Procs = {
    .draw = draw,
    .update = update,
    .close = close,
    .getName = getName,
};

}  // namespace

void open(int64_t bank1, int64_t bank2) {
    BarkfxSys* sys = drune::systems::newSystem<BarkfxSys>(&barkfxSys_Procs);
    sys->order = 118;
    sys->palBank1 = bank1;
    sys->palBank2 = bank2;
    state.barkfxSys = sys;
    drune::systems::addSystem(sys);
}

void addBark(Vec2i pos, uint8_t player, uint8_t high) {
    BarkfxSys* s = state.barkfxSys;
    if (!s) return;
    Bubble& b = s->bubbles[s->next];
    s->next = s->next + 1 == kBubbles ? 0 : s->next + 1;
    b.player = player;
    const gfx::GfxData& g = gfx::staticGfxData[gfxBark[player ? 1 : 0]];
    // A slot that is still active keeps its tiles; allocating again would overwrite the only
    // record of the old ones and leak them.
    if (!b.active) {
        const int n = g.frameSize / 8;
        b.attr2 = static_cast<uint32_t>(tiles::allocObjTiles(n, log2Of(n)));
    }
    b.active = 1;
    b.pos = pos;
    anims::restart(b.anim, &zudoAnimData[kBarkAnim]);
    b.needsCopy = 1;
    const int64_t bank = player > 0 ? s->palBank2 : s->palBank1;
    b.attr2 = (b.attr2 & 0x7FF) | static_cast<uint32_t>(bank & 31) << 16 | 2u << 11;
    b.attr1 = static_cast<uint32_t>(g.sizeCode & 3) << 14;
    b.attr0 = static_cast<uint32_t>(g.sizeCode >> 2) << 14;

    // Maps 320 screen pixels to 0..256: a bubble 144 pixels from the camera's left edge gives (144
    // + 16) * 256 / 320 = 128, the middle.
    const int32_t pan = std::clamp((pos.x + 16 - drune::systems::camera::cameraOffset.x) * 256 / 320, 0, 256);
    const uint32_t r1 = korri::utils::prngStep() & 0x7FFF;
    // The 15-bit random value scales to 0..103 or 0..205, so high barks play at 1433..1536 and the
    // others at 921..1126.
    const int32_t rate = high ? 1433 + static_cast<int32_t>((r1 * 104) >> 15) : 921 + static_cast<int32_t>((r1 * 206) >> 15);
    const uint32_t r2 = korri::utils::prngStep();
    const int32_t sound = sfxBark[player ? 1 : 0][(r2 >> 14) & 1];
    drune::audio::playSound(sound, rate, 256, pan);
}

void moduleInit() { state = {}; }
WENDLE_MODULE(394, systems_barkfx, moduleInit)
WENDLE_MODULE_STATE(systems_barkfx, state)

}  // namespace systems::barkfx

void openBarkfxSys(int64_t bank1, int64_t bank2) { systems::barkfx::open(bank1, bank2); }
