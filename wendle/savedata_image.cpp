// Reading and writing the stored part of the save image.
//
// A file that has the wrong size, holds a damaged bank or options record, or
// an options record with a value out of range, is copied beside itself at
// start, under the first free of
// "wendle.sav.bak", "wendle.sav.bak.1" ... unless one of those already holds
// the same bytes; one that could not be read is kept aside whole by the
// writer as the image the game starts from takes its place, also at start.
// No backup replaces another, and when every name is taken the file is left
// as it is until the next story save, which writes over it without a copy
// and tells the player (filebackup.h); a later save that keeps a file left
// as it is at start tells the player the name it is kept under. The game never writes a damaged bank
// itself, so a backup is only ever made of a file the game did not write. A
// missing file leaves the image empty: the options then come from
// "options.ini" when it is there (options.cpp), and nothing is written until
// the game saves.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "filebackup.h"
#include "korri/platform.h"
#include "savedata.h"
#include "savedata_crc.h"
#include "savedata_internal.h"
#include "toasts.h"

namespace {

std::array<uint8_t, savedata::kSramSize> gSram{};
std::string gOptionsFilePath;
filebackup::KeptFile gImageFile;
filebackup::KeptFile gOptionsFile;
savedata::detail::ImageState gImageState = savedata::detail::ImageState::missing;
// The game has written "wendle.sav" since the start.
bool gImageWritten = false;
// The file could not be used as found and nothing could be kept of it at
// start ("left as it is", the page said): a later write that keeps it tells
// the player where.
bool gLeftAtStart = false;

// Kept by a write, after the page said it was left as it is: told once,
// with the name it is under.
void tellKeptLater(const std::string& keptAs) {
    if (keptAs.empty() || !gLeftAtStart) return;
    gLeftAtStart = false;
    korri::log("The save file " + gImageFile.path + " left as it was at start is now kept as " + keptAs +
               " (the player is told).");
    toasts::showKeptLaterToast(std::string(hw::fileName(keptAs)));
}

void buildPaths() {
    filebackup::reset(gImageFile, korri::platform::saveDir() + "/wendle.sav");
    gOptionsFilePath = korri::platform::saveDir() + "/options.ini";
    filebackup::reset(gOptionsFile, gOptionsFilePath);
}

// The paths come from the module initialiser; a file operation that runs
// before it builds them itself rather than write to a folder-less path.
void ensurePaths() {
    if (gImageFile.path.empty()) buildPaths();
}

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

}  // namespace

namespace savedata {

uint8_t* sram() { return gSram.data(); }
const std::string& filePath() {
    ensurePaths();
    return gImageFile.path;
}
const std::string& optionsFilePath() {
    ensurePaths();
    return gOptionsFilePath;
}

namespace detail {

void resetImage() {
    gSram.fill(0);
    buildPaths();
    gImageState = ImageState::missing;
    gImageWritten = false;
    gLeftAtStart = false;
}

ImageState imageState() { return gImageState; }

bool imageIsTheGames() {
    return gImageWritten || (gImageState == ImageState::read && gImageFile.due == filebackup::KeptFile::Due::none);
}

korri::platform::FileText writeImage() {
    ensurePaths();
    std::string keptAs;
    const bool mayOverwrite = filebackup::mayOverwrite(gImageFile, &keptAs);
    tellKeptLater(keptAs);  // copied beside it, whatever the write does
    if (!mayOverwrite) return {false, "it could not be backed up", 0};
    auto written = korri::platform::writeFile(
        gImageFile.path.c_str(), std::string_view(reinterpret_cast<const char*>(gSram.data()), kFileSize));
    if (!written.ok) {
        korri::log("Failed to write " + gImageFile.path + ": " + written.failure());
        return written;
    }
    tellKeptLater(written.text);  // the file it could not read, kept aside by the writer
    gLeftAtStart = false;         // written over: nothing is left to keep
    filebackup::written(gImageFile);
    gImageWritten = true;
    return written;
}

filebackup::KeptFile& optionsFile() {
    ensurePaths();
    return gOptionsFile;
}

}  // namespace detail

void readSaveFile() {
    ensurePaths();
    const std::string& path = gImageFile.path;
    if (!korri::platform::fileExists(path.c_str())) {
        // The runner answers no for a folder as well; only a read tells a
        // folder in the file's place from no file at all.
        const korri::platform::FileText read = korri::platform::readFile(path.c_str());
        if (read.ok || read.error != EISDIR) {
            korri::log("No save file exists.");
            return;
        }
        korri::log("Failed to read " + path + ": " + read.failure());
        gImageState = detail::ImageState::unreadable;
        return;
    }
    auto read = filebackup::read(gImageFile);
    if (!read.ok) {
        // Nothing is copied: every file reads as empty, and the file itself
        // is kept beside the image the next save writes.
        korri::log("Failed to read " + path + ": " + read.failure());
        gImageState = detail::ImageState::unreadable;
        return;
    }
    const std::string& bytes = read.text;
    bool keep = false;
    if (bytes.size() != kFileSize) {
        korri::log("Size mismatch: sram = " + std::to_string(kFileSize) +
                   ", res = " + std::to_string(bytes.size()));
        keep = true;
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
            keep = true;
        }
    }
    // A damaged options record is the player's too: the image is kept as for
    // a damaged bank (the options then come from "options.ini" or afresh).
    if (detail::optionsRecordDamaged(gSram.data() + kOptionsOffset)) {
        korri::log("The options record is damaged.");
        keep = true;
    } else if (detail::optionsRecordRefused(gSram.data() + kOptionsOffset)) {
        // As for a refused value in the options files: the value falls back
        // as the options load, and the image as found is kept.
        korri::log("The options record holds a value out of range.");
        keep = true;
    }
    if (keep) filebackup::keepBytes(gImageFile, std::move(read.text));
    gImageState = detail::ImageState::read;
}

filebackup::Kept keepImage() {
    using detail::ImageState;
    filebackup::Kept kept;
    if (gImageState == ImageState::read)
        kept = filebackup::keepNow(gImageFile);
    else if (gImageState == ImageState::unreadable && !gImageWritten)
        kept = filebackup::keptByWrite(detail::writeImage());
    using Fate = filebackup::Kept::Fate;
    gLeftAtStart = kept.fate == Fate::noWrites || kept.fate == Fate::tooManyBackups;
    return kept;
}

bool writeSaveFile() { return detail::writeImage().ok; }

}  // namespace savedata
