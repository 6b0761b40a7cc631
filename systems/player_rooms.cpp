/*
 * Turns the player's centre into a room-grid cell, records it in the save, and checks achievements
 * only on change.
 */
#include "systems/player_rooms.h"

#include "savedata.h"
#include "scene_glue.h"
#include "systems/leveldata.h"
#include "systems/world.h"

namespace systems::player {

void updateRoomDiscovery(int32_t centerX, int32_t centerY) {
    const int32_t level = systems::world::state.currentLevelId;
    if (level < 0 || level >= systems::levels::kLevelCount) return;
    const auto* data = systems::levels::levelList[level];
    if (!data || data->width <= 0 || data->height <= 0) return;
    // Cells are 16 pixels wide; the mask wraps columns, assuming a power-of-two width: x 530 is
    // cell 33, column 1 at width 32.
    const int64_t column = (centerX >> 4) & (data->width - 1);
    const int64_t row = (centerY >> 4) & (data->height - 1);
    const uint32_t before = savedata::sav.roomsDiscovered[level];
    savedata::setRoomDiscovered(level, row * data->width + column);
    if (savedata::sav.roomsDiscovered[level] != before) checkMappingAchievements();
}

}  // namespace systems::player
