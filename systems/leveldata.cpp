#include "systems/leveldata.h"

namespace systems::levels {
const LevelData* levelList[kLevelCount] = {};
}
