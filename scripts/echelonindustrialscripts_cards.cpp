// The industrial district: the reader that takes the four keycards, hints at
// the first one missing and opens the gates whose cards are in; Rudodir's
// one meeting in the factory, where he hands over the Core Fragment and
// teleports away; and the beams of the jetpack's path, on only without it.
#include <cstdint>
#include <cstdlib>

#include "abi/velmo_abi.h"
#include "actors/elevators.h"
#include "actors/industrial/accessgate.h"
#include "actors/npcs/accessreader.h"
#include "actors/npcs/rudodir.h"
#include "actors/prop.h"
#include "drune/systems/camera.h"
#include "korri/block.h"
#include "korri/graphics/gfxnames.h"
#include "korri/utils.h"
#include "savedata.h"
#include "scripts/echelonindustrialscripts.h"
#include "scripts/places.h"
#include "scripts/steps.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "systems/player/scripted.h"
#include "systems/world.h"

namespace scripts::echelonindustrialscripts {

namespace {

using drune::types::Vec2f;
using drune::types::Vec2i;
using systems::actors::Actor;
using systems::actors::ActorRef;
namespace cam = drune::systems::camera;
namespace gfx = korri::graphics;
namespace npcs = actors::npcs;
namespace player = systems::player;

constexpr uint8_t kRudodir = 26;
constexpr unsigned kFirstCard = 10, kLastCard = 13;  // red, blue, yellow, green
constexpr unsigned kCardsKnown[] = {78, 79, 81};     // questActive, at every talk
constexpr unsigned kAllCardsIn = 82, kUpTheShaft = 83;
constexpr uint8_t kCoreFragment = 121;
constexpr uint32_t kRudodirMet = 1u << 17;  // of echelonFlags
constexpr int kBeamsGroup = 12;
constexpr uint8_t kNoJetpack = 2;  // the ability set without the jetpack

constexpr int32_t kPx = 256;
constexpr Vec2i kRudodirMark = places::kRudodirTeleportMark;  // where he stands to teleport
constexpr int32_t kLongestApproach = 250;                   // frames he may take to get there
constexpr uint8_t kRudodirTeleportOut = 144;
constexpr uint8_t kAimDownForward = 4;

// A missing card's two lines, by card.
struct Hint {
    unsigned card;
    uint16_t first;
};
constexpr Hint kHints[] = {{10, 2445}, {11, 2447}, {12, 2443}, {13, 2449}};

int cardsHeld() {
    int n = 0;
    for (unsigned k = kFirstCard; k <= kLastCard; ++k) n += steps::hasPickup(k);
    return n;
}

int cardsHandedIn() {
    int n = 0;
    for (unsigned k = kFirstCard; k <= kLastCard; ++k) n += steps::pickupUsed(k);
    return n;
}

// The first card not held, in the order red, blue, yellow, green: its hint.
void missingCardHint() {
    for (const Hint& h : kHints) {
        if (steps::hasPickup(h.card)) continue;
        steps::sayLines(steps::kDeduver, h.first, static_cast<uint16_t>(h.first + 1));
        return;
    }
}

Vec2f bodyCentre(const Actor* a) { return {a->body.x + a->body.w * 128, a->body.y + a->body.h * 128}; }

// Each card held and not yet handed in flies from the hero to the reader,
// one after another; without a reader (or without room for the flying card)
// it is handed in all the same.
void deliverAccessCards() {
    Actor* reader = steps::firstOfKind(&npcs::AccessReaderImpl);
    for (unsigned k = kFirstCard; k <= kLastCard; ++k) {
        if (!steps::hasPickup(k) || steps::pickupUsed(k)) continue;
        if (reader) steps::handOver(static_cast<uint8_t>(k), reader);
        steps::markPickupUsed(k);
    }
    steps::wait(10);
}

// The first gate in the active list whose card is in and which is still
// shut, or nil.
Actor* nextGateToOpen() {
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &actors::accessgate::AccessGateImpl && actors::accessgate::canOpen(a)) return a;
    return nullptr;
}

// The camera visits each gate whose card is in, in the order the gates
// stand in the active list (one that comes into view meanwhile joins the
// round), and watches it open.
void openUnlockedAccessGates() {
    constexpr int kMostVisits = 16;  // a gate that stayed shut is not visited for ever
    for (int visits = 0; visits < kMostVisits; ++visits) {
        Actor* gate = nextGateToOpen();
        if (!gate) break;
        const ActorRef ref(gate);
        const Vec2f c = bodyCentre(gate);
        cam::lookAtWithSpeed(Vec2f{c.x - 16 * kPx, c.y}, 5, false);
        steps::wait(40);
        if ((gate = ref.get())) actors::accessgate::refreshState(gate);
        steps::wait(20);
    }
    steps::wait(20);
    steps::cameraGlideBackToPlayer(8);
}

// ---- Rudodir's departure: each step skipped once he is gone

npcs::RudodirFields* fieldsOf(const ActorRef& ref) {
    Actor* a = ref.get();
    return a && a->impl == &npcs::RudodirImpl ? &npcs::rudodirOf(a) : nullptr;
}

void nudgeSpeed(const ActorRef& ref, int32_t dv, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (auto* r = fieldsOf(ref)) r->walk.vx += dv;
        steps::yieldFrame();
    }
}

void playAnim(const ActorRef& ref, uint16_t anim) {
    if (auto* r = fieldsOf(ref)) actors::prop::startAnim(r->anim, anim);
}

void faceLeft(const ActorRef& ref, bool left) {
    if (auto* r = fieldsOf(ref))
        r->obj.attr1 = left ? r->obj.attr1 | actors::prop::kHFlip : r->obj.attr1 & ~actors::prop::kHFlip;
}

bool atMark(const ActorRef& ref) {
    Actor* a = ref.get();
    if (!a) return true;
    const Vec2i c = steps::centreOf(a);
    return std::abs(c.x - kRudodirMark.x) <= 5 && std::abs(c.y - kRudodirMark.y) <= 15;
}

void departure(Actor* rudodir) {
    const ActorRef ref(rudodir);
    rudodir->flags |= systems::actors::afNeverDespawn;
    nudgeSpeed(ref, -51, 10);
    cam::lookAtWithSpeed(Vec2f{1228 * kPx, 806 * kPx}, 5, false);
    steps::wait(30);
    steps::faceLeft();
    steps::wait(10);
    nudgeSpeed(ref, 51, 10);
    playAnim(ref, gfx::animSecondFall);
    steps::wait(5);
    steps::faceRight();

    if (fieldsOf(ref)) places::rudodirWalksToHisMark(ref.get());
    steps::wait(30);
    player::setAim(kAimDownForward);
    steps::yieldFrame();
    if (!steps::waitUntil([&ref] { return atMark(ref); }, kLongestApproach))
        korri::logf("MeetRudodirInIndustrial: Rudodir did not reach his mark within %d frames; he teleports from where he is.",
                    kLongestApproach);

    faceLeft(ref, true);
    playAnim(ref, gfx::animSecondTurn);
    steps::wait(4);
    playAnim(ref, gfx::animSecondIdle);
    steps::say(kRudodir, 2440);
    steps::wait(20);

    // The teleport: he fades out a sixteenth every three frames.
    for (int32_t level = 15; level >= 0; --level) {
        if (auto* r = fieldsOf(ref)) r->cloak = level;
        if (level == 14) steps::duckSong(102, 65, 4);
        if (level == 13) steps::jingle(kRudodirTeleportOut);
        for (int f = 0; f < 3; ++f) steps::yieldFrame();
    }
    if (Actor* a = ref.get()) systems::actors::destroyActor(a);
    steps::yieldFrame();
    korri::reg16(hw::reg::BLDCNT) = 0;
    player::setAim(0);
}

}  // namespace

void TalkToAccessReader(Coro&) {
    for (unsigned q : kCardsKnown) steps::setQuestActive(q);
    const int held = cardsHeld(), used = cardsHandedIn();
    steps::lockInput();
    if (used >= 4) {
        steps::unlockInput();
        return;
    }
    if (held > used) {
        if (held == 4)
            steps::wait(15);
        else
            steps::say(steps::kDeduver, 2441);
        deliverAccessCards();
        if (held == 3) {
            missingCardHint();
        } else if (cardsHandedIn() == 4) {
            steps::setQuestDone(kAllCardsIn);
            steps::setQuestActive(kUpTheShaft);
            steps::say(steps::kDeduver, 2451);
            steps::say(kRudodir, 2452);
            steps::say(steps::kDeduver, 2453);
        }
        steps::wait(10);
        openUnlockedAccessGates();
    } else if (held == 3) {
        missingCardHint();
    } else {
        steps::say(steps::kDeduver, 2441);
        if (held == 0) steps::say(steps::kDeduver, 2442);
    }
    steps::unlockInput();
}

void MeetRudodirInIndustrial(Coro&) {
    uint32_t& flags = savedata::sav.echelonFlags;
    if (flags & kRudodirMet) return;
    steps::lockInput();
    flags |= kRudodirMet;
    steps::yieldFrame();
    steps::waitUntil([] { return player::state.onFloor; });
    steps::wait(10);

    steps::cameraGlideTo(1248, 736, 5);
    steps::say(kRudodir, 2433);
    actors::elevators::elevatorsDisabled = 0;
    steps::wait(15);
    steps::faceRight();
    steps::wait(122);
    const int32_t p = steps::playerCentre().x;
    if (p < 1212 || p > 1228) steps::runTo(1218, 1222);

    steps::sayLines(kRudodir, 2434, 2436);
    steps::give(kCoreFragment);
    steps::yieldFrame();
    steps::sayLines(kRudodir, 2437, 2439);
    steps::wait(10);

    if (Actor* rudodir = steps::firstOfKind(&npcs::RudodirImpl))
        departure(rudodir);
    else
        korri::log("MeetRudodirInIndustrial: Rudodir is not in the factory; he does not teleport away.");
    steps::cameraReturnToPlayer(8);
    steps::unlockInput();
}

void industrialSetBeamsForNoJet() { systems::world::setSwitch(kBeamsGroup, player::getState() == kNoJetpack); }

void industrialUnsetBeamsForNoJet() { systems::world::setSwitch(kBeamsGroup, player::getState() != kNoJetpack); }

}  // namespace scripts::echelonindustrialscripts

namespace scripts {

// Turned to it first.
void places::rudodirWalksToHisMark(systems::actors::Actor* rudodir) {
    namespace ei = echelonindustrialscripts;
    const ei::ActorRef ref(rudodir);
    ei::npcs::rudodirOf(rudodir).walkTarget = kRudodirTeleportMark;
    const int32_t x = steps::centreOf(rudodir).x;
    if (x < kRudodirTeleportMark.x - 5) ei::faceLeft(ref, false);
    if (x > kRudodirTeleportMark.x + 5) ei::faceLeft(ref, true);
    ei::npcs::rudodir::setMode(rudodir, 3);
}

}  // namespace scripts
