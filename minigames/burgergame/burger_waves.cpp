/*
 * Holds each level's burger waves for both hands and works out from them the best score and the
 * running time. The scores of the two hands add up, while the duration is that of the slower hand.
 * The endless level has a row of opening waves, which gives it a finite duration but no score
 * limit.
 */
#include "minigames/burgergame/burger_waves.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace minigames::burgergame::burger_waves {

namespace {

constexpr int32_t kItemScore = 2560;  // 10 points
constexpr int64_t kServeFrames = 150;

constexpr BurgerWave kLevel0Left[] = {{5, 0, 60}, {7, 300, 60}, {7, 0, 60}, {10, 60, 55}, {14, 60, 55}};
constexpr BurgerWave kLevel0Right[] = {{5, 300, 60}, {7, 0, 60}, {7, 60, 60}, {10, 0, 55}, {14, 60, 55}};
constexpr BurgerWave kLevel1Left[] = {{7, 0, 55},  {7, 30, 55}, {7, 0, 50},  {10, 60, 50},
                                      {5, 0, 50},  {14, 60, 50}, {14, 0, 50}};
constexpr BurgerWave kLevel1Right[] = {{5, 60, 55}, {7, 0, 55},  {7, 60, 55}, {10, 0, 55},
                                       {14, 30, 50}, {7, 0, 50}, {14, 60, 50}};
constexpr BurgerWave kEndlessLeft[] = {{5, 0, 60}, {5, 300, 60}};
constexpr BurgerWave kEndlessRight[] = {{5, 300, 60}, {5, 0, 60}};

// N comes from the array itself, so a list's count follows when waves are added or removed.
template <size_t N>
constexpr WaveList list(const BurgerWave (&waves)[N]) {
    return {waves, N};
}

}  // namespace

constexpr WaveList waveData[kLevelCount][kHandCount] = {
    {list(kLevel0Left), list(kLevel0Right)},
    {list(kLevel1Left), list(kLevel1Right)},
    {list(kEndlessLeft), list(kEndlessRight)},
};

int32_t maxWaveScore(const BurgerWave& wave) { return static_cast<int32_t>(wave.count * kItemScore); }

int32_t maxLevelScore(uint8_t level) {
    // Tested before the sum, because the endless row's opening waves would otherwise give a finite
    // total.
    if (level == kEndlessLevel) return std::numeric_limits<int32_t>::max();
    if (level >= kLevelCount) return 0;
    // Level 0 drops 43 items a hand, so the sum is 86 * 2560 = 220160, or 860 points.
    int32_t sum = 0;
    for (const WaveList& hand : waveData[level])
        for (size_t i = 0; i < hand.count; ++i) sum += maxWaveScore(hand.waves[i]);
    return sum;
}

// {7, 300, 60} takes 7 * 60 + 300 + 150 = 870 frames.
int64_t waveDuration(const BurgerWave& wave) { return wave.count * wave.interval + wave.delay + kServeFrames; }

int64_t levelDuration(uint8_t level) {
    if (level >= kLevelCount) return 0;
    int64_t longest = 0;
    for (const WaveList& hand : waveData[level]) {
        int64_t sum = 0;
        for (size_t i = 0; i < hand.count; ++i) sum += waveDuration(hand.waves[i]);
        longest = std::max(longest, sum);
    }
    return longest;
}

}  // namespace minigames::burgergame::burger_waves
