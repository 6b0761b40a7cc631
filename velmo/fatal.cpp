/*
 * Failures funnel into fail, which throws or exits the process depending on whether an
 * InGameModule is alive.
 */
#include "velmo/fatal.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "velmo/logging.h"

namespace velmo {
namespace {
// A count, so that the end of a nested InGameModule leaves the outer one in force.
int gGameDepth = 0;
}  // namespace

InGameModule::InGameModule() { ++gGameDepth; }
InGameModule::~InGameModule() { --gGameDepth; }

void fail(const std::string& message) {
    if (gGameDepth > 0) {
        std::fprintf(stderr, "%s\n", message.c_str());
        logging::logFatal(message);
        std::exit(1);  // exit procedures still run: the log file is closed
    }
    throw Fatal(message);
}

void failCheck(const std::string& what) { fail("check failed: " + what); }

// Call it before another SDL call can replace the error text.
void failSdl(const std::string& what) { fail(what + " Err = " + SDL_GetError()); }

}  // namespace velmo
