#include "actors/robots/robots.h"

#include "actors/bullet.h"
#include "actors/captureeffect.h"
#include "actors/chargeshot.h"
#include "actors/shard/shard.h"
#include "drune/audio.h"
#include "korri/utils.h"
#include "systems/explosions.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/world.h"
#include "wendle/accolades.h"
#include "wendle/savedata.h"

namespace actors::robots {

namespace sp = systems::spawners;

sp::Spawner* spawnerOf(const Actor* actor) {
    if (!actor->backRef) return nullptr;
    for (int64_t i = 0; i < sp::spawnerCount(); ++i) {
        if (actor->backRef == &sp::spawners[i].actor) return &sp::spawners[i];
    }
    return nullptr;
}

void setRespawnDelay(Actor* actor) {
    if (sp::Spawner* s = spawnerOf(actor)) {
        s->respawnDelay = kRespawnDelay;
        s->respawnCounter = 0;
    }
}

int difficulty() { return savedata::opts.difficulty; }

void playTransformSound() { drune::audio::playSound(kSfxTransform, 1946 + korri::utils::randomBelow(205), 256, 128); }

void playHurtSound() { drune::audio::playSound(robotHurtSounds[korri::utils::randomBelow(4)], 1024); }

void playShootSound() { drune::audio::playSound(enemyShootingSounds[korri::utils::randomBelow(3)], 1024); }

void blowUp(Vec2f centre) {
    drune::audio::playSound(kSfxBlowUp, 1228);
    drune::audio::playSound(robotDeathSounds[korri::utils::randomBelow(4)], 1024);
    systems::explosions::createExplosion({centre.x >> 8, (centre.y >> 8) - 37}, 3, 7);
}

void kill(Actor* actor, const HitInfo& hit, Vec2f centre, void (*die)(Actor*)) {
    if (hit.kind <= systems::actors::hkDrill) accolades::incKillsStat(static_cast<int>(hit.player));
    const sp::Spawner* record = spawnerOf(actor);
    if (!record) {
        die(actor);
        return;
    }
    const int64_t index = actors::shard::getShardIndex(record->spawnInfo);
    setRespawnDelay(actor);
    die(actor);
    if (index >= 0) actors::shard::tryDropShards(centre, hit, index, actors::shard::drop3Shards);
}

void captureRobot(Actor* actor, uint16_t graphic, uint16_t frame, bool facingRight, int species) {
    const Vec2f centre = centreOf(actor);
    setRespawnDelay(actor);
    systems::actors::destroyActor(actor);
    actors::captureeffect::createCaptureEffect(graphic, centre, frame, facingRight);
    capturesys::doCapture(species);
}

bool warpBoltReady() { return capturesys::captureShotReady(); }

bool isEnemyBullet(const Actor* source) {
    if (!source || source->impl != &actors::bullet::BulletImpl) return false;
    return systems::actors::dataOf<actors::bullet::Bullet>(const_cast<Actor*>(source)).hostile;
}

bool playerShotVelocityX(Actor* source, int32_t& vx) {
    if (!source) return false;
    if (source->impl == &actors::bullet::BulletImpl) {
        vx = systems::actors::dataOf<actors::bullet::Bullet>(source).vel.x;
        return true;
    }
    if (source->impl == &actors::chargeshot::ChargeShotImpl) {
        vx = systems::actors::dataOf<actors::chargeshot::ChargeShot>(source).vel.x;
        return true;
    }
    return false;
}

bool twoPlayer() { return systems::world::isMultiplayerMode(); }

bool playerVisible(int player) {
    if (!twoPlayer()) return systems::player::isAffectable() && !links::playerCloaked();
    return systems::multiplayer::mplayerIsAffectable(player);
}

}  // namespace actors::robots
