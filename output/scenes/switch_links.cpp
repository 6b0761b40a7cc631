#include "output/scenes/switch_links.h"

#include "korri/modules.h"
#include "systems/altars.h"
#include "systems/credits.h"

namespace output::scenes::links {

namespace standin {
constinit State state;
void moduleInit() { state = {}; }
WENDLE_MODULE(691, output_scenes_links_standin, moduleInit)
WENDLE_MODULE_STATE(output_scenes_links_standin, state)
}  // namespace standin

void setAltarItemTaken(bool taken) { systems::altars::itemTaken = taken; }

void setShowPlayerStatsAtEndOfCredits(bool show) { systems::credits::state.showPlayerStatsAtEndOfCredits = show; }

void mplayerSetSpawnPos(int player, drune::types::Vec2i position, int32_t level, int64_t facing) {
    if (player < 0 || player > 1) return;
    standin::Spawn& s = standin::state.mplayers[player];
    s = {position, level, facing, s.calls + 1};
}

}  // namespace output::scenes::links
