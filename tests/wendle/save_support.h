// Helpers shared by the save tests: a reference CRC written bit by bit, and
// records built by hand.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "savedata.h"

namespace savetest {

// CRC-32 (reflected 0xEDB88320, initial and final complement), bitwise.
inline uint32_t referenceCrc(const uint8_t* data, size_t length) {
    if (length == 0) return 0;
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

inline void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline uint32_t get32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// A 1,728-byte record that validates: magic, counter at +17, a marker
// (shards, +28), a last byte, and the CRC over bytes 4..1,727.
inline std::string validBank(uint8_t counter, uint32_t marker) {
    std::string bytes(1728, '\0');
    auto* p = reinterpret_cast<uint8_t*>(bytes.data());
    std::memcpy(p + 4, "WdStore1", 8);
    p[17] = counter;
    put32(p + 28, marker);
    p[1727] = 0xA5;  // records reach their last byte, so a cut one fails
    put32(p, referenceCrc(p + 4, 1724));
    return bytes;
}

inline size_t bankAt(int file, int bank) { return 680 + static_cast<size_t>(2 * file + bank) * 1728; }

inline void putBank(std::string& image, int file, int bank, const std::string& record) {
    image.replace(bankAt(file, bank), record.size(), record);
}

// A player's settings away from the defaults: flashing off, music at 30,
// sounds at 40. The image that holds them (and save file 0, with 77 shards
// in bank 0), and the options file the game writes for them.
inline std::string playersImage() {
    std::string image(17968, '\0');
    auto* o = reinterpret_cast<uint8_t*>(image.data()) + 128;
    std::memcpy(o + 4, "WdStore1", 8);
    put32(o + 16, 3);   // pixel scale
    put32(o + 20, 1);   // recorded music
    put32(o + 24, 30);  // music volume
    put32(o + 28, 40);  // sound volume
    o[34] = 1;          // difficulty
    put32(o, referenceCrc(o + 4, 544));
    putBank(image, 0, 0, validBank(1, 77));
    return image;
}
inline constexpr const char* kPlayersOptionsText =
    "language=en\ndifficulty=1\nflashing=false\nfullscreen=false\npixelScale=3\nmusicStyle=1\n"
    "musicVolume=30\nsoundVolume=40\n";

// The start-up sequence of boot, as far as the save module goes.
inline void bootOptions(uint8_t storefrontLanguage = 0) {
    savedata::moduleInit();
    savedata::readSaveFile();
    savedata::keepImage();
    savedata::loadOptions();
    if (!savedata::hasLanguage()) {
        if (!savedata::validateOptions()) savedata::resetOptions();
        setLanguage(storefrontLanguage);
        savedata::saveOptions();
    }
}

}  // namespace savetest
