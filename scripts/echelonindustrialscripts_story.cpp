// The industrial district's and the upper city's story steps (see
// scripts/storysteps.h). Three access cards lie at the ends of the altar
// paths under the works (11), the yellow one comes from Sbooch; the reader
// takes all four and the coloured gates open on the corridor to the elevator
// shaft (18), whose huntdown ends with the lift out into the upper city (17).
// There the first visit to heaven's gate sends the hero to Xenolith (49);
// back from it, the cherubs open the gate to the council's hall (9) for
// enough friends.
#include "actors/npcs/accessreader.h"
#include "actors/npcs/movers.h"
#include "scripts/storysteps.h"

namespace scripts::story {

namespace {

using T = Test;
using C = Change;

constexpr int kElevatorShaft = 18, kUpperCity = 17, kXenolith = 49, kCouncilHall = 9;
// Access cards held; handed in: shifted by 4.
constexpr uint32_t kRed = bit(0), kBlue = bit(1), kYellow = bit(2), kGreen = bit(3);
constexpr uint32_t kAllCards = kRed | kBlue | kYellow | kGreen;
// Quests: a card found (done), the cards known (active), all handed in
// (done), up the shaft (active) or the cherubs met (done), the gate open.
constexpr unsigned kRedFound = 78, kBlueFound = 79, kGreenFound = 81, kAllCardsIn = 82, kUpTheShaft = 83,
                   kCherubsMet = 83, kGateOpen = 84;
constexpr uint32_t kGangBeaten = bit(7), kFirstVisitSeen = bit(8), kRevisitSeen = bit(9);  // echelonFlags
constexpr unsigned kUpperCityLocation = 13;
constexpr uint32_t kBackFromXenolith = 5;  // xenolithStage
constexpr uint32_t kEnoughFriends = bit(0);
constexpr uint32_t kCardsKnown = quest64(kRedFound) | quest64(kBlueFound) | quest64(kGreenFound);

// A talk to one of the cherubs (there once the first visit brought them
// down) asks for the friends until the gate is open.
constexpr Step cherubsTalk(const char* name, const systems::actors::ActorImpl* cherub) {
    return {name, kFromRecords,
            {{fQuestDone64, T::bitsClear, quest64(kGateOpen)},
             {fCherubFriends, T::bitsSet, kEnoughFriends},
             {fEchelonFlags, T::bitsSet, kFirstVisitSeen, kReach}},
            {{fQuestDone64, C::setBits, quest64(kGateOpen)}, {fQuestActive64, C::setBits, quest64(kGateOpen)}}, -1, cherub};
}

constexpr Step kEchelon[] = {
    {"access card 10", kFromRecords, {}, {{fAccessCards, C::setBits, kRed}, {fQuestDone64, C::setBits, quest64(kRedFound)}},
     -1, nullptr, {10, 1}},
    {"access card 11", kFromRecords, {}, {{fAccessCards, C::setBits, kBlue}, {fQuestDone64, C::setBits, quest64(kBlueFound)}},
     -1, nullptr, {11, 1}},
    {"access card 13", kFromRecords, {}, {{fAccessCards, C::setBits, kGreen}, {fQuestDone64, C::setBits, quest64(kGreenFound)}},
     -1, nullptr, {13, 1}},
    // Every talk to the reader makes the cards known; the cards held go in.
    {"TalkToAccessReader with no card", kFromRecords, {{fAccessCards, T::is, 0}, {fQuestActive64, T::bitsClear, kCardsKnown}},
     {{fQuestActive64, C::setBits, kCardsKnown}}, -1, &actors::npcs::AccessReaderImpl},
    {"TalkToAccessReader with three cards", kFromRecords, {{fAccessCards, T::is, kRed | kBlue | kGreen}},
     {{fAccessCards, C::setBits, (kRed | kBlue | kGreen) << 4}, {fQuestActive64, C::setBits, kCardsKnown}}, -1,
     &actors::npcs::AccessReaderImpl},
    {"TalkToAccessReader", kFromRecords, {{fAccessCards, T::bitsSet, kAllCards}, {fQuestDone64, T::bitsClear, quest64(kAllCardsIn)}},
     {{fAccessCards, C::setBits, kAllCards << 4},
      {fQuestDone64, C::setBits, quest64(kAllCardsIn)},
      {fQuestActive64, C::setBits, kCardsKnown | quest64(kUpTheShaft)}},
     -1, &actors::npcs::AccessReaderImpl},
    // The gang's fight ends the huntdown in the shaft, behind the gates the
    // cards open (the walk does not see gates: the guard stands for them);
    // the fight's end starts the script.
    {"HuntdownEnd", kElevatorShaft,
     {{fQuestDone64, T::bitsSet, quest64(kAllCardsIn), kReach}, {fEchelonFlags, T::bitsClear, kGangBeaten, kReach}},
     {{fEchelonFlags, C::setBits, kGangBeaten}}, kUpperCity},
    // The arrival's trigger lies over the level's player start, where the
    // check enters a level: it is declared by what it does.
    {"the first arrival in the upper city", kUpperCity, {{fUnlockedLocations, T::bitsClear, bit(kUpperCityLocation)}},
     {{fUnlockedLocations, C::setBits, bit(kUpperCityLocation)}}},
    // The friends made about the planets, as many as the cherubs ask for.
    {"the friends the cherubs ask for", kUpperCity, {{fCherubFriends, T::bitsClear, kEnoughFriends}},
     {{fCherubFriends, C::setBits, kEnoughFriends}}},
    {"ApproachHeavensGate", kFromRecords, {{fEchelonFlags, T::bitsClear, kFirstVisitSeen}},
     {{fEchelonFlags, C::setBits, kFirstVisitSeen}, {fQuestDone64, C::setBits, quest64(kCherubsMet)}}, kXenolith},
    // Back from Xenolith by the warp pad west of the gate (whose trigger
    // comes first): Rudodir comes down, and the cherubs ask for friends.
    // With enough, their two cards make fifty (the gate's quest) and the
    // gate is bombed open; with too few, they send the hero away, and a talk
    // to either of them asks again.
    {"ApproachHeavensGate again", kFromRecords,
     {{fEchelonFlags, T::bitsSet, kFirstVisitSeen},
      {fEchelonFlags, T::bitsClear, kRevisitSeen},
      {fCherubFriends, T::bitsSet, kEnoughFriends},
      {fXenolithStage, T::is, kBackFromXenolith, kReach}},
     {{fEchelonFlags, C::setBits, kRevisitSeen},
      {fQuestDone64, C::setBits, quest64(kGateOpen)},
      {fQuestActive64, C::setBits, quest64(kGateOpen)}}},
    {"ApproachHeavensGate again with too few friends", kFromRecords,
     {{fEchelonFlags, T::bitsSet, kFirstVisitSeen},
      {fEchelonFlags, T::bitsClear, kRevisitSeen},
      {fCherubFriends, T::bitsClear, kEnoughFriends},
      {fXenolithStage, T::is, kBackFromXenolith, kReach}},
     {{fEchelonFlags, C::setBits, kRevisitSeen}}},
    cherubsTalk("TalkToCherubsweet", &actors::npcs::CherubSweetImpl),
    cherubsTalk("TalkToCherubsour", &actors::npcs::CherubSourImpl),
    // The open gate's interact leads into the council's hall.
    {"EnterHeavensGate", kUpperCity, {{fQuestDone64, T::bitsSet, quest64(kGateOpen)}}, {}, kCouncilHall},
    // Fallback without walk change T1: drop this row and give the step
    // before it the arrival kCouncilHall.
};

}  // namespace

std::span<const Step> echelonSteps() { return kEchelon; }

}  // namespace scripts::story
