// What the item popup tells the handheld menu's inventory and media player
// apps when it opens the menu on them: which item to show. Stand-ins until
// those apps land; they record what they were told, for tests.
#pragma once

#include <cstdint>

namespace systems::overlay::itempopup::links {

// The inventory app opens on the item (its autoShowPickup).
void showInInventory(uint8_t kind);
// The media player opens on the item as its new find
// (mediaPlayer_newPickupFound, mediaPlayer_pickup).
void showInMediaPlayer(uint8_t kind);

namespace standin {
struct Record {
    int inventoryPickup = -1;
    int mediaPlayerPickup = -1;
    bool mediaPlayerNewFind = false;
    bool operator==(const Record&) const = default;
};
extern Record record;
}  // namespace standin

void moduleInit();

}  // namespace systems::overlay::itempopup::links
