/*
 * Carries the level-view scripts' requests to the actor code, so that the scripts need no
 * knowledge of an actor's data. Most functions forward one call; the drill and Davo ones combine a
 * few steps whose order counts. The actor passed in must exist, as no function here tests it for
 * null.
 */
#include "scenes/levelview_links.h"

#include "actors/creatures/ensis.h"
#include "actors/davo/davo.h"
#include "actors/laserdrillboss/laserdrillboss.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "scripts/biggiescripts.h"

namespace scenes::levelview::links {

constinit Kinds kinds;

namespace {
// Brings back the default kinds, including one that was set to null.
void moduleInit() { kinds = {}; }
}  // namespace
WENDLE_MODULE(610, scenes_levelview_links, moduleInit)
WENDLE_MODULE_STATE(scenes_levelview_links, kinds)

void shiftDrillPuppet(Actor* puppet, int32_t dx, int32_t dy) {
    namespace drill = actors::laserdrillboss;
    // The shift is added to the target, not to the puppet's position, so shifts add up even while
    // it is still walking: (+12, +72) and then (-12, 0) pixels leave the target 72 pixels lower.
    const drune::types::Vec2f t = drill::targetOf(puppet);
    drill::setTarget(puppet, {t.x + dx, t.y + dy});
}

void drillChargeAndFire(Actor* puppet) {
    namespace drill = actors::laserdrillboss;
    Actor* mouth = drill::mouthOf(puppet);
    if (!mouth) return;
    // Cancelling comes second so that it also reaches a warning put up by the charge itself.
    drill::chargeAndFire(mouth, 200, 60, false);
    drill::cancelWarnings(mouth);
}

void wakeSentryGun(Actor* gun) { actors::sentrygun::wake(gun); }
void setSentryGunState(Actor* gun, uint8_t state) { actors::sentrygun::setState(gun, state); }
void setSentryGunTurnSpeed(Actor* gun, int32_t target) { actors::sentrygun::setTarget(gun, target); }

Actor* createEnsis(drune::types::Vec2f position) {
    return systems::actors::createImpl(&actors::ensis::EnsisImpl, position, 0);
}
void ensisFaceLeftAndJump(Actor* ensis) { actors::ensis::faceLeftAndJump(ensis); }
// Replaces the vertical speed only; the horizontal speed of the jump stays.
void setEnsisVelocityY(Actor* ensis, int32_t vy) { actors::ensis::dataOf(ensis).vel.y = vy; }

// The scene takes the head into its scripted mode, holds it at its height
// with the mouth opening, rests it and sends it up past the rest line by
// the bite's height.
void holdDavo(Actor* davo, int32_t y) {
    actors::davo::Davo& d = systems::actors::dataOf<actors::davo::Davo>(davo);
    d.scripted = 1;
    actors::davo::setState(davo, actors::davo::dsTop);
    // Written after setState, so the given height stands whatever the state change does to it.
    d.pos.y = y;
}
void setDavoMode(Actor* davo, uint8_t mode) { actors::davo::setState(davo, mode); }
void davoBite(Actor* davo, int32_t mouthRaise) {
    actors::davo::Davo& d = systems::actors::dataOf<actors::davo::Davo>(davo);
    actors::davo::setState(davo, actors::davo::dsRising);
    // y grows downwards, so raising subtracts. From a y of 804 pixels a raise of 34 gives a limit
    // of 770.
    d.riseLimit = d.pos.y - mouthRaise;
}

void showTheDrillCont() { scripts::biggiescripts::showTheDrillCont(); }

}  // namespace scenes::levelview::links
