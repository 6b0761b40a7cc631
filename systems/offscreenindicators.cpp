/*
 * Keeps two badge records in state, one for each player, and turns them into sprites. Opening
 * reserves tiles and a palette for the back and the front of each badge. Update then places the
 * badges, runs the shared countdown and kills both players when it ends, while draw copies the
 * wanted frames into the reserved tiles and writes the sprite entries. Both countdown and drawing
 * rely on the visible flags that follow() sets. Close gives the tiles and palettes back, so it
 * must be paired with an opening.
 */
#include "systems/offscreenindicators.h"

#include <algorithm>

#include "actors/multiplayer/mplayer.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/bios.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/objframes.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "systems/multiplayer.h"
#include "systems/overlay/helppopup.h"
#include "systems/player.h"
#include "systems/world.h"

namespace systems::offscreenindicators {

constinit State state;

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
using drune::systems::System;

constexpr int32_t kScreenW = 320, kScreenH = 180;
constexpr int32_t kSafe = 20;  // the safe rectangle's margin, pixels
constexpr uint32_t kHFlip = 1u << 12;
constexpr int kTiles = 16;  // a 32 x 32 frame

// The low 11 bits are the tile number; makeSprite packs the palette bank from bit 16 up, and the
// mask drops it.
int tileOf(uint32_t attr2) { return static_cast<int>(attr2 & 0x7FF); }
gfx::PalUsage& paletteOf(int32_t graphic) { return gfx::palUsages[gfx::staticGfxData[graphic].paletteId]; }

// A sprite of a graphic: shape and size from it, frame-size tiles, the
// graphic's palette.
void makeSprite(int32_t graphic, uint32_t& attr0, uint32_t& attr1, uint32_t& attr2) {
    const gfx::GfxData& g = gfx::staticGfxData[graphic];
    // The low two bits of the size code are the size and the bits above them the shape; each lands
    // in bits 14 and 15 of its attribute. Code 2 gives attr0 0 and attr1 0x8000.
    attr0 = static_cast<uint32_t>(g.sizeCode >> 2) << 14;
    attr1 = static_cast<uint32_t>(g.sizeCode & 3) << 14;
    const int tile = tiles::allocObjTiles(kTiles, 4);
    const int bank = gfx::acquireObjPal(&paletteOf(graphic), gfx::paletteColours(g), 16);
    attr2 = static_cast<uint32_t>(tile) | static_cast<uint32_t>(bank) << 16;
}

void releaseSprite(int32_t graphic, uint32_t attr2) {
    tiles::freeObjTiles(tileOf(attr2));
    gfx::releaseObjPal(&paletteOf(graphic));
}

void put(uint32_t attr0, uint32_t attr1, uint32_t attr2, int32_t x, int32_t y) {
    OBJ_ATTR& e = korri::kit::oamMem()[drune::objs::objAlloc()];
    // The position shares the word with the attribute: y fills the upper half of attr0 and x that
    // of attr1, so -5 is stored there as 0xFFFB.
    e.attr0 = (attr0 & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16;
    e.attr1 = (attr1 & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16;
    e.attr2 = attr2;
}

void follow(OffscreenIndicator& ind) {
    const int i = static_cast<int>(ind.playerId & 1);
    const drune::types::Body b = multiplayer::mplayerBody(i);
    const int32_t cx = (b.x >> 8) + b.w / 2, cy = (b.y >> 8) + b.h / 2;
    const drune::types::Vec2i cam = drune::systems::camera::cameraOffset;
    const int32_t sx = cx - cam.x, sy = cy - cam.y;
    const int32_t kx = std::clamp(sx, kSafe, kScreenW - kSafe), ky = std::clamp(sy, kSafe, kScreenH - kSafe);
    const int32_t ox = sx - kx, oy = sy - ky;
    // Squared distance from the safe rectangle, in 64 bits so that a far player cannot overflow
    // it. A centre at (315, 90) is 15 px out and gives 225, not above 400; at (315, 175) it gives
    // 450, so the badge shows although the centre is still on screen.
    ind.visible = int64_t{ox} * ox + int64_t{oy} * oy > kSafe * kSafe;
    ind.x = kx * 256;
    ind.y = ky * 256;
    bool mirrored = false;
    ind.directionFrame = directionFrame(cx - (cam.x + kScreenW / 2), cy - (cam.y + kScreenH / 2), &mirrored);
    ind.backAttr1 = mirrored ? ind.backAttr1 | kHFlip : ind.backAttr1 & ~kHFlip;
}

void update(System*) {
    // These flags are from the previous update, since follow() runs last.
    if (state.indicators[0].visible && state.indicators[1].visible) {
        if (--state.countdownTimer < 1 && world::state.mpMode) {
            for (int i = 0; i < 2; ++i)
                if (!multiplayer::mplayerIsDead(i))
                    multiplayer::mplayerDie(i, player::dkPlain, nullptr);
        }
    } else {
        // One player back in view restores the full count; it does not merely stop.
        state.countdownTimer = kCountdown;
    }
    for (OffscreenIndicator& ind : state.indicators) follow(ind);
}

void draw(System*) {
    if (overlay::helppopup::isShowingHelpPopup()) return;
    for (OffscreenIndicator& ind : state.indicators) {
        const int i = static_cast<int>(ind.playerId & 1);
        if (!ind.visible || ::actors::multiplayer::mplayer::isSubmerged(::actors::multiplayer::mplayer::mplayers[i]))
            continue;
        const gfx::GfxData& back = gfx::staticGfxData[ind.backGraphic];
        const gfx::GfxData& front = gfx::staticGfxData[ind.frontGraphic];
        gfx::copyObjFrame(back, static_cast<uint32_t>(ind.directionFrame), tileOf(ind.backAttr2));
        const int64_t f = frontFrame(multiplayer::mplayerIsDead(i), state.countdownTimer);
        gfx::copyObjFrame(front, static_cast<uint32_t>(f), tileOf(ind.frontAttr2));
        const int32_t x = (ind.x >> 8) - 16, y = (ind.y >> 8) - 16;
        if (x + back.width < 0 || y + back.height < 0 || x >= kScreenW || y >= kScreenH) continue;
        if (drune::objs::objNum < 1) continue;
        put(ind.backAttr0, ind.backAttr1, ind.backAttr2, x, y);
        if (drune::objs::objNum < 1) continue;
        // Only the back is flipped, so the face and digits stay readable; the front moves one
        // pixel left to match.
        put(ind.frontAttr0, ind.frontAttr1, ind.frontAttr2, (ind.backAttr1 & kHFlip) ? x - 1 : x, y);
    }
}

void close(System* sys) {
    for (OffscreenIndicator& ind : state.indicators) {
        releaseSprite(ind.backGraphic, ind.backAttr2);
        releaseSprite(ind.frontGraphic, ind.frontAttr2);
    }
    sys->procs = nullptr;
    state.offscreenIndicatorsSys = nullptr;
}

const char* getName() { return "offscreenIndicatorsSys"; }

constexpr drune::systems::SystemProcs offscreenIndicatorsSys_Procs = {
    .draw = draw,
    .update = update,
    .close = close,
    .getName = getName,
};

}  // namespace

int64_t directionFrame(int32_t dx, int32_t dy, bool* mirrored) {
    // ArcTan2 gives 0 for right and 0x4000 for down; the quarter turn added makes up 0, right
    // 0x4000, down 0x8000 and left 0xC000.
    uint16_t a = static_cast<uint16_t>(ArcTan2(static_cast<int16_t>(dx), static_cast<int16_t>(dy)) + 0x4000);
    *mirrored = static_cast<int16_t>(a) < 0;
    if (*mirrored) a = static_cast<uint16_t>(0x10000 - a);
    // Half a turn is split into five equal parts: right, 0x4000, gives 2. Straight down, 0x8000,
    // would give 5, hence the limit of 4.
    return std::min<int64_t>((int64_t{a} * 5) >> 15, 4);
}

int64_t frontFrame(bool dead, int64_t countdown) {
    if (dead) return kDeadFrame;
    if (countdown >= 600) return 0;
    if (countdown % 60 >= 41) return kBlankFrame;
    // At 560 frames left this gives 0 + 2, the digit 9; at 100 it gives 8 + 2, the digit 1. The
    // clamp holds the digit 0 when the count runs below zero.
    return std::clamp<int64_t>(9 - countdown / 60, 0, 9) + 2;
}

void openOffscreenIndicatorsSys() {
    System* sys = drune::systems::newSystem<System>(&offscreenIndicatorsSys_Procs);
    sys->order = kSystemOrder;
    sys->flags = drune::systems::sfSuspendable | drune::systems::sfPausable;
    for (int i = 0; i < 2; ++i) {
        OffscreenIndicator& ind = state.indicators[i];
        // Clearing visible keeps the first update from counting down before follow() has placed
        // the players.
        ind = {};
        ind.playerId = i;
        ind.backGraphic = kBackGraphic[i];
        ind.frontGraphic = kFrontGraphic[i];
        makeSprite(ind.backGraphic, ind.backAttr0, ind.backAttr1, ind.backAttr2);
        makeSprite(ind.frontGraphic, ind.frontAttr0, ind.frontAttr1, ind.frontAttr2);
    }
    state.countdownTimer = kCountdown;
    state.offscreenIndicatorsSys = sys;
    drune::systems::addSystem(sys);
}

void moduleInit() { state = {}; }
WENDLE_MODULE(563, systems_offscreenindicators, moduleInit)
WENDLE_MODULE_STATE(systems_offscreenindicators, state)

}  // namespace systems::offscreenindicators
