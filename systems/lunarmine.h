// The prison's mining shift in the four lunar mine levels. The mine's rocks
// are cell markers in the collision map (kinds 126-129, each the top-left
// cell of a 2 x 2 rock; 129 is not drawn). The system (lunarMineSys, order
// 99, opened by the mine levels' show) draws the visible markers as rocks,
// keeps real drillable rock actors only for the markers near the player,
// and hands the day's outcome to the prison's scripts: the quota met (its
// script runs once a visit), or the player died in the mine (recorded once
// a day).
#pragma once

#include <cstdint>

#include "drune/systems.h"
#include "systems/actors.h"

namespace systems::lunarmine {

inline constexpr uint8_t kFirstMarker = 126, kLastVisibleMarker = 128, kLastMarker = 129;
inline constexpr int kTracked = 16;
inline constexpr int32_t kPrisonReturnPoint = 264;

enum MiningResult : uint8_t { mrDied = 0, mrQuotaMet = 1, mrMissed = 2 };
inline constexpr uint8_t kDayRecorded = 0x10;     // of the save's prisonDayFlags
inline constexpr uint8_t kVororeTalkDone = 0x08;  // the cellmate's talk of this half day

struct TrackedRock {
    actors::ActorRef actor;
    int64_t col = 0, row = 0;  // its marker cell (a rock never moves)
    bool operator==(const TrackedRock&) const = default;
};

struct LunarMineSys : drune::systems::System {
    bool quotaScriptRun;  // this visit
};

// The record's rock list lives with the module (references to actors keep
// their defaults); it is emptied when the system opens.
struct State {
    LunarMineSys* lunarMineSys = nullptr;
    TrackedRock rocks[kTracked] = {};
    int64_t rockCount = 0;
    uint8_t miningDayResult = mrDied;
    bool operator==(const State&) const = default;
};
extern State state;

// Today's shard quota: 100, 115, 125 or 140 by (prison day - 1) & 3.
int64_t getLunarMineQuota();
bool lunarMineSystemActive();
// A tracked rock drilled out: it leaves the list (the last takes its place).
void onLunarMineShardrockDrilled(actors::Actor* rock);
// Once a day: the player died in the mine, or left it early (the return to
// the ship): the quota is missed.
void setLunarPenPlayerDied();
void setLunarPenPlayerMissedQuota();

void moduleInit();

}  // namespace systems::lunarmine

void openLunarMineSys(int32_t levelId);
