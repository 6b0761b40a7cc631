// Placeholder save data until the save image lands: options never valid,
// nothing stored.
#include "configprocs.h"
#include "savedata.h"

namespace {
uint8_t gLanguage = 0;
}

namespace savedata {
void readSaveFile() {}
void loadOptions() {}
bool validateOptions() { return false; }
void resetOptions() { gLanguage = 0; }
void saveOptions() {}
void checkDumpSaveKeyCombo() {}
void incPlaytime() {}
uint8_t rumbleScreenFlag() { return 0; }
}  // namespace savedata

void setLanguage(uint8_t id) { gLanguage = id; }
uint8_t getLanguage() { return gLanguage; }

namespace configprocs {
void applyInitialOptions(bool) {}
void detectConfigChanges() {}
}  // namespace configprocs
