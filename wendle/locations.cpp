#include "locations.h"

#include "drune/translations/translations.h"
#include "systems/leveldata.h"

namespace locations {

const LocationRecord locationData[kLocationCount] = {
    {0, 0, txtLocNone, 649, {0, 0, 0, 0}, kNoLevel},
    {28, 60, txtLocOutpost, 649, {3, 2, 4, 0}, 34},
    {108, 56, txtLocJunkyard, 650, {3, 8, 0, 1}, 6},
    {68, 28, txtLocZandunia, 655, {0, 2, 0, 1}, 50},
    {76, 92, txtLocJungle, 659, {0, 5, 6, 1}, 37},
    {236, 74, txtLocTotummy, 657, {8, 9, 7, 4}, 43},
    {148, 94, txtLocFishing, 658, {0, 0, 4, 0}, 19},
    {189, 108, txtLocMusic, 654, {0, 5, 0, 0}, 35},
    {180, 41, txtLocWytchberg, 656, {14, 5, 0, 2}, 46},
    {291, 98, txtLocPrison, 653, {0, 10, 0, 5}, 29},
    {332, 73, txtLocEchelonL1, 0, {0, 11, 9, 12}, 15},
    {348, 55, txtLocEchelonL2, 0, {0, 0, 10, 0}, 12},
    {316, 55, txtLocEchelonL3, 0, {13, 0, 10, 0}, 11},
    {332, 35, txtLocEchelonUpper, 0, {0, 15, 0, 12}, 17},
    {236, 18, txtLocZootel, 652, {0, 0, 0, 8}, 53},
    {476, 68, txtLocXenolith, 661, {0, 0, 0, 13}, 49},
};

namespace {

constexpr int64_t kLevelCount = 67;

const LocationRecord* record(uint8_t location) {
    return location < kLocationCount ? &locationData[location] : nullptr;
}

}  // namespace

uint8_t getPlanet(uint8_t location) {
    const LocationRecord* r = record(location);
    if (!r || r->level < 0 || r->level >= kLevelCount) return 0;
    return systems::levels::levelPlanets[r->level];
}

const char* getLocationName(uint8_t location) {
    const LocationRecord* r = record(location);
    return drune::translations::getText(r ? r->name : static_cast<uint16_t>(txtLocNone));
}

uint8_t getLocationByPlanet(uint8_t planet) {
    for (uint8_t location = 0; location < kLocationCount; ++location)
        if (getPlanet(location) == planet) return location;
    return 0;
}

std::optional<int64_t> getLevelId(uint8_t location) {
    const LocationRecord* r = record(location);
    if (!r || r->level < 0 || r->level >= kLevelCount) return std::nullopt;
    return r->level;
}

}  // namespace locations
