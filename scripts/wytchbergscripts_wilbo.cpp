// The far end of the village: Wilbo at the davo's mouth stops the hero the
// first time (and every time he comes by small), later takes back the
// signpost found inside the davo, gives his card and the Power Gem and goes
// off duty; the old signpost can be read at his post. Velsa talks shrink
// rays and bolly nests by how far the hero has come; Chip offers his herb
// garden and his card.
#include "actors/npcs/roster.h"
#include "actors/npcs/storylooks.h"
#include "drune/systems/camera.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scripts/wytchbergscripts.h"
#include "scripts/wytchbergscripts_internal.h"
#include "systems/actors.h"
#include "systems/player.h"

namespace scripts::wytchbergscripts {

namespace {

using namespace detail;
using drune::types::Vec2f;
using systems::actors::Actor;
namespace cam = drune::systems::camera;
namespace player = systems::player;

// Wilbo's posts: variant 0 stands guard at the davo's mouth, 1 off duty.
constexpr uint8_t kOnDuty = 0;
// The level point the hand-over comes back in at: the village, by the post.
constexpr int32_t kByTheOldPost = 477;
constexpr uint32_t kNuyuMet = 1u << 14;  // echelonFlags

Actor* wilbo() { return steps::firstOfKind(&actors::npcs::WilboImpl); }

bool shrunk() { return ::player_isDodaRovwell(); }

// The camera eases to Wilbo, a little left of him and below his centre.
void lookAtWilbo(const Actor* a) {
    const Vec2f c = centreFixed(a);
    cam::smoothLook(Vec2f{c.x - 24 * 256, c.y + 12 * 256}, 8);
}

void Wilbo_First() {
    steps::sayLines(kWilbo, lnWbItsMyJob, lnWbImportantThing);
    steps::setQuestActive(kSignpostQuest);
}

void Wilbo_Repeat() {
    steps::say(kWilbo, lnWbDanger);
    steps::sayLines(kWilbo, lnWbBigGuys, lnWbImportantThing);
}

void Wilbo_Done() { steps::say(kWilbo, lnWbOffDuty); }

void Wilbo_Give_Sign() {
    steps::lockInput();
    steps::say(kWilbo, lnWbHeyFriend);
    steps::friendCard(kWilboCard);
    if (Actor* a = wilbo()) steps::handOver(kDavoSignpost, a);
    // Reached some other way than by picking it up, it is still booked as
    // handed over.
    if (!steps::hasPickup(kDavoSignpost)) steps::addPickup(kDavoSignpost);
    steps::markPickupUsed(kDavoSignpost);
    steps::sayLines(kWilbo, lnWbDidYouFindThisSign, lnWbLetsTrade);
    steps::setQuestDone(kReturnSignpostQuest);
    steps::give(kPowerGem);
    steps::say(kWilbo, lnWbEvenGrosser);
    steps::setQuestActive(kPowerGemQuest);
    if ((savedata::sav.echelonFlags & kNuyuMet) && !steps::questDone(kPowerGemQuest))
        steps::say(kDeduver, lnDdHelpNuyu);
    steps::cameraGlideBackToPlayer(10);
    steps::wait(10);
    // The level is entered again with Wilbo off duty; the scripted spawn of
    // that entry must not become the player's respawn point.
    player::State& p = player::state;
    const int32_t level = p.spawnLevel;
    const uint8_t mode = p.spawnMode;
    const bool flip = p.scriptedSpawnHFlip;
    const Vec2f pos = p.scriptedSpawnPos;
    steps::fadeOut(0, 4);
    steps::wait(85);
    steps::unlockInput();
    steps::goToLevelPoint(kByTheOldPost);
    steps::waitForSceneChange();
    steps::wait(0);
    p.spawnLevel = level;
    p.spawnMode = mode;
    p.scriptedSpawnHFlip = flip;
    p.scriptedSpawnPos = pos;
}

void Velsa_Nogun() { steps::sayLines(kVelsa, lnVeLaserBlade, lnVeNeedYourBlaster); }

void Velsa_Noshrink() {
    steps::sayLines(kVelsa, lnVeObsessed, lnVeShrinkRayTech);
    steps::say(kDeduver, lnDdDontThinkSo);
}

void Velsa_Shrink() {
    steps::sayLines(kVelsa, lnVeYouHaveAShrinkRay, lnVeAllConnected);
    steps::say(kDeduver, lnDdHmmm);
}

void Velsa_BeenToBolly() {
    steps::say(kVelsa, lnVeBollyDimension);
    steps::setQuestDone(kVelsaTalkedTo);
    if (!savedata::testBit(savedata::sav.friendBits, kVelsaCard)) steps::friendCard(kVelsaCard);
    steps::sayLines(kVelsa, lnVeShrinkMyCollection, lnVeRoomFor1200);
}

void Chip_First() {
    steps::sayLines(kChip, lnChWhereFrom, lnChHelpYourself);
    steps::say(kDeduver, lnDdSmellsABit);
    steps::say(kChip, lnChDoesntLikeIt);
    steps::friendCard(kChipCard);
}

void Chip_Repeat() { steps::say(kChip, lnChFriendOfChipotle); }

}  // namespace

void TalkToWilbo(Coro&) {
    steps::setQuestDone(kWilboTalkedTo);
    if (Actor* a = wilbo()) {
        if (a->as<actors::npcs::Npc>().variant == kOnDuty) {
            steps::standWithin(70, 78, 72, 76, true);
            lookAtWilbo(a);
        } else {
            steps::standWithin(2036, 2044, 2038, 2042, false);
        }
    }
    if (steps::questDone(kReturnSignpostQuest)) {
        Wilbo_Done();
    } else if (steps::questDone(kSignpostQuest)) {
        Wilbo_Give_Sign();
    } else if (flag(kWilboMet)) {
        Wilbo_Repeat();
    } else {
        Wilbo_First();
        setFlag(kWilboMet);
    }
    steps::cameraGlideBackToPlayer(10);
}

void WalkPastWilbo(Coro& co) {
    if (steps::questDone(kReturnSignpostQuest)) return;
    steps::lockInput();
    if (shrunk()) {
        if (Actor* a = wilbo()) lookAtWilbo(a);
        steps::say(kWilbo, lnWbHoldUpPup);
        steps::standWithin(69, 84, 72, 76, true);
        steps::say(kWilbo, lnWbTooDangerous);
        steps::cameraGlideBackToPlayer(10);
    } else if (!flag(kWilboMet)) {
        steps::say(kWilbo, lnWbHoldUpDog);
        TalkToWilbo(co);
    }
    steps::unlockInput();
}

void WilboIgnored(Coro&) {
    if (steps::questDone(kReturnSignpostQuest) || state.alreadyIgnoredWilbo || shrunk()) return;
    steps::lockInput();
    state.alreadyIgnoredWilbo = true;
    cam::smoothLookRaw(138, 704, 16);
    steps::sayLines(kWilbo, lnWbThanklessJob, lnWbDontComeYapping);
    steps::cameraGlideBackToPlayer(4, true);
    steps::wait(32);
    steps::unlockInput();
}

void ReadWurmsign(Coro&) { steps::sayLines(kDeduver, lnDdBewareTheWurm, lnDdSmallerText); }

void TalkToVelsa(Coro&) {
    const bool beenToBolly = steps::questActive(kBollyNestsQuest) || steps::questDone(kBollyNestsQuest);
    steps::approach(&actors::npcs::VelsaImpl, -32);
    if (shrunk()) {
        steps::say(kVelsa, lnGirlPuppy);
        return;
    }
    if (beenToBolly)
        Velsa_BeenToBolly();
    else if (player::getState() == player::psNoGun)
        Velsa_Nogun();
    else if (!steps::questDone(kShrinkQuest))
        Velsa_Noshrink();
    else
        Velsa_Shrink();
}

void TalkToChip(Coro&) {
    steps::setQuestDone(kChipTalkedTo);
    steps::standWithin(275, 290, 278, 282, false);
    if (!savedata::testBit(savedata::sav.friendBits, kChipCard))
        Chip_First();
    else
        Chip_Repeat();
}

}  // namespace scripts::wytchbergscripts
