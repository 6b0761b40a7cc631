// A small glowing core fragment that a story script throws: it glides to a
// stop, bobs and can spin. Made by scripts only, at a 24.8 point; the script
// sets its velocity, spin and mode (0 gliding and bobbing, 1 animation only,
// any other value frozen).
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "drune/anims.h"
#include "systems/actors.h"

namespace actors::corefragment {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl CoreFragmentImpl;

struct CoreFragment {
    static constexpr const ActorImpl* kind = &CoreFragmentImpl;
    int32_t vx = 0;  // 24.8 per frame, set by the script
    int32_t vy = 0;
    uint8_t mode = 0;
    int16_t angle = 0;  // 0x10000 per turn
    int16_t spin = 0;   // added to the angle each update
    prop::SpriteWords words = {};
    drune::anims::AnimState anim = {};
    int32_t bobVelocity = 0;  // 24.8
    int32_t bobOffset = 512;  // 24.8
    int32_t matrix[4] = {256, 0, 0, 256};  // pa, pb, pc, pd (8.8)
};

CoreFragment& fragmentOf(Actor* actor);

// The rotation by an angle (0x10000 per turn) as an 8.8 matrix, from the
// sine table: pa = pd = cos, pb = -sin, pc = sin.
void rotation(uint16_t angle, int32_t (&m)[4]);

}  // namespace actors::corefragment
