/*
 * Stands in for the host's services so that game code can run without a runner. The FakeHost
 * constructor zeroes a shared block, makes itself the current host through one file-wide pointer
 * and fills the service table with plain functions. These get no context argument, so they reach
 * the host through that pointer: they answer from its files, env and language fields and record
 * calls in its lists and counters. One host is current at a time; constructing a second one sends
 * the services of both blocks to the newer.
 */
#include "fake_host.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>


namespace test {
namespace {
FakeHost* gHost = nullptr;

// One malloc block holds the capacity header and the characters. The terminator is stored but left
// out of both length and capacity: "abc" takes sizeof(int64_t) + 4 bytes and reports 3.
hw::SharedString makeString(const std::string& text) {
    auto* payload = static_cast<hw::SharedStringPayload*>(std::malloc(sizeof(int64_t) + text.size() + 1));
    payload->capacity = static_cast<int64_t>(text.size());
    std::memcpy(payload->data, text.c_str(), text.size() + 1);
    return {static_cast<int64_t>(text.size()), payload};
}

hw::FileResult makeResult(bool ok, const std::string& text) {
    hw::FileResult r{};
    r.ok = ok ? 1 : 0;
    r.text = makeString(text);
    return r;
}

extern "C" {
void fakeQuit() {}
// Records the text before throwing, so a test can check either. The throw keeps control from
// returning to the code that panicked.
void fakePanic(const char* message, const char* detail) {
    std::string text = message ? message : "";
    if (detail && *detail) text += std::string(" ") + detail;
    gHost->panics.push_back(text);
    throw PanicCalled(text);
}
void fakeLog(const char* format, ...) {
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    gHost->logs.emplace_back(buffer);
}
// Installed for both startDma and stopDma, so the counter rises on either.
void fakeDma(hw::DmaChannel*, ...) { ++gHost->stopDmaCalls; }
double fakePerfTimer() { return 1.5; }
hw::FileResult fakeReadFile(const char* path) {
    auto it = gHost->files.find(path);
    if (it == gHost->files.end()) return makeResult(false, std::string("cannot open ") + path);
    return makeResult(true, it->second);
}
// Takes length bytes, so embedded zeros survive; a null payload must come with length 0. A later
// fakeReadFile of the same path returns what was written here.
hw::FileResult fakeWriteFile(const char* path, const hw::SharedString* data) {
    gHost->files[path] = std::string(data->payload ? data->payload->data : "", static_cast<size_t>(data->length));
    return makeResult(true, "");
}
bool fakeFileExists(const char* path) { return gHost->files.count(path) != 0; }
// The name is recorded even when unset, and an unset variable reads as an empty string.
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
void fakeApplyVideoSettings() { ++gHost->applyVideoSettingsCalls; }
hw::SharedString fakeSaveDir() { return makeString("saves/test/"); }
hw::SharedString fakeLanguage() {
    ++gHost->storefrontLanguageCalls;
    return makeString(gHost->storefrontLanguage);
}
}
}  // namespace

FakeHost::FakeHost() : block(std::make_unique<hw::SharedHardwareBlock>()) {
    // Must come before the table is filled, since the table is part of the block. Slots not
    // assigned below stay zero.
    std::memset(static_cast<void*>(block.get()), 0, sizeof(hw::SharedHardwareBlock));
    gHost = this;
    hw::HostServiceTable& s = block->services;
    s.quit = fakeQuit;
    s.panic = fakePanic;
    s.log = fakeLog;
    s.startDma = fakeDma;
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
}

FakeHost::~FakeHost() {
    // Destroying an older host leaves a newer one current.
    if (gHost == this) gHost = nullptr;
}

bool FakeHost::logged(const std::string& line) const {
    return std::find(logs.begin(), logs.end(), line) != logs.end();
}

bool FakeHost::askedEnv(const std::string& name) const {
    return std::find(envRequests.begin(), envRequests.end(), name) != envRequests.end();
}

}  // namespace test
