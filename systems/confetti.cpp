/*
 * Drops flakes at random places above the screen, sways them as they fall and draws them as
 * sprites, the four kinds taking turns. open makes the record that state points to with a target
 * of zero, so nothing falls until setConfettiCount raises it. Each update advances the sway clock
 * and the shared animations, starts at most one flake and moves the live ones; draw refreshes the
 * kinds' tiles and fills sprite entries. Palette and tiles are held from open or resume until
 * suspend or close.
 */
#include "systems/confetti.h"

#include "drune/objs.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/objframes.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/sin_lut.h"
#include "korri/modules.h"
#include "korri/utils.h"

namespace systems::confetti {

constinit State state;

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace anims = drune::anims;
using drune::systems::System;

constexpr uint16_t kFlakeGfx = gfx::gfxConfetti;
constexpr uint16_t kKindAnims[kKinds] = {gfx::animConfetti0, gfx::animConfetti1, gfx::animConfetti2,
                                         gfx::animConfetti3};
constexpr int32_t kStartY = -4096;     // 16 pixels above the screen
constexpr int32_t kBottom = 180 * 256;
constexpr uint32_t kHFlip = 0x1000;

const gfx::GfxData& flakeGfx() { return gfx::staticGfxData[kFlakeGfx]; }
gfx::PalUsage* usage() { return &gfx::palUsages[flakeGfx().paletteId]; }
// One acquire covers the four kinds and suspend releases it once, so the two have to stay paired.
uint32_t takePalette() {
    const gfx::GfxData& g = flakeGfx();
    return static_cast<uint32_t>(gfx::acquireObjPal(usage(), gfx::paletteColours(g), gfx::colourCountOf(g)));
}

void copyFrame(const FlakeKind& k) {
    gfx::copyObjFrame(flakeGfx(), anims::frameNumber(anims::currentEntry(k.anim)), static_cast<int>(k.attr2 & 0x7FF));
}

void update(System* sys) {
    auto& s = *static_cast<ConfettiSys*>(sys);
    s.time += 500;
    for (FlakeKind& k : s.kinds) anims::update(k.anim);

    // A start sets the timer to 4, which counts 3, 2, 1, 0, so starts are at least four frames
    // apart. When no more flakes are wanted it rests at 0, and the next one starts as soon as
    // there is room.
    bool mayStart = true;
    if (s.spawnTimer > 0) mayStart = --s.spawnTimer == 0;
    if (mayStart && s.count < s.target && s.count < kMaxFlakes) {
        const uint32_t r1 = korri::utils::prngStep();
        const uint32_t r2 = korri::utils::prngStep();
        const uint32_t r3 = korri::utils::prngStep();
        Flake& f = s.flakes[s.count++];
        // The product needs unsigned arithmetic: 32767 * 81921 is 2684305407, past the signed
        // 32-bit limit. Shifted down it gives 81918, so x starts between 0 and just under 320
        // pixels.
        f.baseX = f.x = static_cast<int32_t>(((r1 & 0x7FFF) * 81921u) >> 15);
        f.hflip = static_cast<uint8_t>(r2 & 1);
        f.phase = r3;
        f.y = kStartY;
        f.kind = s.nextKind;
        s.spawnTimer = 4;
        s.nextKind = static_cast<uint8_t>((s.nextKind + 1) % kKinds);
    }

    for (int64_t i = 0; i < s.count;) {
        Flake& f = s.flakes[i];
        f.y += s.fallSpeed;
        // One sway is 512 table entries of 128 clock units, about 131 frames at 500 a frame. Those
        // 65536 units divide the 32-bit range evenly, so the sum wraps without a jump.
        f.x = f.baseX + ((sin_lut[((f.phase + s.time) >> 7) & 511] * 5) >> 4);
        if (f.y > kBottom) {
            f = s.flakes[--s.count];  // the last one takes its place and is processed next
            continue;
        }
        ++i;
    }
}

void draw(System* sys) {
    auto& s = *static_cast<ConfettiSys*>(sys);
    for (const FlakeKind& k : s.kinds)
        if (anims::frameStarts(k.anim)) copyFrame(k);
    OBJ_ATTR* oam = korri::kit::oamMem();
    for (int64_t i = 0; i < s.count && drune::objs::objNum > 0; ++i) {
        const Flake& f = s.flakes[i];
        const FlakeKind& k = s.kinds[f.kind];
        // Entries are taken downward until none is left, so the flakes late in the array go
        // undrawn first.
        OBJ_ATTR& e = oam[--drune::objs::objNum];
        e.attr0 = static_cast<uint32_t>(static_cast<uint16_t>(f.y >> 8)) << 16 | (k.attr0 & 0xFFFF);
        e.attr1 = static_cast<uint32_t>(static_cast<uint16_t>(f.x >> 8)) << 16 | (k.attr1 & 0xFFFF & ~kHFlip) |
                  (f.hflip ? kHFlip : 0u);
        e.attr2 = k.attr2;
    }
}

void suspend(System* sys) {
    gfx::releaseObjPal(usage());
    for (const FlakeKind& k : static_cast<ConfettiSys*>(sys)->kinds) tiles::freeObjTiles(static_cast<int>(k.attr2 & 0x7FF));
}

void resume(System* sys) {
    const uint32_t bank = takePalette();
    for (FlakeKind& k : static_cast<ConfettiSys*>(sys)->kinds) {
        const auto tile = static_cast<uint32_t>(tiles::allocObjTiles(4, 2));
        // The mask keeps the priority chosen in open; tile and palette bank may differ after a
        // suspend.
        k.attr2 = tile | bank << 16 | (k.attr2 & 0x1800);
        // draw copies a frame just when one starts, so the new tiles are filled here.
        copyFrame(k);
    }
}

void close(System* sys) {
    suspend(sys);
    sys->procs = nullptr;
    state.confettiSys = nullptr;
}

const char* getName() { return "confettiSys"; }

constexpr drune::systems::SystemProcs confettiSys_Procs = {
    .draw = draw,
    .update = update,
    .close = close,
    .suspend = suspend,
    .resume = resume,
    .getName = getName,
};

}  // namespace

void open(uint32_t priority) {
    ConfettiSys* sys = drune::systems::newSystem<ConfettiSys>(&confettiSys_Procs);
    sys->nextKind = 0;
    sys->time = 0;
    sys->fallSpeed = 256;
    sys->target = 0;
    sys->spawnTimer = 0;
    const uint32_t bank = takePalette();
    for (int k = 0; k < kKinds; ++k) {
        FlakeKind& kind = sys->kinds[k];
        anims::restart(kind.anim, &zudoAnimData[kKindAnims[k]]);
        kind.attr0 = 0;
        kind.attr1 = 0x4000;
        kind.attr2 = static_cast<uint32_t>(tiles::allocObjTiles(4, 2)) | bank << 16 | (priority & 3) << 11;
    }
    state.confettiSys = sys;
    drune::systems::addSystem(sys);
}

void setConfettiCount(int64_t n) {
    // Lowering the target removes nothing: surplus flakes fall out at the bottom and are not
    // replaced.
    if (state.confettiSys) state.confettiSys->target = n;
}

void setConfettiFallingSpeed(int32_t v) {
    if (state.confettiSys) state.confettiSys->fallSpeed = v;
}

int64_t getActiveConfettiCount() { return state.confettiSys ? state.confettiSys->count : 0; }

void moduleInit() { state = {}; }
WENDLE_MODULE(396, systems_confetti, moduleInit)
WENDLE_MODULE_STATE(systems_confetti, state)

}  // namespace systems::confetti

void openConfettiSys(uint32_t priority) { systems::confetti::open(priority); }
