// The hyper beam: a long beam in one of eight directions that winds up for
// 10 frames, opens, fires for a given number of frames and fades. While it
// fires it hits, every frame, whatever lies on its 192-pixel hit segment:
// the actors that take shots or drills, or (when it hurts the player) the
// player. Its owner places it each frame and destroys it once it has
// finished. The player's blaster fires it in charge mode 4; bosses fire it
// at the player, and a beam fired at the player is drawn in the danger
// colours.
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "drune/systems/rumbler.h"
#include "drune/types.h"
#include "korri/kit/oam.h"
#include "systems/actors.h"

namespace actors::hyperbeam {

using drune::types::Vec2f;
using drune::types::Vec2i;
using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl HyperbeamImpl;

enum BeamState : uint8_t {
    bsWindUp = 0,
    bsOpening = 1,
    bsFiring = 2,
    bsFading = 3,
    bsFinished = 4,
};

inline constexpr int64_t kWindUp = 10;         // frames before it opens
inline constexpr int kHitSteps = 32;           // the hit segment: 32 steps of its direction
inline constexpr int kSegments = 11;           // drawn segments
inline constexpr int64_t kDamage = 12;         // to an actor, each frame in the beam
inline constexpr int32_t kFiringShake = 1280;  // the wind-up shake never grows beyond it

// Pixels between drawn segments, by direction.
inline constexpr Vec2i steps[8] = {{32, 0}, {21, -21}, {0, -31}, {-21, -21}, {-32, 0}, {-21, 21}, {0, 31}, {21, 21}};

// The kind's own fields.
struct Hyperbeam {
    static constexpr const ActorImpl* kind = &HyperbeamImpl;

    uint8_t dir = 0;
    uint8_t state = bsWindUp;
    bool hurtsPlayer = false;
    bool destroyRequested = false;
    bool windShake = false;  // the growing shake of its opening is the camera's shake
    int64_t timer = kWindUp;
    int64_t duration = 0;
    OBJ_ATTR obj{};
    drune::anims::AnimState anim{};
    drune::systems::rumbler::Rumble* rumble = nullptr;
    int32_t tile = -1;
};

// A new beam at `position` (24.8, where the beam starts) in direction `dir`
// (0..7), firing for `duration` frames; nil when the actor pool is full.
Actor* fireHyperbeam(Vec2f position, uint8_t dir, bool hurtsPlayer, int64_t duration);

// The beam's state (BeamState).
uint8_t beamState(Actor* beam);
// The beam goes at its next update.
void requestDestroy(Actor* beam);

}  // namespace actors::hyperbeam
