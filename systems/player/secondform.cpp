/*
 * Hands control to an actor while the second form lives, with the player's state kept as its
 * mirror. The actor holds the real body, speed and facing, and copyFromSecondForm brings them into
 * the state before the talk, camera and ride steps read it. Without such an actor the copy and the
 * death call do nothing.
 */
#include "systems/player/secondform.h"

#include "actors/chargeshot.h"
#include "actors/playerrudodir.h"
#include "gameinput.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "systems/player/links.h"
#include "systems/playerinput.h"

namespace systems::player {

namespace {
namespace second = ::actors::playerrudodir;
}

void rudodirise() {
    state.scale = {0, 0};
    const int32_t cx = (state.body.x >> 8) + state.body.w / 2, cy = (state.body.y >> 8) + state.body.h / 2;
    const uint32_t param = (state.hflip ? second::kFaceLeft : 0) | (state.onFloor ? 4u : 0u);
    systems::actors::Actor* a = systems::actors::createImpl(&second::PlayerRudodirImpl, {cx * 256, cy * 256}, param);
    if (a) {
        // The created actor decides the body from here on; oldPos is set to the same place, so the
        // change itself doesn't count as movement.
        state.body = a->body;
        state.oldPos = {a->body.x, a->body.y};
        systems::actors::dataOf<second::PlayerRudodir>(a).onFloor = state.onFloor;
    }
    ::actors::chargeshot::cancelChargeShot();
    ::actors::chargeshot::hideDrill();
}

void copyFromSecondForm() {
    systems::actors::Actor* a = second::current();
    if (!a) return;
    state.body = a->body;
    state.vel = systems::actors::dataOf<second::PlayerRudodir>(a).vel;
    state.hflip = second::facingLeft(a);
    state.center = {(a->body.x >> 8) + a->body.w / 2, (a->body.y >> 8) + a->body.h / 2};
}

void updateSecondFormFrame(const MiniFormSteps& steps) {
    systems::actors::Actor* a = second::current();
    const auto alive = [] { return state.mode != pmDead; };
    if (a && !systems::actors::dataOf<second::PlayerRudodir>(a).dead) {
        steps.liquid(state);
        // The liquid step can kill or submerge the player; the rest of the form's frame, camera
        // included, is then skipped.
        if (!alive() || state.mode == pmSubmerged) return;
        steps.wrap(state);
        links::updateForcedMovement();
        copyFromSecondForm();
        if (playerinput::kIsDown(gameinput::gkUp, 0))
            links::advanceTalkInteraction();
        else
            links::cancelTalkInteraction();
        steps.camera(state);
        links::updateRide();
    } else {
        // With a dead form the state still follows its body; with none the copy returns at once
        // and the camera works from the last known place.
        copyFromSecondForm();
        steps.camera(state);
    }
}

bool isInvisible() {
    const systems::actors::Actor* a = second::current();
    return a && second::isInvisible(a);
}

}  // namespace systems::player

namespace systems::player::links {

bool secondFormExists() { return second::current() != nullptr; }

void secondFormDie(uint8_t kind) {
    if (systems::actors::Actor* a = second::current()) second::die(a, kind);
}

void rudodirise() { player::rudodirise(); }

}  // namespace systems::player::links
