// Reading and writing the stored part of the save image.
//
// A file that exists but could not be read whole, has the wrong size or holds
// a damaged bank is copied to "wendle.sav.bak" (one generation) before the
// game first writes over it; when that copy cannot be made the file is left
// alone and the write is refused. The game never writes a damaged bank
// itself, so a backup is only ever made of a file the game did not write.
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "korri/platform.h"
#include "savedata.h"
#include "savedata_crc.h"
#include "savedata_internal.h"

namespace {

std::array<uint8_t, savedata::kSramSize> gSram{};
std::string gFilePath;
std::string gOptionsFilePath;

enum class Backup { none, fromBytes, reread };
Backup gBackup = Backup::none;
std::string gBackupBytes;  // the file as read, for Backup::fromBytes
bool gImageRead = false;   // the image holds the bytes of an existing file

void buildPaths() {
    gFilePath = korri::platform::saveDir() + "/wendle.sav";
    gOptionsFilePath = korri::platform::saveDir() + "/options.ini";
}

// The paths come from the module initialiser; a file operation that runs
// before it builds them itself rather than write to a folder-less path.
void ensurePaths() {
    if (gFilePath.empty()) buildPaths();
}

std::string backupPath() { return gFilePath + ".bak"; }

// Neither a valid record, nor an erased one, nor never written.
bool isDamaged(const uint8_t* bank) {
    savedata::SaveRecord record;
    std::memcpy(&record, bank, sizeof record);
    if (savedata::validateRecord(record).valid) return false;
    if (std::all_of(bank, bank + sizeof record, [](uint8_t b) { return b == 0; })) return false;
    const bool magicOk = std::memcmp(record.magic, savedata::kValidHeader, 8) == 0;
    const uint32_t computed = savedata::checksum(bank + 4, sizeof record - 4);
    return !(magicOk && record.crc == computed + 1);
}

bool makeBackup() {
    std::string bytes;
    if (gBackup == Backup::reread) {
        if (!korri::platform::fileExists(gFilePath.c_str())) {
            gBackup = Backup::none;
            return true;
        }
        auto read = korri::platform::readFile(gFilePath.c_str());
        if (!read.ok) {
            korri::log("Failed to back up " + gFilePath + ": " + read.text);
            return false;
        }
        bytes = std::move(read.text);
    } else {
        bytes = gBackupBytes;
    }
    const std::string target = backupPath();
    auto written = korri::platform::writeFile(target.c_str(), bytes);
    if (!written.ok) {
        korri::log("Failed to back up " + gFilePath + " to " + target + ": " + written.text);
        return false;
    }
    korri::log("Backed up " + gFilePath + " to " + target);
    gBackup = Backup::none;
    gBackupBytes.clear();
    gBackupBytes.shrink_to_fit();
    return true;
}

}  // namespace

namespace savedata {

uint8_t* sram() { return gSram.data(); }
const std::string& filePath() {
    ensurePaths();
    return gFilePath;
}
const std::string& optionsFilePath() {
    ensurePaths();
    return gOptionsFilePath;
}

namespace detail {

void resetImage() {
    gSram.fill(0);
    buildPaths();
    gBackup = Backup::none;
    gBackupBytes.clear();
    gImageRead = false;
}

bool imageRead() { return gImageRead; }

}  // namespace detail

void readSaveFile() {
    ensurePaths();
    if (!korri::platform::fileExists(gFilePath.c_str())) {
        korri::log("No save file exists.");
        return;
    }
    auto read = korri::platform::readFile(gFilePath.c_str());
    if (!read.ok) {
        // Nothing is copied: every file reads as empty, and the file itself
        // is kept until it can be backed up.
        korri::log("Failed to read " + gFilePath + ": " + read.text);
        gBackup = Backup::reread;
        return;
    }
    const std::string& bytes = read.text;
    if (bytes.size() != kFileSize) {
        korri::log("Size mismatch: sram = " + std::to_string(kFileSize) +
                   ", res = " + std::to_string(bytes.size()));
        gBackup = Backup::fromBytes;
    }
    std::memcpy(gSram.data(), bytes.data(), std::min(kFileSize, bytes.size()));

    // A damaged bank, a bank cut off by the end of the file among them, is
    // kept only in the backup: the image drops it (zero: never written), so
    // no file the game writes carries it on and the next start does not take
    // the game's own file for a damaged one and back that up over the
    // player's bytes.
    for (int f = 0; f < kFileCount; ++f) {
        for (int b = 0; b < 2; ++b) {
            uint8_t* bank = gSram.data() + bankOffset(f, b);
            if (!isDamaged(bank)) continue;
            korri::log("Save file " + std::to_string(f) + " bank " + std::to_string(b) + " is damaged.");
            std::memset(bank, 0, sizeof(SaveRecord));
            gBackup = Backup::fromBytes;
        }
    }
    if (gBackup == Backup::fromBytes) gBackupBytes = std::move(read.text);
    gImageRead = true;
}

bool writeSaveFile() {
    ensurePaths();
    if (gBackup != Backup::none && !makeBackup()) {
        korri::log("Not overwriting " + gFilePath + ": it could not be backed up.");
        return false;
    }
    auto written = korri::platform::writeFile(
        gFilePath.c_str(), std::string_view(reinterpret_cast<const char*>(gSram.data()), kFileSize));
    if (!written.ok) {
        korri::log("Failed to write " + gFilePath + ": " + written.text);
        return false;
    }
    return true;
}

}  // namespace savedata
