// A shared block with a service table of test doubles, for driving the game
// code in-process (or a loaded module) without the runner.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "abi/velmo_abi.h"

namespace test {

// Thrown by the fake panic service so a test regains control.
struct PanicCalled : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct FakeHost {
    std::unique_ptr<hw::SharedHardwareBlock> block;
    std::vector<std::string> logs;
    std::vector<std::string> panics;
    std::map<std::string, std::string> env;
    std::vector<std::string> envRequests;  // names asked for, in order
    std::map<std::string, std::string> files;
    std::string storefrontLanguage;
    int storefrontLanguageCalls = 0;
    int applyVideoSettingsCalls = 0;
    int stopDmaCalls = 0;
    bool windowExists = true;

    FakeHost();
    ~FakeHost();
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    hw::SharedHardwareBlock& mem() { return *block; }
    // Points the game code linked into the test at the block (in-process tests).
    void install();
    bool logged(const std::string& line) const;
    bool askedEnv(const std::string& name) const;
    // Sets KEYINPUT from a set of held keys (active-low in the register).
    void holdKeys(uint16_t keys) { block->reg16(hw::reg::KEYINPUT) = static_cast<uint16_t>(~keys & 0x3FF); }
};

}  // namespace test
