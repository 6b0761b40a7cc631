#include "planets.h"

#include "drune/translations/translations.h"

namespace planets {

namespace {
constexpr uint8_t kAll = 7;
constexpr uint8_t kGun = 1, kShield = 2;
constexpr PlanetRecord kNowhere = {txtPlNone, 0, 0};
}  // namespace

// Planets 18 and 19 are places of the hidden and bonus content; they carry
// no name of their own.
//
// Altar paths: the hubs whose songs follow the ability taken (the outpost's
// basement, Croxco, Zandunia, Verdant, Wytchberg, Totummy, Echelon's
// residential and industrial levels) have all three; the music planet and
// the mall one each, the train station two. The temple and the two city
// levels above the mall never lock a path.
const PlanetRecord planetData[kPlanetCount] = {
    {txtPlNone, 0, 0},
    {txtplDemo, 0, 0},
    {txtplOutpost, kAll, 0},
    {txtplJunkyard, kAll, 0},
    {txtplZandunia, kAll, 0},
    {txtplJungle, kAll, 0},
    {txtplWytchberg, kAll, 0},
    {txtplTotummy, kAll, 1},
    {txtplZootel, 0, 0},
    {txtplMusic, kShield, 0},
    {txtplPrison, 0, 0},
    {txtplEchelonL1, kGun | kShield, 1},
    {txtplEchelonL2, kAll, 1},
    {txtplEchelonL2Mall, kGun, 0},
    {txtplEchelonL3, kAll, 0},
    {txtplEchelonUpper, 0, 0},
    {txtplXenolith, 0, 0},
    {txtplFishing, 0, 0},
    {txtPlNone, 0, 0},
    {txtPlNone, 0, 0},
};

uint16_t planetName(int64_t planet) { return planetOf(planet).name; }

const PlanetRecord& planetOf(int64_t planet) {
    return planet >= 0 && planet < kPlanetCount ? planetData[planet] : kNowhere;
}

}  // namespace planets
