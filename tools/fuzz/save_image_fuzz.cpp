// libFuzzer entry for the save image loader: any bytes are read as
// "wendle.sav"; the game starts, loads every file and saves one. What it
// writes is a whole image that holds no damaged bank; the backup it makes,
// if any, holds the bytes read, and it makes at most one; the image it wrote
// reads back without damage and is not backed up. The same bytes put back
// in the image's place (a sync that brings the old file again) are not
// copied a second time. A file too large to be read is not taken (every
// save file reads as empty) and is kept whole beside the image, under a
// backup name: the host refuses it and moves it aside, as the runner does.
//
// What the checks expect is said here, not taken from the game's constants
// they guard: the image is 17,968 bytes, and a longer file is still read, up
// to the handheld's whole save memory, so that the game keeps what is whole
// in it and backs it up; only a file longer than that goes unread.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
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

void loadEveryFileAndSave(size_t size) {
    for (int f = 0; f < savedata::kFileCount; ++f) {
        savedata::activeSavFileIndex = f;
        savedata::load();
    }
    savedata::activeSavFileIndex = static_cast<int>(size % savedata::kFileCount);
    savedata::load();
    savedata::save();
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The files beside the image under one of its backup names.
std::map<std::string, std::string> backups(const std::string& path) {
    std::map<std::string, std::string> found;
    for (const auto& [name, bytes] : fuzzhost::files())
        if (name.starts_with(path + ".bak")) found[name] = bytes;
    return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzhost::install();
    const std::string original(reinterpret_cast<const char*>(data), size);
    const std::string path = savedata::filePath();
    fuzzhost::files()[path] = original;

    startGame();
    if (size > kLongestRead) {
        for (int f = 0; f < savedata::kFileCount; ++f)
            if (savedata::lastSlot[f] != 0xFFFF) fail("a file too large to read was taken");
    }
    loadEveryFileAndSave(size);

    const std::string written = fuzzhost::files()[path];
    const auto kept = backups(path);
    if (written.size() != kImageBytes) fail("the image written is not whole");
    if (kept.size() > 1) fail("more than one backup was made");
    if (!kept.empty() && kept.begin()->second != original) fail("the backup is not the file read");
    if (size > kLongestRead && kept.empty()) fail("a file too large to read was not kept");

    // The game's own image: read again, nothing in it is damaged and no
    // backup is made of it.
    const size_t files = fuzzhost::files().size();
    startGame();
    savedata::save();
    if (fuzzhost::files().size() != files) fail("a second start made another file");
    if (backups(path) != kept) fail("a backup was replaced by the game's own image");

    // The same bytes again in the image's place: a file the game reads is
    // not copied twice.
    if (size <= kLongestRead) {
        fuzzhost::files()[path] = original;
        startGame();
        loadEveryFileAndSave(size);
        if (backups(path) != kept) fail("the same bytes were backed up again");
    }
    return 0;
}
