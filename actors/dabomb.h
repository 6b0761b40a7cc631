// The prison's bomb: a large display whose picture shows how far the inmates
// have got with it (the module's daBombState, which the prison scripts set:
// 0 hides it, n shows stage n), and the cloth a script sets flying off it at
// its reveal, which drifts up and blinks out.
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "drune/anims.h"
#include "systems/actors.h"

namespace actors::dabomb {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl DaBombImpl;
extern const ActorImpl DaBombSheetImpl;

struct State {
    uint32_t daBombState = 0;
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& daBombState = state.daBombState;

struct DaBomb {
    static constexpr const ActorImpl* kind = &DaBombImpl;
    int32_t vx = 0;
    int32_t vy = 0;
    prop::SpriteWords words = {};
    drune::anims::AnimState anim = {};
};

struct DaBombSheet {
    static constexpr const ActorImpl* kind = &DaBombSheetImpl;
    int32_t vx = 0;
    int32_t vy = -128;  // half a pixel a frame upwards
    prop::SpriteWords words = {};
    drune::anims::AnimState anim = {};
    int64_t life = 48;
};

inline constexpr uint32_t kHidden = 0x200;  // attr0: the entry is hidden

DaBomb& bombOf(Actor* actor);
DaBombSheet& sheetOf(Actor* actor);

// Makes the display show daBombState: 0 hides it, n > 0 plays its stage's
// animation from the start.
void refreshState(Actor* display);

void moduleInit();

}  // namespace actors::dabomb
