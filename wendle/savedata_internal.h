// Pieces of the save module shared between its source files.
#pragma once

#include "savedata.h"

namespace savedata::detail {

// Zeroes the image, builds the file paths from the save folder and forgets
// any pending backup.
void resetImage();
// True once readSaveFile has copied an existing file into the image.
bool imageRead();
// Range checks of fields that are used as indexes or counts; an
// out-of-range field falls back to its new-game or default value.
void sanitizeRecord(SaveRecord& record);
void sanitizeOptions(OptionsRecord& record);

}  // namespace savedata::detail
