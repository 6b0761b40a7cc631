// The scripts of the level-view cutscenes: the laser drill breaking into the
// core, the council's meeting with the bear, the prison's sentry gun waking
// and Davo swallowing an Ensis.
#include "actors/emote.h"
#include "drune/audio/songs.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "drune/translations/translations.h"
#include "drune/systems/transition.h"
#include "korri/platform.h"
#include "output/scenes/switches.h"
#include "savedata.h"
#include "scenes/levelview.h"
#include "scenes/levelview_links.h"
#include "scripts/steps.h"
#include "systems/cutscene.h"
#include "systems/player.h"

namespace scenes::levelview {

namespace {

namespace cs = systems::cutscene;
using scripts::steps::firstOfKind;
using scripts::steps::nearestOfKind;
using scripts::steps::say;
namespace cam = drune::systems::camera;
namespace lcoro = drune::lib::lcoro;
using systems::actors::Actor;
using systems::actors::ActorRef;

// Whole pixels to 24.8 fixed point; px(12) is 3072. Multiplying keeps negative values exact.
constexpr int32_t px(int32_t pixels) { return pixels * 256; }

// ---- the laser drill

constexpr uint16_t kWhite = 0x7FFF;
constexpr uint16_t kBlack = 0;

}  // namespace

// Shows the drill's arrival, switches the scene and then carries on with the story on the same
// coroutine. The puppet is held through an ActorRef and fetched again after each wait, because an
// actor can be gone by then; a step whose actor is gone is left out while the timing stays the
// same.
void BiggieDrillAppearScript(lcoro::Coro&) {
    cam::lookAt(464, 112, 2, true);
    cs::wait(80);
    // Looked up only after the camera move and the wait, which gives a puppet near the new view
    // time to appear.
    const ActorRef puppet(firstOfKind(links::kinds.drillPuppet));
    if (Actor* p = puppet.get()) {
        links::shiftDrillPuppet(p, px(12), px(72));
        cs::wait(40);
        if (Actor* q = puppet.get()) links::shiftDrillPuppet(q, -px(12), 0);
        cs::wait(120);
        if (Actor* q = puppet.get()) links::drillChargeAndFire(q);
        cs::wait(50);
        // The fade goes to white only if the player's options allow flashing, otherwise to black.
        drune::systems::fader::fadeOut(4, savedata::opts.flashing ? kWhite : kBlack, false);
        cs::wait(64);
    } else {
        korri::logf("BiggieDrillAppear: no laser drill puppet, skipping to the end.");
    }
    goToScriptedPoint();
    cs::waitForSceneChange();
    // Reached once the scene has changed, so nothing from the level view, the puppet included, may
    // be used from here on.
    links::showTheDrillCont();
}

// ---- the council

namespace {

constexpr uint8_t kCouncilAvatar = 102;
constexpr uint8_t kPlanckAvatar = 13;

struct CouncilLine {
    // When false, x, y and speed are not read. The first line needs no look because the script has
    // already put the camera at (1008, 472).
    bool look;  // a smooth look before the line
    int32_t x, y, speed;
    uint8_t avatar;
    uint16_t text;
};
constexpr CouncilLine kCouncilLines[] = {
    {false, 0, 0, 0, kCouncilAvatar, txtcouncil_itappearsthatthedogistougherthanhelooks},
    {true, 928, 456, 5, kCouncilAvatar, txtcouncil_ifhedefeatsthesovereigncorebeast},
    {true, 832, 472, 5, kCouncilAvatar, txtcouncil_wellhavenowaytoassistyourdyinghomeworld},
    {true, 880, 488, 8, kPlanckAvatar, txtplanck_norcementyourdominanceoverthissystem},
    {true, 832, 472, 8, kCouncilAvatar, txtcouncil_donotconcernyourselfwithcouncilbusiness},
    {true, 1008, 472, 8, kCouncilAvatar, txtcouncil_protectourdealbear},
};

}  // namespace

void CouncilMeetingScript(lcoro::Coro&) {
    cs::wait(20);
    cam::lookAt(1008, 472, 1, true);
    cs::wait(80);
    for (const CouncilLine& l : kCouncilLines) {
        if (l.look) cam::smoothLook(l.x, l.y, l.speed);
        say(l.avatar, l.text);
    }
    cs::wait(20);
    drune::systems::fader::fadeOut(4, kBlack, false);
    cs::wait(64);
    // The song's fade is set up once the picture has had its time to go dark, and before the
    // switch to the next scene.
    drune::audio::songState.fadeSpeed = 5;
    drune::audio::songState.fadeTarget = 256;
    drune::audio::songState.pauseOnFade = false;
    goToScriptedPoint();
    cs::waitForSceneChange();
    // These wait for the scene change because the level view runs without the player; they prepare
    // the player for what follows.
    systems::player::instantRestoreShield();
    systems::player::state.spawnMode = systems::player::smLevelStart;
}

// ---- the sentry gun

namespace {

constexpr drune::audio::Sfx kSfxGunWhirr = 86;
constexpr drune::audio::Sfx kSfxEmote = 165;
constexpr int32_t kGunVolume = 204;

// An exclamation bubble at the gun's centre, offset in pixels.
void exclaim(const ActorRef& gun, int32_t dx, int32_t dy) {
    Actor* g = gun.get();
    if (!g) return;
    // body.x and body.y are 24.8 but body.w and body.h are whole pixels, so half the size and the
    // offset are added first and then converted. With a width of 32 and dx of 10 the bubble stands
    // 26 pixels right of body.x.
    systems::actors::createImpl(&actors::emote::EmoteImpl,
                                {g->body.x + px(g->body.w / 2 + dx), g->body.y + px(g->body.h / 2 + dy)}, 0);
    drune::audio::playSound(kSfxEmote);
}

}  // namespace

void SentryGunWakesUpScript(lcoro::Coro&) {
    // Takes the gun nearest to this point, since a level may hold several.
    const ActorRef gun(nearestOfKind(links::kinds.sentryGun, {1408, 864}));
    if (Actor* g = gun.get()) {
        g->flags |= systems::actors::afNeverDespawn;  // it stays while the camera looks away
        links::wakeSentryGun(g);
    }
    cs::wait(40);
    cam::smoothLook(352, 216, 3);
    // With the 40 before it this makes 180, the length of the stun wakeSentryGun gives, so the
    // scripted state below does not cut the stun short.
    cs::wait(140);
    if (!gun.get()) {
        korri::logf("SentryGunWakesUp: no sentry gun, skipping to the end.");
        cs::wait(30);
    } else {
        // gun.get() needs no new test up to the next wait, as nothing between the check above and
        // there lets the game run on. After that wait it is tested again.
        links::setSentryGunState(gun.get(), 4);
        drune::audio::playSound(kSfxGunWhirr, 2355, kGunVolume);
        links::setSentryGunTurnSpeed(gun.get(), 768);
        cs::wait(30);
        drune::audio::playSound(kSfxGunWhirr, 2304, kGunVolume);
        if (Actor* g = gun.get()) links::setSentryGunTurnSpeed(g, 1280);
        cs::wait(30);
        exclaim(gun, 10, -20);
        cs::wait(22);
        exclaim(gun, -10, -20);
        cs::wait(100);
    }
    // The null callback means the fade does not switch the scene; the script does so after its
    // wait. Speed times wait is 256 here (8 * 32) and at Davo's ending (4 * 64), so change the two
    // together.
    drune::systems::transition::closingFade(8, nullptr);
    cs::wait(32);
    nextSceneAfterSentryGunWakesUp();
}

// ---- Davo and the Ensis

void DavoEatEnsisScript(lcoro::Coro&) {
    // The Ensis is made before Davo is looked up. It may be null, and every use below tests it.
    const ActorRef ensis(links::createEnsis({px(378), px(768)}));
    const ActorRef davo(firstOfKind(links::kinds.davo));
    if (Actor* d = davo.get()) {
        links::holdDavo(d, px(804));
        cs::wait(20);
        cam::lookAt(296, 764, 0, true);
        cs::wait(160);
        if (Actor* e = ensis.get()) links::ensisFaceLeftAndJump(e);
        // The timing is tuned as one chain: the jump, 29 later Davo's mode change and the Ensis's
        // upward push, 20 later the bite. Changing one wait shifts the bite against the Ensis's
        // flight.
        cs::wait(29);
        if (Actor* d2 = davo.get()) links::setDavoMode(d2, 0);
        if (Actor* e = ensis.get()) links::setEnsisVelocityY(e, -px(4));
        cs::wait(20);
        if (Actor* d2 = davo.get()) links::davoBite(d2, px(34));
        cs::wait(120);
    } else {
        // Without Davo the Ensis does not jump, and the scene goes straight to its closing fade.
        korri::logf("DavoEatEnsis: no Davo, skipping to the end.");
    }
    drune::systems::transition::closingFade(4, nullptr);
    cs::wait(64);
    nextSceneAfterDavoEatEnsis();
}

}  // namespace scenes::levelview
