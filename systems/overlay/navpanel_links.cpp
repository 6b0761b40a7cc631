#include "systems/overlay/navpanel_links.h"

#include <array>

namespace systems::overlay::navpanel::links {

namespace {

constexpr uint8_t kAll = 7, kGun = 1, kShield = 2;

// The planets' altar paths: every hub has all three; the music planet the
// shield's, the train station the gun's and the shield's, the mall the gun's.
constexpr std::array<uint8_t, kPlanetCount> kAltarPaths = {
    0, 0, kAll, kAll, kAll, kAll, kAll, kAll, 0, kShield, 0, kGun | kShield, kAll, kGun, kAll, 0, 0, 0, 0, 0};

// Who lives where (friend ids; the travelling friend, 62, is counted where
// he stays; the second character, 44, on the junk planet once freed).
constexpr uint8_t kOutpost[] = {0, 1, 63};
constexpr uint8_t kJunk[] = {8, 9, 10, 11, 12, 13, 14, 65};
constexpr uint8_t kDunes[] = {15, 16, 17, 18, 19, 20, 21};
constexpr uint8_t kJungle[] = {2, 3, 4, 5, 6, 7};
constexpr uint8_t kWitches[] = {23, 24, 25, 26, 27};
constexpr uint8_t kTemples[] = {28, 29, 30, 31, 32, 33, 34, 64};
constexpr uint8_t kZoo[] = {38};
constexpr uint8_t kMusic[] = {36, 37};
constexpr uint8_t kPrison[] = {39, 43};
constexpr uint8_t kStation[] = {45, 46, 47};
constexpr uint8_t kResidences[] = {35, 48, 49, 50, 51, 55, 56, 57};
constexpr uint8_t kWorks[] = {52, 53, 54};
constexpr uint8_t kUpperCity[] = {40, 41, 42, 58, 60, 61};
constexpr uint8_t kXenolith[] = {59};
constexpr uint8_t kBasin[] = {22};
constexpr uint8_t kNests[] = {66};

constexpr std::array<std::span<const uint8_t>, kPlanetCount> kFriends = {
    std::span<const uint8_t>{}, {}, kOutpost, kJunk, kDunes, kJungle, kWitches, kTemples, kZoo, kMusic, kPrison,
    kStation, kResidences, {}, kWorks, kUpperCity, kXenolith, kBasin, kNests, {}};

// Where the travelling friend stays after each visit.
constexpr std::array<uint8_t, kTravellingFriendStops> kStops = {2, 3, 4, 5, 6, 7, 9, 12, 8, 16};

}  // namespace

uint8_t altarPathMask(int planet) { return planet >= 0 && planet < kPlanetCount ? kAltarPaths[planet] : 0; }

std::span<const uint8_t> planetFriends(int planet) {
    return planet >= 0 && planet < kPlanetCount ? kFriends[planet] : std::span<const uint8_t>{};
}

uint16_t emblemAnim(int path) { return static_cast<uint16_t>(642 + (path & 3)); }

int travellingFriendPlanet(int visits) {
    return visits >= 0 && visits < kTravellingFriendStops ? kStops[visits] : -1;
}

}  // namespace systems::overlay::navpanel::links
