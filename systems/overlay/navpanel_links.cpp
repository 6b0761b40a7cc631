#include "systems/overlay/navpanel_links.h"

#include <array>
#include <cstdint>

namespace systems::overlay::navpanel::links {

namespace {
// Where the travelling friend stays after each visit.
constexpr std::array<uint8_t, kTravellingFriendStops> kStops = {2, 3, 4, 5, 6, 7, 9, 12, 8, 16};
}  // namespace

int travellingFriendPlanet(int visits) {
    return visits >= 0 && visits < kTravellingFriendStops ? kStops[visits] : -1;
}

}  // namespace systems::overlay::navpanel::links
