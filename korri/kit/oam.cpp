/*
 * Views the same sprite memory as two types, so writes through either show in the other.
 */
#include "korri/kit/oam.h"

#include "korri/platform.h"

namespace korri::kit {
OBJ_ATTR* oamMem() { return reinterpret_cast<OBJ_ATTR*>(korriMem()->oam); }
OBJ_AFFINE* affineMem() { return reinterpret_cast<OBJ_AFFINE*>(korriMem()->oam); }
}  // namespace korri::kit
