// Whippy, Brannoc and Tutu. Whippy gives the Rapid Fire Mod at the first
// talk and, once the hero brings a Tibia, the Blast Module; then his floor
// hatch drops the hero into the test range, where breaking the block ends
// the tutorial. Brannoc becomes a friend over vegetable pancakes and gives
// the Tough-Gloves unless somebody else already did. Tutu tells how she fled
// Echelon Prime and becomes a friend.
#include <initializer_list>

#include "actors/chargeshot.h"
#include "actors/npcs/roster.h"
#include "drune/systems/animtiles.h"
#include "pickups.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scripts/zanduniascripts.h"
#include "scripts/zanduniascripts_internal.h"
#include "systems/player.h"
#include "systems/world.h"
#include "textids.h"

namespace scripts::zanduniascripts {

namespace {

using namespace detail;
using systems::actors::Actor;
namespace player = systems::player;

// ---- Brannoc

// The Tough-Gloves have three givers, each with its quest: Mordecai,
// Squirm and Brannoc. The first to give them closes the others' and opens
// the next step of the gloves' quest.
constexpr unsigned kGlovesFromMordecai = 4, kGlovesFromSquirm = 5, kGlovesFromBrannoc = 6, kGlovesOnward = 19;
constexpr uint8_t kToughGloves = 23;
constexpr uint8_t kBrannocCard = 15;
constexpr unsigned kBrannocTalkedTo = 154;

void Brannoc_First() {
    steps::say(kBrannoc, txtbrannoc_sowhatdoyouthinkofvegetablepancakes);
    steps::say(kDeduver, txtdeduver_soundstasty);
    if (!hasFriend(kBrannocCard)) {
        steps::say(kBrannoc, txtbrannoc_correctletsbefriends);
        steps::friendCard(kBrannocCard);
    }
}

void Brannoc_Gloves() {
    steps::say(kBrannoc, txtbrannoc_sinceweresuchgoodfriendstakethisgift);
    steps::setQuestDone(kGlovesFromBrannoc);
    steps::setQuestActive(kGlovesOnward);
    steps::clearQuestActive(kGlovesFromMordecai);
    steps::clearQuestActive(kGlovesFromSquirm);
    steps::give(kToughGloves);
    steps::say(kBrannoc, txtbrannoc_totellthetruththeydontsuitmeatall);
}

void Brannoc_Repeat() { steps::say(kBrannoc, txtbrannoc_vegetablepancakegang); }

// ---- Whippy

constexpr uint8_t kRapidFireMod = 5, kBlastModule = 6, kTibia = 120;
constexpr uint8_t kWhippyCard = 19;
constexpr unsigned kTibiaFound = 20, kBlasterUpgraded = 21, kAfterUpgradeFirst = 22, kAfterUpgradeSecond = 23;
constexpr uint16_t kChargeShotBit = 1u << 0;  // upgradeBits
constexpr uint8_t kReturnToShipInTutorial = 5;

// The hatch in the hut's floor, right under where the hero stands to talk:
// its animated set (frames 0 shut to 3 open) and its two cells.
constexpr int kHatchTiles = 2;
constexpr int32_t kHatchCellLeft = 58, kHatchCellRight = 59, kHatchCellY = 96;
constexpr systems::world::CellKind kEmpty = 0, kSolid = 1;

void setHatchCells(systems::world::CellKind kind) {
    for (int32_t cx = kHatchCellLeft; cx <= kHatchCellRight; ++cx) systems::world::cellRef(cx, kHatchCellY) = kind;
}
void hatchFrames(std::initializer_list<int> frames) {
    for (int f : frames) {
        drune::systems::animtiles::forceFrame(kHatchTiles, f);
        steps::wait(2);
    }
}

void Whippy_First() {
    steps::say(kWhippy, txtwhippy_welcometowhippyssurfngunshutdude);
    steps::say(kWhippy, txtwhippy_ohdudeyourgunlookslikeitwasinashipcrash);
    steps::give(kRapidFireMod);
    pickups::collect(kRapidFireMod);
    steps::say(kWhippy, txtwhippy_nowyoucandomoreblastinglessreloading);
}

void Whippy_Hungry(bool hasTibia) {
    steps::say(kWhippy, txtwhippy_ivegotkillermunchiessosickofexoskeletons);
    if (!hasTibia) steps::say(kWhippy, txtwhippy_itsbeensolongsinceihadanicetibiatochewon);
}

void Whippy_FeedHim_GetUpgrade() {
    steps::say(kWhippy, txtwhippy_dudeisthatatibiaismellthatsmyfavouritebone);
    steps::say(kDeduver, txtdeduver_wowthatsmyfavouritetoobutyoucanhavethisone);
    if (Actor* whippy = steps::firstOfKind(&actors::npcs::WhippyImpl)) steps::handOver(kTibia, whippy);
    if (!steps::hasPickup(kTibia)) steps::addPickup(kTibia);
    steps::markPickupUsed(kTibia);
    steps::wait(15);
    steps::friendCard(kWhippyCard);
    steps::say(kWhippy, txtwhippy_thanksstrangeyoukindalooklikemygreatgranny);
    steps::say(kWhippy, txtwhippy_isawherarchiveshewasfromafarawaysystem);
    steps::say(kWhippy, txtwhippy_thetechtotravelthatfarsbeenlostorlockeddown);
    steps::say(kWhippy, txtwhippy_icanupgradeyourblasterthoughthatmighthelp);
    steps::give(kBlastModule);
    savedata::sav.upgradeBits = static_cast<uint16_t>(savedata::sav.upgradeBits | kChargeShotBit);
    actors::chargeshot::refreshChargeShot();
    tryToStartPookiQuests();
    steps::setQuestDone(kBlasterUpgraded);
    steps::setQuestActive(kAfterUpgradeFirst);
    steps::setQuestActive(kAfterUpgradeSecond);
    steps::say(kWhippy, txtwhippy_readytotestitout);
    // No teleporting home until the range's block is broken.
    player::state.returnToShipMode = kReturnToShipInTutorial;
    steps::wait(20);
    // The hatch opens under the hero, who drops into the range below.
    hatchFrames({1, 2, 3});
    setHatchCells(kEmpty);
    steps::wait(35);
    hatchFrames({2, 1, 0});
    setHatchCells(kSolid);
    steps::wait(10);
    steps::say(kWhippy, txtwhippy_holdtochargebutbewareoftherecoildude);
}

void Whippy_Done() {
    steps::say(kWhippy, txtwhippy_thanksagainforthetibia);
    steps::say(kWhippyAndDeduver, txttogether_thebestkindofbone);
}

void Whippy_SignPost() {
    steps::say(kDeduver, txtdeduver_thesignsaysholdtochargeupyourweapon);
    if (flag(kRangeBlockBroken)) steps::say(kDeduver, txtdeduver_whowouldneedasignpostlikethat);
}

// ---- Tutu

constexpr uint8_t kTutuCard = 20;
constexpr unsigned kTutuTalkedTo = 157, kTutuTalkedToAgain = 158;

void Tutu_First() {
    steps::say(kTutu, txttutu_ohiveneverseenanyonelikeyoubefore);
    steps::say(kTutu, txttutu_andiescapedfromechelonprime);
    steps::say(kDeduver, txtdeduver_whatsthere);
    steps::say(kTutu, txttutu_allkindsbutdontevergotheyimprisonoutsiders);
    steps::say(kDeduver, txtdeduver_ohheckimlostfarfrommyhomeincanismajor);
    steps::say(kTutu, txttutu_bettertobefreeevenifsoveryfarfromhome);
    if (!hasFriend(kTutuCard)) steps::friendCard(kTutuCard);
}

void Tutu_Repeat() {
    steps::say(kTutu, txttutu_thanksforlisteningtoanoldwomanstale);
    steps::say(kDeduver, txtdeduver_ohididntrealiseyouwereawomanorold);
    steps::say(kTutu, txttutu_notveryobservantincanismajoreh);
}

}  // namespace

void TalkToBrannoc(Coro&) {
    steps::setQuestDone(kBrannocTalkedTo);
    steps::lockInput();
    steps::standWithin(1143, 1161, 1150, 1154, false);
    if (flag(kBrannocMet)) {
        Brannoc_Repeat();
    } else {
        Brannoc_First();
        if (!steps::questDone(kGlovesFromMordecai) && !steps::questDone(kGlovesFromSquirm) &&
            !steps::questDone(kGlovesFromBrannoc))
            Brannoc_Gloves();
        setFlag(kBrannocMet);
    }
    steps::unlockInput();
}

void TalkToBrannocInside(Coro&) {}

void TalkToWhippy(Coro&) {
    steps::lockInput();
    steps::standWithin(942, 949, 945, 949, true);
    if (steps::questDone(kBlasterUpgraded)) {
        Whippy_Done();
    } else {
        if (!flag(kWhippyMet)) {
            Whippy_First();
            setFlag(kWhippyMet);
        }
        const bool hasTibia = steps::questDone(kTibiaFound);
        Whippy_Hungry(hasTibia);
        if (hasTibia) Whippy_FeedHim_GetUpgrade();
    }
    steps::unlockInput();
}

void ReadWhippySignpost(Coro&) { Whippy_SignPost(); }

void WhippyChargeShotTutorialComplete(Coro&) {
    steps::wait(80);
    steps::lockInput();
    steps::wait(1);
    player::state.returnToShipMode = 0;
    steps::wait(10);
    if (player::state.mode != player::pmDead) {
        steps::say(kDeduver, txtdeduver_woahwoofsopowerful);
        steps::say(kWhippy, txtwhippy_withgreatpowercomesgreatuhhdamage);
    }
    steps::unlockInput();
}

void TalkToTutu(Coro&) {
    steps::setQuestDone(kTutuTalkedTo);
    steps::setQuestDone(kTutuTalkedToAgain);
    steps::lockInput();
    // She is talked to from her right, whichever side the hero comes from.
    if (Actor* tutu = steps::firstOfKind(&actors::npcs::TutuImpl)) {
        const int32_t tx = steps::centreOf(tutu).x;
        steps::standWithin(tx + 23, tx + 41, tx + 30, tx + 34, false);
    }
    if (flag(kTutuMet)) {
        Tutu_Repeat();
    } else {
        Tutu_First();
        setFlag(kTutuMet);
    }
    steps::unlockInput();
}

}  // namespace scripts::zanduniascripts
