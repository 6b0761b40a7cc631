/*
 * Passes the outpost scripts' requests on to the astronomer, the tutorial ring and the tentacle
 * core, so that the scripts need not know how those actors keep their state. Points for new actors
 * come in whole pixels and are multiplied by 256 here. No function tests an actor handed to it for
 * null, so callers check first.
 */
#include "scripts/outpostscripts_links.h"

#include "actors/decor/tutorialcircle.h"
#include "actors/npcs/astronomer.h"
#include "actors/prop.h"
#include "actors/tentacore/tentacore.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "systems/spawnkinds.h"

namespace scripts::outpostscripts::links {

namespace {

namespace npcs = actors::npcs;

constexpr int kMechanicEntity = 81;
// The astronomer's entity point lies 16 px above his feet.
constexpr int32_t kFeetBelowPoint = 16;
constexpr uint32_t kFacingRight = 1;
constexpr uint8_t kUnseenMode = 4, kWalkToMode = 8;
// attr0's object mode: semi-transparent, hidden.
constexpr uint32_t kAttr0Semi = 0x400, kAttr0Hidden = 0x200, kAttr0ModeBits = 0xF00;

Actor* create(Vec2i point, uint8_t mode) {
    // The spawn parameter holds the facing in bit 0 and the mode from bit 2 up: mode 4 facing
    // right gives 4 * 4 + 1 = 17.
    return systems::actors::createImpl(&npcs::AstronomerImpl, {point.x * 256, point.y * 256},
                                       static_cast<uint32_t>(mode) << 2 | kFacingRight);
}

}  // namespace

const ActorImpl* astronomerKind() { return &npcs::AstronomerImpl; }
const ActorImpl* mechanicKind() { return systems::spawnkinds::kindImpls[kMechanicEntity]; }

Actor* createAstronomer(Vec2i feet) { return create({feet.x, feet.y - kFeetBelowPoint}, 0); }

// Takes the entity point itself, without the feet offset of createAstronomer. The result may be
// null; otherwise the caller has to destroy it, as dropProjection does.
Actor* createProjection(Vec2i centre) {
    Actor* a = create(centre, kUnseenMode);
    if (a) npcs::astronomerOf(a).astralBlend = true;
    return a;
}

void setMode(Actor* astronomer, uint8_t mode) { npcs::astronomer::setMode(astronomer, mode); }
void setModeTarget(Actor* astronomer, Vec2i target) {
    // The target is set before the mode, so that the walk can't start towards an earlier one. It
    // stays in whole pixels.
    npcs::astronomerOf(astronomer).walkTarget = target;
    setMode(astronomer, kWalkToMode);
}
void setWantedFacing(Actor* astronomer, bool left) { npcs::astronomerOf(astronomer).walk.wantsLeft = left; }
void addSpeed(Actor* astronomer, int32_t dvx) { npcs::astronomerOf(astronomer).walk.vx += dvx; }
void setSpeed(Actor* astronomer, int32_t vx) { npcs::astronomerOf(astronomer).walk.vx = vx; }
void setSpriteMode(Actor* astronomer, SpriteMode mode) {
    uint32_t& attr0 = npcs::astronomerOf(astronomer).obj.attr0;
    // All four mode bits go first, so going from semi-transparent to hidden leaves 0x200 alone; a
    // mode other than these two leaves them clear.
    attr0 &= ~kAttr0ModeBits;
    if (mode == smSemiTransparent) attr0 |= kAttr0Semi;
    if (mode == smHidden) attr0 |= kAttr0Hidden;
}
void setPriority(Actor* astronomer, int priority) {
    uint32_t& attr2 = npcs::astronomerOf(astronomer).obj.attr2;
    attr2 = (attr2 & ~actors::prop::kPriorityMask) | actors::prop::priorityBits(priority);
}
void astralAppear(Actor* astronomer) { npcs::astronomer::astralAppear(astronomer); }
void astralDisappear(Actor* astronomer) { npcs::astronomer::astralDisappear(astronomer); }

void showTutorialRing() { actors::tutorialcircle::isShown = true; }
void hideTutorialRing() { actors::tutorialcircle::isShown = false; }
int tutorialRingBank() {
    namespace gfx = korri::graphics;
    const gfx::PalUsage ring = gfx::palUsages[gfx::palHintRing];
    // Bank 3 gives 19, the bit the caller sets in the fader's exclusions. With no users the result
    // is -1, which must not be used as a shift.
    return gfx::palUsers(ring) > 0 ? 16 + gfx::palBank(ring) : -1;
}

const ActorImpl* tentacoreKind() { return &actors::tentacore::TentacoreImpl; }
Actor* createTentacore(Vec2i point) {
    return systems::actors::createImpl(tentacoreKind(), {point.x * 256, point.y * 256}, 0);
}
void setTentacoreArenaBounds(Vec2i topLeft, Vec2i bottomRight) {
    actors::tentacore::setTentacoreArenaBounds(topLeft, bottomRight);
}
// There is one slot, so a new callback replaces the one before.
void setTentacoreDeathCallback(void (*callback)()) { actors::tentacore::state.tentacoreOnDeathCallback = callback; }
void startTentacoreFight(Actor* tentacore) { actors::tentacore::startFight(tentacore); }
int64_t tentacoreMaxHealth() { return actors::tentacore::tentacoreMaxHealth(); }

}  // namespace scripts::outpostscripts::links
