/*
 * Looks up a location's row in locationData through record(), which turns a number past the table
 * into null so that each caller can supply its own fallback. Level ids are checked against
 * kLevelCount before they index levelPlanets or are handed out, which keeps kNoLevel (65535) from
 * being used as an index.
 */
#include "locations.h"

#include "drune/translations/translations.h"
#include "systems/leveldata.h"

// locationData and the pathway tables are generated (tools/worldmap).

namespace locations {

namespace {

constexpr int64_t kLevelCount = 67;

const LocationRecord* record(uint8_t location) {
    return location < kLocationCount ? &locationData[location] : nullptr;
}

}  // namespace

MapPoint cursorPoint(uint8_t location) {
    const LocationRecord* r = record(location);
    if (!r) return {0, 0};
    const int32_t drop = r->icon == 650 ? 3 : (r->icon == 656 || r->icon == 657) ? 2 : 0;
    return {r->mapX, r->mapY + drop};
}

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
    // Level 0 passes this test, so absence needs nullopt rather than 0.
    if (!r || r->level < 0 || r->level >= kLevelCount) return std::nullopt;
    return r->level;
}

}  // namespace locations
