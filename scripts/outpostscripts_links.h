// What the outpost's scripts need of characters and props that are not built
// yet: the Professor (the astronomer) with his modes, facing, walks, sprite
// modes and astral projection, and the jet trick's tutorial ring.
//
// The Professor is found by his entity kind, so the level's stand-in counts
// as him; what the scripts ask of him is recorded here until his kind lands
// and its issue replaces these bodies with calls to its own. A Professor the
// scripts would create is not made yet (nil), and the scripts skip his steps.
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "systems/actors.h"

namespace scripts::outpostscripts::links {

using drune::types::Vec2i;
using systems::actors::Actor;
using systems::actors::ActorImpl;

// The Professor's kind (the entity kind's actor: the stand-in until his kind
// is built), and Clunkee's, the mechanic's, likewise.
const ActorImpl* astronomerKind();
const ActorImpl* mechanicKind();
// A new Professor with his feet's centre at the point (pixels), facing
// right; nil while his kind is not built or the pool is full.
Actor* createAstronomer(Vec2i feet);
// A new translucent projection of the Professor centred at the point
// (pixels); nil as above.
Actor* createProjection(Vec2i centre);

enum SpriteMode : uint8_t { smNormal = 0, smSemiTransparent = 1, smHidden = 2 };

void setMode(Actor* astronomer, uint8_t mode);
// Mode 8: walks to the point (pixels) and waits there.
void setModeTarget(Actor* astronomer, Vec2i target);
// He turns (with his turn animation) until he faces that way.
void setWantedFacing(Actor* astronomer, bool left);
// His own horizontal speed, 24.8 per frame.
void addSpeed(Actor* astronomer, int32_t dvx);
void setSpeed(Actor* astronomer, int32_t vx);
void setSpriteMode(Actor* astronomer, SpriteMode mode);
void setPriority(Actor* astronomer, int priority);
void astralAppear(Actor* astronomer);
void astralDisappear(Actor* astronomer);

// The jet trick's ring around the player and its sprite palette bank (-1
// while it shows none).
void showTutorialRing();
void hideTutorialRing();
int tutorialRingBank();

namespace standin {
// What the stand-ins were asked, for tests.
struct Calls {
    int created = 0;        // Professors and projections asked for
    int modes = 0;
    uint8_t lastMode = 0;
    int facings = 0;
    bool facesLeft = false;
    int32_t speed = 0;      // the sum of the speed changes since the last set
    uint8_t spriteMode = smNormal;
    int appears = 0;
    int disappears = 0;
    int rings = 0;          // rings shown
    bool ringShown = false;
    bool operator==(const Calls&) const = default;
};
extern Calls calls;
void moduleInit();
}  // namespace standin

}  // namespace scripts::outpostscripts::links
