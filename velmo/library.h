// Opening shared libraries the way the runner's own RUNPATH finds them.
#pragma once

namespace velmo {

// dlopen for the runner's libraries. A bare name is searched through the
// runner's RUNPATH ($ORIGIN) even when a sanitizer runtime wraps dlopen and
// would otherwise make the search on its own behalf.
void* openLibrary(const char* name, int flags);

}  // namespace velmo
