// Chapter four, the prison days, from the save chapter three ends with (the
// cloaking device in hand): the ship to the lower city, whose security sees
// through the cloak: the arrest. Then four prison days, each as the prison
// runs it: the day's card and the morning in cell B (on the first, Vorore's
// welcome opens the cell door), the mine's warden and his trapdoor, the
// shift in the day's mine played until the shards reach the quota (the
// day's bomb part fetched from its den on the way), the lift up and the
// warden taking the shards, back to the cell for Vorore's evening talk,
// which takes the parts, and the bed. The fourth evening brings the fifth
// part and Vorore's card; the fifth day's start saves: the save the break
// starts from. Two chapters: the arrest and the first three days, and the
// fourth day from its morning's save.
#include <array>
#include <vector>

#include "tests/scripts/chain/chapters.h"
#include "tests/scripts/chain/mine.h"

namespace chain {

namespace {

using F = scripts::story::Field;
using T = scripts::story::Test;

constexpr int kCellB = 26, kHalls = 24, kFirstMine = 20;
constexpr int kLowerCityLocation = 10;
constexpr int kCellDoor = 96, kVororesCorner = 275, kBed = 192;
constexpr uint32_t kQuotas[] = {100, 115, 125, 140};
// Whether the fourth day's shift plays for its quota (140 of the 156 shards
// one way down holds) and must meet it (the mine's result and the warden's
// line checked): holding its place on the belts and its landings on them,
// keeping out of the dead ends and off the belts' lips, taking what a gallery
// holds before a way down that would cut him off from the next one's,
// steering its long falls through the holes and stepping short from under a
// drop. Else it takes both parts and the shards on the way and leaves by the
// teleport once the parts are in hand (the story goes on either way: a missed
// quota changes only the warden's lines). The drops timed against the hops
// (timedDrops) keep him alive at more start delays but not at this chapter's
// own: gallery 12's hole, under the dripper, still kills him there.
constexpr bool kFourthDaysQuota = true;
// How each day's shift may end short of its quota (Short::fails: it must be
// met). The third day's quota (125) is met from this chapter's start, but not
// yet from every start a few frames later: that shift plays for it and may
// end short, alive with the day's part.
constexpr Short kShort[] = {Short::fails, Short::fails, Short::shortWithParts,
                            kFourthDaysQuota ? Short::fails : Short::outWithParts};
// prisonDayFlags.
constexpr uint32_t kTaken = 1, kDoorOpen = 2, kDayBegun = 4, kTalked = 8, kRecorded = 16;
constexpr unsigned kFirstPart = 15;  // pickups: the bomb's parts 15..19, one a mine and two in the fourth
constexpr unsigned kVorore = 42;     // friends

// How each day's mine is played: with the options each shift was tried
// over many start delays with.
ShiftOptions optionsOf(int day) {
    ShiftOptions o;
    o.dripsUntouched = o.landBelow = o.dropsAlongThePath = o.backOffWhenStuck = o.startWhereItBegins = o.downFromUnderADrop = day < 4;
    if (day == 4) o.pathForTheWait = o.offSpikeBelts = o.hangingOverLongHops = true;
    if (day == 4)
        o.beltHold = o.deadEnds = o.threadTheHoles = o.holdTheLanding =
            o.shortStepFromDrops = o.keepOffLips = o.downToPickings = o.takeUpHere = kFourthDaysQuota;
    return o;
}

// The parts found in a day's mine.
std::vector<unsigned> partsOf(int day) {
    if (day < 4) return {kFirstPart + static_cast<unsigned>(day) - 1};
    return {kFirstPart + 3, kFirstPart + 4};
}

struct DayNames {
    const char* toMine;
    const char* shift;
    const char* upAgain;
    const char* evening;
    const char* bed;
};
constexpr DayNames kDays[] = {
    {"day 1: the mine's warden", "day 1: the shift", "day 1: up from the mine", "day 1: Vorore's evening",
     "day 1: the bed"},
    {"day 2: the mine's warden", "day 2: the shift", "day 2: up from the mine", "day 2: Vorore's evening",
     "day 2: the bed"},
    {"day 3: the mine's warden", "day 3: the shift", "day 3: up from the mine", "day 3: Vorore's evening",
     "day 3: the bed"},
    {"day 4: the mine's warden", "day 4: the shift", "day 4: up from the mine", "day 4: Vorore's evening",
     "day 4: the bed"},
};

// The first morning: the ship to the lower city, the arrest and Vorore's
// welcome, which opens the cell door.
std::vector<Leg> arrest() {
    return {
        {"to the ship", {{Do::carryOn}, {Do::board}}, kNoLevel, kAllAbilities, {}},
        {"the arrest", {{Do::fly, kLowerCityLocation}}, kCellB, kNeitherJetNorShield,
         {story(F::fLunarPenStage, T::is, 1), story(F::fPrisonDayFlags, T::is, kTaken | kDayBegun)},
         {story(F::fLunarPenStage, T::is, 1)}},
        {"Vorore's welcome", {{Do::walk, kVororesCorner}, {Do::settle}}, kCellB, kNeitherJetNorShield,
         {story(F::fPrisonDayFlags, T::is, kTaken | kDoorOpen | kDayBegun | kTalked)}},
    };
}

// The legs of the days `first` to `last`: the parts of the days before
// `first` were handed over already.
void days(std::vector<Leg>& out, int first, int last) {
    std::vector<unsigned> handed;
    for (int day = 1; day < first; ++day)
        for (unsigned part : partsOf(day)) handed.push_back(part);
    for (int day = first; day <= last; ++day) {
        const DayNames& n = kDays[day - 1];
        const int mine = kFirstMine + day - 1;
        const uint32_t quota = kQuotas[day - 1];
        std::vector<Fact> found, given;
        for (unsigned part : partsOf(day)) {
            found.push_back(holding(part));
            handed.push_back(part);
        }
        for (unsigned part : handed) given.push_back(handedOver(part));
        // Out of the cell and down the halls to the warden, whose trapdoor
        // drops him to the cage of the day's mine.
        out.push_back({n.toMine,
                       {{Do::walk, kCellDoor}, {Do::door}, reach(230, 1136, 8, 32), {Do::talk}, {Do::door}},
                       mine, kNeitherJetNorShield, {story(F::fDrill, T::is, 1)}});
        out.push_back({n.shift, {shift(mine, quota, kShort[day - 1], optionsOf(day))}, kHalls, kNeitherJetNorShield, found});
        // The lift up and the warden's comment; he takes the shards.
        out.push_back({n.upAgain, {{Do::settle}}, kHalls, kNeitherJetNorShield,
                       {story(F::fPrisonDayFlags, T::bitsSet, kRecorded), story(F::fPrisonDayFlags, T::bitsClear, kTalked)}});
        std::vector<Fact> evening = given;
        evening.push_back(story(F::fPrisonDayFlags, T::is, kTaken | kDayBegun | kTalked | kRecorded));
        if (day == 4) evening.push_back(friendMade(kVorore));
        out.push_back({n.evening, {reach(544, 912, 32, 56), {Do::door}, {Do::walk, kVororesCorner}, {Do::settle}}, kCellB,
                       kNeitherJetNorShield, evening});
        // The bed ends the day; the next day's card, and its start saves.
        // The fifth morning's save holds the five parts with Vorore and his
        // card: the break starts from it.
        std::vector<Fact> saved = {story(F::fMineOfTheDay, T::is, static_cast<uint32_t>(day & 3))};
        if (day == 4) {
            saved.insert(saved.end(), given.begin(), given.end());
            saved.push_back(friendMade(kVorore));
            saved.push_back(story(F::fLunarPenStage, T::is, 1));
        }
        out.push_back({n.bed, {{Do::walk, kBed}, {Do::talk}}, kCellB, kNeitherJetNorShield,
                       {story(F::fPrisonDayFlags, T::is, kTaken | kDoorOpen | kDayBegun),
                        story(F::fMineOfTheDay, T::is, static_cast<uint32_t>(day & 3))},
                       saved});
    }
}

std::vector<Leg> firstDays() {
    std::vector<Leg> out = arrest();
    days(out, 1, 3);
    return out;
}

// The fourth day from its morning's save: on again in cell B, where the
// day's start has saved.
std::vector<Leg> lastDay() {
    std::vector<Leg> out = {{"the fourth morning", {{Do::carryOn}}, kCellB, kNeitherJetNorShield,
                             {story(F::fPrisonDayFlags, T::bitsSet, kTaken | kDoorOpen)}}};
    days(out, 4, 4);
    return out;
}

const std::vector<Leg> kFirstDays = firstDays();
const std::vector<Leg> kLastDay = lastDay();

}  // namespace

// From the chain's save before the prison (with CHAIN_DEV_START=1 and no
// such save in the chain's folder, from the debug menu's "Zootel Empty",
// which holds the bomb's parts already: the part facts hold there whatever
// the shifts fetch).
const Chapter kPrisonDays{"prison_days", kBeforeThePrison, kFirstDays, "Zootel Empty"};
// The fourth day, Vorore's fifth part and card, and the fifth morning's
// save (the break starts from it).
const Chapter kPrisonLastDay{"prison_last_day", "prison_days", kLastDay};

}  // namespace chain
