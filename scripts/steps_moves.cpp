// The words that move: the walk-up and the player's forced runs and turns,
// actor lookups, the camera, the hand-over of an item and the teleport
// sparkles.
#include <cstdlib>

#include "actors/npcs/npc.h"
#include "actors/pickup.h"
#include "drune/anims.h"
#include "drune/systems/camera.h"
#include "drune/utils.h"
#include "korri/utils.h"
#include "scripts/steps.h"
#include "systems/debris.h"
#include "systems/player.h"
#include "systems/player/scripted.h"

namespace scripts::steps {

namespace cam = drune::systems::camera;
namespace player = systems::player;
namespace actorsys = systems::actors;

// ---------------------------------------------------------------- the player

Vec2i playerCentre() { return player::state.center; }

// The body's position is kept in 1/256 pixel while its width and height are whole pixels, so w *
// 128 is half the width. With centreX 100 and w 16, x becomes 25600 - 2048 = 23552, a left edge at
// pixel 92. Only body and oldPos are written here, not the center field that playerCentre reads.
void placePlayer(int32_t centreX, int32_t feetY) {
    auto& body = player::state.body;
    body.x = centreX * 256 - body.w * 128;
    body.y = feetY * 256 - body.h * 256;
    player::state.oldPos = {body.x, body.y};
}

void npcFaceRight(Actor* npc, bool right) {
    // Taken by reference so the picture's own attribute word changes; its other bits stay as they
    // are.
    uint32_t& attr1 = npc->as<actors::npcs::Npc>().obj.attr1;
    attr1 = right ? attr1 | actors::prop::kHFlip : attr1 & ~actors::prop::kHFlip;
}

bool npcFacesRight(Actor* npc) { return (npc->as<actors::npcs::Npc>().obj.attr1 & actors::prop::kHFlip) != 0; }

// Adds half the size in 1/256 pixel before shifting, so the fraction is dropped only once: x 2600
// and w 15 give 4520 >> 8 = 17. The actor must not be null; approach and launchPickup test that
// first.
Vec2i centreOf(const Actor* actor) {
    return {(actor->body.x + actor->body.w * 128) >> 8, (actor->body.y + actor->body.h * 128) >> 8};
}

bool approach(Actor* actor, int32_t d, int32_t window) {
    if (!actor) return false;
    // The spot to stand on, not the actor's centre. For an actor at 200 and d -32 it is 168: with
    // the default window a player at 159 to 177 stays put, while one at 150 runs to 166..170.
    const int32_t c = centreOf(actor).x + d;
    const int32_t p = playerCentre().x;
    if (p < c - window || p > c + window) runTo(c - 2, c + 2);
    // A d of 0 asks for no turn at all, yet the result is still true.
    if (d < 0) thenFaceRight();
    if (d > 0) thenFaceLeft();
    return true;
}

bool approach(const ActorImpl* kind, int32_t d, int32_t window) { return approach(firstOfKind(kind), d, window); }

bool approachInFront(Actor* actor, bool actorFacesLeft, int32_t distance, int32_t window) {
    // An actor facing left gets a negative d, which puts the player on its left, facing right, so
    // the two look at each other.
    return approach(actor, actorFacesLeft ? -distance : distance, window);
}

void standWithin(int32_t left, int32_t right, int32_t targetLeft, int32_t targetRight, bool faceRight) {
    const int32_t p = playerCentre().x;
    if (p < left || p > right) runTo(targetLeft, targetRight);
    if (faceRight)
        thenFaceRight();
    else
        thenFaceLeft();
}

// The player:: qualifier is needed in these forwarders: without it each would call itself.
void runTo(int32_t left, int32_t right) { player::runTo(left, right); }
void runLeft() { player::runLeft(); }
void runRight() { player::runRight(); }
void stopRunning() { player::stopRunning(); }
void thenFaceRight() { player::thenFaceRight(); }
void thenFaceLeft() { player::thenFaceLeft(); }
void faceRight() { player::faceRight(); }
void faceLeft() { player::faceLeft(); }

Actor* firstOfKind(const ActorImpl* kind) {
    if (!kind) return nullptr;
    for (Actor* a = actorsys::firstActor(); a; a = actorsys::nextActor(a))
        if (a->impl == kind) return a;
    return nullptr;
}

Actor* nearestOfKind(const ActorImpl* kind, Vec2i point) {
    if (!kind) return nullptr;
    Actor* best = nullptr;
    int64_t bestDistance = 0;
    for (Actor* a = actorsys::firstActor(); a; a = actorsys::nextActor(a)) {
        if (a->impl != kind) continue;
        const Vec2i c = centreOf(a);
        // Squared in 64 bits, as the square of a difference above 46340 pixels no longer fits in
        // 32.
        const int64_t dx = c.x - point.x, dy = c.y - point.y;
        const int64_t distance = dx * dx + dy * dy;
        if (!best || distance < bestDistance) {
            best = a;
            bestDistance = distance;
        }
    }
    return best;
}

// ---------------------------------------------------------------- camera

void cameraJumpTo(int32_t x, int32_t y) { cam::instantLookAt(x, y); }
void cameraGlideTo(int32_t x, int32_t y, int32_t speed, bool eased) { cam::lookAtWithSpeed(x, y, speed, eased); }
void cameraGlideAtDistanceSpeed(int32_t x, int32_t y, int32_t extra, bool eased) { cam::lookAt(x, y, extra, eased); }
void cameraGlideRaw(int32_t x, int32_t y, int32_t raw) { cam::smoothLookRaw(x, y, raw); }
void cameraReturnToPlayer(int32_t speed, bool eased) { cam::stopLooking(speed, eased); }
void cameraResetToPlayer() { player::resetCamera(); }

void cameraGlideBackToPlayer(int32_t speed, bool eased) {
    // A copy, taken before the reset moves the camera. The view is then put back here, so the
    // glide starts from where the picture stood instead of jumping.
    const Vec2i centre = cam::cameraCenter;
    player::resetCamera();
    cam::instantLookAt(centre.x, centre.y);
    cam::stopLooking(speed, eased);
}

void cameraArrives(int32_t bound) {
    // This frame comes on top of the bound, so a bound of 0 still yields once; a negative one
    // waits without limit.
    yieldFrame();
    waitUntil([] { return cam::secondaryMix == cam::secondaryMixTarget; }, bound);
}

void screenFlash(uint16_t colour, int64_t delay, int64_t duration, uint32_t layers) {
    cam::bgFlash(colour, delay, duration, layers);
}
void screenShake(int32_t amount, int32_t decay) { cam::shake(amount, decay); }
void screenShake(int32_t amount, int32_t decay, uint8_t repeats) {
    cam::shake(amount, decay);
    cam::shakeRepeats = repeats;
}

// ---------------------------------------------------------------- hand-over and sparkles

namespace {

// An item of the kind at the player's centre, bound for the receiver's.
Actor* launchPickup(uint8_t kind, Actor* receiver) {
    if (!receiver) return nullptr;
    // Both centres are read once at launch, so the item does not follow a receiver that walks on.
    const Vec2i from = playerCentre(), to = centreOf(receiver);
    Actor* item = actorsys::createImpl(&actors::pickup::DepositedPickupImpl, {from.x * 256, from.y * 256},
                                       static_cast<uint32_t>(kind) * 4);
    if (!item) return nullptr;
    auto& d = actorsys::dataOf<actors::pickup::DepositedPickup>(item);
    d.target = {to.x * 256, to.y * 256};
    drune::anims::update(d.anim);
    return item;
}

}  // namespace

void handOver(uint8_t pickupKind, Actor* receiver) {
    // The wait spans frames in which the item may vanish, so it is looked up again through the
    // reference each time; a lost item ends the wait and is not destroyed again.
    const actorsys::ActorRef item(launchPickup(pickupKind, receiver));
    if (!item.get()) return;
    waitUntil([&] { return !item.get() || actors::pickup::isDeposited(item.get()); });
    if (Actor* a = item.get()) actorsys::destroyActor(a);
}

void sendOver(uint8_t pickupKind, Actor* receiver) {
    if (Actor* item = launchPickup(pickupKind, receiver))
        actorsys::dataOf<actors::pickup::DepositedPickup>(item).removeWhenDeposited = 1;
}

// The centre is held by reference across every wait, so it must outlive the whole burst; a caller
// that changes it meanwhile moves the later sparkles.
void teleportBurst(const Vec2i& centre) {
    constexpr int kSparkles = 12;
    constexpr int16_t kRise = -256;
    for (int i = 0; i < kSparkles; ++i) {
        const int32_t n = drune::utils::nextNoise8();
        const int32_t x = centre.x + 4 * n - 14;
        const int32_t y = centre.y - 12 + korri::utils::randomBelow(13);
        systems::debris::createTeleportEffectDebris({x * 256, y * 256}, kRise);
        // wait(3) resumes at the fourth update and the extra yield makes five. The last sparkle is
        // waited for as well, giving 12 × 5 = 60.
        wait(3);
        yieldFrame();
    }
}

}  // namespace scripts::steps
