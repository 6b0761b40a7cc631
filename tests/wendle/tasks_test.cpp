// The 50 tasks and the completion percentage, from crafted save records.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "drune/translations/translations.h"
#include "savedata.h"
#include "tasks.h"

namespace {

using R = savedata::SaveRecord;

// Taking the array by reference keeps its length in the type, so a field of another size does not
// compile. Sixteen bytes have room for ids 0 to 127.
void bits(uint8_t (&set)[16], std::initializer_list<int> ids) {
    for (int k : ids) savedata::setBit(set, static_cast<unsigned>(k));
}
// The same for the 32-byte sets, with room for ids 0 to 255. The compiler picks the overload from
// the field's declared size.
void bits(uint8_t (&set)[32], std::initializer_list<int> ids) {
    for (int k : ids) savedata::setBit(set, static_cast<unsigned>(k));
}
// Both ends are included: 100 to 103 marks four pickups, which gives the 4 of 5 in the first
// record of task 5.
void heldRange(R& r, int first, int last) {
    for (int k = first; k <= last; ++k) savedata::setBit(r.pickupHave, static_cast<unsigned>(k));
}
// Marks pickups as used without marking them as held. The two sets are separate, and a record of
// task 4 finishes it with pickup 119 used but never held.
void usedRange(R& r, int first, int last) {
    for (int k = first; k <= last; ++k) savedata::setBit(r.pickupUsed, static_cast<unsigned>(k));
}
// Short names keep a record on one line of the table. They only add bits, so several calls in one
// setup add up, and a clean record has to come from the caller.
void held(R& r, std::initializer_list<int> k) { bits(r.pickupHave, k); }
void used(R& r, std::initializer_list<int> k) { bits(r.pickupUsed, k); }
// Active and done are separate sets, and a quest may be in both: task 33 has quest 89 in each and
// expects a finished task that is also discovered.
void active(R& r, std::initializer_list<int> q) { bits(r.questActive, q); }
void done(R& r, std::initializer_list<int> q) { bits(r.questDone, q); }
// Sets the friend's bit alone and leaves friendCount as it was. Records that depend on the number
// of friends, such as those of task 41, set the count themselves.
void befriend(R& r, int id) { savedata::setBit(r.friendBits, static_cast<unsigned>(id)); }

// One crafted record and the stats expected from it. A task may have several rows, one for each
// stage or special case its stats function tells apart.
struct Row {
    int task;
    // Gets a record that is all zero and sets just what the case needs. A plain function pointer
    // is enough because the lambdas in the table capture nothing.
    void (*setup)(R&);
    uint16_t title, subtitle;
    // The raw values, before any clamping, so progress may pass the target: 999 wins against a
    // target of 5 in task 46. The target can also change with the stage, as in task 5, where it
    // goes from 5 to 1 to 10.
    int64_t progress, target;
    // Does not follow from progress: task 2 is finished but undiscovered once pickup 23 is used
    // and quest 5 is not active.
    bool discovered;
    // Can change with the stage of a task: task 10 goes from 100 to 150 and drops to 0 when quests
    // 26 and 27 are done.
    int64_t importance;
};

// Leaves the record all zero, for the rows that pin a task's starting state. That state is not
// always zero progress: task 22 already reads 1 of 6, and four cactus bits bring it to 5.
void nothing(R&) {}

// Expected values read off the task table, one or more records per task.
const Row kRows[] = {
    {0, [](R& r) { held(r, {114, 115}); active(r, {0}); }, txtTaskSparePartsTitle1, txtTaskSparePartsDesc1, 2, 3, true, 100},
    {0, [](R& r) { held(r, {114, 115, 117}); }, txtTaskSparePartsTitle2, txtTaskSparePartsDesc2, 0, 1, false, 100},
    {0, [](R& r) { held(r, {114, 115, 117}); used(r, {117}); }, txtTaskSparePartsTitle2, txtTaskSparePartsDesc2, 1, 1, false, 100},
    {1, [](R& r) { held(r, {23, 118}); r.croxcoFlags = 1 << 12; }, txtTaskFindCroxStuffTitle, txtTaskFindCroxStuffDesc, 2, 4, true, 100},
    {2, [](R& r) { held(r, {23}); active(r, {5}); }, txtTaskGlovesForCroxTitle, txtTaskGlovesForCroxDesc, 0, 1, true, 120},
    {2, [](R& r) { held(r, {23}); used(r, {23}); }, txtTaskGlovesForCroxTitle, txtTaskGlovesForCroxDesc, 1, 1, false, 120},
    {3, [](R& r) { held(r, {33}); r.croxcoFlags = 1 << 12; }, txtTaskJacketForCroxTitle, txtTaskJacketForCroxDesc, 0, 1, true, 120},
    {4, [](R& r) { held(r, {118, 119}); used(r, {118}); r.croxcoFlags = 1 << 12; }, txtTaskSwordForCroxTitle, txtTaskSwordForCroxDesc, 0, 1, true, 120},
    {4, [](R& r) { held(r, {118}); used(r, {118, 119}); r.croxcoFlags = 1 << 12; }, txtTaskSwordForCroxTitle, txtTaskSwordForCroxDesc, 1, 1, false, 120},
    {5, [](R& r) { heldRange(r, 100, 103); r.zanduniaFlags = 1 << 3; }, txtTaskPookiForLumseyTitle1, txtTaskPookiForLumseyDesc1, 4, 5, true, 100},
    {5, [](R& r) { heldRange(r, 100, 104); usedRange(r, 100, 103); }, txtTaskPookiForLumseyTitle2, txtTaskPookiForLumseyDesc2, 0, 1, false, 120},
    {5, [](R& r) { heldRange(r, 100, 107); usedRange(r, 100, 104); }, txtTaskPookiForLumseyTitle3, txtTaskPookiForLumseyDesc3, 8, 10, false, 50},
    {5, [](R& r) { heldRange(r, 100, 109); usedRange(r, 100, 108); }, txtTaskPookiForLumseyTitle4, txtTaskPookiForLumseyDesc4, 0, 1, false, 50},
    {5, [](R& r) { heldRange(r, 100, 109); usedRange(r, 100, 109); }, txtTaskPookiForLumseyTitle4, txtTaskPookiForLumseyDesc4, 1, 1, false, 50},
    {6, [](R& r) { held(r, {14}); r.croxcoFlags = 1 << 10; }, txtTaskBatteryForBonesTitle2, txtTaskBatteryForBonesDesc2, 0, 1, true, 120},
    {6, nothing, txtTaskBatteryForBonesTitle1, txtTaskBatteryForBonesDesc1, 0, 1, false, 50},
    {7, [](R& r) { held(r, {120}); used(r, {120}); r.zanduniaFlags = 1 << 11; }, txtTaskBoneForWhippyTitle2, txtTaskBoneForWhippyDesc2, 1, 1, true, 120},
    {8, [](R& r) { r.rumblyFlags = 1 << 4; }, txtTaskLightForPreciseTitle1, txtTaskLightForPreciseDesc1, 0, 1, true, 50},
    {8, [](R& r) { held(r, {20}); }, txtTaskLightForPreciseTitle2, txtTaskLightForPreciseDesc2, 0, 1, false, 120},
    {9, [](R& r) { held(r, {33}); r.upgradeBits = 1; r.rumblyFlags = 1 << 1; }, txtTaskReuniteTeekoJeekoTitle, txtTaskReuniteTeekoJeekoDesc2, 1, 1, true, 120},
    {9, nothing, txtTaskReuniteTeekoJeekoTitle, txtTaskReuniteTeekoJeekoDesc1, 0, 1, false, 50},
    {10, nothing, txtTaskExploreDarkCaveTitle1, txtTaskExploreDarkCaveDesc1, 0, 1, false, 100},
    {10, [](R& r) { r.rumblyFlags = 1 << 8; }, txtTaskExploreDarkCaveTitle2, txtTaskExploreDarkCaveDesc2, 0, 1, false, 150},
    {10, [](R& r) { held(r, {105}); }, txtTaskExploreDarkCaveTitle2, txtTaskExploreDarkCaveDesc3, 0, 1, true, 150},
    {10, [](R& r) { used(r, {20}); active(r, {26}); }, txtTaskExploreDarkCaveTitle1, txtTaskExploreDarkCaveDesc4, 0, 1, true, 150},
    {10, [](R& r) { held(r, {105}); done(r, {26, 27}); }, txtTaskExploreDarkCaveTitle2, txtTaskExploreDarkCaveDesc5, 1, 1, true, 0},
    {11, [](R& r) { active(r, {29}); }, txtTaskLaserDrillBattleTitle, txtTaskLaserDrillBattleDesc1, 0, 1, true, 100},
    {11, [](R& r) { done(r, {29}); }, txtTaskLaserDrillBattleTitle, txtTaskLaserDrillBattleDesc2, 1, 1, false, 100},
    {12, [](R& r) { held(r, {100}); active(r, {31}); done(r, {31}); }, txtTaskClearWarehouseTitle2, txtTaskClearWarehouseDesc3, 0, 19, true, 100},
    {12, [](R& r) { done(r, {31}); }, txtTaskClearWarehouseTitle1, txtTaskClearWarehouseDesc1, 0, 1, false, 70},
    {12, [](R& r) { held(r, {100}); done(r, {32}); }, txtTaskClearWarehouseTitle2, txtTaskClearWarehouseDesc4, 1, 1, false, 100},
    {12, [](R& r) { held(r, {100}); done(r, {31, 32, 33}); }, txtTaskClearWarehouseTitle2, txtTaskClearWarehouseDesc5, 19, 19, false, 100},
    {12, nothing, txtTaskClearWarehouseTitle1, txtTaskClearWarehouseDesc1, 0, 1, false, 100},
    {12, [](R& r) { r.zanduniaFlags = 2; active(r, {32}); r.warehouseAliveMask = 0b10101; }, txtTaskClearWarehouseTitle2, txtTaskClearWarehouseDesc2, 16, 19, true, 160},
    {12, [](R& r) { r.zanduniaFlags = 2; r.warehouseAliveMask = 0b10101; }, txtTaskClearWarehouseTitle2, txtTaskClearWarehouseDesc2, 0, 19, false, 160},
    {13, [](R& r) { active(r, {37}); done(r, {36, 37}); }, txtTaskBefriendTommyTitle, txtTaskBefriendTommyDesc, 0, 1, true, 75},
    {13, [](R& r) { done(r, {36, 37, 38}); }, txtTaskBefriendTommyTitle, txtTaskBefriendTommyDesc, 1, 1, false, 75},
    {14, [](R& r) { r.croxcoFlags = 1 << 0 | 1 << 5 | 1 << 7 | 1 << 9; }, txtTaskBefriendAeliaTitle, txtTaskBefriendAeliaDesc, 2, 4, true, 75},
    {15, [](R& r) { held(r, {7}); r.wytchbergFlags = 1 << 5; }, txtTaskBuyShrinkRayTitle, txtTaskBuyShrinkRayDesc, 1, 1, true, 100},
    {16, [](R& r) { heldRange(r, 24, 27); r.wytchbergFlags = 1 << 9; }, txtTaskHerbsForWitchTitleFind, txtTaskHerbsForWitchDescFind, 4, 5, true, 100},
    {16, [](R& r) { heldRange(r, 24, 28); usedRange(r, 24, 27); }, txtTaskHerbsForWitchTitleDeliver, txtTaskHerbsForWitchDescDeliver, 0, 1, false, 120},
    {16, [](R& r) { heldRange(r, 24, 30); usedRange(r, 24, 28); }, txtTaskHerbsForWitchTitleFindAll, txtTaskHerbsForWitchDescFind, 7, 8, false, 50},
    {16, [](R& r) { heldRange(r, 24, 31); usedRange(r, 24, 30); }, txtTaskHerbsForWitchTitleDeliverAll, txtTaskHerbsForWitchDescDeliver, 0, 1, false, 50},
    {16, [](R& r) { heldRange(r, 24, 31); usedRange(r, 24, 31); }, txtTaskHerbsForWitchTitleDeliverAll, txtTaskHerbsForWitchDescDeliver, 1, 1, false, 50},
    {17, [](R& r) { held(r, {32}); }, txtTaskOpenTreasureRoomTitle, txtTaskOpenTreasureRoomDesc, 0, 1, true, 150},
    {17, [](R& r) { r.totummyFlags = 1 << 11 | 1 << 14; }, txtTaskOpenTreasureRoomTitle2, txtTaskOpenTreasureRoomDesc, 1, 1, false, 100},
    {17, [](R& r) { r.totummyFlags = 1 << 10; }, txtTaskOpenTreasureRoomTitle, txtTaskOpenTreasureRoomDesc, 0, 1, true, 100},
    {18, [](R& r) { active(r, {65}); done(r, {64, 66}); }, txtTaskRingTheBellsTitle, txtTaskRingTheBellsDesc, 2, 3, true, 110},
    {19, [](R& r) { active(r, {67}); r.totummyFlags = 1 << 3; }, txtTaskSolveTotummyTempleTitle, txtTaskSolveTotummyTempleDesc, 1, 1, true, 150},
    {20, [](R& r) { active(r, {70}); done(r, {68}); }, txtTaskCatchTheTootsTitle, txtTaskCatchTheTootsDesc, 1, 3, true, 100},
    {21, [](R& r) { active(r, {72}); }, txtTaskRhythmGamesTitle, txtTaskRhythmGamesDescNeedBoth, 0, 2, true, 100},
    {21, [](R& r) { r.resonarionFlags = 1 << 3; }, txtTaskRhythmGamesTitle, txtTaskRhythmGamesDescNeedWoofs, 1, 2, false, 100},
    {21, [](R& r) { r.resonarionFlags = 1 << 2; }, txtTaskRhythmGamesTitle, txtTaskRhythmGamesDescNeedTweets, 1, 2, false, 100},
    {21, [](R& r) { r.resonarionFlags = 1 << 2 | 1 << 3; }, txtTaskRhythmGamesTitle, txtTaskRhythmGamesDescCompleted, 2, 2, false, 100},
    {22, nothing, txtTaskBefriendCaspenTitle, txtTaskBefriendCaspenDesc, 1, 6, false, 70},
    {22, [](R& r) { r.cactusBits = 0b11101; r.resonarionFlags = 1 << 4; }, txtTaskBefriendCaspenTitle, txtTaskBefriendCaspenDesc, 5, 6, true, 70},
    {22, [](R& r) { r.cactusBits = 0b111110; }, txtTaskBefriendCaspenTitle, txtTaskBefriendCaspenDesc, 0, 1, false, 70},
    {22, [](R& r) { r.cactusBits = 0b111110; befriend(r, 37); }, txtTaskBefriendCaspenTitle, txtTaskBefriendCaspenDesc, 6, 6, false, 70},
    {23, [](R& r) { befriend(r, 24); r.wytchbergFlags = 1 << 10; }, txtTaskBefriendWilboTitle, txtTaskBefriendWilboDesc, 1, 1, true, 70},
    {24, [](R& r) { r.albyVisits = 2; }, txtTaskBefriendAlbyTitle, txtTaskBefriendAlbyDesc, 0, 1, true, 50},
    {24, [](R& r) { befriend(r, 62); }, txtTaskBefriendAlbyTitle, txtTaskBefriendAlbyDesc, 1, 1, false, 50},
    {25, [](R& r) { active(r, {41}); r.switchFlags = 1 << 20; r.wytchbergFlags = 1 << 11; }, txtTaskExploreBollyZoneTitle, txtTaskExploreBollyZoneDesc, 2, 4, true, 70},
    {25, [](R& r) { r.switchFlags = 1 << 20 | 1 << 14; r.wytchbergFlags = 1 << 11 | 1 << 12; }, txtTaskExploreBollyZoneTitle, txtTaskExploreBollyZoneDesc, 0, 1, false, 70},
    {25, [](R& r) { r.switchFlags = 1 << 20 | 1 << 14; r.wytchbergFlags = 1 << 11 | 1 << 12; done(r, {41}); }, txtTaskExploreBollyZoneTitle, txtTaskExploreBollyZoneDesc, 4, 4, false, 70},
    {26, [](R& r) { r.prisonDay = 2; }, txtTaskBombPartsTitle, txtTaskBombPartsDesc, 0, 5, true, 101},
    {26, [](R& r) { r.prisonDay = 1; used(r, {15, 19}); }, txtTaskBombPartsTitle, txtTaskBombPartsDesc, 2, 5, true, 101},
    {26, [](R& r) { r.prisonDay = 1; }, txtTaskBombPartsTitle, txtTaskBombPartsDesc, 0, 5, false, 101},
    {27, nothing, txtTaskEscapePrisonTitle, txtTaskEscapePrisonDesc1, 0, 1, false, 101},
    {27, [](R& r) { r.lunarPenStage = 2; }, txtTaskEscapePrisonTitle, txtTaskEscapePrisonDesc1, 0, 1, true, 101},
    {27, [](R& r) { r.lunarPenStage = 3; }, txtTaskEscapePrisonTitle, txtTaskEscapePrisonDesc2, 0, 1, true, 101},
    {27, [](R& r) { r.lunarPenStage = 6; }, txtTaskEscapePrisonTitle, txtTaskEscapePrisonDesc2, 0, 1, true, 101},
    {27, [](R& r) { r.lunarPenStage = 7; }, txtTaskEscapePrisonTitle, txtTaskEscapePrisonDesc3, 0, 1, true, 101},
    {27, [](R& r) { r.lunarPenStage = 8; }, txtTaskEscapePrisonTitle, txtTaskEscapePrisonDesc4, 0, 1, true, 101},
    {27, [](R& r) { r.lunarPenStage = 10; }, txtTaskEscapePrisonTitle, txtTaskEscapePrisonDesc4, 1, 1, true, 101},
    {28, [](R& r) { r.shards = 500; r.echelonFlags = 1 << 2; }, txtTaskMoneyForAccessCardTitle1, txtTaskMoneyForAccessCardDesc1, 500, 10000, true, 105},
    {28, [](R& r) { r.shards = 12000; }, txtTaskMoneyForAccessCardTitle2, txtTaskMoneyForAccessCardDesc2, 0, 1, false, 120},
    {28, [](R& r) { r.shards = 3; held(r, {12}); }, txtTaskMoneyForAccessCardTitle1, txtTaskMoneyForAccessCardDesc1, 10000, 10000, true, 50},
    {29, [](R& r) { r.echelonFlags = 1 << 1; }, txtTaskOpenTrainstationTitle, txtTaskOpenTrainstationDesc1, 0, 1, true, 120},
    {29, [](R& r) { r.echelonFlags = 1 << 5; }, txtTaskOpenTrainstationTitle, txtTaskOpenTrainstationDesc2, 1, 1, false, 120},
    {30, [](R& r) { held(r, {10, 11}); }, txtTaskAccessCardsTitle1, txtTaskAccessCardsDesc, 2, 4, false, 102},
    {30, [](R& r) { active(r, {78}); }, txtTaskAccessCardsTitle1, txtTaskAccessCardsDesc, 0, 4, true, 102},
    {30, [](R& r) { heldRange(r, 10, 13); used(r, {10, 11}); }, txtTaskAccessCardsTitle2, txtTaskAccessCardsDesc, 0, 1, true, 200},
    {30, [](R& r) { heldRange(r, 10, 13); usedRange(r, 10, 13); }, txtTaskAccessCardsTitle1, txtTaskAccessCardsDesc, 4, 4, true, 102},
    {31, [](R& r) { active(r, {94}); }, txtTaskDozidOzivoTitle, txtTaskDozidOzivoDesc, 0, 1, true, 99},
    {32, [](R& r) { done(r, {93}); }, txtTaskBurgerdogTitle, txtTaskBurgerdogDesc2, 1, 1, false, 101},
    {32, [](R& r) { active(r, {93}); }, txtTaskBurgerdogTitle, txtTaskBurgerdogDesc1, 0, 1, true, 101},
    {33, [](R& r) { active(r, {89}); done(r, {89}); }, txtTaskMallTitle, txtTaskMallDesc, 1, 1, true, 101},
    {34, [](R& r) { active(r, {88}); }, txtTaskBanbanTootyTitle, txtTaskBanbanTootyDesc1, 0, 1, true, 101},
    {34, [](R& r) { done(r, {88}); }, txtTaskBanbanTootyTitle, txtTaskBanbanTootyDesc2, 1, 1, false, 101},
    {35, [](R& r) { held(r, {12}); r.echelonFlags = 1 << 8; }, txtTaskVisitEchelonUpperTitle, txtTaskVisitEchelonUpperDesc, 1, 1, true, 120},
    {36, nothing, txtTaskEscapeXenolithTitle1, txtTaskEscapeXenolithDesc1, 0, 1, false, 200},
    {36, [](R& r) { r.xenolithStage = 4; }, txtTaskEscapeXenolithTitle1, txtTaskEscapeXenolithDesc1, 0, 1, true, 200},
    {36, [](R& r) { r.xenolithStage = 5; }, txtTaskEscapeXenolithTitle2, txtTaskEscapeXenolithDesc2, 1, 1, true, 110},
    {37, nothing, txtTaskVisitCouncilTitle1, txtTaskVisitCouncilDesc1a, 0, 1, false, 200},
    {37, [](R& r) { r.xenolithStage = 5; }, txtTaskVisitCouncilTitle1, txtTaskVisitCouncilDesc1a, 0, 1, true, 200},
    {37, [](R& r) { r.echelonFlags = 1 << 9; r.friendCount = 30; }, txtTaskHeavensGateTitle, txtTaskHeavensGateDesc1, 30, 50, true, 200},
    {37, [](R& r) { r.echelonFlags = 1 << 9; r.friendCount = 50; }, txtTaskHeavensGateTitle, txtTaskHeavensGateDesc2, 0, 1, true, 200},
    {37, [](R& r) { done(r, {84}); }, txtTaskHeavensGateTitle, txtTaskHeavensGateDesc3, 1, 1, true, 200},
    {38, nothing, txtTaskVisitCouncilTitle1, txtTaskVisitCouncilDesc1a, 0, 1, false, 300},
    {38, [](R& r) { r.coreStage = 1; done(r, {84}); }, txtTaskVisitCouncilTitle1, txtTaskVisitCouncilDesc1a, 0, 1, true, 300},
    {38, [](R& r) { r.coreStage = 2; }, txtTaskVisitCouncilTitle1, txtTaskVisitCouncilDesc1b, 0, 1, false, 300},
    {38, [](R& r) { r.coreStage = 3; }, txtTaskVisitCouncilTitle2, txtTaskVisitCouncilDesc2, 0, 1, false, 300},
    {38, [](R& r) { r.coreStage = 4; }, txtTaskVisitCouncilTitle3, txtTaskVisitCouncilDesc3, 1, 1, false, 300},
    {39, [](R& r) { heldRange(r, 38, 47); active(r, {107}); }, txtTaskOrangesTitle1, txtTaskOrangesDesc1, 10, 22, true, 100},
    {39, [](R& r) { heldRange(r, 38, 59); }, txtTaskOrangesTitle2, txtTaskOrangesDesc2, 0, 1, false, 100},
    {39, [](R& r) { heldRange(r, 38, 62); done(r, {102}); }, txtTaskOrangesTitle3, txtTaskOrangesDesc3, 25, 30, false, 100},
    {39, [](R& r) { heldRange(r, 38, 67); usedRange(r, 38, 66); done(r, {102}); }, txtTaskOrangesTitle2, txtTaskOrangesDesc2, 0, 1, false, 100},
    {39, [](R& r) { heldRange(r, 38, 67); usedRange(r, 38, 67); done(r, {102}); }, txtTaskOrangesTitle3, txtTaskOrangesDesc4, 1, 1, false, 100},
    {40, [](R& r) { held(r, {35}); active(r, {103}); }, txtTaskNescartsTitle1, txtTaskNescartsDesc1, 1, 3, true, 100},
    {40, [](R& r) { held(r, {35, 36, 37}); }, txtTaskNescartsTitle2, txtTaskNescartsDesc2, 0, 1, true, 110},
    {40, [](R& r) { held(r, {35, 36, 37}); done(r, {106}); }, txtTaskNescartsTitle2, txtTaskNescartsDesc2, 1, 1, true, 110},
    {41, nothing, txtTaskFriendTitle, txtTaskFriendDesc, 0, 67, false, 50},
    {41, [](R& r) { r.friendCount = 5; }, txtTaskFriendTitle, txtTaskFriendDesc, 5, 67, true, 50},
    {41, [](R& r) { r.friendCount = 67; }, txtTaskFriendTitle, txtTaskFriendDescComplete, 67, 67, true, 50},
    {42, [](R& r) { r.pickupCount = 10; r.outpostStage = 14; }, txtTaskItemsTitle, txtTaskItemsDesc, 10, 124, true, 50},
    {42, [](R& r) { r.pickupCount = 124; r.outpostStage = 13; }, txtTaskItemsTitle, txtTaskItemsDescComplete, 124, 124, false, 50},
    {43, [](R& r) { r.captureCount = 18; held(r, {9}); }, txtTaskZootelTitle, txtTaskZootelDescComplete, 18, 18, true, 50},
    {43, [](R& r) { r.captureCount = 18; r.capturedSpecies = 1 << 18; }, txtTaskZootelTitle, txtTaskZootelDesc, 18, 19, false, 50},
    {44, [](R& r) { r.zootelFlags = 1 << 4; }, txtTaskXenoCaptureTitle, txtTaskXenoCaptureDesc, 0, 1, true, 50},
    {44, [](R& r) { befriend(r, 38); }, txtTaskXenoCaptureTitle, txtTaskXenoCaptureDesc, 0, 1, true, 50},
    {44, [](R& r) { r.capturedSpecies = 1 << 18; }, txtTaskXenoCaptureTitle, txtTaskXenoCaptureDesc, 1, 1, true, 50},
    {45, [](R& r) { r.fishKindsCaught = 0b1011; r.fishingIntroduced = 1; }, txtTaskFishingTitle, txtTaskFishingDesc, 3, 12, true, 50},
    {45, [](R& r) { r.fishKindsCaught = 0xFFF; }, txtTaskFishingTitle, txtTaskFishingDescComplete, 12, 12, false, 50},
    {46, [](R& r) { r.minesweeperWins = 2; r.appsInstalled = 1 << 4; }, txtTaskPoopsweeperTitle, txtTaskPoopsweeperDesc, 2, 5, true, 50},
    {46, [](R& r) { r.minesweeperWins = 999; }, txtTaskPoopsweeperTitle, txtTaskPoopsweeperDescComplete, 999, 5, false, 50},
    {47, [](R& r) { held(r, {68, 70, 98}); r.appsGranted = 1 << 5; }, txtTaskMusicTitle, txtTaskMusicDesc, 3, 31, true, 50},
    {47, [](R& r) { heldRange(r, 68, 98); }, txtTaskMusicTitle, txtTaskMusicDescComplete, 31, 31, false, 50},
    {48, [](R& r) { r.checkpointsActivated = 0b101; }, txtTaskAllCheckpointsTitle, txtTaskAllCheckpointsDesc, 2, 38, true, 50},
    {48, [](R& r) { r.checkpointsActivated = (uint64_t{1} << 38) - 1; }, txtTaskAllCheckpointsTitle, txtTaskAllCheckpointsDescComplete, 38, 38, true, 50},
    {49, nothing, txtTaskShardboxesTitle, txtTaskShardboxesDesc1, 0, 30, false, 50},
    {49, [](R& r) { r.shardBoxesBroken = 0x3FFFFFFF; }, txtTaskShardboxesTitle, txtTaskShardboxesDesc2, 30, 30, true, 50},
};

// Lets the titles and subtitles be compared by name, so a failure shows which text was chosen.
std::string textName(uint16_t id) { return drune::translations::name(id); }

// Runs every row through the stats function of its task and compares all six results. The checks
// do not stop the loop, so one run reports every row that differs.
TEST(Tasks, EachTaskReadsTheRecordAsItsTableSays) {
    // Starts all false and is ticked off row by row, so that a task nobody wrote a record for
    // fails at the end instead of passing unnoticed.
    bool covered[tasks::kTaskCount] = {};
    for (const Row& row : kRows) {
        // The stats functions read this global record, so it is cleared for each row. Without
        // that, bits set by an earlier row would still be there, as the helpers never clear any.
        std::memset(&savedata::sav, 0, sizeof savedata::sav);
        row.setup(savedata::sav);
        // Zeroed anew for each row, so that a field the stats function leaves unwritten cannot
        // pass on the value of the row before.
        tasks::TaskStats s{};
        // The task number indexes both this table and covered, with no bounds check, so a row's
        // number must stay below kTaskCount.
        tasks::taskManagerEntries[row.task].stats(&s);
        // Names the row in failures. The title is added because the number alone does not tell
        // apart the several rows of one task.
        const std::string where = "task " + std::to_string(row.task) + " (" + textName(row.title) + ")";
        EXPECT_EQ(textName(s.title), textName(row.title)) << where;
        EXPECT_EQ(textName(s.subtitle), textName(row.subtitle)) << where;
        EXPECT_EQ(s.progress, row.progress) << where;
        EXPECT_EQ(s.target, row.target) << where;
        // Compared as a truth value, since the table holds a bool and the stats a number.
        EXPECT_EQ(s.discovered != 0, row.discovered) << where;
        EXPECT_EQ(s.importance, row.importance) << where;
        covered[row.task] = true;
    }
    for (int t = 0; t < tasks::kTaskCount; ++t) EXPECT_TRUE(covered[t]) << "no record for task " << t;
}

// Pins the two display columns of the task table, with the position in the list as the task
// number. Icons may repeat: tasks 1 to 4 share icon 2, and tasks 21 and 47 share 33.
TEST(Tasks, IconsAndVariants) {
    const uint8_t icons[tasks::kTaskCount] = {1,  2,  2,  2,  2,  3,  4,  5,  6,  7,  0,  8,  9,  10, 11, 12, 13,
                                              14, 15, 16, 17, 33, 20, 21, 22, 23, 24, 25, 26, 28, 27, 35, 36, 43,
                                              42, 0,  0,  29, 30, 44, 45, 41, 38, 37, 0,  31, 32, 33, 34, 40};
    for (int t = 0; t < tasks::kTaskCount; ++t) {
        EXPECT_EQ(tasks::taskManagerEntries[t].icon, icons[t]) << t;
        // The conditional binds more loosely than the comparisons, so this expects 1 for tasks 28
        // and 37 and 0 for the others.
        EXPECT_EQ(tasks::taskManagerEntries[t].variant, t == 28 || t == 37 ? 1 : 0) << t;
    }
}

// A record where every task is finished.
void everythingDone(R& r) {
    // Clears first, so the result does not depend on what the record held before.
    std::memset(&r, 0, sizeof r);
    // Pickups 0 to 123 are 124 in all, the target of task 42. Holding pickup 12 also finishes task
    // 28, so no shards are needed in this record.
    heldRange(r, 0, 123);
    // Holding is not enough for the delivery tasks: task 16 with all eight herbs held still reads
    // 0 of 1 until the last one, 31, is used.
    usedRange(r, 0, 123);
    // Quests 64 to 66 are the three steps of task 18, and 68 to 70 those of task 20. Quest 41 is
    // needed on top of the flags of task 25, which otherwise reads 0 of 1.
    done(r, {26, 27, 29, 33, 36, 37, 38, 41, 64, 65, 66, 68, 69, 70, 84, 88, 89, 93, 94, 102, 106});
    // Bits 5 to 8, the four that task 14 counts. Its row in the table sets bits 0, 5, 7 and 9 and
    // gets 2 of 4, as 0 and 9 do not count.
    r.croxcoFlags = 0x1E0;
    // Bit 3 finishes task 19; bit 14 is for task 17.
    r.totummyFlags = 1 << 3 | 1 << 14;
    // The two halves of task 21, where either bit alone gives 1 of 2.
    r.resonarionFlags = 1 << 2 | 1 << 3;
    // Five bits, the full number for task 22. They do not finish it alone: until friend 37 is
    // made, it reads 0 of 1.
    r.cactusBits = 0x1F;
    // Friends 24, 37 and 62 finish tasks 23, 22 and 24, which look at the friend's own bit and not
    // at the count.
    befriend(r, 24);
    befriend(r, 37);
    befriend(r, 62);
    // Two bits here and two in wytchbergFlags make up the four steps of task 25.
    r.switchFlags = 1 << 20 | 1 << 14;
    r.wytchbergFlags = 1 << 11 | 1 << 12;
    // Stage 8 still leaves task 27 at 0 of 1; at stage 10 it is finished.
    r.lunarPenStage = 10;
    // Bit 5 finishes task 29 and bit 8 task 35. Bit 9 is left out, since quest 84 already finishes
    // task 37.
    r.echelonFlags = 1 << 5 | 1 << 8;
    // Task 36 is finished at stage 5 and still open at stage 4; task 38 likewise needs coreStage
    // 4, not 3.
    r.xenolithStage = 5;
    r.coreStage = 4;
    // The counts are stored apart from the bit sets, so they are filled in by hand. Just three
    // friend bits are set above, yet task 41 is finished by this number.
    r.friendCount = 67;
    r.pickupCount = 124;
    // It has to be 19 because of the next line: species bit 18 raises the target of task 43 from
    // 18 to 19. The same bit finishes task 44.
    r.captureCount = 19;
    r.capturedSpecies = 1 << 18;
    // Twelve bits for the twelve kinds of task 45, which counts set bits: 0b1011 reads as 3.
    r.fishKindsCaught = 0xFFF;
    r.minesweeperWins = 5;
    // The one is widened to 64 bits before the shift, as shifting a 32-bit int by 38 is undefined.
    // Subtracting 1 leaves bits 0 to 37 set, the 38 checkpoints of task 48.
    r.checkpointsActivated = (uint64_t{1} << 38) - 1;
    // The low 30 bits, one for each box of task 49.
    r.shardBoxesBroken = 0x3FFFFFFF;
}

// Goes from the empty record to the complete one, then breaks and mends single tasks to see the
// percentage move.
TEST(Tasks, CompletionPercentCountsFinishedTasks) {
    std::memset(&savedata::sav, 0, sizeof savedata::sav);
    // Task 22 reads 1 of 6 even on this record, so the zero also shows that a task merely begun
    // adds nothing.
    EXPECT_EQ(tasks::getCompletionPct(), 0) << "the all-zero record";

    everythingDone(savedata::sav);
    EXPECT_EQ(tasks::getCompletionPct(), 100);
    // The percentage alone would not say which task fell short, so each is checked by number.
    // Progress may be over the target, hence the comparison with at least.
    for (int t = 0; t < tasks::kTaskCount; ++t) {
        tasks::TaskStats s{};
        tasks::taskManagerEntries[t].stats(&s);
        EXPECT_GE(s.progress, s.target) << "task " << t << " unfinished in the complete record";
    }
    // Each finished task is worth 2 %.
    savedata::sav.questDone[94 / 8] &= static_cast<uint8_t>(~(1u << (94 % 8)));  // the shooter
    EXPECT_EQ(tasks::getCompletionPct(), 98);
    // One win short of the target of 5. The quest above stays cleared, so two tasks are now open
    // and 48 * 2 = 96.
    savedata::sav.minesweeperWins = 4;
    EXPECT_EQ(tasks::getCompletionPct(), 96);
    savedata::sav.minesweeperWins = 999;  // over the target still counts once
    EXPECT_EQ(tasks::getCompletionPct(), 98);
}

// Covers the step between the raw stats and the list: getStatsSafe limits progress to the target,
// and the two functions below decide from the stats whether a task is shown and where it sorts.
TEST(Tasks, SafeStatsClampProgressAndTheAppSortsByThem) {
    std::memset(&savedata::sav, 0, sizeof savedata::sav);
    tasks::TaskStats s{};
    // Progress below the target passes through unchanged.
    tasks::getStatsSafe(tasks::taskManagerEntries[22], &s);
    EXPECT_EQ(textName(s.title), "txtTaskBefriendCaspenTitle");
    EXPECT_EQ(s.progress, 1);
    EXPECT_EQ(s.target, 6) << "the all-zero record shows task 22 as 1 / 6";

    // The raw stats give 999 of 5 here, as the table above expects; the clamped ones must stop at
    // 5.
    savedata::sav.minesweeperWins = 999;
    savedata::sav.appsInstalled = 1 << 4;
    tasks::getStatsSafe(tasks::taskManagerEntries[46], &s);
    EXPECT_EQ(s.progress, 5);

    // A balance well above the price, to show that it does not leak into the progress. The table
    // has the opposite case, 3 shards with the same card, which also gives 10000.
    savedata::sav.shards = 25000;
    savedata::setBit(savedata::sav.pickupHave, 12);
    tasks::getStatsSafe(tasks::taskManagerEntries[28], &s);
    EXPECT_EQ(s.progress, 10000) << "the yellow keycard finishes it, whatever the balance";

    // Holds hand-made stats instead of a save record, so that each sorting rule is tried without
    // depending on how any real task works.
    struct SortCase {
        int index;
        // The cases fill this by position: two text ids, progress, target, discovered, importance.
        // Reordering the members of TaskStats would change what the cases mean.
        tasks::TaskStats stats;
        bool shown;
        int64_t key;
    };
    // An open task that is undiscovered is hidden and gets -9999; a discovered one sorts by its
    // importance. A finished task is shown even if undiscovered and uses its index instead, from
    // -49 for task 0 to 0 for task 49, so it falls between the hidden tasks and the open ones with
    // positive importance. The fourth case shows that being finished wins over an importance of
    // 50.
    const SortCase cases[] = {
        {3, {0, 0, 0, 1, 0, 120}, false, -9999},
        {3, {0, 0, 0, 1, 1, 120}, true, 120},
        {3, {0, 0, 1, 1, 0, 120}, true, -46},  // finished: index - 49
        {49, {0, 0, 30, 30, 1, 50}, true, 0},
        {38, {0, 0, 0, 1, 1, 300}, true, 300},
    };
    for (const SortCase& c : cases) {
        EXPECT_EQ(tasks::isShownDiscovered(c.stats), c.shown) << c.index;
        EXPECT_EQ(tasks::sortKey(c.index, c.stats), c.key) << c.index;
    }
}

}  // namespace
