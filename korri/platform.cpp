// Game-side wrappers over the runner's services.
#include "korri/platform.h"

#include "korri/words.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {
// Starts null and is set through korriSetMem(). Logging and the file, environment, video and
// save-folder wrappers dereference it directly, so the block must be set before they run; the
// storefront and gamepad wrappers do nothing while it is null.
hw::SharedHardwareBlock* gMem = nullptr;

// Takes over the runner's text through takeString(), so the record's payload must not be used
// afterwards. The error number is kept only for a failure; a success reports 0.
korri::platform::FileText takeResult(hw::FileResult r) {
    return {r.ok != 0, korri::platform::takeString(r.text), r.ok ? 0 : r.error};
}
}  // namespace

hw::SharedHardwareBlock* korriMem() { return gMem; }
void korriSetMem(hw::SharedHardwareBlock* block) { gMem = block; }

namespace korri {

void log(std::string_view text) {
    // Messages carry texts read from files: a zero byte would end the line
    // early and control bytes would reach the terminal, so both are written
    // as escapes.
    std::string copy;
    copy.reserve(text.size());
    for (const char c : text) {
        // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, do not compare as negative and
        // get escaped as control bytes.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n' && c != '\t') || byte == 0x7F) {
            static constexpr char kHex[] = "0123456789abcdef";
            copy += "\\x";
            // High half first, then the low half: byte 0x1B is written as \x1b.
            copy += kHex[byte >> 4];
            copy += kHex[byte & 15];
        } else {
            copy += c;
        }
    }
    gMem->services.log("%s", copy.c_str());
}

void logf(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    // Longer messages are cut to 1023 characters plus the terminator.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    log(buffer);
}

}  // namespace korri

namespace korri::platform {

std::string FileText::failure() const {
    return error ? text + " (" + std::strerror(error) + ")" : text;
}

FileText readFile(const char* path) {
    // The runner refuses a larger file before reading it; one that serves
    // files without that limit is held to it here.
    FileText read = takeResult(gMem->services.readFile(path));
    const std::string_view name = path ? path : "";
    const int64_t limit = hw::readLimit(name);
    // A file of exactly the limit passes. The refusal carries error 0, so failure() adds no system
    // reason to it.
    if (read.ok && read.text.size() > static_cast<size_t>(limit))
        return {false,
                "IOError: too large to read: " + std::string(name) + " (more than " + std::to_string(limit) + " bytes)",
                0};
    return read;
}

FileText writeFile(const char* path, std::string_view data) {
    // The runner only reads the record; the payload lives in our own buffer.
    std::string buffer(sizeof(int64_t), '\0');
    // The buffer is laid out as a payload: the capacity word, the bytes, then a terminator. For
    // "abc" that is 8 + 3 + 1 = 12 bytes.
    buffer.append(data);
    buffer.push_back('\0');
    auto* payload = reinterpret_cast<hw::SharedStringPayload*>(buffer.data());
    // The literal bit marks the payload as not to be freed, which it must not be, since the
    // std::string owns it.
    const int64_t literal = hw::kStringLiteralBit | static_cast<int64_t>(data.size());
    std::memcpy(&payload->capacity, &literal, sizeof literal);
    hw::SharedString s{static_cast<int64_t>(data.size()), payload};
    return takeResult(gMem->services.writeFile(path, &s));
}

bool fileExists(const char* path) { return gMem->services.fileExists(path); }

std::string env(const char* name) { return takeString(gMem->services.getEnv(name)); }

bool envb(const char* name) {
    const std::string value = env(name);
    // An empty value counts as false and never reaches the word lookup or the exception.
    if (value.empty()) return false;
    if (const auto b = korri::words::boolWord(value)) return *b;
    throw std::runtime_error("cannot interpret as a bool: " + value);
}

void applyVideoSettings(const hw::VideoSettings& settings) {
    // The service takes no arguments, so the settings must be in the block before it is called.
    gMem->videoSettings = settings;
    if (gMem->services.applyVideoSettings) gMem->services.applyVideoSettings();
}

std::string saveDir() { return takeString(gMem->services.getSaveDir()); }
bool saveFolderInUse() { return gMem->reg16(hw::reg::SAVE_FOLDER_IN_USE) != 0; }

void setAchievement(const char* id) {
    // A missing block or service drops the report silently, so callers need no check of their own.
    if (gMem && gMem->services.setAchievement) gMem->services.setAchievement(id);
}
void setIntStat(const char* id, int64_t value) {
    if (gMem && gMem->services.setIntStat) gMem->services.setIntStat(id, value);
}
void storeStats() {
    if (gMem && gMem->services.storeStats) gMem->services.storeStats();
}
bool gamepadPresent(int32_t index) {
    return gMem && gMem->services.getGamepad && gMem->services.getGamepad(index) != nullptr;
}

std::string takeString(hw::SharedString s) {
    std::string out;
    if (s.payload) {
        // The bytes are copied by length, so zero bytes inside survive, and the copy must come
        // before the payload is freed.
        out.assign(s.payload->data, static_cast<size_t>(s.length));
        if (!(s.payload->capacity & hw::kStringLiteralBit)) std::free(s.payload);
    }
    return out;
}

}  // namespace korri::platform
