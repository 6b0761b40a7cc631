#include "planets.h"

#include "drune/translations/translations.h"

namespace planets {

namespace {
constexpr uint8_t kAll = 7;
constexpr uint8_t kGun = 1, kShield = 2;
constexpr PlanetRecord kNowhere = {txtPlNone, 0, 0};

// Who lives where, by friend id. The travelling friend (62) is counted where
// he stays and the second character (44) on the junk planet once freed, by
// the world map's panel itself.
constexpr uint8_t kOutpostFriends[] = {0, 1, 63};
constexpr uint8_t kJunkFriends[] = {8, 9, 10, 11, 12, 13, 14, 65};
constexpr uint8_t kDuneFriends[] = {15, 16, 17, 18, 19, 20, 21};
constexpr uint8_t kJungleFriends[] = {2, 3, 4, 5, 6, 7};
constexpr uint8_t kWitchFriends[] = {23, 24, 25, 26, 27};
constexpr uint8_t kTempleFriends[] = {28, 29, 30, 31, 32, 33, 34, 64};
constexpr uint8_t kZooFriends[] = {38};
constexpr uint8_t kMusicFriends[] = {36, 37};
constexpr uint8_t kPrisonFriends[] = {39, 43};
constexpr uint8_t kStationFriends[] = {45, 46, 47};
constexpr uint8_t kResidenceFriends[] = {35, 48, 49, 50, 51, 55, 56, 57};
constexpr uint8_t kWorksFriends[] = {52, 53, 54};
constexpr uint8_t kUpperCityFriends[] = {40, 41, 42, 58, 60, 61};
constexpr uint8_t kXenolithFriends[] = {59};
constexpr uint8_t kBasinFriends[] = {22};
constexpr uint8_t kNestFriends[] = {66};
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
    {txtplOutpost, kAll, 0, kOutpostFriends},
    {txtplJunkyard, kAll, 0, kJunkFriends},
    {txtplZandunia, kAll, 0, kDuneFriends},
    {txtplJungle, kAll, 0, kJungleFriends},
    {txtplWytchberg, kAll, 0, kWitchFriends},
    {txtplTotummy, kAll, 1, kTempleFriends},
    {txtplZootel, 0, 0, kZooFriends},
    {txtplMusic, kShield, 0, kMusicFriends},
    {txtplPrison, 0, 0, kPrisonFriends},
    {txtplEchelonL1, kGun | kShield, 1, kStationFriends},
    {txtplEchelonL2, kAll, 1, kResidenceFriends},
    {txtplEchelonL2Mall, kGun, 0},
    {txtplEchelonL3, kAll, 0, kWorksFriends},
    {txtplEchelonUpper, 0, 0, kUpperCityFriends},
    {txtplXenolith, 0, 0, kXenolithFriends},
    {txtplFishing, 0, 0, kBasinFriends},
    {txtPlNone, 0, 0, kNestFriends},
    {txtPlNone, 0, 0},
};

uint16_t planetName(int64_t planet) { return planetOf(planet).name; }

const PlanetRecord& planetOf(int64_t planet) {
    return planet >= 0 && planet < kPlanetCount ? planetData[planet] : kNowhere;
}

}  // namespace planets
