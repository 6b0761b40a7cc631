// Alby's last visit, from the landing in the residential district (he goes
// on at the station): met on seven planets before the moon prison, each time
// naming the next, Alby waits last beside his parked ship by the district's
// stairwell, where the bananas turn up and he gives his card. The ship's
// landing in the district saves.
#include "tests/scripts/chain/chapters.h"

namespace chain {

namespace {

constexpr int kStation = 15, kResidential = 12;
constexpr int kResidentialLocation = 11;
constexpr unsigned kAlby = 62;  // friends

// The visits Alby has completed.
Fact visits(uint32_t n) {
    return {"albyVisits", [](const savedata::SaveRecord& r) { return uint32_t{r.albyVisits}; },
            scripts::story::Test::is, n};
}

// clang-format off
const Leg kLegs[] = {
    {"the station", {{Do::carryOn}}, kStation, kAllAbilities, {visits(7), friendMade(kAlby, false)}},
    {"the residential district",
     {{Do::home}, {Do::board}, {Do::fly, kResidentialLocation}, idleFor("CHAIN_ALBY_DELAY"), talk(560, 816).firing()},
     kResidential, kAllAbilities, {visits(8), friendMade(kAlby)}},
    {"the landing in the district", {{Do::home}, {Do::board}, {Do::fly, kResidentialLocation}}, kResidential,
     kAllAbilities, {}, {visits(8), friendMade(kAlby)}},
};
// clang-format on

}  // namespace

const Chapter kAlbyCard{"alby_card", "harpon_shoes", kLegs};

}  // namespace chain
