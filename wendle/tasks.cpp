// The 50 tasks. Each stats procedure reads the save record and the pickup
// group ranges; English titles are given beside the text ids.
#include "tasks.h"

#include <algorithm>
#include <bit>

#include "drune/translations/translations.h"
#include "pickups.h"
#include "savedata.h"

namespace tasks {

namespace {

using savedata::sav;

// ---- reading the save record

bool held(unsigned kind) { return savedata::testBit(sav.pickupHave, kind); }
// Handing an item over is recorded apart from receiving it. pickupHave stands for kinds ever
// received, so held stays true after delivery and tasks need both sets to tell finding from
// delivering.
bool used(unsigned kind) { return savedata::testBit(sav.pickupUsed, kind); }
bool active(unsigned quest) { return savedata::testBit(sav.questActive, quest); }
bool done(unsigned quest) { return savedata::testBit(sav.questDone, quest); }
bool friendMade(unsigned id) { return savedata::testBit(sav.friendBits, id); }
// The word is widened to 64 bits so that one helper serves flag fields of 8 to 64 bits; n must be
// below 64.
bool bit(uint64_t word, unsigned n) { return (word >> n) & 1; }

// Both ends of the range are counted, and each test adds 0 or 1. The parameter type accepts only
// 16-byte sets, which fits pickupHave and pickupUsed.
int countBits(const uint8_t (&bits)[16], const pickups::GroupRange& range) {
    int n = 0;
    for (unsigned k = range.first; k <= range.last; ++k) n += savedata::testBit(bits, k);
    return n;
}
int heldOf(int group) { return countBits(sav.pickupHave, pickups::pickupGroups[group]); }
int usedOf(int group) { return countBits(sav.pickupUsed, pickups::pickupGroups[group]); }
// The range is inclusive, hence the + 1.
int groupSize(int group) { return pickups::pickupGroups[group].last - pickups::pickupGroups[group].first + 1; }

// These numbers index pickups::pickupGroups, so they must stay in step with that table.
constexpr int kGroupKeycards = 3;
constexpr int kGroupBombParts = 4;
constexpr int kGroupHerbs = 5;
constexpr int kGroupNescarts = 6;
constexpr int kGroupOranges = 7;
constexpr int kGroupCassettes = 8;
constexpr int kGroupPooki = 9;
constexpr int kGroupSpareParts = 10;

// Fills the whole result, so nothing from an earlier call remains. Many tasks pass a bool as
// progress, which becomes 0 or 1 against a target of 1.
void set(TaskStats* out, uint16_t title, uint16_t subtitle, int64_t progress, int64_t target, bool discovered,
         int64_t importance) {
    *out = {title, subtitle, progress, target, static_cast<uint8_t>(discovered), importance};
}

// ---- the tasks, in table order

void sparePartsForShip(TaskStats* o) {  // "Find spare parts" / "Deliver spare parts"
    // The third part switches the task to delivery at once, so it goes from 2 of 3 to 0 of 1 and
    // the finding stage never reads as finished. A single used part then completes it.
    const int parts = heldOf(kGroupSpareParts);
    if (parts < 3)
        set(o, txtTaskSparePartsTitle1, txtTaskSparePartsDesc1, parts, 3, active(0), 100);
    else
        set(o, txtTaskSparePartsTitle2, txtTaskSparePartsDesc2, usedOf(kGroupSpareParts) > 0, 1, active(0), 100);
}

void croxStuff(TaskStats* o) {  // "Find tuff-stuff"
    // Adds four yes/no values, giving 0..4. The kinds are the gloves, the jacket and the two sword
    // parts of the next three tasks, and having received them is enough here.
    const int n = held(23) + held(33) + held(118) + held(119);
    set(o, txtTaskFindCroxStuffTitle, txtTaskFindCroxStuffDesc, n, 4, bit(sav.croxcoFlags, 12), 100);
}

// Stays undiscovered until the gloves are held, whichever of the three quests is active. Since
// held remains true after delivery, the task doesn't vanish when they are handed over.
void glovesForCrox(TaskStats* o) {  // "Deliver gloves to Crox"
    set(o, txtTaskGlovesForCroxTitle, txtTaskGlovesForCroxDesc, used(23), 1,
        (active(4) || active(5) || active(6)) && held(23), 120);
}

// Shares its story flag with the tuff-stuff task, but appears only once the jacket is held.
void jacketForCrox(TaskStats* o) {  // "Deliver jacket"
    set(o, txtTaskJacketForCroxTitle, txtTaskJacketForCroxDesc, used(33), 1, bit(sav.croxcoFlags, 12) && held(33),
        120);
}

// Both parts must be used for progress to become 1; one alone still reads 0 of 1.
void swordForCrox(TaskStats* o) {  // "Deliver sword parts"
    set(o, txtTaskSwordForCroxTitle, txtTaskSwordForCroxDesc, used(118) && used(119), 1,
        bit(sav.croxcoFlags, 12) && held(118) && held(119), 120);
}

// Moves through four stages: find 5, deliver 5, find 10, deliver 10. With 7 held and 3 used it
// shows delivery at 0 of 1; with 7 held and 5 used it shows 7 of 10.
void pookiForLumsey(TaskStats* o) {
    const int h = heldOf(kGroupPooki);
    const bool discovered = bit(sav.zanduniaFlags, 3);
    // The order of tests matters: the used count is looked at only once 5 are held, and the goal
    // of 10 appears only after 5 were delivered.
    if (h < 5)
        set(o, txtTaskPookiForLumseyTitle1, txtTaskPookiForLumseyDesc1, h, 5, discovered, 100);
    else if (usedOf(kGroupPooki) < 5)
        set(o, txtTaskPookiForLumseyTitle2, txtTaskPookiForLumseyDesc2, 0, 1, discovered, 120);
    else if (h <= 9)
        set(o, txtTaskPookiForLumseyTitle3, txtTaskPookiForLumseyDesc3, h, 10, discovered, 50);
    else
        set(o, txtTaskPookiForLumseyTitle4, txtTaskPookiForLumseyDesc4, usedOf(kGroupPooki) == 10, 1, discovered,
            50);
}

// Before the battery is found the task reports a fixed 0 of 1. Once held it turns into a delivery
// with the higher importance of 120, and using kind 14 completes it.
void batteryForBones(TaskStats* o) {  // "Deliver battery" / "Find a battery"
    const bool discovered = bit(sav.croxcoFlags, 10);
    if (held(14))
        set(o, txtTaskBatteryForBonesTitle2, txtTaskBatteryForBonesDesc2, used(14), 1, discovered, 120);
    else
        set(o, txtTaskBatteryForBonesTitle1, txtTaskBatteryForBonesDesc1, 0, 1, discovered, 50);
}

// Same two steps as the battery task, with kind 120: a fixed 0 of 1 while searching, then complete
// when it is used.
void boneForWhippy(TaskStats* o) {  // "Deliver the tibia" / "Find a bone"
    const bool discovered = bit(sav.zanduniaFlags, 11);
    if (held(120))
        set(o, txtTaskBoneForWhippyTitle2, txtTaskBoneForWhippyDesc2, used(120), 1, discovered, 120);
    else
        set(o, txtTaskBoneForWhippyTitle1, txtTaskBoneForWhippyDesc1, 0, 1, discovered, 50);
}

// Using kind 20 completes this task and also makes the dark cave task discovered.
void lightForPrecise(TaskStats* o) {  // "Deliver light bulb" / "Find a light bulb"
    const bool discovered = bit(sav.rumblyFlags, 4);
    if (held(20))
        set(o, txtTaskLightForPreciseTitle2, txtTaskLightForPreciseDesc2, used(20), 1, discovered, 120);
    else
        set(o, txtTaskLightForPreciseTitle1, txtTaskLightForPreciseDesc1, 0, 1, discovered, 50);
}

// Kind 33, the jacket of jacketForCrox, completes this task as soon as it is received. Bit 0 of
// upgradeBits only lifts the importance from 50 to 120; it plays no part in completion.
void reuniteTwins(TaskStats* o) {  // "Reunite Jeeko & Teeko"
    set(o, txtTaskReuniteTeekoJeekoTitle, held(33) ? txtTaskReuniteTeekoJeekoDesc2 : txtTaskReuniteTeekoJeekoDesc1,
        held(33), 1, bit(sav.rumblyFlags, 1), bit(sav.upgradeBits, 0) ? 120 : 50);
}

// Title and subtitle are chosen separately: the title depends on the pooki alone, while quests 26
// and 27 override the subtitle. Only quest 27 completes the task.
void darkCave(TaskStats* o) {  // "Escape the dark cave" / "Explore the dark cave"
    constexpr unsigned kPookiVintage = 105;
    const bool pooki = held(kPookiVintage);
    const bool pookiTaken = bit(sav.rumblyFlags, 8);
    const bool discovered = used(20) || pooki;  // the bulb given, or the pooki held
    const uint16_t title = pooki || pookiTaken ? txtTaskExploreDarkCaveTitle2 : txtTaskExploreDarkCaveTitle1;
    // Quest 27 is tested before 26, so the finished state wins when both are done. Its importance
    // of 0 has no effect on sorting, as sortKey handles finished tasks first.
    if (done(27))
        set(o, title, txtTaskExploreDarkCaveDesc5, 1, 1, discovered, 0);
    else if (done(26) || active(26))
        set(o, title, txtTaskExploreDarkCaveDesc4, 0, 1, discovered, 150);
    else {
        // Holding the pooki takes priority over the flag that it was taken, so the flag's text
        // appears only when the pooki is not held.
        const uint16_t subtitle = pooki        ? txtTaskExploreDarkCaveDesc3
                                  : pookiTaken ? txtTaskExploreDarkCaveDesc2
                                               : txtTaskExploreDarkCaveDesc1;
        set(o, title, subtitle, 0, 1, discovered, pooki || pookiTaken ? 150 : 100);
    }
}

// Quest 29 drives it all: active makes the task discovered, done completes it and changes the
// subtitle.
void laserDrill(TaskStats* o) {  // "Investigate crater"
    set(o, txtTaskLaserDrillBattleTitle, done(29) ? txtTaskLaserDrillBattleDesc2 : txtTaskLaserDrillBattleDesc1,
        done(29), 1, active(29), 100);
}

// Quests 31, 32 and 33 are tested from the last to the first, so the furthest stage reached
// decides the text and the numbers.
void warehouse(TaskStats* o) {  // "Search the warehouse" / "Clear warehouse"
    const bool anyActive = active(31) || active(32) || active(33);
    // Until kind 100 has been received, a finished quest still leads back to the search text at 0
    // of 1, so the task can't complete without it.
    if ((done(31) || done(32) || done(33)) && !held(100))
        set(o, txtTaskClearWarehouseTitle1, txtTaskClearWarehouseDesc1, 0, 1, anyActive, 70);
    else if (done(33))
        set(o, txtTaskClearWarehouseTitle2, txtTaskClearWarehouseDesc5, 19, 19, anyActive, 100);
    else if (done(32))
        set(o, txtTaskClearWarehouseTitle2, txtTaskClearWarehouseDesc4, 1, 1, anyActive, 100);
    else if (done(31))
        set(o, txtTaskClearWarehouseTitle2, txtTaskClearWarehouseDesc3, 0, 19, anyActive, 100);
    else if (!bit(sav.zanduniaFlags, 1))
        set(o, txtTaskClearWarehouseTitle1, txtTaskClearWarehouseDesc1, 0, 1, anyActive, 100);
    else
        set(o, txtTaskClearWarehouseTitle2, txtTaskClearWarehouseDesc2,
            anyActive ? 19 - std::popcount(sav.warehouseAliveMask) : 0, 19, anyActive, 160);
}

// Any of the three quests being active reveals the task, but it stays at 0 until all three are
// done.
void raftAcrossTheSea(TaskStats* o) {  // "Raft across the sea"
    set(o, txtTaskBefriendTommyTitle, txtTaskBefriendTommyDesc, done(36) && done(37) && done(38), 1,
        active(36) || active(37) || active(38), 75);
}

// Bits 5..8 are shifted down and masked, then counted. With croxcoFlags at 0x00A0 the shift gives
// binary 101, so progress is 2 of 4. The cast is there because std::popcount takes unsigned types
// only.
void ghostHunt(TaskStats* o) {  // "Ghost hunt"
    const int n = std::popcount(static_cast<unsigned>((sav.croxcoFlags >> 5) & 0xF));
    set(o, txtTaskBefriendAeliaTitle, txtTaskBefriendAeliaDesc, n, 4, bit(sav.croxcoFlags, 0), 75);
}

// Completed by receiving kind 7 itself, however it was obtained.
void buyShrinkRay(TaskStats* o) {  // "Buy the Shrink Ray"
    set(o, txtTaskBuyShrinkRayTitle, txtTaskBuyShrinkRayDesc, held(7), 1, bit(sav.wytchbergFlags, 5), 100);
}

// Asks for 5 herbs, their delivery, 8 herbs, then delivery of the whole group. With 6 held and 4
// used it shows delivery at 0 of 1; using a fifth changes that to 6 of 8.
void herbsForWitch(TaskStats* o) {
    const int h = heldOf(kGroupHerbs);
    const bool discovered = bit(sav.wytchbergFlags, 9);
    if (h <= 4)
        set(o, txtTaskHerbsForWitchTitleFind, txtTaskHerbsForWitchDescFind, h, 5, discovered, 100);
    else if (usedOf(kGroupHerbs) < 5)
        set(o, txtTaskHerbsForWitchTitleDeliver, txtTaskHerbsForWitchDescDeliver, 0, 1, discovered, 120);
    else if (h < 8)
        set(o, txtTaskHerbsForWitchTitleFindAll, txtTaskHerbsForWitchDescFind, h, 8, discovered, 50);
    else
        set(o, txtTaskHerbsForWitchTitleDeliverAll, txtTaskHerbsForWitchDescDeliver,
            usedOf(kGroupHerbs) == groupSize(kGroupHerbs), 1, discovered, 50);
}

// Three flags do separate jobs: bit 10 reveals the task, bit 11 changes the title and bit 14
// completes it. The key also reveals it, and raises the importance to 150.
void treasureRoom(TaskStats* o) {  // "Explore treasure room" / "Unlock treasure room"
    constexpr unsigned kTreasureKey = 32;
    set(o, bit(sav.totummyFlags, 11) ? txtTaskOpenTreasureRoomTitle2 : txtTaskOpenTreasureRoomTitle,
        txtTaskOpenTreasureRoomDesc, bit(sav.totummyFlags, 14), 1,
        held(kTreasureKey) || bit(sav.totummyFlags, 10), held(kTreasureKey) ? 150 : 100);
}

// Each finished quest adds 1, so the bells can be rung in any order.
void ringTheBells(TaskStats* o) {  // "Ring the bells"
    set(o, txtTaskRingTheBellsTitle, txtTaskRingTheBellsDesc, done(64) + done(65) + done(66), 3,
        active(64) || active(65) || active(66), 110);
}

// Quest 67 reveals the task, but a story flag, not the quest's done bit, completes it.
void solveTemple(TaskStats* o) {  // "Solve Totummy Temple"
    set(o, txtTaskSolveTotummyTempleTitle, txtTaskSolveTotummyTempleDesc, bit(sav.totummyFlags, 3), 1, active(67),
        150);
}

void gatherToots(TaskStats* o) {  // "Gather the Toots"
    set(o, txtTaskCatchTheTootsTitle, txtTaskCatchTheTootsDesc, done(68) + done(69) + done(70), 3,
        active(68) || active(69) || active(70), 100);
}

// The subtitle names what is still missing: with only the tweeter flag set it asks for the woofer,
// and the reverse.
void repairMusicator(TaskStats* o) {  // "Repair Musicator"
    const bool woofer = bit(sav.resonarionFlags, 2);
    const bool tweeter = bit(sav.resonarionFlags, 3);
    const uint16_t subtitle = woofer && tweeter ? txtTaskRhythmGamesDescCompleted
                              : tweeter         ? txtTaskRhythmGamesDescNeedWoofs
                              : woofer          ? txtTaskRhythmGamesDescNeedTweets
                                                : txtTaskRhythmGamesDescNeedBoth;
    set(o, txtTaskRhythmGamesTitle, subtitle, woofer + tweeter, 2, active(72), 100);
}

// Counting starts at 1, so no bits set shows as 1 of 6 and three bits as 4 of 6.
void stackTheCacti(TaskStats* o) {  // "Stack the cacti"
    const int c = std::popcount(sav.cactusBits);
    const bool discovered = bit(sav.resonarionFlags, 4);
    // Five bits would already read 6 of 6. Until friend 37 is made, the task shows 0 of 1 instead,
    // so stacking alone doesn't finish it.
    if (c > 4 && !friendMade(37))
        set(o, txtTaskBefriendCaspenTitle, txtTaskBefriendCaspenDesc, 0, 1, discovered, 70);
    else
        set(o, txtTaskBefriendCaspenTitle, txtTaskBefriendCaspenDesc, c + 1, 6, discovered, 70);
}

void rescueWilbo(TaskStats* o) {  // "Rescue Wilbo"
    set(o, txtTaskBefriendWilboTitle, txtTaskBefriendWilboDesc, friendMade(24), 1, bit(sav.wytchbergFlags, 10), 70);
}

// The first visit reveals the task, and befriending 62 completes it.
void bananaDrama(TaskStats* o) {  // "Banana drama"
    set(o, txtTaskBefriendAlbyTitle, txtTaskBefriendAlbyDesc, friendMade(62), 1, sav.albyVisits != 0, 50);
}

// The four nests are recorded in two different flag fields, two bits in each, and are added up
// here.
void bollyNests(TaskStats* o) {  // "Explore Bolly Nests"
    const int n = bit(sav.switchFlags, 20) + bit(sav.wytchbergFlags, 11) + bit(sav.switchFlags, 14) +
                  bit(sav.wytchbergFlags, 12);
    // With all four explored but quest 41 not done, the task drops to 0 of 1 to keep it open; it
    // returns to 4 of 4 once the quest is done.
    if (n == 4 && !done(41))
        set(o, txtTaskExploreBollyZoneTitle, txtTaskExploreBollyZoneDesc, 0, 1, active(41), 70);
    else
        set(o, txtTaskExploreBollyZoneTitle, txtTaskExploreBollyZoneDesc, n, 4, active(41), 70);
}

// A used part reveals the task even if prisonDay is still 1 or less, so a delivery never stays
// hidden.
void bombParts(TaskStats* o) {  // "Deliver bomb parts"
    const int n = usedOf(kGroupBombParts);
    set(o, txtTaskBombPartsTitle, txtTaskBombPartsDesc, n, 5, sav.prisonDay > 1 || n > 0, 101);
}

// The text follows the stage in bands: up to 2, 3..6, 7, and 8 or more. The task appears from
// stage 2 and counts as finished at exactly stage 10.
void escapePrison(TaskStats* o) {  // "Escape prison!"
    const int stage = sav.lunarPenStage;
    const uint16_t subtitle = stage <= 2   ? txtTaskEscapePrisonDesc1
                              : stage <= 6 ? txtTaskEscapePrisonDesc2
                              : stage == 7 ? txtTaskEscapePrisonDesc3
                                           : txtTaskEscapePrisonDesc4;
    set(o, txtTaskEscapePrisonTitle, subtitle, stage == 10, 1, stage > 1, 101);
}

// Receiving the keycard is tested first, so the task stays complete at 10,000 of 10,000 even after
// the shards are spent.
void shardsForAccessCard(TaskStats* o) {  // "Collect 10,000 shards" / "Deliver 10,000 shards"
    constexpr int64_t kPrice = 10000;
    constexpr unsigned kYellowKeycard = 12;
    // Capped at the price, which lets the equality test below recognize a larger balance: 12,345
    // becomes 10,000 and shows delivery at 0 of 1, while 9,999 shows 9,999 of 10,000. The template
    // argument is needed because the two operands differ in type.
    const int64_t balance = std::min<int64_t>(sav.shards, kPrice);
    const bool told = bit(sav.echelonFlags, 2);
    if (held(kYellowKeycard))
        set(o, txtTaskMoneyForAccessCardTitle1, txtTaskMoneyForAccessCardDesc1, kPrice, kPrice, true, 50);
    else if (balance == kPrice)
        set(o, txtTaskMoneyForAccessCardTitle2, txtTaskMoneyForAccessCardDesc2, 0, 1, told, 120);
    else
        set(o, txtTaskMoneyForAccessCardTitle1, txtTaskMoneyForAccessCardDesc1, balance, kPrice, told, 105);
}

// Either of bits 0 and 1 reveals the task; bit 5 alone supplies both the progress and the finished
// text.
void fixTheTrains(TaskStats* o) {  // "Fix the trains"
    const bool fixed = bit(sav.echelonFlags, 5);
    set(o, txtTaskOpenTrainstationTitle, fixed ? txtTaskOpenTrainstationDesc2 : txtTaskOpenTrainstationDesc1, fixed,
        1, bit(sav.echelonFlags, 0) || bit(sav.echelonFlags, 1), 120);
}

// With the whole group held and some cards unused, the task reads 0 of 1 at importance 200. Once
// they are used it goes back to the count of cards found, out of 4.
void accessCards(TaskStats* o) {  // "Use access cards" / "Find access cards"
    const int h = heldOf(kGroupKeycards);
    if (h == groupSize(kGroupKeycards) && usedOf(kGroupKeycards) < h)
        set(o, txtTaskAccessCardsTitle2, txtTaskAccessCardsDesc, 0, 1, true, 200);
    else
        set(o, txtTaskAccessCardsTitle1, txtTaskAccessCardsDesc, h, 4, held(12) || active(78), 102);
}

// For this task and the next three, one quest gives everything: its active bit reveals the task
// and its done bit completes it.
void aceDozidOzivo(TaskStats* o) {  // "Ace Dozid Ozivo"
    set(o, txtTaskDozidOzivoTitle, txtTaskDozidOzivoDesc, done(94), 1, active(94), 99);
}

void burgerdog(TaskStats* o) {  // "Burgerdog"
    set(o, txtTaskBurgerdogTitle, done(93) ? txtTaskBurgerdogDesc2 : txtTaskBurgerdogDesc1, done(93), 1, active(93),
        101);
}

void clearTheMall(TaskStats* o) {  // "Clear the mall"
    set(o, txtTaskMallTitle, txtTaskMallDesc, done(89), 1, active(89), 101);
}

void hideAndSeek(TaskStats* o) {  // "Hide 'n' seek"
    set(o, txtTaskBanbanTootyTitle, done(88) ? txtTaskBanbanTootyDesc2 : txtTaskBanbanTootyDesc1, done(88), 1,
        active(88), 101);
}

// Revealed by kind 12, the same keycard that completes the shard task, so this one follows on from
// it.
void reachEchelonUpper(TaskStats* o) {  // "Reach Echelon Upper"
    set(o, txtTaskVisitEchelonUpperTitle, txtTaskVisitEchelonUpperDesc, bit(sav.echelonFlags, 8), 1, held(12), 120);
}

// Stage 0 keeps the task hidden, stages 1..4 show it open, and anything above 4 finishes it.
void escapeXenolith(TaskStats* o) {  // "Escape Xenolith" / "Get off this planet!"
    if (sav.xenolithStage > 4)
        set(o, txtTaskEscapeXenolithTitle2, txtTaskEscapeXenolithDesc2, 1, 1, true, 110);
    else
        set(o, txtTaskEscapeXenolithTitle1, txtTaskEscapeXenolithDesc1, 0, 1, sav.xenolithStage != 0, 200);
}

// Quest 84 is tested first because it ends the task whatever the other values say. Before echelon
// flag 9 is set, the task borrows the council's title and appears once xenolithStage passes 4.
void heavensGate(TaskStats* o) {  // "Open Heaven's Gate" / "Visit Echelon Council"
    if (done(84))
        set(o, txtTaskHeavensGateTitle, txtTaskHeavensGateDesc3, 1, 1, true, 200);
    else if (!bit(sav.echelonFlags, 9))
        set(o, txtTaskVisitCouncilTitle1, txtTaskVisitCouncilDesc1a, 0, 1, sav.xenolithStage > 4, 200);
    else if (sav.friendCount > 49)
        set(o, txtTaskHeavensGateTitle, txtTaskHeavensGateDesc2, 0, 1, true, 200);
    else
        set(o, txtTaskHeavensGateTitle, txtTaskHeavensGateDesc1, sav.friendCount, 50, true, 200);
}

// Picks up where heavensGate ends, as quest 84 both completes that task and reveals this one. Only
// stage 4 gives progress 1, so the first three branches always report 0.
void council(TaskStats* o) {  // "Survive the Council" / "Destroy the Council"
    const int stage = sav.coreStage;
    const bool discovered = done(84);
    const bool destroyed = stage == 4;
    if (stage <= 1)
        set(o, txtTaskVisitCouncilTitle1, txtTaskVisitCouncilDesc1a, destroyed, 1, discovered, 300);
    else if (stage == 2)
        set(o, txtTaskVisitCouncilTitle1, txtTaskVisitCouncilDesc1b, destroyed, 1, discovered, 300);
    else if (stage == 3)
        set(o, txtTaskVisitCouncilTitle2, txtTaskVisitCouncilDesc2, destroyed, 1, discovered, 300);
    else
        set(o, txtTaskVisitCouncilTitle3, txtTaskVisitCouncilDesc3, destroyed, 1, discovered, 300);
}

// Runs through finding 22, quest 102, finding 30, and using the whole group. With 22 held it shows
// 0 of 1 until quest 102 is done, then 22 of 30.
void orangeHunt(TaskStats* o) {  // "Orange Hunt" / "Deliver Oranges" / "Orange Pursuit"
    const int h = heldOf(kGroupOranges);
    const bool discovered = active(107);
    if (h <= 21)
        set(o, txtTaskOrangesTitle1, txtTaskOrangesDesc1, h, 22, discovered, 100);
    else if (!done(102))
        set(o, txtTaskOrangesTitle2, txtTaskOrangesDesc2, 0, 1, discovered, 100);
    else if (h < groupSize(kGroupOranges))
        set(o, txtTaskOrangesTitle3, txtTaskOrangesDesc3, h, 30, discovered, 100);
    else if (usedOf(kGroupOranges) < groupSize(kGroupOranges))
        set(o, txtTaskOrangesTitle2, txtTaskOrangesDesc2, 0, 1, discovered, 100);
    else
        set(o, txtTaskOrangesTitle3, txtTaskOrangesDesc4, 1, 1, discovered, 100);
}

// Having the full group switches the text to delivery and makes the task discovered even if quest
// 103 is not active. Quest 106 then completes it.
void alienTech(TaskStats* o) {  // "Deliver alien tech"
    const int h = heldOf(kGroupNescarts);
    if (h < groupSize(kGroupNescarts))
        set(o, txtTaskNescartsTitle1, txtTaskNescartsDesc1, h, 3, active(103), 100);
    else
        set(o, txtTaskNescartsTitle2, txtTaskNescartsDesc2, done(106), 1, true, 110);
}

// Count tasks: the subtitle changes once the count is reached.
void counted(TaskStats* o, uint16_t title, uint16_t subtitle, uint16_t complete, int64_t progress, int64_t target,
             bool discovered) {
    set(o, title, progress >= target ? complete : subtitle, progress, target, discovered, 50);
}

// A friendCount of 67 brings up the finished text, matching friend ids 0..66.
void friendZone(TaskStats* o) {  // "Friend Zone"
    counted(o, txtTaskFriendTitle, txtTaskFriendDesc, txtTaskFriendDescComplete, sav.friendCount, 67,
            sav.friendCount > 0);
}

// Reads the running count kept by addPickup, which rises once per kind, so receiving a kind again
// adds nothing.
void collector(TaskStats* o) {  // "Collector"
    counted(o, txtTaskItemsTitle, txtTaskItemsDesc, txtTaskItemsDescComplete, sav.pickupCount, 124,
            sav.outpostStage > 13);
}

// Capturing species 18 raises the target as well: a captureCount of 18 is complete without it, but
// reads 18 of 19 with it.
void fillZootel(TaskStats* o) {  // "Fill Grand Zootel"
    constexpr unsigned kSpecialGuest = 18;
    counted(o, txtTaskZootelTitle, txtTaskZootelDesc, txtTaskZootelDescComplete, sav.captureCount,
            bit(sav.capturedSpecies, kSpecialGuest) ? 19 : 18, held(9));
}

// The capture itself also reveals the task, so it can't be finished and undiscovered at once.
void specialGuest(TaskStats* o) {  // "Catch a Special Guest"
    const bool caught = bit(sav.capturedSpecies, 18);
    set(o, txtTaskXenoCaptureTitle, txtTaskXenoCaptureDesc, caught, 1,
        caught || bit(sav.zootelFlags, 4) || friendMade(38), 50);
}

// Counts the distinct kinds marked by catchFishKind; its target of 12 matches the number that
// earns the fish achievement.
void fishingTime(TaskStats* o) {  // "Fishing Time"
    counted(o, txtTaskFishingTitle, txtTaskFishingDesc, txtTaskFishingDescComplete,
            std::popcount(sav.fishKindsCaught), 12, sav.fishingIntroduced != 0);
}

// Wins go on counting past 5, so raw progress may be 9 of 5; getStatsSafe cuts that to 5.
void poopSweeper(TaskStats* o) {  // "Poop Sweeper"
    counted(o, txtTaskPoopsweeperTitle, txtTaskPoopsweeperDesc, txtTaskPoopsweeperDescComplete, sav.minesweeperWins,
            5, bit(sav.appsInstalled, 4));
}

// The music single is added to the cassette group, the same way updatePickupGroup counts it.
void recordCollection(TaskStats* o) {  // "Record Collection"
    constexpr unsigned kMusicSingle = 98;
    counted(o, txtTaskMusicTitle, txtTaskMusicDesc, txtTaskMusicDescComplete,
            heldOf(kGroupCassettes) + held(kMusicSingle), 31, bit(sav.appsGranted, 5));
}

// One activated checkpoint is enough to reveal the task.
void checkpoints(TaskStats* o) {  // "Points? Check!"
    counted(o, txtTaskAllCheckpointsTitle, txtTaskAllCheckpointsDesc, txtTaskAllCheckpointsDescComplete,
            std::popcount(sav.checkpointsActivated), 38, sav.checkpointsActivated != 0);
}

// The mask has room for 32 boxes while 30 complete the task, so raw progress can pass the target.
void shardBoxes(TaskStats* o) {  // "Open all chests"
    const int n = std::popcount(sav.shardBoxesBroken);
    counted(o, txtTaskShardboxesTitle, txtTaskShardboxesDesc1, txtTaskShardboxesDesc2, n, 30, n > 0);
}

}  // namespace

// The number of rows must match kTaskCount: a larger count would leave entries without a stats
// procedure, and getCompletionPct calls the procedure of each entry. Position matters too, since
// sortKey orders finished tasks by index.
const TaskEntry taskManagerEntries[kTaskCount] = {
    {1, 0, sparePartsForShip},   {2, 0, croxStuff},        {2, 0, glovesForCrox},     {2, 0, jacketForCrox},
    {2, 0, swordForCrox},        {3, 0, pookiForLumsey},   {4, 0, batteryForBones},   {5, 0, boneForWhippy},
    {6, 0, lightForPrecise},     {7, 0, reuniteTwins},     {0, 0, darkCave},          {8, 0, laserDrill},
    {9, 0, warehouse},           {10, 0, raftAcrossTheSea}, {11, 0, ghostHunt},       {12, 0, buyShrinkRay},
    {13, 0, herbsForWitch},      {14, 0, treasureRoom},    {15, 0, ringTheBells},     {16, 0, solveTemple},
    {17, 0, gatherToots},        {33, 0, repairMusicator}, {20, 0, stackTheCacti},    {21, 0, rescueWilbo},
    {22, 0, bananaDrama},        {23, 0, bollyNests},      {24, 0, bombParts},        {25, 0, escapePrison},
    {26, 1, shardsForAccessCard}, {28, 0, fixTheTrains},   {27, 0, accessCards},      {35, 0, aceDozidOzivo},
    {36, 0, burgerdog},          {43, 0, clearTheMall},    {42, 0, hideAndSeek},      {0, 0, reachEchelonUpper},
    {0, 0, escapeXenolith},      {29, 1, heavensGate},     {30, 0, council},          {44, 0, orangeHunt},
    {45, 0, alienTech},          {41, 0, friendZone},      {38, 0, collector},        {37, 0, fillZootel},
    {0, 0, specialGuest},        {31, 0, fishingTime},     {32, 0, poopSweeper},      {33, 0, recordCollection},
    {34, 0, checkpoints},        {40, 0, shardBoxes},
};

// Cuts progress down to the target, so 9 of 5 becomes 5 of 5. A finished task still passes the
// progress >= target test afterwards.
void getStatsSafe(const TaskEntry& entry, TaskStats* out) {
    entry.stats(out);
    out->progress = std::min(out->progress, out->target);
}

// Counts a task as soon as its target is reached, whether or not it was discovered. With 50 tasks
// each is worth 2 points, so 49 finished give 98. Surplus progress does no harm, so the uncapped
// numbers are used.
int64_t getCompletionPct() {
    int64_t finished = 0;
    for (const TaskEntry& entry : taskManagerEntries) {
        TaskStats stats{};
        entry.stats(&stats);
        if (stats.progress >= stats.target) ++finished;
    }
    return finished * 100 / kTaskCount;
}

// A finished task is shown even if its own discovery condition was never met, for instance a
// keycard requirement bypassed by play order.
bool isShownDiscovered(const TaskStats& stats) { return stats.discovered || stats.progress >= stats.target; }

// Finished tasks get -49..0 by index, which keeps table order among them and puts them below open,
// discovered tasks, whose importance is at least 50. Being finished is tested first, so a
// completed task never gets the -9999 of an undiscovered one.
int64_t sortKey(int index, const TaskStats& stats) {
    if (stats.progress >= stats.target) return index - 49;
    if (!stats.discovered) return -9999;
    return stats.importance;
}

}  // namespace tasks
