#include "drune/systems/rumbler.h"

#include "drune/systems.h"

namespace drune::systems::rumbler {
namespace {
System* rumblerSys = nullptr;

void close(System* sys) {
    sys->procs = nullptr;
    rumblerSys = nullptr;
}
const char* getName() { return "rumblerSys"; }
constexpr SystemProcs rumblerSys_Procs = {nullptr, nullptr, close, nullptr, nullptr, getName};
}  // namespace

bool isOpen() { return rumblerSys != nullptr; }

void open(bool) {
    System* sys = newSystem<System>(&rumblerSys_Procs);
    sys->order = 150;
    sys->flags = sfGlobal;
    rumblerSys = sys;
    addSystem(sys);
}
}  // namespace drune::systems::rumbler

void openRumblerSys(bool gameBoyPlayer) { drune::systems::rumbler::open(gameBoyPlayer); }
