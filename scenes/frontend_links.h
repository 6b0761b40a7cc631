// What the front-end screens need of subsystems that are not built yet:
// the shard memory of the pickups, the title's stat box (the handheld menu's
// widget) and the player figures' colour sets.
//
// Stand-ins until those land, each one procedure whose body the issue that
// builds the real one replaces with a call to its own; `standin` keeps what
// the tests read.
#pragma once

#include <cstdint>

namespace scenes::links {

// Forgets the collected-shard state before a game starts.
void forgetShards();

// The title's stat box (kind 2, at the hidden place, the current box): it
// shows beside the controls popup. Set up, given back, slid in and out,
// updated and drawn with the scene.
void statboxInit();
void statboxDestroy();
void statboxShow();
void statboxHide();
void statboxUpdate();
void statboxDraw();

// The 16 colours of a colour set of the player figure (0..23) and of the
// second figure (0..18) on the title's cards and the missions popup.
const uint16_t* playerFigureColours(int64_t index);
const uint16_t* secondFigureColours(int64_t index);
// systems.playerpalettes.playerPaletteIndex and rorovazePaletteIndex.
void setFigurePaletteIndexes(int64_t player, int64_t second);
int64_t playerFigurePaletteIndex();
int64_t secondFigurePaletteIndex();

namespace standin {
struct State {
    int forgetShardsCalls = 0;
    bool statboxAlive = false;
    bool statboxShown = false;
    int64_t playerPaletteIndex = 0;
    int64_t secondPaletteIndex = 0;
    bool operator==(const State&) const = default;
};
extern State state;
void moduleInit();
}  // namespace standin

}  // namespace scenes::links
