// The outpost's story steps: what each of its scripts reads and moves, in
// story order (see scripts/storysteps.h). Steps started by an actor, a
// pickup, a boss or a level mechanism name the level where that happens:
// 32 the basement, 33 the observatory, 34 the garden.
#include "scenes/cutscene_carnival.h"
#include "scripts/outpostscripts_internal.h"
#include "scripts/storysteps.h"

namespace scripts::story {

namespace {

constexpr int kBasement = 32, kObservatory = 33, kGarden = 34;
using T = Test;
using C = Change;
namespace op = scripts::outpostscripts::detail;

// The final chapter's marks in outpostFlags: under way (set as the core
// falls), and the campaign done.
constexpr uint32_t kFinalChapter = op::kFinalChapter, kCampaignDone = 1u << 10;

// The observatory's triggers span its hall one after the other between the
// door in and the basement's door, and the basement's rooms follow one
// another: such a script takes any stage up to `stage`, and the way to its
// trigger passes the one before it, which leaves `stage` (the walk knows
// levels, not the order of the triggers in them). The final chapter comes
// back to these halls with the stage at 0: the scripts pass it by.
constexpr Step nextInTheHalls(const char* script, int level, uint32_t stage) {
    return {script, level,
            {{fOutpostStage, T::atMost, stage}, {fOutpostFlags, T::bitsClear, kFinalChapter}, {fOutpostStage, T::atLeast, stage, kReach}},
            {{fOutpostStage, C::set, stage + 1}}};
}

constexpr Step kOutpost[] = {
    // Play begins by the wreck in the garden (34).
    {"OutpostIntro", kNewGame, {{fOutpostStage, T::is, 0}},
     {{fOutpostStage, C::set, 1}, {fAbilitySet, C::set, 4}}, kGarden},
    // The jetpack thrown from the wreck homes in on the hero: no shield yet.
    {"the jetpack by the wreck", kGarden, {{fOutpostStage, T::is, 1}, {fAbilitySet, T::is, 4}},
     {{fAbilitySet, C::set, 3}}},
    {"OutpostEnterObservatory", kFromRecords, {{fOutpostStage, T::atMost, 1}, {fOutpostFlags, T::bitsClear, kFinalChapter}},
     {{fOutpostStage, C::set, 2}, {fAbilitySet, C::set, 0}}},
    nextInTheHalls("OutpostAstronomerEnterBasement", kFromRecords, 2),
    nextInTheHalls("OutpostBasementJet", kFromRecords, 3),
    {"OutpostBasementJetComplete", kFromRecords, {{fOutpostStage, T::is, 4}, {fOutpostFlags, T::bitsClear, kFinalChapter}},
     {{fOutpostStage, C::set, 5}}},
    // The button's procedure, then the trapdoor chain's last script.
    {"the basement button", kBasement, {{fOutpostStage, T::is, 5}}, {{fOutpostStage, C::set, 6}}},
    {"OutpostPressedBasementButton2", kBasement, {{fOutpostFlags, T::bitsClear, kFinalChapter}, {fOutpostStage, T::is, 6, kReach}},
     {{fOutpostStage, C::set, 7}}},
    nextInTheHalls("OutpostSeeEnsis", kFromRecords, 7),
    nextInTheHalls("OutpostLostJetpack", kFromRecords, 8),
    // The jetpack's altar exit: the gates after the one that takes it.
    nextInTheHalls("OutpostRetreivedJetpack", kBasement, 9),
    // The gates and altars below the basement: every altar path left.
    {"the outpost altars", kBasement, {{fOutpostStage, T::atLeast, 9}}, {{fOutpostAltarPaths, C::set, 1}}},
    // With three parts or more held (the walk picks the parts up as soon as
    // it can), the professor shows the trail of shards to the way out.
    {"OutpostAltarExit", kFromRecords,
     {{fOutpostStage, T::atMost, 10}, {fOutpostAltarPaths, T::is, 1}, {fOutpostFlags, T::bitsClear, kFinalChapter}},
     {{fOutpostStage, C::set, 11}, {fOutpostFlags, C::setBits, op::kExitTrailShown}}},
    // Come to the altar exit again later with three parts or more, the trail
    // is shown once (when the stage went past it another way).
    {"OutpostAltarExit again", kFromRecords,
     {{fOutpostStage, T::atLeast, 11},
      {fOutpostAltarPaths, T::is, 1},
      {fOutpostFlags, T::bitsClear, kFinalChapter | op::kExitTrailShown},
      {fOutpostParts, T::bitsAtLeast, 3}},
     {{fOutpostFlags, C::setBits, op::kExitTrailShown}}},
    // The creatures carry the four spare parts off; each lies where its
    // pickup item's record puts it, and the third brings the repair.
    {"spare part 114", kFromRecords, {{fOutpostStage, T::atLeast, 8}}, {{fOutpostParts, C::setBits, 1}}, -1, nullptr,
     {114, 1}},
    {"spare part 115", kFromRecords, {{fOutpostStage, T::atLeast, 8}}, {{fOutpostParts, C::setBits, 2}}, -1, nullptr,
     {115, 1}},
    {"spare part 116", kFromRecords, {{fOutpostStage, T::atLeast, 8}}, {{fOutpostParts, C::setBits, 4}}, -1, nullptr,
     {116, 1}},
    {"spare part 117", kFromRecords, {{fOutpostStage, T::atLeast, 8}}, {{fOutpostParts, C::setBits, 8}}, -1, nullptr,
     {117, 1}},
    {"GotSparePart", kFromRecords, {{fOutpostParts, T::bitsAtLeast, 3}}, {{fOutpostFlags, C::setBits, op::kMostParts}},
     -1, nullptr, {114, 4}},
    // The boss's end: its fight starts only while it is not beaten.
    {"OutpostTentacoreEnd", kBasement, {{fOutpostFlags, T::bitsClear, op::kTentacoreBeaten, kReach}},
     {{fOutpostFlags, C::setBits, op::kTentacoreBeaten}}},
    {"OutpostBackInside", kFromRecords,
     {{fOutpostStage, T::atMost, 11}, {fOutpostFlags, T::bitsSet, op::kMostParts}, {fOutpostFlags, T::bitsClear, kFinalChapter}},
     {{fOutpostStage, C::set, 12}}},
    {"OutpostReturnToShip", kFromRecords, {{fOutpostStage, T::is, 12}},
     {{fOutpostStage, C::set, 13}, {fUnlockedLocations, C::setBits, 1u << 2 | 1u << 3 | 1u << 4}}},
    // Boarding the ship in the garden marks the outpost left. The ship is
    // there from the repair on, but the farewell's trigger lies at the door
    // out of the observatory: it has always run.
    {"PlayerEnterShip", kGarden, {{fOutpostStage, T::atLeast, 13, kReach}},
     {{fOutpostStage, C::set, 14}, {fAbilitySet, C::set, 0}}},
    // The final chapter comes back to the observatory once the core has
    // fallen, and ends in the credits. Its first scene sets the hero down on
    // the upper floor beside this trigger (point 331), which the jetless walk
    // does not climb to from the level's starts: declared in its level. It
    // ends in the carnival, which rolls into the credits.
    {"OutpostFinal_Inside", kObservatory, {{fOutpostFlags, T::bitsSet, kFinalChapter}},
     {{fCredits, C::set, 1},
      {fOutpostStage, C::set, 14},
      {fOutpostFlags, C::clearBits, kFinalChapter},
      {fOutpostFlags, C::setBits, kCampaignDone},
      {fAbilitySet, C::set, 0}},
     -1, nullptr, {}, -1, nullptr, &scenes::cutscene_carnival::Cutscene_Carnival},
};

}  // namespace

std::span<const Step> outpostSteps() { return kOutpost; }

}  // namespace scripts::story
