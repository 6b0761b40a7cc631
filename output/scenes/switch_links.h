// What the scene switches need of other subsystems: the altar system's
// item-taken flag, the credits' statistics flag and the two-player spawn of
// one player.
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

}  // namespace output::scenes::links
