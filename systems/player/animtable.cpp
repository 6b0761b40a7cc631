#include "systems/player.h"

namespace systems::player {

// Pat-pat puts the gun away in every set; only the gunless set slashes; going in through a door is made of the stand, a
// crouch and a hop. The tumble and lying after a plain death are
// the same in every set: the equipment has flown off.
// clang-format off
extern const uint16_t animTable[kAnimSets][kAnimKinds] = {
    {  // jet and gun
          6,  13,  14,  15,  16,  17,  18,  // 0-6
          6,   6,   6,  19,  20,  21,  22,  // 7-13
         23,  24,  25, 217,   6, 116, 214,  // 14-20
         26,  27,  28, 196, 197,  31,  32,  // 21-27
         33,  34,  35,  36,  37,  38,  39,  // 28-34
         40,  41,  42,  43, 173, 174,  44,  // 35-41
         45, 175, 178, 181, 184, 190, 107,   // 42-48
    },
    {  // without the jet
          8,  46,  47,  48, 127, 128, 129,  // 0-6
          8,   8,   8, 130, 131, 132, 133,  // 7-13
        134, 135, 136, 218,   8, 117, 215,  // 14-20
        137, 138, 139, 140, 141, 142, 143,  // 21-27
        144, 145, 146, 147, 148, 149, 150,  // 28-34
        151, 152, 153, 154, 173, 174, 155,  // 35-41
        156, 176, 179, 182, 185, 194, 115,  // 42-48
    },
    {  // without the gun
          7, 157, 158, 159, 160, 161, 162,  // 0-6
        198, 199, 213, 163, 164, 165, 166,  // 7-13
        167, 168, 169, 220,   7, 118, 216,  // 14-20
        170, 764, 765, 766, 767, 768, 769,  // 21-27
        770, 771, 772, 773, 774, 775, 776,  // 28-34
        777, 778, 779, 780, 173, 174, 781,  // 35-41
        782, 177, 180, 183, 186, 195, 119,  // 42-48
    },
};
// clang-format on

}  // namespace systems::player
