#include "velmo/fatal.h"

#include <SDL.h>

namespace velmo {

void failCheck(const std::string& what) { throw Fatal("check failed: " + what); }

void failSdl(const std::string& what) { throw Fatal(what + " Err = " + SDL_GetError()); }

}  // namespace velmo
