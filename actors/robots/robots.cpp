/*
 * Gives robots their common handling of sprites, damage, death, capture and contact with players.
 * A robot holds tiles and palettes while resumed is set, but a capturable one is drawn in the
 * capture bank and has already released the palettes that bank replaces. The sprite functions
 * therefore ask who is capturable before they take or release anything. Death and capture both
 * mark the spawner for a delayed return before the actor goes, because the spawner is found
 * through the actor.
 */
#include "actors/robots/robots.h"

#include <algorithm>

#include "actors/bullet.h"
#include "actors/captureeffect.h"
#include "actors/chargeshot.h"
#include "actors/shard/shard.h"
#include "drune/audio.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/utils.h"
#include "systems/explosions.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/world.h"
#include "wendle/accolades.h"
#include "wendle/savedata.h"

namespace actors::robots {

namespace sp = systems::spawners;

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;

void releasePalette(uint16_t graphic) { gfx::releaseObjPal(&gfx::palUsages[gfx::staticGfxData[graphic].paletteId]); }
// Takes tiles without a palette, which is what a robot drawn in the capture bank needs when it
// resumes.
int allocTiles(uint16_t graphic, int align) { return tiles::allocObjTiles(gfx::staticGfxData[graphic].frameSize / 8, align); }

}  // namespace

void takeSprites(RobotBody& b, const RobotLook& look) {
    prop::takeGraphics(b.body, look.bodyGfx, look.bodyAlign);
    prop::takeGraphics(b.part, look.partGfx, look.partAlign);
    // 0xFFFF stands for no picture shown yet; captureRobot then falls back on the animation's own
    // frame.
    b.shownBody = b.shownPart = 0xFFFF;
    b.resumed = true;
}

void giveSprites(Actor* actor, RobotBody& b, const RobotLook& look) {
    // Makes a second call do nothing, so a robot destroyed while its sprites are already given
    // back does not free them twice.
    if (!b.resumed) return;
    const bool captured = capturesys::curCapturable() == actor;
    tiles::freeObjTiles(prop::tileOf(b.body));
    tiles::freeObjTiles(prop::tileOf(b.part));
    // afterDamage released this palette when the robot became capturable, so releasing it again
    // would unbalance the count. A part that is not recoloured still holds its own.
    if (!captured) releasePalette(look.bodyGfx);
    if (!captured || !look.partRecoloured) releasePalette(look.partGfx);
    b.resumed = false;
}

void resumeSprites(Actor* actor, RobotBody& b, const RobotLook& look) {
    // With no bank left for the flash it keeps its own colours and is no
    // longer the capturable one.
    if (capturesys::curCapturable() == actor && capturesys::captureBank() < 0) capturesys::clearCapturable(actor);
    if (capturesys::curCapturable() != actor) {
        takeSprites(b, look);
        return;
    }
    prop::setTile(b.body, allocTiles(look.bodyGfx, look.bodyAlign));
    prop::setBank(b.body, static_cast<int>(capturesys::captureBank()));
    if (look.partRecoloured) {
        prop::setTile(b.part, allocTiles(look.partGfx, look.partAlign));
        prop::setBank(b.part, static_cast<int>(capturesys::captureBank()));
    } else {
        prop::takeGraphics(b.part, look.partGfx, look.partAlign);
    }
    b.shownBody = b.shownPart = 0xFFFF;
    b.resumed = true;
}

void destroySprites(Actor* actor, RobotBody& b, const RobotLook& look) {
    // Remembered first and cleared last: giveSprites must still see the robot as capturable, or it
    // would release palettes that are already gone.
    const bool captured = capturesys::curCapturable() == actor;
    giveSprites(actor, b, look);
    if (captured) capturesys::clearCapturable(actor);
}

int startingHealth(bool special) {
    const int d = difficulty();
    return special ? (d == 0 ? 12 : d == 1 ? 24 : 30) : (d == 0 ? 30 : 36);
}

uint32_t afterDamage(Actor* actor, RobotBody& b, const RobotLook& look, int health, bool special, const HitInfo& hit,
                     void (*die)(Actor*)) {
    if (health <= 0) {
        kill(actor, hit, centreOf(actor), die);
        return kHitDestroyed;
    }
    playHurtSound();
    // makeCapturable stands last because it changes state, so it runs only when the other
    // conditions hold. A health of 6 qualifies and 7 does not; a special robot is left out at any
    // health.
    if (health <= 6 && !special && warpBoltReady() && capturesys::makeCapturable(actor) >= 0) {
        releasePalette(look.bodyGfx);
        prop::setBank(b.body, static_cast<int>(capturesys::captureBank()));
        if (look.partRecoloured) {
            releasePalette(look.partGfx);
            prop::setBank(b.part, static_cast<int>(capturesys::captureBank()));
        }
    }
    return kHitTaken;
}

// A backRef that matches no spawner's actor slot gives null, which callers take to mean no respawn
// and no shards.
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
    // The shard index and the respawn delay are settled before die, which may destroy the actor
    // they are found through. The centre was passed by value, so the drop can still use it
    // afterwards.
    const int64_t index = actors::shard::getShardIndex(record->spawnInfo);
    setRespawnDelay(actor);
    die(actor);
    if (index >= 0) actors::shard::tryDropShards(centre, hit, index, actors::shard::drop3Shards);
}

void captureRobot(Actor* actor, const RobotBody& b, const RobotLook& look, int species) {
    const Vec2f centre = centreOf(actor);
    // Picture, centre and facing are copied out before destroyActor, since b belongs to the actor
    // and must not be read after it.
    const uint16_t frame = b.shownBody != 0xFFFF ? b.shownBody : prop::graphicFrame(b.anim);
    const bool right = facingRight(b);
    setRespawnDelay(actor);
    systems::actors::destroyActor(actor);
    actors::captureeffect::createCaptureEffect(look.bodyGfx, centre, frame, right);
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
    if (!twoPlayer()) return systems::player::isAffectable() && !systems::player::isInvisible();
    return systems::multiplayer::mplayerIsAffectable(player);
}

bool pushPlayersOut(const Actor* a) {
    namespace mp = systems::multiplayer;
    bool blocked = false;
    const int64_t bl = a->body.x, br = a->body.x + a->body.w * 256;
    for (int p = 0; p < mp::mplayerCount(); ++p) {
        const bool affectable = twoPlayer() ? mp::mplayerIsAffectable(p) : systems::player::isAffectable();
        if (!affectable) continue;
        drune::types::Body& pb = mp::mplayerBodyRef(p);
        if (!prop::overlaps(pb, a->body)) continue;
        const int64_t pl = pb.x, pr = pb.x + pb.w * 256;
        auto& vel = mp::mplayerFields(p).vel;
        int32_t dx = 0;
        // A player sticking out on the left is pushed left by at most 2 pixels per call: an
        // overlap of 700 moves him 512 now and leaves 188. One wholly within the robot's width
        // gets dx 0 and stays put.
        if (pl < bl) {
            vel.x = std::min(vel.x, 0);
            dx = -static_cast<int32_t>(std::min<int64_t>(pr - bl, 512));
        } else if (pr > br) {
            vel.x = std::max(vel.x, 0);
            dx = static_cast<int32_t>(std::min<int64_t>(br - pl, 512));
        }
        // The push goes through moveX, so it cannot force a player into a wall; being stopped by
        // one is reported to the caller, which can then halt the robot.
        if (dx != 0 && (systems::world::moveX(pb, dx, systems::world::cfSolid) & systems::world::cfSolid)) blocked = true;
    }
    return blocked;
}

}  // namespace actors::robots
