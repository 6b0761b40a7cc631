// What the item popup tells the handheld menu's inventory and media player
// apps when it opens the menu on them: which item to show.
#pragma once

#include <cstdint>

namespace systems::overlay::itempopup::links {

// The inventory app opens on the item (its autoShowPickup).
void showInInventory(uint8_t kind);
// The media player opens on the item as its new find
// (mediaPlayer_newPickupFound, mediaPlayer_pickup).
void showInMediaPlayer(uint8_t kind);

}  // namespace systems::overlay::itempopup::links
