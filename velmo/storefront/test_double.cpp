// A storefront with one configurable user and an in-memory achievement and
// stat store, for tests of the runner's storefront bridge.
#include "test_double.h"

#include <map>
#include <string>

#include "flat_api.h"

namespace {
// Holds what a test sets up beside what the bridge did. The defaults describe a storefront that
// initialises and accepts calls but has no user signed in.
struct State {
    int initResult = 0;
    // Set by SteamAPI_InitFlat and cleared by SteamAPI_Shutdown; while false, the three interface
    // accessors answer null.
    bool initialised = false;
    bool userPresent = false;
    uint64_t userId = 0;
    std::string language = "english";
    bool statsRequestOk = true;
    // When false, the setters and the upload report failure, and the setters store nothing.
    bool callsOk = true;
    std::map<std::string, bool> achieved;
    std::map<std::string, int32_t> intStats;
    std::map<std::string, float> floatStats;
    int setAchievementCalls = 0;
    int storeCalls = 0;
    int callbackRuns = 0;
    int shutdownCalls = 0;
};
// Built on first use, so it is ready whatever the order of static initialisation.
State& state() {
    static State s;
    return s;
}
// Its value is not used: callers need a non-null pointer, and the functions here ignore self.
int gInterface;  // the address handed out as every interface
}  // namespace

// Clears the counters and the initialised flag too, so SteamAPI_InitFlat has to run again before
// interfaces are handed out.
void doubleReset() { state() = State{}; }
void doubleSetInitResult(int code) { state().initResult = code; }
void doubleSetUser(bool present, uint64_t id) {
    state().userPresent = present;
    state().userId = id;
}
void doubleSetLanguage(const char* language) { state().language = language ? language : ""; }
void doubleSetStatsRequestOk(bool ok) { state().statsRequestOk = ok; }
void doubleSetCallsOk(bool ok) { state().callsOk = ok; }
void doubleSetAchieved(const char* name, bool achieved) { state().achieved[name] = achieved; }
// Indexing a map adds a missing name with a zero value, so unknown achievements read as false and
// unknown stats as 0.
bool doubleIsAchieved(const char* name) { return state().achieved[name]; }
int32_t doubleIntStat(const char* name) { return state().intStats[name]; }
float doubleFloatStat(const char* name) { return state().floatStats[name]; }
int doubleSetAchievementCalls() { return state().setAchievementCalls; }
int doubleStoreCalls() { return state().storeCalls; }
int doubleCallbackRuns() { return state().callbackRuns; }
int doubleShutdownCalls() { return state().shutdownCalls; }

void* SteamAPI_SteamUserStats_v012() { return state().initialised ? &gInterface : nullptr; }
// Succeeds even when callsOk is false, and needs a non-null achieved.
bool SteamAPI_ISteamUserStats_GetAchievement(void*, const char* name, bool* achieved) {
    *achieved = state().achieved[name];
    return true;
}
bool SteamAPI_ISteamUserStats_SetAchievement(void*, const char* name) {
    // Counted before the callsOk test, so refused attempts show up as well.
    ++state().setAchievementCalls;
    if (!state().callsOk) return false;
    state().achieved[name] = true;
    return true;
}
bool SteamAPI_ISteamUserStats_SetStatInt32(void*, const char* name, int32_t value) {
    if (!state().callsOk) return false;
    state().intStats[name] = value;
    return true;
}
bool SteamAPI_ISteamUserStats_SetStatFloat(void*, const char* name, float value) {
    if (!state().callsOk) return false;
    state().floatStats[name] = value;
    return true;
}
// Keeps just the latest ratio, with no running average: count 30 over duration 2.5 stores 12,
// readable through doubleFloatStat.
bool SteamAPI_ISteamUserStats_UpdateAvgRateStat(void*, const char* name, float count, double duration) {
    if (!state().callsOk) return false;
    state().floatStats[name] = static_cast<float>(count / duration);
    return true;
}
bool SteamAPI_ISteamUserStats_StoreStats(void*) {
    ++state().storeCalls;
    return state().callsOk;
}
void* SteamAPI_SteamUser_v023() { return state().initialised && state().userPresent ? &gInterface : nullptr; }
uint64_t SteamAPI_ISteamUser_GetSteamID(void*) { return state().userId; }
void* SteamAPI_SteamApps_v008() { return state().initialised ? &gInterface : nullptr; }
// The pointer is into the stored string, so it holds until the language is changed or the state
// reset.
const char* SteamAPI_ISteamApps_GetCurrentGameLanguage(void*) { return state().language.c_str(); }
int SteamAPI_InitFlat(char*) {
    // A nonzero result also undoes an earlier successful initialisation.
    state().initialised = state().initResult == 0;
    return state().initResult;
}
bool SteamAPI_ISteamUserStats_RequestCurrentStats(void*) { return state().statsRequestOk; }
void SteamAPI_Shutdown() {
    ++state().shutdownCalls;
    state().initialised = false;
}
#ifndef STOREFRONT_DOUBLE_WITHOUT_CALLBACKS
// A build that leaves this export out makes bind throw "could not import: SteamAPI_RunCallbacks",
// after the other fourteen imports have succeeded.
void SteamAPI_RunCallbacks() { ++state().callbackRuns; }
#endif
