#include "planets.h"

#include "drune/translations/translations.h"

namespace planets {

// Planets 18 and 19 are places of the hidden and bonus content; they carry
// no name of their own.
const PlanetRecord planetData[kPlanetCount] = {
    {txtPlNone},         {txtplDemo},         {txtplOutpost},       {txtplJunkyard},     {txtplZandunia},
    {txtplJungle},       {txtplWytchberg},    {txtplTotummy},       {txtplZootel},       {txtplMusic},
    {txtplPrison},       {txtplEchelonL1},    {txtplEchelonL2},     {txtplEchelonL2Mall}, {txtplEchelonL3},
    {txtplEchelonUpper}, {txtplXenolith},     {txtplFishing},       {txtPlNone},         {txtPlNone},
};

uint16_t planetName(int64_t planet) {
    return planet >= 0 && planet < kPlanetCount ? planetData[planet].name : static_cast<uint16_t>(txtPlNone);
}

}  // namespace planets
