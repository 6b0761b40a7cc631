// What each collision cell kind means: one CellFlags word per kind.
#pragma once

#include <cstdint>

namespace systems::world {

using CellKind = uint8_t;
using CellFlags = uint32_t;

enum CellFlagBits : CellFlags {
    cfSolid = 0x1,
    cfOneWay = 0x2,              // solid only for a body coming down onto it from above
    cfHurtsBelowFeet = 0x4,      // hurts whatever stands on it
    cfHurtsSide = 0x8,           // hurts on contact from the side
    cfHurtsAbove = 0x10,         // hurts when hit from below
    cfLiquid = 0x20,             // water or acid surface
    cfWarpTarget = 0x40,         // a warp bolt stops here
    cfIce = 0x80,
    cfMirrored = 0x100,          // a slope rises toward the left; a conveyor runs the other way
    cfCeilingSlope = 0x200,      // solid from the top down to a sloped lower edge
    cfReflector = 0x400,         // reflects the player's bullets
    cfSlope = 0x800,             // the hitbox top follows a surface
    cfGentleUpper = 0x1000,      // upper half of a gentle slope (8 to 16 pixels)
    cfSteepSlope = 0x2000,       // one pixel up per pixel across
    cfContinuation = 0x4000,     // full cell beside a slope's high end that keeps its surface
    cfHillTop = 0x8000,          // a second, opposite surface limits the first
    cfHillTopSteep = 0x10000,    // the second surface is steep
    cfSlopeWall = 0x20000,       // a wall when entered horizontally from either side
    cfConveyor = 0x40000,        // conveyor in levels of conveyor mode 1
    cfConveyorReversed = 0x80000,
    cfConveyorDouble = 0x100000,
    cfConveyorMud = 0x200000,    // conveyor in levels of conveyor mode 2
    cfMudDeep = 0x400000,
    cfZooBarrier = 0x800000,
    cfMudEdge = 0x1000000,
    cfBehindForeground = 0x2000000,
    cfCrateRemoval = 0x4000000,
    cfHuntMarker = 0x8000000,
    cfUpdraft = 0x10000000,
};

// Kinds 0..143 are in use. The table is 256 long, the rest empty, so that
// any byte found in a live map reads as a kind.
inline constexpr int kCellKindCount = 144;

// clang-format off
inline constexpr CellFlags cellFlags[256] = {
    0x0,       0x1,       0x2,       0x15,      0x21,      0x40,      0x81,      0x81,       // 0-7
    0x82,      0x9,       0x1D,      0x401,     0x2C01,    0x2D01,    0x2F01,    0x2E01,     // 8-15
    0x801,     0x1801,    0x5801,    0x2801,    0x6801,    0x901,     0x1901,    0x5901,     // 16-23
    0x2901,    0x6901,    0xD801,    0xE801,    0x1D801,   0x1E801,   0x25801,   0x26801,    // 24-31
    0x25901,   0x26901,   0x20801,   0x22801,   0x20901,   0x22901,   0x40001,   0x40801,    // 32-39
    0x41801,   0x45801,   0x42801,   0x46801,   0xC0901,   0xC1901,   0xC5901,   0xC2901,    // 40-47
    0xC6901,   0x65801,   0x66801,   0xE5901,   0xE6901,   0x40101,   0xC0801,   0xC1801,    // 48-55
    0xC5801,   0xC2801,   0xC6801,   0x40901,   0x41901,   0x45901,   0x42901,   0x46901,    // 56-63
    0xE5801,   0xE6801,   0x65901,   0x66901,   0x140001,  0x140801,  0x141801,  0x145801,   // 64-71
    0x142801,  0x146801,  0x1C0901,  0x1C1901,  0x1C5901,  0x1C2901,  0x1C6901,  0x165801,   // 72-79
    0x166801,  0x1E5901,  0x1E6901,  0x140101,  0x1C0801,  0x1C1801,  0x1C5801,  0x1C2801,   // 80-87
    0x1C6801,  0x140901,  0x141901,  0x145901,  0x142901,  0x146901,  0x1E5801,  0x1E6801,   // 88-95
    0x165901,  0x166901,  0x1,       0x1,       0x200001,  0x200101,  0x200801,  0x201801,   // 96-103
    0x205801,  0x605801,  0x202801,  0x206801,  0x606801,  0x200901,  0x201901,  0x205901,   // 104-111
    0x605901,  0x202901,  0x206901,  0x606901,  0x225801,  0x226801,  0x225901,  0x226901,   // 112-119
    0x1000000, 0x1000100, 0x0,       0x2000000, 0x2000000, 0x800000,  0x1,       0x1,        // 120-127
    0x1,       0x1,       0x4000001, 0x8000000, 0x8000100, 0x10000000, 0x2B01,   0x2A01,     // 128-135
    0x0,       0x0,       0x0,       0x0,       0x0,       0x0,       0x0,       0x0,        // 136-143
};
// clang-format on

}  // namespace systems::world
