#include "actors/prop_links.h"

#include "actors/multiplayer/mplayer.h"
#include "korri/modules.h"
#include "systems/resultstransition.h"

namespace actors::prop::links {

namespace standin {
constinit Calls calls;
}  // namespace standin

using standin::calls;

namespace {
namespace mp = actors::multiplayer::mplayer;
mp::MPlayer& rec(int player) { return mp::mplayers[player & 1]; }
}  // namespace

bool mpCanInteract(int player) { return mp::canInteract(rec(player)); }
void mpRunRight(int player) { mp::runRight(rec(player)); }
void mpRunLeft(int player) { mp::runLeft(rec(player)); }
void mpStopRunning(int player) { mp::stopRunning(rec(player)); }
void mpBeginEnteringDoor(int player) { mp::beginEnteringDoor(rec(player)); }
void mpPlayEnterDoor(int player, int64_t extraHeight) { mp::playEnterDoor(rec(player), extraHeight); }
void giveMpItemsBackIfOneTaken() { ++calls.itemsGivenBack; }
void openResultsTransitionSys() { systems::resultstransition::openResultsTransitionSys(); }

void moduleInit() { calls = {}; }
WENDLE_MODULE(561, actors_prop_links_standin, moduleInit)
WENDLE_MODULE_STATE(actors_prop_links_standin, calls)

}  // namespace actors::prop::links
