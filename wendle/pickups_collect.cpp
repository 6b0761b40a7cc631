// The collect procedures: each kind's one-time effect once it is received.
#include "pickup_links.h"
#include "pickups.h"
#include "savedata.h"
#include "scripts/croxcoscripts.h"
#include "scripts/echelonresidentialscripts.h"
#include "scripts/outpostscripts.h"
#include "scripts/resonarionscripts.h"
#include "scripts/rumblyjunglescripts.h"
#include "scripts/wytchbergscripts.h"
#include "scripts/xenolithscripts.h"
#include "scripts/zanduniascripts.h"
#include "systems/cutscene.h"
#include "systems/player.h"

namespace pickups {

namespace {

// ---- collect procedures

constexpr unsigned kRapidFireBit = 9;
constexpr int kRapidFireBullets = 2;
// The quest that collect_pgKeycards makes active once the set is complete.
constexpr unsigned kKeycardsQuest = 82;

void startScript(drune::lib::lcoro::CoroProc script) { systems::cutscene::startScript(script); }

// Setting the bit again changes nothing, but each run adds another two bullets, so this must run
// once per pickup received. The save is updated before getMaxBullets is asked, and the player's
// state keeps a copy of the answer.
void collect_pkRapidFire() {
    auto& r = savedata::sav;
    r.upgradeBits = static_cast<uint16_t>(r.upgradeBits | 1u << kRapidFireBit);
    r.extraBullets = static_cast<uint8_t>(r.extraBullets + kRapidFireBullets);
    systems::player::state.maxBullets = savedata::getMaxBullets();
}

// The quest number is a template argument so that each card gets a plain function without
// parameters, as CollectProc requires. The card's own quest is finished first, then the whole set
// is checked.
template <unsigned QuestDone>
void keycard() {
    savedata::setBit(savedata::sav.questDone, QuestDone);
    collect_pgKeycards();
}
void collect_pkAccesscard1() { keycard<78>(); }
void collect_pkAccesscard2() { keycard<79>(); }
// The yellow card has no quest of its own (quest 80 is another one's).
void collect_pkAccesscard3() { collect_pgKeycards(); }
void collect_pkAccesscard4() { keycard<81>(); }

void collect_pkCloakpro() { links::gainCloakIfPlayerRudodir(); }

// Turns a script into a function of type CollectProc, so the table can hold it directly without a
// wrapper written for each script.
template <drune::lib::lcoro::CoroProc Script>
void starts() {
    startScript(Script);
}

// Finishes one quest and opens the next; done and active are separate bit sets, both indexed by
// quest number.
void collect_pkWurmsign() {
    savedata::setBit(savedata::sav.questDone, 75);
    savedata::setBit(savedata::sav.questActive, 76);
}

// Spare part n (0..3) finishes quest n.
template <unsigned Part>
void sparePart() {
    savedata::setBit(savedata::sav.questDone, Part);
    startScript(scripts::outpostscripts::GotSparePart);
}

// All thirty disks share this procedure, which is not told which disk was received.
void cassetteDisk() { scripts::resonarionscripts::onCasetteDiskObtained(); }

// The table as it is filled, with a mark for every kind given a procedure (so
// that the count below compares no function addresses, which a sanitizer
// build does not take for constants).
struct Filling {
    // Kinds that are never set keep a null procedure, and collect relies on that to skip them.
    CollectTable table{};
    bool filled[kKindCount] = {};
    // Setting a kind twice replaces its procedure but leaves a single mark, so it still counts
    // once.
    constexpr void set(int kind, CollectProc proc) {
        table.procs[kind] = proc;
        filled[kind] = true;
    }
};

constexpr Filling makeProcs() {
    Filling p{};
    p.set(pkRapidFire, collect_pkRapidFire);
    p.set(pkAccesscard1, collect_pkAccesscard1);
    p.set(pkAccesscard2, collect_pkAccesscard2);
    p.set(pkAccesscard3, collect_pkAccesscard3);
    p.set(pkAccesscard4, collect_pkAccesscard4);
    p.set(pkCloakpro, collect_pkCloakpro);
    for (int k = pkHerb1; k <= pkHerb8; ++k) p.set(k, starts<scripts::wytchbergscripts::GotAHerb>);
    for (int k = pkNescartR; k <= pkNescartB; ++k) p.set(k, starts<scripts::outpostscripts::GotANesCart>);
    for (int k = pkOrange1; k <= pkOrange30; ++k) p.set(k, starts<scripts::outpostscripts::GotAnOrange>);
    for (int k = pkCassettediskRhythmGames; k <= pkCassettediskOrangeIsland; ++k) p.set(k, cassetteDisk);
    for (int k = pkPooki1; k <= pkPooki10; ++k) p.set(k, starts<scripts::zanduniascripts::GotSomePooki>);
    // This and the next line must come after the loop over the pooki: kinds 102 and 105 exchange
    // the common script for one of their own.
    p.set(pkPooki1 + 2, starts<scripts::rumblyjunglescripts::CollectRumblyJungleLeafRidePooki>);
    p.set(pkPooki1 + 5, starts<scripts::rumblyjunglescripts::CollectCavePooki>);
    p.set(pkWurmsign, collect_pkWurmsign);
    p.set(pkShoes, starts<scripts::echelonresidentialscripts::FoundTheShoes>);
    p.set(pkRockfood, starts<scripts::xenolithscripts::GotRockfood>);
    p.set(pkSpare1, sparePart<0>);
    p.set(pkSpare2, sparePart<1>);
    p.set(pkSpare3, sparePart<2>);
    p.set(pkSpare4, sparePart<3>);
    p.set(pkCrocomelon, starts<scripts::croxcoscripts::CollectTheMelon>);
    return p;
}


// The marks add up as 30 fruit, 30 disks, 10 pooki, 8 herbs, 4 keycards, 4 spare parts, 3
// cartridges and 6 single kinds, 95 in all. Giving a further kind a procedure means raising the
// number in the assertion below.
constexpr int countProcs() {
    int n = 0;
    for (bool filled : makeProcs().filled) n += filled;
    return n;
}
static_assert(countProcs() == 95, "95 kinds have a collect procedure");

}  // namespace

constexpr CollectTable collectTable = makeProcs().table;

// The range check stands first so that a number of 124 or more never indexes the table.
void collect(uint8_t kind) {
    if (kind < kKindCount && collectProcs[kind]) collectProcs[kind]();
}

// Counts the cards in the save, so they may be collected in any order. The card just received must
// already be recorded there, or the fourth one would leave the count at 3 and the quest inactive.
void collect_pgKeycards() {
    int held = 0;
    for (unsigned k = pkAccesscard1; k <= pkAccesscard4; ++k) held += savedata::testBit(savedata::sav.pickupHave, k);
    if (held == 4) savedata::setBit(savedata::sav.questActive, kKeycardsQuest);
}

}  // namespace pickups
