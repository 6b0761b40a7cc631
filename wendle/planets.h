// The planets: what other subsystems read of a planet by its number (the
// level table's levelPlanets). Each record starts with the planet's name.
#pragma once

#include <cstdint>

namespace planets {

inline constexpr int kPlanetCount = 20;

struct PlanetRecord {
    uint16_t name;  // TextId
};

extern const PlanetRecord planetData[kPlanetCount];

// The planet's name text; the unknown planet's ("???") for a number outside
// the table.
uint16_t planetName(int64_t planet);

}  // namespace planets
