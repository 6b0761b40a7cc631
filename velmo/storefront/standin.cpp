// Storefront stand-in: no storefront client on this machine.
extern "C" int SteamAPI_InitFlat(void*) { return 2; }
