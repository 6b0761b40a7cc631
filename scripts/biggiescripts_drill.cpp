// The core fight's turns: the beast's scream at every hit on its cold
// shard (the blast upward on the west side, the throw and the roll on the
// east), the council's call that sends Planck in, the drill scene after
// the third recovery (the council's betrayal, Planck's failed teleport and
// his card; short when the player hurries), the plan back in the arena, and
// the final blow on the heated shard: 45 pieces, the freeze and the white,
// the council's curse, the save and on to the cliff.
#include <algorithm>

#include "actors/biggie/biggie.h"
#include "actors/biggie/parts.h"
#include "actors/chargeshot.h"
#include "actors/npcs/planck.h"
#include "actors/switches/floorswitch.h"
#include "drune/audio/music.h"
#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "drune/systems/rumbler.h"
#include "drune/systems/tileengine.h"
#include "korri/graphics/palusage.h"
#include "korri/platform.h"
#include "output/scenes/switches.h"
#include "savedata.h"
#include "scenes/cutscene_ie_maxcliff.h"
#include "scripts/biggiescripts.h"
#include "scripts/biggiescripts_internal.h"
#include "scripts/places.h"
#include "scripts/steps.h"
#include "systems/bosshealthbar.h"
#include "systems/debris.h"
#include "systems/player.h"
#include "systems/player/scripted.h"
#include "systems/spawners.h"
#include "systems/sprite_glitcher.h"
#include "toasts.h"
#include "systems/world.h"

namespace scripts::biggiescripts {

namespace {

using namespace detail;
using drune::types::Vec2f;
using systems::actors::Actor;
namespace biggie = actors::biggie;
namespace cam = drune::systems::camera;
namespace fader = drune::systems::fader;
namespace player = systems::player;
namespace rumbler = drune::systems::rumbler;

constexpr int kDefaultPlayers = -1;
constexpr uint8_t kAimUpForward = 3;
constexpr uint16_t kBlack = 0, kWhite = 0x7FFF, kShardFlash = 0x63DF;
// Serves both as the card to show and as the bit in friendBits that says the card has been given.
constexpr uint8_t kPlanckCard = 65;

// ---- the scream

constexpr int32_t kScreamSide = 0x41800;  // 1048 px: the blast upward west of it

// Lifts the player off the core floor while steering him towards the band between 896 and 976
// pixels. The input is locked only for the lift; the later rumble and shake play with the player
// free again.
void blastUpward(rumbler::Rumble* r) {
    auto& p = player::state;
    rumbler::setRumble(r, 204, 0, 0, 0);
    steps::screenShake(1024, 0, 2);
    steps::wait(20);
    steps::lockInput();
    const int32_t c = centreX();
    // Inside the band neither push applies and he goes straight up.
    if (c > 976 * 256)
        p.knockbackVel.x = -768;
    else if (c < 896 * 256)
        p.knockbackVel.x = 768;
    p.vel.y = -640;
    for (int i = 0; i < 25; ++i) {
        const int32_t feet = feetY();
        // The lower the feet, the stronger the lift: 64 a frame at 560 pixels or above, 96 down to
        // 630, and 128 below that. Height is read again each frame, so the push weakens as he
        // rises.
        p.vel.y -= feet <= 560 * 256 ? 64 : feet <= 630 * 256 ? 96 : 128;
        // Left of 848 pixels the eastward push grows by 64 every frame, on top of the 768 given at
        // the start.
        if (p.body.x < 848 * 256) p.knockbackVel.x += 64;
        steps::yieldFrame();
    }
    steps::unlockInput();
    steps::wait(35);
    rumbler::setRumble(r, 153, 7, 0, 0);
    steps::wait(20);
    steps::screenShake(768, 16, 2);
    // This side does not otherwise count a lap; quick boss fights get two for it.
    if (systems::world::state.quickBossFights) biggie::state.biggieLaps += 2;
}

// The player's place is stored after the fade and just before the scene change, so it is where he
// stands at the end and not where the fade began.
void councilSendsInPlanck() {
    steps::lockInput();
    musicDim();
    steps::wait(20);
    steps::fadeOut(kBlack, 4);
    steps::wait(64);
    keepPlayerForTheScene();
    goToCouncilMeeting();
    steps::unlockInput();
}

void thrownAndRolling(rumbler::Rumble* r) {
    auto& p = player::state;
    auto& b = biggie::state;
    // Each hit from the east side of the shard counts one lap, before the input is taken away.
    ++b.biggieLaps;
    steps::lockInput();
    steps::wait(5);
    // Only a player still close to the shard gets the throw. The test uses the top left corner of
    // the body, not its centre.
    if (p.body.x <= 1119 * 256 && p.body.y <= 591 * 256) {
        p.knockbackVel.x = 832;
        steps::wait(8);
    }
    steps::wait(8);
    steps::faceLeft();
    steps::wait(4);
    // Both speeds are cleared so that the throw does not carry over into the roll.
    p.knockbackVel.x = 0;
    p.vel.x = 0;
    player::beginRolling();
    steps::wait(12);
    rumbler::setRumble(r, 204, 0, 0, 0);
    steps::screenShake(1024, 0, 2);
    steps::wait(15);
    steps::unlockInput();
    steps::wait(85);
    rumbler::setRumble(r, 153, 7, 0, 0);
    steps::screenShake(768, 16, 2);

    // Only up to the fire phase can the worn-down beast bring in the council, and the flag makes
    // that happen once. Phases between fire and drill end here with nothing more.
    if (b.biggiePhase <= kPhaseFire) {
        if (b.biggieHealth <= kWornDown && !(b.globalBiggieFlags & kPlanckSentIn)) {
            // The order matters: whatever the backup takes of these flags includes kPlanckSentIn,
            // but not the scene change set after it.
            b.globalBiggieFlags |= kPlanckSentIn;
            biggie::backupBiggieState();
            b.globalBiggieFlags |= kSceneChange;
            councilSendsInPlanck();
        }
    } else if (b.biggiePhase >= kPhaseDrill) {
        // The shard is cold here, since BiggieScream sends a hit on the heated one to the final
        // blow instead.
        steps::sayLines(kPlanck, lnPlTooCold, lnPlOpenTheHatchFirst);
    }
}

// ---- the final blow

// The pieces of the burst around the shard's centre (pixels); the large ones.
constexpr int8_t kPieces[45][2] = {
    {42, -48}, {38, -44}, {37, -37}, {29, -37}, {33, -32}, {24, -31}, {32, -25}, {20, -25}, {13, -23},
    {7, -18},  {5, -10},  {1, -2},   {-3, 6},   {-5, 14},  {-3, 22},  {-12, 22}, {-13, 29}, {-17, 36},
    {-21, 43}, {-22, 50}, {10, 50},  {15, 45},  {19, 39},  {24, 33},  {26, 10},  {26, -1},  {27, -13},
    {15, -14}, {10, -1},  {5, 11},   {-1, 31},  {-9, 36},  {-14, 48}, {-7, 49},  {1, 51},   {14, 35},
    {23, 21},  {18, 5},   {18, -6},  {15, 13},  {8, 20},   {-2, 41},  {6, 41},   {8, 30},   {15, 26},
};
// These are positions in kPieces, so reordering that table changes which pieces are large. Number
// 3, for example, is the piece at (29, -37).
constexpr bool largePiece(int i) {
    return i == 3 || i == 7 || i == 10 || i == 15 || i == 24 || i == 32 || i == 39 || i == 43;
}

// One frame of the hit-stop, or the first n.
void freeze(int64_t frames) { cam::hitStop(frames); }

// The palette bank of the effects' slot stays bright through the white.
uint64_t whiteOutExclusions() {
    constexpr int kKeptPalette = 38;
    const korri::graphics::PalUsage u = korri::graphics::palUsages[kKeptPalette];
    // Bank 5 would give bit 21. With no user of the palette the mask is 0 and nothing is left out
    // of the fade.
    return korri::graphics::palUsers(u) > 0 ? uint64_t{1} << (korri::graphics::palBank(u) + 16) : 0;
}

// The drill's switches (group 3) let go at once.
void releaseDrillSwitches() {
    constexpr uint32_t kDrillGroup = 3;
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
        if (a->impl != &actors::floor_switch::SwitchImpl) continue;
        const systems::levels::SpawnInfo* info = systems::spawners::spawnInfoOf(a);
        // The group sits in bits 11 to 15: a parameter of 6149 is 3 * 2048 + 5, so its group is 3.
        // Switches without spawn info are left alone.
        if (info && (info->spawnParam >> 11 & 31) == kDrillGroup) actors::floor_switch::finishImmediately(a);
    }
}

void theCouncilCurses() {
    steps::say(kCouncil, lnCoTheDogHasBroken);
    bigQuake(qfSound | qfSmallChunks | qfLargeChunks);
    steps::say(kCouncil, lnCoComeUpToUs);
}

void saveTheWin() {
    constexpr int32_t kAfterTheBlow = 135;
    constexpr uint8_t kThingsConfiscated = 1;
    toasts::showSavingToast(100);
    // Everything that belongs in the save, the player's state, the save point and the shards, must
    // be written before save is called below.
    player::setStateAll();
    player::setSavePoint(kAfterTheBlow);
    auto& sav = savedata::sav;
    // When the prison already holds shards, that count stays; copying the current one over it
    // would lose them.
    if (!(sav.prisonDayFlags & kThingsConfiscated))
        sav.confiscatedShards = sav.shards;
    else
        korri::logf("The core's final blow keeps the shards the prison still holds.");
    savedata::save();
    steps::achievement("ACH_BOSS_SOVCOREBEAST");
}

// The whole blow runs under locked input. The shard is held heated from the start, and both ways
// out must release that hold and unlock the input.
void coreShardFinalBlow() {
    auto& p = player::state;
    steps::lockInput();
    biggie::forceCancelLaserDrill();
    biggie::biggieCoreShardStayHeated(true);
    releaseDrillSwitches();
    if (p.body.x <= 1119 * 256 && p.body.y <= 591 * 256) p.knockbackVel.x = 704;

    Actor* shard = steps::firstOfKind(&biggie::BiggieCoreshardBigImpl);
    // Without a shard there is no burst, no save and no move to the next scene; the hold and the
    // lock are undone here.
    if (!shard) {
        korri::logf("The core's final blow found no big core shard, and ends.");
        biggie::biggieCoreShardStayHeated(false);
        steps::unlockInput();
        return;
    }
    // The waits below span many frames, so the shard is held by reference and looked up again
    // before it is destroyed.
    const systems::actors::ActorRef ref(shard);
    // Keeps the shard from being despawned during the waits and the camera move.
    shard->flags |= systems::actors::afNeverDespawn;
    // Taken while the shard still exists; the burst needs it after the actor is gone.
    const Vec2i centre = steps::centreOf(shard);
    steps::screenShake(1024, 64, 1);
    freeze(5);
    steps::screenFlash(kShardFlash, 1, 3, 8);

    cam::lookAtWithSpeed(Vec2f{shard->body.x + shard->body.w * 128, shard->body.y + shard->body.h * 128}, 8, false);
    steps::wait(35);
    steps::screenFlash(kShardFlash, 1, 3, 8);
    steps::stopSong(5);

    // The exclusions must be in place before the fade that uses them begins.
    fader::fadeExclusions = whiteOutExclusions();
    fader::fadeOut(4, kWhite, true);
    steps::wait(40);
    systems::bosshealthbar::hide();
    steps::wait(20);

    steps::screenShake(1280, 32, 0);
    if (Actor* s = ref.get()) {
        // The spawner is found through the live actor, so this comes before the destruction.
        // Raising its count keeps the shard from coming back, the reverse of what
        // ResetVeinsShardsAndEggs does for the eggs.
        if (systems::spawners::Spawner* record = systems::spawners::spawnerOf(s)) ++record->disabledCount;
        systems::actors::destroyActor(s);
    }
    steps::sound(41);
    // Runs from the stored centre, so the pieces fly even if the shard had already gone.
    burstTheShard(centre);

    // The hit-stop is renewed for one frame at a time, 50 times here and 12 more after the fade in
    // starts, so the script itself keeps running while the game is held.
    for (int i = 0; i < 50; ++i) {
        freeze(1);
        steps::yieldFrame();
    }
    biggie::biggieCoreShardStayHeated(false);
    fader::fadeIn(5, true);
    for (int i = 0; i < 12; ++i) {
        freeze(1);
        steps::yieldFrame();
    }
    steps::wait(180);

    theCouncilCurses();
    // The win is saved before the last quakes and the scene change, so it does not depend on the
    // next scene being reached.
    saveTheWin();

    steps::wait(30);
    bigQuake(qfSound | qfSmallChunks | qfLargeChunks);
    steps::wait(30);
    bigQuake(qfSound | qfSmallChunks | qfLargeChunks);
    fader::fadeOut(4, kWhite, false);
    steps::wait(100);
    // The scene is switched by a deferred call and not from inside this script, which still has
    // the input to unlock.
    drune::scenes::deferFn(
        [] { drune::scenes::setScene(&scenes::cutscene_ie_maxcliff::Cutscene_IE_Maxcliff); });
    steps::unlockInput();
}

// ---- the drill scene

// A charge shot of the warp mode is in flight.
bool warpShotInFlight() {
    // Every actor is asked, whatever its kind; only a charge shot in warp mode counts.
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (actors::chargeshot::getChargeShotOrd(a) == actors::chargeshot::cmWarpBolt) return true;
    return false;
}

void setGlitch(const systems::actors::ActorRef& planck, bool on) {
    if (Actor* p = planck.get()) actors::npcs::planckOf(p).glitch = on;
}

void closeGlitch() {
    // The glitcher may not be open, so the pointer is tested first.
    if (drune::systems::System* s = systems::sprite_glitcher::spriteGlitcherSys) s->procs->close(s);
}

// Planck and the hero on the floor below him, both above the dialogue box.
constexpr Vec2i kBothOnTheLedge{1036, 356};

// The council turns on Planck; his teleport fails; the two make the plan.
void betrayal(const systems::actors::ActorRef& planck) {
    // The aim is held up towards Planck until it is set back to 0 after the council's last line;
    // his failed teleport falls in between.
    player::setAim(kAimUpForward);
    steps::say(kPlanck, lnPlMyLaserDrill);
    steps::wait(30);
    bigQuake(qfSound | qfSmallChunks | qfLargeChunks);
    steps::wait(40);
    steps::cameraGlideTo(1056, 301, 5);
    steps::wait(20);
    steps::sayLines(kCouncil, lnCoServiceNotRequired, lnCoDealIsVoid);

    steps::cameraGlideTo(1056, 346, 5);
    steps::wait(30);
    steps::say(kPlanck, lnPlWeHadAnAgreement);
    steps::musicFade(64, 5);
    // Opened only if none exists yet, and before Planck's own glitch is switched on.
    if (!systems::sprite_glitcher::spriteGlitcherSys) openSpriteGlitcherSys();
    setGlitch(planck, true);
    steps::wait(40);
    // The same flash as a real teleport, but nothing destroys him afterwards, so he is still
    // standing there when it clears.
    planckBurst(planck);
    steps::jingle(144);
    steps::wait(40);
    systems::sprite_glitcher::setGlitchIntensity(4);
    steps::wait(20);
    systems::sprite_glitcher::setGlitchIntensity(1);
    steps::wait(20);
    musicDim();

    steps::say(kPlanck, lnPlMyTeleporter);
    steps::wait(10);
    // Planck's glitch goes off first, then the system behind it is closed.
    setGlitch(planck, false);
    closeGlitch();
    steps::wait(20);
    steps::say(kCouncil, lnCoTheCoreIsSealed);
    steps::wait(8);
    player::setAim(0);
    steps::wait(12);

    steps::cameraGlideTo(kBothOnTheLedge.x, kBothOnTheLedge.y, 5);
    steps::say(kPlanck, lnPlTheyLiedToMe);
    steps::say(kDeduver, lnDdIKnowThatFeeling);
    steps::say(kPlanck, lnPlTheSameThing);
    steps::say(kDeduver, lnDdSoWeTeamUp);
    bigQuake(qfSound | qfSmallChunks | qfLargeChunks);
    steps::wait(55);
    steps::say(kPlanck, lnPlNoMoreStealing);
    steps::say(kDeduver, lnDdThenWeStopTheBeast);
    steps::cameraGlideTo(1056, 512, 5);
    steps::say(kPlanck, lnPlItsHeart);
    // Back up to the two of them as the hero answers.
    steps::cameraGlideTo(kBothOnTheLedge.x, kBothOnTheLedge.y, 5);
    steps::say(kDeduver, lnDdMyEarsAreRinging);
    steps::cameraGlideTo(1056, 346, 5);
    steps::say(kPlanck, lnPlTogether);
}

}  // namespace

namespace detail {

void burstTheShard(Vec2i centre) {
    for (int i = 0; i < 45; ++i) {
        const int32_t dx = kPieces[i][0], dy = kPieces[i][1];
        const Vec2f at{(centre.x + dx) * 256, (centre.y + dy) * 256};
        // Distance from the centre sets the speed. Piece (42, -48) gets (1280, -1408), up and to
        // the right; pieces more than 40 pixels below the centre start downward, as (-22, 50) does
        // with (-768, 160).
        const Vec2f vel{(dx - 2) * 32, dy * 16 - 640};
        if (largePiece(i))
            systems::debris::createBigCoreShardDebris(at, vel);
        else
            systems::debris::createCoreShardDebris(at, vel);
    }
}

void showTheDrill() {
    auto& p = player::state;
    const int32_t c = steps::playerCentre().x;
    // A centre from 991 to 1009 is close enough and he stays put. Otherwise he runs to the
    // narrower 998 to 1002 and turns right.
    if (c < 991 || c > 1009) {
        steps::runTo(998, 1002);
        steps::thenFaceRight();
    }
    steps::wait(20);
    steps::sound(59);
    steps::screenShake(512, 4);
    musicDim();
    steps::wait(30);
    bigQuake(qfSound | qfSmallChunks);
    steps::wait(30);
    steps::openShipDust();
    steps::wait(30);
    steps::cameraGlideTo(places::kPlanckAgainstTheDrill.x, places::kPlanckAgainstTheDrill.y, 5);
    steps::wait(10);
    // The reference may be empty; the talk then goes on without Planck's flash or glitch.
    const ActorRef planck = planckTeleportsIn(places::planckComesAgainstTheDrill());
    // The arrival knocks the player back to the left and up, by 2.5 and 2 pixels a frame.
    p.vel = {-640, -512};
    steps::wait(20);

    // A warp shot in flight, or a player already past 1216 pixels, means he is hurrying on: a
    // single line replaces the whole betrayal.
    if (warpShotInFlight() || p.body.x > 1216 * 256) {
        steps::wait(50);
        steps::say(kPlanck, lnPlNoTimeToExplain);
    } else {
        betrayal(planck);
    }

    // Planck's card and the line after it come only if the save does not have the card yet, after
    // the long talk and the short one alike.
    if (!savedata::testBit(savedata::sav.friendBits, kPlanckCard)) {
        steps::friendCard(kPlanckCard);
        steps::say(kPlanck, lnPlDoNotMakeMeRegret);
    }
    steps::musicFade(64, 5);
    steps::wait(40);

    const Vec2i at = cam::cameraCenter;
    // Measured from wherever the camera is now, since the two talks end with it in different
    // places: 96 pixels up from there.
    steps::cameraGlideRaw(at.x, at.y - 96, 10);
    steps::wait(24);
    steps::fadeOut(kBlack, 10);
    steps::wait(30);
    // Stored once the screen is dark, so the return uses the spot where the player ended up.
    keepPlayerForTheScene();
    biggie::state.globalBiggieFlags |= kSceneChange;
    goToBiggieDrillAppear();
}

}  // namespace detail

void BiggieScream(Coro&) {
    // The heated shard leaves before any rumble is created, so that path has none to destroy.
    if (biggie::biggieCoreShardVulnerable()) {
        steps::sound(31);
        coreShardFinalBlow();
        return;
    }
    steps::sound(41, 2252, 204);
    steps::wait(10);
    // One rumble is reshaped throughout the scream by whichever branch runs. It belongs to this
    // function and both branches must return here for it to be destroyed.
    rumbler::Rumble* r = rumbler::createRumble(kDefaultPlayers);
    steps::sound(113);
    steps::wait(5);
    cam::shake(0, -32);
    cam::shakeRepeats = 1;
    rumbler::setRumble(r, 0, -4, 1, 0);
    steps::wait(5);
    // The player's centre decides, not the shard's: exactly 1048 pixels already counts as the east
    // side.
    if (centreX() < kScreamSide)
        blastUpward(r);
    else
        thrownAndRolling(r);
    rumbler::destroyRumble(r);
}

constexpr int32_t kBelowPlanck = 24;

void showTheDrillCont() {
    steps::lockInput();
    musicDim();
    player::instantRestoreShield();
    // Undoes the scripted spawn set by keepPlayerForTheScene, so later spawns follow the level's
    // start again.
    player::state.spawnMode = player::smLevelStart;
    steps::cameraJumpTo(places::kPlanckAgainstTheDrill.x, places::kPlanckAgainstTheDrill.y);
    // The camera has jumped instead of gliding, so the tiles are drawn again at its new place.
    drune::systems::tileengine::redraw();
    player::setAim(kAimUpForward);
    // Planck is simply there, without the teleport flash, and no reference is kept because nothing
    // later in this scene moves or removes him.
    places::planckComesAgainstTheDrill();
    steps::wait(30);
    steps::wait(40);

    steps::say(kPlanck, lnPlTheDrillIsInPlace);
    steps::cameraGlideTo(1872, 736, 2);
    steps::say(kPlanck, lnPlThatSwitch);
    // Back on Planck, a little under him: the hero on the floor below speaks
    // next, above the dialogue box.
    steps::cameraGlideTo(places::kPlanckAgainstTheDrill.x, places::kPlanckAgainstTheDrill.y + kBelowPlanck, 2);
    steps::say(kPlanck, lnPlSuperheatTheShard);
    steps::say(kDeduver, lnDdWhenItGlows);
    steps::stopSong(5);
    steps::say(kPlanck, lnPlChargeYourShot);

    // The boss's music is chosen before the area song is started again; the old song was stopped
    // before the last line.
    biggie::state.biggieMusic = drune::audio::bgmHuntdown;
    steps::areaSong();
    // The player can already move while the camera is still on its way back to him.
    steps::unlockInput();
    player::setAim(0);
    steps::cameraReturnToPlayer(10);
}

}  // namespace scripts::biggiescripts
