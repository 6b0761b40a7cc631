// libFuzzer entry for the save image loader: any bytes are read as
// "wendle.sav"; the game starts, loads every file and saves one. What it
// writes is a whole image that holds no damaged bank, any backup it makes
// holds the bytes read, and the image it wrote reads back without damage. A
// file too large to be read is kept whole beside the image (the host moves
// it aside, as the runner does).
//
// What the checks expect is said here, not taken from the game's constants
// they guard: the image is 17,968 bytes, and a longer file is still read, up
// to the handheld's whole save memory, so that the game keeps what is whole
// in it and backs it up; only a file longer than that goes unread.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_host.h"
#include "wendle/savedata.h"

namespace {

constexpr size_t kImageBytes = 17968;
constexpr size_t kLongestRead = 64 * 1024;

void startGame() {
    savedata::moduleInit();
    savedata::readSaveFile();
    savedata::loadOptions();
    if (!savedata::validateOptions()) {
        savedata::resetOptions();
        savedata::saveOptions();
    }
    savedata::check();
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzhost::install();
    const std::string original(reinterpret_cast<const char*>(data), size);
    const std::string path = savedata::filePath();
    fuzzhost::files()[path] = original;

    startGame();
    for (int f = 0; f < savedata::kFileCount; ++f) {
        savedata::activeSavFileIndex = f;
        savedata::load();
    }
    savedata::activeSavFileIndex = static_cast<int>(size % savedata::kFileCount);
    savedata::load();
    savedata::save();

    const std::string written = fuzzhost::files()[path];
    const auto backup = fuzzhost::files().find(path + ".bak");
    if (written.size() != kImageBytes) fail("the image written is not whole");
    if (backup != fuzzhost::files().end() && backup->second != original) fail("the backup is not the file read");
    if (size > kLongestRead && backup == fuzzhost::files().end())
        fail("a file too large to read was not kept");

    // The game's own image: read again, nothing in it is damaged and no
    // second backup is made.
    const size_t files = fuzzhost::files().size();
    startGame();
    savedata::save();
    if (fuzzhost::files().size() != files) fail("a second start made another file");
    if (backup != fuzzhost::files().end() && fuzzhost::files()[path + ".bak"] != original)
        fail("the backup was replaced by the game's own image");
    return 0;
}
