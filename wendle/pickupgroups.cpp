/*
 * Derives a kind's group from the ranges in pickupGroups and its sort key from fixed limits.
 */
#include "pickupgroups.h"

namespace pickups {

uint8_t groupOf(uint8_t kind) {
    // Starts at 1, as the {0, 0} entry of group 0 would otherwise claim kind 0.
    for (int g = 1; g < kGroupCount; ++g)
        if (kind >= pickupGroups[g].first && kind <= pickupGroups[g].last) return static_cast<uint8_t>(g);
    return 0;
}

int16_t sortKeyOf(uint8_t kind) {
    if (kind <= 5) return 0;
    if (kind <= 8) return 1;
    if (kind == 9) return 2;
    return 3;
}

}  // namespace pickups
