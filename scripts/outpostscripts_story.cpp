// The outpost's story steps: what each of its scripts reads and moves, in
// story order (see scripts/storysteps.h). Steps started by an actor, a
// pickup, a boss or a level mechanism name the level where that happens:
// 32 the basement, 34 the garden.
#include "scripts/outpostscripts_internal.h"
#include "scripts/storysteps.h"

namespace scripts::story {

namespace {

constexpr int kBasement = 32, kGarden = 34;
using T = Test;
using C = Change;
namespace op = scripts::outpostscripts::detail;

constexpr Step kOutpost[] = {
    // Play begins by the wreck in the garden (34).
    {"OutpostIntro", kNewGame, {{fOutpostStage, T::is, 0}},
     {{fOutpostStage, C::set, 1}, {fAbilitySet, C::set, 4}}, kGarden},
    // The jetpack thrown from the wreck homes in on the hero: no shield yet.
    {"the jetpack by the wreck", kGarden, {{fOutpostStage, T::is, 1}, {fAbilitySet, T::is, 4}},
     {{fAbilitySet, C::set, 3}}},
    {"OutpostEnterObservatory", kFromRecords, {{fOutpostStage, T::atMost, 1}},
     {{fOutpostStage, C::set, 2}, {fAbilitySet, C::set, 0}}},
    {"OutpostAstronomerEnterBasement", kFromRecords, {{fOutpostStage, T::atMost, 2}}, {{fOutpostStage, C::set, 3}}},
    {"OutpostBasementJet", kFromRecords, {{fOutpostStage, T::atMost, 3}}, {{fOutpostStage, C::set, 4}}},
    {"OutpostBasementJetComplete", kFromRecords, {{fOutpostStage, T::is, 4}}, {{fOutpostStage, C::set, 5}}},
    // The button's procedure, then the trapdoor chain's last script.
    {"the basement button", kBasement, {{fOutpostStage, T::atMost, 5}}, {{fOutpostStage, C::set, 6}}},
    {"OutpostPressedBasementButton2", kBasement, {{fOutpostStage, T::is, 6}}, {{fOutpostStage, C::set, 7}}},
    {"OutpostSeeEnsis", kFromRecords, {{fOutpostStage, T::atMost, 7}}, {{fOutpostStage, C::set, 8}}},
    {"OutpostLostJetpack", kFromRecords, {{fOutpostStage, T::atMost, 8}}, {{fOutpostStage, C::set, 9}}},
    {"OutpostRetreivedJetpack", kBasement, {{fOutpostStage, T::atMost, 9}}, {{fOutpostStage, C::set, 10}}},
    // The gates and altars below the basement: every altar path left.
    {"the outpost altars", kBasement, {{fOutpostStage, T::atLeast, 9}}, {{fOutpostAltarPaths, C::set, 1}}},
    {"OutpostAltarExit", kFromRecords, {{fOutpostStage, T::atMost, 10}, {fOutpostAltarPaths, T::is, 1}},
     {{fOutpostStage, C::set, 11}}},
    // The creatures carry the four spare parts; each is a pickup.
    {"the spare parts", kBasement, {{fOutpostStage, T::atLeast, 8}}, {{fOutpostParts, C::setBits, 0xF}}},
    {"GotSparePart", kBasement, {{fOutpostParts, T::bitsAtLeast, 3}},
     {{fOutpostFlags, C::setBits, op::kMostParts}}},
    {"OutpostTentacoreEnd", kBasement, {{fOutpostFlags, T::bitsClear, op::kTentacoreBeaten}},
     {{fOutpostFlags, C::setBits, op::kTentacoreBeaten}}},
    {"OutpostBackInside", kFromRecords, {{fOutpostStage, T::atMost, 11}, {fOutpostFlags, T::bitsSet, op::kMostParts}},
     {{fOutpostStage, C::set, 12}}},
    {"OutpostReturnToShip", kFromRecords, {{fOutpostStage, T::is, 12}},
     {{fOutpostStage, C::set, 13}, {fUnlockedLocations, C::setBits, 1u << 2 | 1u << 3 | 1u << 4}}},
};

}  // namespace

std::span<const Step> outpostSteps() { return kOutpost; }

}  // namespace scripts::story
