// The arrival: the hero and his fellow inmates crash through the station's
// glass roof, look about, meet Sbooch; Mamacuda's submarine breaks in, takes
// everyone but the hero and leaves; Sbooch names the price of the repair and
// takes it at once when the hero already has it.
#include "actors/mamacuda/fightsteps.h"
#include "actors/mamacuda/mamacuda.h"
#include "actors/npcs/movers.h"
#include "actors/npcs/rudodir.h"
#include "actors/npcs/vorore.h"
#include "actors/prop.h"
#include "actors/shard/counter.h"
#include "actors/trainstationdoor.h"
#include "drune/systems/fader.h"
#include "drune/systems/rumbler.h"
#include "korri/graphics/gfxnames.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "pickups.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scripts/trainstationscripts.h"
#include "scripts/trainstationscripts_internal.h"
#include "systems/cutscene.h"
#include "systems/player/scripted.h"
#include "textids.h"

namespace scripts::trainstationscripts {

namespace {

using namespace detail;
using drune::types::Vec2f;
using systems::actors::Actor;
using systems::actors::ActorImpl;
using systems::actors::ActorRef;
namespace mama = actors::mamacuda;
namespace npcs = actors::npcs;
namespace player = systems::player;

constexpr int32_t kPx = 256;
// Turns whole pixels into 24.8: px(1280, 64) is {327680, 16384}. The camera calls in this scene
// take plain pixels, so kFocusX and kFocusY do not go through it.
constexpr Vec2f px(int32_t x, int32_t y) { return {x * kPx, y * kPx}; }

constexpr Vec2f kHoleSpawn = px(1280, 64);  // where the submarine breaks in and leaves
constexpr Vec2f kMamacudaPos1 = px(1184, 233), kMamacudaPos2 = px(1280, 256);
constexpr Vec2f kGlassBurst = px(1280, 256);
constexpr int32_t kFocusX = 1200, kFocusY = 288;
constexpr uint8_t kCloakingDevice = pickups::pkCloakpro;
constexpr uint16_t kCrashSound = 70, kLookAroundSound = 165;
constexpr uint8_t kPiratesJingle = 125;
constexpr uint8_t kTurnToPlayer = 23, kFaceLeft = 24, kJump = 12;  // the submarine's actions
constexpr int64_t kCounterUntilHidden = 999999;

// The submarine breaking through the roof: a shake, the glass, the crash
// and a quick rumble.
void breakThrough(int32_t shakeAmount) {
    // The amount is 24.8 as well: the scene passes 3 * kPx (768) when the submarine breaks in and
    // 4 * kPx (1024) when it leaves.
    steps::screenShake(shakeAmount, 102);
    systems::cutscene::createGlass(kHoleSpawn);
    steps::sound(kCrashSound, 1024, 230, 128);
    drune::systems::rumbler::quickRumble(179, 25, 10, 0, -1);
}

// A companion looked up at the start, while it is still there.
Actor* live(const ActorRef& ref, const ActorImpl* kind) {
    // Null stands for both a companion that is gone and an actor of another kind, so callers need
    // a single test before they touch fields that belong to one kind.
    Actor* a = ref.get();
    return a && a->impl == kind ? a : nullptr;
}

// Holds references rather than pointers because the scene waits many times between uses and a
// companion may go meanwhile. Call the Now() methods afresh after each wait and do not keep their
// result.
struct Companions {
    ActorRef klik, rudodir, spatchi, vorore;
    Actor* klikNow() const { return live(klik, &npcs::KlikImpl); }
    Actor* rudodirNow() const { return live(rudodir, &npcs::RudodirImpl); }
    Actor* spatchiNow() const { return live(spatchi, &npcs::SpatchiImpl); }
    Actor* vororeNow() const { return live(vorore, &npcs::VororeImpl); }
};

// Takes the first actor of each kind. A missing one leaves an empty reference, and each later step
// for it is then skipped while the others carry on.
Companions lookUpCompanions() {
    Companions c{ActorRef(steps::firstOfKind(&npcs::KlikImpl)), ActorRef(steps::firstOfKind(&npcs::RudodirImpl)),
                 ActorRef(steps::firstOfKind(&npcs::SpatchiImpl)), ActorRef(steps::firstOfKind(&npcs::VororeImpl))};
    if (!c.klik || !c.rudodir || !c.spatchi || !c.vorore)
        korri::logf("TrainstationIntro: a companion is missing; the scene goes on without it");
    return c;
}

// His sheet faces right; the flip bit faces him left.
void rudodirFacesLeft(Actor* rudodir) { npcs::rudodirOf(rudodir).obj.attr1 |= actors::prop::kHFlip; }

// Rudodir turns about with his turning animation from its first frame.
void rudodirTurns(Actor* rudodir) {
    npcs::RudodirFields& r = npcs::rudodirOf(rudodir);
    // Toggles the flip bit, whereas rudodirFacesLeft sets it. Setting it gives the same facing
    // however many random turns came before.
    r.obj.attr1 ^= actors::prop::kHFlip;
    actors::prop::startAnim(r.anim, korri::graphics::animSecondTurn);
}

// Ten confused looks about: after 10 to 20 frames a sound of random loudness
// and one of the five turns about.
void lookAround(const Companions& c) {
    for (int i = 0; i < 10; ++i) {
        // randomBelow(11) gives 0 to 10, so the ten rounds together last between 100 and 200
        // frames.
        steps::wait(static_cast<int16_t>(10 + korri::utils::randomBelow(11)));
        // The loudness runs from 89 to 89 + 141 = 230, so the loudest look matches the crash. The
        // sound plays even when the companion drawn below is missing and nobody turns.
        steps::sound(kLookAroundSound, 1024, 89 + korri::utils::randomBelow(142), 128);
        switch (korri::utils::randomBelow(5)) {
        case 0:
            if (Actor* a = c.klikNow()) npcs::inmate::turn(a);
            break;
        case 1:
            if (Actor* a = c.rudodirNow()) rudodirTurns(a);
            break;
        case 2:
            if (Actor* a = c.spatchiNow()) npcs::inmate::turn(a);
            break;
        case 3:
            if (Actor* a = c.vororeNow()) npcs::vorore::turn(a);
            break;
        default:
            player::turn();
            break;
        }
    }
}

// The random turns leave everyone facing either way, so each facing is set outright here before
// the talk with Sbooch.
void everyoneFacesLeft(const Companions& c) {
    player::faceLeft();
    if (Actor* a = c.rudodirNow()) rudodirFacesLeft(a);
    if (Actor* a = c.klikNow()) npcs::inmate::faceLeft(a);
    if (Actor* a = c.spatchiNow()) npcs::inmate::faceLeft(a);
    if (Actor* a = c.vororeNow()) npcs::vorore::faceLeft(a);
}

// Each companion jumps aboard: its place on the submarine and its leap
// (pixels a frame), all 24.8.
void companionsBoard(const Companions& c, Actor* sub) {
    // The offsets are from the submarine, with negative y upwards: Klik's place is 28 pixels to
    // the right and 20 above, and he leaps at 6 pixels a frame sideways and 7 up.
    if (Actor* a = c.klikNow()) {
        npcs::inmate::ride(a, sub, px(28, -20));
        npcs::inmate::fieldsOf(a).vx = 6 * kPx;
        npcs::inmate::fieldsOf(a).vy = -7 * kPx;
    }
    if (Actor* a = c.spatchiNow()) {
        npcs::inmate::ride(a, sub, px(8, -25));
        npcs::inmate::fieldsOf(a).vx = 5 * kPx;
        npcs::inmate::fieldsOf(a).vy = -7 * kPx;
    }
    if (Actor* a = c.vororeNow()) {
        npcs::vorore::ride(a, sub, px(8, -73));
        npcs::vororeOf(a).vx = 4 * kPx;
        // Eight and a half pixels a frame upwards: -2048 - 128 = -2176 in 24.8.
        npcs::vororeOf(a).vy = -8 * kPx - kPx / 2;
        // Vorore's leap is started by a call of its own, after the place and speed are set; the
        // other three get only those two.
        npcs::vorore::doJump2(a);
    }
    if (Actor* a = c.rudodirNow()) {
        npcs::rudodir::ride(a, sub, px(-11, -16));
        npcs::rudodirOf(a).walk.vx = 2 * kPx;
        npcs::rudodirOf(a).walk.vy = -5 * kPx;
    }
}

// Takes null, so the results of the Now() methods and of ActorRef::get can be passed straight in.
void destroyIfThere(Actor* a) {
    if (a) systems::actors::destroyActor(a);
}

// The submarine's moves and waits, skipped when the pool had no room for it.
Actor* breakIn() {
    Actor* sub = systems::actors::createImpl(&mama::MamacudaImpl, kHoleSpawn, 0);
    if (sub)
        mama::setHflip(sub, true);
    else
        korri::logf("TrainstationIntro: no room for the submarine; the pirates' steps are skipped");
    return sub;
}

}  // namespace

// Runs as one long sequence under a single input lock. Missing actors only drop their own steps:
// the talk, the flags, the price and the unlocking at the end still happen, so the hero is not
// left stuck.
void TrainstationIntro(Coro&) {
    if (flag(efArrivalPlayed)) return;
    // Set before the first wait, so a second trigger during or after the scene returns at once.
    setFlag(efArrivalPlayed);
    if (actors::trainstationdoor::trainDoorSystemOpen()) actors::trainstationdoor::closeTrainStationDoorSys();
    // With value and target equal there is nothing left to fade, so the screen holds this level
    // until fadeIn below. The crash is heard and felt before the station is seen.
    drune::systems::fader::fadeValue = drune::systems::fader::fadeTarget = 256;
    steps::lockInput();
    // Makes sure the hero owns the device before it is marked as used, so both kinds of save leave
    // here in the same state.
    if (!steps::hasPickup(kCloakingDevice)) steps::addPickup(kCloakingDevice);
    steps::markPickupUsed(kCloakingDevice);

    // The crash through the roof.
    steps::wait(10);
    // Not breakThrough: the shake here is stronger with a smaller second argument, and the glass
    // comes ten frames later at another spot.
    steps::sound(kCrashSound, 1024, 230, 128);
    steps::screenShake(5 * kPx, 51);
    drune::systems::rumbler::quickRumble(179, 25, 10, 0, -1);
    steps::wait(10);
    systems::cutscene::createGlass(kGlassBurst);
    steps::fadeIn(4);
    steps::wait(10);
    const Companions c = lookUpCompanions();
    steps::wait(10);
    lookAround(c);
    steps::cameraGlideAtDistanceSpeed(kFocusX, kFocusY, 8, false);
    steps::wait(30);
    everyoneFacesLeft(c);

    // Sbooch.
    steps::say(kSbooch, txtsbooch_holyrolypolyashipthisfarunderground);
    steps::say(kSbooch, txtsbooch_howdidyouevenbreachechelonuppersecurity);
    steps::say(kDeduver, txtdeduver_sayidontsupposeyouhaveahyperdrive);
    steps::say(kSbooch, txtsbooch_huhiwasactuallyahyperdrivetechnician);
    steps::say(kSbooch, txtsbooch_beforethecouncillockedeveryoneunderground);
    steps::wait(15);

    // The pirates.
    Actor* sub = breakIn();
    // The scene yields many times from here on, so sub is read again from this reference before
    // each use. If no submarine was made the reference stays empty, and the shakes, the glass and
    // the talk go on without it.
    const ActorRef subRef(sub);
    breakThrough(3 * kPx);
    steps::wait(10);
    steps::jingle(kPiratesJingle);
    if ((sub = subRef.get())) mama::moveTo(sub, kMamacudaPos1);
    steps::cameraGlideTo(1200, 272, 8, true);
    // Gives the submarine a frame to take up the move before it is asked whether it is idle. The
    // same pair follows each later move or jump that the scene waits for.
    steps::yieldFrame();
    mama::fightsteps::waitUntilIdle(subRef.get());
    if ((sub = subRef.get())) mama::runAction(sub, kTurnToPlayer);
    player::setAim(3);
    steps::say(kMamacuda, txtmamacuda_didsomebodycallforascberrideallaboard);
    player::setAim(0);
    steps::standWithin(1184, 1202, 1191, 1195, true);
    if ((sub = subRef.get())) {
        mama::moveTo(sub, kMamacudaPos2);
        // Queued to follow the move just ordered. The turn further up could be run directly
        // because the scene had already waited for the submarine to be idle.
        mama::setQueuedAction(sub, kFaceLeft);
    }
    steps::wait(20);
    steps::cameraGlideTo(1248, 272, 8, true);
    steps::yieldFrame();
    mama::fightsteps::waitUntilIdle(subRef.get());
    steps::say(kDeduver, txtdeduver_ithinkillstayheretogetmyhyperdriverepaired);
    if ((sub = subRef.get())) {
        mama::runAction(sub, kJump);
        mama::enableCollisions(sub);
    }
    steps::yieldFrame();
    mama::fightsteps::waitUntilIdle(subRef.get());
    // Comes after the wait for the jump to end, so the companions board a submarine at rest.
    // Without one they stay where they are until they are destroyed below.
    if ((sub = subRef.get())) companionsBoard(c, sub);
    steps::say(kMamacuda, txtmamacuda_suityourselfsecurityaregoingcrazyupthere);
    steps::say(kMamacuda, txtmamacuda_andimprettysureididntleadthemrighthere);
    if ((sub = subRef.get())) mama::moveTo(sub, kHoleSpawn);
    steps::yieldFrame();
    mama::fightsteps::waitUntilIdle(subRef.get());
    breakThrough(4 * kPx);
    // Done only after the submarine has reached the hole, and whether or not anyone boarded, so
    // the hero is left alone with Sbooch in either case.
    destroyIfThere(c.klikNow());
    destroyIfThere(c.spatchiNow());
    destroyIfThere(c.rudodirNow());
    destroyIfThere(c.vororeNow());
    // The kind is checked here because bossOf reads fields that belong to Mamacuda. The pilot and
    // the nose are actors of their own, reached through those fields, so they go before the
    // submarine itself.
    if ((sub = live(subRef, &mama::MamacudaImpl))) {
        mama::Mamacuda& m = mama::bossOf(sub);
        destroyIfThere(m.pilot.get());
        destroyIfThere(m.nose.get());
        systems::actors::destroyActor(sub);
    }
    steps::wait(20);
    player::setAim(0);
    steps::cameraGlideTo(1176, 288, 8, true);
    player::faceLeft();

    // The price.
    steps::say(kSbooch, txtsbooch_iguessicouldrepairyourhyperdrivebutitllcost);
    actors::shard::showCounter(kCounterUntilHidden);
    steps::say(kSbooch, txtsbooch_illneed10000shards);
    // Must come before updateMoneyQuests, which offers the payment quest only when this bit is
    // set. A hero who already has the price gets the quest activated here and completed moments
    // later in Sbooch_Making_Payment.
    setFlag(efStationReached);
    savedata::sav.questPathFlags |= kPaidPath;
    updateMoneyQuests();
    // alreadySpokenToSbooch is not set on this path, so the next talk with Sbooch still gives his
    // long version of the price.
    if (savedata::sav.shards < kRepairPrice) {
        steps::say(kDeduverShocked, txtdeduver_howamisupposedtogetthatkindofmoney);
        steps::say(kSbooch, txtsbooch_whynottryyourluckatcapitalisminthecity);
        steps::say(kSbooch, txtsbooch_orcrimes);
        steps::say(kDeduver, txtdeduver_sigh);
    } else {
        steps::say(kDeduver, txtdeduver_sigh);
        Sbooch_Making_Payment();
    }
    // Needed for the branch that cannot pay; after a payment the counter has already been hidden
    // once by Sbooch_Making_Payment.
    hideCounter();
    steps::cameraGlideBackToPlayer(4, true);
    // The doors closed at the start open again before the input is released, so the hero can leave
    // as soon as he can move.
    openTrainStationDoorSys();
    steps::unlockInput();
}

}  // namespace scripts::trainstationscripts
