// The astronomer: the outpost's professor, whom scripts move around. He
// stands (three ways), talks, follows the player through the basement with
// the follow brain (actors/npcs/follow.h), walks to a point, watches the
// ship take off, and comes and goes as a flickering astral projection. His
// sheet faces left; the flip bit faces him right.
//
// Modes: 0, 3 and others stand (idle), 1 stands gazing at the sky, 2 stands
// watching the ship, 4 stands unseen until astralAppear, 5 stands and can be
// talked to, 6 is the projection, 7 follows the player, 8 walks to his
// walkTarget.
#pragma once

#include <cstdint>

#include "actors/npcs/follow.h"
#include "actors/npcs/npc.h"

namespace actors::npcs {

// How he follows: his jumps, and how far behind he is put back.
inline constexpr follow::Rule astronomerFollow = {
    .stepJump = 716, .wallJump = 768, .highJump = 1024, .catchUpX = 350, .catchUpY = 250, .holdsSlopes = true,
    .landsFacingTarget = false, .hangsBackInAir = false, .facesHisWay = false, .jumpsAsCooldownEnds = false};

extern const ActorImpl AstronomerImpl;

struct AstronomerFields : Npc {
    static constexpr const ActorImpl* kind = &AstronomerImpl;
    follow::Follower walk{};
    uint8_t mode = 0;
    bool astralBlend = false;  // drawn translucent and flickering
    drune::types::Vec2i walkTarget{};  // pixels, mode 8
};

AstronomerFields& astronomerOf(Actor* astronomer);

// While set (the default), a following astronomer more than 40 pixels off
// who faces away from the player's facing runs back to the player.
struct AstronomerState {
    bool stickClose = true;
    bool operator==(const AstronomerState&) const = default;
};
extern AstronomerState astronomerState;

namespace astronomer {
// The mode alone, nothing else.
void setMode(Actor* astronomer, uint8_t mode);
// Shown and opaque again, in mode 6, forming as a projection (with its sound).
void astralAppear(Actor* astronomer);
// Mode 6, thinning away (with its sound); his blend is switched off.
void astralDisappear(Actor* astronomer);
// Hidden and translucent, with the blend set for the projection to come.
void makeInvisible(Actor* astronomer);
// He reacts to the ship's take-off: mode 2, a start (animation 415).
void watchTakeoff(Actor* astronomer);

// Level procedures: the way a following astronomer keeps to the player.
void AstronomerStickCloseToPlayer();
void AstronomerKeepRunningPastPlayer();
}  // namespace astronomer

}  // namespace actors::npcs
