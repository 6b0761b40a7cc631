#include "systems/player.h"

namespace systems::player {

// Kinds without their own drawing yet (slashes, door, crate, held, tumble,
// the death and pat-pat animations) show the set's standing animation until
// the parts that use them draw theirs.
// clang-format off
extern const uint16_t animTable[kAnimSets][kAnimKinds] = {
    {  // jet and gun
          6,  13,  14,  15,  16,  17,  18,  // 0-6
          6,   6,   6,  19,  20,  21,  22,  // 7-13
         23,  24,  25,   6,   6,   6,   6,  // 14-20
         26,  27,  28,  29,  30,  31,  32,  // 21-27
         33,  34,  35,  36,  37,  38,  39,  // 28-34
         40,  41,  42,  43,   6,   6,  44,  // 35-41
         45,   6,   6,   6,   6,   6,   6,  // 42-48
    },
    {  // without the jet
          8,  46,  47,  48,  49,  50,  51,  // 0-6
          8,   8,   8,  52,  53,  54,  55,  // 7-13
         56,  57,  58,   8,   8,   8,   8,  // 14-20
         59,  60,  61,  62,  63,  64,  65,  // 21-27
         66,  67,  68,  69,  70,  71,  72,  // 28-34
         73,  74,  75,  76,   8,   8,  77,  // 35-41
         78,   8,   8,   8,   8,   8,   8,  // 42-48
    },
    {  // without the gun
          7,  79,  80,  81,  82,  83,  84,  // 0-6
          7,   7,   7,  85,  86,  87,  88,  // 7-13
         89,  90,  91,   7,   7,   7,   7,  // 14-20
         92,  93,  94,  95,  96,  97,  98,  // 21-27
         99, 100, 101, 102, 103, 104, 105,  // 28-34
        106, 107, 108, 109,   7,   7, 110,  // 35-41
        111,   7,   7,   7,   7,   7,   7,  // 42-48
    },
};
// clang-format on

}  // namespace systems::player
