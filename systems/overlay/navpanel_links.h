// What the world map's location panel reads of parts built elsewhere: the
// planets' altar paths and the friends who live on each planet (the planet
// records), the altar emblems' animations, and the planet the travelling
// friend stays on after each visit. The altar paths and the emblems' animations
// are stand-ins until the altars land; the travelling friend's planets until
// the friends' own module does.
#pragma once

#include <cstdint>
#include <span>

namespace systems::overlay::navpanel::links {

inline constexpr int kPlanetCount = 20;
inline constexpr int kTravellingFriend = 62;
inline constexpr int kTravellingFriendStops = 10;

// Bit p: the planet has altar path p (0 gun, 1 shield, 2 jetpack).
uint8_t altarPathMask(int planet);
// The friends who live on the planet, by friend id (none past the table).
std::span<const uint8_t> planetFriends(int planet);
// The animation of the emblem of altar path p (0..2).
uint16_t emblemAnim(int path);
// The planet the travelling friend stays on after `visits` visits; -1 past
// the table's ten entries.
int travellingFriendPlanet(int visits);

}  // namespace systems::overlay::navpanel::links
