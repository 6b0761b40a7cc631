// The Zootel's desk: the bellhop's sale of the Tele-GPS Chip, the capture
// lesson on the practice creature and its three endings, the payout for new
// guests, the occupancy, the full house and its card, the reminder as the
// hero leaves, the notice at the closed zoo, and the scenes of the first
// capture and of the xeno.
#include "scripts/zootelscripts.h"

#include <bit>

#include "actors/creatures/fakeensis.h"
#include "actors/npcs/zookeeper.h"
#include "actors/shard/counter.h"
#include "actors/shard/shard.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "pickups.h"
#include "savedata.h"
#include "scripts/places.h"
#include "scripts/steps.h"
#include "scripts/zootelscripts_internal.h"
#include "systems/capture.h"
#include "systems/player.h"
#include "textids.h"

namespace scripts::zootelscripts {

// Runs the hotel desk as a small state machine kept in saved flags, quest bits and capture counts,
// with two once-a-run guards in the state below. TalkToZookeeper is the main way in: it reads the
// point the keeper is at and hands over to the front desk, the zoo door, an exhibit or the
// business talk. At the front desk the path runs from the offer to the sale, the lesson, and then
// talk chosen by how many guests there are. The lesson's endings come in as separate scripts;
// passing it sets the flag that the door notice waits for. Scripts that lock input unlock it again
// before they end.
constinit State state;
// Puts both once-a-run guards back to false; the saved flags, guests and quests are not touched.
void moduleInit() { state = {}; }
WENDLE_MODULE(890, scripts_zootelscripts, moduleInit)
WENDLE_MODULE_STATE(scripts_zootelscripts, state)

namespace detail {

namespace zk = actors::npcs::zookeeper;

uint8_t flags() { return savedata::sav.zootelFlags; }
// Only adds bits, so a story step once set stays set as far as this file goes. The cast is there
// because the OR is worked out as int.
void setFlag(uint8_t bit) { savedata::sav.zootelFlags = static_cast<uint8_t>(savedata::sav.zootelFlags | bit); }
bool has(uint8_t species) { return savedata::sav.capturedSpecies & (1u << species); }
// Only the low byte of the saved count is read; whatever lies above it is ignored here.
int guests() { return savedata::sav.captureCount & 0xFF; }
// The xeno brings its own room. With 18 guests and no xeno the house is full, but with the xeno
// among those 18 there are 19 rooms and one is still free.
int rooms() { return has(spXeno) ? 19 : 18; }

systems::actors::Actor* keeper() { return steps::firstOfKind(&actors::npcs::ZookeeperImpl); }
uint8_t keeperPoint() { return zk::state.currentZooKeeperPosition; }

}  // namespace detail

namespace {

using namespace detail;
using systems::actors::Actor;

constexpr uint8_t kTeleGps = pickups::pkTelegps;
constexpr uint8_t kZookeeperCard = 38;
// Set during the sale and tested by frontDesk, which is what keeps the chip from being offered
// twice.
constexpr unsigned kBusinessQuest = 85;     // questDone: the chip bought, business running
constexpr unsigned kTalkedToQuest = 171;    // questDone
constexpr unsigned kNewGuestsQuest = 144;   // questActive: guests waiting to be paid for
constexpr uint32_t kChipPrice = 400, kFeePerGuest = 250;
constexpr uint16_t kTeleportModule = 1u << 1;  // upgradeBits
// Given to the shard counter so that it stays up through the talk; both sale paths then put it
// away themselves with hideCounter().
constexpr int64_t kCounterUntilHidden = 999999;
constexpr int32_t kTalkDistance = 32;

// True between the start of the lesson and its success. Both failure endings leave it true, so the
// lesson stays open after them.
bool captureTutorialActive() { return (flags() & zfTutorialStarted) && !(flags() & zfTutorialPassed); }

// The zookeeper's shards change hands with him in view; without him (a talk
// started with no zookeeper in the level) they change hands all the same.
void pay(uint32_t amount, bool toPlayer) {
    // The keeper is looked up at the time of payment, and the amount moves on either path, so
    // callers need not check that he is there.
    if (Actor* k = keeper()) {
        actors::shard::Actor_Payment(k, amount, toPlayer);
        return;
    }
    korri::logf("Zootel: no zookeeper to pay with; %u shards change hands at once", amount);
    if (toPlayer)
        actors::shard::collectShard(amount, kCounterUntilHidden);
    else
        actors::shard::spendShard(amount, kCounterUntilHidden);
}

void spawnFakeEnsis() {
    // At most one practice creature at a time: the lesson can be repeated, and each failure asks
    // for a new one, so an existing creature is kept.
    if (steps::firstOfKind(&actors::fake_ensis::FakeEnsisImpl)) return;
    places::fakeEnsisForTheLesson();
}

void remindAboutWarpBolt() {
    // Silent when the capture shot is ready, so callers can ask for it without checking first.
    if (!systems::capture::captureShotReady()) steps::say(kZookeeper, txtzookeeper_ahyoullneedtoequipthewarpboltfirst);
}

void Zookeeper_Tutorial() {
    steps::say(kZookeeper, txtzookeeper_allyouhavetodoisusetheteleportgunonbeasties);
    steps::say(kZookeeper, txtzookeeper_butonlywhentheyrelowhealthenoughtoteleport);
    steps::say(kZookeeper, txtzookeeper_theyllflashgreenwhenyoucancapturethem);
    steps::say(kZookeeper, txtzookeeper_tryitonthisguy);
    remindAboutWarpBolt();
    spawnFakeEnsis();
    // Set last, after the creature is in place. Hearing the lesson again sets the same bit and
    // changes nothing.
    setFlag(zfTutorialStarted);
}

void ZooKeeper_comeBackLater() {
    actors::shard::showCounter(kCounterUntilHidden);
    steps::say(kBellhop, txtzookeeper_anddshardscomebackwhenyouhaveboth, kChipPrice);
    hideCounter();
}

// The counter goes up before the price is named, so the hero sees the 400 shards leave. Payment
// comes before the quest bit and the chip, and the lesson follows in the same talk.
void ZooKeeper_giveTeleGPS() {
    actors::shard::showCounter(kCounterUntilHidden);
    steps::say(kBellhop, txtzookeeper_anddshardswhichyouhave, kChipPrice);
    pay(kChipPrice, false);
    steps::wait(10);
    steps::setQuestDone(kBusinessQuest);
    steps::give(kTeleGps);
    steps::say(kZookeeper, txtzookeeper_readytolearnhowtobeanentrepreneur);
    hideCounter();
    Zookeeper_Tutorial();
}

void offer() {
    // Both conditions must hold: 400 shards with the teleport module buys the chip, while 399 with
    // it, or any sum without it, gets the line to come back later.
    if (savedata::sav.shards >= kChipPrice && (savedata::sav.upgradeBits & kTeleportModule))
        ZooKeeper_giveTeleGPS();
    else
        ZooKeeper_comeBackLater();
}

void Zookeeper_Desk_Prebusiness_First() {
    steps::say(kBellhop, txtzookeeper_sighhmphdontmindmeim110depressed);
    steps::say(kBellhop, txtzookeeper_imclosingeverybodyknowstheresnothingdoing);
    steps::say(kBellhop, txtzookeeper_thisgrandhotelitslikearuin);
    steps::say(kBellhop, txtzookeeper_hangonwhydontwegointobusinesstogether);
    steps::say(kDeduver, txtdeduver_idontknowanythingaboutbusinessimadog);
    steps::say(kBellhop, txtzookeeper_businessiseasyyoujustneedacoolteleportgun);
    offer();
}

void Zookeeper_Desk_Prebusiness_Repeat() {
    steps::say(kBellhop, txtzookeeper_businessiseasyyoujustneedacoolteleportgun);
    offer();
}

void Zookeeper_Desk_No_Guests() {
    steps::say(kZookeeper, txtzookeeper_gofindsomeguests);
    steps::say(kZookeeper, txtzookeeper_zapemwithawarpboltonlyoncetheygogreen);
}

void Zookeeper_PayoutForNewGuests() {
    // New guests are the species caught less those already paid for, counted in bits. With five
    // caught and three paid, fresh is 2 and the fee 2 * 250 = 500. The subtraction relies on
    // paidGuests being an earlier copy of capturedSpecies.
    const int fresh = std::popcount(savedata::sav.capturedSpecies) - std::popcount(savedata::sav.paidGuests);
    if (fresh < 1) return;
    steps::clearQuestActive(kNewGuestsQuest);
    steps::say(kZookeeper, txtzookeeper_businessupdatenewoccupantsd, fresh);
    const uint32_t fee = static_cast<uint32_t>(fresh) * kFeePerGuest;
    steps::say(kZookeeper, txtzookeeper_yourcapturefeesdtaxshhitsoursecret, fee);
    pay(fee, true);
    // Takes over the whole set of species, so the next talk finds fresh at 0 and returns before
    // any line or payment.
    savedata::sav.paidGuests = savedata::sav.capturedSpecies;
}

void Zookeeper_Desk_Some_Guests() {
    Zookeeper_PayoutForNewGuests();
    steps::say(kZookeeper, txtzookeeper_ouroccupancyrateisnowddexciting, guests(), rooms());
}

void Zookeeper_Desk_All_Guests() {
    // Paid before the card is looked at, so a guest who arrives after the card was given still
    // earns its fee.
    Zookeeper_PayoutForNewGuests();
    // The card marks the long scene as done; from then on only these two short lines are said.
    if (savedata::testBit(savedata::sav.friendBits, kZookeeperCard)) {
        steps::say(kZookeeper, txtzookeeper_wedonthaveanyroomsavailablesir);
        steps::say(kZookeeper, txtzookeeper_becausewereatfulloccupancysuccess);
        return;
    }
    steps::say(kZookeeper, txtzookeeper_deduverguesswhatwereatfulloccupancy);
    steps::say(kZookeeper, txtzookeeper_andfrombusinesspartnerstofriendshippartners);
    steps::friendCard(kZookeeperCard);
    // The chip must be held before it can be marked used, so it is added first if it is missing.
    if (!steps::hasPickup(kTeleGps)) steps::addPickup(kTeleGps);
    steps::markPickupUsed(kTeleGps);
    steps::say(kZookeeper, txtzookeeper_ihaventactuallyfiguredouthowtomonetiseyet);
    steps::say(kZookeeper, txtzookeeper_thebankheardwereatfulloccupancyandloanedit);
    steps::say(kZookeeper, txtzookeeper_souhhiftheycometorepossessyourship);
    steps::say(kZookeeper, txtzookeeper_itsalwaysmorallycorrecttoblastthosecapitalistpigs);
    steps::say(kZookeeper, txtzookeeper_iheardarumourtheyfundshadybioweaponlabs);
    steps::say(kDeduver, txtdeduver_fullofdangerousbeasties);
    steps::say(kZookeeper, txtzookeeper_exactly);
}

void frontDesk(bool metBefore) {
    // This test has to come before the business one: the sale sets kBusinessQuest before the
    // lesson starts, so a hero still learning would otherwise be sent off to find guests. One
    // guest is enough to go on to business, even with the lesson not passed.
    if (captureTutorialActive() && guests() == 0)
        Zookeeper_Tutorial();
    else if (steps::questDone(kBusinessQuest))
        businessDesk();
    else if (metBefore)
        Zookeeper_Desk_Prebusiness_Repeat();
    else
        Zookeeper_Desk_Prebusiness_First();
}

// The hero walks up to his side: the left one at the desk or when he faces
// left, else the right one.
void walkUp() {
    Actor* k = keeper();
    if (!k) {
        korri::logf("TalkToZookeeper: no zookeeper here; the talk goes on where the hero stands");
        return;
    }
    // At the front desk the hero always takes the left side, whichever way the keeper faces. The
    // offset is then -32, and +32 on his right.
    const bool leftOfHim = keeperPoint() == kFrontDesk || actors::npcs::zookeeper::facingLeft(k);
    steps::approach(k, leftOfHim ? -kTalkDistance : kTalkDistance);
}

}  // namespace

namespace detail {

// With 18 rooms, 0 guests gives the hint, 1 to 17 the occupancy and 18 or more the full house. The
// last two pay for new guests first.
void businessDesk() {
    if (guests() == 0)
        Zookeeper_Desk_No_Guests();
    else if (guests() < rooms())
        Zookeeper_Desk_Some_Guests();
    else
        Zookeeper_Desk_All_Guests();
}

void Zookeeper_Zoo_Closed() {
    steps::say(kZookeeper, txtzookeeper_ohyoucantgoinhereyetimstillrebranding);
    steps::say(kZookeeper, txtzookeeper_gofindussomeguestswhileipreparetherooms);
}

void Zookeeper_CheckDoor() {
    // The notice needs a passed lesson and an empty hotel, and comes once a run. Setting the guard
    // before the first wait makes a second trigger return at once while this one is still waiting.
    if (guests() != 0 || state.stoppedAtDoor || !(flags() & zfTutorialPassed)) return;
    state.stoppedAtDoor = true;
    steps::lockInput();
    Actor* k = keeper();
    steps::yieldFrame();
    // The lines wait until he has reached his point; with no keeper in the level there is nothing
    // to wait for, so they are said right away.
    if (k)
        steps::waitUntil([k] { return actors::npcs::zookeeper::atTarget(k); });
    else
        korri::logf("Zookeeper_CheckDoor: no zookeeper to wait for");
    Zookeeper_Zoo_Closed();
    steps::unlockInput();
}

}  // namespace detail

void TalkToZookeeper(Coro&) {
    steps::setQuestDone(kTalkedToQuest);
    steps::lockInput();
    // Read before the flag is set below; the other way round, the first meeting would always be
    // taken for a repeat.
    const bool metBefore = flags() & zfMet;
    setFlag(zfMet);
    walkUp();
    const uint8_t point = keeperPoint();
    // Points 0 and 1 are handled by name, 2 to 12 are exhibits, and anything above 12 falls
    // through to the business talk. The zoo door differs from that talk only when there are no
    // guests: it gives the closed notice instead of the hint.
    if (point == kFrontDesk)
        frontDesk(metBefore);
    else if (point == kDoorToZoo) {
        if (guests() >= rooms())
            Zookeeper_Desk_All_Guests();
        else if (guests() >= 1)
            Zookeeper_Desk_Some_Guests();
        else
            Zookeeper_Zoo_Closed();
    } else if (point <= kDoorToAquarium)
        exhibitTalk(point);
    else
        businessDesk();
    steps::unlockInput();
}

void ZookeeperPlayerJustLeaves(Coro&) {
    // Speaks only while the lesson is open, with no guest caught and no reminder given. The
    // reminder is a saved flag, so unlike the door notice it does not come back in a new run.
    if (!(flags() & zfTutorialStarted) || (flags() & (zfTutorialPassed | zfReminded)) || guests() != 0) return;
    setFlag(zfReminded);
    steps::say(kZookeeper, txtzookeeper_whereareyougoingohyoureinarush);
    steps::say(kZookeeper, txtzookeeper_welldontforgetaboutcapturingthosebeasties);
}

void Zookeeper_remindAboutWarpBolt(Coro&) { remindAboutWarpBolt(); }

// The lesson stays open: no flag changes, and the creature is replaced only if none is left.
void ZootelTutorialFailTooMuchHP(Coro&) {
    steps::say(kZookeeper, txtzookeeper_yougottablasthimabitfirsthestoostrong);
    spawnFakeEnsis();
}

void ZootelTutorialFailDestroyed(Coro&) {
    steps::say(kZookeeper, txtzookeeper_oopsyoublastedtoomuch);
    spawnFakeEnsis();
}

void ZootelTutorialSuccess(Coro&) {
    // Only names the fee of 250; no shards move here. Payment waits for the next talk that reaches
    // the payout.
    steps::say(kZookeeper, txtzookeeper_woahitworkedillpayyoudshardsperbeastie, kFeePerGuest);
    steps::say(kZookeeper, txtzookeeper_nowifyoullexcusemeivegottapreparetherooms);
    setFlag(zfTutorialPassed);
}

void ZootelOnFirstCapture(Coro&) {
    steps::say(kZookeeperAlarmed, txtzookeeper_wowthatactuallyworked);
    steps::say(kZookeeperAlarmed, txtzookeeper_wehaveanewguestinthezootel);
    steps::say(kZookeeperAlarmed, txtzookeeper_youshouldcomevisitsometime);
    // The hero can die while the lines are running; then neither the achievement nor the seen flag
    // is given.
    if (systems::player::state.mode == systems::player::pmDead) return;
    steps::achievement("ACH_ZOO_FIRSTCAPTURE");
    setFlag(zfFirstCaptureSeen);
}

void ZootelOnXenoCapture(Coro&) {
    steps::lockInput();
    steps::say(kZookeeperAlarmed, txtzookeeper_ohheckles);
    steps::sound(113, 2048, 256, 128);
    steps::say(kZookeeperAlarmed, txtzookeeper_whatisthisnewguestimsurelygoingtodie);
    steps::wait(50);
    steps::sound(70, 768, 192, 128);
    steps::sound(31, 1024, 192, 128);
    steps::wait(10);
    steps::say(kZookeeperAlarmed, txtzookeeper_okayguestcontainedwellthatwasexciting);
    steps::achievement("ACH_ZOO_PENTHOUSE");
    steps::unlockInput();
}

void tryGiveMissedXenoAchievement() {
    // The guard is set only once the xeno is found among the caught species, so calls made before
    // that do not use up the one grant of the run.
    if (state.xenoBackupUsed || !has(spXeno)) return;
    state.xenoBackupUsed = true;
    steps::achievement("ACH_ZOO_PENTHOUSE");
}

}  // namespace scripts::zootelscripts

namespace scripts {

systems::actors::Actor* places::fakeEnsisForTheLesson() {
    // Actor positions are in 1/256 steps of the level point's units, so a coordinate of 100 is
    // passed as 25600.
    return systems::actors::createImpl(&actors::fake_ensis::FakeEnsisImpl,
                                       {kFakeEnsisForTheLesson.x * 256, kFakeEnsisForTheLesson.y * 256}, 0);
}

}  // namespace scripts
