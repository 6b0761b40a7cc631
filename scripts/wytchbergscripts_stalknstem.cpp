// Stalk'n'Stem, the two-voiced trader by the village green: he haggles over
// the Shrink Module by the shards the hero carries (full price, the bargain,
// or come back later), hands it over and starts the shrink tutorial with four
// rocks beside his stall, swoons the first time he sees the hero small, and
// gives his card only to a small hero. The trigger right of the stall ends
// the tutorial.
#include "actors/checkpoint.h"
#include "actors/chargeshot.h"
#include "actors/npcs/stalknstem.h"
#include "actors/shard/counter.h"
#include "actors/shard/shard.h"
#include "actors/shardrock/shardrock.h"
#include "drune/systems/camera.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scripts/wytchbergscripts.h"
#include "scripts/wytchbergscripts_internal.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "toasts.h"

namespace scripts::wytchbergscripts {

namespace {

using namespace detail;
using systems::actors::Actor;

// Both limits count as enough: 1000 shards buy at the bargain and 999 do not, while 99999 still
// cost the hero only 1000 and 100000 cost him all of them.
constexpr uint32_t kFullPrice = 100000, kBargain = 1000;
// Given as the counter's stay, so whoever shows it here has to end with hideCounter().
constexpr int64_t kCounterUntilHidden = 999999;
constexpr uint8_t kReturnToShipInTutorial = 5;
constexpr uint16_t kSavingToastFrames = 100;

// The tutorial's rocks: hard rocks that grow in, beside the stall.
constexpr drune::types::Vec2i kTutorialRocks[] = {{1024, 1008}, {1024, 1040}, {1248, 1024}, {1280, 1008}};

Actor* trader() { return steps::firstOfKind(&actors::npcs::StalkNStemImpl); }

// Does not check the balance itself; Reply and First compare the shards with the price before they
// come here. The price is taken even if no trader actor is found, only then without a payment to
// him.
void payTrader(uint32_t amount) {
    if (Actor* a = trader())
        actors::shard::Actor_Payment(a, amount, false);
    else
        actors::shard::spendShard(amount, kCounterUntilHidden);
}

void sayHint(uint8_t s) { steps::say(s, steps::gamepadPresent() ? lnSnHintGamepad : lnSnHintKeyboard); }

// The started flag steers the later talks and lets EndShrinkTutorial run, which also takes back
// the returnToShipMode set here.
void startShrinkTutorial() {
    setFlag(kShrinkTutorialStarted);
    if (Actor* c = steps::firstOfKind(&actors::checkpoint::CheckpointImpl); c && !actors::checkpoint::isActive(c))
        actors::checkpoint::activate(c);
    systems::player::state.returnToShipMode = kReturnToShipInTutorial;
    // The table is in pixels and actors are placed in 1/256 pixel, so the first rock's 1024, 1008
    // becomes 262144, 258048.
    for (const auto& p : kTutorialRocks)
        systems::actors::createImpl(&actors::shardrock::HardrockImpl, {p.x * 256, p.y * 256},
                                    actors::shardrock::kGrowsIn);
}

// Both prices end here, with the payment already made. The module is booked before the first line
// is spoken, and the tutorial is set up before the hint that needs its rocks.
void Stalknstem_GiveShrinkRayAndStartTutorial(uint8_t s) {
    steps::setQuestDone(kShrinkQuest);
    steps::give(kShrinkModulePickup);
    savedata::sav.upgradeBits = static_cast<uint16_t>(savedata::sav.upgradeBits | kShrinkModule);
    // Has to follow the new upgrade bit; a refresh before it would run while the save still lacked
    // the module.
    actors::chargeshot::refreshChargeShot();
    tryToStartHerbQuests();
    tryToStartBollyQuests();
    steps::say(kDeduver, lnDdWhatDoesItDo);
    steps::say(s, lnSnWeDontKnow);
    startShrinkTutorial();
    sayHint(s);
    steps::say(s, lnSnShootGetsSmall);
    steps::say(s, lnSnEvenYourself);
    steps::say(s, lnSnShootYourself);
}

void Stalknstem_SomehowHasEnough(uint8_t s) {
    payTrader(kFullPrice);
    steps::wait(10);
    // Set on the full price only; the bargain leaves it clear.
    setFlag(kPaidFullPrice);
    Stalknstem_GiveShrinkRayAndStartTutorial(s);
}

// Shared by the first talk and the later ones. The shards are read once, before any payment, so
// the branch is settled by what the hero brought.
void Stalknstem_Reply(uint8_t s) {
    actors::shard::showCounter(kCounterUntilHidden);
    const uint32_t shards = savedata::sav.shards;
    // Met on a later visit, since First sends the hero here only when he has less than the full
    // price.
    if (shards >= kFullPrice) {
        steps::say(kDeduver, lnDdSpecialOffer);
        steps::say(kStalknstem, lnSnStayCalm);
        steps::say(kStalknstem, lnSnTakeItSold);
        Stalknstem_SomehowHasEnough(s);
    } else if (shards < kBargain) {
        steps::say(kDeduver, lnDdIllComeBackSoon);
        steps::say(s, lnSnDontForgetWytchberg);
        // Nothing is sold and the tutorial flag stays clear, so the next talk goes through Repeat
        // and back to Reply with a fresh count.
        setFlag(kSentAwayPoor);
    } else {
        steps::say(kDeduver, lnDdBigDiscountLetsDoIt);
        payTrader(kBargain);
        steps::wait(10);
        Stalknstem_GiveShrinkRayAndStartTutorial(s);
    }
    hideCounter();
}

void Stalknstem_First(uint8_t s) {
    steps::say(s, lnSnIWannaTalkFirst);
    steps::say(s, lnSnShutYourBeak);
    steps::say(kDeduver, lnDdExcuseMe);
    steps::say(s, lnSnHulloExplorer);
    steps::say(s, lnSnListenHearThis);
    steps::say(s, lnSnWeDidntStealIt);
    steps::say(kDeduver, lnDdDoYouHaveSomething);
    steps::say(s, lnSnAllYoursFor100000);
    // Reply shows and hides the counter itself, which is why this path returns before the
    // showCounter below.
    if (savedata::sav.shards < kFullPrice) {
        steps::say(kDeduver, lnDdWhatEvenIsIt);
        steps::say(s, lnSnHowAbout1000);
        Stalknstem_Reply(s);
        return;
    }
    actors::shard::showCounter(kCounterUntilHidden);
    steps::say(kDeduver, lnDdSeemsLikeALot);
    steps::say(kDeduver, lnDdLetsDoIt);
    steps::say(kStalknstem, lnSnHeSaidHedBuyIt);
    steps::say(kStalknstem, lnSnStayCalm);
    steps::say(kStalknstem, lnSnTakeItSold);
    Stalknstem_SomehowHasEnough(s);
    hideCounter();
}

void Stalknstem_Repeat(uint8_t s) {
    steps::say(s, lnSnTodayOnly1000);
    Stalknstem_Reply(s);
}

void Stalknstem_Repeat_Tutorial(uint8_t s) {
    sayHint(s);
    steps::say(s, lnSnSimplyShootYourself);
}

// The card's bit in the save makes this a single gift, so Done can call it at each talk with a
// small hero.
void Stalknstem_GiveFriendCard() {
    if (savedata::testBit(savedata::sav.friendBits, kStalknstemCard)) return;
    steps::setQuestDone(kStalknstemCardGiven);
    steps::friendCard(kStalknstemCard);
}

void Stalknstem_Done(uint8_t s) {
    if (::player_isDodaRovwell()) {
        steps::say(s, lnSnCuteMicroPup);
        Stalknstem_GiveFriendCard();
    } else {
        steps::say(s, lnSnBackInBigMode);
    }
}

}  // namespace

void TalkToStalknstem(Coro&) {
    steps::lockInput();
    steps::standWithin(1147, 1162, 1150, 1154, true);
    const uint8_t s = actors::npcs::hasSecondLook(trader()) ? kStalknstemRich : kStalknstem;
    // The ended flag is tested before the started one, because the started flag stays set after
    // the tutorial.
    if (flag(kShrinkTutorialEnded)) {
        Stalknstem_Done(s);
    } else if (flag(kShrinkTutorialStarted)) {
        // A hero who is small during the tutorial already gets the closing talk and the card; the
        // tutorial itself goes on until its trigger is reached.
        if (::player_isDodaRovwell())
            Stalknstem_Done(s);
        else
            Stalknstem_Repeat_Tutorial(s);
    } else if (flag(kStalknstemTalkedTo)) {
        Stalknstem_Repeat(s);
    } else {
        Stalknstem_First(s);
        // Set once the first talk is over, whether or not he bought.
        setFlag(kStalknstemTalkedTo);
    }
    steps::unlockInput();
}

void ShrinkTutorial_Shrunk(Coro&) {
    steps::lockInput();
    Actor* a = trader();
    if (!a) {
        // Input is already locked at this point, so leaving early has to free it again.
        steps::unlockInput();
        return;
    }
    const auto& b = a->body;
    // Positions are in 1/256 pixel and sizes in pixels, so half a size is size * 128: a width of
    // 32 adds 4096, which is 16 pixels.
    drune::systems::camera::smoothLook({b.x + b.w * 128, b.y + b.h * 128}, 4);
    steps::wait(20);
    steps::say(kStalknstem, lnSnYoureAdorable);
    drune::systems::camera::stopLooking(4);
    steps::wait(20);
    steps::unlockInput();
}

void EndShrinkTutorial(Coro&) {
    // Crossing the trigger before the purchase does nothing, and a second crossing finds the ended
    // flag.
    if (!flag(kShrinkTutorialStarted) || flag(kShrinkTutorialEnded)) return;
    setFlag(kShrinkTutorialEnded);
    systems::player::state.returnToShipMode = 0;
    // Every rock goes, and the ground where it stood is the map's again (a
    // rock stands in the cells while it lives and does not give them back).
    namespace actorsys = systems::actors;
    for (Actor* a = actorsys::firstActor(); a;) {
        // Taken before the rock can be destroyed, as its link to the next actor can't be relied on
        // afterwards.
        Actor* next = actorsys::nextActor(a);
        if (a->impl == &actors::shardrock::HardrockImpl) {
            // The key holds y in the upper 32 bits and x in the lower. Going through uint32_t
            // keeps a negative x from spilling its sign into y's half. A body at x 0x40000, y
            // 0x3F000 gives 0x0003F00000040000. It is built from the body, so this must come
            // before destroyActor.
            actors::shardrock::restoreHardrockCells(static_cast<int64_t>(
                static_cast<uint64_t>(static_cast<uint32_t>(a->body.y)) << 32 | static_cast<uint32_t>(a->body.x)));
            actorsys::destroyActor(a);
        }
        a = next;
    }
    toasts::showSavingToast(kSavingToastFrames);
    // Saved last, after the flag is set and the rocks are gone.
    savedata::save();
}

}  // namespace scripts::wytchbergscripts
