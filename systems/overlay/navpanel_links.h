// What the world map's location panel reads of the friends' module, which is
// not built yet: the planet the travelling friend stays on after each visit.
// A stand-in until that module lands.
#pragma once

namespace systems::overlay::navpanel::links {

inline constexpr int kTravellingFriend = 62;
inline constexpr int kTravellingFriendStops = 10;

// The planet the travelling friend stays on after `visits` visits; -1 past
// the table's ten entries.
int travellingFriendPlanet(int visits);

}  // namespace systems::overlay::navpanel::links
