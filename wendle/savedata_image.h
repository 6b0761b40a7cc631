// The save image: the handheld's save memory, of which the first 17,968
// bytes are stored as "wendle.sav" in the save folder.
//
//   0      128 bytes carried through unchanged
//   128    the options record (548 bytes)
//   680    ten banks of 1,728 bytes: file f, bank b at 680 + (2f + b) * 1,728
//   17,960 8 bytes not used
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "filebackup.h"

namespace savedata {

inline constexpr size_t kSramSize = 65536;
inline constexpr size_t kFileSize = 17968;
inline constexpr size_t kOptionsOffset = 128;
inline constexpr size_t kBanksOffset = 680;
inline constexpr int kFileCount = 5;

// The whole save memory (kSramSize bytes, zero at start).
uint8_t* sram();

// Byte offset of a bank in the image; file 0..4, bank 0..1.
constexpr size_t bankOffset(int file, int bank) {
    return kBanksOffset + static_cast<size_t>(2 * file + bank) * 1728;
}

// The save folder followed by "/wendle.sav" and "/options.ini".
const std::string& filePath();
const std::string& optionsFilePath();

// Reads "wendle.sav" into the image (see the .cpp for the failure rules).
void readSaveFile();
// Writes the stored part of the image to "wendle.sav"; false when the file
// was not written (the failure is logged).
bool writeSaveFile();

// When "wendle.sav" as readSaveFile found it could not be used as it was,
// keeps it aside now and says what became of it (filebackup::Kept): a file
// read with a damaged bank or options record, or of the wrong size, is
// copied under the first free of its backup names (or found there already);
// one that could not be read is kept aside by the runner's writer as the
// image the game starts from is written in its place. notDue when the file
// was used as found, or was not there. Called once at start, before the
// options are read (which may write the image).
filebackup::Kept keepImage();

}  // namespace savedata
