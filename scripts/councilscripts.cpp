/*
 * Plays the story scenes around the council as coroutines that mix waits, camera moves, speech and
 * actor changes. Progress passes between them through the save: the meeting raises coreStage from
 * 0 to 1, the fade after the fight lifts it to at least 4, and the ending sets the final-chapter
 * flag that the last outpost scene tests and then clears. Actors kept across waits are held as
 * ActorRef and fetched again before use, so a missing one drops its own part while the scene goes
 * on. The long scenes hold the input lock while they play.
 */
#include "scripts/councilscripts.h"

#include "actors/brokenship.h"
#include "actors/chargeshot.h"
#include "actors/corefragment.h"
#include "actors/decor/staticsprite.h"
#include "actors/gardenfurniture.h"
#include "actors/npcs/planck.h"
#include "actors/npcs/rudodir.h"
#include "actors/prop.h"
#include "drune/audio/music.h"
#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "drune/systems/rumbler.h"
#include "drune/systems/tileengine.h"
#include "drune/systems/transition.h"
#include "korri/graphics/gfxnames.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "output/scenes/switches.h"
#include "savedata.h"
#include "scenes/levelview.h"
#include "scripts/biggiescripts.h"
#include "scripts/outpostscripts_links.h"
#include "scripts/places.h"
#include "scripts/steps.h"
#include "systems/beamburst.h"
#include "systems/debris.h"
#include "systems/dustfx.h"
#include "systems/overlay.h"
#include "systems/player.h"
#include "systems/player/scripted.h"
#include "systems/playerinput.h"
#include "systems/world.h"
#include "toasts.h"
#include "wendle/main.h"

namespace scripts::councilscripts {

namespace {

namespace cam = drune::systems::camera;
namespace fader = drune::systems::fader;
namespace player = systems::player;
namespace actorsys = systems::actors;
namespace gfx = korri::graphics;
namespace gf = actors::gardenfurniture;
namespace bs = actors::brokenship;
namespace beams = systems::beamburst;
using actorsys::Actor;
using actorsys::ActorRef;
using drune::types::Vec2i;

constexpr uint8_t kCouncil = 102, kPlanck = 13, kDeduver = 1, kDeduverCrying = 2, kDeduverShocked = 4,
                  kProfessor = 33, kRudodir = 26;
constexpr int kDefaultPlayers = -1;

constexpr uint32_t kTrapdoorOpen = 1u << 13;      // echelonFlags
constexpr uint16_t kFinalChapter = 1u << 9;       // outpostFlags: the core has fallen
constexpr uint16_t kCampaignDone = 1u << 10;      // outpostFlags
constexpr uint8_t kCoreStageMet = 1, kCoreStageAfterFight = 4;
constexpr int32_t kTrueCorePoint = 213, kObservatoryPoint = 331, kFinalSavePoint = 236;
constexpr int32_t kOutpostOutside = 34;
constexpr uint8_t kPickupEndOfCampaign = 121;
constexpr uint16_t kWhite = 0x7FFF, kSoftWhite = 0x7FFB;  // the last fade, flashing on and off
constexpr int32_t kPlanckGravity = 32;  // the thrown Planck falls as the second form does

// Pixels to the 24.8 units of positions: px(499) is 127744.
int32_t px(int32_t pixels) { return pixels * 256; }

void rumble(int32_t strength, int32_t decay, int64_t hold, int32_t floor) {
    drune::systems::rumbler::quickRumble(strength, decay, hold, floor, kDefaultPlayers);
}

// Amount and frame are set together, so a new bounce starts at its beginning and not partway
// through an earlier one.
void restartBounce(int32_t x, int32_t y) {
    cam::bounceAmount = {x, y};
    cam::bounceFrame = 0;
}

// Takes pixels and stores 24.8, so (0, -12) becomes (0, -3072). The offset stays in the player's
// state after the scene's step until something writes it again.
void displaceCamera(int32_t x, int32_t y) {
    player::state.camCenterDisplacement = {px(x), px(y)};
    player::state.forceCamUpdate = true;
}

// Touches the pfHidden bit alone and keeps the other flags. The casts are there because the bit
// operations yield an int.
void hidePlayer(bool hidden) {
    if (hidden)
        player::state.flags = static_cast<uint8_t>(player::state.flags | player::pfHidden);
    else
        player::state.flags = static_cast<uint8_t>(player::state.flags & ~player::pfHidden);
}

// Tile engine redrawn around the camera where it now stands.
void jumpAndRedraw(int32_t x, int32_t y) {
    // The jump has to come first, or the tiles would be laid out for the old camera position.
    steps::cameraJumpTo(x, y);
    drune::systems::tileengine::redraw();
}

// Accepts null, so callers can pass planck.get() unchecked. The actor must be one that planckOf
// can read, whatever the general name suggests.
void setNpcAnim(Actor* a, uint16_t anim) {
    if (a) actors::prop::startAnim(actors::npcs::planckOf(a).anim, anim);
}

// ---- the final chapter's helpers

uint8_t& coreStage() { return savedata::sav.coreStage; }
bool finalChapterUnderWay() { return (savedata::sav.outpostFlags & kFinalChapter) != 0; }

// Raises the stage but doesn't lower it: 3 becomes 4, while 5 would stay 5. The stage is written
// before the level change is asked for.
void raiseStageAndGoToTrueCore() {
    if (coreStage() < kCoreStageAfterFight) coreStage() = kCoreStageAfterFight;
    steps::goToLevelPoint(kTrueCorePoint);
}
// The closing fade calls this at its end; the level change is deferred from there instead of being
// made inside the fade's own call.
void deferTrueCore() { drune::scenes::deferFn(raiseStageAndGoToTrueCore); }

// Rudodir's walk: his speed changed by dv a frame for the frames given.
void slowRudodir(const ActorRef& ref, int32_t dv, int frames) {
    // The actor is fetched anew on each pass. If he is gone the frames still go by, so the rest of
    // the scene keeps its timing.
    for (int f = 0; f < frames; ++f) {
        if (Actor* r = ref.get()) actors::npcs::rudodirOf(r).walk.vx += dv;
        steps::wait(0);
    }
}
void setRudodirSpeed(const ActorRef& ref, int32_t vx) {
    if (Actor* r = ref.get()) actors::npcs::rudodirOf(r).walk.vx = vx;
}

// The last outpost scene holds no reference to the Professor, so he is looked up by kind; with
// none there, nothing happens.
void faceProfessorLeft() {
    if (Actor* p = steps::firstOfKind(outpostscripts::links::astronomerKind()))
        outpostscripts::links::setWantedFacing(p, true);
}

// A plain function without arguments, so that it can be handed to cutscene::after as a callback.
void turnPlayerRight() { player::faceRight(); }

}  // namespace

// ---------------------------------------------------------------- procedures

void openTrapdoorSprites() {
    // Static sprites of many pictures share one impl, so the graphic must match too. It is asked
    // for after the impl has matched, and the walk goes on past the first match so that all the
    // trapdoor's sprites open.
    for (Actor* a = actorsys::firstActor(); a; a = actorsys::nextActor(a))
        if (a->impl == &actors::staticsprite::StaticSpriteImpl && actors::staticsprite::graphicOf(a) == gfx::gfxCouncilTrapdoor)
            actors::staticsprite::setAnim(a, 1105);
}

// Both ends of the ranges are included: four columns by two rows, eight cells. The sprites and the
// cells are separate, so opening the picture without this would leave the floor in place.
void clearTrapdoorCells() {
    constexpr int64_t kLeft = 56, kRight = 59, kTop = 35, kBottom = 36;
    for (int64_t cy = kTop; cy <= kBottom; ++cy)
        for (int64_t cx = kLeft; cx <= kRight; ++cx) systems::world::cellRef(cx, cy) = 0;
}

// The shake and the rumble come with any call; the arguments choose just the sound, with the song
// ducked under it, and the falling chunks.
void bigBoom(bool sound, bool debris) {
    if (sound) {
        steps::sound(59, 768);
        steps::duckSong(128, 30, 4);
    }
    steps::screenShake(1024, 8, 1);
    rumble(179, 25, 60, 0);
    if (debris) biggiescripts::rainCoreChunks(true, true);
}

// The wait runs even when flashing is switched off, so the scene lasts equally long under both
// settings. The copier found at the start is put back afterwards, which would undo a change made
// by other code during those six frames.
void flash() {
    void (*const before)() = customPaletteCopier;
    if (savedata::opts.flashing) customPaletteCopier = fader::flushPalsPink2;
    steps::wait(6);
    customPaletteCopier = before;
}

// ---------------------------------------------------------------- scripts

void MaybeOpenCouncilTrapdoor(Coro&) {
    // For a visit after the trapdoor has opened: sprites and cells are set at once, without the
    // sound, shake or waits of the scene below.
    if (!(savedata::sav.echelonFlags & kTrapdoorOpen)) return;
    openTrapdoorSprites();
    clearTrapdoorCells();
}

void DeduverMeetsCouncil(Coro&) {
    // Raised from 0 alone, so playing the scene again can't set later progress back. The story
    // step for the fall into the core requires stage 1, so this must be done before he drops.
    if (coreStage() == 0) coreStage() = kCoreStageMet;

    steps::lockInput();
    // The run brings him to about x 928, where the floor is opened later. The camera glides
    // meanwhile, and the wait after it lets the run finish before his aim is changed.
    steps::runTo(926, 930);
    steps::wait(10);
    steps::cameraGlideTo(928, 526, 8, true);
    steps::waitUntil([] { return !player::isRunning(); });
    steps::wait(30);
    player::setAim(3);
    steps::wait(20);

    steps::say(kCouncil, 2523);
    steps::wait(20);
    steps::cameraGlideTo(928, 464, 5, true);
    steps::wait(20);
    steps::wait(30);
    steps::say(kCouncil, 2524);

    steps::cameraGlideTo(908, 504, 8, true);
    steps::wait(10);
    steps::faceLeft();
    steps::wait(10);
    steps::wait(15);
    steps::say(kPlanck, 2525);
    steps::cameraGlideTo(878, 474, 8, true);
    steps::say(kCouncil, 2526);

    // Set before the glide back, so that the camera is heading for the raised view and needs no
    // second shift on arrival.
    displaceCamera(0, -12);
    steps::cameraGlideBackToPlayer(5, true);
    player::setAim(0);
    steps::say(kCouncil, 2527);

    // The floor shudders; the hero looks round twice.
    steps::stopSong(5);
    steps::wait(10);
    steps::sound(54);
    // This shake is ended by hand, with screenShake(0, 0) below.
    steps::screenShake(256, 0);
    rumble(102, 0, 0, 0);
    steps::wait(30);
    // The two turns cancel out, leaving him facing the way he began.
    player::turn();
    steps::sound(165);
    steps::wait(10);
    steps::screenShake(0, 0);
    steps::wait(20);
    player::turn();
    steps::sound(165);
    steps::wait(10);

    // The trapdoor opens under him.
    openTrapdoorSprites();
    steps::sound(86, 1792);
    steps::screenShake(640, 32);
    rumble(204, 25, 5, 0);
    steps::wait(8);
    // The floor goes eight frames after the sprites change, so the door is seen to open before he
    // falls.
    clearTrapdoorCells();
    player::breakShield(0, 999, true);
    steps::yieldFrame();
    player::tumble();
    steps::wait(5);
    steps::sound(82);
    steps::screenShake(896, 64, 1);
    player::state.forceCamUpdate = true;
    steps::wait(30);
    steps::wait(10);
    // The input stays locked: he falls through the shaft into the level
    // change, and the next level's player input opens with no lock.
}

// The script asks for the fade and is done; the stage and the level change follow through
// deferTrueCore.
void CouncilFightFadeOut(Coro&) { drune::systems::transition::closingFade(2, deferTrueCore); }

// The ending in the true core, from his descent to the whiteout. Planck and the fragment may both
// be missing: the speech, sounds and waits go on without them.
void CouncilEnding(Coro&) {
    namespace cf = actors::corefragment;
    steps::achievement("ACH_BOSS_COUNCIL");
    steps::lockInput();
    jumpAndRedraw(464, 464);
    // Value and target are set together, so the screen is already fully faded when the fade-in
    // starts and no old fade is still running.
    fader::fadeValue = fader::fadeTarget = 256;
    steps::wait(20);
    steps::fadeIn(25);

    // He floats down into the ruin, unarmed and without his shield.
    hidePlayer(true);
    player::instantBreakShield(0, 140);
    displaceCamera(0, -16);
    steps::faceRight();
    player::setStateNoGun();
    player::beginFloating();
    // The mode is changed directly in the save, so the refresh must follow for the charge shot to
    // take it up.
    savedata::sav.chargeShotMode = 0;
    actors::chargeshot::refreshChargeShot();
    steps::cameraGlideTo(480, 624, 2, true);
    steps::wait(100);

    // He stays hidden through the whole glide; here he appears with a small upward push and then
    // tumbles to the floor, which the roll waits for.
    player::endFloating();
    hidePlayer(false);
    player::state.vel.y = -256;
    steps::yieldFrame();
    player::tumble();
    steps::wait(10);
    steps::wait(30);
    steps::cameraGlideBackToPlayer(8, true);
    steps::yieldFrame();
    steps::waitUntil([] { return player::state.onFloor; });

    steps::faceLeft();
    player::state.vel = {-384, -640};
    player::beginRolling();
    restartBounce(0, 2);
    steps::wait(60);

    // The falling chunks draw on the random generator, so a fixed seed before the boom gives the
    // same shower each time the scene plays.
    korri::utils::prngState = 111111113;
    bigBoom(true, true);
    steps::yieldFrame();
    // He rolls left until his left edge has passed x 340.
    steps::waitUntil([] { return (player::state.body.x >> 8) <= 340; });

    // The roll's own speed is cleared first, so that the knockback alone carries him, up and back
    // to the right.
    player::state.vel.x = 0;
    player::state.knockbackVel = {614, -640};
    player::endRolling();
    steps::wait(40);
    steps::wait(30);
    // The accepted band, 349 to 365, is wider than the run's goal of 355 to 359. A centre at 351
    // is left alone, while one at 345 sends him running, so small misses cause no shuffling.
    if (const int32_t cx = steps::playerCentre().x; cx < 349 || cx > 365) steps::runTo(355, 359);
    steps::wait(20);
    steps::wait(30);

    // Planck, hurt, counts the friends.
    steps::say(kDeduver, 2578);
    steps::wait(50);
    // The injured Planck is expected to be in the level already and is looked up, not made. An
    // empty reference is logged once and then passed over by setNpcAnim.
    const ActorRef planck(steps::firstOfKind(&actors::npcs::PlanckInjuredImpl));
    if (!planck.get()) korri::logf("CouncilEnding: no injured Planck in the true core, his animations are left out.");
    setNpcAnim(planck.get(), gfx::animNpcPlanckRising);
    steps::wait(30);
    steps::say(kPlanck, 2579, savedata::sav.friendCount);
    setNpcAnim(planck.get(), gfx::animNpcPlanckLyingBack);
    steps::wait(10);
    steps::screenShake(256, 0);
    steps::wait(40);

    korri::utils::prngState = 222222223;
    bigBoom(true, true);
    steps::wait(10);
    steps::say(kDeduverShocked, 2580);
    steps::wait(10);
    steps::wait(40);
    korri::utils::prngState = 333333333;
    bigBoom(true, false);
    // The boom above drops no chunks; this seed fixes the random draws that come after it.
    korri::utils::prngState = 1979339339;
    player::setAim(4);
    steps::say(kDeduver, 2581);
    steps::wait(25);
    player::setAim(3);
    steps::wait(3);

    // The fragment leaves his pocket.
    const Vec2i body = player::bodyCenter(player::state.body);
    // bodyCenter gives whole pixels and createImpl takes 24.8, hence px on both. The speeds set
    // below send the fragment left and up.
    const ActorRef fragment(actorsys::createImpl(&cf::CoreFragmentImpl, {px(body.x), px(body.y)}, 0));
    if (Actor* f = fragment.get()) {
        cf::fragmentOf(f).vx = -512;
        cf::fragmentOf(f).vy = -460;
    }
    steps::wait(40);

    // Strictly more than 66: with 66 friends these lines are skipped, with 67 they are spoken.
    if (savedata::sav.friendCount > 66) {
        setNpcAnim(planck.get(), gfx::animNpcPlanckRising);
        steps::sayLines(kPlanck, 2582, 2585);
        setNpcAnim(planck.get(), gfx::animNpcPlanckLyingBack);
    }

    steps::song(drune::audio::bgmCoreFragmentEscape, 5, 256);
    // The negative decay makes the rumble build up from nothing while the fragment's spin changes;
    // a steady one replaces it after the loop.
    rumble(0, -2, 0, 0);
    for (int f = 0; f < 45; ++f) {
        // Lowers the spin by 50 a frame, 2250 over the 45 frames. The arithmetic is done in int,
        // so the result is cast back to the field's 16 bits.
        if (Actor* a = fragment.get()) cf::fragmentOf(a).spin = static_cast<int16_t>(cf::fragmentOf(a).spin - 50);
        steps::wait(0);
    }
    rumble(128, 0, 0, 0);
    steps::wait(70);

    // The beams burst from the fragment.
    systems::overlay::setOverlayImpl(0);
    openBeamburstSys();
    if (Actor* f = fragment.get()) {
        const Vec2i c = steps::centreOf(f);
        // The origin is in screen coordinates, so the camera's offset comes off the fragment's
        // place in the level: 500 with the camera at 380 gives 120. It is taken once, and the
        // camera is not moved again in this scene.
        beams::beamburstOrigin[0] = c.x - cam::cameraOffset.x;
        beams::beamburstOrigin[1] = c.y - cam::cameraOffset.y;
    }
    // A reference to the beam system's own array: the writes below set its sizes directly, waking
    // the beams one after another in the order 0, 1, 3, 2.
    auto& target = beams::beamburstTargetSizes;
    target[0] = 2304;
    steps::wait(6);
    target[1] = 3072;
    steps::wait(10);
    target[3] = 2048;
    steps::wait(10);
    target[2] = 3328;
    steps::wait(20);
    for (int n = 0; n < 2; ++n) {
        steps::sound(127);
        rumble(256, 25, 2, 128);
        flash();
        steps::wait(n == 0 ? 20 : 10);
    }
    // Adds the same amount to all the target sizes, so their differences are kept; a negative
    // amount shrinks them.
    auto grow = [&](int32_t by) {
        for (int32_t& t : target) t += by;
    };
    // Twenty pulses of rising strength. The first adds 32 a frame for 20 frames, 640 in all, and
    // the last 640 a frame, 12800 in all. Since v divides evenly by 8, the second half takes back
    // exactly what the first gave, and the sizes don't drift.
    for (int32_t v = 256; v <= 5120; v += 256) {
        for (int f = 0; f < 20; ++f) {
            grow(v / 8);
            steps::wait(0);
        }
        rumble(153, 0, 0, 0);
        for (int f = 0; f < 20; ++f) {
            grow(-v / 8);
            steps::wait(0);
        }
        rumble(179, 0, 0, 0);
        steps::wait(10);
    }
    // The last growth is not taken back. The square is rounded down to even before scaling: i = 5
    // gives 24 * 128 = 3072 and i = 45 gives 2024 * 128 = 259072, so the beams open ever faster
    // into the fade.
    for (int32_t i = 5; i <= 45; ++i) {
        grow(((i * i) & ~1) * 128);
        steps::wait(0);
    }
    rumble(217, 0, 0, 0);
    steps::fadeOut(savedata::opts.flashing ? kWhite : kSoftWhite, 2);
    steps::wait(96);
    rumble(217, 2, 0, 0);
    steps::wait(60);
    steps::wait(40);

    steps::stopSong(5);
    player::setAim(0);
    // Flag and stage must be in the save before the scene changes, since OutpostFinal_Inside
    // leaves at once without the flag.
    savedata::sav.outpostFlags = static_cast<uint16_t>(savedata::sav.outpostFlags | kFinalChapter);
    savedata::sav.outpostStage = 0;
    drune::scenes::setScene(&scenes::levelview::Cutscene_IG_Outpost_Final);
    steps::unlockInput();
}

void OutpostFinal_1(Coro&) {
    steps::lockInput();
    steps::fadeIn(4);
    jumpAndRedraw(1326, 537);

    const ActorRef prof(outpostscripts::links::createAstronomer(places::kProfessorAtTheLastPicnic));
    if (!prof.get()) korri::logf("OutpostFinal_1: no Professor at the picnic, his steps are left out.");
    steps::wait(100);
    steps::say(kProfessor, 2586);
    steps::wait(20);
    steps::sound(54);
    steps::screenShake(256, 0);
    rumble(128, 0, 0, 0);
    steps::wait(130);
    rumble(128, 25, 0, 0);

    // The hero and the injured Planck land where the picnic was.
    steps::openShipDust();
    // The spawn mode, level and place are filled in before openPlayerSys, so that the player
    // starts from them.
    player::state.spawnMode = player::smScripted;
    player::state.spawnLevel = kOutpostOutside;
    // The spawn place is the body's top left corner, so half the width comes off the centre at x
    // 1321 and the full height off the bottom at y 499.
    player::state.scriptedSpawnPos = {px(1321 - player::kBodyWidth / 2), px(499 - player::kBodyHeight)};
    player::state.scriptedSpawnHFlip = false;
    player::setStateNoJetOrShield();
    // Player input opens without a lock, so the lock taken at the start is released first and
    // taken again once the system is open.
    steps::unlockInput();
    openPlayerInputSys();
    steps::lockInput();
    openPlayerSys();
    displaceCamera(0, -12);
    player::tumble();
    player::state.vel.y = -768;

    const ActorRef planck(places::throwInjuredPlanck());
    {
        // The landing's flash, with dust over both at once.
        const Vec2i planckAt = planck.get() ? steps::centreOf(planck.get()) : places::kPlanckThrownFrom;
        // Without a Planck the flash uses the point he would have been thrown from, so both bursts
        // still show.
        const Vec2i playerAt = steps::playerCentre();
        steps::teleportFlash({{planckAt.x - 16, planckAt.y - 16}, {playerAt.x - 16, playerAt.y - 16}}, 157, 8);
    }
    steps::wait(4);
    steps::screenShake(3072, 51);
    steps::wait(20);

    if (Actor* picnic = gf::findGardenFurniture()) gf::picnicOf(picnic).frame = 1;
    const ActorRef chair1(actorsys::createImpl(&gf::GardenChairImpl, {px(1296), px(545)}, 0));
    const ActorRef chair2(actorsys::createImpl(&gf::GardenChairImpl, {px(1356), px(545)}, 0));
    if (Actor* c = chair1.get()) gf::startAnimAt(c, gfx::animChairTurnA, 5);
    if (Actor* c = chair2.get()) gf::startAnimAt(c, gfx::animChairTurnB, 0);
    steps::wait(2);
    auto fling = [](const ActorRef& chair, int32_t vx, int32_t vy) {
        if (Actor* c = chair.get()) {
            gf::chairOf(c).vx = vx;
            gf::chairOf(c).vy = vy;
        }
    };
    // The chairs fly apart, one left and one right, at unequal speeds so that they don't mirror
    // each other.
    fling(chair1, -742, -768);
    fling(chair2, 768, -640);
    restartBounce(0, 3);
    steps::yieldFrame();

    // He lies by the wreck of the picnic, then gets up.
    steps::waitUntil([] { return player::state.onFloor; });
    steps::closeShipDust();
    hidePlayer(true);
    // The hidden player's centre and the bottom of his body. The crashed figure is made from this
    // point, and its height is used again to put the player back on the ground.
    const Vec2i feet = {steps::playerCentre().x, static_cast<int32_t>((player::state.body.y >> 8) + player::state.body.h)};
    const ActorRef crashed(actorsys::createImpl(&bs::CrashedMaxImpl, {px(feet.x), px(feet.y - 16)}, 0));
    if (Actor* c = crashed.get()) {
        auto& anim = bs::crashedOf(c).anim;
        actors::prop::startAnim(anim, 125);
        // Set after startAnim, so that the animation begins at its fourth frame.
        anim.frame = 3;
    }
    steps::sound(83);
    if (Actor* c = crashed.get()) {
        const Vec2i centre = steps::centreOf(c);
        systems::dustfx::create({centre.x, centre.y + 1}, 2);
    }
    steps::wait(40);

    if (Actor* p = prof.get()) outpostscripts::links::setMode(p, 1);
    steps::wait(10);
    steps::say(kProfessor, 981);
    steps::wait(40);
    if (Actor* p = prof.get()) outpostscripts::links::setMode(p, 0);
    steps::wait(20);
    if (Actor* c = crashed.get()) actors::prop::startAnim(bs::crashedOf(c).anim, 126);
    steps::sound(39);
    // A vanished figure ends the wait as well; otherwise the scene would stand here for good with
    // the input locked.
    steps::waitUntil([&] {
        Actor* c = crashed.get();
        return !c || drune::anims::ended(bs::crashedOf(c).anim);
    });
    if (Actor* c = crashed.get()) {
        // The centre must be read before the actor is destroyed. The player is moved there while
        // still hidden, so he appears where the figure got up.
        const int32_t x = steps::centreOf(c).x;
        actorsys::destroyActor(c);
        steps::placePlayer(x, feet.y);
    }
    hidePlayer(false);
    steps::wait(10);

    steps::say(kProfessor, 2587);
    steps::wait(10);
    steps::faceLeft();
    steps::sound(165);
    steps::wait(20);
    steps::faceRight();
    steps::sound(165);
    steps::wait(20);
    steps::say(kDeduverCrying, 2588);
    steps::sayLines(kProfessor, 2589, 2590);
    steps::wait(30);
    steps::fadeOut(0, 4);
    steps::wait(80);
    steps::goToLevelPoint(kObservatoryPoint);
    steps::unlockInput();
}

void OutpostFinal_Inside(Coro&) {
    // Ordinary visits leave here before the lock is taken. The flag is cleared near the end, so
    // the scene doesn't play again afterwards.
    if (!finalChapterUnderWay()) return;
    steps::lockInput();
    steps::song(drune::audio::bgmLumseyPrototype, 5, 128);
    jumpAndRedraw(784, 272);
    steps::faceLeft();
    if (Actor* picnic = gf::findGardenFurniture()) gf::picnicOf(picnic).frame = 3;
    steps::fadeIn(4);
    steps::wait(64);
    steps::wait(40);

    steps::say(kProfessor, 2591);
    steps::cameraGlideTo(688, 153, 5, true);
    steps::wait(70);
    steps::say(kProfessor, 2592);
    steps::say(kDeduver, 2593);
    steps::cameraGlideTo(784, 272, 5, true);
    steps::sayLines(kProfessor, 2594, 2598);
    steps::wait(50);
    steps::say(kProfessor, 2599);
    steps::wait(30);
    steps::cameraGlideTo(814, 272, 5, true);
    steps::wait(20);

    // Scheduled ahead because say holds the script until the line is done: he turns 20 frames
    // later, while Planck is speaking.
    systems::cutscene::after(20, turnPlayerRight);
    steps::say(kPlanck, 2600);
    steps::wait(20);
    steps::wait(20);
    steps::say(kDeduver, 2601);
    steps::faceLeft();
    steps::cameraGlideTo(784, 272, 5, true);
    steps::say(kDeduver, 2602);
    steps::wait(20);
    steps::sound(130);
    steps::wait(30);

    // Rudodir runs in.
    const ActorRef rudodir(places::rudodirRunsIn());
    // Keeps him from being removed for being out of view while the script still steers him.
    if (Actor* r = rudodir.get()) r->flags |= actorsys::afNeverDespawn;
    else korri::logf("OutpostFinal_Inside: no room for Rudodir, his walk is left out.");
    setRudodirSpeed(rudodir, 512);
    steps::wait(40);
    // Ten steps of -51 take 512 down to 2, so the speed is then set to 0 to stop him fully.
    slowRudodir(rudodir, -51, 10);
    setRudodirSpeed(rudodir, 0);
    steps::wait(5);
    steps::say(kRudodir, 2603);
    steps::say(kDeduver, 2604);
    steps::sayLines(kRudodir, 2605, 2606);

    // Everyone leaves for the carnival.
    savedata::pausePlaytime();
    steps::wait(20);
    if (Actor* r = rudodir.get()) steps::npcFaceRight(r, false);
    steps::wait(10);
    // The same change from a standstill now speeds him up to -510, to the left, and he keeps that
    // pace through the wait that follows.
    slowRudodir(rudodir, -51, 10);
    steps::wait(50);
    setRudodirSpeed(rudodir, 0);
    steps::wait(5);
    // The run goes on through the waits and the fade, and is stopped further down when the fade
    // has had time to cover it.
    steps::runLeft();
    steps::wait(40);
    faceProfessorLeft();
    steps::wait(50);

    steps::fadeOut(0, 2);
    steps::wait(30);
    steps::stopRunning();
    steps::wait(20);
    steps::stopSong(2);
    steps::wait(140);

    // The campaign's end: the state, the shards kept from the core beast's
    // fall, the save and the credits.
    savedata::sav.outpostFlags = static_cast<uint16_t>(savedata::sav.outpostFlags & ~kFinalChapter);
    savedata::sav.outpostStage = 14;
    player::setStateAll();
    player::setSavePoint(kFinalSavePoint);
    savedata::sav.outpostFlags = static_cast<uint16_t>(savedata::sav.outpostFlags | kCampaignDone);
    // Added only when lacking, so he doesn't get a second one, but marked as used in either case.
    if (!steps::hasPickup(kPickupEndOfCampaign)) steps::addPickup(kPickupEndOfCampaign);
    steps::markPickupUsed(kPickupEndOfCampaign);
    // The kept shards replace the current count, they are not added to it: holding 120 with 4000
    // kept leaves 4000. The achievement test below sees the new count and needs at least 10000.
    savedata::sav.shards = savedata::sav.confiscatedShards;
    if (savedata::isMainCampaign()) {
        if (savedata::sav.shards > 9999) steps::achievement("ACH_PROGRESS_SHARDSFORACCESSCARD");
        steps::stat("STA_CURRENTSHARDS", savedata::sav.shards);
    }
    // Saved after all the changes above, so that the file holds the finished campaign. The credits
    // unlock can fail separately; that brings a message, and the credits still follow.
    savedata::save();
    if (!savedata::unlockCredits()) toasts::showSettingsNotSavedToast();
    ::goToCreditsViaFinalCutscene();
    steps::unlockInput();
}

}  // namespace scripts::councilscripts

namespace scripts {

// Returns null when no actor can be made; the outpost scene logs that and plays on without his
// walk.
systems::actors::Actor* places::rudodirRunsIn() {
    return systems::actors::createImpl(&actors::npcs::RudodirImpl, {kRudodirRunsIn.x * 256, kRudodirRunsIn.y * 256}, 0);
}

// Made at his point, falling, with the second form's fall.
systems::actors::Actor* places::throwInjuredPlanck() {
    namespace cs = councilscripts;
    // May come back null, which the caller meets with the throwing point itself.
    systems::actors::Actor* p = systems::actors::createImpl(
        &actors::npcs::PlanckInjuredImpl, {cs::px(kPlanckThrownFrom.x), cs::px(kPlanckThrownFrom.y)}, 0);
    if (p) {
        auto& f = actors::npcs::planckOf(p);
        actors::prop::startAnim(f.anim, korri::graphics::animNpcPlanckFalling);
        // Thrown upward: with a gravity of 32 a frame, the -384 is used up after 12 frames and the
        // fall begins.
        f.vy = -384;
        f.gravity = cs::kPlanckGravity;
    }
    return p;
}

}  // namespace scripts
