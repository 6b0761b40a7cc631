// The game's side of the shared block: the block's address, logging, and the
// thin wrappers over the runner's file, environment and video services.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "abi/velmo_abi.h"

// The block's address, kept from korriAppInit to the module's unload.
hw::SharedHardwareBlock* korriMem();
// Stores the address (korriAppInit; tests point it at their own block).
void korriSetMem(hw::SharedHardwareBlock* block);

namespace korri {

// Logs one message through the runner; the text is always passed as "%s".
// Zero and other control bytes (but line feed and tab) are logged as "\xNN".
void log(std::string_view text);
// printf-style convenience: formats into a bounded buffer, then log().
[[gnu::format(printf, 1, 2)]] void logf(const char* format, ...);

}  // namespace korri

namespace korri::platform {

// A file service result, copied out of the runner's record (which is freed).
struct FileText {
    bool ok = false;
    std::string text;  // the file's bytes, or the runner's error message
    int error = 0;     // after a failure: the system's reason (errno), 0 when none is known

    // What went wrong, for a log line: the error message, and the system's
    // reason in brackets when there is one ("... (No space left on device)").
    std::string failure() const;
};

// The whole file; a file larger than hw::readLimit of its name is refused as
// the runner refuses it.
FileText readFile(const char* path);
FileText writeFile(const char* path, std::string_view data);
bool fileExists(const char* path);
std::string env(const char* name);
// Boolean environment word; throws std::runtime_error
// ("cannot interpret as a bool: <value>") for anything else non-empty.
bool envb(const char* name);
// Copies the settings into the block, then asks the runner to apply them
// when its window exists.
void applyVideoSettings(const hw::VideoSettings& settings);
// The save folder chosen by the runner.
std::string saveDir();
// The runner found the save folder held by another running copy of the game
// (its saveFolderInUse word): this copy must not write it, and the runner
// refuses its writes there.
bool saveFolderInUse();
// Storefront reports: an achievement id ("ACH_..."), a statistic id
// ("STA_...") with its value, and the request to store what was set.
void setAchievement(const char* id);
void setIntStat(const char* id, int64_t value);
void storeStats();
// A gamepad is connected at that controller index.
bool gamepadPresent(int32_t index);
// A string the runner handed over: its bytes, with the runner's payload freed
// (a literal is never freed).
std::string takeString(hw::SharedString s);

}  // namespace korri::platform
