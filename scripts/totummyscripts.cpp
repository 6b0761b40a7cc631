// Totummy's module: what it keeps while the game runs, and the story bits
// its script files read and set.
#include "scripts/totummyscripts.h"

#include "korri/modules.h"
#include "drune/systems/camera.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scripts/totummyscripts_internal.h"
#include "systems/player.h"

namespace scripts::totummyscripts {

constinit State state;
void moduleInit() { state = {}; }
WENDLE_MODULE(860, scripts_totummyscripts, moduleInit)
WENDLE_MODULE_STATE(scripts_totummyscripts, state)

namespace detail {

bool questDone(unsigned q) { return steps::questDone(q); }
bool questActive(unsigned q) { return steps::questActive(q); }
bool hasFriend(unsigned id) { return savedata::testBit(savedata::sav.friendBits, id); }
bool trialFlag(unsigned bit) { return (savedata::sav.totummyFlags >> bit & 1u) != 0; }
void setTrialFlag(unsigned bit) { savedata::sav.totummyFlags |= 1u << bit; }
drune::types::Vec2f bodyCentre() {
    const auto& b = systems::player::state.body;
    return {b.x + b.w * 128, b.y + b.h * 128};
}
void glideTo(drune::types::Vec2f at, int32_t speed) { drune::systems::camera::lookAtWithSpeed(at, speed, true); }

}  // namespace detail

}  // namespace scripts::totummyscripts
