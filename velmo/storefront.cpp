/*
 * Connects the runner to a storefront library loaded at run time and answers the game's
 * achievement, stat, save-folder and language calls. bind fills gApi, initSteam sets gSteamOk, and
 * until both have succeeded the interface helpers answer null, which makes the achievement and
 * stat services return without effect. A new achievement marks the store dirty, and updateSteam
 * then uploads it. The save folder is chosen on the first velmoGetSaveDir call and remembered, so
 * holdSaveFolder has to come before that call.
 */
#include "velmo/storefront.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

#include "velmo/fatal.h"
#include "velmo/files.h"
#include "velmo/library.h"
#include "velmo/shared_string.h"

namespace velmo::storefront {
namespace {

// The flat interface, as the library exports it.
extern "C" {
using UserStatsAccessor = void* (*)();
using GetAchievementFn = bool (*)(void*, const char*, bool*);
using SetAchievementFn = bool (*)(void*, const char*);
using SetStatInt32Fn = bool (*)(void*, const char*, int32_t);
using SetStatFloatFn = bool (*)(void*, const char*, float);
using UpdateAvgRateStatFn = bool (*)(void*, const char*, float, double);
using StoreStatsFn = bool (*)(void*);
using GetSteamIdFn = uint64_t (*)(void*);
using GetLanguageFn = const char* (*)(void*);
using InitFlatFn = int (*)(char*);
using RequestCurrentStatsFn = bool (*)(void*);
using VoidFn = void (*)();
}

// All null while unbound and all set after bind, which undoes a partial import. The three
// accessors (userStats, user, apps) yield the pointer that the other interface functions take as
// their first argument.
struct Api {
    UserStatsAccessor userStats;
    GetAchievementFn getAchievement;
    SetAchievementFn setAchievement;
    SetStatInt32Fn setStatInt32;
    SetStatFloatFn setStatFloat;
    UpdateAvgRateStatFn updateAvgRateStat;
    StoreStatsFn storeStats;
    UserStatsAccessor user;
    GetSteamIdFn getSteamId;
    UserStatsAccessor apps;
    GetLanguageFn getCurrentGameLanguage;
    InitFlatFn initFlat;
    RequestCurrentStatsFn requestCurrentStats;
    VoidFn shutdown;
    VoidFn runCallbacks;
};

void* gLibrary = nullptr;
Api gApi{};
// Set by a successful initFlat and cleared by unbind or at exit; userStats() and apps() depend on
// it.
bool gSteamOk = false;
// Set by a newly unlocked achievement, not by the stat setters.
bool gStoreDirty = false;
// Empty means not chosen yet; unbind empties it so that the next request chooses afresh.
std::string gSaveDir;
hw::SharedHardwareBlock* gHoldFor = nullptr;  // the block of a runner that holds its save folder

// dlsym gives a bare address and the slot's type supplies the signature unchecked, so the aliases
// above must match what the library exports.
template <typename Fn>
void import(Fn& slot, const char* name) {
    void* symbol = dlsym(gLibrary, name);
    if (!symbol) throw Fatal(std::string("could not import: ") + name);
    slot = reinterpret_cast<Fn>(symbol);
}

// An unlisted code gives an empty name, and the log line then ends in "()".
const char* initResultName(int code) {
    switch (code) {
    case 0: return "InitOk";
    case 1: return "InitFailedGeneric";
    case 2: return "InitNoSteamClient";
    case 3: return "InitVersionMismatch";
    default: return "";
    }
}

// Tests the flag first, because the function pointer is null while nothing is bound.
void* userStats() { return gSteamOk ? gApi.userStats() : nullptr; }
void* apps() { return gSteamOk ? gApi.apps() : nullptr; }

// unbind clears both things tested here, so the exit procedure does not call into an unloaded
// library. Clearing the flag turns service calls made later during exit into no-ops.
void shutdownAtExit() {
    if (gSteamOk && gApi.shutdown) gApi.shutdown();
    gSteamOk = false;
}

// to_chars writes the shortest text that reads back as the same float, in any locale: 0.1f becomes
// "0.1".
std::string decimal(float v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// A foreign or broken file, as opposed to a missing one.
bool isBadFormat(const std::string& error) {
    // These are the dynamic loader's own wordings, so the hint in bind depends on them.
    return error.find("invalid ELF header") != std::string::npos ||
           error.find("wrong ELF class") != std::string::npos ||
           error.find("file too short") != std::string::npos;
}

// The hold on the save folder, when this runner holds its save folder at all
// (holdSaveFolder).
struct Hold {
    // False when this runner holds no folder, which velmoGetSaveDir must tell apart from a hold
    // that failed.
    bool tried = false;
    files::FolderHold result = files::FolderHold::failed;
    int error = 0;  // why it failed
    bool inUse() const { return tried && result == files::FolderHold::inUse; }
};

Hold hold(const std::string& folder) {
    if (!gHoldFor) return {};
    const files::FolderHold result = files::holdFolder(folder);
    // errno is read straight after holdFolder, before another call can change it, and means
    // something only when the hold failed.
    return {true, result, errno};
}

// Chooses the save folder and holds it before anything in "saves" is moved
// or touched: a folder that another copy of the game holds stays as it is.
std::string chooseSaveDir(Hold& held) {
    namespace fs = std::filesystem;
    // The filesystem calls below report through an error code instead of throwing, so an existing
    // folder or a failed creation does not stop the game. Each call overwrites ec.
    std::error_code ec;
    fs::create_directory("saves", ec);
    void* user = gApi.user ? gApi.user() : nullptr;
    std::string dir;
    held = {};
    bool holding = false;
    if (user) {
        dir = "saves/" + std::to_string(gApi.getSteamId(user));
        // First run with a signed-in user: for ID 42, "saves/default" is renamed to "saves/42" if
        // that does not exist yet, so progress made without a user carries over. If another copy
        // holds the default folder, it is used under its old name.
        if (!fs::exists(dir, ec) && fs::exists("saves/default", ec)) {
            // The hold goes with the folder when it is renamed.
            held = hold("saves/default");
            holding = true;
            if (held.inUse()) return "saves/default";
            fs::rename("saves/default", dir, ec);
            // After a failed rename the hold is still on the default folder, so the code below
            // takes one on dir instead.
            holding = !ec;
        }
        if (!fs::exists(dir, ec)) fs::create_directory(dir, ec);
    } else {
        // Without a user the most recently modified folder wins. The strict comparison keeps the
        // first one found on a tie.
        files::Timestamp latest{};
        for (fs::directory_iterator it("saves", ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code typeError;
            // is_directory follows links, so the link test has to come first to keep links out.
            // The separate error code lets one unreadable entry be skipped without ending the
            // loop, which stops on ec.
            if (it->is_symlink(typeError) || !it->is_directory(typeError)) continue;
            std::string candidate = "saves/" + it->path().filename().string();
            files::Timestamp t = files::lastModified(candidate.c_str());
            if (t > latest) {
                latest = t;
                dir = candidate;
            }
        }
        if (dir.empty()) {
            dir = "saves/default";
            fs::create_directory(dir, ec);
        }
    }
    if (!holding) held = hold(dir);
    // Null times mean now for both access and modification. This makes the folder the newest, so a
    // later run without a user picks it again.
    if (!held.inUse()) ::utimensat(AT_FDCWD, dir.c_str(), nullptr, 0);
    return dir;
}

}  // namespace

// Does nothing once a library is bound, even for a different name; unbind has to come first.
void bind(const char* library) {
    if (gLibrary) return;
    gLibrary = openLibrary(library, RTLD_NOW | RTLD_LOCAL);
    if (!gLibrary) {
        // Reading dlerror also clears it, so the text is fetched once and kept.
        const char* error = dlerror();
        std::string message = std::string("could not load: ") + library;
        if (error && isBadFormat(error)) message += "\n(bad format; library may be wrong architecture)";
        throw Fatal(message);
    }
    try {
        import(gApi.userStats, "SteamAPI_SteamUserStats_v012");
        import(gApi.getAchievement, "SteamAPI_ISteamUserStats_GetAchievement");
        import(gApi.setAchievement, "SteamAPI_ISteamUserStats_SetAchievement");
        import(gApi.setStatInt32, "SteamAPI_ISteamUserStats_SetStatInt32");
        import(gApi.setStatFloat, "SteamAPI_ISteamUserStats_SetStatFloat");
        import(gApi.updateAvgRateStat, "SteamAPI_ISteamUserStats_UpdateAvgRateStat");
        import(gApi.storeStats, "SteamAPI_ISteamUserStats_StoreStats");
        import(gApi.user, "SteamAPI_SteamUser_v023");
        import(gApi.getSteamId, "SteamAPI_ISteamUser_GetSteamID");
        import(gApi.apps, "SteamAPI_SteamApps_v008");
        import(gApi.getCurrentGameLanguage, "SteamAPI_ISteamApps_GetCurrentGameLanguage");
        import(gApi.initFlat, "SteamAPI_InitFlat");
        import(gApi.requestCurrentStats, "SteamAPI_ISteamUserStats_RequestCurrentStats");
        import(gApi.shutdown, "SteamAPI_Shutdown");
        import(gApi.runCallbacks, "SteamAPI_RunCallbacks");
    } catch (...) {
        // Also resets gLibrary, so a later bind tries again instead of returning early with a
        // half-filled table.
        unbind();
        throw;
    }
}

void unbind() {
    if (gLibrary) dlclose(gLibrary);
    gLibrary = nullptr;
    gApi = {};
    gSteamOk = false;
    gStoreDirty = false;
    gSaveDir.clear();
    gHoldFor = nullptr;
    files::releaseFolder();
}

// Only remembers the block, which must stay alive; the hold is taken in velmoGetSaveDir.
void holdSaveFolder(hw::SharedHardwareBlock& block) { gHoldFor = &block; }

void initSteam() {
    if (!gLibrary) return;  // headless runs without a storefront
    int result = gApi.initFlat(nullptr);
    // Any code but 0 leaves gSteamOk false. Code 2, for example, logs "SteamAPI failed to init
    // (InitNoSteamClient)".
    if (result != 0) {
        SDL_Log("%s", (std::string("SteamAPI failed to init (") + initResultName(result) + ")").c_str());
        return;
    }
    SDL_Log("%s", "SteamAPI initialised.");
    gSteamOk = true;
    void* stats = userStats();
    if (!stats || !gApi.requestCurrentStats(stats)) SDL_Log("%s", "Failed to get steam stats, user not logged in.");
    // Outlives unbind, so repeated binding and initialising in one process registers the exit
    // procedure once.
    static bool registered = false;
    if (!registered) {
        std::atexit(shutdownAtExit);
        registered = true;
    }
}

void updateSteam() {
    if (gApi.runCallbacks) gApi.runCallbacks();
    if (gStoreDirty) {
        // Cleared before the upload and not set again if that fails; the next new achievement sets
        // it.
        gStoreDirty = false;
        velmoStoreStats();
    }
}

}  // namespace velmo::storefront

using namespace velmo::storefront;

extern "C" void velmoSetAchievement(const char* id) {
    void* stats = userStats();
    if (!stats || !id) return;
    // Starts false because the call's result is ignored: if the query fails without writing, the
    // achievement is still set.
    bool achieved = false;
    gApi.getAchievement(stats, id, &achieved);
    if (achieved) return;
    if (gApi.setAchievement(stats, id)) {
        SDL_Log("%s%s", "Achieved ", id);
        // Leaves the upload to updateSteam, so several unlocks in one pass cost one upload.
        gStoreDirty = true;
    } else {
        SDL_Log("%s%s", "Failed to set achievement ", id);
    }
}

// A value of 3,000,000,000 is sent and logged as 2,147,483,647. The stat is not uploaded here;
// that takes velmoStoreStats or the next new achievement.
extern "C" void velmoSetIntStat(const char* id, int64_t value) {
    void* stats = userStats();
    if (!stats || !id) return;
    // Out-of-range values are held at the nearest 32-bit value, not wrapped.
    const int64_t clamped = std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max());
    bool ok = gApi.setStatInt32(stats, id, static_cast<int32_t>(clamped));
    SDL_Log("%s%s%s%ld", ok ? "Set " : "Failed to set ", id, " to ", static_cast<long>(clamped));
}

extern "C" void velmoSetFloatStat(const char* id, float value) {
    void* stats = userStats();
    if (!stats || !id) return;
    bool ok = gApi.setStatFloat(stats, id, value);
    SDL_Log("%s%s%s%s", ok ? "Set " : "Failed to set ", id, " to ", decimal(value).c_str());
}

// Passes both numbers on and leaves the averaging to the library; count 30 and duration 2.5 are
// logged as "30/2.5".
extern "C" void velmoSetAvgStat(const char* id, float count, float duration) {
    void* stats = userStats();
    if (!stats || !id) return;
    bool ok = gApi.updateAvgRateStat(stats, id, count, static_cast<double>(duration));
    SDL_Log("%s%s%s%s%s%s", ok ? "Set " : "Failed to set ", id, " to ", decimal(count).c_str(), "/",
            decimal(duration).c_str());
}

extern "C" void velmoStoreStats() {
    void* stats = userStats();
    if (!stats) return;
    SDL_Log("%s", gApi.storeStats(stats) ? "Stats uploaded." : "storeStats() failed");
}

extern "C" hw::SharedString velmoGetSaveDir() {
    if (gSaveDir.empty()) {
        Hold held;
        gSaveDir = chooseSaveDir(held);
        SDL_Log("%s%s", "Save dir = ", gSaveDir.c_str());
        // Also decides about the clean-up below: temporaries in a folder held by another copy may
        // be writes still in progress.
        const bool inUse = held.inUse();
        if (inUse)
            SDL_Log("The save folder %s is in use by another copy of the game: this copy writes nothing to it.",
                    gSaveDir.c_str());
        else if (held.tried && held.result == velmo::files::FolderHold::failed)
            SDL_Log("Could not lock the save folder %s (%s): another copy of the game could write to it too.",
                    gSaveDir.c_str(), std::strerror(held.error));
        // Written in both cases, so a 1 left from before does not linger.
        if (gHoldFor) gHoldFor->reg16(hw::reg::SAVE_FOLDER_IN_USE) = inUse ? 1 : 0;
        // Writes cut short by a kill in an earlier run leave their temporary
        // files behind; the folder holds only the game's own files.
        if (!inUse) velmo::files::removeStaleTemporaries(gSaveDir);
    }
    // Each call makes a new copy that the receiver frees; gSaveDir itself is not handed out.
    return velmo::makeSharedString(gSaveDir);
}

// With no storefront, or a null answer from it, the game gets an empty string that still has a
// payload to free.
extern "C" hw::SharedString velmoGetSteamLanguage() {
    void* a = apps();
    const char* language = a ? gApi.getCurrentGameLanguage(a) : nullptr;
    return velmo::makeSharedString(language ? language : "");
}
