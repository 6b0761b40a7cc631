// A member of the council as a floating figure in the council room: a head,
// and a body that trails the head by one frame, gently animated. It cannot
// be talked to and shots glance off it. Up to eight members are told apart by
// their index, which picks the body's colours; a script mirrors a member by
// setting the flip bit of both its sprites.
#pragma once

#include <cstdint>

#include "actors/councilfigure.h"
#include "actors/prop.h"
#include "drune/types.h"
#include "systems/actors.h"

namespace actors::npcs {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl CouncilNpcImpl;

inline constexpr int kCouncilMembers = 8;

struct CouncilNpcState {
    // The body centre of member i before its last move: its body is drawn there.
    drune::types::Vec2f prevCenters[kCouncilMembers] = {};
    bool operator==(const CouncilNpcState&) const = default;
};
extern CouncilNpcState councilNpcState;

// What scripts set on a member: the two sprites' words (their flip bits).
struct CouncilMember {
    static constexpr const ActorImpl* kind = &CouncilNpcImpl;
    drune::types::Vec2f vel{};           // 24.8 per frame
    councilfigure::Figure figure{};     // head and body sprites
    drune::anims::AnimState anim{};
    drune::types::Vec2f home{};          // body centre at create
    uint8_t member = 0;                  // 0..7
};
CouncilMember& councilMemberOf(Actor* a);

}  // namespace actors::npcs
