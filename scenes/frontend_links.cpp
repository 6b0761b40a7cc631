#include "scenes/frontend_links.h"

#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"

namespace scenes::links {

namespace standin {
constinit State state;
void moduleInit() { state = {}; }
}  // namespace standin

void forgetShards() { ++standin::state.forgetShardsCalls; }

// The stat box only remembers whether it is held and where it is sent.
void statboxInit() { standin::state.statboxAlive = true, standin::state.statboxShown = false; }
void statboxDestroy() { standin::state.statboxAlive = false, standin::state.statboxShown = false; }
void statboxShow() { standin::state.statboxShown = standin::state.statboxAlive; }
void statboxHide() { standin::state.statboxShown = false; }
void statboxUpdate() {}
void statboxDraw() {}

// Every colour set is the player sheet's own colours until the sets are drawn.
const uint16_t* playerFigureColours(int64_t) {
    return korri::graphics::paletteColours(korri::graphics::staticGfxData[korri::graphics::gfxPlayer]);
}
const uint16_t* secondFigureColours(int64_t index) { return playerFigureColours(index); }
void setFigurePaletteIndexes(int64_t player, int64_t second) {
    standin::state.playerPaletteIndex = player;
    standin::state.secondPaletteIndex = second;
}
int64_t playerFigurePaletteIndex() { return standin::state.playerPaletteIndex; }
int64_t secondFigurePaletteIndex() { return standin::state.secondPaletteIndex; }

WENDLE_MODULE(601, scenes_frontend_links, standin::moduleInit)
WENDLE_MODULE_STATE(scenes_frontend_links, standin::state)

}  // namespace scenes::links
