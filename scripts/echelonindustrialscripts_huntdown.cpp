// The huntdown arena: the lift's ride up into the shaft, the three bounty
// hunters teleporting in with their taunts and the fight handed to the
// gang's coordinator; the pause when the first of them falls, the survivors
// lined up beside the hero for their banter; and their surrender, their
// card, the arena's floor cleared and the lift racing up out of the shaft.
#include <array>
#include <bit>
#include <cstdint>

#include "actors/huntdowngang/gang.h"
#include "actors/liftplatform.h"
#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "korri/platform.h"
#include "output/scenes/switches.h"
#include "savedata.h"
#include "scripts/echelonindustrialscripts.h"
#include "scripts/places.h"
#include "scripts/steps.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "systems/visuals/vis_elevator.h"
#include "systems/world.h"

namespace scripts::echelonindustrialscripts {

namespace {

namespace hg = actors::huntdowngang;
namespace lift = actors::liftplatform;
namespace cam = drune::systems::camera;
namespace player = systems::player;
namespace world = systems::world;
namespace elevator = systems::visuals::vis_elevator;
using systems::actors::Actor;
using systems::actors::ActorRef;

constexpr uint8_t kMowMan = 71, kAnnaConda = 72, kRarevu = 73;
constexpr uint32_t kGangMet = 1u << 6, kGangBeaten = 1u << 7;  // of echelonFlags
constexpr int32_t kArenaSavePoint = 258;
constexpr uint8_t kGangCard = 58;
constexpr int32_t kUpperCity = 17;
constexpr uint8_t kRideJingle = 147, kHuntdownSong = 74;
constexpr int32_t kLiftSpeed = 256, kRepeatLiftSpeed = 512;
constexpr int32_t kOutOfShaft = -9999 * 256;   // 24.8: the lift's target on the way out
constexpr int32_t kLongestRide = 600;          // frames the ride up may take before the script goes on
constexpr int64_t kSafeFirstColumn = 22, kSafeLastColumn = 41;
constexpr uint16_t kWhite = 0x7FFF, kSoftWhite = 0x7FFB;

int32_t px(int32_t pixels) { return pixels * 256; }

bool alive(Actor* m) { return hg::view(m).health > 0; }
bool hidden(Actor* m) { return (m->flags & systems::actors::afNoDraw) != 0; }
bool playerDead() { return player::state.mode == player::pmDead; }

// The lift and the three members, in the order Anna Conda, Rarevu, Mow Man.
struct Gang {
    Actor* lift;
    std::array<Actor*, hg::kMembers> members;
    bool complete() const { return lift && members[0] && members[1] && members[2]; }
};

Gang findGang() {
    return {steps::firstOfKind(&lift::LiftPlatformImpl),
            {steps::firstOfKind(&hg::VuviRevurImpl), steps::firstOfKind(&hg::RarevuImpl),
             steps::firstOfKind(&hg::RivezeImpl)}};
}

// One log line naming what the arena lacks.
void logMissing(const char* script, const Gang& g, const char* then) {
    korri::logf("%s: the arena has no %s; %s", script,
                !g.lift ? "lift" : !g.members[0] ? "Anna Conda" : !g.members[1] ? "Rarevu" : "Mow Man", then);
}

// A member comes in with its top-left at (x, top), pixels, in the puppet
// idle, facing right when asked.
void teleportInAt(Actor* m, int32_t x, int32_t top, bool faceRight) {
    hg::teleportIn(m, {px(x), px(top)}, hg::gsPuppet);
    hg::setHflip(m, faceRight);
}

void teleportOutShown(const Gang& g) {
    for (Actor* m : g.members)
        if (m && !hidden(m)) hg::teleportOut(m);
}

// The custom focus's weight: across, and half as much up and down.
void focusMix(int32_t across) { cam::customMix = {across, across / 2}; }

// Which way the gang lines up from the hero, his centre at x: to his left
// (-1) once he stands in the arena's right half, else to his right (+1).
int32_t sideOfTheRow(int32_t x) { return x >= places::kHuntdownArenaMiddle ? -1 : 1; }

// The hero's centre x and the side of the row; he turns to face them.
int32_t faceTheRow(int32_t& p) {
    p = steps::playerCentre().x;
    const int32_t s = sideOfTheRow(p);
    if (s < 0)
        steps::faceLeft();
    else
        steps::faceRight();
    return s;
}

}  // namespace

namespace detail {

void makeArenaSafe() {
    const int64_t rows = world::state.height;
    for (int64_t y = 0; y < rows; ++y) {
        for (int64_t x = kSafeFirstColumn; x <= kSafeLastColumn; ++x) world::cellRef(x, y) = 0;
        if (y % 16 == 15) steps::yieldFrame();
    }
}

}  // namespace detail

void HuntdownFirst(Coro&) {
    savedata::sav.echelonFlags |= kGangMet;
    steps::say(kAnnaConda, 2454);
    steps::say(kRarevu, 2455);
    steps::say(kMowMan, 2456);
    steps::say(kRarevu, 2457);
    steps::say(kAnnaConda, 2458);
    steps::say(kMowMan, 2459);
    steps::say(kRarevu, 2460);
    steps::say(kAnnaConda, 2461);
}

void HuntdownRepeat(Coro&) {
    steps::say(kAnnaConda, 2462);
    steps::say(kMowMan, 2463);
    steps::say(kRarevu, 2464);
}

void HuntdownStart(Coro& coro) {
    if (static_cast<int32_t>(savedata::sav.savePoint) != kArenaSavePoint) steps::saveAtLevelPoint(kArenaSavePoint);
    if (hg::huntdownFightStarted()) return;
    Actor* l = steps::firstOfKind(&lift::LiftPlatformImpl);
    if (!l || !hg::state.huntdownGangBossCoordinator) {
        korri::log(l ? "HuntdownStart: the gang's coordinator is not open; the huntdown does not begin."
                     : "HuntdownStart: the arena has no lift; the huntdown does not begin.");
        return;
    }
    player::state.returnToShipMode = 4;
    cam::cameraBounds = {272, 0, (world::state.width - 17) * 16, 0};
    steps::lockInput();
    player::state.camCenterDisplacement = {0, -8192};
    player::state.forceCamUpdate = true;
    if (cam::cameraCenter.x < steps::playerCentre().x) steps::cameraGlideBackToPlayer(8, true);

    const ActorRef theLift(l);
    const bool met = (savedata::sav.echelonFlags & kGangMet) != 0;
    if (met) lift::setMaxSpeed(l, kRepeatLiftSpeed);
    steps::jingle(kRideJingle);
    places::liftRisesIntoTheArena(l);
    if (!steps::waitUntil([&theLift] { return !theLift || !lift::isMoving(theLift.get()); }, kLongestRide))
        korri::logf("HuntdownStart: the lift still rode after %d frames; the gang comes in anyway.", kLongestRide);
    steps::stopJingle();
    l = theLift.get();
    if (l) lift::setMaxSpeed(l, kLiftSpeed);
    steps::cameraGlideTo(528, 3811, 10);
    steps::wait(16);

    const std::array<ActorRef, hg::kMembers> made = {ActorRef(places::gangMemberComes(0)), ActorRef(places::gangMemberComes(1)),
                                                      ActorRef(places::gangMemberComes(2))};
    steps::yieldFrame();
    const Gang g = {theLift.get(), {made[0].get(), made[1].get(), made[2].get()}};
    if (!g.complete()) {
        logMissing("HuntdownStart", g, "the huntdown does not begin.");
        steps::cameraReturnToPlayer(8, true);
        steps::unlockInput();
        return;
    }
    hg::assignActors(g.lift, g.members[0], g.members[1], g.members[2]);
    hg::puppetMode();
    hg::setPlayerClamping(true);
    for (int i = 0; i < hg::kMembers; ++i) {
        Actor* m = made[i].get();
        if (i > 0) steps::wait(16);
        if (m) places::gangMemberArrives(m, i);
    }

    if (met)
        HuntdownRepeat(coro);
    else
        HuntdownFirst(coro);
    steps::cameraReturnToPlayer(5);
    steps::song(kHuntdownSong);
    for (int32_t i = 0; i <= 32; ++i) {
        focusMix(4 * i);
        if (i == 16) {
            steps::unlockInput();
            hg::startFight();
        }
        steps::yieldFrame();
    }
}

void HuntdownMiddle(Coro&) {
    steps::lockInput();
    steps::musicFade(128, 5);
    hg::killAllRobots();
    const Gang g = findGang();
    if (!g.complete()) {
        logMissing("HuntdownMiddle", g, "the fight goes on without the pause.");
        steps::musicFade(256, 5);
        steps::unlockInput();
        return;
    }
    // Out, each that is not already out or falling.
    constexpr uint8_t kDying[hg::kMembers] = {hg::vsDying, hg::rsDying, hg::zsDying};
    for (int i = 0; i < hg::kMembers; ++i) {
        const uint8_t s = hg::view(g.members[i]).state;
        if (s != hg::gsOut && s != kDying[i]) hg::teleportOut(g.members[i]);
    }
    const ActorRef theLift(g.lift);
    const std::array<ActorRef, hg::kMembers> gang = {ActorRef(g.members[0]), ActorRef(g.members[1]),
                                                      ActorRef(g.members[2])};
    for (int n = 0; n < 40; ++n) {
        steps::yieldFrame();
        if (playerDead()) {
            steps::unlockInput();
            return;
        }
    }
    hg::pauseFight();

    int32_t p = 0;
    faceTheRow(p);
    uint32_t up = 0;  // bit i: member i still stands
    for (int i = 0; i < hg::kMembers; ++i)
        if (Actor* m = gang[i].get(); m && alive(m)) up |= 1u << i;
    bool standing[hg::kMembers] = {};
    for (int i = 0; i < hg::kMembers; ++i) {
        Actor* m = gang[i].get();
        Actor* l = theLift.get();
        const int32_t row = places::gangRowInThePause(up, i);
        if (!m || !l || row < 0) continue;
        places::gangMemberLinesUpInThePause(m, row, l, p);
        standing[i] = true;
        steps::wait(16);
    }
    const bool anna = standing[0], rarevu = standing[1], mowMan = standing[2];
    if (anna && rarevu && !mowMan) {
        steps::say(kRarevu, 2465);
        steps::say(kAnnaConda, 2466);
        steps::say(kRarevu, 2467);
    } else if (anna && mowMan && !rarevu) {
        steps::say(kMowMan, 2468);
        steps::say(kAnnaConda, 2469);
        steps::say(kMowMan, 2470);
    } else if (rarevu && mowMan && !anna) {
        steps::say(kRarevu, 2471);
        steps::say(kMowMan, 2472);
        steps::say(kRarevu, 2473);
    }
    steps::wait(20);
    teleportOutShown({theLift.get(), {gang[0].get(), gang[1].get(), gang[2].get()}});
    steps::musicFade(256, 5);
    hg::resumeFight();
    steps::unlockInput();
}

void HuntdownEnd(Coro&) {
    steps::lockInput();
    hg::killAllRobots();
    hg::endFight();
    const Gang found = findGang();
    if (!found.complete())
        logMissing("HuntdownEnd", found, "the gang's surrender goes on without what is missing.");
    teleportOutShown(found);
    const ActorRef theLift(found.lift);
    const std::array<ActorRef, hg::kMembers> gang = {ActorRef(found.members[0]), ActorRef(found.members[1]),
                                                      ActorRef(found.members[2])};
    auto member = [&gang](int i) { return gang[i].get(); };

    if (cam::cameraCenter.x < steps::playerCentre().x) steps::cameraGlideBackToPlayer(8, true);
    for (int32_t v = 8192; v >= 0; v -= 256) {
        cam::customMix = {v >> 6, v >> 7};
        steps::yieldFrame();
        if (playerDead()) {
            steps::unlockInput();
            return;
        }
    }
    steps::stopSong(5);
    steps::wait(50);

    int32_t p = 0;
    const int32_t s = faceTheRow(p);
    if (Actor* l = theLift.get()) {
        const int32_t liftTop = l->body.y >> 8;
        steps::cameraGlideTo(p + 80 * s, liftTop - 29, 10);
        for (int i = 0; i < hg::kMembers; ++i) {
            if (Actor* m = member(i)) {
                places::gangMemberLinesUpAtTheEnd(m, i, l, p);
                steps::wait(16);
            }
        }
    }

    savedata::sav.echelonFlags |= kGangBeaten;
    steps::say(kRarevu, 2474);
    steps::say(kAnnaConda, 2475);
    steps::say(kAnnaConda, 2476);
    steps::say(kMowMan, 2477);
    steps::say(kRarevu, 2478);
    steps::achievement("ACH_BOSS_HUNTDOWN");
    steps::friendCard(kGangCard);
    steps::say(kAnnaConda, 2479);

    for (int i = 0; i < hg::kMembers; ++i) {
        if (i > 0) steps::wait(20);
        if (Actor* m = member(i)) hg::teleportOut(m);
    }
    steps::cameraGlideBackToPlayer(8, true);
    steps::wait(20);
    detail::makeArenaSafe();
    steps::wait(20);

    if (Actor* l = theLift.get()) {
        lift::moveToTarget(l, kOutOfShaft);
        for (int32_t frame = 1; frame <= 121; ++frame) {
            if ((l = theLift.get())) lift::setMaxSpeed(l, kLiftSpeed + 4 * frame);
            steps::yieldFrame();
            if (frame == 71) {
                elevator::elevatorPhase = 1;
                if (elevator::elevatorFGStartPos == 0)
                    elevator::elevatorFGStartPos =
                        static_cast<int16_t>(cam::cameraAccumulatedWrap.y + cam::cameraOffset.y);
            }
        }
    }
    steps::fadeOut(savedata::opts.flashing ? kWhite : kSoftWhite, 2);
    steps::wait(150);
    drune::scenes::deferFn([] { goToLevel(kUpperCity); });
    steps::unlockInput();
}

}  // namespace scripts::echelonindustrialscripts

namespace scripts {

namespace ei = echelonindustrialscripts;
using systems::actors::Actor;

void places::liftRisesIntoTheArena(Actor* lift) { ei::lift::moveToTarget(lift, ei::px(kHuntdownLiftTop)); }

Actor* places::gangMemberComes(int32_t i) {
    constexpr const systems::actors::ActorImpl* kGang[ei::hg::kMembers] = {&ei::hg::VuviRevurImpl, &ei::hg::RarevuImpl,
                                                                         &ei::hg::RivezeImpl};
    if (i < 0 || i >= ei::hg::kMembers) return nullptr;
    return systems::actors::createImpl(kGang[i], {0, ei::px(-9999)}, 0);
}

void places::gangMemberArrives(Actor* member, int32_t i) {
    ei::hg::teleportIn(member, {ei::px(kGangArrivals[i]), ei::px(kHuntdownLiftTop - member->body.h)}, ei::hg::gsPuppet);
}

int32_t places::gangRowInThePause(uint32_t standing, int32_t i) {
    if (i < 0 || i >= ei::hg::kMembers || !(standing >> i & 1)) return -1;
    return std::popcount(standing & ((1u << i) - 1));
}

// In the pause the standing ones line up 80 px from the hero and 40 px
// apart, i their place in the row; at the end all three at 60, 100 and
// 140 px: on his right while he stands in the arena's left half, else on
// his left, facing him. Their tops 32 px over the lift's.
void places::gangMemberLinesUpInThePause(Actor* member, int32_t i, const Actor* lift, int32_t heroX) {
    const int32_t side = ei::sideOfTheRow(heroX);
    ei::teleportInAt(member, heroX + (80 + 40 * i) * side, (lift->body.y >> 8) - 32, side < 0);
}

void places::gangMemberLinesUpAtTheEnd(Actor* member, int32_t i, const Actor* lift, int32_t heroX) {
    constexpr int32_t kRow[ei::hg::kMembers] = {60, 100, 140};
    const int32_t side = ei::sideOfTheRow(heroX);
    ei::teleportInAt(member, heroX + kRow[i] * side, (lift->body.y >> 8) - 32, side < 0);
}

}  // namespace scripts
