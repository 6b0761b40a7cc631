// The weapon steps on any player's record: the single player's (its module
// state) and each two-player player's. What differs between them comes
// through WeaponOps: whose keys, what the player owns, its charge shot and
// the index its effects, rumble, shots and hits carry.
#pragma once

#include <cstdint>

#include "actors/chargeshot.h"
#include "systems/player.h"
#include "systems/player/scripted.h"

namespace systems::player {

struct WeaponOps {
    int input;         // whose game keys
    int64_t id;        // the player the shots, hits, reload shine and slash arc belong to
    int rumblePlayer;  // whose quick rumble, and whose speed a smoke puff drifts with (-1: the default)
    // The save's prison flag also refuses the weapon switch and the trigger
    // (with the "no ammo" toast).
    bool confiscation;
    // A frame without a gun keeps the last gun offset (else the table's).
    bool keepsGunOffset;
    bool (*sword)(State&);     // owns the laser blade
    bool (*autoFire)(State&);  // fires every 8 frames while Shoot is held
    FadeFields (*fade)(State&);
    ::actors::chargeshot::Gun& (*gun)(State&);
    uint8_t (*kind)(State&);  // the charge kind chosen
    void (*beginCharge)(State&);
    void (*cancelCharge)(State&);
    bool (*mayChangeKind)(State&);
    void (*changeKind)(State&);
    void (*fireCharge)(State&, Vec2f position, Vec2f velocity, int32_t affine);
    void (*showDrill)(State&, int style);
    void (*shotFired)(State&);  // the shot statistic
};

void updateWeaponPreAnim(State& p, const WeaponOps& ops);
void updateWeaponOffsets(State& p, const WeaponOps& ops);
void updateWeaponPostAnim(State& p, const WeaponOps& ops);
void updateSlash(State& p, const WeaponOps& ops);
void updateDrilling(State& p, const WeaponOps& ops);
// The charge shot's rotation from the way the record's shown frame's gun
// points (-1: none).
int32_t getChargeshotAffId(const State& p);
Vec2f getDrillTip(const State& p);
uint8_t getDrillAim(const State& p);
actors::Actor* drillCollideActors(State& p, const WeaponOps& ops, Vec2f tip);

}  // namespace systems::player
