// The story fields as the save record keeps them, and the regions whose
// steps are declared (see scripts/storysteps.h).
#include "scripts/storysteps.h"

#include "planets.h"
#include "savedata.h"
#include "systems/leveldata.h"

namespace scripts::story {

namespace {

constexpr int kOutpostBasement = 32;

auto& sav() { return savedata::sav; }

uint8_t outpostPlanet() { return systems::levels::levelPlanets[kOutpostBasement]; }

// Pickup kinds held, as bits in the order given, or (in `list`) those
// handed over or used up.
template <const uint8_t* kinds, unsigned count, uint8_t (savedata::SaveRecord::*list)[16] = &savedata::SaveRecord::pickupHave>
uint32_t readHeld() {
    uint32_t bits = 0;
    for (unsigned k = 0; k < count; ++k)
        if (savedata::testBit(sav().*list, kinds[k])) bits |= 1u << k;
    return bits;
}
template <const uint8_t* kinds, unsigned count, uint8_t (savedata::SaveRecord::*list)[16] = &savedata::SaveRecord::pickupHave>
void writeHeld(uint32_t bits) {
    for (unsigned k = 0; k < count; ++k) {
        const auto mask = static_cast<uint8_t>(1u << (kinds[k] % 8));
        auto& byte = (sav().*list)[kinds[k] / 8];
        byte = static_cast<uint8_t>(bits >> k & 1 ? byte | mask : byte & ~mask);
    }
}
constexpr auto kUsed = &savedata::SaveRecord::pickupUsed;
// Pickup kinds held as bits 0..count-1, and handed over or used up as the
// bits above them.
template <const uint8_t* kinds, unsigned count>
uint32_t readHeldAndUsed() {
    return readHeld<kinds, count>() | readHeld<kinds, count, kUsed>() << count;
}
template <const uint8_t* kinds, unsigned count>
void writeHeldAndUsed(uint32_t bits) {
    writeHeld<kinds, count>(bits);
    writeHeld<kinds, count, kUsed>(bits >> count);
}
constexpr uint8_t kSpareParts[] = {114, 115, 116, 117};
constexpr uint8_t kCroxGoods[] = {23, 33, 118, 119};
constexpr uint8_t kPookiPacks[] = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109};
constexpr uint8_t kBombParts[] = {15, 16, 17, 18, 19};
constexpr uint8_t kAccessCards[] = {10, 11, 12, 13};  // red, blue, yellow, green
constexpr uint8_t kRockFood[] = {113};

// The mine of the day: the cage's door picks mine (prisonDay - 1) & 3, so
// day 0 (before the first day's card) reads 3. Written, a day of that mine
// is set unless the day already has it.
uint32_t readMineOfTheDay() { return (sav().prisonDay + 3u) & 3u; }
void writeMineOfTheDay(uint32_t mine) {
    if (readMineOfTheDay() != (mine & 3u)) sav().prisonDay = static_cast<uint16_t>((mine & 3u) + 1);
}
// Whether the first prison day is not over yet (prisonDay 0 or 1; the
// mine of the day is the same four days on). Written after the mine of the
// day, it moves the day by four days where they differ.
uint32_t readFirstPrisonDay() { return sav().prisonDay <= 1; }
void writeFirstPrisonDay(uint32_t first) {
    uint16_t& day = sav().prisonDay;
    if (first && day > 1 && ((day - 1) & 3) == 0) day = 1;
    if (!first && day <= 1) day = static_cast<uint16_t>(day + 4);
}
constexpr uint16_t kDrillBit = 1u << 3;      // upgradeBits
constexpr uint32_t kLockdownBit = 1u << 17;  // switchFlags

// Friends. Making one goes through savedata::addFriend (the count, and the
// gate's quest at fifty); unmaking clears the bit and lowers the count.
void setFriend(uint8_t id, bool made) {
    if (savedata::testBit(sav().friendBits, id) == made) return;
    if (made) {
        savedata::addFriend(id);
        return;
    }
    sav().friendBits[id / 8] = static_cast<uint8_t>(sav().friendBits[id / 8] & ~(1u << id % 8));
    sav().friendCount = static_cast<uint8_t>(sav().friendCount - 1);
}
constexpr uint8_t kPetriasCard = 59;
// The cherubs open heaven's gate for this many friends (their own two cards
// make fifty). Written, the friends below the story's own cards (58..62)
// are made up to the count, or unmade: never fifty, so the gate's quest
// stays as it is.
constexpr uint8_t kFriendsTheCherubsAsk = 48, kFirstStoryCard = 58;
uint32_t readCherubFriends() { return sav().friendCount >= kFriendsTheCherubsAsk; }
void writeCherubFriends(uint32_t bits) {
    const bool enough = bits & 1;
    if (enough == (readCherubFriends() != 0)) return;
    for (uint8_t id = 0; id < kFirstStoryCard; ++id) {
        if (enough && sav().friendCount >= kFriendsTheCherubsAsk) break;
        setFriend(id, enough);
    }
}

// Whether every altar path of the outpost's planet has been left.
uint32_t readAltarPaths() {
    const uint8_t planet = outpostPlanet();
    return sav().altarPathBits[planet] == planets::planetOf(planet).altarPaths;
}
void writeAltarPaths(uint32_t all) {
    const uint8_t planet = outpostPlanet();
    sav().altarPathBits[planet] = all ? planets::planetOf(planet).altarPaths : 0;
}

// Quest bits `first` .. `first` + 31 of a quest array, as bits 0..31.
template <uint8_t (savedata::SaveRecord::*quests)[32], unsigned first>
uint32_t readQuests() {
    uint32_t bits = 0;
    for (unsigned k = 0; k < 4; ++k) bits |= uint32_t{(sav().*quests)[first / 8 + k]} << 8 * k;
    return bits;
}
template <uint8_t (savedata::SaveRecord::*quests)[32], unsigned first>
void writeQuests(uint32_t bits) {
    for (unsigned k = 0; k < 4; ++k) (sav().*quests)[first / 8 + k] = static_cast<uint8_t>(bits >> 8 * k);
}
constexpr auto kDone = &savedata::SaveRecord::questDone;
constexpr auto kActive = &savedata::SaveRecord::questActive;
constexpr uint8_t kTreasureKey[] = {32};

constexpr FieldInfo kFields[kFieldCount] = {
    {"outpostStage", [] { return uint32_t{sav().outpostStage}; },
     [](uint32_t v) { sav().outpostStage = static_cast<uint8_t>(v); }},
    {"outpostFlags", [] { return uint32_t{sav().outpostFlags}; },
     [](uint32_t v) { sav().outpostFlags = static_cast<uint16_t>(v); }},
    {"abilitySet", [] { return uint32_t{sav().abilitySet}; },
     [](uint32_t v) { sav().abilitySet = static_cast<uint8_t>(v); }},
    {"unlockedLocations", [] { return sav().unlockedLocations; }, [](uint32_t v) { sav().unlockedLocations = v; }},
    {"outpost parts", readHeld<kSpareParts, 4>, writeHeld<kSpareParts, 4>},
    {"outpost altars", readAltarPaths, writeAltarPaths},
    {"credits", nullptr, nullptr},
    {"rumblyFlags", [] { return uint32_t{sav().rumblyFlags}; },
     [](uint32_t v) { sav().rumblyFlags = static_cast<uint16_t>(v); }},
    {"questDone 0-31", readQuests<kDone, 0>, writeQuests<kDone, 0>},
    {"zanduniaFlags", [] { return uint32_t{sav().zanduniaFlags}; },
     [](uint32_t v) { sav().zanduniaFlags = static_cast<uint16_t>(v); }},
    {"Crox's goods", readHeldAndUsed<kCroxGoods, 4>, writeHeldAndUsed<kCroxGoods, 4>},
    {"pooki packs", readHeld<kPookiPacks, 10>, writeHeld<kPookiPacks, 10>},
    {"laserDrillStage", [] { return uint32_t{sav().laserDrillStage}; },
     [](uint32_t v) { sav().laserDrillStage = static_cast<uint8_t>(v); }},
    {"questDone 64-95", readQuests<kDone, 64>, writeQuests<kDone, 64>},
    {"questActive 64-95", readQuests<kActive, 64>, writeQuests<kActive, 64>},
    {"totummyFlags", [] { return sav().totummyFlags; }, [](uint32_t v) { sav().totummyFlags = v; }},
    {"treasure key", readHeld<kTreasureKey, 1>, writeHeld<kTreasureKey, 1>},
    {"croxcoFlags", [] { return uint32_t{sav().croxcoFlags}; },
     [](uint32_t v) { sav().croxcoFlags = static_cast<uint16_t>(v); }},
    {"echelonFlags", [] { return sav().echelonFlags; }, [](uint32_t v) { sav().echelonFlags = v; }},
    {"lunarPenStage", [] { return uint32_t{sav().lunarPenStage}; },
     [](uint32_t v) { sav().lunarPenStage = static_cast<uint8_t>(v); }},
    {"prisonDayFlags", [] { return uint32_t{sav().prisonDayFlags}; },
     [](uint32_t v) { sav().prisonDayFlags = static_cast<uint8_t>(v); }},
    {"mine of the day", readMineOfTheDay, writeMineOfTheDay},
    {"drill", [] { return uint32_t{(sav().upgradeBits & kDrillBit) != 0}; },
     [](uint32_t v) {
         sav().upgradeBits = static_cast<uint16_t>(v ? sav().upgradeBits | kDrillBit : sav().upgradeBits & ~kDrillBit);
     }},
    {"bomb parts held", readHeld<kBombParts, 5>, writeHeld<kBombParts, 5>},
    {"bomb parts used", readHeld<kBombParts, 5, kUsed>, writeHeld<kBombParts, 5, kUsed>},
    {"lockdown", [] { return uint32_t{(sav().switchFlags & kLockdownBit) != 0}; },
     [](uint32_t v) { sav().switchFlags = v ? sav().switchFlags | kLockdownBit : sav().switchFlags & ~kLockdownBit; }},
    {"access cards", readHeldAndUsed<kAccessCards, 4>, writeHeldAndUsed<kAccessCards, 4>},
    {"xenolithStage", [] { return uint32_t{sav().xenolithStage}; },
     [](uint32_t v) { sav().xenolithStage = static_cast<uint8_t>(v); }},
    {"rock food", readHeldAndUsed<kRockFood, 1>, writeHeldAndUsed<kRockFood, 1>},
    {"Petrias befriended", [] { return uint32_t{savedata::testBit(sav().friendBits, kPetriasCard)}; },
     [](uint32_t v) { setFriend(kPetriasCard, v & 1); }},
    {"the cherubs' friends", readCherubFriends, writeCherubFriends},
    {"coreStage", [] { return uint32_t{sav().coreStage}; },
     [](uint32_t v) { sav().coreStage = static_cast<uint8_t>(v); }},
    {"first prison day", readFirstPrisonDay, writeFirstPrisonDay},
};

constexpr Region kRegions[] = {
    {"the outpost", outpostSteps}, {"Rumbly Jungle", rumblyJungleSteps}, {"Zandunia", zanduniaSteps},
    {"Croxco", croxcoSteps}, {"Resonarion", resonarionSteps}, {"Wytchberg", wytchbergSteps},
    {"Totummy", totummySteps}, {"the moon prison", lunarPenSteps}, {"the train station", trainStationSteps},
    {"Echelon", echelonSteps}, {"Xenolith", xenolithSteps}, {"the artificial core", artificialCoreSteps},
    {"the council", councilSteps}};

}  // namespace

const FieldInfo& fieldInfo(Field f) { return kFields[f]; }

std::span<const Region> regions() { return kRegions; }

}  // namespace scripts::story
