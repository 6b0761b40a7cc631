// File names of the libraries the runner loads, per platform.
#pragma once

namespace velmo {

#ifdef _WIN32
inline constexpr const char* kDefaultGamePath = "wendle.dll";
inline constexpr const char* kStorefrontLibrary = "steam_api64.dll";
#else
// Found beside the runner through its RUNPATH ($ORIGIN).
inline constexpr const char* kDefaultGamePath = "libwendle.so";
inline constexpr const char* kStorefrontLibrary = "libsteam_api64.so";
#endif

}  // namespace velmo
