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
// Whether "wendle.sav" on disk is the game's to write over with an options
// save: it was used as found, or kept aside, or the game wrote it since the
// start. Not while it is missing (a sync may be about to bring the player's)
// nor while it waits for a backup that could not be made: an options save
// then writes "options.ini" alone, and the record goes into the image with
// the next story save.
bool imageIsTheGames();
// Writes the stored part of the image to "wendle.sav" (its backup first,
// when one is due): the writer's answer, whose text names where the writer
// kept what stood in the file's place, when it kept it aside. Logged when it
// fails; a backup that could not be made refuses it with no reason (0).
korri::platform::FileText writeImage();
// Neither a valid options record nor an empty one (zero throughout).
bool optionsRecordDamaged(const uint8_t* record);
// A valid options record that holds a value the game refuses (out of the
// option's range): the image is not what the game will write back.
bool optionsRecordRefused(const uint8_t* record);
// "options.ini", with the backup it is due before it is written over.
filebackup::KeptFile& optionsFile();
// Range checks of fields that are used as indexes or counts; an
// out-of-range field falls back to its new-game or default value (logged
// unless quiet): false when one did.
void sanitizeRecord(SaveRecord& record);
bool sanitizeOptions(OptionsRecord& record, bool quiet = false);

}  // namespace savedata::detail
