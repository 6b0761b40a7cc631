// Vorore, the cellmate in cell B: his talk on the first morning (the bell,
// the intercom and the cell door opening) and every evening when the player
// comes back from the mine, when the strange things found there fly over to
// him; his lines when spoken to, one entry of a table each morning and
// evening; and once all five parts are in, the bomb under its cloth. Later
// he has a word for the player in the halls and in the vents.
#include "actors/dabomb.h"
#include "actors/door.h"
#include "actors/npcs/vorore.h"
#include "korri/platform.h"
#include "savedata.h"
#include "scripts/lunarpenscripts.h"
#include "scripts/lunarpenscripts_internal.h"
#include "scripts/steps.h"
#include "systems/player.h"
#include "systems/player/scripted.h"
#include "systems/world.h"

namespace scripts::lunarpenscripts {

namespace {

using namespace detail;
using systems::actors::Actor;
using systems::actors::ActorRef;
namespace vorore = actors::npcs::vorore;
namespace dabomb = actors::dabomb;

constexpr uint8_t kVororeCard = 42;
constexpr uint32_t kAllPartsIn = 5, kBombUncovered = 6, kWholeBomb = 7;  // daBombState
constexpr uint8_t kDingDong = 151;
constexpr uint16_t kClothSound = 102;
constexpr int32_t kHopGravity = 51;

savedata::SaveRecord& sav() { return savedata::sav; }
bool evening() { return sav().prisonDayFlags & kResultRecorded; }
bool partHad(uint8_t k) { return steps::hasPickup(k); }
bool partDelivered(uint8_t k) { return steps::hasPickup(k) && steps::pickupUsed(k); }

// Some part has been handed over to him.
bool is_bomb_known_about() {
    for (uint8_t k = kBombParts; k < kBombParts + kBombPartCount; ++k)
        if (partDelivered(k)) return true;
    return false;
}

bool allPartsUsed() {
    for (uint8_t k = kBombParts; k < kBombParts + kBombPartCount; ++k)
        if (!steps::pickupUsed(k)) return false;
    return true;
}

Actor* firstVorore() { return steps::firstOfKind(&actors::npcs::VororeImpl); }

void say(uint16_t text) { steps::say(kVorore, text); }
void sayLines(uint16_t first, uint16_t last) { steps::sayLines(kVorore, first, last); }

// The walk-up to him, the script yielding until the player stands.
void walkUpTo(Actor* v, int32_t d) {
    if (!steps::approach(v, d)) return;
    steps::waitUntil([] { return !systems::player::isRunning(); });
}

void doorsReRead() { actors::door::refreshDoors(); }

// ---- the tables

void vorore_morning_start1() { sayLines(2007, 2008); }
void vorore_morning_start2() { sayLines(2009, 2010); }
void vorore_morning_start3() { sayLines(2011, 2012); }
void vorore_morning_start4() { sayLines(2013, 2014); }
void vorore_morning_start5() { sayLines(2015, 2016); }
void vorore_morning_start6() { sayLines(2017, 2018); }
constexpr void (*vorore_morning_starts[])() = {vorore_morning_start1, vorore_morning_start2, vorore_morning_start3,
                                               vorore_morning_start4, vorore_morning_start5, vorore_morning_start6};

// Entries 3, 5 and 6 speak of the parts: before the first one came, the
// first entry's line instead.
void vorore_morning_response1() { say(2022); }
void vorore_morning_response2() { say(2028); }
void vorore_morning_response3() { say(is_bomb_known_about() ? 2023 : 2022); }
void vorore_morning_response4() { say(2026); }
void vorore_morning_response5() {
    if (is_bomb_known_about())
        sayLines(2024, 2025);
    else
        say(2022);
}
void vorore_morning_response6() { say(is_bomb_known_about() ? 2027 : 2022); }
void vorore_morning_response7() { steps::say(kVorore, 2029, sav().prisonDay); }
void vorore_morning_response8() { steps::say(kVorore, 2030, sav().prisonDay); }
void vorore_morning_response9() { steps::say(kVorore, 2031, sav().prisonDay); }
constexpr void (*vorore_morning_responses[])() = {
    vorore_morning_response1, vorore_morning_response2, vorore_morning_response3,
    vorore_morning_response4, vorore_morning_response5, vorore_morning_response6,
    vorore_morning_response7, vorore_morning_response8, vorore_morning_response9};

void vorore_evening_start1() { say(1998); }
void vorore_evening_start2() { say(1999); }
void vorore_evening_start3() { say(2000); }
void vorore_evening_start4() { say(2001); }
constexpr void (*vorore_evening_starts[])() = {vorore_evening_start1, vorore_evening_start2, vorore_evening_start3,
                                               vorore_evening_start4};

void vorore_evening_response1() { say(2002); }
void vorore_evening_response2() { say(2003); }
void vorore_evening_response3() { say(2004); }
void vorore_evening_response4() { say(2005); }
void vorore_evening_response5() { say(2006); }
constexpr void (*vorore_evening_responses[])() = {vorore_evening_response1, vorore_evening_response2,
                                                  vorore_evening_response3, vorore_evening_response4,
                                                  vorore_evening_response5};

void vorore_found_nothing1() { say(2046); }
void vorore_found_nothing2() { say(2047); }
void vorore_found_nothing3() { say(2048); }
void vorore_found_nothing4() { say(2049); }
constexpr void (*vorore_found_nothing[])() = {vorore_found_nothing1, vorore_found_nothing2, vorore_found_nothing3,
                                              vorore_found_nothing4};

// By the parts delivered in all: two, three, four, and the fifth with his card.
void vorore_found_something1() { sayLines(2034, 2035); }
void vorore_found_something2() { sayLines(2036, 2037); }
void vorore_found_something3() { sayLines(2038, 2039); }
void vorore_found_something4() {
    sayLines(2040, 2041);
    say(2043);
    steps::friendCard(kVororeCard);
    say(2042);
}
constexpr void (*vorore_found_something[])() = {vorore_found_something1, vorore_found_something2,
                                                vorore_found_something3, vorore_found_something4};

// ---- the talks of cell B

// Every part found since the last delivery flies over to him, in kind
// order, and he jumps for joy; or he comments on empty paws.
void deliverPartsToVorore() {
    uint8_t fresh[kBombPartCount];
    int newCount = 0, before = 0;
    for (uint8_t k = kBombParts; k < kBombParts + kBombPartCount; ++k) {
        if (!partHad(k)) continue;
        if (steps::pickupUsed(k))
            ++before;
        else
            fresh[newCount++] = k;
    }
    const int total = before + newCount;
    const ActorRef v(firstVorore());
    if (newCount == 0) {
        if (total == kBombPartCount - 1)
            say(2050);
        else
            sayCounted(vorore_found_nothing, cVororeFoundNothing, state.vororeFoundNothingUpdate);
        return;
    }
    for (int i = 0; i < newCount; ++i) {
        const uint8_t k = fresh[i];
        if (Actor* a = v.get()) steps::handOver(k, a);
        if (!steps::hasPickup(k)) steps::addPickup(k);
        steps::markPickupUsed(k);
        steps::wait(10);
    }
    if (Actor* a = v.get()) vorore::doJumps(a);
    if (before == 0)
        say(2033);
    else
        vorore_found_something[total - 2]();
}

void vororeDay1Morning() {
    steps::say(kDeduver, 1985);
    say(1986);
    steps::say(kDeduver, 1987);
    sayLines(1988, 1989);
    steps::pauseSong(5);
    steps::wait(60);
    steps::jingle(kDingDong);
    steps::wait(100);
    sav().prisonDayFlags = static_cast<uint8_t>(sav().prisonDayFlags | kMorningOver);
    doorsReRead();
    steps::wait(50);
    steps::say(kIntercom, 1990);
    steps::resumeSong(5);
    say(1991);
}

void vororeDay1Evening() {
    sayLines(1993, 1994);
    bool found = false;
    for (uint8_t k = kBombParts; k < kBombParts + kBombPartCount; ++k) found |= partHad(k);
    if (found) {
        steps::say(kDeduver, 2032);
        deliverPartsToVorore();
    } else {
        steps::say(kDeduver, 1995);
        say(1996);
    }
    say(1997);
}

// All five parts are in: he hops down from his perch, the cloth flies off
// the bomb, and the break can be planned.
void vororeRevealsTheBomb() {
    steps::lockInput();
    const ActorRef v(steps::nearestOfKind(&actors::npcs::VororeImpl, steps::playerCentre()));
    if (!v.get()) korri::logf("vororeRevealsTheBomb: Vorore is not here; the bomb is shown without him.");
    if (steps::approach(v.get(), -54)) {
        steps::yieldFrame();
        steps::waitUntil([] { return !systems::player::isRunning(); });
    }
    steps::wait(5);
    systems::player::setAim(3);
    steps::wait(20);
    say(2051);
    steps::wait(20);
    systems::player::setAim(0);
    steps::wait(3);

    if (v.get()) {
        steps::approach(v.get(), -76);
        steps::wait(30);
    }
    if (Actor* a = v.get()) {
        vorore::doJump1(a);
        steps::wait(2);
        if ((a = v.get())) actors::npcs::vororeOf(a).vx = -320;
        steps::wait(18);
        if ((a = v.get())) {
            auto& f = actors::npcs::vororeOf(a);
            f.vx = -217;
            f.vy = 256;
            f.gravity = kHopGravity;
        }
        steps::wait(7);
        if ((a = v.get())) actors::npcs::vororeOf(a).vx = 0;
        steps::wait(25);
        steps::wait(20);
        if ((a = v.get())) vorore::faceRight(a);
        steps::wait(20);
        steps::wait(20);
    }
    if (Actor* bomb = steps::firstOfKind(&dabomb::DaBombImpl)) {
        const ActorRef b(bomb);
        dabomb::daBombState = kBombUncovered;
        dabomb::refreshState(bomb);
        steps::wait(15);
        steps::sound(kClothSound);
        if ((bomb = b.get())) {
            const int32_t x = bomb->body.x + bomb->body.w * 128 - 16 * 256, y = bomb->body.y - 12 * 256;
            systems::actors::createImpl(&dabomb::DaBombSheetImpl, {x, y}, 0);
            dabomb::daBombState = kWholeBomb;
            dabomb::refreshState(bomb);
        }
        steps::wait(10);
        if (Actor* a = v.get()) vorore::faceLeft(a);
    }
    steps::wait(30);
    steps::say(kDeduverShocked, 2052);
    say(2053);
    steps::say(kDeduver, 2054);
    say(2055);
    steps::unlockInput();
    // Never back: a later stage stays.
    if (stage() < kBombRevealed) sav().lunarPenStage = kBombRevealed;
}

// The walk-up to the first Vorore, who turns to the player. Without him the
// script gives its lock back and says nothing (false).
bool turnToTalk(const char* script, int32_t d) {
    Actor* v = firstVorore();
    if (!v) {
        korri::logf("%s: Vorore is not here; his talk is left out.", script);
        steps::unlockInput();
        return false;
    }
    walkUpTo(v, d);
    if (Actor* a = firstVorore()) vorore::faceLeft(a);
    steps::wait(20);
    return true;
}

// The daily talk in the cell.
void talkInTheCell() {
    steps::lockInput();
    if (!turnToTalk("LunarPen_TalkToVorore", -34)) return;
    uint8_t& flags = sav().prisonDayFlags;
    if (evening()) {
        if (allPartsUsed())
            sayLines(2044, 2045);
        else
            sayCounted(vorore_evening_responses, cVororeEveningResponse, state.vororeEveningResponseUpdate);
    } else if (!(flags & kVororeTalkDone)) {
        sayCounted(vorore_morning_starts, cVororeMorningStarts, state.vororeMorningStartsUpdate);
        flags = static_cast<uint8_t>(flags | kVororeTalkDone);
    } else if (sav().prisonDay == 1) {
        say(1992);
    } else {
        sayCounted(vorore_morning_responses, cVororeMorningResponse, state.vororeMorningResponseUpdate);
    }
    if (Actor* a = firstVorore()) vorore::faceRight(a);
    steps::unlockInput();
}

// A line after the walk-up to the live Vorore (none: the line alone).
void walkUpAndSay(int32_t d, uint16_t first, uint16_t last) {
    steps::lockInput();
    walkUpTo(actors::npcs::curVorore(), d);
    sayLines(first, last);
    steps::unlockInput();
}

}  // namespace

void LunarPen_AutoTalkToVorore(Coro&) {
    if (dabomb::daBombState == kAllPartsIn) {
        if (stage() <= kArrested) vororeRevealsTheBomb();
        return;
    }
    uint8_t& flags = sav().prisonDayFlags;
    if (flags & kVororeTalkDone) return;
    if (!(flags & kResultRecorded) && sav().prisonDay != 1) return;
    flags = static_cast<uint8_t>(flags | kVororeTalkDone);
    steps::lockInput();
    steps::wait(25);
    if (evening()) {
        flags = static_cast<uint8_t>(flags & ~kMorningOver);
        doorsReRead();
    }
    if (!turnToTalk("LunarPen_AutoTalkToVorore", -42)) return;
    if (sav().prisonDay == 1) {
        if (evening())
            vororeDay1Evening();
        else
            vororeDay1Morning();
    } else {
        vorore_evening_starts[(sav().prisonDay - 1) & 3]();
        deliverPartsToVorore();
    }
    if (Actor* a = firstVorore()) vorore::faceRight(a);
    steps::unlockInput();
}

void LunarPen_TalkToVorore(Coro&) {
    const int32_t level = systems::world::state.currentLevelId;
    if (level == kEscapeVents) {
        if (stage() <= kLockdown)
            say(2086);
        else if (stage() == kVentReopened)
            walkUpAndSay(-32, 2088, 2089);
        else if (stage() == kThingsBack)
            walkUpAndSay(-32, 2101, 2102);
        else
            walkUpAndSay(32, 2124, 2124);
    } else if (level == kPrisonHalls) {
        if (stage() == kGathering) walkUpAndSay(-32, 2077, 2077);
    } else if (stage() == kBombRevealed) {
        walkUpAndSay(-32, 2056, 2056);
    } else {
        talkInTheCell();
    }
}

}  // namespace scripts::lunarpenscripts
