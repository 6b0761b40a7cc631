/*
 * Stands in for the host during save tests: the service functions work on real files in a
 * temporary folder and note in one shared State what was logged, written or reported. Host's
 * constructor resets that State, makes the folder, fills the block's service table and hands the
 * block to korriSetMem; its destructor undoes this. Tests steer the services through State, for
 * instance by listing file names that must fail, and read the results back from it. Because the
 * State is shared, only one Host can be in use at a time.
 */
#include "fake_host.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "korri/platform.h"

namespace fakehost {

namespace {

// Global because the services are plain functions with no context argument through which to reach
// a Host.
State gState;

// The allocation covers the capacity field, the text and a terminating zero that neither length
// nor capacity counts: "disk full" takes 8 + 9 + 1 = 18 bytes and reports 9.
hw::SharedString makeString(const std::string& text) {
    auto* payload = static_cast<hw::SharedStringPayload*>(std::malloc(sizeof(int64_t) + text.size() + 1));
    payload->capacity = static_cast<int64_t>(text.size());
    std::memcpy(payload->data, text.data(), text.size());
    payload->data[text.size()] = '\0';
    return {static_cast<int64_t>(text.size()), payload};
}

hw::FileResult result(bool ok, const std::string& text) {
    hw::FileResult r{};
    r.ok = ok ? 1 : 0;
    r.text = makeString(text);
    return r;
}

std::string nameOf(const char* path) { return std::filesystem::path(path).filename().string(); }

// Formats twice, first to measure and then to fill. The first pass uses up its argument list,
// hence the copy. The extra byte holds vsnprintf's terminator and is dropped afterwards; a
// formatting error logs an empty line.
void logService(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    std::vsnprintf(line.data(), line.size(), format, args);
    va_end(args);
    line.pop_back();
    gState.log.push_back(std::move(line));
}

hw::FileResult readFileService(const char* path) {
    if (gState.failRead.count(nameOf(path))) return result(false, "read refused");
    std::ifstream in(path, std::ios::binary);
    if (!in) return result(false, "cannot open");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return result(true, bytes.str());
}

// Written whole to a temporary file, then renamed over the target.
hw::FileResult writeFileService(const char* path, const hw::SharedString* data) {
    // Refused before the temporary file is created, so the target keeps its old bytes.
    if (gState.failWrite.count(nameOf(path))) return result(false, "disk full");
    const std::string temp = std::string(path) + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return result(false, "cannot create");
        // A null payload is accepted as empty text and must come with length 0.
        out.write(data->payload ? data->payload->data : "", data->length);
        if (!out) return result(false, "cannot write");
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) return result(false, ec.message());
    // Reached only after the rename, so failed writes are not listed.
    gState.writes.push_back(nameOf(path));
    return result(true, "");
}

bool fileExistsService(const char* path) { return std::filesystem::exists(path); }

hw::SharedString getEnvService(const char* name) {
    // An unset variable and one set to an empty string look the same to the caller.
    const auto it = gState.env.find(name);
    return makeString(it == gState.env.end() ? "" : it->second);
}

hw::SharedString getSaveDirService() { return makeString(gState.dir.string()); }

void setAchievementService(const char* id) { gState.storefront.emplace_back(id); }
void setIntStatService(const char* id, int64_t value) {
    gState.storefront.push_back(std::string(id) + "=" + std::to_string(value));
}

void storeStatsService() { ++gState.storeStatsCalls; }

void applyVideoService() {
    ++gState.applyVideoCalls;
    // A copy taken at the call, so later changes to the block's settings don't show here.
    gState.appliedVideo = korriMem()->videoSettings;
}

void setGroupVolumeService(int32_t group, float volume) {
    if (group >= 0 && group < 8) gState.groupVolume[group] = volume;
}

}  // namespace

State& state() { return gState; }

Host::Host() : block_(std::make_unique<hw::SharedHardwareBlock>()) {
    std::memset(block_.get(), 0, sizeof *block_);
    // Must precede mkdtemp, since the reset also clears dir.
    gState = State{};
    char pattern[] = "/tmp/wendle-save-XXXXXX";
    gState.dir = ::mkdtemp(pattern);
    auto& s = block_->services;
    s.log = logService;
    s.readFile = readFileService;
    s.writeFile = writeFileService;
    s.fileExists = fileExistsService;
    s.getEnv = getEnvService;
    s.getSaveDir = getSaveDirService;
    s.storeStats = storeStatsService;
    s.setAchievement = setAchievementService;
    s.setIntStat = setIntStatService;
    s.applyVideoSettings = applyVideoService;
    s.setAudioGroupVolume = setGroupVolumeService;
    korriSetMem(block_.get());
}

Host::~Host() {
    // Detaches the block first, as block_ is freed once this body ends.
    korriSetMem(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(gState.dir, ec);
}

bool Host::exists(const std::string& name) const { return std::filesystem::exists(path(name)); }

std::string Host::read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Bypasses the write service, so failWrite doesn't apply and nothing is added to writes.
void Host::write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Matches a whole line exactly, unlike loggedContaining.
bool Host::logged(const std::string& line) const {
    return std::find(gState.log.begin(), gState.log.end(), line) != gState.log.end();
}

bool Host::loggedContaining(const std::string& part) const {
    return std::any_of(gState.log.begin(), gState.log.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

}  // namespace fakehost
