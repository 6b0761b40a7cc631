// The pickup kinds' record as the level's pickup items and the item popup
// read it: for each of the 124 kinds its group, the text of its name, the
// sprite graphic and animation of the item lying in a level, and the
// background picture the popup shows; and the kind's collect procedure,
// run once the item's popup has closed.
//
// A stand-in until the pickup kinds' table lands: the groups are the
// inventory's, every kind shows the frog apple with no name or picture of
// its own, and collecting is what the cutscene system does with a gift.
#pragma once

#include <cstdint>

namespace systems::pickuprecord {

uint8_t group(uint8_t kind);
uint16_t name(uint8_t kind);
uint16_t sprite(uint8_t kind);
uint16_t anim(uint8_t kind);
uint16_t picture(uint8_t kind);
void collect(uint8_t kind);

}  // namespace systems::pickuprecord
