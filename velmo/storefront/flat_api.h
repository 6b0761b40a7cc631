// The storefront library's flat C interface as the runner binds it: the
// fifteen exports every build of the library (stand-in or test double) has.
#pragma once

#include <cstdint>

// C linkage keeps the names unmangled, so that dlsym finds them under the strings bind passes.
// Default visibility exports them even from a library built with hidden symbols.
#define STOREFRONT_EXPORT extern "C" __attribute__((visibility("default")))

// The returned pointer goes in as self to the ISteamUserStats functions; null means there is no
// such interface.
STOREFRONT_EXPORT void* SteamAPI_SteamUserStats_v012();
// The answer comes through achieved; the return value says whether the query worked.
STOREFRONT_EXPORT bool SteamAPI_ISteamUserStats_GetAchievement(void* self, const char* name, bool* achieved);
STOREFRONT_EXPORT bool SteamAPI_ISteamUserStats_SetAchievement(void* self, const char* name);
STOREFRONT_EXPORT bool SteamAPI_ISteamUserStats_SetStatInt32(void* self, const char* name, int32_t value);
STOREFRONT_EXPORT bool SteamAPI_ISteamUserStats_SetStatFloat(void* self, const char* name, float value);
STOREFRONT_EXPORT bool SteamAPI_ISteamUserStats_UpdateAvgRateStat(void* self, const char* name, float count,
                                                                   double duration);
STOREFRONT_EXPORT bool SteamAPI_ISteamUserStats_StoreStats(void* self);
STOREFRONT_EXPORT void* SteamAPI_SteamUser_v023();
STOREFRONT_EXPORT uint64_t SteamAPI_ISteamUser_GetSteamID(void* self);
STOREFRONT_EXPORT void* SteamAPI_SteamApps_v008();
STOREFRONT_EXPORT const char* SteamAPI_ISteamApps_GetCurrentGameLanguage(void* self);
// Returns 0 for success. The bridge passes null for errorMessage, so an implementation has to
// accept that.
STOREFRONT_EXPORT int SteamAPI_InitFlat(char* errorMessage);
STOREFRONT_EXPORT bool SteamAPI_ISteamUserStats_RequestCurrentStats(void* self);
STOREFRONT_EXPORT void SteamAPI_Shutdown();
STOREFRONT_EXPORT void SteamAPI_RunCallbacks();
