/*
 * Forwards calls from the props to the two-player records, the item give-back and the results
 * transition, so a caller needs only the links header.
 */
#include "actors/prop_links.h"

#include "actors/multiplayer/maltars.h"
#include "actors/multiplayer/mplayer.h"
#include "systems/resultstransition.h"

namespace actors::prop::links {

namespace {
namespace mp = actors::multiplayer::mplayer;
// Masking keeps the index at 0 or 1. The reference is to the live record, so the calls below
// change that player directly.
mp::MPlayer& rec(int player) { return mp::mplayers[player & 1]; }
}  // namespace

bool mpCanInteract(int player) { return mp::canInteract(rec(player)); }
void mpRunRight(int player) { mp::runRight(rec(player)); }
void mpRunLeft(int player) { mp::runLeft(rec(player)); }
void mpStopRunning(int player) { mp::stopRunning(rec(player)); }
void mpBeginEnteringDoor(int player) { mp::beginEnteringDoor(rec(player)); }
void mpPlayEnterDoor(int player, int64_t extraHeight) { mp::playEnterDoor(rec(player), extraHeight); }
void giveMpItemsBackIfOneTaken() { ::actors::multiplayer::maltars::giveMpItemsBackIfOneTaken(); }
void openResultsTransitionSys() { systems::resultstransition::openResultsTransitionSys(); }

}  // namespace actors::prop::links
