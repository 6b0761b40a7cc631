#include "planets.h"

namespace planets {

namespace {
constexpr uint8_t kAll = 7;
constexpr uint8_t kGun = 1, kShield = 2;
constexpr PlanetData kNone = {0, 0};
}  // namespace

// The hubs whose songs follow the ability taken (the outpost's basement,
// Croxco, Zandunia, Verdant, Wytchberg, Totummy, Echelon's residential and
// industrial levels) have all three paths; the music planet and the mall
// one each, the train station two. The temple and the two city levels
// above the mall never lock a path.
constexpr PlanetData planetData[kPlanetCount] = {
    kNone,          // 0
    kNone,          // 1
    {kAll, 0},      // 2 the outpost
    {kAll, 0},      // 3 Croxco
    {kAll, 0},      // 4 Zandunia
    {kAll, 0},      // 5 Verdant
    {kAll, 0},      // 6 Wytchberg
    {kAll, 1},      // 7 Totummy
    kNone,          // 8
    {kShield, 0},   // 9 Resonarion
    kNone,          // 10
    {kGun | kShield, 1},  // 11 the train station
    {kAll, 1},      // 12 Echelon's residential levels
    {kGun, 0},      // 13 the mall
    {kAll, 0},      // 14 Echelon's industrial levels
    kNone,          // 15
    kNone,          // 16
    kNone,          // 17
    kNone,          // 18
    kNone,          // 19
};

const PlanetData& planetOf(int planet) {
    static constexpr PlanetData none = kNone;
    return planet >= 0 && planet < kPlanetCount ? planetData[planet] : none;
}

}  // namespace planets
