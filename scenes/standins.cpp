#include "scenes/standins.h"

#include "gameinput.h"
#include "korri/modules.h"
#include "output/scenes/switches.h"
#include "scenes/plainscreen.h"

namespace scenes::standins {

constinit chain::State chain::state;

namespace {
constexpr plainscreen::Look kLook = {0x2108, 0x4E73, 0x6318, 10};  // dark grey, grey band

// A stand-in of the new game's opening chain passes to its successor after
// this long, or at once on player one's confirm, cancel or pause, so that a
// new game reaches play.
constexpr int kChainFrames = 150;

using chain::state;

void nothing() {}
void draw() { plainscreen::draw(); }

void showChain(const char* name) {
    state = {};
    plainscreen::show(kLook, name);
}

void updateChain(void (*next)()) {
    using namespace gameinput;
    const PlayerControls& c = controls[0];
    const uint32_t keys = 1u << gkConfirm | 1u << gkCancel | 1u << gkPause;
    if (state.left) return;
    if (++state.frames >= kChainFrames || (c.keysNow & ~c.keysBefore & keys)) {
        state.left = true;
        next();
    }
}

void moduleInit() { state = {}; }
WENDLE_MODULE(600, scenes_standins, moduleInit)
WENDLE_MODULE_STATE(scenes_standins, chain::state)
}  // namespace

// One stand-in: its show writes its name.
#define STANDIN_SCENE(Name)                                                   \
    namespace {                                                               \
    void show##Name() { plainscreen::show(kLook, #Name); }                    \
    }                                                                         \
    constexpr drune::scenes::SceneObj Name = {                                \
        .show = show##Name, .hide = nothing, .update = nothing, .draw = draw};

// One stand-in of the opening chain: it passes to `next` (see updateChain).
#define STANDIN_CHAIN_SCENE(Name, next)                                       \
    namespace {                                                               \
    void show##Name() { showChain(#Name); }                                   \
    void update##Name() { updateChain(next); }                                \
    }                                                                         \
    constexpr drune::scenes::SceneObj Name = {                                \
        .show = show##Name, .hide = nothing, .update = update##Name, .draw = draw};

STANDIN_SCENE(StringCheck)
WENDLE_SCENE(StringCheck)
STANDIN_SCENE(FishingGame)
WENDLE_SCENE(FishingGame)
STANDIN_SCENE(PrisonDay)
WENDLE_SCENE(PrisonDay)
STANDIN_SCENE(DozidOzivoTitle)
WENDLE_SCENE(DozidOzivoTitle)
STANDIN_SCENE(DozidOzivoGame)
WENDLE_SCENE(DozidOzivoGame)

}  // namespace scenes::standins
