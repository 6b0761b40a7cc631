// The upper city and Xenolith, from the upper city's first arrival (the
// huntdown won): heaven's gate, whose first approach brings the cherubs down
// and Planck's teleport, which drops the hero on Xenolith; the first visit
// saves where the warp lands. Then Xenolith and Petrias.
#include <cstdlib>

#include "tests/scripts/chain/chapters.h"

namespace chain {

namespace {

using F = scripts::story::Field;
using T = scripts::story::Test;

constexpr int kUpperCity = 17, kXenolith = 49, kStation = 15, kResidential = 12;
constexpr int kShip = 336;  // the station's ship bay
constexpr int kUpperCityLocation = 13, kResidentialLocation = 11;
constexpr uint32_t kFirstVisitSeen = 1u << 8, kRevisitSeen = 1u << 9;  // echelonFlags
constexpr uint32_t kArrived = 1, kBack = 5;     // xenolithStage: arrived, back in the upper city
constexpr unsigned kRockFood = 113;             // pickups
constexpr unsigned kGateOpen = 84;              // quests
constexpr unsigned kCherubGal = 60, kCherubGuy = 61;  // friends

// The first approach is a long scene (the cherubs, the bears, Planck's
// teleport): its lines confirmed until the hero stands on Xenolith.
bool toXenolith(Player& p) {
    return p.until(12000, [](const Seen&) -> Keys { return 0; }, [](const Seen& s) { return s.level == kXenolith; }) &&
           p.play({Do::settle});
}

// clang-format off
const Leg kGateLegs[] = {
    {"the upper city", {{Do::carryOn}}, kUpperCity, kAllAbilities, {}},
    // The warp lands him in the first visit's trigger, which saves.
    {"heaven's gate", {reach(1040, 808, 32, 96), custom("the scene at the gate", toXenolith)}, kXenolith, kAllAbilities,
     {story(F::fEchelonFlags, T::bitsSet, kFirstVisitSeen), story(F::fXenolithStage, T::is, kArrived)},
     {story(F::fEchelonFlags, T::bitsSet, kFirstVisitSeen), story(F::fXenolithStage, T::is, kArrived)}},
};
// clang-format on

// The arena's east tunnel ends over a shaft that falls past the chase
// gallery's east end into the xeno hall, which has no way back up: a hop
// that carries him over the shaft's middle lands him there. He walks off the
// tunnel's edge instead and holds Left all the way down, against the shaft's
// west wall, so that he comes out into the gallery where it opens. Down in
// the gallery already: nothing to do.
//
// The bats in the tunnel's roof swoop at him: a bat's shove near the edge
// would throw him over the shaft's middle (and a reach waits for him to land,
// keys off), so the reach stops well short of the edge, and the walk on from
// there (shooting ahead) keeps Right held until he falls, whatever shoves him.
// A bat may kill him on the way: he comes to on the arrival shelf, and goes
// again from there.
bool downIntoTheGallery(Player& p) {
    if (p.seen().y > 1200) return true;
    const auto falling = [](const Seen& s) { return s.y > 1040; };
    const auto inGallery = [](const Seen& s) { return s.y > 1200 && s.has(Seen::bFloor); };
    int n = 0;
    const auto walkOnShooting = [&n](const Seen&) -> Keys { return static_cast<Keys>(kRight | (++n % 12 < 6 ? kShoot : 0)); };
    for (int tries = 0; tries < 3; ++tries) {
        if (!p.play(reach(1400, 992, 16, 16).firing().firmly().standing().quietly())) continue;
        if (!p.until(300, walkOnShooting, falling)) continue;
        return p.until(600, [](const Seen&) -> Keys { return kLeft; }, inGallery) && p.play({Do::settle});
    }
    return false;
}

// The gallery's xeno: the big creature on the gallery's floor.
const Seen::Thing* galleryXeno(const Seen& s) {
    for (int i = 0; i < s.thingCount; ++i) {
        const Seen::Thing& t = s.things[static_cast<size_t>(i)];
        if (t.what == Seen::Thing::creature && t.w >= 30 && std::abs(t.y - s.y) < 32) return &t;
    }
    return nullptr;
}

// West along the gallery's floor into the chase's trigger, whose scene holds
// him still a while: he lands behind the gallery's xeno (it faces west and
// does not see him) and walks on through it, but once past its start he keeps
// a distance behind it (it stops now and then as it wanders west), so that the
// scene never holds him within its bite.
// (A xeno that stands and will not go on: on into the trigger all the same.)
bool intoTheTrigger(Player& p) {
    const auto in = [](const Seen& s) { return s.has(Seen::bScript) || s.has(Seen::bLocked) || s.mode != 0 || s.x < 1472; };
    return p.until(
               1200,
               [](const Seen& s) -> Keys {
                   const Seen::Thing* x = galleryXeno(s);
                   return x && s.x < 1560 && s.x - x->x > -16 && s.x - x->x < 80 ? 0 : kLeft;
               },
               in) ||
           p.until(600, [](const Seen&) -> Keys { return kLeft; }, in);
}

// The chase's trigger in the gallery; the gallery's xeno may catch him all
// the same, and he comes to again on the arrival shelf: down again.
bool theChase(Player& p) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (!downIntoTheGallery(p)) return false;
        if (!intoTheTrigger(p) || !p.play({Do::settle})) return false;
        if (p.seen().y > 1200) return true;
    }
    return false;
}

// Down in the gallery again (or still there after the chase) with the
// gallery's xeno between him and the way west: he stands off the shaft's edge
// (where a bat's shove would throw him down into the xeno hall) and lets it
// go on ahead, come back past him or drop into the acid before he follows.
bool clearOfTheXeno(Player& p) {
    return p.until(
        900, [](const Seen& s) -> Keys { return s.x > 1520 ? kLeft : 0; },
        [](const Seen& s) {
            const Seen::Thing* x = galleryXeno(s);
            return !x || x->x > s.x;
        });
}

// A reach on from the chase gallery: the xeno or the bats may kill him on the
// way, and he comes to on the arrival shelf (the reach gives up there rather
// than plan the way down from the shelf, whose hop over the shaft's middle
// lands in the xeno hall): down into the gallery again, through the chase's
// scene again, and on.
bool fromTheGallery(Player& p, const Move& m) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (!downIntoTheGallery(p)) return false;
        if (p.seen().y <= 1200) continue;
        // After a death the chase's trigger plays its scene again: into it
        // as the first time, a distance behind the gallery's xeno.
        if (attempt > 0 && p.seen().y < 1280) {
            if (!intoTheTrigger(p) || !p.play({Do::settle})) return false;
            if (p.seen().y <= 1200) continue;
        }
        if (p.seen().y < 1280) clearOfTheXeno(p);
        if (p.seen().mode != 0) {
            if (!p.play({Do::settle})) return false;
            continue;
        }
        // The xeno met again on the way (gone on ahead down into the lower
        // tunnel, say): he stops short of it and lets it go on or come back
        // past him, and goes on.
        Move on = m.givingUpAtDeath();
        on.giveUpIf = [&p] {
            const Seen s = p.seen();
            const Seen::Thing* x = s.y < 1420 ? galleryXeno(s) : nullptr;
            return x && s.x - x->x > 0 && s.x - x->x < 96;
        };
        bool there = false;
        for (int stops = 0; stops < 6; ++stops) {
            there = p.play(on);
            if (there || p.seen().mode != 0 || !on.giveUpIf()) break;
            clearOfTheXeno(p);
        }
        // (It will not go: on past it all the same.)
        if (there || (p.seen().mode == 0 && p.play(m.givingUpAtDeath()))) return true;
        if (p.seen().mode == 0 || !p.play({Do::settle})) return false;
    }
    return false;
}

// Xenolith, from the first visit's save: east along the canyon to the lip
// over the great crater (the xeno glimpsed), back west through the cavern as
// it goes dark, down into the lightning arena, the chase west and down to the
// rock food, on to Petrias' hall (over the lower tunnel's obsidian), his lamps
// shot alight on both sides, and Petrias, who takes the food, befriends him
// and warps him back to the upper city, where the return saves.
// clang-format off
const Leg kXenolithLegs[] = {
    {"the crater", {{Do::carryOn}}, kXenolith, kAllAbilities, {}},
    {"the lip over the crater", {reach(1280, 576, 96, 64).firing(), {Do::settle}}, kXenolith, kAllAbilities, {}},
    {"the lightning arena", {reach(696, 1008, 80, 32).firing(), {Do::settle}}, kXenolith, kAllAbilities, {}},
    {"the chase", {custom("down the shaft and west to the chase", theChase)}, kXenolith, kAllAbilities, {}},
    {"the rock food", {custom("from the gallery to the rock food",
                              [](Player& p) { return fromTheGallery(p, reach(824, 1548, 16, 16).firing()); }),
                       {Do::settle}}, kXenolith, kAllAbilities, {holding(kRockFood)}},
    {"Petrias' hall", {custom("from the gallery to Petrias' hall",
                              [](Player& p) { return fromTheGallery(p, reach(352, 1424, 32, 48).firing()); }),
                       {Do::settle}}, kXenolith, kAllAbilities, {}},
    {"the lamps", {shoot(kRight), shoot(kRight), shoot(kRight), shoot(kLeft), shoot(kLeft)}, kXenolith, kAllAbilities, {}},
    {"Petrias", {talk(352, 1424), {Do::level, kUpperCity}}, kUpperCity, kAllAbilities,
     {story(F::fPetriasFriend, T::bitsSet, 1), story(F::fRockFood, T::bitsSet, 2), story(F::fXenolithStage, T::is, kBack)},
     {story(F::fPetriasFriend, T::bitsSet, 1), story(F::fXenolithStage, T::is, kBack)}},
};
// clang-format on

// The scene at the gate played out (its lines confirmed) until he stands
// still again. With the friends the cherubs want it goes on: they count
// them, and Mamacuda's submarine bombs the gate open.
bool sceneAtTheGate(Player& p) {
    return p.until(9000, [](const Seen&) -> Keys { return 0; },
                   [](const Seen& s) {
                       return s.level >= 0 && !s.has(Seen::bScript) && !s.has(Seen::bLocked) &&
                              !s.has(Seen::bChanging) && s.has(Seen::bFloor);
                   }) &&
           p.play({Do::settle});
}

// Heaven's gate again, from the landing in the residential district (the
// districts share the station's ship point: he goes on at the station): the
// ship to the upper city; at the gate Rudodir parachutes in, the cherubs
// count his friends (enough by now), give their cards, and Mamacuda's
// submarine bombs the gate open; the ship's return and a flight to the
// residential district, whose landing saves.
// clang-format off
const Leg kRevisitLegs[] = {
    {"the station", {{Do::carryOn}}, kStation, kAllAbilities, {}},
    {"to the upper city", {reach(kShip, 264, 16, 16), {Do::board}, {Do::fly, kUpperCityLocation}}, kUpperCity,
     kAllAbilities, {}},
    {"heaven's gate again", {reach(1040, 808, 32, 96), custom("the scene at the gate", sceneAtTheGate)}, kUpperCity,
     kAllAbilities,
     {story(F::fEchelonFlags, T::bitsSet, kRevisitSeen), story(F::fCherubFriends, T::bitsSet, 1), questDone(kGateOpen),
      friendMade(kCherubGal), friendMade(kCherubGuy)}},
    {"to the residential district", {{Do::home}, {Do::board}, {Do::fly, kResidentialLocation}}, kResidential,
     kAllAbilities, {}, {story(F::fEchelonFlags, T::bitsSet, kRevisitSeen), questDone(kGateOpen)}},
};
// clang-format on

}  // namespace

const Chapter kHeavensGate{"heavens_gate", "huntdown", kGateLegs};
const Chapter kXenolithPetrias{"xenolith", "heavens_gate", kXenolithLegs};
const Chapter kGateRevisit{"gate_revisit", "mall_beasties", kRevisitLegs};

}  // namespace chain
