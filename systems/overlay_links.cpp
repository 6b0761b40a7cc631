/*
 * Forwards the overlay system's questions and requests to the player, world, cutscene and counter
 * code, keeping no state here.
 */
#include "systems/overlay_links.h"

#include "actors/shard/counter.h"
#include "scenes/pda/widget_statbox.h"
#include "systems/cutscene_links.h"
#include "systems/frogapplecounter.h"
#include "systems/player.h"
#include "systems/world.h"

namespace systems::overlay::links {

uint8_t playerMode() { return systems::player::state.mode; }
bool isMultiplayerMode() { return systems::world::isMultiplayerMode(); }
// The mask keeps the lowest bit, so the result is 0 or 1: an id of 2 gives 0.
int interactorPlayerId() { return static_cast<int>(systems::cutscene::links::interactorPlayerId() & 1); }
// Without the leading :: this would call itself without end.
void hideCounter() { ::hideCounter(); }
void showFrogAppleCounter() { systems::frogapplecounter::showFrogAppleCounter(); }
void hideFrogAppleCounter() { systems::frogapplecounter::hideFrogAppleCounter(); }
bool currentStatboxPosition(int32_t& x, int32_t& y) {
    const scenes::pda::widget_statbox::Statbox* box = scenes::pda::widget_statbox::curStatbox;
    // x and y stay untouched here, so test the result before using them.
    if (!box) return false;
    x = box->x >> 8;
    y = box->y >> 8;
    return true;
}

}  // namespace systems::overlay::links
