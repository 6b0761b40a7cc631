// libFuzzer entry for "options.ini": any bytes are read as the file over a
// valid options record; the options that come out are in range, and written
// out and read again they stay the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_host.h"
#include "wendle/savedata.h"

namespace {

savedata::OptionsRecord optionsAfterReading(const std::string& text) {
    savedata::moduleInit();
    savedata::resetOptions();
    savedata::saveOptions();  // a valid record in the image
    fuzzhost::files()[savedata::optionsFilePath()] = text;
    savedata::loadOptions();
    return savedata::opts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzhost::install();
    const savedata::OptionsRecord read = optionsAfterReading(std::string(reinterpret_cast<const char*>(data), size));
    if (!savedata::validateOptions() || read.language >= savedata::kLanguageCount || read.difficulty > 2 ||
        read.pixelScale < 1 || read.pixelScale > 6 || read.musicStyle < 0 || read.musicStyle > 1 ||
        read.musicVolume < 0 || read.musicVolume > 100 || read.soundVolume < 0 || read.soundVolume > 100) {
        std::fprintf(stderr, "options out of range after reading\n");
        std::abort();
    }
    savedata::saveOptions();
    const std::string written = fuzzhost::files()[savedata::optionsFilePath()];
    const savedata::OptionsRecord again = optionsAfterReading(written);
    if (std::memcmp(&read.language, &again.language, 23) != 0) {
        std::fprintf(stderr, "written options read back differently:\n%s\n", written.c_str());
        std::abort();
    }
    return 0;
}
