// What the drill's two kinds share inside the family: the record and the
// body's procedures.
#pragma once

#include <cstdint>

#include "actors/laserdrillboss/laserdrillboss.h"
#include "actors/prop.h"
#include "drune/anims.h"
#include "drune/systems/rumbler.h"

namespace actors::laserdrillboss {

inline constexpr int32_t kWidth = 64, kHeight = 48;

struct DrillFields {
    prop::SpriteWords legs{};
    uint8_t subState = dsRest;
    drune::anims::AnimState anim{};
    systems::actors::ActorRef mouth;
    Vec2f vel{};
    Vec2f velocityTarget{};
    Vec2f target{};  // centre x and bottom
    int16_t phase = 0;
    int16_t pathPoint = 0;
    int32_t chaseDistance = 0;
    int32_t leftLimit = 0, rightLimit = 0;
    int rumble = drune::systems::rumbler::kNoRumbleIndex;
    uint16_t legsFrame = 0xFFFF;  // the walk's frame now in the legs' tiles
};
struct Drill : DrillFields {
    static constexpr const ActorImpl* kind = &LaserDrillBossImpl;
};
struct Puppet : DrillFields {
    static constexpr const ActorImpl* kind = &LaserDrillPuppetImpl;
};

DrillFields& drillOf(Actor* a);
void createDrill(Actor* a, bool boss);
void destroyDrill(Actor* a);
void suspendDrill(Actor* a);
void resumeDrill(Actor* a);
void drawDrill(Actor* a);
// Velocity targets of the given sizes toward the target, per axis.
void aimVelocity(DrillFields& d, Vec2f from, int32_t speedX, int32_t speedY);
// Both differences to the target within 511 (24.8).
bool arrived(const DrillFields& d, Vec2f at);
// The walk's frame: animation, footsteps, velocity and the move.
void walk(Actor* a, DrillFields& d);
void placeMouth(Actor* a, DrillFields& d);
int32_t shakePixels();

}  // namespace actors::laserdrillboss
