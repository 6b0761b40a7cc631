// A shared block with a service table of test doubles, for driving the game
// code in-process (or a loaded module) without the runner's window and loop.
// Files live in memory, or in a temporary folder that serves as the save
// folder (served there by the runner's own file services).
#pragma once

#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "abi/velmo_abi.h"
#include "temp_files.h"

namespace test {

// Thrown by the fake panic service so a test regains control.
struct PanicCalled : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class HostFiles {
    inMemory,      // `files`, by path; the save folder is "saves/test/"
    inTempFolder,  // a fresh folder on disk, removed afterwards; it is the save folder
};

struct FakeHost {
    std::unique_ptr<hw::SharedHardwareBlock> block;

    // What the services were asked.
    std::vector<std::string> logs;
    std::vector<std::string> panics;
    std::vector<std::string> envRequests;  // names asked for, in order
    std::vector<std::string> writes;       // names of the files written, in order
    std::vector<std::string> storefront;   // "ACH_..." or "STA_...=value", in order
    int storefrontLanguageCalls = 0;
    int applyVideoSettingsCalls = 0;
    hw::VideoSettings appliedVideo{};  // the block's settings at the last apply
    int stopDmaCalls = 0;
    int startDmaCalls = 0;
    double perfTime = 1.5;  // seconds the performance timer reads
    int storeStatsCalls = 0;
    float groupVolume[8] = {1, 1, 1, 1, 1, 1, 1, 1};

    // What the services answer.
    std::map<std::string, std::string> env;
    std::map<std::string, std::string> files;  // by path, when in memory
    std::filesystem::path dir;                 // the temporary folder, when on disk
    // The files answer as the runner's file services do: on disk they are
    // the runner's own (velmo/files.h), in memory they follow its rule
    // (memory_files.h). What stands at a file of the save folder
    // and cannot be read is kept under the first free of its backup names,
    // the write answering with that name, or refused (EEXIST) when every
    // name is taken; failures carry the system's reason.
    //
    // File names whose read fails (EIO); a write keeps such a file of the
    // save folder aside, as the runner's writer does with what it cannot
    // read.
    std::set<std::string> failRead;
    // File names whose write fails with failWriteError: ENOSPC (a full disk,
    // as the new file is filled), or EROFS, EACCES ... (a folder that takes
    // no writes, as the new file is made).
    std::set<std::string> failWrite;
    int failWriteError = ENOSPC;
    std::string storefrontLanguage;

    explicit FakeHost(HostFiles where = HostFiles::inMemory);
    ~FakeHost();
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    hw::SharedHardwareBlock& mem() { return *block; }
    // Points the game code linked into the test at the block (in-process
    // tests) until this host goes away.
    void install();

    bool logged(const std::string& line) const;
    bool loggedContaining(const std::string& part) const;
    void clearLog() { logs.clear(); }
    bool askedEnv(const std::string& name) const;
    // Sets KEYINPUT from a set of held keys (active-low in the register).
    void holdKeys(uint16_t keys) { block->reg16(hw::reg::KEYINPUT) = static_cast<uint16_t>(~keys & 0x3FF); }

    // A file of the save folder, by name, wherever the files live.
    std::filesystem::path path(const std::string& name) const;
    bool exists(const std::string& name) const;
    std::string read(const std::string& name) const;
    void write(const std::string& name, const std::string& bytes);

private:
    HostFiles where_;
    std::unique_ptr<TempDir> tempDir_;
    void (*uninstall_)(hw::SharedHardwareBlock*) = nullptr;
};

}  // namespace test
