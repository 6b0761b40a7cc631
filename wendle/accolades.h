// Awards of the two-player missions: what each player did during a mission,
// and one award line per player for the results screen.
#pragma once

#include <cstddef>
#include <cstdint>

namespace accolades {

struct AccoladeStats {
    int64_t kills;
    int64_t shards;
    int64_t deaths;
    int64_t shots;
    int64_t hits;
    int64_t jumps;
    int32_t distance;  // 24.8 pixels
    bool operator==(const AccoladeStats&) const = default;
};

struct State {
    AccoladeStats accoladeStats[2] = {};  // by player
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& accoladeStats = state.accoladeStats;

void moduleInit();

// A mission starts: both records zero.
void resetAccolades();
// Counters of one player (0 or 1; any other index is ignored).
void incKillsStat(int player);
void incDeathsStat(int player);
void incShotsStat(int player);
void incHitsStat(int player);
void incJumpsStat(int player);
void incShardsStat(int player, int64_t amount);
void incDistanceStat(int player, uint32_t amount);  // 24.8 pixels

// One award text id per player, drawn with the shared random generator.
void getAccolades(uint16_t out[2]);
// The award's text in the current language with its number filled in,
// always terminated within capacity bytes.
void putAccoladeText(char* buffer, size_t capacity, int player, uint16_t award);

}  // namespace accolades
