#include "drune/systems/fader.h"

#include "drune/systems.h"

namespace drune::systems::fader {
namespace {
System* faderSys = nullptr;

void close(System* sys) {
    sys->procs = nullptr;
    faderSys = nullptr;
}
const char* getName() { return "faderSys"; }
constexpr SystemProcs faderSys_Procs = {nullptr, nullptr, close, nullptr, nullptr, getName};
}  // namespace

bool isOpen() { return faderSys != nullptr; }

void open() {
    System* sys = newSystem<System>(&faderSys_Procs);
    sys->order = 130;
    sys->flags = sfGlobal;
    faderSys = sys;
    addSystem(sys);
}
}  // namespace drune::systems::fader

void openFaderSys() { drune::systems::fader::open(); }
