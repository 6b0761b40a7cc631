// The player's options as stored at offset 128 of the save image: a fixed,
// little-endian layout of 548 bytes, mirrored in "options.ini".
#pragma once

#include <cstddef>
#include <cstdint>

#include "savedata_record.h"

namespace savedata {

struct OptionsRecord {
    uint32_t crc;  // CRC-32 of bytes 4..547
    char magic[8];
    uint8_t language;   // 0 en, 1 fr, 2 es, 3 ja, 4 zh, 5 pt-br, 6 ar, 7 de
    uint8_t gbpScreen;  // non-zero: start with the rumble screen
    uint8_t flashing;   // flashes allowed
    uint8_t fullscreen;
    int32_t pixelScale;  // 1..6
    int32_t musicStyle;  // 0 tracker modules, 1 recordings
    int32_t musicVolume;  // 0..100
    int32_t soundVolume;  // 0..100
    uint8_t creditsUnlocked[2];
    uint8_t difficulty;  // 0 easy, 1 normal, 2 hard
    uint8_t unused35_[513];
    bool operator==(const OptionsRecord&) const = default;
};

inline constexpr size_t kOptionsRecordSize = 548;
static_assert(sizeof(OptionsRecord) == kOptionsRecordSize);
static_assert(offsetof(OptionsRecord, difficulty) == 34);

// Ranges of the options; the defaults are those of savedata::resetOptions.
struct OptionRange {
    int32_t low, high, fallback;
};
inline constexpr int kLanguageCount = 8;
inline constexpr OptionRange kDifficultyRange{0, 2, 1};
inline constexpr OptionRange kPixelScaleRange{1, 6, 3};
inline constexpr OptionRange kMusicStyleRange{0, 1, 1};
inline constexpr OptionRange kVolumeRange{0, 100, 70};

}  // namespace savedata
