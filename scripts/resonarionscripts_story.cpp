// Resonarion's story steps (see scripts/storysteps.h): the third toot caught
// brings Rezid's show, which opens the tower's door. The toots mark
// themselves caught as the hero catches them in the valley (35).
#include "scripts/resonarionscripts_internal.h"
#include "scripts/storysteps.h"

namespace scripts::story {

namespace {

using T = Test;
using C = Change;
namespace rs = scripts::resonarionscripts::detail;

constexpr int kValley = 35;
constexpr uint32_t kToots = quest64(rs::kFirstToot) | quest64(rs::kFirstToot + 1) | quest64(rs::kFirstToot + 2);

constexpr Step kResonarion[] = {
    {"the three toots caught", kValley, {{fQuestDone64, T::bitsClear, kToots}}, {{fQuestDone64, C::setBits, kToots}}},
    // The third toot caught starts the show (each catch starts the script;
    // the first two only mark the toots sought).
    {"NewTootArrives", kValley,
     {{fQuestDone64, T::bitsSet, kToots, kReach}, {fQuestDone64, T::bitsClear, quest64(rs::kTowerOpened), kReach}},
     {{fQuestDone64, C::setBits, quest64(rs::kTowerOpened)}, {fQuestActive64, C::setBits, kToots | quest64(rs::kTowerQuest)}}},
};

}  // namespace

std::span<const Step> resonarionSteps() { return kResonarion; }

}  // namespace scripts::story
