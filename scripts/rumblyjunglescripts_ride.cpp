// Corvel's leaf ride: his talks at the lookout and in the glade, the ride's
// start, leave, recall, end and review, the pooki on the ride; and the small
// procedures the jungle's level calls in place (the yaomo chase, the shard
// rocks re-armed after an altar).
#include "actors/creatures/yaomo.h"
#include "actors/npcs/roster.h"
#include "actors/prop.h"
#include "savedata.h"
#include "scripts/places.h"
#include "scripts/rumblyjunglescripts.h"
#include "scripts/rumblyjunglescripts_internal.h"
#include "scripts/steps.h"
#include "systems/leafriderecall.h"
#include "systems/player.h"
#include "systems/spawners.h"
#include "wendle/pickups.h"

namespace scripts::rumblyjunglescripts {

namespace {

using namespace detail;
using systems::actors::Actor;
namespace recall = systems::leafriderecall;

constexpr uint32_t kRecallPoint = 367;  // on the lookout, beside the leaf
constexpr int32_t kInFrontOfCorvel = 40;
constexpr unsigned kRideExplained = 97;  // questActive
constexpr unsigned kCorvelCardSeen = 147;
constexpr unsigned kPooki3Received = 9;
constexpr unsigned kTenPookiQuest = 18;
constexpr uint8_t kFivePookiPath = 1u << 4;  // questPathFlags
constexpr uint8_t kPooki3 = 102;
constexpr uint16_t kShardrockKind = 57;

// The Corvel nearer the player: the one at the lookout or the one in the glade.
void approachCorvel() {
    steps::approach(steps::nearestOfKind(&actors::npcs::CorvelImpl, steps::playerCentre()), kInFrontOfCorvel);
}

void closeRecall() { recall::close(); }

void markFinishedWhenOnTheLeaf() {
    if (state.RumblyJungleLeafRideStarted && systems::player::isRidingOnLeaf()) setFlag(kRideFinished);
}

// ---- Corvel

void Corvel_FirstTime() {
    steps::sayLines(kCorvel, 1315, 1317);
    // He points down the ride: the camera looks ahead of the player.
    const auto& b = systems::player::state.body;
    const int64_t x = b.x + b.w * 128 + 128 * 256, y = b.y + b.h * 128 + 15 * 256;
    steps::cameraGlideTo(static_cast<int32_t>(x >> 8), static_cast<int32_t>(y >> 8), 5, true);
    steps::sayLines(kCorvel, 1318, 1319);
    steps::cameraGlideBackToPlayer(8);
    steps::say(kCorvel, 1320);
    steps::setQuestActive(kRideExplained);
}

void Corvel_Repeat() {
    steps::say(kCorvel, 1315);
    steps::say(kCorvel, 1320);
}

void Corvel_Bottom_Repeat() { steps::sayLines(kCorvel, 1322, 1323); }
void Corvel_Bottom_Fail() { steps::say(kCorvel, 1321); }

void Corvel_Bottom_Success() {
    steps::sayLines(kCorvel, 1322, 1323);
    steps::setQuestDone(kRideRewarded);
    steps::friendCard(kCorvelCard);
    steps::setQuestDone(kCorvelCardSeen);
}

}  // namespace

void TalkToCorvel(Coro&) {
    if (hasFriend(kCorvelCard)) steps::setQuestDone(kCorvelCardSeen);
    steps::lockInput();
    approachCorvel();
    if (!flag(kCorvelMet))
        Corvel_FirstTime();
    else
        Corvel_Repeat();
    setFlag(kCorvelMet);
    steps::unlockInput();
}

void TalkToCorvel_Bottom(Coro&) {
    steps::lockInput();
    approachCorvel();
    Corvel_Bottom_Repeat();
    steps::unlockInput();
}

// ---- the ride

void RumblyJungleLeafRideStart() {
    state.RumblyJungleLeafRideStarted = true;
    if (!recall::leafRideRecallSys) openLeafRideRecallSys(kRecallPoint, 0);
}

void RumblyJungleLeafRideLeave() {
    state.RumblyJungleLeafRideStarted = false;
    closeRecall();
}

void RumblyJungleLeafRideRecalled(Coro&) {
    if (!recall::LeafRideWipeout) return;
    Corvel_Bottom_Fail();
    recall::LeafRideWipeout = false;
}

// The started mark stays for the review at the bottom.
void RumblyJungleLeafRideEnd(Coro&) {
    markFinishedWhenOnTheLeaf();
    closeRecall();
}

void RumblyJungleLeafRideReview(Coro&) {
    if (!state.RumblyJungleLeafRideStarted || steps::questDone(kRideRewarded)) return;
    const bool finished = flag(kRideFinished);
    steps::lockInput();
    steps::yieldFrame();
    steps::waitUntil([] { return systems::player::state.onFloor; });
    approachCorvel();
    steps::wait(10);
    if (finished)
        Corvel_Bottom_Success();
    else
        Corvel_Bottom_Fail();
    steps::unlockInput();
    state.RumblyJungleLeafRideStarted = false;
}

void CollectRumblyJungleLeafRidePooki(Coro&) {
    auto& sav = savedata::sav;
    const pickups::GroupRange pooki = pickups::pickupGroups[9];
    int held = 0;
    for (unsigned kind = pooki.first; kind <= pooki.last; ++kind) held += steps::hasPickup(kind);
    if (steps::hasPickup(kPooki3)) steps::setQuestDone(kPooki3Received);
    if (held >= 5 && !steps::questDone(kFivePookiQuest)) {
        steps::setQuestActive(kFivePookiQuest);
        sav.questPathFlags = static_cast<uint8_t>(sav.questPathFlags & ~kFivePookiPath);
    }
    if (held >= 10 && !steps::questDone(kTenPookiQuest)) steps::setQuestActive(kTenPookiQuest);
    markFinishedWhenOnTheLeaf();
    closeRecall();
}

// ---- the yaomo chase: a player who walks left past the right trigger and
// then the left one is chased by the lower jungle's yaomo, brought round
// from the east when it is far away.

void yaomoTriggerR() { state.yaomoTriggerState = 2; }
void yaomoTriggerCancel() { state.yaomoTriggerState = 0; }

void yaomoTriggerL() {
    constexpr int64_t kFarEnough = 212;
    if (state.yaomoTriggerState == 2) {
        Actor* y = steps::firstOfKind(&actors::yaomo::YaomoImpl);
        if (y && y->body.x > (steps::playerCentre().x + kFarEnough) * 256) places::yaomoGivesChase(y);
    }
    state.yaomoTriggerState = 1;
}

// Drilled rocks are retired for the visit; the altar paths bring them back.
void restoreAllShardrockSpawners() {
    auto& records = systems::spawners::state;
    for (int64_t i = 0; i < records.count; ++i) {
        systems::spawners::Spawner& s = records.spawners[i];
        if (s.spawnInfo && s.spawnInfo->kind == kShardrockKind) s.disabledCount = 0;
    }
}

}  // namespace scripts::rumblyjunglescripts

namespace scripts {

void places::yaomoGivesChase(systems::actors::Actor* yaomo) {
    auto& words = actors::yaomo::dataOf(yaomo).words;
    if (steps::playerCentre().x > steps::centreOf(yaomo).x)
        words.attr1 |= actors::prop::kHFlip;
    else
        words.attr1 &= ~actors::prop::kHFlip;
    actors::yaomo::makeAngry(yaomo);
    yaomo->body.x = kYaomoGivesChase.x * 256;
    yaomo->body.y = kYaomoGivesChase.y * 256;
}

}  // namespace scripts
