// The shooter's payout after a run: the shards won fly in small groups from
// the middle of the screen up to the shard counter in the corner, each group
// credited to the save file as it arrives.
#pragma once

#include <cstdint>

#include "drune/systems.h"
#include "drune/types.h"

namespace minigames::dozidozivo::dozidozivo_shards {

struct PayoutShard {
    int32_t x, y;                  // pixels
    drune::types::Vec2i control;  // 24.8
    int32_t t;                     // 0..256 along the curve
    int64_t value;                 // shards carried
    int64_t animTimer;
    int64_t frame;                 // 0..15
};

inline constexpr int kMaxInFlight = 25;
inline constexpr int64_t kGroup = 5;
inline constexpr int kFrames = 16;

struct DozidOzivoPayoutSys : drune::systems::System {
    drune::types::Vec2i source;       // 24.8
    drune::types::Vec2i destination;  // 24.8
    uint32_t attr0, attr1;            // 8 x 8
    uint32_t attr2;                   // 16 tiles, the shard's bank, priority 3
    int64_t remaining;
    PayoutShard shards[kMaxInFlight];
    int64_t count;
    int64_t spawnDelay;
    int tile;  // -1: no tiles were free
    int bank;  // -1: no palette bank was free
};

struct PayoutState {
    DozidOzivoPayoutSys* dozidOzivoPayoutSys = nullptr;
    bool operator==(const PayoutState&) const = default;
};
extern PayoutState state;
inline constexpr auto& dozidOzivoPayoutSys = state.dozidOzivoPayoutSys;

void dozidOzivoPayoutSys_Procs_update(drune::systems::System* sys);
void dozidOzivoPayoutSys_Procs_draw(drune::systems::System* sys);
void dozidOzivoPayoutSys_Procs_close(drune::systems::System* sys);
extern const drune::systems::SystemProcs dozidOzivoPayoutSys_Procs;

// Nothing left to send and nothing in flight (also when no payout is open).
bool payoutIsFinished();

}  // namespace minigames::dozidozivo::dozidozivo_shards

// Opens the payout of `amount` shards (nothing flies for 0 or less) from
// source to destination (24.8 screen positions).
void openDozidOzivoPayoutSys(drune::types::Vec2i source, drune::types::Vec2i destination, int64_t amount);
