// Precise and the rumbly cave: the digger's talks and the bulb that lights
// his cave, Deduver's line at the dark entry, the pooki Precise pops up to
// keep (the boulder chase and its timed quakes begin), and on the way out
// the pooki given back and the dry floor giving way under the player, who
// tumbles into the cave's core and rolls on towards the bears.
#include "actors/jungle/earthquakes.h"
#include "actors/mech/dryground.h"
#include "actors/npcs/appearhide.h"
#include "drune/audio.h"
#include "drune/systems/camera.h"
#include "drune/systems/rumbler.h"
#include "korri/utils.h"
#include "savedata.h"
#include "scripts/questlinks.h"
#include "scripts/rumblyjunglescripts.h"
#include "scripts/rumblyjunglescripts_internal.h"
#include "scripts/steps.h"
#include "systems/debris.h"
#include "systems/overlay.h"
#include "systems/player.h"

namespace scripts::rumblyjunglescripts {

namespace {

using namespace detail;
using drune::types::Vec2f;
using systems::actors::Actor;
namespace cam = drune::systems::camera;
namespace npcs = actors::npcs;
namespace player = systems::player;

constexpr unsigned kPookiQuest = 12;  // questActive with the bulb; questDone once pooki 6 is had
constexpr unsigned kCoreFallen = 26;  // questActive from the fall on
constexpr int32_t kCaveReturnPoint = 398;  // where the pooki is taken
constexpr int32_t kCoreSavePoint = 405;
constexpr int kDefaultPlayers = -1;

// Sounds.
constexpr uint16_t kPookiTaken = 116;
constexpr int32_t kPookiTakenRate = 1126;
constexpr uint16_t kPopUp = 101;
constexpr uint16_t kDigAway = 133;
constexpr uint16_t kQuakeRumble = 55;
constexpr uint16_t kFloorCracks = 54;

// The Precise nearest the player: the level has one in the hall and one
// hidden near each place where he pops up.
Actor* precise() { return steps::nearestOfKind(&npcs::PreciseImpl, steps::playerCentre()); }

// His feet: centre x and bottom, 24.8.
Vec2f feetOf(const Actor* a) { return {a->body.x + a->body.w * 128, a->body.y + a->body.h * 256}; }

// He pops out of the ground (or digs himself away) in a spray of rock.
void preciseMoves(uint8_t to, int16_t beforeDebris) {
    Actor* p = precise();
    if (!p) return;
    npcs::precise::setState(p, to);
    steps::wait(beforeDebris);
    if (Actor* q = precise()) preciseDebris(feetOf(q));
}
void precisePopsUp() { preciseMoves(npcs::prAppearing, 2); }
void preciseDigsAway() { preciseMoves(npcs::prHiding, 10); }

// The bulb flies from the player to Precise, and is his whether he was
// there to catch it or not.
void handBulbOver() {
    steps::handOver(kBulb, precise());
    if (!steps::hasPickup(kBulb)) steps::addPickup(kBulb);
    steps::markPickupUsed(kBulb);
}

void rumble(int32_t strength, int32_t decay, int64_t hold) {
    drune::systems::rumbler::quickRumble(strength, decay, hold, 0, kDefaultPlayers);
}

// A raw sound brought down by `step` a frame from `from` to 0, then cancelled.
void fadeAway(drune::audio::SoundInstance sound, int32_t from, int32_t step) {
    for (int32_t v = from; v >= 0; v -= step) {
        drune::audio::setVolume(sound, v);
        steps::yieldFrame();
    }
    drune::audio::cancel(sound);
}

// ---- Precise's talks

void Precise_First() {
    steps::say(kPrecise, 1268);
    steps::say(kDeduver, 1269);
    steps::sayLines(kPrecise, 1270, 1272);
}

void Precise_First_WithoutBulb() {
    steps::say(kDeduver, 1273);
    steps::sayLines(kPrecise, 1274, 1275);
}

// The bulb goes to Precise (before his praise at the first talk, after it at
// a later one) and lights the cave.
void Precise_WithBulb(bool first) {
    if (first) handBulbOver();
    steps::sayLines(kPrecise, 1276, 1278);
    if (!first) handBulbOver();
    steps::say(kPrecise, 1279);
    steps::wait(10);
    openDarkness(1280);
    steps::wait(50);
    closeDarkness();
    steps::sayLines(kPrecise, 1280, 1281);
    steps::friendCard(kPreciseCard);
    steps::setQuestActive(kPookiQuest);
    steps::setQuestDone(kBulbHandedOver);
    questlinks::tryToStartPookiQuests();
    setFlag(kCaveLit);
}

void Precise_Repeat_WithoutBulb() { steps::sayLines(kPrecise, 1282, 1283); }
void Precise_Repeat_AfterGivingBulb() { steps::sayLines(kPrecise, 1284, 1286); }
void Precise_Repeat_AfterCollectingPooki() { steps::sayLines(kPrecise, 1287, 1289); }

}  // namespace

void preciseDebris(Vec2f at) {
    constexpr uint16_t kRock = 332;
    auto throwOne = [&](void (*create)(Vec2f, Vec2f, uint16_t)) {
        const int32_t vx = korri::utils::randomBelow(1281) - 640;
        const int32_t vy = korri::utils::randomBelow(769) - 768;
        create(at, {vx, vy}, kRock);
    };
    for (int i = 0; i < 2; ++i) throwOne(systems::debris::createRumblyJungleDebris);
    for (int i = 0; i < 2; ++i) throwOne(systems::debris::createSmallRumblyJungleDebris);
}

void TalkToPrecise(Coro&) {
    const bool first = !steps::questDone(kBulbHandedOver) && !flag(kPreciseMet);
    steps::lockInput();
    standWithin(891, 909, 898, 902, true);
    if (first) {
        Precise_First();
        if (steps::questDone(kBulbFromCrox))
            Precise_WithBulb(true);
        else
            Precise_First_WithoutBulb();
        setFlag(kPreciseMet);
    } else if (!steps::questDone(kBulbFromCrox)) {
        Precise_Repeat_WithoutBulb();
    } else if (!steps::questDone(kBulbHandedOver)) {
        Precise_WithBulb(false);
    } else if (steps::questDone(kPookiQuest)) {
        Precise_Repeat_AfterCollectingPooki();
    } else {
        Precise_Repeat_AfterGivingBulb();
    }
    steps::unlockInput();
}

void EnterRumblyCave(Coro&) {
    clearFlag(kOnTheWayOut);
    if (flag(kCaveLineConsidered)) return;
    setFlag(kCaveLineConsidered);
    if (steps::questDone(kBulbHandedOver)) return;
    steps::say(kDeduver, steps::questDone(kBulbFromCrox) ? 1267 : 1266);
}

void RumblyCaveOnTheWayOut(Coro&) { setFlag(kOnTheWayOut); }

void CollectCavePooki(Coro& co) {
    player::setSpawnPos(kCaveReturnPoint);
    steps::sound(kPookiTaken, kPookiTakenRate);
    steps::lockInput();
    steps::wait(15);
    if (flag(kCaveLit)) steps::say(kDeduver, 1290);
    if (steps::questDone(kBearsBeaten)) {
        // Precise has given up on it: the pooki is the player's at once.
        steps::give(kCavePooki);
        steps::setQuestDone(kPookiQuest);
        questlinks::GotSomePooki(co);
    } else {
        steps::wait(20);
        precisePopsUp();
        steps::sound(kPopUp);
        steps::wait(50);
        steps::sayLines(kPrecise, 1291, 1292);
        steps::wait(10);
        if (Actor* p = precise()) {
            steps::handOver(kCavePooki, p);
        } else {
            if (!steps::hasPickup(kCavePooki)) steps::addPickup(kCavePooki);
            steps::markPickupUsed(kCavePooki);
        }
        steps::wait(30);
        setFlag(kPreciseHoldsPooki);
        steps::sound(kDigAway);
        preciseDigsAway();
        steps::wait(40);
    }

    // The cave starts to shake for good.
    steps::screenShake(512, 0);
    const drune::audio::SoundInstance quake = drune::audio::playSoundRaw(kQuakeRumble);
    rumble(128, 0, 0);
    steps::wait(60);
    steps::say(kDeduver, 1293);
    steps::screenShake(0, 0);
    actors::earthquakes::state.boulderChaseActive = 1;
    actors::earthquakes::enableTimedEarthquakes();
    steps::cameraGlideBackToPlayer(32);
    steps::unlockInput();
    rumble(128, 4, 0);
    fadeAway(quake, 256, 8);
}

void FallIntoRumblyCore(Coro& co) {
    if (steps::questDone(kBearsBeaten) || !flag(kOnTheWayOut)) return;
    steps::lockInput();
    if (flag(kPreciseHoldsPooki)) {
        steps::wait(20);
        precisePopsUp();
        steps::sound(kPopUp);
        steps::wait(50);
        steps::say(kPrecise, 1294);
        steps::give(kCavePooki);
        steps::setQuestDone(kPookiQuest);
        questlinks::GotSomePooki(co);
        steps::stopSong(5);
        steps::sayLines(kPrecise, 1295, 1296);
        steps::sound(kDigAway);
        preciseDigsAway();
    } else {
        steps::stopSong(5);
    }
    clearFlag(kPreciseHoldsPooki);

    // A loosened rock: the floor starts to go.
    const drune::audio::SoundInstance quake = drune::audio::playSoundRaw(kQuakeRumble);
    const auto& b = player::state.body;
    cam::lookAtWithSpeed(Vec2f{b.x + b.w * 128 - 1024, (cam::cameraCenter.y + 8) * 256}, 16, true);
    rumble(76, 0, 0);
    steps::screenShake(256, 0);
    steps::wait(10);
    steps::wait(40);
    steps::say(kDeduver, 1297);
    rumble(128, 0, 0);
    steps::wait(10);
    steps::sound(kFloorCracks);
    fadeAway(quake, 240, 16);
    steps::screenShake(256, 0);
    steps::wait(90);
    steps::screenShake(0, 0);
    steps::wait(10);
    openDarkness(1280);
    steps::wait(10);

    // Down it goes.
    actors::dryground::forceCrumble = 1;
    player::state.vel.y = -256;
    player::breakShield(0, 86, true);
    steps::faceRight();
    steps::yieldFrame();
    player::tumble();
    rumble(256, 25, 60);
    steps::wait(10);
    steps::setQuestActive(kCoreFallen);
    steps::saveAtLevelPoint(kCoreSavePoint);
    steps::cameraGlideBackToPlayer(8);
    steps::wait(30);
    steps::yieldFrame();
    steps::waitUntil([] { return player::state.onFloor; });
    closeDarkness();

    // Landed: the player rolls off towards the core.
    player::state.vel = {-384, -640};
    player::state.hflip = true;
    player::beginRolling();
    cam::bounceAmount = {0, 2};
    cam::bounceFrame = 0;
    cam::shakeRepeats = 0;
    cam::shakeTimer = 0;
    steps::wait(10);
    steps::unlockInput();
    systems::overlay::state.pausingDisabled = true;
}

}  // namespace scripts::rumblyjunglescripts
