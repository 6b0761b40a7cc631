/*
 * Plays one conversation whose middle part, with its quests and friend card, is left out once the
 * card's bit stands in friendBits.
 */
#include "scripts/bollyscripts.h"

#include <cstdint>

#include "savedata.h"
#include "scripts/steps.h"

namespace scripts::bollyscripts {

namespace {

constexpr uint8_t kBollyBrain = 101;
constexpr uint8_t kBollyBrainCard = 66;
constexpr uint16_t kTalkedToBollyBrain = 1u << 14;  // of wytchbergFlags
// The quests its first talk closes: the bolly zone's visits.
constexpr unsigned kFirstTalkQuests[] = {41, 50, 51, 52, 53};

}  // namespace

void TalkToBollybrain(Coro&) {
    savedata::sav.wytchbergFlags |= kTalkedToBollyBrain;
    steps::sayLines(kBollyBrain, 2609, 2610);
    // The card's bit tells a first talk from a later one; the flag set above is written on both
    // and not tested here.
    if (!savedata::testBit(savedata::sav.friendBits, kBollyBrainCard)) {
        for (unsigned q : kFirstTalkQuests) steps::setQuestDone(q);
        steps::sayLines(kBollyBrain, 2611, 2612);
        steps::friendCard(kBollyBrainCard);
    }
    steps::say(kBollyBrain, 2613);
}

}  // namespace scripts::bollyscripts
