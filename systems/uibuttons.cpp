#include "systems/uibuttons.h"

#include "drune/systems.h"

namespace systems::uibuttons {
namespace {
using drune::systems::System;
System* uibuttonsSys = nullptr;

void close(System* sys) {
    sys->procs = nullptr;
    uibuttonsSys = nullptr;
}
const char* getName() { return "uibuttonsSys"; }
constexpr drune::systems::SystemProcs uibuttonsSys_Procs = {nullptr, nullptr, close, nullptr, nullptr, getName};
}  // namespace

bool isOpen() { return uibuttonsSys != nullptr; }

void open() {
    System* sys = drune::systems::newSystem<System>(&uibuttonsSys_Procs);
    sys->order = 251;
    sys->flags = drune::systems::sfGlobal;
    uibuttonsSys = sys;
    drune::systems::addSystem(sys);
}
}  // namespace systems::uibuttons

void openUibuttonsSys() { systems::uibuttons::open(); }
