/*
 * Holds sprites back until late in the frame. Drawing code fills entries obtained from
 * getDelayedObj(), and draw() copies them into the sprite table, counting objNum down, then
 * empties the queue. Entry pointers are therefore good for one frame only.
 */
#include "systems/delaydraw.h"

#include "drune/objs.h"
#include "drune/systems.h"

namespace systems::delaydraw {

DelayedObjs delayedObjs = {};

namespace {
using drune::systems::System;

System* delayDrawSys = nullptr;
OBJ_ATTR gScratch = {};

void draw(System*) {
    OBJ_ATTR* oam = korri::kit::oamMem();
    int64_t objNum = drune::objs::objNum;
    bool copied = false;
    for (int64_t i = 0; i < delayedObjs.count && i < kQueueSize && objNum > 0; ++i) {
        --objNum;
        oam[objNum].attr0 = delayedObjs.entries[i].attr0;
        oam[objNum].attr1 = delayedObjs.entries[i].attr1;
        oam[objNum].attr2 = delayedObjs.entries[i].attr2;
        copied = true;
    }
    // The new count is published once, after the loop.
    if (copied) drune::objs::objNum = objNum;
    // Entries that found no room in the table are dropped, not kept for the next frame.
    delayedObjs.count = 0;
}

void close(System* sys) {
    sys->procs = nullptr;
    delayDrawSys = nullptr;
}

const char* getName() { return "delayDrawSys"; }

constexpr drune::systems::SystemProcs delayDrawSys_Procs = {.draw = draw, .close = close, .getName = getName};
}  // namespace

OBJ_ATTR* getDelayedObj() {
    // The 64th call still gets entries[63]; the 65th gets the scratch entry.
    if (delayedObjs.count >= kQueueSize) return &gScratch;
    return &delayedObjs.entries[delayedObjs.count++];
}

bool isOpen() { return delayDrawSys != nullptr; }

void open() {
    delayedObjs.count = 0;
    System* sys = drune::systems::newSystem<System>(&delayDrawSys_Procs);
    sys->order = 250;
    sys->flags = drune::systems::sfGlobal;
    delayDrawSys = sys;
    drune::systems::addSystem(sys);
}

}  // namespace systems::delaydraw

void openDelayDrawSys() { systems::delaydraw::open(); }
