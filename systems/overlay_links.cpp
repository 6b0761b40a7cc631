#include "systems/overlay_links.h"

#include "korri/modules.h"
#include "scenes/pda/widget_statbox.h"
#include "systems/cutscene_links.h"
#include "systems/frogapplecounter.h"
#include "systems/player.h"
#include "systems/world.h"

namespace systems::overlay::links {

namespace standin {
Record record;
void reset() { record = {}; }
WENDLE_MODULE(370, systems_overlay_links, reset)
WENDLE_MODULE_STATE(systems_overlay_links, record)
}  // namespace standin

uint8_t playerMode() { return systems::player::state.mode; }
bool isMultiplayerMode() { return systems::world::isMultiplayerMode(); }
int interactorPlayerId() { return systems::cutscene::links::interactorPlayerId(); }
void hideCounter() { ++standin::record.counterHides; }
void showFrogAppleCounter() { systems::frogapplecounter::showFrogAppleCounter(); }
void hideFrogAppleCounter() { systems::frogapplecounter::hideFrogAppleCounter(); }
bool currentStatboxPosition(int32_t& x, int32_t& y) {
    const scenes::pda::widget_statbox::Statbox* box = scenes::pda::widget_statbox::curStatbox;
    if (!box) return false;
    x = box->x >> 8;
    y = box->y >> 8;
    return true;
}

}  // namespace systems::overlay::links
