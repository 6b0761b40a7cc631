// Alby's visits, from the landing in the residential district (he goes on
// at the station): Alby hunts for his lost bananas beside his parked ship,
// met on one planet after another, and after each short talk he flies on to
// the next: the outpost, Zandunia, the jungle, Croxco, Resonarion,
// Wytchberg, Totummy and last the residential district, where the bananas
// turn up and he gives his card. The ship's landing in the district saves.
#include <string>

#include "tests/scripts/chain/chapters.h"

namespace chain {

namespace {

constexpr int kStation = 15, kResidential = 12;
constexpr unsigned kAlby = 62;  // friends

Fact visits(uint32_t n) {
    return {"albyVisits", [](const savedata::SaveRecord& r) { return uint32_t{r.albyVisits}; },
            scripts::story::Test::is, n};
}

// A visit: back to the ship, the flight to the planet Alby named last, and
// the talk beside his ship until he has flown on.
struct Visit {
    const char* name;
    int location, level;
    int x, y;  // Alby's feet
};
constexpr Visit kVisits[] = {
    {"the outpost", 1, 34, 1152, 544},   {"Zandunia", 3, 50, 1232, 1008}, {"the jungle", 4, 37, 504, 1104},
    {"Croxco", 2, 6, 872, 784},          {"Resonarion", 7, 35, 352, 480}, {"Wytchberg", 8, 46, 1392, 1024},
    {"Totummy", 5, 43, 1456, 992},
};

// clang-format off
Leg visitLeg(const Visit& v, uint32_t n) {
    return {v.name,
            {{Do::home}, {Do::board}, {Do::fly, v.location}, idleFor("CHAIN_ALBY_DELAY"), talk(v.x, v.y).firing()},
            v.level, kAllAbilities,
            {visits(n + 1)}};
}

const Leg kLegs[] = {
    {"the station", {{Do::carryOn}}, kStation, kAllAbilities,
     {visits(0), friendMade(kAlby, false)}},
    visitLeg(kVisits[0], 0), visitLeg(kVisits[1], 1), visitLeg(kVisits[2], 2), visitLeg(kVisits[3], 3),
    visitLeg(kVisits[4], 4), visitLeg(kVisits[5], 5), visitLeg(kVisits[6], 6),
    // The eighth meeting, in the residential district by the station's stairwell.
    {"the residential district",
     {{Do::home}, {Do::board}, {Do::fly, 11}, idleFor("CHAIN_ALBY_DELAY"), talk(560, 816).firing()}, kResidential,
     kAllAbilities, {visits(8), friendMade(kAlby)}},
    {"the landing in the district", {{Do::home}, {Do::board}, {Do::fly, 11}}, kResidential, kAllAbilities, {},
     {visits(8), friendMade(kAlby)}},
};
// clang-format on

}  // namespace

const Chapter kAlbyVisits{"alby_visits", "harpon_shoes", kLegs};

}  // namespace chain
