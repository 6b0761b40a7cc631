// What hurts a two-player player and what follows: the shield that takes a
// hurt, spikes, liquids, the deaths and the restart of the level for both.
// The dead body moves as the single player's does; the fade and the
// restart wait while the partner rides a leaf in a leaf race.
#include <algorithm>

#include "actors/multiplayer/mcamera.h"
#include "actors/multiplayer/mchargeshot.h"
#include "actors/multiplayer/mdodarov.h"
#include "actors/multiplayer/mplayer.h"
#include "actors/multiplayer/mplayer_links.h"
#include "korri/platform.h"
#include "systems/player/anyplayer.h"
#include "systems/world.h"
#include "wendle/accolades.h"

namespace actors::multiplayer::mplayer {

namespace {

namespace player = systems::player;
using systems::actors::Actor;

bool small(const MPlayer& p) { return static_cast<bool>(p.mdodarov); }
MPlayer& partner(const MPlayer& p) { return mplayers[(p.id & 1) ^ 1]; }
int slot(const MPlayer& p) { return static_cast<int>(p.id & 1); }

void cameraStep(player::State& s) { positionCamera(static_cast<MPlayer&>(s)); }

}  // namespace

void hurtMid(MPlayer& p, Actor* source, uint8_t hitKind) {
    ++links::tally::counts.hurts[slot(p)];
    links::tally::counts.lastHurtKind[slot(p)] = hitKind;
    if (player::shieldTakesHurt(p, small(p))) return;
    die(p, hitKind == systems::actors::hkHurtsAndThrows ? player::dkThrown : player::dkPlain, source);
}

// A death is not undone by another: a dead player stays on its way to the
// restart (the single player's death is the same).
void die(MPlayer& p, uint8_t deathKind, Actor* source) {
    if (p.mode == player::pmDead) return;
    ++links::tally::counts.deaths[slot(p)];
    korri::logf("%s%lld%s", "Player ", static_cast<long long>(p.id), " died.");
    accolades::incDeathsStat(slot(p));
    uint8_t kind = deathKind < player::kDeathKinds ? deathKind : uint8_t{player::dkPlain};
    if (small(p)) kind = player::dkMiniForm;
    p.drillWasDrawn = p.gun.drill.active;
    mchargeshot::hideDrill(p);
    mchargeshot::cancelChargeShot(p);
    player::beginDeath(p, kind, source);
    if (kind == player::dkMiniForm) mdodarov::die(p.mdodarov.get());
}

void updateDeath(MPlayer& p) {
    player::moveDeadBody(p, cameraStep);
    if (p.gun.chargeShotState == ::actors::chargeshot::csCharging) mchargeshot::cancelChargeShot(p);
    ++p.deadTimer;
    player::settleDeathRumble(p);
    // The leaf race's end brings the player back.
    if (partner(p).mode == player::pmRidingLeaf) {
        p.diedInLeafRace = true;
        return;
    }
    player::fadeOrRestart(p);
}

void checkSpikes(MPlayer& p) {
    player::checkSpikes(p, [](player::State& s) { hurtMid(static_cast<MPlayer&>(s), nullptr, systems::actors::hkHurts); });
}

void checkWaterAndAcid(MPlayer& p) {
    if (!(p.collideDownLeft & p.collideDownRight & systems::world::cfLiquid)) return;
    const int64_t polyline = p.geyserPolylines[0];
    korri::logf("%s%lld%s%lld", "Player ", static_cast<long long>(p.id), " fell in. Polyline = ",
                static_cast<long long>(polyline));
    if (polyline != -1)
        beginSubmerged(p);
    else
        die(p, player::dkAcid, nullptr);
}

}  // namespace actors::multiplayer::mplayer
