/*
 * Passes the kind on for its group and its collecting; the other lookups ignore it and return
 * constants.
 */
#include "systems/pickuprecord.h"

#include "drune/translations/translations.h"
#include "korri/graphics/gfxnames.h"
#include "pickupgroups.h"
#include "systems/cutscene_links.h"

namespace systems::pickuprecord {

uint8_t group(uint8_t kind) { return pickups::groupOf(kind); }
uint16_t name(uint8_t) { return txtNone; }
uint16_t sprite(uint8_t) { return korri::graphics::gfxFrogApple; }
uint16_t anim(uint8_t) { return korri::graphics::animFrogApple; }
uint16_t picture(uint8_t) { return 0; }
// Shares the path of cutscene gifts, so a change there also changes what a picked-up item does.
void collect(uint8_t kind) { systems::cutscene::links::collectPickup(kind); }

}  // namespace systems::pickuprecord
