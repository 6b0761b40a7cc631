// Receiving a pickup kind: the received set and the ordered inventory list.
#include <cstring>

#include "savedata.h"

namespace savedata {

namespace {

// Group and sort key of each pickup kind, as the inventory orders them.
struct GroupRange {
    uint8_t first, last;
};
constexpr GroupRange kPickupGroups[12] = {
    {0, 0},   {0, 5},    {6, 8},     {10, 13},   {15, 19},   {24, 31},
    {35, 37}, {38, 67},  {68, 97},   {100, 109}, {114, 117}, {118, 119},
};
constexpr uint16_t kStackedPickupGroups = 0x01C0;  // groups 6, 7 and 8

int pickupGroup(uint8_t kind) {
    for (int g = 1; g < 12; ++g)
        if (kind >= kPickupGroups[g].first && kind <= kPickupGroups[g].last) return g;
    return 0;
}

int16_t pickupSortKey(uint8_t kind) {
    if (kind <= 5) return 0;
    if (kind <= 8) return 1;
    if (kind == 9) return 2;
    return 3;
}

bool isStacked(int group) { return (kStackedPickupGroups >> group) & 1; }

void insertAt(SaveRecord& r, int64_t index, uint8_t kind) {
    const int64_t length = r.inventoryLength;
    if (length < 0 || length >= static_cast<int64_t>(sizeof r.inventory)) return;  // full
    std::memmove(r.inventory + index + 1, r.inventory + index, static_cast<size_t>(length - index));
    r.inventory[index] = kind;
    r.inventoryLength = length + 1;
}

}  // namespace

void addPickup(uint8_t kind) {
    SaveRecord& r = sav;
    if (kind >= 128 || testBit(r.pickupHave, kind)) return;
    setBit(r.pickupHave, kind);
    r.pickupCount = static_cast<uint8_t>(r.pickupCount + 1);

    const int group = pickupGroup(kind);
    const int64_t length = r.inventoryLength;
    if (group == 0 || length <= 0) {
        insertAt(r, length < 0 ? 0 : length, kind);
        return;
    }
    int previousGroup = -1;
    for (int64_t i = 0; i < length; ++i) {
        const uint8_t entry = r.inventory[i];
        const int entryGroup = pickupGroup(entry);
        if (entryGroup == group && pickupSortKey(entry) > pickupSortKey(kind)) {
            insertAt(r, i, kind);
            return;
        }
        if (previousGroup == group && entryGroup != group) {
            if (!isStacked(group)) insertAt(r, i, kind);
            return;
        }
        previousGroup = entryGroup;
    }
    if (previousGroup == group && isStacked(group)) return;
    insertAt(r, length, kind);
}

}  // namespace savedata
