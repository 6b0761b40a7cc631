// The xeno light: a lamp of the dark planet, lit while its switch group is
// on. A lit light grows a circle of light in the darkness, lowers the
// darkness near the camera and keeps the xenos away; an unlit light that its
// entity makes shootable switches its group on when shot.
#pragma once

#include <cstdint>

#include "systems/actors.h"

namespace actors::xenolight {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl XenoLightImpl;

// spawnParam: bits 11-15 the switch group, bits 16-25 the glow size / 2,
// bit 26 shootable while unlit.
inline constexpr uint32_t kShootableBit = 1u << 26;
inline constexpr uint32_t glowParam(int32_t glowSize) { return static_cast<uint32_t>(glowSize / 2) << 16; }
inline constexpr int32_t kGlowStep = 51;

bool isXenoLight(const Actor* actor);
// The light's state and its circle's size now (256 = the 64-pixel circle).
bool isLit(Actor* light);
int32_t glow(Actor* light);
int32_t glowSize(Actor* light);
// The playing animation's id.
uint16_t look(Actor* light);

}  // namespace actors::xenolight
