// Controls of the storefront test double (tests only): what the storefront
// answers, and what the runner did to it.
#pragma once

#include <cstdint>

#define STOREFRONT_DOUBLE_EXPORT extern "C" __attribute__((visibility("default")))

// Back to: init succeeds, no user, language "english", nothing achieved, all calls succeed.
STOREFRONT_DOUBLE_EXPORT void doubleReset();
STOREFRONT_DOUBLE_EXPORT void doubleSetInitResult(int code);
STOREFRONT_DOUBLE_EXPORT void doubleSetUser(bool present, uint64_t id);
STOREFRONT_DOUBLE_EXPORT void doubleSetLanguage(const char* language);
STOREFRONT_DOUBLE_EXPORT void doubleSetStatsRequestOk(bool ok);
// Set, stat and store calls answer ok or failure.
STOREFRONT_DOUBLE_EXPORT void doubleSetCallsOk(bool ok);
STOREFRONT_DOUBLE_EXPORT void doubleSetAchieved(const char* name, bool achieved);
STOREFRONT_DOUBLE_EXPORT bool doubleIsAchieved(const char* name);
STOREFRONT_DOUBLE_EXPORT int32_t doubleIntStat(const char* name);
STOREFRONT_DOUBLE_EXPORT float doubleFloatStat(const char* name);
STOREFRONT_DOUBLE_EXPORT int doubleSetAchievementCalls();
STOREFRONT_DOUBLE_EXPORT int doubleStoreCalls();
STOREFRONT_DOUBLE_EXPORT int doubleCallbackRuns();
STOREFRONT_DOUBLE_EXPORT int doubleShutdownCalls();
