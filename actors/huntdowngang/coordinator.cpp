// The gang fight's coordinator: an engine system that paces the fight on the
// rising lift (six stops, a robot at each), rotates the members in and out
// while the lift rides, heals the survivors after the mid-fight script,
// starts the scripts as members fall, keeps the player on the lift and steers
// and bounds the camera around it.
#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "actors/huntdowngang/members_internal.h"
#include "actors/huntdowngang_projectiles.h"
#include "actors/liftplatform.h"
#include "actors/movingplatform.h"
#include "actors/robots/maintenancebot.h"
#include "actors/robots/scanbot.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "savedata.h"
#include "scriptstarters.h"
#include "systems/bosshealthbar.h"
#include "systems/camerapreupdate.h"
#include "systems/cellflags.h"
#include "systems/cutscene.h"
#include "systems/player.h"
#include "systems/shipdustfx.h"
#include "systems/world.h"

namespace actors::huntdowngang {

namespace {

constexpr Vec2f px(int32_t x, int32_t y) { return {x * 256, y * 256}; }

}  // namespace

// Each row asks for one robot in all. The scan bots' spawn points lie 32 pixels above the lift's
// stop, at x 320 or 704, just outside the arena's 352 to 672.
const PhaseRow Phases[kPhases] = {
    {4032 * 256, 0, 1, {px(320, 4000)}, 1},
    {3200 * 256, 1, 1, {px(320, 3168)}, 0},
    {2560 * 256, 0, 1, {px(704, 2528)}, 1},
    {1920 * 256, 1, 2, {px(320, 1888), px(704, 1888)}, 0},
    {1280 * 256, 0, 2, {px(320, 1248), px(704, 1248)}, 1},
    {640 * 256, 1, 2, {px(320, 608), px(704, 608)}, 0},
};

namespace {

namespace lift = actors::liftplatform;
namespace robots = actors::robots;
namespace camera = drune::systems::camera;
namespace player = systems::player;
namespace world = systems::world;
using drune::systems::System;
using detail::Member;
using detail::member;

constexpr int32_t kMarginOpen = 20 * 256;
constexpr int32_t kArenaLeft = 352, kArenaRight = 672, kArenaMiddle = 512;  // pixels
constexpr int16_t kRotationTime = 480, kCooldown = 100;
constexpr int16_t kSpawnGap = 60, kPhaseTime = 300;
constexpr int32_t kLiftSpeed = 256, kRideSpeed = 512, kEnragedSpeed = 384;
constexpr uint16_t kSfxHeal = 47;
constexpr int64_t kScriptStack = 16384;

// The fight while the coordinator is open, else none.
Fight* coordinator() { return state.huntdownGangBossCoordinator ? &state.fight : nullptr; }
Counters& counters() { return state.counters; }
int difficulty() { return detail::difficulty(); }

// The members in the order the fight counts them.
std::array<Actor*, kMembers> members(const Fight& c) { return {c.vuviRevur.get(), c.rarevu.get(), c.riveze.get()}; }

// Accepts null, unlike hidden, whose callers must have checked the pointer already.
bool alive(Actor* m) { return m && member(m).health > 0; }
bool hidden(Actor* m) { return (m->flags & systems::actors::afNoDraw) != 0; }

// One bar unit stands for 6 health, rounded up so that a living member never shows an empty bar: 1
// health gives 1 unit, 13 give 3.
int64_t barLength() { return (huntdownActorMaxHealth() + 5) / 6; }

void setBar(Actor* m) {
    const uint8_t bar = detail::barIndexOf(m);
    if (bar != kNoBar) systems::bosshealthbar::setValue((member(m).health + 5) / 6, bar);
}

int32_t liftTop(Actor* l) { return l->body.y; }

// ---- the robots

bool isRobot(const Actor* a) { return a->impl == &robots::ScanBotImpl || a->impl == &robots::MaintenanceBotImpl; }

// Refreshed on each update for teleportInNextMember. The mean is of the robots' centres in 24.8;
// with no robots it is 0, so robotCount has to be checked before it is used.
void countRobots(Fight& c) {
    int64_t n = 0, sum = 0;
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
        if (!isRobot(a)) continue;
        ++n;
        sum += a->body.x + a->body.w * 128;
    }
    c.robotCount = n;
    c.robotMeanX = n ? static_cast<int32_t>(sum / n) : 0;
}

void spawnScanBot(const Fight& c) {
    const PhaseRow& row = Phases[c.phase];
    const Vec2f at = row.spawnPoints[korri::utils::randomBelow(static_cast<int32_t>(row.spawnPointCount))];
    // A bot that starts left of the arena flies right at 3 to 5 pixels a frame, one from the other
    // side flies left at the same speeds, and both start upwards at 3.
    const bool left = at.x < kArenaLeft * 256;
    Actor* bot = systems::actors::createImpl(&robots::ScanBotImpl, at, left ? 5u : 4u);
    if (!bot) return;
    const int32_t vx = left ? korri::utils::randomBelow(513) + 768 : korri::utils::randomBelow(513) - 1280;
    robots::scanbot::setVelocity(bot, vx, -768);
}

void spawnMaintenanceBot(const Fight& c) {
    Actor* l = c.lift.get();
    if (!l) return;
    // The random part spans 288 pixels, so x runs from 368 to 656, inside the arena, 200 pixels
    // above the lift's top.
    const Vec2f at = {368 * 256 + korri::utils::randomBelow(73729), liftTop(l) - 200 * 256};
    Actor* bot = systems::actors::createImpl(&robots::MaintenanceBotImpl, at, 0x8000000u);
    if (!bot) return;
    robots::maintenancebot::setBumped(bot);
    robots::maintenancebot::setState(bot, robots::mbDrillReady);
}

// ---- the scripts: started only while no other runs, else kept for later

void startPendingScripts(Fight& c) {
    // At most one script starts per call. If both are pending the middle one goes first, and the
    // end waits for a later call that finds no script running.
    if (systems::cutscene::scriptInProgress()) return;
    if (c.middlePending) {
        c.middlePending = false;
        starters::runHuntdownMiddle();
    } else if (c.endPending) {
        c.endPending = false;
        starters::runHuntdownEnd();
    }
}

// ---- the update

void marginSpring(Fight& c) {
    // A damped spring: the distance to the target feeds the speed, which keeps 243/256 of itself
    // each update. Closing from 5120 to 0 starts with -40 * 243 >> 8 = -38, a fraction of a pixel,
    // and gathers pace from there.
    c.cameraMarginSpeed = ((((c.cameraMarginTarget - c.cameraMargin) >> 7) + c.cameraMarginSpeed) * 243) >> 8;
    c.cameraMargin += c.cameraMarginSpeed;
}

void clampPlayer(const Fight& c) {
    if (!c.playerClamping || !c.lift.get()) return;
    drune::types::Body& b = player::state.body;
    if (b.x <= kArenaLeft * 256) b.x = kArenaLeft * 256;
    // The limit is for the body's left edge, so the width comes off: a body 16 wide stops at x
    // 656.
    const int32_t right = (kArenaRight - b.w) * 256;
    if (b.x >= right) b.x = right;
}

void healUp(Fight& c) {
    // Heals in ticks, the first on the 31st update after resumeFight and the others 11 updates
    // apart. The sound's second argument rises by 853 a tick and ends at 4436 however many ticks
    // there are.
    if (c.healTicks == 0) return;
    if (c.healCountdown > 0) {
        --c.healCountdown;
        return;
    }
    drune::audio::playSound(kSfxHeal, (5 - c.healTicks) * 853 + 1024, 256);
    --c.healTicks;
    c.healCountdown = 10;
    for (Actor* m : {c.vuviRevur.get(), c.riveze.get(), c.rarevu.get()}) {
        // The fallen are skipped, so healing cannot bring a member back.
        if (!alive(m)) continue;
        Member& d = member(m);
        // 6 health is one unit of the bar. The cap keeps the value within the bar's length.
        d.health = static_cast<int16_t>(std::min<int>(d.health + 6, huntdownActorMaxHealth()));
        setBar(m);
    }
}

void countMembers(const Fight& c) {
    uint8_t living = 0;
    int16_t shown = 0;
    for (Actor* m : members(c)) {
        if (!m) continue;
        if (alive(m)) ++living;
        // Visibility is counted apart from health, so a fallen member still being drawn counts as
        // shown.
        if (!hidden(m)) ++shown;
    }
    counters().currentAliveCount = living;
    counters().visibleCount = shown;
}

// True while the lift's hold keeps the fight waiting.
bool liftHold(Fight& c, Actor* l) {
    if (c.liftHold == 0) return false;
    // The hold is a countdown whose last values are steps: above 2 it counts down with the lift
    // standing, 2 sends the lift on, 1 waits until it arrives and 0 is no hold. A hold of 60
    // counts for 58 updates and starts the lift on the 59th.
    if (c.liftHold == 2) {
        lift::climbOn(l, c.enraged ? kEnragedSpeed : kRideSpeed);
        c.liftHold = 1;
    } else if (c.liftHold == 1) {
        if (!lift::isMoving(l)) {
            // Ends the fast ride of the hold; an enraged fight keeps its own speed.
            if (!c.enraged) lift::setMaxSpeed(l, kLiftSpeed);
            c.liftHold = 0;
        }
    } else {
        --c.liftHold;
    }
    // With an enraged survivor the hold goes on counting but no longer blocks the fight, so ride
    // and stop run alongside it.
    return c.liftHold != 0 && !(c.enraged && counters().currentAliveCount > 0);
}

void holdLift(Fight& c, Actor* l, uint16_t frames) {
    lift::stop(l);
    c.liftHold = frames;
}

// The lift rides: one member at a time while all three live, the next
// brought in after the cooldown.
void ride(Fight& c, Actor* l) {
    Counters& k = counters();
    const uint8_t living = k.currentAliveCount;
    // lastStopAliveCount changes only at a stop or when the fight starts, so this compares with
    // the last stop: a member fell during the ride. The lift halts, then hurries to the stop,
    // where the loss is dealt with.
    if (living < 3 && k.lastStopAliveCount == 3) return holdLift(c, l, 60);
    if (living == 1 && k.lastStopAliveCount >= 2) {
        holdLift(c, l, 50);
        c.enraged = difficulty() != 0;
        return;
    }
    if (living == 0) return holdLift(c, l, 40);
    // While all three live and one is out on the lift, no other is brought in; only the rotation
    // timer runs.
    if (living == 3 && k.visibleCount > 0) {
        if (k.combatRotationTimer > 0) --k.combatRotationTimer;
        return;
    }
    if (k.combatCooldownTimer > 0) {
        --k.combatCooldownTimer;
        return;
    }
    // Nobody is brought in shortly before the lift arrives.
    if (lift::isNearTarget(l)) return;
    // The timers restart only when someone came in, so a refused attempt is repeated on the next
    // update.
    if (teleportInNextMember()) {
        k.combatCooldownTimer = kCooldown;
        k.combatRotationTimer = kRotationTime;
    }
}

void spawnRobots(Fight& c) {
    // Taken before this call spawns anything, so it turns false on the update after the last robot
    // came, not on the same one.
    c.robotsPending = c.scanBotsToSpawn > 0 || c.maintenanceBotsToSpawn > 0;
    if (c.spawnCountdown > 0) {
        --c.spawnCountdown;
        return;
    }
    // Restarted even when nothing is left to spawn. With setPhase's starting value the first robot
    // comes on the 61st call.
    c.spawnCountdown = kSpawnGap;
    if (c.scanBotsToSpawn > 0) {
        --c.scanBotsToSpawn;
        spawnScanBot(c);
    }
    if (c.maintenanceBotsToSpawn > 0) {
        --c.maintenanceBotsToSpawn;
        spawnMaintenanceBot(c);
    }
}

// The lift stands at a stop: the scripts when members fell, the robots, and
// the stop's time (at most 30 frames after its last robot came).
void stop(Fight& c, Actor* l) {
    // With the player dead the stop freezes: no scripts, no robots and no move to the next phase.
    if (player::state.mode == player::pmDead) return;
    Counters& k = counters();
    const uint8_t living = k.currentAliveCount;
    // A loss is acted on once, because the count is stored at the end of this block. Only a step
    // from 3 to exactly 2 asks for the middle script; falling from 3 straight to 1 skips it.
    if (living != k.lastStopAliveCount) {
        if (k.lastStopAliveCount == 3 && living == 2) c.middlePending = true;
        if (living == 1 && k.lastStopAliveCount >= 2 && difficulty() != 0) {
            lift::setMaxSpeed(l, kEnragedSpeed);
            c.enraged = true;
        }
        if (living == 0) c.endPending = true;
        k.lastStopAliveCount = living;
    }
    startPendingScripts(c);
    // Checked again because the call above may just have started a script.
    if (systems::cutscene::scriptInProgress()) return;
    spawnRobots(c);
    // Only one of the timers runs at a time: the cooldown while nobody is shown, else the
    // rotation.
    int16_t& timer = k.visibleCount == 0 ? k.combatCooldownTimer : k.combatRotationTimer;
    if (timer > 0) --timer;
    // Once no robots are pending, a long wait is cut to 29, and the next phase starts 29 updates
    // later. A timer already at 40 or less simply runs out.
    if (!c.robotsPending && c.phaseTimer >= 41) c.phaseTimer = 29;
    else if (--c.phaseTimer <= 0) nextPhase();
}

void update(System*) {
    Fight& c = state.fight;
    marginSpring(c);
    clampPlayer(c);
    // Everything below needs all three actors to exist, even the fallen. The camera margin and the
    // player's clamp do not and go on without them.
    if (!c.vuviRevur.get() || !c.rarevu.get() || !c.riveze.get()) return;
    healUp(c);
    countRobots(c);
    // Must come before ride and stop, which decide by these counts.
    countMembers(c);
    // Healing and counting go on during a pause; only the lift, the robots and the rotation wait.
    if (c.paused) return;
    // Without a lift there is nothing to ride or stop at.
    Actor* l = c.lift.get();
    if (!l) return;
    if (liftHold(c, l)) return;
    if (lift::isMoving(l)) ride(c, l);
    else stop(c, l);
}

void close(System* s) {
    counters().currentAliveCount = 0;
    counters().lastStopAliveCount = 0;
    // The flag is shared with the moving platforms and would outlast the fight, leaving them
    // standing.
    actors::movingplatform::stopMovingPlatforms = false;
    if (s) s->procs = nullptr;
    // From here on coordinator() returns null, so the script calls that ask it do nothing until
    // the next open.
    state.huntdownGangBossCoordinator = nullptr;
    state.fight = {};
}

const char* getName() { return "huntdownGangBossCoordinator"; }

constexpr drune::systems::SystemProcs huntdownGangBossCoordinator_Procs = {
    .update = update, .close = close, .getName = getName};

// The first live lift of the active list.
Actor* findLift() {
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &lift::LiftPlatformImpl) return a;
    return nullptr;
}

Vec2f centreOf(const Actor* a) { return {a->body.x + a->body.w * 128, a->body.y + a->body.h * 128}; }

int64_t abs64(int64_t v) { return v < 0 ? -v : v; }

}  // namespace

void openHuntdownGangBossCoordinator() {
    System* s = drune::systems::newSystem<System>(&huntdownGangBossCoordinator_Procs);
    state.huntdownGangBossCoordinator = s;
    Fight& c = state.fight;
    c = {};
    // Opens waiting; the fight runs once startFight clears this.
    c.paused = true;
    c.phase = 0;
    const drune::types::Vec2i centre = camera::cameraCenter;
    c.customFocusTarget = {centre.x * 256, centre.y * 256};
    // The custom focus begins at the camera's present centre, so the view glides to the fight
    // instead of jumping.
    camera::customFocus = c.customFocusTarget;
    systems::shipdustfx::loadShipDust();
    c.cameraMargin = c.cameraMarginTarget = kMarginOpen;
    c.cameraMarginSpeed = 0;
    // Gives the camera's test for a leap of the focus a valid value to compare with on its first
    // call.
    c.lastFocusY = camera::primaryFocus.y;
    openCameraPreUpdateSys(huntdownCameraShenanigans);
    // A first guess that assignActors replaces with the lift it is given.
    c.lift = ActorRef(findLift());
    drune::systems::addSystem(s);
}

void assignActors(Actor* l, Actor* vuviRevur, Actor* rarevu, Actor* riveze) {
    Fight* c = coordinator();
    if (!c) return;
    c->lift = ActorRef(l);
    c->vuviRevur = ActorRef(vuviRevur);
    c->rarevu = ActorRef(rarevu);
    c->riveze = ActorRef(riveze);
}

bool huntdownFightStarted() { return coordinator() && !coordinator()->paused; }

void puppetMode() {
    Fight* c = coordinator();
    if (!c) return;
    c->paused = true;
    for (Actor* m : members(*c))
        if (m) setState(m, gsPuppet);
}

void setPlayerClamping(bool on) {
    if (Fight* c = coordinator()) c->playerClamping = on;
}

void startFight() {
    Fight* c = coordinator();
    if (!c) return;
    Counters& k = counters();
    k.combatCooldownTimer = kCooldown;
    k.combatRotationTimer = kRotationTime;
    c->paused = false;
    const std::array<Actor*, kMembers> byPick = {c->vuviRevur.get(), c->rarevu.get(), c->riveze.get()};
    Actor* picked = byPick[korri::utils::randomBelow(3)];
    // One member picked at random opens the fight; the other two are sent out and come in later by
    // rotation. Recording the pick makes the rotation go on from it.
    if (picked) setState(picked, gsReady);
    c->lastTeleported = ActorRef(picked);
    for (Actor* m : members(*c))
        if (m && m != picked) teleportOut(m);
    // Both counts are set by hand, so the first ride sees no loss before a stop has compared them.
    k.currentAliveCount = k.lastStopAliveCount = 3;
    // Row 0 is passed over at the start; it comes up when the phases wrap round.
    setPhase(1);
    // These indices must match the order of the bars shown below, as setBar writes through them.
    k.vuviRevurBarIndex = 0;
    k.rivezeBarIndex = 1;
    k.rarevuBarIndex = 2;
    const int64_t bars[3] = {barLength(), barLength(), barLength()};
    systems::bosshealthbar::show(bars);
    for (int64_t i = 0; i < 3; ++i) systems::bosshealthbar::setValue(barLength(), i);
    c->cameraMarginTarget = 0;
}

void pauseFight() {
    Fight* c = coordinator();
    if (!c) return;
    c->paused = true;
    actors::movingplatform::stopMovingPlatforms = true;
    for (Actor* m : members(*c)) {
        if (!m) continue;
        const uint8_t s = member(m).state;
        // Members already out or dying are left alone, so a death in progress plays on through the
        // pause.
        if (s != gsOut && s != detail::shapeOf(m).dyingState) teleportOut(m);
    }
    systems::bosshealthbar::hide();
    c->cameraMarginTarget = kMarginOpen;
}

void resumeFight() {
    Fight* c = coordinator();
    if (!c) return;
    actors::movingplatform::stopMovingPlatforms = false;
    c->paused = false;
    for (Actor* m : members(*c))
        if (m && member(m).state == gsPuppet) setState(m, gsReady);
    int64_t lengths[kMembers] = {};
    int64_t bars = 0;
    for (Actor* m : members(*c)) {
        if (!m) continue;
        // Bars are dealt anew without gaps: with rarevu fallen, vuviRevur gets 0 and riveze 1. The
        // fallen get kNoBar, which setBar ignores.
        uint8_t& index = detail::barIndexOf(m);
        if (!alive(m)) {
            index = kNoBar;
            continue;
        }
        index = static_cast<uint8_t>(bars);
        lengths[bars++] = barLength();
    }
    systems::bosshealthbar::show(std::span<const int64_t>(lengths, static_cast<size_t>(bars)));
    // After show, since the bars have to exist before the survivors' current health is written to
    // them.
    for (Actor* m : members(*c))
        if (alive(m)) setBar(m);
    if (!systems::world::state.quickBossFights) {
        // Three ticks and one more per difficulty step: at difficulty 2 that is 5 ticks, up to 30
        // health for each survivor.
        c->healTicks = static_cast<uint16_t>(3 + difficulty());
        c->healCountdown = 30;
    }
    if (Actor* l = c->lift.get()) lift::setMaxSpeed(l, kLiftSpeed);
    const bool robotsLeft = c->scanBotsToSpawn > 0 || c->maintenanceBotsToSpawn > 0;
    // A stop interrupted before its robots came gets more time, so they can still arrive.
    c->phaseTimer = robotsLeft ? 180 : 50;
    counters().combatCooldownTimer = robotsLeft ? kCooldown : 60;
    c->cameraMarginTarget = 0;
}

void endFight() {
    Fight* c = coordinator();
    if (!c) return;
    // Unlike pauseFight, this leaves the members and the health bars as they are.
    c->paused = true;
    actors::movingplatform::stopMovingPlatforms = true;
    c->cameraMarginTarget = kMarginOpen;
}

void killAllRobots() {
    using Die = void (*)(Actor*);
    const std::pair<const systems::actors::ActorImpl*, Die> kinds[] = {
        {&robots::ScanBotImpl, robots::scanbot::die}, {&robots::MaintenanceBotImpl, robots::maintenancebot::die}};
    for (const auto& [kind, die] : kinds) {
        Actor* a = systems::actors::firstActor();
        while (a) {
            // Fetched before die runs, which may take the actor out of the list.
            Actor* next = systems::actors::nextActor(a);
            if (a->impl == kind) die(a);
            a = next;
        }
    }
}

void setPhase(int64_t phase) {
    Fight* c = coordinator();
    if (!c) return;
    // Brings negative numbers into range too: -1 gives (-1 + 6) % 6 = 5.
    c->phase = ((phase % kPhases) + kPhases) % kPhases;
    const PhaseRow& row = Phases[c->phase];
    if (Actor* l = c->lift.get()) lift::moveToTarget(l, row.liftTarget);
    c->robotsPending = false;
    // The stop's plan is rewritten whole, so robots the previous stop had not yet sent are
    // dropped.
    c->spawnCountdown = kSpawnGap;
    c->phaseTimer = kPhaseTime;
    c->scanBotsToSpawn = static_cast<int16_t>(row.scanBots);
    c->maintenanceBotsToSpawn = static_cast<int16_t>(row.maintenanceBots);
}

void nextPhase() {
    if (Fight* c = coordinator()) setPhase((c->phase + 1) % kPhases);
}

// Searches the 16-pixel columns around the player for two neighbouring free ones, three cells
// high, just above the lift. It returns their top-left corner, the leftmost pair or with fromRight
// the rightmost, or kNoSafePlace when there is no lift or no room.
Vec2f findGoodSpawnPoint(bool fromRight) {
    Fight* c = coordinator();
    Actor* l = c ? c->lift.get() : nullptr;
    if (!l) return kNoSafePlace;
    const drune::types::Vec2i p = player::bodyCenter(player::state.body);
    const bool onLeft = p.x < kArenaMiddle;
    // Keeps the search within 160 pixels of the player and inside the arena. A player at x 400
    // gives columns 22 to 35; column 22 starts at 352, the arena's left edge.
    const int64_t lo = std::max<int64_t>((p.x - 160) / 16, onLeft ? 22 : 24);
    const int64_t hi = std::min<int64_t>(onLeft ? 39 : 41, (p.x + 160) / 16);
    // With the lift's top at 3200 this is row 197, and rows 197 to 199 end exactly at 3200, so the
    // space checked stands on the lift.
    const int64_t row = ((liftTop(l) >> 8) - 44) >> 4;
    auto freeColumn = [&](int64_t col) {
        for (int64_t r = row; r < row + 3; ++r)
            if (world::flagsAt(col, r) & (world::cfSolid | world::cfHuntMarker)) return false;
        return true;
    };
    if (!fromRight) {
        for (int64_t col = lo; col < hi; ++col)
            if (freeColumn(col) && freeColumn(col + 1)) return {static_cast<int32_t>(col * 16 * 256), static_cast<int32_t>(row * 16 * 256)};
    } else {
        for (int64_t col = hi; col > lo; --col)
            if (freeColumn(col) && freeColumn(col - 1))
                return {static_cast<int32_t>((col - 1) * 16 * 256), static_cast<int32_t>(row * 16 * 256)};
    }
    return kNoSafePlace;
}

// Chooses who comes in, where and facing which way, by how many members live. False means nobody
// was brought in and the caller may try again; a true result also moves the rotation on while two
// or more live.
bool teleportInNextMember() {
    Fight* c = coordinator();
    if (!c) return false;
    Actor* v = c->vuviRevur.get();
    Actor* z = c->riveze.get();
    Actor* r = c->rarevu.get();
    Actor* living[kMembers];
    int n = 0;
    for (Actor* m : {v, z, r})
        if (alive(m)) living[n++] = m;
    const bool playerLeft = player::bodyCenter(player::state.body).x < kArenaMiddle;
    Actor* who = nullptr;
    bool faceRight = !playerLeft;
    Vec2f place = kNoSafePlace;
    if (n == 3) {
        Actor* last = c->lastTeleported.get();
        // The turn goes vuviRevur, riveze, rarevu and round again; with no last member known it
        // starts at vuviRevur.
        who = last == v ? z : last == z ? r : v;
        // The search starts on the side away from the player, and faceRight already points back
        // towards the player.
        place = findGoodSpawnPoint(playerLeft);
    } else if (n == 2) {
        Actor* out[2];
        int hiddenCount = 0;
        int32_t visibleX = 0;
        for (int i = 0; i < 2; ++i) {
            if (hidden(living[i])) out[hiddenCount++] = living[i];
            else visibleX = centreOf(living[i]).x;
        }
        bool sideRight = false;
        if (hiddenCount == 2) {
            who = out[(korri::utils::prngStep() >> 14) & 1];
            // With robots about, sideRight is the side they are on; the member comes in on the
            // other side and faces them.
            sideRight = c->robotCount > 0 ? c->robotMeanX > kArenaMiddle * 256 : (korri::utils::prngStep() & 1) != 0;
        } else if (hiddenCount == 1) {
            // The second of two survivors does not join while robots remain.
            if (c->robotCount > 0) return false;
            who = out[0];
            korri::utils::prngStep();  // drawn and not used
            // Here the other member takes the robots' place: the newcomer appears across from it,
            // facing it.
            sideRight = visibleX > kArenaMiddle * 256;
        } else {
            return false;
        }
        place = findGoodSpawnPoint(!sideRight);
        faceRight = sideRight;
    } else if (n == 1) {
        who = living[0];
        place = findGoodSpawnPoint(playerLeft);
    } else {
        return false;
    }
    if (place == kNoSafePlace) return false;
    // The place is a top-left corner, but the teleport is given the body's centre.
    const Vec2f at = {place.x + who->body.w * 128, place.y + who->body.h * 128};
    tryTeleportIn(who, at, faceRight);
    if (n >= 2) c->lastTeleported = ActorRef(who);
    return true;
}

int32_t getCameraInfluence(Actor* a) {
    if (isMember(a)) {
        const Member& m = member(a);
        const detail::Shape& s = detail::shapeOf(a);
        if (m.state == gsOut || (m.state == s.dyingState && m.stateTimer < 70)) return 0;
        // While the boomerang is out, half of the weight passes to it, so the pair still counts as
        // one member.
        if (a->impl == &RarevuImpl && systems::actors::dataOf<detail::Rarevu>(a).boomerang.get()) return 128;
        return 256;
    }
    if (a->impl == &actors::huntdowngang_projectiles::RarevuBoomerangImpl) {
        if (systems::cutscene::scriptInProgress()) return 0;
        Fight* c = coordinator();
        Actor* r = c ? c->rarevu.get() : nullptr;
        // Unless rarevu has been sent out, the boomerang carries the fixed half that its thrower
        // gave up.
        if (!r || member(r).state != gsOut) return 128;
        const drune::types::Body& p = player::state.body;
        const Vec2f b = centreOf(a);
        const int64_t dx = abs64(int64_t{p.x} + p.w * 128 - b.x), dy = abs64(int64_t{p.y} + p.h * 128 - b.y);
        return static_cast<int32_t>(std::min(std::clamp<int64_t>(dx / 10240, 0, 128), std::clamp<int64_t>(dy * 4 / 90, 0, 128)));
    }
    if (isRobot(a)) return 256;
    return 0;
}

void huntdownCameraShenanigans() {
    Fight* c = coordinator();
    if (!c) return;
    // A focus more than 200 pixels lower than on the last call is taken as a leap from the top of
    // the map to the bottom. Moving the custom focus by the map's height, in cells of 16 pixels,
    // spares the camera a long pan.
    if (camera::primaryFocus.y - c->lastFocusY > 200 * 256)
        camera::customFocus.y += static_cast<int32_t>(world::state.height * 16 * 256);
    if (Actor* l = c->lift.get()) {
        const int64_t bottom = (l->body.y >> 8) + l->body.h;
        const int64_t margin = c->cameraMargin >> 8;
        // The bounds travel with the lift. A margin of 0 leaves a window 210 pixels high ending at
        // the lift's underside; the open margin of 20 makes it 250.
        camera::cameraBounds.bottom = bottom + margin;
        camera::cameraBounds.top = bottom - 210 - margin;
    }
    int64_t sumX = 0, sumY = 0, total = 0;
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
        const int32_t w = getCameraInfluence(a);
        if (w == 0) continue;
        const Vec2f ctr = centreOf(a);
        sumX += int64_t{ctr.x} * w / 256;
        sumY += int64_t{ctr.y} * w / 256;
        total += w;
    }
    const Vec2f focus = camera::primaryFocus;
    Vec2f target = focus;
    // With a full weight of 256 or more the target is the actors' weighted mean alone: two of
    // weight 256 at x 400 and 600 give 500. Below that the primary focus fills the rest, so a
    // single 128 lands halfway between.
    if (total > 255) {
        target = {static_cast<int32_t>(sumX * 256 / total), static_cast<int32_t>(sumY * 256 / total)};
    } else if (total > 0) {
        target = {static_cast<int32_t>(sumX + int64_t{focus.x} * (256 - total) / 256),
                  static_cast<int32_t>(sumY + int64_t{focus.y} * (256 - total) / 256)};
    }
    c->customFocusTarget = target;
    c->lastFocusY = focus.y;
    // Covers a sixteenth of the remaining way each call: 160 pixels away means a step of 10.
    camera::customFocus.x += (target.x - camera::customFocus.x) >> 4;
    camera::customFocus.y += (target.y - camera::customFocus.y) >> 4;
}

// Clears the coordinator pointer along with the fight, so the module starts with no fight open.
void moduleInit() { state = {}; }
WENDLE_MODULE(578, actors_huntdowngang, moduleInit)
WENDLE_MODULE_STATE(actors_huntdowngang, state)

}  // namespace actors::huntdowngang

void openHuntdownGangBossCoordinator() { actors::huntdowngang::openHuntdownGangBossCoordinator(); }
