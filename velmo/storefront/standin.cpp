// The storefront stand-in shipped beside the runner: there is no storefront
// client on this system, so initialisation reports that and every interface
// accessor answers none.
#include "flat_api.h"

void* SteamAPI_SteamUserStats_v012() { return nullptr; }
bool SteamAPI_ISteamUserStats_GetAchievement(void*, const char*, bool* achieved) {
    if (achieved) *achieved = false;
    return false;
}
bool SteamAPI_ISteamUserStats_SetAchievement(void*, const char*) { return false; }
bool SteamAPI_ISteamUserStats_SetStatInt32(void*, const char*, int32_t) { return false; }
bool SteamAPI_ISteamUserStats_SetStatFloat(void*, const char*, float) { return false; }
bool SteamAPI_ISteamUserStats_UpdateAvgRateStat(void*, const char*, float, double) { return false; }
bool SteamAPI_ISteamUserStats_StoreStats(void*) { return false; }
void* SteamAPI_SteamUser_v023() { return nullptr; }
uint64_t SteamAPI_ISteamUser_GetSteamID(void*) { return 0; }
void* SteamAPI_SteamApps_v008() { return nullptr; }
const char* SteamAPI_ISteamApps_GetCurrentGameLanguage(void*) { return ""; }
int SteamAPI_InitFlat(char*) { return 2; }  // no storefront client
bool SteamAPI_ISteamUserStats_RequestCurrentStats(void*) { return false; }
void SteamAPI_Shutdown() {}
void SteamAPI_RunCallbacks() {}
