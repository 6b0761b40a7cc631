// The upper city: its first arrival puts it on the navigator and saves; the
// hero's return from far away drops him out of the sky into a spotlight
// before the gate; and the talks with those who wait here: the freed friends
// Vorore, Klik and Spatchi, Rudodir, and Captain Mamacuda outside the gate.
#include <cstdint>

#include "actors/npcs/movers.h"
#include "actors/npcs/npc.h"
#include "actors/npcs/roster.h"
#include "actors/npcs/rudodir.h"
#include "actors/npcs/vorore.h"
#include "actors/prop.h"
#include "drune/systems/rumbler.h"
#include "korri/utils.h"
#include "savedata.h"
#include "scripts/echelonindustrialscripts.h"
#include "scripts/echelonindustrialscripts_gate_internal.h"
#include "scripts/steps.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "systems/visuals/vis_echelonupper.h"

namespace scripts::echelonindustrialscripts {

namespace detail {

uint16_t friendMiscLine(uint32_t r) { return friendMiscLines[(r >> 13) & 3]; }

}  // namespace detail

namespace {

using drune::types::Vec2f;
using systems::actors::Actor;
using systems::actors::ActorImpl;
namespace npcs = actors::npcs;
namespace player = systems::player;
namespace vis = systems::visuals::vis_echelonupper;

constexpr uint8_t kKlik = 12, kSpatchi = 16, kRudodir = 26, kVorore = 30, kMamacuda = 43;
constexpr uint32_t kUpperCity = 1u << 13;  // of knownLocations and unlockedLocations
constexpr int32_t kSavePoint = 233;
constexpr int32_t kPx = 256;
constexpr uint8_t kChoir = 148;
constexpr int32_t kBeside = 32;  // a talk's distance from the character's centre

// The side the hero takes by a character, by the way its picture is turned.
enum class Side { byFlip, byFlipReversed, alwaysRight };

bool flipped(Actor* a) { return (a->as<npcs::Npc>().obj.attr1 & actors::prop::kHFlip) != 0; }

// The walk-up: the hero runs to the character's side (unless he already
// stands within 9 px of the spot) and turns to it; no character, no walk-up.
void walkUp(const ActorImpl* kind, Side side) {
    Actor* a = steps::firstOfKind(kind);
    if (!a) return;
    bool right = true;
    if (side == Side::byFlip) right = flipped(a);
    if (side == Side::byFlipReversed) right = !flipped(a);
    steps::approach(a, right ? kBeside : -kBeside);
}

void friendTalk(const ActorImpl* kind, uint8_t speaker) {
    steps::lockInput();
    walkUp(kind, Side::byFlip);
    steps::say(speaker, detail::friendMiscLine(korri::utils::prngStep()));
    steps::unlockInput();
}

}  // namespace

void EchelonUpperFirstArrival(Coro&) {
    if (savedata::sav.unlockedLocations & kUpperCity) return;
    savedata::sav.knownLocations |= kUpperCity;
    savedata::sav.unlockedLocations |= kUpperCity;
    steps::saveAtLevelPoint(kSavePoint);
}

void AllDogsGoToHeaven(Coro&) {
    steps::lockInput();
    steps::cameraGlideAtDistanceSpeed(detail::kGateTopX, detail::kGateTopY, 4, true);

    // Held where he arrived while the camera turns to the gate.
    auto& hero = player::state;
    const Vec2f held = {hero.body.x, hero.body.y};
    for (int i = 0; i < 64; ++i) {
        hero.body.x = held.x;
        hero.body.y = held.y;
        hero.vel = {};
        steps::yieldFrame();
    }

    hero.body.x = 1120 * kPx;
    hero.body.y = 368 * kPx;
    detail::darknessSetUp(vis::setupRudodirSpotlight);  // around his spotlight, closed for now
    steps::wait(32);
    vis::state.spotLightScaleTarget = 4096;
    steps::jingle(kChoir);
    steps::wait(90);
    steps::sound(91);
    steps::wait(30);

    // Out of the sky, tumbling, onto the square.
    hero.body.x = 1040 * kPx;
    hero.body.y = 528 * kPx;
    player::tumble();
    steps::yieldFrame();
    steps::waitUntil([] { return player::state.onFloor; });
    steps::sound(16);
    steps::screenShake(1536, 51);
    drune::systems::rumbler::quickRumble(192, 25, 5, 0, -1);
    steps::wait(20);

    steps::cameraGlideBackToPlayer(4, true);
    vis::state.darknessAlphaTarget = 0;
    detail::awaitDaylight();
    steps::resumeSong(32);
    steps::unlockInput();
}

void UpperEchelon_TalkToVorore(Coro&) { friendTalk(&npcs::VororeImpl, kVorore); }
void UpperEchelon_TalkToKlik(Coro&) { friendTalk(&npcs::KlikImpl, kKlik); }
void UpperEchelon_TalkToSpatchi(Coro&) { friendTalk(&npcs::SpatchiImpl, kSpatchi); }

void UpperEchelon_TalkToRudodir(Coro&) {
    steps::lockInput();
    walkUp(&npcs::RudodirImpl, Side::byFlipReversed);
    steps::say(kRudodir, 2508);
    steps::say(steps::kDeduver, 2509);
    steps::say(kRudodir, 2510);
    steps::unlockInput();
}

void UpperEchelon_TalkToMamacuda(Coro&) {
    steps::lockInput();
    walkUp(&npcs::MamacudaOutsideImpl, Side::alwaysRight);
    steps::sayLines(kMamacuda, 2496, 2498);
    steps::unlockInput();
}

}  // namespace scripts::echelonindustrialscripts
