// What the world system needs of the rest of the game: the area achievement
// checks, the two-player mission checkpoint, the toasts, the player's save
// point and the spawner's despawn bounds. Each is the part's own, reached
// through here.
#pragma once

#include <cstdint>

namespace systems::world::links {

// Area achievement checks: the visiting achievement of currentLevelId.
void checkVisitingAchievements();
// Two-player mode: a mission checkpoint may be restored, and restoring it.
bool canUseMCheckpointData();
void loadMCheckpointData();
// Toasts.
void showToast(uint32_t duration, const char* text, bool owned, uint8_t tag, uint8_t icon);
void showSavingToast(uint16_t duration);
void setInstantShowToast();
// The player's save point (spawn mode 3 at that point from now on; a point
// in another level than the current one leaves this arrival's spawn alone).
void setSavePoint(uint32_t point);
// Whether a pixel position lies outside the spawner's far bounds of its last
// pass widened by the margin.
bool canDespawn(int64_t x, int64_t y, int64_t margin);

}  // namespace systems::world::links
