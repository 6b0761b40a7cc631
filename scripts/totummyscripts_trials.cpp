// The totem trials inside the temple. A solved trial shows its door opening
// to a jingle and sets its bit; trials three and hard count only once the
// hero walks on through their door's trigger (the hard one only while its
// totems still show the solution). Each trial's citizen has a first word, a
// repeat and praise once the totems are right; trial one's repeat is the
// hint, and its praise remembers it. The elder hands over the Teleport
// Module once and then tells how to pick its charge mode, by the pad or the
// keyboard the hero plays on; the hard trial's guard honours the hero at
// every talk once the hard trial counts.
#include "actors/chargeshot.h"
#include "actors/interactable.h"
#include "actors/npcs/totummycitizen.h"
#include "actors/temple/totummydoor.h"
#include "drune/audio/music.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scripts/totummyscripts.h"
#include "scripts/totummyscripts_internal.h"
#include "scripts/wytchbergscripts.h"
#include "systems/actors.h"
#include "systems/totummy.h"

namespace scripts::totummyscripts {

namespace {

using namespace detail;
using drune::types::Vec2i;
using systems::actors::Actor;
using systems::actors::ActorImpl;

constexpr int32_t kGlide = 5;
constexpr int32_t kCitizenSide = -40, kGuardSide = 40;

// ---- the completions

struct Trial {
    Vec2i camera;      // the door, pixels
    int16_t afterJingle;
    unsigned bit;      // of totummyFlags
    bool counts;       // one of the trials the achievement counts, done at once
};
constexpr Trial kTrials[] = {
    {{688, 688}, 50, kTrialOne, true},          {{704, 768}, 60, kTrialTwo, true},
    {{392, 608}, 60, kTrialThreeSolved, false}, {{832, 704}, 60, kHardTrialSolved, false},
    {{192, 544}, 60, kMpTrialOne, false},       {{576, 576}, 60, kMpTrialTwo, false},
};

void complete(const Trial& t) {
    steps::cameraGlideTo(t.camera.x, t.camera.y, kGlide, true);
    steps::wait(20);
    steps::jingle(drune::audio::bgmTotummySolved);
    steps::wait(t.afterJingle);
    // The door the camera shows: in a room that wraps, a copy of the other
    // door may come first among the actors.
    if (Actor* door = steps::nearestOfKind(&actors::totummydoor::TotummyDoorImpl, t.camera))
        actors::totummydoor::setForceOpen(door, true);
    steps::wait(30);
    steps::cameraReturnToPlayer(kGlide);
    steps::wait(48);
    setTrialFlag(t.bit);
    if (t.counts) updateTotummyTrialAchievements();
}

// ---- the trials' citizens

struct Citizen {
    const ActorImpl* stand;  // whom the hero walks up to
    uint8_t speaker;
    bool State::*spoken;
    void (*first)(uint8_t);
    void (*repeat)(uint8_t);
    void (*done)(uint8_t);
};

void talkToCitizen(const Citizen& c) {
    steps::lockInput();
    steps::approach(c.stand, kCitizenSide);
    if (systems::totummy::checkPuzzleSolved()) {
        c.done(c.speaker);
    } else if (state.*c.spoken) {
        c.repeat(c.speaker);
    } else {
        c.first(c.speaker);
        state.*c.spoken = true;
    }
    steps::unlockInput();
}

// Names the procedures as the story does.
void TotummyPuzzle1_First(uint8_t s) { steps::sayLines(s, 1744, 1745); }
void TotummyPuzzle1_Repeat(uint8_t s) {
    steps::say(kDeduver, 1746);
    steps::sayLines(s, 1747, 1748);
    state.totummy_askedForHint = true;
}
void TotummyPuzzle1_Done(uint8_t s) {
    steps::sayLines(s, 1749, 1750);
    if (state.totummy_askedForHint) steps::say(s, 1751);
}
void TotummyPuzzle2_First(uint8_t s) { steps::sayLines(s, 1752, 1753); }
void TotummyPuzzle2_Repeat(uint8_t s) { steps::sayLines(s, 1754, 1755); }
void TotummyPuzzle2_Done(uint8_t s) { steps::sayLines(s, 1756, 1757); }
void TotummyPuzzle3_First(uint8_t s) { steps::sayLines(s, 1762, 1764); }
void TotummyPuzzle3_Repeat(uint8_t s) { steps::say(s, 1765); }
void TotummyPuzzle3_Done(uint8_t s) { steps::sayLines(s, 1766, 1767); }
void TotummyPuzzleHard_First(uint8_t s) { steps::sayLines(s, 1773, 1774); }
void TotummyPuzzleHard_Repeat(uint8_t s) { steps::say(s, 1775); }
void TotummyPuzzleHard_Done(uint8_t s) { steps::sayLines(s, 1776, 1778); }

const ActorImpl* const kCitizenKind = &actors::npcs::TotummyCitizenImpl;

void TotummyGuardHard_First() { steps::sayLines(kTempleGuard, 1768, 1770); }
void TotummyGuardHard_Done() {
    steps::say(kTempleGuard, 1771);
    steps::achievement("ACH_MISC_EXTRATOTUMMYTRIAL");
    steps::say(kTempleGuard, 1772);
}

}  // namespace

void TotummyPuzzle1Complete(Coro&) { complete(kTrials[0]); }
void TotummyPuzzle2Complete(Coro&) { complete(kTrials[1]); }
void TotummyPuzzle3Complete(Coro&) { complete(kTrials[2]); }
void TotummyPuzzleHardComplete(Coro&) { complete(kTrials[3]); }
void TotummyPuzzleMP1Complete(Coro&) { complete(kTrials[4]); }
void TotummyPuzzleMP2Complete(Coro&) { complete(kTrials[5]); }

void TotummyPuzzle3ConfirmComplete() {
    if (!trialFlag(kTrialThreeSolved)) return;
    setTrialFlag(kTrialThree);
    updateTotummyTrialAchievements();
}

void TotummyPuzzleHardConfirmComplete() {
    if (trialFlag(kHardTrialSolved) && systems::totummy::checkPuzzleSolved()) setTrialFlag(kHardTrial);
}

void updateTotummyTrialAchievements() {
    const int done = trialFlag(kTrialOne) + trialFlag(kTrialTwo) + trialFlag(kTrialThree);
    if (done == 3) steps::achievement("ACH_PROGRESS_TOTUMMYTRIALS");
    steps::stat("STA_TOTUMMYPUZZLESCOMPLETED", done);
}

void TalkToTotummyPuzzle1(Coro&) {
    talkToCitizen({kCitizenKind, kTrialOneCitizen, &State::alreadySpokenToTotummy1, TotummyPuzzle1_First,
                   TotummyPuzzle1_Repeat, TotummyPuzzle1_Done});
}
void TalkToTotummyPuzzle2(Coro&) {
    talkToCitizen({&actors::interactable::InteractableImpl, kTrialTwoCitizen, &State::alreadySpokenToTotummy2,
                   TotummyPuzzle2_First, TotummyPuzzle2_Repeat, TotummyPuzzle2_Done});
}
void TalkToTotummyPuzzle3(Coro&) {
    talkToCitizen({kCitizenKind, kTrialThreeCitizen, &State::alreadySpokenToTotummy3, TotummyPuzzle3_First,
                   TotummyPuzzle3_Repeat, TotummyPuzzle3_Done});
}
void TalkToTotummyPuzzleHard(Coro&) {
    talkToCitizen({kCitizenKind, kHardTrialCitizen, &State::alreadySpokenToTotummyHard, TotummyPuzzleHard_First,
                   TotummyPuzzleHard_Repeat, TotummyPuzzleHard_Done});
}

void TalkToTotummyPuzzle3TeleportGun(Coro&) {
    steps::lockInput();
    if (Actor* elder = steps::nearestOfKind(kCitizenKind, steps::playerCentre()))
        steps::approach(elder, kGuardSide);
    if (!questDone(kPrizeGiven)) {
        steps::setQuestDone(kPrizeGiven);
        steps::sayLines(kTempleGuard, 1758, 1759);
        steps::give(kTeleportModulePickup);
        savedata::sav.upgradeBits = static_cast<uint16_t>(savedata::sav.upgradeBits | kTeleportModule);
        // The gun takes the new mode now, as the elder is about to tell.
        actors::chargeshot::refreshChargeShot();
        wytchbergscripts::tryToStartHerbQuests();
    }
    steps::say(kTempleGuard, 1760);
    steps::say(kTempleGuard, steps::gamepadPresent() ? 223 : 1761);
    steps::unlockInput();
}

void TalkToTotummyGuardHard(Coro&) {
    steps::lockInput();
    steps::approach(kCitizenKind, kGuardSide);
    if (trialFlag(kHardTrial))
        TotummyGuardHard_Done();
    else
        TotummyGuardHard_First();
    steps::unlockInput();
}

}  // namespace scripts::totummyscripts
