#include "systems/world.h"

#include "scene_glue.h"
#include "systems/levelplanets.h"

namespace systems::world {

namespace {
const uint8_t kNoCells[1] = {0};
const uint32_t kNoFlags[256] = {};
}  // namespace

const uint8_t* cells = kNoCells;
int64_t xMask = 0;
int64_t yMask = 0;
int64_t xShift = 0;
const uint32_t* cellFlags = kNoFlags;
int32_t currentLevelId = 0;
uint8_t currentPlanet = 0;
bool mpMode = false;

void getCellHitbox(int64_t cellX, int64_t cellY, int64_t, uint8_t, CellHitbox* out) {
    out->left = cellX * 16;
    out->top = cellY * 16;
    out->right = out->left + 16;
    out->bottom = out->top + 16;
}

void enterLevelState(int32_t levelId, bool twoPlayer) {
    currentLevelId = levelId;
    mpMode = twoPlayer;
    currentPlanet = levelId >= 0 && levelId < 67 ? systems::levels::levelPlanets[levelId] : 0;
    if (!twoPlayer) checkVisitingAchievements();
}

}  // namespace systems::world
