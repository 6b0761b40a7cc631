// The train station's story steps (see scripts/storysteps.h). The hero
// comes out of the prison here (15); the arrival plays once, the professor's
// projection points the way under the station once, and the connectors
// realigned there (the third of the three switches, in one visit: the level's
// switch groups are not kept) bring the trains back and open the residential
// (location 11) and industrial (12) districts.
#include "actors/npcs/roster.h"
#include "scripts/lunarpenscripts_internal.h"
#include "scripts/storysteps.h"
#include "scripts/trainstationscripts_internal.h"

namespace scripts::story {

namespace {

using T = Test;
using C = Change;
namespace tsd = scripts::trainstationscripts::detail;

constexpr int kStation = 15;
constexpr uint32_t kResidential = 11, kIndustrial = 12;  // locations
constexpr unsigned kPaymentQuest = 80;    // questDone: Sbooch paid
constexpr uint32_t kYellowCard = bit(2);  // access cards
// Before the escape, the world map's lower city ends in the arrest, and the
// prison holds the hero: the station's scripts do not ask.
constexpr Guard kAfterTheEscape{fLunarPenStage, T::is, scripts::lunarpenscripts::detail::kEscaped, kReach};

constexpr Step kTrainStation[] = {
    {"TrainstationIntro", kFromRecords, {{fEchelonFlags, T::bitsClear, tsd::efArrivalPlayed}, kAfterTheEscape},
     {{fEchelonFlags, C::setBits, tsd::efArrivalPlayed | tsd::efStationReached}}},
    {"MeetAstronomerInTrainstation", kFromRecords, {{fEchelonFlags, T::bitsClear, tsd::efProfessorMet}, kAfterTheEscape},
     {{fEchelonFlags, C::setBits, tsd::efProfessorMet}}},
    // FixTrainStation1, 2 or 3, whichever is the third of a visit.
    {"the third connector realigned", kStation, {{fEchelonFlags, T::bitsClear, tsd::efRepaired}, kAfterTheEscape},
     {{fEchelonFlags, C::setBits, tsd::efRepaired}, {fUnlockedLocations, C::setBits, bit(kResidential) | bit(kIndustrial)}}},
    // Sbooch sells the yellow access card for ten thousand shards. The walk
    // does not count shards (the lower city's games and the mall pay most of
    // them), so the talk is declared by what it does and not run by the check.
    {"paying Sbooch ten thousand shards", kFromRecords, {{fQuestDone64, T::bitsClear, quest64(kPaymentQuest)}, kAfterTheEscape},
     {{fQuestDone64, C::setBits, quest64(kPaymentQuest)}, {fAccessCards, C::setBits, kYellowCard}}, -1,
     &actors::npcs::SboochImpl},
};

}  // namespace

std::span<const Step> trainStationSteps() { return kTrainStation; }

}  // namespace scripts::story
