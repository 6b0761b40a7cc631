// Receiving a pickup kind: the received set and the ordered inventory list.
#include <cstring>

#include "pickups.h"
#include "savedata.h"
#include "scene_glue.h"

namespace savedata {

namespace {

void insertAt(SaveRecord& r, int64_t index, uint8_t kind) {
    const int64_t length = r.inventoryLength;
    if (length < 0 || length >= static_cast<int64_t>(sizeof r.inventory)) return;  // full
    std::memmove(r.inventory + index + 1, r.inventory + index, static_cast<size_t>(length - index));
    r.inventory[index] = kind;
    r.inventoryLength = length + 1;
}

// Entries of one group stay together in ascending sort key (equal keys in
// order of arrival); a group first received goes to the end; a stacked group
// keeps a single entry unless a later kind sorts before it.
void placeInInventory(SaveRecord& r, uint8_t kind) {
    const int group = pickups::groupOf(kind);
    const int64_t length = r.inventoryLength;
    if (group == 0 || length <= 0) {
        insertAt(r, length < 0 ? 0 : length, kind);
        return;
    }
    const int16_t key = pickups::sortKeyOf(kind);
    int previousGroup = -1;
    for (int64_t i = 0; i < length; ++i) {
        const uint8_t entry = r.inventory[i];
        const int entryGroup = pickups::groupOf(entry);
        if (entryGroup == group && pickups::sortKeyOf(entry) > key) {
            insertAt(r, i, kind);
            return;
        }
        if (previousGroup == group && entryGroup != group) {
            if (!pickups::isStackedGroup(group)) insertAt(r, i, kind);
            return;
        }
        previousGroup = entryGroup;
    }
    if (previousGroup == group && pickups::isStackedGroup(group)) return;
    insertAt(r, length, kind);
}

}  // namespace

void addPickup(uint8_t kind) {
    SaveRecord& r = sav;
    if (kind >= 128 || testBit(r.pickupHave, kind)) return;
    setBit(r.pickupHave, kind);
    r.pickupCount = static_cast<uint8_t>(r.pickupCount + 1);
    placeInInventory(r, kind);
    checkPickupAchievements(kind);
}

}  // namespace savedata
