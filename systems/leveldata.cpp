/*
 * Holds one relation in both directions: planet by level id, and level ids by planet. The two
 * tables must agree, so moving a level means editing both; level 55, for instance, reads 3 in
 * levelPlanets and is listed in kPlanet3. levelsByPlanet hands out views of the static lists,
 * which callers may keep.
 */
#include "systems/leveldata.h"

namespace systems::levels {

const uint8_t levelPlanets[kLevelCount] = {
    18, 18, 15, 14, 3,  3,  3,  15, 15, 15,  // 0-9
    15, 14, 12, 12, 13, 11, 15, 15, 14, 17,  // 10-19
    10, 10, 10, 10, 10, 10, 10, 10, 10, 10,  // 20-29
    7,  19, 2,  2,  2,  9,  9,  5,  5,  7,   // 30-39
    7,  7,  7,  7,  7,  0,  6,  6,  6,  16,  // 40-49
    4,  4,  4,  8,  8,  3,  14, 12, 2,  5,   // 50-59
    7,  7,  7,  7,  6,  4,  4,               // 60-66
};

namespace {

constexpr uint32_t kPlanet0[] = {45};
constexpr uint32_t kPlanet2[] = {32, 33, 34, 58};
constexpr uint32_t kPlanet3[] = {4, 5, 6, 55};
constexpr uint32_t kPlanet4[] = {50, 51, 52, 65, 66};
constexpr uint32_t kPlanet5[] = {37, 38, 59};
constexpr uint32_t kPlanet6[] = {46, 47, 48, 64};
constexpr uint32_t kPlanet7[] = {30, 39, 40, 41, 42, 43, 44, 60, 61, 62, 63};
constexpr uint32_t kPlanet8[] = {53, 54};
constexpr uint32_t kPlanet9[] = {35, 36};
constexpr uint32_t kPlanet10[] = {20, 21, 22, 23, 24, 25, 26, 27, 28, 29};
constexpr uint32_t kPlanet11[] = {15};
constexpr uint32_t kPlanet12[] = {12, 13, 57};
constexpr uint32_t kPlanet13[] = {14};
constexpr uint32_t kPlanet14[] = {3, 11, 18, 56};
constexpr uint32_t kPlanet15[] = {2, 7, 8, 9, 10, 16, 17};
constexpr uint32_t kPlanet16[] = {49};
constexpr uint32_t kPlanet17[] = {19};
constexpr uint32_t kPlanet18[] = {0, 1};
constexpr uint32_t kPlanet19[] = {31};

// The position is the planet number. No level lies on planet 1, and its empty entry keeps the
// later planets in their places.
constexpr std::span<const uint32_t> kLevelsByPlanet[kPlanetCount] = {
    kPlanet0,  {},        kPlanet2,  kPlanet3,  kPlanet4,  kPlanet5,  kPlanet6,
    kPlanet7,  kPlanet8,  kPlanet9,  kPlanet10, kPlanet11, kPlanet12, kPlanet13,
    kPlanet14, kPlanet15, kPlanet16, kPlanet17, kPlanet18, kPlanet19,
};

}  // namespace

std::span<const uint32_t> levelsByPlanet(int planet) {
    // Planets outside the table get the same empty span as planet 1, so a caller can loop over the
    // result without checking first.
    if (planet < 0 || planet >= kPlanetCount) return {};
    return kLevelsByPlanet[planet];
}

}  // namespace systems::levels
