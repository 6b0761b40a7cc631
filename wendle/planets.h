// The planets: what other subsystems read of a planet by its number (the
// level table's levelPlanets). Each record starts with the planet's name,
// then the altar paths the planet has: a planet's entry of the save record's
// altarPathBits holds the paths used; when it equals the planet's paths, all
// its gates are open. Then the friends who live there (the world map's panel
// counts how many of them were found).
#pragma once

#include <cstdint>
#include <span>

namespace planets {

inline constexpr int kPlanetCount = 20;

struct PlanetRecord {
    uint16_t name;           // TextId
    uint8_t altarPaths;      // bit k: the planet has an altar of kind k (0 gun, 1 shield, 2 jetpack)
    uint8_t freeAltarPaths;  // paths never lock: beams close only while an ability is taken
    std::span<const uint8_t> friends = {};  // friend ids of those who live there
};

extern const PlanetRecord planetData[kPlanetCount];

// The planet's name text; the unknown planet's ("???") for a number outside
// the table.
uint16_t planetName(int64_t planet);
// The planet's record; a number outside the table reads as a nameless planet
// without altars.
const PlanetRecord& planetOf(int64_t planet);

}  // namespace planets
