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
constexpr uint8_t kSpareParts[] = {114, 115, 116, 117};
constexpr uint8_t kCroxGoods[] = {23, 33, 118, 119};
constexpr auto kUsed = &savedata::SaveRecord::pickupUsed;
uint32_t readCroxGoods() { return readHeld<kCroxGoods, 4>() | readHeld<kCroxGoods, 4, kUsed>() << 4; }
void writeCroxGoods(uint32_t bits) {
    writeHeld<kCroxGoods, 4>(bits);
    writeHeld<kCroxGoods, 4, kUsed>(bits >> 4);
}
constexpr uint8_t kPookiPacks[] = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109};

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
    {"Crox's goods", readCroxGoods, writeCroxGoods},
    {"pooki packs", readHeld<kPookiPacks, 10>, writeHeld<kPookiPacks, 10>},
    {"laserDrillStage", [] { return uint32_t{sav().laserDrillStage}; },
     [](uint32_t v) { sav().laserDrillStage = static_cast<uint8_t>(v); }},
    {"questDone 64-95", readQuests<kDone, 64>, writeQuests<kDone, 64>},
    {"questActive 64-95", readQuests<kActive, 64>, writeQuests<kActive, 64>},
    {"totummyFlags", [] { return sav().totummyFlags; }, [](uint32_t v) { sav().totummyFlags = v; }},
    {"treasure key", readHeld<kTreasureKey, 1>, writeHeld<kTreasureKey, 1>},
    {"croxcoFlags", [] { return uint32_t{sav().croxcoFlags}; },
     [](uint32_t v) { sav().croxcoFlags = static_cast<uint16_t>(v); }},
};

constexpr Region kRegions[] = {
    {"the outpost", outpostSteps}, {"Rumbly Jungle", rumblyJungleSteps}, {"Zandunia", zanduniaSteps},
    {"Croxco", croxcoSteps}, {"Resonarion", resonarionSteps}, {"Wytchberg", wytchbergSteps},
    {"Totummy", totummySteps}, {"the council", councilSteps}};

}  // namespace

const FieldInfo& fieldInfo(Field f) { return kFields[f]; }

std::span<const Region> regions() { return kRegions; }

}  // namespace scripts::story
