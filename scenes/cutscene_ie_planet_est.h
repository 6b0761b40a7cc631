// The new game's arrival at the outpost planet: the view drops out of open
// space towards the planet's limb and slows to a stop while the pursuers'
// four fighters dive in formation, then the hero's ship tears past twice
// with a bang, a shake and (where flashing is allowed) a pink flash. The
// script's last step passes to the observatory's establishing shot.
#pragma once

#include <cstdint>
#include <memory>

#include "drune/lib/lcoro.h"
#include "drune/scenes.h"
#include "drune/systems/sprites.h"
#include "drune/types.h"

namespace scenes::cutscene_ie_planet_est {

using drune::types::Vec2f;

inline constexpr int kEscorts = 4;

// Script progress, for whoever watches the scene (tests, the storyboard).
enum Step : uint8_t {
    psOpening = 0,   // falling towards the planet, fading in
    psSlowing = 1,   // the view brakes to a stop
    psFirstPass = 2, // the ship's first pass
    psSecondPass = 3,
    psClosing = 4,   // the closing fade
    psDone = 5,      // the successor has been asked for
};

struct Vars {
    // The camera's point (24.8) and its motion; a zero damping axis
    // accelerates, a damped one brakes towards rest.
    Vec2f point{}, velocity{}, acceleration{}, damping{};
    int32_t bob = 0;  // the fighters' bob counter
    Vec2f shipPos{}, shipVelocity{};  // the passing ship, screen 24.8
    drune::systems::sprites::SpriteRef escorts[kEscorts];
    drune::systems::sprites::SpriteRef shipTail, shipNose;
    bool pinkShown = false;  // a one-frame pink flash is up
    void (*savedCopier)() = nullptr;  // the palette copier the flash stands in for
    uint8_t step = psOpening;
};
extern std::unique_ptr<Vars> vars;

// Formation places of the fighters (pixels, before the camera's parallax).
inline constexpr drune::types::Vec2i kFormation[kEscorts] = {{160, 90}, {184, 62}, {205, 90}, {122, 83}};
inline constexpr int32_t kParallax = 179;  // of 256: the fighters' share of the camera's motion
inline constexpr drune::types::Vec2i kCameraStart = {180, -400};
inline constexpr Vec2f kStartVelocity = {-153, 307}, kStartAcceleration = {-2, 3}, kBraking = {2, 3};
inline constexpr int32_t kOffscreen = -999;
inline constexpr drune::types::Vec2i kFirstPass = {-120, 90}, kSecondPass = {-90, 150};
inline constexpr drune::types::Vec2i kPassVelocity = {45, -9};  // pixels a frame

// The fighters' screen position (24.8) for a camera point and bob counter.
Vec2f escortPosition(int i, Vec2f point, int32_t bob);
// The far and the planet layers' offsets for a camera centre (pixels).
drune::types::Vec2i spaceOffset(int32_t cx, int32_t cy);
drune::types::Vec2i planetOffset(int32_t cx, int32_t cy);

extern const drune::scenes::SceneObj Cutscene_IE_planet_est;

// The scene's script: the arrival at the planet, then the next scene of the opening.
void IntroSpaceScript(drune::lib::lcoro::Coro& coro);

}  // namespace scenes::cutscene_ie_planet_est
