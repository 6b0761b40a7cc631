#include "systems/overlay/itempopup_links.h"

#include "korri/modules.h"

namespace systems::overlay::itempopup::links {

namespace standin {
constinit Record record;
}  // namespace standin

void showInInventory(uint8_t kind) { standin::record.inventoryPickup = kind; }

void showInMediaPlayer(uint8_t kind) {
    standin::record.mediaPlayerNewFind = true;
    standin::record.mediaPlayerPickup = kind;
}

void moduleInit() { standin::record = {}; }
WENDLE_MODULE(371, systems_overlay_itempopup_links_standin, moduleInit)
WENDLE_MODULE_STATE(systems_overlay_itempopup_links_standin, standin::record)

}  // namespace systems::overlay::itempopup::links
