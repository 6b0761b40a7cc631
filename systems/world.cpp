#include "systems/world.h"

namespace systems::world {

int64_t globalTimer = 0;

namespace {
const uint8_t kNoCells[1] = {0};
const uint32_t kNoFlags[256] = {};
}  // namespace

const uint8_t* cells = kNoCells;
int64_t xMask = 0;
int64_t yMask = 0;
int64_t xShift = 0;
const uint32_t* cellFlags = kNoFlags;

void getCellHitbox(int64_t cellX, int64_t cellY, int64_t, uint8_t, CellHitbox* out) {
    out->left = cellX * 16;
    out->top = cellY * 16;
    out->right = out->left + 16;
    out->bottom = out->top + 16;
}

}  // namespace systems::world
