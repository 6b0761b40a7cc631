// Range checks of stored fields that the game uses as indexes or counts.
// A record can pass its checksum and still hold a value no build of the game
// writes (an edited or foreign file); such a field falls back to its new-game
// or default value, with a log line.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "korri/platform.h"
#include "savedata_internal.h"

namespace savedata::detail {

namespace {

// False when the field falls back (logged unless `what` is null).
template <typename T>
bool checkRange(const char* what, const char* field, T& value, int64_t low, int64_t high,
                T fallback) {
    const auto v = static_cast<int64_t>(value);
    if (v >= low && v <= high) return true;
    if (what)
        korri::log(std::string(what) + " " + field + " out of range: " + std::to_string(v) +
                   "; using " + std::to_string(static_cast<int64_t>(fallback)));
    value = fallback;
    return false;
}

constexpr int64_t kLastLevelPoint = 731;
constexpr int64_t kLastAbilitySet = 4;
constexpr int64_t kLastChargeShotMode = 4;
constexpr int64_t kPlayerPalettes = 24;
constexpr int64_t kPlayer2Palettes = 19;
constexpr int64_t kInventoryCapacity = 128;

}  // namespace

void sanitizeRecord(SaveRecord& r) {
    const char* what = "Save field";
    checkRange<uint16_t>(what, "savePoint", r.savePoint, 0, kLastLevelPoint, 339);
    checkRange<uint32_t>(what, "shipPoint", r.shipPoint, 0, kLastLevelPoint, 341);
    checkRange<uint8_t>(what, "abilitySet", r.abilitySet, 0, kLastAbilitySet, 0);
    checkRange<int64_t>(what, "inventoryLength", r.inventoryLength, 0, kInventoryCapacity, 2);
    checkRange<uint8_t>(what, "chargeShotMode", r.chargeShotMode, 0, kLastChargeShotMode, 0);
    checkRange<int32_t>(what, "playerPalette", r.playerPalette, 0, kPlayerPalettes - 1, 0);
    checkRange<int32_t>(what, "player2Palette", r.player2Palette, 0, kPlayer2Palettes - 1, 0);
}

bool sanitizeOptions(OptionsRecord& r, bool quiet) {
    const char* what = quiet ? nullptr : "Option";
    // Every field is checked, whatever an earlier one gave.
    const bool fit[] = {
        checkRange<uint8_t>(what, "language", r.language, 0, kLanguageCount - 1, 0),
        checkRange<uint8_t>(what, "difficulty", r.difficulty, kDifficultyRange.low, kDifficultyRange.high,
                            kDifficultyRange.fallback),
        checkRange<int32_t>(what, "pixelScale", r.pixelScale, kPixelScaleRange.low, kPixelScaleRange.high,
                            kPixelScaleRange.fallback),
        checkRange<int32_t>(what, "musicStyle", r.musicStyle, kMusicStyleRange.low, kMusicStyleRange.high,
                            kMusicStyleRange.fallback),
        checkRange<int32_t>(what, "musicVolume", r.musicVolume, kVolumeRange.low, kVolumeRange.high,
                            kVolumeRange.fallback),
        checkRange<int32_t>(what, "soundVolume", r.soundVolume, kVolumeRange.low, kVolumeRange.high,
                            kVolumeRange.fallback),
    };
    return std::all_of(std::begin(fit), std::end(fit), [](bool b) { return b; });
}

}  // namespace savedata::detail
