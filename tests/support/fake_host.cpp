#include "fake_host.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace test {
namespace {

FakeHost* gHost = nullptr;
constexpr const char* kMemorySaveDir = "saves/test/";

hw::SharedString makeString(const std::string& text) {
    auto* payload = static_cast<hw::SharedStringPayload*>(std::malloc(sizeof(int64_t) + text.size() + 1));
    payload->capacity = static_cast<int64_t>(text.size());
    std::memcpy(payload->data, text.data(), text.size());
    payload->data[text.size()] = '\0';
    return {static_cast<int64_t>(text.size()), payload};
}

hw::FileResult makeResult(bool ok, const std::string& text) {
    hw::FileResult r{};
    r.ok = ok ? 1 : 0;
    r.text = makeString(text);
    return r;
}

std::string nameOf(const char* path) { return std::filesystem::path(path).filename().string(); }

std::string readDiskFile(const std::filesystem::path& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    std::ostringstream bytes;
    if (ok) bytes << in.rdbuf();
    return bytes.str();
}

// Written whole to a temporary file, then renamed over the target.
hw::FileResult writeDiskFile(const char* path, const hw::SharedString* data) {
    const std::string temp = std::string(path) + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return makeResult(false, "cannot create");
        out.write(data->payload ? data->payload->data : "", data->length);
        if (!out) return makeResult(false, "cannot write");
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) return makeResult(false, ec.message());
    return makeResult(true, "");
}

extern "C" {
void fakeQuit() {}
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
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    std::vsnprintf(line.data(), line.size(), format, args);
    va_end(args);
    line.pop_back();
    gHost->logs.push_back(std::move(line));
}
void fakeDma(hw::DmaChannel*, ...) { ++gHost->stopDmaCalls; }
void fakeStartDma(hw::DmaChannel*, ...) { ++gHost->startDmaCalls; }
double fakePerfTimer() { return gHost->perfTime; }
hw::FileResult fakeReadFile(const char* path) {
    if (gHost->failRead.count(nameOf(path))) return makeResult(false, "read refused");
    if (gHost->dir.empty()) {
        auto it = gHost->files.find(path);
        if (it == gHost->files.end()) return makeResult(false, std::string("cannot open ") + path);
        return makeResult(true, it->second);
    }
    bool ok = false;
    const std::string bytes = readDiskFile(path, ok);
    return ok ? makeResult(true, bytes) : makeResult(false, "cannot open");
}
// As the runner's writer does: what stands in a save folder file's place and
// cannot be read (its name refused by failRead, or larger than the read
// limit) is moved to the first free of its backup names.
void moveAsideWhatCannotBeRead(const char* path) {
    if (!hw::isSaveFolderFile(path)) return;
    const bool onDisk = !gHost->dir.empty();
    const auto there = [&](const std::string& p) { return onDisk ? std::filesystem::exists(p) : gHost->files.count(p) != 0; };
    if (!there(path)) return;
    const size_t size = onDisk ? std::filesystem::file_size(path) : gHost->files[path].size();
    if (!gHost->failRead.count(nameOf(path)) && size <= static_cast<size_t>(hw::readLimit(path))) return;
    for (int n = 0; n < hw::kBackupNames; ++n) {
        const std::string aside = hw::backupPath(path, n);
        if (there(aside)) continue;
        if (onDisk) {
            std::filesystem::rename(path, aside);
        } else {
            gHost->files[aside] = std::move(gHost->files[path]);
            gHost->files.erase(path);
        }
        return;
    }
}

hw::FileResult fakeWriteFile(const char* path, const hw::SharedString* data) {
    if (gHost->failWrite.count(nameOf(path))) return makeResult(false, "disk full");
    moveAsideWhatCannotBeRead(path);
    if (gHost->dir.empty()) {
        gHost->files[path] = std::string(data->payload ? data->payload->data : "", static_cast<size_t>(data->length));
    } else {
        hw::FileResult written = writeDiskFile(path, data);
        if (!written.ok) return written;
        std::free(written.text.payload);
    }
    gHost->writes.push_back(nameOf(path));
    return makeResult(true, "");
}
bool fakeFileExists(const char* path) {
    return gHost->dir.empty() ? gHost->files.count(path) != 0 : std::filesystem::exists(path);
}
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
    gHost->appliedVideo = gHost->block->videoSettings;
}
hw::SharedString fakeSaveDir() { return makeString(gHost->dir.empty() ? kMemorySaveDir : gHost->dir.string()); }
hw::SharedString fakeLanguage() {
    ++gHost->storefrontLanguageCalls;
    return makeString(gHost->storefrontLanguage);
}
void fakeSetAchievement(const char* id) { gHost->storefront.emplace_back(id); }
void fakeSetIntStat(const char* id, int64_t value) {
    gHost->storefront.push_back(std::string(id) + "=" + std::to_string(value));
}
void fakeStoreStats() { ++gHost->storeStatsCalls; }
void fakeSetGroupVolume(int32_t group, float volume) {
    if (group >= 0 && group < 8) gHost->groupVolume[group] = volume;
}
}

}  // namespace

FakeHost::FakeHost(HostFiles where) : block(std::make_unique<hw::SharedHardwareBlock>()), where_(where) {
    std::memset(static_cast<void*>(block.get()), 0, sizeof(hw::SharedHardwareBlock));
    if (where_ == HostFiles::inTempFolder) {
        tempDir_ = std::make_unique<TempDir>();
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
    if (uninstall_) uninstall_(block.get());
    if (gHost == this) gHost = nullptr;
}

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

std::string FakeHost::read(const std::string& name) const {
    if (where_ == HostFiles::inMemory) {
        const auto it = files.find(path(name).string());
        return it == files.end() ? std::string() : it->second;
    }
    return readWholeFile(path(name).string());
}

void FakeHost::write(const std::string& name, const std::string& bytes) {
    if (where_ == HostFiles::inMemory) {
        files[path(name).string()] = bytes;
        return;
    }
    writeWholeFile(path(name).string(), bytes);
}

}  // namespace test
