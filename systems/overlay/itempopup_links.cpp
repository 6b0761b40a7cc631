/*
 * Passes a pickup's kind to the menu app that will show it, by setting that app's own variables.
 */
#include "systems/overlay/itempopup_links.h"

#include "scenes/pda/app_inventory.h"
#include "scenes/pda/app_mediaplayer.h"

namespace systems::overlay::itempopup::links {

void showInInventory(uint8_t kind) { scenes::pda::app_inventory::autoShowPickup = kind; }

void showInMediaPlayer(uint8_t kind) {
    // Flag and kind are set together.
    scenes::pda::app_mediaplayer::mediaPlayer_newPickupFound = true;
    scenes::pda::app_mediaplayer::mediaPlayer_pickup = kind;
}

}  // namespace systems::overlay::itempopup::links
