/*
 * Answers questions about player i and applies actions to it without the caller having to know the
 * mode. The mode is looked up at each call: plain fields go through of(), which yields the same
 * State type in both modes, while operations with their own two-player version branch on single().
 * References handed out point into live player state, so they must not be kept across a change of
 * mode. The two charge shot functions at the end do not test the mode.
 */
#include "systems/multiplayer.h"

#include <algorithm>

#include "actors/bullet.h"
#include "actors/chargeshot.h"
#include "actors/multiplayer/mchargeshot.h"
#include "actors/multiplayer/mplayer.h"
#include "korri/graphics/gfxnames.h"
#include "systems/hitinfo.h"
#include "systems/player.h"
#include "systems/player/scripted.h"
#include "systems/world.h"

namespace systems::multiplayer {

namespace {
namespace player = systems::player;
namespace mp = ::actors::multiplayer::mplayer;
bool single() { return !systems::world::state.mpMode; }
// The mask keeps the index inside the two records: 2 lands on player 0, 3 on player 1.
mp::MPlayer& rec(int i) { return mp::mplayers[i & 1]; }
// The single player's state, or player i's record.
player::State& of(int i) { return single() ? player::state : rec(i); }
}  // namespace

drune::types::Body mplayerBody(int i) { return of(i).body; }

int64_t mplayerId(int i) { return single() ? 0 : rec(i).id; }

systems::actors::Actor* mplayerInteractor(int i) { return of(i).interactor.get(); }

// Writes land in the live body, unlike mplayerBody, which returns a copy.
drune::types::Body& mplayerBodyRef(int i) { return of(i).body; }

void mplayerSetInteractor(int i, systems::actors::Actor* actor) { of(i).interactor = systems::actors::ActorRef(actor); }

bool mplayerIsDodaRovwell(int i) { return single() ? player::isDodaRovwell() : mp::mplayer_isDodaRovwell(rec(i)); }
bool mplayerHFlip(int i) { return of(i).hflip; }
drune::types::Vec2i mplayerScreenPos(int i) { return of(i).playerScreenPos; }
drune::types::Vec2i mplayerGunOffset(int i) { return of(i).gunOffset; }

// The caller's array needs room for 16 values; they are copied, so changing them leaves the
// player's row alone.
void mplayerAimOffset(int i, int32_t out[16]) {
    const int32_t* row = of(i).aimOffset;
    std::copy(row, row + 16, out);
}

drune::types::Vec2f mplayerVel(int i) { return of(i).vel; }
bool mplayerIsDead(int i) { return of(i).mode == player::pmDead; }
bool mplayerIsDrowning(int i) { return single() ? player::isDrowning() : mp::isDrowning(rec(i)); }
uint8_t mplayerAim(int i) { return of(i).aim; }

namespace {
// Positions are 24.8, sizes whole pixels. The comparisons are strict: a body at x 0 and 16 wide
// ends at 4096, and one starting at 4096 does not overlap it.
bool overlap(const drune::types::Body& a, const drune::types::Body& b) {
    return a.x < b.x + b.w * 256 && b.x < a.x + a.w * 256 && a.y < b.y + b.h * 256 && b.y < a.y + a.h * 256;
}
}  // namespace

// The separation is written only when true is returned, so callers may read it only then.
bool mplayerBulletCheck(systems::actors::Actor* bullet, drune::types::Vec2i* separation) {
    if (single()) {
        if (!player::isAffectable() || (player::state.flags & player::pfHidden) ||
            !overlap(bullet->body, player::state.body))
            return false;
        const systems::actors::HitInfo hit = {systems::actors::hkHurts, bullet, ::actors::bullet::kDamage, 0};
        player_hit(hit);
        *separation = ::actors::bullet::getBulletSeparation(bullet, player::state.body);
        return true;
    }
    bool hit = false;
    // No early exit: a bullet over both players can hurt both, and the second one's separation
    // then replaces the first's.
    for (mp::MPlayer& p : mp::mplayers) {
        if (p.invulnTimer > 0 || !mp::isAffectable(p) || !overlap(bullet->body, p.body)) continue;
        hit = true;
        *separation = drune::types::getSeparation(bullet->body, p.body);
        mp::hit(p, {systems::actors::hkHurts, bullet, ::actors::bullet::kDamage, p.id});
    }
    return hit;
}

void mplayerSetGeyserPolyline(int i, int64_t index) { of(i).geyserPolylines[0] = index; }

// ---------------------------------------------------------------- rides, traps and leaves

int mplayerCount() { return single() ? 1 : mp::kPlayers; }

void mplayerSetCamCenterDisplacement(int i, drune::types::Vec2f displacement) {
    player::State& p = of(i);
    p.camCenterDisplacement = displacement;
    p.forceCamUpdate = true;
}

PlayerFields mplayerFields(int i) {
    player::State& p = of(i);
    // The order must match PlayerFields: vel, knockbackVel and the camera displacement share one
    // type, as do onFloor and canJump, so a swap would compile and bind the wrong field.
    return {p.body,    p.ride, p.mode, p.onFloor, p.canJump, p.jumpInputBuffer, p.vel, p.knockbackVel,
            p.camCenterActiveDisplacement};
}

uint8_t& mplayerFlags(int i) { return of(i).flags; }

void mplayerMoveBy(int i, drune::types::Vec2f offset) {
    if (single()) return player::moveBy(offset);
    mp::moveBy(rec(i), offset);
}

void mplayerSetRide(int i, systems::actors::Actor* ride, int32_t top) {
    if (single()) return player::setRide(ride, top);
    // The two-player form hands the record's fields to the same player module rather than to
    // mplayer.
    player::setRide(mplayerFields(i), ride, top);
}

void mplayerDie(int i, uint8_t kind, systems::actors::Actor* source) {
    if (single()) return player::die(kind, source);
    mp::die(rec(i), kind, source);
}

void mplayerHit(int i, const systems::actors::HitInfo& hit) {
    if (single()) return player_hit(hit);
    mp::hit(rec(i), hit);
}

bool mplayerIsAffectable(int i) { return single() ? player::isAffectable() : mp::isAffectable(rec(i)); }

bool mplayerIsDamageable(int i) { return single() ? player::isDamageable() : mp::isDamageable(rec(i)); }

void mplayerEndRidingOnLeaf(int i) {
    if (single()) return player::endRidingOnLeaf();
    mp::endRidingOnLeaf(rec(i));
}

bool mplayerIsRidingOnLeaf(int i) { return of(i).mode == player::pmRidingLeaf; }

void mplayerBeginPatpat(int i) {
    if (single()) return player::beginPatpat();
    mp::beginPatpat(rec(i));
}

// Compares pointers in index order, so if both players ride the actor, player 0 is returned.
int mplayerRiding(const systems::actors::Actor* ride) {
    for (int i = 0; i < mplayerCount(); ++i)
        if (mplayerFields(i).ride.get() == ride) return i;
    return -1;
}

void mplayerTeleport(int i, drune::types::Vec2f destination) {
    if (single()) return player::teleport(destination);
    mp::teleport(rec(i), destination);
}

uint16_t mplayerGetChargeShotPalGraphic(int i) {
    return single() ? korri::graphics::gfxChargeGlow : ::actors::multiplayer::mchargeshot::palGraphic(rec(i).id);
}

bool mchargeshotCheckShrinkPlayer(systems::actors::Actor* shot, int64_t spared) {
    // At most one player is shrunk per call, the first in record order that is not spared, not
    // mdodarov, affectable and overlapping.
    for (mp::MPlayer& p : mp::mplayers) {
        if (p.id == spared || p.mdodarov || !mp::isAffectable(p) || !overlap(shot->body, p.body)) continue;
        mp::mplayer_minimise(p);
        return true;
    }
    return false;
}

void mchargeshotDoImpact(int64_t player, drune::types::Vec2i at, bool mirrored, int32_t affine) {
    // The range test has to come before rec, whose mask would turn a shooter of 2 into player 0.
    if (player == 0 || player == 1)
        ::actors::chargeshot::doImpact(rec(static_cast<int>(player)).gun, at, mirrored, affine);
    else
        ::actors::chargeshot::doImpact(at, mirrored, affine);
}

}  // namespace systems::multiplayer
