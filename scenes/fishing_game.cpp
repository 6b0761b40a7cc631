#include "scenes/fishing_game.h"

#include "korri/utils.h"
#include "minigames/fishinggame/fishing_constants.h"
#include "minigames/fishinggame/fishing_fish.h"
#include "minigames/fishinggame/fishing_obstacles.h"

namespace scenes::fishing_game {

namespace {

namespace fishing = minigames::fishinggame;
using fishing::game;
using fishing::kMaxFish;

void append(FishingGameRecord* g, fishing::FishKind kind) {
    fishing::fishing_fish::initFish(kind, &g->fish[g->fishCount++]);
}

// One class topped up to `want`: each pass picks among the kinds of
// [first, last] still under their caps, in ascending order.
void topUp(FishingGameRecord* g, FishCensus& census, int64_t& classCount, int64_t want, int first, int last) {
    while (classCount < want && g->fishCount < kMaxFish) {
        int candidates[fishing::kFishKindCount];
        int n = 0;
        for (int k = first; k <= last; ++k)
            if (census.perKind[k] < fishing::fishKindSpawnLimits[k].cap) candidates[n++] = k;
        if (n == 0) return;
        const int kind = candidates[korri::utils::randomBelow(n)];
        ++classCount;
        ++census.perKind[kind];
        append(g, static_cast<fishing::FishKind>(kind));
    }
}

}  // namespace

FishCensus getFishCensus() {
    FishCensus c;
    for (int64_t i = 0; i < game->fishCount; ++i) ++c.perKind[game->fish[i].kind];
    for (int k = 0; k <= 2; ++k) c.small += c.perKind[k];
    for (int k = 4; k <= 7; ++k) c.middle += c.perKind[k];
    for (int k = 8; k <= 11; ++k) c.predators += c.perKind[k];
    return c;
}

void removeFish(FishingGameRecord* g, int64_t i) {
    fishing::fishing_fish::destroy(&g->fish[i]);
    g->fish[i] = g->fish[--g->fishCount];
    g->fish[g->fishCount] = {};
}

void removeObstacle(FishingGameRecord* g, int64_t i) {
    fishing::fishing_obstacles::destroy(&g->obstacles[i]);
    g->obstacles[i] = g->obstacles[--g->obstacleCount];
    g->obstacles[g->obstacleCount] = {};
}

void respawnFish() {
    FishingGameRecord* g = game;
    if (g->fishCount > 0) removeFish(g, korri::utils::randomBelow(static_cast<int32_t>(g->fishCount)));
    FishCensus c = getFishCensus();
    // The deep kind is always there; made now, it counts as one of the five
    // small fish of this pass (a census never counts it as small).
    if (c.perKind[3] == 0) {
        append(g, 3);
        ++c.small;
        ++c.perKind[3];
    }
    topUp(g, c, c.small, 5, 0, 2);
    topUp(g, c, c.middle, 4, 4, 7);
    topUp(g, c, c.predators, 3, 8, 11);
}

void resetFish() {
    for (int64_t i = 0; i < game->fishCount; ++i) fishing::fishing_fish::destroy(&game->fish[i]);
    game->fishCount = 0;
    respawnFish();
}

void resetObstacles() {
    FishingGameRecord* g = game;
    for (int64_t i = 0; i < g->obstacleCount; ++i) fishing::fishing_obstacles::destroy(&g->obstacles[i]);
    g->obstacleCount = 0;
    for (int k = 1; k <= fishing::kMaxObstacles; ++k) {
        const int32_t x = fishing::randomPointInHorizontalBounds();
        const int32_t y = 90 * k + korri::utils::randomBelow(91) + 260;
        fishing::fishing_obstacles::initObstacle({x * 256, y * 256}, &g->obstacles[g->obstacleCount++]);
    }
}

}  // namespace scenes::fishing_game
