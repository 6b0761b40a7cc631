// The planets' constant records: the altar paths each planet has. A
// planet's entry of the save record's altarPathBits holds the paths used;
// when it equals the planet's paths, all its gates are open.
#pragma once

#include <cstdint>

namespace planets {

inline constexpr int kPlanetCount = 20;

struct PlanetData {
    uint8_t altarPaths;      // bit k: the planet has an altar of kind k (0 gun, 1 shield, 2 jetpack)
    uint8_t freeAltarPaths;  // paths never lock: beams close only while an ability is taken
};

extern const PlanetData planetData[kPlanetCount];

// The planet's record; a number outside 0..19 reads as a planet without altars.
const PlanetData& planetOf(int planet);

}  // namespace planets
