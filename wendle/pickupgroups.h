// The groups of pickup kinds: each group's range of kinds, the groups the
// inventory shows as one entry, and each kind's group and sort key. Every
// reader (the inventory order, the item achievements, the tasks, the fruit
// counter) goes through these, so the kind table can replace the derivation
// below without touching them.
#pragma once

#include <cstdint>

namespace pickups {

struct GroupRange {
    uint8_t first, last;  // inclusive
};

inline constexpr int kGroupCount = 12;
inline constexpr int kKindCount = 124;

// Group 0 (no group) has no range of its own.
inline constexpr GroupRange pickupGroups[kGroupCount] = {
    {0, 0},   {0, 5},    {6, 8},     {10, 13},   {15, 19},   {24, 31},
    {35, 37}, {38, 67},  {68, 97},   {100, 109}, {114, 117}, {118, 119},
};
// Groups 6, 7 and 8 show once in the inventory however many kinds are held.
inline constexpr uint16_t stackedPickupGroups = 0x01C0;

inline constexpr bool isStackedGroup(int group) {
    return group >= 0 && group < 16 && ((stackedPickupGroups >> group) & 1);
}

// The kind's group (0 for a kind in no group's range).
uint8_t groupOf(uint8_t kind);
// The kind's inventory sort key: 0 for the equipment, 1 for the modules,
// 2 for the tele-GPS chip, 3 for everything else.
int16_t sortKeyOf(uint8_t kind);

}  // namespace pickups
