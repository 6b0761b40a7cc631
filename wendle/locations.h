// The navigator's locations on the world map: position, name, icon, the
// neighbours reached with the four directions, and the arrival level; and the
// pathways drawn between them.
#pragma once

#include <cstdint>
#include <optional>

namespace locations {

inline constexpr int kLocationCount = 16;  // 0 is no location
inline constexpr int64_t kNoLevel = 65535;

struct LocationRecord {
    uint16_t mapX, mapY;     // pixels on the world map
    uint16_t name;           // TextId
    uint16_t icon;           // sprite graphic, 0 = none
    uint8_t neighbours[8];   // by up, right, down, left; 0 = none; the last four always 0
    int64_t level;           // arrival level id; kNoLevel for location 0
};

extern const LocationRecord locationData[kLocationCount];

// A pathway joins two neighbours: its cells are the screen entries
// pathwaySeIndexes[first .. last] of the pathways picture's map, from the
// 'from' end to the 'to' end. The tables are made by tools/worldmap from
// content/worldmap/worldmap.txt.
struct PathwayRecord {
    uint8_t from, to;
    uint16_t first, last;
};
inline constexpr int kPathwayCount = 15;
inline constexpr int kPathwaySeCount = 214;
extern const PathwayRecord pathwayData[kPathwayCount];
extern const uint16_t pathwaySeIndexes[kPathwaySeCount];

// Where the cursor (and the ship) stands on a location, in map pixels: its
// point, 3 px lower for icon 650 and 2 px lower for icons 656 and 657. A
// location past the table stands at (0, 0).
struct MapPoint {
    int32_t x, y;
};
MapPoint cursorPoint(uint8_t location);

// The planet of the location's level; 0 when it has none.
uint8_t getPlanet(uint8_t location);
// The location's name in the current language.
const char* getLocationName(uint8_t location);
// The first location whose level lies on the planet (location 0 counting as
// planet 0); 0 when none does.
uint8_t getLocationByPlanet(uint8_t planet);
// The location's level, when it has one.
std::optional<int64_t> getLevelId(uint8_t location);

}  // namespace locations
