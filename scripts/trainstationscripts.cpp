// The station's people: Sbooch before, during and after the payment, his
// look away from a hyperbeam, Gee and Tuvek before and after the repair, and
// the shard-saving quests the ship's boarding and the arrival keep.
#include "scripts/trainstationscripts.h"

#include "actors/npcs/roster.h"
#include "actors/shard/counter.h"
#include "actors/shard/shard.h"
#include "drune/systems/camera.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "pickups.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scripts/trainstationscripts_internal.h"
#include "systems/world.h"
#include "textids.h"

namespace scripts::trainstationscripts {

// Lives only while the game runs, and moduleInit puts it back to defaults. After that Sbooch gives
// his long price talk and his hyperbeam remark afresh, so progress that must last belongs in
// savedata::sav instead.
constinit State state;
void moduleInit() { state = {}; }
WENDLE_MODULE(895, scripts_trainstationscripts, moduleInit)
WENDLE_MODULE_STATE(scripts_trainstationscripts, state)

namespace detail {

// True when at least one bit of the mask is set. A mask of several bits that must all be there
// needs a full comparison, as TalkToGee makes for the switches.
bool flag(uint32_t bit) { return (savedata::sav.echelonFlags & bit) != 0; }
void setFlag(uint32_t bit) { savedata::sav.echelonFlags |= bit; }

}  // namespace detail

namespace {

using namespace detail;
using savedata::sav;
using systems::actors::Actor;

constexpr unsigned kGeeThanksQuest = 174, kTuvekThanksQuest = 175;  // questDone
constexpr uint8_t kSboochCard = 45, kGeeCard = 46, kTuvekCard = 47;
constexpr uint8_t kZookeeperMet = 1u << 0;      // zootelFlags
constexpr uint16_t kTeleportModule = 1u << 1;   // upgradeBits
constexpr uint32_t kTeleGpsPrice = 400;
// Large enough to keep the counter up through a whole talk; each function that shows it with this
// value calls hideCounter itself when the talk is over.
constexpr int64_t kCounterUntilHidden = 999999;
// The walk-up: Sbooch and Tuvek from their right, Gee from his left.
constexpr int32_t kTalkDistance = 32;

bool isFriend(uint8_t id) { return savedata::testBit(sav.friendBits, id); }
// The thanks of Gee and Tuvek play again at every talk after the repair, so the friend bit is
// tested first to keep the card from coming up each time.
void cardOnce(uint8_t id) {
    if (!isFriend(id)) steps::friendCard(id);
}

void Sbooch_Before_Payment() {
    actors::shard::showCounter(kCounterUntilHidden);
    steps::say(kSbooch, txtsbooch_torepairthehyperdriveillneed10000shards);
    steps::say(kDeduverShocked, txtdeduver_howamisupposedtogetthatkindofmoney);
    steps::say(kSbooch, txtsbooch_whynottryyourluckatcapitalisminthecity);
    steps::say(kSbooch, txtsbooch_orcrimes);
    hideCounter();
}

void Sbooch_Before_PaymentRepeat() {
    actors::shard::showCounter(kCounterUntilHidden);
    steps::say(kSbooch, txtsbooch_torepairthehyperdriveillneed10000shards);
    hideCounter();
}

void Sbooch_After_Payment() {
    steps::say(kSbooch, txtsbooch_imabitlazysurebutimnotascammer);
    steps::say(kSbooch, txtsbooch_takethetraintotheindustrialsector);
    steps::say(kSbooch, txtsbooch_thentheserviceelevatortoechelonupper);
    steps::say(kSbooch, txtsbooch_youneedtofindawaytogenerateahyperbeam);
}

void Gee_Before_Trains_Running() {
    steps::say(kGee, txtgee_dontinvolvemeinwhateverthisis);
    steps::say(kGee, txtgee_ivegottagetbacktofixingthisstupidtrainstation);
    steps::say(kGee, txtgee_actuallywhydontyoudoitivegotaheadache);
    steps::say(kGee, txtgee_goallthewaydowntofindthemaintenancehatch);
}

void Gee_After_Trains_Running() {
    steps::say(kGee, txtgee_goodworkthetrainsarerunningagain);
    steps::setQuestDone(kGeeThanksQuest);
    cardOnce(kGeeCard);
    steps::say(kGee, txtgee_andmostimportantlyididnthavetodoanything);
}

void Tuvek_Before_Trains_Running() {
    steps::say(kTuvek, txttuvek_ohhotbeansimthreedayslateforwork);
    steps::say(kTuvek, txttuvek_therudemechanicneverfixesthesetrains);
    steps::say(kTuvek, txttuvek_canyoufigureouthowtogetthisplacerunning);
}

void Tuvek_After_Trains_Running() {
    steps::say(kTuvek, txttuvek_coolbeansyougotthetrainsrunning);
    steps::setQuestDone(kTuvekThanksQuest);
    cardOnce(kTuvekCard);
    steps::say(kTuvek, txttuvek_ohnonowihavetogotoworksucks);
    steps::say(kTuvek, txttuvek_maybeillfinishdaydreamingmynextartpiecefirst);
}

}  // namespace

namespace detail {

// Shared by TalkToSbooch and the arrival scene. It does not check the shards: the caller must have
// seen at least kRepairPrice of them, and must hold the input lock.
void Sbooch_Making_Payment() {
    // The arrival sets this bit too, even when the hero cannot pay yet, so it does not prove a
    // payment. kPaymentQuest being done does.
    sav.questPathFlags |= kPaidPath;
    actors::shard::showCounter(kCounterUntilHidden);
    steps::say(kSbooch, txtsbooch_youactuallycollected10000shardsjeezykid);
    steps::say(kSbooch, txtsbooch_ididntthinkyoudactuallycomeupwiththecash);
    // The price is taken on either path: through Sbooch's actor when he is in the room, or
    // straight from the shards when he is not. The quest and the access card below therefore never
    // depend on finding him.
    if (Actor* sbooch = steps::firstOfKind(&actors::npcs::SboochImpl)) {
        actors::shard::Actor_Payment(sbooch, kRepairPrice, false);
    } else {
        korri::logf("Sbooch_Making_Payment: no Sbooch here; the %u shards are paid at once", kRepairPrice);
        actors::shard::spendShard(kRepairPrice, kCounterUntilHidden);
    }
    hideCounter();
    cardOnce(kSboochCard);
    steps::say(kSbooch, txtsbooch_youknowhyperdrivetechiscompletelybannedright);
    steps::say(kSbooch, txtsbooch_wellifyoureseriousaboutthis);
    steps::say(kSbooch, txtsbooch_youllneedtofindawaytogenerateahyperbeam);
    steps::say(kSbooch, txtsbooch_unfortunatelyyourbestbetforthatisechelonupper);
    steps::say(kSbooch, txtsbooch_takethetraintotheindustrialsector);
    steps::say(kSbooch, txtsbooch_theresaserviceelevatortothesurfacebut);
    steps::say(kSbooch, txtsbooch_nobodysevermadeiteverseriously);
    steps::say(kSbooch, txtsbooch_goodluckyoullneedthis);
    // Set only after the last line. TalkToSbooch tests this quest before the shards, so from here
    // on he explains the way and cannot charge a second time.
    steps::setQuestDone(kPaymentQuest);
    steps::give(pickups::pkAccesscard3);
}

}  // namespace detail

// Call it after anything that changes the shards or the conditions below. With the zookeeper met
// and the Teleport Module owned, 400 shards activate the Tele-GPS quest and 399 do not; the
// payment quest also needs efStationReached.
void updateMoneyQuests() {
    const bool teleGpsWithin = (sav.zootelFlags & kZookeeperMet) && (sav.upgradeBits & kTeleportModule);
    if (flag(efStationReached) && sav.shards > kRepairPrice - 1) {
        steps::setQuestActive(kPaymentQuest);
        // The shards are not compared with kTeleGpsPrice here, which holds only as long as the
        // repair costs at least as much as the Tele-GPS.
        if (teleGpsWithin) steps::setQuestActive(kTeleGpsQuest);
        return;
    }
    if (teleGpsWithin && sav.shards >= kTeleGpsPrice) steps::setQuestActive(kTeleGpsQuest);
}

void TalkToSbooch(Coro&) {
    // Both values are read before the walk-up, so the talk is chosen by how things stood when it
    // began.
    const bool paid = steps::questDone(kPaymentQuest);
    const uint32_t shards = sav.shards;
    steps::lockInput();
    steps::approach(&actors::npcs::SboochImpl, kTalkDistance);
    if (paid) {
        Sbooch_After_Payment();
    } else if (shards >= kRepairPrice) {
        // A hero who comes with enough shards lands here without hearing the price talk first.
        // alreadySpokenToSbooch then stays false, which does no harm because the paid branch is
        // tested first from now on.
        Sbooch_Making_Payment();
    } else if (state.alreadySpokenToSbooch) {
        Sbooch_Before_PaymentRepeat();
    } else {
        state.alreadySpokenToSbooch = true;
        Sbooch_Before_Payment();
    }
    steps::unlockInput();
}

void SboochDidNotSeeTheHyperbeam(Coro&) {
    // These returns come before lockInput, so there is nothing to undo. The flag is set only once
    // Sbooch is found, so a call without him does not use up the remark.
    if (!steps::questDone(kPaymentQuest) || state.sboochAlreadyIgnoredTheHyperbeam) return;
    Actor* sbooch = steps::firstOfKind(&actors::npcs::SboochImpl);
    if (!sbooch) return;
    state.sboochAlreadyIgnoredTheHyperbeam = true;
    steps::lockInput();
    // The middle of his body in 24.8 pixels: half of a width in whole pixels is w * 256 / 2, or w
    // * 128. A width of 16 adds 2048, which is 8 pixels.
    drune::systems::camera::smoothLook({sbooch->body.x + sbooch->body.w * 128, sbooch->body.y + sbooch->body.h * 128},
                                       4);
    steps::wait(60);
    steps::say(kSbooch, txtmisc_imgoingtopretendididntseethat);
    steps::cameraGlideBackToPlayer(4, true);
    steps::unlockInput();
}

void TalkToGee(Coro&) {
    setFlag(efGeeMet);
    // All the repair switches must be on; with one still off the masked value differs and Gee
    // keeps complaining. The result is stored in efRepaired, so later talks no longer depend on
    // the switches.
    if ((systems::world::state.switchCurr & kRepairSwitches) == kRepairSwitches) setFlag(efRepaired);
    steps::lockInput();
    steps::approach(&actors::npcs::GeeImpl, -kTalkDistance);
    if (flag(efRepaired))
        Gee_After_Trains_Running();
    else
        Gee_Before_Trains_Running();
    steps::unlockInput();
}

// Unlike TalkToGee, this reads only the stored efRepaired and does not look at the switches, so
// that bit must already be set for Tuvek to give his thanks.
void TalkToTuvek(Coro&) {
    steps::lockInput();
    setFlag(efTuvekMet);
    steps::approach(&actors::npcs::TuvekImpl, kTalkDistance);
    if (flag(efRepaired))
        Tuvek_After_Trains_Running();
    else
        Tuvek_Before_Trains_Running();
    steps::unlockInput();
}

}  // namespace scripts::trainstationscripts
