#include "systems/multiplayer.h"

#include <algorithm>

#include "actors/bullet.h"
#include "actors/chargeshot.h"
#include "korri/graphics/gfxnames.h"
#include "systems/hitinfo.h"
#include "systems/player.h"
#include "systems/world.h"

namespace systems::multiplayer {

drune::types::Body playerBodies[2] = {};
systems::actors::Actor* playerInteractors[2] = {};
bool playerMiniForms[2] = {};
bool playerHFlips[2] = {};
drune::types::Vec2i playerScreenPositions[2] = {};
drune::types::Vec2i playerGunOffsets[2] = {};
int32_t playerAimOffsets[2][16] = {};
drune::types::Vec2f playerVels[2] = {};
systems::player::PlayerMode playerModes[2] = {};
bool playerOnFloors[2] = {};
systems::actors::ActorRef playerRides[2] = {};
drune::types::Vec2f playerKnockbackVels[2] = {};
drune::types::Vec2f playerCamDisplacements[2] = {};
drune::types::Vec2f playerCamCenterDisplacements[2] = {};
bool playerForceCamUpdates[2] = {};
bool playerCanJumps[2] = {};
int64_t playerJumpBuffers[2] = {};
int playerDeaths[2] = {};
uint8_t playerDeathKinds[2] = {};
int playerHits[2] = {};
uint8_t playerChargeShotColours[2] = {};
int64_t playerIds[2] = {0, 1};
uint8_t playerFlagBytes[2] = {};

void resetStandin() {
    for (int i = 0; i < 2; ++i) {
        playerBodies[i] = {};
        playerInteractors[i] = nullptr;
        playerMiniForms[i] = false;
        playerHFlips[i] = false;
        playerScreenPositions[i] = {};
        playerGunOffsets[i] = {};
        std::fill(std::begin(playerAimOffsets[i]), std::end(playerAimOffsets[i]), 0);
        playerVels[i] = {};
        playerModes[i] = systems::player::pmNormal;
        playerOnFloors[i] = false;
        playerRides[i] = {};
        playerKnockbackVels[i] = {};
        playerCamDisplacements[i] = {};
        playerCamCenterDisplacements[i] = {};
        playerForceCamUpdates[i] = false;
        playerCanJumps[i] = false;
        playerJumpBuffers[i] = 0;
        playerDeaths[i] = 0;
        playerDeathKinds[i] = 0;
        playerHits[i] = 0;
        playerChargeShotColours[i] = 0;
        playerIds[i] = i;
        playerFlagBytes[i] = 0;
    }
}

namespace {
namespace player = systems::player;
bool single() { return !systems::world::state.mpMode; }
}  // namespace

drune::types::Body mplayerBody(int i) { return single() ? player::state.body : playerBodies[i & 1]; }

int64_t mplayerId(int i) { return single() ? 0 : playerIds[i & 1]; }

systems::actors::Actor* mplayerInteractor(int i) {
    return single() ? player::state.interactor.get() : playerInteractors[i & 1];
}

drune::types::Body& mplayerBodyRef(int i) { return single() ? player::state.body : playerBodies[i & 1]; }

void mplayerSetInteractor(int i, systems::actors::Actor* actor) {
    if (single())
        player::state.interactor = systems::actors::ActorRef(actor);
    else
        playerInteractors[i & 1] = actor;
}

bool mplayerIsDodaRovwell(int i) { return single() ? player::isDodaRovwell() : playerMiniForms[i & 1]; }
bool mplayerHFlip(int i) { return single() ? player::state.hflip : playerHFlips[i & 1]; }
drune::types::Vec2i mplayerScreenPos(int i) { return single() ? player::state.playerScreenPos : playerScreenPositions[i & 1]; }
drune::types::Vec2i mplayerGunOffset(int i) { return single() ? player::state.gunOffset : playerGunOffsets[i & 1]; }

void mplayerAimOffset(int i, int32_t out[16]) {
    const int32_t* row = single() ? player::state.aimOffset : playerAimOffsets[i & 1];
    std::copy(row, row + 16, out);
}

drune::types::Vec2f mplayerVel(int i) { return single() ? player::state.vel : playerVels[i & 1]; }
bool mplayerIsDead(int i) { return (single() ? player::state.mode : playerModes[i & 1]) == player::pmDead; }

bool mplayerBulletCheck(systems::actors::Actor* bullet, drune::types::Vec2i* separation) {
    const drune::types::Body& b = bullet->body;
    auto touches = [&b](const drune::types::Body& p) {
        return b.x < p.x + p.w * 256 && p.x < b.x + b.w * 256 && b.y < p.y + p.h * 256 && p.y < b.y + b.h * 256;
    };
    if (!single()) return false;  // the two-player records cannot be hurt yet
    if (!player::isAffectable() || (player::state.flags & player::pfHidden) || !touches(player::state.body))
        return false;
    const systems::actors::HitInfo hit = {systems::actors::hkHurts, bullet, ::actors::bullet::kDamage, 0};
    player_hit(hit);
    *separation = ::actors::bullet::getBulletSeparation(bullet, player::state.body);
    return true;
}

void mplayerSetGeyserPolyline(int, int64_t index) {
    if (single()) player::geyserPolyline = index;
}

// ---------------------------------------------------------------- rides, traps and leaves

int mplayerCount() { return single() ? 1 : 2; }

void mplayerSetCamCenterDisplacement(int i, drune::types::Vec2f displacement) {
    if (single()) {
        player::state.camCenterDisplacement = displacement;
        player::state.forceCamUpdate = true;
    } else {
        playerCamCenterDisplacements[i & 1] = displacement;
        playerForceCamUpdates[i & 1] = true;
    }
}

PlayerFields mplayerFields(int i) {
    if (single()) {
        player::State& p = player::state;
        return {p.body, p.ride, p.mode, p.onFloor, p.canJump, p.jumpInputBuffer, p.vel, p.knockbackVel,
                p.camCenterActiveDisplacement};
    }
    i &= 1;
    return {playerBodies[i],  playerRides[i],         playerModes[i],
            playerOnFloors[i], playerCanJumps[i],     playerJumpBuffers[i],
            playerVels[i],    playerKnockbackVels[i], playerCamDisplacements[i]};
}

uint8_t& mplayerFlags(int i) { return single() ? player::state.flags : playerFlagBytes[i & 1]; }

void mplayerMoveBy(int i, drune::types::Vec2f offset) {
    if (single()) return player::moveBy(offset);
    drune::types::Body& b = playerBodies[i & 1];
    systems::world::moveX(b, offset.x, systems::world::cfSolid);
    systems::world::moveY(b, offset.y, systems::world::cfSolid | systems::world::cfOneWay);
}

void mplayerSetRide(int i, systems::actors::Actor* ride, int32_t top) {
    if (single()) return player::setRide(ride, top);
    player::setRide(mplayerFields(i), ride, top);
}

void mplayerDie(int i, uint8_t kind, systems::actors::Actor* source) {
    if (single()) return player::die(kind, source);
    i &= 1;
    if (playerModes[i] == player::pmDead) return;
    playerModes[i] = player::pmDead;
    playerRides[i] = {};
    ++playerDeaths[i];
    playerDeathKinds[i] = kind;
}

void mplayerHit(int i, const systems::actors::HitInfo& hit) {
    if (single()) return player_hit(hit);
    ++playerHits[i & 1];
}

bool mplayerIsAffectable(int i) {
    return single() ? player::isAffectable() : player::modeIsAffectable(playerModes[i & 1]);
}

bool mplayerIsDamageable(int i) { return single() ? player::isDamageable() : mplayerIsAffectable(i); }

void mplayerEndRidingOnLeaf(int i) {
    if (single()) return player::endRidingOnLeaf();
    playerModes[i & 1] = player::pmNormal;
    playerRides[i & 1] = {};
}

bool mplayerIsRidingOnLeaf(int i) {
    return (single() ? player::state.mode : playerModes[i & 1]) == player::pmRidingLeaf;
}

int mplayerRiding(const systems::actors::Actor* ride) {
    for (int i = 0; i < mplayerCount(); ++i)
        if (mplayerFields(i).ride.get() == ride) return i;
    return -1;
}
void mplayerTeleport(int, drune::types::Vec2f destination) {
    if (single()) player::teleport(destination);
}

uint16_t mplayerGetChargeShotPalGraphic(int i) {
    namespace gfx = korri::graphics;
    if (single()) return gfx::gfxChargeGlow;
    switch (playerChargeShotColours[i & 1]) {
        case 1: return gfx::gfxChargeColoursWarp;
        case 2: return gfx::gfxChargeColoursShrink;
        default: return gfx::gfxChargeGlow;
    }
}

// The two-player records cannot change form yet.
bool mchargeshotCheckShrinkPlayer(systems::actors::Actor*, int64_t) { return false; }

void mchargeshotDoImpact(drune::types::Vec2i at, bool mirrored) { ::actors::chargeshot::doImpact(at, mirrored, -1); }

}  // namespace systems::multiplayer
