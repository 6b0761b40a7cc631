/*
 * Answers two kinds of question for the level procedures: which icon an entity gets on the room
 * map, and what the game state currently is. Both work from the save record, the world state and
 * the live actor list, and keep nothing of their own. The icon procedures build on the terms,
 * which in turn rely on bit returning false for an index out of range, so a bad id reads as not
 * set. What belongs to other characters and scripts is fetched through links.
 */
#include "output/levelprocs/levelprocs.h"

#include <iterator>

#include "actors/pickup.h"
#include "output/levelprocs/links.h"
#include "output/levelprocs/terms.h"
#include "scripts/rumblyjunglescripts.h"
#include "systems/actors.h"
#include "systems/altars.h"
#include "scripts/totummyscripts.h"
#include "systems/levelpoints.h"
#include "systems/player.h"
#include "systems/spawnkinds.h"
#include "systems/world.h"
#include "wendle/savedata.h"

namespace levelprocs {

namespace {

using savedata::sav;

// The shift binds before the mask: a spawnParam of 0x14 gives kind 5.
uint32_t pickupKindOf(const SpawnInfo* info) { return info->spawnParam >> 2 & 0xFF; }

// Collected pickups show no icon: 0 once the kind was received, else `frame`.
int64_t unlessHeld(const SpawnInfo* info, int64_t frame) { return terms::has(pickupKindOf(info)) ? iconNone : frame; }

// The range test must come first, because it protects the table lookup.
bool pointInCurrentLevel(uint32_t point) {
    return point < systems::levels::kLevelPointCount &&
           systems::levels::levelPointLevels[point] == systems::world::state.currentLevelId;
}

}  // namespace

// ---- icons

int64_t getNoMapIcon(const SpawnInfo*) { return iconNone; }

int64_t getDoorMapIcon(const SpawnInfo*) { return iconDoor; }

int64_t getPickupMapIcon(const SpawnInfo* info) { return unlessHeld(info, iconPickup); }

int64_t getOrangeMapIcon(const SpawnInfo* info) {
    return terms::bit(sav.outpostFlags, 7) ? unlessHeld(info, iconOrange) : iconNone;
}

int64_t getCassettediskMapIcon(const SpawnInfo* info) {
    return terms::quest(72) ? unlessHeld(info, iconCassette) : iconNone;
}

int64_t getShardboxMapIcon(const SpawnInfo* info) {
    return terms::bit(sav.shardBoxesBroken, info->spawnParam >> 2 & 0x1F) ? iconShardBox + 1 : iconShardBox;
}

int64_t getCheckpointMapIcon(const SpawnInfo* info) {
    // The bit counts as 0 or 1, so a set bit moves frame 16 to 17.
    return iconCheckpoint + terms::bit(sav.checkpointsActivated, info->spawnParam >> 18 & 0x3F);
}

int64_t getAltarMapIcon(const SpawnInfo* info) {
    uint8_t altarKind = 0;
    int64_t frame = iconNone;
    // Entity kinds 12 and 13 map crosswise: 13 is altar kind 1 and 12 is altar kind 2. Kind 15
    // returns at once and never shows the unused frame.
    switch (info->kind) {
        case 11: frame = iconAltarKind0; break;
        case 13: altarKind = 1; frame = iconAltarKind0 + 1; break;
        case 12: altarKind = 2; frame = iconAltarKind0 + 2; break;
        case 15: return iconWildcardAltar;
        default: break;  // like altar kind 0, with no frame of its own
    }
    const uint8_t planet = systems::world::state.currentPlanet;
    // A planet without an entry in altarPathBits counts as unused, but its altar still gets its
    // own frame while that kind is the current one.
    const bool used = planet < std::size(sav.altarPathBits) && terms::bit(sav.altarPathBits[planet], altarKind);
    return used || systems::altars::currentAltarIsKind(altarKind) ? frame : iconAltarUnused;
}

int64_t getAltarExitMapIcon(const SpawnInfo*) {
    switch (getQuestPathByPlayerState()) {
        case 0: return iconAltarExitPath0;
        case 1: return iconAltarExitPath1;
        case 2: return iconAltarExitPath2;
        default: return iconAltarExitNoPath;
    }
}

int64_t getAlbyMapIcon(const SpawnInfo*) {
    if (sav.outpostStage < 14 || !links::albyOnCurrentPlanet()) return iconNone;
    return getIconFrame(62);
}

int64_t getShipMapIcon(const SpawnInfo* info) {
    // An entity without a procedure skips this test. Only the visible answer is used here; the
    // ship's whereabouts come from sav.shipPoint below, where 0 shows the icon in any level.
    if (const auto proc = info->procAs<systems::levels::DestinationProc>()) {
        bool visible = false;
        uint32_t point = 0;
        proc(&visible, &point);
        if (!visible) return iconNone;
    }
    return sav.shipPoint == 0 || pointInCurrentLevel(sav.shipPoint) ? iconShip : iconNone;
}

int64_t getIconFrame(int friendId) { return iconStranger + terms::friendOf(friendId); }

int64_t getIconFrame(const SpawnInfo* info, int friendId) {
    // A null info or an entity without a guard counts as allowed, so only a guard that returns
    // false hides the character.
    if (const auto guard = info ? info->procAs<systems::levels::SpawnGuard>() : nullptr; guard && !guard())
        return iconNone;
    return getIconFrame(friendId);
}

// ---- terms

namespace terms {

bool quest(int64_t id) { return bit(sav.questDone, id); }
bool active(int64_t id) { return bit(sav.questActive, id); }
bool has(int64_t kind) { return bit(sav.pickupHave, kind); }
bool friendOf(int64_t id) { return bit(sav.friendBits, id); }
bool mission() { return bit(sav.modeFlags, 0); }
int64_t difficulty() { return savedata::opts.difficulty; }
int64_t ability() { return ::player_getState(); }
bool switchOn(int64_t group) { return bit(systems::world::state.switchCurr, group); }
int64_t savePoint() { return sav.savePoint; }

namespace {

systems::actors::Actor* firstOf(int kind) {
    // Actors are matched by implementation, not by entity kind, so kinds that share one cannot be
    // told apart here. An unknown kind or an empty table slot finds nothing.
    const auto* impl = kind >= 0 && kind < systems::spawnkinds::kKindCount ? systems::spawnkinds::kindImpls[kind] : nullptr;
    if (!impl) return nullptr;
    for (auto* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == impl) return a;
    return nullptr;
}

const drune::types::Body& playerBody() { return systems::player::state.body; }

}  // namespace

bool alive(int kind) { return firstOf(kind) != nullptr; }

int64_t place(int kind) {
    const auto* a = firstOf(kind);
    // -1 can also mean a live actor for which links::placeOf has no place, so use alive to test
    // for presence.
    return a ? links::placeOf(a) : -1;
}

bool alivePickup(int64_t kind) {
    for (auto* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &actors::pickup::PickupItemImpl &&
            systems::actors::dataOf<actors::pickup::PickupItem>(a).pickupKind == kind)
            return true;
    return false;
}

int64_t playerBodyLeft() { return playerBody().x >> 8; }

// The position is 24.8 but the width is whole pixels, so only x is shifted. An odd width rounds
// down: 13 adds 6.
int64_t playerCentreX() { return (playerBody().x >> 8) + playerBody().w / 2; }

bool playerCentreWithin(int64_t x, int64_t y, int64_t r) {
    const int64_t dx = playerCentreX() - x;
    const int64_t dy = (playerBody().y >> 8) + playerBody().h / 2 - y;
    // Comparing squares avoids a root, and 64-bit values leave room for them. The edge of the
    // circle counts as inside.
    return dx * dx + dy * dy <= r * r;
}

bool scriptedSpawnInside(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    const auto& p = systems::player::state.scriptedSpawnPos;
    const auto within = [](int64_t v, int64_t lo, int64_t hi) {
        // One unsigned comparison tests both ends, since a value below the range wraps to a huge
        // number. For 10 to 12 pixels it accepts 2561 to 3071 and rejects 2560 and 3072. hi must
        // be greater than lo, because equal bounds would wrap the limit itself.
        return static_cast<uint64_t>(v - (lo * 256 + 1)) <= static_cast<uint64_t>((hi - lo) * 256 - 2);
    };
    return within(p.x, left, right) && within(p.y, top, bottom);
}

int64_t pointX(int64_t point) {
    // A point outside the table gives 0, which a caller cannot tell from a real x of 0.
    return point >= 0 && point < systems::levels::kLevelPointCount ? systems::levels::levelPoints[point].x : 0;
}

bool leafRideStarted(bool temple) {
    return temple ? scripts::totummyscripts::state.TotummyLeafRideStarted
                  : scripts::rumblyjunglescripts::state.RumblyJungleLeafRideStarted;
}

void clearSwitchNext(int64_t group) { systems::world::setSwitch(static_cast<int>(group), false); }

}  // namespace terms

}  // namespace levelprocs
