// The mall's extermination: Kitpan's wish and thanks, Bug Hero's job, his
// count of the beasties left, the last one he finishes himself, his pose
// in the spotlight and the pay, and the recall to him once the mall is clear.
#include <cstdint>

#include "actors/npcs/posers.h"
#include "actors/npcs/roster.h"
#include "actors/shard/shard.h"
#include "drune/systems/camera.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "savedata.h"
#include "scripts/echelonresidentialscripts.h"
#include "scripts/steps.h"
#include "systems/actors.h"
#include "systems/altars.h"
#include "systems/explosions.h"
#include "systems/mallcounting.h"
#include "systems/visuals/vis_mall.h"

namespace scripts::echelonresidentialscripts {

// Constant-initialised, so it is ready before any dynamic initialiser runs; moduleInit assigns a
// fresh State, which puts every field back to its default.
constinit State state;
namespace {
void moduleInit() { state = {}; }
}  // namespace
WENDLE_MODULE(886, scripts_echelonresidentialscripts, moduleInit)
WENDLE_MODULE_STATE(scripts_echelonresidentialscripts, state)

namespace {

using drune::types::Vec2i;
using systems::actors::Actor;
namespace bughero = actors::npcs::bughero;
namespace cam = drune::systems::camera;
namespace mall = systems::mallcounting;
namespace vis = systems::visuals::vis_mall;

constexpr uint8_t kKitpan = 95, kBugHero = 90;
constexpr uint8_t kBugHeroCard = 53, kKitpanCard = 54;
constexpr unsigned kMallJob = 89, kKitpanThanked = 90, kTalkedToKitpan = 181, kTalkedToBugHero = 182;
// Shares the number 90 with kKitpanThanked without a clash: this bit is set in questActive, that
// one in questDone.
constexpr unsigned kPaid = 90;  // of questActive
constexpr uint32_t kBugHeroMet = 1u << 15;  // of echelonFlags
constexpr int32_t kRecallPoint = 173;
constexpr uint64_t kPay = 1000;
constexpr int32_t kLongestWait = 300;  // frames a step waits for an actor or an effect before going on

bool friendOf(uint8_t card) { return savedata::testBit(savedata::sav.friendBits, card); }
Actor* bugHero() { return steps::firstOfKind(&actors::npcs::BugheroImpl); }
// True only once the job's questDone bit is set, which BugHero_Finish does after the pay. An empty
// mall alone is not enough: until Bug Hero has paid, Kitpan still speaks as if it were overrun.
bool cleared() { return steps::questDone(kMallJob); }

void BugHero_RemainingBeasties() {
    steps::sayCounted(kBugHero, 2412, static_cast<int32_t>(mall::getEnemiesRemaining()));
}

// Played before the pay and again on each talk after it, so everything here must bear repeating.
// Without his actor it returns before the lights or camera are touched.
void BugHero_Pose() {
    Actor* b = bugHero();
    if (!b) {
        korri::log("Bug Hero is not here: no pose.");
        return;
    }
    steps::approach(b, -40);
    steps::sound(48);
    cam::shake(512, 51);
    // Start values and targets are set before the spotlight is activated, so it opens from a
    // closed circle (0 towards 4096) while the darkness eases from 256 to 160.
    vis::state.darknessAlpha = 256;
    vis::state.darknessAlphaTarget = 160;
    vis::state.spotLightScale = 0;
    vis::state.spotLightScaleTarget = 4096;
    vis::vis_mall_activateSpotlight();
    cam::smoothLook({b->body.x + b->body.w * 128, b->body.y + b->body.h * 128}, 8);
    steps::wait(32);
    bughero::setToPose(b);
    bughero::setSparks(b, true);
    steps::sound(41);
    steps::sound(59);
    steps::wait(15);
    const Vec2i c = steps::centreOf(b);
    systems::explosions::createExplosion({c.x, c.y - 37}, 3, 7);
    steps::wait(120);
    // The pose repeats but the card is given once; the extra wait belongs to the card.
    if (!friendOf(kBugHeroCard)) {
        steps::friendCard(kBugHeroCard);
        steps::wait(60);
    }
    bughero::setSparks(b, false);
    bughero::setToNormal(b);
    vis::state.spotLightScaleTarget = 0;
    vis::state.darknessAlphaTarget = 0;
    steps::yieldFrame();
    // Both values must reach 0 before the effect is switched off, or the light would vanish
    // halfway. The limit keeps a stuck effect from holding the talk, and the locked controls, for
    // ever.
    if (!steps::waitUntil([] { return vis::state.spotLightScale == 0 && vis::state.darknessAlpha == 0; }, kLongestWait))
        korri::logf("BugHero_Pose: the spotlight did not close within %d frames; the pose ends.", kLongestWait);
    vis::vis_mall_deactivateSpotlight();
    steps::cameraGlideBackToPlayer(10);
}

// The shared ending of every path that clears the mall: pose and card, then 1000 shards, then the
// quest bits. The bits come last and are set even when his actor is absent; from then on cleared()
// sends his talks to MallExtermination_After.
void BugHero_Finish() {
    steps::say(kBugHero, 2416);
    BugHero_Pose();
    steps::say(kBugHero, 2417);
    steps::say(kBugHero, 2418, static_cast<int32_t>(kPay));
    if (Actor* b = bugHero())
        actors::shard::Actor_Payment(b, kPay, true);
    else
        korri::log("Bug Hero is not here: his pay moves no shards.");
    steps::setQuestDone(kMallJob);
    steps::setQuestActive(kPaid);
}

void BugHero_KilledEverything() {
    steps::say(kBugHero, 2419);
    BugHero_Finish();
}

void shakeOnce() { cam::shake(768, 64); }

uint32_t recallPoint() { return kRecallPoint; }

}  // namespace

// Two questions pick the lines: has she spoken in this run, and is the job paid. The first is not
// saved, so a hero who already holds her card can get the first talk again, hence the card check
// in that branch too.
void TalkToKitpan(Coro&) {
    steps::setQuestDone(kTalkedToKitpan);
    steps::lockInput();
    steps::approach(&actors::npcs::KitpanImpl, -32);
    const bool clean = cleared();
    if (!state.alreadySpokenToKitpan) {
        state.alreadySpokenToKitpan = true;
        if (!clean) {
            steps::sayLines(kKitpan, 2401, 2404);
            // Also arms the recall: KilledEverythingInTheMall needs this bit, so the hero can be
            // recalled without having met Bug Hero.
            steps::setQuestActive(kMallJob);
        } else {
            steps::sayLines(kKitpan, 2405, 2406);
            steps::say(kKitpan, 2401);
            steps::say(kKitpan, 2408);
            steps::setQuestDone(kKitpanThanked);
            if (!friendOf(kKitpanCard)) steps::friendCard(kKitpanCard);
        }
    } else if (clean) {
        steps::setQuestDone(kKitpanThanked);
        if (!friendOf(kKitpanCard)) {
            steps::sayLines(kKitpan, 2405, 2408);
            steps::friendCard(kKitpanCard);
        } else {
            steps::say(kKitpan, 2408);
        }
    } else {
        steps::say(kKitpan, 2401);
        steps::say(kKitpan, 2403);
    }
    steps::unlockInput();
}

void MallExtermination_First(Coro&) {
    steps::sayLines(kBugHero, 2409, 2411);
    // The hero may have emptied the mall before they met; the job is then paid at once instead of
    // being offered.
    if (mall::getEnemiesRemaining() < 1) {
        steps::say(kBugHero, 2413);
        BugHero_KilledEverything();
        return;
    }
    BugHero_RemainingBeasties();
    steps::setQuestActive(kMallJob);
}

void MallExtermination_Repeat(Coro&) {
    steps::say(kBugHero, 2414);
    BugHero_RemainingBeasties();
}

void MallExtermination_After(Coro&) {
    steps::say(kBugHero, 2420);
    BugHero_Pose();
    steps::say(kBugHero, 2421);
}

// With one beastie left Bug Hero teleports away, is heard fighting and comes back. Without his
// actor the show is skipped, but the count is still finished and the pay follows.
void KilledAlmostEverythingInTheMall(Coro&) {
    steps::say(kBugHero, 2415);
    if (Actor* b = bugHero()) {
        steps::wait(30);
        bughero::teleportOut(b);
        steps::wait(30);
        steps::sound(11);
        steps::wait(30);
        steps::sound(89);
        shakeOnce();
        steps::wait(15);
        steps::sound(90);
        shakeOnce();
        steps::wait(30);
        shakeOnce();
        cam::hitStop(8);
        steps::screenFlash(25567, 1, 5, 8);
        steps::sound(124);
        steps::sound(57);
        steps::wait(30);
        bughero::teleportIn(b);
        steps::wait(30);
    }
    mall::mallcounting_quickfinish();
    BugHero_Finish();
}

void TalkToBughero(Coro& coro) {
    steps::setQuestDone(kTalkedToBugHero);
    steps::lockInput();
    // Read before the bit is set below; the other way round the first talk could never be chosen.
    const bool metBefore = savedata::sav.echelonFlags & kBugHeroMet;
    savedata::sav.echelonFlags |= kBugHeroMet;
    steps::approach(&actors::npcs::BugheroImpl, -40);
    if (cleared()) {
        MallExtermination_After(coro);
    } else if (!metBefore) {
        MallExtermination_First(coro);
    } else {
        // Only reached when he is known and unpaid: 5 left gives the progress report, 1 lets him
        // finish it, 0 goes straight to the pay.
        const int64_t n = mall::getEnemiesRemaining();
        if (n >= 2)
            MallExtermination_Repeat(coro);
        else if (n == 1)
            KilledAlmostEverythingInTheMall(coro);
        else
            BugHero_KilledEverything();
    }
    steps::unlockInput();
}

void KilledEverythingInTheMall(Coro&) {
    if (!steps::questActive(kMallJob)) return;
    steps::wait(30);
    steps::fadeOut(0, 8);
    steps::wait(32);
    // Tells the arrival script that this is the recall and not an ordinary visit, so it must be
    // set before the hero is moved.
    state.mallRecalled = true;
    steps::goToLevelPoint(kRecallPoint);
}

void MallKilledEverythingRecalled(Coro& coro) {
    if (!state.mallRecalled) return;
    steps::lockInput();
    steps::yieldFrame();
    // The talk walks the hero up to Bug Hero, so his actor has to exist first; after 300 frames it
    // goes on regardless.
    if (!steps::waitUntil([] { return bugHero() != nullptr; }, kLongestWait))
        korri::logf("MallKilledEverythingRecalled: Bug Hero did not appear within %d frames; the recall goes on.", kLongestWait);
    systems::altars::exitAltar(recallPoint);
    // Cleared before the talk, so a later arrival here does not start it again.
    state.mallRecalled = false;
    steps::wait(30);
    TalkToBughero(coro);
    steps::unlockInput();
}

}  // namespace scripts::echelonresidentialscripts
