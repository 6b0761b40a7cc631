/*
 * Sorts a level's entities, one addEntity call each, into spawner records, actors made at once,
 * altars or nothing. The actor kind comes from the kind tables, and a case of the switch adds its
 * own checks and hooks through systems/spawner_links.h. Records take their ids in call order and
 * entities without one leave no gap: of a player start, a breakable, a bridge and a kind with no
 * case, the second gets id 0 and the fourth id 1.
 */
#include "systems/spawnkinds.h"

#include "systems/spawner_links.h"
#include "systems/spawners.h"
#include "systems/world.h"

namespace systems::spawnkinds {

namespace {

namespace links = spawners::links;
using spawners::createSpawner;
using spawners::hasDefaultNearRect;

// Altar kinds of the altar system.
constexpr int kAltarGun = 0;
constexpr int kAltarShield = 1;
constexpr int kAltarJetpack = 2;
constexpr uint32_t kRotblockFollowsCamera = 1u << 2;

enum : SpawnKind {
    kBreakable = 2,
    kGunAltar = 11,
    kJetpackAltar = 12,
    kShieldAltar = 13,
    kAltarExit = 14,
    kWildcardAltar = 15,
    kObsidian = 32,
    kTrapdoor = 35,
    kBridge = 39,
    kRotblock = 55,
    kShardrock = 57,
    kHardrock = 58,
    kBossHardrock = 59,
    kGap62 = 62,
    kGap65 = 65,
    kBollyNest = 67,
    kDeathRay = 75,
    kSlideblock = 76,
    kOnOffSwitch = 77,
    kShootableOnOffSwitch = 78,
    kClockworkKey = 95,
    kTotummyDoor = 98,
    kTotummyHand = 99,
    kLiftPlatform = 112,
    kBiggieFace = 165,
    kZookeeper = 178,
    kTwoPlayerAltar = 221,
    // Must stay kKindCount - 1, as it is the bound tested before the kind tables are indexed.
    kLastKind = 228,
};

// A record when the entity's near rectangle was widened in the level data,
// else the actor at once for the whole visit.
void recordUnlessDefaultNear(const SpawnInfo* info) {
    // The immediate path asks no canSpawn and leaves no record, so the spawner's passes neither
    // remove nor remake that actor.
    const ActorImpl* impl = kindImpls[info->kind];
    if (hasDefaultNearRect(info))
        spawnImmediately(info, impl);
    else
        createSpawner(info, impl);
}

}  // namespace

const ActorImpl* implOf(SpawnKind kind, bool twoPlayer) {
    if (kind > kLastKind) return nullptr;
    if (twoPlayer && twoPlayerKindImpls[kind]) return twoPlayerKindImpls[kind];
    return kindImpls[kind];
}

void addEntity(const SpawnInfo* info) {
    const SpawnKind kind = info->kind;
    // Tested before kindImpls is read; a greater number is dropped without a log line.
    if (kind > kLastKind) return;
    const ActorImpl* impl = kindImpls[kind];
    switch (kind) {
        case kPlayerStart:
        case kGap62:
        case kGap65:
            return;
        case kBreakable:
            links::prepareBreakableSpawn(info, createSpawner(info, impl));
            return;
        case kGunAltar:
            links::spawnAltar(info, kAltarGun, false);
            return;
        case kJetpackAltar:
            links::spawnAltar(info, kAltarJetpack, false);
            return;
        case kShieldAltar:
            links::spawnAltar(info, kAltarShield, false);
            return;
        case kWildcardAltar:
            // The gun kind only fills the parameter: with wildcard set, the altar system's last
            // wildcard kind is taken.
            links::spawnAltar(info, kAltarGun, true);
            return;
        case kAltarExit:
            // The only case that looks at the two-player table; the other records and actors made
            // here use the kindImpls entry.
            createSpawner(info, implOf(kind, world::isMultiplayerMode()));
            return;
        case kObsidian:
            createSpawner(info, impl);
            links::prepareObsidianSpawn(info);
            return;
        case kSlideblock:
            if (links::slideblockIsSound(info)) recordUnlessDefaultNear(info);
            return;
        case kTrapdoor:
        case kClockworkKey:
            recordUnlessDefaultNear(info);
            return;
        // spawnImmediately does not consult canSpawn, so it is asked here; for a record doSpawn
        // would ask it.
        case kTotummyHand:
            // A hand whose polyline the level lacks is not made at all.
            if (impl->canSpawn && !impl->canSpawn(info)) return;
            spawnImmediately(info, impl);
            return;
        case kBridge:
        case kLiftPlatform:
        case kBiggieFace:
        case kZookeeper:
            spawnImmediately(info, impl);
            return;
        case kRotblock:
            // Bit 2 decides: a parameter of 5 gets a record, one of 3 an actor for the whole
            // visit.
            if (info->spawnParam & kRotblockFollowsCamera)
                createSpawner(info, impl);
            else
                spawnImmediately(info, impl);
            return;
        case kShardrock:
            createSpawner(info, impl);
            links::prepareShardrockSpawn(info);
            return;
        case kHardrock:
            createSpawner(info, impl);
            links::prepareHardrockSpawn(info);
            return;
        case kBossHardrock:
            createSpawner(info, impl);
            links::prepareBossHardrockSpawn(info);
            return;
        case kBollyNest:
            // Checked before the record is made, since a record once appended stays until the next
            // level opens.
            if (!links::bollyNestIsSound(info)) return;
            createSpawner(info, impl);
            links::prepareBollyNestSpawn(info);
            return;
        case kDeathRay:
            links::prepareDeathRaySpawn(info, createSpawner(info, impl));
            return;
        case kOnOffSwitch:
        case kShootableOnOffSwitch:
            createSpawner(info, impl);
            // Runs as the level opens, so before a pass can make the switch's actor.
            world::loadSwitchState(info->spawnParam);
            return;
        case kTotummyDoor:
            createSpawner(info, impl);
            links::prepareTotummyDoor(info);
            return;
        case kTwoPlayerAltar:
            links::spawnMAltar(info);
            return;
        default:
            // impl must not be none here: doSpawn reads through it untested, so a kind with an
            // empty table entry needs a case of its own.
            createSpawner(info, impl);
            return;
    }
}

}  // namespace systems::spawnkinds
