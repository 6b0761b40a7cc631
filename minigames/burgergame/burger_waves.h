// The burger game's waves: per level and hand, the burgers in play order,
// each a count of items dropped one after another at an interval after a
// delay; and what the table gives a level: its best score and how long it
// lasts.
#pragma once

#include <cstddef>
#include <cstdint>

namespace minigames::burgergame::burger_waves {

inline constexpr int kLevelCount = 3;  // 2 is the endless level
inline constexpr int kHandCount = 2;   // 0 left, 1 right
inline constexpr uint8_t kEndlessLevel = 2;

struct BurgerWave {
    int64_t count;     // items dropped, the top bun included
    int64_t delay;     // frames before the first interval
    int64_t interval;  // frames between two items
};

struct WaveList {
    const BurgerWave* waves;
    size_t count;
};

// waveData[level][hand]; the endless level lists only its opening waves.
extern const WaveList waveData[kLevelCount][kHandCount];

// Ten points an item, in 256ths.
int32_t maxWaveScore(const BurgerWave& wave);
// In 256ths: both hands' waves; the endless level has no maximum
// (INT32_MAX), and a level outside the table none (0).
int32_t maxLevelScore(uint8_t level);
// Frames: the items' intervals, the delay and 150 to serve the burger.
int64_t waveDuration(const BurgerWave& wave);
// Frames of the longer hand (0 for a level outside the table).
int64_t levelDuration(uint8_t level);

}  // namespace minigames::burgergame::burger_waves
