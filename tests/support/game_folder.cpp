#include "game_folder.h"

#include <cstdint>
#include <cstring>
#include <filesystem>

namespace test {
namespace {

namespace fs = std::filesystem;

void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The reflected CRC-32 of the options record, computed here on its own so
// the fixture does not lean on the code it helps to test.
uint32_t crc32(const uint8_t* data, size_t length) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

std::string optionsSaveImage(int musicStyle) {
    std::string image(17968, '\0');
    auto* o = reinterpret_cast<uint8_t*>(image.data()) + 128;
    std::memcpy(o + 4, "WdStore1", 8);
    o[14] = 1;                                         // flashing
    put32(o + 16, 3);                                  // pixel scale
    put32(o + 20, static_cast<uint32_t>(musicStyle));  // music style
    put32(o + 24, 100);                                // music volume
    put32(o + 28, 70);                                 // sound volume
    o[34] = 1;                                         // difficulty
    put32(o, crc32(o + 4, 544));
    return image;
}

}  // namespace

GameFolder::GameFolder(const std::string& dist) : previous_(fs::current_path().string()) {
    const fs::path root = folder_.path;
    fs::create_directory_symlink(fs::path(dist) / "modules", root / "modules");
    fs::create_directories(root / "saves/default");
    fs::current_path(root);
}

GameFolder::~GameFolder() { fs::current_path(previous_); }

void GameFolder::writeSavedOptions(int musicStyle, int musicVolume) {
    const fs::path saves = fs::path(folder_.path) / "saves/default";
    writeWholeFile((saves / "wendle.sav").string(), optionsSaveImage(musicStyle));
    // The key bindings' file is there too: its absence is logged as a failed load.
    writeWholeFile((saves / "gameinput.ini").string(), "");
    writeWholeFile((saves / "options.ini").string(),
                   "language=en\nmusicStyle=" + std::to_string(musicStyle) +
                       "\nmusicVolume=" + std::to_string(musicVolume) + "\n");
}

}  // namespace test
