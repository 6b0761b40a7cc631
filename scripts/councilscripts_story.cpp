// The council's story steps (see scripts/storysteps.h): the council met in
// its hall (9) drops the hero through the trapdoor into the artificial core
// (7); its fight (10) won, the fade takes him to the true core (16), whose
// collapse opens the final chapter, whose closing talk the outpost's table
// declares. The collapse leaves the hero unarmed; its scene, the crash at
// the picnic, sets him down in the garden (34) without jetpack and shield.
#include "scenes/levelview.h"
#include "scripts/storysteps.h"

namespace scripts::story {

namespace {

using T = Test;
using C = Change;

constexpr uint32_t kFinalChapter = 1u << 9;  // outpostFlags
constexpr int kCore = 7, kCouncilFight = 10, kTrueCore = 16, kGarden = 34;
constexpr int kCouncilSavePoint = 123;  // the council's hall
constexpr uint32_t kNoGun = 1, kNoJetOrShield = 4;  // ability sets
constexpr uint32_t kCouncilMet = 1, kCouncilFightOpen = 3, kCouncilBeaten = 4;  // coreStage

constexpr Step kCouncil[] = {
    {"DeduverMeetsCouncil", kFromRecords, {{fCoreStage, T::is, 0}}, {{fCoreStage, C::set, kCouncilMet}}, kCore},
    // The fight's system starts the fade once it is won (the script tests
    // nothing itself); the fade's end raises the stage and goes to the true
    // core, after the script itself has ended. The check runs it in the
    // council's hall, where the player stands (in the fight's free fall he
    // never does).
    {"CouncilFightFadeOut", kCouncilFight, {{fCoreStage, T::is, kCouncilFightOpen, kReach}},
     {{fCoreStage, C::set, kCouncilBeaten}}, kTrueCore, nullptr, {}, kCouncilSavePoint, nullptr, nullptr, true},
    // The collapse ends in the final cutscene, the crash at the picnic.
    {"CouncilEnding", kFromRecords, {{fOutpostFlags, T::bitsClear, kFinalChapter}},
     {{fOutpostFlags, C::setBits, kFinalChapter}, {fOutpostStage, C::set, 0}, {fAbilitySet, C::set, kNoGun}}, kGarden,
     nullptr, {}, -1, nullptr, &scenes::levelview::Cutscene_IG_Outpost_Final},
    // The scene after the collapse (its script runs in the scene, not from
    // a record): declared by what it does.
    {"the crash at the picnic", kGarden, {{fOutpostFlags, T::bitsSet, kFinalChapter}, {fAbilitySet, T::is, kNoGun}},
     {{fAbilitySet, C::set, kNoJetOrShield}}},
};

}  // namespace

std::span<const Step> councilSteps() { return kCouncil; }

}  // namespace scripts::story
