/*
 * Calls one supplied procedure on each update: openCameraPreUpdateSys stores it in state.code,
 * update runs it and close forgets it.
 */
#include "systems/camerapreupdate.h"

#include "korri/modules.h"

namespace systems::camerapreupdate {

constinit State state;

namespace {

namespace sys = drune::systems;

constexpr uint8_t kOrder = 128;

void update(sys::System*) {
    // A null procedure is accepted; the system then idles.
    if (state.code) state.code();
}

void close(sys::System* s) {
    s->procs = nullptr;
    state.code = nullptr;
}

const char* getName() { return "cameraPreUpdateSys"; }

}  // namespace

constexpr sys::SystemProcs cameraPreUpdateSys_Procs = {
    .update = update,
    .close = close,
    .getName = getName,
};

void moduleInit() { state = {}; }
WENDLE_MODULE(523, systems_camerapreupdate, moduleInit)
WENDLE_MODULE_STATE(systems_camerapreupdate, state)

}  // namespace systems::camerapreupdate

void openCameraPreUpdateSys(systems::camerapreupdate::Procedure procedure) {
    using namespace systems::camerapreupdate;
    auto* s = drune::systems::newSystem<drune::systems::System>(&cameraPreUpdateSys_Procs);
    s->order = kOrder;
    s->flags = drune::systems::sfSuspendable | drune::systems::sfPausable;
    // There is one slot, so a later open replaces the procedure. It is filled before the system is
    // added, ready for the first update.
    state.code = procedure;
    drune::systems::addSystem(s);
}
