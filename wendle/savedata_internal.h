// Pieces of the save module shared between its source files.
#pragma once

#include "filebackup.h"
#include "savedata.h"

namespace savedata::detail {

// What readSaveFile found: no file, a file it could not read (a folder in its
// place, a file too large among the reasons), or a file it copied into the image.
enum class ImageState { missing, unreadable, read };

// Zeroes the image, builds the file paths from the save folder and forgets
// any pending backup.
void resetImage();
ImageState imageState();
// "options.ini", with the backup it is due before it is written over.
filebackup::KeptFile& optionsFile();
// Range checks of fields that are used as indexes or counts; an
// out-of-range field falls back to its new-game or default value.
void sanitizeRecord(SaveRecord& record);
void sanitizeOptions(OptionsRecord& record);

}  // namespace savedata::detail
