/*
 * Holds the small shared steps of opening a level scene, most of which set one field or hook in
 * another system. Its own state is only a trace of step names, cleared by clearTrace and on module
 * init.
 */
#include "output/scenes/template.h"

#include "drune/audio/songs.h"
#include "drune/scenes.h"
#include "drune/systems/animtiles.h"
#include "drune/systems/tileengine.h"
#include "drune/systems/transition.h"
#include "drune/systems/visuals.h"
#include "korri/modules.h"
#include "systems/player.h"
#include "systems/world.h"
#include "wendle/objresources.h"

namespace output::scenes::tmpl {

constinit State state;

namespace {
constexpr uint16_t kObjOn = 1u << 12;
constexpr uint16_t kObj1d = 1u << 6;
}  // namespace

void traceStep(const char* step) {
    // Once the trace is full, later steps are dropped and the earliest ones kept.
    if (state.traceCount < kTraceSteps) state.trace[state.traceCount++] = step;
}

void clearTrace() {
    state.traceCount = 0;
    for (const char*& s : state.trace) s = nullptr;
}

void freeSpriteGraphics() { utils::deallocAllObjTilesAndPalettes(); }

// Replaces the whole display value with 0x1040, so any other bit set before is lost.
void setDisplay() { drune::scenes::display = kObjOn | kObj1d; }

void setConveyorMode(uint8_t mode) { systems::world::state.conveyorMode = mode; }

// animTilesEnd is read at the time of the call, so it must be up to date by then.
void openTileEngine(int32_t levelId) {
    drune::systems::tileengine::open(levelId, drune::systems::animtiles::state.animTilesEnd);
}

// The chooser is installed first because chooseSong relies on it. On an altar spawn no song is
// chosen here.
void setSongChooser(drune::audio::Music (*chooser)()) {
    drune::audio::onChooseSong = chooser;
    if (systems::player::state.spawnMode != systems::player::smAltar) drune::audio::chooseSong();
}

void setVisualCondition(uint32_t (*condition)()) { drune::systems::visuals::visualCond = condition; }

void setReturnToShipMode(uint8_t mode) { systems::player::state.returnToShipMode = mode; }

// A transition that is already open is kept, so a level's special opening must come before this
// call.
void openDefaultTransition() {
    if (!drune::systems::transition::transitionSys)
        openTransitionSys(drune::systems::transition::transitionKind, false, nullptr);
}

void moduleInit() { state = {}; }
WENDLE_MODULE(690, output_scenes_template, moduleInit)
WENDLE_MODULE_STATE(output_scenes_template, state)

}  // namespace output::scenes::tmpl
