#include "systems/leveldata.h"

namespace systems::levels {

const LevelData* levelList[kLevelCount] = {};

const uint8_t levelPlanets[kLevelCount] = {
    18, 18, 15, 14, 3,  3,  3,  15, 15, 15,  // 0-9
    15, 14, 12, 12, 13, 11, 15, 15, 14, 17,  // 10-19
    10, 10, 10, 10, 10, 10, 10, 10, 10, 10,  // 20-29
    7,  19, 2,  2,  2,  9,  9,  5,  5,  7,   // 30-39
    7,  7,  7,  7,  7,  0,  6,  6,  6,  16,  // 40-49
    4,  4,  4,  8,  8,  3,  14, 12, 2,  5,   // 50-59
    7,  7,  7,  7,  6,  4,  4,               // 60-66
};

}  // namespace systems::levels
