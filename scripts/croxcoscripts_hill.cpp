// The laser drill's hill: Deduver's line at the hole in the junkyard, the
// drop into the hill where Planck shows the drill to the player, brings his
// bears and leaves them all to the fight (after a defeat the fight starts
// again at once); at the bottom the core beast wakes and throws the player
// about until Crox comes down and stabs it, and hands over the Laserblade;
// back in the junkyard Crox marks new planets on the map and fits the Jump
// Drive. Also the two-player junkyard's holes.
#include <algorithm>
#include <cstdint>

#include "actors/croxcocoreshard.h"
#include "actors/laserdrillboss/laserdrillboss.h"
#include "actors/npcs/planck.h"
#include "actors/npcs/storylooks.h"
#include "actors/ostrovanboss/bear.h"
#include "actors/prop.h"
#include "drune/scenes.h"
#include "drune/systems/animtiles.h"
#include "drune/systems/camera.h"
#include "drune/systems/tileengine.h"
#include "savedata.h"
#include "scenes/cutscene_fmv.h"
#include "scenes/cutscene_ie_croxattack.h"
#include "scripts/croxcoscripts.h"
#include "scripts/croxcoscripts_internal.h"
#include "scripts/places.h"
#include "scripts/steps.h"
#include "systems/actors.h"
#include "systems/croxcocorebeast.h"
#include "systems/lightningeffect.h"
#include "systems/player.h"
#include "systems/player/scripted.h"
#include "systems/shipdustfx.h"
#include "systems/world.h"
#include "toasts.h"

namespace scripts::croxcoscripts {

namespace {

using namespace detail;
using drune::types::Vec2f;
using drune::types::Vec2i;
using systems::actors::Actor;
using systems::actors::ActorRef;
namespace cam = drune::systems::camera;
namespace player = systems::player;
namespace drill = actors::laserdrillboss;
namespace beast = systems::croxcocorebeast;

// These are level point numbers. 68 is both the save point and the spawn position at the hill's
// entry; 52 and 31 are targets for goToLevelPoint.
constexpr int32_t kHillEntry = 68, kAfterTheSkip = 52, kBackInTheYard = 31;
constexpr uint8_t kLocationOfCroxco = 2;
constexpr uint8_t kFightSong = 29, kScarySong = 116;
constexpr uint16_t kTeleportIn = 157, kTeleportOut = 158, kLookAround = 165, kBlast = 113, kStab = 89,
                   kShatter = 41;
constexpr uint16_t kFlashColour = 32351;
constexpr uint32_t kHillLayers = 10, kCoreLayers = 8;
constexpr int32_t kHopUp = -640;
constexpr int kBossStartDelay = 25;
constexpr uint8_t kAimAhead = 0, kAimUpForward = 3;
constexpr uint32_t kBearParams[2] = {1, 4};  // Dravik facing right, Kestrin
constexpr int kCoreSet = 2;  // the beast's eye in the rock
constexpr uint16_t kUpgradeLaserblade = 1u << 8;
constexpr int64_t kWideLeft = 0, kWideRight = 512;
constexpr int32_t kBoundStep = 6;

// Turns whole pixels into the 24.8 fixed point that actor positions use, so at(229, 436) gives
// {58624, 111616}. Callers pass plain pixels and must not scale them first.
Vec2f at(int32_t x, int32_t y) { return {x * 256, y * 256}; }
Actor* create(const systems::actors::ActorImpl* kind, int32_t x, int32_t y, uint32_t param = 0) {
    return systems::actors::createImpl(kind, at(x, y), param);
}
// The reference is resolved at the moment of use, so a scene may hold it across many waits; if it
// no longer yields an actor, nothing happens.
void remove(const ActorRef& who) {
    if (Actor* a = who.get()) systems::actors::destroyActor(a);
}

bool onFloor() { return player::state.onFloor; }
// One frame passes before the floor is tested, so an onFloor still set from before the call can't
// end the wait in the same frame. The wait has no time limit, and the hop replaces the vertical
// speed while leaving the horizontal speed alone.
void landThenHop(int32_t hop) {
    steps::yieldFrame();
    steps::waitUntil(onFloor);
    player::state.vel.y = hop;
}

// The repeat count is written on each call, so a shake without a third argument also clears the
// count an earlier one left. That makes shake(0, 0) the way to end the shaking altogether.
void shake(int32_t amount, int32_t decay, uint8_t repeats = 0) {
    steps::screenShake(amount, decay);
    cam::shakeRepeats = repeats;
}

// Squeezed thin, Planck teleports away.
void planckLeaves(const ActorRef& planck, uint16_t sound, uint32_t layers, bool lingers) {
    steps::squeezePlanck(planck.get());
    steps::wait(2);
    steps::teleportFlashAt(planck.get(), sound, layers, {-1, -1});
    if (lingers) steps::wait(4);
    remove(planck);
}

// The boss takes over: the camera back to the player, the fight's song, and
// the drill on its first row after a moment.
void startTheFight(const ActorRef& boss) {
    // Control returns to the player before the camera is back and before the boss moves, which
    // leaves him the kBossStartDelay to get ready. The boss is looked up again after that wait and
    // is skipped if it is gone. Callers must have the input locked and the boss already placed.
    steps::unlockInput();
    steps::cameraGlideBackToPlayer(32);
    steps::song(kFightSong, 5, 256);
    steps::wait(kBossStartDelay);
    if (Actor* d = boss.get()) drill::setPhase(d, 0);
}

// A retry after a defeat already has the entry as its save point, so it doesn't save a second
// time.
void saveAtTheEntry() {
    if (savedata::sav.savePoint != kHillEntry) steps::saveAtLevelPoint(kHillEntry);
}

// ---- the first drop into the hill

void firstEntry() {
    // The stage goes up before saveAtTheEntry runs, so that the save made there already holds
    // kDrillFightUnderWay. The next entry then takes the short branch of EnteredCroxcoHill and the
    // long introduction isn't played again.
    savedata::sav.laserDrillStage = kDrillFightUnderWay;
    player::tumble();
    steps::wait(10);
    saveAtTheEntry();
    landThenHop(kHopUp);
    steps::wait(40);
    steps::wait(20);

    // The drill rumbles somewhere above.
    steps::sound(kQuakeSound);
    shake(1024, 4);
    rumble(179, 12, 32);
    steps::wait(30);
    player::setAim(kAimUpForward);
    {
        const Vec2i c = cam::cameraCenter;
        steps::cameraGlideRaw(c.x, c.y - 42, 10);
    }
    steps::wait(60);
    steps::fadeOut(0, 10);
    steps::wait(30);
    steps::playVideo(&scenes::cutscene_fmv::Cutscene_FMV_SeeDrill);

    // The picture is still faded out after the video: the shake is ended, the camera moved and the
    // drill placed before fadeIn shows the result.
    shake(0, 0);
    {
        // Positions are 24.8 but sizes are whole pixels, so w * 128 is half the width in position
        // units: a width of 16 gives 2048, or 8 px. The 5120 taken off puts the view 20 px above
        // the body's centre, which undoes the upward glide made before the video.
        const auto& b = player::state.body;
        cam::instantLookAt(Vec2f{b.x + b.w * 128, b.y + b.h * 128 - 5120});
    }
    drune::systems::tileengine::redraw();
    player::faceLeft();
    // The drill stands here through the whole talk without this script giving it a phase;
    // startTheFight does that at the end. It is held by an ActorRef because many frames pass
    // before then.
    const ActorRef boss(create(&drill::LaserDrillBossImpl, 229, 436));
    steps::wait(8);
    steps::fadeIn(8);
    steps::wait(50);
    steps::say(kDeduverShocked, 1159);
    steps::wait(20);

    // Planck and his bears burst in.
    steps::openShipDust();
    const ActorRef bearA(places::bearAtTheDrill(0));
    if (Actor* b = bearA.get()) actors::ostrovanboss::restartPictureTimer(b);
    steps::teleportFlashAt(bearA.get());
    steps::wait(4);
    steps::wait(2);
    player::setAim(kAimAhead);
    steps::wait(8);
    player::faceLeft();
    steps::wait(7);

    const ActorRef bearB(places::bearAtTheDrill(1));
    steps::teleportFlashAt(bearB.get());
    steps::wait(4);
    if (Actor* b = bearB.get()) actors::ostrovanboss::restartPictureTimer(b);
    steps::wait(10);
    player::faceRight();
    steps::musicFade(128, 5);
    steps::wait(20);

    const ActorRef planck(places::planckShowsTheDrill());
    steps::teleportFlashAt(planck.get());
    steps::wait(4);
    steps::wait(20);
    player::setAim(kAimUpForward);
    steps::wait(50);
    steps::sayLines(kPlanck, 1160, 1162);
    steps::wait(40);
    steps::say(kPlanck, 1303);

    // ...and out again, leaving the drill to it.
    planckLeaves(planck, kTeleportIn, kHillLayers, true);
    // Planck is already gone here. The bears follow in the order they came, and both are removed
    // before the drill is set going, so neither stays behind in the fight.
    steps::wait(22);
    steps::teleportFlashAt(bearA.get());
    steps::wait(4);
    remove(bearA);
    steps::wait(10);
    player::setAim(kAimAhead);
    steps::wait(18);
    steps::musicFade(256, 5);
    steps::teleportFlashAt(bearB.get());
    steps::wait(4);
    remove(bearB);

    // With quick boss fights on, the drill never gets its phase from startTheFight; the script
    // fades out and moves straight to the level point after the fight.
    if (systems::world::state.quickBossFights) {
        toasts::showToast(100, "<< DEBUG: SKIPPING FIGHT >>", false, toasts::kTagOneOff, 0);
        steps::wait(50);
        steps::fadeOut(0, 8);
        steps::wait(40);
        steps::goToLevelPoint(kAfterTheSkip);
        return;  // the input stays locked until the level changes
    }
    steps::wait(20);
    startTheFight(boss);
}

// ---- at the bottom

// The fight's walls give way: the camera's bounds open 6 px a frame.
void openTheArena() {
    // Both edges move in the same loop, and the one that arrives first is held at its limit while
    // the other goes on. From left = 100 and right = 482, the right edge reaches 512 after 5
    // frames and the left reaches 0 after 17, the last step being cut from 6 to 4. The bounds are
    // changed in place and nothing here narrows them again.
    cam::Bounds& b = cam::cameraBounds;
    while (b.left > kWideLeft || b.right < kWideRight) {
        b.left = b.left - kBoundStep < kWideLeft ? kWideLeft : b.left - kBoundStep;
        b.right = b.right + kBoundStep > kWideRight ? kWideRight : b.right + kBoundStep;
        steps::yieldFrame();
    }
}

// A player who faces left is turned right first, so that the turn to the left below is seen as a
// turn. Either way he ends up facing right.
void lookAround() {
    if (player::state.hflip) {
        steps::sound(kLookAround);
        player::faceRight();
        steps::wait(25);
    }
    steps::sound(kLookAround);
    player::faceLeft();
    steps::wait(25);
    steps::sound(kLookAround);
    player::faceRight();
    steps::wait(20);
}

// Back to the eye in the rock, with the player the blast threw west in view
// beside it: he cries out at it next, above the dialogue box.
void lookAtTheEye() {
    // The view goes to the eye unless that would put the player less than 32 px inside the left
    // edge of the screen. With him at x = 120 the limit is 248, so the eye's 218 wins; with him at
    // x = 70 the limit is 198 and the camera stops there.
    constexpr int32_t kEyeX = 218, kEyeY = 3927, kHalfScreen = 160, kMargin = 32, kGlide = 8;
    steps::cameraGlideRaw(std::min(kEyeX, steps::playerCentre().x + kHalfScreen - kMargin), kEyeY, kGlide);
}

void theBeastWakes() {
    shake(256, 0, 1);
    rumble(0, -2);
    steps::wait(50);
    rumble(128, 0);
    // The beast and its shard get their fade targets first, and the eye follows once the lightning
    // is running. CompletedLaserDrill must have opened the core beast system before this is
    // called.
    beast::setCoreBeastFadeTarget(256);
    beast::setCoreShardFadeTarget(256);
    steps::song(kScarySong, 5, 256);
    steps::wait(10);
    openLightningEffectSys();
    steps::wait(5);
    beast::setEyeFadeTarget(256);
    // The eye goes through frames 1 and 2 of its tile set here; theRescue takes it back through 1
    // to 0 when the beast is stabbed.
    drune::systems::animtiles::forceFrame(kCoreSet, 1);
    steps::wait(5);
    drune::systems::animtiles::forceFrame(kCoreSet, 2);
    steps::wait(6);
    // Setting the value as well as the target puts the eye at full strength, wherever its fade up
    // had got to, so the fade down starts from 256.
    beast::setEyeFadeValue(256);
    beast::setEyeFadeTarget(0);
    steps::wait(50);
    shake(384, 4, 1);
    systems::lightningeffect::close();
    steps::wait(76);

    // The blast throws the player up and to the left.
    steps::sound(kBlast);
    shake(256, 0);
    rumble(153, 0);
    steps::wait(10);
    rumble(204, 12, 60, 128);
    shake(1280, 0);
    // The throw starts with one strong upward speed and is then fed for 15 frames. The loop adds
    // -480 to the vertical speed and -960 to the knockback in all, on top of whatever the player's
    // own movement does to them between the frames.
    player::state.vel.y = -1024;
    steps::wait(6);
    {
        const Vec2i c = cam::cameraCenter;
        steps::cameraGlideRaw(c.x - 60, c.y, 64);
    }
    for (int f = 0; f < 15; ++f) {
        player::state.vel.y -= 32;
        player::state.knockbackVel.x -= 64;
        steps::yieldFrame();
    }
    shake(768, 0);
    steps::wait(32);
    lookAtTheEye();
    shake(256, 0, 1);
    steps::wait(30);
}

// Crox stabs the beast; the shard bursts; Crox steps out of the picture.
void theRescue() {
    // Expects a picture that is already faded out: the camera jumps, the tiles are redrawn and the
    // stab is placed before the fade in, so the change of view isn't seen.
    steps::cameraJumpTo(243, 3907);
    drune::systems::tileengine::redraw();
    const ActorRef stab(places::croxStabsTheBeast());
    steps::wait(8);
    steps::fadeIn(8);
    steps::wait(60);
    beast::setCoreBeastFadeTarget(0);
    steps::wait(70);
    // The shard drawn by the beast's system is swapped for an actor that can shatter. No frame
    // passes between hiding the one and creating the other, so there is no gap in the picture.
    beast::hideCoreShard();
    if (Actor* shard = create(&actors::croxcocoreshard::CroxcoCoreShardImpl, 278, 3890))
        actors::croxcocoreshard::shatter(shard);
    steps::wait(1);

    steps::sound(kShatter);
    rumble(256, 25, 20);
    drune::systems::animtiles::forceFrame(kCoreSet, 1);
    // The two thrusts go with the two changes of the eye's frame. They add up, since driveTheStab
    // moves the actor from where it is; the reference is asked again after the wait between them.
    if (Actor* s = stab.get()) places::driveTheStab(s, places::kStabThrusts[0]);
    steps::wait(5);
    drune::systems::animtiles::forceFrame(kCoreSet, 0);
    if (Actor* s = stab.get()) places::driveTheStab(s, places::kStabThrusts[1]);
    steps::wait(5);
    steps::wait(60);
    steps::cameraGlideRaw(178, 3927, 8);
    steps::wait(240);

    // Crox's position is worked out from the stab's body, so this has to come before the stab is
    // removed. If the stab is already gone, no Crox is placed here.
    if (const Actor* s = stab.get()) places::croxStepsOutOf(s);
    remove(stab);
}

void backToTheYard() { steps::goToLevelPoint(kBackInTheYard); }

}  // namespace

// Shares alreadyWarnedToGoToHill with MaybeGoBack, so whichever of the two gets past this test
// first silences the other. The flag is set before the first yield, which keeps a second trigger
// out while this one is still waiting.
void ThatsABigHole(Coro&) {
    if (steps::questDone(kDrillFightOver) || !steps::questDone(kPartsDelivered) || state.alreadyWarnedToGoToHill)
        return;
    state.alreadyWarnedToGoToHill = true;
    steps::yieldFrame();
    // The player may be dropping straight into the hole. If he hasn't landed within the limit of
    // 5, the script ends without a line and without having locked the input, and the warning
    // counts as given.
    if (!steps::waitUntil(onFloor, 5)) return;
    steps::lockInput();
    steps::wait(3);
    // The floor is tested again because he can leave it during the short wait; the input is
    // unlocked in both cases.
    if (onFloor()) steps::say(kDeduver, 1157);
    steps::unlockInput();
}

void MaybeGoBack(Coro&) {
    if (steps::questDone(kDrillFightOver) || !steps::questDone(kPartsDelivered) || state.alreadyWarnedToGoToHill)
        return;
    state.alreadyWarnedToGoToHill = true;
    steps::yieldFrame();
    // Unlike ThatsABigHole this waits for the landing however long it takes, because the camera
    // move and the line are meant to follow in full.
    steps::waitUntil(onFloor);
    steps::lockInput();
    steps::wait(20);
    player::faceLeft();
    steps::wait(10);
    steps::cameraGlideRaw(736, 1504, 16);
    steps::wait(90);
    steps::say(kDeduver, 1157);
    steps::unlockInput();
    steps::cameraGlideBackToPlayer(4, true);
}

// The stage picks one of three ways in: 3 or 4 only lets the player drop and hop, 2 restarts the
// fight, and 0 or 1 plays the introduction. A drill already in the level means an earlier run has
// placed it, so a second trigger must not add another.
void EnteredCroxcoHill(Coro&) {
    if (steps::firstOfKind(&drill::LaserDrillBossImpl)) return;
    player::setSpawnPos(kHillEntry);
    steps::lockInput();
    const uint8_t stage = savedata::sav.laserDrillStage;
    if (stage > kDrillFightUnderWay) {
        player::tumble();
        steps::yieldFrame();
        steps::waitUntil(onFloor);
        // The steps of landThenHop are written out here so that the input can be unlocked between
        // the landing and the hop.
        steps::unlockInput();
        player::state.vel.y = kHopUp;
        return;
    }
    if (stage == kDrillFightUnderWay) {
        player::tumble();
        steps::wait(10);
        saveAtTheEntry();
        landThenHop(kHopUp);
        steps::wait(6);
        // The retry places the drill at y = 386, 50 px higher than in firstEntry, and goes to the
        // fight with no talk or video. startTheFight unlocks the input locked above.
        const ActorRef boss(create(&drill::LaserDrillBossImpl, 229, 386));
        startTheFight(boss);
        return;
    }
    firstEntry();
}

void CompletedLaserDrill(Coro&) {
    // kDrillFightOver is set only near the end of this script, after the Laserblade has been
    // given, so until then a new run plays the scene from the top.
    if (steps::questDone(kDrillFightOver)) return;
    steps::lockInput();
    steps::stopSong(5);
    openCroxcoCoreBeastSys();
    steps::wait(20);
    if (Actor* d = steps::firstOfKind(&drill::LaserDrillBossImpl)) {
        // The mouth is an actor of its own and is found through the drill, so it has to be
        // destroyed before the drill is.
        if (Actor* mouth = drill::mouthOf(d)) systems::actors::destroyActor(mouth);
        systems::actors::destroyActor(d);
    }
    openTheArena();
    landThenHop(kHopUp);
    steps::wait(40);
    lookAround();

    // Planck has the last word.
    steps::cameraGlideTo(164, 3956, 4);
    steps::wait(20);
    steps::openShipDust();
    steps::wait(20);
    // He appears where he stands, facing the player.
    steps::screenFlash(kFlashColour, 2, 2, kCoreLayers);
    steps::wait(3);
    steps::sound(kTeleportIn);
    steps::screenShake(512, 64);
    const ActorRef planck(places::planckAtTheCoreBeast());
    if (Actor* p = planck.get()) {
        // The burst wants whole pixels, so the shift drops the 8 fraction bits: 42000 becomes 164.
        // The point is the body's top left corner, not its centre.
        systems::shipdustfx::createShipDustTallBurst(
            systems::shipdustfx::packPosition(static_cast<uint32_t>(p->body.x >> 8), static_cast<uint32_t>(p->body.y >> 8)),
            1);
    }
    steps::wait(4);
    steps::wait(60);
    steps::sayLines(kPlanck, 1163, 1165);
    steps::wait(15);
    planckLeaves(planck, kTeleportOut, kCoreLayers, false);
    steps::wait(35);
    steps::cameraGlideTo(218, 3927, 5);
    steps::wait(30);

    theBeastWakes();
    steps::sayLines(kDeduverShocked, 1166, 1168);
    steps::wait(20);
    {
        const Vec2i c = cam::cameraCenter;
        steps::cameraGlideRaw(c.x, c.y - 70, 10);
    }
    steps::wait(20);
    steps::stopSong(5);
    rumble(128, 12);
    steps::fadeOut(0, 10);
    steps::wait(36);
    shake(0, 0);

    // Crox comes down.
    steps::playSubscene(&scenes::cutscene_ie_croxattack::Cutscene_IE_Croxattack);
    rumble(0, -8);
    steps::wait(20);
    steps::sound(kStab);
    rumble(256, 25, 15);
    steps::wait(60);
    rumble(256, 25, 15);
    steps::playVideo(&scenes::cutscene_fmv::Cutscene_FMV_BeastDie);
    theRescue();

    steps::say(kCroxShouting, 1119);
    steps::sayLines(kCroxCrying, 1120, 1121);
    steps::wait(55);
    steps::say(kCroxInJacket, 1123);
    steps::give(kLaserblade);
    // The blade as a pickup and the upgrade bit are stored separately, and both are set here. The
    // cast is there because the | works in a wider type than the 16-bit field.
    savedata::sav.upgradeBits = static_cast<uint16_t>(savedata::sav.upgradeBits | kUpgradeLaserblade);
    steps::sayLines(kCroxInJacket, 1124, 1125);
    steps::say(kCroxInJacket, 1122);
    // The quest bit stops this scene and both warnings at the hole from playing again and lets
    // CompletedLaserDrillAndFoundCrox run; the stage makes later drops into the hill plain ones.
    // The two must be changed together.
    steps::setQuestDone(kDrillFightOver);
    savedata::sav.laserDrillStage = kDrillFightWon;
    steps::wait(90);
    steps::fadeOut(0, 4);
    steps::wait(120);
    // The level change is handed to deferFn instead of being made inside the running script, which
    // still has to unlock the input.
    drune::scenes::deferFn(backToTheYard);
    steps::unlockInput();
}

void CompletedLaserDrillAndFoundCrox(Coro&) {
    if (!steps::questDone(kDrillFightOver) || steps::questDone(kCroxFoundAgain)) return;
    // Set before anything yields, so a second trigger during this scene returns at the test above.
    steps::setQuestDone(kCroxFoundAgain);
    steps::lockInput();
    savedata::sav.laserDrillStage = kCroxBackHome;
    steps::standWithin(1176, 1191, 1179, 1183, true);
    steps::sayLines(kDeduver, 1126, 1127);
    steps::sayLines(kCroxInJacket, 1128, 1129);
    steps::wait(20);

    // Crox marks the next planets on the navigator.
    steps::fadeOut(0, 16);
    steps::wait(16);
    steps::openMapReveal(kLocationOfCroxco, {5, 8, 7, 14});
    steps::say(kCroxInJacket, 1130);
    // The drive is added only if it isn't held yet, then marked used because Crox fits it at once.
    // The outcome is the one markTaken describes: held and used.
    if (!steps::hasPickup(kJumpDrive)) steps::addPickup(kJumpDrive);
    steps::markPickupUsed(kJumpDrive);
    steps::closeMap();
    steps::fadeIn(25);
    steps::wait(20);

    steps::sayLines(kCroxInJacket, 1131, 1132);
    steps::wait(20);
    steps::fadeOut(0, 10);
    steps::wait(70);
    // Crox is taken away while the picture is dark, so he has simply gone when it comes back.
    if (Actor* c = steps::firstOfKind(&actors::npcs::CroxImpl)) systems::actors::destroyActor(c);
    steps::fadeIn(10);
    steps::unlockInput();
    player::state.returnToShipMode = 0;
}

// ---- the two-player junkyard's holes

namespace {
// Coordinates are map cells, not pixels, and the kind is written straight into the world's grid.
void setCells(std::initializer_list<Vec2i> cells, systems::world::CellKind kind) {
    for (const Vec2i c : cells) systems::world::cellRef(c.x, c.y) = kind;
}
constexpr systems::world::CellKind kEmpty = 0, kSolid = 1;
}  // namespace

// Each closing function lists the same cells as its opening one; change them as a pair, or part of
// a hole stays open or shut.
void OpenHole() { setCells({{6, 115}, {6, 116}}, kEmpty); }
void CloseHole() { setCells({{6, 115}, {6, 116}}, kSolid); }
// Two shafts, in columns 34 and 36 and two cells high; column 35 between them isn't touched.
void OpenHole2() { setCells({{34, 114}, {34, 115}, {36, 114}, {36, 115}}, kEmpty); }
void CloseHole2() { setCells({{34, 114}, {34, 115}, {36, 114}, {36, 115}}, kSolid); }

}  // namespace scripts::croxcoscripts

namespace scripts {

using systems::actors::Actor;

Actor* places::planckShowsTheDrill() { return croxcoscripts::create(&actors::npcs::PlanckImpl, kPlanckShowsTheDrill.x, kPlanckShowsTheDrill.y); }

Actor* places::bearAtTheDrill(int32_t bear) {
    // The index is used for both the position and the parameter table, which hold two entries, so
    // any other number gives null before either is read.
    if (bear < 0 || bear > 1) return nullptr;
    const Vec2i at = kBearsAtTheDrill[bear];
    return croxcoscripts::create(&actors::ostrovanboss::BossBearImpl, at.x, at.y, croxcoscripts::kBearParams[bear]);
}

Actor* places::planckAtTheCoreBeast() {
    Actor* p = croxcoscripts::create(&actors::npcs::PlanckImpl, kPlanckAtTheCoreBeast.x, kPlanckAtTheCoreBeast.y);
    // The flip bit is added with |= so that the other attribute bits Planck was created with stay
    // as they are.
    if (p) actors::npcs::planckOf(p).obj.attr1 |= actors::prop::kHFlip;
    return p;
}

Actor* places::croxStabsTheBeast() {
    return croxcoscripts::create(&actors::npcs::CroxStabImpl, kCroxStabsTheBeast.x, kCroxStabsTheBeast.y);
}

// The thrust is in whole pixels and positive is down: 4 adds 1024 to the position. The caller
// checks that the stab exists.
void places::driveTheStab(Actor* stab, int32_t thrust) { stab->body.y += thrust * 256; }

// Three pixels left of the stab's centre, his feet on the chamber's floor:
// the stab is driven into the beast's eye high in the rock face, and Crox
// comes out of it down onto the floor at the rock's foot to talk.
Actor* places::croxStepsOutOf(const Actor* stab) {
    // Half the width is w * 128 in 24.8 units and 3 * 256 is the three pixels. A stab at x = 218
    // px and 32 wide gives 55808 + 4096 - 768 = 59136, which is 231 px.
    const int32_t x = stab->body.x + stab->body.w * 128 - 3 * 256;
    Actor* crox = systems::actors::createImpl(&actors::npcs::CroxImpl, {x, kCoreChamberFloor * 256}, 0);
    // His height is known only once he exists, so he is created at floor level and then lifted by
    // it: with a height of 24 his top ends 24 px above the floor.
    if (crox) crox->body.y = (kCoreChamberFloor - crox->body.h) * 256;
    return crox;
}

}  // namespace scripts
