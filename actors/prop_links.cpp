#include "actors/prop_links.h"

#include "korri/modules.h"

namespace actors::prop::links {

namespace standin {
constinit Calls calls;
}  // namespace standin

using standin::calls;

bool mpCanInteract(int player) { return calls.canInteract[player & 1]; }
void mpRunRight(int player) { calls.forcedRun[player & 1] = 1; }
void mpRunLeft(int player) { calls.forcedRun[player & 1] = -1; }
void mpStopRunning(int player) { calls.forcedRun[player & 1] = 0; }
void mpBeginEnteringDoor(int player) { ++calls.enteringDoor[player & 1]; }
void mpPlayEnterDoor(int player, int64_t) { ++calls.enterDoorAnims[player & 1]; }
void giveMpItemsBackIfOneTaken() { ++calls.itemsGivenBack; }
void openResultsTransitionSys() { ++calls.resultsTransitions; }

void moduleInit() { calls = {}; }
WENDLE_MODULE(561, actors_prop_links_standin, moduleInit)
WENDLE_MODULE_STATE(actors_prop_links_standin, calls)

}  // namespace actors::prop::links
