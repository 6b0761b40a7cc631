#include "scripts/outpostscripts_links.h"

#include "korri/modules.h"
#include "systems/spawnkinds.h"

namespace scripts::outpostscripts::links {

namespace {
constexpr int kAstronomerEntity = 80;
constexpr int kMechanicEntity = 81;
}  // namespace

namespace standin {
constinit Calls calls;
void moduleInit() { calls = {}; }
}  // namespace standin

using standin::calls;

const ActorImpl* astronomerKind() { return systems::spawnkinds::kindImpls[kAstronomerEntity]; }
const ActorImpl* mechanicKind() { return systems::spawnkinds::kindImpls[kMechanicEntity]; }

Actor* createAstronomer(Vec2i) {
    ++calls.created;
    return nullptr;
}
Actor* createProjection(Vec2i) {
    ++calls.created;
    return nullptr;
}

void setMode(Actor*, uint8_t mode) {
    ++calls.modes;
    calls.lastMode = mode;
}
void setModeTarget(Actor* astronomer, Vec2i) { setMode(astronomer, 8); }
void setWantedFacing(Actor*, bool left) {
    ++calls.facings;
    calls.facesLeft = left;
}
void addSpeed(Actor*, int32_t dvx) { calls.speed += dvx; }
void setSpeed(Actor*, int32_t vx) { calls.speed = vx; }
void setSpriteMode(Actor*, SpriteMode mode) { calls.spriteMode = mode; }
void setPriority(Actor*, int) {}
void astralAppear(Actor*) { ++calls.appears; }
void astralDisappear(Actor*) { ++calls.disappears; }

void showTutorialRing() {
    ++calls.rings;
    calls.ringShown = true;
}
void hideTutorialRing() { calls.ringShown = false; }
int tutorialRingBank() { return -1; }

WENDLE_MODULE(821, scripts_outpostscripts_links_standin, standin::moduleInit)
WENDLE_MODULE_STATE(scripts_outpostscripts_links_standin, standin::calls)

}  // namespace scripts::outpostscripts::links
