// The moon prison's story steps (see scripts/storysteps.h). The lower city
// on the world map ends in an arrest while the prison is not yet part of the
// story; each prison day begins in cell B (26) with the gear taken and the
// cell door open, the entrance warden gives the drill, the cage goes down
// one of the four mines in turn (the day's number picks it), the shaft's
// bottom ends the shift, Vorore takes the parts found in the evening and the
// bed ends the day. With all five parts in, the bomb is shown the next
// morning; the gathering blows the hall's wall open, the vents (29) bring
// the alert and the lockdown, whose override is in the halls' lockdown cell
// (24); the storage's box gives the gear back, Rudodir in cell D (28) opens
// the hangar's gate, and the ship takes the hero to the train station (15).
#include "actors/robots/prisonbot.h"
#include "scripts/lunarpenscripts.h"
#include "scripts/lunarpenscripts_internal.h"
#include "scripts/storysteps.h"

namespace scripts::story {

namespace {

using T = Test;
using C = Change;
namespace lp = scripts::lunarpenscripts;
namespace lpd = scripts::lunarpenscripts::detail;

constexpr int kStation = 15, kMine1 = 20, kHalls = 24, kCellB = 26, kEscapeVents = 29;
constexpr int kLowerCity = 10;  // location
// Cell B's door from the halls: the check starts the cell's scripts there,
// off the bed's trigger (each day's start).
constexpr int kFromTheHalls = 277;

// prisonDayFlags.
constexpr uint32_t kTaken = lp::kThingsConfiscated, kDoorOpen = lp::kMorningOver, kDayBegun = lp::kDayBegun,
                   kTalked = lp::kVororeTalkDone, kRecorded = lp::kResultRecorded;
constexpr uint32_t kAllParts = bit(0) | bit(1) | bit(2) | bit(3) | bit(4);

// The shift's end at the bottom of a mine: back up to the halls. The mines
// are entered through the trapdoor the entrance warden opens, and the
// wardens talk only while they are docile, from the arrest to the blast.
constexpr Step shaftBottom(const char* name, int mine) {
    return {name, mine,
            {{fLunarPenStage, T::atLeast, lpd::kArrested, kReach}, {fLunarPenStage, T::atMost, lpd::kGathering, kReach}},
            {{fPrisonDayFlags, C::setBits, kRecorded}, {fPrisonDayFlags, C::clearBits, kTalked}}, kHalls};
}
// The bed, once per mine of the day: the day ends, the next day's mine. It
// is offered only while the day's result is recorded.
constexpr Step bed(const char* name, uint32_t mine) {
    return {name, kCellB, {{fPrisonDayFlags, T::bitsSet, kRecorded, kReach}, {fMineOfTheDay, T::is, mine}},
            {{fPrisonDayFlags, C::clearBits, kDayBegun | kTalked | kRecorded},
             {fMineOfTheDay, C::set, (mine + 1) & 3},
             {fFirstPrisonDay, C::set, 0}},
            -1, nullptr, {}, kFromTheHalls};
}

constexpr Step kLunarPen[] = {
    // The world map's lower city before the prison is part of the story.
    {"DeduverGetsArrested", kWorldMap + kLowerCity, {{fLunarPenStage, T::is, 0}}, {{fLunarPenStage, C::set, lpd::kArrested}},
     kCellB},
    // The first morning (the day card has made day 1): the gear is taken.
    {"BeginPrisonDay", kFromRecords,
     {{fPrisonDayFlags, T::bitsClear, kDayBegun}, {fPrisonDayFlags, T::bitsClear, kTaken}, {fLunarPenStage, T::is, lpd::kArrested, kReach}},
     {{fPrisonDayFlags, C::setBits, kTaken | kDayBegun},
      {fAbilitySet, C::set, 4},
      {fMineOfTheDay, C::set, 0},
      {fDrill, C::set, 0}},
     -1, nullptr, {}, kFromTheHalls},
    // The first morning's talk; Vorore's trigger lies past the bed, where
    // the day begins.
    {"LunarPen_AutoTalkToVorore", kFromRecords,
     {{fPrisonDayFlags, T::bitsClear, kTalked | kRecorded}, {fFirstPrisonDay, T::is, 1}, {fPrisonDayFlags, T::bitsSet, kDayBegun, kReach}},
     {{fPrisonDayFlags, C::setBits, kDoorOpen | kTalked}}, -1, nullptr, {}, kFromTheHalls},
    // The entrance warden of the mine stands in the halls.
    {"LunarPen_TalkToMineshaftEntranceWarden", kHalls, {{fDrill, T::is, 0}}, {{fDrill, C::set, 1}}},
    // The mines are dug with the drill, which the walk's traversal does not
    // do: the parts (each behind the ore that plugs a den) and the shaft's
    // bottom are declared in their mines' levels, open when the cage's door
    // picks that mine (the day's number). A part's shift ends back in the
    // halls, by the shaft's bottom or the quota.
    {"the bomb part of mine 1", kMine1, {{fDrill, T::is, 1}}, {{fBombPartsHeld, C::setBits, bit(0)}}, kHalls},
    {"the bomb part of mine 2", kMine1 + 1, {{fDrill, T::is, 1}}, {{fBombPartsHeld, C::setBits, bit(1)}}, kHalls},
    {"the bomb part of mine 3", kMine1 + 2, {{fDrill, T::is, 1}}, {{fBombPartsHeld, C::setBits, bit(2)}}, kHalls},
    {"the first bomb part of mine 4", kMine1 + 3, {{fDrill, T::is, 1}}, {{fBombPartsHeld, C::setBits, bit(3)}}, kHalls},
    {"the second bomb part of mine 4", kMine1 + 3, {{fDrill, T::is, 1}}, {{fBombPartsHeld, C::setBits, bit(4)}}, kHalls},
    shaftBottom("LunarPen_ReachedBottomOfMineshaft in mine 1", kMine1),
    shaftBottom("LunarPen_ReachedBottomOfMineshaft in mine 2", kMine1 + 1),
    shaftBottom("LunarPen_ReachedBottomOfMineshaft in mine 3", kMine1 + 2),
    shaftBottom("LunarPen_ReachedBottomOfMineshaft in mine 4", kMine1 + 3),
    // Every evening back from the mine Vorore takes the parts found since
    // the last one (as long as one is missing: then the bomb is shown).
    {"LunarPen_AutoTalkToVorore evening", kFromRecords,
     {{fPrisonDayFlags, T::bitsSet, kRecorded}, {fPrisonDayFlags, T::bitsClear, kTalked}, {fBombPartsUsed, T::atMost, kAllParts - 1}},
     {{fPrisonDayFlags, C::setBits, kTalked}, {fPrisonDayFlags, C::clearBits, kDoorOpen}, {fBombPartsUsed, C::copy, fBombPartsHeld}},
     -1, nullptr, {}, kFromTheHalls},
    {"LunarPen_AutoTalkToVorore evening after the reveal", kFromRecords,
     {{fPrisonDayFlags, T::bitsSet, kRecorded}, {fPrisonDayFlags, T::bitsClear, kTalked}, {fLunarPenStage, T::atLeast, lpd::kBombRevealed}},
     {{fPrisonDayFlags, C::setBits, kTalked}, {fPrisonDayFlags, C::clearBits, kDoorOpen}}, -1, nullptr, {}, kFromTheHalls},
    bed("UsePrisonBed mine 1", 0),
    bed("UsePrisonBed mine 2", 1),
    bed("UsePrisonBed mine 3", 2),
    bed("UsePrisonBed mine 4", 3),
    // The next day's card, shown by the bed before cell B: the door opens.
    {"the next prison day's card", kCellB, {{fPrisonDayFlags, T::is, kTaken}}, {{fPrisonDayFlags, C::setBits, kDoorOpen}}},
    // The day's card comes before the cell's trigger.
    {"BeginPrisonDay again", kFromRecords,
     {{fPrisonDayFlags, T::bitsClear, kDayBegun}, {fPrisonDayFlags, T::bitsSet, kTaken}, {fPrisonDayFlags, T::bitsSet, kDoorOpen, kReach}},
     {{fPrisonDayFlags, C::setBits, kDayBegun}}, -1, nullptr, {}, kFromTheHalls},
    // All five parts in: the bomb under its cloth, once the next day's card
    // has worked out the bomb's picture (the morning after the last part).
    {"LunarPen_AutoTalkToVorore reveal", kFromRecords,
     {{fBombPartsUsed, T::is, kAllParts}, {fLunarPenStage, T::atMost, lpd::kArrested}, {fPrisonDayFlags, T::bitsClear, kRecorded, kReach}},
     {{fLunarPenStage, C::set, lpd::kBombRevealed}}, -1, nullptr, {}, kFromTheHalls},
    {"LunarPen_GatheringForTheBomb", kFromRecords, {{fLunarPenStage, T::is, lpd::kBombRevealed}},
     {{fLunarPenStage, C::set, lpd::kGathering}}},
    // The vent: the others catch up and the gun wakes (a scene of its own,
    // which ends in the vents); back at the vent, the alert and the lockdown.
    {"LunarPen_BeforeEscapeVent", kFromRecords,
     {{fLunarPenStage, T::atMost, lpd::kGathering}, {fLunarPenStage, T::atLeast, lpd::kGathering, kReach}},
     {{fLunarPenStage, C::set, lpd::kAtTheVent}}, kEscapeVents},
    {"LunarPen_BeforeEscapeVent again", kFromRecords, {{fLunarPenStage, T::is, lpd::kAtTheVent}},
     {{fLunarPenStage, C::set, lpd::kLockdown}, {fLockdown, C::set, 1}}},
    // The override switch in the halls' lockdown cell.
    {"the lockdown's override switched off", kHalls, {{fLockdown, T::is, 1}}, {{fLockdown, C::set, 0}}},
    // The way round above the trapdoors: past the vent's trigger.
    {"LunarPen_EscapeVentReopened", kFromRecords,
     {{fLunarPenStage, T::atMost, lpd::kLockdown}, {fLockdown, T::is, 0}, {fLunarPenStage, T::atLeast, lpd::kLockdown, kReach}},
     {{fLunarPenStage, C::set, lpd::kVentReopened}}},
    // The storage's box (its opening starts the script): the gear comes back.
    {"LunarPen_ShardBoxGivesYourStuffBack", kEscapeVents,
     {{fLunarPenStage, T::atMost, lpd::kVentReopened},
      {fPrisonDayFlags, T::bitsSet, kTaken},
      {fLunarPenStage, T::atLeast, lpd::kVentReopened, kReach}},
     {{fLunarPenStage, C::set, lpd::kThingsBack}, {fPrisonDayFlags, C::clearBits, kTaken}, {fAbilitySet, C::set, 0}}},
    // Cell D: Rudodir breaks out and, at the hangar's gate, opens it.
    {"LunarPen_MeetRudodir", kFromRecords,
     {{fLunarPenStage, T::atMost, lpd::kThingsBack}, {fLunarPenStage, T::atLeast, lpd::kThingsBack, kReach}},
     {{fLunarPenStage, C::set, lpd::kGateOpen}}, kEscapeVents},
    // The hangar's ship (its interaction starts the script at the gate's
    // stage); the film and the flight across the map end at the station.
    {"LunarPen_BoardingShip", kEscapeVents,
     {{fLunarPenStage, T::atMost, lpd::kGateOpen}, {fLunarPenStage, T::is, lpd::kGateOpen, kReach}},
     {{fLunarPenStage, C::set, lpd::kEscaped}}, kStation},
};

}  // namespace

std::span<const Step> lunarPenSteps() { return kLunarPen; }

}  // namespace scripts::story
