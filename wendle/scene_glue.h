// Area achievement checks: entering an area, mapping its rooms and
// collecting items turn into storefront achievements and statistics. They
// keep no state; each call recomputes its values from the save record and
// the level tables.
#pragma once

#include <cstdint>

// By the current level; the world runs it when it opens a level in one-player mode.
void checkVisitingAchievements();
// By the current planet; the player runs it when a room of the current level
// was discovered and the level's discovered-room set changed.
void checkMappingAchievements();
// The save data runs it after adding a kind not held before.
void checkPickupAchievements(uint8_t kind);

namespace scene_glue {

// The rooms-discovered average of the levels with a room map on the planets
// first..last, as a statistic, with the achievement at a full average.
void updatePercentage(int planet, const char* statId, const char* achievementId);
void updatePercentage(int firstPlanet, int lastPlanet, const char* statId, const char* achievementId);
// The kinds held of a pickup group, as a statistic, with the achievement
// when all are held.
void updatePickupGroup(int group, const char* statId, const char* achievementId);

}  // namespace scene_glue
