// Totummy's module: what it keeps while the game runs, and the story bits
// its script files read and set.
#include "scripts/totummyscripts.h"

#include "korri/modules.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scripts/totummyscripts_internal.h"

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

}  // namespace detail

}  // namespace scripts::totummyscripts
