// What the scene switches need of other subsystems: the altar system's
// item-taken flag and the credits' statistics flag (the real ones), and the
// two-player spawn of one player (a stand-in).
//
// Stand-ins until those land: each records what it was given. The issue
// that builds one replaces the body of its procedure with a call to its own.
#pragma once

#include <cstdint>

#include "drune/types.h"

namespace output::scenes::links {

// The altar system's flag: an altar item is taken (the saved ability set is not 0).
void setAltarItemTaken(bool taken);
// The credits show the player's statistics after the credits.
void setShowPlayerStatsAtEndOfCredits(bool show);
// Scripted spawn of one player of two-player mode at a pixel point: spawn
// mode 1 in that level, facing -1 left, 1 right, else kept.
void mplayerSetSpawnPos(int player, drune::types::Vec2i position, int32_t level, int64_t facing);

namespace standin {
struct Spawn {
    drune::types::Vec2i position = {};
    int32_t level = -1;
    int64_t facing = 0;
    int calls = 0;
    bool operator==(const Spawn&) const = default;
};
struct State {
    Spawn mplayers[2] = {};
    bool operator==(const State&) const = default;
};
extern State state;
void moduleInit();
}  // namespace standin

}  // namespace output::scenes::links
