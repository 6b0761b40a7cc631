// The inmates: Xex, Klik and Spatchi give their cards at the first talk and
// then say one entry of their tables a day (one table in the cells, another
// in the dining hall), their gathering lines while the wall is down and
// their lines in the escape vents by how far the escape has come. Harpon,
// who feels too short, has his first talk (again after every start of the
// game module), his cell lines, his words on the escape day, his answer to
// the shrunk form, and after the escape the platform shoes that make him
// tall and a friend.
#include <algorithm>

#include "actors/npcs/movers.h"
#include "actors/npcs/posers.h"
#include "actors/npcs/roster.h"
#include "korri/platform.h"
#include "savedata.h"
#include "scripts/lunarpenscripts.h"
#include "scripts/lunarpenscripts_internal.h"
#include "scripts/steps.h"
#include "systems/debris.h"
#include "systems/player.h"
#include "systems/world.h"

namespace scripts::lunarpenscripts {

namespace {

using namespace detail;
using systems::actors::Actor;
using systems::actors::ActorImpl;
namespace harpon = actors::npcs::harpon;

constexpr uint8_t kXexCard = 39, kSpatchiCard = 40, kKlikCard = 41, kHarponCard = 43;
constexpr int32_t kWalkUp = 32;

// ---- the tables

constexpr Entry xex_cell_responses[] = {
    {{{kXex, 2200, 2201}}}, {{{kXex, 2202, 2202}}}, {{{kXex, 2203, 2203}}}, {{{kXex, 2204, 2204}}}};
constexpr Entry xex_dininghall_responses[] = {{{{kXex, 2205, 2206}}}, {{{kXex, 2207, 2208}}}};
constexpr Entry klik_cell_responses[] = {
    {{{kKlik, 2177, 2177}}}, {{{kKlik, 2178, 2178}}}, {{{kKlik, 2179, 2180}}}, {{{kKlik, 2181, 2182}}}};
constexpr Entry klik_dininghall_responses[] = {{{{kKlik, 2183, 2183}}}, {{{kKlik, 2184, 2185}}}};
constexpr Entry spatchi_cell_responses[] = {
    {{{kSpatchi, 2188, 2189}}}, {{{kSpatchi, 2190, 2191}}}, {{{kSpatchi, 2192, 2192}}}, {{{kSpatchi, 2193, 2194}}}};
constexpr Entry spatchi_dininghall_responses[] = {{{{kSpatchi, 2195, 2195}}}, {{{kSpatchi, 2196, 2196}}}};
// Entry 2 is formatted with the day (harpon_cell_response2).
constexpr Entry harpon_cell_responses[] = {
    {{{kHarpon, 2213, 2214}, {kDeduver, 2215, 2215}}}, {{}}, {{{kHarpon, 2218, 2219}}}};

// ---- Xex, Klik and Spatchi

// The escape lines: up to a stage, the runs of lines said.
struct EscapeLine {
    uint8_t upToStage;  // 0xFF: every later stage
    Entry lines;
};

struct Inmate {
    const ActorImpl* kind;
    uint8_t avatar;
    uint8_t card;
    Entry first;
    std::span<const Entry> cell, diningHall;
    Counter cellCounter, diningHallCounter;
    bool State::*cellSaid;
    bool State::*diningHallSaid;
    uint16_t gatheringLine;
    EscapeLine escape[4];
};

const Inmate kXexInmate = {
    &actors::npcs::XexImpl, kXex, kXexCard, {{{kXex, 2197, 2199}}},
    xex_cell_responses, xex_dininghall_responses, cXexCell, cXexDiningHall,
    &State::xexCellResponseUpdate, &State::xexDiningHallResponseUpdate, 2076,
    {{5, {{{kXex, 2085, 2085}}}}, {6, {{{kXex, 2092, 2092}}}}, {7, {{{kXex, 2105, 2105}}}}, {0xFF, {{{kXex, 2125, 2125}}}}},
};
const Inmate kKlikInmate = {
    &actors::npcs::KlikImpl, kKlik, kKlikCard, {{{kKlik, 2175, 2176}}},
    klik_cell_responses, klik_dininghall_responses, cKlikCell, cKlikDiningHall,
    &State::klikCellResponseUpdate, &State::klikDiningHallResponseUpdate, 2075,
    {{6, {{{kKlik, 2090, 2091}}}}, {7, {{{kKlik, 2103, 2103}}}}, {0xFF, {{{kKlik, 2123, 2123}}}}},
};
const Inmate kSpatchiInmate = {
    &actors::npcs::SpatchiImpl, kSpatchi, kSpatchiCard, {{{kSpatchi, 2186, 2187}}},
    spatchi_cell_responses, spatchi_dininghall_responses, cSpatchiCell, cSpatchiDiningHall,
    &State::spatchiCellResponseUpdate, &State::spatchiDiningHallResponseUpdate, 2074,
    {{6, {{{kSpatchi, 2093, 2093}}}}, {7, {{{kSpatchi, 2104, 2104}}}}, {0xFF, {{{kSpatchi, 2122, 2122}}}}},
};

bool isFriend(uint8_t card) { return savedata::testBit(savedata::sav.friendBits, card); }

// In front of the inmate, on the side he faces.
void walkUp(Actor* npc, bool facesRight) { steps::approachInFront(npc, !facesRight, kWalkUp); }

void talk(const Inmate& who) {
    steps::lockInput();
    if (Actor* npc = steps::firstOfKind(who.kind)) walkUp(npc, steps::npcFacesRight(npc));
    const int32_t level = systems::world::state.currentLevelId;
    if (level == kEscapeVents) {
        for (const EscapeLine& e : who.escape)
            if (e.lines.runs[0].first && stage() <= e.upToStage) {
                sayEntry(e.lines);
                break;
            }
    } else if (level == kPrisonHalls && stage() == kGathering) {
        steps::say(who.avatar, who.gatheringLine);
    } else if (!isFriend(who.card)) {
        sayEntry(who.first);
        steps::friendCard(who.card);
    } else if (level == kPrisonHalls) {
        sayCounted(who.diningHall, who.diningHallCounter, state.*who.diningHallSaid);
    } else {
        sayCounted(who.cell, who.cellCounter, state.*who.cellSaid);
    }
    steps::unlockInput();
}

// ---- Harpon

void harpon_first() {
    steps::say(kHarpon, 2209);
    steps::say(kDeduver, 2210);
    steps::say(kHarpon, 2211);
    steps::say(kDeduver, 2212);
}

void harpon_cell_response2() {
    steps::say(kHarpon, 2216, savedata::sav.prisonDay);
    steps::say(kDeduver, 2217);
}

void harpon_deduverissmall() {
    steps::say(kHarpon, 2224);
    steps::say(kDeduverAngry, 2225);
}

void harpon_escapeday() {
    steps::sayLines(kDeduver, 2220, 2221);
    steps::sayLines(kHarpon, 2222, 2223);
}

constexpr uint8_t kPlatformShoes = 112;
constexpr unsigned kShoesHandedOver = 96;  // questDone
constexpr uint16_t kGrowSound = 82;

void harpon_afterescape() {
    if (isFriend(kHarponCard)) {
        steps::say(kHarpon, 2237);
        steps::say(kDeduver, 2238);
        steps::sayLines(kHarpon, 2239, 2241);
        return;
    }
    steps::say(kDeduver, 2226);
    steps::sayLines(kHarpon, 2227, 2228);
    steps::say(kDeduver, 2229);
    if (!steps::hasPickup(kPlatformShoes)) {
        steps::say(kHarpon, 2230);
        return;
    }
    steps::say(kHarpon, 2231);
    steps::say(kDeduver, 2232);
    Actor* tall = steps::firstOfKind(&actors::npcs::HarponImpl);
    if (tall) steps::handOver(kPlatformShoes, tall);
    if (!steps::hasPickup(kPlatformShoes)) steps::addPickup(kPlatformShoes);
    steps::markPickupUsed(kPlatformShoes);
    steps::setQuestDone(kShoesHandedOver);
    steps::wait(30);
    if ((tall = steps::firstOfKind(&actors::npcs::HarponImpl))) {
        harpon::setTall(tall, true);
        const steps::Vec2i c = steps::centreOf(tall);
        systems::debris::createBigPuff({c.x * 256, c.y * 256});
        steps::sound(kGrowSound);
    }
    steps::sayLines(kHarpon, 2233, 2234);
    steps::friendCard(kHarponCard);
    steps::say(kHarpon, 2235);
    steps::say(kDeduver, 2236);
}

constexpr unsigned kTalkedToHarpon = 172;  // questDone
constexpr unsigned kHarponQuest = 95;      // questActive

}  // namespace

void LunarPen_TalkToXex(Coro&) { talk(kXexInmate); }
void LunarPen_TalkToKlik(Coro&) { talk(kKlikInmate); }
void LunarPen_TalkToSpatchi(Coro&) { talk(kSpatchiInmate); }

void LunarPen_TalkToHarpon(Coro&) {
    steps::setQuestDone(kTalkedToHarpon);
    steps::setQuestActive(kHarponQuest);
    steps::lockInput();
    Actor* h = steps::firstOfKind(&actors::npcs::HarponImpl);
    if (!h) {
        korri::logf("LunarPen_TalkToHarpon: Harpon is not here; his talk is left out.");
        steps::unlockInput();
        return;
    }
    walkUp(h, harpon::facingRight(h));
    if (systems::player::isDodaRovwell()) {
        harpon_deduverissmall();
    } else if (stage() <= kBombRevealed) {
        if (!state.spokenToHarpon) {
            harpon_first();
            state.spokenToHarpon = true;
        } else if (savedata::sav.inmateLineCounters[cHarponCell] % 3 == 1) {
            harpon_cell_response2();
            state.harponCellResponseUpdate = true;
        } else {
            sayCounted(harpon_cell_responses, cHarponCell, state.harponCellResponseUpdate);
        }
    } else if (stage() >= kEscaped) {
        harpon_afterescape();
    } else {
        harpon_escapeday();
    }
    steps::unlockInput();
}

}  // namespace scripts::lunarpenscripts
