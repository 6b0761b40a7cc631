/*
 * Gives one sprite entry a new random x at each horizontal blank. open installs the handler,
 * applyGlitchEffect picks the entry and its base x, and onHBlank adds random bits to that base.
 * The strength has to be set before applyGlitchEffect, which subtracts the current offset.
 */
#include "systems/sprite_glitcher.h"

#include "korri/irq.h"
#include "korri/kit/oam.h"
#include "korri/modules.h"

namespace systems::sprite_glitcher {

constinit State state;

namespace {

using drune::systems::System;

int16_t entryX(const OBJ_ATTR& e) { return static_cast<int16_t>(e.attr1 >> 16); }

void draw(System*) { state.glitchObjId = 0; }

// The handler writes sprite memory on its own, so it has to go while the system is suspended.
void suspend(System*) { korri::irq::del(korri::irq::iiHBlank); }
void resume(System*) { korri::irq::put(korri::irq::iiHBlank, onHBlank); }

void close(System* sys) {
    korri::irq::del(korri::irq::iiHBlank);
    sys->procs = nullptr;
    state.spriteGlitcherSys = nullptr;
}

const char* getName() { return "spriteGlitcherSys"; }

constexpr drune::systems::SystemProcs spriteGlitcherSys_Procs = {
    .draw = draw,
    .close = close,
    .suspend = suspend,
    .resume = resume,
    .getName = getName,
};

}  // namespace

void open() {
    System* sys = drune::systems::newSystem<System>(&spriteGlitcherSys_Procs);
    sys->order = 10;
    state.glitchObjId = 0;
    state.mask = 3;
    state.xofs = 2;
    korri::irq::put(korri::irq::iiHBlank, onHBlank);
    state.spriteGlitcherSys = sys;
    drune::systems::addSystem(sys);
}

// Strength 2 gives mask 3 and offset 2, the same as the defaults; strength 1 gives mask 1 and
// offset 1. The & 63 keeps the shift counts defined.
void setGlitchIntensity(uint32_t n) {
    state.mask = static_cast<int64_t>((uint64_t{1} << (n & 63)) - 1);
    state.xofs = static_cast<int64_t>(uint64_t{1} << ((n - 1) & 63));
}

void applyGlitchEffect(int64_t objId) {
    state.glitchObjId = objId;
    // Unsigned: at strength 0 the offset is 2^63, which only the low 16 bits survive.
    state.x = static_cast<int64_t>(static_cast<uint64_t>(int64_t{entryX(korri::kit::oamMem()[objId & 255])}) -
                                   static_cast<uint64_t>(state.xofs));
}

void onHBlank() {
    state.state = state.state * 1664525u + 1013904223u;
    OBJ_ATTR& e = korri::kit::oamMem()[state.glitchObjId & 255];
    // Starts from the stored base each time, so shifts do not add up from line to line. With x 100
    // at strength 2 the base is 98 and the result 98 to 101.
    const auto x = static_cast<uint16_t>((state.state & static_cast<uint64_t>(state.mask)) + static_cast<uint64_t>(state.x));
    e.attr1 = (e.attr1 & 0xFFFF) | static_cast<uint32_t>(x) << 16;
}

void moduleInit() { state = {}; }
WENDLE_MODULE(398, systems_sprite_glitcher, moduleInit)
WENDLE_MODULE_STATE(systems_sprite_glitcher, state)

}  // namespace systems::sprite_glitcher

void openSpriteGlitcherSys() { systems::sprite_glitcher::open(); }
