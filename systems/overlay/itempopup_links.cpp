#include "systems/overlay/itempopup_links.h"

#include "drune/translations/translations.h"
#include "korri/modules.h"
#include "pickupgroups.h"

namespace systems::overlay::itempopup::links {

namespace standin {
constinit Record record;
}  // namespace standin

uint8_t pickupGroup(uint8_t kind) { return pickups::groupOf(kind); }
uint16_t pickupName(uint8_t) { return txtNone; }
uint16_t pickupPicture(uint8_t) { return 0; }

void showInInventory(uint8_t kind) { standin::record.inventoryPickup = kind; }

void showInMediaPlayer(uint8_t kind) {
    standin::record.mediaPlayerNewFind = true;
    standin::record.mediaPlayerPickup = kind;
}

void moduleInit() { standin::record = {}; }
WENDLE_MODULE(371, systems_overlay_itempopup_links_standin, moduleInit)
WENDLE_MODULE_STATE(systems_overlay_itempopup_links_standin, standin::record)

}  // namespace systems::overlay::itempopup::links
