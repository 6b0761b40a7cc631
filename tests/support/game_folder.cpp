/*
 * Sets up a temporary working folder and edits the binary save image in it byte by byte. The image
 * is 17,968 bytes: the options record at 128, then from 680 two banks of 1,728 bytes for each save
 * file. Each record starts with a CRC-32 over the rest of it, so each edit ends by recomputing
 * that sum. The paths the game uses are relative, which is why the object moves the whole process
 * into the folder and back.
 */
#include "game_folder.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace test {
namespace {

namespace fs = std::filesystem;

// Lowest byte first whatever the machine's own order: 100 becomes 64 00 00 00 in hex.
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The reflected CRC-32 of the options record, computed here on its own so
// the fixture does not lean on the code it helps to test.
uint32_t crc32(const uint8_t* data, size_t length) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

std::string optionsSaveImage(int musicStyle, int language) {
    // Everything not set below stays zero, so the save banks lack the "WdStore1" tag and count as
    // holding no record.
    std::string image(17968, '\0');
    auto* o = reinterpret_cast<uint8_t*>(image.data()) + 128;
    std::memcpy(o + 4, "WdStore1", 8);
    o[12] = static_cast<uint8_t>(language);
    o[14] = 1;                                         // flashing
    put32(o + 16, 3);                                  // pixel scale
    put32(o + 20, static_cast<uint32_t>(musicStyle));  // music style
    put32(o + 24, 100);                                // music volume
    put32(o + 28, 70);                                 // sound volume
    o[34] = 1;                                         // difficulty
    // Must come last, as it covers the fields set above: 544 is the 548-byte record without the
    // sum's own 4 bytes.
    put32(o, crc32(o + 4, 544));
    return image;
}

}  // namespace

// The old folder is remembered before the move. Pass dist as an absolute path, because a relative
// symlink target is resolved from the link's own folder.
GameFolder::GameFolder(const std::string& dist) : previous_(fs::current_path().string()) {
    const fs::path root = folder_.path;
    fs::create_directory_symlink(fs::path(dist) / "modules", root / "modules");
    fs::create_directories(root / "saves/default");
    fs::current_path(root);
}

// Runs before folder_ is destroyed, so the process has left the folder by the time it is removed.
GameFolder::~GameFolder() { fs::current_path(previous_); }

namespace {
constexpr size_t kRecordSize = 1728;
constexpr size_t kBanks = 680;
constexpr size_t kOptions = 128, kOptionsSize = 548;

// A missing file gives a full-size image of zeros, a shorter one gives just its own bytes, and
// anything past 17,968 bytes is not read.
std::string readWhole(const fs::path& path) {
    std::string out(17968, '\0');
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        out.resize(std::fread(out.data(), 1, out.size(), f));
        std::fclose(f);
    }
    return out;
}
}  // namespace

void GameFolder::writeSaveFile(int file, const std::string& record) {
    const fs::path image = fs::path(folder_.path) / "saves/default/wendle.sav";
    std::string bytes = readWhole(image);
    bytes.resize(17968, '\0');
    std::string r = record;
    // Cuts or pads to exactly one bank, so a record of another length cannot shift its neighbours.
    // The first 12 bytes are then overwritten with sum and tag.
    r.resize(kRecordSize, '\0');
    auto* p = reinterpret_cast<uint8_t*>(r.data());
    std::memcpy(p + 4, "WdStore1", 8);
    put32(p, crc32(p + 4, kRecordSize - 4));
    // File 1 lands at 680 + 2 × 1 × 1728 = 4136. Bank 1 is left as it was, so a valid, newer
    // record there still wins in readSaveFile().
    std::memcpy(bytes.data() + kBanks + 2 * static_cast<size_t>(file) * kRecordSize, r.data(), kRecordSize);
    writeWholeFile(image.string(), bytes);
}

std::string GameFolder::readSaveFile(int file) const {
    const std::string bytes = readWhole(fs::path(folder_.path) / "saves/default/wendle.sav");
    std::string newest;
    int newestCounter = -1;
    for (size_t bank = 0; bank < 2; ++bank) {
        const size_t at = kBanks + (2 * static_cast<size_t>(file) + bank) * kRecordSize;
        if (bytes.size() < at + kRecordSize) continue;
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.data()) + at;
        // The top byte is cast before shifting because a value of 128 or more would overflow a
        // signed int.
        const uint32_t crc = static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
        if (std::memcmp(p + 4, "WdStore1", 8) != 0 || crc != crc32(p + 4, kRecordSize - 4)) continue;
        const int counter = p[17];  // the save counter: the newer bank is one ahead, modulo 256
        // The difference is taken modulo 256 so that a wrapped counter still counts as newer: 0
        // after 255 gives 1, below 128, while 255 after 0 gives 255 and loses. With equal counters
        // bank 1 is chosen.
        if (newestCounter < 0 || static_cast<uint8_t>(counter - newestCounter) < 128) {
            newest = bytes.substr(at, kRecordSize);
            newestCounter = counter;
        }
    }
    return newest;
}

// The offset counts from the start of the record; offsets 0 to 3 hold the sum, which is rewritten
// straight after.
void GameFolder::setOptionsByte(int offset, uint8_t value) {
    const fs::path image = fs::path(folder_.path) / "saves/default/wendle.sav";
    std::string bytes = readWhole(image);
    auto* o = reinterpret_cast<uint8_t*>(bytes.data()) + kOptions;
    o[offset] = value;
    put32(o, crc32(o + 4, kOptionsSize - 4));
    writeWholeFile(image.string(), bytes);
}

// Call this before writeSaveFile(), since it replaces the whole image and clears the save banks.
// language is an index from 0 to 7: 3 puts 3 in the image and "ja" in options.ini. musicVolume
// goes only to options.ini, while the image keeps 100.
void GameFolder::writeSavedOptions(int musicStyle, int musicVolume, int language) {
    static const char* const kCodes[8] = {"en", "fr", "es", "ja", "zh", "pt-br", "ar", "de"};
    const fs::path saves = fs::path(folder_.path) / "saves/default";
    writeWholeFile((saves / "wendle.sav").string(), optionsSaveImage(musicStyle, language));
    // The key bindings' file is there too: its absence is logged as a failed load.
    writeWholeFile((saves / "gameinput.ini").string(), "");
    writeWholeFile((saves / "options.ini").string(),
                   std::string("language=") + kCodes[language & 7] + "\nmusicStyle=" + std::to_string(musicStyle) +
                       "\nmusicVolume=" + std::to_string(musicVolume) + "\n");
}

}  // namespace test
