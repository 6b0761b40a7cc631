// The spooky cave: Aelia, the ghost mother, has lost her four babies. Once
// she has asked, each baby found follows the player and the next talk with
// her takes the ones following home; all four home bring her card and the
// achievement. Babies found and not yet home are lost again when the player
// leaves the cave. The ghost hunter in the cave sees a ghost only while a
// baby follows the player or is home.
#include <cstdint>

#include "actors/npcs/aelia.h"
#include "actors/npcs/roster.h"
#include "savedata.h"
#include "scripts/croxcoscripts.h"
#include "scripts/croxcoscripts_internal.h"
#include "scripts/steps.h"
#include "systems/actors.h"

namespace scripts::croxcoscripts {

namespace {

using namespace detail;
using systems::actors::Actor;
namespace aelia = actors::npcs::aelia;

constexpr uint8_t kAelia = 42, kGirl = 98;
constexpr uint8_t kAeliaCard = 10, kGirlCard = 11;
constexpr int kBabies = 4;
// croxcoFlags: the quest started, baby i found (bit i + 1) and home (bit i + 5)
// for i = 0..3, Aelia met, the ghost hunter's sighting.
constexpr uint16_t kGhostQuest = 1u << 0, kAeliaMet = 1u << 11, kGirlSawAGhost = 1u << 13;
constexpr uint16_t foundBit(int i) { return static_cast<uint16_t>(1u << (i + 1)); }
constexpr uint16_t homeBit(int i) { return static_cast<uint16_t>(1u << (i + 5)); }
constexpr unsigned kGhostHunt = 39;                                // questActive, questDone
constexpr unsigned kTalkedToAelia = 150, kTalkedToGirl = 151;      // questDone

uint16_t& flags() { return savedata::sav.croxcoFlags; }

int countSet(uint16_t bits, uint16_t (*bit)(int)) {
    int n = 0;
    for (int i = 0; i < kBabies; ++i) n += (bits & bit(i)) != 0;
    return n;
}
int homeCount() { return countSet(flags(), homeBit); }

bool friendOf(uint8_t card) { return savedata::testBit(savedata::sav.friendBits, card); }

// Every baby found is home; the ones following go to their mother.
void depositGhosts() {
    for (int i = 0; i < kBabies; ++i)
        if (flags() & foundBit(i)) flags() = static_cast<uint16_t>(flags() | homeBit(i));
    if (Actor* mother = steps::firstOfKind(&actors::npcs::AeliaImpl)) aelia::receiveBabies(mother);
}

void Aelia_First() {
    steps::say(kAelia, 1169);
    steps::say(kDeduver, 1170);
    steps::say(kAelia, 1171);
    steps::say(kDeduver, 1172);
    steps::say(kAelia, 1173);
}
void Aelia_Repeat(int missing) {
    steps::say(kAelia, 1177, missing);
    steps::say(kAelia, 1178);
}
void Aelia_FoundOne(int missing) { steps::say(kAelia, 1175, missing); }
void Aelia_FoundSome(int missing) { steps::say(kAelia, 1176, missing); }
void Aelia_FoundLast() {
    steps::say(kAelia, 1179);
    steps::friendCard(kAeliaCard);
}
void Aelia_Repeat_AfterAllFound() { steps::say(kAelia, 1180); }

// The first baby still waiting where the level put it.
Actor* waitingBaby() {
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &actors::npcs::AeliaBabyImpl && aelia::babyOf(a).state == actors::npcs::bsWaiting) return a;
    return nullptr;
}
// A baby following the player or home with its mother.
bool babyAboutTheCave() {
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &actors::npcs::AeliaBabyImpl && aelia::babyOf(a).state != actors::npcs::bsWaiting) return true;
    return false;
}

void foundGhost(int i) {
    if (!(flags() & kGhostQuest) || flags() & foundBit(i)) return;
    steps::say(kDeduver, 1174);
    flags() = static_cast<uint16_t>(flags() | foundBit(i));
    if (Actor* baby = waitingBaby()) aelia::startFollowing(baby);
}

}  // namespace

void TalkToAelia(Coro&) {
    steps::setQuestDone(kTalkedToAelia);
    steps::lockInput();
    steps::standWithin(1706, 1724, 1713, 1717, true);

    const uint16_t before = flags();
    const int found = countSet(before, foundBit);
    const int missing = kBabies - found;
    const int handed = found - countSet(before, homeBit);
    if (friendOf(kAeliaCard)) {
        Aelia_Repeat_AfterAllFound();
    } else if (!(before & kAeliaMet)) {
        steps::setQuestActive(kGhostHunt);
        flags() = static_cast<uint16_t>(flags() | kGhostQuest | kAeliaMet);
        Aelia_First();
    } else if (missing == kBabies) {
        Aelia_Repeat(kBabies);
    } else if (missing > 0) {
        depositGhosts();
        if (handed == 1)
            Aelia_FoundOne(missing);
        else
            Aelia_FoundSome(missing);
    } else {
        depositGhosts();
        steps::setQuestDone(kGhostHunt);
        Aelia_FoundLast();
    }
    const int home = homeCount();
    if (home == kBabies) steps::achievement("ACH_MISC_FINDGHOSTS");
    steps::stat("STA_DELIVEREDGHOSTS", home);
    steps::unlockInput();
}

void FoundGhost1(Coro&) { foundGhost(0); }
void FoundGhost2(Coro&) { foundGhost(1); }
void FoundGhost3(Coro&) { foundGhost(2); }
void FoundGhost4(Coro&) { foundGhost(3); }

void exitSpookyCave() {
    if (friendOf(kAeliaCard)) return;
    for (int i = 0; i < kBabies; ++i)
        if (!(flags() & homeBit(i))) flags() = static_cast<uint16_t>(flags() & ~foundBit(i));
}

void TalkToGirl(Coro&) {
    const bool friendAlready = friendOf(kGirlCard);
    const bool sawOneBefore = flags() & kGirlSawAGhost;
    steps::setQuestDone(kTalkedToGirl);
    const bool ghostAbout = babyAboutTheCave();
    steps::lockInput();
    steps::approach(&actors::npcs::GirlImpl, -32);
    if (!friendAlready) {
        steps::say(kGirl, 1198);
        steps::friendCard(kGirlCard);
    }
    if (!sawOneBefore) {
        steps::sayLines(kGirl, 1199, 1200);
        if (ghostAbout) {
            steps::sayLines(kGirl, 1201, 1202);
            flags() = static_cast<uint16_t>(flags() | kGirlSawAGhost);
        }
    }
    steps::say(kGirl, 1203);
    steps::unlockInput();
}

}  // namespace scripts::croxcoscripts
