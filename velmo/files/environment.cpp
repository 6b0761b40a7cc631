/*
 * Looks up an environment variable; a null name or unset variable gives "".
 */
#include <cstdlib>

#include "velmo/files.h"
#include "velmo/shared_string.h"

extern "C" hw::SharedString velmoGetEnv(const char* name) {
    const char* value = name ? std::getenv(name) : nullptr;
    return velmo::makeSharedString(value ? value : "");
}
