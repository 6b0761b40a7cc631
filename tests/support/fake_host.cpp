/*
 * Supplies a zeroed hardware block whose service table points at test doubles, which note what was
 * asked and answer from the host's fields. The doubles are plain functions and find their host
 * through gHost, so they serve the host constructed last. File services take one of two routes: an
 * empty dir means the in-memory map, otherwise the runner's own file functions work on a temporary
 * folder with failures injected through their hook. Tests reach the same files through path(),
 * exists(), read() and write(), which go around the services.
 */
#include "fake_host.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "memory_files.h"
#include "velmo/files.h"
#include "velmo/files/results.h"
#include "velmo/shared_string.h"

namespace test {
namespace {

FakeHost* gHost = nullptr;
// Both the save folder service and path() use this prefix, so a file the test writes has the same
// key the game asks for.
constexpr const char* kMemorySaveDir = "saves/test/";

hw::SharedString makeString(const std::string& text) { return velmo::makeSharedString(text); }

// Failure sets and the list of writes go by the last path component: "saves/test/a.ini" counts as
// "a.ini", whatever its folder.
std::string nameOf(const char* path) { return std::filesystem::path(path).filename().string(); }

// The failures the host is asked for, met by the runner's own file services
// at the step where the system would give them: a read error (EIO) of the
// names in failRead, and failWriteError of those in failWrite, when their
// temporary file is made (a folder that takes no writes) or filled (a full
// disk). A hook a test has set meets the rest.
velmo::files::FailureHook gOuterHook = nullptr;

// Whether a write fails with `error` as the new file is filled (a full disk),
// else as it is made (a folder that takes no writes).
bool failsWhileFilling(int error) { return error == ENOSPC || error == EDQUOT || error == EIO; }

// Runs at each step the runner's file code reports and returns an errno value, or 0 for no
// failure.
int injectedFailure(velmo::files::FileStep step, const char* path) {
    using velmo::files::FileStep;
    const std::string name = nameOf(path);
    if (step == FileStep::read && gHost->failRead.count(name)) return EIO;
    const int error = gHost->failWriteError;
    // The error picks the step: ENOSPC fails at write, EROFS at create. At the other step the name
    // passes through to the outer hook.
    if (step == (failsWhileFilling(error) ? FileStep::write : FileStep::create) && gHost->failWrite.count(name))
        return error;
    return gOuterHook ? gOuterHook(step, path) : 0;
}

// The runner's file services with the host's failures, for a host on disk.
struct WithInjectedFailures {
    // The previous hook must be read before it is replaced, since injectedFailure passes unmatched
    // steps on to it. Only one of these may live at a time: a nested one would save
    // injectedFailure as its own outer hook and recurse.
    WithInjectedFailures() {
        gOuterHook = velmo::files::failureHook();
        velmo::files::setFailureHook(injectedFailure);
    }
    ~WithInjectedFailures() { velmo::files::setFailureHook(gOuterHook); }
    WithInjectedFailures(const WithInjectedFailures&) = delete;
    WithInjectedFailures& operator=(const WithInjectedFailures&) = delete;
};

// A write the host refuses in memory, as the runner's writer gives it.
hw::FileResult refusedWrite(const char* path) {
    const int error = gHost->failWriteError;
    // Uses the same split as injectedFailure, so a refusal in memory carries the message that fits
    // its error.
    return velmo::files::ioError(
        failsWhileFilling(error) ? std::string(velmo::files::kCannotWrite) : velmo::files::cannotOpen(path), error);
}

extern "C" {
void fakeQuit() {}
// The text is stored before the throw, so it stays in panics even if the exception is caught
// elsewhere. Throwing also keeps control from returning to the code that panicked.
void fakePanic(const char* message, const char* detail) {
    std::string text = message ? message : "";
    if (detail && *detail) text += std::string(" ") + detail;
    gHost->panics.push_back(text);
    throw PanicCalled(text);
}
void fakeLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The text is formatted twice, first to measure and then to fill, and each pass uses up its
    // argument list, hence the copy.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // The extra byte is for the terminator vsnprintf writes, and pop_back removes it: "x=%d" with
    // 12 measures 4, allocates 5 and keeps 4. A negative length from a format error ends as an
    // empty line.
    std::string line(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    std::vsnprintf(line.data(), line.size(), format, args);
    va_end(args);
    line.pop_back();
    gHost->logs.push_back(std::move(line));
}
// Installed as stopDma; the variable arguments are never read, only the call is counted.
void fakeDma(hw::DmaChannel*, ...) { ++gHost->stopDmaCalls; }
void fakeStartDma(hw::DmaChannel*, ...) { ++gHost->startDmaCalls; }
double fakePerfTimer() { return gHost->perfTime; }
hw::FileResult fakeReadFile(const char* path) {
    if (gHost->dir.empty()) return test::memoryRead(gHost->files, path, gHost->failRead.count(nameOf(path)) != 0);
    // The hook is in place just for this call, so file work the test does itself meets no injected
    // failures.
    const WithInjectedFailures failures;
    return velmoReadFile(path);
}
hw::FileResult fakeWriteFile(const char* path, const hw::SharedString* data) {
    // Null data counts as an empty file in memory; on disk the pointer goes to the runner's writer
    // as it is.
    const std::string_view bytes = data ? velmo::view(*data) : std::string_view{};
    hw::FileResult written{};
    if (!gHost->dir.empty()) {
        const WithInjectedFailures failures;
        written = velmoWriteFile(path, data);
    } else if (gHost->failWrite.count(nameOf(path))) {
        written = refusedWrite(path);
    } else {
        written = test::memoryWrite(gHost->files, path, bytes,
                                            [](const std::string& p) { return gHost->failRead.count(nameOf(p.c_str())) != 0; });
    }
    // Only writes that succeeded are listed, so a refused one shows up in the result alone.
    if (written.ok) gHost->writes.push_back(nameOf(path));
    return written;
}
bool fakeFileExists(const char* path) {
    return gHost->dir.empty() ? gHost->files.count(path) != 0 : velmoFileExists(path);
}
// An unset variable is answered like an empty one. The request is noted either way, so askedEnv()
// works for names missing from env.
hw::SharedString fakeGetEnv(const char* name) {
    gHost->envRequests.emplace_back(name);
    auto it = gHost->env.find(name);
    return makeString(it == gHost->env.end() ? std::string() : it->second);
}
// No pads and no keys held: the runner with nothing plugged in.
hw::Gamepad* fakeGetGamepad(int32_t) { return nullptr; }
int32_t fakeNumGamepads() { return 0; }
void fakeSetKeyboardOnly(int32_t, bool) {}
bool fakeIsKeyboardOnly(int32_t) { return false; }
bool fakeKeyQuery(int32_t) { return false; }
void fakeApplyVideoSettings() {
    ++gHost->applyVideoSettingsCalls;
    // A copy, so later changes to the block's settings do not alter what was seen at the apply.
    gHost->appliedVideo = gHost->block->videoSettings;
}
hw::SharedString fakeSaveDir() { return makeString(gHost->dir.empty() ? kMemorySaveDir : gHost->dir.string()); }
hw::SharedString fakeLanguage() {
    ++gHost->storefrontLanguageCalls;
    return makeString(gHost->storefrontLanguage);
}
void fakeSetAchievement(const char* id) { gHost->storefront.emplace_back(id); }
// Shares one list with achievements to keep their relative order; a stat "STA_X" set to 3 is
// stored as "STA_X=3".
void fakeSetIntStat(const char* id, int64_t value) {
    gHost->storefront.push_back(std::string(id) + "=" + std::to_string(value));
}
void fakeStoreStats() { ++gHost->storeStatsCalls; }
void fakeSetGroupVolume(int32_t group, float volume) {
    // groupVolume has eight entries, so group numbers outside 0..7 are dropped.
    if (group >= 0 && group < 8) gHost->groupVolume[group] = volume;
}
}

}  // namespace

FakeHost::FakeHost(HostFiles where) : block(std::make_unique<hw::SharedHardwareBlock>()), where_(where) {
    // Must come before the table is filled. Services not assigned below stay null.
    std::memset(static_cast<void*>(block.get()), 0, sizeof(hw::SharedHardwareBlock));
    if (where_ == HostFiles::inTempFolder) {
        tempDir_ = std::make_unique<TempDir>();
        // Setting dir is also what switches the file doubles from the map to the disk.
        dir = tempDir_->path;
    }
    gHost = this;
    hw::HostServiceTable& s = block->services;
    s.quit = fakeQuit;
    s.panic = fakePanic;
    s.log = fakeLog;
    s.startDma = fakeStartDma;
    s.stopDma = fakeDma;
    s.getPerfTimer = fakePerfTimer;
    s.getGamepad = fakeGetGamepad;
    s.numGamepads = fakeNumGamepads;
    s.setKeyboardOnly = fakeSetKeyboardOnly;
    s.isKeyboardOnly = fakeIsKeyboardOnly;
    s.keyIsDown = fakeKeyQuery;
    s.keyWasDown = fakeKeyQuery;
    s.readFile = fakeReadFile;
    s.writeFile = fakeWriteFile;
    s.fileExists = fakeFileExists;
    s.getEnv = fakeGetEnv;
    s.applyVideoSettings = fakeApplyVideoSettings;
    s.getSaveDir = fakeSaveDir;
    s.getSteamLanguage = fakeLanguage;
    s.setAchievement = fakeSetAchievement;
    s.setIntStat = fakeSetIntStat;
    s.storeStats = fakeStoreStats;
    s.setAudioGroupVolume = fakeSetGroupVolume;
}

FakeHost::~FakeHost() {
    // Null unless install() was called. It runs here because the block is still alive in the
    // destructor's body and is released only afterwards.
    if (uninstall_) uninstall_(block.get());
    // A newer host may have taken the pointer over, and it must keep it.
    if (gHost == this) gHost = nullptr;
}

// Compares the whole line, including a newline if the format ended in one; loggedContaining()
// matches a part.
bool FakeHost::logged(const std::string& line) const {
    return std::find(logs.begin(), logs.end(), line) != logs.end();
}

bool FakeHost::loggedContaining(const std::string& part) const {
    return std::any_of(logs.begin(), logs.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

bool FakeHost::askedEnv(const std::string& name) const {
    return std::find(envRequests.begin(), envRequests.end(), name) != envRequests.end();
}

std::filesystem::path FakeHost::path(const std::string& name) const {
    return where_ == HostFiles::inMemory ? std::filesystem::path(kMemorySaveDir + name) : dir / name;
}

bool FakeHost::exists(const std::string& name) const {
    return where_ == HostFiles::inMemory ? files.count(path(name).string()) != 0 : std::filesystem::exists(path(name));
}

// In memory a missing file reads as empty, so exists() is needed to tell the two apart.
std::string FakeHost::read(const std::string& name) const {
    if (where_ == HostFiles::inMemory) {
        const auto it = files.find(path(name).string());
        return it == files.end() ? std::string() : it->second;
    }
    return readWholeFile(path(name).string());
}

// Goes around writeFile: the failure sets do not apply and nothing is added to writes.
void FakeHost::write(const std::string& name, const std::string& bytes) {
    if (where_ == HostFiles::inMemory) {
        files[path(name).string()] = bytes;
        return;
    }
    writeWholeFile(path(name).string(), bytes);
}

}  // namespace test
