#include "systems/uibuttons.h"

#include "drune/objs.h"
#include "drune/systems.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxids.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/platform.h"
#include "korri/utils.h"

namespace systems::uibuttons {

UiButtonIcon iconObjs[kIconCount];
int iconCount = 0;
int uiButtonPal = 0;

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
using drune::systems::System;

System* uibuttonsSys = nullptr;
bool gOverflowLogged = false;

gfx::PalUsage* iconPalUsage() { return &gfx::palUsages[gfx::palUiButtons]; }

// Writes words 0 to 2 of an entry into the next free sprite entry; false
// when none is left.
bool writeSlot(const UiButtonIcon& icon, uint32_t attr0) {
    if (drune::objs::objNum <= 0) return false;
    OBJ_ATTR* slot = korri::kit::oamMem() + drune::objs::objAlloc();
    slot->attr0 = attr0;
    slot->attr1 = icon.attr1;
    slot->attr2 = icon.attr2;
    cull(slot);
    return true;
}

void draw(System*) { drawQueuedIcons(); }
void update(System*) {}

void close(System* sys) {
    if (uiButtonPal >= 0) gfx::releaseObjPal(iconPalUsage());
    for (auto& icon : iconObjs) tiles::freeObjTiles(static_cast<int>(icon.attr2 & 0x7FF));
    sys->procs = nullptr;
    uibuttonsSys = nullptr;
}

const char* getName() { return "uibuttonsSys"; }

constexpr drune::systems::SystemProcs uibuttonsSys_Procs = {draw, update, close, nullptr, nullptr, getName};

}  // namespace

bool isOpen() { return uibuttonsSys != nullptr; }

void cull(OBJ_ATTR* slot) {
    const uint16_t x = static_cast<uint16_t>(slot->attr1 >> 16);
    const uint16_t y = static_cast<uint16_t>(slot->attr0 >> 16);
    if (x > 319 || y >= 180) slot->attr0 = (slot->attr0 & ~0x300u) | ATTR0_HIDE;
}

void queueIcon(const uint32_t* frame, int32_t x, int32_t y, uint8_t flags) {
    if (iconCount >= kIconCount) {
        if (!gOverflowLogged) {
            gOverflowLogged = true;
            korri::log("uibuttons: more than five icons in one frame; the others are not shown");
        }
        return;
    }
    UiButtonIcon& icon = iconObjs[iconCount++];
    icon.attr0 = (icon.attr0 & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16;
    icon.attr1 = (icon.attr1 & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16;
    icon.flags = flags;
    if (frame) korri::utils::memcpy32(tiles::objTileMem(static_cast<int>(icon.attr2 & 0x7FF)), frame, 32);
    if (flags & kIconWritten) writeSlot(icon, icon.attr0);
}

void drawQueuedIcons() {
    for (int i = 0; i < iconCount; ++i) {
        const UiButtonIcon& icon = iconObjs[i];
        if (icon.flags & kIconWritten) continue;
        if (!writeSlot(icon, icon.attr0)) continue;
        if (icon.flags & kIconObjWindow) writeSlot(icon, (icon.attr0 & ~0xC00u) | 0x800u);
    }
    iconCount = 0;
}

void open() {
    System* sys = drune::systems::newSystem<System>(&uibuttonsSys_Procs);
    sys->order = 251;
    sys->flags = drune::systems::sfGlobal;
    uibuttonsSys = sys;
    iconCount = 0;
    reacquireUiButtonResources();
    drune::systems::addSystem(sys);
}

}  // namespace systems::uibuttons

void openUibuttonsSys() { systems::uibuttons::open(); }

void reacquireUiButtonResources() {
    namespace ub = systems::uibuttons;
    namespace gfx = korri::graphics;
    const gfx::GfxData& keys = gfx::staticGfxData[gfx::gfxKeyboardKeys];
    ub::uiButtonPal = gfx::acquireObjPal(&gfx::palUsages[gfx::palUiButtons], korriGfxPalData + keys.paletteOffset / 2, 16);
    for (auto& icon : ub::iconObjs) {
        const int tile = korri::kit::obj_tile_manager::allocObjTiles(4, 2);
        icon.attr0 = 0;  // square
        icon.attr1 = 1u << 14;  // size 1: 16 x 16
        icon.attr2 = static_cast<uint32_t>(ub::uiButtonPal & 31) << 16 | static_cast<uint32_t>(tile & 0x7FF);
        icon.flags = 0;
    }
}
