#include "systems/world_links.h"

#include "actors/multiplayer/mplayer.h"
#include "scene_glue.h"
#include "systems/levelpoints.h"
#include "systems/player.h"
#include "systems/spawners.h"
#include "systems/world.h"
#include "toasts.h"
#include "wendle/savedata.h"

namespace systems::world::links {

void checkVisitingAchievements() { ::checkVisitingAchievements(); }

bool canUseMCheckpointData() { return ::actors::multiplayer::mplayer::canUseMCheckpointData(); }
void loadMCheckpointData() { ::actors::multiplayer::mplayer::loadMCheckpointData(); }

void showToast(uint32_t duration, const char* text, bool owned, uint8_t tag, uint8_t icon) {
    toasts::showToast(duration, text, owned, tag, icon);
}

void showSavingToast(uint16_t duration) { toasts::showSavingToast(duration); }

void setInstantShowToast() { toasts::instantShowToast = true; }

void setSavePoint(uint32_t point) {
    // A ship point in another level (the lower city's districts share the
    // station's): the file goes on from there, but this arrival keeps the
    // level's own start instead of standing at that point's place here.
    auto& p = systems::player::state;
    const uint8_t mode = p.spawnMode;
    const int32_t level = p.spawnLevel;
    systems::player::setSavePoint(static_cast<int32_t>(point));
    if (point < static_cast<uint32_t>(systems::levels::kLevelPointCount) &&
        systems::levels::levelPointLevels[point] != systems::world::state.currentLevelId) {
        p.spawnMode = mode;
        p.spawnLevel = level;
    }
}

bool canDespawn(int64_t x, int64_t y, int64_t margin) {
    return ::canDespawn({static_cast<int32_t>(x), static_cast<int32_t>(y)}, margin);
}

}  // namespace systems::world::links
