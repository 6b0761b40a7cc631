// The treasure room: Captain Mamacuda camping outside it with her goons, the
// Treasure Key glowing once the hero owns the Teleport Module (the lasers go
// off), the key unlocking the door, the room that is only a gift shop, and
// the start of her fight in front of the door as the hero steps out again.
#include <cstdint>

#include "actors/goonzbomb.h"
#include "actors/mamacuda/fightsteps.h"
#include "actors/mamacuda/mamacuda.h"
#include "actors/mech/bridge.h"
#include "actors/mech/trapdoor.h"
#include "actors/npcs/goon.h"
#include "actors/temple/clockworkkey.h"
#include "actors/temple/totummydoor.h"
#include "actors/temple/totummypadlock.h"
#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "drune/systems/rumbler.h"
#include "drune/utils.h"
#include "korri/graphics/palusage.h"
#include "korri/platform.h"
#include "savedata.h"
#include "scripts/places.h"
#include "scripts/steps.h"
#include "scripts/totummyscripts.h"
#include "scripts/totummyscripts_internal.h"
#include "systems/actors.h"
#include "systems/bosshealthbar.h"
#include "systems/debris.h"
#include "systems/player.h"
#include "systems/player/scripted.h"
#include "systems/spawners.h"
#include "systems/world.h"

namespace scripts::totummyscripts {

namespace {

using namespace detail;
using drune::types::Vec2f;
using systems::actors::Actor;
using systems::actors::ActorRef;
namespace cam = drune::systems::camera;
namespace goon = actors::npcs::goon;
namespace mama = actors::mamacuda;

constexpr int kDefaultPlayers = -1;
constexpr uint8_t kTreasureKey = 32;
constexpr unsigned kZanduniaFightStarted = 9, kZanduniaRetried = 13;
constexpr int32_t kTreasureRoomSavePoint = 460;
constexpr uint8_t kSongIntro = 23, kSongFight = 22, kJingleLaugh = 125, kJingleWoof = 155;
constexpr int32_t kMaxBossWait = 60;  // frames the fight start waits for the deferred boss

bool flag(unsigned bit) { return trialFlag(bit); }
// The shift binds tighter than the mask, so bit 9 tests the value 512.
bool zanduniaFlag(unsigned bit) { return (savedata::sav.zanduniaFlags >> bit & 1u) != 0; }

bool playerFacesLeft() { return systems::player::state.hflip; }

// The view raised 16 pixels at once (the door and the room's counter show).
void raiseView() {
    // The whole displacement is replaced, x included. tryStartMamacudaFight starts from this
    // value, lifts y further to -27 pixels and puts this one back if the boss cannot be made.
    systems::player::state.camCenterDisplacement = {0, -16 * 256};
    systems::player::state.forceCamUpdate = true;
}
// Halves the 256 that musicBack restores. Both scripts that dip the music end with musicBack, so
// an early return added between the two would leave it quiet.
void musicDip() { steps::musicFade(128, 5); }
void musicBack() { steps::musicFade(256, 5); }

void shake(int32_t amount, int32_t decay) {
    // Repeats, timer and target are reset as well, so that a shake still running does not leak
    // into the new one.
    cam::shakeAmount = amount, cam::shakeDecay = decay;
    cam::shakeRepeats = 0, cam::shakeTimer = 0, cam::shakeTarget = 0;
}

// ---- Mamacuda outside

void Mamacuda_First() {
    steps::cameraGlideTo(776, 904, 5, true);
    steps::sayLines(kMamacuda, 1658, 1661);
    // A goon tries the lasers.
    const ActorRef sent(places::goonSentAtTheLasers());
    if (!sent) korri::logf("TalkToMamacudaOutside: no room for the goon; the lasers zap nobody.");
    glideTo({800 * 256, 904 * 256}, 10);
    steps::wait(10);
    steps::faceRight();
    steps::wait(10);
    if (Actor* g = sent.get()) goon::of(g).vx = -358;
    steps::wait(26);
    steps::sound(91, 1689);
    steps::wait(1);
    // Negative vy is up, so the zap throws him into the air while he still drifts left, a little
    // slower than he ran.
    if (Actor* g = sent.get()) goon::of(g).vx = -256, goon::of(g).vy = -870;
    steps::wait(70);
    steps::cameraGlideTo(776, 904, 10, true);
    steps::faceLeft();
    steps::wait(30);
    steps::say(kDeduver, 1662);
    steps::sayLines(kMamacuda, 1663, 1665);
    steps::cameraGlideBackToPlayer(8);
}

void Mamacuda_Repeat() { steps::say(kMamacuda, 1666); }

// ---- the retry lines

void sayRetryLine() {
    uint8_t& n = state.mamacudaRepeat;
    if (n == 2 && zanduniaFlag(kZanduniaRetried)) {
        // Once she has been retried on Zandunia too, this line for good.
        steps::say(kMamacuda, 1677);
        // Returning without counting keeps n at 2, so the following retries land on this same
        // line.
        return;
    }
    constexpr uint16_t kLines[4] = {1673, 1674, 1675, 1676};
    const int k = n % 4;
    steps::say(kMamacuda, kLines[k]);
    if (k == 3) steps::jingle(kJingleWoof);
    ++n;
}

// The boss, made at the next scene update (the script itself runs inside
// the cutscene's update).
void createBoss() {
    // Her collisions stay off until the last steps of tryStartMamacudaFight, so the walk to her
    // mark and the talk pass without contact. If the actor pool is full nothing is made, and the
    // waiting script notices by its time limit.
    if (Actor* m = systems::actors::createImpl(&mama::MamacudaImpl, {776 * 256, 972 * 256}, 0))
        mama::disableCollisions(m);
}

}  // namespace

// ---- the fight's pieces

void excludeDarkenedLayers() {
    // Each palette in use sets the fader's bit for its bank, offset by 16: bank 3 becomes bit 19.
    // The 64-bit one is needed because bank 16 already reaches bit 32. Palettes without users are
    // skipped, so the boss must exist before this runs.
    for (const int id : kFightPalettes) {
        const korri::graphics::PalUsage u = korri::graphics::palUsages[id];
        if (korri::graphics::palUsers(u) > 0)
            drune::systems::fader::fadeExclusions |= uint64_t{1} << (korri::graphics::palBank(u) + 16);
    }
}

void includeDarkenedLayers() {
    for (const int id : kFightPalettes) {
        const korri::graphics::PalUsage u = korri::graphics::palUsages[id];
        if (korri::graphics::palUsers(u) > 0)
            drune::systems::fader::fadeExclusions &= ~(uint64_t{1} << (korri::graphics::palBank(u) + 16));
    }
}

// Clears the stage in three moves: spawners of the listed kinds lose their live actor and are
// disabled, three kinds of actor are destroyed wherever they came from, and finally spawning is
// halted altogether.
void forbidOutsideActors() {
    constexpr uint16_t kOutsideKinds[] = {128, 58, 131, 133, 38, 40};
    auto& records = systems::spawners::state;
    for (int64_t i = 0; i < records.count; ++i) {
        systems::spawners::Spawner& s = records.spawners[i];
        if (!s.spawnInfo) continue;
        bool outside = false;
        for (const uint16_t k : kOutsideKinds) outside |= static_cast<uint16_t>(s.spawnInfo->kind) == k;
        if (!outside) continue;
        if (s.actor) systems::actors::destroyActor(s.actor);
        // A count, not a flag, so this adds to whatever else has disabled the spawner, and
        // enabling it again takes a matching decrement.
        ++s.disabledCount;
    }
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &actors::clockworkkey::ClockworkKeyImpl || a->impl == &actors::trapdoor::TrapdoorImpl ||
            a->impl == &actors::bridge::BridgeImpl)
            systems::actors::destroyActor(a);
    systems::spawners::spawnersHalted = true;
}

void createGoonStacks() {
    goon::state.goonBlockRange = 70;
    Actor* bottoms[2] = {};
    const Vec2f stacks[2] = {{604 * 256, 992 * 256}, {948 * 256, 992 * 256}};
    for (int side = 0; side < 2; ++side) {
        // Starts empty for each side, so the two stacks are never linked. Within a stack the first
        // goon has no leader, the second follows the first and the third follows the second.
        Actor* below = nullptr;
        for (int k = 0; k < 3; ++k) {
            Actor* g = systems::actors::createImpl(&goon::GoonImpl, stacks[side], static_cast<uint32_t>(side));
            if (!g) {
                korri::logf("createGoonStacks: no room for a goon; the stack stays shorter.");
                // Ends this side's stack only; the other side is still tried. If even the first
                // goon fails, bottoms[side] stays null and is skipped below.
                break;
            }
            if (below) goon::of(g).leader = ActorRef(below);
            if (k == 0) bottoms[side] = g;
            below = g;
        }
    }
    // They ride their carriers, each a little out of step with the others.
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
        // This takes in every goon of the level, not just the new ones, so the goon of the first
        // meeting has to be removed before this function is called.
        if (a->impl != &goon::GoonImpl) continue;
        goon::Goon& g = goon::of(a);
        g.mode = goon::gmStandOn;
        goon::setAnim(a, 937);
        g.words.attr2 = (g.words.attr2 & ~actors::prop::kPriorityMask) | 2u << 11;
        // The index moves on by one per goon, so six goons read six different slots among the
        // table's first eight.
        g.anim.frame = drune::utils::noiseLut8[drune::utils::noiseIndex8 % 8];
        ++drune::utils::noiseIndex8;
    }
    // The two bottom goons walk out and stand as the arena's walls.
    const int32_t targets[2] = {624, 928};
    const uint8_t walls[2] = {goon::bsLeftWall, goon::bsRightWall};
    // This has to follow the loop above, which puts all goons into gmStandOn and would undo the
    // walk. The targets are pixels while positions are 24.8: the left goon goes from 604 to 624
    // and the right one from 948 to 928, 20 pixels inwards each.
    for (int side = 0; side < 2; ++side) {
        if (!bottoms[side]) continue;
        goon::Goon& g = goon::of(bottoms[side]);
        g.mode = goon::gmWalkStay;
        g.vx = 0, g.vy = 0;
        g.blockSide = walls[side];
        g.targetX = targets[side], g.targetY = 992;
    }
}

void tryUnlockTreasureRoom() {
    if (!steps::hasPickup(kTreasureKey)) return;
    steps::markPickupUsed(kTreasureKey);
    // Set before the show starts, so another trigger of OutsideTreasureRoom during it does not try
    // the key again.
    setTrialFlag(kKeyUsed);
    steps::yieldFrame();
    // The position is measured only after landing, since a jump could still carry the player into
    // another of the cases below.
    steps::waitUntil([] { return systems::player::state.onFloor; });
    const int32_t p = steps::playerCentre().x;
    // The player must stand clear of the door at 776 and face it. At 830 he just turns left; at
    // 800 he runs out to 824-828 first; at 750 he runs to 724-728 and turns right; at 700 he only
    // turns right.
    if (p >= 817) {
        steps::wait(10);
        steps::faceLeft();
    } else if (p >= 776) {
        steps::runTo(824, 828);
        steps::thenFaceLeft();
    } else if (p >= 736) {
        steps::runTo(724, 728);
        steps::thenFaceRight();
    } else {
        steps::wait(10);
        steps::faceRight();
    }
    steps::lockInput();
    steps::wait(16);
    steps::cameraGlideTo(kDoorPoint.x, kDoorPoint.y, 8, true);
    musicDip();
    steps::wait(45);
    if (Actor* door = steps::nearestOfKind(&actors::totummydoor::TotummyDoorImpl, steps::playerCentre())) {
        // The door may have no padlock to detach; the sound plays either way.
        if (Actor* padlock = actors::totummydoor::padlockOf(door)) actors::totummypadlock::detach(padlock);
        steps::sound(41);
    }
    drune::systems::rumbler::quickRumble(204, 5, 30, 0, kDefaultPlayers);
    shake(768, 64);
    steps::yieldFrame();
    cam::hitStop(4);
    steps::wait(4);
    steps::wait(20);
    if (savedata::getSavePoint() != kUnlockSavePoint) steps::saveAtLevelPoint(kUnlockSavePoint);
    steps::wait(30);
    steps::cameraReturnToPlayer(8);
    actors::totummydoor::refreshTotummyDoors();
    steps::unlockInput();
    musicBack();
}

void tryStartMamacudaFight() {
    // A boss already in the level or already beaten means there is nothing to start, which lets
    // OutsideTreasureRoom call this on each entry.
    if (steps::firstOfKind(&mama::MamacudaImpl) || flag(kMamacudaBeaten)) return;
    // Must be read before kFightStarted is set below, or the first fight would be staged as a
    // retry.
    const bool first = !flag(kFightStarted);
    systems::player::setSavePoint(kTreasureRoomSavePoint);
    setTrialFlag(kFightStarted);
    // Kept so that the camera can be put back as it was if the boss cannot be made.
    const cam::Bounds boundsBefore = cam::cameraBounds;
    const Vec2f displacementBefore = systems::player::state.camCenterDisplacement;
    // Keeps the view between x 580 and 972. FinishMamacudaTotummyBossFight widens this by 2 on
    // each side for 28 frames, to 524 and 1028, and then drops the bounds.
    cam::cameraBounds = {580, 0, 972, 0};
    systems::player::state.camCenterDisplacement.y = -27 * 256;
    steps::stopSong(256);
    steps::lockInput();
    mama::state.mamacudaCombatStyle = 1;
    drune::scenes::deferFn(createBoss);
    // The deferred creation can fail without a word, so the wait is bounded; running out of time
    // undoes the camera changes and gives the input back instead of leaving the player locked.
    if (!steps::waitUntil([] { return steps::firstOfKind(&mama::MamacudaImpl) != nullptr; }, kMaxBossWait)) {
        korri::logf("tryStartMamacudaFight: Mamacuda was not made (the actor pool is full); no fight.");
        cam::cameraBounds = boundsBefore;
        systems::player::state.camCenterDisplacement = displacementBefore;
        steps::cameraReturnToPlayer(8);
        steps::unlockInput();
        return;
    }
    const ActorRef boss(steps::firstOfKind(&mama::MamacudaImpl));

    // Comes after the boss exists, because only palettes with users are kept out of the darkening.
    excludeDarkenedLayers();
    if (first) {
        steps::wait(40);
        steps::darken(153, 19);
        steps::jingle(kJingleLaugh);
    }
    steps::wait(30);
    steps::sound(102, 1536);
    steps::wait(20);
    // The goon of the first meeting leaves the stage to the stacks.
    if (Actor* g = steps::firstOfKind(&goon::GoonImpl)) systems::actors::destroyActor(g);
    forbidOutsideActors();
    openGroundFlameSys({640 * 256, 1072 * 256});

    // She goes to the side the hero is looking at, 60 pixels from the door's x of 776 either way.
    const int32_t x = playerFacesLeft() ? 716 : 836;
    if (Actor* m = boss.get()) mama::moveTo(m, {x * 256, 1064 * 256});
    steps::wait(10);
    steps::song(kSongIntro, 5, 256);
    const Vec2f c = bodyCentre();
    // The camera aims at the midpoint between hero and boss, 3 pixels higher: a hero at x 800
    // facing left and her mark at 716 give 758.
    glideTo({(c.x + x * 256) / 2, (c.y + 1064 * 256) / 2 - 3 * 256}, 8);
    steps::yieldFrame();
    mama::fightsteps::waitUntilIdle(boss.get());
    if (Actor* m = boss.get()) {
        // She should look back at the hero: if he faces left she stands on his left and has to
        // face right, which action 25 does; 24 is the mirror case. Her facing is tested only after
        // the move has ended.
        if (playerFacesLeft() && mama::facingLeftBoss(m)) mama::runAction(m, 25);
        if (!playerFacesLeft() && !mama::facingLeftBoss(m)) mama::runAction(m, 24);
    }
    createGoonStacks();

    if (first) {
        steps::wait(30);
        steps::sayLines(kMamacuda, 1669, 1670);
        steps::say(kMamacuda, zanduniaFlag(kZanduniaFightStarted) ? 1671 : 1672);
    } else {
        steps::wait(10);
        sayRetryLine();
    }

    steps::cameraGlideBackToPlayer(8);
    steps::undarken(19);
    steps::stopSong(5);
    // The camera's weight on the fight's focus rises step by step.
    for (int32_t k = 0; k <= 32; ++k) {
        cam::customMix = {4 * k, 2 * k};
        steps::yieldFrame();
    }
    systems::player::setAim(0);
    includeDarkenedLayers();
    steps::unlockInput();
    steps::song(kSongFight, 5, 256);
    systems::bosshealthbar::show(mama::MamacudaHealth(1) / 6);
    // She is released last, after the input is back, so the hero can already move when her
    // collisions and attacks begin. The ref is checked again because of all the waits since she
    // was made.
    if (Actor* m = boss.get()) {
        mama::enableCollisions(m);
        mama::setBossState(m, mama::bsFighting);
        mama::setPattern(m, 11);
        mama::setActive(m, true);
    }
}

// ---- the scripts

void TalkToMamacudaOutside(Coro&) {
    steps::standWithin(807, 825, 814, 818, false);
    steps::lockInput();
    // A hero who already carries the key gets the short line even at a first meeting, and
    // kMamacudaMet then stays unset.
    if (!flag(kMamacudaMet) && !steps::hasPickup(kTreasureKey)) {
        Mamacuda_First();
        setTrialFlag(kMamacudaMet);
    } else {
        Mamacuda_Repeat();
    }
    steps::unlockInput();
}

void TotummyTreasureRoomKeyActivate(Coro&) {
    // The scene needs both the key and the Teleport Module and plays once, as kKeyGlowed is set at
    // its start.
    if (!steps::hasPickup(kTreasureKey) || !(savedata::sav.upgradeBits & kTeleportModule) || flag(kKeyGlowed)) return;
    steps::lockInput();
    // Taken before the scene so that the side is judged by where the player stood when it began.
    // It is 24.8, hence the comparison with the door's x times 256.
    const int32_t bodyX = systems::player::state.body.x;
    setTrialFlag(kKeyGlowed);
    musicDip();
    steps::say(kDeduver, 1667);
    systems::debris::createSpeakerBlast(bodyCentre());
    steps::wait(5);
    for (const int16_t after : {10, 10, 20}) {
        steps::sound(40, 1536);
        steps::wait(after);
    }
    // The camera looks along the lasers on the player's side of the gate.
    if (bodyX < kDoorPoint.x * 256)
        steps::cameraGlideTo(656, 960, 8, true);
    else
        steps::cameraGlideTo(896, 960, 8, true);
    steps::wait(60);
    // Switched only after the camera has had time to arrive, so the lasers are seen going out.
    systems::world::setSwitch(kLaserGroup, false);
    steps::sound(87);
    steps::wait(50);
    steps::cameraReturnToPlayer(8);
    steps::unlockInput();
    musicBack();
}

void OutsideTreasureRoom(Coro&) {
    raiseView();
    // The later stage is tested first. Between using the key and seeing the gift shop neither
    // branch applies, and only the view is raised.
    if (flag(kGiftShopSeen))
        tryStartMamacudaFight();
    else if (!flag(kKeyUsed))
        tryUnlockTreasureRoom();
}

void JustAGiftShop(Coro&) {
    raiseView();
    // Comes after raiseView because the raised view is wanted on every visit, the scene only on
    // the first.
    if (flag(kGiftShopSeen)) return;
    steps::lockInput();
    cam::instantLookAt(Vec2f{cam::cameraCenter.x * 256, (cam::cameraCenter.y - 8) * 256});
    steps::yieldFrame();
    steps::waitUntil([] { return systems::player::state.onFloor; });
    setTrialFlag(kGiftShopSeen);
    steps::wait(30);
    glideTo({cam::cameraCenter.x * 256, (cam::cameraCenter.y - 36) * 256}, 4);
    // The hero looks round the shelves, up on one side, then the other.
    int32_t c = steps::playerCentre().x;
    steps::runTo(c + 18, c + 22);
    steps::thenFaceRight();
    steps::wait(30);
    systems::player::setAim(3);
    steps::wait(30);
    steps::sound(165);
    systems::player::setAim(0);
    // Read again because the first run has moved him: from 100 he stops around 120, so the second
    // run ends near 85.
    c = steps::playerCentre().x;
    steps::runTo(c - 37, c - 33);
    steps::thenFaceLeft();
    steps::wait(20);
    systems::player::setAim(3);
    steps::wait(50);
    systems::player::setAim(0);
    steps::wait(20);
    glideTo({cam::cameraCenter.x * 256, (cam::cameraCenter.y + 22) * 256}, 5);
    steps::say(kDeduver, 1668);
    steps::cameraGlideBackToPlayer(8);
    steps::unlockInput();
}

}  // namespace scripts::totummyscripts

namespace scripts {

// The point is in pixels and is scaled to 24.8 here. The result can be null when there is no room,
// which Mamacuda_First checks through its ref.
systems::actors::Actor* places::goonSentAtTheLasers() {
    return systems::actors::createImpl(&actors::npcs::goon::GoonImpl, {kGoonAtTheLasers.x * 256, kGoonAtTheLasers.y * 256}, 0);
}

}  // namespace scripts
