/*
 * Reads and changes the game's shared state for the levels: save-record bits, camera limits,
 * songs, visual and polyline numbers, and a few one-off steps. Nothing is kept here; results are
 * returned or written straight into the save record and the player, camera and spawner states. The
 * region rules are plain functions of a point in pixels, and the choose procedures feed them a
 * body centre and store the answer. Body positions are 24.8 fixed point, so they are scaled
 * wherever they meet pixel or cell numbers.
 */
#include "output/scenes/levellines.h"

#include "drune/systems/camera.h"
#include "drune/systems/transition.h"
#include "output/scenes/level_hooks.h"
#include "systems/actors.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/spawners.h"
#include "systems/spawnkinds.h"
#include "systems/world.h"
#include "wendle/savedata.h"
#include "wendle/toasts.h"

namespace output::scenes::lines {

namespace {

namespace audio = drune::audio;
namespace player = systems::player;
namespace world = systems::world;
using savedata::sav;

constexpr bool within(int64_t v, int64_t lo, int64_t hi) { return lo <= v && v <= hi; }

constexpr uint16_t kSavingToastFrames = 100;
constexpr uint16_t kDrillableRockKind = 57;
constexpr uint16_t kCrateKind = 60;
constexpr uint16_t kRumblySaveWithCircle = 405;

}  // namespace

bool questActive(unsigned quest) { return savedata::testBit(sav.questActive, quest); }
bool questDone(unsigned quest) { return savedata::testBit(sav.questDone, quest); }
void setQuestActive(unsigned quest) { savedata::setBit(sav.questActive, quest); }
void setQuestDone(unsigned quest) { savedata::setBit(sav.questDone, quest); }
bool hasPickup(unsigned kind) { return savedata::testBit(sav.pickupHave, kind); }
bool pickupUsed(unsigned kind) { return savedata::testBit(sav.pickupUsed, kind); }
void setPickupUsed(unsigned kind) { savedata::setBit(sav.pickupUsed, kind); }
bool hasFriend(unsigned id) { return savedata::testBit(sav.friendBits, id); }
bool missionMode() { return (sav.modeFlags & 1) != 0; }

// The have bit keeps a second call from adding the pickup again. The used bit is set on both
// paths, so a pickup received elsewhere ends up used too.
void givePickup99Once() {
    constexpr unsigned kKind = 99;
    if (!hasPickup(kKind)) savedata::addPickup(kKind);
    setPickupUsed(kKind);
}

// World sizes are held in cells of 16 px: 40 cells give 640.
int64_t W() { return world::state.width * 16; }
int64_t H() { return world::state.height * 16; }

void setCameraBounds(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    drune::systems::camera::cameraBounds = {left, top, right, bottom};
}

// A y of -12 px is stored as -3072. Without force a camera update already asked for stays pending,
// since the flag is only ever set here, not cleared.
void setCamDisplacement(int32_t x, int32_t y, bool force) {
    player::state.camCenterDisplacement = {x * 256, y * 256};
    if (force) player::state.forceCamUpdate = true;
}

void circleAroundPlayer(int32_t radius) {
    drune::systems::transition::limitedOpeningCircle(nullptr, radius, &player::state.playerScreenPos);
}

void saveAtPoint(int32_t point) {
    if (savedata::getSavePoint() == point) return;
    toasts::showSavingToast(kSavingToastFrames);
    // The point has to be set before the save, or the record written would still name the old one.
    player::setSavePoint(point);
    savedata::save();
}

Music byAbility(const HubSongs& songs) {
    switch (player_getState()) {
        case 1: return songs.noGun;
        case 2: return songs.noJet;
        case 3: return songs.noShield;
        default: return songs.hub;
    }
}

// The altar numbers run the other way round from the ability sets in byAbility: 0 here is
// NoShield, where 1 there is NoGun. The two switches can't share one index.
Music byAltar(const HubSongs& songs) {
    switch (hooks::getMAltarMusicNumber()) {
        case 0: return songs.noShield;
        case 1: return songs.noJet;
        case 2: return songs.noGun;
        default: return songs.hub;
    }
}

// The box is tested first because it lies inside the upper area that the next line answers with 0.
// So (1200, 200) gives 1, (500, 200) gives 0, y 800 gives 2 and y 960 gives 0 again.
uint32_t trainStationVisual(Vec2i c) {
    if (within(c.x, 1024, 1400) && within(c.y, 156, 320)) return 1;
    if (c.y <= 672) return 0;
    if (c.y <= 959) return 2;
    return 0;
}

// The top strip gives 1 at any x. Below it the limit depends on the column: at y 800 an x of 900
// gives 0, but an x of 500 gives 1.
uint32_t outpostBasementVisual(Vec2i c) {
    if (c.y <= 329) return 1;
    if (within(c.x, 864, 1855)) return c.y <= 936 ? 0 : 1;
    return c.y >= 689 ? 1 : 0;
}

uint32_t zootelVisual(Vec2i c) { return within(c.x, 32, 416) && within(c.y, 1728, 2048) ? 1 : 0; }

// The x tests run from right to left, and the first that holds decides alone: a point that fails
// its band's limits gets 0 without trying the others. For example (1000, 1250) gives 1, (800, 400)
// gives 2, (300, 1800) gives 3, and x 600 gives 0 at any y.
int64_t zanduniaPolyline(Vec2i c) {
    if (c.x >= 960) return within(c.y, 1216, 1280) && c.x <= 1072 ? 1 : 0;
    if (c.x >= 752) return within(c.y, 384, 464) && c.x <= 944 ? 2 : 0;
    if (c.x >= 64) return c.x <= 560 && within(c.y, 1776, 1984) ? 3 : 0;
    return 0;
}

void chooseZanduniaPolyline() {
    player::geyserPolyline = zanduniaPolyline(player::state.center);
}

uint8_t trainStationReturnToShip() {
    constexpr int32_t kBelow = 912 * 256;  // 24.8
    return player::state.body.y > kBelow ? 3 : 0;
}

void retireDrillableRocks() {
    auto& spawners = systems::spawners::state;
    for (int64_t i = 0; i < spawners.count; ++i) {
        systems::spawners::Spawner& s = spawners.spawners[i];
        if (!s.spawnInfo || s.spawnInfo->kind != kDrillableRockKind) continue;
        // This is a count, not a flag, so each call adds one to every matching record.
        s.disabledCount += 1;
        // The 2 x 2 cells the rock's spawn hook made solid (the cell of the
        // point 8 px up and left of the entity, shifted as the hook does).
        const int64_t left = ((s.spawnInfo->x - 8) >> 4) * 16;
        // The shift rounds down to a whole cell: a spawn y of 100 gives 92 >> 4 = 5, so the cells
        // from 80 to 112 are restored.
        const int64_t top = ((s.spawnInfo->y - 8) >> 4) * 16;
        world::restoreCells({left, top, left + 32, top + 32});
        // A rock the spawner has already made goes too, with its own cells.
        if (systems::actors::Actor* rock = s.actor) {
            // Twelve bits drop the 8 fraction bits and the 4 bits within a cell: 100 px is stored
            // as 25600, which gives cell 6 and pixel 96.
            const int64_t x = (rock->body.x >> 12) * 16, y = (rock->body.y >> 12) * 16;
            world::restoreCells({x, y, x + 32, y + 32});
            systems::actors::destroyActor(rock);
        }
    }
}

void bringFirstCrateForward() {
    // Actors carry no kind number that is read here; a crate is known by sharing the
    // implementation pointer registered for its kind.
    const systems::actors::ActorImpl* crate = systems::spawnkinds::kindImpls[kCrateKind];
    for (systems::actors::Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
        if (a->impl != crate) continue;
        hooks::setCrateSpritePriority(a, 1);
        return;
    }
}

// The story test comes first and wins even in the hall, in which case the flag below is left as it
// was. Otherwise the hall gets the wider circle of 56 and any other place 28.
void rumblyCoreCircle() {
    const Vec2i c = player::bodyCenter(player::state.body);
    const bool inHall = within(c.x, 688, 2000) && within(c.y, 704, 1008);
    if (pickupUsed(20) || (questActive(26) && !questDone(26) && savedata::getSavePoint() == kRumblySaveWithCircle)) {
        drune::systems::transition::openingCircle(nullptr);
    } else if (inHall) {
        // Clears bit 5 alone: 0x0021 becomes 0x0001.
        sav.rumblyFlags = static_cast<uint16_t>(sav.rumblyFlags & ~(1u << 5));
        circleAroundPlayer(56);
    } else {
        circleAroundPlayer(28);
    }
}

}  // namespace output::scenes::lines

namespace output::scenes::mp_zandunia {

namespace {
constexpr bool within(int64_t v, int64_t lo, int64_t hi) { return lo <= v && v <= hi; }
}  // namespace

// Several x ranges overlap on the right side, but their y ranges don't, so the order of those
// tests doesn't change the answer. At x 1776, y 600 gives 1, y 1600 gives 3 and y 1800 gives 4.
int64_t polylineAt(drune::types::Vec2i c) {
    if (c.x >= 1480) {
        if (within(c.y, 572, 784) && c.x <= 1872) return 1;
        if (c.x >= 1776 && within(c.y, 1552, 1680) && c.x <= 1968) return 3;
        if (c.x >= 1680 && within(c.y, 1760, 1856) && c.x <= 1776) return 4;
        return 0;
    }
    if (within(c.x, 64, 720)) return within(c.y, 1536, 1776) ? 2 : 0;
    if (within(c.x, 1056, 1104)) return within(c.y, 256, 320) ? 5 : 0;
    return 0;
}

int64_t getPolylineIndexForPlayer(int player) {
    return polylineAt(systems::player::bodyCenter(systems::multiplayer::mplayerBody(player)));
}

void choosePolylines() {
    for (int i = 0; i < 2; ++i) systems::multiplayer::mplayerSetGeyserPolyline(i, getPolylineIndexForPlayer(i));
}

}  // namespace output::scenes::mp_zandunia
