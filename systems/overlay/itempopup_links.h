// What the item and new-app popups read of parts of the game not built yet:
// the pickup kinds' record (its group, name and picture) and the handheld
// menu's inventory and media player apps, told which item to show when the
// popup opens the menu on them. Stand-ins until those land; the apps'
// stand-ins record what they were told, for tests.
#pragma once

#include <cstdint>

namespace systems::overlay::itempopup::links {

uint8_t pickupGroup(uint8_t kind);
// Text id of the kind's name.
uint16_t pickupName(uint8_t kind);
// Background picture the popup shows.
uint16_t pickupPicture(uint8_t kind);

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
