// The story fields as the save record keeps them, and the regions whose
// steps are declared (see scripts/storysteps.h).
#include "scripts/storysteps.h"

#include "planets.h"
#include "savedata.h"
#include "systems/leveldata.h"

namespace scripts::story {

namespace {

constexpr unsigned kFirstSparePart = 114, kSpareParts = 4;
constexpr int kOutpostBasement = 32;

auto& sav() { return savedata::sav; }

uint8_t outpostPlanet() { return systems::levels::levelPlanets[kOutpostBasement]; }

uint32_t readParts() {
    uint32_t bits = 0;
    for (unsigned k = 0; k < kSpareParts; ++k)
        if (savedata::testBit(sav().pickupHave, kFirstSparePart + k)) bits |= 1u << k;
    return bits;
}
void writeParts(uint32_t bits) {
    for (unsigned k = 0; k < kSpareParts; ++k) {
        const unsigned n = kFirstSparePart + k;
        const auto mask = static_cast<uint8_t>(1u << (n % 8));
        auto& byte = sav().pickupHave[n / 8];
        byte = static_cast<uint8_t>(bits >> k & 1 ? byte | mask : byte & ~mask);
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

uint32_t readQuestDoneLow() {
    uint32_t bits = 0;
    for (unsigned k = 0; k < 4; ++k) bits |= uint32_t{sav().questDone[k]} << 8 * k;
    return bits;
}
void writeQuestDoneLow(uint32_t bits) {
    for (unsigned k = 0; k < 4; ++k) sav().questDone[k] = static_cast<uint8_t>(bits >> 8 * k);
}

constexpr FieldInfo kFields[kFieldCount] = {
    {"outpostStage", [] { return uint32_t{sav().outpostStage}; },
     [](uint32_t v) { sav().outpostStage = static_cast<uint8_t>(v); }},
    {"outpostFlags", [] { return uint32_t{sav().outpostFlags}; },
     [](uint32_t v) { sav().outpostFlags = static_cast<uint16_t>(v); }},
    {"abilitySet", [] { return uint32_t{sav().abilitySet}; },
     [](uint32_t v) { sav().abilitySet = static_cast<uint8_t>(v); }},
    {"unlockedLocations", [] { return sav().unlockedLocations; }, [](uint32_t v) { sav().unlockedLocations = v; }},
    {"outpost parts", readParts, writeParts},
    {"outpost altars", readAltarPaths, writeAltarPaths},
    {"credits", nullptr, nullptr},
    {"rumblyFlags", [] { return uint32_t{sav().rumblyFlags}; },
     [](uint32_t v) { sav().rumblyFlags = static_cast<uint16_t>(v); }},
    {"questDone 0-31", readQuestDoneLow, writeQuestDoneLow},
    {"zanduniaFlags", [] { return uint32_t{sav().zanduniaFlags}; },
     [](uint32_t v) { sav().zanduniaFlags = static_cast<uint16_t>(v); }},
};

constexpr Region kRegions[] = {
    {"the outpost", outpostSteps}, {"Rumbly Jungle", rumblyJungleSteps}, {"Zandunia", zanduniaSteps},
    {"the council", councilSteps}};

}  // namespace

const FieldInfo& fieldInfo(Field f) { return kFields[f]; }

std::span<const Region> regions() { return kRegions; }

}  // namespace scripts::story
