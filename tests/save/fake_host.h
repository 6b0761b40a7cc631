// A shared block whose host services work over a temporary folder, for
// driving the save module in-process.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "abi/velmo_abi.h"

namespace fakehost {

struct State {
    std::filesystem::path dir;
    std::vector<std::string> log;
    std::set<std::string> failRead;   // file names whose read fails
    std::set<std::string> failWrite;  // file names whose write fails
    std::map<std::string, std::string> env;
    int storeStatsCalls = 0;
    int applyVideoCalls = 0;
    hw::VideoSettings appliedVideo{};
    float groupVolume[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    std::vector<std::string> writes;  // file names, in write order
    std::vector<std::string> storefront;  // "ACH_..." or "STA_...=value", in order
};

State& state();

// Owns the block and the temporary folder; points the game at the block.
class Host {
public:
    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    hw::SharedHardwareBlock& block() { return *block_; }
    std::filesystem::path path(const std::string& name) const { return state().dir / name; }
    bool exists(const std::string& name) const;
    std::string read(const std::string& name) const;
    void write(const std::string& name, const std::string& bytes) const;
    bool logged(const std::string& line) const;
    bool loggedContaining(const std::string& part) const;
    void clearLog() { fakehost::state().log.clear(); }
    State& state() const { return fakehost::state(); }

private:
    std::unique_ptr<hw::SharedHardwareBlock> block_;
};

}  // namespace fakehost
