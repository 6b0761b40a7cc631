// Save image, save files and options: what boot and the frame call.
#pragma once

#include <cstdint>

namespace savedata {

void readSaveFile();     // reads "wendle.sav" from the save folder into save memory
void loadOptions();      // options record from save memory, then "options.ini" over it
bool validateOptions();  // magic and CRC-32 of the options record
void resetOptions();     // defaults with a fresh magic; does not save
void saveOptions();      // CRC, copy into save memory, write the image and "options.ini"
void checkDumpSaveKeyCombo();
void incPlaytime();
uint8_t rumbleScreenFlag();  // byte 13 of the options record

}  // namespace savedata

void setLanguage(uint8_t id);
uint8_t getLanguage();
