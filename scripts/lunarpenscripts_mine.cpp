// The mine shift: the entrance warden gives the drill on the first day,
// says the day's quota and drops the player through the nearest trapdoor;
// the shift ends with the quota filled or at the shaft's bottom (or by a
// faint or a teleport, which the mine records itself), and the lift brings
// the player up to the warden who comments on the result, by the streak of
// equal results, and takes the shards mined. The wardens at the mine's exit,
// at Rudodir's cell and at the barrier have their rounds of lines.
#include <algorithm>

#include "actors/chargeshot.h"
#include "actors/mech/trapdoor.h"
#include "actors/robots/prisonbot.h"
#include "actors/shard/shard.h"
#include "drune/scenes.h"
#include "savedata.h"
#include "scripts/lunarpenscripts.h"
#include "scripts/lunarpenscripts_internal.h"
#include "scripts/questlinks.h"
#include "scripts/steps.h"
#include "systems/lunarmine.h"
#include "systems/player.h"
#include "systems/playerinput.h"
#include "systems/world.h"

namespace scripts::lunarpenscripts {

namespace {

using namespace detail;
using systems::actors::Actor;
using systems::actors::ActorRef;
namespace mine = systems::lunarmine;

constexpr uint8_t kDrill = 3;                 // pickup kind
constexpr uint16_t kDrillOwned = 1u << 3;     // upgradeBits
constexpr uint16_t kDrillSound = 39;
constexpr int32_t kPrisonReturn = 264;
constexpr int32_t kAfterShift = 266;
constexpr int32_t kDepositLift = 5 * 256;     // the shards fly 5 px above the warden's centre
constexpr uint32_t kShardsAPiece = 6;
constexpr int64_t kShardCounterFrames = 80;

int quota() { return static_cast<int>(mine::getLunarMineQuota()); }

// ---- the entrance warden's lines, one entry a day

void drill_start1() {
    steps::say(kWarden, 2127);
    steps::give(kDrill);
    savedata::sav.upgradeBits = static_cast<uint16_t>(savedata::sav.upgradeBits | kDrillOwned);
    questlinks::tryToStartBollyQuests();
    actors::chargeshot::refreshChargeShot();
    steps::sound(kDrillSound);
    steps::say(kWarden, 2129, quota());
    steps::say(kWarden, 2128);
}
// The quota, Deduver's request for a day off and the warden's refusal.
void askForADayOff(uint16_t quotaLine, uint16_t refusal) {
    steps::say(kWarden, quotaLine, quota());
    steps::say(kDeduver, 2131);
    steps::say(kWarden, refusal);
}
void drill_start2() { askForADayOff(2130, 2132); }
void drill_start3() { askForADayOff(2133, 2134); }
void drill_start4() { askForADayOff(2135, 2136); }
void drill_start5() { askForADayOff(2137, 2138); }
void drill_start6() { steps::say(kWarden, 2139, quota()); }
constexpr void (*drill_starts[])() = {drill_start1, drill_start2, drill_start3, drill_start4, drill_start5, drill_start6};

// ---- the comments on the day's result, by the streak

void drill_results_good1() { steps::say(kWarden, 2160); }
void drill_results_good2() { steps::say(kWarden, 2161); }
void drill_results_good3() {
    steps::say(kWarden, 2162);
    steps::say(kWarden, 2163, savedata::sav.prisonDay);
}
constexpr void (*drill_results_good[])() = {drill_results_good1, drill_results_good2, drill_results_good3};

void drill_results_died1() { steps::sayLines(kWarden, 2144, 2145); }
void drill_results_died2() { steps::sayLines(kWarden, 2146, 2147); }
void drill_results_died3() { steps::sayLines(kWarden, 2148, 2149); }
void drill_results_died4() { steps::say(kWarden, 2158); }
constexpr void (*drill_results_died[])() = {drill_results_died1, drill_results_died2, drill_results_died3,
                                            drill_results_died4};

void drill_results_quota_missed1() { steps::say(kWarden, 2151); }
void drill_results_quota_missed2() { steps::say(kWarden, 2152); }
void drill_results_quota_missed3() { steps::sayLines(kWarden, 2153, 2155); }
void drill_results_quota_missed4() { steps::say(kWarden, 2156); }
constexpr void (*drill_results_quota_missed[])() = {drill_results_quota_missed1, drill_results_quota_missed2,
                                                    drill_results_quota_missed3, drill_results_quota_missed4,
                                                    drill_results_died4};

// The entry `index` (from 1) of a table, the last one for the longer streaks.
template <size_t N>
void sayStreak(void (*const (&table)[N])(), uint8_t index) {
    table[std::min<size_t>(index, N) - 1]();
}

// ---- the rounds at Rudodir's cell and at the barrier

void high_security_bot1() { steps::sayLines(kWarden, 2166, 2167); }
void high_security_bot2() { steps::say(kWarden, 2168); }
constexpr void (*high_security_bot[])() = {high_security_bot1, high_security_bot2};

void door_guard_bot1() { steps::sayLines(kWarden, 2169, 2170); }
void door_guard_bot2() { steps::say(kWarden, 2171); }
void door_guard_bot3() {
    steps::say(kDeduver, 2172);
    steps::say(kWarden, 2173);
    steps::say(kDeduver, 2174);
}
constexpr void (*door_guard_bot[])() = {door_guard_bot1, door_guard_bot2, door_guard_bot3};

// ---- the steps

Actor* nearestWarden() { return steps::nearestOfKind(&actors::prisonbot::PrisonBotImpl, steps::playerCentre()); }

void openLunarMineTrapdoor(Coro& coro) {
    Actor* trapdoor = steps::nearestOfKind(&actors::trapdoor::TrapdoorImpl, steps::playerCentre());
    if (!trapdoor) return;
    systems::world::setSwitch(actors::trapdoor::switchGroupOf(trapdoor) & 63, true);
    actors::trapdoor::openSingleTrapdoorInScript(coro, trapdoor);
}

// The shards held fly to the warden six at a time, each piece spent as it
// arrives; the last piece carries what is left, so that shards picked up
// while they fly stay with the player. A piece the pool has no room for is
// spent at once.
void prisonbotTakeShards() {
    Actor* bot = nearestWarden();
    if (!bot) return;
    const steps::Vec2i c = steps::centreOf(bot);
    const drune::types::Vec2f target = {c.x * 256, c.y * 256 - kDepositLift};
    uint32_t left = savedata::sav.shards;
    while (left > 0) {
        const uint32_t piece = std::min(left, kShardsAPiece);
        left -= piece;
        const steps::Vec2i from = steps::playerCentre();
        if (!actors::shard::createDepositedShard({from.x * 256, from.y * 256}, target, piece, false))
            actors::shard::spendShard(piece, kShardCounterFrames);
        steps::wait(6);
    }
}

// The exit warden keeps his desk by the lift's foot, out of the view of its
// top where the player comes up: the camera goes down to him for his comment
// on the day and the shards that fly down the shaft to him, and comes back
// up to the player after.
constexpr int32_t kShaftBesideTheWarden = 64;  // the view's centre left of his, over the lift's foot

void lookAtTheExitWarden() {
    const Actor* bot = nearestWarden();
    if (!bot) return;
    const steps::Vec2i c = steps::centreOf(bot);
    steps::cameraGlideAtDistanceSpeed(c.x - kShaftBesideTheWarden, c.y, 4, true);
    steps::cameraArrives();
}

void backUpToThePlayer() {
    steps::cameraReturnToPlayer(4, true);
    steps::cameraArrives();
}

// The shift is over: back up to the penitentiary with the sounds cut.
void backToThePenitentiary() {
    drune::scenes::cancelSfxOnSceneChange = true;
    steps::goToLevelPoint(kPrisonReturn);
}

}  // namespace

void LunarPen_TalkToMineshaftEntranceWarden(Coro& coro) {
    steps::lockInput();
    if (!(savedata::sav.upgradeBits & kDrillOwned)) {
        const ActorRef bot(nearestWarden());
        if (bot.get()) steps::approach(bot.get(), 32, 5);
        drill_starts[0]();
        steps::wait(5);
        openLunarMineTrapdoor(coro);
        if (bot.get()) {
            steps::wait(5);
            if (Actor* b = bot.get()) actors::prisonbot::kick(b);
        }
        steps::wait(20);
    } else {
        if (Actor* bot = nearestWarden()) steps::approach(bot, 48);
        const int day = std::max<int>(savedata::sav.prisonDay, 1);
        drill_starts[std::min(day - 1, 5)]();
        steps::wait(5);
        openLunarMineTrapdoor(coro);
        steps::wait(15);
    }
    steps::unlockInput();
}

void LunarPen_FilledQuota(Coro&) {
    mine::state.miningDayResult = mine::mrQuotaMet;
    steps::yieldFrame();
    steps::waitUntil([] { return systems::player::state.onFloor; });
    steps::lockInput();
    steps::wait(15);
    steps::say(kWarden, 2140, savedata::sav.shards);
    steps::fadeOut(0, 4);
    steps::wait(120);
    recordResult(mine::mrQuotaMet);
    backToThePenitentiary();
    steps::unlockInput();
}

void LunarPen_ReachedBottomOfMineshaft(Coro&) {
    steps::lockInput();
    steps::sayLines(kWarden, 2142, 2143);
    steps::fadeOut(0, 4);
    steps::wait(120);
    mine::state.miningDayResult = mine::mrMissed;
    steps::wait(0);
    recordResult(mine::mrMissed);
    backToThePenitentiary();
    steps::unlockInput();
}

void LunarPen_AfterLeavingMineshaft(Coro&) {
    // Only the player who came up on the lift (which locked the input).
    if (systems::playerinput::inputLock <= 0) return;
    const uint8_t result = mine::state.miningDayResult;
    if (state.drill_results_index != 0 && state.drill_results_yesterday == result)
        ++state.drill_results_index;
    else
        state.drill_results_index = 1;
    state.drill_results_index = std::min<uint8_t>(state.drill_results_index, 0xFE);
    state.drill_results_yesterday = result;
    steps::wait(15);
    const bool commented = result == mine::mrQuotaMet || result == mine::mrMissed || result == mine::mrDied;
    if (commented) lookAtTheExitWarden();
    switch (result) {
        case mine::mrQuotaMet:
            sayStreak(drill_results_good, state.drill_results_index);
            prisonbotTakeShards();
            steps::say(kWarden, 2164);
            break;
        case mine::mrMissed:
            sayStreak(drill_results_quota_missed, state.drill_results_index);
            prisonbotTakeShards();
            steps::say(kWarden, 2159);
            break;
        case mine::mrDied:
            sayStreak(drill_results_died, state.drill_results_index);
            prisonbotTakeShards();
            steps::say(kWarden, 2159);
            break;
        default:
            break;
    }
    if (commented) backUpToThePlayer();
    systems::player::setSavePoint(kAfterShift);
    steps::unlockInput();
}

void LunarPen_TalkToMineshaftExitWarden(Coro&) {
    steps::lockInput();
    if (Actor* bot = nearestWarden()) steps::approach(bot, 48);
    steps::say(kWarden, 2165);
    steps::unlockInput();
}

void LunarPen_TalkToRudodirWarden(Coro&) {
    steps::lockInput();
    if (Actor* bot = nearestWarden()) steps::approach(bot, -48);
    high_security_bot[state.highSecurityBotIndex % 2]();
    steps::unlockInput();
    state.highSecurityBotIndex = static_cast<uint8_t>((state.highSecurityBotIndex + 1) & 1);
}

void LunarPen_TalkToPrisonBarrierWarden(Coro&) {
    steps::lockInput();
    if (Actor* bot = nearestWarden()) steps::approach(bot, -48);
    door_guard_bot[state.doorGuardBotIndex % 3]();
    steps::unlockInput();
    state.doorGuardBotIndex = static_cast<uint8_t>((state.doorGuardBotIndex + 1) % 3);
}

}  // namespace scripts::lunarpenscripts
