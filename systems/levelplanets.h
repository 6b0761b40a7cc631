// The planet of every level and the levels on every planet.
#pragma once

#include <cstdint>
#include <span>

namespace systems::levels {

inline constexpr int kPlanetCount = 20;  // planets 0..19

// Planet 0..19 by level id 0..66.
extern const uint8_t levelPlanets[67];
// The level ids on a planet, ascending; empty for a planet outside 0..19.
std::span<const uint32_t> levelsByPlanet(int planet);

}  // namespace systems::levels
